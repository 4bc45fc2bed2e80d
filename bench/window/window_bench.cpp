// SPDX-License-Identifier: GPL-3.0-or-later
// The live pass in the real main window, offscreen. For each keystroke it times
//   (a) the key event into a lone pane of the memo class holding the source's text, with the
//       repaint that follows, and
//   (b) the same key event into sourcePane, until the target is up to date and both panes
//       have repainted;
// for one letter typed at the end and in the middle of the text and for a line break, in
// sources of 1 KiB, 1 MiB and 8 MiB (UTF-16) of Latin and of Arabic converted to Tifinagh.
// It also times pasting 1 MiB into an empty lone pane and into the empty source, against
// setPlainText of the converted 1 MiB into a lone pane. And one line of 1 M and 10 M characters
// without a break (the sample's lines joined by spaces): pasting it into an empty pane, and a
// letter typed into its middle, each in a bare QPlainTextEdit, a lone pane and the window.
// A summary of medians, worst cases and ratios follows the table; --benchmark_repetitions=N
// pools N runs of each case.
// Every eighth line of the sources holds a letter that does not convert, so the status line
// under the panes and the marks in the source are at work throughout.
#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "engine/convert.h"
#include "window/app/MainWindow.h"
#include "window/files/DocumentFiles.h"
#include "window/input/CharacterPalette.h"
#include "window/look/FlatButton.h"
#include "window/panes/ScriptSettings.h"
#include "window/panes/Utf16.h"
#include "window/report/LossReport.h"
#include "window/report/StatusLine.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using lumaret::controls::ScriptMemo;
using lumaret::window::MainWindow;

constexpr int kKeystrokes = 100;
constexpr int kPastes = 10;

enum class Edit { End, Middle, LineBreak };
const char *const kEditNames[] = {"end", "middle", "line break"};

using lumaret::window::FlatButton;

struct Script {
    const char *name;
    const char *sample;
    QString letter; // what the user types
    QString lost;   // a letter that the conversion leaves unconverted or drops
    FlatButton *(MainWindow::*button)() const;
};
const Script kScripts[] = {
    {"Latin", "latin.txt", QStringLiteral("a"), QStringLiteral(" o"),
     &MainWindow::sourceLatinButton},
    {"Arabic", "arabic.txt", QStringLiteral("ب"), QStringLiteral(" ڭ"),
     &MainWindow::sourceArabicButton},
};

struct Size {
    const char *name;
    qsizetype bytes; // UTF-16
};
const Size kSizes[] = {{"1 KiB", 1 << 10}, {"1 MiB", 1 << 20}, {"8 MiB", 8 << 20}};

// The sample's lines repeated to the size, joined by line breaks.
QString Corpus(const Script &script, qsizetype bytes) {
    QFile file(QStringLiteral(LUMARET_SAMPLES_DIR "/") + QLatin1StringView(script.sample));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QString text;
    text.reserve(bytes / 2 + 200);
    for (qsizetype i = 0; text.size() * 2 < bytes; ++i)
        text += lines[i % lines.size()] + (i % 8 == 0 ? script.lost : QString()) + u'\n';
    text.truncate(bytes / 2);
    return text;
}

