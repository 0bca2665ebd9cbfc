#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"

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
    }
}
