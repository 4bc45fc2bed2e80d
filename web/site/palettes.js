// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen keys for the letters a keyboard lacks, per script of the source and letter set
// (the desktop program's palettes, each letter once). The Latin keys are Latin letters: the
// converters read the Greek look-alikes γ ε Σ as ɣ ɛ Ɛ, but a key should type the letter itself.
const latinRow1 = ['č', 'ê', 'ļ', 'ŗ', 'ş', 'Ï', 'ţ', 'ž', 'é', 'ɛ', 'Ɛ', 'ğ', 'ʷ'];
const latinRow2 = ['ḍ', 'tc', 'ḥ', 'l', 'ṣ', 'ṭ', 'dz', 'ẓ'];
const latin = ['ɣ', ...latinRow1, ...latinRow2];
const latinExtended = ['ṛ', ...latinRow1, 'ḍ', 'ɣ', ...latinRow2.slice(1)];
const arabic = ['پ', 'ژ', 'گ', 'چ'];
const tifinagh = ['ⴰ', 'ⴱ', 'ⴳ', 'ⴷ', 'ⴹ', 'ⴼ', 'ⴽ', 'ⵀ', 'ⵃ', 'ⵄ', 'ⵇ', 'ⵉ', 'ⵊ', 'ⵍ', 'ⵎ',
    'ⵏ', 'ⵒ', 'ⵓ', 'ⵔ', 'ⵖ', 'ⵙ', 'ⵚ', 'ⵛ', 'ⵜ', 'ⵟ', 'ⵡ', 'ⵢ', 'ⵣ', 'ⵥ', 'ⵯ', 'ⴻ'];

// Kabyle keeps ç (and ţ, which has its key) as letters of their own.
const latinKabyle = [...latinExtended, 'ç'];

const sets = {
    classic: Object.freeze({ arabic, latin, tifinagh, kavro: latin }),
    extended: Object.freeze({ arabic, latin: latinExtended, tifinagh: [...tifinagh, 'ⵕ'], kavro: latinExtended }),
    kabyle: Object.freeze({ arabic, latin: latinKabyle, tifinagh: [...tifinagh, 'ⵕ'], kavro: latinKabyle }),
};

/** The keys of the palette for a source script in a letter set. */
export function paletteKeys(script, letters) {
    return (sets[letters] ?? sets.classic)[script];
}
