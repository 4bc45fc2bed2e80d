// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of each converter in WebAssembly under Node against the native engine, in both
// letter sets, on the corpus of bench/engine_bench.cpp (about 16 MiB of UTF-16 from the sample
// texts, one call per line); then convert() on the same corpus as one text, the road the page
// takes.
//
//     node web/bench/engine_bench.mjs NATIVE_ENGINE_BENCH WASM_DIR SITE SAMPLES
// e.g. node web/bench/engine_bench.mjs build/bench/bench/engine_bench build/web/web/wasm/web/wasm build/web/site samples
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [nativeBench, wasmDir, site, samplesDir] = process.argv.slice(2).map((p) => p && resolve(p));
if (!samplesDir) {
    console.error('usage: engine_bench.mjs NATIVE_ENGINE_BENCH WASM_DIR SITE SAMPLES');
    process.exit(64);
}
const CORPUS_BYTES = 16 << 20;
const CONVERTERS = [ // name, source script; the order of both benchmark tables
    ['TifinaghToLatin', 'tifinagh'], ['TifinaghToKavro', 'tifinagh'], ['LatinToLatin', 'latin'],
    ['LatinToTifinagh', 'latin'], ['LatinToArabic', 'latin'], ['TifinaghToArabic', 'tifinagh'],
    ['LatinToKavro', 'latin'], ['KavroToArabic', 'kavro'], ['KavroToTifinagh', 'kavro'],
    ['KavroToLatin', 'kavro'], ['KavroToKavro', 'kavro'], ['ArabicToTifinagh', 'arabic'],
    ['ArabicToLatin', 'arabic'], ['ArabicToKavro', 'arabic'],
];

const { convert } = await import(pathToFileURL(`${site}/lumaret.js`));
const { default: createEngineBench } = await import(pathToFileURL(`${wasmDir}/lumaret-engine-bench.js`));
const bench = await createEngineBench({ wasmBinary: readFileSync(`${wasmDir}/lumaret-engine-bench.wasm`) });

// The corpus of each script, as the native benchmark builds it.
function corpusLines(script) {
    const read = (name) => readFileSync(`${samplesDir}/${name}.txt`, 'utf8').split('\n').filter((l) => l);
    let base = read(script === 'kavro' ? 'latin' : script);
    if (script === 'kavro') base = base.map((l) => convert(l, 'latin', 'kavro'));
    const lines = [];
    for (let units = 0, i = 0; units * 2 < CORPUS_BYTES; ++i) {
        lines.push(base[i % base.length]);
        units += lines.at(-1).length;
    }
    return lines;
}

function load(lines) {
    const text = lines.join('\n');
    const at = bench._bench_corpus(text.length);
    const heap = new Uint16Array(bench.HEAPU16.buffer, at, text.length);
    for (let i = 0; i < text.length; ++i) heap[i] = text.charCodeAt(i);
    bench._bench_split();
    return lines.reduce((n, l) => n + 2 * l.length, 0);
}

// The best of several runs of at least 0.3 s each, in MiB/s.
function best(bytes, run) {
    let top = 0;
    for (let round = 0; round < 5; ++round) {
        let n = 0;
        const t0 = performance.now();
        do { run(); ++n; } while (performance.now() - t0 < 300);
        top = Math.max(top, (bytes * n) / 2 ** 20 / ((performance.now() - t0) / 1000));
    }
    return top;
}

// The best of five native runs, as the best of five WebAssembly rounds below: on a busy machine
// the best run is the one least disturbed.
const native = new Map();
for (const b of JSON.parse(execFileSync(nativeBench,
    ['--benchmark_filter=^Lines/', '--benchmark_format=json', '--benchmark_repetitions=5'],
    { encoding: 'utf8', maxBuffer: 1 << 26 })).benchmarks.filter((x) => x.run_type === 'iteration')) {
    const name = b.run_name.replace('Lines/', '');
    native.set(name, Math.max(native.get(name) ?? 0, b.bytes_per_second / 2 ** 20));
}

const corpora = new Map();
console.log('converter                     native MiB/s   wasm MiB/s   wasm/native');
let slow = 0;
for (const [index, [converter, script]] of CONVERTERS.entries()) {
    if (!corpora.has(script)) corpora.set(script, corpusLines(script));
    const bytes = load(corpora.get(script));
    for (const [letters, name] of [[0, converter], [1, `${converter}/Extended`]]) {
        const wasm = best(bytes, () => bench._bench_lines(index, letters));
        const ratio = wasm / native.get(name);
        if (ratio < 0.5) ++slow;
        console.log(`${name.padEnd(29)} ${native.get(name).toFixed(0).padStart(12)} ${wasm.toFixed(0).padStart(12)}` +
                    `${ratio.toFixed(2).padStart(14)}${ratio < 0.5 ? '  below half' : ''}`);
    }
}

console.log('\nconvert() on the whole corpus, CR LF breaks, from JavaScript and back');
for (const [from, to] of [['tifinagh', 'latin'], ['latin', 'tifinagh'], ['arabic', 'tifinagh'], ['tifinagh', 'arabic']]) {
    const text = corpora.get(from).join('\r\n') + '\r\n';
    console.log(`${from} to ${to}`.padEnd(22) + `${best(2 * text.length, () => convert(text, from, to)).toFixed(0).padStart(8)} MiB/s`);
}
console.log(slow ? `\n${slow} converters below half the native throughput` : '\nevery converter at least half the native throughput');
process.exitCode = slow ? 1 : 0;
