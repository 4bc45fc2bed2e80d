// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptLabel.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumaret::controls;

namespace {

struct RectsCase {
    const char *name;
    LabelRect client;
    int borderWidth;
    bool vericalCenter;
    int textHeight;
    LabelRects expected;
    friend void PrintTo(const RectsCase &c, std::ostream *os) { *os << c.name; }
};

class PaintRects : public testing::TestWithParam<RectsCase> {};

TEST_P(PaintRects, AsTheInsetsAndCentringGiveThem) {
    const RectsCase &p = GetParam();
    const LabelRects r = LabelPaintRects(p.client, p.borderWidth, p.vericalCenter, p.textHeight);
    EXPECT_EQ(r.shadow, p.expected.shadow);
    EXPECT_EQ(r.text, p.expected.text);
    EXPECT_EQ(r.frame, p.expected.frame);
    EXPECT_EQ(r.selectedFrame, p.expected.selectedFrame);
}

const RectsCase kRectsCases[] = {
    {"PaletteKeyNotCentred",
     {0, 0, 33, 34},
     1,
     false,
     0,
     {{2, 2, 31, 34}, {1, 1, 30, 34}, {1, 1, 33, 34}, {1, 1, 32, 33}}},
    {"CentredOneLine",
     {0, 0, 33, 34},
     1,
     true,
     22,
     {{2, 7, 31, 34}, {1, 6, 30, 34}, {1, 1, 33, 34}, {1, 1, 32, 33}}},
    {"CentredTallerThanClient",
     {0, 0, 33, 34},
     1,
     true,
     50,
     {{2, 2, 31, 34}, {1, 1, 30, 34}, {1, 1, 33, 34}, {1, 1, 32, 33}}},
    {"WideBorder",
     {0, 0, 60, 20},
     3,
     false,
     0,
     {{3, 3, 57, 20}, {2, 2, 56, 20}, {1, 1, 60, 20}, {3, 3, 57, 17}}},
    {"WideBorderCentredTall",
     {0, 0, 60, 20},
     3,
     true,
     40,
     {{3, 3, 57, 20}, {2, 2, 56, 20}, {1, 1, 60, 20}, {3, 3, 57, 17}}},
    {"NoBorderWidth",
     {0, 0, 40, 20},
     0,
     false,
     0,
     {{2, 2, 38, 20}, {1, 1, 37, 20}, {1, 1, 40, 20}, {0, 0, 40, 20}}},
};
INSTANTIATE_TEST_SUITE_P(Label, PaintRects, testing::ValuesIn(kRectsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Must differ from one another and from the white that Render starts with, or the counts would mix
// the parts up.
const QColor kBackground(0, 128, 0);
const QColor kInk(0, 0, 0);
const QColor kShadow(255, 0, 0);

std::unique_ptr<ScriptLabel> CreateLabel(const QString &caption) {
    auto label = std::make_unique<ScriptLabel>();
    QFont font = label->font();
    font.setPixelSize(20);
    font.setStyleStrategy(QFont::NoAntialias); // pixels in exactly the pen's colours
    label->setFont(font);
    label->resize(80, 34);
    label->setColor(kBackground);
    label->setFontColor(kInk);
    label->setCaption(caption);
    return label;
}

QImage Render(QWidget &widget) {
    // This format has no alpha channel, so pixelColor returns opaque colours that compare equal to
    // the constants above.
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

int CountPixels(const QImage &image, const QColor &color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

} // namespace

TEST(LabelPaint, ShadowLiesOnePixelRightAndBelow) {
    auto label = CreateLabel(QStringLiteral("Wx"));
    label->setShadowColor(kShadow);
    const QImage image = Render(*label);
    ASSERT_GT(CountPixels(image, kShadow), 0);
    ASSERT_GT(CountPixels(image, kInk), 0);
    for (int y = 1; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            // A shadow pixel that shows belongs to the caption's glyph one pixel up and left.
            if (image.pixelColor(x, y) == kShadow) {
                EXPECT_EQ(image.pixelColor(x - 1, y - 1), kInk) << x << "," << y;
            }
        }
    }
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            if (image.pixelColor(x, y) == kInk) {
                const QColor below = image.pixelColor(x + 1, y + 1);
                EXPECT_TRUE(below == kInk || below == kShadow) << x << "," << y;
            }
        }
    }
}

TEST(LabelPaint, NoShadowDrawsTheCaptionOnce) {
    auto label = CreateLabel(QStringLiteral("Wx"));
    const QImage plain = Render(*label);
    EXPECT_EQ(CountPixels(plain, kShadow), 0);
    label->setShadowColor(kShadow);
    label->setShadowColor(QColor()); // none again
    EXPECT_EQ(Render(*label), plain);
}

TEST(LabelPaint, DisabledCaptionIsGreyAndShadowKeepsItsColour) {
    auto label = CreateLabel(QStringLiteral("Wx"));
    label->setShadowColor(kShadow);
    label->setEnabled(false);
    const QImage image = Render(*label);
    EXPECT_EQ(CountPixels(image, kInk), 0);
    EXPECT_GT(CountPixels(image, kShadow), 0);
    EXPECT_GT(CountPixels(image, label->palette().color(QPalette::Disabled, QPalette::WindowText)),
              0);
}

TEST(LabelPaint, RightToLeftMirrorsTheAlignment) {
    auto label = CreateLabel(QStringLiteral("ab"));
    label->resize(200, 34);
    const auto inkColumns = [&] {
        const QImage image = Render(*label);
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == kInk) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    EXPECT_LT(inkColumns().first, 20);
    label->setBiDiMode(bdRightToLeft);
    EXPECT_GT(inkColumns().second, 180);
    label->setTextAlignment(taRightJustify);
    EXPECT_LT(inkColumns().first, 20);
}

TEST(LabelPaint, VerticalCentringMovesTheCaptionDown) {
    auto label = CreateLabel(QStringLiteral("W"));
    label->resize(80, 80);
    const auto topInk = [&] {
        const QImage image = Render(*label);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == kInk)
                    return y;
        return -1;
    };
    const int top = topInk();
    label->setVerticalCenter(true);
    EXPECT_GT(topInk(), top + 20);
}

