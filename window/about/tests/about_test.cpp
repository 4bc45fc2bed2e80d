// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about/AboutBox.h"

#include "controls/ScriptEdit.h"
#include "controls/ScriptLabel.h"
#include "tests/support/QtPrinters.h"
#include "window/look/icons/Pictures.h"

#include "tests/support/ProjectVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using lumaret::controls::ScriptLabel;
using lumaret::window::AboutBox;
using lumaret::window::AboutBoxPosition;

namespace {

// Checks the box's placement as plain arithmetic from a table, then the real widget through a
// fixture that owns a main window and makes the box its child. The fixture swaps the URL opener
// for one that records addresses, so pressing the link starts no browser. Tests of texts, label
// widths or position show the box first, because those are settled only at showing. Tables of keys
// and addresses drive two more parameterised suites, and the last tests cover the default address
// and the compiled-in pictures.
constexpr QSize kBox(304, 364);

struct PositionCase {
    const char *name;
    QPoint main;
    QRect screen;
    QPoint expected;
};

// The expected corners follow from the 304 by 364 box. NearBottomBacksOff: top 600 + 100 = 700
// would end at 1064, past 768, so it becomes 768 - 364 - 30 = 374. JustFitsStays ends at exactly
// 1024 and 768, so neither edge pushes it back. SecondScreenRightEdge: 1900 + 152 = 2052 is past
// the edge at 2048, so left becomes 2048 - 304 - 30 = 1714.
const PositionCase kPositionCases[] = {
    {"MainAtOrigin", {0, 0}, {0, 0, 1024, 768}, {152, 100}},
    {"FarLeftStopsAtTheEdge", {-400, 50}, {0, 0, 1024, 768}, {0, 150}},
    {"NearRightEdgeBacksOff", {800, 0}, {0, 0, 1024, 768}, {690, 100}},
    {"NearBottomBacksOff", {0, 600}, {0, 0, 1024, 768}, {152, 374}},
    {"RightAndBottomTogether", {900, 500}, {0, 0, 1024, 768}, {690, 374}},
    {"JustFitsStays", {568, 304}, {0, 0, 1024, 768}, {720, 404}},
    {"SecondScreenAtItsOrigin", {1024, 0}, {1024, 0, 1024, 768}, {1176, 100}},
    {"SecondScreenRightEdge", {1900, 0}, {1024, 0, 1024, 768}, {1714, 100}},
    {"SecondScreenFarLeft", {700, 0}, {1024, 0, 1024, 768}, {1024, 100}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PositionCase; without it a failure would print the case as raw bytes.
void PrintTo(const PositionCase &c, std::ostream *os) {
    *os << c.name;
}

class AboutPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(AboutPosition, FollowsTheMainWindowOnItsScreen) {
    const PositionCase &c = GetParam();
    EXPECT_EQ(AboutBoxPosition(c.main, kBox, c.screen), c.expected);
}

// The case's name becomes part of the test's name, so it must be unique within its table and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, AboutPosition, ::testing::ValuesIn(kPositionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A main window and its About box, as the program creates them.
class AboutBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main = std::make_unique<QWidget>();
        main->resize(727, 432);
        main->move(0, 0);
        box = new AboutBox(main.get());
        box->setUrlOpener([this](const QUrl &url) {
            opened.push_back(url);
            return true;
        });
    }

    void ShowBox() {
        box->show();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }

    std::unique_ptr<QWidget> main;
    AboutBox *box = nullptr; // owned by main
    std::vector<QUrl> opened;
};

TEST_F(AboutBoxTest, ShowingSetsTheTextsAndPlacesTheBoxEachTime) {
    EXPECT_TRUE(box->isHidden());
    ShowBox();
    EXPECT_EQ(box->nameLabel()->caption(), QStringLiteral("Lumaret"));
    EXPECT_EQ(box->versionLabel()->caption(),
              QString::fromStdString("Version " + lumaret::testing::ProjectVersion()));
    EXPECT_EQ(box->size(), kBox);
    EXPECT_EQ(box->pos(), QPoint(152, 100));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::FramelessWindowHint));

    box->hide();
    main->move(10, 20);
    ShowBox();
    EXPECT_EQ(box->pos(), QPoint(162, 120));

    // Showing an open box again does not move it.
    main->move(40, 40);
    box->show();
    EXPECT_EQ(box->pos(), QPoint(162, 120));
}

TEST_F(AboutBoxTest, CaptionsFitAndStayInsideTheBox) {
    ShowBox();
    const QRect inside = box->rect();
    for (const auto *label : box->findChildren<ScriptLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(inside.contains(label->geometry()));
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width());
        }
    }
    const auto *edit = box->mailAddress();
    EXPECT_TRUE(inside.contains(edit->geometry()));
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()));
    for (const QLabel *image : box->pictures()) {
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->pixmap().isNull()) << image->objectName().toStdString();
    }
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    bool onOk; // the focus on Ok, or in the address field
};

const KeyCase kKeyCases[] = {
    {"EnterOnOk", Qt::Key_Return, true},
    {"KeypadEnterOnOk", Qt::Key_Enter, true},
    {"EscOnOk", Qt::Key_Escape, true},
    {"EnterInTheAddressField", Qt::Key_Return, false},
    {"EscInTheAddressField", Qt::Key_Escape, false},
};

