// The time-series chart tests' fixture: series of readings a second apart
// (some absent, one marked), a chart that thins to its width and its
// readings, and the chart test in English.
#pragma once

#include "translations/app_translations.h"
#include "widgets/chart/time_series_chart.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace time_series_chart_fixture
{

inline const QDateTime kT0 = QDateTime::currentDateTime().addSecs(-600);

// n points one second apart from kT0; every index in `absent` has no reading.
inline QList<ChartDataPoint> points(
    const QString& name, int n, double base, QList<int> absent = {}, int marked = -1)
{
    QList<ChartDataPoint> out;
    for (int i = 0; i < n; ++i) {
        // Absent slots as the series cache makes them; one as a NaN value.
        const bool gap = absent.contains(i);
        const double v = gap && i == absent.first() ? std::numeric_limits<double>::quiet_NaN() : base + i;
        out.append({ kT0.addSecs(i), v, name, i == marked, gap });
    }
    return out;
}

inline ChartSeries series(const QString& name, int n, double base, QList<int> absent = {}, int marked = -1)
{
    return { name, QColor(Qt::blue), points(name, n, base, absent, marked) };
}

// A chart that thins to its width over readings of their own times.
inline ChartOptions thinnedOptions()
{
    ChartOptions options;
    options.thinToWidth = true;
    options.timeRange = ChartOptions::TimeRange::DataDriven;
    options.legend = false;
    options.trackballMinPoints = 1;
    return options;
}

inline const QDateTime kThinnedStart(QDate(2026, 3, 2), QTime(8, 0));

// n readings a second apart from kThinnedStart, the values scattered.
inline QList<ChartDataPoint> thinnedReadings(int n, const std::function<bool(int)>& marked)
{
    QList<ChartDataPoint> p;
    for (int i = 0; i < n; ++i)
        p.append({ kThinnedStart.addSecs(i), double((i * 7919) % 1000), "V", marked(i), false });
    return p;
}

class Chart : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

} // namespace time_series_chart_fixture
