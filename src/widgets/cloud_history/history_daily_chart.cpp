#include "widgets/cloud_history/history_daily_chart.h"

#include "platform/screen_util.h"
#include "widgets/app_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kDayWidth = 70;
constexpr int kStripHeight = 80;

// Paints the columns, their labels and the day labels.
class DailyCanvas : public QWidget
{
public:
    DailyCanvas(const DailyChartData& data, const bool& dateAxis, const int& phoneLift,
        const QColor& phoneDays, const int& drawnWidth, QWidget* parent)
        : QWidget(parent)
        , m_data(data)
        , m_dateAxis(dateAxis)
        , m_phoneLift(phoneLift)
        , m_phoneDays(phoneDays)
        , m_drawnWidth(drawnWidth)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_data.points.isEmpty())
            return;
        const AppThemeExtension& ext = AppThemeExtension::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_dateAxis) {
            paintByDate(p, ext);
            return;
        }
        QList<HistoryColumn> columns;
        columns.reserve(m_data.points.size());
        for (const DailyChartPoint& pt : m_data.points) {
            const double v = pt.count > 0 ? double(pt.count) : 0;
            columns.append({ v, dailyColumnLabel(v), pt.label });
        }
        if (m_phoneLift >= 0) {
            // On the page gradient: white at 40 % columns, white counts and
            // the days at 50 %.
            paintHistoryColumns(p, phoneArea(), columns, m_data.axisMax(),
                HistoryColumnStyle { .share = 0.8,
                    .fontPx = ScreenUtil::spPx(10),
                    .column = QColor(255, 255, 255, 102),
                    .text = Qt::white,
                    .labelLift = double(m_phoneLift),
                    .category = m_phoneDays });
            return;
        }
        QColor column = ext.accentColor;
        column.setAlphaF(0.6f);
        paintHistoryColumns(p, drawn(), columns, m_data.axisMax(),
            HistoryColumnStyle { .share = 0.8, .fontPx = 9, .column = column, .text = ext.textColor });
    }

private:
    // The days' own width: the canvas may be wider, for the strip's jump to
    // reach its offset.
    QRectF drawn() const { return QRectF(0, 0, m_drawnWidth > 0 ? m_drawnWidth : width(), height()); }
    // The phone's chart keeps 10 free at its sides and its plot 10 in on
    // every side of that, the days under the plot within the bottom's 10.
    // The shared painter sets its plot 10 in at the sides, 4 from the top
    // and 24 from the bottom (12 for the days): the area it is given is
    // moved by the difference.
    QRectF phoneArea() const
    {
        const double side = ScreenUtil::wPx(10);
        return drawn().adjusted(side, 10 - 4, -side, 24 - 12 - 10);
    }

    // A slot per calendar day from the first entry's to the last's, which
    // ends at its noon: the entries' columns in the left part of their day,
    // a label under every tick that has room.
    void paintByDate(QPainter& p, const AppThemeExtension& ext)
    {
        const QDate first = m_data.points.first().date;
        const QDate last = m_data.points.last().date;
        const double span = double(first.daysTo(last)) + 0.5;
        if (!(span > 0))
            return;
        const QRectF plot(10, 4, drawn().width() - 20, height() - 4 - 12 - 12);
        const double day = plot.width() / span;
        const double top = m_data.axisMax();
        // The phone's strip stands on the page gradient: white columns and texts.
        const bool phone = m_phoneLift >= 0;
        QFont small = p.font();
        small.setPixelSize(phone ? ScreenUtil::spPx(10) : 9);
        p.setFont(small);
        QColor column = phone ? QColor(255, 255, 255, 102) : ext.accentColor;
        if (!phone)
            column.setAlphaF(0.6f);
        const QColor text = phone ? QColor(Qt::white) : ext.textColor;
        const double lift = phone ? m_phoneLift : 0;
        const double slot = day * 0.5; // the half-day before the next tick's column
        for (const DailyChartPoint& pt : m_data.points) {
            const double x = plot.left() + day * double(first.daysTo(pt.date));
            const double v = pt.count > 0 ? double(pt.count) : 0;
            const double h = plot.height() * v / top;
            const QRectF bar(x + slot * 0.1, plot.bottom() - h, slot * 0.8, h);
            p.fillRect(bar, column);
            p.setPen(text);
            const QString label = dailyColumnLabel(v);
            // Never lower than just above the days, so a short column's
            // count stays clear of its date.
            const double labelTop = std::max(std::min(bar.top() + 1, plot.bottom() - 12) - lift, 0.0);
            if (!label.isEmpty())
                p.drawText(QRectF(bar.left() - 10, labelTop, bar.width() + 20, 12), Qt::AlignCenter, label);
        }
        p.setPen(phone ? m_phoneDays : ext.textColor);
        const int labelWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("00-00")) + 4;
        const int every = std::max(1, int(std::ceil(labelWidth / std::max(day, 1.0))));
        for (qint64 d = 0; d <= first.daysTo(last); d += every) {
            const double x = plot.left() + day * double(d);
            p.drawText(QRectF(x - labelWidth / 2.0 + slot / 2, plot.bottom() + 1, labelWidth, 12),
                Qt::AlignCenter, first.addDays(d).toString(QStringLiteral("MM-dd")));
        }
    }

    const DailyChartData& m_data;
    const bool& m_dateAxis;
    const int& m_phoneLift;
    const QColor& m_phoneDays;
    const int& m_drawnWidth;
};

}

