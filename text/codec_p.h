// SPDX-License-Identifier: GPL-3.0-or-later
// The plain transcoding paths behind codec.h, for tests that compare them with the vector
// paths that the public functions choose on processors that have them.
#pragma once

#include "text/codec.h"

namespace lumaret::text {

namespace detail {
struct SequenceStep {
    std::size_t bytes; ///< bytes used; for bad input, the length of its maximal ill-formed subpart
    std::size_t units; ///< units written, 0 for bad input
};
/// Decodes the one UTF-8 sequence at the start of in (size > 0), as DecodeUtf8 does: the slow,
/// general case, which every bad or cut-off sequence comes to.
[[gnu::noinline]] SequenceStep DecodeOneSequence(const unsigned char *in, std::size_t size,
                                                 char16_t *out) noexcept;
} // namespace detail

/// True when DecodeUtf8 and Encode take the vector paths on this processor.
[[nodiscard]] bool HaveVectorPaths() noexcept;
[[nodiscard]] DecodeResult DecodeUtf8Portable(const unsigned char *in, std::size_t size,
                                              char16_t *out, bool lossy) noexcept;
[[nodiscard]] std::size_t EncodeUtf8Portable(std::u16string_view text, unsigned char *out) noexcept;

} // namespace lumaret::text
