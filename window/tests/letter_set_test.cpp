// SPDX-License-Identifier: GPL-3.0-or-later
// The tool row's letter-set button: it reconverts at once, shows its state, and the palettes
// follow it.
#include "WindowFixture.h"

#include "window/panes/Utf16.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QTest>

#include <set>

namespace lumaret::window::testing {
namespace {

using controls::ScriptLabel;
using engine::LetterSet;

std::set<std::u16string> Captions(QWidget *panel) {
    std::set<std::u16string> captions;
    for (const ScriptLabel *key : panel->findChildren<ScriptLabel *>())
        captions.insert(key->caption().toStdU16String());
    return captions;
}

using LetterSetButton = WindowFixture;

TEST_F(LetterSetButton, ReconvertsAtOnceAndShowsItsState) {
    click(Form->sourceLatinButton());
    Form->sourcePane()->setText(Crlf("Tamaziɣt\nbṛayṛ www.tamazight.ma"));
    const QString classic = Form->targetPane()->text();
    EXPECT_EQ(classic, Crlf("ⵟⴰⵎⴰⵣⵉⵖⵜ\nⴱṛⴰⵢṛ ⵡⵡⵡ.ⵜⴰⵎⴰⵣⵉⴳⵀⵜ.ⵎⴰ"));
    EXPECT_FALSE(Form->lettersButton()->isOn());
    EXPECT_EQ(Form->letterSet(), LetterSet::Classic);
    const QString offHint =
        QStringLiteral("Extended letters: off. The classic letter tables, for texts made with "
                       "them. Click for today's standard spelling.");
    EXPECT_EQ(Form->lettersButton()->toolTip(), offHint);

    click(Form->lettersButton());
    EXPECT_TRUE(Form->lettersButton()->isOn());
    EXPECT_EQ(Form->letterSet(), LetterSet::Extended);
    EXPECT_EQ(Form->targetPane()->text(), Crlf("ⵜⴰⵎⴰⵣⵉⵖⵜ\nⴱⵕⴰⵢⵕ www.tamazight.ma"));
    EXPECT_EQ(Form->lettersButton()->toolTip(),
              QStringLiteral("Extended letters: on. Today's standard spelling, with ṛ ⵕ, č ⵞ, "
                             "ǧ ⴵ, v ⵠ; web and mail addresses stay as they are. Click for the "
                             "classic letters."));
    // Typing goes on in the extended set: the live pass patches with it.
    Form->sourcePane()->setSelectionStart(int(Form->sourcePane()->text().size()));
    Type(Form->sourcePane(), QStringLiteral(" ṛ"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_TRUE(Form->targetPane()->text().endsWith(QStringLiteral(" ⵕ")));

    click(Form->lettersButton());
    EXPECT_FALSE(Form->lettersButton()->isOn());
    EXPECT_EQ(Form->letterSet(), LetterSet::Classic);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->lettersButton()->toolTip(), offHint);
}

TEST_F(LetterSetButton, ALargePasteIsBuiltAheadInTheExtendedSet) {
    click(Form->lettersButton());
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("ڤيديو %1 یما www.tamazight.ma").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    const QTextDocument *before = Form->targetPane()->document();
    Form->sourcePane()->setFocus();
    QTest::keyClick(Form->sourcePane(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Form->targetPane()->document(), before); // the one built beside the paste
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_TRUE(
        Form->targetPane()->text().startsWith(QStringLiteral("ⵠⵉⴷⵉⵡ 0 ⵢⵎⴰ www.tamazight.ma")));
}

TEST_F(LetterSetButton, PalettesFollowIt) {
    const std::set<std::u16string> greek = {u"γ", u"ε", u"Σ"}, today = {u"ɣ", u"ɛ", u"Ɛ", u"ṛ"};
    auto holdsAny = [](const std::set<std::u16string> &captions,
                       const std::set<std::u16string> &of) {
        for (const auto &c : of)
            if (captions.count(c))
                return true;
        return false;
    };
    auto holdsAll = [](const std::set<std::u16string> &captions,
                       const std::set<std::u16string> &of) {
        for (const auto &c : of)
            if (!captions.count(c))
                return false;
        return true;
    };
    EXPECT_TRUE(holdsAll(Captions(Form->latinPalette()), greek));
    EXPECT_FALSE(Captions(Form->tifinaghPalette()).count(u"ⵕ"));

    Form->tifinaghPalette()->show();
    click(Form->lettersButton());
    const auto latin = Captions(Form->latinPalette());
    EXPECT_TRUE(holdsAll(latin, today));
    EXPECT_FALSE(holdsAny(latin, greek));
    EXPECT_EQ(Form->latinPalette()->findChildren<ScriptLabel *>().size(), 24);
    ASSERT_TRUE(Captions(Form->tifinaghPalette()).count(u"ⵕ"));

    // The new key shows, inside its panel, and its hint converts with the extended set.
    auto *yarr = Form->tifinaghPalette()->key(u"\u2D55");
    ASSERT_NE(yarr, nullptr);
    EXPECT_TRUE(yarr->isVisible());
    EXPECT_LE(yarr->geometry().right(), Form->width());
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), yarr->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(yarr, &enter);
    EXPECT_EQ(yarr->toolTip(), QStringLiteral("ṛ , ر"));
    // A key chosen from the new palette goes into the source.
    click(Form->sourceTifinaghButton());
    QTest::mousePress(yarr, Qt::LeftButton);
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("ⵕ"));

    click(Form->lettersButton());
    EXPECT_TRUE(holdsAll(Captions(Form->latinPalette()), greek));
    EXPECT_FALSE(Captions(Form->tifinaghPalette()).count(u"ⵕ"));
}

} // namespace
} // namespace lumaret::window::testing
