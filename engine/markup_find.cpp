// SPDX-License-Identifier: GPL-3.0-or-later
// The finder of kept stretches. Every matcher takes the place of its first unit and gives the
// end of what it matched, or 0 when nothing there is markup; what fails to match is text.
#include "engine/markup.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumaret::engine {
namespace {

constexpr bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
constexpr bool IsIdentifierUnit(char16_t c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_';
}
constexpr bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}
constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The units at which a stretch may be found: an address is found from its ':' or from the '.'
// after www, since the letters it begins with begin so many words.
constexpr std::u16string_view kTriggers = u"$%&.:<@\\{";
constexpr std::array<bool, 128> kStarts = [] {
    std::array<bool, 128> starts{};
    for (char16_t c : kTriggers)
        starts[c] = true;
    return starts;
}();

// The first unit from i on that is in kTriggers, or n. Most text holds none, and this is all
// that a line without markup costs. The vector loops also stop at ; = > ?, which lie in the
// ranges they test: the matchers find nothing there.
std::size_t NextTriggerPlain(const char16_t *s, std::size_t i, std::size_t n) {
    for (; i < n; ++i)
        if (s[i] < 128 && kStarts[s[i]])
            return i;
    return n;
}

#if defined(__SSE2__)
std::size_t NextTriggerSse2(const char16_t *s, std::size_t i, std::size_t n) {
    auto hits = [](__m128i x) {
        auto in = [&](char16_t low, short count) { // low <= x < low + count
            const __m128i shifted = _mm_sub_epi16(x, _mm_set1_epi16(static_cast<short>(low)));
            return _mm_cmpeq_epi16(_mm_subs_epu16(shifted, _mm_set1_epi16(count - 1)),
                                   _mm_setzero_si128());
        };
        __m128i hit = _mm_or_si128(in(u'$', 3), in(u':', 7)); // $ % &, and : ; < = > ? @
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'.')));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'\\')));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(x, _mm_set1_epi16(u'{')));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    for (; i + 8 <= n; i += 8)
        if (const unsigned mask = hits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i))))
            return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    if (i < n && n >= 8) {
        // The last units, in a load that ends at the end and skips what was already seen.
        const unsigned seen = static_cast<unsigned>(i - (n - 8)) * 2;
        const unsigned mask =
            hits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + n - 8))) >> seen << seen;
        return mask != 0 ? n - 8 + static_cast<std::size_t>(__builtin_ctz(mask)) / 2 : n;
    }
    return NextTriggerPlain(s, i, n);
}
#endif

std::size_t NextTrigger(const char16_t *s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
    return NextTriggerSse2(s, i, n);
#else
    return NextTriggerPlain(s, i, n);
#endif
}

class Finder {
  public:
    explicit Finder(std::u16string_view text) : s_(text), n_(text.size()) {}

    std::vector<KeptStretch> Run() {
        for (std::size_t i = NextTrigger(s_.data(), 0, n_); i < n_;) {
            const std::size_t end = Match(i);
            i = NextTrigger(s_.data(), end != 0 ? end : i + 1, n_);
        }
        return std::move(kept_);
    }

  private:
    char16_t At(std::size_t i) const { return i < n_ ? s_[i] : u'\0'; }

    void Keep(std::size_t begin, std::size_t end) {
        if (begin >= end)
            return;
        if (!kept_.empty() && kept_.back().end == begin)
            kept_.back().end = end;
        else
            kept_.push_back({begin, end});
    }
    std::size_t SkipSpaces(std::size_t i) const {
        while (IsSpace(At(i)))
            ++i;
        return i;
    }
    std::size_t SkipIdentifier(std::size_t i) const {
        while (IsIdentifierUnit(At(i)))
            ++i;
        return i;
    }
    bool StartsWith(std::size_t i, std::string_view ascii) const {
        if (n_ - i < ascii.size())
            return false;
        for (char a : ascii)
            if (AsciiLower(s_[i++]) != static_cast<char16_t>(a))
                return false;
        return true;
    }

