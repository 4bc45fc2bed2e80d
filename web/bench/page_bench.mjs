// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium with a 1 MiB text (UTF-16): how long a paste takes to reach the
// target, and what each keystroke costs with the page's changed-lines conversion against
// converting the whole text on every keystroke.
//
//     LUMARET_NODE_MODULES=build/web/web/tests/node/node_modules node web/bench/page_bench.mjs build/web/site samples
//
// Times run from the paste event or, for a keystroke, the beforeinput event: "convert" is the page's input handler alone,
// "updated" adds the browser's own edit of the source (the target holds the new text then),
// "painted" runs to the end of the next frame.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pick, start } from '../tests/browser.mjs';

const [site, samplesDir] = process.argv.slice(2).map((p) => p && resolve(p));
if (!samplesDir || !process.env.LUMARET_NODE_MODULES) {
    console.error('usage: LUMARET_NODE_MODULES=DIR page_bench.mjs SITE SAMPLES');
    process.exit(64);
}
const UNITS = 1 << 19; // 1 MiB of UTF-16
const PAIRS = [['arabic', 'tifinagh'], ['tifinagh', 'latin'], ['latin', 'tifinagh'], ['tifinagh', 'arabic']];
const KEYS = 'abcdefghijklmnop';

function text(script) {
    const lines = readFileSync(`${samplesDir}/${script}.txt`, 'utf8').split('\n').filter((l) => l);
    let s = '';
    for (let i = 0; s.length < UNITS; ++i) s += lines[i % lines.length] + '\n';
    return s.slice(0, UNITS);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const f = (x) => x.toFixed(1).padStart(7);
const session = await start(site);
const { browser, server, open } = session;

// Opens the page with the timing listeners; with `whole`, a listener ahead of the page's own
// converts the whole text into the same kind of pane on every input instead.
async function timedPage(whole, from, to) {
    const page = await open();
    await pick(page, 'source', from);
    await pick(page, 'target', to);
    await page.evaluate(async (whole, from, to) => {
        const { convert } = await import('./lumaret.js');
        const { TextView } = await import('./textview.js');
        const source = document.getElementById('source');
        const view = whole ? new TextView(document.getElementById('target')) : null;
        window.timings = [];
        let t0 = 0, h0 = 0;
        // A paste starts with its paste event, typing with beforeinput.
        document.addEventListener('paste', () => { t0 = performance.now(); }, true);
        document.addEventListener('beforeinput', (e) => { if (e.inputType !== 'insertFromPaste') t0 = performance.now(); }, true);
        const done = () => {
            const end = performance.now();
            const timing = { convert: end - h0, updated: end - t0 };
            requestAnimationFrame(() => setTimeout(() => window.timings.push({ ...timing, painted: performance.now() - t0 })));
        };
        // Capture listeners on the document run before the source's own listener.
        document.addEventListener('input', (e) => {
            h0 = performance.now();
            if (!whole) return;
            e.stopImmediatePropagation();
            view.set(convert(source.value, from, to));
            done();
        }, true);
        if (!whole) document.addEventListener('input', done);
    }, whole, from, to);
    page.next = async () => {
        await page.waitForFunction(() => window.timings.length > 0, { timeout: 120000 });
        return page.evaluate(() => window.timings.shift());
    };
    return page;
}

try {
    await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    console.log(`1 MiB of UTF-16 (${UNITS} units); ${KEYS.length} keystrokes in the middle of it; median (max) in ms`);
    console.log('pair                 pass          paste: convert updated painted | keystroke: convert        updated          painted');
    for (const [from, to] of PAIRS) {
        for (const whole of [false, true]) {
            const page = await timedPage(whole, from, to);
            await page.evaluate((t) => navigator.clipboard.writeText(t), text(from));
            await page.focus('#source');
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyA'); // the page may have kept the last page's text
            await page.keyboard.press('KeyV');
            await page.keyboard.up('Control');
            const paste = await page.next();
            const length = await page.$eval('#source', (s) => s.value.length);
            if (length !== UNITS) throw new Error(`the paste gave ${length} units, not ${UNITS}`);
            await page.evaluate(() => document.getElementById('source').setSelectionRange(1 << 18, 1 << 18));
            const keys = [];
            for (const key of KEYS) {
                await page.keyboard.type(key);
                keys.push(await page.next());
            }
            const stat = (k) => `${f(median(keys.map((x) => x[k])))} (${f(Math.max(...keys.map((x) => x[k])))})`;
            console.log(`${(from + ' to ' + to).padEnd(20)} ${(whole ? 'whole text' : 'changed lines').padEnd(14)}` +
                `${f(paste.convert)} ${f(paste.updated)} ${f(paste.painted)} | ${stat('convert')} ${stat('updated')} ${stat('painted')}`);
            await page.close();
        }
    }
} finally {
    await session.stop();
}
