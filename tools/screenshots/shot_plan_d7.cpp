// The two-channel DC panel's pictures: the panel, its sampling sheet, other
// settings, range page and energy reset dialog.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc_collect/multi_channel_dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/multi_channel_dc_collect/set_voltage_current_range_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

QDialog* visibleD7Dialog(const QString& objectName)
{
    QDialog* found = nullptr;
    waitUntil(
        [&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == objectName)
                    found = d;
            return found != nullptr;
        },
        10s);
    return found;
}

}

void ShotPlan::captureMultiChannelPanel(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kMultiChannelDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* page = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    auto* d7 = page ? qobject_cast<MultiChannelDCCollectPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = d7 ? d7->panel() : nullptr;
    const QString name = QStringLiteral("d7_panel-") + theme;
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open")
                    .arg(QString::fromLatin1(kMultiChannelDevice)));
        m_shots.take(name);
        return;
    }
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 10
                && panel->listModel()->rowCount() >= 6 && panel->core().dailyEnergy().today.has_value();
        },
        40s);
    if (!filled)
        problem(QStringLiteral("%1: the panel did not fill with readings and energy").arg(name));
    m_shots.take(name);

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (visibleD7Dialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("d7_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the D7 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    if (!settings) {
        problem(QStringLiteral("the D7 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("d7_other_settings-") + theme);
    settings->activate(QStringLiteral("reset_total_energy"));
    if (visibleD7Dialog(QStringLiteral("energyResetDialog")))
        m_shots.take(QStringLiteral("d7_energy_reset_dialog-") + theme);
    else
        problem(QStringLiteral("the D7 energy reset dialog did not open"));
    closeDialogs();
    settings->activate(QStringLiteral("set_voltage_current_range"));
    // The simulator answers the page's query with its listed shunts.
    auto* range = qobject_cast<SetVoltageCurrentRangePage*>(panel->currentSubPage());
    if (!range || !waitUntil([&] { return range->channel(0).shuntAmps != 20; }, 10s))
        problem(QStringLiteral("the D7 range page did not show the device's values"));
    m_shots.take(QStringLiteral("d7_range_page-") + theme);
}