namespace
{

QRectF columnsPlot(const QRectF& area)
{
    return QRectF(area.left() + 10, area.top() + 4, area.width() - 20, area.height() - 4 - 12 - 12);
}

QRectF columnBar(const QRectF& plot, qsizetype columns, qsizetype i, qsizetype values, qsizetype k,
    double value, double top, double share)
{
    const double slot = plot.width() / double(columns);
    const double left = plot.left() + slot * double(i) + slot * (1 - share) / 2;
    const double width = slot * share / double(values);
    const double h = plot.height() * std::max(value, 0.0) / top;
    return QRectF(left + width * double(k), plot.bottom() - h, width, h);
}

}

QList<QList<QRectF>> historyColumnLabelRects(const QRectF& area, const QList<HistoryColumn>& columns,
    double top, const HistoryColumnStyle& style, QFont font)
{
    QList<QList<QRectF>> out;
    if (columns.isEmpty() || !(top > 0))
        return out;
    const QRectF plot = columnsPlot(area);
    font.setPixelSize(style.fontPx);
    const QFontMetricsF metrics(font);
    constexpr double kLine = 12;
    QList<QRectF> placed;
    const auto collides = [&](const QRectF& r) {
        return std::any_of(placed.begin(), placed.end(), [&](const QRectF& q) { return q.intersects(r); });
    };
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const HistoryColumn& c = columns[i];
        const bool grouped = !c.values.isEmpty();
        const QList<double> values = grouped ? c.values : QList<double> { c.value };
        QList<QRectF> rects;
        for (qsizetype k = 0; k < values.size(); ++k) {
            const QString label = grouped ? c.valueLabels.value(k) : c.valueLabel;
            if (label.isEmpty()) {
                rects.append(QRectF());
                continue;
            }
            const QRectF bar
                = columnBar(plot, columns.size(), i, values.size(), k, values[k], top, style.share);
            const double w = metrics.horizontalAdvance(label) + 2;
            QRectF r(bar.center().x() - w / 2, std::min(bar.top() + 1, plot.bottom() - kLine), w, kLine);
            r.moveTop(std::max(r.top() - style.labelLift, area.top()));
            if (collides(r)) {
                // Just above the highest text it touches.
                double above = r.top();
                for (const QRectF& q : placed)
                    if (q.intersects(r))
                        above = std::min(above, q.top());
                r.moveBottom(above);
                if (collides(r) || r.top() < area.top())
                    r = QRectF();
            }
            if (!r.isNull())
                placed.append(r);
            rects.append(r);
        }
        out.append(rects);
    }
    return out;
}

void paintHistoryColumns(QPainter& p, const QRectF& area, const QList<HistoryColumn>& columns, double top,
    const HistoryColumnStyle& style)
{
    if (columns.isEmpty() || !(top > 0))
        return;
    const QRectF plot = columnsPlot(area);
    const double slot = plot.width() / double(columns.size());
    QFont small = p.font();
    small.setPixelSize(style.fontPx);
    p.setFont(small);
    const QList<QList<QRectF>> labels = historyColumnLabelRects(area, columns, top, style, small);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const HistoryColumn& c = columns[i];
        const bool grouped = !c.values.isEmpty();
        const QList<double> values = grouped ? c.values : QList<double> { c.value };
        for (qsizetype k = 0; k < values.size(); ++k) {
            const QRectF bar
                = columnBar(plot, columns.size(), i, values.size(), k, values[k], top, style.share);
            p.fillRect(bar, grouped && k < style.groupColumns.size() ? style.groupColumns[k] : style.column);
        }
        // The texts over every column of the slot.
        for (qsizetype k = 0; k < values.size(); ++k) {
            const QRectF r = labels.value(i).value(k);
            if (r.isNull())
                continue;
            if (style.plate.isValid()) {
                p.setPen(Qt::NoPen);
                p.setBrush(style.plate);
                p.drawRoundedRect(r, 3, 3);
            }
            p.setPen(style.text);
            p.drawText(r, Qt::AlignCenter, grouped ? c.valueLabels.value(k) : c.valueLabel);
        }
        p.setPen(style.category.isValid() ? style.category : style.text);
        if (style.categoryPx > 0) {
            QFont category = small;
            category.setPixelSize(style.categoryPx);
            p.setFont(category);
        }
        // Centred on its slot and never cut to it: a lone day's slot on the
        // phone is narrower than its date.
        p.drawText(QRectF(plot.left() + slot * double(i), plot.bottom() + 1, slot, 12),
            Qt::AlignCenter | Qt::TextDontClip, c.category);
        p.setFont(small);
    }
}

