// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the panes and the marks in the source: what they say, where a click
// goes, that a keystroke keeps them equal to a report of the whole text, and the switch of the
// source script when a paste is plainly in another one.
#include "WindowFixture.h"

#include "engine/losses.h"
#include "window/panes/Utf16.h"
#include "window/report/ElidedParts.h"
#include "window/report/PasteSwitch.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <random>

namespace lumaret::window::testing {
namespace {

using engine::ScriptKind;

using StatusLineTest = WindowFixture;

// Marks as (position, length) in the source's document.
std::vector<std::pair<int, int>> MarkPlaces(const QList<QTextEdit::ExtraSelection> &marks) {
    // Positions are those of the Qt document, where a line break takes one place, whatever break
    // the text was set with. Selections that are not wavy are skipped, so other extra selections
    // of the pane do not count as marks.
    std::vector<std::pair<int, int>> places;
    for (const auto &mark : marks)
        if (mark.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            places.emplace_back(mark.cursor.selectionStart(),
                                mark.cursor.selectionEnd() - mark.cursor.selectionStart());
    // Sorted, so a comparison does not hang on the order in which the selections were made.
    // std::includes in the edit test also needs both of its ranges in this order.
    std::sort(places.begin(), places.end());
    return places;
}

// The marks the source pane shows, once the events at hand are done.
std::vector<std::pair<int, int>> MarkPlaces(const controls::ScriptMemo &memo) {
    QCoreApplication::processEvents();
    return MarkPlaces(memo.extraSelections());
}

// Random letters of the Arabic alphabet, some of which do not convert to Latin or come back
// otherwise.
QString RandomLetters(std::mt19937 &random, int n) {
    const QString letters = QStringLiteral("أابتدرسكلمنوي ڭڤی ـّo");
    QString text;
    for (int i = 0; i < n; ++i)
        text += letters[std::uniform_int_distribution<int>(0, int(letters.size()) - 1)(random)];
    return text;
}

// The marks, counts and lines not converting back of an Arabic source converted to Latin are
// those of a report made afresh of the whole source; and the pane shows some of the marks.
void ExpectAFreshReport(const MainWindow &form) {
    const controls::ScriptMemo *source = form.sourcePane();
    const QString text = source->text();
    const auto losses = engine::FindLosses(Utf16(text), ScriptKind::skArabic, ScriptKind::skLatin,
                                           engine::LetterSet::Classic);
    std::vector<std::pair<int, int>> expected;
    const QTextDocument *document = source->document();
    for (const auto &loss : losses) {
        const QTextBlock block = document->findBlockByNumber(int(loss.line));
        // The test's letters are all in the BMP: a column is a code unit.
        expected.emplace_back(block.position() + int(loss.column), 1);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(MarkPlaces(form.losses()->marks()), expected);
    const auto shown = MarkPlaces(*source);
    ASSERT_TRUE(std::includes(expected.begin(), expected.end(), shown.begin(), shown.end()));
    ASSERT_EQ(form.losses()->lostCount(), int(losses.size()));
    std::vector<int> notReturning;
    const QTextDocument *target = form.targetPane()->document();
    for (int i = 0; i < document->blockCount(); ++i) {
        const QString back = ToQString(engine::ConvertLine(
            Utf16(target->findBlockByNumber(i).text()), ScriptKind::skLatin, ScriptKind::skArabic));
        if (back != document->findBlockByNumber(i).text())
            notReturning.push_back(i);
    }
    ASSERT_EQ(form.losses()->linesNotReturning(), notReturning);
}

TEST_F(StatusLineTest, SaysWhatDidNotConvertAndWhetherItConvertsBack) {
    StatusLine *status = Form->statusLine();
    click(Form->sourceArabicButton());
    click(Form->targetTifinaghButton());
    Form->sourcePane()->setText(Crlf("أزول\nأڭادير أڭ"));
    EXPECT_EQ(status->lossPart()->text(),
              QStringLiteral("2 characters not converted: \u2068ڭ\u2069 ×2"));
    EXPECT_EQ(status->roundTripPart()->text(), QStringLiteral("Does not convert back: line 2"));
    // أزول is one block of 4 characters and a break: ڭ stands at 6 and at 12.
    EXPECT_EQ(MarkPlaces(*Form->sourcePane()), (std::vector<std::pair<int, int>>{{6, 1}, {13, 1}}));

    click(Form->lettersButton());
    EXPECT_EQ(status->lossPart()->text(), QStringLiteral("All converted"));
    EXPECT_TRUE(MarkPlaces(*Form->sourcePane()).empty());

    click(Form->lettersButton());
    click(Form->sourceTifinaghButton());
    click(Form->targetLatinButton());
    Form->sourcePane()->setText(QStringLiteral("ⴱⵕⴰⵢⵕ 𐌰"));
    EXPECT_EQ(status->lossPart()->text(),
              QStringLiteral("3 characters not converted: \u2068ⵕ\u2069 ×2, \u2068𐌰\u2069 ×1"));
    EXPECT_EQ(MarkPlaces(*Form->sourcePane()),
              (std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {6, 2}}));
    Form->sourcePane()->setText(Crlf("ⴰⵣⵓⵍ\nⴼⵍⵍⴰⵡⵏ"));
    EXPECT_EQ(status->lossPart()->text(), QStringLiteral("All converted"));
    EXPECT_EQ(status->roundTripPart()->text(), QStringLiteral("Converts back exactly"));
    EXPECT_FALSE(status->lossPart()->isEnabled());
}

TEST_F(StatusLineTest, AClickSelectsThePlaceAndTheNextClickTheNext) {
    StatusLine *status = Form->statusLine();
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    Form->sourcePane()->setText(Crlf("azul o\nameksa\nfellawen o"));
    ASSERT_EQ(status->lossPart()->text(),
              QStringLiteral("2 characters not converted: \u2068o\u2069 ×2"));
    ASSERT_EQ(status->roundTripPart()->text(),
              QStringLiteral("Does not convert back: line 2 and 1 more"));
    controls::ScriptMemo *source = Form->sourcePane();
    auto selected = [source] {
        const QTextCursor c = source->textCursor();
        return std::pair{c.selectionStart(), c.selectedText()};
    };
    click(status->lossPart());
    EXPECT_EQ(selected(), (std::pair{5, QStringLiteral("o")}));
    click(status->lossPart());
    EXPECT_EQ(selected(), (std::pair{23, QStringLiteral("o")}));
    click(status->lossPart());
    EXPECT_EQ(selected(), (std::pair{5, QStringLiteral("o")}));

    click(status->roundTripPart());
    EXPECT_EQ(selected(), (std::pair{7, QStringLiteral("ameksa")}));
    click(status->roundTripPart());
    EXPECT_EQ(selected(), (std::pair{14, QStringLiteral("fellawen o")}));
}

// After every edit the marks and the texts are those of a report made afresh of the whole
// source, although an edit measures only the lines it touched.
TEST_F(StatusLineTest, EditsKeepItEqualToAFreshReport) {
    click(Form->sourceArabicButton());
    click(Form->targetLatinButton());
    controls::ScriptMemo *source = Form->sourcePane();
    std::mt19937 random(13);
    auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    auto someLetters = [&](int n) { return RandomLetters(random, n); };
    for (int step = 0; step < 150; ++step) {
        const int edit = between(0, 5);
        switch (edit) {
        case 0:
        case 1:
            Type(source, someLetters(between(1, 3)));
            break;
        case 2:
            Press(source, Qt::Key_Backspace);
            break;
        case 3:
            Press(source, Qt::Key_Return);
            break;
        case 4:
            source->setSelectionStart(between(0, int(source->text().size())));
            Type(source, someLetters(1));
            break;
        default:
            QGuiApplication::clipboard()->setText(someLetters(4) + "\n" + someLetters(3));
            Press(source, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectAFreshReport(*Form)) << "step " << step << ", edit " << edit;
    }
}

// A paste of many lines is measured on several threads, into an empty source and over a
// source of as many lines; the report is the same as one of the whole text.
TEST_F(StatusLineTest, ALargePasteIsReportedAsTheWholeText) {
    click(Form->sourceArabicButton());
    click(Form->targetLatinButton());
    controls::ScriptMemo *source = Form->sourcePane();
    std::mt19937 random(31);
    for (int paste = 0; paste < 2; ++paste) {
        QString text;
        for (int line = 0; line < 5000; ++line)
            text += RandomLetters(random, 1 + line % 13) + u'\n';
        QGuiApplication::clipboard()->setText(text);
        source->setFocus();
        source->selectAll();
        Press(source, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(source->document()->blockCount(), 5001);
        ASSERT_NO_FATAL_FAILURE(ExpectAFreshReport(*Form)) << "paste " << paste;
    }
}

// A long text shows the marks of the lines in view, and scrolling brings those of the others.
TEST_F(StatusLineTest, ThePaneHoldsTheMarksInViewAndScrollingBringsTheRest) {
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("azul o");
    Form->sourcePane()->setText(lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(Form->losses()->lostCount(), 2000);
    const auto shown = MarkPlaces(*Form->sourcePane());
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 500u);
    EXPECT_EQ(shown.front(), (std::pair{5, 1}));
    QScrollBar *bar = Form->sourcePane()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const auto atEnd = MarkPlaces(*Form->sourcePane());
    ASSERT_FALSE(atEnd.empty());
    EXPECT_EQ(atEnd.back(), (std::pair{1999 * 7 + 5, 1}));
}

// On a line too long to mark whole, the pane holds the marks of the stretch in view: every
// lost character in view is marked, and scrolling across or down brings the others.
TEST_F(StatusLineTest, ALongLineHasTheMarksOfWhatIsInView) {
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    controls::ScriptMemo *source = Form->sourcePane();
    const QString line = QStringLiteral("azul o ").repeated(3000);
    const auto inView = [source](const std::vector<std::pair<int, int>> &all) {
        std::vector<std::pair<int, int>> seen;
        for (const auto &place : all) {
            QTextCursor cursor(source->document());
            cursor.setPosition(place.first);
            if (source->cursorRect(cursor).intersects(source->viewport()->rect()))
                seen.push_back(place);
        }
        return seen;
    };
    const bool wrapped = source->wordWrap();
    for (const bool wrap : {false, true}) {
        source->setWordWrap(wrap);
        source->setText(line + QStringLiteral("\r\n") + line);
        const auto all = MarkPlaces(Form->losses()->marks());
        ASSERT_EQ(all.size(), 6000u);
        for (const bool across : {false, true}) {
            QScrollBar *bar =
                wrap || !across ? source->verticalScrollBar() : source->horizontalScrollBar();
            bar->setValue(across || wrap ? bar->maximum() / 2 : bar->minimum());
            const auto shown = MarkPlaces(*source);
            const auto seen = inView(all);
            ASSERT_FALSE(seen.empty()) << wrap << across;
            EXPECT_TRUE(std::includes(shown.begin(), shown.end(), seen.begin(), seen.end()))
                << wrap << across;
            EXPECT_TRUE(std::includes(all.begin(), all.end(), shown.begin(), shown.end()));
            EXPECT_LT(shown.size(), 3000u) << wrap << across;
        }
    }
    source->setWordWrap(wrapped);
}

// A paste into the empty source in another script switches the source script, converts, says
// so, and one click puts the script back.
TEST_F(StatusLineTest, APasteInAnotherScriptSwitchesTheSource) {
    StatusLine *status = Form->statusLine();
    click(Form->sourceArabicButton());
    click(Form->targetLatinButton());
    Form->sourcePane()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ"));
    Press(Form->sourcePane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Form->sourceTifinaghButton()->isOn());
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skTifinagh);
    EXPECT_EQ(Form->targetPane()->text(), QStringLiteral("azul fllawn"));
    EXPECT_TRUE(status->switchNote()->isVisible());
    EXPECT_TRUE(status->switchNote()->text().contains(QStringLiteral("Tifinagh")));

    click(status->undoSwitchButton());
    EXPECT_TRUE(Form->sourceArabicButton()->isOn());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_FALSE(status->switchNote()->isVisible());

    // Into a source that holds text, nothing switches.
    QGuiApplication::clipboard()->setText(QStringLiteral(" azul fellawen"));
    Form->sourcePane()->setSelectionStart(int(Form->sourcePane()->text().size()));
    Press(Form->sourcePane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Form->sourceArabicButton()->isOn());
    EXPECT_FALSE(status->switchNote()->isVisible());
}

// A long paste's letters are counted in pieces, on several threads: the sums are those of one
// count over the whole text, wherever its words, addresses and lines end.
TEST(PasteLetters, CountedInPiecesAsInOne) {
    const QStringList words = {QStringLiteral("azul"),
                               QStringLiteral("aDrar"),
                               QStringLiteral("uSemmiD"),
                               QStringLiteral("ɣer"),
                               QStringLiteral("Ṭiṭ"),
                               QStringLiteral("iPhone"),
                               QStringLiteral("أزول"),
                               QStringLiteral("ⴰⵣⵓⵍ"),
                               QStringLiteral("https://tira.example/aDrar"),
                               QStringLiteral("tira@example.org"),
                               QStringLiteral("12,")};
    const QStringList gaps = {QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("\r\n"),
                              QStringLiteral("\t"), QString()};
    std::mt19937 random(7);
    for (const qsizetype size : {qsizetype(100), qsizetype(70000), qsizetype(600000)}) {
        QString text;
        while (text.size() < size) {
            text += words[std::uniform_int_distribution<int>(0, int(words.size()) - 1)(random)];
            text += gaps[std::uniform_int_distribution<int>(0, int(gaps.size()) - 1)(random)];
        }
        engine::LetterCount whole;
        whole.Add(Utf16(text));
        const engine::LetterCount pieces = CountLetters(Utf16(text));
        EXPECT_EQ(pieces.arabic, whole.arabic) << size;
        EXPECT_EQ(pieces.latin, whole.latin) << size;
        EXPECT_EQ(pieces.tifinagh, whole.tifinagh) << size;
        EXPECT_EQ(pieces.latinWords, whole.latinWords) << size;
        EXPECT_EQ(pieces.diacriticWords, whole.diacriticWords) << size;
        EXPECT_EQ(pieces.kavroWords, whole.kavroWords) << size;
        EXPECT_EQ(pieces.word.letters, whole.word.letters) << size;
        EXPECT_EQ(engine::GuessScript(pieces).script, engine::GuessScript(whole).script) << size;
    }
}

TEST_F(StatusLineTest, LatinAndKavroOrAFewLettersDoNotSwitch) {
    click(Form->sourceKavroButton());
    for (const QString &pasted : {QStringLiteral("azul fellawen, amek tellam?"),
                                  QStringLiteral("ⴰⵣ 12"), QStringLiteral("ⴰⵣⵓⵍ azul")}) {
        Form->sourcePane()->setText(QString());
        Form->sourcePane()->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        Press(Form->sourcePane(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(Form->sourceKavroButton()->isOn()) << pasted.toStdString();
        EXPECT_FALSE(Form->statusLine()->switchNote()->isVisible());
    }
}

// Typing in the target that a conversion replaces is one undo step of the target, and the
// status line's Undo brings it back even after later passes.
TEST_F(StatusLineTest, TargetEditsReplacedByTheConversionComeBack) {
    StatusLine *status = Form->statusLine();
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    Type(Form->sourcePane(), QStringLiteral("azul"));
    Form->targetPane()->setFocus();
    Type(Form->targetPane(), QStringLiteral("ⵜ"));
    const QString edited = Form->targetPane()->text();
    ASSERT_NE(edited, expectedTarget());
    EXPECT_FALSE(status->editsNote()->isVisible());

    Form->sourcePane()->setFocus();
    Type(Form->sourcePane(), QStringLiteral("a"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_TRUE(status->editsNote()->isVisible());
    EXPECT_TRUE(status->undoEditsButton()->isVisible());

    Form->targetPane()->setFocus();
    Press(Form->targetPane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->targetPane()->text(), edited);
    EXPECT_FALSE(status->editsNote()->isVisible());

    // Replaced again, then two more keystrokes: the Undo still has the typing.
    Form->sourcePane()->setFocus();
    Type(Form->sourcePane(), QStringLiteral("bc"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    ASSERT_TRUE(status->undoEditsButton()->isVisible());
    click(status->undoEditsButton());
    EXPECT_EQ(Form->targetPane()->text(), edited);
    EXPECT_FALSE(status->editsNote()->isVisible());
}

// However long the status line's texts grow, the window keeps its width: they are cut with an
// ellipsis, and their tooltips hold them whole.
TEST_F(StatusLineTest, LongTextsAreCutNotWideningTheWindow) {
    StatusLine *status = Form->statusLine();
    const int width = Form->width();
    click(Form->sourceArabicButton());
    click(Form->targetTifinaghButton());
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("abcdefghijklmnopqrstuvwxyz ɛɣḍḥṣṭẓ %1").arg(i);
    Form->sourcePane()->setText(lines.join(u'\n'));
    status->showSwitch(ScriptKind::skLatin, ScriptKind::skArabic, true);
    status->showEditsReplaced();
    QApplication::processEvents();
    EXPECT_EQ(Form->width(), width);
    EXPECT_LE(Form->minimumSizeHint().width(), width);
    const auto *loss = qobject_cast<ElidedButton *>(status->lossPart());
    ASSERT_NE(loss, nullptr);
    EXPECT_TRUE(loss->isElided());
    EXPECT_TRUE(loss->toolTip().startsWith(loss->text())) << loss->toolTip().toStdString();
    // The Undo buttons are short and stay whole.
    for (const QToolButton *undo : {status->undoSwitchButton(), status->undoEditsButton()})
        EXPECT_GE(undo->width(), undo->sizeHint().width());

    // A short text shows whole again.
    status->hideSwitch();
    status->hideEditsReplaced();
    Form->sourcePane()->setText(QStringLiteral("azul"));
    QApplication::processEvents();
    EXPECT_EQ(Form->width(), width);
    EXPECT_FALSE(loss->isElided());
}

} // namespace
} // namespace lumaret::window::testing
