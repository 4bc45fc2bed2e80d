// SPDX-License-Identifier: GPL-3.0-or-later
// The text routines of the controls that take outside text: ApplyTextFilters with every
// combination of options, IsRightToLeftText and QuoteSqlText.
//
// Input: byte 0 holds the options (bit 0 NoKashida, bit 1 NoSpace, bit 2 NumbersOnly, bits 3-6
// pick MaxNumber from a table, bit 7 reads it from the next 8 bytes instead); the rest is
// little-endian UTF-16.
#include "controls/TextRoutines.h"
#include "fuzz/support/fuzz_check.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {
using namespace lumaret::controls;
using lumaret::fuzz::Show;

// The Arabic tatweel, which stretches a word without being a letter.
constexpr char16_t kKashida = 0x0640;
// Characters that leave the direction undecided, so the next one is looked at. Space and digits
// are not among them: text that starts with a space counts as not right-to-left, whatever follows.
constexpr std::u16string_view kSkipSet = u"!#$%()*+-=@[]^";
// Characters that may stand in a quoted literal only as CHAR(n); the single quote is one, so a
// bare quote can only end a piece.
constexpr std::u16string_view kEscapeSet = u"\"%'*,-;<=>";

// Picked by bits 3-6 of the first byte. Zero, the negative value and NaN stand for "no bound" in
// CheckFilters, and infinity is a bound that nothing exceeds.
const double kBounds[16] = {0,
                            -1,
                            5,
                            2.5,
                            100,
                            0.5,
                            1,
                            9.99,
                            1e15,
                            1e18,
                            1e300,
                            7,
                            1000,
                            1e-300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};

std::u16string U16(const QString &s) {
    return s.toStdU16String();
}

// ---- The filters as written: delete, then look at the same position again ----

std::u16string Trim(std::u16string t) {
    // Everything up to U+0020 goes, so tabs, line breaks and NUL are trimmed as well as spaces.
    while (!t.empty() && t.back() <= u' ')
        t.pop_back();
    std::size_t k = 0;
    while (k < t.size() && t[k] <= u' ')
        ++k;
    return t.substr(k);
}

std::u16string TrimLeft(std::u16string t) {
    std::size_t k = 0;
    while (k < t.size() && t[k] <= u' ')
        ++k;
    return t.substr(k);
}

std::u16string Walk(std::u16string_view s, bool spaces, bool kashida) {
    std::u16string t = Trim(std::u16string(s));
    for (std::size_t p = 0; p < t.size();) {
        // The last space of a run stays, since it has no space after it. Positions already passed
        // are not revisited: in "a", space, kashida, space, "b" the first space is followed by the
        // kashida and kept, so both spaces survive once the kashida is gone.
        if (spaces && t[p] == u' ' && p + 1 < t.size() && t[p + 1] == u' ')
            t.erase(p, 1);
        else if (kashida && t[p] == kKashida)
            t.erase(p, 1);
        else
            ++p;
    }
    // Deleting a leading kashida can bring a space to the front after Trim has run, so the left
    // side is trimmed once more. The right side is not: "a", space, kashida keeps its space.
    return spaces ? TrimLeft(t) : t;
}

/// The number filter's first step: a leading "-", the first ".", and the digits.
std::u16string NumberCharacters(std::u16string_view s) {
    std::u16string out;
    bool point = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // The minus sign counts only at index 0 of the source, not of the result: "-1.2.3" gives
        // "-1.23", but " -5" gives "5".
        if (c == u'-' ? i == 0 : c == u'.' ? !point : (c >= u'0' && c <= u'9'))
            out += c;
        if (c == u'.')
            point = true;
    }
    return out;
}

void CheckFilters(std::u16string_view text, const TextFilterOptions &options,
                  const std::string &what) {
    const std::u16string got =
        U16(ApplyTextFilters(QStringView(text.data(), qsizetype(text.size())), options));
    if (text.empty()) {
        LUMARET_FUZZ_CHECK(got.empty(), what);
        return;
    }
    const bool restored = text.back() == u' ';
    if (!options.numbersOnly) {
        std::u16string want = options.noKashida || options.noSpace
                                  ? Walk(text, options.noSpace, options.noKashida)
                                  : std::u16string(text);
        if (restored && (options.noKashida || options.noSpace))
            want += u' ';
        LUMARET_FUZZ_CHECK(got == want,
                           what + "\ngot:    " + Show(got) + "\nwanted: " + Show(want));
        return;
    }
    // The number filter keeps the longest start of the number characters that the bound allows.
    const std::u16string digits = NumberCharacters(text);
    std::u16string kept = got;
    if (restored) {
        LUMARET_FUZZ_CHECK(kept.ends_with(u' '), what + "\ngot: " + Show(got));
        kept.pop_back();
    }
    LUMARET_FUZZ_CHECK(digits.starts_with(kept),
                       what + "\ngot: " + Show(got) + "\nfrom: " + Show(digits));
    const double bound = options.maxNumber;
    if (!(bound > 0)) {
        LUMARET_FUZZ_CHECK(kept == digits, what + "\ngot: " + Show(got));
        return;
    }
    auto value = [](std::u16string_view s) {
        return StrToFloatDef(QStringView(s.data(), qsizetype(s.size())), 0);
    };
    LUMARET_FUZZ_CHECK(kept.empty() || value(kept) <= bound, what + "\ngot: " + Show(got));
    if (kept.size() < digits.size())
        LUMARET_FUZZ_CHECK(value(std::u16string_view(digits).substr(0, kept.size() + 1)) > bound,
                           what + "\ncut too far: " + Show(got));
}

