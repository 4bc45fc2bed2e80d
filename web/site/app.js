// SPDX-License-Identifier: GPL-3.0-or-later
// The page: two panes, script buttons, tools, palettes, files, the status line and the
// interface language.
import { convert, convertWithReport, letterSets, scripts, wordMap } from './lumaret.js';
import { LiveConversion } from './live.js';
import { LineReport } from './report.js';
import { TextView } from './textview.js';
import { TextareaTint } from './tint.js';
import { paletteKeys } from './palettes.js';
import { decodeText, encodeText, savedName } from './files.js';
import { languages, preferredLanguage, texts } from './texts.js';

const $ = (id) => document.getElementById(id);
const source = $('source');
const target = $('target');
const view = new TextView(target);
const sourceTint = new TextareaTint(source, $('source-tint'));
const status = $('status');

// How each script is written in a pane: its language tag and direction.
const SCRIPT_LANG = { arabic: 'ber-Arab', latin: 'ber-Latn', tifinagh: 'ber-Tfng', kavro: 'ber-Latn' };
const ZOOM_STEPS = [12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 64];
// A change of more than this many units is shown at once and measured for the status line
// a moment later, so that a paste of a long text is not kept waiting for its report.
const REPORT_AT_ONCE = 1 << 16;
const STORE = { settings: 'lumaret.settings', text: 'lumaret.text' };

const state = { from: 'arabic', to: 'tifinagh', letters: 'classic', keepMarkup: false, zoom: 4, language: 'en' };
const options = () => ({ letters: state.letters, keepMarkup: state.keepMarkup });
const report = new LineReport();
const live = new LiveConversion((text) => {
    if (text.length > REPORT_AT_ONCE) return { text: convert(text, state.from, state.to, options()), report: null };
    const measured = convertWithReport(text, state.from, state.to, options());
    return { text: measured.text, report: measured };
});
let failed = false;      // the last conversion failed: the target is empty and marked
let file = null;         // the opened file: { name, encoding, mark }
let remembering = true;  // off after Forget, for the rest of the visit
let lastSwap = null;     // { before, after, from, to } until the next edit, for undoing a swap

function say(key, ...args) {
    let s = texts[state.language][key] ?? texts.en[key];
    args.forEach((a, i) => { s = s.replaceAll(`{${i}}`, a); });
    return s;
}

// The message under the target, kept as its key and arguments so that it can be said again in
// another interface language. An argument { text: key } is itself an interface text.
let shown = { key: null, kind: null, args: [] };
function message(key, kind, ...args) {
    shown = { key, kind, args };
    status.textContent = key ? say(key, ...args.map((a) => (a?.text ? say(a.text) : a))) : '';
    status.dataset.key = key ?? '';
    if (kind) status.dataset.kind = kind;
    else delete status.dataset.kind;
}

// What a refused file or text says: the interface text it names, else the error's own words.
const reason = (error) => (error?.textKey ? { text: error.textKey } : error?.message ?? String(error));

// The target no longer matches the source: it is emptied, so that nothing but a conversion of
// the source is ever shown or copied, and the next edit converts the whole text again.
function fail(error) {
    failed = true;
    live.forget();
    try { view.set(''); } catch { /* the pane is as empty as it can be made */ }
    CSS.highlights?.delete('counterpart');
    sourceTint.clear();
    message('engineFailed', 'error', error?.message ?? String(error));
    target.setAttribute('aria-invalid', 'true');
    showReport();
}

function applyPatch(patch) {
    if (patch.all !== undefined) view.set(patch.all);
    else if (patch.count > 0) view.replaceLines(patch.first, patch.count, patch.lines);
}

// Converts what changed in the source; everything again when `all` is set.
function refresh(all = false) {
    try {
        const patch = all ? live.reset(source.value) : live.update(source.value);
        applyPatch(patch);
        takeReport(patch);
        if (failed) {
            failed = false;
            message(null);
            target.removeAttribute('aria-invalid');
        }
    } catch (error) {
        fail(error);
        return;
    }
    if (status.dataset.key === 'copied') message(null);
    showReport();
    showCounterpart();
    rememberLater();
}

let measureTimer = 0;
function takeReport(patch) {
    if (patch.report === null || report.pending) {
        report.pending = true;
        clearTimeout(measureTimer);
        measureTimer = setTimeout(measureAll, 150);
    } else if (patch.all !== undefined) {
        report.setAll(view.lineCount(), patch.report);
    } else if (patch.report) {
        report.replace(patch.first, patch.count, patch.lines.length, patch.report);
    }
}

function measureAll() {
    if (failed) return;
    try {
        report.setAll(view.lineCount(), convertWithReport(source.value, state.from, state.to, options()));
    } catch (error) {
        fail(error);
    }
    showReport();
}

