// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/ThemeColours.h"

#include "window/app/MainWindow.h"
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

bool IsDark(const QColor &colour) {
    return colour.lightnessF() < 0.5;
}

} // namespace

ThemeColours::ThemeColours(Tfrm_Tifinagh_Convert &form) : QObject(&form), FForm(form) {
    Apply();
    form.installEventFilter(this);
}

QColor ThemeColours::Blend(const QColor &a, const QColor &b, double t) {
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())));
}

QColor ThemeColours::ButtonRow(const QPalette &palette) {
    return Blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.5);
}

QColor ThemeColours::SplitterAccent(const QPalette &palette) {
    // The same warm hue either way; its lightness stands apart from the window's.
    return IsDark(palette.color(QPalette::Window)) ? QColor(150, 95, 40) : QColor(255, 217, 179);
}

QColor ThemeColours::AboutText(const QPalette &palette) {
    return Blend(palette.color(QPalette::WindowText), palette.color(QPalette::Window), 0.15);
}

bool ThemeColours::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &FForm && event->type() == QEvent::PaletteChange)
        Apply();
    return QObject::eventFilter(watched, event);
}

void ThemeColours::Apply() {
    const QPalette palette = FForm.palette();
    for (const char *row : {"Panel2", "Panel3"})
        if (auto *panel = FForm.findChild<QWidget *>(QLatin1StringView(row)))
            FillBackground(panel, ButtonRow(palette));
    FillBackground(FForm.spl()->handle(1), SplitterAccent(palette));
    FForm.lbl_About()->SetFontColor(AboutText(palette));
    FForm.lbl_Convert()->SetFontColor(palette.color(QPalette::Link));
    // The tool pictures in colours that stand out on the buttons.
    const bool dark = IsDark(palette.color(QPalette::Button));
    const std::pair<QAbstractButton *, const char *> tools[] = {
        {FForm.bt_Zoom_In(), pictures::kZoomIn},
        {FForm.bt_zoom_Out(), pictures::kZoomOut},
        {FForm.bt_Wrap_Text(), pictures::kWrap},
        {FForm.btSwap_Text(), pictures::kSwap},
        {FForm.ToolButton1(), pictures::kKeyboard},
        {FForm.Files()->bt_Open(), pictures::kOpen},
        {FForm.Files()->bt_Save(), pictures::kSave},
        {FForm.Files()->bt_Copy_Target(), pictures::kCopy}};
    for (const auto &[button, picture] : tools)
        button->setIcon(SvgIcon(QLatin1StringView(picture), dark));
}

} // namespace lumaret::window
