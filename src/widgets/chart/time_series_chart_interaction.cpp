// Zoom, pan, trackball and legend clicks of TimeSeriesChart.
#include "widgets/chart/time_series_chart.h"

#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

// The share of the whole time axis in the window: 1 is the full axis and a smaller number is a
// closer zoom.
double TimeSeriesChart::zoomFactor() const
{
    return d->zoomFactor;
}

// Where the window begins, as a share of the whole axis. At a factor of 0.25 it can run from 0 to
// 0.75.
double TimeSeriesChart::zoomPosition() const
{
    return d->zoomPosition;
}

namespace
{
// A window of fraction f at position p (both of the whole axis) zoomed by
// factor around the anchor (0..1 across the window).
void zoomChartWindow(double& f, double& p, double factor, double anchor, double maxZoom)
{
    // A pointer beside the plot gives an anchor outside 0..1; clamped, it zooms around the nearer
    // edge.
    anchor = std::clamp(anchor, 0.0, 1.0);
    // A maxZoom of 5 lets the window shrink to 0.2 of the axis. At 1 or less both limits of the
    // next clamp are 1, so the window stays the whole axis.
    const double deepest = maxZoom > 1 ? 1.0 / maxZoom : 1.0;
    const double newF = std::clamp(f * factor, deepest, 1.0);
    // The pivot is the axis position under the anchor and must be taken before f is overwritten.
    // From f = 1, p = 0 with factor 0.8 and anchor 0.25 it is 0.25, so p becomes 0.25 - 0.25 * 0.8
    // = 0.05 and the pivot stays where it was on screen.
    const double pivot = p + anchor * f;
    f = newF;
    // Near an end of the axis this clamp wins over the pivot, so that the window does not run past
    // 0 or 1.
    p = std::clamp(pivot - anchor * newF, 0.0, 1.0 - newF);
}
}

// A factor below 1 zooms in, above 1 out. Both axes share the factor and the depth limit but have
// an anchor each, and the view is applied once, after both windows have changed.
void TimeSeriesChart::zoomBy(double factor, double anchor, double valueAnchor)
{
    zoomChartWindow(d->zoomFactor, d->zoomPosition, factor, anchor, d->options.maxZoom);
    if (d->options.zoomValueAxis)
        zoomChartWindow(d->valueZoomFactor, d->valueZoomPosition, factor, valueAnchor, d->options.maxZoom);
    applyView();
}

// The fraction is of the whole axis, not of the window, and a positive one moves towards later
// times. With the whole axis shown there is no room to move.
void TimeSeriesChart::panBy(double fraction)
{
    d->zoomPosition = std::clamp(d->zoomPosition + fraction, 0.0, 1.0 - d->zoomFactor);
    applyView();
}

void TimeSeriesChart::resetZoom()
{
    // The time window goes to its resting state, while the value axis goes back to its whole range
    // even when zoomValueAxis is off.
    d->restWindow();
    d->valueZoomFactor = 1.0;
    d->valueZoomPosition = 0.0;
    applyView();
}

double TimeSeriesChart::valueZoomFactor() const
{
    return d->valueZoomFactor;
}

void TimeSeriesChart::clickLegendEntry(int series)
{
    // The list may be absent, and the index comes from outside, so both are checked before the
    // entry is read.
    const auto* list = d->currentSeries();
    if (!d->options.legendClickHides || !list || series < 0 || series >= list->size())
        return;
    // Hidden series are remembered by name, not by index, so series that share a name are hidden
    // and shown together.
    const QString& name = (*list)[series].name;
    // A click on a hidden entry shows it again; this is also the new state that the signal
    // reports.
    const bool show = d->hidden.contains(name);
    if (show)
        d->hidden.remove(name);
    else
        d->hidden.insert(name);
    // Rebuilding before the signal lets a receiver find the chart already in its new state.
    rebuild();
    emit seriesVisibilityChanged(series, show);
}

void TimeSeriesChart::showAllSeries()
{
    // With nothing hidden a rebuild would change nothing, so it is spared.
    if (d->hidden.isEmpty())
        return;
    d->hidden.clear();
    rebuild();
}

