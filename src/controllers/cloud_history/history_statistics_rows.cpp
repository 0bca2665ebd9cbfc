/*
 * Turns the statistics the controller gives into what a page shows: a count line, a plain list of
 * rows, and a table in a desktop or a phone form. The family's setup and the selected channel
 * decide whether energy counters or measured series are listed. Series figures pass through
 * seriesRow, which orders them minimum, average, maximum, and the table then reorders them for its
 * own columns. Nothing is kept between calls, so a caller builds the texts again after a change.
 */
#include "controllers/cloud_history/history_statistics_rows.h"

#include "controllers/cloud_history/history_family.h"
#include "translations/app_translations.h"

#include <algorithm>
#include <cmath>

namespace HistoryStatisticsRows
{

// The first rule that fits wins: the selected series' own count on a phone whose setup asks for
// it, then the controller's statCount() where points or tabs are pooled, then the length of the
// data list where channels are toggled, and otherwise the count of series 0.
QString count(const CloudHistoryController& controller, bool phone)
{
    const HistoryFamily& family = controller.family();
    if (phone && family.mobile.statistics && family.mobile.statistics->countsSelectedSeries)
        return controller.statistics(controller.selectedChannel()).count;
    if (family.poolsTabs() || family.statCount == HistoryFamily::StatCount::PooledPoints)
        return controller.statCount();
    return family.hasChannelToggle() ? QString::number(controller.dataList().size())
                                     : controller.statistics(0).count;
}

QString countText(const CloudHistoryController& controller, bool phone)
{
    // The number replaces a placeholder inside the translated text, so each translation can put it
    // where its grammar wants it.
    return tr_("current_count").replace(QStringLiteral("@count"), count(controller, phone));
}

QString suffixOf(const HistoryFamily& family, int series)
{
    // An index outside the plotted series gets no suffix; the check also guards the lookup in
    // values below.
    if (series < 0 || series >= family.seriesCount())
        return {};
    // A series whose rows name their own units mixes them (a transmitter's
    // volts and milliamperes): its figures stay bare.
    const HistoryValueColumn& column = family.values[series];
    return column.statisticsRowUnit ? QString() : column.statisticsSuffix;
}

HistoryStatisticsRow seriesRow(const CloudHistoryController& controller, int series, bool withUnit)
{
    const HistoryStats st = controller.statistics(series);
    const QString suffix = withUnit ? suffixOf(controller.family(), series) : QString();
    HistoryStatisticsRow row;
    row.series = series;
    // The order minimum, average, maximum is relied on by quantityRow, which picks the figures by
    // index, and times must line up with it.
    row.values = { st.min + suffix, st.average + suffix, st.max + suffix };
    row.times = { st.minTime, QStringLiteral("--"), st.maxTime };
    return row;
}

HistoryStatisticsRow energyRow(const CloudHistoryController::EnergyStats& texts, const QString& unit)
{
    // The space belongs to the unit, so a figure without one gets no trailing blank.
    const QString after = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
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
    // A counter with no figures yet gives default ones, so its row still appears in the list.
    return counter >= 0 && counter < energy.size() ? energy[counter] : CloudHistoryController::EnergyStats {};
}

}

