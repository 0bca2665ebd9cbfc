#pragma once

#include "controllers/cloud_history/history_energy.h"

#include <QScrollArea>

// The energy-by-time-range column chart of a history page's energy tab: one
// column per entry, in time order (two hourly entries a day apart each keep
// their own column), labelled by the day ("3月5日") or the hour's end
// ("13:00"). Each entry takes 80 px and the chart at least 40 % of the
// window's width; a wider one scrolls sideways, its bar always shown.
class HistoryEnergyChart : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kEntryWidth = 80;

    explicit HistoryEnergyChart(QWidget* parent = nullptr);

    void setResult(const HistoryEnergyResult& result);
    const HistoryEnergyResult& result() const { return m_result; }
    // The width the columns are drawn across.
    int chartWidth() const;
    // The columns as drawn: value, text at the top, category.
    struct Column {
        double value;
        QString label;
        QString category;
    };
    QList<Column> columns() const;
    double axisTop() const { return energyAxisTop(m_result.items); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void layoutCanvas();

    HistoryEnergyResult m_result;
    QWidget* m_canvas;
};