void TimeSeriesChart::wheelEvent(QWheelEvent* e)
{
    // A phone's chart zooms by a pinch; the mouse's stand-in is Ctrl+wheel,
    // and the plain wheel scrolls the page the chart stands in.
    if (d->options.zoomInput == ChartOptions::ZoomInput::Pinch && !(e->modifiers() & Qt::ControlModifier)) {
        // An ignored event travels on to the parent widgets, which is how the page gets to scroll.
        e->ignore();
        return;
    }
    const QRectF plot = d->plot->plotArea();
    // The event arrives either from this widget or through the filter from the viewport, each with
    // its own local coordinates. The global position is the same for both.
    const QPointF pos = d->view->mapFromGlobal(e->globalPosition().toPoint());
    const double anchor = plot.width() > 0 ? (pos.x() - plot.left()) / plot.width() : 0.5;
    // Screen y grows downwards but values grow upwards, so the share is measured from the bottom:
    // with top 10 and height 200, a pointer at y = 60 gives (210 - 60) / 200 = 0.75.
    const double valueAnchor = plot.height() > 0 ? (plot.bottom() - pos.y()) / plot.height() : 0.5;
    // The two factors are reciprocals, so a step in and a step out restore the window's size
    // unless a limit was hit.
    zoomBy(e->angleDelta().y() > 0 ? 0.8 : 1.25, anchor, valueAnchor);
    e->accept();
}

bool TimeSeriesChart::eventFilter(QObject* watched, QEvent* e)
{
    // The view's viewport receives the mouse input over the chart, so its events are the ones
    // caught here.
    if (watched != d->view->viewport())
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(e));
        // A wheel event that was ignored above must not be swallowed here, or the page would not
        // scroll.
        return e->isAccepted();
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (d->options.zoomInput != ChartOptions::ZoomInput::Pinch
            || g->gestureType() != Qt::ZoomNativeGesture)
            return QWidget::eventFilter(watched, e);
        // The gesture's value is the change of scale since its last step:
        // spreading the fingers (> 0) zooms in around their centre.
        const QRectF plot = d->plot->plotArea();
        const double anchor = plot.width() > 0 ? (g->position().x() - plot.left()) / plot.width() : 0.5;
        // A step of 0.25 gives a factor of 1 / 1.25 = 0.8, and one of -0.2 gives 1.25.
        zoomBy(1.0 / (1.0 + g->value()), std::clamp(anchor, 0.0, 1.0));
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press on the legend belongs to the legend's own markers.
        if (!d->plot->plotArea().contains(m->pos()))
            return QWidget::eventFilter(watched, e);
        // The press records where the windows stood. Each move is then worked out from this start
        // instead of adding up small steps, so rounding and clamping do not build up during the
        // drag.
        d->dragging = true;
        d->dragMoved = false;
        d->dragStart = m->pos();
        d->dragStartPosition = d->zoomPosition;
        d->dragStartValuePosition = d->valueZoomPosition;
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A move without a press is left to the viewport.
        if (!d->dragging)
            return false;
        const double width = d->plot->plotArea().width();
        const double height = d->plot->plotArea().height();
        const bool vertical = d->options.zoomValueAxis;
        const int dx = m->pos().x() - d->dragStart.x();
        const int dy = m->pos().y() - d->dragStart.y();
        // Up to 3 pixels of jitter still count as a click. Once set, the flag stays for the whole
        // drag, so coming back to the start does not turn it into a click. Vertical movement
        // counts where the value axis can move.
        if (std::abs(dx) > 3 || (vertical && std::abs(dy) > 3))
            d->dragMoved = true;
        if (d->dragMoved && width > 0) {
            // A pixel is worth more axis the wider the window is: at a zoom factor of 0.5 and a
            // width of 400, dragging 100 pixels right moves the window 100 / 400 * 0.5 = 0.125
            // towards earlier times.
            d->zoomPosition
                = std::clamp(d->dragStartPosition - dx / width * d->zoomFactor, 0.0, 1.0 - d->zoomFactor);
            // The values follow the pointer: dragging down brings higher ones in.
            if (vertical && height > 0)
                d->valueZoomPosition
                    = std::clamp(d->dragStartValuePosition + dy / height * d->valueZoomFactor, 0.0,
                        1.0 - d->valueZoomFactor);
            applyView();
        }
        return true;
    }
    case QEvent::Leave:
        // A sticky trackball stays after the pointer has left.
        if (!d->options.trackballSticky)
            hideTrackball();
        return QWidget::eventFilter(watched, e);
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!d->dragging)
            return QWidget::eventFilter(watched, e);
        d->dragging = false;
        // A press and release without a drag is a click: it places the trackball and then looks
        // for a point to report.
        if (!d->dragMoved) {
            showTrackballAt(m->pos().x());
            clickPointAt(m->pos());
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, e);
    }
}