void PrintTo(const KeyCase &c, std::ostream *os) {
    *os << c.name;
}

class AboutKeys : public AboutBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AboutKeys, HideTheBoxWithoutDestroyingIt) {
    const KeyCase &c = GetParam();
    ShowBox();
    QWidget *focus = c.onOk ? static_cast<QWidget *>(box->okButton())
                            : static_cast<QWidget *>(box->mailAddress());
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    QTest::keyClick(focus, c.key);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(main->findChild<AboutBox *>(), box);
    ShowBox();
    EXPECT_TRUE(box->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AboutBoxTest, OkClickHides) {
    ShowBox();
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(AboutBoxTest, PointerOnTheBareBoxFocusesOk) {
    ShowBox();
    auto *edit = box->mailAddress();
    auto *ok = box->okButton();
    edit->setFocus();
    ASSERT_EQ(box->focusWidget(), edit);

    // Over a label the frame below it sees nothing.
    const QPoint onLabel = box->nameLabel()->geometry().center();
    QTest::mouseMove(box, onLabel);
    EXPECT_EQ(box->focusWidget(), edit);

    QTest::mouseMove(box, QPoint(12, 340));
    EXPECT_EQ(box->focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(AboutBoxTest, LinkColourFollowsThePointer) {
    auto *link = box->webLink();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->fontColor(), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->fontColor(), QColor(85, 85, 255));
}

struct LinkCase {
    const char *name;
    const char *address;
    bool opens;
    const char *caption; // shown on the link when it opens
};

// Rows that do not open leave caption null, since the test reads it only for those that do.
// SchemeInCapitals expects lower case because QUrl normalises scheme and host. LocalFile, Script,
// Ftp and Mail have the wrong scheme, NoHost has nothing after the slashes, and
// RightToLeftOverride is stopped by the character scan before the text is parsed.
const LinkCase kLinkCases[] = {
    {"Https", "https://lumaret.example/", true, "lumaret.example"},
    {"HttpWithPath", "http://lumaret.example/tools/", true, "lumaret.example/tools"},
    {"SchemeInCapitals", "HTTPS://LUMARET.EXAMPLE/", true, "lumaret.example"},
    {"UserInfoNotShown", "https://guest@lumaret.example/", true, "lumaret.example"},
    {"LocalFile", "file:///etc/passwd", false, nullptr},
    {"Script", "javascript:alert(1)", false, nullptr},
    {"Ftp", "ftp://lumaret.example/", false, nullptr},
    {"Mail", "mailto:developers@lumaret.example", false, nullptr},
    {"NoScheme", "lumaret.example", false, nullptr},
    {"NoHost", "https://", false, nullptr},
    {"Blank", "https://lumaret example/", false, nullptr},
    {"Empty", "", false, nullptr},
    // The build refuses these by the same rule.
    {"LineBreakInTheHost", "https://lumaret\n.example/", false, nullptr},
    {"TabInThePath", "https://lumaret.example/\t", false, nullptr},
    {"ControlCharacter", "https://lumaret.example/\x01", false, nullptr},
    {"RightToLeftOverride", "https://lumaret.example/\u202Egpj.exe", false, nullptr},
    {"PortOutOfRange", "https://lumaret.example:99999/", false, nullptr},
    {"HostWithHyphensAtItsEnds", "https://-bad-/", false, nullptr},
};

void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

class AboutLink : public AboutBoxTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutLink, OpensOnlyWebAddressesWithAnyButton) {
    const LinkCase &c = GetParam();
    box->setWebAddress(QString::fromUtf8(c.address));
    ShowBox();
    auto *link = box->webLink();
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    QTest::mousePress(link, Qt::RightButton);
    QTest::mouseRelease(link, Qt::RightButton);
    if (c.opens) {
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0], QUrl(QString::fromUtf8(c.address)));
        EXPECT_EQ(opened[1], opened[0]);
        EXPECT_EQ(link->caption(), QString::fromUtf8(c.caption));
    } else {
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, AboutLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AboutDefaults, BuildAddressIsAWebAddress) {
    EXPECT_TRUE(lumaret::window::IsWebAddress(lumaret::window::DefaultWebAddress()));
    AboutBox box;
    EXPECT_EQ(box.webAddress(), lumaret::window::DefaultWebAddress());
}

TEST(Pictures, EveryPictureIsCompiledIn) {
    namespace p = lumaret::window::pictures;
    for (const char *path :
         {p::kProgram, p::kZoomIn, p::kZoomOut, p::kWrap, p::kSwap, p::kKeyboard}) {
        SCOPED_TRACE(path);
        const QPixmap pixmap = lumaret::window::SvgPixmap(QString::fromLatin1(path), {16, 16}, 2.0);
        ASSERT_FALSE(pixmap.isNull());
        // 16 logical pixels at a ratio of 2.0 make 32 device pixels.
        EXPECT_EQ(pixmap.size(), QSize(32, 32));
        EXPECT_FALSE(lumaret::window::SvgIcon(QString::fromLatin1(path)).isNull());
    }
    // A path without a picture gives a null pixmap, which shows that the null checks above can
    // tell a missing picture from a present one.
    EXPECT_TRUE(
        lumaret::window::SvgPixmap(QStringLiteral(":/lumaret/icons/none.svg"), {16, 16}).isNull());
}

} // namespace
