#pragma once

#include "controllers/panel/template/chart_data_point.h"
#include "controllers/panel/template/marked_measurement.h"

#include <QList>

#include <vector>

struct PanelCoreFamily;

// The chart cache of a desktop live panel, rebuilt once per redraw: the
// buffer is thinned once, and every series of every quantity takes its points
// at those shared positions (all series, whatever the show flags say).
//
// series is flat: the series of quantity q start at groupStart[q] (a quantity
// of one series: series[q] when no quantity is a group). With fixed slots
// every list has one entry per position, absent ones flagged; otherwise a
// reading without the value leaves no point.
struct PanelSeriesCache {
    QList<int> positions; // buffer indices sampled, oldest first
    QList<QList<ChartDataPoint>> series;
    QList<int> groupStart;
    int length = 0; // buffer length at the last rebuild
    bool valid = false; // matches the buffer

    void rebuild(const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& buffer);
    // The same from the given buffer positions (oldest first), thinned or not.
    void rebuildAt(
        const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& buffer, QList<int> at);
    // The lists of one quantity's series.
    QList<QList<ChartDataPoint>> group(int quantity) const;
};
