#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QGraphicsView;
class QGraphicsWidget;
class QWidget;

// The charts' drawing library (Qt Charts, with the OpenGL libraries it pulls
// in) lives in a module of its own, loaded the first time a page builds a
// chart: a window that shows none (the signed-in home at rest) does not carry
// it. The application speaks to it through these two interfaces only; the
// module uses nothing of the application but this header.

// How a plot's axes, grid and legend look.
struct ChartPlotLook {
    QColor text;
    QColor grid;
    QColor axisLine;
    QFont labels;
    QFont title;
    QFont legend;
    QBrush background;
};

// A time-series plot: a view showing one chart item, a time axis along the
// bottom labelled at given times, a value axis on the left (plain, or labelled
// with given texts at given values), line series with legend entries, and
// one series of marks drawn as an image at each point. Times are ms since the
// epoch. The view is a child of the parent it was made for; deleting the plot
// deletes it.
class ChartPlot
{
public:
    virtual ~ChartPlot() = default;

    // The view, and the chart's item in its scene (what further items of the
    // chart stand on, in the chart's coordinates).
    virtual QGraphicsView* view() const = 0;
    virtual QGraphicsWidget* chartItem() const = 0;
    // Where the lines are drawn, in the chart item's coordinates.
    virtual QRectF plotArea() const = 0;
    virtual void onPlotAreaChanged(std::function<void(const QRectF& plot)> changed) = 0;
    // A click on a line's legend entry.
    virtual void onLegendClicked(std::function<void(int line)> clicked) = 0;
    virtual void setLook(const ChartPlotLook& look) = 0;
    virtual void setLegendVisible(bool visible) = 0;
    // The legend above the plot rather than under it.
    virtual void setLegendAtTop(bool top) { (void)top; }
    // A line round the plot area; a width of 0: none.
    virtual void setPlotBorder(const QColor& color, double width)
    {
        (void)color;
        (void)width;
    }
    // The room between the chart's edges and what it draws.
    virtual void setMargins(const QMargins& margins) { (void)margins; }

    virtual double timeMin() const = 0;
    virtual double timeMax() const = 0;
    virtual void setTimeRange(double min, double max) = 0;
    virtual QFont timeLabelsFont() const = 0;
    // The labels under the plot, each at its time (the old ones go).
    virtual void setTimeLabels(const QList<std::pair<QString, double>>& labels) = 0;

    // Labelled: the value axis shows the texts of setValueLabels at their
    // values; otherwise its own numbers, by setValueLabelFormat.
    virtual void setValueAxisLabelled(bool labelled) = 0;
    virtual double valueMin() const = 0;
    virtual double valueMax() const = 0;
    virtual void setValueRange(double min, double max) = 0;
    virtual QString valueTitle() const = 0;
    virtual void setValueTitle(const QString& title) = 0;
    virtual QFont valueLabelsFont() const = 0;
    virtual int valueTickCount() const = 0;
    // count lines evenly from the bottom to the top; with count 0 the count
    // the axis has.
    virtual void setFixedValueTicks(int count) = 0;
    // A line at anchor and at every interval from it.
    virtual void setDynamicValueTicks(double anchor, double interval) = 0;
    virtual void setMinorValueTicks(int count) = 0;
    // The range rounded out to nice numbers, and the tick count with it.
    virtual void niceValueRange() = 0;
    // printf-style; localized: through the C locale's formatting, which keeps
    // the text after the number as it is (units outside Latin-1, a "%").
    virtual void setValueLabelFormat(const QString& format, bool localized) = 0;
    // The labelled axis's texts, each at its value, the axis starting at start.
    virtual void setValueLabels(double start, const QList<std::pair<QString, double>>& labels) = 0;
    virtual QStringList valueLabels() const = 0;

    virtual void setLineCount(int count) = 0;
    virtual void setLineStyle(
        int line, const QString& name, const QColor& colour, bool visible, bool inLegend, bool struckOut)
        = 0;
    virtual void setLinePoints(int line, const QList<QPointF>& points) = 0;

    // The marks' image and its side, for a chart that draws them itself.
    virtual QImage markImage() const = 0;
    virtual double markSize() const = 0;
    virtual void setMarks(const QList<QPointF>& marks) = 0;

    // Between a (time, value) and its place in the chart item.
    virtual QPointF mapToPosition(const QPointF& value) const = 0;
    virtual QPointF mapToValue(const QPointF& position) const = 0;
};

// One slice of a doughnut.
struct ChartSlice {
    QString label;
    double value = 0;
    QColor color;
    QColor borderColor;
    double borderWidth = 0;
};

// A doughnut chart filling its widget, without legend or background.
class ChartDoughnutPlot
{
public:
    virtual ~ChartDoughnutPlot() = default;
    virtual QWidget* widget() const = 0;
    // holeSize: the hole's share of the diameter.
    virtual void setSlices(const QList<ChartSlice>& slices, double holeSize) = 0;
    virtual void setValue(int slice, double value) = 0;
    virtual QList<ChartSlice> slices() const = 0;
    virtual void onHovered(std::function<void(int slice, bool on)> hovered) = 0;
};

struct ChartModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    ChartPlot* (*createPlot)(QWidget* parent) = nullptr;
    ChartDoughnutPlot* (*createDoughnut)(QWidget* parent) = nullptr;
};

// The module's entry point: its table of functions.
using ChartModuleEntry = const ChartModule* (*)();
inline constexpr const char* kChartModuleEntry = "corvane_charts_module";

namespace ChartModuleLoader
{
// Loads the module on the first call (later calls answer at once); null when
// this build has none, it is not where the application looks (see
// platform/module_loader.h), or it is of another version.
const ChartModule* load();
bool isLoaded();
// Why load() failed (empty when it did not).
QString lastError();
// A plot from the module, or, without one, a plot that draws nothing.
std::unique_ptr<ChartPlot> createPlot(QWidget* parent);
// A doughnut from the module; null without one.
std::unique_ptr<ChartDoughnutPlot> createDoughnut(QWidget* parent);
}
