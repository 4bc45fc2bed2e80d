// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion that keeps markup over arbitrary UTF-16 (after a first byte that picks the pair and
// the letter set): the kept stretches are in order, apart and inside the line; each comes out
// byte for byte, in order; a line without any converts as without the option; and the classic
// buffer writer fits the room it promises (exactly, so the sanitizer sees a unit beyond it) and
// writes the same.
#include "engine/convert.h"
#include "engine/markup.h"
#include "fuzz/support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace lumaret::engine;
    using lumaret::fuzz::Show;
    if (size < 1)
        return 0;
    const auto source = static_cast<ScriptKind>(data[0] & 3);
    const auto target = static_cast<ScriptKind>(data[0] >> 2 & 3);
    const LetterSet letters = data[0] & 16 ? LetterSet::Extended : LetterSet::Classic;
    const std::u16string line = lumaret::fuzz::UnitsOf(data + 1, size - 1);

    const std::vector<KeptStretch> kept = FindKeptStretches(line);
    std::size_t previous = 0;
    for (const KeptStretch &stretch : kept) {
        LUMARET_FUZZ_CHECK(stretch.begin >= previous && stretch.begin < stretch.end &&
                               stretch.end <= line.size(),
                           "stretches out of order in " + Show(line));
        previous = stretch.end;
    }

    const std::u16string out = ConvertLineKeepingMarkup(line, source, target, letters);
    std::size_t at = 0;
    for (const KeptStretch &stretch : kept) {
        const std::u16string_view text =
            std::u16string_view(line).substr(stretch.begin, stretch.end - stretch.begin);
        at = out.find(text, at);
        LUMARET_FUZZ_CHECK(at != std::u16string::npos, "kept " + Show(text) + " missing from " +
                                                           Show(out) + "\ninput: " + Show(line));
        at += text.size();
    }
    if (kept.empty())
        LUMARET_FUZZ_CHECK(out == ConvertLine(line, source, target, letters),
                           "a line without markup changed: " + Show(line));

    if (letters == LetterSet::Classic && line.find_first_of(u"\r\n") == std::u16string::npos) {
        const std::size_t room = MaxKeepingMarkupLength(line.size());
        const auto buffer = std::make_unique<char16_t[]>(room);
        const char16_t *end = KeepMarkupLineWriterFor(source, target)(line, buffer.get());
        LUMARET_FUZZ_CHECK(end >= buffer.get() &&
                               static_cast<std::size_t>(end - buffer.get()) <= room &&
                               std::u16string_view(buffer.get(), end - buffer.get()) == out,
                           "the writer differs for " + Show(line));
    }
    return 0;
}
