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
    /// Measures one line as the document holds it, with its conversion as the target's
    /// document holds it (empty when not asked for); called on other threads, so it may use
    /// its arguments only.
    using Measure = Line (*)(QStringView source, QStringView target, int number,
                             const LivePass::FilledScripts &);
    struct Lines {
        QString text;               ///< the paste, in the document's line breaks
        std::vector<Line> measured; ///< one per block the paste makes
    };

    /// Starts measuring the lines of text under scripts, with their conversion when
    /// converted is valid; what was started before is dropped.
    void start(const QString &text, const LivePass::FilledScripts &scripts, Measure measure,
               std::shared_future<TargetText> converted = {}) {
        drop();
        m_scripts = scripts;
        try {
            m_lines = std::async(std::launch::async, [text, scripts, measure, converted] {
                return measureLines(text, scripts, measure, converted);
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
        if (!lines || !adopted || pass.filled() != m_scripts || *adopted != lines->text)
            return nullptr;
        return lines;
    }

    /// Drops what is being measured: a later change of the source makes it useless.
    void drop() {
        if (m_lines.valid())
            m_lines = {}; // waits for the threads, which use only their own copies
    }

  private:
    // The lines of text split as the document splits them.
    static std::vector<QStringView> split(QStringView text, bool (*breaks)(QChar)) {
        std::vector<QStringView> lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (breaks(text[i])) {
                lines.push_back(text.sliced(start, i - start));
                start = i + 1;
            }
        lines.push_back(text.sliced(start));
        return lines;
    }

    static std::unique_ptr<Lines> measureLines(const QString &text,
                                               const LivePass::FilledScripts &scripts,
                                               Measure measure,
                                               const std::shared_future<TargetText> &converted) {
        auto lines = std::make_unique<Lines>();
        lines->text = text;
        const std::vector<QStringView> sources = split(lines->text, &StartsABlock);
        // The target's pieces each end just after a break, the last one excepted.
        TargetText pieces;
        std::vector<QStringView> targets;
        if (converted.valid()) {
            pieces = converted.get();
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                std::vector<QStringView> own =
                    split(pieces[k], [](QChar c) { return c == QChar::ParagraphSeparator; });
                if (k + 1 < pieces.size())
                    own.pop_back(); // the empty rest after the piece's last break
                targets.insert(targets.end(), own.begin(), own.end());
            }
            if (targets.size() != sources.size())
                return nullptr; // no target built, or not line for line
        }
        lines->measured.resize(sources.size());
        // The paste and its target take about as long to go in as this takes on one
        // thread: a second one is enough, and leaves the cores to those two.
        MeasureLines(
            static_cast<int>(sources.size()),
            [&](int first, int end) {
                for (int i = first; i < end; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    lines->measured[at] = measure(
                        sources[at], targets.empty() ? QStringView() : targets[at], i, scripts);
                }
            },
            kAheadThreads);
        return lines;
    }

    std::future<std::unique_ptr<Lines>> m_lines;
    std::optional<LivePass::FilledScripts> m_scripts;
};

} // namespace lumaret::window
