#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// lumaret -f SCRIPT -t SCRIPT [--letters classic|extended] [FILE...]: converts UTF-8 text from
// the files, or from standard input, to standard output.
import { readFileSync } from 'node:fs';
import { convert, letterSets, scripts } from './lumaret.js';

const USAGE = `usage: lumaret -f SCRIPT -t SCRIPT [--letters ${letterSets.join('|')}] [FILE...]
scripts: ${scripts.join(', ')} (or their first letters); with no FILE or -, reads standard input`;

function fail(message, status = 64) {
    process.stderr.write(`lumaret: ${message}\n`);
    process.exit(status);
}

const options = { from: null, to: null, letters: 'classic' };
const files = [];
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    const value = () => (i + 1 < args.length ? args[++i] : fail(`${arg} needs a value\n${USAGE}`));
    if (arg === '-h' || arg === '--help') {
        process.stdout.write(`${USAGE}\n`);
        process.exit(0);
    } else if (arg === '-f' || arg === '--from') options.from = value();
    else if (arg === '-t' || arg === '--to') options.to = value();
    else if (arg === '--letters') options.letters = value();
    else if (arg.startsWith('--from=')) options.from = arg.slice(7);
    else if (arg.startsWith('--to=')) options.to = arg.slice(5);
    else if (arg.startsWith('--letters=')) options.letters = arg.slice(10);
    else if (arg.startsWith('-') && arg !== '-') fail(`unknown option ${arg}\n${USAGE}`);
    else files.push(arg);
}
if (!options.from || !options.to) fail(`-f and -t are needed\n${USAGE}`);

const decoder = new TextDecoder('utf-8', { fatal: true });
for (const file of files.length ? files : ['-']) {
    const name = file === '-' ? 'standard input' : file;
    let bytes;
    try {
        bytes = readFileSync(file === '-' ? 0 : file);
    } catch (error) {
        fail(`cannot read ${name}: ${error.message}`, 66);
    }
    let text;
    try {
        text = decoder.decode(bytes);
    } catch {
        fail(`${name} is not UTF-8`, 65);
    }
    try {
        process.stdout.write(convert(text, options.from, options.to, { letters: options.letters }));
    } catch (error) {
        fail(error.message);
    }
}
