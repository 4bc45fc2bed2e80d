// SPDX-License-Identifier: GPL-3.0-or-later
// The counterpart highlight in the main window: a selection or the caret's word in either
// pane tints what it stands for in the other, on the sample texts for every pair of the
// visible scripts, across lines, with a right-to-left pane on either side, for a word that
// converts to nothing, and where the tint is painted as the panes scroll.
#include "WindowFixture.h"

#include "engine/wordmap.h"
#include "window/panes/Utf16.h"
#include "window/report/CounterpartHighlight.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>

#include <cmath>
#include <functional>
#include <vector>

namespace lumaret::window::testing {
namespace {

using controls::ScriptMemo;
using engine::ScriptKind;
using engine::TextSpan;

ButtonOf SourceButton(ScriptKind script) {
    constexpr ButtonOf kButtons[] = {
        &MainWindow::sourceArabicButton, &MainWindow::sourceLatinButton,
        &MainWindow::sourceTifinaghButton, &MainWindow::sourceKavroButton};
    return kButtons[static_cast<int>(script)];
}

ButtonOf TargetButton(ScriptKind script) {
    constexpr ButtonOf kButtons[] = {
        &MainWindow::targetArabicButton, &MainWindow::targetLatinButton,
        &MainWindow::targetTifinaghButton, &MainWindow::targetKavroButton};
    return kButtons[static_cast<int>(script)];
}

std::string ScriptName(ScriptKind script) {
    constexpr const char *kNames[] = {"Arabic", "Latin", "Tifinagh", "Kavro"};
    return kNames[static_cast<int>(script)];
}

// The non-empty runs between word breaks of a line.
std::vector<TextSpan> Words(QStringView line) {
    std::vector<TextSpan> words;
    for (qsizetype i = 0; i < line.size();) {
        if (engine::IsWordBreak(line[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        while (i < line.size() && !engine::IsWordBreak(line[i].unicode()))
            ++i;
        words.push_back({std::size_t(begin), std::size_t(i)});
    }
    return words;
}

void select(ScriptMemo *memo, int start, int end) {
    QTextCursor cursor(memo->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

// The tinted stretch of memo as document positions; {-1, -1} when nothing is tinted.
std::pair<int, int> tinted(const ScriptMemo *memo) {
    const QTextCursor tinted = CounterpartHighlight::tinted(*memo);
    if (tinted.isNull())
        return {-1, -1};
    return {tinted.selectionStart(), tinted.selectionEnd()};
}

QColor TintIn(const ScriptMemo *memo) {
    for (const QTextEdit::ExtraSelection &selection : memo->extraSelections())
        if (selection.cursor == CounterpartHighlight::tinted(*memo))
            return selection.format.background().color();
    return {};
}

// Where the pane paints the colour: the bounding box of its pixels in the viewport.
QRect PaintedBox(ScriptMemo *memo, const QColor &colour) {
    const QImage image = memo->viewport()->grab().toImage();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                box |= QRect(x, y, 1, 1);
    return box;
}

// Collects the warnings Qt reports meanwhile.
class Warnings {
  public:
    Warnings() { Previous = qInstallMessageHandler(&Warnings::Handle); }
    ~Warnings() { qInstallMessageHandler(Previous); }
    static inline QStringList Seen;

  private:
    static void Handle(QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            Seen.append(text);
    }
    QtMessageHandler Previous;
};

class Counterpart : public WindowFixture {
  protected:
    void setScripts(ScriptKind source, ScriptKind target) {
        for (ButtonOf button : {SourceButton(source), TargetButton(target)})
            if (FlatButton *b = std::invoke(button, *Form); !b->isOn())
                b->click();
        ASSERT_EQ(Form->sourceScript(), source);
        ASSERT_EQ(Form->targetScript(), target);
    }
    void SetSource(const QString &text) {
        Form->sourcePane()->setText(text);
        Form->sourcePane()->setFocus();
    }
    [[nodiscard]] ScriptMemo *Source() const { return Form->sourcePane(); }
    [[nodiscard]] ScriptMemo *Target() const { return Form->targetPane(); }
    [[nodiscard]] int At(const ScriptMemo *memo, int line, std::size_t offset) const {
        return memo->document()->findBlockByNumber(line).position() + int(offset);
    }
};

QString Sample(const char *file) {
    QFile in(QStringLiteral(LUMARET_SAMPLES_DIR "/") + QLatin1StringView(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    return QString::fromUtf8(in.readAll()).trimmed();
}

struct PairCase {
    const char *sample;
    ScriptKind source, target;
};
const PairCase kPairs[] = {
    {"arabic.txt", ScriptKind::skArabic, ScriptKind::skLatin},
    {"arabic.txt", ScriptKind::skArabic, ScriptKind::skTifinagh},
    {"latin.txt", ScriptKind::skLatin, ScriptKind::skArabic},
    {"latin.txt", ScriptKind::skLatin, ScriptKind::skTifinagh},
    {"tifinagh.txt", ScriptKind::skTifinagh, ScriptKind::skArabic},
    {"tifinagh.txt", ScriptKind::skTifinagh, ScriptKind::skLatin},
};

void PrintTo(const PairCase &c, std::ostream *os) {
    *os << ScriptName(c.source) << " to " << ScriptName(c.target);
}

class CounterpartOfEachWord : public Counterpart, public ::testing::WithParamInterface<PairCase> {};

// Selecting each word in turn, in the source and then in the target, tints exactly the word
// the line's conversion has at its place, in the other pane.
TEST_P(CounterpartOfEachWord, IsTheWordAtItsPlaceInTheLinesConversion) {
    const PairCase &c = GetParam();
    setScripts(c.source, c.target);
    SetSource(Sample(c.sample));
    const QTextDocument *source = Source()->document();
    ASSERT_GT(source->blockCount(), 2);
    for (const bool inTarget : {false, true}) {
        ScriptMemo *from = inTarget ? Target() : Source();
        ScriptMemo *to = inTarget ? Source() : Target();
        from->setFocus();
        for (int line = 0; line < source->blockCount(); ++line) {
            const QString sourceLine = source->findBlockByNumber(line).text();
            const QString converted =
                ToQString(engine::ConvertLine(Utf16(sourceLine), c.source, c.target));
            ASSERT_EQ(Target()->document()->findBlockByNumber(line).text(), converted);
            const std::vector<TextSpan> sourceWords = Words(sourceLine),
                                        targetWords = Words(converted);
            ASSERT_EQ(sourceWords.size(), targetWords.size()) << sourceLine.toStdString();
            for (std::size_t k = 0; k < sourceWords.size(); ++k) {
                const TextSpan selected = inTarget ? targetWords[k] : sourceWords[k];
                const TextSpan expected = inTarget ? sourceWords[k] : targetWords[k];
                select(from, At(from, line, selected.Begin), At(from, line, selected.End));
                EXPECT_EQ(tinted(to),
                          std::pair(At(to, line, expected.Begin), At(to, line, expected.End)))
                    << (inTarget ? "target" : "source") << " line " << line << ", word " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CounterpartOfEachWord, ::testing::ValuesIn(kPairs),
                         [](const auto &info) {
                             return ScriptName(info.param.source) + "To" +
                                    ScriptName(info.param.target);
                         });

// The selection shows itself; its counterpart takes the stronger tint. With only a caret, its
// word and the word's counterpart both take the lighter one.
TEST_F(Counterpart, CaretTintsItsWordAndTheCounterpartLighter) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    SetSource(QStringLiteral("azul fellawen"));
    select(Source(), 7, 7);
    EXPECT_EQ(tinted(Source()), std::pair(5, 13));
    EXPECT_EQ(tinted(Target()), std::pair(5, 11)); // ⴼⵍⵍⴰⵡⵏ
    const QColor light = CounterpartHighlight::tint(Target()->palette(), false);
    EXPECT_EQ(TintIn(Source()), light);
    EXPECT_EQ(TintIn(Target()), light);

    select(Source(), 0, 4);
    EXPECT_EQ(tinted(Source()), std::pair(-1, -1));
    EXPECT_EQ(tinted(Target()), std::pair(0, 4));
    EXPECT_EQ(TintIn(Target()), CounterpartHighlight::tint(Target()->palette(), true));
    // The target's own selection stays as it was: the tint is not a selection of its own.
    EXPECT_FALSE(Target()->textCursor().hasSelection());

    // Between two spaces there is no word.
    SetSource(QStringLiteral("azul  fellawen"));
    select(Source(), 5, 5);
    EXPECT_EQ(tinted(Source()), std::pair(-1, -1));
    EXPECT_EQ(tinted(Target()), std::pair(-1, -1));
}

// Typing keeps the caret's word and its counterpart tinted as both grow, and undo takes the
// typed letters back in one step, as it does without the tint.
TEST_F(Counterpart, TintFollowsTyping) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    SetSource(QStringLiteral("azul fel"));
    select(Source(), 8, 8);
    Type(Source(), QStringLiteral("lawen"));
    EXPECT_EQ(tinted(Source()), std::pair(5, 13));
    EXPECT_EQ(CounterpartHighlight::tinted(*Target()).selectedText(), QStringLiteral("ⴼⵍⵍⴰⵡⵏ"));
    Source()->undo();
    EXPECT_EQ(Source()->text(), QStringLiteral("azul fel"));
    EXPECT_EQ(tinted(Source()), std::pair(5, 8));
}

// The words are paired by the letter set the target was converted with: with the extended
// set, four decomposed ḍ (eight units) make four Tifinagh letters, and the next word still
// maps exactly.
TEST_F(Counterpart, PairsWordsUnderTheChosenLetterSet) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    click(Form->lettersButton());
    ASSERT_EQ(Form->letterSet(), engine::LetterSet::Extended);
    SetSource(QStringLiteral("d\u0323d\u0323d\u0323d\u0323 azul"));
    ASSERT_EQ(Target()->text(), QStringLiteral("ⴹⴹⴹⴹ ⴰⵣⵓⵍ"));
    select(Source(), 9, 13);
    EXPECT_EQ(tinted(Target()), std::pair(5, 9));
}

// In a line too long to pair on every keystroke, typing takes the tints away and moving the
// caret brings them back.
TEST_F(Counterpart, TypingIntoAVeryLongLineLeavesItUntinted) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    QString line;
    while (line.size() < 70000)
        line += QStringLiteral("azul fellawen ");
    SetSource(line + QStringLiteral("tamaziɣt"));
    const int end = int(Source()->document()->characterCount()) - 1;
    select(Source(), end, end);
    ASSERT_NE(tinted(Target()), std::pair(-1, -1));
    Type(Source(), QStringLiteral("a"));
    EXPECT_EQ(tinted(Source()), std::pair(-1, -1));
    EXPECT_EQ(tinted(Target()), std::pair(-1, -1));
    select(Source(), end - 3, end - 3);
    EXPECT_EQ(tinted(Source()), std::pair(end - 8, end + 1));
    EXPECT_NE(tinted(Target()), std::pair(-1, -1));
}

TEST_F(Counterpart, SelectionAcrossLines) {
    setScripts(ScriptKind::skLatin, ScriptKind::skArabic);
    SetSource(QStringLiteral("azul fellawen\nansuf   yiswen\nɣer lumaret"));
    const auto span = [](const char16_t *line, TextSpan selected) {
        return engine::ConvertedSpan(line, selected, ScriptKind::skLatin, ScriptKind::skArabic);
    };
    // From inside "fellawen" to inside "ɣer": the rest of the first line, all of the second
    // and the start of the third.
    select(Source(), At(Source(), 0, 7), At(Source(), 2, 2));
    const int begin = At(Target(), 0, span(u"azul fellawen", {7, 13}).Begin);
    const int end = At(Target(), 2, span(u"ɣer lumaret", {0, 2}).End);
    EXPECT_EQ(tinted(Target()), std::pair(begin, end));

    // And back, from the target: whole words across the three lines.
    Target()->setFocus();
    select(Target(), At(Target(), 0, 5), At(Target(), 2, 3));
    EXPECT_EQ(tinted(Source()), std::pair(At(Source(), 0, 5), At(Source(), 2, 3)));
}

// A word that converts to nothing has nothing to tint, and says nothing about it.
TEST_F(Counterpart, WordWithoutOutputTintsNothing) {
    const Warnings warnings;
    Warnings::Seen.clear();
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    SetSource(QStringLiteral("azul ee azul"));
    ASSERT_EQ(Target()->text(), QStringLiteral("ⴰⵣⵓⵍ  ⴰⵣⵓⵍ"));
    select(Source(), 5, 7);
    EXPECT_EQ(tinted(Target()), std::pair(-1, -1));
    select(Source(), 6, 6);
    EXPECT_EQ(tinted(Source()), std::pair(5, 7));
    EXPECT_EQ(tinted(Target()), std::pair(-1, -1));
    Source()->repaint();
    Target()->repaint();
    EXPECT_TRUE(Warnings::Seen.isEmpty()) << Warnings::Seen.join('\n').toStdString();
}

// Typing into the target breaks its pairing with the source: no tint claims otherwise.
TEST_F(Counterpart, NoTintOnceTheTargetIsEdited) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    SetSource(QStringLiteral("azul fellawen"));
    Target()->setFocus();
    select(Target(), 1, 1);
    ASSERT_EQ(tinted(Source()), std::pair(0, 4));
    Type(Target(), QStringLiteral("x"));
    EXPECT_EQ(tinted(Source()), std::pair(-1, -1));
    EXPECT_EQ(tinted(Target()), std::pair(-1, -1));
}

struct DirectionCase {
    const char *name;
    ScriptKind source, target;
    QString word; // one word of the source, repeated into a long line
};

void PrintTo(const DirectionCase &c, std::ostream *os) {
    *os << c.name;
}

const DirectionCase kDirections[] = {
    {"RightToLeftSource", ScriptKind::skArabic, ScriptKind::skLatin, QStringLiteral("تامازيغت")},
    {"RightToLeftTarget", ScriptKind::skLatin, ScriptKind::skArabic, QStringLiteral("tamaziɣt")},
};

class CounterpartDirection : public Counterpart,
                             public ::testing::WithParamInterface<DirectionCase> {};

// The tint is painted over the counterpart itself, right-to-left text included, and a
// counterpart beyond the pane's edge is scrolled into view across.
TEST_P(CounterpartDirection, TintStandsOverTheCounterpartAndComesIntoView) {
    const DirectionCase &c = GetParam();
    setScripts(c.source, c.target);
    SetSource(c.word + u' ' + c.word + u' ' + c.word);
    const int length = int(c.word.size());
    select(Source(), length + 1, 2 * length + 1);
    const auto [begin, end] = tinted(Target());
    ASSERT_LT(begin, end);
    QApplication::processEvents();
    QTextCursor from(Target()->document()), to(Target()->document());
    from.setPosition(begin);
    to.setPosition(end);
    const QRect first = Target()->cursorRect(from), last = Target()->cursorRect(to);
    const QRect box = PaintedBox(Target(), TintIn(Target()));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.left(), std::min(first.left(), last.left()), 2);
    EXPECT_NEAR(box.right(), std::max(first.right(), last.right()), 2);

    // The last word of a long line, from either pane: its counterpart comes into view.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << c.word;
    SetSource(words.join(u' '));
    for (ScriptMemo *from : {Source(), Target()}) {
        ScriptMemo *to = from == Source() ? Target() : Source();
        to->horizontalScrollBar()->setValue(0); // the line's start, at the right when right-to-left
        QApplication::processEvents();
        QTextCursor lineStart(to->document());
        ASSERT_TRUE(to->viewport()->rect().contains(to->cursorRect(lineStart).center()));
        from->setFocus();
        const int lineEnd = from->document()->characterCount() - 1;
        const TextSpan last = Words(from->document()->firstBlock().text()).back();
        select(from, int(last.Begin), lineEnd);
        QApplication::processEvents(); // the pane scrolls once it has laid out the new text
        const auto [tintBegin, tintEnd] = tinted(to);
        ASSERT_LT(tintBegin, tintEnd);
        QTextCursor start(to->document());
        start.setPosition(tintBegin);
        EXPECT_TRUE(to->viewport()->rect().contains(to->cursorRect(start).center()))
            << (from == Source() ? "in the target" : "in the source");
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, CounterpartDirection, ::testing::ValuesIn(kDirections),
                         [](const auto &info) { return std::string(info.param.name); });

// The tint belongs to the text: scrolling either pane, or the source with the target
// following it, moves the tint with its words.
TEST_F(Counterpart, TintMovesWhenTheViewScrolls) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("azul %1 fellawen").arg(i);
    SetSource(lines.join(u'\n'));
    select(Source(), At(Source(), 20, 2), At(Source(), 20, 2));
    const QColor light = CounterpartHighlight::tint(Target()->palette(), false);
    // Where each pane paints the tint, and where its text stands.
    const auto painted = [&](ScriptMemo *memo) {
        QApplication::processEvents();
        const QRect box = PaintedBox(memo, light);
        QTextCursor begin(memo->document());
        begin.setPosition(tinted(memo).first);
        EXPECT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.top(), memo->cursorRect(begin).top(), 2);
        return box.top();
    };
    Source()->scrollToLine(15); // the target follows, level with the source
    const int sourceTop = painted(Source()), targetTop = painted(Target());

    // Both panes' rows are as high as the taller of their scripts' lines.
    const auto rowHeight = [](const ScriptMemo *memo) {
        const QTextDocument *document = memo->document();
        return document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
    };
    Target()->lineScroll(2);
    EXPECT_NEAR(targetTop - painted(Target()), 2 * rowHeight(Target()), 3);
    Source()->lineScroll(3);
    EXPECT_NEAR(sourceTop - painted(Source()), 3 * rowHeight(Source()), 3);
    painted(Target());
}

// A selection in the target far below what the source shows scrolls the source to its
// counterpart; the source does not follow the target otherwise.
TEST_F(Counterpart, SelectionScrollsTheOtherPaneToItsCounterpart) {
    setScripts(ScriptKind::skLatin, ScriptKind::skTifinagh);
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("azul %1 fellawen").arg(i);
    SetSource(lines.join(u'\n'));
    Source()->scrollToLine(0);
    Target()->setFocus();
    select(Target(), At(Target(), 100, 0), At(Target(), 100, 4));
    QApplication::processEvents();
    const auto [begin, end] = tinted(Source());
    ASSERT_EQ(begin, At(Source(), 100, 0));
    QTextCursor cursor(Source()->document());
    cursor.setPosition(end);
    EXPECT_TRUE(Source()->viewport()->rect().contains(Source()->cursorRect(cursor)));
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const QColor &colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor &a, const QColor &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    palette.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return palette;
}

// Both tints read under the pane's text and stand out from its background, in a light theme
// and in a dark one, the selection's more than the caret's.
TEST(CounterpartTint, ReadsInALightAndADarkTheme) {
    for (const QPalette &palette : {QApplication::style()->standardPalette(), DarkPalette()}) {
        const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
        const QColor strong = CounterpartHighlight::tint(palette, true);
        const QColor light = CounterpartHighlight::tint(palette, false);
        const std::string theme = Luminance(base) > 0.5 ? "light" : "dark";
        EXPECT_GE(Contrast(text, strong), 4.5) << theme;
        EXPECT_GE(Contrast(text, light), 4.5) << theme;
        EXPECT_GE(Contrast(base, strong), 1.3) << theme;
        EXPECT_GE(Contrast(base, light), 1.1) << theme;
        EXPECT_GT(Contrast(base, strong), Contrast(base, light)) << theme;
        EXPECT_NE(strong, palette.color(QPalette::Highlight)) << theme;
    }
}

} // namespace
} // namespace lumaret::window::testing
