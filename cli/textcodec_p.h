// SPDX-License-Identifier: GPL-3.0-or-later
// The plain transcoding paths behind textcodec.h, for tests that compare them with the vector
// paths that the public functions choose on processors that have them.
#pragma once

#include "cli/textcodec.h"

namespace lumaret::cliio {

/// True when DecodeUtf8 and Encode take the vector paths on this processor.
[[nodiscard]] bool HaveVectorPaths() noexcept;
[[nodiscard]] DecodeResult DecodeUtf8Portable(const unsigned char *in, std::size_t size,
                                              char16_t *out, bool lossy) noexcept;
[[nodiscard]] std::size_t EncodeUtf8Portable(std::u16string_view text, unsigned char *out) noexcept;

} // namespace lumaret::cliio