// A lone surrogate is half a character: lumaret-convert refuses such a text.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
function loneSurrogateLine(text) {
    if (text.isWellFormed?.() ?? !LONE_SURROGATE.test(text)) return 0;
    const at = text.search(LONE_SURROGATE);
    let line = 1;
    for (let i = text.indexOf('\n'); i >= 0 && i < at; i = text.indexOf('\n', i + 1)) ++line;
    return line;
}

function showReport() {
    const lost = $('lost');
    const back = $('back');
    const lone = $('lone');
    if (failed || report.pending) {
        lost.textContent = failed ? '' : say('checking');
        back.textContent = '';
        lost.disabled = back.disabled = true;
    } else {
        const { shown, more } = report.topCharacters();
        const list = shown.map(([c, n]) => `\u2068${c}\u2069 \u00D7${n}`).join(', ') + (more ? ', \u2026' : '');
        lost.textContent = report.lost === 0 ? say('allConverted')
            : report.lost === 1 ? say('notConverted1', list) : say('notConverted', report.lost, list);
        lost.disabled = report.lost === 0;
        const first = report.firstNotReturning() + 1;
        back.textContent = report.notReturning === 0 ? say('convertsBack')
            : report.notReturning === 1 ? say('notBack1', first) : say('notBack', first, report.notReturning - 1);
        back.disabled = report.notReturning === 0;
    }
    const line = loneSurrogateLine(source.value);
    lone.hidden = line === 0;
    lone.textContent = line ? say('loneSurrogate', line) : '';
}

// Offset in the source of the start of line `n` (from 0).
function lineOffset(text, n) {
    let at = 0;
    for (let i = 0; i < n && at >= 0; ++i) at = text.indexOf('\n', at) + 1;
    return at;
}

function selectInSource(start, end) {
    source.focus();
    source.setSelectionRange(start, end);
    // Bring the selection into view: a text area scrolls to its caret on a blur and focus.
    source.blur();
    source.focus();
}

function selectFirstLoss() {
    const loss = report.firstLoss();
    if (!loss) return;
    const at = lineOffset(source.value, loss.line) + loss.index;
    selectInSource(at, at + loss.character.length);
}

function selectFirstNotReturning() {
    const line = report.firstNotReturning();
    if (line < 0) return;
    const text = source.value;
    const start = lineOffset(text, line);
    const end = text.indexOf('\n', start);
    selectInSource(start, end < 0 ? text.length : end);
}

// A selection within one line of either pane tints its counterpart in the other: in the target
// by a highlight of the browser, in the source (a text area) by the layer of tint.js.
// Anywhere else (a button, say) the tints stay as they are.
// The page's selection is asked for only away from the source: asking lays the page out at once.
function showCounterpart() {
    const inSource = document.activeElement === source;
    const selection = inSource ? null : getSelection();
    const inTarget = !inSource && selection.rangeCount > 0 && target.contains(selection.anchorNode) && target.contains(selection.focusNode);
    if (!inTarget && !inSource) return;
    CSS.highlights?.delete('counterpart');
    sourceTint.clear();
    if (failed) return;
    if (inTarget) showSourceCounterpart(selection);
    else showTargetCounterpart();
}

function showTargetCounterpart() {
    if (!globalThis.CSS?.highlights) return;
    const { selectionStart: start, selectionEnd: end, value } = source;
    if (start === end) return;
    const lineStart = value.lastIndexOf('\n', start - 1) + 1;
    const lineEnd = value.indexOf('\n', start);
    if (lineEnd >= 0 && end > lineEnd) return;
    const lineNumber = countLines(value, lineStart);
    const line = value.slice(lineStart, lineEnd < 0 ? value.length : lineEnd);
    try {
        const map = wordMap(line, state.from, state.to, options());
        const [b, e] = map.toConverted(start - lineStart, end - lineStart);
        const range = view.rangeOf(lineNumber, b, e);
        if (range && b < e) CSS.highlights.set('counterpart', new Highlight(range));
    } catch { /* no tint rather than a wrong one */ }
}

function showSourceCounterpart(selection) {
    const a = view.positionOf(selection.anchorNode, selection.anchorOffset);
    const f = view.positionOf(selection.focusNode, selection.focusOffset);
    if (!a || !f || a.line !== f.line || a.column === f.column) return;
    const value = source.value;
    const lineStart = lineOffset(value, a.line);
    const lineEnd = value.indexOf('\n', lineStart);
    const line = value.slice(lineStart, lineEnd < 0 ? value.length : lineEnd);
    try {
        const map = wordMap(line, state.from, state.to, options());
        // The pane and a conversion of the line must agree, or the stretch would be another's.
        if (map.converted !== view.line(a.line)) return;
        const [b, e] = map.toSource(Math.min(a.column, f.column), Math.max(a.column, f.column));
        if (b < e) sourceTint.show(lineStart + b, lineStart + e);
    } catch { /* no tint rather than a wrong one */ }
}

