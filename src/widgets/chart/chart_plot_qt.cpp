// The chart module: the plots of widgets/chart/chart_plot.h on Qt Charts.
// Built as a library of its own; it uses nothing of the application but that
// header.
#include "widgets/chart/chart_plot.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace chart_plot_qt
{

const QColor kMarkFill(0xFF53F82A);
const QColor kMarkBorder(0xFF1404F8);
constexpr double kMarkSize = 5;

// A mark as a circle of kMarkSize whose outline of `border` px is stroked
// across its edge, on an image as wide as that outline's outside.
QImage markImage(double border)
{
    // A pen strokes half its width to each side of the edge, so the image needs half a border more
    // all round. With a border of 1 the side is 6, the circle runs from 0.5 to 5.5 and its outline
    // reaches 0 and 6.
    const double side = kMarkSize + border;
    // The application's ratio is the highest among the screens, so one image is fine enough for
    // each of them. It needs the QApplication to exist already.
    const qreal ratio = std::max<qreal>(qApp->devicePixelRatio(), 1);
    const int pixels = int(std::ceil(side * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the corners round the circle would show
    // them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale comes from the rounded pixel count, not from the ratio, so that the circle fills
    // the image exactly. With side 6 and ratio 1.25, 7.5 is rounded up to 8 pixels and the scale
    // is 8 / 6, not 1.25.
    painter.scale(pixels / side, pixels / side);
    painter.setPen(border > 0 ? QPen(kMarkBorder, border) : QPen(Qt::NoPen));
    painter.setBrush(kMarkFill);
    painter.drawEllipse(QRectF(border / 2, border / 2, kMarkSize, kMarkSize));
    return image;
}

// Keeps one chart with a time axis, two value axes of which one is in use, a series of marks that
// is there from the start, and the lines, numbered by their place in m_lines. What is asked of the
// value axis goes to m_y, the one in use; setValueLabels and valueLabels alone always go to the
// labelled one.
class QtChartPlot : public ChartPlot
{
public:
    explicit QtChartPlot(QWidget* parent)
    {
        m_chart = new QChart();
        m_chart->setAnimationOptions(QChart::NoAnimation);
        m_chart->setBackgroundRoundness(2);
        m_chart->setMargins(QMargins(4, 5, 4, 5));
        // The marks must be in the chart before the attachAxis calls below, as a series attaches
        // only to axes of its own chart.
        buildMarks();
        m_x = new QCategoryAxis();
        m_x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        m_plainY = new QValueAxis();
        // On a short chart the labels stand closer than the font's line
        // height; a number cut to "..." says nothing, a tight one still reads.
        m_plainY->setTruncateLabels(false);
        m_y = m_plainY;
        m_chart->addAxis(m_x, Qt::AlignBottom);
        m_chart->addAxis(m_plainY, Qt::AlignLeft);
        // Both value axes stay on the chart, the one not in use hidden: a
        // removed axis's items go only later, and would be drawn until then.
        m_labelledY = new QCategoryAxis();
        m_labelledY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        m_labelledY->setTruncateLabels(false);
        m_labelledY->setVisible(false);
        m_chart->addAxis(m_labelledY, Qt::AlignLeft);
        m_marks->attachAxis(m_x);
        m_marks->attachAxis(m_y);
        m_chart->legend()->setAlignment(Qt::AlignBottom);

        // The view puts the chart in its scene and owns it from here on, and with it the axes and
        // series added to the chart.
        m_view = new QChartView(m_chart, parent);
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setCacheMode(QGraphicsView::CacheBackground);
        // The view is the connection's context, so the lambda, which uses this object, is no
        // longer called once the view is gone. The callback is empty until the owner sets one,
        // hence the test.
        QObject::connect(m_chart, &QChart::plotAreaChanged, m_view, [this](const QRectF& plot) {
            if (m_plotAreaChanged)
                m_plotAreaChanged(plot);
        });
    }

    // The view goes with the plot, telling its owner nothing more.
    ~QtChartPlot() override
    {
        m_plotAreaChanged = nullptr;
        m_legendClicked = nullptr;
        // Null if the parent has already deleted the view, and then this does nothing. The chart,
        // axes and series go with the view and need no delete of their own.
        delete m_view;
    }

    QGraphicsView* view() const override { return m_view; }
    QGraphicsWidget* chartItem() const override { return m_chart; }
    QRectF plotArea() const override { return m_chart->plotArea(); }
    void onPlotAreaChanged(std::function<void(const QRectF&)> changed) override
    {
        m_plotAreaChanged = std::move(changed);
    }
    void onLegendClicked(std::function<void(int)> clicked) override { m_legendClicked = std::move(clicked); }

    void setLook(const ChartPlotLook& look) override
    {
        // The hidden value axis is styled too, so that setValueAxisLabelled can switch to it
        // without the look being set again.
        for (QAbstractAxis* a : { static_cast<QAbstractAxis*>(m_x), static_cast<QAbstractAxis*>(m_plainY),
                 static_cast<QAbstractAxis*>(m_labelledY) }) {
            a->setLabelsFont(look.labels);
            a->setLabelsColor(look.text);
            a->setLinePen(QPen(look.axisLine, 1));
            a->setGridLinePen(QPen(look.grid, 0.7));
            a->setMinorGridLinePen(QPen(look.grid, 0.7));
            a->setTitleFont(look.title);
            a->setTitleBrush(look.text);
        }
        m_chart->setBackgroundBrush(look.background);
        m_chart->legend()->setFont(look.legend);
        m_chart->legend()->setLabelColor(look.text);
        // The view shows through at the chart's rounded corners, so it gets the same background.
        m_view->setBackgroundBrush(look.background);
    }

    void setMargins(const QMargins& margins) override { m_chart->setMargins(margins); }

    void setLegendAtTop(bool top) override
    {
        m_chart->legend()->setAlignment(top ? Qt::AlignTop : Qt::AlignBottom);
    }

    void setPlotBorder(const QColor& color, double width) override
    {
        // The border is the outline of the plot area's background, which Qt Charts does not show
        // by default. It is left without a fill so that the chart's own background stays visible
        // inside.
        m_chart->setPlotAreaBackgroundVisible(width > 0);
        m_chart->setPlotAreaBackgroundBrush(Qt::NoBrush);
        m_chart->setPlotAreaBackgroundPen(width > 0 ? QPen(color, width) : QPen(Qt::NoPen));
    }

    void setLegendVisible(bool visible) override
    {
        // The marks are a series like the lines and so get a legend entry of their own; it is
        // hidden before the legend shows.
        for (QLegendMarker* m : m_chart->legend()->markers(m_marks))
            m->setVisible(false);
        m_chart->legend()->setVisible(visible);
    }

    double timeMin() const override { return m_x->min(); }
    double timeMax() const override { return m_x->max(); }
    void setTimeRange(double min, double max) override { m_x->setRange(min, max); }
    QFont timeLabelsFont() const override { return m_x->labelsFont(); }
    void setTimeLabels(const QList<std::pair<QString, double>>& labels) override
    {
        // categoriesLabels() returns a copy, so removing from the axis does not disturb the loop.
        for (const QString& label : m_x->categoriesLabels())
            m_x->remove(label);
        // Taken from the range as it stands now, so a new time range has to be set before its
        // labels.
        m_x->setStartValue(m_x->min());
        // Each label is a category ending at its time, and the axis writes a label at its
        // category's end. QCategoryAxis ignores a text it already has, and an end not above the
        // last one, so the list must ascend in time with distinct texts.
        for (const auto& [text, at] : labels)
            m_x->append(text, at);
    }

    void setValueAxisLabelled(bool labelled) override
    {
        // A category axis is a value axis whose labels are its own texts,
        // placed on the ticks; the lines map through it as through the plain one.
        QValueAxis* target = labelled ? static_cast<QValueAxis*>(m_labelledY) : m_plainY;
        if (target == m_y)
            return;
        QValueAxis* old = m_y;
        // Only the range is carried over, so the lines keep their place. Title, ticks and label
        // format belong to each axis and have to be set after the switch.
        target->setRange(old->min(), old->max());
        // Each series leaves the old axis before it joins the new one, so that it has a single
        // value axis to map through.
        for (QXYSeries* s : m_lines) {
            s->detachAxis(old);
            s->attachAxis(target);
        }
        m_marks->detachAxis(old);
        m_marks->attachAxis(target);
        old->setVisible(false);
        target->setVisible(true);
        // From here the getters and setters speak to the new axis, and setLineCount attaches new
        // lines to it.
        m_y = target;
    }
    double valueMin() const override { return m_y->min(); }
    double valueMax() const override { return m_y->max(); }
    void setValueRange(double min, double max) override { m_y->setRange(min, max); }
    QString valueTitle() const override { return m_y->titleText(); }
    void setValueTitle(const QString& title) override { m_y->setTitleText(title); }
    QFont valueLabelsFont() const override { return m_y->labelsFont(); }
    int valueTickCount() const override { return m_y->tickCount(); }
    void setFixedValueTicks(int count) override
    {
        // Set even with count 0: an axis that stepped by an interval then goes back to evenly
        // spaced lines with the count it last had.
        m_y->setTickType(QValueAxis::TicksFixed);
        if (count > 0)
            m_y->setTickCount(count);
    }
    // The step comes before the axis steps by it: an axis stepping by an
    // earlier, finer step lays out one line per step of the new range.
    void setDynamicValueTicks(double anchor, double interval) override
    {
        m_y->setTickAnchor(anchor);
        m_y->setTickInterval(interval);
        m_y->setTickType(QValueAxis::TicksDynamic);
    }
    void setMinorValueTicks(int count) override { m_y->setMinorTickCount(count); }
    // Works from the axis's present range and tick count and replaces both, so set them before
    // calling this.
    void niceValueRange() override { m_y->applyNiceNumbers(); }
    void setValueLabelFormat(const QString& format, bool localized) override
    {
        // The switch belongs to the whole chart and outlives the call, so it is turned off first;
        // otherwise a plain format after a localized one would still go through the locale.
        m_chart->setLocalizeNumbers(false);
        if (localized) {
            m_chart->setLocale(QLocale::c());
            m_chart->setLocalizeNumbers(true);
        }
        m_y->setLabelFormat(format);
    }
    void setValueLabels(double start, const QList<std::pair<QString, double>>& labels) override
    {
        // Fills the labelled axis whether or not it is in use, so the texts can be ready before
        // the switch to it.
        for (const QString& label : m_labelledY->categoriesLabels())
            m_labelledY->remove(label);
        m_labelledY->setStartValue(start);
        for (const auto& [text, at] : labels)
            m_labelledY->append(text, at);
    }
    QStringList valueLabels() const override { return m_labelledY->categoriesLabels(); }

    void setLineCount(int count) override
    {
        // Lines go from the end only, so those that stay keep their numbers, which their legend
        // handlers have captured. removeSeries hands the series back to the caller, hence the
        // delete.
        while (m_lines.size() > count) {
            QXYSeries* s = m_lines.takeLast();
            m_chart->removeSeries(s);
            delete s;
        }
        while (m_lines.size() < count) {
            QXYSeries* s = new QLineSeries();
            // Adding comes first: both the axes and the legend entry need the series to be in the
            // chart.
            m_chart->addSeries(s);
            s->attachAxis(m_x);
            s->attachAxis(m_y);
            // The size before the append below is the new line's number: with two lines present
            // the third gets 2.
            const int index = int(m_lines.size());
            for (QLegendMarker* m : m_chart->legend()->markers(s))
                QObject::connect(m, &QLegendMarker::clicked, m_view, [this, index] {
                    if (m_legendClicked)
                        m_legendClicked(index);
                });
            m_lines.append(s);
        }
    }
    void setLineStyle(int line, const QString& name, const QColor& colour, bool visible, bool inLegend,
        bool struckOut) override
    {
        // The number is not checked here or in setLinePoints; setLineCount must have made the line
        // first.
        QXYSeries* s = m_lines[line];
        s->setName(name);
        s->setPen(QPen(colour, 2));
        s->setVisible(visible);
        for (QLegendMarker* m : m_chart->legend()->markers(s)) {
            // Hiding a series hides its legend entry too, so the entry is set after the series.
            // This is what lets a hidden line stay in the legend, struck out, to be clicked again.
            m->setVisible(inLegend);
            // The font is set only when the strike-out changes, which spares the legend needless
            // work on repeated calls.
            if (m->font().strikeOut() != struckOut) {
                QFont f = m->font();
                f.setStrikeOut(struckOut);
                m->setFont(f);
            }
        }
    }
    void setLinePoints(int line, const QList<QPointF>& points) override
    {
        if (points.isEmpty())
            m_lines[line]->clear();
        else
            m_lines[line]->replace(points);
    }

    QImage markImage() const override { return m_marks->lightMarker(); }
    // The outline is included: the side of the image, not the circle's bare kMarkSize.
    double markSize() const override { return m_marks->markerSize(); }
    void setMarks(const QList<QPointF>& marks) override
    {
        if (marks.isEmpty())
            m_marks->clear();
        else
            m_marks->replace(marks);
    }

    QPointF mapToPosition(const QPointF& value) const override
    {
        // Mapped through the marks because that series always exists and is moved along with the
        // value axis, so this works for a chart without lines.
        return m_chart->mapToPosition(value, m_marks);
    }
    QPointF mapToValue(const QPointF& position) const override
    {
        return m_chart->mapToValue(position, m_marks);
    }

private:
    void buildMarks()
    {
        m_marks = new QScatterSeries();
        m_marks->setColor(kMarkFill);
        m_marks->setBorderColor(kMarkBorder);
        m_chart->addSeries(m_marks);
        // Qt Charts lays a circle marker out as an item of its own and strokes
        // its outline again at every layout (a millisecond for every hundred
        // or so marks): the marks are drawn as one image at each point
        // instead, in one paint of the series, and the series' own markers
        // (plain squares, cheap to lay out) stay hidden.
        const double border = m_marks->pen().style() == Qt::NoPen ? 0 : m_marks->pen().widthF();
        m_marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        // The same sum as the side in markImage(), so the image is drawn at the size it was made
        // for. Change the two together.
        m_marks->setMarkerSize(kMarkSize + border);
        m_marks->setLightMarker(chart_plot_qt::markImage(border));
        m_marks->setPointsVisible(false);
    }

    // Becomes null when the parent deletes the view first. The plain pointers below point into
    // what the view owns and are good only as long as it lives.
    QPointer<QChartView> m_view;
    QChart* m_chart = nullptr;
    QCategoryAxis* m_x = nullptr;
    QValueAxis* m_y = nullptr; // one of the two below
    QValueAxis* m_plainY = nullptr;
    QCategoryAxis* m_labelledY = nullptr;
    QScatterSeries* m_marks = nullptr;
    // The index here is the line number of the interface; the marks are not among them.
    QList<QXYSeries*> m_lines;
    std::function<void(const QRectF&)> m_plotAreaChanged;
    std::function<void(int)> m_legendClicked;
};

// Shows one pie series with a hole and nothing round it. The series itself holds the slices, and a
// slice's number is its place there, the same for setValue, slices() and the hover callback.
class QtDoughnutPlot : public ChartDoughnutPlot
{
public:
    explicit QtDoughnutPlot(QWidget* parent)
    {
        m_series = new QPieSeries();
        // The pie takes the full size, so the hole size, counted on the same scale, is directly a
        // share of the diameter: 0.6 leaves a ring 0.2 of the diameter thick on each side.
        m_series->setPieSize(1.0);
        auto* chart = new QChart();
        chart->addSeries(m_series);
        chart->legend()->hide();
        chart->setBackgroundVisible(false);
        chart->setMargins(QMargins(0, 0, 0, 0));
        // The chart's layout has margins apart from the chart's own; both must be 0 for the ring
        // to reach the widget's edge.
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        m_view = new QChartView(chart, parent);
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setStyleSheet(QStringLiteral("background: transparent;"));
        m_view->setFrameShape(QFrame::NoFrame);
    }

    ~QtDoughnutPlot() override
    {
        // Cleared first, so that a hover change during the teardown does not reach the owner.
        m_hovered = nullptr;
        delete m_view;
    }

    QWidget* widget() const override { return m_view; }
    void setSlices(const QList<ChartSlice>& slices, double holeSize) override
    {
        // Deletes the old slices and their hover connections with them, so calling this again does
        // not leave handlers with old numbers.
        m_series->clear();
        m_series->setHoleSize(holeSize);
        for (const ChartSlice& s : slices) {
            QPieSlice* slice = m_series->append(s.label, s.value);
            slice->setColor(s.color);
            // Without a border of its own a slice is its colour out to its rim.
            if (s.borderColor.isValid() && s.borderWidth > 0) {
                slice->setBorderColor(s.borderColor);
                slice->setBorderWidth(int(s.borderWidth));
            } else {
                slice->setPen(Qt::NoPen);
            }
            slice->setLabelVisible(false);
            // Counted after the append, so the first slice gets 0.
            const int index = int(m_series->count() - 1);
            QObject::connect(slice, &QPieSlice::hovered, m_view, [this, index](bool on) {
                if (m_hovered)
                    m_hovered(index, on);
            });
        }
    }
    void setValue(int slice, double value) override
    {
        // A number out of range is ignored. The slice is changed in place, so it keeps its colours
        // and hover handler while the shares of the ring are worked out anew.
        if (slice >= 0 && slice < m_series->count())
            m_series->slices()[slice]->setValue(value);
    }
    QList<ChartSlice> slices() const override
    {
        QList<ChartSlice> out;
        // Read back from the series, so values changed by setValue are included.
        for (QPieSlice* s : m_series->slices())
            out.append({ s->label(), s->value(), s->color(), s->borderColor(), double(s->borderWidth()) });
        return out;
    }
    void onHovered(std::function<void(int, bool)> hovered) override { m_hovered = std::move(hovered); }

private:
    QPointer<QChartView> m_view;
    QPieSeries* m_series = nullptr;
    std::function<void(int, bool)> m_hovered;
};

ChartPlot* createPlot(QWidget* parent)
{
    // The caller owns the result, here and in createDoughnut, and ends it by deleting it through
    // the interface.
    return new QtChartPlot(parent);
}

ChartDoughnutPlot* createDoughnut(QWidget* parent)
{
    return new QtDoughnutPlot(parent);
}

}

// C linkage keeps the exported name plain, so that it can be looked up by the text in
// kChartModuleEntry; the two must stay the same.
extern "C" Q_DECL_EXPORT const ChartModule* corvane_charts_module()
{
    // Static, because the caller gets a pointer to it and uses it after this returns. The values
    // go by position and must follow the order of ChartModule's fields.
    static const ChartModule module { ChartModule::kVersion, &chart_plot_qt::createPlot,
        &chart_plot_qt::createDoughnut };
    return &module;
}
