// SPDX-License-Identifier: GPL-3.0-or-later
// A tint over a stretch of a text area's text. A text area cannot colour part of its text, so a
// layer over it lays the same text out in the same box, font and wrapping, in transparent ink,
// with the stretch marked; the layer follows the text area's scrolling. It holds text only
// while a tint is shown, so it costs nothing while the text is edited.
//
// The layer holds two blocks: the lines before the tinted one, and the tinted line. A new tint on
// the same line of the same text lays out only the second block.

// What decides where a text area's characters fall.
const COPIED = ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'fontStretch', 'fontKerning',
    'fontFeatureSettings', 'fontVariantLigatures', 'fontOpticalSizing', 'lineHeight', 'letterSpacing',
    'wordSpacing', 'textAlign', 'textIndent', 'textTransform', 'textRendering', 'tabSize', 'whiteSpace',
    'overflowWrap', 'wordBreak', 'lineBreak', 'hyphens', 'direction', 'unicodeBidi', 'paddingTop',
    'paddingRight', 'paddingBottom', 'paddingLeft', 'borderTopLeftRadius', 'borderTopRightRadius',
    'borderBottomLeftRadius', 'borderBottomRightRadius'];

export class TextareaTint {
    /** @param {HTMLTextAreaElement} area  @param {HTMLElement} layer a box positioned beside it */
    constructor(area, layer) {
        this.area = area;
        this.layer = layer;
        this.content = document.createElement('div');
        this.before = document.createElement('div');
        this.line = document.createElement('div');
        this.content.append(this.before, this.line);
        layer.append(this.content);
        this.shown = null; // { start, end } in the text area's value
        this.beforeText = null;
        area.addEventListener('scroll', () => this.follow());
        new ResizeObserver(() => this.refresh()).observe(area);
    }

    /** Tints units [start, end) of the text area's value, which lie within one line. */
    show(start, end) {
        const text = this.area.value;
        const lineStart = text.lastIndexOf('\n', start - 1) + 1;
        let lineEnd = text.indexOf('\n', start);
        if (lineEnd < 0) lineEnd = text.length;
        this.shown = { start, end };
        this.place();
        // The lines before: a block ends on its last line, so an empty last line needs a break
        // of its own to take up its height, and so does a single empty line.
        const before = lineStart === 0 ? null : text.slice(0, lineStart - 1);
        if (before !== this.beforeText) {
            this.beforeText = before;
            this.before.hidden = before === null;
            this.before.textContent = before === null ? '' : before + (before === '' || before.endsWith('\n') ? '\n' : '');
        }
        const mark = document.createElement('mark');
        mark.textContent = text.slice(start, end);
        this.line.replaceChildren(text.slice(lineStart, start), mark, text.slice(end, lineEnd));
        this.follow();
        this.layer.hidden = false;
    }

    /** Lays the tint out again, after a change of the text area's font. */
    refresh() {
        if (this.shown) this.show(this.shown.start, this.shown.end);
    }

    clear() {
        if (!this.shown) return;
        this.shown = null;
        this.beforeText = null;
        this.layer.hidden = true;
        this.before.textContent = '';
        this.line.textContent = '';
    }

    /** The marked element while a tint is shown. */
    get mark() {
        return this.shown ? this.line.querySelector('mark') : null;
    }

    // Over the text area's padding box, in its font and wrapping, with its language and direction.
    place() {
        const { area, layer } = this;
        const style = getComputedStyle(area);
        for (const p of COPIED) layer.style[p] = style[p];
        layer.lang = area.lang;
        layer.dir = area.dir;
        layer.style.left = `${area.offsetLeft + area.clientLeft}px`;
        layer.style.top = `${area.offsetTop + area.clientTop}px`;
        layer.style.width = `${area.clientWidth}px`;
        layer.style.height = `${area.clientHeight}px`;
    }

    follow() {
        if (this.shown) this.content.style.transform = `translateY(${-this.area.scrollTop}px)`;
    }
}
