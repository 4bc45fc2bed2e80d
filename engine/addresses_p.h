// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the web and mail addresses that the extended letter set copies unchanged.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumaret::engine::detail {

/// Space, tab, CR and LF: what ends a word that may be an address.
constexpr bool IsAddressSeparator(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

/// Whether a web address may begin with c: an opening bracket or quote, h or w.
constexpr bool MayStartWebAddress(char16_t c) {
    return c == u'h' || c == u'H' || c == u'w' || c == u'W' || c == u'(' || c == u'[' ||
           c == u'<' || c == u'"' || c == u'\'' || c == u'\u00AB';
}

/// Whether a web address begins at i: http://, https:// or www. (ASCII letters in either case),
/// after any opening brackets or quotes ( [ < " ' «.
bool StartsWebAddress(std::u16string_view text, std::size_t i) noexcept;

struct Span {
    std::size_t begin, end;
};

/// The words (runs between separators) that are addresses, in order: those that start as a web
/// address, and those of the form name@host.tld whose first unit is above U+0020.
std::vector<Span> FindAddresses(std::u16string_view text);

} // namespace lumaret::engine::detail
