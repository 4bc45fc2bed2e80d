// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's "Use extended letters": shown while the extended letters would serve the
// source under the classic ones, and a click on it puts them in use.
#include "WindowFixture.h"

#include "window/input/LetterSetChoice.h"
#include "window/report/LettersAdvice.h"
#include "window/report/StatusLine.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

namespace lumaret::window::testing {
namespace {

using engine::ExtendedLettersHint;
using engine::LetterSet;
using engine::ScriptKind;

struct Case {
    const char *name;
    ScriptKind source, target;
    const char16_t *text;
    ExtendedLettersHint hint;
};

const Case kCases[] = {
    {"CapitalTBeginsALatinSentence", ScriptKind::skLatin, ScriptKind::skTifinagh, u"yefka. Takant",
     ExtendedLettersHint::SentenceCapitals},
    {"CapitalTBeginsASecondLine", ScriptKind::skLatin, ScriptKind::skTifinagh, u"yefka\nTakant",
     ExtendedLettersHint::SentenceCapitals},
    {"CapitalTInsideASentence", ScriptKind::skLatin, ScriptKind::skTifinagh, u"yefka Takant",
     ExtendedLettersHint::None},
    {"SmallLettersOnly", ScriptKind::skLatin, ScriptKind::skTifinagh, u"takant",
     ExtendedLettersHint::None},
    {"CapitalsIntoArabicNeedNothing", ScriptKind::skLatin, ScriptKind::skArabic, u"Takant",
     ExtendedLettersHint::None},
    {"LatinEmphaticR", ScriptKind::skLatin, ScriptKind::skTifinagh, u"bṛayṛ",
     ExtendedLettersHint::Letters},
    {"TifinaghEmphaticR", ScriptKind::skTifinagh, ScriptKind::skLatin, u"ⴰⵣⵓⵍ\nⴱⵕⴰⵢⵕ",
     ExtendedLettersHint::Letters},
    {"LettersOutweighCapitals", ScriptKind::skLatin, ScriptKind::skTifinagh, u"Takant\nbṛayṛ",
     ExtendedLettersHint::Letters},
};

class LettersAdviceLine : public WindowFixture, public ::testing::WithParamInterface<Case> {
  protected:
    [[nodiscard]] QToolButton *part() const { return Form->statusLine()->extendedLettersPart(); }
};

TEST_P(LettersAdviceLine, ShowsWhileTheExtendedLettersWouldServe) {
    const Case &c = GetParam();
    click(Form->sourceButtons().button(c.source));
    click(Form->targetButtons().button(c.target));
    Form->sourcePane()->setText(Crlf(QString::fromUtf16(c.text)));
    EXPECT_EQ(Form->lettersAdvice()->hint(), c.hint);
    EXPECT_EQ(part()->isVisibleTo(Form.get()), c.hint != ExtendedLettersHint::None);
    if (c.hint == ExtendedLettersHint::None)
        return;
    EXPECT_EQ(part()->text(), QStringLiteral("Use extended letters"));
    EXPECT_FALSE(part()->toolTip().isEmpty());

    // Under the Kabyle letters nothing is advised; back under the classic ones it is again.
    Form->letterSetChoice()->action(LetterSet::Kabyle)->trigger();
    EXPECT_FALSE(part()->isVisibleTo(Form.get()));
    Form->letterSetChoice()->action(LetterSet::Classic)->trigger();
    EXPECT_TRUE(part()->isVisibleTo(Form.get()));

    // The click puts the extended letters in use, and the button goes.
    click(part());
    EXPECT_EQ(Form->letterSet(), LetterSet::Extended);
    EXPECT_TRUE(Form->lettersButton()->isOn());
    EXPECT_TRUE(Form->letterSetChoice()->action(LetterSet::Extended)->isChecked());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_FALSE(part()->isVisibleTo(Form.get()));
}

INSTANTIATE_TEST_SUITE_P(Texts, LettersAdviceLine, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Typing follows line by line: a capital T typed at a line's start shows the button, and
// taking it back, or a change that reaches only other lines, leaves the right state.
using LettersAdviceTyping = WindowFixture;

TEST_F(LettersAdviceTyping, FollowsTheEditedLines) {
    QToolButton *part = Form->statusLine()->extendedLettersPart();
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    Form->sourcePane()->setText(Crlf("azul\n"));
    EXPECT_FALSE(part->isVisibleTo(Form.get()));
    Form->sourcePane()->setSelectionStart(int(Form->sourcePane()->text().size()));
    Type(Form->sourcePane(), QStringLiteral("Tanmirt"));
    EXPECT_TRUE(part->isVisibleTo(Form.get()));
    // An edit of the first line keeps what the second says.
    Form->sourcePane()->setSelectionStart(0);
    Type(Form->sourcePane(), QStringLiteral("a "));
    EXPECT_TRUE(part->isVisibleTo(Form.get()));
    Form->sourcePane()->setText(Crlf("a "));
    EXPECT_FALSE(part->isVisibleTo(Form.get()));
}

// A paste of many lines is measured on several threads: the one line that tells counts
// wherever it stands, and a paste over all of it that has none leaves nothing to advise.
TEST_F(LettersAdviceTyping, ALargePasteIsMeasuredWhole) {
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    controls::ScriptMemo *source = Form->sourcePane();
    constexpr int kLines = 5000;
    for (const int telling : {0, kLines / 2 + 1, kLines - 1, -1}) {
        QString text;
        for (int line = 0; line < kLines; ++line)
            text += (line == telling ? QStringLiteral("bṛayṛ") : QStringLiteral("azul fellawen")) +
                    u'\n';
        QGuiApplication::clipboard()->setText(text);
        source->setFocus();
        source->selectAll();
        Press(source, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(source->document()->blockCount(), kLines + 1);
        EXPECT_EQ(Form->lettersAdvice()->hint(),
                  telling < 0 ? ExtendedLettersHint::None : ExtendedLettersHint::Letters)
            << "the telling line at " << telling;
    }
}

} // namespace
} // namespace lumaret::window::testing
