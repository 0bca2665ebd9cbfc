// The no-display multimeter panel's pictures: the panel with its gear's
// reading and limits, the gear dialog, the sampling sheet and other settings;
// then the colour-screen multimeter's page.
#include "shot_plan.h"
#include "shot_taker.h"

#include "views/desktop/panels/multimeter/multimeter_measurement_cards.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Photographs the live H4 panel, its gear dialog, sampling sheet and other settings, and finally
// starts the colour-screen multimeter's pictures. Dialogs are closed after each attempt so that
// the next click reaches the panel. Only a panel that does not open ends the method early, and in
// that case the colour-screen pictures are not taken either.
void ShotPlan::captureMultimeterPanel(const QString& theme)
{
    const QString name = QStringLiteral("h4_panel-") + theme;
    MeasuringPanelView* panel = openLivePanel(QString::fromLatin1(kNoLcdMultimeterDevice), name);
    if (!panel)
        return;
    m_shots.take(name);

    auto* cards = panel->findChild<MultimeterMeasurementCards*>();
    if (cards)
        QTest::mouseClick(cards->gearTile(), Qt::LeftButton);
    // Without the cards there was no click, so the dialog is not looked for and the problem is
    // reported at once.
    if (cards && shownDialog(QStringLiteral("multimeterGearDialog")))
        m_shots.take(QStringLiteral("h4_gear_dialog-") + theme);
    else
        problem(QStringLiteral("the H4 gear dialog did not open"));
    closeDialogs();

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (shownDialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("h4_sampling_sheet-") + theme);
    else
        problem(QStringLiteral("the H4 sampling sheet did not open"));
    closeDialogs();

    panel->openOtherSettings();
    // Nothing further is opened from this page, so a failure is reported without leaving the
    // method.
    if (qobject_cast<OtherSettingsPage*>(panel->currentSubPage()))
        m_shots.take(QStringLiteral("h4_other_settings-") + theme);
    else
        problem(QStringLiteral("the H4 other-settings page did not open"));

    captureColourScreenMultimeterPanel(theme);
}
