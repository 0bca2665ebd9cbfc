// The cloud-history pictures: the DC page opened from its live panel after a
// query, its quick-range, e-mail and delete dialogs, the single-voltage
// page, and the single-phase and two-channel DC pages after a query with the
// energy box, on their voltage and their energy tabs; the three-phase A8 on
// its power and active energy tabs, the A9 on its current and temperature tabs;
// the E6 on its temperature and humidity tabs, the E5 with both channels;
// the H5 on two-wire resistance with its overloads, the H4, the D9 on its
// measured and its converted series.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "views/desktop/cloud_history/d9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multi_channel_dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_colorscreen_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_nolcd_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/temp_humidity_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_a9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/two_channel_temperature_cloud_data_desktop_page.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/cloud_history/cloud_history_desktop_page.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// Waits for the summary, then queries the last six hours of stored readings.
bool fillHistoryPage(CloudHistoryDesktopPage& page)
{
    CloudHistoryController& c = page.controller();
    const bool info = waitUntil([&] { return !c.totalRecords().isEmpty(); }, 15s);
    c.setStartTime(c.now().addSecs(-6 * 3600));
    c.setEndTime(c.now());
    QSignalSpy done(&c, &CloudHistoryController::dataVersionChanged);
    page.queryCard()->button(QStringLiteral("query_data"))->click();
    const bool filled = info && done.wait(15000) && !c.dataList().empty();
    // The query's result toast would cover the table.
    testsupport::runTask(ToastUtil::cancelAllToasts());
    return filled;
}

}

void ShotPlan::captureHistoryPages(const QString& theme)
{
    MeasuringPanelView* panel = captureDcHistoryPage(theme);
    if (!panel)
        return;
    captureElectricHistories(panel, theme);
    captureSensorHistories(panel, theme);
}

// The DC page opened from its live panel after a query, and its dialogs; the
// panel whose pages the other histories are pushed on, or null.
MeasuringPanelView* ShotPlan::captureDcHistoryPage(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kPanelDevice))))
        return nullptr;
    Navigator* nav = App::globalNavigatorKey();
    auto* page = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    auto* dc = page ? qobject_cast<DCCollectPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = dc ? dc->panel() : nullptr;
    const QString name = QStringLiteral("dc_cloud_history-") + theme;
    if (!panel) {
        problem(QStringLiteral("%1: the live panel did not open").arg(name));
        return nullptr;
    }
    panel->topBar()->cloudDataButton()->click();
    auto* history = qobject_cast<CloudHistoryDesktopPage*>(panel->currentSubPage());
    if (!history) {
        problem(QStringLiteral("%1: the cloud-data entry opened no history page").arg(name));
        return nullptr;
    }
    if (!fillHistoryPage(*history))
        problem(QStringLiteral("%1: the page did not fill with a query's readings").arg(name));
    m_shots.take(name);

    history->showQuickDateTimeDialog();
    m_shots.take(QStringLiteral("cloud_history_quick_ranges-") + theme);
    closeDialogs();
    history->showSendEmailDialog();
    waitUntil([&] { return !history->controller().contacts().isEmpty(); }, 5s);
    m_shots.take(QStringLiteral("cloud_history_email-") + theme);
    closeDialogs();
    history->showDeleteDialog();
    m_shots.take(QStringLiteral("cloud_history_delete-") + theme);
    closeDialogs();
    return panel;
}

