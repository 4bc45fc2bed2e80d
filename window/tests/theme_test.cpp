// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption stays readable under a light and a dark theme: measured from the pixels drawn.
#include "WindowFixture.h"

#include "window/about/AboutBox.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <map>

namespace lumaret::window::testing {
namespace {

using controls::ScriptLabel;

// Relative luminance and contrast ratio as the Web Content Accessibility Guidelines define
// them.
double Luminance(QRgb colour) {
    // Undoes the sRGB curve: a channel from 0 to 255 becomes a share of linear light from 0 to 1,
    // with a straight line for the darkest values.
    const auto channel = [](int value) {
        const double s = value / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

// Gives the same result whichever colour comes first, from 1 for equal colours to 1.05 / 0.05 = 21
// for black on white.
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a widget's caption to its background, as drawn: the background is the
// commonest colour inside the frame, the caption's colour the one that stands out most.
double CaptionContrast(QWidget *widget, int inset) {
    // RGB32 makes the pixels opaque, so equal colours have equal keys in the map below.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cuts the frame off, whose lines could stand out more than the caption does. If the inset
    // leaves no pixels, the result is 1 and the check fails rather than passing unmeasured.
    const QRect area = image.rect().adjusted(inset, inset, -inset, -inset);
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // On a tie the lower colour value wins, since the map is ordered and the comparison is strict.
    for (const auto &[colour, count] : counts)
        if (count > most)
            std::tie(background, most) = std::pair(colour, count);
    // Smoothed edges of the letters lie between the two colours and give less contrast, so the
    // largest value comes from the solid part of the strokes.
    double best = 1;
    for (const auto &[colour, count] : counts)
        best = std::max(best, Contrast(colour, background));
    return best;
}

// A fixed dark theme, so the result does not depend on the desktop. setColor without a group sets
// the active, inactive and disabled colours alike. Text on the window colour, 230 on about 45,
// comes to roughly 11 to 1.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(45, 45, 48), text(230, 230, 230), base(30, 30, 32);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(55, 55, 58));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(61, 122, 214));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    // The bevel shades keep their order around the button's 55: these two are lighter, and the
    // three below are darker than the window.
    for (const QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight})
        dark.setColor(role, QColor(80, 80, 84));
    for (const QPalette::ColorRole role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        dark.setColor(role, QColor(20, 20, 22));
    return dark;
}

struct ThemeCase {
    const char *name;
    QPalette (*palette)();
    const char *style = nullptr; ///< drawn by this style, with its own palette
};

void PrintTo(const ThemeCase &c, std::ostream *os) {
    *os << c.name;
}

const ThemeCase kThemeCases[] = {
    {"Light", [] { return QApplication::style()->standardPalette(); }},
    {"Dark", &DarkPalette},
    // Debian's adwaita-qt6, a dark theme many desktops offer.
    {"AdwaitaDark", nullptr, "Adwaita-Dark"},
};

class Theme : public WindowFixture, public ::testing::WithParamInterface<ThemeCase> {
  protected:
    void SetUp() override {
        m_saved = QApplication::palette();
        m_savedStyle = QApplication::style()->name();
        if (const char *style = GetParam().style) {
            QStyle *drawing = QStyleFactory::create(QLatin1StringView(style));
            ASSERT_NE(drawing, nullptr) << style << " is missing: install adwaita-qt6";
            QApplication::setStyle(drawing); // with the style's own palette
        } else {
            QApplication::setPalette(GetParam().palette());
        }
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        if (GetParam().style)
            QApplication::setStyle(m_savedStyle);
        QApplication::setPalette(m_saved);
    }

  private:
    QPalette m_saved;
    QString m_savedStyle;
};

constexpr double kReadable = 4.5; // WCAG AA for ordinary text

TEST_P(Theme, EveryCaptionIsReadable) {
    click(Form->sourceLatinButton()); // one button down in each row, the others up
    for (FlatButton *button :
         {Form->sourceArabicButton(), Form->sourceLatinButton(), Form->sourceTifinaghButton(),
          Form->targetArabicButton(), Form->targetLatinButton(), Form->targetTifinaghButton()})
        EXPECT_GE(CaptionContrast(button, 3), kReadable) << button->objectName().toStdString();
    EXPECT_GE(CaptionContrast(Form->aboutLabel(), 0), kReadable);
    EXPECT_GE(CaptionContrast(Form->lettersButton(), 3), kReadable);
    {
        // Behind another window, where some themes soften their captions.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(Form->isActiveWindow());
        for (FlatButton *button : {Form->sourceArabicButton(), Form->sourceLatinButton(),
                                   Form->targetArabicButton(), Form->targetTifinaghButton()})
            EXPECT_GE(CaptionContrast(button, 3), kReadable)
                << "inactive " << button->objectName().toStdString();
        QApplication::setActiveWindow(Form.get());
    }
    // The tool pictures stand out as graphics must (WCAG: 3 to 1).
    const DocumentFiles &files = *Form->files();
    for (QWidget *tool : std::initializer_list<QWidget *>{
             Form->zoomInButton(), Form->zoomOutButton(), Form->wrapButton(), Form->swapButton(),
             Form->keyboardButton(), files.openButton(), files.saveButton(), files.copyButton()})
        EXPECT_GE(CaptionContrast(tool, 2), 3.0) << tool->objectName().toStdString();

    for (CharacterPalette *palette :
         {Form->latinPalette(), Form->arabicPalette(), Form->tifinaghPalette()}) {
        palette->show();
        for (ScriptLabel *key : palette->findChildren<ScriptLabel *>())
            EXPECT_GE(CaptionContrast(key, 3), kReadable) << key->objectName().toStdString();
        // Hovered, with its shadow.
        ScriptLabel *key = palette->findChildren<ScriptLabel *>().front();
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), key->mapToGlobal(QPointF(3, 3)));
        QApplication::sendEvent(key, &enter);
        EXPECT_GE(CaptionContrast(key, 3), kReadable) << "hovered";
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(key, &leave);
        palette->hide();
    }

