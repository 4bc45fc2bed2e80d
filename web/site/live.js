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

function countBreaks(text, from = 0, to = text.length) {
    let n = 0;
    for (let i = text.indexOf('\n', from); i >= 0 && i < to; i = text.indexOf('\n', i + 1)) ++n;
    return n;
}

export class LiveConversion {
    /**
     * @param {(text: string) => string | {text: string, report?: any}} convert the whole-text
     * conversion; what it gives besides the text (of the lines converted) comes with the patch
     */
    constructor(convert) {
        this.convert = convert;
        this.source = '';
    }

    /** Converts everything again, for a new pair of scripts or letter set: { all: text }. */
    reset(source) {
        const { text, report } = this.run(source); // may throw; then nothing here has changed
        this.source = source;
        return { all: text, report };
    }

    /** After a failure to show a patch: the next update converts everything again. */
    forget() {
        this.source = undefined;
    }

    run(text) {
        const result = this.convert(text);
        return typeof result === 'string' ? { text: result } : result;
    }

    /**
     * Brings the target up to date with a new source. Returns { all: text } for a new target, or
     * { first, count, lines }: lines first .. first + count - 1 of the old target become `lines`
     * (the target's lines are its text split at LF).
     */
    update(source) {
        const old = this.source;
        if (old === undefined) return this.reset(source);
        // A lone CR can join lines in ways a per-line patch cannot follow; text areas never hold one.
        if (source.includes('\r') || old.includes('\r')) return this.reset(source);
        const shorter = Math.min(old.length, source.length);
        let prefix = 0;
        while (prefix < shorter && old.charCodeAt(prefix) === source.charCodeAt(prefix)) ++prefix;
        if (prefix === old.length && prefix === source.length) return { first: 0, count: 0, lines: [] };
        let suffix = 0;
        while (suffix < shorter - prefix &&
               old.charCodeAt(old.length - 1 - suffix) === source.charCodeAt(source.length - 1 - suffix)) ++suffix;

        // The changed lines: from the start of the line of the first change to the end of the
        // line of the last, in the old and in the new source.
        const from = lineStart(old, prefix);
        const oldTo = lineEnd(old, old.length - suffix);
        const newTo = source.length - (old.length - oldTo);
        const { text: piece, report } = this.run(source.slice(from, newTo));
        // A converter never writes a line break of its own; if one did, only a new target is right.
        if (countBreaks(piece) !== countBreaks(source, from, newTo)) return this.reset(source);
        this.source = source;
        return { first: countBreaks(old, 0, from), count: countBreaks(old, from, oldTo) + 1, lines: piece.split('\n'), report };
    }
}
