#include "widgets/panel/mobile_panel_chart.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The frame a chart stands in: room of 4 at the sides and 5 above and
// below, inside it a box in the page's colour with corners of radius 2 on
// a soft shadow (black at 10 %, 2 down, blurred by 4), the chart 2 inside
// the box. The box is as high as the chart's share; the room lies besides.
class ChartBox : public QWidget
{
public:
    explicit ChartBox(QWidget* parent)
        : QWidget(parent)
        , m_side(ScreenUtil::wPx(4))
        , m_end(ScreenUtil::hPx(5))
        , m_inset(qRound(ScreenUtil::r(2)))
    {
        setObjectName(QStringLiteral("mobileChartBox"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(m_side + m_inset, m_end + m_inset, m_side + m_inset, m_end + m_inset);
        l->setSpacing(0);
    }

    void setBoxHeight(int height) { setFixedHeight(height + 2 * m_end); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        m_shadow = QImage();
    }

    void paintEvent(QPaintEvent*) override
    {
        const QRectF box = QRectF(rect()).adjusted(m_side, m_end, -m_side, -m_end);
        if (m_shadow.isNull())
            m_shadow = shadowOf(box.translated(0, ScreenUtil::h(2)));
        QPainter p(this);
        p.drawImage(0, 0, m_shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::current().scaffoldBackground);
        const double radius = ScreenUtil::r(2);
        p.drawRoundedRect(box, radius, radius);
    }

private:
    // A rectangle blurred as a shadow is: its coverage the product of the
    // Gaussian's integral across and down (a blur of 4 is a sigma of
    // 4 × 0.57735 + 0.5), at 10 % black.
    QImage shadowOf(const QRectF& r) const
    {
        QImage img(size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        const double sigma = ScreenUtil::r(4) * 0.57735 + 0.5;
        const auto cover = [sigma](double at, double lo, double hi) {
            const auto phi = [sigma](double t) { return 0.5 * std::erfc(-t / (sigma * std::sqrt(2.0))); };
            return phi(at - lo) - phi(at - hi);
        };
        std::vector<double> across(size_t(img.width()));
        for (int x = 0; x < img.width(); ++x)
            across[size_t(x)] = cover(x + 0.5, r.left(), r.right());
        for (int y = 0; y < img.height(); ++y) {
            const double down = cover(y + 0.5, r.top(), r.bottom());
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgba(0, 0, 0, qRound(255 * 0.1 * down * across[size_t(x)]));
        }
        return img;
    }

    const int m_side;
    const int m_end;
    const int m_inset;
    QImage m_shadow;
};

ChartOptions optionsFor(
    const PanelChartModel::MobileChart& chart, bool straight, int tooltipInset, const QString& noPointsKey)
{
    ChartOptions o;
    // A phone's chart zooms by a pinch; the plain wheel scrolls the page.
    o.zoomInput = ChartOptions::ZoomInput::Pinch;
    o.emptyKey = noPointsKey;
    if (tooltipInset > 0)
        o.tooltipInset = tooltipInset;
    o.curve = straight ? ChartOptions::Curve::Straight : ChartOptions::Curve::MonotonicSpline;
    if (chart.valueRange && chart.fixedAxis) {
        const double scale = chart.values.axisUnit.isEmpty() ? 1.0 : chart.values.axisScale;
        const std::pair<double, double> range { chart.valueRange->first * scale,
            chart.valueRange->second * scale };
        o.valueRange = [range](double, double) { return range; };
    }
    if (chart.valueRange && !chart.fixedAxis)
        o.valueRange = [](double lo, double hi) { return PanelChartModel::valueWindow(lo, hi); };
    // The unit on the value labels, unless the family labels bare numbers.
    o.valueUnit = chart.values.bareAxisLabels ? QString() : chart.values.unit;
    o.bareValueLabels = chart.values.bareAxisLabels;
    o.unit = chart.values.text ? QString() : chart.values.unit;
    o.formatValue = chart.values.text;
    o.valueDecimals = chart.values.decimals;
    if (!chart.values.axisUnit.isEmpty()) {
        // The values are drawn scaled into the reading's own unit (see
        // draw): the axis labels it at round steps, the trackball with the
        // values' precision in that unit.
        const double scale = chart.values.axisScale;
        o.valueUnit = chart.values.axisUnit;
        o.unit.clear();
        o.formatValue = {};
        o.valueDecimals
            = std::max(0, int(std::lround(-std::log10(scale))) + std::max(chart.values.decimals, 0));
    }
    // Many points: per pixel column the first, lowest, highest and last
    // point and every marked one draw the same line, drawn by the chart
    // itself in one pass.
    o.thinToWidth = o.ownLines = chart.thinsToWidth;
    o.trackballMinPoints = 2;
    o.maxZoom = 10;
    o.valueIntervals = chart.valueIntervals;
    o.trailingSpanMs = qint64(chart.trailingSeconds) * 1000;
    // A few readings a second apart still tell when they start and end.
    o.labelShortAxisEnds = true;
    // One series: the tooltip names it by its first point; two channels: one
    // grouped tooltip and a legend that hides a channel.
    const bool single = chart.series.size() < 2;
    o.tooltip = single && !chart.timeFirst ? ChartOptions::Tooltip::FirstLabel : ChartOptions::Tooltip::Panel;
    o.trackballTimeMedium = true;
    o.legend = !single || chart.legend;
    o.legendClickHides = !single;
    return o;
}

// What the options of a chart depend on.
QString madeFor(
    const PanelChartModel::MobileChart& chart, bool straight, int tooltipInset, const QString& noPointsKey)
{
    const QString axis = chart.fixedAxis
        ? QStringLiteral("%1..%2").arg(chart.valueRange->first).arg(chart.valueRange->second)
        : QString::number(chart.valueRange.has_value());
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15|%16")
        .arg(chart.quantity)
        .arg(chart.thinsToWidth)
        .arg(straight)
        .arg(axis)
        .arg(chart.values.unit)
        .arg(chart.values.decimals)
        .arg(bool(chart.values.text))
        .arg(chart.series.size())
        .arg(chart.legend)
        .arg(chart.values.axisUnit)
        .arg(chart.values.axisScale)
        .arg(tooltipInset)
        .arg(chart.timeFirst)
        .arg(noPointsKey)
        .arg(chart.valueIntervals)
        .arg(chart.trailingSeconds);
}

}

MobilePanelChart::MobilePanelChart(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_empty = new QLabel(tr_("no_data"), this);
    m_empty->setObjectName(QStringLiteral("mobileChartEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_empty, 1);
    // The charts in a column of their own that scrolls where their shares
    // and the gaps between them outgrow the area.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("mobileChartColumn"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto* inner = new QWidget(m_scroll);
    inner->setObjectName(QStringLiteral("mobileChartInner"));
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The column never squeezes the frames or their gaps: it grows and
    // scrolls.
    m_column->setSizeConstraint(QLayout::SetMinimumSize);
    m_column->addStretch(1);
    m_scroll->setWidget(inner);
    m_scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);
    m_scroll->hide();
    applyTheme();
}

MobilePanelChart::~MobilePanelChart() = default;

void MobilePanelChart::draw(const PanelChartModel::MobileFrame& frame)
{
    const bool charted = frame.hasReadings && !frame.charts.isEmpty();
    m_empty->setVisible(!charted);
    m_scroll->setVisible(charted);
    m_empty->setText(tr_(m_emptyKey));
    // As many charts as the frame has; a chart of a quantity keeps its place.
    while (m_charts.size() > frame.charts.size()) {
        delete m_charts.takeLast()->parentWidget();
        m_made.removeLast();
    }
    while (m_charts.size() < frame.charts.size()) {
        auto* box = new ChartBox(m_column->parentWidget());
        auto* chart = new TimeSeriesChart(box);
        chart->setObjectName(QStringLiteral("mobileChart_%1").arg(m_charts.size()));
        box->layout()->addWidget(chart);
        m_column->insertWidget(int(m_charts.size()), box);
        m_charts.append(chart);
        m_made.append(QString());
    }
    for (qsizetype i = 0; i < frame.charts.size(); ++i) {
        const PanelChartModel::MobileChart& c = frame.charts[i];
        qsizetype points = 0;
        QList<ChartSeries> series;
        // Values kept in another unit than the reading's own are drawn in
        // the reading's ("3.5 V" rather than "3500 mV").
        const bool scaled = !c.values.axisUnit.isEmpty();
        for (const PanelChartModel::Series& s : c.series) {
            points = std::max(points, s.points.size());
            series.append({ s.name, QColor::fromRgba(s.argb), s.points });
            if (scaled)
                for (ChartDataPoint& p : series.last().points)
                    p.value *= c.values.axisScale;
        }
        const bool straight = frame.straight || points < 2;
        const QString made = madeFor(c, straight, frame.tooltipInset, m_noPointsKey);
        if (made != m_made[i]) {
            m_made[i] = made;
            ChartOptions options = optionsFor(c, straight, frame.tooltipInset, m_noPointsKey);
            options.chartMargin = m_chartMargin;
            m_charts[i]->setOptions(std::move(options));
        }
        m_charts[i]->setSeries(series, frame.start, frame.end);
        // A new build: no zoom or pan carried over.
        m_charts[i]->resetZoom();
    }
    fitHeights();
}

void MobilePanelChart::setLook(const QString& emptyKey, int minHeight, int maxHeight, int emptyTextSize)
{
    m_emptyTextSize = emptyTextSize;
    applyTheme();
    m_emptyKey = emptyKey.isEmpty() ? QStringLiteral("no_data") : emptyKey;
    m_empty->setText(tr_(m_emptyKey));
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
    fitHeights();
}

void MobilePanelChart::setNoPointsKey(const QString& key)
{
    m_noPointsKey = key;
    m_made.fill(QString());
}

void MobilePanelChart::setChartMargin(int margin)
{
    m_chartMargin = margin;
    m_made.fill(QString());
}

void MobilePanelChart::setGap(int gap)
{
    m_column->setSpacing(ScreenUtil::hPx(gap));
}

void MobilePanelChart::startAfresh()
{
    for (TimeSeriesChart* chart : std::as_const(m_charts))
        delete chart->parentWidget();
    m_charts.clear();
    m_made.clear();
}

void MobilePanelChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitHeights();
}

void MobilePanelChart::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        applyTheme();
}

// Each chart's box an equal share of 0.95 of the height; the room round
// the boxes and the gaps between them lie outside the shares.
void MobilePanelChart::fitHeights()
{
    const int n = int(m_charts.size());
    if (n == 0)
        return;
    int each = std::max(m_minHeight, int(0.95 * height() / n));
    if (m_maxHeight > 0)
        each = std::min(each, std::max(m_minHeight, m_maxHeight));
    for (TimeSeriesChart* chart : std::as_const(m_charts))
        static_cast<ChartBox*>(chart->parentWidget())->setBoxHeight(each);
}

void MobilePanelChart::applyTheme()
{
    // The empty view's text in its grey, 16 units unless the page says otherwise.
    const QColor grey(0xFF9E9E9E);
    const int size = ScreenUtil::spPx(m_emptyTextSize > 0 ? m_emptyTextSize : 16);
    m_empty->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; background: transparent;").arg(cssColor(grey)).arg(size));
}
