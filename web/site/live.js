// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a converted text up to date with its source by converting only the lines that changed.
// Every line converts on its own, so the lines around an edit keep their conversion; the result
// is always what converting the whole source gives.

/** Index of the start of the line that holds position `at`. */
function lineStart(text, at) {
    return at === 0 ? 0 : text.lastIndexOf('\n', at - 1) + 1;
}

/** Index of the break that ends the line holding position `at`, or the text's length. */
function lineEnd(text, at) {
    const i = text.indexOf('\n', at);
    return i < 0 ? text.length : i;
}

function countBreaks(text, from, to) {
    let n = 0;
    for (let i = text.indexOf('\n', from); i >= 0 && i < to; i = text.indexOf('\n', i + 1)) ++n;
    return n;
}

/** Index just after the n-th break of text, counting from `from` (n = 0 gives from). */
function afterBreaks(text, from, n) {
    let i = from;
    for (; n > 0; --n) i = text.indexOf('\n', i) + 1;
    return i;
}

export class LiveConversion {
    /** @param {(text: string) => string} convert the whole-text conversion */
    constructor(convert) {
        this.convert = convert;
        this.source = '';
        this.target = '';
    }

    /** Converts everything again, for a new pair of scripts or letter set. */
    reset(source) {
        this.source = source;
        this.target = this.convert(source);
        return { start: 0, end: Infinity, text: this.target };
    }

    /**
     * Brings the target up to date with a new source. Returns the change to the old target:
     * replace [start, end) with text.
     */
    update(source) {
        const old = this.source;
        // A lone CR can join lines in ways a per-line patch cannot follow; text areas never hold one.
        if (source.includes('\r') || old.includes('\r') || this.target.includes('\r')) return this.reset(source);
        const shorter = Math.min(old.length, source.length);
        let prefix = 0;
        while (prefix < shorter && old.charCodeAt(prefix) === source.charCodeAt(prefix)) ++prefix;
        let suffix = 0;
        while (suffix < shorter - prefix &&
               old.charCodeAt(old.length - 1 - suffix) === source.charCodeAt(source.length - 1 - suffix)) ++suffix;
        if (prefix === old.length && prefix === source.length) return { start: 0, end: 0, text: '' };

        // The changed lines: from the start of the line of the first change to the end of the
        // line of the last, in the old and in the new source.
        const from = lineStart(old, prefix);
        const oldTo = lineEnd(old, old.length - suffix);
        const newTo = source.length - (old.length - oldTo);
        const firstLine = countBreaks(old, 0, from);
        const oldLines = countBreaks(old, from, oldTo);
        const piece = this.convert(source.slice(from, newTo));
        if (countBreaks(piece, 0, piece.length) !== countBreaks(source, from, newTo)) return this.reset(source);

        const start = afterBreaks(this.target, 0, firstLine);
        const end = lineEnd(this.target, afterBreaks(this.target, start, oldLines));
        this.source = source;
        this.target = this.target.slice(0, start) + piece + this.target.slice(end);
        return { start, end, text: piece };
    }
}
