// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/addresses_p.h"
#include "engine/careful_p.h"
#include "engine/unicode_p.h"

#include <cstring>

namespace lumaret::engine::detail {

void CareScan::AddEach(std::u16string_view text, const std::array<std::uint32_t, kUnits> &flags,
                       std::uint32_t also) {
    std::uint32_t bits = also, before = 0, pairs = 0;
    for (char16_t c : text) {
        const std::uint32_t f = flags[c];
        pairs |= before & f;
        before = f;
        bits |= f;
    }
    bits_ |= bits;
    marksKnown_ = true;
    marksSideBySide_ = (pairs & std::uint32_t{kCareMark} << 16) != 0;
}

bool CareScan::Needed(std::u16string_view text, const ExtendedIndexes &x) const {
    const unsigned bits = bits_ >> 16;
    if (bits & kCareAlways)
        return true;
    if (marksKnown_) {
        if (marksSideBySide_)
            return true;
    } else if (bits & kCareMark) {
        // Two marks side by side; one lookup per unit.
        const auto &care = x.care;
        unsigned before = 0;
        for (char16_t c : text) {
            const unsigned mark = care[c] & kCareMark;
            if (before & mark)
                return true;
            before = mark;
        }
    }
    // A map that changes no unit of the line leaves any address in it as it is.
    const bool colon = bits_ & kHasColon, www = (bits_ & (kHasW | kHasDot)) == (kHasW | kHasDot);
    if ((bits_ & kChanges) && (colon || www) && MayHoldWebAddress(text, colon, www)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((i == 0 || detail::IsAddressSeparator(text[i - 1])) &&
                detail::StartsWebAddress(text, i))
                return true;
    }
    return false;
}

// Whether ":/" (of "://") or "w." (of "www.", in either case) stands anywhere; eight
// pairs at a time, the last eight overlapping the ones before, so that a line of any
// length takes no unit-by-unit tail.
bool CareScan::MayHoldWebAddress(std::u16string_view text, bool colon, bool www) {
    const std::size_t n = text.size();
    if (n < 9) {
        bool found = false;
        for (std::size_t i = 1; i < n; ++i) {
            const char16_t a = text[i - 1], b = text[i];
            found |= (colon && a == u':' && b == u'/') || (www && (a | 0x20) == u'w' && b == u'.');
        }
        return found;
    }
    using Units = std::uint16_t __attribute__((vector_size(16)));
    using Mask = std::int16_t __attribute__((vector_size(16)));
    auto load = [&text](std::size_t i) {
        Units v;
        std::memcpy(&v, text.data() + i, sizeof v);
        return v;
    };
    Mask found{};
    auto run = [&](auto pairs) {
        for (std::size_t i = 0; i + 9 <= n; i += 8)
            found |= pairs(load(i), load(i + 1));
        found |= pairs(load(n - 9), load(n - 8));
    };
    // Every unit of the line against vectors of one unit each: clang 14 fails on a vector
    // compared with a char16_t.
    const auto all = [](char16_t c) { return Units{} + static_cast<std::uint16_t>(c); };
    const Units colons = all(u':'), slashes = all(u'/'), ws = all(u'w'), dots = all(u'.');
    const Units caseBit = all(0x20);
    auto slash = [&](Units a, Units b) { return Mask((a == colons) & (b == slashes)); };
    auto dot = [&](Units a, Units b) { return Mask(((a | caseBit) == ws) & (b == dots)); };
    if (colon && www)
        run([&](Units a, Units b) { return slash(a, b) | dot(a, b); });
    else if (colon)
        run(slash);
    else
        run(dot);
    std::uint64_t lanes[2];
    std::memcpy(lanes, &found, sizeof lanes);
    return (lanes[0] | lanes[1]) != 0;
}

// The careful way of the extended set, for a line with an address or with letters that
// normalisation may change: the addresses are copied, and the text between them is normalised
// and converted piece by piece. Every piece but the first begins at a separator, where no rule
// of the converters looks back. Normalisation can lengthen the text many times over, so the
// result has no bound that a caller could reserve beforehand.
std::u16string Careful(std::u16string_view text, LineConverter convertNormalised) {
    std::u16string out;
    std::size_t pos = 0;
    for (const auto &[begin, end] : detail::FindAddresses(text)) {
        out += convertNormalised(unicode::NormalizeForExtended(text.substr(pos, begin - pos)));
        out.append(text.substr(begin, end - begin));
        pos = end;
    }
    out += convertNormalised(unicode::NormalizeForExtended(text.substr(pos)));
    return out;
}

} // namespace lumaret::engine::detail
