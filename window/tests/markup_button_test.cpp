// SPDX-License-Identifier: GPL-3.0-or-later
// The tool row's keep-markup button: markup comes through unchanged, the text around it
// converts, the status line counts nothing inside it, and typing goes on under it.
#include "WindowFixture.h"

#include "engine/markup.h"
#include "window/panes/Utf16.h"

namespace lumaret::window::testing {
namespace {

using MarkupButton = WindowFixture;

TEST_F(MarkupButton, KeepsMarkupAndCountsNothingInsideIt) {
    click(Form->sourceLatinButton());
    click(Form->targetTifinaghButton());
    // Classic Latin to Tifinagh leaves o as it is: in the tag only.
    Form->sourcePane()->setText(Crlf("<font color=\"olive\">azul</font> %s\nldi"));
    EXPECT_FALSE(Form->markupButton()->isOn());
    EXPECT_FALSE(Form->keepsMarkup());
    EXPECT_TRUE(Form->targetPane()->text().startsWith(QStringLiteral("<ⴼoⵏⵜ")));
    EXPECT_NE(Form->statusLine()->lossPart()->text(), QStringLiteral("All converted"));
    const QString offHint = Form->markupButton()->toolTip();
    EXPECT_TRUE(offHint.contains(QStringLiteral("off"))) << offHint.toStdString();

    click(Form->markupButton());
    EXPECT_TRUE(Form->keepsMarkup());
    EXPECT_EQ(Form->targetPane()->text(), Crlf("<font color=\"olive\">ⴰⵣⵓⵍ</font> %s\nⵍⴷⵉ"));
    EXPECT_EQ(Form->statusLine()->lossPart()->text(), QStringLiteral("All converted"));
    EXPECT_TRUE(Form->markupButton()->toolTip().contains(QStringLiteral("on")));
    // Typing goes on with the markup kept: the live pass patches the line under it.
    Form->sourcePane()->setSelectionStart(int(Form->sourcePane()->text().size()));
    Type(Form->sourcePane(), QStringLiteral(" {0} <i>"));
    const QString source = Form->sourcePane()->text();
    EXPECT_EQ(Form->targetPane()->text(),
              ToQString(engine::ConvertWholeTextKeepingMarkup(
                  Utf16(source), Form->sourceScript(), Form->targetScript(), Form->letterSet())));
    EXPECT_TRUE(Form->targetPane()->text().endsWith(QStringLiteral("ⵍⴷⵉ {0} <i>")));

    click(Form->markupButton());
    EXPECT_FALSE(Form->keepsMarkup());
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->markupButton()->toolTip(), offHint);
}

} // namespace
} // namespace lumaret::window::testing
