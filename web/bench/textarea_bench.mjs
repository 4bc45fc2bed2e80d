// SPDX-License-Identifier: GPL-3.0-or-later
// The page against a plain text area in headless Chromium, 1 MiB of Latin text (UTF-16) into
// Tifinagh: a paste, a keystroke in the middle, and select all then Delete, each timed from
// the key to the end of the next frame; medians of several runs, and the page's ratio.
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

// Runs `act` and waits until the source holds `length` units and a frame has been drawn.
async function timed(page, act, length) {
    await page.evaluate(() => { window.t0 = performance.now(); });
    await act();
    return page.evaluate(async (n) => {
        while (document.getElementById('source').value.length !== n) await new Promise((r) => setTimeout(r, 1));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r)));
        return performance.now() - window.t0;
    }, length);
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
    const result = { paste: [], keystroke: [], clear: [] };
    for (let run = 0; run < RUNS; ++run) {
        await page.focus('#source');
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
    for (const k of Object.keys(goals)) {
        const ratio = page[k] / plain[k];
        console.log(`${k.padEnd(22)}${plain[k].toFixed(1).padStart(15)}${page[k].toFixed(1).padStart(9)}${ratio.toFixed(2).padStart(8)}  ≤ ${goals[k]} ${ratio <= goals[k] ? 'met' : 'NOT met'}`);
    }
} finally {
    await session.stop();
}
