// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's functions for JavaScript, bound to a loaded WebAssembly engine: convert(),
// convertWithReport() and wordMap(). Shared by the ES module (lumaret.js) and the package's
// CommonJS entry, which the build makes from this file by its last line alone.
const SCRIPTS = new Map([
    ['arabic', 0], ['a', 0], ['latin', 1], ['l', 1], ['tifinagh', 2], ['t', 2], ['kavro', 3], ['k', 3],
]);
const LETTER_SETS = new Map([['classic', 0], ['extended', 1], ['kabyle', 2]]);

/** The script names convert() accepts, in the engine's order. */
const scripts = Object.freeze(['arabic', 'latin', 'tifinagh', 'kavro']);
/** The letter sets convert() accepts. */
const letterSets = Object.freeze([...LETTER_SETS.keys()]);

/** The functions of the API for a loaded engine. */
function bindEngine(engine) {
    const decoder = new TextDecoder('utf-16le');
    let current = null; // the word map the engine holds

    function scriptNumber(name, role) {
        const n = SCRIPTS.get(typeof name === 'string' ? name.toLowerCase() : name);
        if (n === undefined)
            throw new TypeError(`convert: unknown ${role} script ${JSON.stringify(name)}; use one of ${scripts.join(', ')}`);
        return n;
    }

    function readUnits(units) {
        // A UTF-16 decoder would turn a lone surrogate into U+FFFD; only a well-formed result takes
        // the fast road.
        if (engine._lumaret_output_well_formed()) return decoder.decode(units);
        let s = '';
        for (let i = 0; i < units.length; i += 8192) s += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
        return s;
    }

    function checkedArguments(text, from, to, { letters = 'classic', keepMarkup = false } = {}) {
        if (typeof text !== 'string') throw new TypeError('convert: the text must be a string');
        const source = scriptNumber(from, 'source');
        const target = scriptNumber(to, 'target');
        const set = LETTER_SETS.get(letters);
        if (set === undefined)
            throw new TypeError(`convert: unknown letter set ${JSON.stringify(letters)}; use one of ${letterSets.join(', ')}`);
        if (typeof keepMarkup !== 'boolean') throw new TypeError('convert: keepMarkup must be true or false');
        return [source, target, set, keepMarkup ? 1 : 0];
    }

    // Puts text into the engine's input buffer.
    function write(text) {
        const n = text.length;
        const at = engine._lumaret_input(n);
        // Views are taken after each call: a call may grow the memory and detach older views.
        const input = new Uint16Array(engine.HEAPU16.buffer, at, n);
        for (let i = 0; i < n; ++i) input[i] = text.charCodeAt(i);
    }

    function run(text, args) {
        write(text);
        const out = engine._lumaret_convert(text.length, ...args);
        return readUnits(new Uint16Array(engine.HEAPU16.buffer, out, engine._lumaret_output_length()));
    }

    /**
     * Converts a whole text, line by line, from one script to another.
     * @param {string} text
     * @param {string} from 'arabic', 'latin', 'tifinagh' or 'kavro' (or a, l, t, k)
     * @param {string} to the same
     * @param {{letters?: 'classic'|'extended'|'kabyle', keepMarkup?: boolean}} [options] keepMarkup copies
     *     placeholders, tags, entities, escapes and addresses unchanged, as --keep-markup does
     * @returns {string}
     */
    function convert(text, from, to, options) {
        return run(text, checkedArguments(text, from, to, options));
    }

    /**
     * Converts as convert() does and reports what was lost: each character of the source that gave
     * nothing ('dropped') or was copied though it is a letter of another script than the target's
     * ('unconverted'), with its line (from 0) and the index of its first UTF-16 unit in the line;
     * and the lines (from 0, split at CR LF, CR and LF) whose conversion does not convert back to
     * them.
     * @returns {{text: string, losses: {line: number, index: number, character: string,
     *            kind: 'dropped'|'unconverted'}[], notConvertingBack: number[]}}
     */
    function convertWithReport(text, from, to, options) {
        const args = checkedArguments(text, from, to, options);
        const converted = run(text, args);
        const at = engine._lumaret_report(text.length, ...args) >>> 2;
        const report = engine.HEAPU32;
        const losses = [];
        const n = report[at];
        for (let i = 0; i < n; ++i) {
            const [line, index, character, kind] = report.subarray(at + 1 + 4 * i, at + 5 + 4 * i);
            losses.push({ line, index, character: String.fromCodePoint(character), kind: kind === 0 ? 'dropped' : 'unconverted' });
        }
        const m = at + 1 + 4 * n;
        return { text: converted, losses, notConvertingBack: Array.from(report.subarray(m + 1, m + 1 + report[m])) };
    }

    /**
     * The words of one line (no line break in it) paired with the words they became.
     * `converted` is the line's conversion; toConverted(begin, end) gives the stretch [begin, end)
     * of `converted` that [begin, end) of the line became, and toSource() the way back (indices in
     * UTF-16 units). A whole word maps to exactly its own conversion.
     * @returns {{line: string, converted: string, toConverted(begin: number, end: number): [number, number],
     *            toSource(begin: number, end: number): [number, number]}}
     */
    function wordMap(line, from, to, options) {
        const args = checkedArguments(line, from, to, options);
        if (/[\r\n]/.test(line)) throw new TypeError('wordMap: the line must hold no line break');
        const converted = convert(line, from, to, options);
        let built = false;
        const map = (begin, end, toConverted) => {
            const limit = toConverted ? line.length : converted.length;
            if (!(Number.isInteger(begin) && Number.isInteger(end) && begin >= 0 && begin <= end && end <= limit))
                throw new RangeError(`wordMap: [${begin}, ${end}) is not a stretch of the ${toConverted ? 'line' : 'conversion'}`);
            // The engine holds one map at a time: it is built again when another map was used since.
            if (!built || current !== map) {
                write(line);
                engine._lumaret_word_map(line.length, ...args);
                current = map;
                built = true;
            }
            const at = engine._lumaret_word_span(begin, end, toConverted ? 1 : 0) >>> 2;
            return [engine.HEAPU32[at], engine.HEAPU32[at + 1]];
        };
        return Object.freeze({
            line, converted,
            toConverted: (begin, end) => map(begin, end, true),
            toSource: (begin, end) => map(begin, end, false),
        });
    }

    return Object.freeze({ convert, convertWithReport, wordMap });
}

export { bindEngine, scripts, letterSets };
