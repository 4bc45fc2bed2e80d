// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly engine under Node: convert() against lumaret-convert, its errors, and the
// changed-lines conversion against converting the whole text.
import assert from 'node:assert/strict';
import test from 'node:test';
import { SCRIPTS, lumaretConvert, samples } from './reference.mjs';

const site = process.env.LUMARET_SITE;
const { convert, convertWithReport } = await import(`${site}/lumaret.js`);
const { LiveConversion } = await import(`${site}/live.js`);

test('every pair of scripts on the samples gives what lumaret-convert gives', () => {
    const texts = samples();
    for (const from of SCRIPTS)
        for (const to of SCRIPTS)
            assert.equal(convert(texts[from], from, to), lumaretConvert(texts[from], from, to), `${from} to ${to}`);
});

test('line breaks and odd texts come out as lumaret-convert writes them', () => {
    const cases = {
        'empty': '',
        'CR LF breaks': 'ⴰⵣⵓⵍ\r\nⴼⵍⵍⴰⵡⵏ\r\n',
        'no final break': 'ⴰⵣⵓⵍ\n\nⴼⵍⵍⴰⵡⵏ',
        'lone CR inside a line': 'ⴰⵣ\rⵓⵍ\n',
        'only breaks': '\n\r\n\n',
        'outside the BMP': 'ⴰ😀ⴱ 𝕏\n',
    };
    for (const [name, text] of Object.entries(cases))
        for (const [from, to] of [['tifinagh', 'arabic'], ['tifinagh', 'latin'], ['arabic', 'tifinagh']])
            assert.equal(convert(text, from, to), lumaretConvert(text, from, to), `${name}, ${from} to ${to}`);
});

test('with the extended letters, every pair on the standard samples gives what lumaret-convert gives', () => {
    const texts = samples({ standard: true });
    for (const from of SCRIPTS)
        for (const to of SCRIPTS)
            assert.equal(convert(texts[from], from, to, { letters: 'extended' }),
                         lumaretConvert(texts[from], from, to, { letters: 'extended' }), `${from} to ${to}`);
});

test('with the Kabyle letters, every pair on the standard samples gives what lumaret-convert gives', () => {
    const texts = samples({ standard: true });
    texts.kabyle = 'tanemmirt ţ ç, ad nettidir\n';
    for (const [name, text] of Object.entries(texts))
        for (const from of name === 'kabyle' ? ['latin', 'kavro'] : [name])
            for (const to of SCRIPTS)
                assert.equal(convert(text, from, to, { letters: 'kabyle' }),
                             lumaretConvert(text, from, to, { letters: 'kabyle' }), `${name}: ${from} to ${to}`);
});

test('the extended letters normalise as lumaret-convert does, with the browser\'s normaliser', () => {
    const cases = {
        'decomposed ṛ and ɣ-less Latin': 'br\u0323ayr\u0323 ma\u0323r\u0323s\u0323\n',
        'Arabic presentation forms': '\uFEFB\uFE8D\uFEE3\uFE8E\uFEDF \uFB58\n',
        'a mail address is copied as it is': 'ⴰⵣⵓⵍ e\u0301@example.ma ⵜⴰⵏⵎⵎⵉⵔⵜ\n',
        'a web address is copied as it is': 'https://example.ma/caf\u0065\u0301 ⴰⵣⵓⵍ\n',
        'marks in canonical order': 'a\u0323\u0301 ⴰ\u0651\u064E\n',
    };
    for (const [name, text] of Object.entries(cases))
        for (const [from, to] of [['latin', 'tifinagh'], ['arabic', 'tifinagh'], ['tifinagh', 'latin'], ['latin', 'arabic']])
            assert.equal(convert(text, from, to, { letters: 'extended' }),
                         lumaretConvert(text, from, to, { letters: 'extended' }), `${name}, ${from} to ${to}`);
});

