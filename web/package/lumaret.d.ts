// SPDX-License-Identifier: GPL-3.0-or-later
// Types of the lumaret package: Lumaret's converter between the Arabic script, Latin, Tifinagh
// and Latin Kavro for Amazigh text.

/** A script by name or by its first letter. */
export type Script = 'arabic' | 'latin' | 'tifinagh' | 'kavro' | 'a' | 'l' | 't' | 'k';
export type LetterSet = 'classic' | 'extended' | 'kabyle';

export interface Options {
    /** 'classic' (the default), 'extended' (today's standard spelling) or 'kabyle' (the
     *  extended set with Kabyle's neutral vowel written). */
    letters?: LetterSet;
    /** Copy placeholders, tags, entities, escapes and addresses unchanged (lumaret-convert's
     *  --keep-markup); false by default. */
    keepMarkup?: boolean;
}

/** Something the conversion lost. */
export interface Loss {
    /** The line, from 0, split at CR LF, CR and LF. */
    line: number;
    /** The index of the character's first UTF-16 unit in its line. */
    index: number;
    character: string;
    /** 'dropped': it gave nothing; 'unconverted': a letter of another script, copied as it is. */
    kind: 'dropped' | 'unconverted';
}

export interface Report {
    text: string;
    losses: Loss[];
    /** The lines, from 0, whose conversion does not convert back to them. */
    notConvertingBack: number[];
}

/** The words of one line paired with the words they became; indices in UTF-16 units. */
export interface WordMap {
    readonly line: string;
    readonly converted: string;
    /** The stretch [begin, end) of `converted` that [begin, end) of the line became. */
    toConverted(begin: number, end: number): [number, number];
    /** The stretch of the line that [begin, end) of `converted` came from. */
    toSource(begin: number, end: number): [number, number];
}

/** The script names, in the engine's order. */
export const scripts: readonly ['arabic', 'latin', 'tifinagh', 'kavro'];
export const letterSets: readonly ['classic', 'extended', 'kabyle'];

/** Converts a whole text, as lumaret-convert does. Throws a TypeError for an unknown script or set. */
export function convert(text: string, from: Script, to: Script, options?: Options): string;
/** Converts as convert() does, and reports what was lost and which lines do not convert back. */
export function convertWithReport(text: string, from: Script, to: Script, options?: Options): Report;
/** The word map of one line (no line break in it). */
export function wordMap(line: string, from: Script, to: Script, options?: Options): WordMap;
