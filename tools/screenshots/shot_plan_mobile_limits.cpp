// The phone's limit pages by the route (CORVANE_SHOTS_ONLY=mobile_limits):
// each family's page with every tab of its channel region, the page's lower
// half scrolled into view, the fallback page and the page without a device.
#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/limits/limit_controller.h"
#include "support/coro.h"
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

#include <chrono>

using namespace std::chrono_literals;
using testsupport::waitUntil;

// Opens the limit route once per table row, each time with another device, and shoots the page as
// it loads, with its further tabs, and scrolled to the bottom. The route's page is a dispatcher
// that holds the actual limit page; if that inner page does not derive from the common base, only
// the first shot is made. Each pass leaves the first tab selected and the summary card visible
// again. A last visit passes no device at all.
void ShotPlan::captureMobileLimits(const QString& theme)
{
    const struct {
        const char* device;
        const char* name;
    } pages[] = { { kPanelDevice, "mobile_limits_dc" },
        { kSingleVoltageDevice, "mobile_limits_single_voltage" }, { kTransmitterDevice, "mobile_limits_d9" },
        { kBatteryDevice, "mobile_limits_battery_pack" },
        { kMultiChannelDevice, "mobile_limits_multi_channel_dc" },
        { kSinglePhaseDevice, "mobile_limits_single_phase_ac" }, { kThreePhaseDevice, "mobile_limits_a8" },
        { kThreePhaseA9Device, "mobile_limits_a9" }, { kNoLcdMultimeterDevice, "mobile_limits_h4" },
        { kMultimeterDevice, "mobile_limits_h5" }, { kRelayDevice, "mobile_limits_other" } };
    for (const auto& p : pages) {
        const QString name = QString::fromLatin1(p.name) + QLatin1Char('-') + theme;
        // A route that does not open costs only this device's shots; the loop goes on with the
        // next one.
        if (!open(QStringLiteral("/set_exceed_limits"), deviceArgument(QString::fromLatin1(p.device))))
            continue;
        auto* dispatcher = qobject_cast<SetExceedLimitsMobilePage*>(App::globalNavigatorKey()->currentPage());
        auto* page = dispatcher ? qobject_cast<SetExceedLimitsMobilePageBase*>(dispatcher->page()) : nullptr;
        // Without a base page there is no controller to ask, so the wait is skipped and the shot
        // follows at once.
        if (page && !waitUntil([&] { return page->controller().firstLoadEnded(); }, 10s))
            problem(name + QStringLiteral(": the limit configuration did not load"));
        m_shots.take(name);
        if (!page)
            continue;
        if (auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion())) {
            // Starts at 1 because the main shot was taken before any tab was clicked. Three tabs
            // therefore give the suffixes _tab1 and _tab2.
            for (int i = 1; i < tabs->tabs().size(); ++i) {
                tabs->tabs()[i]->click();
                m_shots.take(QStringLiteral("%1_tab%2-%3").arg(QLatin1String(p.name)).arg(i).arg(theme));
            }
            // Goes back to the first tab so that the bottom shot does not show the last channel
            // visited.
            if (!tabs->tabs().isEmpty())
                tabs->tabs()[0]->click();
        }
        // The lower half: the summary card set aside for the shot, so that
        // nothing stands cut at the top.
        if (auto* scroll = page->findChild<QScrollArea*>()) {
            page->summaryCard()->hide();
            // The maximum is read after the card is hidden, as the hiding can change the height
            // available for scrolling.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            m_shots.take(QLatin1String(p.name) + QStringLiteral("_bottom-") + theme);
            // Undoes the hiding, so the page is left as it was found.
            page->summaryCard()->show();
        }
    }
    if (open(QStringLiteral("/set_exceed_limits")))
        m_shots.take(QStringLiteral("mobile_limits_no_device-") + theme);
}
