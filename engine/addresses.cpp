// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/addresses_p.h"

namespace lumaret::engine::detail {
namespace {

// Picks out the words of a text that are web or mail addresses. FindAddresses cuts the text at
// separators and puts each word first to StartsWebAddress, then to IsMailAddress. A word that
// passes either becomes a half-open span, with its brackets and trailing punctuation still inside.
bool IsOpening(char16_t c) {
    return c == u'(' || c == u'[' || c == u'<' || c == u'"' || c == u'\'' || c == u'\u00AB';
}

// The prefix must be in small letters, since only the text is folded, and i must not exceed
// text.size(), or the subtraction wraps round.
bool StartsWithAscii(std::u16string_view text, std::size_t i, std::string_view prefix) {
    if (text.size() - i < prefix.size())
        return false;
    for (char p : prefix) {
        char16_t c = text[i++];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<char16_t>(p))
            return false;
    }
    return true;
}

bool IsMailAddress(std::u16string_view word) {
    const std::size_t at = word.find(u'@');
    if (at == 0 || at == std::u16string_view::npos || word[0] <= u' ')
        return false;
    const std::size_t dot = word.find(u'.', at + 2);
    return dot != std::u16string_view::npos && dot + 1 < word.size();
}

} // namespace

bool StartsWebAddress(std::u16string_view text, std::size_t i) noexcept {
    while (i < text.size() && IsOpening(text[i]))
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text[i];
    if (c != u'h' && c != u'H' && c != u'w' && c != u'W')
        return false;
    return StartsWithAscii(text, i, "http://") || StartsWithAscii(text, i, "https://") ||
           StartsWithAscii(text, i, "www.");
}

std::vector<Span> FindAddresses(std::u16string_view text) {
    std::vector<Span> found;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsAddressSeparator(text[i]))
            ++i;
        const std::size_t begin = i;
        while (i < text.size() && !IsAddressSeparator(text[i]))
            ++i;
        // Only trailing separators were left.
        if (i == begin)
            break;
        const std::u16string_view word = text.substr(begin, i - begin);
        if (StartsWebAddress(word, 0) || IsMailAddress(word))
            found.push_back({begin, i});
    }
    return found;
}

} // namespace lumaret::engine::detail
