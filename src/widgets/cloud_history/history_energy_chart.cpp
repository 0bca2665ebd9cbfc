#include "widgets/cloud_history/history_energy_chart.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_daily_chart.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{

// The columns and style the canvas paints.
QList<HistoryColumn> paintedColumns(const HistoryEnergyChart& chart)
{
    QList<HistoryColumn> columns;
    for (const HistoryEnergyChart::Column& c : chart.columns())
        columns.append({ c.value, c.label, c.category, c.values, c.labels });
    return columns;
}

QColor alphaOf(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return c;
}

HistoryColumnStyle paintedStyle(const HistoryEnergyChart& chart, const QList<HistoryColumn>& columns)
{
    const bool grouped = !columns.isEmpty() && !columns.first().values.isEmpty();
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The figures in the theme's text colour on their columns, the hours
    // and days in the text colour at 70 % (or the opacity the phone's form
    // asks), as the charts fix them.
    const HistoryEnergyChart::PhoneColumns phone
        = chart.isPhoneForm() ? chart.phoneColumns() : HistoryEnergyChart::PhoneColumns {};
    return HistoryColumnStyle { .share = phone.share,
        .fontPx = phone.labelPx > 0 ? phone.labelPx
            : grouped               ? 9
                                    : 11,
        .column = QColor(0xFF06A713),
        .text = ext.textColor,
        .groupColumns = chart.shownColours(),
        .category = alphaOf(ext.textColor, phone.categoryOpacity > 0 ? phone.categoryOpacity : 0.7),
        // The phone's hours and days at 10 units, clear of the 9-unit figures.
        .categoryPx = chart.isPhoneForm() ? ScreenUtil::spPx(10) : 0 };
}

// The values the axis names: 0 and every multiple of a step of 1, 2 or 5
// times a power of ten, about four of them up to the top.
QList<double> axisValues(double top)
{
    if (!(top > 0) || !std::isfinite(top))
        return {};
    const double raw = top / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    const double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
    QList<double> out;
    for (int i = 0; double(i) * step <= top * (1 + 1e-9); ++i)
        out.append(double(i) * step);
    return out;
}

QString axisValueText(double v, double step)
{
    if (v == 0)
        return QStringLiteral("0");
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(v, 'f', decimals);
}

// The columns' value axis, left of the viewport: the unit at the top, the
// values at their heights on the columns' scale.
class EnergyAxis : public QWidget
{
public:
    EnergyAxis(const HistoryEnergyChart& chart, QString unit, QWidget* parent)
        : QWidget(parent)
        , m_chart(chart)
        , m_unit(std::move(unit))
    {
    }

    // The texts and where they stand.
    QList<std::pair<QRectF, QString>> texts() const
    {
        QList<std::pair<QRectF, QString>> out;
        // An axis without a unit has its values alone, up to its top.
        const QRectF unit = m_unit.isEmpty() ? QRectF() : QRectF(0, 0, width() - 4, 12);
        if (!m_unit.isEmpty())
            out.append({ unit, m_unit });
        const double top = m_chart.axisTop();
        const QList<double> values = axisValues(top);
        if (values.size() < 2)
            return out;
        // The scale of paintHistoryColumns: 4 px above, 24 px below the columns.
        const double plotTop = 4;
        const double plotHeight = double(height()) - 4 - 24;
        for (const double v : values) {
            const double y = plotTop + plotHeight * (1 - v / top);
            QRectF r(0, y - 6, width() - 6, 12);
            if (r.intersects(unit))
                continue;
            // The topmost value whole inside the axis.
            if (r.top() < 0)
                r.moveTop(0);
            out.append({ r, axisValueText(v, values[1]) });
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont small = p.font();
        small.setPixelSize(10);
        p.setFont(small);
        // On the phone's backdrop the text colour at 85 %, made to read; on the
        // desktop's tinted box the text colour itself, which reads on it in
        // both themes.
        QColor text = AppThemeExtension::current().textColor;
        if (m_chart.backdrop().isValid()) {
            text.setAlphaF(0.85f);
            text = readableOn(text, m_chart.backdrop());
        }
        p.setPen(text);
        const QList<std::pair<QRectF, QString>> all = texts();
        for (qsizetype i = 0; i < all.size(); ++i)
            p.drawText(all[i].first,
                (i == 0 && !m_unit.isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                all[i].second);
    }

private:
    const HistoryEnergyChart& m_chart;
    QString m_unit;
};

class EnergyCanvas : public QWidget
{
public:
    EnergyCanvas(const HistoryEnergyChart& chart, QWidget* parent)
        : QWidget(parent)
        , m_chart(chart)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QList<HistoryColumn> columns = paintedColumns(m_chart);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintHistoryColumns(p, QRectF(rect()), columns, m_chart.axisTop(), paintedStyle(m_chart, columns));
    }

private:
    const HistoryEnergyChart& m_chart;
};

// The phone's cue that the strip scrolls: where columns lie beyond an edge,
// the strip fades into its backdrop there under a chevron pointing their
// way. It lies over the viewport and lets every touch through.
class EnergyScrollCue : public QWidget
{
public:
    static constexpr int kFade = 28;

