// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser, used as a person would: typing, pasting and clicking.
//     node browser_test.mjs CASE     (a name of `cases` below)
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { SCRIPTS, lumaretConvert, samples } from './reference.mjs';
import { paste, pick, start, value } from './browser.mjs';

async function allowClipboard(browser, server) {
    await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
}

async function chord(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

// A long text goes in as a user's paste does: select all in the source, then Ctrl+V.
async function pasteByClipboard(page, text) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.focus('#source');
    await chord(page, 'KeyA');
    await chord(page, 'KeyV');
    await page.waitForFunction((n) => document.getElementById('source').value.length === n, { timeout: 60000 }, text.length);
}

// The text the target pane shows, once it is filled to its end.
async function shownText(page) {
    await page.waitForFunction(() => !document.getElementById('target').hasAttribute('aria-busy'));
    return page.$eval('#target', (t) => [...t.children].map((b) => b.textContent.replace(/\n$/, '')).join('\n'));
}

const savedName = (name) => `${name.replace(/\.txt$/, '').replace(/\.latin$/, '')}.tifinagh.txt`;

async function waitForFile(path) {
    for (let i = 0; i < 100; ++i) {
        try {
            if (statSync(path).size > 0) return;
        } catch { /* not yet */ }
        await sleep(50);
    }
    throw new Error(`no download ${path}`);
}

