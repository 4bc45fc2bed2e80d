// SPDX-License-Identifier: GPL-3.0-or-later
// What every backend that switches a real desktop's layout must do, as one typed suite. Each
// backend's test program instantiates it with its own fixture, which sets up the outside world
// with the three layouts of the tests (English (US), Arabic, Tifinagh; the first active) and
// offers:
//   std::unique_ptr<KeyboardBackend> createBackend()  the backend under test
//   void switchFromOutside(int group)                  another client switches the layout
//   int outsideGroup()                                 the layout the outside world has active
#pragma once

#include "Printers.h"

#include "keyboard/KeyboardBackend.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace lumaret::keyboard {

template <class BackendFixture> class KeyboardBackendContract : public BackendFixture {
  protected:
    void startBackend() {
        m_tested = this->createBackend();
        ASSERT_NE(m_tested, nullptr);
        m_notices = std::make_unique<QSignalSpy>(m_tested.get(), &KeyboardBackend::changed);
    }

    // Another client switches; returns once the backend has told of `news` changes in all.
    void switchFromOutsideAndWait(int group, qsizetype news) {
        this->switchFromOutside(group);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_notices->size() >= news; }, 10000))
            << "got " << m_notices->size() << " notifications, wanted " << news;
    }

    void TearDown() override {
        m_notices.reset();
        m_tested.reset();
        BackendFixture::TearDown();
    }

    std::unique_ptr<KeyboardBackend> m_tested;
    std::unique_ptr<QSignalSpy> m_notices;
};

TYPED_TEST_SUITE_P(KeyboardBackendContract);

TYPED_TEST_P(KeyboardBackendContract, ListsTheLayoutsWithTheirLanguagesAndScripts) {
    this->startBackend();
    const QList<KeyboardGroup> expected = {
        {0, "us", "", "English (US)", {"eng"}, LayoutScript::Latin},
        {1, "ara", "", "Arabic", {"ara"}, LayoutScript::Arabic},
        {2, "ma", "tifinagh", "Berber (Morocco, Tifinagh)", {"ber"}, LayoutScript::Tifinagh},
    };
    EXPECT_EQ(this->m_tested->groups(), expected);
    EXPECT_EQ(this->m_tested->activeGroup(), 0);
    EXPECT_TRUE(this->m_tested->canSwitch());
}

TYPED_TEST_P(KeyboardBackendContract, ChangeByAnotherClientIsNews) {
    this->startBackend();
    this->switchFromOutsideAndWait(2, 1);
    EXPECT_EQ(this->m_tested->activeGroup(), 2);
    this->switchFromOutsideAndWait(0, 2);
    EXPECT_EQ(this->m_tested->activeGroup(), 0);
    EXPECT_EQ(this->m_notices->size(), 2);
}

TYPED_TEST_P(KeyboardBackendContract, OwnSwitchReachesTheDesktopAndItsEchoIsNotNews) {
    this->startBackend();
    EXPECT_TRUE(this->m_tested->activateGroup(2));
    EXPECT_EQ(this->outsideGroup(), 2);
    EXPECT_EQ(this->m_tested->activeGroup(), 2);
    EXPECT_FALSE(this->m_tested->activateGroup(3));
    EXPECT_EQ(this->outsideGroup(), 2);

    // The echo of our switch came before this later one: only the later one may count.
    this->switchFromOutsideAndWait(1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(this->m_notices->size(), 1);
    EXPECT_EQ(this->m_tested->activeGroup(), 1);
}

REGISTER_TYPED_TEST_SUITE_P(KeyboardBackendContract, ListsTheLayoutsWithTheirLanguagesAndScripts,
                            ChangeByAnotherClientIsNews,
                            OwnSwitchReachesTheDesktopAndItsEchoIsNotNews);

} // namespace lumaret::keyboard