    EnergyScrollCue(const HistoryEnergyChart& chart, QWidget* parent)
        : QWidget(parent)
        , m_chart(chart)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ink = AppThemeExtension::current().textColor;
        ink.setAlphaF(0.7f);
        ink = readableOn(ink, m_chart.backdrop());
        for (const bool right : { false, true }) {
            if (!(right ? m_chart.cuesMoreRight() : m_chart.cuesMoreLeft()))
                continue;
            const QRectF band
                = right ? QRectF(width() - kFade, 0, kFade, height()) : QRectF(0, 0, kFade, height());
            QLinearGradient fade(band.left(), 0, band.right(), 0);
            QColor clear = m_chart.backdrop();
            clear.setAlpha(0);
            fade.setColorAt(right ? 0 : 1, clear);
            fade.setColorAt(right ? 1 : 0, m_chart.backdrop());
            p.fillRect(band, fade);
            // A chevron 10 px high in the band's middle, clear of the categories.
            const double x = right ? width() - 10.0 : 10.0;
            const double tip = right ? 4 : -4;
            const double y = (height() - 24) / 2.0;
            p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({ QPointF(x - tip, y - 5), QPointF(x, y), QPointF(x - tip, y + 5) }));
        }
    }

private:
    const HistoryEnergyChart& m_chart;
};
}

HistoryEnergyChart::HistoryEnergyChart(QWidget* parent)
    : HistoryEnergyChart(HistoryEnergyQuery {}, parent)
{
}

HistoryEnergyChart::HistoryEnergyChart(const HistoryEnergyQuery& query, QWidget* parent)
    : QScrollArea(parent)
    , m_query(query)
    , m_series(query.allSeries())
    , m_canvas(new EnergyCanvas(*this, this))
{
    setObjectName(QStringLiteral("historyEnergyChart"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    restyle(m_query.desktopBox);
    setWidget(m_canvas);
    // After setWidget, which fills the widget with the window's colour: the
    // columns stand on whatever box holds the chart.
    m_canvas->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    if (m_query.fitWidth) {
        // Zoomed in, it pans by a drag; no bar takes height from the columns.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        buildLegend();
    }
    // The axis stays put while the columns scroll or pan under it.
    m_axis = new EnergyAxis(*this, m_query.axisUnit ? m_query.unit : QString(), this);
    m_axis->setVisible(m_query.valueAxis);
    setViewportMargins(m_query.valueAxis ? kAxisWidth : 0, 0, 0, m_legendBox ? kLegendHeight : 0);
}

void HistoryEnergyChart::restyle(bool boxed)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor tint = ext.accentColor;
    tint.setAlphaF(0.05f);
    const QString box = boxed
        ? QStringLiteral("background: %1; border-radius: 8px; margin: 16px; padding: 16px;")
              .arg(cssColor(tint))
        : QStringLiteral("background: transparent;");
    setStyleSheet(QStringLiteral(
        "#historyEnergyChart { %2 }"
        " #historyEnergyChart > QWidget { background: transparent; }"
        " QScrollBar:horizontal { height: 8px; background: transparent; }"
        " QScrollBar::handle:horizontal { background: %1; border-radius: 4px; min-width: 20px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
                      .arg(cssColor(ext.accentColor), box));
}

void HistoryEnergyChart::buildLegend()
{
    if (m_series.size() < 2)
        return;
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The legend sits in the margin under the viewport, centred.
    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("historyEnergyLegend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(14);
    row->addStretch(1);
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        auto* b = new QPushButton(tr_(m_series[i].legendKey), legend);
        b->setObjectName(QStringLiteral("historyEnergyLegendEntry"));
        b->setCheckable(true);
        b->setChecked(true);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        QColor dim = ext.textColor;
        dim.setAlphaF(0.4f);
        b->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; font-size: 12px;"
                           " color: %1; padding: 0px; }"
                           " QPushButton:!checked { color: %2; }")
                .arg(cssColor(ext.textColor), cssColor(dim)));
        // The square in the series' colour; a hidden series' text is dimmed.
        QPixmap square(10, 10);
        square.fill(QColor::fromRgba(m_series[i].argb));
        b->setIcon(QIcon(square));
        b->setIconSize(QSize(10, 10));
        connect(b, &QAbstractButton::toggled, this, [this, i](bool on) { setSeriesShown(int(i), on); });
        m_legend.append(b);
        row->addWidget(b);
    }
    row->addStretch(1);
    m_legendBox = legend;
}

