// SPDX-License-Identifier: GPL-3.0-or-later
// The page: two panes, script buttons, tools, palettes and the interface language.
import { convert, scripts } from './lumaret.js';
import { LiveConversion } from './live.js';
import { TextView } from './textview.js';
import { palettes } from './palettes.js';
import { languages, preferredLanguage, texts } from './texts.js';

const $ = (id) => document.getElementById(id);
const source = $('source');
const target = $('target');
const view = new TextView(target);
const status = $('status');

// How each script is written in a pane: its language tag and direction.
const SCRIPT_LANG = { arabic: 'ber-Arab', latin: 'ber-Latn', tifinagh: 'ber-Tfng', kavro: 'ber-Latn' };
const ZOOM_STEPS = [12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 64];

const state = { from: 'arabic', to: 'tifinagh', letters: 'classic', zoom: 4, language: 'en' };
const live = new LiveConversion((text) => convert(text, state.from, state.to, { letters: state.letters }));

function say(key, ...args) {
    let s = texts[state.language][key] ?? texts.en[key];
    args.forEach((a, i) => { s = s.replace(`{${i}}`, a); });
    return s;
}

// The target no longer matches the source: say so rather than show it as the conversion.
function showError(error) {
    status.textContent = say('engineFailed', error?.message ?? String(error));
    status.dataset.kind = 'error';
    target.setAttribute('aria-invalid', 'true');
}

function applyPatch(patch) {
    if (patch.all !== undefined) view.set(patch.all);
    else if (patch.count > 0) view.replaceLines(patch.first, patch.count, patch.lines);
}

// Converts what changed in the source; everything again when `all` is set.
function refresh(all = false) {
    try {
        applyPatch(all ? live.reset(source.value) : live.update(source.value));
        if (status.dataset.kind === 'error') {
            status.textContent = '';
            delete status.dataset.kind;
            target.removeAttribute('aria-invalid');
        }
    } catch (error) {
        showError(error);
    }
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
            showScripts();
            refresh(true);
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
    for (const letters of palettes[state.from]) {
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
    showPalette();
}

function zoom(step) {
    state.zoom = Math.max(0, Math.min(ZOOM_STEPS.length - 1, state.zoom + step));
    document.documentElement.style.setProperty('--pane-font-size', `${ZOOM_STEPS[state.zoom]}px`);
    $('zoom-out').disabled = state.zoom === 0;
    $('zoom-in').disabled = state.zoom === ZOOM_STEPS.length - 1;
}

async function copyTarget() {
    try {
        await navigator.clipboard.writeText(view.text());
        status.textContent = say('copied');
        delete status.dataset.kind;
    } catch {
        const range = document.createRange();
        range.selectNodeContents(target);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        const copied = document.execCommand('copy');
        status.textContent = say(copied ? 'copied' : 'copyFailed');
    }
}

function swap() {
    [state.from, state.to] = [state.to, state.from];
    source.value = view.text();
    showScripts();
    refresh(true);
    source.focus();
}

scriptButtons($('source-scripts'), 'from');
scriptButtons($('target-scripts'), 'to');
const params = new URLSearchParams(location.search);
showLanguage(params.get('lang') in texts ? params.get('lang') : preferredLanguage(navigator.languages ?? [navigator.language]));
showScripts();
zoom(0);

source.addEventListener('input', () => refresh());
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
$('extended').addEventListener('change', (e) => {
    state.letters = e.target.checked ? 'extended' : 'classic';
    refresh(true);
});
refresh(true);
document.body.dataset.ready = 'true';

if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
