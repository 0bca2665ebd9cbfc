// The D9 transmitter panel's pictures: the panel with both cards, its
// converted chart, sampling sheet, other settings, zero dialog and offset page.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_panel_desktop_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Photographs the live D9 panel on both of its channels, then its sampling sheet, other settings,
// zero dialog and offset page. Each detour is undone before the next step: the channel is set back
// and dialogs are closed, so no picture carries remains of the one before. A missing panel or
// settings page ends the method, and other failures are only reported.
void ShotPlan::captureTransmitterPanel(const QString& theme)
{
    const QString name = QStringLiteral("d9_panel-") + theme;
    MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(kTransmitterDevice), name);
    if (!panel)
        return;
    m_shots.take(name);
    // Channel 1 is the converted series and channel 0 the measured one, which is selected again
    // after the picture.
    panel->selectChannel(1);
    m_shots.take(QStringLiteral("d9_panel_converted-") + theme);
    panel->selectChannel(0);

    // Clicked with the mouse, so the sheet opens along the same path as for a user.
    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (shownDialog(QStringLiteral("samplingIntervalSheet")))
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
    if (shownDialog(QStringLiteral("zeroConfirmDialog")))
        m_shots.take(QStringLiteral("d9_zero_dialog-") + theme);
    else
        problem(QStringLiteral("the D9 zero dialog did not open"));
    // The zero dialog has to go before the settings page, still held in the same pointer, is asked
    // for the offset page.
    closeDialogs();
    settings->activate(QStringLiteral("set_measure_offset"));
    // Null when the entry opened no offset page; the test below then reports it without waiting.
    // Otherwise an empty voltage text means that the device has not answered yet, for up to 10
    // seconds.
    auto* offsets = qobject_cast<D9TransmitterMeasureOffsetPage*>(panel->currentSubPage());
    // The simulator answers the page's query with its stored offsets.
    if (!offsets
        || !waitUntil([&] { return !offsets->text(D9TransmitterMeasureOffsetPage::Voltage).isEmpty(); }, 10s))
        problem(QStringLiteral("the D9 offset page did not show the device's values"));
    // Taken even after a reported problem, so the picture shows what the page held at that moment.
    m_shots.take(QStringLiteral("d9_offset_page-") + theme);
}