void HistoryEnergyChart::setSeriesShown(int series, bool shown)
{
    if (series < 0 || series >= m_series.size() || shown == isSeriesShown(series))
        return;
    if (shown)
        m_hidden.removeAll(series);
    else
        m_hidden.append(series);
    if (QAbstractButton* b = m_legend.value(series); b && b->isChecked() != shown)
        b->setChecked(shown);
    m_canvas->update();
}

QList<QColor> HistoryEnergyChart::shownColours() const
{
    QList<QColor> out;
    for (qsizetype i = 0; i < m_series.size(); ++i) {
        if (!isSeriesShown(int(i)))
            continue;
        QColor c = QColor::fromRgba(m_series[i].argb);
        c.setAlphaF(0.8f);
        out.append(c);
    }
    return out;
}

void HistoryEnergyChart::setResult(const HistoryEnergyResult& result)
{
    m_result = result;
    // Every result starts with the whole range.
    m_zoom = 1;
    layoutCanvas();
    m_canvas->update();
}

void HistoryEnergyChart::setPhoneForm(int entryWidthPx, const QColor& backdrop)
{
    if (!m_cue) {
        m_cue = new EnergyScrollCue(*this, this);
        QScrollBar* bar = horizontalScrollBar();
        connect(bar, &QScrollBar::valueChanged, m_cue, qOverload<>(&QWidget::update));
        connect(bar, &QScrollBar::rangeChanged, m_cue, qOverload<>(&QWidget::update));
    }
    m_phoneEntryWidth = std::max(1, entryWidthPx);
    m_backdrop = backdrop;
    // The phone's box is its statistics card's own.
    restyle(false);
    m_zoom = 1;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_legendBox)
        m_legendBox->hide();
    setViewportMargins(kAxisWidth, 0, 0, 0);
    layoutCanvas();
}

void HistoryEnergyChart::setPhoneColumns(PhoneColumns columns)
{
    m_phoneColumns = columns;
    // Without its value axis the columns take the axis's room too.
    m_axis->setVisible(columns.valueAxis);
    setViewportMargins(columns.valueAxis ? kAxisWidth : 0, 0, 0, 0);
    layoutCanvas();
    m_canvas->update();
}

HistoryColumnStyle HistoryEnergyChart::columnStyle() const
{
    const QList<HistoryColumn> columns = paintedColumns(*this);
    return paintedStyle(*this, columns);
}

int HistoryEnergyChart::chartWidth() const
{
    if (m_phoneEntryWidth > 0)
        return std::max(1, int(m_result.items.size()) * m_phoneEntryWidth);
    if (m_query.fitWidth)
        return int(double(viewport()->width()) * m_zoom);
    const QWidget* top = window();
    const int least = int(double(top ? top->width() : width()) * 0.4);
    return std::max(int(m_result.items.size()) * kEntryWidth, least);
}

