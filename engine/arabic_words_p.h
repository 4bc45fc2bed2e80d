// SPDX-License-Identifier: GPL-3.0-or-later
// What the two readers of Arabic words share: the long-vowel runs, the working memory, and the
// one-pass reader of a line without addresses (from_arabic_in_place.cpp).
#pragma once

#include "engine/convert.h"
#include "engine/indexes_p.h"
#include "engine/letters_p.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace lumaret::engine::detail {

// The consonant and the vowel that alef, waw and yeh stand for.
inline char16_t MainOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYaw : kYay;
}
inline char16_t VowelOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYu : kYi;
}
// run: alef, waw and yeh only, with at least one alef; atWordStart: the run begins the word.
char16_t *AlefRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o);
// run: waw and yeh only.
char16_t *WawYehRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o);

// Working memory of the Arabic readers, kept from line to line on each thread; a long line's is
// given back afterwards.
struct ArabicScratch {
    static constexpr std::size_t kKeep = 1 << 16;
    std::unique_ptr<char16_t[]> units;
    std::size_t size = 0;
    char16_t *Reserve(std::size_t n) {
        if (n > size) {
            units.reset(new char16_t[n]); // left unset: every unit is written before it is read
            size = n;
        }
        return units.get();
    }
    void Trim() {
        if (size > kKeep) {
            units.reset();
            size = 0;
        }
    }
};

/// A line without addresses to Tifinagh at result, each word read where it stands; after maps
/// the converted words (Tifinagh to Latin or Kavro). Returns the end of the output.
template <LetterSet Letters = LetterSet::Classic>
char16_t *ArabicInPlaceTo(std::u16string_view text, char16_t *result, const UnitMap *after);
extern template char16_t *ArabicInPlaceTo<LetterSet::Classic>(std::u16string_view, char16_t *,
                                                              const UnitMap *);
extern template char16_t *ArabicInPlaceTo<LetterSet::Extended>(std::u16string_view, char16_t *,
                                                               const UnitMap *);
extern template char16_t *ArabicInPlaceTo<LetterSet::Kabyle>(std::u16string_view, char16_t *,
                                                             const UnitMap *);

} // namespace lumaret::engine::detail