void CheckRightToLeft(std::u16string_view text) {
    bool want = false;
    for (char16_t c : text) {
        if (kSkipSet.find(c) != std::u16string_view::npos)
            continue;
        // The first character outside the skip set decides alone; empty text, or text made only of
        // skipped characters, stays false.
        want = c >= 0x05D0 && c <= 0x070D;
        break;
    }
    LUMARET_FUZZ_CHECK(IsRightToLeftText(QStringView(text.data(), qsizetype(text.size()))) == want,
                       "IsRightToLeftText of " + Show(text));
}

/// Reads a quoted literal back: pieces in single quotes joined by "' + CHAR(n) + '". Gives
/// false when it is not exactly that shape.
bool ReadSqlLiteral(std::u16string_view q, std::u16string &out) {
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (q.size() < 2 || q.front() != u'\'' || q.back() != u'\'')
        return false;
    constexpr std::u16string_view kOpen = u"' + CHAR(", kClose = u") + '";
    std::size_t i = 1;
    for (;;) {
        while (i < q.size() && q[i] != u'\'') {
            if (kEscapeSet.find(q[i]) != std::u16string_view::npos)
                return false; // should be escaped
            out += q[i++];
        }
        // Reached when the last quote was consumed as the end of kClose, which opens a new piece
        // that then has no closing quote.
        if (i >= q.size())
            return false;
        if (i == q.size() - 1)
            return true; // the closing quote
        if (q.substr(i, kOpen.size()) != kOpen)
            return false;
        i += kOpen.size();
        unsigned code = 0;
        std::size_t digits = 0;
        // Six digits at most keep the code from overflowing; a seventh makes the kClose comparison
        // fail.
        while (i < q.size() && q[i] >= u'0' && q[i] <= u'9' && digits < 6)
            code = 10 * code + (q[i++] - u'0'), ++digits;
        if (digits == 0 || q.substr(i, kClose.size()) != kClose)
            return false;
        i += kClose.size();
        // The range test comes before the cast, which would otherwise wrap a large code onto a
        // valid character. Escaping a character that needs no escape is refused too.
        if (code > 0xFFFF ||
            kEscapeSet.find(static_cast<char16_t>(code)) == std::u16string_view::npos)
            return false;
        out += static_cast<char16_t>(code);
    }
}

void CheckSqlQuote(std::u16string_view text) {
    const std::u16string quoted =
        U16(QuoteSqlText(QStringView(text.data(), qsizetype(text.size()))));
    std::u16string back;
    // For a'b the literal is 'a' + CHAR(39) + 'b', which reads back as a, code 39, b.
    LUMARET_FUZZ_CHECK(ReadSqlLiteral(quoted, back) && back == text,
                       "QuoteSqlText of " + Show(text) + "\ngave " + Show(quoted));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    ++data, --size;
    TextFilterOptions options;
    options.noKashida = flags & 1;
    options.noSpace = flags & 2;
    options.numbersOnly = flags & 4;
    options.maxNumber = kBounds[flags >> 3 & 15];
    if ((flags & 0x80) && size >= 8) {
        std::memcpy(&options.maxNumber, data, 8);
        data += 8, size -= 8;
    }
    const std::u16string text = lumaret::fuzz::UnitsOf(data, size);

    char bound[40];
    std::snprintf(bound, sizeof bound, "%.17g", options.maxNumber);
    const std::string what =
        std::string("ApplyTextFilters, options ") + (options.noKashida ? "NoKashida " : "") +
        (options.noSpace ? "NoSpace " : "") + (options.numbersOnly ? "NumbersOnly " : "") +
        "MaxNumber " + bound + "\ninput: " + Show(text);
    CheckFilters(text, options, what);
    CheckRightToLeft(text);
    CheckSqlQuote(text);
    return 0;
}
