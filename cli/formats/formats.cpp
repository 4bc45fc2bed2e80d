// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/formats/formats.h"
#include "text/codec.h"

#include <algorithm>

namespace lumaret::formats {
namespace {

std::u16string Decode(std::string_view text) {
    std::u16string units(text.size(), u'\0');
    const auto result = text::DecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()),
                                         text.size(), units.data(), true);
    units.resize(result.written);
    return units;
}

std::string Encode(std::u16string_view units) {
    std::string bytes(text::MaxEncodedSize(units.size()), '\0');
    bytes.resize(text::Encode(text::TextEncoding::Utf8, units,
                              reinterpret_cast<unsigned char *>(bytes.data())));
    return bytes;
}

} // namespace

namespace detail {

std::string ConvertUtf8(std::string_view text, const DocumentOptions &options) {
    const std::u16string units = Decode(text);
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t pos = 0;;) {
        const std::size_t end = std::min(units.find(u'\n', pos), units.size());
        // A line's indentation and trailing blanks are layout, which some pairs' rules for
        // runs of spaces would change: only what stands between them converts.
        const std::u16string_view line = std::u16string_view(units).substr(pos, end - pos);
        const std::size_t first = line.find_first_not_of(u" \t\r");
        if (first == std::u16string_view::npos) {
            out += line;
        } else {
            const std::size_t last = line.find_last_not_of(u" \t\r");
            out += line.substr(0, first);
            out += options.convert(line.substr(first, last + 1 - first));
            out += line.substr(last + 1);
        }
        if (end == units.size())
            break;
        out += u'\n';
        pos = end + 1;
    }
    return Encode(out);
}

std::pair<std::size_t, std::size_t> PlaceOf(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    const std::string_view before = bytes.substr(0, offset);
    const std::size_t lineStart =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            ++column;
    return {line, column};
}

} // namespace detail

std::string ConvertDocument(DocumentFormat format, std::string_view bytes,
                            const DocumentOptions &options) {
    // Every format here is read as UTF-8: an invalid byte is named before any parser sees it.
    std::u16string scratch(bytes.size(), u'\0');
    const auto decoded = text::DecodeUtf8(reinterpret_cast<const unsigned char *>(bytes.data()),
                                          bytes.size(), scratch.data(), false);
    if (decoded.invalid) {
        const auto [line, column] = detail::PlaceOf(bytes, decoded.consumed);
        throw DocumentError(line, column, "invalid UTF-8");
    }
    switch (format) {
    case DocumentFormat::Po:
        return detail::ConvertPo(bytes, options);
    case DocumentFormat::Xliff:
        return detail::ConvertXliffOrTs(bytes, options, false);
    case DocumentFormat::Ts:
        return detail::ConvertXliffOrTs(bytes, options, true);
    case DocumentFormat::Srt:
        return detail::ConvertSrt(bytes, options);
    case DocumentFormat::Html:
        return detail::ConvertHtml(bytes, options);
    case DocumentFormat::Text:
        break;
    }
    return detail::ConvertUtf8(bytes, options);
}

} // namespace lumaret::formats
