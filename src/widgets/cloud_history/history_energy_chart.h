#pragma once

#include "controllers/cloud_history/history_energy.h"
#include "widgets/cloud_history/history_daily_chart.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QScrollArea>

class QAbstractButton;

// The energy-by-time-range column chart of a history page's energy tab: one
// column per entry, in time order (two hourly entries a day apart each keep
// their own column), labelled by the day ("3月5日") or the hour's end
// ("13:00"). Each entry takes 80 px and the chart at least 40 % of the
// window's width; a wider one scrolls sideways, its bar always shown.
// A query of several series draws a group of columns per entry across the
// width it is given, with a legend under it whose entries hide and show
// their series.
class HistoryEnergyChart : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kEntryWidth = 80;
    static constexpr int kLegendHeight = 28;
    // The value axis beside the columns: its unit on top, then its values.
    static constexpr int kAxisWidth = 48;

    explicit HistoryEnergyChart(QWidget* parent = nullptr);
    HistoryEnergyChart(const HistoryEnergyQuery& query, QWidget* parent = nullptr);

    void setResult(const HistoryEnergyResult& result);
    const HistoryEnergyResult& result() const { return m_result; }
    // The width the columns are drawn across.
    int chartWidth() const;
    // The columns as drawn: value, text at the top, category; of a group,
    // the value and text of each shown series in order.
    using Column = EnergyChartColumn;
    QList<Column> columns() const;
    // Where the columns' texts stand on the drawn canvas (canvasGeometry), as
    // columns() lists them; an empty rectangle: a text left out, as it would
    // run into its neighbours'.
    QList<QList<QRectF>> labelRects() const;
    QRect canvasGeometry() const;
    // The value axis as drawn: the unit, then the values from 0 upwards.
    QStringList axisTexts() const;
    // The legend of a query of several series (none otherwise).
    QAbstractButton* legendEntry(int series) const { return m_legend.value(series); }
    bool isSeriesShown(int series) const { return !m_hidden.contains(series); }
    void setSeriesShown(int series, bool shown);
    // The colours of the shown series, in order.
    QList<QColor> shownColours() const;
    // A chart across the given width zooms along time only (the wheel, or
    // this), from the whole width to a hundredth of it; a zoomed chart pans
    // by a drag. A new result starts unzoomed.
    static constexpr double kMaxZoom = 100;
    double zoom() const { return m_zoom; }
    void zoomBy(double factor, double anchor = 0.5);
    double axisTop() const { return energyAxisTop(m_result.items); }
    // The phone's form: a column group of this many pixels per entry that
    // scrolls sideways by a drag (or the wheel), without a bar, a legend or
    // a zoom; its axis and categories read on the given backdrop.
    void setPhoneForm(int entryWidthPx, const QColor& backdrop);
    // The phone's columns: this share of their slot, their texts this many
    // pixels (0: the size the desktop's columns take), their categories in
    // the theme's text colour at this opacity (0: at 70 %, as the desktop's).
    struct PhoneColumns {
        double share = 0.6;
        int labelPx = 0;
        double categoryOpacity = 0;
        bool wholeLabels = false; // false: the labels read as the table's figures
        bool valueAxis = true;
    };
    void setPhoneColumns(PhoneColumns columns);
    PhoneColumns phoneColumns() const { return m_phoneColumns; }
    // How the columns and their texts are painted now.
    HistoryColumnStyle columnStyle() const;
    // What the texts beside and under the columns must read on (none: the card).
    QColor backdrop() const { return m_backdrop; }
    bool isPhoneForm() const { return m_phoneEntryWidth > 0; }
    // The phone's cue that more columns lie beyond an edge of the strip: it
    // fades there under a chevron pointing their way.
    bool cuesMoreLeft() const;
    bool cuesMoreRight() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void layoutCanvas();

    void buildLegend();
    void restyle(bool boxed);

    HistoryEnergyQuery m_query;
    QList<HistoryEnergySeries> m_series;
    HistoryEnergyResult m_result;
    QWidget* m_canvas;
    QList<QAbstractButton*> m_legend;
    QList<int> m_hidden;
    QWidget* m_legendBox = nullptr;
    QWidget* m_axis = nullptr;
    QWidget* m_cue = nullptr; // the phone's scroll cue
    double m_zoom = 1;
    int m_dragFrom = -1;
    int m_phoneEntryWidth = 0;
    PhoneColumns m_phoneColumns;
    QColor m_backdrop;
    bool zooms() const { return m_query.fitWidth && m_phoneEntryWidth <= 0; }
};
