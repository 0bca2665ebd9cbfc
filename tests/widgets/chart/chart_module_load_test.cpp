// Qt Charts stays out of the process until a page first builds a chart; then
// the chart module loads and draws for every chart after it.
#include "platform/module_loader.h"
#include "support/program_copy.h"
#include "widgets/chart/chart_doughnut.h"
#include "widgets/chart/chart_plot.h"
#include "widgets/chart/time_series_chart.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>

#include <gtest/gtest.h>

namespace chart_module_load_test
{

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// This program builds no other chart: the first look at the process's
// mappings sees what a window without charts carries.
TEST(ChartModule, QtChartsLoadsWhenTheFirstChartIsBuilt)
{
    ASSERT_FALSE(ChartModuleLoader::isLoaded());
    EXPECT_FALSE(mapped("libQt6Charts.so"));
    EXPECT_FALSE(mapped("libQt6OpenGL"));
    EXPECT_FALSE(mapped("libcorvane_charts.so"));

    TimeSeriesChart chart;
    ASSERT_TRUE(ChartModuleLoader::isLoaded()) << ChartModuleLoader::lastError().toStdString();
    EXPECT_TRUE(mapped("libcorvane_charts.so"));
    EXPECT_TRUE(mapped("libQt6Charts.so"));
    // The module's plot is what the chart shows, and it takes the data.
    const QGraphicsView* view = chart.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "QChartView");
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
    ChartDataPoint first, second;
    first.time = t0;
    first.value = 1;
    second.time = t0.addSecs(10);
    second.value = 3;
    chart.setSeries({ { QStringLiteral("a"), Qt::red, { first, second } } });
    EXPECT_EQ(chart.pointCount(0), 2);
    EXPECT_LE(chart.visibleValueMin(), 1.0);
    EXPECT_GE(chart.visibleValueMax(), 3.0);

    // A doughnut after it: the same module, no second load.
    const ChartModule* module = ChartModuleLoader::load();
    ChartDoughnut doughnut;
    EXPECT_TRUE(doughnut.isDrawn());
    doughnut.setSlices({ { QStringLiteral("sent"), 3, Qt::blue, Qt::blue, 2 },
                           { QStringLiteral("left"), 17, Qt::gray, Qt::gray, 0 } },
        0.7);
    doughnut.setValue(0, 5);
    ASSERT_EQ(doughnut.slices().size(), 2);
    EXPECT_EQ(doughnut.slices()[0].value, 5);
    EXPECT_EQ(doughnut.slices()[1].label, QStringLiteral("left"));
    EXPECT_EQ(ChartModuleLoader::load(), module);
}

// What a copy of this program outside the build tree, where no module is to
// be found or only a damaged one, checks (below): the chart says `reason`.
void checkWithoutTheModule(const QString& reason)
{
    TimeSeriesChart chart;
    ASSERT_FALSE(ChartModuleLoader::isLoaded());
    chart.resize(400, 300);
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-30);
    ChartDataPoint first, second;
    first.time = t0;
    second.time = t0.addSecs(10);
    second.value = 3;
    chart.setSeries({ { QStringLiteral("a"), Qt::red, { first, second } } });
    chart.zoomBy(0.5);
    chart.showTrackballAt(200);
    chart.clickLegendEntry(0);
    bool said = false;
    for (const QLabel* label : chart.findChildren<QLabel*>())
        said = said || label->text() == QStringLiteral("Charts are unavailable: ") + reason;
    EXPECT_TRUE(said) << reason.toStdString();

    ChartDoughnut doughnut;
    EXPECT_FALSE(doughnut.isDrawn());
    doughnut.setSlices({ { QStringLiteral("sent"), 3, Qt::blue, Qt::blue, 2 } }, 0.7);
    doughnut.setValue(0, 4);
    ASSERT_EQ(doughnut.slices().size(), 1);
    EXPECT_EQ(doughnut.slices()[0].value, 4);
    EXPECT_TRUE(doughnut.toolTip().startsWith(QStringLiteral("Charts are unavailable")));
}

const char* const kAway = "CORVANE_CHART_MODULE_AWAY";

// A chart without its module says why it draws nothing, and neither it nor
// a doughnut fails.
TEST(ChartModule, WithoutTheModuleAChartSaysSoAndNothingFails)
{
    if (qEnvironmentVariableIsSet(kAway)) {
        checkWithoutTheModule(qEnvironmentVariable(kAway));
        return;
    }
    const testsupport::CopyRun run = testsupport::runCopyOfThisProgram(
        QStringLiteral("ChartModule.WithoutTheModuleAChartSaysSoAndNothingFails"), {},
        { { kAway, QStringLiteral("libcorvane_charts.so not found") } });
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// A module file cut short, as an install or an update written in part
// leaves it, is not loaded: the chart says so as without the module, and the
// program does not fault inside the dynamic loader.
TEST(ChartModule, ACutShortModuleIsUnavailableAndNothingFails)
{
    if (qEnvironmentVariableIsSet(kAway)) {
        checkWithoutTheModule(qEnvironmentVariable(kAway));
        return;
    }
    const QString name = QStringLiteral("libcorvane_charts.so");
    const QByteArray whole = testsupport::firstFileNamed(name, ModuleLoader::searchFolders());
    ASSERT_GT(whole.size(), 64 * 1024);
    // The header alone, the first page, half, all but the last byte.
    for (const qsizetype cut : { qsizetype(64), qsizetype(4096), whole.size() / 2, whole.size() - 1 }) {
        SCOPED_TRACE(cut);
        const testsupport::CopyRun run = testsupport::runCopyOfThisProgram(
            QStringLiteral("ChartModule.ACutShortModuleIsUnavailableAndNothingFails"),
            { { name, whole.left(cut) } }, { { kAway, name + QStringLiteral(" is incomplete or damaged") } });
        EXPECT_TRUE(run.passed) << run.output.toStdString();
    }
}

}
