// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/LineTexts.h"

#include <algorithm>
#include <exception>
#include <future>
#include <system_error>
#include <thread>

namespace lumaret::window {

std::unique_ptr<BlockTexts> ReadBlockTexts(const QTextDocument &document) {
    auto blocks = std::make_unique<BlockTexts>();
    blocks->text = document.toRawText();
    const QStringView text = blocks->text;
    blocks->lines.reserve(static_cast<std::size_t>(document.blockCount()));
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf(QChar::ParagraphSeparator, start)) >= 0;
         start = end + 1)
        blocks->lines.push_back(text.sliced(start, end - start));
    blocks->lines.push_back(text.sliced(start));
    if (static_cast<int>(blocks->lines.size()) != document.blockCount())
        return nullptr;
    return blocks;
}

void MeasureLines(int count, const std::function<void(int first, int end)> &measure,
                  unsigned mostThreads) {
    // Fewer lines than this take less time than starting a thread.
    constexpr int kLinesPerThread = 512;
    const int threads =
        static_cast<int>(std::clamp(std::min(std::thread::hardware_concurrency(), mostThreads), 1u,
                                    static_cast<unsigned>(std::max(count / kLinesPerThread, 1))));
    if (threads == 1) {
        measure(0, count);
        return;
    }
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(threads - 1));
    const auto stretch = [&](int k) { return static_cast<int>(qint64(count) * k / threads); };
    for (int k = 1; k < threads; ++k) {
        try {
            others.push_back(std::async(std::launch::async, measure, stretch(k), stretch(k + 1)));
        } catch (const std::system_error &) {
            measure(stretch(k), stretch(k + 1)); // no thread to be had: this one does it
        }
    }
    measure(0, stretch(1));
    // Every stretch is done before an error leaves: the others read what the caller holds.
    std::exception_ptr error;
    for (std::future<void> &other : others) {
        try {
            other.get();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace lumaret::window
