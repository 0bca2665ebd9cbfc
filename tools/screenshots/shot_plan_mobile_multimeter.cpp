// The multimeters' phone panels by the route: the H4 page with its card, its
// view area, its sheets and the gear sheet; an unknown code on the H4 page;
// the H5 page on each of its five tabs, its gear sheet and the signal-source
// step sheet.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "views/mobile/panels/multimeter/multimeter_nolcd_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// The current page is only the route's wrapper and the family's page is its content, so two casts
// are needed. Null means either one failed, which lets the callers report a wrong page instead of
// dereferencing it.
template <class Page> Page* routedPanel()
{
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    return route ? qobject_cast<Page*>(route->content()) : nullptr;
}

}

// Takes the three devices in turn, each through its own open(). A failure on the H4 or the unknown
// code costs only that block's pictures; the H5 block comes last and can simply return. A wait
// that times out does not stop the picture after it. Names join prefix, suffix, dash and theme, so
// tab 2 of the H5 gives mobile_panel_h5_can- and then the theme.
void ShotPlan::captureMobileMultimeter(const QString& theme)
{
    const QString h4 = QStringLiteral("mobile_panel_h4");
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QStringLiteral("H4A1000001")))) {
        auto* page = routedPanel<MultimeterNolcdPanelMobilePage>();
        if (!page) {
            problem(h4 + QStringLiteral(": the route showed no MultimeterNolcdPanelMobilePage"));
        } else {
            if (!waitUntil([&] { return !page->core()->measurements().empty(); }, 10s))
                problem(h4 + QStringLiteral(": no reading reached the panel"));
            // A reading held by the core need not be drawn yet, so this waits for the next redraw.
            // After 3 s without one the picture is taken anyway.
            QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
            redrawn.wait(3000);
            m_shots.take(h4 + QLatin1Char('-') + theme);
            // This helper appends to a finished name, so "-area-chart" lands after the theme. The
            // sheets helper below takes prefix and theme apart, because it puts the sheet's name
            // between them.
            captureMobilePanelArea(page->view(), h4 + QLatin1Char('-') + theme);
            if (MultimeterGearMobileSheet* sheet = page->openGearSheet()) {
                waitUntil([&] { return sheet->isVisible(); }, 3s);
                m_shots.take(h4 + QStringLiteral("_gear_sheet-") + theme);
                sheet->close();
            } else {
                problem(h4 + QStringLiteral(": the gear sheet did not open"));
            }
            // true adds the file sheet and the save dialog; the empty list means the settings page
            // is pictured without opening a tool from it.
            captureMobilePanelSheets(page, h4, theme, true, {});
        }
    }

    const QString unknown = QStringLiteral("mobile_panel_unknown");
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QStringLiteral("X1A1000001")))) {
        if (!routedPanel<MultimeterNolcdPanelMobilePage>())
            problem(unknown + QStringLiteral(": the route showed no MultimeterNolcdPanelMobilePage"));
        // Taken even when the page check failed, so the picture shows what the route opened
        // instead.
        m_shots.take(unknown + QLatin1Char('-') + theme);
    }

    const QString h5 = QStringLiteral("mobile_panel_h5");
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QStringLiteral("H5A1000001"))))
        return;
    auto* page = routedPanel<MultimeterColorscreenPanelMobilePage>();
    if (!page) {
        problem(h5 + QStringLiteral(": the route showed no MultimeterColorscreenPanelMobilePage"));
        return;
    }
    if (!waitUntil([&] { return !page->core()->measurements().empty(); }, 10s))
        problem(h5 + QStringLiteral(": no reading reached the panel"));
    QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
    redrawn.wait(3000);
    m_shots.take(h5 + QLatin1Char('-') + theme);
    if (MultimeterGearMobileSheet* sheet = page->openGearSheet()) {
        waitUntil([&] { return sheet->isVisible(); }, 3s);
        m_shots.take(h5 + QStringLiteral("_gear_sheet-") + theme);
        sheet->close();
    }
    captureMobilePanelSheets(page, h5, theme, false, {});
    // Indexed by tab, so it needs an entry for every tab below kTabCount. Entry 0 is not read: the
    // loop starts at 1 because the first tab is the plain picture above.
    const char* names[] = { "", "_uart_rs485", "_can", "_signal_source", "_pwm" };
    for (int tab = 1; tab < H5TabsModel::kTabCount; ++tab) {
        page->tabButton(tab)->click();
        if (!waitUntil([&] { return page->tabs().current() == tab; }, 3s))
            problem(h5 + QStringLiteral(": tab %1 did not open").arg(tab));
        // A frequency above 0 is taken as the sign that the answer has arrived; a timeout here is
        // not noted as a problem.
        if (tab == 4) // the device's answer to the tab's query
            waitUntil([&] { return page->tabs().pwm().frequency() > 0; }, 5s);
        m_shots.take(h5 + QLatin1String(names[tab]) + QLatin1Char('-') + theme);
        // The step sheet belongs to the signal-source tab, so it is opened while that tab is still
        // the current one.
        if (tab == 3) {
            if (SignalSourceStepMobileSheet* step = page->signalSourceTab()->showSetStepBottomSheet()) {
                waitUntil([&] { return step->isVisible(); }, 3s);
                step->setValue(2.5);
                m_shots.take(h5 + QStringLiteral("_step_sheet-") + theme);
                step->close();
            } else {
                problem(h5 + QStringLiteral(": the step sheet did not open"));
            }
        }
    }
    page->tabButton(0)->click();
}
