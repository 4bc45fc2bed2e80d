// SPDX-License-Identifier: GPL-3.0-or-later
// The losses of a conversion that keeps markup.
#include "engine/markup.h"
#include "engine/markup_p.h"

namespace lumaret::engine {

void AppendLineLossesKeepingMarkup(std::u16string_view line, ScriptKind source, ScriptKind target,
                                   LetterSet letters, std::size_t lineNumber,
                                   std::vector<LossPlace> &out) {
    const std::vector<KeptStretch> kept = FindKeptStretches(line);
    if (kept.empty()) {
        AppendLineLosses(line, source, target, letters, lineNumber, out);
        return;
    }
    std::vector<LossPlace> places;
    auto piece = [&](std::size_t begin, std::size_t end) {
        if (begin == end)
            return;
        const detail::PaddedPiece padded = detail::Pad(line, begin, end);
        places.clear();
        AppendLineLosses(padded.text, source, target, letters, lineNumber, places);
        const std::size_t shift = detail::CodePoints(line.substr(0, begin));
        const std::size_t length = detail::CodePoints(line.substr(begin, end - begin));
        for (LossPlace place : places) {
            if (place.column < padded.lead || place.column - padded.lead >= length)
                continue;
            place.column -= padded.lead;
            place.column += shift;
            out.push_back(place);
        }
    };
    std::size_t pos = 0;
    for (const KeptStretch &stretch : kept) {
        piece(pos, stretch.begin);
        pos = stretch.end;
    }
    piece(pos, line.size());
}

} // namespace lumaret::engine
