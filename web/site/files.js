// SPDX-License-Identifier: GPL-3.0-or-later
// Text files in and out: UTF-8 or UTF-16 as the file came, with its byte order mark if it had
// one; anything else is refused rather than read wrongly.

/** A refusal of a file, with the key of its interface text (texts.js). */
function refusal(key, message) {
    return Object.assign(new RangeError(message), { textKey: key });
}

/** Reads a file's bytes: { text, encoding: 'utf-8'|'utf-16le'|'utf-16be', mark }. Throws a
 *  refusal for bytes that are not UTF-8 nor UTF-16 with a mark. */
export function decodeText(bytes) {
    const b = bytes;
    if (b[0] === 0xEF && b[1] === 0xBB && b[2] === 0xBF)
        return { text: strict('utf-8', b.subarray(3)), encoding: 'utf-8', mark: true };
    if (b[0] === 0xFF && b[1] === 0xFE) return { text: utf16(b.subarray(2), true), encoding: 'utf-16le', mark: true };
    if (b[0] === 0xFE && b[1] === 0xFF) return { text: utf16(b.subarray(2), false), encoding: 'utf-16be', mark: true };
    return { text: strict('utf-8', b), encoding: 'utf-8', mark: false };
}

function strict(encoding, bytes) {
    try {
        return new TextDecoder(encoding, { fatal: true, ignoreBOM: true }).decode(bytes);
    } catch {
        throw refusal('notText', 'not UTF-8, nor UTF-16 with a byte order mark');
    }
}

// UTF-16 unit by unit, so that a lone surrogate in the file comes through as it is.
function utf16(bytes, little) {
    if (bytes.length % 2) throw refusal('oddUtf16', 'UTF-16 with an odd number of bytes');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const units = new Uint16Array(bytes.length / 2);
    for (let i = 0; i < units.length; ++i) units[i] = view.getUint16(2 * i, little);
    let s = '';
    for (let i = 0; i < units.length; i += 8192) s += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    return s;
}

/** The bytes of text in an encoding of decodeText. Throws a refusal for a lone surrogate
 *  in UTF-8, which cannot hold one. */
export function encodeText(text, { encoding = 'utf-8', mark = false } = {}) {
    if (encoding === 'utf-8') {
        if (/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text))
            throw refusal('surrogateInUtf8', 'a lone surrogate, which UTF-8 cannot hold');
        const body = new TextEncoder().encode(text);
        if (!mark) return body;
        const out = new Uint8Array(body.length + 3);
        out.set([0xEF, 0xBB, 0xBF]);
        out.set(body, 3);
        return out;
    }
    const little = encoding === 'utf-16le';
    const offset = mark ? 2 : 0;
    const out = new Uint8Array(offset + 2 * text.length);
    const view = new DataView(out.buffer);
    if (mark) view.setUint16(0, 0xFEFF, little);
    for (let i = 0; i < text.length; ++i) view.setUint16(offset + 2 * i, text.charCodeAt(i), little);
    return out;
}

/** The name to save a converted file under: story.latin.txt into Tifinagh is story.tifinagh.txt. */
export function savedName(openedName, script) {
    const base = (openedName ?? 'story').replace(/\.txt$/i, '').replace(/\.(arabic|latin|tifinagh|kavro)$/i, '') || 'story';
    return `${base}.${script}.txt`;
}