    auto *about = new AboutBox(Form.get());
    about->show();
    for (ScriptLabel *label : about->findChildren<ScriptLabel *>())
        EXPECT_GE(CaptionContrast(label, 0), kReadable) << label->objectName().toStdString();
}

// The wavy marks under what did not convert stand out from the pane as graphics must.
TEST_P(Theme, LossMarksStandOut) {
    Form->sourcePane()->setText(QStringLiteral("أڭادير"));
    QCoreApplication::processEvents();
    const QRgb base = Form->sourcePane()->palette().color(QPalette::Base).rgb();
    int marks = 0;
    for (const QTextEdit::ExtraSelection &selection : Form->sourcePane()->extraSelections()) {
        if (selection.format.underlineStyle() != QTextCharFormat::WaveUnderline)
            continue;
        ++marks;
        EXPECT_GE(Contrast(selection.format.underlineColor().rgb(), base), 3.0);
    }
    EXPECT_EQ(marks, 1);
}

// A theme that changes while the window is open recolours it at once.
TEST_P(Theme, FollowsAChangeOfTheme) {
    const QPalette other = QString(GetParam().name) == QStringLiteral("Light")
                               ? DarkPalette()
                               : QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
    QApplication::setPalette(other);
    QTest::qWait(0);
    EXPECT_GE(CaptionContrast(Form->sourceLatinButton(), 3), kReadable);
    EXPECT_GE(CaptionContrast(Form->aboutLabel(), 0), kReadable);
    Form->tifinaghPalette()->show();
    for (ScriptLabel *key : Form->tifinaghPalette()->findChildren<ScriptLabel *>())
        EXPECT_GE(CaptionContrast(key, 3), kReadable) << key->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Theme, Theme, ::testing::ValuesIn(kThemeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window::testing
