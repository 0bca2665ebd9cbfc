#pragma once

#include "controllers/cloud_history/history_daily_data.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QScrollArea>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

// One column of a history column chart: its height from 0, the text at its
// top (none: empty) and its category under it.
struct HistoryColumn {
    double value = 0; // at or below 0: no column
    QString valueLabel;
    QString category;
    // A group of columns side by side in the slot (none: the one above),
    // each with its text and the style's colour of its place.
    QList<double> values = {};
    QStringList valueLabels = {};
};
struct HistoryColumnStyle {
    double share = 0.8; // of its slot, centred
    int fontPx = 9;
    QColor column;
    QColor text;
    QList<QColor> groupColumns = {}; // the colours of a group's columns
    // A text's backing, so that it reads on any column colour (none: the text
    // stands on the column itself).
    QColor plate = {};
    // The texts stand this much higher than their place, never above the area.
    double labelLift = 0;
    QColor category = {}; // the categories' colour (none: text)
    int categoryPx = 0; // the categories' size (0: fontPx)
};
// The painting the history column charts share: every column its own slot
// across area (a repeated category is drawn again, never merged), value 0 at
// the bottom, top at the top, the texts in the style's colours.
void paintHistoryColumns(QPainter& p, const QRectF& area, const QList<HistoryColumn>& columns, double top,
    const HistoryColumnStyle& style);
// Where those texts stand in `font` (the style's size is set on it), per
// column a rectangle per value (an empty one: no text). A text sits centred at its column's top, never lower
// than just above the categories; one that would run into a text placed before it (tiny neighbours all near
// the floor) goes just above that one, and is left out when it would still touch another or leave the area.
QList<QList<QRectF>> historyColumnLabelRects(const QRectF& area, const QList<HistoryColumn>& columns,
    double top, const HistoryColumnStyle& style, QFont font);

// The daily record chart of the desktop top bar: 70 px per day in a strip 80
// px high that scrolls sideways (by its bar or a drag), brought to the newest
// day whenever it is built with more than 7 days. Shows nothing when no day
// can be drawn.
class HistoryDailyChart : public QScrollArea
{
    Q_OBJECT
public:
    explicit HistoryDailyChart(QWidget* parent = nullptr);

    void setStats(const std::vector<DailyStat>& stats);
    const DailyChartData& data() const { return m_data; }
    // A date axis instead of one slot per entry: a tick a day from the first
    // entry's midnight to noon of the last, a day without an entry an empty
    // slot; the strip stays 70 px per entry, so gaps narrow the columns.
    void setDateAxis(bool on);
    bool hasDateAxis() const { return m_dateAxis; }
    // The date axis's bounds (invalid without points or the axis).
    std::pair<QDateTime, QDateTime> axisRange() const;
    int contentWidth() const;
    // The phone's form: 50 design px a day in a strip `height` design px high
    // without a scroll bar, white columns and texts on the page gradient,
    // each count `labelLift` px above its column; more than 7 days bring the
    // last 7 into view.
    void setPhoneForm(int height, int labelLift);
    // The days' least width together (0: 50 units each, however few).
    void setPhoneMinimumWidth(int px);
    bool hasPhoneForm() const { return m_phoneLift >= 0; }
    int phoneLabelLift() const { return m_phoneLift; }
    int dayWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    DailyChartData m_data;
    QWidget* m_canvas = nullptr; // the event filter hears of events before it is made
    bool m_dateAxis = false;
    int m_phoneLift = -1; // -1: the desktop form
    int m_phoneHeight = 100;
    int m_phoneMinimumWidth = 0;
    QColor m_phoneDays; // the phone's day labels
    int m_drawnWidth = 0; // the days' width, within the canvas
    void restyle();
    int m_dragX = 0;
    bool m_dragging = false;
};
