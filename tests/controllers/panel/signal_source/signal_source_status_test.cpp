// What the signal-source pages show of their device's link: the status items
// over the registry's copy (or the page's own record without a registry),
// and the newest entries of the history the tables show, both from the
// controller both page sets draw.
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/offline_test.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace signal_source_status_test
{

namespace
{

using SignalSourceStatus = testsupport::OfflineTest;

MeasurementPtr signalReport(const QString& id, const QDateTime& at)
{
    return std::make_shared<DCSignalSourceMeasurement>(id, at, DCSignalSourceFields { 25, 123 });
}

MeasurementPtr dcReport(const QString& id, const QDateTime& at)
{
    return std::make_shared<DCVoltageCurrentMeasurement>(id, at, DCVoltageCurrentFields {});
}

}

TEST_F(SignalSourceStatus, LinkBadgeCategoryAndReportTimeFollowTheRegistryCopy)
{
    const QDateTime at(QDate(2026, 5, 4), QTime(13, 14, 15));
    struct Case {
        const char* name;
        QString registryId; // the registry copy's id (its link by the id); empty: no registry copy
        bool online;
        MeasurementPtr (*last)(const QString&, const QDateTime&);
        bool cellular;
        PanelStatusModel::Badge badge;
        QString badgeText;
        bool timeShown;
    };
    const QList<Case> cases {
        { "Wi-Fi, online, a signal report", "G4A0000001", true, signalReport, false,
            PanelStatusModel::Badge::WiFi, "MAC IP", true },
        { "4G, offline, no report", "G4B0000001", false, nullptr, true, PanelStatusModel::Badge::Cellular,
            "IMEI ICCID", false },
        // Neither: the Wi-Fi item and no badge.
        { "unknown link", "G4C0000001", true, signalReport, false, PanelStatusModel::Badge::None, "", true },
        // Another class's record is not this panel's report.
        { "another record class", "G4A0000001", true, dcReport, false, PanelStatusModel::Badge::WiFi,
            "MAC IP", false },
        // Without a registry the page's own record (Wi-Fi, offline, no report).
        { "no registry copy", "", false, nullptr, false, PanelStatusModel::Badge::WiFi, "MAC IP", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignalSourceController controller(
            DeviceModel(QStringLiteral("G4A0000009"), QStringLiteral("Source"), QStringLiteral("G4")),
            SignalSourceController::g4Options());
        std::optional<DeviceModel> copy;
        if (!c.registryId.isEmpty()) {
            copy = DeviceModel(c.registryId, QStringLiteral("Source"), QStringLiteral("G4"));
            copy->deviceOnline = c.online;
            if (c.last)
                copy->lastMeasurement = c.last(c.registryId, at);
        }
        const PanelStatusModel::Status s = controller.status(copy ? &*copy : nullptr);
        EXPECT_EQ(s.online, c.online);
        EXPECT_EQ(s.linkText, c.online ? QStringLiteral("Online") : QStringLiteral("Offline"));
        EXPECT_EQ(s.cellular, c.cellular);
        EXPECT_EQ(s.badge, c.badge);
        EXPECT_EQ(s.badgeText, c.badgeText);
        EXPECT_EQ(s.categoryText, tr_("dc_signal_source"));
        EXPECT_EQ(s.readingTime.has_value(), c.timeShown);
        EXPECT_EQ(s.readingTime.value_or(QDateTime()), c.timeShown ? at : QDateTime());
        // Neither alerts nor an interval on this panel.
        EXPECT_EQ(s.alertPoints, 0);
        EXPECT_TRUE(s.intervalText.isEmpty());
    }
}

TEST_F(SignalSourceStatus, TheTablesTakeTheNewest200NewestFirst)
{
    const QString id = QStringLiteral("G4A0000001");
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (int i = 0; i < 201; ++i)
        stored.push_back(
            { { "dateTime", "2026-01-01 00:00:00" }, { "voltage", i / 10.0 }, { "current_ma", 1.0 } });
    ASSERT_TRUE(testsupport::runTask(StorageService::instance().saveString(
        QStringLiteral("device_signal_history_") + id, QString::fromStdString(stored.dump()))));
    SignalSourceController controller(
        DeviceModel(id, QStringLiteral("Source"), QStringLiteral("G4")), SignalSourceController::g4Options());
    controller.start();
    ASSERT_EQ(controller.historyCount(), 201);
    const QList<SignalSourceController::HistoryRow> rows = controller.newestHistory();
    ASSERT_EQ(rows.size(), 200);
    EXPECT_DOUBLE_EQ(rows.first().voltage, 20.0); // entry 201
    EXPECT_DOUBLE_EQ(rows.last().voltage, 0.1); // entry 2; the first is not shown
    EXPECT_EQ(controller.newestHistory(0).size(), 0);
    EXPECT_EQ(controller.newestHistory(1000).size(), 201);
}

} // namespace signal_source_status_test
