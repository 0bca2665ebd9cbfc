// The DC collectors' device tools: the D4's zero dialog and offset page, and
// the D6's shunt page, each with the values the simulator answers.
#include "shot_plan.h"
#include "shot_taker.h"

#include "support/coro.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/dc/set_dccj_samp_r_desktop_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
constexpr const char* kShuntDevice = "D6A1000001";
}

void ShotPlan::captureDcTools(const QString& theme)
{
    // The device's panel and its other-settings page; null when either did not open.
    auto openSettings = [&](const char* device) -> std::pair<MeasuringPanelView*, OtherSettingsPage*> {
        const QString id = QString::fromLatin1(device);
        MeasuringPanelView* panel
            = openLivePanel(id, id.left(2).toLower() + QStringLiteral("_tools-") + theme);
        if (!panel)
            return {};
        panel->openOtherSettings();
        auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
        if (!settings)
            problem(QStringLiteral("the other-settings page of %1 did not open").arg(id));
        return { panel, settings };
    };
    auto [panel, settings] = openSettings(kPanelDevice);
    if (!settings)
        return;
    settings->activate(QStringLiteral("measurement_zero"));
    if (shownDialog(QStringLiteral("zeroConfirmDialog")))
        m_shots.take(QStringLiteral("dc_zero_dialog-") + theme);
    else
        problem(QStringLiteral("the D4 zero dialog did not open"));
    closeDialogs();
    settings->activate(QStringLiteral("set_measure_offset"));
    auto* offsets = qobject_cast<DCCollectMeasureOffsetPage*>(panel->currentSubPage());
    // The simulator answers the page's query with its stored offsets.
    if (!offsets || !waitUntil([&] { return !offsets->channels()[0].text.isEmpty(); }, 10s))
        problem(QStringLiteral("the D4 offset page did not show the device's values"));
    m_shots.take(QStringLiteral("dc_offset_page-") + theme);

    auto [d6, d6Settings] = openSettings(kShuntDevice);
    if (!d6Settings)
        return;
    d6Settings->activate(QStringLiteral("set_shunt"));
    if (!qobject_cast<SetDccjSampRDesktopPage*>(d6->currentSubPage()))
        problem(QStringLiteral("the D6 shunt page did not open"));
    m_shots.take(QStringLiteral("d6_shunt_page-") + theme);
}
