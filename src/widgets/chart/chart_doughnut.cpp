/*
 * Forwards to the chart module's plot and keeps its own copy of the slices to answer from when
 * there is none. m_plot is set once, in the constructor, and may stay null, so each use tests it.
 */
#include "widgets/chart/chart_doughnut.h"

#include <QResizeEvent>

ChartDoughnut::ChartDoughnut(QWidget* parent)
    : QWidget(parent)
    , m_plot(ChartModuleLoader::createDoughnut(this))
{
    if (m_plot)
        m_plot->widget()->lower();
    else
        setToolTip(QStringLiteral("Charts are unavailable: %1").arg(ChartModuleLoader::lastError()));
}

ChartDoughnut::~ChartDoughnut() = default;

void ChartDoughnut::setSlices(const QList<ChartSlice>& slices, double holeSize)
{
    m_slices = slices;
    if (m_plot)
        m_plot->setSlices(slices, holeSize);
}

void ChartDoughnut::setValue(int slice, double value)
{
    if (slice >= 0 && slice < m_slices.size())
        m_slices[slice].value = value;
    if (m_plot)
        m_plot->setValue(slice, value);
}

QList<ChartSlice> ChartDoughnut::slices() const
{
    return m_plot ? m_plot->slices() : m_slices;
}

void ChartDoughnut::onHovered(std::function<void(int, bool)> hovered)
{
    // Without a plot the callback is dropped and never called.
    if (m_plot)
        m_plot->onHovered(std::move(hovered));
}

bool ChartDoughnut::isDrawn() const
{
    return m_plot != nullptr;
}

void ChartDoughnut::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The plot's widget is in no layout here, so it follows the size by hand.
    if (m_plot)
        m_plot->widget()->setGeometry(rect());
}
