// SPDX-License-Identifier: GPL-3.0-or-later
// What the conversion lost, line by line, kept up to date with the changed-lines conversion: a
// line with nothing to report is null, so an edit costs the lines it touched.
const SHOWN_CHARACTERS = 5;

export class LineReport {
    constructor() {
        this.lines = [null]; // per line: null, or { losses: [{index, character}], returns }
        this.lost = 0;
        this.notReturning = 0;
        this.byCharacter = new Map();
        this.pending = false; // the counts wait for a measure of the whole text
    }

    /** The report of a whole text of `count` lines, from convertWithReport. */
    setAll(count, report) {
        this.lines = [null];
        this.lost = this.notReturning = 0;
        this.byCharacter.clear();
        this.pending = false;
        this.replace(0, 1, count, report);
    }

    /** Lines first .. first + count - 1 became `newCount` lines with this report of them. */
    replace(first, count, newCount, report) {
        const fresh = new Array(newCount).fill(null);
        const entry = (i) => (fresh[i] ??= { losses: [], returns: true });
        for (const loss of report.losses) entry(loss.line).losses.push({ index: loss.index, character: loss.character });
        for (const line of report.notConvertingBack) if (line < newCount) entry(line).returns = false;
        for (let i = first; i < first + count && i < this.lines.length; ++i) this.count(this.lines[i], -1);
        for (const line of fresh) this.count(line, +1);
        this.lines = this.lines.slice(0, first).concat(fresh, this.lines.slice(first + count));
    }

    count(line, sign) {
        if (!line) return;
        this.lost += sign * line.losses.length;
        if (!line.returns) this.notReturning += sign;
        for (const { character } of line.losses) {
            const n = (this.byCharacter.get(character) ?? 0) + sign;
            if (n === 0) this.byCharacter.delete(character);
            else this.byCharacter.set(character, n);
        }
    }

    /** The characters lost most often, with their counts, and whether there are more. */
    topCharacters() {
        const all = [...this.byCharacter].sort((a, b) => b[1] - a[1]);
        return { shown: all.slice(0, SHOWN_CHARACTERS), more: all.length > SHOWN_CHARACTERS };
    }

    /** The first loss: { line, index, character }, or null. */
    firstLoss() {
        const line = this.lines.findIndex((l) => l?.losses.length);
        return line < 0 ? null : { line, ...this.lines[line].losses[0] };
    }

    /** The first line (from 0) that does not convert back, or -1. */
    firstNotReturning() {
        return this.lines.findIndex((l) => l && !l.returns);
    }
}
