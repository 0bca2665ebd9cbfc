#pragma once

#include "widgets/chart/chart_plot.h"

#include <QWidget>

#include <functional>
#include <memory>

// A doughnut of a few slices, drawn by the chart module (loaded when the first
// one is made). Without the module it draws nothing and its tooltip says why;
// its slices still answer. Widgets laid over it (a centre text) stand above
// the drawing.
class ChartDoughnut : public QWidget
{
    Q_OBJECT
public:
    explicit ChartDoughnut(QWidget* parent = nullptr);
    ~ChartDoughnut() override;

    // holeSize: the hole's share of the diameter.
    void setSlices(const QList<ChartSlice>& slices, double holeSize);
    void setValue(int slice, double value);
    QList<ChartSlice> slices() const;
    // The pointer entering (on) or leaving a slice.
    void onHovered(std::function<void(int slice, bool on)> hovered);
    // Whether the module draws it.
    bool isDrawn() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<ChartDoughnutPlot> m_plot;
    QList<ChartSlice> m_slices; // without the module
};
