/*
 * Hands out plots and doughnuts made by a module loaded at run time, with a blank plot to fall
 * back on. createPlot and createDoughnut both go through load(), which asks one shared loader for
 * the module's function table, so a caller needs no start-up call of its own. createPlot gives an
 * object either way, while createDoughnut gives null without the module. The blank plot remembers
 * ranges, title, tick count, label font and label texts and answers from them; lines, marks and
 * callbacks are dropped.
 */
#include "platform/module_loader.h"
#include "widgets/chart/chart_plot.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>

namespace chart_module
{

ModuleLoader::Loaded<ChartModule>& loaded()
{
    // Built on the first call and shared by every function below, so isLoaded() and lastError()
    // speak of the same loader that load() used.
    static ModuleLoader::Loaded<ChartModule> module;
    return module;
}

// Without the module: an empty view whose axes keep what they are given, so
// that a chart goes on answering (and shows why it draws nothing).
class BlankPlot : public ChartPlot
{
public:
    explicit BlankPlot(QWidget* parent)
        : m_view(new QGraphicsView(parent))
        , m_item(new QGraphicsWidget)
    {
        // The scene is the view's child and owns the item added to it, so deleting the view in the
        // destructor frees all three.
        m_view->setScene(new QGraphicsScene(m_view));
        m_view->scene()->addItem(m_item);
    }
    ~BlankPlot() override { delete m_view; }

    QGraphicsView* view() const override { return m_view; }
    QGraphicsWidget* chartItem() const override { return m_item; }
    QRectF plotArea() const override { return m_item->rect(); }
    void onPlotAreaChanged(std::function<void(const QRectF&)>) override { }
    void onLegendClicked(std::function<void(int)>) override { }
    void setLook(const ChartPlotLook& look) override { m_labels = look.labels; }
    void setLegendVisible(bool) override { }
    double timeMin() const override { return m_time.first; }
    double timeMax() const override { return m_time.second; }
    void setTimeRange(double min, double max) override { m_time = { min, max }; }
    QFont timeLabelsFont() const override { return m_labels; }
    void setTimeLabels(const QList<std::pair<QString, double>>&) override { }
    void setValueAxisLabelled(bool) override { }
    double valueMin() const override { return m_value.first; }
    double valueMax() const override { return m_value.second; }
    void setValueRange(double min, double max) override { m_value = { min, max }; }
    QString valueTitle() const override { return m_title; }
    void setValueTitle(const QString& title) override { m_title = title; }
    QFont valueLabelsFont() const override { return m_labels; }
    int valueTickCount() const override { return m_ticks; }
    // A count of 0 or less keeps the one before: 8 and then 0 still answers 8, and 0 on a new plot
    // answers 5.
    void setFixedValueTicks(int count) override { m_ticks = count > 0 ? count : m_ticks; }
    void setDynamicValueTicks(double, double) override { }
    void setMinorValueTicks(int) override { }
    void niceValueRange() override { }
    void setValueLabelFormat(const QString&, bool) override { }
    // Only the texts are kept, in the order given; the start and the values have no axis to stand
    // on.
    void setValueLabels(double, const QList<std::pair<QString, double>>& labels) override
    {
        m_valueLabels.clear();
        for (const auto& label : labels)
            m_valueLabels.append(label.first);
    }
    QStringList valueLabels() const override { return m_valueLabels; }
    void setLineCount(int) override { }
    void setLineStyle(int, const QString&, const QColor&, bool, bool, bool) override { }
    void setLinePoints(int, const QList<QPointF>&) override { }
    QImage markImage() const override { return {}; }
    double markSize() const override { return 0; }
    void setMarks(const QList<QPointF>&) override { }
    // With nothing drawn there is no scale to map by: both directions answer (0, 0) whatever they
    // are given.
    QPointF mapToPosition(const QPointF&) const override { return {}; }
    QPointF mapToValue(const QPointF&) const override { return {}; }

private:
    QGraphicsView* m_view;
    QGraphicsWidget* m_item;
    QFont m_labels;
    std::pair<double, double> m_time { 0, 1 }, m_value { 0, 1 };
    QString m_title;
    int m_ticks = 5;
    QStringList m_valueLabels;
};

}

namespace ChartModuleLoader
{

const ChartModule* load()
{
#ifdef CORVANE_CHARTS_MODULE_NAME
    // The check asks for both functions, since createPlot() and createDoughnut() call through the
    // table without testing the pointers.
    return chart_module::loaded().load(QStringLiteral(CORVANE_CHARTS_MODULE_NAME), kChartModuleEntry,
        [](const ChartModule& m) { return m.createPlot && m.createDoughnut; });
#else
    return chart_module::loaded().none(QStringLiteral("this build has no chart module"));
#endif
}

bool isLoaded()
{
    return chart_module::loaded().isLoaded();
}

QString lastError()
{
    return chart_module::loaded().error();
}

std::unique_ptr<ChartPlot> createPlot(QWidget* parent)
{
    // The module returns a bare pointer and the unique_ptr takes it over. Deleting it later runs
    // the module's own destructor through the virtual one, so the module has to stay loaded while
    // a plot lives.
    if (const ChartModule* module = load())
        return std::unique_ptr<ChartPlot>(module->createPlot(parent));
    return std::make_unique<chart_module::BlankPlot>(parent);
}

std::unique_ptr<ChartDoughnutPlot> createDoughnut(QWidget* parent)
{
    const ChartModule* module = load();
    return module ? std::unique_ptr<ChartDoughnutPlot>(module->createDoughnut(parent)) : nullptr;
}

}