    // The stretch that begins at i (an address may begin before it), kept; its end, or 0 with
    // nothing kept.
    std::size_t Match(std::size_t i) {
        // A message that fails part-way may have joined its first stretch to the one before.
        const std::size_t keptBefore = kept_.size();
        const std::size_t lastEnd = kept_.empty() ? 0 : kept_.back().end;
        std::size_t begin = i;
        std::size_t end = 0;
        switch (s_[i]) {
        case u'%':
            end = Percent(i);
            break;
        case u'{':
            end = Brace(i); // a plural or select message keeps its own stretches
            break;
        case u'$':
            end = Dollar(i);
            break;
        case u'<':
            end = Tag(i);
            break;
        case u'&':
            end = Entity(i);
            break;
        case u'\\':
            end = Escape(i);
            break;
        case u'@':
            end = Mail(i, begin);
            break;
        case u':':
        case u'.':
            end = WebAddress(i, begin);
            break;
        default:
            break;
        }
        if (end == 0) {
            kept_.resize(keptBefore);
            if (!kept_.empty())
                kept_.back().end = lastEnd;
        } else if (kept_.size() == keptBefore && (kept_.empty() || kept_.back().end == lastEnd))
            Keep(begin, end);
        return end;
    }

    // %s %S %d %1$s %-5.2f %'d %lld %zu %% %(name)s, and Qt's %1 %L2. No space flag, so that
    // "50% of" stays text.
    std::size_t Percent(std::size_t i) const {
        std::size_t j = i + 1;
        if (At(j) == u'%')
            return j + 1;
        if (At(j) == u'(') {
            const std::size_t name = j + 1;
            j = SkipIdentifier(name);
            if (j == name || At(j) != u')')
                return 0;
            return Conversion(j + 1);
        }
        if (At(j) == u'L' && IsDigit(At(j + 1)) && At(j + 1) != u'0')
            return QtArgument(j + 1);
        std::size_t k = j;
        while (IsDigit(At(k)))
            ++k;
        if (k > j && At(k) == u'$')
            j = k + 1;
        if (const std::size_t end = Conversion(j))
            return end;
        if (IsDigit(At(i + 1)) && At(i + 1) != u'0')
            return QtArgument(i + 1);
        return 0;
    }
    std::size_t QtArgument(std::size_t digits) const {
        std::size_t j = digits;
        while (j < digits + 2 && IsDigit(At(j)))
            ++j;
        return j;
    }
    // Flags, width, precision, length and the conversion letter of a printf directive.
    std::size_t Conversion(std::size_t j) const {
        while (At(j) == u'-' || At(j) == u'+' || At(j) == u'#' || At(j) == u'0' || At(j) == u'\'')
            ++j;
        if (At(j) == u'*')
            ++j;
        else
            while (IsDigit(At(j)))
                ++j;
        if (At(j) == u'.') {
            ++j;
            if (At(j) == u'*')
                ++j;
            else
                while (IsDigit(At(j)))
                    ++j;
        }
        const char16_t l = At(j);
        if (l == u'h' || l == u'l') {
            j += At(j + 1) == l ? 2 : 1;
        } else if (l == u'L' || l == u'q' || l == u'j' || l == u'z' || l == u't') {
            ++j;
        }
        constexpr std::u16string_view kLetters = u"diouxXeEfFgGaAcsSpn@";
        return kLetters.find(At(j)) != std::u16string_view::npos && At(j) != u'\0' ? j + 1 : 0;
    }

    // ${var} and $(VAR).
    std::size_t Dollar(std::size_t i) const {
        const char16_t open = At(i + 1);
        if (open != u'{' && open != u'(')
            return 0;
        const std::size_t name = i + 2;
        std::size_t j = name;
        while (IsIdentifierUnit(At(j)) || At(j) == u'.' || At(j) == u'-')
            ++j;
        return j > name && At(j) == (open == u'{' ? u'}' : u')') ? j + 1 : 0;
    }

