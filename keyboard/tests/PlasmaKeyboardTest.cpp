// SPDX-License-Identifier: GPL-3.0-or-later
// The Plasma backend against a stand-in for the desktop's service on a private session bus.
#include "BackendSuite.h"
#include "Printers.h"

#include "keyboard/LayoutSwitcher.h"
#include "keyboard/NullKeyboardBackend.h"
#include "keyboard/PlasmaKeyboardBackend.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <clocale>

namespace lumaret::keyboard {
namespace testing {
// Runs the Plasma backend over a real session bus against an object that plays the desktop's
// layout service. That object lives on its own thread, and once it has been moved there the tests
// reach it only by blocking queued calls or over the bus. Signals come back through the event loop
// of the test's thread, so a test has to process events before it counts changes. The service
// connects to this address while the backend uses the session bus, so both must lead to the same
// daemon.
extern std::string gBusAddress;
}
namespace {

using enum LayoutScript;

// Exactly the desktop's interface: three methods, two signals.
class StandInLayouts : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KeyboardLayouts")
  public:
    explicit StandInLayouts(QList<PlasmaLayoutNames> layouts) : m_layouts(std::move(layouts)) {}

    // What the desktop does when the user edits the list in its settings.
    void ReplaceLayouts(QList<PlasmaLayoutNames> layouts) {
        m_layouts = std::move(layouts);
        m_current = 0;
        emit layoutListChanged();
    }

  public slots:
    QList<PlasmaLayoutNames> getLayoutsList() const { return m_layouts; }
    uint getLayout() const { return m_current; }
    bool setLayout(uint index) {
        if (index >= uint(m_layouts.size()))
            return false;
        if (index != m_current) {
            m_current = index;
            emit layoutChanged(index);
        }
        return true;
    }

  signals:
    void layoutChanged(uint index);
    void layoutListChanged();

  private:
    QList<PlasmaLayoutNames> m_layouts;
    uint m_current = 0;
};

// An entry has a layout code, a short label and a description, but no variant. The backend has to
// work out by itself that the third one is "tifinagh".
const QList<PlasmaLayoutNames> kUsArabicTifinagh = {
    {"us", "us", "English (US)"},
    {"ara", "ar", "Arabic"},
    {"ma", "ber", "Berber (Morocco, Tifinagh)"},
};

// The stand-in answers on a thread of its own: the backend's calls block the test's thread.
class PlasmaKeyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        PlasmaKeyboardBackend::registerTypes();
        m_serviceThread.start();
        m_layouts = new StandInLayouts(kUsArabicTifinagh);
        m_layouts->moveToThread(&m_serviceThread);
        // The thread deletes what is left for deletion as it finishes.
        QObject::connect(&m_serviceThread, &QThread::finished, m_layouts, &QObject::deleteLater);
        Appear();
    }

    void TearDown() override {
        m_backend.reset();
        Vanish();
        m_serviceThread.quit();
        m_serviceThread.wait();
    }

    // Registering gives the object children, which must be made in its own thread.
    void Appear() {
        bool registered = false;
        QMetaObject::invokeMethod(
            m_layouts,
            [this, &registered] {
                QDBusConnection service = QDBusConnection::connectToBus(
                    QString::fromStdString(testing::gBusAddress), QStringLiteral("stand-in"));
                registered =
                    service.registerObject(QStringLiteral("/Layouts"), m_layouts,
                                           QDBusConnection::ExportAllSlots |
                                               QDBusConnection::ExportAllSignals) &&
                    service.registerService(QLatin1String(PlasmaKeyboardBackend::kService));
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
        m_present = true;
    }

    void Vanish() {
        if (!m_present)
            return;
        m_present = false;
        QMetaObject::invokeMethod(
            m_layouts, [] { QDBusConnection::disconnectFromBus(QStringLiteral("stand-in")); },
            Qt::BlockingQueuedConnection);
    }

    void start() {
        m_backend = PlasmaKeyboardBackend::create(QDBusConnection::sessionBus());
        ASSERT_NE(m_backend, nullptr);
        m_changes = std::make_unique<QSignalSpy>(m_backend.get(), &KeyboardBackend::changed);
    }

    // The typed suite's view of this fixture (BackendSuite.h).
    std::unique_ptr<KeyboardBackend> createBackend() {
        return PlasmaKeyboardBackend::create(QDBusConnection::sessionBus());
    }
    void switchFromOutside(int group) { SwitchFromOutside(uint(group)); }
    int outsideGroup() { return int(ServiceLayout()); }

    uint ServiceLayout() {
        uint layout = 0;
        QMetaObject::invokeMethod(m_layouts, &StandInLayouts::getLayout,
                                  Qt::BlockingQueuedConnection, &layout);
        return layout;
    }

    // Another client, such as the desktop's own layout indicator, switching the layout.
    void SwitchFromOutside(uint index) {
        // A connection of its own makes this a different client on the bus from the backend.
        QDBusConnection other = QDBusConnection::connectToBus(
            QString::fromStdString(testing::gBusAddress), QStringLiteral("other"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(PlasmaKeyboardBackend::kService),
            QLatin1String(PlasmaKeyboardBackend::kPath),
            QLatin1String(PlasmaKeyboardBackend::kInterface), QStringLiteral("setLayout"));
        call << index;
        ASSERT_EQ(other.call(call).type(), QDBusMessage::ReplyMessage);
    }

    void WaitForChanges(qsizetype count) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_changes->size() >= count; }, 10000))
            << "got " << m_changes->size() << " notifications, wanted " << count;
    }

    QThread m_serviceThread;
    StandInLayouts *m_layouts = nullptr;
    bool m_present = false;
    std::unique_ptr<PlasmaKeyboardBackend> m_backend;
    std::unique_ptr<QSignalSpy> m_changes;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Plasma, KeyboardBackendContract, PlasmaKeyboard);

