#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <chrono>

// The phone's live panels as the route shows them: each family's page by a
// device of the demo's, a later family's page that still names its class,
// and the route without a device.
void ShotPlan::captureMobilePanels(const QString& theme)
{
    const struct {
        const char* deviceId; // empty: no device
        const char* name;
        const char* page;
    } panels[] = {
        { "D4A1000001", "mobile_panel_dc", "DCCollectPanelMobilePage" },
        { "D7A1000001", "mobile_panel_multi_channel_dc", "MultiChannelDCCollectPanelMobilePage" },
        { "D9A1000001", "mobile_panel_d9", "D9TransmitterPanelMobilePage" },
        { "D3A1000001", "mobile_panel_single_voltage", "SingleVoltageCollectPanelMobilePage" },
        { "", "mobile_panel_no_device", "DeviceArgumentErrorPage" },
    };
    for (const auto& p : panels) {
        const QString name = QString::fromLatin1(p.name) + QLatin1Char('-') + theme;
        const QString id = QString::fromLatin1(p.deviceId);
        if (!open(QStringLiteral("/measurement_panel"), id.isEmpty() ? QVariant() : deviceArgument(id)))
            continue;
        auto* page = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
        if (!page || page->panelName() != QLatin1String(p.page))
            problem(
                QStringLiteral("%1: the route showed %2, not %3")
                    .arg(name, page ? page->panelName() : QStringLiteral("no panel"), QLatin1String(p.page)));
        m_shots.take(name);
        if (auto* view = page ? page->findChild<MobilePanelView*>() : nullptr)
            captureMobilePanelArea(view, name);
    }
}

// The lower part of a panel's page: the button panel and the view area with
// readings in it, as the chart and as the list, and both in full screen.
void ShotPlan::captureMobilePanelArea(MobilePanelView* view, const QString& name)
{
    using namespace std::chrono_literals;
    if (!testsupport::waitUntil([&] { return !view->core().measurements().empty(); }, 8s)) {
        problem(QStringLiteral("%1: no reading reached the panel").arg(name));
        return;
    }
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    redrawn.wait(3000);
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("mobilePanelScroll"));
    for (int index : { 0, 1 }) {
        view->selectView(index);
        const QString kind = index == 0 ? QStringLiteral("chart") : QStringLiteral("list");
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        m_shots.take(name + QStringLiteral("-area-") + kind);
        view->showFullscreen();
        m_shots.take(name + QStringLiteral("-fullscreen-") + kind);
        view->exitFullscreen();
        if (scroll)
            scroll->verticalScrollBar()->setValue(0);
    }
    view->selectView(0);
}