// Selections change many times a second while the mouse drags: once a frame is enough.
let counterpartFrame = 0;
function counterpartLater() {
    if (!counterpartFrame) counterpartFrame = requestAnimationFrame(() => { counterpartFrame = 0; showCounterpart(); });
}

function countLines(text, end) {
    let n = 0;
    for (let i = text.indexOf('\n'); i >= 0 && i < end; i = text.indexOf('\n', i + 1)) ++n;
    return n;
}

function setPane(pane, script) {
    pane.dataset.script = script;
    pane.lang = SCRIPT_LANG[script];
    pane.dir = script === 'arabic' ? 'rtl' : 'ltr';
}

function scriptButtons(container, role) {
    for (const script of scripts) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.script = script;
        button.dataset.text = script;
        button.addEventListener('click', () => {
            state[role] = script;
            lastSwap = null;
            showScripts();
            refresh(true);
            remember();
        });
        container.append(button);
    }
}

function showScripts() {
    for (const [role, id] of [['from', 'source-scripts'], ['to', 'target-scripts']])
        for (const button of $(id).children) button.setAttribute('aria-pressed', String(button.dataset.script === state[role]));
    setPane(source, state.from);
    setPane(target, state.to);
    showPalette();
}

// A palette key types its letters at the caret of the source. It never takes the focus from the
// source, so a phone keeps its keyboard open.
function insertAtCaret(text) {
    if (document.activeElement !== source) source.focus();
    if (!document.execCommand('insertText', false, text)) { // keeps the edit in the undo history
        source.setRangeText(text, source.selectionStart, source.selectionEnd, 'end');
        source.dispatchEvent(new Event('input', { bubbles: true }));
    }
}

function showPalette() {
    const palette = $('palette');
    palette.replaceChildren();
    for (const letters of paletteKeys(state.from, state.letters)) {
        const key = document.createElement('button');
        key.type = 'button';
        key.textContent = letters;
        key.lang = SCRIPT_LANG[state.from];
        key.setAttribute('aria-label', say('insert', letters));
        key.addEventListener('pointerdown', (e) => e.preventDefault());
        key.addEventListener('mousedown', (e) => e.preventDefault());
        key.addEventListener('click', () => insertAtCaret(letters));
        palette.append(key);
    }
}

function showLanguage(language) {
    state.language = language;
    document.documentElement.lang = language;
    document.documentElement.dir = languages[language].dir;
    document.title = say('title');
    for (const el of document.querySelectorAll('[data-text]')) el.textContent = say(el.dataset.text);
    for (const el of document.querySelectorAll('[data-title]')) el.title = say(el.dataset.title + 'Title');
    for (const el of document.querySelectorAll('[data-label]')) el.setAttribute('aria-label', say(el.dataset.label));
    $('language').value = language;
    if (shown.key) message(shown.key, shown.kind, ...shown.args);
    showPalette();
    showReport();
}

function zoom(step) {
    state.zoom = Math.max(0, Math.min(ZOOM_STEPS.length - 1, state.zoom + step));
    document.documentElement.style.setProperty('--pane-font-size', `${ZOOM_STEPS[state.zoom]}px`);
    const focused = document.activeElement;
    $('zoom-out').disabled = state.zoom === 0;
    $('zoom-in').disabled = state.zoom === ZOOM_STEPS.length - 1;
    // A button disabled under the focus would drop it to the page: it goes to the other one.
    if (focused?.disabled) (focused.id === 'zoom-in' ? $('zoom-out') : $('zoom-in')).focus();
    sourceTint.refresh(); // the text area's lines wrap anew
    remember();
}

async function copyTarget() {
    if (failed) return;
    try {
        await navigator.clipboard.writeText(view.text());
        message('copied');
    } catch {
        const range = document.createRange();
        range.selectNodeContents(target);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        message(document.execCommand('copy') ? 'copied' : 'copyFailed');
    }
}

// The swap is undone by the next undo in the source, scripts and all. The page keeps that step
// itself: the text area's own way (an inserted text) costs the square of the line count.
function swap() {
    if (failed) return;
    const before = source.value;
    const after = view.text();
    lastSwap = { before, after, from: state.from, to: state.to };
    [state.from, state.to] = [state.to, state.from];
    showScripts();
    source.value = after;
    source.focus();
    source.setSelectionRange(0, 0);
    refresh(true);
    remember();
}

