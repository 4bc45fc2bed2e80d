// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen keys for the letters a keyboard lacks, per script of the source (the desktop
// program's palettes, each letter once).
const latin = ['γ', 'č', 'ê', 'ļ', 'ŗ', 'ş', 'Ï', 'ţ', 'ž', 'é', 'ε', 'Σ', 'ğ', 'ʷ',
    'ḍ', 'ɣ', 'tc', 'ḥ', 'l', 'ṣ', 'ṭ', 'dz', 'ẓ'];
const arabic = ['پ', 'ژ', 'گ', 'چ'];
const tifinagh = ['ⴰ', 'ⴱ', 'ⴳ', 'ⴷ', 'ⴹ', 'ⴼ', 'ⴽ', 'ⵀ', 'ⵃ', 'ⵄ', 'ⵇ', 'ⵉ', 'ⵊ', 'ⵍ', 'ⵎ',
    'ⵏ', 'ⵒ', 'ⵓ', 'ⵔ', 'ⵖ', 'ⵙ', 'ⵚ', 'ⵛ', 'ⵜ', 'ⵟ', 'ⵡ', 'ⵢ', 'ⵣ', 'ⵥ', 'ⵯ', 'ⴻ'];

export const palettes = Object.freeze({ arabic, latin, tifinagh, kavro: latin });
