// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: how the extended set's converters find the lines that need normalising or hold an
// address, and the careful way that converts those; and the converter forms that the families
// share.
#pragma once

#include "engine/indexes_p.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumaret::engine::detail {

// Learns whether a line needs the careful way: a unit that normalisation may change, two marks
// side by side (which it may reorder), or a web address. The converters only gather the Care
// bits of every unit (the high half of their map entries); the few lines that hold such a bit
// are looked at closer afterwards.
class CareScan {
  public:
    void Add(std::uint32_t entry) { bits_ |= entry; }
    /// Adds each unit of text by its entry in flags (with `also`), and notes on the way
    /// whether two marks stand side by side, so that Needed need not look again.
    void AddEach(std::u16string_view text, const std::array<std::uint32_t, kUnits> &flags,
                 std::uint32_t also);
    [[nodiscard]] bool Holds(std::uint32_t flag) const { return (bits_ & flag) != 0; }
    [[nodiscard]] bool Needed(std::u16string_view text, const ExtendedIndexes &x) const;

  private:
    // Whether ":/" (of "://") or "w." (of "www.", in either case) stands anywhere.
    static bool MayHoldWebAddress(std::u16string_view text, bool colon, bool www);

    std::uint32_t bits_ = 0;
    bool marksKnown_ = false, marksSideBySide_ = false;
};

/// A converter of one letter set: a line in, a new string out.
using LineConverter = std::u16string (*)(std::u16string_view);

// A converter in the form of ConvertLineTo: it writes the line at the place it is given, which
// has room for MaxLength(n) units, and returns the end of what it wrote. The classic set's
// converters, and those of the extended set on text that has been through the careful way,
// never write more.
using ConverterTo = char16_t *(*)(std::u16string_view, char16_t *);
constexpr std::size_t MaxLength(std::size_t n) {
    return 2 * n + 1;
}

/// The careful way of the extended set, for a line with an address or with letters that
/// normalisation may change: the addresses are copied, and the text between them is normalised
/// and converted piece by piece by convertNormalised.
std::u16string Careful(std::u16string_view text, LineConverter convertNormalised);

} // namespace lumaret::engine::detail
