// The frame's status items, connection badge, group and address and share
// expiry of the template panels, on both page sets, as tables of cases over
// the DC, D7, D9 and single-voltage families (English texts).
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_status_model.h"
#include "models/dc_measurements.h"

#include <gtest/gtest.h>

namespace panel_status_model_test
{

using namespace paneltest;

namespace
{

// Runs tables of device families, page sets and device states through PanelStatusModel and
// compares the texts, times and badges it derives with literals. A case names its family by a
// short code, which familyNamed turns into a core family and a device id. A MeasuringPanelBase
// built from these supplies the live side (sampling interval, buffered readings), while a
// DeviceModel supplies the registry side. The model is built for a family and a page set, so equal
// core state can read differently on desktop and mobile.
constexpr auto Desktop = PanelPlatform::Desktop;
constexpr auto Mobile = PanelPlatform::Mobile;

// The expected texts are English literals, so the locale has to be set before a test body runs.
// The registry is a process-wide instance and is dropped on both sides of a test, so no state
// passes from one to the next.
class PanelStatus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
};

struct Family {
    const char* name;
    // Held by reference, so the object coreFamily() returns must outlive the static list in
    // familyNamed. The reference member also leaves Family copyable by construction but not
    // assignable.
    const PanelCoreFamily& family;
    QString deviceId;
};

// D3 and A3 share the single-voltage logic and differ in the model code handed to it; that code
// alone makes the category read "DC Collection" for one and "AC Collection" for the other.
QList<Family> families()
{
    return {
        { "D4", DCCollect::coreFamily(), QStringLiteral("D4A0000001") },
        { "D7", MultiChannelDCCollect::coreFamily(), QStringLiteral("D7A0000001") },
        { "D9", D9Transmitter::coreFamily(), QStringLiteral("D9A0000001") },
        { "D3", SingleVoltageCollect::coreFamily(QStringLiteral("D3")), QStringLiteral("D3A0000001") },
        { "A3", SingleVoltageCollect::coreFamily(QStringLiteral("A3")), QStringLiteral("A3A0000001") },
    };
}

// Compares names by their characters, not by pointer. The result refers into the static list, so
// callers may keep it for the rest of the run.
const Family& familyNamed(const char* name)
{
    static const QList<Family> all = families();
    for (const Family& f : all)
        if (QLatin1String(f.name) == QLatin1String(name))
            return f;
    // A mistyped name in a case table ends that test with an exception instead of going on with a
    // wrong family.
    throw std::logic_error("no such family");
}

}

// The interval keeps one decimal, while the unit depends on family and page set: 2.5 on D7 gives
// "2.5s" on desktop and "2.5S" on mobile, but D9 mobile puts a space before it, "2.5 S".
TEST_F(PanelStatus, IntervalTextsOfEachFamilyOnBothPageSets)
{
    struct Case {
        const char* family;
        PanelPlatform platform;
        std::optional<double> reported; // none: the device has not reported it
        QString text;
    };
    const QList<Case> cases {
        { "D4", Desktop, std::nullopt, "Unknown" },
        { "D4", Desktop, 0.5, "0.5s" },
        { "D4", Mobile, 0.5, "0.5 S" },
        { "D4", Mobile, std::nullopt, "Unknown" },
        { "D7", Desktop, 2.5, "2.5s" },
        { "D7", Mobile, 2.5, "2.5S" },
        { "D7", Mobile, 1.0, "1.0S" },
        { "D9", Desktop, 2.5, "2.5s" },
        { "D9", Mobile, 2.5, "2.5 S" },
        { "D3", Desktop, 1.0, "1.0s" },
        { "D3", Mobile, 1.0, "1.0S" },
        { "A3", Mobile, 12.3, "12.3S" },
        { "A3", Mobile, std::nullopt, "Unknown" },
    };
    for (const Case& c : cases) {
        const Family& f = familyNamed(c.family);
        SCOPED_TRACE(
            std::string(c.family) + (c.platform == Mobile ? " mobile " : " desktop ") + c.text.toStdString());
        // A new core for each row, so an interval set by an earlier row cannot stand in for one
        // that was not reported.
        MeasuringPanelBase core(f.family, dcDevice(f.deviceId), c.platform);
        // The second argument marks the value as reported by the device. Rows without a value skip
        // the call and leave the core in its initial state.
        if (c.reported)
            core.setSamplingInterval(*c.reported, true);
        const PanelStatusModel model(f.family, c.platform);
        // The text is asked for directly and, below, through status(); both ways must agree.
        EXPECT_EQ(model.intervalText(core).toStdString(), c.text.toStdString());
        EXPECT_EQ(model.status(core, dcDevice(f.deviceId)).intervalText.toStdString(), c.text.toStdString());
    }
    // A value the sheet confirmed before any report still reads "unknown".
    MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice(), Mobile);
    // Leaves out the flag that the table's rows pass as true; the flag, not the number, decides
    // whether a value is shown.
    core.setSamplingInterval(3.0);
    EXPECT_EQ(PanelStatusModel(DCCollect::coreFamily(), Mobile).intervalText(core), "Unknown");
    // A family's own interval text holds on both page sets.
    const PanelCoreFamily& a9 = ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9);
    MeasuringPanelBase ac(a9, dcDevice(QStringLiteral("A9A0000001")), Mobile);
    ac.setSamplingInterval(1.0, true);
    // The core was built for Mobile and is read here through a Desktop model, so the equal texts
    // do not come from the page set.
    EXPECT_EQ(PanelStatusModel(a9, Desktop).intervalText(ac), "1.0 S");
    EXPECT_EQ(PanelStatusModel(a9, Mobile).intervalText(ac), "1.0 S");
}