HistoryDailyChart::HistoryDailyChart(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("historyDailyChart"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    restyle();
    m_canvas = new DailyCanvas(m_data, m_dateAxis, m_phoneLift, m_phoneDays, m_drawnWidth, this);
    // The scroll area's widget would fill itself with the window colour,
    // hiding the strip's tint: it stays transparent, whatever the style does.
    m_canvas->setObjectName(QStringLiteral("historyDailyCanvas"));
    m_canvas->setAutoFillBackground(false);
    setWidget(m_canvas);
    viewport()->setAutoFillBackground(false);
    m_canvas->installEventFilter(this);
    viewport()->installEventFilter(this);
}

void HistoryDailyChart::restyle()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const bool phone = hasPhoneForm();
    QColor strip = ext.accentColor;
    strip.setAlphaF(phone ? 0.2f : 0.05f);
    setFixedHeight(phone ? ScreenUtil::hPx(m_phoneHeight) : kStripHeight);
    setHorizontalScrollBarPolicy(phone ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setStyleSheet(QStringLiteral(
        "#historyDailyChart { background: %1; border-radius: 8px; }"
        " #historyDailyChart > QWidget, #historyDailyCanvas { background: transparent; }"
        " QScrollBar:horizontal { height: 6px; background: transparent; }"
        " QScrollBar::handle:horizontal { background: %2; border-radius: 3px; min-width: 20px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
                      .arg(cssColor(strip), cssColor(ext.accentColor)));
}

void HistoryDailyChart::setPhoneForm(int height, int labelLift)
{
    m_phoneHeight = height;
    m_phoneLift = std::max(labelLift, 0);
    restyle();
    // On the page gradient the strip's own colour shows through the canvas
    // (a scroll area's widget fills its background).
    m_canvas->setAutoFillBackground(false);
    // The days in white at half strength over the page gradient.
    m_phoneDays = QColor(255, 255, 255, 128);
    setViewportMargins(ScreenUtil::wPx(8), 0, ScreenUtil::wPx(8), 0);
    setStats({});
}

void HistoryDailyChart::setPhoneMinimumWidth(int px)
{
    m_phoneMinimumWidth = std::max(px, 0);
}

int HistoryDailyChart::dayWidth() const
{
    return hasPhoneForm() ? ScreenUtil::wPx(50) : kDayWidth;
}

void HistoryDailyChart::setStats(const std::vector<DailyStat>& stats)
{
    m_data = buildDailyChartData(stats);
    setVisible(!m_data.points.isEmpty());
    const int days = int(m_data.points.size());
    m_drawnWidth = days * dayWidth();
    if (hasPhoneForm() && days > 0)
        m_drawnWidth = std::max(m_drawnWidth, m_phoneMinimumWidth);
    m_canvas->setFixedSize(m_drawnWidth, hasPhoneForm() ? ScreenUtil::hPx(m_phoneHeight) : kStripHeight - 6);
    m_canvas->update();
    if (m_data.jumpsToNewest()) {
        // The newest days in view once the new width is laid out: the
        // desktop's end; on the phone the strip moves on by 50 units a day
        // past the seventh, even where that leaves room after the last day.
        QTimer::singleShot(0, this, [this] {
            QScrollBar* bar = horizontalScrollBar();
            if (!hasPhoneForm()) {
                bar->setValue(bar->maximum());
                return;
            }
            const int offset = m_data.firstShownColumn() * dayWidth();
            m_canvas->setFixedWidth(std::max(m_drawnWidth, offset + viewport()->width()));
            bar->setRange(0, std::max(bar->maximum(), m_canvas->width() - viewport()->width()));
            bar->setValue(offset);
        });
    }
}

void HistoryDailyChart::setDateAxis(bool on)
{
    m_dateAxis = on;
    m_canvas->update();
}

std::pair<QDateTime, QDateTime> HistoryDailyChart::axisRange() const
{
    if (!m_dateAxis || m_data.points.isEmpty())
        return {};
    return { QDateTime(m_data.points.first().date, QTime(0, 0)),
        QDateTime(m_data.points.last().date, QTime(12, 0)) };
}

int HistoryDailyChart::contentWidth() const
{
    return m_drawnWidth;
}

bool HistoryDailyChart::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_canvas || watched == viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_dragX = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().x();
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const int x = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().x();
                QScrollBar* bar = horizontalScrollBar();
                bar->setValue(std::clamp(bar->value() - (x - m_dragX), bar->minimum(), bar->maximum()));
                m_dragX = x;
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, e);
}