// The text items need no call of their own, as the box carries them.
void TimeSeriesChart::hideTrackball()
{
    d->trackLine->hide();
    d->trackBox->hide();
}

namespace
{
// Walks the whole list and returns null for an empty one. The comparison is strict, so of two
// points equally far away the earlier in the list wins: for 1500 between 1000 and 2000 it is the
// one at 1000.
const ChartDataPoint* nearestChartPoint(const QList<ChartDrawnPoint>& list, double ms)
{
    const ChartDataPoint* best = nullptr;
    double bestDist = qInf();
    for (const auto& p : list) {
        const double dist = std::abs(p.ms - ms);
        if (dist < bestDist) {
            bestDist = dist;
            best = p.point;
        }
    }
    return best;
}

// The trackball's lines: the series' values (as given) framed by the time as
// the chart's tooltip kind says, or the options' own text.
QStringList trackballLines(const ChartOptions& o, const ChartDataPoint& anchor, QStringList lines,
    const QList<std::pair<int, double>>& values, bool multiDay, const QString& firstLabel,
    const std::function<QString(double)>& format, const QString& unit)
{
    // The options' own text goes before the tooltip kind and replaces the lines already made.
    if (o.trackballText) {
        lines = QStringList { o.trackballText(anchor.time, values, multiDay) };
    } else if (o.tooltip == ChartOptions::Tooltip::History) {
        // The first series near the pointer, named by the axis title.
        const QString value = format(anchor.value);
        const QString time
            = anchor.time.toString(multiDay ? QStringLiteral("MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss"));
        lines.clear();
        if (o.valueTitle.isEmpty())
            lines << tr_("value_time_tooltip")
                         .replace(QStringLiteral("@value"), value)
                         .replace(QStringLiteral("@time"), time);
        else
            lines << o.valueTitle + QStringLiteral(": ") + value
                  << (o.timeLead.isEmpty() ? tr_("time") + QStringLiteral(": ") : o.timeLead) + time;
    } else if (o.tooltip == ChartOptions::Tooltip::FirstLabel) {
        lines = QStringList { (firstLabel.isEmpty() ? tr_("value") : firstLabel) + QStringLiteral(": ")
                + format(anchor.value) + unit,
            tr_("time") + QStringLiteral(": ") + anchor.time.toString(QStringLiteral("HH:mm:ss")) };
    } else if (o.tooltip == ChartOptions::Tooltip::HistoryGrouped) {
        // The time goes first here and in the last branch; showTrackballAt() relies on that when
        // it sets the first row lighter.
        lines.prepend((o.timeLead.isEmpty() ? tr_("time") + QStringLiteral(": ") : o.timeLead)
            + anchor.time.toString(multiDay ? QStringLiteral("MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss")));
    } else if (o.tooltip == ChartOptions::Tooltip::ValuesThenDate) {
        lines.append(
            tr_("time") + QStringLiteral(": ") + anchor.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } else {
        lines.prepend(tr_("time") + QStringLiteral(": ") + anchor.time.toString(QStringLiteral("HH:mm:ss")));
    }
    return lines;
}
}

QGraphicsItem* TimeSeriesChart::setTrackballText(const QString& text, bool richText)
{
    // Either the options or the caller can ask for rich text. One of the two items shows at a
    // time, and the one in use is returned so that the caller can measure and place it.
    const bool rich = d->options.trackballRichText || richText;
    d->trackText->setVisible(!rich);
    if (d->trackRich)
        d->trackRich->setVisible(rich);
    if (!rich) {
        d->trackText->setText(text);
        return d->trackText;
    }
    // Made on first need as a child of the box, so it moves, hides and is deleted with it.
    if (!d->trackRich) {
        // The plain item's look: white, 12 px bold, no margin of its own.
        d->trackRich = new QGraphicsTextItem(d->trackBox);
        d->trackRich->setDefaultTextColor(Qt::white);
        d->trackRich->setFont(d->trackText->font());
        d->trackRich->document()->setDocumentMargin(0);
    }
    d->trackRich->setHtml(text);
    return d->trackRich;
}

// Takes the time under x, finds the nearest point of each visible series, and builds the text from
// them. The line and box are then placed at the point of the first such series, not at the
// pointer.
void TimeSeriesChart::showTrackballAt(qreal x)
{
    bool enough = false;
    int anchorSeries = -1;
    for (qsizetype i = 0; i < d->present.size(); ++i) {
        if (!d->isVisible(int(i)) || d->present[i].isEmpty())
            continue;
        // One visible series with enough points will do; the option is raised to at least 1.
        enough = enough || d->present[i].size() >= qsizetype(std::max(1, d->options.trackballMinPoints));
        // The first visible series with points also supplies the label for the FirstLabel kind, so
        // its list is known not to be empty.
        if (anchorSeries < 0)
            anchorSeries = int(i);
    }
    if (!enough || anchorSeries < 0) {
        hideTrackball();
        return;
    }
    const QRectF plot = d->plot->plotArea();
    // Just the time is wanted, so any height inside the plot serves.
    const double ms = d->plot->mapToValue(QPointF(x, plot.center().y())).x();
    d->trackMs = ms;
    const int decimals = d->options.valueDecimals;
    // formatValue goes before valueLabel; without either, the number of decimals decides, and a
    // negative one means the general decimal rule.
    const std::function<QString(double)> format = d->options.formatValue ? d->options.formatValue
        : d->options.valueLabel
        ? d->options.valueLabel
        : [decimals](double v) { return decimals >= 0 ? formatFixed(v, decimals) : formatDecimalRule(v); };
    const QString unit = d->options.unit.isEmpty() ? QString() : QStringLiteral(" ") + d->options.unit;
    const ChartDataPoint* anchor = nullptr;
    QStringList lines;
    QList<std::pair<int, double>> values;
    for (qsizetype i = 0; i < d->present.size(); ++i) {
        if (!d->isVisible(int(i)))
            continue;
        const ChartDataPoint* p = nearestChartPoint(d->present[i], ms);
        if (!p)
            continue;
        if (!anchor)
            anchor = p;
        // Values are gathered past the line limit too, so a custom text gets those of all the
        // visible series that have points.
        values.append({ int(i), p->value });
        // A limit of 0 or less means no limit.
        if (d->options.trackballMaxLines <= 0 || lines.size() < d->options.trackballMaxLines)
            lines << std::as_const(d->presentSource)[i].name + QStringLiteral(": ") + format(p->value) + unit;
    }
    if (!anchor) {
        hideTrackball();
        return;
    }
    lines = trackballLines(d->options, *anchor, std::move(lines), values, d->multiDay,
        d->present[anchorSeries].first().point->seriesName, format, unit);
    // Custom or rich texts keep their own styling; of the rest, these two kinds have the time in
    // the first row.
    const bool mediumTime = d->options.trackballTimeMedium && !d->options.trackballRichText
        && !d->options.trackballText
        && (d->options.tooltip == ChartOptions::Tooltip::Panel
            || d->options.tooltip == ChartOptions::Tooltip::HistoryGrouped);
    QGraphicsItem* text = nullptr;
    if (mediumTime) {
        // The time line at weight 500, each value row bold.
        QStringList rows;
        // Names are escaped so that a "<" shows as a character. The row's text is filled in last,
        // so a "%1" within it is not taken for a placeholder.
        for (qsizetype i = 0; i < lines.size(); ++i)
            rows << QStringLiteral("<span style=\"font-weight:%1\">%2</span>")
                        .arg(i == 0 ? 500 : 700)
                        .arg(lines[i].toHtmlEscaped());
        text = setTrackballText(rows.join(QStringLiteral("<br>")), true);
    } else {
        text = setTrackballText(lines.join(QLatin1Char('\n')));
    }
    const QPointF at
        = d->plot->mapToPosition(QPointF(double(anchor->time.toMSecsSinceEpoch()), anchor->value));
    d->trackLine->setLine(at.x(), plot.top(), at.x(), plot.bottom());
    // Measured after the text is set, since the box is sized from it: a text of 100 x 40 with an
    // inset of 8 makes a box of 116 x 56.
    const QRectF textRect = text->boundingRect();
    const int inset = d->options.tooltipInset;
    const QRectF box(0, 0, textRect.width() + 2 * inset, textRect.height() + 2 * inset);
    double left = at.x() + 8;
    // The box flips to the left when it would pass the plot's edge: with the line at 380, a box
    // 116 wide and the edge at 400, left goes from 388 to 256.
    if (left + box.width() > plot.right())
        left = at.x() - 8 - box.width();
    d->trackLine->setPen(d->options.trackballPlainLine ? QPen(AppThemeExtension::current().textColor, 1)
                                                       : QPen(QColor(33, 150, 243, 153), 1.5));
    d->trackBox->setPen(QPen(d->options.tooltipBorder, 1));
    d->trackBox->setRect(box);
    d->trackBox->setPos(left, plot.top() + 4);
    text->setPos(inset, inset);
    d->trackLine->show();
    d->trackBox->show();
}

// The index counts in the series' own list, not among the drawn points. Nothing is returned for a
// hidden series, one without a line, or a point that is not present.
std::optional<QPointF> TimeSeriesChart::pointPosition(int series, int index) const
{
    // The drawn points point into the lists they were taken from.
    if (!d->isVisible(series) || series >= d->present.size() || series >= d->lineCount)
        return std::nullopt;
    // Read as const so that the list does not detach: a copy would have other addresses, and the
    // subtraction below needs the ones the drawn points hold.
    const QList<ChartDataPoint>& points = std::as_const(d->presentSource)[series].points;
    for (const ChartDrawnPoint& p : d->present[series])
        if (p.point - points.constData() == index) {
            const QPointF at = d->plot->mapToPosition(QPointF(p.ms, p.point->value));
            // From the chart to the scene to the viewport, the reverse of clickPointAt(). The view
            // maps to whole pixels.
            return QPointF(d->view->mapFromScene(d->plot->chartItem()->mapToScene(at)));
        }
    return std::nullopt;
}

void TimeSeriesChart::clickPointAt(const QPoint& viewportPos)
{
    // Within a finger's breadth of a point; the nearest wins.
    constexpr double reach = 12;
    const QList<ChartSeries>& list = d->presentSource;
    const QPointF at = d->plot->chartItem()->mapFromScene(d->view->mapToScene(viewportPos));
    int bestSeries = -1, bestIndex = -1;
    // Distances are compared squared, which spares the root: the limit is 144, and a point 3
    // across and 4 down counts as 25.
    double best = reach * reach;
    for (qsizetype i = 0; i < d->present.size() && i < d->lineCount; ++i) {
        if (!d->isVisible(int(i)))
            continue;
        const ChartDataPoint* first = list[i].points.constData();
        for (const ChartDrawnPoint& p : d->present[i]) {
            const QPointF q = d->plot->mapToPosition(QPointF(p.ms, p.point->value));
            const double dist = (q.x() - at.x()) * (q.x() - at.x()) + (q.y() - at.y()) * (q.y() - at.y());
            // A point exactly 12 pixels away still counts, and of equally near ones the later
            // wins.
            if (dist <= best) {
                best = dist;
                bestSeries = int(i);
                bestIndex = int(p.point - first);
            }
        }
    }
    if (bestSeries >= 0)
        emit pointClicked(bestSeries, bestIndex);
}

bool TimeSeriesChart::trackballVisible() const
{
    // The box answers for the line as well, since both are shown and hidden together.
    return d->trackBox->isVisible();
}

QString TimeSeriesChart::trackballText() const
{
    // Asked relative to the box, this tells which item is in use even while the box is hidden.
    if (d->trackRich && d->trackRich->isVisibleTo(d->trackBox)) {
        // Line breaks inside a block read as U+2028.
        QString plain = d->trackRich->document()->toPlainText();
        plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return plain;
    }
    return d->trackText->text();
}

QList<int> TimeSeriesChart::trackballLineWeights() const
{
    QList<int> out;
    // The plain item has one font, so its weight is repeated for each line.
    if (!d->trackRich || !d->trackRich->isVisibleTo(d->trackBox)) {
        const int lines = int(d->trackText->text().count(QLatin1Char('\n'))) + 1;
        for (int i = 0; i < lines; ++i)
            out << d->trackText->font().weight();
        return out;
    }
    // A line per fragment of text (the line breaks between them stand alone).
    for (QTextBlock block = d->trackRich->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments holding nothing but breaks or blanks are not lines. A time and two values
            // give 500, 700, 700.
            if (fragment.isValid() && !fragment.text().trimmed().remove(QChar::LineSeparator).isEmpty())
                out << fragment.charFormat().fontWeight();
        }
    return out;
}

QRectF TimeSeriesChart::trackballBox() const
{
    // In the box's own coordinates, so it starts at 0, 0 and tells the size, not the place in the
    // chart.
    return d->trackBox->rect();
}

QLineF TimeSeriesChart::trackballLine() const
{
    return d->trackLine->line();
}

QRectF TimeSeriesChart::trackballTextRect() const
{
    const QGraphicsItem* text = d->trackRich && d->trackRich->isVisibleTo(d->trackBox)
        ? static_cast<const QGraphicsItem*>(d->trackRich)
        : d->trackText;
    // In the parent's coordinates; for the rich item that is the box, so the result compares
    // directly with trackballBox().
    return text->mapRectToParent(text->boundingRect());
}
