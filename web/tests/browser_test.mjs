// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser, used as a person would: typing, pasting and clicking.
//     node browser_test.mjs CASE     (CASE: pairs editing extended palette copy offline tools direction languages screenshots)
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { SCRIPTS, lumaretConvert, samples } from './reference.mjs';
import { paste, pick, start, value } from './browser.mjs';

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
            const shown = await page.$eval('#target', (t) => [...t.children].map((b) => b.textContent.replace(/\n$/, '')).join('\n'));
            assert.equal(shown, expected, `shown after step ${step}`);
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

    async extended({ open }) {
        const page = await open();
        await pick(page, 'source', 'tifinagh');
        await pick(page, 'target', 'latin');
        await paste(page, 'ⴱⵕⴰⵢⵕ');
        const classic = await value(page, 'target');
        await page.click('#extended');
        assert.equal(await value(page, 'target'), 'bṛayṛ');
        await page.click('#extended');
        assert.equal(await value(page, 'target'), classic);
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

    // Four interface languages; every control keeps a name a screen reader can read.
    async languages({ open }) {
        const page = await open({ query: '?lang=en' });
        const expected = { en: 'Copy', ar: 'نسخ', fr: 'Copier', zgh: 'ⵙⵏⵖⵍ' };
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
        }
        const reopened = await open({ query: '?lang=fr' });
        assert.equal(await reopened.$eval('#copy', (b) => b.textContent.trim()), 'Copier');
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
