// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium, headless, driven by puppeteer-core, on the site served from this machine.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { serve } from './serve.mjs';

// puppeteer-core lives in the build's own node_modules, not beside these scripts.
// The folder may be given relative to the working folder.
const require = createRequire(`${resolve(process.env.LUMARET_NODE_MODULES ?? 'node_modules')}/`);
const puppeteer = require('puppeteer-core');

function chromiumPath() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch { /* try the next name */ }
    }
    throw new Error('No chromium on PATH: run scripts/setup-debian.sh --web');
}

/** Starts the server and the browser; returns { server, browser, open(viewport) }. */
export async function start(site = process.env.LUMARET_SITE) {
    const server = await serve(site);
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        // Chromium's sandbox refuses to run as root; only then is it switched off.
        args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
    });
    const open = async ({ width = 1280, height = 800, query = '' } = {}) => {
        const page = await browser.newPage();
        await page.setViewport({ width, height });
        page.on('pageerror', (error) => { throw error; });
        await page.goto(server.url + query, { waitUntil: 'load' });
        await page.waitForSelector('body[data-ready="true"]');
        return page;
    };
    const stop = async () => { await browser.close(); await server.close(); };
    return { server, browser, open, stop };
}

/** Replaces the source text as a user pasting it would: select all, then insert the text. */
export async function paste(page, text) {
    await page.focus('#source');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Delete');
    if (text) await page.keyboard.sendCharacter(text);
}

export async function pick(page, role, script) {
    await page.click(`#${role}-scripts button[data-script="${script}"]`);
}

export const value = (page, id) => page.$eval(`#${id}`, (el) => el.value);
