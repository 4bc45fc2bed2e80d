// SPDX-License-Identifier: GPL-3.0-or-later
// Lumaret's engine in WebAssembly: convert(text, from, to, {letters}) converts a whole text with
// the same results as lumaret-convert. Importing the module loads the engine.
import createLumaretEngine from './lumaret-engine.js';

const SCRIPTS = new Map([
    ['arabic', 0], ['a', 0], ['latin', 1], ['l', 1], ['tifinagh', 2], ['t', 2], ['kavro', 3], ['k', 3],
]);
const LETTER_SETS = new Map([['classic', 0], ['extended', 1]]);

/** The script names convert() accepts, in the engine's order. */
export const scripts = Object.freeze(['arabic', 'latin', 'tifinagh', 'kavro']);
/** The letter sets convert() accepts. */
export const letterSets = Object.freeze([...LETTER_SETS.keys()]);

async function load() {
    const wasmUrl = new URL('./lumaret-engine.wasm', import.meta.url);
    // Under Node the module is read from disk; a browser fetches it next to this file.
    if (typeof window === 'undefined' && typeof process === 'object' && process.versions?.node) {
        const { readFile } = await import('node:fs/promises');
        return createLumaretEngine({ wasmBinary: await readFile(wasmUrl) });
    }
    return createLumaretEngine({ locateFile: () => wasmUrl.href });
}

const engine = await load();
const decoder = new TextDecoder('utf-16le');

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

/**
 * Converts a whole text, line by line, from one script to another.
 * @param {string} text
 * @param {string} from 'arabic', 'latin', 'tifinagh' or 'kavro' (or a, l, t, k)
 * @param {string} to the same
 * @param {{letters?: 'classic'|'extended'}} [options]
 * @returns {string}
 */
export function convert(text, from, to, { letters = 'classic' } = {}) {
    if (typeof text !== 'string') throw new TypeError('convert: the text must be a string');
    const source = scriptNumber(from, 'source');
    const target = scriptNumber(to, 'target');
    const set = LETTER_SETS.get(letters);
    if (set === undefined)
        throw new TypeError(`convert: unknown letter set ${JSON.stringify(letters)}; use ${letterSets.join(' or ')}`);
    const n = text.length;
    const at = engine._lumaret_input(n);
    // Views are taken after each call: a call may grow the memory and detach older views.
    const input = new Uint16Array(engine.HEAPU16.buffer, at, n);
    for (let i = 0; i < n; ++i) input[i] = text.charCodeAt(i);
    const out = engine._lumaret_convert(n, source, target, set);
    const length = engine._lumaret_output_length();
    return readUnits(new Uint16Array(engine.HEAPU16.buffer, out, length));
}
