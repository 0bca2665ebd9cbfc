#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "models/device_model.h"
#include "translations/app_translations.h"

#include <cmath>

namespace SingleVoltageCollect
{

PanelCardArea mobileCards(const MeasuringPanelBase& core)
{
    const QString title = tr_(voltageTitleKey(core.device() ? core.device()->deviceType : QString()));
    const MeasurementPtr reading = core.currentReading();
    const std::optional<double> value
        = reading ? std::optional<double>(volts(*reading)) : std::optional<double>();
    PanelCardArea area;
    if (value && std::isfinite(*value)) {
        const VoltageLimits l
            = evaluateLimits(core.device() ? core.device()->exceedLimitV2 : std::nullopt, value, false);
        PanelCardCell cell = PanelCardModel::valueCell(title,
            PanelCardModel::text(value, { l.upper, l.lower, l.over, l.under },
                PanelCardModel::fixedUnit(QStringLiteral("V")), QStringLiteral("V"),
                PanelCardModel::limitOff(PanelPlatform::Mobile)));
        cell.enlarged = true;
        area.rows.append({ cell });
    } else {
        PanelCardCell cell = PanelCardModel::emptyCell(title);
        cell.enlarged = true;
        area.rows.append({ cell });
    }
    const OutageState outage = outageState(core);
    area.notes = QStringList { outageSwitchText(outage), outageVoltageText(outage) };
    area.refreshNotes = true;
    return area;
}

std::pair<double, double> mobileValueAxis(double lo, double hi)
{
    return PanelChartModel::multiplesOf8(lo, hi);
}

}
