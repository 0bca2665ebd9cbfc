#pragma once

#include "controllers/panel/chart_data_point.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// A time-series chart on Qt Charts: up to two smooth series against a
// date-time axis, marked points drawn as green dots with a blue rim, zoom and
// pan along the time axis only (wheel and drag; the visible span never shrinks
// below a tenth of the whole), and a trackball that a click pins at the
// clicked time. The owner thins and hands over the points; the chart keeps
// its zoom across updates.
class TimeSeriesChart : public QWidget
{
    Q_OBJECT
public:
    struct XRange {
        QDateTime min;
        QDateTime max;
    };

    explicit TimeSeriesChart(QWidget* parent = nullptr);
    ~TimeSeriesChart() override;

    // Replaces both series. rangeStart and rangeEnd bound the time axis (see
    // computeXRange); empty lists together show "no_data".
    void setSeries(const QList<ChartDataPoint>& primary, const QColor& primaryColor,
        const QList<ChartDataPoint>& secondary, const QColor& secondaryColor, const QDateTime& rangeStart,
        const QDateTime& rangeEnd);

    // The axis bounds from the requested range, the data bounds and now:
    // a start not before the end or not before now + 24 h becomes now − 60 s;
    // an end that is not after that start or not before now + 24 h becomes now;
    // without a usable range the data bounds serve.
    static XRange computeXRange(QDateTime start, QDateTime end, const std::optional<QDateTime>& dataFirst,
        const std::optional<QDateTime>& dataLast, const QDateTime& now);

    // Visible part of the time axis (fractions of the whole).
    double zoomFactor() const;
    double zoomPosition() const;
    // factor < 1 zooms in around the anchor (0..1 across the plot).
    void zoomBy(double factor, double anchor = 0.5);
    // Moves the visible window by a fraction of the whole.
    void panBy(double fraction);
    void resetZoom();

    bool isEmpty() const;
    int primaryPointCount() const;
    int markedPointCount() const;
    QString primaryName() const;
    QDateTime axisMin() const;
    QDateTime axisMax() const;
    // The trackball pinned at the plot position x (widget coordinates);
    // hidden when the series have fewer than two points.
    void showTrackballAt(qreal x);
    bool trackballVisible() const;
    QString trackballText() const;

protected:
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Impl;
    void applyAxes();
    void applyTheme();
    std::unique_ptr<Impl> d;
};