const cases = {
    // Every pair of the four scripts on the sample texts, as lumaret-convert converts them.
    async pairs({ open }) {
        const page = await open();
        const texts = samples();
        // Text areas hold LF breaks only, as the samples do.
        for (const from of SCRIPTS) {
            await pick(page, 'source', from);
            await paste(page, texts[from]);
            assert.equal(await value(page, 'source'), texts[from]);
            for (const to of SCRIPTS) {
                await pick(page, 'target', to);
                assert.equal(await value(page, 'target'), lumaretConvert(texts[from], from, to), `${from} to ${to}`);
            }
        }
    },

    // Typing, breaking and joining lines in a long text keeps the target equal to converting the
    // whole source, in the text the pane shows as well as in its value.
    async editing({ open, browser, server }) {
        await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const page = await open();
        await pick(page, 'source', 'tifinagh');
        await pick(page, 'target', 'arabic');
        const lines = samples().tifinagh.split('\n').filter((l) => l);
        await paste(page, Array.from({ length: 900 }, (_, i) => lines[i % lines.length]).join('\n') + '\n');
        let seed = 11;
        const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
        for (let step = 0; step < 40; ++step) {
            const length = (await value(page, 'source')).length;
            const at = random(length + 1);
            const to = Math.min(length, at + (step % 3 === 0 ? random(4000) : 0));
            await page.evaluate((a, b) => document.getElementById('source').setSelectionRange(a, b), at, to);
            if (step % 4 === 0) await page.keyboard.press('Enter');
            else if (step % 4 === 1) await page.keyboard.press('Backspace');
            else await page.keyboard.type(['ⴰⵣ', 'ⵍ ', 'ⵏⵏ', 'ⵓ'][step % 4]);
            if (step % 5 !== 4) continue;
            const source = await value(page, 'source');
            const expected = lumaretConvert(source, 'tifinagh', 'arabic');
            assert.equal(await value(page, 'target'), expected, `after step ${step}`);
            assert.equal(await shownText(page), expected, `shown after step ${step}`);
        }
        // Selecting the pane's text by hand and copying it gives the text too.
        await page.focus('#target');
        for (const key of ['KeyA', 'KeyC']) {
            await page.keyboard.down('Control');
            await page.keyboard.press(key);
            await page.keyboard.up('Control');
        }
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(copied, lumaretConvert(await value(page, 'source'), 'tifinagh', 'arabic'));
    },

    // The letter sets, the markup switch, and the palettes of each set.
    async extended({ open }) {
        const page = await open();
        await pick(page, 'source', 'tifinagh');
        await pick(page, 'target', 'latin');
        await paste(page, 'ⴱⵕⴰⵢⵕ');
        const classic = await value(page, 'target');
        await page.select('#letters', 'extended');
        assert.equal(await value(page, 'target'), 'bṛayṛ');
        await page.select('#letters', 'classic');
        assert.equal(await value(page, 'target'), classic);
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'tanemmirt ţ ç');
        await page.select('#letters', 'kabyle');
        assert.equal(await value(page, 'target'), lumaretConvert('tanemmirt ţ ç', 'latin', 'tifinagh', { letters: 'kabyle' }));
        assert.notEqual(await value(page, 'target'), lumaretConvert('tanemmirt ţ ç', 'latin', 'tifinagh', { letters: 'extended' }));
        assert.ok((await page.$$eval('#palette button', (b) => b.map((k) => k.textContent))).includes('ç'));
        await page.select('#letters', 'classic');

        // The markup switch copies what is not text.
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'azul <b>%s</b>');
        const plain = await value(page, 'target');
        await page.click('#markup');
        assert.equal(await value(page, 'target'), lumaretConvert('azul <b>%s</b>', 'latin', 'tifinagh', { keepMarkup: true }));
        assert.notEqual(await value(page, 'target'), plain);
        await page.click('#markup');
        assert.equal(await value(page, 'target'), plain);
        await pick(page, 'source', 'tifinagh');
        await pick(page, 'target', 'latin');

        // The palettes follow the letter set, with Latin letters rather than Greek look-alikes.
        const keys = () => page.$$eval('#palette button', (b) => b.map((k) => k.textContent).join(''));
        assert.ok((await keys()).includes('ⴻ') && !(await keys()).includes('ⵕ'));
        await page.select('#letters', 'extended');
        assert.ok((await keys()).includes('ⵕ'));
        await pick(page, 'source', 'latin');
        const latin = await keys();
        for (const c of 'ɛƐṛɣ') assert.ok(latin.includes(c), `${c} in ${latin}`);
        for (const c of 'γεΣ') assert.ok(!latin.includes(c), `no Greek ${c}`);
    },

    // A key inserts at the caret, replaces a selection, and leaves the focus in the source.
    async palette({ open }) {
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'azul');
        await page.evaluate(() => document.getElementById('source').setSelectionRange(1, 1));
        await page.click('#palette button[aria-label$="ḍ"]');
        assert.equal(await value(page, 'source'), 'aḍzul');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'source');
        assert.equal(await page.evaluate(() => document.getElementById('source').selectionStart), 2);
        assert.equal(await value(page, 'target'), lumaretConvert('aḍzul', 'latin', 'tifinagh'));
        await page.keyboard.type('x');
        assert.equal(await value(page, 'source'), 'aḍxzul');
        await page.evaluate(() => document.getElementById('source').setSelectionRange(3, 6));
        await page.click('#palette button[aria-label$="ɣ"]');
        assert.equal(await value(page, 'source'), 'aḍxɣ');
        await pick(page, 'source', 'tifinagh');
        assert.ok(await page.$('#palette button[aria-label$="ⵖ"]'), 'the Tifinagh keys follow the source script');
    },

    async copy({ open, browser, server }) {
        await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const page = await open();
        await paste(page, 'أزول فلّاون\nساحّا');
        const converted = await value(page, 'target');
        assert.equal(converted, lumaretConvert('أزول فلّاون\nساحّا', 'arabic', 'tifinagh'));
        await page.click('#copy');
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), converted);
        // The message is about that text: it goes with the next change.
        await page.focus('#source');
        await page.keyboard.type('ن');
        assert.equal(await page.$eval('#status', (s) => s.textContent), '');
    },

    // The page can be installed, and after one visit the service worker keeps the site: with
    // the server gone it still opens and converts.
    async offline({ open, server, browser }) {
        const page = await open();
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller)
                await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
        });
        const cdp = await page.createCDPSession();
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the browser would install the page');
        const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifestErrors, [], 'the manifest reads without errors');
        // An id, a maskable icon and screenshots for both forms, each of which loads.
        const manifest = await page.evaluate(async () => {
            const m = await (await fetch('manifest.json')).json();
            const loads = async (src) => (await fetch(src)).ok;
            return {
                id: m.id,
                maskable: await Promise.all(m.icons.filter((i) => i.purpose === 'maskable').map((i) => loads(i.src))),
                screenshots: await Promise.all(m.screenshots.map(async (x) => [x.form_factor, await loads(x.src)])),
            };
        });
        assert.deepEqual(manifest, { id: './', maskable: [true], screenshots: [['wide', true], ['narrow', true]] });
        await server.close();
        await page.setOfflineMode(true);
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('body[data-ready="true"]');
        await paste(page, 'ⴰⵣⵓⵍ');
        await pick(page, 'source', 'tifinagh');
        await pick(page, 'target', 'arabic');
        assert.equal(await value(page, 'target'), lumaretConvert('ⴰⵣⵓⵍ', 'tifinagh', 'arabic'));
        const fonts = await page.evaluate(async () => {
            await document.fonts.ready;
            return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family);
        });
        assert.ok(fonts.some((f) => f.includes('Naskh')), `the Arabic font loads offline: ${fonts}`);
        const fresh = await browser.newPage();
        await fresh.setOfflineMode(true);
        await fresh.goto(server.url, { waitUntil: 'load' });
        await fresh.waitForSelector('body[data-ready="true"]');
    },

    // Zoom changes both panes within its limits; swap turns the target into the new source.
    async tools({ open }) {
        const page = await open();
        const size = (id) => page.$eval(`#${id}`, (el) => parseFloat(getComputedStyle(el).fontSize));
        const before = await size('source');
        await page.click('#zoom-in');
        assert.ok(await size('source') > before && await size('target') === await size('source'));
        for (let i = 0; i < 20; ++i) await page.click('#zoom-out').catch(() => {});
        assert.equal(await page.$eval('#zoom-out', (b) => b.disabled), true);
        assert.ok(await size('source') < before);

        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'azul fellawen\ntanmmirt');
        const converted = await value(page, 'target');
        await page.click('#swap');
        assert.equal(await value(page, 'source'), converted);
        assert.equal(await page.$eval('#source-scripts [aria-pressed="true"]', (b) => b.dataset.script), 'tifinagh');
        assert.equal(await page.$eval('#target-scripts [aria-pressed="true"]', (b) => b.dataset.script), 'latin');
        assert.equal(await value(page, 'target'), lumaretConvert(converted, 'tifinagh', 'latin'));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'source');
        // Undo takes the swap back, scripts and all.
        await chord(page, 'KeyZ');
        assert.equal(await value(page, 'source'), 'azul fellawen\ntanmmirt');
        assert.equal(await page.$eval('#source-scripts [aria-pressed="true"]', (b) => b.dataset.script), 'latin');
        assert.equal(await value(page, 'target'), converted);

        // A zoom button that reaches its limit hands the focus to the other one.
        await page.focus('#zoom-in');
        for (let i = 0; i < 20 && !await page.$eval('#zoom-in', (b) => b.disabled); ++i) await page.keyboard.press('Enter');
        assert.equal(await page.$eval('#zoom-in', (b) => b.disabled), true);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'zoom-out');
    },

    async direction({ open }) {
        const page = await open();
        const dir = (id) => page.$eval(`#${id}`, (el) => getComputedStyle(el).direction);
        await pick(page, 'source', 'arabic');
        await pick(page, 'target', 'latin');
        assert.equal(await dir('source'), 'rtl');
        assert.equal(await dir('target'), 'ltr');
        await page.click('#swap');
        assert.equal(await dir('source'), 'ltr');
        assert.equal(await dir('target'), 'rtl');
        await pick(page, 'target', 'tifinagh');
        assert.equal(await dir('target'), 'ltr');
    },

    // Four interface languages; every control keeps a name a screen reader can read, and no
    // English is left in a language written in another script, messages included.
    async languages({ open }) {
        const page = await open({ query: '?lang=en' });
        const missing = await page.evaluate(async () => {
            const { texts } = await import('./texts.js');
            return Object.fromEntries(Object.keys(texts).map((l) => [l, Object.keys(texts.en).filter((k) => !(k in texts[l]))]));
        });
        assert.deepEqual(missing, { en: [], ar: [], fr: [], zgh: [] }, 'interface texts that fall back to English');

        // Every line of the status shows something: a character that does not convert, a line
        // that does not convert back, a lone surrogate and a refused file.
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await page.evaluate(() => {
            const source = document.getElementById('source');
            source.value = 'AZUL ڭ\nfel\uD800';
            source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array([0xC3, 0x28])], 'bad.txt', { type: 'text/plain' }));
            document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        });
        await page.waitForFunction(() => document.getElementById('status').textContent.includes('bad.txt'));
        const english = await page.$eval('#status', (s) => s.textContent);

        const expected = { en: 'Copy', ar: 'نسخ', fr: 'Copier', zgh: 'ⵏⵖⵍ' };
        for (const [language, copy] of Object.entries(expected)) {
            await page.select('#language', language);
            assert.equal(await page.$eval('#copy', (b) => b.textContent.trim()), copy);
            assert.equal(await page.evaluate(() => document.documentElement.lang), language);
            assert.equal(await page.evaluate(() => document.documentElement.dir), language === 'ar' ? 'rtl' : 'ltr');
            const unnamed = await page.evaluate(() => {
                const named = (el) => el.getAttribute('aria-label')?.trim() ||
                    document.getElementById(el.getAttribute('aria-labelledby'))?.textContent.trim() ||
                    el.labels?.[0]?.textContent.trim() || (el.tagName === 'BUTTON' && el.textContent.trim());
                return [...document.querySelectorAll('button, textarea, select, input, [role="textbox"]')]
                    .filter((el) => !named(el)).map((el) => el.outerHTML.slice(0, 60));
            });
            assert.deepEqual(unnamed, [], `controls without a name in ${language}`);
            const status = await page.$eval('#status', (s) => s.textContent);
            assert.ok(status.includes('bad.txt') && (language === 'en') === (status === english), `the message in ${language}: ${status}`);
            if (language !== 'ar' && language !== 'zgh') continue;
            // What is left in the Latin alphabet once the names that stay as they are go.
            const latin = await page.evaluate(() => {
                const said = [document.title];
                for (const el of document.querySelectorAll('body *')) {
                    if (el.closest('#language, #source, #target, #palette')) continue;
                    for (const node of el.childNodes) if (node.nodeType === Node.TEXT_NODE) said.push(node.textContent);
                    said.push(el.getAttribute('title') ?? '', el.getAttribute('aria-label') ?? '');
                }
                const names = /Noto (Sans Tifinagh|Naskh Arabic)|SIL Open Font License|UTF-(8|16)|lumaret-convert|bad\.txt|%s/g;
                return said.map((t) => t.replace(names, '')).filter((t) => /[A-Za-z]{2}/.test(t));
            });
            assert.deepEqual(latin, [], `English left in ${language}`);
        }
        const reopened = await open({ query: '?lang=fr' });
        assert.equal(await reopened.$eval('#copy', (b) => b.textContent.trim()), 'Copier');
    },

    // Texts of any size convert: 150,000 short lines and 10 MiB on one paste. A failure to show
    // the target empties it and says so, and the next edit brings back the whole conversion.
    async large({ open, browser, server }) {
        await allowClipboard(browser, server);
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        const lines = samples().latin.split('\n').filter((l) => l);
        const short = Array.from({ length: 150000 }, (_, i) => lines[i % lines.length].slice(0, 4)).join('\n');
        let big = '';
        while (big.length < 10 << 19) big += lines[big.length % lines.length] + '\n';
        for (const text of [short, big]) {
            await pasteByClipboard(page, text);
            assert.equal(await page.$eval('#status', (s) => s.dataset.kind ?? ''), '', 'no error');
            assert.equal(await value(page, 'target'), lumaretConvert(text, 'latin', 'tifinagh'), `${text.length} units`);
        }
        // Cleared, then undone.
        await chord(page, 'KeyA');
        await page.keyboard.press('Delete');
        assert.equal(await value(page, 'target'), '');
        await chord(page, 'KeyZ');
        assert.equal(await value(page, 'source'), big);
        assert.equal((await value(page, 'target')).length, lumaretConvert(big, 'latin', 'tifinagh').length);

        await paste(page, 'azul\nfellawen');
        await page.evaluate(() => {
            // The next change of the pane fails once.
            for (const [proto, name] of [[Range.prototype, 'insertNode'], [Element.prototype, 'append']]) {
                const original = proto[name];
                proto[name] = function () { proto[name] = original; throw new Error('out of memory'); };
            }
        });
        await page.keyboard.type('x');
        assert.match(await page.$eval('#status', (s) => s.textContent), /out of memory/);
        assert.equal(await value(page, 'target'), '', 'a failed target shows nothing');
        await page.keyboard.type('y');
        assert.equal(await value(page, 'target'), lumaretConvert('azul\nfellawenxy', 'latin', 'tifinagh'));
        assert.equal(await page.$eval('#status', (s) => s.textContent), '');
    },

    // A long new text shows its first screen at once and the rest of the pane over the next
    // frames. Edits before, inside and after the part shown, select all in the pane and a
    // failure while it fills all come out as they would in a pane filled at once.
    async filling({ open, browser, server }) {
        await allowClipboard(browser, server);
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        const lines = samples().latin.split('\n').filter((l) => l);
        const text = Array.from({ length: 3000 }, (_, i) => lines[i % lines.length]).join('\n');
        const early = await page.evaluate((text) => {
            const source = document.getElementById('source');
            const target = document.getElementById('target');
            const edit = (at, insert) => {
                source.setRangeText(insert, at, at);
                source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
            };
            source.value = text;
            source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
            const first = { busy: target.hasAttribute('aria-busy'), shown: target.textContent.length, value: target.value.length };
            const lineAt = (n) => source.value.split('\n').slice(0, n).join('\n').length;
            edit(text.length >> 1, 'ḍ\nxx'); // in the part still to come
            edit(5, 'y\n'.repeat(300)); // in the part shown, into more blocks
            source.setRangeText('q', lineAt(400), lineAt(900)); // from the part shown into the rest
            source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
            edit(source.value.length, '\nakk'); // at the end
            first.after = [...target.children].map((b) => b.textContent.replace(/\n$/, '')).join('\n');
            return first;
        }, text);
        assert.ok(early.busy && early.shown > 0 && early.shown < early.value / 4, `the first screen only: ${JSON.stringify(early)}`);
        const edited = await value(page, 'source');
        // While it fills, the pane shows the first lines of the conversion, a screen at least.
        assert.ok(lumaretConvert(edited, 'latin', 'tifinagh').startsWith(`${early.after}\n`), 'the lines shown while filling');
        assert.ok(early.after.split('\n').length > 400, 'a screen at least is shown while filling');
        assert.equal(await shownText(page), lumaretConvert(edited, 'latin', 'tifinagh'));
        assert.equal(await value(page, 'target'), lumaretConvert(edited, 'latin', 'tifinagh'));

        // Select all in the pane while it fills takes the whole text.
        const selected = await page.evaluate((text) => {
            const source = document.getElementById('source');
            source.value = text;
            source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
            const target = document.getElementById('target');
            target.focus();
            target.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', ctrlKey: true, bubbles: true }));
            return getSelection().toString();
        }, text);
        assert.equal(selected, lumaretConvert(text, 'latin', 'tifinagh'));

        // The pane fails to take the next blocks: it is emptied and says so; the next edit
        // converts everything again.
        await page.evaluate((text) => {
            const source = document.getElementById('source');
            for (const t of ['', text]) {
                source.value = t;
                source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
            }
            // The first screen is in; the next blocks fail to go in.
            const original = Element.prototype.append;
            Element.prototype.append = function (...nodes) {
                Element.prototype.append = original;
                throw new Error('out of memory');
            };
        }, text);
        await page.waitForFunction(() => document.getElementById('status').dataset.kind === 'error');
        assert.equal(await value(page, 'target'), '', 'a failed target shows nothing');
        assert.match(await page.$eval('#status', (s) => s.textContent), /out of memory/);
        await page.focus('#source');
        await page.keyboard.type('z');
        assert.equal(await shownText(page), lumaretConvert(await value(page, 'source'), 'latin', 'tifinagh'));
    },

    // On a desktop-sized window the page keeps to the window: a long text scrolls inside its
    // pane and the tools stay in view.
    async layout({ open }) {
        const page = await open({ width: 1280, height: 800 });
        await paste(page, samples().arabic.repeat(40));
        const fits = await page.evaluate(() => {
            const inView = (id) => {
                const r = document.getElementById(id).getBoundingClientRect();
                return r.top >= 0 && r.bottom <= innerHeight;
            };
            const target = document.getElementById('target');
            return {
                page: document.scrollingElement.scrollHeight <= innerHeight,
                tools: ['copy', 'save', 'swap', 'palette', 'lost'].filter((id) => !inView(id)),
                scrolls: target.scrollHeight > target.clientHeight,
            };
        });
        assert.deepEqual(fits, { page: true, tools: [], scrolls: true });
    },

    // The status line: what did not convert, a click that selects the first of it, whether the
    // target converts back, and a lone surrogate in the source.
    async report({ open }) {
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'azul\nfellawen ڭ Ω ڭ');
        const text = (id) => page.$eval(`#${id}`, (el) => el.textContent);
        assert.equal(await text('lost'), '3 characters not converted: \u2068ڭ\u2069 ×2, \u2068Ω\u2069 ×1');
        await page.click('#lost');
        assert.deepEqual(await page.$eval('#source', (s) => [s.selectionStart, s.selectionEnd]), [14, 15]);
        await page.keyboard.press('End');
        await page.keyboard.press('Backspace');
        assert.match(await text('lost'), /^2 characters/, 'an edit updates the count');
        await paste(page, 'azul');
        assert.equal(await text('lost'), 'All converted');
        assert.equal(await text('back'), 'Converts back exactly');
        assert.equal(await page.$eval('#lost', (b) => b.disabled), true);
        // Tifinagh has no capitals: converted back, the line is in small letters.
        await paste(page, 'azul\nazul\nAZUL');
        assert.equal(await text('back'), 'Does not convert back: line 3');
        await page.click('#back');
        assert.deepEqual(await page.$eval('#source', (s) => [s.selectionStart, s.selectionEnd]), [10, 14]);

        assert.equal(await page.$eval('#lone', (l) => l.hidden), true);
        await page.evaluate(() => {
            const source = document.getElementById('source');
            source.value = 'azul\nfel\uD800lawen';
            source.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
        });
        assert.equal(await page.$eval('#lone', (l) => l.hidden), false);
        assert.match(await text('lone'), /^Line 2 /);
    },

    // A selection in either pane tints its counterpart in the other. The source's tint lies
    // over the text area, so it must fall on the very characters: a click at either end of it
    // puts the caret at either end of the stretch, with long lines wrapping before it, an empty
    // line just before, the pane scrolled, and right to left.
    async counterpart({ open }) {
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
        await paste(page, 'tanmmirt\nazul fellawen akk');
        const tinted = () => page.evaluate(() => [...(CSS.highlights.get('counterpart') ?? [])].map((r) => r.toString()));
        await page.evaluate(() => document.getElementById('source').setSelectionRange(14, 22));
        await page.waitForFunction(() => CSS.highlights.get('counterpart')?.size === 1);
        assert.deepEqual(await tinted(), [lumaretConvert('fellawen', 'latin', 'tifinagh')]);
        await page.evaluate(() => document.getElementById('source').setSelectionRange(3, 3));
        await page.waitForFunction(() => !CSS.highlights.has('counterpart'));

        const texts = samples();
        for (const [from, to] of [['latin', 'tifinagh'], ['arabic', 'latin']]) {
            await pick(page, 'source', from);
            await pick(page, 'target', to);
            const lines = texts[from].split('\n').filter((l) => l.length > 60);
            const line = lines[0];
            const text = Array.from({ length: 30 }, (_, i) => lines[i % lines.length].repeat(3)).join('\n') + `\n\n${line}\nakk`;
            await paste(page, text);
            const lineAt = text.length - line.length - 4;
            // A word of letters only, as a double-click takes it.
            const word = line.split(' ').slice(1).find((w) => /^\p{L}+$/u.test(w));
            const start = lineAt + line.indexOf(` ${word}`) + 1;
            const converted = lumaretConvert(word, from, to);

            // Double-click the word's counterpart in the target, both panes scrolled to the end.
            const spot = await page.evaluate((w) => {
                const source = document.getElementById('source');
                const target = document.getElementById('target');
                source.scrollTop = source.scrollHeight;
                target.scrollTop = target.scrollHeight;
                const node = [...target.children].at(-1).firstChild;
                const at = node.textContent.split('\n').slice(0, -2).join('\n').length + 1;
                const range = document.createRange();
                const begin = node.textContent.slice(at).split('\n')[0].indexOf(` ${w}`) + 1;
                range.setStart(node, at + begin);
                range.setEnd(node, at + begin + w.length);
                const r = range.getBoundingClientRect();
                return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
            }, converted);
            await page.mouse.click(spot.x, spot.y, { clickCount: 2 });
            await page.waitForFunction(() => document.querySelector('#source-tint mark'));
            const mark = await page.$eval('#source-tint mark', (m) => {
                const r = m.getBoundingClientRect();
                return { text: m.textContent, left: r.left, right: r.right, y: r.top + r.height / 2 };
            });
            assert.equal(mark.text, word, `${from}: the tint is on the source word`);
            const carets = [];
            for (const x of [mark.left + 1, mark.right - 1]) {
                await page.mouse.click(x, mark.y);
                carets.push(await page.$eval('#source', (s) => s.selectionStart));
            }
            assert.deepEqual(carets.sort((a, b) => a - b), [start, start + word.length], `${from}: the tint's place`);
            // A selection in the source takes the tint away.
            await page.waitForFunction(() => !document.querySelector('#source-tint mark'));
        }
    },

    // Open by the button or a drop, in UTF-8 or UTF-16 with its mark; save the target in the
    // same encoding under the name of the file and the target script.
    async files({ open }) {
        const dir = mkdtempSync(join(tmpdir(), 'lumaret-files-'));
        try {
            const page = await open();
            await pick(page, 'source', 'latin');
            await pick(page, 'target', 'tifinagh');
            const cdp = await page.createCDPSession();
            await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
            const text = 'azul fellawen\ntanmmirt ḍ\n';
            const expected = lumaretConvert(text, 'latin', 'tifinagh');
            const utf16 = (s, mark) => Buffer.concat([Buffer.from(mark ? [0xFF, 0xFE] : []), Buffer.from(s, 'utf16le')]);
            const cases = [
                ['story.latin.txt', utf16(text, true), utf16(expected, true)],
                ['notes.txt', Buffer.from(text), Buffer.from(expected)],
                ['bom.txt', Buffer.from('\uFEFF' + text), Buffer.from('\uFEFF' + expected)],
            ];
            for (const [name, bytes, saved] of cases) {
                writeFileSync(join(dir, name), bytes);
                const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
                await chooser.accept([join(dir, name)]);
                await page.waitForFunction((n) => document.getElementById('status').textContent.includes(n), {}, name);
                assert.equal(await value(page, 'source'), text, name);
                await page.click('#save');
                const out = join(dir, savedName(name));
                await waitForFile(out);
                assert.deepEqual(readFileSync(out), saved, `${name} saved as it came`);
            }
            // A file dropped on the page opens as well; bytes that are not text are refused.
            for (const [name, bytes] of [['dropped.txt', [...Buffer.from('ⴰⵣⵓⵍ')]], ['bad.txt', [0xC3, 0x28]]]) {
                await page.evaluate((n, b) => {
                    const data = new DataTransfer();
                    data.items.add(new File([new Uint8Array(b)], n, { type: 'text/plain' }));
                    document.getElementById('target').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
                }, name, bytes);
                await page.waitForFunction((n) => document.getElementById('status').textContent.includes(n), {}, name);
            }
            assert.equal(await value(page, 'source'), 'ⴰⵣⵓⵍ', 'a file that is not text leaves the source alone');
            assert.equal(await page.$eval('#status', (s) => s.dataset.kind), 'error');
        } finally {
            rmSync(dir, { recursive: true, force: true });
        }
    },

    // The text, scripts, letter set and zoom survive a reload; Forget clears them.
    async remember({ open }) {
        const page = await open();
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'kavro');
        await page.select('#letters', 'extended');
        await page.click('#zoom-in');
        await paste(page, 'azul\nbṛa');
        const size = () => page.$eval('#source', (s) => getComputedStyle(s).fontSize);
        const before = { size: await size(), target: await value(page, 'target') };
        await page.waitForFunction(() => localStorage.getItem('lumaret.text') === 'azul\nbṛa');
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await value(page, 'source'), 'azul\nbṛa');
        assert.deepEqual({ size: await size(), target: await value(page, 'target') }, before);
        assert.equal(await page.$eval('#letters', (e) => e.value), 'extended');
        await page.click('#forget');
        await page.reload({ waitUntil: 'load' });
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await value(page, 'source'), '');
        assert.equal(await page.$eval('#source-scripts [aria-pressed="true"]', (b) => b.dataset.script), 'arabic');
    },

    async screenshots({ open }) {
        const dir = process.env.LUMARET_SCREENSHOTS;
        mkdirSync(dir, { recursive: true });
        const texts = samples();
        const shots = [
            ['phone-390x844.png', { width: 390, height: 844 }, 'light'],
            ['desktop-1280x800.png', { width: 1280, height: 800 }, 'light'],
            ['phone-390x844-dark.png', { width: 390, height: 844 }, 'dark'],
            ['desktop-1280x800-arabic-dark.png', { width: 1280, height: 800, query: '?lang=ar' }, 'dark'],
        ];
        for (const [name, viewport, scheme] of shots) {
            const page = await open(viewport);
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            await paste(page, texts.arabic);
            await page.evaluate(() => document.fonts.ready);
            const stacked = await page.evaluate(() => {
                const [a, b] = document.querySelectorAll('.pane');
                return a.getBoundingClientRect().bottom <= b.getBoundingClientRect().top;
            });
            assert.equal(stacked, viewport.width < 720, `${name}: panes stacked only on a narrow screen`);
            await page.screenshot({ path: `${dir}/${name}` });
        }
    },
};

const name = process.argv[2];
if (!cases[name]) {
    console.error(`usage: browser_test.mjs ${Object.keys(cases).join('|')}`);
    process.exit(64);
}
const session = await start();
try {
    await cases[name](session);
    console.log(`ok ${name}`);
} finally {
    await session.stop();
}
