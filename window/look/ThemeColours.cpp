// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/ThemeColours.h"

#include "controls/ScriptLabel.h"
#include "window/look/icons/Pictures.h"

#include <QEvent>
#include <QPalette>
#include <QSplitter>
#include <QToolButton>

namespace lumaret::window {

namespace {

void FillBackground(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Some themes soften the captions of a window behind another one (Adwaita-Dark's unselected
// buttons fall to a contrast of 4.1 to 1): the script buttons keep the active captions, which
// say which scripts are in use whatever the focus.
void KeepCaptionsBehindOtherWindows(QWidget *widget) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    widget->setPalette(palette);
}

bool IsDark(const QColor &colour) {
    return colour.lightnessF() < 0.5;
}

} // namespace

ThemeColours::ThemeColours(ColouredControls controls)
    : QObject(controls.window), m_controls(std::move(controls)) {
    apply();
    m_controls.window->installEventFilter(this);
}

QColor ThemeColours::blend(const QColor &a, const QColor &b, double t) {
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())));
}

QColor ThemeColours::buttonRow(const QPalette &palette) {
    return blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.5);
}

QColor ThemeColours::splitterAccent(const QPalette &palette) {
    // The same warm hue either way; its lightness stands apart from the window's.
    return IsDark(palette.color(QPalette::Window)) ? QColor(150, 95, 40) : QColor(255, 217, 179);
}

QColor ThemeColours::aboutText(const QPalette &palette) {
    return blend(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 0.15);
}

bool ThemeColours::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_controls.window && event->type() == QEvent::PaletteChange)
        apply();
    return QObject::eventFilter(watched, event);
}

void ThemeColours::apply() {
    const QPalette palette = m_controls.window->palette();
    for (QWidget *row : m_controls.buttonRows) {
        FillBackground(row, buttonRow(palette));
        KeepCaptionsBehindOtherWindows(row);
    }
    FillBackground(m_controls.splitter->handle(1), splitterAccent(palette));
    m_controls.aboutLabel->setFontColor(aboutText(palette));
    m_controls.convertLabel->setFontColor(palette.color(QPalette::Link));
    // The tool pictures in colours that stand out on the buttons.
    const bool dark = IsDark(palette.color(QPalette::Button));
    for (const auto &[button, picture] : m_controls.pictures)
        button->setIcon(SvgIcon(QLatin1StringView(picture), dark));
}

} // namespace lumaret::window
