// SPDX-License-Identifier: GPL-3.0-or-later
// The live pass on a pair of panes of its own: after every kind of edit of the source the
// target equals the whole-text pass of the source, although a keystroke replaces only the
// lines it touched, and the pass tells which lines those were.
#include "WindowFixture.h"

#include "window/panes/LivePass.h"
#include "window/panes/Utf16.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <ostream>
#include <random>

namespace lumaret::window::testing {
namespace {

using controls::ScriptMemo;
using engine::ScriptKind;

// Two panes side by side, the target following the source through a LivePass as the main
// window's do.
class LivePassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto *row = new QHBoxLayout(&Host);
        Source = new ScriptMemo(&Host);
        Target = new ScriptMemo(&Host);
        for (ScriptMemo *memo : {Source, Target}) {
            memo->setWordWrap(false);
            row->addWidget(memo);
        }
        Pass = std::make_unique<LivePass>(*Source, *Target);
        QObject::connect(Source, &ScriptMemo::changed, Pass.get(), [this] {
            if (!Paused)
                run();
        });
        Host.resize(727, 400);
        Host.show();
        Source->setFocus();
    }

    void TearDown() override { Pass.reset(); }

    void run() { Pass->run(*Source, sourceScript, targetScript); }

    void setScripts(ScriptKind source, ScriptKind target) {
        sourceScript = source;
        targetScript = target;
        run();
    }

    [[nodiscard]] QString Expected() const {
        return ToQString(
            engine::ConvertWholeText(Utf16(Source->text()), sourceScript, targetScript));
    }

    QWidget Host;
    ScriptMemo *Source = nullptr;
    ScriptMemo *Target = nullptr;
    std::unique_ptr<LivePass> Pass;
    ScriptKind sourceScript = ScriptKind::skLatin;
    ScriptKind targetScript = ScriptKind::skTifinagh;
    bool Paused = false; // the source's changes run no pass
};

QString Lines(int count, const QString &pattern) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << pattern.arg(i);
    return lines.join("\r\n");
}

// Lines of the target outside an edit keep their blocks: a full rebuild would lose the
// marks set on them.
TEST_F(LivePassTest, KeystrokeReplacesOnlyTheLinesItTouches) {
    Source->setText(Lines(50, QStringLiteral("azul %1 fellawen")));
    QTextDocument *target = Target->document();
    target->findBlockByNumber(10).setUserState(10);
    target->findBlockByNumber(40).setUserState(40);
    target->findBlockByNumber(25).setUserState(25);

    Source->setSelectionStart(Source->lineIndex(25) + 4);
    Type(Source, "ɣ");
    EXPECT_EQ(target->findBlockByNumber(10).userState(), 10);
    EXPECT_EQ(target->findBlockByNumber(40).userState(), 40);
    EXPECT_EQ(Target->text(), Expected());

    Press(Source, Qt::Key_Return);
    EXPECT_EQ(target->findBlockByNumber(10).userState(), 10);
    EXPECT_EQ(target->findBlockByNumber(41).userState(), 40);
    EXPECT_EQ(Target->text(), Expected());
}

// Edits made while the source raises no change event all reach the next pass.
TEST_F(LivePassTest, PassCatchesEveryEditSinceTheLastOne) {
    Source->setText(Lines(30, QStringLiteral("line %1 azul")));
    {
        const QSignalBlocker quiet(Source);
        QTextCursor cursor(Source->document());
        cursor.setPosition(Source->document()->findBlockByNumber(20).position());
        cursor.insertText(QStringLiteral("ɣ\nṭ"));
        cursor.setPosition(Source->document()->findBlockByNumber(3).position() + 2);
        cursor.insertText(QStringLiteral("ḍ"));
        cursor.setPosition(Source->document()->findBlockByNumber(10).position());
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        cursor.removeSelectedText();
    }
    ASSERT_NE(Target->text(), Expected());
    run();
    EXPECT_EQ(Target->text(), Expected());
}

// A pass over another memo fills the target with that memo's conversion; the next pass over
// the source converts the source again instead of taking the target for its conversion, and
// only then does the pass say which scripts the target holds.
TEST_F(LivePassTest, PassOverAnotherMemoIsNotTakenForTheSources) {
    Source->setText(QStringLiteral("azul"));
    ASSERT_TRUE(Pass->currentScripts());
    ScriptMemo other;
    other.setText(QStringLiteral("tamaziɣt"));
    Pass->run(other, sourceScript, targetScript);
    EXPECT_EQ(Target->text(), QStringLiteral("ⵜⴰⵎⴰⵣⵉⵖⵜ"));
    EXPECT_FALSE(Pass->currentScripts());
    run();
    EXPECT_EQ(Target->text(), Expected());
    EXPECT_EQ(Pass->currentScripts(),
              (LivePass::FilledScripts{sourceScript, targetScript, engine::LetterSet::Classic}));
}

