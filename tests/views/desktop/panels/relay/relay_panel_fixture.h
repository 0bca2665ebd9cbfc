// The relay panel tests' fixture: a device client on a real broker that
// records what reaches the device and answers as the device.
#pragma once

#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/device_controller.h"
#include "controllers/language_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "models/relay_measurement.h"
#include "models/temperature_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/panels/other/other_panel_desktop.h"
#include "views/desktop/panels/other/other_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_panel_desktop_page.h"
#include "views/desktop/panels/relay/relay_timer_task_section.h"
#include "widgets/app_theme.h"
#include "widgets/chart/realtime_chart.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/relay/relay_dialogs.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

namespace relay_panel_fixture
{

using namespace paneltest;
using testsupport::runTask;
using testsupport::waitUntil;

// The id of the device that the relay helpers below build, send for and answer as. The simulator's
// seed in the fallback test spells out the same id, so the two must change together.
inline const QString kR5 = QStringLiteral("R5A1000001");
inline const QString kX1 = QStringLiteral("X1B1000001");
// The simulator's table: yearly 25 December 08:00:00 on, weekly Wednesday
// 18:30 relay 2 jog 5.0 s, disabled daily 12:00:00 relay 1 off.
inline const QByteArray kSeededTable = QByteArray::fromHex("0C19FF08000001010103"
                                                           "FFFF03121EFF01013202"
                                                           "FFFFFF0C000001020001");

// Pads a table with ten-byte filler records up to 200 bytes, room for 20 records. The 30 bytes of
// kSeededTable get 17 fillers. The head should be a multiple of ten bytes: 25 would end at 205. A
// head of 200 or more comes back as it is.
inline QByteArray fullTable(QByteArray head)
{
    while (head.size() < 200)
        head += QByteArray::fromHex("FFFFFFFFFFFF00000000");
    return head;
}

inline DeviceModel relayDevice(bool online = true)
{
    DeviceModel d = dcDevice(kR5, QStringLiteral("Pump relay"));
    d.deviceOnline = online;
    return d;
}

// Finds a visible dialog of the given type, or null. Top-level windows are tried first, then all
// widgets, which also finds a dialog embedded in another widget. Hidden ones are passed over.
template <class T> T* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Sets up a live broker with a device client for both ids. Tests read what reached the relay
// through sent() and codes(), and play the device's side through answer(), whose effect shows up
// in received.
class RelayPanelLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { kR5, kX1 };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        params = peers.mqtt().getParameterStream(kR5);
        // The callback writes into this fixture, so the subscription must be cancelled before the
        // fixture goes, as TearDown does.
        listening = params->listen([this](const QVariantMap& m) { received << m; });
        // Until the service hears the device.
        ASSERT_TRUE(peers.deliverToService(kR5, 0x0B0C, QByteArray(1, '\0')));
    }
    void TearDown() override
    {
        // A dialog left open by one test would otherwise be found by openDialog() in the next.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        // Undoes a language change made by a test.
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        listening.cancel();
    }

    // Only the relay's commands with this code, in the order the peers list them; empty if there
    // were none.
    QList<testsupport::LivePeers::Command> sent(int code) const
    {
        QList<testsupport::LivePeers::Command> out;
        for (const auto& c : peers.commandsTo(kR5))
            if (c.code == code)
                out << c;
        return out;
    }
    // The codes the device received, markers left out.
    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& c : peers.commandsTo(kR5))
            if (c.code != testsupport::LivePeers::kMarkerCommand)
                out << c.code;
        return out;
    }
    bool settle() { return peers.settle(kR5); }
    // The offline relay's page shown in the theme of the moment, two tasks
    // added and the first of them switched off.
    static std::unique_ptr<RelayPanelDesktopPage> openWithTheFirstOfTwoTasksOff()
    {
        auto page = std::make_unique<RelayPanelDesktopPage>(
            relayDevice(false), nullptr, PageServices::fromRegistry());
        page->resize(1200, 900);
        page->show();
        RelayTimerTaskSection* section = page->taskSection();
        section->addButton()->click();
        section->addButton()->click();
        // The row exists because two tasks were just added. One click switches it off, as a new
        // task starts switched on.
        section->rows()[0].enabled->click();
        return page;
    }
    bool toastShown(const QString& text)
    {
        return waitUntil([&] { return toasts.texts().contains(text); });
    }
    bool answer(int command, const QByteArray& payload, const QString& type)
    {
        // Remembers how many messages came before the reply. With three already received the
        // search starts at index 3, so an older message of the same type cannot pass for the
        // answer.
        const int before = int(received.size());
        if (!peers.reply(kR5, command, payload))
            return false;
        // False also when no message of this type arrives in time.
        return waitUntil([&] {
            for (int i = before; i < received.size(); ++i)
                if (received[i].value("type") == type)
                    return true;
            return false;
        });
    }

    // Members are destroyed in reverse order, so the peers outlive the stream and the subscription
    // taken from them.
    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    std::shared_ptr<MqttMessageService::ParameterStream> params;
    Subscription listening;
    QList<QVariantMap> received;
};

} // namespace relay_panel_fixture
