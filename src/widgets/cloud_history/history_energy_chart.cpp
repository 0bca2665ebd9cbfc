#include "widgets/cloud_history/history_energy_chart.h"

#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_daily_chart.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace
{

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
        const AppThemeExtension& ext = AppThemeExtension::current();
        QList<HistoryColumn> columns;
        for (const HistoryEnergyChart::Column& c : m_chart.columns())
            columns.append({ c.value, c.label, c.category });
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor text = ext.textColor;
        text.setAlphaF(0.85f);
        paintHistoryColumns(p, QRectF(rect()), columns, m_chart.axisTop(),
            HistoryColumnStyle { .share = 0.6, .fontPx = 11, .column = QColor(0xFF06A713), .text = text });
    }

private:
    const HistoryEnergyChart& m_chart;
};

}

HistoryEnergyChart::HistoryEnergyChart(QWidget* parent)
    : QScrollArea(parent)
    , m_canvas(new EnergyCanvas(*this, this))
{
    setObjectName(QStringLiteral("historyEnergyChart"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(QStringLiteral(
        "#historyEnergyChart { background: transparent; }"
        " #historyEnergyChart > QWidget { background: transparent; }"
        " QScrollBar:horizontal { height: 8px; background: transparent; }"
        " QScrollBar::handle:horizontal { background: %1; border-radius: 4px; min-width: 20px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
                      .arg(cssColor(ext.accentColor)));
    m_canvas->setAutoFillBackground(false);
    setWidget(m_canvas);
    viewport()->setAutoFillBackground(false);
}

void HistoryEnergyChart::setResult(const HistoryEnergyResult& result)
{
    m_result = result;
    layoutCanvas();
    m_canvas->update();
}

int HistoryEnergyChart::chartWidth() const
{
    const QWidget* top = window();
    const int least = int(double(top ? top->width() : width()) * 0.4);
    return std::max(int(m_result.items.size()) * kEntryWidth, least);
}

QList<HistoryEnergyChart::Column> HistoryEnergyChart::columns() const
{
    QList<Column> out;
    out.reserve(qsizetype(m_result.items.size()));
    const bool daily = m_result.daily();
    for (const EnergyByTimeRangeItem& item : m_result.items) {
        const double v = std::max(item.energy, 0.0);
        out.append({ v, energyColumnLabel(v), energyColumnCategory(item, daily) });
    }
    return out;
}

void HistoryEnergyChart::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    layoutCanvas();
}

void HistoryEnergyChart::layoutCanvas()
{
    // 16 px under the columns stay free for the scroll bar.
    m_canvas->setFixedSize(chartWidth(), std::max(viewport()->height() - 16, 60));
}
