// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports use to measure the lines of a large change.
#pragma once

#include <QString>
#include <QStringView>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <vector>

namespace lumaret::window {

/// The texts of all blocks of a document, read at once: read block by block, each line's
/// text walks the document's pieces anew.
struct BlockTexts {
    QString text;                   ///< the blocks joined by U+2029
    std::vector<QStringView> lines; ///< one per block, into text
};

/// Null when the text does not split into as many lines as the document has blocks.
[[nodiscard]] std::unique_ptr<BlockTexts> ReadBlockTexts(const QTextDocument &document);

/// Calls measure(first, end) for stretches of the lines [0, count) that together cover them
/// once; a large count is split among threads, and the call returns when all are done.
/// measure must read only what stays unchanged meanwhile, and write only its own lines.
void MeasureLines(int count, const std::function<void(int first, int end)> &measure);

} // namespace lumaret::window