test('with keepMarkup, placeholders, tags, entities and addresses are copied as lumaret-convert --keep-markup copies them', () => {
    const texts = {
        latin: 'azul %s <b>fellawen</b> {name} https://example.ma/azul\r\nakk &amp; \\n %1$d tanmmirt\n',
        tifinagh: 'ⴰⵣⵓⵍ %s <i>ⴼⵍⵍⴰⵡⵏ</i> {count, plural, one {# ⴰⵙⵙ} other {# ⵓⵙⵙⴰⵏ}}\n',
        arabic: 'أزول %d <a href="x">فلّاون</a> &lt;\n',
    };
    for (const [from, text] of Object.entries(texts))
        for (const to of SCRIPTS)
            for (const letters of ['classic', 'extended'])
                assert.equal(convert(text, from, to, { letters, keepMarkup: true }),
                             lumaretConvert(text, from, to, { letters, keepMarkup: true }), `${from} to ${to}, ${letters}`);
    const { losses } = convertWithReport('azul <b>ڭ</b> %s ڭ', 'latin', 'tifinagh', { keepMarkup: true });
    assert.deepEqual(losses.map((l) => l.index), [8, 17], 'nothing in a tag is a loss, but what is between tags is');
    assert.throws(() => convert('x', 'latin', 'arabic', { keepMarkup: 'yes' }), /keepMarkup must be true or false/);
});

// lumaret-convert reads UTF-8, which cannot hold a lone surrogate: the expected texts are written out.
test('a lone surrogate passes through unchanged, not as U+FFFD', () => {
    assert.equal(convert('ⴰ\uD800ⴱ', 'tifinagh', 'latin'), 'a\uD800b');
    assert.equal(convert('ⴱ\uD800ⵕ', 'tifinagh', 'latin', { letters: 'extended' }), 'b\uD800ṛ');
});

test('scripts by name or letter; unknown scripts and letter sets are refused', () => {
    assert.equal(convert('ⴰⵣⵓⵍ', 'T', 'l'), convert('ⴰⵣⵓⵍ', 'tifinagh', 'latin'));
    assert.throws(() => convert('x', 'greek', 'latin'), /unknown source script "greek"/);
    assert.throws(() => convert('x', 'latin', 2), /unknown target script 2/);
    assert.throws(() => convert('x', 'latin', 'arabic', { letters: 'all' }), /unknown letter set "all"; use one of classic, extended, kabyle/);
    assert.throws(() => convert(null, 'latin', 'arabic'), /must be a string/);
});

test('converting only the changed lines gives the whole conversion, edit after edit', () => {
    const pieces = ['ⴰ', 'ⵣ', 'ⵓ', 'ⵍ', ' ', '\n', '\n', 'ⵏ', 'ⵏ', 'ⴻ', 'ⵖ'];
    let seed = 7;
    const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
    for (const [from, to] of [['tifinagh', 'arabic'], ['latin', 'tifinagh'], ['arabic', 'latin']]) {
        const whole = (text) => convert(text, from, to);
        const live = new LiveConversion(whole);
        let source = '';
        let shown = live.reset(source).all.split('\n');
        for (let step = 0; step < 600; ++step) {
            const at = random(source.length + 1);
            const cut = random(4) === 0 ? random(source.length - at + 1) : 0;
            let insert = '';
            for (let n = random(4); n > 0; --n) insert += pieces[random(pieces.length)];
            if (from === 'latin') insert = insert.replace(/[ⴰⵣⵓⵍⵏⴻⵖ]/g, (c) => 'azulneɣ'['ⴰⵣⵓⵍⵏⴻⵖ'.indexOf(c)]);
            if (from === 'arabic') insert = insert.replace(/[ⴰⵣⵓⵍⵏⴻⵖ]/g, (c) => 'ازولنّغ'['ⴰⵣⵓⵍⵏⴻⵖ'.indexOf(c)]);
            source = source.slice(0, at) + insert + source.slice(at + cut);
            const patch = live.update(source);
            if (patch.all !== undefined) shown = patch.all.split('\n');
            else shown.splice(patch.first, patch.count, ...patch.lines);
            assert.equal(shown.join('\n'), whole(source), `${from} to ${to}, step ${step}: ${JSON.stringify(source)}`);
        }
    }
});
