// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only text pane for long texts. The text is kept in blocks of lines; an edit rewrites
// only the blocks it touches, so a change in a long text costs what the change costs, not the
// text.
// A new text shows its first screen at once and the blocks after it a few each frame: the
// browser's layout of a long text in the pane would otherwise hold up the frame that shows a
// paste. The blocks in the page are always the first ones, in order (`attached` of them); the
// pane is marked busy until all are.
// No list here is ever spread into a call's arguments: a text of 150,000 lines would overflow
// the stack.
const BLOCK = 128; // lines per block; a block holds between 1 and 2 * BLOCK lines after edits
const FILL_UNITS = 1 << 14; // text put into the page per frame after the first screen
const FILL_PAUSE = 100; // ms after an edit without filling, so that typing keeps its frames
const MIN_LINE_HEIGHT = 12; // px, below the smallest zoom: the first screen never falls short

export class TextView {
    /** @param {HTMLElement} element the pane; it gains a `value` property like a text area's */
    constructor(element) {
        this.element = element;
        this.blocks = []; // { lines: string[], node: HTMLElement, units: its length }
        this.attached = 0; // blocks[0 .. attached - 1] are in the page
        this.editedAt = -Infinity; // the time of the last edit that did not set a new text
        this.fillFrame = 0;
        this.onError = (error) => { throw error; }; // a failure to fill the pane after a frame
        // The pane's height and scrolling, known without asking the browser for a layout.
        this.viewport = { top: 0, height: innerHeight };
        element.addEventListener('scroll', () => { this.viewport.top = element.scrollTop; }, { passive: true });
        new ResizeObserver(([entry]) => { this.viewport.height = entry.contentRect.height; }).observe(element);
        Object.defineProperty(element, 'value', { get: () => this.text(), configurable: true });
        // Select all in the pane selects the pane's text, not the page.
        element.addEventListener('keydown', (e) => {
            if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'a') {
                e.preventDefault();
                this.finish();
                const range = document.createRange();
                range.selectNodeContents(element);
                getSelection().removeAllRanges();
                getSelection().addRange(range);
            }
        });
        this.set('');
    }

    text() {
        return this.blocks.map((b) => b.lines.join('\n')).join('\n');
    }

    /** Line `n` (from 0), or undefined beyond the text. */
    line(n) {
        for (const b of this.blocks) {
            if (n < b.lines.length) return b.lines[n];
            n -= b.lines.length;
        }
        return undefined;
    }

    /** The lines of the text, split at LF. */
    lineCount() {
        let n = 0;
        for (const b of this.blocks) n += b.lines.length;
        return n;
    }

    set(text) {
        this.blocks = this.cut(text.split('\n'));
        this.attached = 0;
        this.element.textContent = '';
        // The lines down to the bottom of the pane where it is scrolled, however short they are.
        const lines = Math.ceil((this.viewport.top + this.viewport.height) / MIN_LINE_HEIGHT);
        let shown = 0;
        let upTo = 0;
        while (upTo < this.blocks.length && shown < lines) shown += this.blocks[upTo++].lines.length;
        this.attach(Math.max(upTo, 1));
    }

    /** Puts blocks attached .. end - 1 into the page, and the rest over the next frames. */
    attach(end) {
        end = Math.min(end, this.blocks.length);
        if (end > this.attached) {
            // One detached fragment: a single change of the page.
            const fragment = document.createDocumentFragment();
            for (let i = this.attached; i < end; ++i) fragment.append(this.blocks[i].node);
            this.element.append(fragment);
            this.attached = end;
        }
        this.scheduleFill();
    }

    /** Puts every block into the page now. */
    finish() {
        this.attach(this.blocks.length);
    }

    scheduleFill() {
        const busy = this.attached < this.blocks.length;
        if (busy !== this.element.hasAttribute('aria-busy')) this.element.toggleAttribute('aria-busy', busy);
        if (!busy || this.fillFrame) return;
        this.fillFrame = requestAnimationFrame(() => {
            this.fillFrame = 0;
            if (performance.now() - this.editedAt < FILL_PAUSE) {
                this.scheduleFill();
                return;
            }
            let end = this.attached;
            for (let units = 0; end < this.blocks.length && units < FILL_UNITS; ++end) units += this.blocks[end].units;
            try {
                this.attach(end);
            } catch (error) {
                this.onError(error);
            }
        });
    }

    /** Replaces lines first .. first + count - 1 with `lines`. */
    replaceLines(first, count, lines) {
        let b = 0;
        let start = 0; // the first line of block b
        while (b < this.blocks.length - 1 && start + this.blocks[b].lines.length <= first) start += this.blocks[b++].lines.length;
        let e = b;
        let end = start + this.blocks[b].lines.length;
        while (e < this.blocks.length - 1 && end < first + count) end += this.blocks[++e].lines.length;
        // Most of the pane rewritten (a text pasted over, cleared or put back by an undo), or most
        // of it new: a new pane costs less than taking its blocks out one by one, and shows its
        // first screen first.
        const most = e - b + 1 > this.blocks.length / 2 && this.blocks.length > 4;
        if (most || (lines.length > 2 * BLOCK && lines.length - count > this.lineCount())) {
            const all = this.blocks.flatMap((x) => x.lines);
            this.set(all.slice(0, first).concat(lines, all.slice(first + count)).join('\n'));
            return;
        }
        const old = this.blocks.slice(b, e + 1).flatMap((x) => x.lines);
        const merged = old.slice(0, first - start).concat(lines, old.slice(first - start + count));
        const fresh = this.cut(merged);
        this.editedAt = performance.now();
        if (b < this.attached) {
            const range = document.createRange();
            range.setStartBefore(this.blocks[b].node);
            range.setEndAfter(this.blocks[Math.min(e, this.attached - 1)].node);
            range.deleteContents();
            // An edit that reaches into the blocks still to come: as many new blocks go in as
            // old ones went out, so the screen never empties, and the rest come with the fill.
            const within = e < this.attached;
            const shown = within ? fresh.length : Math.min(fresh.length, this.attached - b);
            const fragment = document.createDocumentFragment();
            for (let i = 0; i < shown; ++i) fragment.append(fresh[i].node);
            range.insertNode(fragment);
            this.attached = within ? this.attached + fresh.length - (e - b + 1) : b + shown;
        }
        this.blocks = this.blocks.slice(0, b).concat(fresh, this.blocks.slice(e + 1));
        this.scheduleFill();
    }

    /** A range over units [begin, end) of line `n` (from 0), or null beyond the text. */
    rangeOf(n, begin, end) {
        let first = 0;
        for (const [i, b] of this.blocks.entries()) {
            if (n >= first + b.lines.length) { first += b.lines.length; continue; }
            this.attach(i + 1);
            let at = 0;
            for (let i = first; i < n; ++i) at += b.lines[i - first].length + 1;
            const node = b.node.firstChild;
            if (!node) return null;
            const range = document.createRange();
            range.setStart(node, at + Math.min(begin, b.lines[n - first].length));
            range.setEnd(node, at + Math.min(end, b.lines[n - first].length));
            return range;
        }
        return null;
    }

    /** The line (from 0) and the unit within it of a point of the page's selection in the pane,
     *  or null when the point is not in the pane's text. */
    positionOf(node, offset) {
        let block = node;
        if (node === this.element) {
            // Between blocks: the start of block `offset`, or the end of the text.
            if (offset >= this.blocks.length) {
                const n = this.lineCount() - 1;
                return { line: n, column: this.blocks.at(-1).lines.at(-1).length };
            }
            block = this.blocks[offset].node;
            offset = 0;
        } else if (node.nodeType === Node.TEXT_NODE) {
            block = node.parentNode;
        } else if (offset > 0) {
            offset = block.textContent.length; // after the block's text
        }
        let first = 0;
        for (const b of this.blocks) {
            if (b.node !== block) { first += b.lines.length; continue; }
            let line = 0;
            let at = offset;
            while (line < b.lines.length - 1 && at > b.lines[line].length) at -= b.lines[line++].length + 1;
            return { line: first + line, column: Math.min(at, b.lines[line].length) };
        }
        return null;
    }

    /** Blocks for lines: BLOCK lines each, or one block when they are few. */
    cut(lines) {
        const size = lines.length > 2 * BLOCK ? BLOCK : Math.max(1, lines.length);
        const blocks = [];
        for (let i = 0; i < lines.length; i += size) blocks.push(this.block(lines.slice(i, i + size)));
        return blocks;
    }

    block(lines) {
        const node = document.createElement('div');
        // A block's last empty line needs a break of its own to take up a line on screen.
        node.textContent = lines.join('\n') + (lines.at(-1) === '' ? '\n' : '');
        return { lines, node, units: node.textContent.length };
    }
}