// The pass vouches for the target only while it holds the source's conversion.
TEST_F(LivePassTest, CurrentScriptsOnlyWhileTheTargetHoldsTheConversion) {
    EXPECT_FALSE(Pass->currentScripts());
    Source->setText(QStringLiteral("azul"));
    EXPECT_EQ(Pass->currentScripts(),
              (LivePass::FilledScripts{sourceScript, targetScript, engine::LetterSet::Classic}));
    {
        const QSignalBlocker quiet(Source);
        QTextCursor(Source->document()).insertText(QStringLiteral("a"));
    }
    EXPECT_FALSE(Pass->currentScripts()); // the edit waits for its pass
    run();
    EXPECT_TRUE(Pass->currentScripts());
    Type(Target, QStringLiteral("x"));
    EXPECT_FALSE(Pass->currentScripts());
}

struct Replacement {
    int first;
    int oldCount;
    int newCount;
    friend bool operator==(const Replacement &, const Replacement &) = default;
};

void PrintTo(const Replacement &r, std::ostream *os) {
    *os << "lines " << r.first << " (" << r.oldCount << " old, " << r.newCount << " new)";
}

// What a listener that keeps something per line is told: which lines changed, and how many
// stood there before.
TEST_F(LivePassTest, ReportsTheLinesItReplaced) {
    Source->setText(Lines(50, QStringLiteral("azul %1")));
    QSignalSpy spy(Pass.get(), &LivePass::linesReplaced);
    const auto next = [&spy] {
        EXPECT_EQ(spy.size(), 1);
        const QList<QVariant> args = spy.isEmpty() ? QList<QVariant>{0, 0, 0} : spy.takeFirst();
        spy.clear();
        return Replacement{args[0].toInt(), args[1].toInt(), args[2].toInt()};
    };

    Source->setSelectionStart(Source->lineIndex(25) + 2);
    Type(Source, "ɣ");
    EXPECT_EQ(next(), (Replacement{25, 1, 1}));
    Press(Source, Qt::Key_Return);
    EXPECT_EQ(next(), (Replacement{25, 1, 2}));
    Source->setSelectionStart(Source->lineIndex(3) + 1);
    Source->setSelectionLength(Source->lineIndex(6) - Source->lineIndex(3));
    Source->setSelectedText(QStringLiteral("s"));
    EXPECT_EQ(next(), (Replacement{3, 4, 1}));
    setScripts(ScriptKind::skLatin, ScriptKind::skArabic);
    EXPECT_EQ(next(), (Replacement{0, 48, 48}));
    run(); // nothing changed: nothing to report
    EXPECT_TRUE(spy.isEmpty());
}

// Far more than a paste needs for its target to be built beside it.
QString LargePaste() {
    static const char *const kBreaks[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    QString text;
    // U+2029, U+FDD0 and U+FDD1 are text, which the document must not take for breaks.
    for (int i = 0; text.size() < 100 * 1000; ++i)
        text += QStringLiteral("azul %1 ɣer\u2028ḍ\u2029fel\uFDD0law\uFDD1en").arg(i) +
                QString::fromUtf8(kBreaks[i % 4]);
    return text;
}

void Paste(ScriptMemo *memo, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    Press(memo, Qt::Key_V, Qt::ControlModifier);
}

// A large paste over the whole source gets its target document built on another thread,
// which then takes the old one's place: the target is the whole pass all the same, through
// undo and redo, and typing into it afterwards is noticed.
TEST_F(LivePassTest, LargePasteOverTheWholeSourceTakesATargetBuiltBesideIt) {
    Source->setText(Lines(20, QStringLiteral("azul %1")));
    const QTextDocument *before = Target->document();
    QSignalSpy spy(Pass.get(), &LivePass::linesReplaced);
    Source->selectAll();
    Paste(Source, LargePaste());
    ASSERT_NE(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());
    EXPECT_EQ(Target->document()->blockCount(), Source->document()->blockCount());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 0);
    EXPECT_EQ(spy[0][1].toInt(), 20);
    EXPECT_EQ(spy[0][2].toInt(), Source->document()->blockCount());
    EXPECT_EQ(Target->textCursor().position(), Target->document()->characterCount() - 2);

    Source->undo();
    EXPECT_EQ(Source->text(), Lines(20, QStringLiteral("azul %1")));
    EXPECT_EQ(Target->text(), Expected());
    Source->redo();
    EXPECT_EQ(Target->text(), Expected());

    Target->setFocus();
    Type(Target, "xyz");
    Source->setFocus();
    Source->setSelectionStart(Source->lineIndex(7) + 3);
    Type(Source, "ṭ");
    EXPECT_EQ(Target->text(), Expected());
}