    // {0} {name} {} {0:.2f} {name!r}, {\an8}, Fluent's { $count } { -brand-name } { NUMBER($n) }
    // and selectors, ICU's {n, number} and its plural and select messages.
    std::size_t Brace(std::size_t i) {
        if (At(i + 1) == u'\\') {
            // A subtitle's override block: {\an8} {\i1} {\pos(10,20)}.
            std::size_t j = i + 2;
            while (At(j) != u'}' && At(j) != u'{' && At(j) > u' ')
                ++j;
            return At(j) == u'}' && j > i + 2 ? j + 1 : 0;
        }
        std::size_t j = SkipSpaces(i + 1);
        const char16_t c = At(j);
        if (c == u'}')
            return j + 1;
        if (c == u'$' || c == u'-' || c == u'"' || (c >= u'A' && c <= u'Z'))
            if (const std::size_t end = FluentPlaceable(i, j))
                return end;
        const std::size_t name = j;
        while (IsIdentifierUnit(At(j)) || At(j) == u'.')
            ++j;
        if (j == name)
            return 0;
        if (At(j) == u':' || At(j) == u'!') {
            while (At(j) != u'}' && At(j) != u'{' && !IsSpace(At(j)) && At(j) != u'\0')
                ++j;
            return At(j) == u'}' ? j + 1 : 0;
        }
        j = SkipSpaces(j);
        if (At(j) == u'}')
            return j + 1;
        if (At(j) != u',')
            return 0;
        j = SkipSpaces(j + 1);
        const std::size_t type = j;
        j = SkipIdentifier(j);
        if (j == type)
            return 0;
        const std::u16string_view typeName = s_.substr(type, j - type);
        j = SkipSpaces(j);
        if (At(j) == u'}')
            return j + 1;
        if (At(j) != u',')
            return 0;
        if (typeName == u"plural" || typeName == u"select" || typeName == u"selectordinal")
            return IcuVariants(i, j + 1, typeName != u"select");
        // A style: {d, date, short}, {n, number, ::currency/EUR}.
        while (At(j) != u'}' && At(j) != u'{' && At(j) != u'\0')
            ++j;
        return At(j) == u'}' ? j + 1 : 0;
    }

    // After "{n, plural,": keys (one, other, =0, offset:1) each with its variant in braces.
    std::size_t IcuVariants(std::size_t begin, std::size_t j, bool plural) {
        std::size_t keptFrom = begin;
        while (true) {
            j = SkipSpaces(j);
            if (At(j) == u'}') {
                Keep(keptFrom, j + 1);
                return j + 1;
            }
            if (StartsWith(j, "offset:")) {
                j = SkipSpaces(j + 7);
                const std::size_t digits = j;
                while (IsDigit(At(j)))
                    ++j;
                if (j == digits)
                    return 0;
                continue;
            }
            const std::size_t key = j;
            if (At(j) == u'=')
                ++j;
            j = SkipIdentifier(j);
            if (j == key || (At(key) == u'=' && j == key + 1))
                return 0;
            j = SkipSpaces(j);
            if (At(j) != u'{')
                return 0;
            Keep(keptFrom, j + 1);
            j = VariantText(j + 1, plural, false);
            if (j == 0)
                return 0;
            keptFrom = j; // the variant's closing brace
            ++j;
        }
    }

    // The text of a variant, up to the brace that closes it (or, in a Fluent selector, up to
    // the next key); returns where it stopped, or 0 when the message is broken. The
    // placeholders inside are kept, and so is # in a plural message.
    std::size_t VariantText(std::size_t j, bool plural, bool fluent) {
        while (j < n_) {
            const char16_t c = s_[j];
            if (c == u'}')
                return j;
            if (fluent && (c == u'[' || c == u'*') && j > 0 && IsSpace(s_[j - 1]) &&
                FluentKeyEnd(j) != 0)
                return j;
            if (c == u'#' && plural) {
                Keep(j, j + 1);
                ++j;
                continue;
            }
            if (c < 128 && kStarts[c]) {
                const std::size_t end = Match(j);
                if (end == 0 && c == u'{')
                    return 0; // an unmatched brace breaks the whole message
                j = end != 0 ? end : j + 1;
                continue;
            }
            ++j;
        }
        return 0;
    }

    // The end of a Fluent key "[one]" or "*[other]" at j, or 0.
    std::size_t FluentKeyEnd(std::size_t j) const {
        if (At(j) == u'*')
            ++j;
        if (At(j) != u'[')
            return 0;
        j = SkipSpaces(j + 1);
        const std::size_t name = j;
        j = SkipIdentifier(j);
        if (j == name)
            return 0;
        j = SkipSpaces(j);
        return At(j) == u']' ? j + 1 : 0;
    }

