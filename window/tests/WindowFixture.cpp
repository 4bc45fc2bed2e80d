// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "window/panes/ScriptSettings.h"
#include "window/panes/Utf16.h"

#include <QApplication>
#include <QTest>

namespace lumaret::window::testing {

namespace {

const QList<keyboard::KeyboardGroup> kLayouts = {
    {0, "us", "", "English (US)", {"eng"}, keyboard::LayoutScript::Latin},
    {0, "ara", "", "Arabic", {"ara"}, keyboard::LayoutScript::Arabic},
    {0, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}, keyboard::LayoutScript::Tifinagh},
};
// Runs parallel to kLayouts: an activation of 1 reads as "Arabic", so the order of the two lists
// must match.
const QStringList kLayoutLanguages = {"English", "Arabic", "Tamazight"};

// The fonts the window names resolve to installed ones, as the program's main arranges.
class FontSubstitutions : public ::testing::Environment {
  public:
    void SetUp() override { InstallFontSubstitutions(); }
};
// GoogleTest takes ownership of the environment and runs its SetUp before the first test.
[[maybe_unused]] ::testing::Environment *const kFonts =
    ::testing::AddGlobalTestEnvironment(new FontSubstitutions);

} // namespace

void WindowFixture::SetUp() {
    Keyboard.setGroups(kLayouts, 0);
    Form = std::make_unique<MainWindow>(&Keyboard);
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
}

void WindowFixture::TearDown() {
    // The window goes while Keyboard, whose address it was given, still exists.
    Form.reset();
}

QStringList WindowFixture::namesWritten() const {
    return namesWrittenSince(0);
}

QStringList WindowFixture::namesWrittenSince(qsizetype skip) const {
    QStringList names;
    const QList<int> &activations = Keyboard.activations();
    for (qsizetype i = skip; i < activations.size(); ++i)
        names.append(kLayoutLanguages.value(activations[i], QStringLiteral("?")));
    return names;
}

QString WindowFixture::expectedTarget() const {
    const QString source = Form->sourcePane()->text();
    return ToQString(engine::ConvertWholeText(Utf16(source), Form->sourceScript(),
                                              Form->targetScript(), Form->letterSet()));
}

void WindowFixture::click(QWidget *button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

PrivateConfig::PrivateConfig()
    : m_config(qgetenv("XDG_CONFIG_HOME")), m_data(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
}

PrivateConfig::~PrivateConfig() {
    const auto restore = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_CONFIG_HOME", m_config);
    restore("XDG_DATA_HOME", m_data);
}

// A text that already holds CR LF would get a second CR.
QString Crlf(QString text) {
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace lumaret::window::testing
