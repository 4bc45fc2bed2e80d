// SPDX-License-Identifier: GPL-3.0-or-later
// The page against a plain text area in headless Chromium, 1 MiB of Latin text (UTF-16) into
// Tifinagh: a paste, a keystroke in the middle, and select all then Delete, each timed from
// the key to the end of the next frame; medians of several runs, and the page's ratio. Also the
// paste until the page's target pane is filled to its end.
//
//     LUMARET_NODE_MODULES=build/web/web/tests/node/node_modules node web/bench/textarea_bench.mjs build/web/site samples
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pick, start } from '../tests/browser.mjs';

const [site, samplesDir] = process.argv.slice(2).map((p) => p && resolve(p));
if (!samplesDir || !process.env.LUMARET_NODE_MODULES) {
    console.error('usage: LUMARET_NODE_MODULES=DIR textarea_bench.mjs SITE SAMPLES');
    process.exit(64);
}
const UNITS = 1 << 19;
const RUNS = 5;
const lines = readFileSync(`${samplesDir}/latin.txt`, 'utf8').split('\n').filter((l) => l);
let text = '';
for (let i = 0; text.length < UNITS; ++i) text += lines[i % lines.length] + '\n';
text = text.slice(0, UNITS);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const session = await start(site);
const { browser, server, open } = session;

async function chord(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

// Runs `act` and waits until the source holds `length` units and a frame has been drawn; with
// `whole`, until the target pane is whole (no longer busy filling) as well.
async function timed(page, act, length, whole = false) {
    await page.evaluate(() => { window.t0 = performance.now(); });
    await act();
    return page.evaluate(async (n, whole) => {
        const busy = () => document.getElementById('target')?.hasAttribute('aria-busy');
        while (document.getElementById('source').value.length !== n || (whole && busy())) await new Promise((r) => setTimeout(r, 1));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
        return performance.now() - window.t0;
    }, length, whole);
}

async function measure(plain) {
    const page = plain ? await browser.newPage() : await open();
    if (plain) {
        await page.setViewport({ width: 1280, height: 800 });
        await page.goto(`${server.url}fonts/COPYING.txt`);
        await page.evaluate(() => {
            document.body.innerHTML = '<textarea id="source" style="width: 600px; height: 600px; font: 20px sans-serif"></textarea>';
        });
    } else {
        await pick(page, 'source', 'latin');
        await pick(page, 'target', 'tifinagh');
    }
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    const result = { paste: [], keystroke: [], clear: [], whole: [] };
    for (let run = 0; run < RUNS; ++run) {
        await page.focus('#source');
        await chord(page, 'KeyA');
        await page.keyboard.press('Delete');
        // Once with the target pane filled to the end, then timing the first frame, with the
        // keystroke and the clearing straight after, as a person typing on would.
        result.whole.push(await timed(page, () => chord(page, 'KeyV'), UNITS, true));
        await chord(page, 'KeyA');
        await page.keyboard.press('Delete');
        result.paste.push(await timed(page, () => chord(page, 'KeyV'), UNITS));
        await page.evaluate(() => document.getElementById('source').setSelectionRange(1 << 18, 1 << 18));
        result.keystroke.push(await timed(page, () => page.keyboard.type('a'), UNITS + 1));
        await chord(page, 'KeyA');
        result.clear.push(await timed(page, () => page.keyboard.press('Delete'), 0));
    }
    await page.close();
    return Object.fromEntries(Object.entries(result).map(([k, v]) => [k, median(v)]));
}

try {
    await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const plain = await measure(true);
    const page = await measure(false);
    const goals = { paste: 1.5, keystroke: 1.5, clear: 2 };
    console.log(`1 MiB of Latin (${UNITS} UTF-16 units) into Tifinagh, median of ${RUNS} runs, ms to the next frame`);
    console.log('                      plain text area     page   ratio  goal');
    const row = (name, plainMs, pageMs, goal) => {
        const ratio = pageMs / plainMs;
        const verdict = goal ? `  ≤ ${goal} ${ratio <= goal ? 'met' : 'NOT met'}` : '';
        console.log(`${name.padEnd(22)}${plainMs.toFixed(1).padStart(15)}${pageMs.toFixed(1).padStart(9)}${ratio.toFixed(2).padStart(8)}${verdict}`);
    };
    for (const k of Object.keys(goals)) row(k, plain[k], page[k], goals[k]);
    row('paste, target whole', plain.whole, page.whole);
} finally {
    await session.stop();
}
