// SPDX-License-Identifier: GPL-3.0-or-later
// Lumaret's engine in WebAssembly: convert(text, from, to, {letters}) converts a whole text with
// the same results as lumaret-convert; convertWithReport() also says what did not convert and
// which lines do not convert back; wordMap() pairs the words of a line with their conversion.
// Importing the module loads the engine.
import createLumaretEngine from './lumaret-engine.js';
import { bindEngine, letterSets, scripts } from './engine-api.js';

async function load() {
    const wasmUrl = new URL('./lumaret-engine.wasm', import.meta.url);
    // Under Node the module is read from disk; a browser fetches it next to this file.
    if (typeof window === 'undefined' && typeof process === 'object' && process.versions?.node) {
        // Not named in the import itself, so that a bundler for the browser does not look for it.
        const fs = 'node:fs/promises';
        const { readFile } = await import(/* webpackIgnore: true */ fs);
        return createLumaretEngine({ wasmBinary: await readFile(wasmUrl) });
    }
    return createLumaretEngine({ locateFile: () => wasmUrl.href });
}

export const { convert, convertWithReport, wordMap } = bindEngine(await load());
export { letterSets, scripts };