function undoSwap(event) {
    const undo = (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'z' && !event.shiftKey;
    if (!undo || !lastSwap || source.value !== lastSwap.after) return;
    event.preventDefault();
    const { before, from, to } = lastSwap;
    lastSwap = null;
    [state.from, state.to] = [from, to];
    showScripts();
    source.value = before;
    source.setSelectionRange(0, 0);
    refresh(true);
    remember();
}

function onInput() {
    lastSwap = null;
    refresh();
}

async function openFile(picked) {
    if (!picked) return;
    try {
        const read = decodeText(new Uint8Array(await picked.arrayBuffer()));
        file = { name: picked.name, encoding: read.encoding, mark: read.mark };
        source.value = read.text;
        source.focus();
        source.setSelectionRange(0, 0);
        lastSwap = null;
        refresh();
        message('opened', null, picked.name);
    } catch (error) {
        message('openFailed', 'error', picked.name, reason(error));
    }
}

function saveTarget() {
    if (failed) return;
    const name = savedName(file?.name, state.to);
    let bytes;
    try {
        bytes = encodeText(view.text(), file ?? {});
    } catch (error) {
        message('saveFailed', 'error', reason(error));
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    message('saved', null, name);
}

// The text, the scripts, the letter set and the zoom survive a reload.
function remember() {
    if (!remembering) return;
    try {
        localStorage.setItem(STORE.settings, JSON.stringify({ from: state.from, to: state.to, letters: state.letters, keepMarkup: state.keepMarkup, zoom: state.zoom }));
    } catch { /* storage off or full: the page works the same without it */ }
}

let textTimer = 0;
function rememberLater() {
    if (!remembering) return;
    clearTimeout(textTimer);
    textTimer = setTimeout(() => {
        try {
            localStorage.setItem(STORE.text, source.value);
        } catch {
            // Too long for the browser's storage: better no text than an old one.
            try { localStorage.removeItem(STORE.text); } catch { /* storage off */ }
        }
    }, 300);
}

function recall() {
    try {
        const settings = JSON.parse(localStorage.getItem(STORE.settings) ?? '{}');
        if (scripts.includes(settings.from)) state.from = settings.from;
        if (scripts.includes(settings.to)) state.to = settings.to;
        if (letterSets.includes(settings.letters)) state.letters = settings.letters;
        if (typeof settings.keepMarkup === 'boolean') state.keepMarkup = settings.keepMarkup;
        if (Number.isInteger(settings.zoom) && settings.zoom >= 0 && settings.zoom < ZOOM_STEPS.length) state.zoom = settings.zoom;
        source.value = localStorage.getItem(STORE.text) ?? '';
    } catch { /* nothing remembered */ }
}

function forget() {
    remembering = false;
    clearTimeout(textTimer);
    try {
        localStorage.removeItem(STORE.settings);
        localStorage.removeItem(STORE.text);
    } catch { /* storage off */ }
    message('forgotten');
}

recall();
scriptButtons($('source-scripts'), 'from');
scriptButtons($('target-scripts'), 'to');
const params = new URLSearchParams(location.search);
showLanguage(params.get('lang') in texts ? params.get('lang') : preferredLanguage(navigator.languages ?? [navigator.language]));
$('letters').value = state.letters;
$('markup').checked = state.keepMarkup;
showScripts();
zoom(0);

source.addEventListener('input', onInput);
source.addEventListener('keydown', undoSwap);
document.addEventListener('selectionchange', counterpartLater);
source.addEventListener('select', counterpartLater);
$('language').addEventListener('change', (e) => {
    showLanguage(e.target.value);
    const url = new URL(location.href);
    url.searchParams.set('lang', e.target.value);
    history.replaceState(null, '', url);
});
$('swap').addEventListener('click', swap);
$('zoom-in').addEventListener('click', () => zoom(+1));
$('zoom-out').addEventListener('click', () => zoom(-1));
$('copy').addEventListener('click', copyTarget);
$('save').addEventListener('click', saveTarget);
$('open').addEventListener('click', () => $('file').click());
$('file').addEventListener('change', (e) => { openFile(e.target.files[0]); e.target.value = ''; });
$('forget').addEventListener('click', forget);
$('lost').addEventListener('click', selectFirstLoss);
$('back').addEventListener('click', selectFirstNotReturning);
document.addEventListener('dragover', (e) => { if (e.dataTransfer?.types.includes('Files')) e.preventDefault(); });
document.addEventListener('drop', (e) => {
    if (!e.dataTransfer?.files.length) return;
    e.preventDefault();
    openFile(e.dataTransfer.files[0]);
});
$('letters').addEventListener('change', (e) => {
    state.letters = e.target.value;
    showPalette();
    refresh(true);
    remember();
});
$('markup').addEventListener('change', (e) => {
    state.keepMarkup = e.target.checked;
    refresh(true);
    remember();
});
view.onError = fail;
refresh(true);
document.body.dataset.ready = 'true';

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
