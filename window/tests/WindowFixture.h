// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "keyboard/MemoryKeyboardBackend.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Typing.h"
#include "window/app/MainWindow.h"
#include "window/files/DocumentFiles.h"
#include "window/input/CharacterPalette.h"
#include "window/look/FlatButton.h"
#include "window/report/LossReport.h"
#include "window/report/StatusLine.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace lumaret::window::testing {

/// A control of the window, as the tables of cases name it.
using ButtonOf = FlatButton *(MainWindow::*)() const;
using PaletteOf = CharacterPalette *(MainWindow::*)() const;

/// The main window, shown and active, over a keyboard backend with an English, an Arabic
/// and a Tifinagh layout.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The languages of the layouts the window switched to since start, in order.
    [[nodiscard]] QStringList namesWritten() const;
    /// The same after the first `skip` switches.
    [[nodiscard]] QStringList namesWrittenSince(qsizetype skip) const;

    /// The whole-text pass of the source's text for the window's two scripts.
    [[nodiscard]] QString expectedTarget() const;
    /// Clicks a button with the mouse, as the user does.
    static void click(QWidget *button);

    keyboard::MemoryKeyboardBackend Keyboard;
    std::unique_ptr<MainWindow> Form;
};

using ::lumaret::testing::Press;
using ::lumaret::testing::Type;

/// While it lives, the program's settings and the desktop's recent list are kept in a
/// temporary folder of their own ($XDG_CONFIG_HOME and $XDG_DATA_HOME), not the user's.
class PrivateConfig {
  public:
    PrivateConfig();
    ~PrivateConfig();
    PrivateConfig(const PrivateConfig &) = delete;
    PrivateConfig &operator=(const PrivateConfig &) = delete;

    [[nodiscard]] QString path(const QString &name) const { return m_folder.filePath(name); }

  private:
    QTemporaryDir m_folder;
    QByteArray m_config;
    QByteArray m_data;
};

/// Expands a text whose line breaks are written "\n" to the CR LF of Text.
QString Crlf(QString text);

} // namespace lumaret::window::testing