// The single-voltage, single-phase, two-channel DC and three-phase pages.
void ShotPlan::captureElectricHistories(MeasuringPanelView* panel, const QString& theme)
{
    // The single-voltage page as its panel will open it, over this panel's pages,
    // for the seed's D3 under the name the home page and its panel show.
    auto* single = new SingleVoltageCollectCloudDataDesktopPage(
        DeviceModel(QStringLiteral("D3A1000001"), QStringLiteral("单电压 D3"), QStringLiteral("D3")));
    panel->pushPage(single);
    if (!fillHistoryPage(*single))
        problem(QStringLiteral("single_voltage_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("single_voltage_cloud_history-") + theme);

    // The single-phase page: a query with "energy_by_time" brings up the
    // energy tab; then the voltage tab of the same query.
    auto* phase = new SinglePhaseACCollectCloudDataDesktopPage(DeviceModel(
        QString::fromLatin1(kSinglePhaseDevice), QStringLiteral("单相交流 A6"), QStringLiteral("A6")));
    panel->pushPage(phase);
    phase->controller().setEnergyByTime(true);
    if (!fillHistoryPage(*phase)
        || !waitUntil([&] { return phase->controller().selectedChannel() == 3; }, 15s))
        problem(QStringLiteral("single_phase_cloud_history-%1: the page did not fill").arg(theme));
    testsupport::runTask(ToastUtil::cancelAllToasts());
    m_shots.take(QStringLiteral("single_phase_cloud_history_energy-") + theme);
    if (QAbstractButton* voltage = phase->waveformSection()->channelToggle()->button(0))
        voltage->click();
    m_shots.take(QStringLiteral("single_phase_cloud_history-") + theme);

    // The two-channel DC page: both channels per tab, the four counters'
    // columns on the energy tab.
    auto* d7 = new MultiChannelDCCollectCloudDataDesktopPage(
        DeviceModel(QStringLiteral("D7A1000001"), QStringLiteral("双路直流 D7"), QStringLiteral("D7")));
    panel->pushPage(d7);
    d7->controller().setEnergyByTime(true);
    if (!fillHistoryPage(*d7) || !waitUntil([&] { return d7->controller().selectedChannel() == 3; }, 15s))
        problem(QStringLiteral("multi_channel_dc_cloud_history-%1: the page did not fill").arg(theme));
    testsupport::runTask(ToastUtil::cancelAllToasts());
    m_shots.take(QStringLiteral("multi_channel_dc_cloud_history_energy-") + theme);
    if (QAbstractButton* voltage = d7->waveformSection()->channelToggle()->button(0))
        voltage->click();
    m_shots.take(QStringLiteral("multi_channel_dc_cloud_history-") + theme);

    // The three-phase pages: the A8 with the energy box on its active energy
    // tab, then its power tab; the A9's current and temperature tabs.
    auto* a8 = new ThreePhaseACCollectCloudDataDesktopPage(
        DeviceModel(QStringLiteral("A8A1000001"), QStringLiteral("三相交流 A8"), QStringLiteral("A8")));
    panel->pushPage(a8);
    // Ticked as a user ticks it: the box itself brings up the energy tab.
    a8->queryCard()->energyByTime()->click();
    if (!fillHistoryPage(*a8) || !waitUntil([&] { return a8->controller().selectedChannel() == 3; }, 15s))
        problem(QStringLiteral("three_phase_cloud_history-%1: the page did not fill").arg(theme));
    testsupport::runTask(ToastUtil::cancelAllToasts());
    m_shots.take(QStringLiteral("three_phase_cloud_history_energy-") + theme);
    if (QAbstractButton* power = a8->waveformSection()->channelToggle()->button(2))
        power->click();
    m_shots.take(QStringLiteral("three_phase_cloud_history_power-") + theme);

    auto* a9 = new ThreePhaseACA9CloudDataDesktopPage(
        DeviceModel(QStringLiteral("A9A1000001"), QStringLiteral("三相交流 A9"), QStringLiteral("A9")));
    panel->pushPage(a9);
    if (!fillHistoryPage(*a9))
        problem(QStringLiteral("three_phase_a9_cloud_history-%1: the page did not fill").arg(theme));
    if (QAbstractButton* current = a9->waveformSection()->channelToggle()->button(1))
        current->click();
    m_shots.take(QStringLiteral("three_phase_a9_cloud_history_current-") + theme);
    if (QAbstractButton* temperature = a9->waveformSection()->channelToggle()->button(5))
        temperature->click();
    m_shots.take(QStringLiteral("three_phase_a9_cloud_history_temperature-") + theme);
}

// The temperature, multimeter and transmitter pages.
void ShotPlan::captureSensorHistories(MeasuringPanelView* panel, const QString& theme)
{
    // The temperature pages: the E6's temperature tab, then its humidity tab;
    // the E5 with both channels, channel 1 unplugged in runs.
    auto* e6 = new TempHumidityCloudDataDesktopPage(
        DeviceModel(QStringLiteral("E6A1000001"), QStringLiteral("温湿度 E6"), QStringLiteral("E6")));
    panel->pushPage(e6);
    if (!fillHistoryPage(*e6))
        problem(QStringLiteral("temp_humidity_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("temp_humidity_cloud_history-") + theme);
    if (QAbstractButton* humidity = e6->waveformSection()->channelToggle()->button(1))
        humidity->click();
    m_shots.take(QStringLiteral("temp_humidity_cloud_history_humidity-") + theme);

    auto* e5 = new TwoChannelTemperatureCloudDataDesktopPage(
        DeviceModel(QStringLiteral("E5A1000001"), QStringLiteral("双路温度 E5"), QStringLiteral("E5")));
    panel->pushPage(e5);
    if (!fillHistoryPage(*e5))
        problem(QStringLiteral("two_channel_temperature_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("two_channel_temperature_cloud_history-") + theme);

    // The multimeters: the H5 on two-wire resistance, whose open probe reads
    // "O.L" in runs; the H4 on DC voltage.
    auto* h5 = new MultimeterColorscreenCloudDataDesktopPage(
        DeviceModel(QStringLiteral("H5A1000001"), QStringLiteral("彩屏万用表 H5"), QStringLiteral("H5")));
    panel->pushPage(h5);
    h5->controller().setQueryOption(8);
    if (!fillHistoryPage(*h5))
        problem(QStringLiteral("multimeter_colorscreen_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("multimeter_colorscreen_cloud_history-") + theme);

    auto* h4 = new MultimeterNolcdCloudDataDesktopPage(
        DeviceModel(QStringLiteral("H4A1000001"), QStringLiteral("万用表 H4"), QStringLiteral("H4")));
    panel->pushPage(h4);
    if (!fillHistoryPage(*h4))
        problem(QStringLiteral("multimeter_nolcd_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("multimeter_nolcd_cloud_history-") + theme);

    // The transmitter: its measured series, then the converted one.
    auto* d9 = new D9CloudDataDesktopPage(
        DeviceModel(QStringLiteral("D9A1000001"), QStringLiteral("变送器 D9"), QStringLiteral("D9")));
    panel->pushPage(d9);
    if (!fillHistoryPage(*d9))
        problem(QStringLiteral("d9_cloud_history-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("d9_cloud_history-") + theme);
    if (QAbstractButton* converted = d9->waveformSection()->channelToggle()->button(1))
        converted->click();
    m_shots.take(QStringLiteral("d9_cloud_history_converted-") + theme);
}