// The core is built from the same default device in every row. The varied id, online flag and
// alert count go into rx alone, so a value that follows the row must have been read from rx.
TEST_F(PanelStatus, LinkItemAndConnectionBadgeFollowTheRegistryCopy)
{
    struct Case {
        const char* id;
        bool online;
        qint64 alerts;
        // False covers both Wi-Fi and an unknown link; the badge tells them apart, WiFi for
        // D4A0000001 and None with an empty text for D4Z0000001.
        bool cellular;
        PanelStatusModel::Badge badge;
        QString badgeText;
        QString linkText;
    };
    using Badge = PanelStatusModel::Badge;
    // The third character of the id gives the link: A Wi-Fi, B cellular, else unknown.
    const QList<Case> cases {
        { "D4B0000001", false, 3, true, Badge::Cellular, "IMEI ICCID", "Offline" },
        { "D4A0000001", true, 0, false, Badge::WiFi, "MAC IP", "Online" },
        { "D4Z0000001", true, 12, false, Badge::None, "", "Online" },
        { "D4Z0000001", false, 0, false, Badge::None, "", "Offline" },
    };
    for (const PanelPlatform platform : { Desktop, Mobile })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (c.online ? " online" : " offline"));
            MeasuringPanelBase core(DCCollect::coreFamily(), dcDevice(), platform);
            DeviceModel rx = dcDevice(QString::fromLatin1(c.id));
            rx.deviceOnline = c.online;
            rx.alertPoints = c.alerts;
            const PanelStatusModel::Status s
                = PanelStatusModel(DCCollect::coreFamily(), platform).status(core, rx);
            EXPECT_EQ(s.cellular, c.cellular);
            EXPECT_EQ(s.online, c.online);
            EXPECT_EQ(s.linkText.toStdString(), c.linkText.toStdString());
            EXPECT_EQ(s.alertPoints, c.alerts);
            EXPECT_EQ(s.badge, c.badge);
            EXPECT_EQ(s.badgeText.toStdString(), c.badgeText.toStdString());
            // Not a column of the table: the category belongs to the family and must hold for
            // offline devices and unknown links too.
            EXPECT_EQ(s.categoryText, "DC Collection");
        }
}

