// SPDX-License-Identifier: GPL-3.0-or-later
// Documents whose format says which of their bytes are human text: translation catalogues
// (gettext, XLIFF, Qt Linguist), subtitles and web pages. Only those texts are converted; every
// other byte stays where the format lets it. Their parsers (libxml2, gettext's library) make up
// the formats module, which the converter loads only for a run that converts a document
// (documentfile.h); the names of the formats are apart from it (names.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumaret::formats {

enum class DocumentFormat { Text, Po, Xliff, Ts, Srt, Html };

/// "text", "po", "xliff", "ts", "srt" or "html" (any case); std::nullopt for anything else.
[[nodiscard]] std::optional<DocumentFormat> ParseFormatName(std::string_view name);
/// The format a file name's extension stands for (.po .pot .xlf .xliff .ts .srt .html .htm
/// .xhtml); Text for any other.
[[nodiscard]] DocumentFormat FormatOfPath(std::string_view path);

/// Converts one line of human text (no LF in it; it may hold a CR), keeping its markup.
using LineConverter = std::function<std::u16string(std::u16string_view line)>;

struct DocumentOptions {
    LineConverter convert;
    /// Catalogues: each translation is made from its converted source text.
    bool poFromMsgid = false;
    /// Web pages: the root element's lang takes this value (when not empty), and its dir
    /// follows `rightToLeft`.
    std::string setLang;
    bool rightToLeft = false;
};

/// Input that is not valid in its format, at a line and a column (both from 1, the column in
/// characters).
class DocumentError : public std::runtime_error {
  public:
    DocumentError(std::size_t line, std::size_t column, const std::string &what)
        : std::runtime_error(what), line_(line), column_(column) {}
    [[nodiscard]] std::size_t Line() const noexcept { return line_; }
    [[nodiscard]] std::size_t Column() const noexcept { return column_; }

  private:
    std::size_t line_, column_;
};

/// The document converted; throws DocumentError. `bytes` is UTF-8 (a byte-order mark is kept).
[[nodiscard]] std::string ConvertDocument(DocumentFormat format, std::string_view bytes,
                                          const DocumentOptions &options);

namespace detail {
/// UTF-8 text converted line by line with options.convert; breaks stay as they are.
[[nodiscard]] std::string ConvertUtf8(std::string_view text, const DocumentOptions &options);
/// The line and column (from 1, the column in characters) of a byte offset.
[[nodiscard]] std::pair<std::size_t, std::size_t> PlaceOf(std::string_view bytes,
                                                          std::size_t offset);
std::string ConvertPo(std::string_view bytes, const DocumentOptions &options);
std::string ConvertXliffOrTs(std::string_view bytes, const DocumentOptions &options, bool ts);
std::string ConvertSrt(std::string_view bytes, const DocumentOptions &options);
std::string ConvertHtml(std::string_view bytes, const DocumentOptions &options);
} // namespace detail

} // namespace lumaret::formats
