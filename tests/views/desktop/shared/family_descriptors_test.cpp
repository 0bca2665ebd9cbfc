// Every model code against the family catalogue: the code belongs to exactly
// one entry, and each descriptor built for it (live panel, cloud history,
// limit page, home card) says what that entry says.
#include "controllers/cloud_history/history_family.h"
#include "controllers/limits/limit_family.h"
#include "models/measurements.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/families/family_catalogue.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/set_exceed_limits_desktop/batt_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/d9_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/dc_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multi_channel_dc_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multimeter_colorscreen_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/multimeter_nolcd_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/single_phase_ac_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/single_voltage_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/temp_humidity_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_a9_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/three_phase_ac_collect_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/two_channel_temperature_set_exceed_limits_desktop.h"
#include "widgets/limits/limit_page_family.h"
#include "widgets/panel/panel_family.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace family_descriptors_test
{

namespace
{

// One record of every measurement class, for the reading rules.
std::vector<std::unique_ptr<MeasurementModel>> oneOfEachRecord()
{
    // A new measurement class has to be added here too, or no panel is tested for taking or
    // refusing its records. The vector owns the records, each built with its default values.
    std::vector<std::unique_ptr<MeasurementModel>> out;
    out.push_back(std::make_unique<DCVoltageCurrentMeasurement>());
    out.push_back(std::make_unique<TransmitterMeasurement>());
    out.push_back(std::make_unique<SingleVoltageMeasurement>());
    out.push_back(std::make_unique<MultiChannelDCMeasurement>());
    out.push_back(std::make_unique<BatteryVoltageMeasurement>());
    out.push_back(std::make_unique<SinglePhaseACMeasurement>());
    out.push_back(std::make_unique<ThreePhaseACMeasurement>());
    out.push_back(std::make_unique<TemperatureHumidityMeasurement>());
    out.push_back(std::make_unique<TwoChannelTemperatureMeasurement>());
    out.push_back(std::make_unique<RelayMeasurement>());
    out.push_back(std::make_unique<DCSignalSourceMeasurement>());
    out.push_back(std::make_unique<MultimeterMeasurement>());
    out.push_back(std::make_unique<MultimeterNoLcdMeasurement>());
    return out;
}

// Goes from the model code to its page factory and then, by the page's class name, to the limit
// family behind that page. Null means either that the code has no limit page or that the page
// isn't in the list below. A new page therefore has to be added to the list, as its codes would
// otherwise be skipped, which only the final count of limit pages would show.
const LimitFamily* limitFamilyOf(const QString& modelCode)
{
    const PageFactory* factory = DesktopPageSet::resolve(PageKind::Limits, modelCode);
    if (!factory)
        return nullptr;
    const QString page = factory->pageClass;
    for (const LimitPageFamily* f : { &DcCollectSetExceedLimitsDesktopPage::family(),
             &SingleVoltageCollectSetExceedLimitsDesktopPage::family(),
             &D9SetExceedLimitsDesktopPage::family(), &BattCollectSetExceedLimitsDesktopPage::family(),
             &MultiChannelDCCollectSetExceedLimitsDesktopPage::family(),
             &SinglePhaseACCollectSetExceedLimitsDesktopPage::family(),
             &ThreePhaseACCollectSetExceedLimitsDesktopPage::family(),
             &ThreePhaseACA9SetExceedLimitsDesktopPage::family(),
             &MultimeterColorscreenSetExceedLimitsDesktopPage::family(),
             &MultimeterNolcdSetExceedLimitsDesktopPage::family(),
             &TempHumiditySetExceedLimitsDesktopPage::family(),
             &TwoChannelTemperatureSetExceedLimitsDesktopPage::family() })
        if (f->pageClass == page)
            return f->core;
    return nullptr;
}

// Scale and unit must match within one and the same quantity; a scale from one and a unit from
// another don't count. The scales are compared exactly, so both sides must hold the same double,
// with no rounding between them.
bool hasQuantity(const DeviceFamily& entry, double scale, const QString& unit)
{
    for (const FamilyQuantity& q : entry.quantities)
        if (q.scale == scale && q.unit == unit)
            return true;
    return false;
}

} // namespace

// Runs through the codes once and compares each kind of descriptor with the code's catalogue
// entry. A code without a given descriptor skips that part, so the counters show at the end that
// the comparisons really ran.
TEST(FamilyDescriptors, EveryModelCodeHasOneEntryThatItsDescriptorsAgreeWith)
{
    const auto records = oneOfEachRecord();
    const QStringList codes = FamilyCatalogue::modelCodes();
    // Without this guard an empty catalogue would skip the whole loop.
    ASSERT_FALSE(codes.isEmpty());
    int panels = 0, histories = 0, limitPages = 0;
    for (const QString& code : codes) {
        // Adds the model code to each failure message of this pass.
        SCOPED_TRACE(code.toStdString());
        // Counted over the families directly, not through a lookup, which would stop at one match:
        // a code listed under two families gives 2.
        int entries = 0;
        for (const DeviceFamily& f : FamilyCatalogue::families())
            entries += f.modelCodes.count(code);
        EXPECT_EQ(entries, 1);
        const DeviceFamily& entry = FamilyCatalogue::forModel(code);
        ASSERT_FALSE(entry.isFallback());
        // Compares addresses: both lookups must lead to the same catalogue object, not to an equal
        // copy.
        ASSERT_EQ(FamilyCatalogue::find(code), &entry);

        // Live panel: owns the code and takes the entry's records, no others.
        const PageFactory* livePanel = DesktopPageSet::resolve(PageKind::LivePanel, code);
        // Both a missing page and a page without a panel descriptor end up as null and are
        // skipped.
        if (const PanelFamily* panel = livePanel ? livePanel->panelFamily : nullptr) {
            ++panels;
            EXPECT_TRUE(panel->owns(code));
            for (const auto& r : records) {
                // typeid on a reference to a polymorphic object gives its actual class, so a
                // failure names the record type and not the base class.
                const auto& record = *r;
                EXPECT_EQ(panel->accepts(record), entry.acceptsRecord(record)) << typeid(record).name();
            }
        }

        // Cloud history: every value column is one of the entry's quantities.
        for (const HistoryFamily* history : { &dcCollectHistoryFamily(), &singleVoltageHistoryFamily() }) {
            if (!history->owns(code))
                continue;
            ++histories;
            // Checked in one direction only: the entry may have quantities that no history column
            // shows.
            for (const HistoryValueColumn& column : history->values)
                EXPECT_TRUE(hasQuantity(entry, column.divisor, column.unit)) << column.name.toStdString();
        }

        // Limit page: the entry's channels as rows, its factors, its pairing and labels.
        if (const LimitFamily* limits = limitFamilyOf(code)) {
            ++limitPages;
            // Fatal because the loop uses one index for both lists, and a shorter channel list
            // would be read past its end.
            ASSERT_EQ(limits->rows.size(), entry.limitChannels.size());
            // Rows and channels are compared by position, so their order is part of the agreement.
            for (qsizetype i = 0; i < limits->rows.size(); ++i) {
                const LimitRow& row = limits->rows[i];
                const LimitChannel& c = entry.limitChannels[i];
                EXPECT_EQ(row.channelName, c.name);
                EXPECT_EQ(row.exceedFun, c.exceedFun);
                EXPECT_EQ(row.titleKey, c.labelKey);
                EXPECT_EQ(row.unit, c.unit);
                EXPECT_EQ(limits->channelLabel(c.name), entry.channelLabelText(c, c.name));
                // The factor is widened to double and compared exactly: it must be the same
                // number, not just a close one.
                EXPECT_EQ(double(limits->factor(c.exceedFun)), entry.limitPageFactor(c.exceedFun));
            }
            // Fatal because the next line dereferences the pointer.
            ASSERT_NE(limits->catalogue, nullptr);
            EXPECT_EQ(limits->catalogue->limitPageMatch, entry.limitPageMatch);
        }

        // Home card: each channel has exactly one place, an anchor or a list.
        for (const LimitChannel& c : entry.limitChannels) {
            // Each comparison works both ways: a channel with the hint must be in its list, and a
            // channel without it must not be. The hint has a single value, so no channel can be in
            // both lists.
            const bool cells = DeviceCardExceed::cellListNames().contains(c.name);
            const bool listed = DeviceCardExceed::channelListNames().contains(c.name);
            EXPECT_EQ(cells, c.cardHint == CardHint::CellList) << c.name.toStdString();
            EXPECT_EQ(listed, c.cardHint == CardHint::ChannelList) << c.name.toStdString();
            // Entries with an active function leave out the anchor check for their channels; the
            // single H4_value anchor is checked for them after the loop.
            if (c.cardHint != CardHint::Anchored || entry.activeFunction)
                continue;
            // Which name the card anchors on depends on the entry: with keepStoredName set it is
            // the channel's card label, otherwise the channel's own name.
            const QString anchor = entry.exceeded.keepStoredName ? c.cardLabel : c.name;
            EXPECT_TRUE(DeviceCardExceed::anchorNames().contains(anchor)) << anchor.toStdString();
        }
        if (entry.activeFunction) {
            EXPECT_TRUE(DeviceCardExceed::anchorNames().contains(QStringLiteral("H4_value")));
        }
    }
    // The descriptors built so far: D3–D9 and A3–A9 panels, D3–D6 and A3
    // histories, D3–D6, D9 and A3 limit pages.
    EXPECT_GE(panels, 10);
    // Unlike the lower bound for panels, this count and the next are exact, so adding or dropping
    // a descriptor for a code means changing the number here. They also catch a lookup that starts
    // returning null, which the loop would pass over in silence.
    EXPECT_EQ(histories, 5);
    EXPECT_EQ(limitPages, 16);
    // A code outside the catalogue falls back.
    EXPECT_TRUE(FamilyCatalogue::forModel(QStringLiteral("d4")).isFallback());
    // The two lookups differ for an unknown code: forModel() still returns an entry, marked as
    // fallback, while find() returns null. The lower-case "d4" counts as unknown, so letter case
    // matters.
    EXPECT_EQ(FamilyCatalogue::find(QStringLiteral("UNKNOWN")), nullptr);
}

// The card's fixed texts come from the catalogue now; these are the names
// they have always had.
TEST(FamilyDescriptors, TheCardsNamesAreTheCataloguesChannels)
{
    // Taken as a set because the order of the anchors doesn't matter.
    const QSet<QString> anchors(
        DeviceCardExceed::anchorNames().begin(), DeviceCardExceed::anchorNames().end());
    const QStringList expected = { "电压", "电流mA", "电流A", "功率", "电压1", "电流1", "功率1", "电压2",
        "电流2", "功率2", "A相电压", "A相电流", "A相功率", "B相电压", "B相电流", "B相功率", "C相电压",
        "C相电流", "C相功率", "温度1", "温度2", "温度", "湿度", "总电压", "电流", "电池温度1", "电池温度2",
        "转换值", "H4_value" };
    EXPECT_EQ(anchors, QSet<QString>(expected.begin(), expected.end()));
    // A set hides repeats, so the sizes are compared as well: the list must have 29 names, each of
    // them once.
    EXPECT_EQ(DeviceCardExceed::anchorNames().size(), expected.size());
    // Compared as lists, so for this name and the channel names below the order counts too.
    EXPECT_EQ(DeviceCardExceed::cellListNames(), QStringList { "单串电压" });
    EXPECT_EQ(
        DeviceCardExceed::channelListNames(), (QStringList { "零线电流", "A相温度", "B相温度", "C相温度" }));

    // Drops the order and any repeats, so the label checks below compare content only.
    const auto asSet = [](const QStringList& l) { return QSet<QString>(l.begin(), l.end()); };
    // Asks by unit and gets the labels as the card words them, which can differ from the anchor
    // names above: the first channel is 第一路电压 here and 电压1 there.
    EXPECT_EQ(asSet(DeviceCardExceed::anchoredCardLabels({ "V" })),
        asSet({ "电压", "第一路电压", "第二路电压", "A相电压", "B相电压", "C相电压", "总电压" }));
    // Two units in one request give the union of their labels, so 电流A and 电流mA appear side by
    // side.
    EXPECT_EQ(asSet(DeviceCardExceed::anchoredCardLabels({ "A", "mA" })),
        asSet({ "电流", "第一路电流", "第二路电流", "A相电流", "B相电流", "C相电流", "电流mA", "电流A" }));
    EXPECT_EQ(asSet(DeviceCardExceed::anchoredCardLabels({ "W" })),
        asSet({ "功率", "第一路功率", "第二路功率", "A相功率", "B相功率", "C相功率" }));
}

} // namespace family_descriptors_test
