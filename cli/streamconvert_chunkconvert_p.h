// SPDX-License-Identifier: GPL-3.0-or-later
// Converting one chunk: decode, convert each line the fastest way the conversion offers,
// encode; or, for UTF-8 by a code point map, all at once on the bytes.
#pragma once

#include "cli/streamconvert_chunk_p.h"

namespace lumaret::cliio::detail {

/// Decodes, converts and encodes one chunk, noting its lines, its notes and its first error.
void ConvertChunk(Chunk &chunk, const StreamOptions &options, Scratch &scratch);

} // namespace lumaret::cliio::detail