// Walks down the sources of the reading time: the newest buffered reading, then the registry's
// last reading if it is of the family's class, else no time.
TEST_F(PanelStatus, CategoryAndReadingTimeOfTheCurrentReading)
{
    // Five seconds apart, so the time shown tells which source it was taken from.
    const QDateTime older(QDate(2026, 5, 1), QTime(8, 0, 0));
    const QDateTime newer(QDate(2026, 5, 1), QTime(8, 0, 5));
    const MeasurementPtr dc = dcReading("D4A0000001", 1, 0, 0, older);
    const MeasurementPtr sv
        = std::make_shared<SingleVoltageMeasurement>("D3A0000001", older, SingleVoltageFields { 5 });
    for (const PanelPlatform platform : { Desktop, Mobile }) {
        // An empty buffer and a registry copy whose last reading is of another family: no time.
        const Family& d3 = familyNamed("D3");
        MeasuringPanelBase core(d3.family, dcDevice(d3.deviceId), platform);
        // One model serves all the steps while rx and the core change under it, so status() has to
        // work from its arguments at each call.
        const PanelStatusModel model(d3.family, platform);
        DeviceModel rx = dcDevice(d3.deviceId);
        rx.lastMeasurement = dc;
        EXPECT_EQ(model.status(core, rx).readingTime, std::nullopt);
        EXPECT_EQ(model.status(core, rx).categoryText, "DC Collection");
        // The registry's last reading of the family's own class.
        rx.lastMeasurement = sv;
        EXPECT_EQ(model.status(core, rx).readingTime, older);
        // The newest buffered reading comes first.
        core.acceptReading(
            std::make_shared<SingleVoltageMeasurement>("D3A0000001", newer, SingleVoltageFields { 6 }));
        // rx still carries 08:00:00, so 08:00:05 can come only from the buffer.
        EXPECT_EQ(model.status(core, rx).readingTime, newer);
        const Family& a3 = familyNamed("A3");
        MeasuringPanelBase ac(a3.family, dcDevice(a3.deviceId), platform);
        // No reading has been accepted here, so the category must not depend on one.
        EXPECT_EQ(PanelStatusModel(a3.family, platform).categoryText(ac), "AC Collection");
    }
}

// The text needs both a shared device and an end date; if either is missing it is empty. D7 on
// mobile is the one row whose text has no colon.
TEST_F(PanelStatus, ShareExpiryByFamilyAndPageSet)
{
    struct Case {
        const char* family;
        PanelPlatform platform;
        bool shared;
        bool hasEnd;
        QString expiry;
    };
    const QList<Case> cases {
        { "D4", Desktop, true, true, "Share expires: 2027-01-31" },
        { "D4", Mobile, true, true, "Share expires: 2027-01-31" },
        { "D4", Mobile, true, false, "" },
        { "D4", Desktop, false, true, "" },
        { "D7", Desktop, true, true, "Share expires: 2027-01-31" },
        { "D7", Mobile, true, true, "Share expires 2027-01-31" },
        { "D7", Mobile, false, true, "" },
        { "D9", Mobile, true, true, "Share expires: 2027-01-31" },
        { "D3", Mobile, true, true, "Share expires: 2027-01-31" },
        { "A3", Mobile, true, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.platform == Mobile ? " mobile" : " desktop")
            + (c.shared ? " shared" : " own") + (c.hasEnd ? " with an end" : " without an end"));
        const Family& f = familyNamed(c.family);
        DeviceModel device = dcDevice(f.deviceId);
        device.isShared = c.shared;
        // The time of day is dropped: 23:59 on 31 January shows as 2027-01-31. Without an end, the
        // field stays as dcDevice left it.
        if (c.hasEnd)
            device.expireDate = QDateTime(QDate(2027, 1, 31), QTime(23, 59, 0));
        const PanelStatusModel model(f.family, c.platform);
        EXPECT_EQ(model.shareExpiryText(device).toStdString(), c.expiry.toStdString());
    }
}

// groupAddress is static and needs neither family nor page set. Absent and empty values both come
// out as empty strings, and gap() is true only when both parts have text.
TEST_F(PanelStatus, GroupAndAddressWithTheirGapOnlyWhenBothAreThere)
{
    struct Case {
        std::optional<QString> group;
        std::optional<QString> address;
        PanelStatusModel::GroupAddress expected;
        bool gap;
    };
    const QList<Case> cases {
        { std::nullopt, std::nullopt, { "", "" }, false },
        { QString(), QString(), { "", "" }, false },
        { QStringLiteral("Lab"), std::nullopt, { "Lab", "" }, false },
        { std::nullopt, QStringLiteral("Room 2"), { "", "Room 2" }, false },
        { QStringLiteral("Lab"), QStringLiteral("Room 2"), { "Lab", "Room 2" }, true },
    };
    for (const Case& c : cases) {
        DeviceModel device = dcDevice();
        device.groupName = c.group;
        device.address = c.address;
        const PanelStatusModel::GroupAddress ga = PanelStatusModel::groupAddress(device);
        // The failure text prints "-" for an absent value and nothing for an empty one, so the
        // first two rows can be told apart.
        EXPECT_EQ(ga, c.expected) << c.group.value_or("-").toStdString()
                                  << c.address.value_or("-").toStdString();
        EXPECT_EQ(ga.gap(), c.gap);
    }
}

}
