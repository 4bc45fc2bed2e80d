// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/ScriptSettings.h"

namespace lumaret::window {

using engine::ScriptKind;

namespace {

constexpr int kPanePointSize = 16; // height -21 at 96 dots per inch

void SetFontName(controls::ScriptMemo &memo, const QString &name) {
    QFont font = memo.font();
    font.setFamily(name);
    memo.setFont(font);
}

} // namespace

void InstallFontSubstitutions() {
    // The names are those the layout asks for; behind each stand fonts of Debian's packages
    // (fonts-noto-core and fonts-dejavu-core are always installed), Latin ones first where
    // the name is a Latin font. The first installed one draws, the others fill in the
    // glyphs it lacks, and the font still reports the name asked for.
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("TifinagheVelmor Unicode"),
                                   {QStringLiteral("Noto Sans Tifinagh"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")});
        QFont::insertSubstitutions(QStringLiteral("Traditional Arabic"),
                                   {QStringLiteral("Noto Naskh Arabic"),
                                    QStringLiteral("Noto Sans Arabic"),
                                    QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Noto Sans"),
                                    QStringLiteral("Noto Sans Arabic"),
                                    QStringLiteral("Noto Sans Tifinagh"),
                                    QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")});
        return true;
    }();
    (void)installed;
}

QFont WindowFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8); // height -11
    return font;
}

QFont PaneFont() {
    QFont font(QStringLiteral("Traditional Arabic"));
    font.setPointSize(kPanePointSize);
    return font;
}

QFont PaletteKeyFont(int pixels) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

QString FontName(ScriptKind script) {
    return script == ScriptKind::skTifinagh ? QStringLiteral("TifinagheVelmor Unicode")
                                            : QStringLiteral("Arial");
}

void ApplyPaneScripts(controls::ScriptMemo &source, ScriptKind sourceScript,
                      controls::ScriptMemo &target, ScriptKind targetScript) {
    source.setRightToLeft(sourceScript == ScriptKind::skArabic);
    SetFontName(source, FontName(sourceScript));
    target.setRightToLeft(targetScript == ScriptKind::skArabic);
    SetFontName(target, FontName(targetScript));
    QFont targetFont = target.font();
    targetFont.setPointSizeF(source.font().pointSizeF());
    target.setFont(targetFont);
}

} // namespace lumaret::window