    // After "{" and its spaces at j: a Fluent placeable, or a selector "{ $n -> [one] … *[other]
    // … }" whose variants' texts convert.
    std::size_t FluentPlaceable(std::size_t begin, std::size_t j) {
        if (At(j) == u'"') {
            ++j;
            while (At(j) != u'"' && At(j) != u'\0')
                ++j;
            if (At(j) != u'"')
                return 0;
            ++j;
        } else {
            if (At(j) == u'$' || At(j) == u'-')
                ++j;
            if (!IsAsciiLetter(At(j)))
                return 0;
            while (IsIdentifierUnit(At(j)) || At(j) == u'-' || At(j) == u'.')
                ++j;
            if (At(j) == u'(') {
                while (At(j) != u')' && At(j) != u'{' && At(j) != u'}' && At(j) != u'\0')
                    ++j;
                if (At(j) != u')')
                    return 0;
                ++j;
            }
        }
        j = SkipSpaces(j);
        if (At(j) == u'}')
            return j + 1;
        if (At(j) != u'-' || At(j + 1) != u'>')
            return 0;
        j += 2;
        Keep(begin, j);
        while (true) {
            const std::size_t key = SkipSpaces(j);
            if (At(key) == u'}') {
                Keep(key, key + 1);
                return key + 1;
            }
            const std::size_t keyEnd = FluentKeyEnd(key);
            if (keyEnd == 0)
                return 0;
            Keep(key, keyEnd);
            j = VariantText(keyEnd, false, true);
            if (j == 0)
                return 0;
        }
    }

    // <b> </a> <br/> <a href="…" title="…"> <!-- … -->, closed on the same line.
    std::size_t Tag(std::size_t i) const {
        if (StartsWith(i, "<!--")) {
            const std::size_t close = s_.find(u"-->", i + 4);
            return close == std::u16string_view::npos ? 0 : close + 3;
        }
        std::size_t j = i + 1;
        const bool closing = At(j) == u'/';
        if (closing)
            ++j;
        if (!IsAsciiLetter(At(j)))
            return 0;
        while (IsIdentifierUnit(At(j)) || At(j) == u':' || At(j) == u'-' || At(j) == u'.')
            ++j;
        if (!IsSpace(At(j)) && At(j) != u'>' && At(j) != u'/')
            return 0;
        while (true) {
            j = SkipSpaces(j);
            const char16_t c = At(j);
            if (c == u'>')
                return j + 1;
            if (c == u'/' && At(j + 1) == u'>')
                return j + 2;
            if (closing)
                return 0;
            const std::size_t name = j;
            while (j < n_ && !IsSpace(s_[j]) && s_[j] != u'"' && s_[j] != u'\'' && s_[j] != u'<' &&
                   s_[j] != u'>' && s_[j] != u'/' && s_[j] != u'=')
                ++j;
            if (j == name)
                return 0;
            j = SkipSpaces(j);
            if (At(j) != u'=')
                continue;
            j = SkipSpaces(j + 1);
            const char16_t quote = At(j);
            if (quote == u'"' || quote == u'\'') {
                const std::size_t close = s_.find(quote, j + 1);
                if (close == std::u16string_view::npos)
                    return 0;
                j = close + 1;
            } else {
                const std::size_t value = j;
                while (j < n_ && !IsSpace(s_[j]) && s_[j] != u'"' && s_[j] != u'\'' &&
                       s_[j] != u'<' && s_[j] != u'>' && s_[j] != u'`' && s_[j] != u'=')
                    ++j;
                if (j == value)
                    return 0;
            }
        }
    }

    // &amp; &#1234; &#x2D30; &brand-short-name;
    std::size_t Entity(std::size_t i) const {
        std::size_t j = i + 1;
        constexpr std::size_t kLongest = 64;
        if (At(j) == u'#') {
            ++j;
            const bool hex = At(j) == u'x' || At(j) == u'X';
            if (hex)
                ++j;
            const std::size_t digits = j;
            while (hex ? IsHexDigit(At(j)) : IsDigit(At(j)))
                ++j;
            return j > digits && j - digits <= 8 && At(j) == u';' ? j + 1 : 0;
        }
        if (!IsAsciiLetter(At(j)))
            return 0;
        while ((IsIdentifierUnit(At(j)) || At(j) == u'-' || At(j) == u'.') && j - i < kLongest)
            ++j;
        return At(j) == u';' ? j + 1 : 0;
    }