// Into an empty source, too, before any pass; a smaller paste, one of a few long lines, or one
// that keeps some of the source patches the target in place.
TEST_F(LivePassTest, OnlyAPasteOverTheWholeSourceTakesAPreparedTarget) {
    // Before the first pass of all, the scripts come from what the window expects.
    const QTextDocument *fresh = Target->document();
    Pass->expectScripts(sourceScript, targetScript);
    Paste(Source, LargePaste());
    EXPECT_NE(Target->document(), fresh);
    EXPECT_EQ(Target->text(), Expected());

    const QTextDocument *before = Target->document();
    Source->setSelectionStart(3);
    Paste(Source, LargePaste());
    EXPECT_EQ(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());

    Source->selectAll();
    Paste(Source, Lines(500, QStringLiteral("tamaziɣt %1")));
    EXPECT_EQ(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());

    // A few long lines: the pane lays them out whichever document holds them.
    Source->selectAll();
    QString longLines = LargePaste();
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::ParagraphSeparator)})
        longLines.replace(lineBreak, u' ');
    for (int i = 1; i < 6; ++i)
        longLines[i * longLines.size() / 6] = u'\n';
    Paste(Source, longLines);
    EXPECT_EQ(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());
}

// A target built for other scripts than those of the pass, or for a text the source no
// longer holds, is dropped.
TEST_F(LivePassTest, PreparedTargetForOtherScriptsOrTextIsDropped) {
    Source->setText(QStringLiteral("azul"));
    const QString pasted = LargePaste();
    const QTextDocument *before = Target->document();
    // The pass runs under other scripts than those the target was built for.
    Paused = true;
    Source->selectAll();
    Paste(Source, pasted);
    Paused = false;
    setScripts(ScriptKind::skLatin, ScriptKind::skArabic);
    EXPECT_EQ(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());

    // The source changes again before the pass.
    Paused = true;
    Source->selectAll();
    Paste(Source, pasted);
    Source->setSelectionStart(0);
    Type(Source, "ḥ");
    Paused = false;
    run();
    EXPECT_EQ(Target->document(), before);
    EXPECT_EQ(Target->text(), Expected());
}

struct RandomCase {
    const char *name;
    ScriptKind source;
    ScriptKind target;
    bool wrap;
    const char16_t *letters; // what the user types most
    unsigned seed;
};

void PrintTo(const RandomCase &c, std::ostream *os) {
    *os << c.name;
}

const RandomCase kRandomCases[] = {
    {"LatinToTifinagh", ScriptKind::skLatin, ScriptKind::skTifinagh, false,
     u"abdegiklmnrstuwyzḍḥɛɣṣṭẓTE-", 1},
    {"ArabicToTifinagh", ScriptKind::skArabic, ScriptKind::skTifinagh, false,
     u"أاببتدرزسغفلمنويّـَُِئؤةى", 2},
    {"TifinaghToArabicWrapped", ScriptKind::skTifinagh, ScriptKind::skArabic, true,
     u"ⴰⴱⴳⴷⴹⴻⴼⴽⵀⵃⵄⵇⵉⵊⵍⵎⵏⵓⵔⵖⵙⵚⵛⵜⵟⵡⵢⵣⵥⵯ", 3},
    {"ArabicToLatin", ScriptKind::skArabic, ScriptKind::skLatin, false, u"أاببتدرزسغفلمنويّـَُِ", 4},
    {"LatinToArabicWrapped", ScriptKind::skLatin, ScriptKind::skArabic, true,
     u"abdegiklmnrstuwyzḍḥɛɣṣṭẓ", 5},
};