// The desktop names the layouts in the user's language; the variant must be found all the same.
TEST_F(PlasmaKeyboard, TranslatedDescriptionsFindTheirVariant) {
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    ASSERT_NE(std::setlocale(LC_MESSAGES, "tr_TR.UTF-8"), nullptr)
        << "tr_TR.UTF-8 is not generated on this machine; scripts/setup-debian.sh generates it";
    QMetaObject::invokeMethod(
        m_layouts,
        [this] {
            m_layouts->ReplaceLayouts({{"ma", "ber", "Berberice (Fas, Tifinag)"},
                                       {"dz", "ber", "Berberice (Cezayir, Tifinag)"},
                                       {"dz", "kab", "Berberice (Cezayir, Latin)"}});
        },
        Qt::BlockingQueuedConnection);
    start();
    std::setlocale(LC_MESSAGES, before.c_str());

    const QList<KeyboardGroup> groups = m_backend->groups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].variant, "tifinagh");
    EXPECT_EQ(groups[0].script, Tifinagh);
    EXPECT_EQ(groups[1].variant, "ber");
    EXPECT_EQ(groups[1].script, Tifinagh);
    EXPECT_EQ(groups[2].variant, "");
    EXPECT_EQ(groups[2].script, Latin);
}

TEST_F(PlasmaKeyboard, ChosenWhenTheServiceIsThere) {
    std::unique_ptr<KeyboardBackend> chosen = createKeyboardBackend();
    EXPECT_NE(dynamic_cast<PlasmaKeyboardBackend *>(chosen.get()), nullptr);
    chosen.reset();
    Vanish();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QLatin1String(PlasmaKeyboardBackend::kService));
        },
        10000));
    // Offscreen and without the service: nothing can switch.
    chosen = createKeyboardBackend();
    EXPECT_NE(dynamic_cast<NullKeyboardBackend *>(chosen.get()), nullptr);
}

TEST_F(PlasmaKeyboard, ListChangeIsReadAgain) {
    start();
    QMetaObject::invokeMethod(
        m_layouts,
        [this] {
            m_layouts->ReplaceLayouts(
                {{"dz", "ber", "Berber (Algeria, Tifinagh)"}, {"fr", "fr", "French"}});
        },
        Qt::BlockingQueuedConnection);
    WaitForChanges(1);
    const QList<KeyboardGroup> groups = m_backend->groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].variant, "ber");
    EXPECT_EQ(groups[0].script, Tifinagh);
    EXPECT_EQ(groups[1].script, Latin);

    LayoutSwitcher switcher(*m_backend);
    switcher.activate();
    switcher.select(Latin);
    EXPECT_EQ(ServiceLayout(), 1u);
    EXPECT_EQ(switcher.problem(), "");
}

TEST_F(PlasmaKeyboard, VanishedServiceOffersNothingAndComesBack) {
    start();
    LayoutSwitcher switcher(*m_backend);
    switcher.activate();
    switcher.select(Arabic);
    ASSERT_EQ(ServiceLayout(), 1u);

    Vanish();
    WaitForChanges(1);
    EXPECT_TRUE(m_backend->groups().isEmpty());
    EXPECT_EQ(m_backend->activeGroup(), -1);
    EXPECT_FALSE(m_backend->activateGroup(0));
    EXPECT_FALSE(m_backend->canSwitch());
    EXPECT_TRUE(switcher.problem().contains("not available")) << switcher.problem().toStdString();

    Appear();
    WaitForChanges(2);
    EXPECT_EQ(m_backend->groups().size(), 3);
    EXPECT_TRUE(m_backend->canSwitch());
    EXPECT_EQ(switcher.problem(), "");
}

} // namespace
} // namespace lumaret::keyboard

#include "PlasmaKeyboardTest.moc"