TEST(LabelSelected, ExclusiveAmongSiblingLabels) {
    QWidget panel;
    ScriptLabel a(&panel), b(&panel), c(&panel);
    QWidget other(&panel);
    a.setSelected(true);
    b.setSelected(true);
    EXPECT_FALSE(a.selected());
    EXPECT_TRUE(b.selected());
    c.setSelected(true);
    EXPECT_FALSE(a.selected());
    EXPECT_FALSE(b.selected());
    EXPECT_TRUE(c.selected());
}

TEST(LabelSelected, FrameOnlyWithBorder) {
    const QColor gray(0x80, 0x80, 0x80);
    auto label = CreateLabel(QString());
    label->setSelected(true);
    EXPECT_EQ(CountPixels(Render(*label), QColor(Qt::blue)), 0);
    label->setSelected(false);
    label->setBorder(true);
    QImage image = Render(*label);
    EXPECT_EQ(image.pixelColor(0, 0), kBackground);
    EXPECT_EQ(image.pixelColor(1, 1), gray); // the frame starts at (1, 1)
    EXPECT_EQ(image.pixelColor(label->width() - 1, 10), gray);
    label->setSelected(true);
    image = Render(*label);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(label->width() - 2, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(label->width() - 1, 10), gray);
}

TEST(LabelMouse, LeaveOncePerExitAndClicks) {
    auto label = CreateLabel(QStringLiteral("k"));
    label->show();
    QSignalSpy enter(label.get(), &ScriptLabel::mouseEntered);
    QSignalSpy leave(label.get(), &ScriptLabel::mouseLeft);
    QSignalSpy down(label.get(), &ScriptLabel::mousePressed);
    QSignalSpy click(label.get(), &ScriptLabel::activated);

    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(label.get(), &in);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(label.get(), &out);
    QApplication::sendEvent(label.get(), &out);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 1);

    QTest::mouseClick(label.get(), Qt::LeftButton);
    QTest::mouseClick(label.get(), Qt::RightButton);
    EXPECT_EQ(down.count(), 2);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(down.at(1).at(1).value<Qt::MouseButton>(), Qt::RightButton);
}

// A label that takes the focus acts as a button from the keyboard, and shows its focus.
TEST(LabelKeyboard, SpaceOrEnterClicksAndTheFocusShows) {
    QWidget window;
    auto *other = new QWidget(&window); // holds the focus first
    other->setFocusPolicy(Qt::StrongFocus);
    auto *label = new ScriptLabel(&window);
    label->setCaption(QStringLiteral("About"));
    label->resize(60, 20);
    label->setFocusPolicy(Qt::TabFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QSignalSpy click(label, &ScriptLabel::activated);
    const QImage unfocused = label->grab().toImage();
    label->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(label->hasFocus());
    EXPECT_NE(label->grab().toImage(), unfocused);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(label, key);
    QTest::keyClick(label, Qt::Key_Space, Qt::ControlModifier); // not with a modifier
    QTest::keyClick(label, Qt::Key_A);
    EXPECT_EQ(click.count(), 3);
}

TEST(LabelStored, DefaultsAndTabOrder) {
    QWidget panel;
    QWidget first(&panel);
    ScriptLabel label(&panel);
    EXPECT_EQ(label.property("tabOrder").toInt(), 2);
    EXPECT_FALSE(label.shadowColor().isValid());
    EXPECT_EQ(label.borderColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(label.borderWidth(), 1);
    EXPECT_TRUE(label.showAccelChar());
    EXPECT_TRUE(label.setProperty("captionA", QStringLiteral("x")));
    EXPECT_EQ(label.property("captionA").toString(), QStringLiteral("x"));
    EXPECT_EQ(ScriptLabel().property("tabOrder").toInt(), 0);
}
