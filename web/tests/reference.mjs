// SPDX-License-Identifier: GPL-3.0-or-later
// What lumaret-convert gives for the sample texts, the reference the web engine must equal.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

export const SCRIPTS = ['arabic', 'latin', 'tifinagh', 'kavro'];

export function lumaretConvert(text, from, to, { letters = 'classic', keepMarkup = false } = {}) {
    const tool = process.env.LUMARET_CONVERT;
    if (!tool) throw new Error('LUMARET_CONVERT must name the lumaret-convert to compare with');
    const args = ['--from', from, '--to', to, '--letters', letters, ...(keepMarkup ? ['--keep-markup'] : [])];
    return execFileSync(tool, args, { input: text, encoding: 'utf8', maxBuffer: 1 << 30 });
}

/**
 * The sample text of each script; Kavro's is the Latin sample written in Kavro. With `standard`,
 * the texts in today's standard spelling (Tifinagh and Latin; the other two converted from them
 * with the extended letters).
 */
export function samples({ standard = false } = {}) {
    const dir = process.env.LUMARET_SAMPLES;
    if (!dir) throw new Error('LUMARET_SAMPLES must name the folder of sample texts');
    const read = (name) => readFileSync(`${dir}/${standard ? 'standard-' : ''}${name}.txt`, 'utf8');
    const latin = read('latin');
    const letters = standard ? 'extended' : 'classic';
    return {
        arabic: standard ? lumaretConvert(read('tifinagh'), 'tifinagh', 'arabic', { letters }) : read('arabic'),
        latin,
        tifinagh: read('tifinagh'),
        kavro: lumaretConvert(latin, 'latin', 'kavro', { letters }),
    };
}