    // \n \t \r \" \' \\ \a \b \f \v \0, \uXXXX, \UXXXXXXXX, \xHH.
    std::size_t Escape(std::size_t i) const {
        const char16_t c = At(i + 1);
        constexpr std::u16string_view kSimple = u"ntr\"'\\abfv0";
        if (c != u'\0' && kSimple.find(c) != std::u16string_view::npos)
            return i + 2;
        const std::size_t digits = c == u'u' ? 4 : c == u'U' ? 8 : c == u'x' ? 2 : 0;
        if (digits == 0)
            return 0;
        for (std::size_t k = 0; k < digits; ++k)
            if (!IsHexDigit(At(i + 2 + k)))
                return 0;
        return i + 2 + digits;
    }

    static constexpr bool IsAddressUnit(char16_t c) {
        return c > u' ' && c < 127 && c != u'"' && c != u'\'' && c != u'<' && c != u'>' &&
               c != u'`' && c != u'{' && c != u'}' && c != u'|' && c != u'\\' && c != u'^';
    }
    // The end of an address whose body starts at j: without the punctuation that ends a
    // sentence after it, nor a closing bracket that it did not open.
    std::size_t AddressEnd(std::size_t j) const {
        int open = 0;
        std::size_t end = j;
        while (IsAddressUnit(At(end))) {
            if (s_[end] == u'(')
                ++open;
            else if (s_[end] == u')' && --open < 0)
                break;
            ++end;
        }
        while (end > j) {
            const char16_t last = s_[end - 1];
            if (last == u'.' || last == u',' || last == u';' || last == u':' || last == u'!' ||
                last == u'?')
                --end;
            else
                break;
        }
        return end;
    }

    // https://… http://… ftp://… www.…, found from the ':' or the '.', wherever they start
    // (after a quote, a bracket, an equals sign or inside a word), but not before the last
    // kept stretch.
    std::size_t WebAddress(std::size_t i, std::size_t &begin) const {
        const std::size_t floor = kept_.empty() ? 0 : kept_.back().end;
        auto endsWith = [&](std::string_view name) {
            return i >= floor + name.size() && StartsWith(i - name.size(), name);
        };
        std::size_t body = 0;
        if (s_[i] == u'.') {
            if (endsWith("www"))
                begin = i - 3, body = i + 1;
        } else if (At(i + 1) == u'/' && At(i + 2) == u'/') {
            for (std::string_view scheme : {"https", "http", "ftp"})
                if (endsWith(scheme)) {
                    begin = i - scheme.size(), body = i + 3;
                    break;
                }
        }
        if (body == 0)
            return 0;
        const std::size_t end = AddressEnd(body);
        return end > body ? end : 0;
    }

    static constexpr bool IsMailNameUnit(char16_t c) {
        return IsIdentifierUnit(c) || c == u'.' || c == u'%' || c == u'+' || c == u'-';
    }
    // name@host.tld: the name runs back from the @, no further than the last kept stretch.
    std::size_t Mail(std::size_t at, std::size_t &begin) const {
        const std::size_t floor = kept_.empty() ? 0 : kept_.back().end;
        std::size_t start = at;
        while (start > floor && IsMailNameUnit(s_[start - 1]))
            --start;
        while (start < at && !IsIdentifierUnit(s_[start]))
            ++start;
        if (start == at)
            return 0;
        std::size_t j = at + 1, lastDot = 0;
        while (IsIdentifierUnit(At(j)) || At(j) == u'-' ||
               (At(j) == u'.' && IsIdentifierUnit(At(j + 1)))) {
            if (s_[j] == u'.')
                lastDot = j;
            ++j;
        }
        if (lastDot == 0 || j - lastDot < 3)
            return 0;
        for (std::size_t k = lastDot + 1; k < j; ++k)
            if (!IsAsciiLetter(s_[k]))
                return 0;
        begin = start;
        return j;
    }

    std::u16string_view s_;
    std::size_t n_;
    std::vector<KeptStretch> kept_;
};

} // namespace

std::vector<KeptStretch> FindKeptStretches(std::u16string_view line) {
    return Finder(line).Run();
}

} // namespace lumaret::engine
