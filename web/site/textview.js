// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only text pane for long texts. The text is kept in blocks of lines; an edit rewrites
// only the blocks it touches, and blocks out of view are neither laid out nor painted
// (content-visibility), so a change in a long text costs what the change costs, not the text.
const BLOCK = 128; // lines per block; a block holds between 1 and 2 * BLOCK lines after edits

export class TextView {
    /** @param {HTMLElement} element the pane; it gains a `value` property like a text area's */
    constructor(element) {
        this.element = element;
        this.blocks = []; // { lines: string[], node: HTMLElement }
        Object.defineProperty(element, 'value', { get: () => this.text(), configurable: true });
        // Select all in the pane selects the pane's text, not the page.
        element.addEventListener('keydown', (e) => {
            if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'a') {
                e.preventDefault();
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

    set(text) {
        const lines = text.split('\n');
        this.blocks = [];
        for (let i = 0; i < lines.length; i += BLOCK) this.blocks.push(this.block(lines.slice(i, i + BLOCK)));
        this.element.replaceChildren(...this.blocks.map((b) => b.node));
    }

    /** Replaces lines first .. first + count - 1 with `lines`. */
    replaceLines(first, count, lines) {
        let b = 0;
        let start = 0; // the first line of block b
        while (b < this.blocks.length - 1 && start + this.blocks[b].lines.length <= first) start += this.blocks[b++].lines.length;
        let e = b;
        let end = start + this.blocks[b].lines.length;
        while (e < this.blocks.length - 1 && end < first + count) end += this.blocks[++e].lines.length;
        const merged = this.blocks.slice(b, e + 1).flatMap((x) => x.lines);
        merged.splice(first - start, count, ...lines);
        const fresh = [];
        const size = merged.length > 2 * BLOCK ? BLOCK : merged.length;
        for (let i = 0; i < merged.length; i += size) fresh.push(this.block(merged.slice(i, i + size)));
        this.blocks[e].node.after(...fresh.map((x) => x.node));
        for (let i = b; i <= e; ++i) this.blocks[i].node.remove();
        this.blocks.splice(b, e - b + 1, ...fresh);
    }

    block(lines) {
        const node = document.createElement('div');
        // A block's last empty line needs a break of its own to take up a line on screen.
        node.textContent = lines.join('\n') + (lines.at(-1) === '' ? '\n' : '');
        return { lines, node };
    }
}