QList<HistoryEnergyChart::Column> HistoryEnergyChart::columns() const
{
    // On the phone the columns stand under the energy table's one-decimal
    // figures: their texts read as those do.
    const bool figures = isPhoneForm() && !m_phoneColumns.wholeLabels;
    return energyChartColumns(m_query, m_result, m_hidden,
        figures ? HistoryEnergyQuery::LabelForm::Figure : HistoryEnergyQuery::LabelForm::Whole);
}

QList<QList<QRectF>> HistoryEnergyChart::labelRects() const
{
    const QList<HistoryColumn> columns = paintedColumns(*this);
    return historyColumnLabelRects(
        QRectF(m_canvas->rect()), columns, axisTop(), paintedStyle(*this, columns), m_canvas->font());
}

QRect HistoryEnergyChart::canvasGeometry() const
{
    return m_canvas->rect();
}

QStringList HistoryEnergyChart::axisTexts() const
{
    QStringList out;
    if (m_axis->isHidden())
        return out;
    for (const auto& [rect, text] : static_cast<const EnergyAxis*>(m_axis)->texts())
        out << text;
    return out;
}

void HistoryEnergyChart::zoomBy(double factor, double anchor)
{
    if (!zooms() || !(factor > 0))
        return;
    const double zoom = std::clamp(m_zoom * factor, 1.0, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // The point under the anchor stays where it is.
    QScrollBar* bar = horizontalScrollBar();
    const double at = double(viewport()->width()) * std::clamp(anchor, 0.0, 1.0);
    const double fraction = (double(bar->value()) + at) / std::max(1.0, double(chartWidth()));
    m_zoom = zoom;
    layoutCanvas();
    bar->setValue(int(fraction * double(chartWidth()) - at));
    m_canvas->update();
}

void HistoryEnergyChart::wheelEvent(QWheelEvent* e)
{
    if (!zooms()) {
        QScrollArea::wheelEvent(e);
        return;
    }
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        zoomBy(std::pow(1.25, steps), e->position().x() / std::max(1, viewport()->width()));
    e->accept();
}

void HistoryEnergyChart::mousePressEvent(QMouseEvent* e)
{
    m_dragFrom = int(e->position().x());
    QScrollArea::mousePressEvent(e);
}

void HistoryEnergyChart::mouseMoveEvent(QMouseEvent* e)
{
    if ((m_query.fitWidth || isPhoneForm()) && m_dragFrom >= 0 && (e->buttons() & Qt::LeftButton)) {
        const int x = int(e->position().x());
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (x - m_dragFrom));
        m_dragFrom = x;
    }
    QScrollArea::mouseMoveEvent(e);
}

void HistoryEnergyChart::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    layoutCanvas();
}

void HistoryEnergyChart::layoutCanvas()
{
    // 16 px under the columns stay free for the scroll bar.
    const bool barBelow = !m_query.fitWidth && !isPhoneForm();
    m_canvas->setFixedSize(chartWidth(), std::max(viewport()->height() - (barBelow ? 16 : 0), 60));
    // Within the box the chart may stand in.
    const QRect inside = contentsRect();
    m_axis->setGeometry(inside.left(), inside.top(), kAxisWidth, m_canvas->height());
    m_axis->update();
    if (m_legendBox && !isPhoneForm())
        m_legendBox->setGeometry(
            inside.left(), inside.bottom() + 1 - kLegendHeight, inside.width(), kLegendHeight);
    if (m_cue) {
        m_cue->setGeometry(viewport()->geometry());
        m_cue->raise();
        m_cue->update();
    }
}

bool HistoryEnergyChart::cuesMoreLeft() const
{
    return m_cue && horizontalScrollBar()->value() > horizontalScrollBar()->minimum();
}

bool HistoryEnergyChart::cuesMoreRight() const
{
    return m_cue && horizontalScrollBar()->value() < horizontalScrollBar()->maximum();
}
