#pragma once

#include <QDateTime>
#include <QString>

// One point of a live or history chart, in the quantity's display unit.
struct ChartDataPoint {
    QDateTime time;
    double value = 0;
    QString seriesName; // the translated label when the point was made
    bool isMarked = false;
    // An empty slot of a fixed list of slots: the reading at that position
    // had no value for the series. Charts draw no point for it.
    bool absent = false;
};