QStringList BlockTexts(const QTextDocument &document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

class RandomEdits : public LivePassTest, public ::testing::WithParamInterface<RandomCase> {
  protected:
    std::mt19937 Random;

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

    QString letterSet(int count) {
        const QString letters = QString::fromUtf16(GetParam().letters);
        // Now and then something the user might paste: other scripts, a no-break space, a
        // line separator and the document's own separators that stay inside their line, a tab.
        const QString extra = QStringLiteral("aⵣز \u00A0\u2028\u2029\uFDD0\uFDD1\t.,!0");
        QString text;
        for (int i = 0; i < count; ++i)
            text += Between(0, 9) == 0 ? extra[Between(0, extra.size() - 1)]
                                       : letters[Between(0, letters.size() - 1)];
        return text;
    }

    // A text with every kind of line break the clipboard may bring.
    QString PastedText() {
        static const char *const kBreaks[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
        QString text;
        const int pieces = Between(1, 5);
        for (int i = 0; i < pieces; ++i) {
            text += letterSet(Between(0, 12));
            if (i + 1 < pieces || Between(0, 2) == 0)
                text += QLatin1StringView(kBreaks[Between(0, 3)]);
        }
        return text;
    }

    void SelectRandomly(int maxLength) {
        const int length = Source->text().size();
        const int start = Between(0, length);
        Source->setSelectionStart(start);
        Source->setSelectionLength(Between(0, std::min(maxLength, length - start)));
    }

    // One edit; returns its description.
    std::string Edit() {
        switch (Between(0, 13)) {
        case 0:
        case 1:
        case 2:
            Type(Source, letterSet(Between(1, 3)));
            return "type";
        case 3:
            SelectRandomly(0);
            Type(Source, letterSet(1));
            return "type elsewhere";
        case 4:
            Press(Source, Qt::Key_Backspace);
            return "backspace";
        case 5:
            SelectRandomly(0);
            Press(Source, Qt::Key_Delete);
            return "delete";
        case 6:
            Press(Source, Qt::Key_Return);
            return "line break";
        case 7:
            SelectRandomly(30);
            Type(Source, letterSet(1));
            return "replace selection";
        case 8:
            SelectRandomly(30);
            QGuiApplication::clipboard()->setText(PastedText());
            Press(Source, Qt::Key_V, Qt::ControlModifier);
            return "paste";
        case 9:
            SelectRandomly(60);
            Press(Source, Qt::Key_Backspace);
            return "delete selection";
        case 10:
            Press(Source, Qt::Key_Z, Qt::ControlModifier);
            return "undo";
        case 11:
            Source->redo();
            return "redo";
        case 12:
            if (Between(0, 3) == 0) {
                Source->setText(PastedText());
                return "set text";
            }
            SelectRandomly(10);
            Source->setSelectedText(PastedText());
            return "set selected text";
        default:
            SelectRandomly(0);
            Press(Source, Qt::Key_Return);
            Type(Source, letterSet(2));
            return "break a line";
        }
    }
};

// Besides the target's text, a per-line list kept up to date from linesReplaced alone must
// always hold the target's lines.
TEST_P(RandomEdits, TargetAlwaysEqualsTheWholePass) {
    const RandomCase &c = GetParam();
    Random.seed(c.seed);
    QStringList mirror = BlockTexts(*Target->document());
    bool reportInRange = true;
    QObject::connect(Pass.get(), &LivePass::linesReplaced, Pass.get(),
                     [&](int first, int oldCount, int newCount) {
                         reportInRange = reportInRange && first >= 0 && oldCount >= 0 &&
                                         first + oldCount <= mirror.size();
                         mirror.remove(first, std::min<qsizetype>(oldCount, mirror.size() - first));
                         for (int i = 0; i < newCount; ++i)
                             mirror.insert(first + i,
                                           Target->document()->findBlockByNumber(first + i).text());
                     });
    setScripts(c.source, c.target);
    if (c.wrap) {
        Source->setWordWrap(true);
        Target->setWordWrap(true);
        Host.resize(450, Host.height());
    }
    Source->setText(PastedText() + PastedText() + PastedText());
    ASSERT_EQ(Target->text(), Expected());

    int targetEdits = 0;
    int mostLines = 0;
    bool targetTyped = false;
    for (int step = 0; step < 700; ++step) {
        if (Between(0, 40) == 0) {
            // Typing into the target lasts until the next pass.
            Target->setFocus();
            Type(Target, letterSet(2));
            Source->setFocus();
            targetTyped = true;
            ++targetEdits;
        }
        const QString before = Source->text();
        const std::string edit = Edit();
        // An undo or redo with nothing to do changes nothing, and runs no pass.
        if (targetTyped && Source->text() == before)
            continue;
        targetTyped = false;
        mostLines = std::max(mostLines, Source->linesCount());
        ASSERT_EQ(Target->text(), Expected()) << "after step " << step << ", " << edit
                                              << ", in the source " << Source->text().toStdString();
        ASSERT_TRUE(reportInRange) << "after step " << step << ", " << edit;
        ASSERT_EQ(mirror, BlockTexts(*Target->document())) << "after step " << step << ", " << edit;
    }
    EXPECT_GT(targetEdits, 0);
    EXPECT_GT(mostLines, 3);
}

INSTANTIATE_TEST_SUITE_P(LivePass, RandomEdits, ::testing::ValuesIn(kRandomCases),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
} // namespace lumaret::window::testing
