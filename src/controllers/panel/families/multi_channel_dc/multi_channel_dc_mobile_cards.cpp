/*
 * Builds the rows of cards for one phone tab from the core's current reading, its daily energy and
 * the device's stored limits. The energy tab returns early with its own line cards; the other two
 * share one cell builder that works by a quantity index from 0 to 2. That index has to mean the
 * same quantity in the label and unit tables, the format, the value lookup and the limit lookup.
 * Nothing is kept between calls.
 */
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/dc_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"

namespace MultiChannelDCCollect
{

namespace
{

// Quantities in card order: voltage, current, power.
const char* const kLabels[3] = { "voltage", "current", "power" };
const char* const kUnits[3] = { "V", "A", "W" };

PanelCardFormat quantityFormat(int q)
{
    // The index is captured by value, since the returned function is used after this call has
    // ended.
    return [q](double v) {
        if (q == 0)
            return PanelCardNumber { formatMultiChannelDCVoltage(v), QStringLiteral("V") };
        // The formatter returns the number first and its unit second, so the unit can follow the
        // size of the value; value() gives an empty string for an absent entry.
        const QStringList t = q == 1 ? formatMultiChannelDCCurrent(v) : formatMultiChannelDCPower(v);
        return PanelCardNumber { t.value(0), t.value(1) };
    };
}

double valueOf(const MultiChannelDCMeasurement& m, int q, int channel)
{
    return q == 0 ? volts(m, channel) : q == 1 ? amps(m, channel) : watts(m, channel);
}

std::optional<double> dailyAt(const std::optional<QList<double>>& day, int at)
{
    // A day that is not known and a day list too short for the counter both give no value, so at()
    // is never asked for an index past the end.
    if (!day || at >= day->size())
        return std::nullopt;
    return day->at(at);
}

}

PanelCardArea mobileCards(const MeasuringPanelBase& core, int tab)
{
    PanelCardArea area;
    area.tabs = QStringList { tr_("electrical_measurement"), tr_("power"), tr_("energy") };
    area.tab = (tab == PowerTab || tab == EnergyTab) ? tab : ElectricalTab;
    const MeasurementPtr reading = core.currentReading();
    // The cast gives null without a reading and for a reading of another type, and both are shown
    // as no reading. The pointer is borrowed from the reading above, which has to stay in scope.
    const auto* m = dynamic_cast<const MultiChannelDCMeasurement*>(reading.get());
    if (area.tab == EnergyTab) {
        const DailyEnergyValues& daily = core.dailyEnergy();
        const auto text
            = [](const std::optional<double>& kwh) { return kwh ? formatFixed(*kwh, 3) : tr_("unknown"); };
        // One row per direction and one cell per channel: e = 1 with c = 2 gives index 3, the
        // reverse counter of channel 2.
        for (int e = 0; e < 2; ++e) {
            QList<PanelCardCell> row;
            for (int c = 1; c <= 2; ++c) {
                // The daily counters run forward1, reverse1, forward2, reverse2.
                const int at = (c - 1) * 2 + e;
                // Without a reading the total is unknown rather than 0.000; today and yesterday
                // come from the core's daily values and can still show.
                const std::optional<double> total = m
                    ? std::optional<double>(e == 0 ? forwardKwh(*m, c) : reverseKwh(*m, c))
                    : std::nullopt;
                PanelCardCell cell;
                cell.kind = PanelCardCell::Kind::Lines;
                cell.badge = QString::number(c);
                cell.label = tr_(e == 0 ? "forward" : "reverse");
                cell.foot = QStringLiteral("KWh");
                // Each value large and bold after its caption.
                const auto line = [](const char* caption, const QString& value) {
                    return PanelCardLine { {}, value, tr_(caption).trimmed() };
                };
                cell.lines = { line("today_colon", text(dailyAt(daily.today, at))),
                    line("yesterday_colon", text(dailyAt(daily.yesterday, at))),
                    line("total_colon", text(total)) };
                row.append(cell);
            }
            area.rows.append(row);
        }
        return area;
    }
    const std::optional<ExceedLimitV2> stored = core.device() ? core.device()->exceedLimitV2 : std::nullopt;
    // Voltage and current pair with the raw keys too; power only with its names.
    const QList<PanelLimitState> electrical = PanelLimits::evaluate(catalogueFamily(),
        { "voltage_1", "current_1", "voltage_2", "current_2" }, stored, reading.get(), true);
    const QList<PanelLimitState> power
        = PanelLimits::evaluate(catalogueFamily(), { "power_1", "power_2" }, stored, reading.get(), false);
    // The electrical states lie as voltage then current for each channel, so the current of
    // channel 2 is at (2 - 1) * 2 + 1 = 3. This depends on the order of the names given to
    // evaluate() above.
    const auto limitsOf
        = [&](int q, int channel) { return q == 2 ? power[channel - 1] : electrical[(channel - 1) * 2 + q]; };
    const QString off = tr_("close");
    const auto cell = [&](int q, int channel) {
        // The empty card names its channel in the label key, such as "channel2_voltage", while a
        // card with a value passes the channel number separately.
        if (!m)
            return PanelCardModel::emptyCell(
                tr_(QStringLiteral("channel%1_%2").arg(channel).arg(QLatin1String(kLabels[q]))));
        return PanelCardModel::valueCell(tr_(kLabels[q]),
            PanelCardModel::text(valueOf(*m, q, channel), limitsOf(q, channel), quantityFormat(q),
                QLatin1String(kUnits[q]), off),
            QString::number(channel));
    };
    const QList<int> quantities = area.tab == PowerTab ? QList<int> { 2 } : QList<int> { 0, 1 };
    for (int q : quantities)
        area.rows.append({ cell(q, 1), cell(q, 2) });
    return area;
}

}
