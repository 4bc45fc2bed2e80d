// SPDX-License-Identifier: GPL-3.0-or-later
// The memo on large documents: writing Text (with the first paint), reading it back, one
// keystroke in the middle with its repaint, and scrolling to the end; for a right-to-left
// unwrapped pane (the aligned layout at work), a left-to-right one, and a wrapping one, and
// the bare QPlainTextEdit beneath for comparison. Sizes are MiB of UTF-8. Then pasting 1 MiB of
// lines into an empty pane, and one line of 1 M and 10 M characters without a break: pasting it
// into an empty pane and typing into its middle.
#include "controls/ScriptMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using lumaret::controls::ScriptMemo;

namespace {

enum Pane { kRightToLeftNoWrap, kLeftToRightNoWrap, kRightToLeftWrap, kBareQPlainTextEdit };

bool IsArabic(Pane pane) {
    return pane != kLeftToRightNoWrap;
}

// Lines of 3 to 27 words, and a line of 60 words every 997 lines.
QString MakeText(qsizetype utf8Bytes, bool arabic) {
    const QString word = arabic ? QStringLiteral("أزول ") : QStringLiteral("azul ");
    const qsizetype wordBytes = arabic ? 9 : 5;
    QString text;
    text.reserve(utf8Bytes);
    quint32 seed = 1;
    qsizetype bytes = 0;
    for (int line = 0; bytes < utf8Bytes; ++line) {
        seed = seed * 1103515245 + 12345;
        const int words = line % 997 == 0 ? 60 : 3 + int((seed >> 16) % 25);
        for (int w = 0; w < words; ++w)
            text += word;
        text += u'\n';
        bytes += words * wordBytes + 1;
    }
    return text;
}

std::unique_ptr<QPlainTextEdit> MakePane(Pane pane) {
    std::unique_ptr<QPlainTextEdit> edit;
    if (pane == kBareQPlainTextEdit) {
        edit = std::make_unique<QPlainTextEdit>();
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    } else {
        auto memo = std::make_unique<ScriptMemo>();
        memo->setWordWrap(pane == kRightToLeftWrap);
        memo->setRightToLeft(pane != kLeftToRightNoWrap);
        edit = std::move(memo);
    }
    edit->resize(600, 400);
    edit->show();
    QCoreApplication::processEvents();
    return edit;
}

void SetPaneText(QPlainTextEdit &pane, const QString &text) {
    if (auto *memo = qobject_cast<ScriptMemo *>(&pane))
        memo->setText(text);
    else
        pane.setPlainText(text);
}

QString PaneText(const QPlainTextEdit &pane) {
    if (auto *memo = qobject_cast<const ScriptMemo *>(&pane))
        return memo->text();
    return pane.toPlainText();
}

void BM_SetTextAndPaint(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    const QString a = MakeText(state.range(1) << 20, IsArabic(pane));
    QString b = a;
    b[b.size() - 2] = u'x'; // two texts, so that every write changes the text
    auto edit = MakePane(pane);
    bool flip = false;
    for (auto _ : state) {
        SetPaneText(*edit, flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(edit->grab());
    }
}

void BM_ReadText(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    auto edit = MakePane(pane);
    SetPaneText(*edit, MakeText(state.range(1) << 20, IsArabic(pane)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PaneText(*edit));
}

void BM_KeystrokeInTheMiddle(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    auto edit = MakePane(pane);
    SetPaneText(*edit, MakeText(state.range(1) << 20, IsArabic(pane)));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(cursor);
    (void)edit->grab();
    for (auto _ : state) {
        QTest::keyClick(edit.get(), Qt::Key_A);
        benchmark::DoNotOptimize(edit->grab());
    }
}

void BM_ScrollToEndAndBack(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    auto edit = MakePane(pane);
    SetPaneText(*edit, MakeText(state.range(1) << 20, IsArabic(pane)));
    QScrollBar *bar = edit->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        benchmark::DoNotOptimize(edit->grab());
        bar->setValue(0);
        benchmark::DoNotOptimize(edit->grab());
    }
}

// Ctrl+V into the pane, as a user pastes, with the repaint that follows.
void PasteInto(QPlainTextEdit &pane) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(&pane, &press);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_PasteIntoEmpty(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    const QString text = MakeText(state.range(1) << 20, IsArabic(pane));
    auto edit = MakePane(pane);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        PasteInto(*edit);
    }
    if (edit->document()->characterCount() != text.size() + 1)
        state.SkipWithError("the paste did not arrive");
}

// One line of words without a line break, of about `characters` UTF-16 code units.
QString MakeLongLine(qsizetype characters, bool arabic) {
    const QString word = arabic ? QStringLiteral("أزول ") : QStringLiteral("azul ");
    QString line;
    line.reserve(characters + word.size());
    while (line.size() < characters)
        line += word;
    return line;
}

qsizetype LongLineCharacters(const benchmark::State &state) {
    return qsizetype(state.range(1)) * 1000 * 1000;
}

void BM_LongLinePaste(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    const QString line = MakeLongLine(LongLineCharacters(state), IsArabic(pane));
    auto edit = MakePane(pane);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(line);
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        PasteInto(*edit);
    }
    if (edit->document()->blockCount() != 1 ||
        edit->document()->characterCount() != line.size() + 1)
        state.SkipWithError("the paste did not arrive");
}

void BM_LongLineKeystroke(benchmark::State &state) {
    const Pane pane = Pane(state.range(0));
    auto edit = MakePane(pane);
    SetPaneText(*edit, MakeLongLine(LongLineCharacters(state), IsArabic(pane)));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(cursor);
    (void)edit->grab();
    for (auto _ : state) {
        QTest::keyClick(edit.get(), Qt::Key_A);
        benchmark::DoNotOptimize(edit->grab());
    }
}

void Panes(benchmark::internal::Benchmark *b) {
    b->ArgNames({"pane", "MiB"});
    for (int pane : {kRightToLeftNoWrap, kLeftToRightNoWrap, kRightToLeftWrap, kBareQPlainTextEdit})
        for (int mib : {1, 8})
            b->Args({pane, mib});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SetTextAndPaint)->Apply(Panes);
BENCHMARK(BM_ReadText)->Apply(Panes);
BENCHMARK(BM_KeystrokeInTheMiddle)->Apply(Panes);
BENCHMARK(BM_ScrollToEndAndBack)->Apply(Panes);

void PastePanes(benchmark::internal::Benchmark *b) {
    b->ArgNames({"pane", "MiB"});
    for (int pane : {kRightToLeftNoWrap, kLeftToRightNoWrap, kRightToLeftWrap, kBareQPlainTextEdit})
        b->Args({pane, 1});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PasteIntoEmpty)->Apply(PastePanes);

// A few iterations: on one line of 10 M characters every step lays out the whole line.
void LongLinePanes(benchmark::internal::Benchmark *b) {
    b->ArgNames({"pane", "Mchars"});
    for (int pane : {kRightToLeftNoWrap, kLeftToRightNoWrap, kRightToLeftWrap, kBareQPlainTextEdit})
        for (int millions : {1, 10})
            b->Args({pane, millions});
    b->Unit(benchmark::kMillisecond);
    b->Iterations(3);
}
BENCHMARK(BM_LongLinePaste)->Apply(LongLinePanes);
BENCHMARK(BM_LongLineKeystroke)->Apply(LongLinePanes);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
