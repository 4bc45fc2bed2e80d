// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports use to measure the lines of a large change.
#pragma once

#include "window/panes/LivePass.h"
#include "window/panes/PreparedTarget.h"

#include <QString>
#include <QStringView>
#include <QTextDocument>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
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
/// once; a large count is split among up to mostThreads threads, and the call returns when
/// all are done. measure must read only what stays unchanged meanwhile, and write only its
/// own lines.
void MeasureLines(int count, const std::function<void(int first, int end)> &measure,
                  unsigned mostThreads = 8);

/// The lines of a paste measured on threads of their own while the paste goes into the
/// source (LivePass::pasteComing), for a report that follows the pass line by line.
template <typename Line> class MeasuredAhead {
    static constexpr unsigned kAheadThreads = 2;

  public:
    /// Measures one line as the document holds it; called on other threads, so it may use
    /// its arguments only.
    using Measure = Line (*)(QStringView line, int number, const LivePass::FilledScripts &);
    struct Lines {
        QString text;                   ///< the paste, in the document's line breaks
        std::vector<QStringView> lines; ///< one per block the paste makes, into text
        std::vector<Line> measured;     ///< one per line
    };

    /// Starts measuring the lines of text under scripts; what was started before is dropped.
    void start(const QString &text, const LivePass::FilledScripts &scripts, Measure measure) {
        drop();
        m_scripts = scripts;
        try {
            m_lines = std::async(std::launch::async, [text, scripts, measure] {
                auto lines = std::make_unique<Lines>();
                lines->text = text;
                const QStringView all = lines->text;
                qsizetype start = 0;
                for (qsizetype i = 0; i < all.size(); ++i)
                    if (StartsABlock(all[i])) {
                        lines->lines.push_back(all.sliced(start, i - start));
                        start = i + 1;
                    }
                lines->lines.push_back(all.sliced(start));
                lines->measured.resize(lines->lines.size());
                // The paste and its target take about as long to go in as this takes on
                // one thread: a second one is enough, and leaves the cores to those two.
                MeasureLines(
                    static_cast<int>(lines->lines.size()),
                    [&](int first, int end) {
                        for (int i = first; i < end; ++i)
                            lines->measured[static_cast<std::size_t>(i)] =
                                measure(lines->lines[static_cast<std::size_t>(i)], i, scripts);
                    },
                    kAheadThreads);
                return lines;
            });
        } catch (const std::system_error &) {
            // No thread to be had: the report measures the lines when the pass is done.
        }
    }

    /// The lines measured, when the pass whose linesReplaced is being delivered took the
    /// target built for this very paste under the same scripts; otherwise nothing. Either
    /// way the measures are then dropped.
    [[nodiscard]] std::unique_ptr<Lines> take(const LivePass &pass) {
        if (!m_lines.valid())
            return nullptr;
        std::unique_ptr<Lines> lines;
        try {
            lines = m_lines.get();
        } catch (const std::exception &) {
            return nullptr; // out of memory or threads there: measured the usual way
        }
        const QString *adopted = pass.adoptedPaste();
        if (!adopted || pass.filled() != m_scripts || *adopted != lines->text)
            return nullptr;
        return lines;
    }

    /// Drops what is being measured: a later change of the source makes it useless.
    void drop() {
        if (m_lines.valid())
            m_lines = {}; // waits for the threads, which use only their own copies
    }

  private:
    std::future<std::unique_ptr<Lines>> m_lines;
    std::optional<LivePass::FilledScripts> m_scripts;
};

} // namespace lumaret::window