QList<HistoryStatisticsRow> rows(const CloudHistoryController& controller)
{
    const HistoryFamily& family = controller.family();
    const int selected = controller.selectedChannel();
    QList<HistoryStatisticsRow> out;
    // A family with tabs lists only what the selected tab holds, and both branches in here return.
    if (!family.tabs.isEmpty()) {
        if (const HistoryEnergyTab* energy = family.energyTabAt(selected)) {
            // The energy figures of the family lie in one list, and the offset is where this tab's
            // begin: with offset 2, counter 1 reads entry 3.
            const int offset = family.energyCounterOffset(selected);
            for (qsizetype k = 0; k < energy->counters.size(); ++k) {
                HistoryStatisticsRow row = energyRow(energyAt(controller, offset + k), energy->figureUnit());
                row.name = energy->counterKeys.isEmpty() ? QString() : tr_(energy->counterKeys.value(k));
                row.argb = energy->argb;
                out.append(row);
            }
            return out;
        }
        const QList<int> series = family.tabSeries(selected);
        // The list is not empty here, so the clamp's upper bound is at least 0; a selection
        // outside the tabs takes the nearest one.
        const HistoryQuantityTab& tab = family.tabs[std::clamp(selected, 0, int(family.tabs.size()) - 1)];
        for (qsizetype k = 0; k < series.size(); ++k) {
            HistoryStatisticsRow row = seriesRow(controller, series[k]);
            // Keys go by the position within the tab, k, while colours and figures go by the
            // family's series index, series[k].
            row.name = tr_(tab.seriesKeys.value(k));
            row.argb = family.values[series[k]].argb;
            out.append(row);
        }
        return out;
    }
    // With a channel toggle there is one row per series and one more for an energy tab: two series
    // and an energy tab give three rows. Statistics by tab, or no toggle, give a single row.
    const int count = family.hasChannelToggle() && !family.statisticsByTab
        ? family.seriesCount() + (family.energyTab ? 1 : 0)
        : 1;
    for (int s = 0; s < count; ++s) {
        const int series = family.statisticsByTab ? selected : s;
        // The energy entry is numbered right after the plotted series: with two series, index 2
        // reads energy entry 0.
        if (series >= family.seriesCount() && family.energyTab) {
            HistoryStatisticsRow row = energyRow(
                energyAt(controller, series - family.seriesCount()), family.energyTab->figureUnit());
            row.argb = family.energyTab->argb;
            out.append(row);
            continue;
        }
        HistoryStatisticsRow row = seriesRow(controller, series);
        // By tab, the index is the selection itself, which may name no series; the row then keeps
        // its default colour.
        if (series >= 0 && series < family.seriesCount())
            row.argb = family.values[series].argb;
        out.append(row);
    }
    return out;
}

namespace
{

const QString kMissing = QStringLiteral("--");

QString orMissing(const QString& text)
{
    return text.isEmpty() ? kMissing : text;
}

QStringList translated(const QStringList& keys)
{
    QStringList out;
    for (const QString& k : keys)
        out << tr_(k);
    return out;
}

// Turns figures ordered minimum, average, maximum into cells by taking indexes 0, 2, 1, so both
// lists must hold three entries. An empty figure becomes a dash.
HistoryTableRow quantityRow(
    const HistoryStatisticsRow& figures, const QString& label, quint32 argb, bool chip)
{
    // The columns stand minimum, maximum, average; only the extremes have a time.
    HistoryTableRow row { label, argb, chip, {} };
    row.cells = { HistoryTableCell { orMissing(figures.values[0]), figures.times[0] },
        HistoryTableCell { orMissing(figures.values[2]), figures.times[2] },
        HistoryTableCell { orMissing(figures.values[1]) } };
    return row;
}

}

