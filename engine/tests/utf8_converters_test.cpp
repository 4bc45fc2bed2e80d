// SPDX-License-Identifier: GPL-3.0-or-later
// The converters on UTF-8 against their UTF-16 forms: the bytes of each line must be those of
// the UTF-16 converter's result, and only the lines they may leave to the caller are left.
#include "engine/convert.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

namespace {
using namespace lumaret::engine;
using lumaret::testing::Show;
using namespace std::literals;

// UTF-8 of UTF-16 text, surrogate pairs joined; the tests make no lone surrogates.
std::string ToUtf8(std::u16string_view s) {
    std::string out;
    auto put = [&out](unsigned b) { out += static_cast<char>(b); };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00u);
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | c >> 6);
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | c >> 12);
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | c >> 18);
            put(0x80 | (c >> 12 & 0x3F));
            put(0x80 | (c >> 6 & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Way {
    const char *name;
    ScriptKind source, target;
    LetterSet letters;
};
constexpr auto kLatin = ScriptKind::skLatin, kKavro = ScriptKind::skKavro,
               kTifinagh = ScriptKind::skTifinagh;
const Way kWays[] = {
    {"Latin to Tifinagh, classic", kLatin, kTifinagh, LetterSet::Classic},
    {"Latin to Tifinagh, extended", kLatin, kTifinagh, LetterSet::Extended},
    {"Latin to Tifinagh, Kabyle", kLatin, kTifinagh, LetterSet::Kabyle},
    {"Kavro to Tifinagh, classic", kKavro, kTifinagh, LetterSet::Classic},
    {"Kavro to Tifinagh, extended", kKavro, kTifinagh, LetterSet::Extended},
    {"Kavro to Tifinagh, Kabyle", kKavro, kTifinagh, LetterSet::Kabyle},
    {"Latin to Kavro, classic", kLatin, kKavro, LetterSet::Classic},
    {"Latin to Kavro, extended", kLatin, kKavro, LetterSet::Extended},
    {"Latin to Kavro, Kabyle", kLatin, kKavro, LetterSet::Kabyle},
};

// Ill-formed UTF-8: a lead byte without its continuation, overlong forms, a surrogate, beyond
// U+10FFFF, a stray continuation byte, a byte that is never UTF-8, a cut-off sequence.
const char *const kIllFormed[] = {
    "\xC3", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x80\x80\x80",
    "\x80", "\xFF",     "\xE2\xB4"};

// A line of the test texts: its units, and with `bad` an ill-formed sequence put in its UTF-8
// before unit `badAt`.
struct Line {
    std::u16string units;
    std::string breakBytes; // "\n", "\r\n", or "" for the text's last line
    const char *bad = nullptr;
    std::size_t badAt = 0;
};

std::string Utf8Of(const Line &line) {
    if (!line.bad)
        return ToUtf8(line.units) + line.breakBytes;
    std::size_t at = std::min(line.badAt, line.units.size());
    if (at > 0 && line.units[at - 1] >= 0xD800 && line.units[at - 1] <= 0xDBFF)
        --at; // not inside a pair
    const std::u16string_view units = line.units;
    return ToUtf8(units.substr(0, at)) + line.bad + ToUtf8(units.substr(at)) + line.breakBytes;
}

// Whether the converter must take the line: well-formed, no lone CR, and in the extended sets no
// unit that may need the careful way.
bool MustTake(const Line &line, LetterSet letters) {
    if (line.bad || line.units.find(u'\r') != std::u16string::npos)
        return false;
    for (char16_t c : line.units)
        if (MayNeedCarefulWay(c, letters))
            return false;
    return true;
}

// Runs the UTF-8 converter over the lines as a caller would, converting a line it leaves the
// UTF-16 way, and holds each line it takes against the UTF-16 converter.
void ExpectSameAsUtf16(const Way &way, const std::vector<Line> &lines) {
    const Utf8LineWriter convert = Utf8LineWriterFor(way.source, way.target, way.letters);
    ASSERT_NE(convert, nullptr) << way.name;
    std::string in;
    std::vector<std::size_t> starts;
    for (const Line &line : lines) {
        starts.push_back(in.size());
        in += Utf8Of(line);
    }
    starts.push_back(in.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(in.data());
    std::string out(MaxUtf8ConvertedSize(in.size()), '\0');
    for (std::size_t k = 0; k < lines.size();) {
        const std::size_t from = starts[k];
        const Utf8Converted done =
            convert(bytes + from, in.size() - from, reinterpret_cast<unsigned char *>(out.data()));
        std::size_t written = 0, lineFeeds = 0;
        for (; k < lines.size() && starts[k + 1] <= from + done.consumed; ++k) {
            // A line taken: the bytes of what the UTF-16 way gives (which takes a lone CR
            // for a break), and its break.
            const Line &line = lines[k];
            const std::string expected =
                ToUtf8(ConvertWholeText(line.units, way.source, way.target, way.letters)) +
                line.breakBytes;
            EXPECT_EQ(out.substr(written, expected.size()), expected)
                << way.name << ", line " << k << ": " << Show(line.units);
            EXPECT_EQ(line.bad, nullptr) << way.name << ", line " << k << " is ill-formed";
            written += expected.size();
            lineFeeds += line.breakBytes.empty() ? 0 : 1;
        }
        EXPECT_EQ(done.written, written) << way.name << ", before line " << k;
        EXPECT_EQ(done.lineFeeds, lineFeeds) << way.name << ", before line " << k;
        if (k == lines.size())
            break;
        ASSERT_EQ(from + done.consumed, starts[k]) << way.name << ": stopped inside line " << k;
        EXPECT_FALSE(MustTake(lines[k], way.letters))
            << way.name << ", line " << k << " left: " << Show(lines[k].units);
        ++k; // the caller's
    }
}

std::vector<Line> LinesOf(std::u16string_view text) {
    std::vector<Line> lines;
    for (std::size_t pos = 0;;) {
        const std::size_t lf = text.find(u'\n', pos);
        Line line;
        if (lf == std::u16string_view::npos) {
            line.units = text.substr(pos);
            lines.push_back(line);
            return lines;
        }
        const bool crlf = lf > pos && text[lf - 1] == u'\r';
        line.units = text.substr(pos, lf - pos - (crlf ? 1 : 0));
        line.breakBytes = crlf ? "\r\n" : "\n";
        lines.push_back(line);
        pos = lf + 1;
    }
}

// The rules' edges, each a text of lines.
TEST(Utf8Converters, CasesOfTheRules) {
    const std::u16string_view cases[] = {
        u"", u"e", u" e ", u"tet tEt Tet tey ee eee",
        u"e\ne\r\ne",                   // the neighbours across a break are U+0000
        u"\0e\0 a\0e \0"sv,             // and U+0000 in a line is the same as the edge
        u"č čč ččč Čč ž žž Žž tc dz",   // the repeat is exact
        u"ɣeɣ ḍeḍ ḍeḌ ẓeẓ ɛeƐ ⴰeⴰ",     // two and three byte neighbours
        u"𝐀e𝐀 e𝐀 𝐀e 𝐀č 😀ž",             // beyond the BMP: two units, never equal
        u"aT DSTZopv ToT eDe Azul V O", // Kavro letters
        u"v V î Î ë Ë γ Γ ɣ Ɣ ε Σ σ Ɛ ʷ o O ß ? ⴰ x y",
        u"ê ļ č γ Ï ş ŗ ž é ţ ε ʷ ḍ ḥ l tc ɣ ṭ ṣ dz ẓ ğ Σ",
        u"ţ ç Ţ Ç ṛ ɡ ǧ ԑ Ԑ",                          // letters of the extended and Kabyle sets
        u"ee\r\n\r\ne\r\n",                            // breaks and empty lines
        u"www.example.org w.e http://a/e e:/e wee :e", // where an address may begin
        u"e\u0301 é cafe\u0301 a@b",                   // for the careful way
        u"a\rb e\re",                                  // lone CRs
        // Long runs of ASCII, with the rules at either end of sixteen bytes.
        u"abcdefghijklmn\0e\nabcdefghijklmn\0e\r\nabcdefghijklmnoe\nabcdefghijklmnoe"sv,
        u"ezzzzzzzzzzzzzzzzzzzzze\0ezzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzeDeDdeDDedDeD TeTTetteT ZezzzzzzzzzzzzzzzzzzzzzzzzeZ zzzzzzzzzzzzzzzzzzAeazzzzzzzzzzzzzzzzzzzzzzzzzzZez"sv,
        u"İeiiiiiiiiiiiiiiiiiiiiii ḍeḍḍḍḍḍḍḍḍḍḍḍḍḍḍḍḍ ɣeaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa http://a.ma www.b.ma :/ w.",
        // Each kind of address alone in a line, inside a run of sixteen bytes.
        u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa http://tamurt.ma/e aaaaaaaaaaaaaaaaa",
        u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa Www.tamurt.ma/e aaaaaaaaaaaaaaaaa",
        u"azul fellawen, aru-yi-d ɣer amaziɣ@tamurt.ma neɣ ɣer azul@tamaziɣt.example.org",
        u"iiiiiiiiiiiiiiieİ\niiiiiiieİ\niiieİ\nİeiiiiiiiiiiiiiiiiiiiiii", // İ folds to i
    };
    for (const Way &way : kWays) {
        for (std::u16string_view text : cases)
            ExpectSameAsUtf16(way, LinesOf(text));
        // Each ill-formed sequence at the start, inside and at the end of a line, and at the
        // end of the text, where a sequence may be cut off.
        for (const char *bad : kIllFormed)
            for (std::size_t at : {0, 2, 4})
                ExpectSameAsUtf16(way, {{u"ee", "\n"}, {u"ḍeḍ", "\n", bad, at}, {u"eee", ""}});
        for (const char *cut : {"\xC3", "\xE2\xB4", "\xF0\x9F\x98"})
            ExpectSameAsUtf16(way, {{u"ee", "\n"}, {u"ee", "", cut, 2}});
    }
}

// Each code point on its own and among the letters whose rules read their neighbours.
TEST(Utf8Converters, EveryCodePoint) {
    std::vector<char32_t> points;
    for (char32_t c = 0; c < 0x10000; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && c != u'\n')
            points.push_back(c);
    for (char32_t c : {0x10000, 0x1D400, 0x1F600, 0x10FFFF})
        points.push_back(c);
    std::vector<Line> lines;
    for (char32_t c : points) {
        std::u16string one =
            c < 0x10000 ? std::u16string(1, static_cast<char16_t>(c))
                        : std::u16string{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                         static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
        if (c != u'\r') // which would join the break
            lines.push_back({one, "\n"});
        lines.push_back({one + u"e" + one + one + u"č" + one + u"ž" + u"e" + one + u"eE", "\r\n"});
    }
    for (const Way &way : kWays)
        ExpectSameAsUtf16(way, lines);
}

// Random lines of Latin-ish text, some with an ill-formed byte.
TEST(Utf8Converters, RandomText) {
    const std::u16string_view alphabet = u"aeEeeitTdDzZsSoOpPvVrwWcgkl  .:/-@\0\r"
                                         u"čČžŽḍḌḥṣṭẓɛƐɣƔγΓεΣσʷîëşţçṛɡǧԑİ\u0301\u0323ⴰⵜ"sv;
    // Mostly ASCII, in long runs, as most Latin text is.
    const std::u16string_view ascii = u"aeEeeeetTtdDzZsSoOpPvVrRwWcgkl   .:/-@\0\rɣİ"sv;
    std::mt19937 rng(20270104);
    for (const Way &way : kWays) {
        std::vector<Line> lines;
        for (int n = 0; n < 4000; ++n) {
            Line line;
            const std::u16string_view letters = n % 2 ? alphabet : ascii;
            const std::size_t length = rng() % (n % 2 ? 24 : 80);
            for (std::size_t i = 0; i < length; ++i) {
                if (rng() % 40 == 0) {
                    line.units += u"😀";
                    continue;
                }
                line.units += letters[rng() % letters.size()];
            }
            if (rng() % 50 == 0)
                line.bad = kIllFormed[rng() % std::size(kIllFormed)];
            line.badAt = rng() % 80;
            line.breakBytes = rng() % 3 == 0 ? "\r\n" : "\n";
            // A CR at the end of the units would join the break's LF.
            if (!line.units.empty() && line.units.back() == u'\r')
                line.units.back() = u'x';
            lines.push_back(line);
        }
        lines.back().breakBytes.clear();
        ExpectSameAsUtf16(way, lines);
    }
}

// The samples, which are to take the fast way whole.
TEST(Utf8Converters, Samples) {
    for (const char *name : {"latin.txt", "standard-latin.txt", "kavro.txt"}) {
        std::ifstream file(std::string(LUMARET_SAMPLES_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        std::ostringstream text;
        text << file.rdbuf();
        const std::vector<Line> lines = LinesOf(lumaret::testing::FromUtf8(text.str()));
        for (const Way &way : kWays)
            ExpectSameAsUtf16(way, lines);
    }
}

} // namespace
