// The D9 transmitter panel's pictures: the panel with both cards, its
// converted chart, sampling sheet, other settings, zero dialog and offset page.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/d9_transmitter/d9_transmitter_measure_offset_page.h"
#include "views/desktop/panels/d9_transmitter/d9_transmitter_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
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

QDialog* visibleD9Dialog(const QString& objectName)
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

void ShotPlan::captureTransmitterPanel(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kTransmitterDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* page = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    auto* d9 = page ? qobject_cast<D9TransmitterPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = d9 ? d9->panel() : nullptr;
    const QString name = QStringLiteral("d9_panel-") + theme;
    if (!panel) {
        problem(
            QStringLiteral("the live panel of %1 did not open").arg(QString::fromLatin1(kTransmitterDevice)));
        m_shots.take(name);
        return;
    }
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 10
                && panel->listModel()->rowCount() >= 6;
        },
        40s);
    if (!filled)
        problem(QStringLiteral("%1: the panel did not fill with readings").arg(name));
    m_shots.take(name);
    panel->selectChannel(1);
    m_shots.take(QStringLiteral("d9_panel_converted-") + theme);
    panel->selectChannel(0);

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (visibleD9Dialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("d9_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the D9 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    if (!settings) {
        problem(QStringLiteral("the D9 other-settings page did not open"));
        return;
    }
    m_shots.take(QStringLiteral("d9_other_settings-") + theme);
    settings->activate(QStringLiteral("measurement_zero"));
    if (visibleD9Dialog(QStringLiteral("zeroConfirmDialog")))
        m_shots.take(QStringLiteral("d9_zero_dialog-") + theme);
    else
        problem(QStringLiteral("the D9 zero dialog did not open"));
    closeDialogs();
    settings->activate(QStringLiteral("set_measure_offset"));
    auto* offsets = qobject_cast<D9TransmitterMeasureOffsetPage*>(panel->currentSubPage());
    // The simulator answers the page's query with its stored offsets.
    if (!offsets
        || !waitUntil([&] { return !offsets->text(D9TransmitterMeasureOffsetPage::Voltage).isEmpty(); }, 10s))
        problem(QStringLiteral("the D9 offset page did not show the device's values"));
    m_shots.take(QStringLiteral("d9_offset_page-") + theme);
}
