#include "controllers/cloud_history/history_statistics_rows.h"

#include "controllers/cloud_history/history_family.h"
#include "translations/app_translations.h"

#include <algorithm>
#include <cmath>

namespace HistoryStatisticsRows
{

QString count(const CloudHistoryController& controller)
{
    const HistoryFamily& family = controller.family();
    if (family.poolsTabs() || family.statCount == HistoryFamily::StatCount::PooledPoints)
        return controller.statCount();
    return family.hasChannelToggle() ? QString::number(controller.dataList().size())
                                     : controller.statistics(0).count;
}

QString countText(const CloudHistoryController& controller)
{
    return tr_("current_count").replace(QStringLiteral("@count"), count(controller));
}

QString suffixOf(const HistoryFamily& family, int series, const std::vector<HistoryRow>& newestFirst)
{
    if (series < 0 || series >= family.seriesCount())
        return {};
    const HistoryValueColumn& column = family.values[series];
    if (!column.statisticsRowUnit)
        return column.statisticsSuffix;
    for (const HistoryRow& row : newestFirst) {
        if (std::isnan(row.values[series]))
            continue;
        const QString unit = row.seriesUnits.value(series);
        return unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    }
    return {};
}

HistoryStatisticsRow seriesRow(const CloudHistoryController& controller, int series)
{
    const HistoryStats st = controller.statistics(series);
    const QString suffix = suffixOf(controller.family(), series, controller.dataList());
    HistoryStatisticsRow row;
    row.series = series;
    row.values = { st.min + suffix, st.average + suffix, st.max + suffix };
    row.times = { st.minTime, QStringLiteral("--"), st.maxTime };
    return row;
}

HistoryStatisticsRow energyRow(const CloudHistoryController::EnergyStats& texts, const QString& unit)
{
    const QString after = QLatin1Char(' ') + unit;
    HistoryStatisticsRow row;
    row.values = { texts.start + after, texts.end + after, texts.accumulated + after };
    row.times = { QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--") };
    return row;
}

namespace
{

CloudHistoryController::EnergyStats energyAt(const CloudHistoryController& controller, qsizetype counter)
{
    const QList<CloudHistoryController::EnergyStats> energy = controller.energyStatistics();
    return counter >= 0 && counter < energy.size() ? energy[counter] : CloudHistoryController::EnergyStats {};
}

}

QList<HistoryStatisticsRow> rows(const CloudHistoryController& controller)
{
    const HistoryFamily& family = controller.family();
    const int selected = controller.selectedChannel();
    QList<HistoryStatisticsRow> out;
    if (!family.tabs.isEmpty()) {
        if (const HistoryEnergyTab* energy = family.energyTabAt(selected)) {
            const int offset = family.energyCounterOffset(selected);
            for (qsizetype k = 0; k < energy->counters.size(); ++k) {
                HistoryStatisticsRow row = energyRow(energyAt(controller, offset + k), energy->unit);
                row.name = energy->counterKeys.isEmpty() ? QString() : tr_(energy->counterKeys.value(k));
                row.argb = energy->argb;
                out.append(row);
            }
            return out;
        }
        const QList<int> series = family.tabSeries(selected);
        const HistoryQuantityTab& tab = family.tabs[std::clamp(selected, 0, int(family.tabs.size()) - 1)];
        for (qsizetype k = 0; k < series.size(); ++k) {
            HistoryStatisticsRow row = seriesRow(controller, series[k]);
            row.name = tr_(tab.seriesKeys.value(k));
            row.argb = family.values[series[k]].argb;
            out.append(row);
        }
        return out;
    }
    const int count = family.hasChannelToggle() && !family.statisticsByTab
        ? family.seriesCount() + (family.energyTab ? 1 : 0)
        : 1;
    for (int s = 0; s < count; ++s) {
        const int series = family.statisticsByTab ? selected : s;
        if (series >= family.seriesCount() && family.energyTab) {
            HistoryStatisticsRow row
                = energyRow(energyAt(controller, series - family.seriesCount()), family.energyTab->unit);
            row.argb = family.energyTab->argb;
            out.append(row);
            continue;
        }
        HistoryStatisticsRow row = seriesRow(controller, series);
        if (series >= 0 && series < family.seriesCount())
            row.argb = family.values[series].argb;
        out.append(row);
    }
    return out;
}

}
