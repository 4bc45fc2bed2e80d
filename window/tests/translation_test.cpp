// SPDX-License-Identifier: GPL-3.0-or-later
// The interface in Arabic, French and Tamazight: the language the environment asks for,
// every text translated, Arabic right to left, and no caption cut off.
#include "WindowFixture.h"

#include "window/about/AboutBox.h"
#include "window/app/Translations.h"
#include "window/look/ScriptNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <map>
#include <ostream>
#include <string_view>

namespace lumaret::window::testing {
namespace {

using controls::ScriptLabel;

struct EnvironmentCase {
    const char *name;
    std::map<std::string, QString> variables;
    const char *language;
};

void PrintTo(const EnvironmentCase &c, std::ostream *os) {
    *os << c.name;
}

const EnvironmentCase kEnvironmentCases[] = {
    {"NothingSet", {}, "en"},
    {"LangFrench", {{"LANG", "fr_FR.UTF-8"}}, "fr"},
    {"LangArabicOfMorocco", {{"LANG", "ar_MA.UTF-8"}}, "ar"},
    {"LangTamazight", {{"LANG", "zgh_MA.UTF-8"}}, "zgh"},
    {"LanguageListFirstSpoken", {{"LANGUAGE", "de:zgh:fr"}, {"LANG", "de_DE.UTF-8"}}, "zgh"},
    {"LanguageBeforeLang", {{"LANGUAGE", "ar"}, {"LANG", "fr_FR.UTF-8"}}, "ar"},
    {"LcAllBeforeLang", {{"LC_ALL", "fr_BE.UTF-8"}, {"LANG", "ar_EG.UTF-8"}}, "fr"},
    {"LcMessagesBeforeLang", {{"LC_MESSAGES", "fr_CA"}, {"LANG", "en_US.UTF-8"}}, "fr"},
    {"CLocaleIgnoresLanguage", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, "en"},
    {"PosixLocaleIgnoresLanguage", {{"LANGUAGE", "fr"}, {"LC_ALL", "POSIX"}}, "en"},
    {"LanguageAlone", {{"LANGUAGE", "fr"}}, "fr"},
    {"CUtf8FollowsLanguage", {{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, "fr"},
    {"CUtf8WithoutLanguageIsEnglish", {{"LANG", "C.UTF-8"}}, "en"},
    {"UnspokenFallsBackToEnglish", {{"LANGUAGE", "de:es"}, {"LANG", "de_DE.UTF-8"}}, "en"},
    {"Modifier", {{"LANG", "fr_FR@euro"}}, "fr"},
};

class LanguageChoice : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageChoice, FollowsTheEnvironment) {
    const EnvironmentCase &c = GetParam();
    const QString language = ChosenLanguage([&](const char *name) {
        const auto found = c.variables.find(name);
        return found == c.variables.end() ? QString() : found->second;
    });
    EXPECT_EQ(language, QString::fromLatin1(c.language));
}

INSTANTIATE_TEST_SUITE_P(Translations, LanguageChoice, ::testing::ValuesIn(kEnvironmentCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct QtTextCase {
    const char *name;
    std::map<std::string, QString> variables;
    QStringList languages;
};

void PrintTo(const QtTextCase &c, std::ostream *os) {
    *os << c.name;
}

const QtTextCase kQtTextCases[] = {
    {"LaterChoiceAfterTamazight", {{"LANGUAGE", "zgh:fr"}}, {"zgh", "fr"}},
    {"ThenTheLocale", {{"LANGUAGE", "zgh:de"}, {"LANG", "ar_MA.UTF-8"}}, {"zgh", "de", "ar"}},
    {"NothingBeforeTheChoice", {{"LANGUAGE", "de:fr:ar"}}, {"fr", "ar"}},
    {"EachOnce", {{"LANGUAGE", "zgh:fr:zgh"}, {"LANG", "fr_FR.UTF-8"}}, {"zgh", "fr"}},
    {"EnglishAlone", {}, {"en"}},
};

class QtTextChoice : public ::testing::TestWithParam<QtTextCase> {};

TEST_P(QtTextChoice, FollowsTheChosenLanguage) {
    const QtTextCase &c = GetParam();
    EXPECT_EQ(QtTextLanguages([&](const char *name) {
                  const auto found = c.variables.find(name);
                  return found == c.variables.end() ? QString() : found->second;
              }),
              c.languages);
}

INSTANTIATE_TEST_SUITE_P(Translations, QtTextChoice, ::testing::ValuesIn(kQtTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Under Tamazight, which Qt does not speak, the file dialog speaks the language listed next;
// with none listed, English.
TEST(QtTextFallback, FileDialogInTheNextLanguage) {
    const char *label = "Look in:";
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral("qtbase_fr"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    const QString frenchLabel = french.translate("QFileDialog", label);
    ASSERT_FALSE(frenchLabel.isEmpty());
    ASSERT_NE(frenchLabel, QLatin1StringView(label));

    UseLanguage(QStringLiteral("zgh"), {QStringLiteral("zgh"), QStringLiteral("fr")});
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", label), frenchLabel);
    // The program's own texts stay Tamazight, Qt's buttons among them.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              french.translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    UseLanguage(QStringLiteral("zgh"),
                {QStringLiteral("zgh"), QStringLiteral("en"), QStringLiteral("fr")});
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", label), QLatin1StringView(label));
    UseLanguage(QStringLiteral("en"));
}

// The messages of a translation file: context, source and translation.
struct Message {
    QString Context;
    QString Source;
    QString Translation;
    bool Finished;
};

QList<Message> ReadTs(const QString &language) {
    QFile file(QStringLiteral(LUMARET_TRANSLATIONS_DIR "/lumaret_%1.ts").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1StringView("source")) {
            messages.append({context, xml.readElementText(), {}, true});
        } else if (xml.name() == QLatin1StringView("translation")) {
            messages.back().Finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            messages.back().Translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    return messages;
}

// What the user sees, by control: captions, tooltips, names for screen readers, menu items.
std::map<std::string, QString> VisibleTexts(QWidget *top) {
    std::map<std::string, QString> texts;
    std::map<std::string, int> seen; // unnamed controls are told apart by their order
    const auto add = [&](const QObject *owner, const char *what, const QString &text) {
        if (text.isEmpty())
            return;
        const std::string where = std::string(owner->metaObject()->className()) + " " +
                                  owner->objectName().toStdString() + "." + what;
        texts[where + " #" + std::to_string(seen[where]++)] = text;
    };
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (const QWidget *widget : widgets) {
        // A palette key shows the letters it inserts, in any language.
        if (!widget->isVisible() || qobject_cast<const CharacterPalette *>(widget->parent()))
            continue;
        add(widget, "title", widget->isWindow() ? widget->windowTitle() : QString());
        add(widget, "tooltip", widget->toolTip());
        add(widget, "name", widget->accessibleName());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(widget, "text", button->text());
        if (const auto *label = qobject_cast<const ScriptLabel *>(widget))
            add(widget, "caption", label->caption());
    }
    for (const QMenu *menu : top->findChildren<QMenu *>())
        for (const QAction *action : menu->actions())
            if (action->isVisible())
                add(action, "item", action->text());
    return texts;
}

// Whether a text shown the same as in English holds English words: what is left once the
// names, addresses, key names and the words the language writes as English does are out.
bool HoldsEnglish(QString text, const QString &language) {
    static const QRegularExpression kept(QStringLiteral(
        "developers@lumaret\\.example|https?://\\S+|lumaret\\.example|Lumaret|\\b(Ctrl|Alt|"
        "Shift|Tab)\\b"));
    text.remove(kept);
    if (language == QStringLiteral("fr"))
        text.remove(QRegularExpression(QStringLiteral("\\b(Version|Latin|Tifinagh)\\b")));
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// The texts of a window and its About box built in language.
std::map<std::string, QString> TextsIn(const QString &language,
                                       keyboard::KeyboardBackend &keyboard) {
    UseLanguage(language);
    MainWindow form(&keyboard);
    auto *about = new AboutBox(&form);
    form.show();
    about->show();
    form.latinPalette()->show();
    std::map<std::string, QString> texts = VisibleTexts(&form);
    texts.merge(VisibleTexts(about));
    return texts;
}

class Interface : public WindowFixture, public ::testing::WithParamInterface<const char *> {
  protected:
    void SetUp() override {
        UseLanguage(QString::fromLatin1(GetParam()));
        WindowFixture::SetUp();
        About = new AboutBox(Form.get());
        About->show();
        Form->latinPalette()->show();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        UseLanguage(QStringLiteral("en"));
    }
    AboutBox *About = nullptr;
};

// Every message of the language's file is translated, and the program finds it under the
// context and text its code asks with.
TEST_P(Interface, EveryMessageIsTranslated) {
    const QString language = QString::fromLatin1(GetParam());
    const QList<Message> messages = ReadTs(language);
    EXPECT_GT(messages.size(), 40);
    for (const Message &m : messages) {
        SCOPED_TRACE(m.Context.toStdString() + " / " + m.Source.toStdString());
        EXPECT_TRUE(m.Finished);
        EXPECT_FALSE(m.Translation.isEmpty());
        EXPECT_EQ(QCoreApplication::translate(m.Context.toUtf8().constData(),
                                              m.Source.toUtf8().constData()),
                  m.Translation);
    }
}

TEST_P(Interface, NoEnglishIsLeft) {
    const QString language = QString::fromLatin1(GetParam());
    const std::map<std::string, QString> english = TextsIn(QStringLiteral("en"), Keyboard);
    const std::map<std::string, QString> texts = TextsIn(language, Keyboard);
    EXPECT_GT(texts.size(), 30u);
    EXPECT_EQ(texts.size(), english.size());
    for (const auto &[where, text] : texts) {
        const auto found = english.find(where);
        const bool same = found != english.end() && found->second == text;
        EXPECT_FALSE(same && HoldsEnglish(text, language)) << where << ": " << text.toStdString();
    }
    // The script names come from the locale data where it has them.
    if (language == QStringLiteral("ar")) {
        EXPECT_EQ(ScriptName(engine::ScriptKind::skTifinagh), QStringLiteral("التيفيناغ"));
    }
    if (language == QStringLiteral("zgh")) {
        EXPECT_EQ(ScriptName(engine::ScriptKind::skTifinagh), QStringLiteral("ⵜⵉⴼⵉⵏⴰⵖ"));
    }
}

// A caption gets at least the width its text needs: its size hint, and its place.
TEST_P(Interface, NoCaptionIsCut) {
    Form->sourceKavroButton()->click(); // shown while in use: the longest script name
    QList<QWidget *> widgets = Form->findChildren<QWidget *>();
    widgets.append(About->findChildren<QWidget *>());
    int checked = 0;
    for (QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            text = button->text().remove(u'&');
        } else if (const auto *label = qobject_cast<const ScriptLabel *>(widget);
                   label && !label->wordWrap()) {
            text = label->caption();
        }
        if (text.isEmpty())
            continue;
        ++checked;
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        SCOPED_TRACE(widget->objectName().toStdString() + ": " + text.toStdString());
        EXPECT_GE(widget->sizeHint().width(), needed);
        EXPECT_GE(widget->width(), needed + 4); // with the caption's insets
    }
    EXPECT_GT(checked, 10);
}

// The About box speaks the interface's language: its lines about the program's makers are in
// Arabic only in the Arabic interface.
TEST(AboutBoxLanguage, ArabicLinesOnlyInTheArabicInterface) {
    keyboard::MemoryKeyboardBackend keyboard;
    const QRegularExpression arabicLetter(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    for (const char *language : {"en", "fr", "zgh", "ar"}) {
        SCOPED_TRACE(language);
        UseLanguage(QString::fromLatin1(language));
        MainWindow form(&keyboard);
        AboutBox about(&form);
        about.show();
        int arabicLines = 0;
        for (const auto &[where, text] : VisibleTexts(&about))
            if (text.contains(arabicLetter))
                ++arabicLines;
        if (std::string_view(language) == "ar")
            EXPECT_GE(arabicLines, 4); // the makers' four lines among the translated texts
        else
            EXPECT_EQ(arabicLines, 0);
    }
    UseLanguage(QStringLiteral("en"));
}

INSTANTIATE_TEST_SUITE_P(Translations, Interface, ::testing::Values("ar", "fr", "zgh"),
                         [](const auto &info) { return std::string(info.param); });

class Arabic : public Interface {};

TEST_P(Arabic, LaysTheWindowOutRightToLeft) {
    EXPECT_TRUE(Form->isRightToLeft());
    EXPECT_TRUE(About->isRightToLeft());
    // The source pane on the right, its buttons from the right edge, the tools too.
    EXPECT_GT(Form->splitter()->widget(0)->x(), Form->splitter()->widget(1)->x());
    EXPECT_GT(Form->sourceArabicButton()->x(), Form->sourceTifinaghButton()->x());
    EXPECT_GT(Form->zoomInButton()->x(), Form->width() / 2);
    EXPECT_LT(Form->aboutLabel()->x(), Form->width() / 2);
    EXPECT_GT(Form->lettersButton()->x(), Form->width() / 2);
    // The file commands between "About ..." and the swap button, Open nearest to it.
    const DocumentFiles &files = *Form->files();
    EXPECT_GT(files.copyButton()->x(), Form->aboutLabel()->x());
    EXPECT_GT(files.openButton()->x(), files.copyButton()->x());
    EXPECT_LT(files.openButton()->geometry().right(), Form->swapButton()->x());
    EXPECT_FALSE(Form->swapButton()->geometry().intersects(Form->wrapButton()->geometry()));
    // Palette keys from the right edge; a hovered key comes back to its place.
    ScriptLabel *first = Form->latinPalette()->key(u"\u1E0D");
    ScriptLabel *second = Form->latinPalette()->key(u"\u0263");
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->x(), second->x());
    const QRect home = first->geometry();
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), first->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(first, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &leave);
    EXPECT_EQ(first->geometry(), home);
    // The About box: its picture at the right, its button at the left.
    EXPECT_GT(About->pictures()[0]->x(), About->width() / 2);
    EXPECT_LT(About->okButton()->x(), About->width() / 2);
}

// A push button with an icon, as the dialogs have: its caption stands clear of both edges,
// the icon at its right, the start of the reading.
TEST_P(Arabic, ButtonCaptionsStandClearOfTheEdges) {
    QPixmap square(16, 16);
    square.fill(Qt::red);
    QPushButton button(QIcon(square), QStringLiteral("ألغِ"));
    button.resize(120, 30);
    EXPECT_TRUE(button.isRightToLeft());
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(image.width() / 2, 5);
    // Columns with ink of the caption (dark) or the icon (red), inside the frame.
    int firstInk = -1;
    int lastInk = -1;
    int firstRed = -1;
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 5; y < image.height() - 5; ++y) {
            const QRgb pixel = image.pixel(x, y);
            const bool red = qRed(pixel) > 200 && qGreen(pixel) < 60;
            if (red && firstRed < 0)
                firstRed = x;
            if (red || qGray(pixel) < qGray(background) - 80) {
                if (firstInk < 0)
                    firstInk = x;
                lastInk = x;
            }
        }
    ASSERT_GE(firstInk, 0);
    EXPECT_GT(firstRed, image.width() / 2) << "the icon stands at the caption's right";
    EXPECT_GE(firstInk, 10) << "the caption touches the left edge";
    EXPECT_GE(image.width() - 1 - lastInk, 10);
    EXPECT_LE(std::abs(firstInk - (image.width() - 1 - lastInk)), 6) << "centred";
}

INSTANTIATE_TEST_SUITE_P(Translations, Arabic, ::testing::Values("ar"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace lumaret::window::testing
