#pragma once

#include "widgets/panel/marked_measurement.h"
#include "widgets/panel/time_series_chart.h"

#include <QList>

#include <vector>

struct PanelFamily;

// The chart cache of a desktop live panel: one point list per quantity of the
// family, made from the thinned buffer (all lists whatever the show flags say).
struct PanelChartCache {
    QList<QList<ChartDataPoint>> series;
    int length = 0; // buffer length at the last rebuild
    bool valid = false; // matches the buffer

    void rebuild(const PanelFamily& family, const std::vector<MarkedMeasurement>& buffer);
};
