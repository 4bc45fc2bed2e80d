// SPDX-License-Identifier: GPL-3.0-or-later
// Text encodings of files and streams: byte-order marks, UTF-8 and UTF-16 to UTF-16 code
// units and back. Plain functions over caller-owned buffers, safe to call from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lumaret::text {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE };

/// The name the command line uses for an encoding: "utf-8", "utf-16le" or "utf-16be".
[[nodiscard]] std::string_view EncodingName(TextEncoding encoding) noexcept;
/// Parses an encoding name, ignoring case and an optional hyphen ("UTF8", "utf-16le").
[[nodiscard]] std::optional<TextEncoding> ParseEncodingName(std::string_view name) noexcept;

struct ByteOrderMark {
    TextEncoding encoding;
    std::size_t length; ///< 0 when the data has no mark (UTF-8 then)
};

/// The encoding that the start of a stream announces. Without a mark the stream is UTF-8.
/// Empty when `size` bytes are too few to tell and more may follow (`atEnd` false).
[[nodiscard]] std::optional<ByteOrderMark>
DetectByteOrderMark(const unsigned char *data, std::size_t size, bool atEnd) noexcept;

/// The byte-order mark of an encoding, as written at the start of an output.
[[nodiscard]] std::string_view ByteOrderMarkBytes(TextEncoding encoding) noexcept;

/// Where a decode stopped: on success every byte was used (but an odd last byte of UTF-16).
struct DecodeResult {
    std::size_t consumed; ///< bytes read; on error, the offset of the first invalid byte
    std::size_t written;  ///< UTF-16 code units written
    bool invalid;         ///< stopped at an ill-formed sequence at in + consumed
};

/// Decodes UTF-8 into `out`, which must hold `size` units. Strict: stops at the first
/// ill-formed sequence (overlong forms, surrogates and values above U+10FFFF included).
/// Lossy: each maximal ill-formed subpart becomes one U+FFFD and decoding goes on.
[[nodiscard]] DecodeResult DecodeUtf8(const unsigned char *in, std::size_t size, char16_t *out,
                                      bool lossy) noexcept;

/// Decodes UTF-16 of the given byte order into `out`, which must hold size / 2 units. An odd
/// last byte is left unconsumed. Strict: stops at an unpaired surrogate (`consumed` is its
/// offset); lossy: writes U+FFFD for it.
[[nodiscard]] DecodeResult DecodeUtf16(const unsigned char *in, std::size_t size, bool bigEndian,
                                       char16_t *out, bool lossy) noexcept;

/// Largest number of bytes that Encode can write for `units` code units.
[[nodiscard]] constexpr std::size_t MaxEncodedSize(std::size_t units) noexcept {
    return 3 * units;
}

/// Encodes code units, writing U+FFFD for an unpaired surrogate so that the output is always
/// well-formed. `out` must hold MaxEncodedSize(text.size()) bytes; returns the bytes written.
[[nodiscard]] std::size_t Encode(TextEncoding encoding, std::u16string_view text,
                                 unsigned char *out) noexcept;

/// The first LF (U+000A) in [begin, end), or end.
[[nodiscard]] const char16_t *FindLineFeed(const char16_t *begin, const char16_t *end) noexcept;
/// The first `unit` in [begin, end), or end.
[[nodiscard]] const char16_t *FindUnit(const char16_t *begin, const char16_t *end,
                                       char16_t unit) noexcept;

/// Number of code points in [begin, end): a surrogate pair counts once.
[[nodiscard]] std::size_t CountCodePoints(const char16_t *begin, const char16_t *end) noexcept;

} // namespace lumaret::text
