// The colour-screen multimeter's pictures: the multimeter tab with its
// button panel shown and hidden, its gear and sampling dialogs, and each of
// the other four tabs.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_tab.h"
#include "widgets/panel/measuring_panel_view.h"

#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using testsupport::waitUntil;

// Photographs the H5 page: the multimeter tab with and without its button panel, two dialogs
// opened from that tab, then the remaining tabs. The page is reached through the navigator and its
// host page, and the readings come from the panel inside it. The multimeter tab has to be current
// for the first half, so the other tabs are visited last and the first is selected again at the
// end.
void ShotPlan::captureColourScreenMultimeterPanel(const QString& theme)
{
    const QString device = QString::fromLatin1(kMultimeterDevice);
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(device))) {
        problem(QStringLiteral("the H5 page did not open"));
        return;
    }
    Navigator* nav = App::globalNavigatorKey();
    // The device page is the content of a general host page, so two casts are needed, and a null
    // at either level ends in the report below.
    auto* host = nav ? qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage()) : nullptr;
    auto* page = host ? qobject_cast<MultimeterColorscreenPanelDesktopPage*>(host->content()) : nullptr;
    if (!page) {
        problem(QStringLiteral("the H5 page did not open"));
        return;
    }
    MeasuringPanelView* panel = page->multimeterPanel();
    auto* tab = panel->findChild<MultimeterColorscreenTab*>();
    // Ten readings give the tab something to show; after 40 seconds the picture is taken with
    // whatever has arrived.
    if (!waitUntil([&] { return panel->core().measurements().size() >= 10; }, 40s))
        problem(QStringLiteral("the H5 multimeter tab did not fill with readings"));
    m_shots.take(QStringLiteral("h5_multimeter-") + theme);

    tab->setButtonPanelHidden(true);
    m_shots.take(QStringLiteral("h5_multimeter_panel_hidden-") + theme);
    // Shown again before the loop below clicks the tab's buttons.
    tab->setButtonPanelHidden(false);

    // Each pair is a button id and the object name of the dialog it opens. The id also names the
    // picture, as in "h5_shift_gear-" plus the theme.
    const std::pair<const char*, const char*> dialogs[] = {
        { "shift_gear", "multimeterGearDialog" },
        { "set_sampling_rate", "samplingIntervalSheet" },
    };
    for (const auto& [button, dialog] : dialogs) {
        QTest::mouseClick(tab->button(QString::fromLatin1(button)), Qt::LeftButton);
        if (shownDialog(QString::fromLatin1(dialog)))
            m_shots.take(QStringLiteral("h5_%1-").arg(QLatin1String(button)) + theme);
        else
            problem(QStringLiteral("the H5 %1 dialog did not open").arg(QLatin1String(button)));
        closeDialogs();
    }

    // Indexed by tab number. The loop starts at 1 because tab 0 is already photographed, so entry
    // 0 is not read; a further tab needs a further name here.
    const char* names[] = { "", "h5_uart_rs485", "h5_can", "h5_signal_source", "h5_pwm" };
    for (int t = 1; t < MultimeterColorscreenPanelDesktopPage::kTabCount; ++t) {
        QTest::mouseClick(page->tabButton(t), Qt::LeftButton);
        // Catches a click that did not switch the tab, where the picture would show another tab
        // under this name.
        if (page->currentTabIndex() != t)
            problem(QStringLiteral("the H5 page did not show tab %1").arg(t));
        m_shots.take(QString::fromLatin1(names[t]) + QLatin1Char('-') + theme);
    }
    QTest::mouseClick(page->tabButton(0), Qt::LeftButton);
}
