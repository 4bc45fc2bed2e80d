// SPDX-License-Identifier: GPL-3.0-or-later
// The tool row's letter-set button and its menu: they reconvert at once, show the set in use,
// and the palettes follow them.
#include "WindowFixture.h"

#include "window/input/LetterSetChoice.h"
#include "window/panes/Utf16.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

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
    const QString offHint = QStringLiteral(
        "Classic letters: the letter tables for texts made with them. Click for today's "
        "standard spelling; the arrow offers the Kabyle letters too.");
    EXPECT_EQ(Form->lettersButton()->toolTip(), offHint);

    click(Form->lettersButton());
    EXPECT_TRUE(Form->lettersButton()->isOn());
    EXPECT_EQ(Form->letterSet(), LetterSet::Extended);
    EXPECT_EQ(Form->targetPane()->text(), Crlf("ⵜⴰⵎⴰⵣⵉⵖⵜ\nⴱⵕⴰⵢⵕ www.tamazight.ma"));
    EXPECT_EQ(Form->lettersButton()->toolTip(),
              QStringLiteral("Extended letters: today's standard spelling, with ṛ ⵕ, č ⵞ, "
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

// The menu's three choices: each shows on the button (state, caption, tooltip, accessible
// name, the checked choice), reconverts, and a click on the button then goes back to the
// classic set and forth to the set last chosen.
TEST_F(LetterSetButton, MenuChoosesAmongThreeSets) {
    LetterSetChoice *choice = Form->letterSetChoice();
    FlatButton *button = Form->lettersButton();
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    Form->sourcePane()->setText(QStringLiteral("yefka Takant"));
    struct Case {
        LetterSet letters;
        bool down;
        const char16_t *caption, *target;
    };
    const Case cases[] = {
        {LetterSet::Kabyle, true, u"eⴻ", u"ⵢⴻⴼⴽⴰ ⵜⴰⴽⴰⵏⵜ"},
        {LetterSet::Extended, true, u"ṛⵕ", u"ⵢⴼⴽⴰ ⵜⴰⴽⴰⵏⵜ"},
        {LetterSet::Classic, false, u"ṛⵕ", u"ⵢⴼⴽⴰ ⵟⴰⴽⴰⵏⵜ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LetterSetChoice::name(c.letters).toStdString());
        choice->action(c.letters)->trigger();
        EXPECT_EQ(Form->letterSet(), c.letters);
        EXPECT_EQ(button->isOn(), c.down);
        EXPECT_EQ(button->text(), QString::fromUtf16(c.caption));
        EXPECT_EQ(button->toolTip(), LetterSetChoice::hint(c.letters));
        EXPECT_TRUE(button->accessibleName().contains(LetterSetChoice::name(c.letters)));
        EXPECT_EQ(Form->targetPane()->text(), QString::fromUtf16(c.target));
        EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
        for (const LetterSet other : {LetterSet::Classic, LetterSet::Extended, LetterSet::Kabyle})
            EXPECT_EQ(choice->action(other)->isChecked(), other == c.letters);
    }
    // Three hints, three names: none stands in for another.
    EXPECT_NE(LetterSetChoice::hint(LetterSet::Kabyle), LetterSetChoice::hint(LetterSet::Extended));

    choice->action(LetterSet::Kabyle)->trigger();
    click(button);
    EXPECT_EQ(Form->letterSet(), LetterSet::Classic);
    EXPECT_FALSE(button->isOn());
    EXPECT_TRUE(choice->action(LetterSet::Classic)->isChecked());
    click(button);
    EXPECT_EQ(Form->letterSet(), LetterSet::Kabyle);
    EXPECT_TRUE(button->isOn());
    EXPECT_EQ(Form->targetPane()->text(), QStringLiteral("ⵢⴻⴼⴽⴰ ⵜⴰⴽⴰⵏⵜ"));

    // Typing goes on in the Kabyle set: the live pass patches with it.
    Form->sourcePane()->setSelectionStart(int(Form->sourcePane()->text().size()));
    Type(Form->sourcePane(), QStringLiteral(" tella"));
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_TRUE(Form->targetPane()->text().endsWith(QStringLiteral(" ⵜⴻⵍⵍⴰ")));
}

// From the keyboard: F4 or Alt+Down on the button opens its menu, and Down and Return there
// choose.
TEST_F(LetterSetButton, MenuOpensFromTheKeyboard) {
    FlatButton *button = Form->lettersButton();
    QMenu *menu = Form->letterSetChoice()->menu();
    ASSERT_EQ(button->menu(), menu);
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
        bool shown = false;
        // The menu runs its own loop; look inside it, then choose the Kabyle letters (the
        // first choice is the one in use, Down twice reaches the third).
        QTimer::singleShot(0, menu, [&] {
            shown = menu->isVisible();
            menu->setActiveAction(Form->letterSetChoice()->action(Form->letterSet()));
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        button->setFocus();
        QTest::keyClick(button, keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(shown);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(Form->letterSet(), LetterSet::Kabyle);
        Form->letterSetChoice()->action(LetterSet::Classic)->trigger();
    }
}

// The Kabyle palettes: the Latin one offers ç besides ţ, inside its panel, and every hint
// converts with the Kabyle set (ⴻ goes into Latin as e).
TEST_F(LetterSetButton, KabylePalettesOfferItsLetters) {
    EXPECT_FALSE(Captions(Form->latinPalette()).count(u"ç"));
    Form->letterSetChoice()->action(LetterSet::Kabyle)->trigger();
    const auto latin = Captions(Form->latinPalette());
    for (const std::u16string letter : {u"ç", u"ţ", u"ɛ", u"ṛ"})
        EXPECT_TRUE(latin.count(letter)) << QString::fromStdU16String(letter).toStdString();
    EXPECT_EQ(Form->latinPalette()->findChildren<ScriptLabel *>().size(), 25);
    Form->latinPalette()->show();
    auto *cedilla = Form->latinPalette()->key(u"\u00E7");
    ASSERT_NE(cedilla, nullptr);
    EXPECT_TRUE(cedilla->isVisible());
    EXPECT_GE(cedilla->geometry().left(), 0);
    for (const ScriptLabel *key : Form->latinPalette()->findChildren<ScriptLabel *>())
        if (key != cedilla) {
            EXPECT_FALSE(key->geometry().intersects(cedilla->geometry()))
                << key->caption().toStdString();
        }
    EXPECT_TRUE(Captions(Form->tifinaghPalette()).count(u"ⵕ"));

    Form->tifinaghPalette()->show();
    auto *yey = Form->tifinaghPalette()->key(u"\u2D3B");
    ASSERT_NE(yey, nullptr);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), yey->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(yey, &enter);
    EXPECT_TRUE(yey->toolTip().startsWith(QStringLiteral("e ,"))) << yey->toolTip().toStdString();

    Form->letterSetChoice()->action(LetterSet::Classic)->trigger();
    EXPECT_FALSE(Captions(Form->latinPalette()).count(u"ç"));
}

} // namespace
} // namespace lumaret::window::testing