// Counts the paints of a widget, to prove every timed step repainted.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Delivers every pending repaint now.
void Repaint() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void SendKey(QWidget *widget, Edit edit, const QString &letter) {
    const bool lineBreak = edit == Edit::LineBreak;
    const int key = lineBreak ? Qt::Key_Return : Qt::Key_unknown;
    const QString text = lineBreak ? QStringLiteral("\r") : letter;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void PlaceCaret(ScriptMemo *memo, Edit edit) {
    QTextCursor cursor = memo->textCursor();
    if (edit == Edit::Middle) {
        const QTextBlock block =
            memo->document()->findBlockByNumber(memo->document()->blockCount() / 2);
        cursor.setPosition(block.position() + block.length() / 2);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    memo->setTextCursor(cursor);
}

// The window and the lone pane for one source text; kept while its cases run.
struct Scene {
    const Script *script = nullptr;
    const Size *size = nullptr;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ScriptMemo> pane;

    static Scene &For(const Script &script, const Size &size);
};
Scene gScene;

Scene &Scene::For(const Script &script, const Size &size) {
    Scene &scene = gScene;
    {
        if (scene.script != &script || scene.size != &size) {
            scene = Scene();
            scene.script = &script;
            scene.size = &size;
            scene.window = std::make_unique<MainWindow>();
            scene.window->show();
            FlatButton *button = std::invoke(script.button, *scene.window);
            if (!button->isOn())
                button->click();
            const QString text = Corpus(script, size.bytes);
            scene.window->sourcePane()->setText(text);
            scene.window->sourcePane()->setFocus();

            scene.pane = std::make_unique<ScriptMemo>();
            ScriptMemo *source = scene.window->sourcePane();
            scene.pane->setWordWrap(source->wordWrap());
            scene.pane->setRightToLeft(source->rightToLeft());
            scene.pane->setFont(source->font());
            scene.pane->setFrameShape(source->frameShape());
            scene.pane->setHorizontalScrollBarPolicy(source->horizontalScrollBarPolicy());
            scene.pane->setVerticalScrollBarPolicy(source->verticalScrollBarPolicy());
            scene.pane->resize(source->size());
            scene.pane->setText(text);
            scene.pane->show();
            Repaint();
        }
    }
    return scene;
}

struct Samples {
    std::vector<double> bare, live;
};
std::map<std::string, Samples> gKeystrokes; // by case name

std::string CaseName(const Script &script, const Size &size, Edit edit) {
    return std::string(script.name) + " to Tifinagh, " + size.name + ", " +
           kEditNames[static_cast<int>(edit)];
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Worst(const std::vector<double> &v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void Keystroke(benchmark::State &state, const Script *script, const Size *size, Edit edit,
               bool inWindow) {
    Scene &scene = Scene::For(*script, *size);
    ScriptMemo *memo = inWindow ? scene.window->sourcePane() : scene.pane.get();
    PlaceCaret(memo, edit);
    Repaint();
    PaintCounter memoPaints(memo->viewport());
    PaintCounter targetPaints(scene.window->targetPane()->viewport());
    std::vector<double> &samples = inWindow ? gKeystrokes[CaseName(*script, *size, edit)].live
                                            : gKeystrokes[CaseName(*script, *size, edit)].bare;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        SendKey(memo, edit, script->letter);
        Repaint();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    if (memoPaints.count < kKeystrokes || (inWindow && targetPaints.count < kKeystrokes))
        state.SkipWithError("a keystroke went without its repaint");
    state.counters["median_ms"] = Median(samples);
    state.counters["worst_ms"] = Worst(samples);
}

// Pasting 1 MiB into an empty pane: (a) a lone pane, (b) sourcePane with its pass; and (c)
// setPlainText of the converted 1 MiB into a lone pane like the target, which is what
// rebuilding the whole target on a paste would cost.
enum class PasteKind { LonePaste, WindowPaste, LoneWrite };

struct PasteSamples {
    std::vector<double> lone, window, write;
};
std::map<std::string, PasteSamples> gPastes;

void Paste(benchmark::State &state, const Script *script, PasteKind kind) {
    Scene &scene = Scene::For(*script, kSizes[0]);
    const QString text = Corpus(*script, 1 << 20);
    PasteSamples &all = gPastes[std::string(script->name) + " to Tifinagh, 1 MiB"];
    std::vector<double> &samples = kind == PasteKind::LonePaste     ? all.lone
                                   : kind == PasteKind::WindowPaste ? all.window
                                                                    : all.write;
    ScriptMemo *source = scene.window->sourcePane();
    ScriptMemo *like = kind == PasteKind::LoneWrite ? scene.window->targetPane() : source;
    ScriptMemo lone;
    lone.setWordWrap(like->wordWrap());
    lone.setRightToLeft(like->rightToLeft());
    lone.setFont(like->font());
    lone.setFrameShape(like->frameShape());
    lone.resize(like->size());
    lone.show();
    ScriptMemo *pasteInto = kind == PasteKind::WindowPaste ? source : &lone;
    QString converted;
    if (kind == PasteKind::LoneWrite) {
        const QString crlf = QString(text).replace(u'\n', QStringLiteral("\r\n"));
        converted = QString::fromStdU16String(lumaret::engine::ConvertWholeText(
            lumaret::window::Utf16(crlf), scene.window->sourceScript(),
            scene.window->targetScript()));
        converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    } else {
        QGuiApplication::clipboard()->setText(text);
    }
    QElapsedTimer timer;
    for (auto _ : state) {
        source->setText(QString());
        lone.clear();
        pasteInto->setFocus();
        Repaint();
        timer.start();
        if (kind == PasteKind::LoneWrite) {
            lone.setPlainText(converted);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(pasteInto, &press);
        }
        Repaint();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    if (pasteInto->document()->characterCount() < text.size() / 2 ||
        (kind == PasteKind::WindowPaste &&
         scene.window->targetPane()->document()->characterCount() < text.size() / 2))
        state.SkipWithError("the paste did not arrive");
    state.counters["median_ms"] = Median(samples);
}

// One line without a break, in (a) a bare QPlainTextEdit set up like sourcePane, (b) a lone
// pane of the memo class and (c) sourcePane with its pass.
enum class LongPane { Bare, Lone, Window };
const char *const kLongPaneNames[] = {"bare QPlainTextEdit", "lone pane", "window"};
constexpr int kLongLineSteps = 3;

struct LongLineSamples {
    std::vector<double> paste[3], keystroke[3];
};
std::map<std::string, LongLineSamples> gLongLines; // by script and length

QString LongLine(const Script &script, qsizetype characters) {
    QString line = Corpus(script, 2 * characters + 400);
    line.replace(u'\n', u' ');
    line.truncate(characters);
    return line;
}

void LongLineStep(benchmark::State &state, const Script *script, int millions, LongPane kind,
                  bool paste) {
    Scene &scene = Scene::For(*script, kSizes[0]);
    const QString line = LongLine(*script, qsizetype(millions) * 1000 * 1000);
    ScriptMemo *source = scene.window->sourcePane();
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setFont(source->font());
    bare.setFrameShape(source->frameShape());
    bare.resize(source->size());
    bare.show();
    QPlainTextEdit *edit = kind == LongPane::Bare   ? &bare
                           : kind == LongPane::Lone ? scene.pane.get()
                                                    : source;
    source->setText(QString());
    scene.pane->setText(QString());
    LongLineSamples &all =
        gLongLines[std::string(script->name) + " to Tifinagh, " + std::to_string(millions) + " M"];
    std::vector<double> &samples =
        paste ? all.paste[static_cast<int>(kind)] : all.keystroke[static_cast<int>(kind)];
    if (paste) {
        QGuiApplication::clipboard()->setText(line);
    } else {
        edit->setPlainText(line);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(int(line.size() / 2));
        edit->setTextCursor(cursor);
    }
    edit->setFocus();
    Repaint();
    QElapsedTimer timer;
    for (auto _ : state) {
        if (paste) {
            edit->clear();
            Repaint();
        }
        timer.start();
        if (paste) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(edit, &press);
        } else {
            SendKey(edit, Edit::Middle, script->letter);
        }
        Repaint();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    const int expected = int(line.size()) + (paste ? 0 : kLongLineSteps);
    if (edit->document()->blockCount() != 1 || edit->document()->characterCount() != expected + 1 ||
        (kind == LongPane::Window && scene.window->targetPane()->document()->blockCount() != 1))
        state.SkipWithError("the line did not arrive whole");
    state.counters["median_ms"] = Median(samples);
    source->setText(QString());
    scene.pane->setText(QString());
}

void Register() {
    for (const Script &script : kScripts) {
        for (const Size &size : kSizes) {
            for (const Edit edit : {Edit::End, Edit::Middle, Edit::LineBreak}) {
                for (const bool inWindow : {false, true}) {
                    const std::string name = std::string("Keystroke/") + script.name + "/" +
                                             size.name + "/" + kEditNames[static_cast<int>(edit)] +
                                             (inWindow ? "/window" : "/lone pane");
                    benchmark::RegisterBenchmark(name.c_str(), Keystroke, &script, &size, edit,
                                                 inWindow)
                        ->UseManualTime()
                        ->Iterations(kKeystrokes)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
        for (const PasteKind kind :
             {PasteKind::LonePaste, PasteKind::WindowPaste, PasteKind::LoneWrite}) {
            const char *const kinds[] = {"/paste into lone pane", "/paste into window",
                                         "/setPlainText of the conversion"};
            const std::string name =
                std::string("Paste1MiB/") + script.name + kinds[static_cast<int>(kind)];
            benchmark::RegisterBenchmark(name.c_str(), Paste, &script, kind)
                ->UseManualTime()
                ->Iterations(kPastes)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Both scripts at 1 M characters; at 10 M, where each step takes seconds, Latin alone.
    for (const auto &[script, millions] :
         {std::pair{&kScripts[0], 1}, std::pair{&kScripts[1], 1}, std::pair{&kScripts[0], 10}}) {
        for (const bool paste : {true, false}) {
            for (const LongPane kind : {LongPane::Bare, LongPane::Lone, LongPane::Window}) {
                const std::string name = std::string("LongLine/") + script->name + "/" +
                                         std::to_string(millions) + " M/" +
                                         (paste ? "paste into " : "keystroke in ") +
                                         kLongPaneNames[static_cast<int>(kind)];
                benchmark::RegisterBenchmark(name.c_str(), LongLineStep, script, millions, kind,
                                             paste)
                    ->UseManualTime()
                    ->Iterations(kLongLineSteps)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

void PrintSummary() {
    const std::size_t keystrokes =
        gKeystrokes.empty() ? 0 : gKeystrokes.begin()->second.live.size();
    std::printf("\nKeystrokes (%zu each; ms): (a) lone pane, (b) window with its pass\n",
                keystrokes);
    std::printf("%-38s %9s %9s %9s %9s %7s\n", "case", "a median", "a worst", "b median", "b worst",
                "b/a");
    for (const auto &[name, s] : gKeystrokes) {
        const double ratio = Median(s.live) / Median(s.bare);
        std::printf("%-38s %9.3f %9.3f %9.3f %9.3f %7.2f\n", name.c_str(), Median(s.bare),
                    Worst(s.bare), Median(s.live), Worst(s.live), ratio);
    }
    std::printf("Goals: b/a at most 2.5 at 1 MiB and 8 MiB; the worst b at 1 MiB under 16 ms.\n");
    const std::size_t pastes = gPastes.empty() ? 0 : gPastes.begin()->second.window.size();
    std::printf("\nPaste of 1 MiB into an empty pane (%zu each; medians in ms): (a) lone pane,\n"
                "(b) window with its pass, (c) setPlainText of the conversion into a lone pane\n",
                pastes);
    std::printf("%-30s %8s %8s %8s %8s %8s\n", "case", "a", "b", "c", "(b-a)/c", "b/c");
    for (const auto &[name, s] : gPastes) {
        const double a = Median(s.lone), b = Median(s.window), c = Median(s.write);
        std::printf("%-30s %8.2f %8.2f %8.2f %8.2f %8.2f\n", name.c_str(), a, b, c, (b - a) / c,
                    b / c);
    }
    std::printf("Goal: the paste at most 1.5 times the setPlainText.\n");
    std::printf(
        "\nOne line without a break (%d steps each; medians in ms): (a) bare QPlainTextEdit,\n"
        "(b) lone pane, (c) window with its pass\n",
        kLongLineSteps);
    std::printf("%-30s %10s %10s %10s %7s %7s\n", "case", "a", "b", "c", "b/a", "c/a");
    for (const auto &[name, s] : gLongLines) {
        for (const bool paste : {true, false}) {
            const std::vector<double> *v = paste ? s.paste : s.keystroke;
            const double a = Median(v[0]), b = Median(v[1]), c = Median(v[2]);
            const std::string row = name + (paste ? ", paste" : ", keystroke");
            std::printf("%-30s %10.1f %10.1f %10.1f %7.2f %7.2f\n", row.c_str(), a, b, c, b / a,
                        c / a);
        }
    }
    std::printf("Goals: c/a at most 2.5 for the paste and for the keystroke.\n");
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lumaret::window::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene = Scene();
    PrintSummary();
    return 0;
}
