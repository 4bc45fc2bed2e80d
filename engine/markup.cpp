// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion around the kept stretches.
#include "engine/markup.h"
#include "engine/markup_p.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace lumaret::engine {
using detail::Pad;
using detail::PaddedPiece;
namespace {

// The conversion of a piece: of its padded form with the added spaces taken off again, or,
// where a converter did not give them back as spaces, of the piece alone.
void AppendConverted(std::u16string &out, std::u16string_view line, std::size_t begin,
                     std::size_t end,
                     const std::function<std::u16string(std::u16string_view)> &convert) {
    if (begin == end)
        return;
    const PaddedPiece piece = Pad(line, begin, end);
    const std::u16string converted = convert(piece.text);
    // The stand-ins come back as they went in where the piece's conversion stops short of them.
    const std::u16string_view padded = piece.text, view = converted;
    if (view.size() >= piece.lead + piece.trail &&
        view.substr(0, piece.lead) == padded.substr(0, piece.lead) &&
        view.substr(view.size() - piece.trail) == padded.substr(padded.size() - piece.trail)) {
        out.append(view.substr(piece.lead, view.size() - piece.lead - piece.trail));
        return;
    }
    out += convert(line.substr(begin, end - begin));
}

template <unsigned S, unsigned T>
char16_t *KeepingMarkupTo(std::u16string_view line, char16_t *out) {
    constexpr auto source = static_cast<ScriptKind>(S), target = static_cast<ScriptKind>(T);
    const LineWriter plain = LineWriterFor(source, target);
    const std::vector<KeptStretch> kept = FindKeptStretches(line);
    if (kept.empty())
        return plain(line, out);
    const std::u16string converted = ConvertAroundStretches(
        line, kept, [&](std::u16string_view text) { return ConvertLine(text, source, target); });
    return std::copy(converted.begin(), converted.end(), out);
}

template <unsigned... I>
constexpr std::array<LineWriter, 16> MakeWriters(std::integer_sequence<unsigned, I...>) {
    return {&KeepingMarkupTo<I / 4, I % 4>...};
}
constexpr std::array<LineWriter, 16> kKeepingMarkupWriters =
    MakeWriters(std::make_integer_sequence<unsigned, 16>());

} // namespace

std::u16string
ConvertAroundStretches(std::u16string_view line, std::span<const KeptStretch> kept,
                       const std::function<std::u16string(std::u16string_view)> &convert) {
    if (kept.empty())
        return convert(line);
    std::u16string out;
    out.reserve(line.size() * 2);
    std::size_t pos = 0;
    for (const KeptStretch &stretch : kept) {
        AppendConverted(out, line, pos, stretch.begin, convert);
        out.append(line.substr(stretch.begin, stretch.end - stretch.begin));
        pos = stretch.end;
    }
    AppendConverted(out, line, pos, line.size(), convert);
    return out;
}

std::u16string ConvertLineKeepingMarkup(std::u16string_view line, ScriptKind source,
                                        ScriptKind target, LetterSet letters) {
    const std::vector<KeptStretch> kept = FindKeptStretches(line);
    if (kept.empty())
        return ConvertLine(line, source, target, letters);
    return ConvertAroundStretches(line, kept, [&](std::u16string_view text) {
        return ConvertLine(text, source, target, letters);
    });
}

std::u16string ConvertWholeTextKeepingMarkup(std::u16string_view text, ScriptKind source,
                                             ScriptKind target, LetterSet letters) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of(u"\r\n", pos), text.size());
        result += ConvertLineKeepingMarkup(text.substr(pos, end - pos), source, target, letters);
        if (end == text.size())
            break;
        const std::size_t breakLength = text.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        // As in ConvertWholeText: a lone CR before a line that converted to nothing and a lone
        // LF would make one CR LF of two breaks.
        if (text[end] == u'\n' && !result.empty() && result.back() == u'\r')
            result += u'\n';
        result += text.substr(end, breakLength);
        pos = end + breakLength;
    }
    return result;
}

bool MayKeepNonAscii(const unsigned char *utf8, std::size_t size) noexcept {
    return std::memchr(utf8, '<', size) != nullptr || std::memchr(utf8, '{', size) != nullptr;
}

std::size_t MaxKeepingMarkupLength(std::size_t units) noexcept {
    // Each piece between stretches converts with a space on either side.
    return MaxConvertedLength(4 * units + 2);
}

LineWriter KeepMarkupLineWriterFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? LineWriterFor(source, target) : kKeepingMarkupWriters[s * 4 + t];
}

} // namespace lumaret::engine