HistoryStatisticsTable table(const CloudHistoryController& controller, TableForm form)
{
    const HistoryFamily& family = controller.family();
    // A family without a phone setup gets the default one, so the code below can read its fields
    // without asking whether it exists.
    const HistoryMobileSetup::Statistics phone
        = family.mobile.statistics.value_or(HistoryMobileSetup::Statistics {});
    const bool onPhone = form == TableForm::Phone;
    const int selected = controller.selectedChannel();
    HistoryStatisticsTable out;
    if (const HistoryEnergyTab* tab = family.energyTabAt(selected)) {
        out.energy = true;
        // The phone's own headers are used as they stand, and only when there are exactly three,
        // one for each cell of a row; otherwise the translated ones serve.
        out.headers = onPhone && phone.energyHeaders.size() == 3
            ? phone.energyHeaders
            : translated({ QStringLiteral("start_energy"), QStringLiteral("end_energy"),
                QStringLiteral("accumulated") });
        const qsizetype counters = tab->counters.size();
        // On the phone a lone counter leaves no width to labels, as there is nothing to tell it
        // apart from.
        out.labelShare = onPhone ? (counters > 1 ? phone.energyLabelShare : 0) : 0.8;
        const QList<CloudHistoryController::EnergyStats> energy = controller.energyStatistics();
        const int offset = family.energyCounterOffset(selected);
        const QList<HistoryEnergySeries> series
            = family.energyQuery ? family.energyQuery->allSeries() : QList<HistoryEnergySeries> {};
        const QString unit = onPhone && !phone.energyUnits ? QString() : QLatin1Char(' ') + tab->unit;
        for (qsizetype k = 0; k < counters; ++k) {
            // A counter without an entry in chartSeries takes the series at its own position: with
            // an empty list, counter 1 maps to series 1.
            const int s = tab->chartSeries.value(k, int(k));
            // The counter's name, else that of its series of the energy query.
            const QString key = !tab->counterKeys.isEmpty() ? tab->counterKeys.value(k)
                : onPhone && s < series.size()              ? series[s].legendKey
                                                            : QString();
            HistoryTableRow row { tr_(key), s < series.size() ? series[s].argb : tab->argb, true, {} };
            // Counters past the end of the figures keep their row, filled with dashes, so the
            // table has the same number of rows before and after the figures arrive.
            if (offset + k < energy.size()) {
                const CloudHistoryController::EnergyStats& e = energy[offset + k];
                row.cells = { HistoryTableCell { e.start + unit }, HistoryTableCell { e.end + unit },
                    HistoryTableCell { e.accumulated + unit } };
            } else {
                row.cells = { HistoryTableCell { kMissing }, HistoryTableCell { kMissing },
                    HistoryTableCell { kMissing } };
            }
            out.rows.append(row);
        }
        return out;
    }
    out.headers = translated(
        { QStringLiteral("min_value"), QStringLiteral("max_value"), QStringLiteral("avg_value") });
    // Also guards each use of family.tabs[selected] below, since a family may have no tabs at all.
    const bool ownTab = selected >= 0 && selected < int(family.tabs.size());
    const bool labelled = onPhone ? !phone.rowLabels.isEmpty() : ownTab;
    // A share of 0 goes with rows that carry no label.
    out.labelShare = !labelled ? 0 : onPhone ? phone.labelShare : 0.5;
    // The desktop's table is that of tabs of several series; the phone's of
    // a lone series too.
    if (!ownTab && !onPhone)
        return out;
    const QList<int> series = family.tabSeries(selected);
    for (qsizetype k = 0; k < series.size(); ++k) {
        QString label;
        if (ownTab) {
            const HistoryQuantityTab& tab = family.tabs[selected];
            label = tab.rowLabels.value(k);
            if (label.isEmpty())
                label = tr_(tab.seriesKeys.value(k));
        }
        // The phone's label for a row wins over the tab's, which fills in where the phone's list
        // is too short. Without a phone list the label is dropped even if the tab has one.
        if (onPhone)
            label = labelled ? phone.rowLabels.value(k, label) : QString();
        // Desktop figures carry their unit in every case, the phone's only when its setup asks for
        // it.
        out.rows.append(quantityRow(seriesRow(controller, series[k], !onPhone || phone.figureUnits), label,
            family.values[series[k]].argb, !onPhone));
    }
    // The pooled row comes last, after those of the series it sums up. Its figures are laid out in
    // seriesRow's order so that quantityRow can place them, and they get no unit suffix here.
    if (ownTab && !family.tabs[selected].pooledKey.isEmpty()) {
        const HistoryStats pooled = controller.tabStatistics(selected);
        HistoryStatisticsRow figures;
        figures.values = { pooled.min, pooled.average, pooled.max };
        figures.times = { pooled.minTime, kMissing, pooled.maxTime };
        out.rows.append(quantityRow(figures, tr_(family.tabs[selected].pooledKey), 0xFF06A713, !onPhone));
    }
    return out;
}

}
