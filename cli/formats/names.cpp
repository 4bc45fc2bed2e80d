// SPDX-License-Identifier: GPL-3.0-or-later
// The names and file extensions of the formats: what a plan needs, without the parsers.
#include "cli/formats/formats.h"

#include <cctype>

namespace lumaret::formats {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

std::optional<DocumentFormat> ParseFormatName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "text")
        return DocumentFormat::Text;
    if (lower == "po")
        return DocumentFormat::Po;
    if (lower == "xliff")
        return DocumentFormat::Xliff;
    if (lower == "ts")
        return DocumentFormat::Ts;
    if (lower == "srt")
        return DocumentFormat::Srt;
    if (lower == "html")
        return DocumentFormat::Html;
    return std::nullopt;
}

DocumentFormat FormatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return DocumentFormat::Text;
    const std::string extension = Lower(path.substr(dot + 1));
    if (extension == "po" || extension == "pot")
        return DocumentFormat::Po;
    if (extension == "xlf" || extension == "xliff")
        return DocumentFormat::Xliff;
    if (extension == "ts")
        return DocumentFormat::Ts;
    if (extension == "srt")
        return DocumentFormat::Srt;
    if (extension == "html" || extension == "htm" || extension == "xhtml")
        return DocumentFormat::Html;
    return DocumentFormat::Text;
}

} // namespace lumaret::formats
