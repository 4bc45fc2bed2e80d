// SPDX-License-Identifier: GPL-3.0-or-later
// The npm package as a user gets it: the tarball installed into a new project without the
// network, then converting from an ES module, from require(), with its types, and by its command.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import test from 'node:test';
import { lumaretConvert } from './reference.mjs';

const npm = process.env.LUMARET_NPM ?? 'npm';
const tarball = process.env.LUMARET_NPM_TARBALL;
const project = mkdtempSync(join(tmpdir(), 'lumaret-package-'));
test.after(() => rmSync(project, { recursive: true, force: true }));

const TEXT = 'azul fellawen\ntanmmirt ḍ ڭ\n';
const EXPECTED = lumaretConvert(TEXT, 'latin', 'tifinagh');
function has(tool) {
    try {
        execFileSync(tool, ['--version'], { stdio: 'ignore' });
        return true;
    } catch {
        return false;
    }
}
const node = (file, input) => execFileSync(process.execPath, [file], { cwd: project, input, encoding: 'utf8' });

test('the tarball installs offline into a new project', () => {
    assert.ok(tarball, 'LUMARET_NPM_TARBALL names the packed package');
    writeFileSync(join(project, 'package.json'), JSON.stringify({ name: 'uses-lumaret', version: '1.0.0', private: true }));
    execFileSync(npm, ['install', '--offline', '--no-audit', '--no-fund', tarball], {
        cwd: project, encoding: 'utf8', env: { ...process.env, npm_config_cache: join(project, '.npm') },
    });
});

test('an ES module and require() convert as lumaret-convert does, with the report and the word map', () => {
    const program = (load) => `${load}
const text = ${JSON.stringify(TEXT)};
const report = lumaret.convertWithReport(text, 'latin', 'tifinagh');
const map = lumaret.wordMap('azul fellawen', 'l', 't');
process.stdout.write(JSON.stringify({
    text: lumaret.convert(text, 'latin', 'tifinagh'), report, span: map.toConverted(5, 13), back: map.toSource(0, 4),
    error: (() => { try { lumaret.convert('x', 'greek', 'latin'); } catch (e) { return e.constructor.name; } })(),
}));`;
    writeFileSync(join(project, 'esm.mjs'), program("import * as lumaret from 'lumaret';"));
    writeFileSync(join(project, 'cjs.cjs'), program("const lumaret = require('lumaret');"));
    const results = ['esm.mjs', 'cjs.cjs'].map((f) => JSON.parse(node(f)));
    assert.deepEqual(results[1], results[0], 'both entries give the same');
    const [result] = results;
    assert.equal(result.text, EXPECTED);
    assert.equal(result.report.text, EXPECTED);
    assert.deepEqual(result.report.losses, [{ line: 1, index: 11, character: 'ڭ', kind: 'unconverted' }]);
    assert.deepEqual(result.span, [5, 11]);
    assert.deepEqual(result.back, [0, 4]);
    assert.equal(result.error, 'TypeError');
});

// The declarations as TypeScript reads them, from an ES module and from CommonJS; a wrong call
// must fail to compile.
test('the TypeScript declarations describe both entries', { skip: !has('tsc') && 'no tsc' }, () => {
    const typed = `const options: Options = { letters: 'extended', keepMarkup: true };
const text: string = lumaret.convert('azul', 'latin', 't', options);
const report: Report = lumaret.convertWithReport(text, 'tifinagh', 'arabic');
const loss: 'dropped' | 'unconverted' | undefined = report.losses[0]?.kind;
const span: [number, number] = lumaret.wordMap('azul', 'l', 't').toConverted(0, 4);
export { loss, span };
`;
    writeFileSync(join(project, 'typed.mts'), `import * as lumaret from 'lumaret';\nimport type { Options, Report } from 'lumaret';\n${typed}`);
    writeFileSync(join(project, 'typed.cts'), `import lumaret = require('lumaret');\ntype Options = lumaret.Options; type Report = lumaret.Report;\n${typed}`);
    writeFileSync(join(project, 'wrong.mts'), "import { convert } from 'lumaret';\nconvert('azul', 'greek', 'latin');\n");
    const tsc = (file) => execFileSync('tsc', ['--noEmit', '--strict', '--module', 'node16', '--moduleResolution', 'node16', file],
        { cwd: project, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    tsc('typed.mts');
    tsc('typed.cts');
    assert.throws(() => tsc('wrong.mts'), (e) => /"greek"/.test(e.stdout));
});

// A bundler for the browser takes the module as it is; the page it makes converts in Chromium
// once the .wasm is copied beside the bundle, as the package's README says.
test('a browser bundle made by esbuild converts in the browser', { skip: !has('esbuild') && 'no esbuild' }, async () => {
    const dist = join(project, 'dist');
    mkdirSync(dist);
    writeFileSync(join(project, 'app.mjs'),
        "import { convert } from 'lumaret';\ndocument.body.dataset.converted = convert('azul fellawen', 'latin', 'tifinagh');\n");
    execFileSync('esbuild', ['app.mjs', '--bundle', '--format=esm', '--platform=browser', '--outfile=dist/app.js', '--log-level=error'],
        { cwd: project, encoding: 'utf8' });
    copyFileSync(join(project, 'node_modules', 'lumaret', 'lumaret-engine.wasm'), join(dist, 'lumaret-engine.wasm'));
    writeFileSync(join(dist, 'index.html'), '<!doctype html><meta charset="utf-8"><script type="module" src="app.js"></script>');
    const { start } = await import('./browser.mjs');
    const session = await start(dist);
    try {
        const page = await session.browser.newPage();
        await page.goto(session.server.url, { waitUntil: 'load' });
        await page.waitForSelector('body[data-converted]');
        assert.equal(await page.$eval('body', (b) => b.dataset.converted), lumaretConvert('azul fellawen', 'latin', 'tifinagh'));
    } finally {
        await session.stop();
    }
});

test('the command converts standard input and files, and refuses what it cannot read', () => {
    const bin = join(project, 'node_modules', '.bin', 'lumaret');
    const run = (args, input) => execFileSync(bin, args, { cwd: project, input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
    assert.equal(run(['-f', 'latin', '-t', 'tifinagh'], TEXT), EXPECTED);
    writeFileSync(join(project, 'story.txt'), TEXT);
    assert.equal(run(['--from=l', '--to', 'tifinagh', 'story.txt', 'story.txt']), EXPECTED + EXPECTED);
    const failure = (args, input) => {
        try {
            run(args, input);
        } catch (error) {
            return [error.status, error.stderr.trim().split('\n')[0]];
        }
        return null;
    };
    assert.deepEqual(failure(['-f', 'latin', '-t', 'greek'], 'x'), [64, 'lumaret: convert: unknown target script "greek"; use one of arabic, latin, tifinagh, kavro']);
    assert.deepEqual(failure(['-f', 'latin', '-t', 'tifinagh'], Buffer.from([0xC3, 0x28])), [65, 'lumaret: standard input is not UTF-8']);
    assert.deepEqual(failure(['-f', 'latin', '-t', 'tifinagh', 'missing.txt']), [66, "lumaret: cannot read missing.txt: ENOENT: no such file or directory, open 'missing.txt'"]);
    assert.equal(failure(['-t', 'tifinagh'], '')[0], 64);
});
