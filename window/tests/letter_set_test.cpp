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

using controls::TAbjLabel;
using engine::LetterSet;

std::set<std::u16string> Captions(QWidget *panel) {
    std::set<std::u16string> captions;
    for (const TAbjLabel *key : panel->findChildren<TAbjLabel *>())
        captions.insert(key->Caption().toStdU16String());
    return captions;
}

using LetterSetButton = WindowFixture;

TEST_F(LetterSetButton, ReconvertsAtOnceAndShowsItsState) {
    Click(Form->bt_Source_Latin());
    Form->txtSource()->SetText(Crlf("Tamaziɣt\nbṛayṛ www.tamazight.ma"));
    const QString classic = Form->txtTarget1()->Text();
    EXPECT_EQ(classic, Crlf("ⵟⴰⵎⴰⵣⵉⵖⵜ\nⴱṛⴰⵢṛ ⵡⵡⵡ.ⵜⴰⵎⴰⵣⵉⴳⵀⵜ.ⵎⴰ"));
    EXPECT_FALSE(Form->bt_Extended_Letters()->Down());
    EXPECT_EQ(Form->Letters(), LetterSet::Classic);
    const QString offHint = Form->bt_Extended_Letters()->toolTip();
    EXPECT_TRUE(offHint.contains(QStringLiteral("off"))) << offHint.toStdString();

    Click(Form->bt_Extended_Letters());
    EXPECT_TRUE(Form->bt_Extended_Letters()->Down());
    EXPECT_EQ(Form->Letters(), LetterSet::Extended);
    EXPECT_EQ(Form->txtTarget1()->Text(), Crlf("ⵜⴰⵎⴰⵣⵉⵖⵜ\nⴱⵕⴰⵢⵕ www.tamazight.ma"));
    EXPECT_TRUE(Form->bt_Extended_Letters()->toolTip().contains(QStringLiteral("on")));
    // Typing goes on in the extended set: the live pass patches with it.
    Form->txtSource()->SetSelStart(int(Form->txtSource()->Text().size()));
    Type(Form->txtSource(), QStringLiteral(" ṛ"));
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_TRUE(Form->txtTarget1()->Text().endsWith(QStringLiteral(" ⵕ")));

    Click(Form->bt_Extended_Letters());
    EXPECT_FALSE(Form->bt_Extended_Letters()->Down());
    EXPECT_EQ(Form->Letters(), LetterSet::Classic);
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_EQ(Form->bt_Extended_Letters()->toolTip(), offHint);
}

TEST_F(LetterSetButton, ALargePasteIsBuiltAheadInTheExtendedSet) {
    Click(Form->bt_Extended_Letters());
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("ڤيديو %1 یما www.tamazight.ma").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    const QTextDocument *before = Form->txtTarget1()->document();
    Form->txtSource()->setFocus();
    QTest::keyClick(Form->txtSource(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Form->txtTarget1()->document(), before); // the one built beside the paste
    EXPECT_EQ(Form->txtTarget1()->Text(), ExpectedTarget());
    EXPECT_TRUE(
        Form->txtTarget1()->Text().startsWith(QStringLiteral("ⵠⵉⴷⵉⵡ 0 ⵢⵎⴰ www.tamazight.ma")));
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
    EXPECT_TRUE(holdsAll(Captions(Form->pnl_Latin_Char()), greek));
    EXPECT_FALSE(Captions(Form->pnl_Tamz_Char()).count(u"ⵕ"));

    Form->pnl_Tamz_Char()->show();
    Click(Form->bt_Extended_Letters());
    const auto latin = Captions(Form->pnl_Latin_Char());
    EXPECT_TRUE(holdsAll(latin, today));
    EXPECT_FALSE(holdsAny(latin, greek));
    EXPECT_EQ(Form->pnl_Latin_Char()->findChildren<TAbjLabel *>().size(), 24);
    ASSERT_TRUE(Captions(Form->pnl_Tamz_Char()).count(u"ⵕ"));

    // The new key shows, inside its panel, and its hint converts with the extended set.
    auto *yarr = Form->pnl_Tamz_Char()->findChild<TAbjLabel *>(QStringLiteral("XLabel63"));
    ASSERT_NE(yarr, nullptr);
    EXPECT_TRUE(yarr->isVisible());
    EXPECT_LE(yarr->geometry().right(), Form->width());
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), yarr->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(yarr, &enter);
    EXPECT_EQ(yarr->toolTip(), QStringLiteral("ṛ , ر"));
    // A key chosen from the new palette goes into the source.
    Click(Form->bt_Source_Tifinagh());
    QTest::mousePress(yarr, Qt::LeftButton);
    EXPECT_EQ(Form->txtSource()->Text(), QStringLiteral("ⵕ"));

    Click(Form->bt_Extended_Letters());
    EXPECT_TRUE(holdsAll(Captions(Form->pnl_Latin_Char()), greek));
    EXPECT_FALSE(Captions(Form->pnl_Tamz_Char()).count(u"ⵕ"));
}

} // namespace
} // namespace lumaret::window::testing
