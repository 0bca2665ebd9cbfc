// The A9's phone panel at 375 × 812 against real peers: the charts' time
// axes and heights, and the 34-column list.
#include "three_phase_ac_a9_mobile_fixture.h"

#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>

namespace three_phase_ac_a9_mobile_charts_test
{

using namespace paneltest;
using namespace three_phase_ac_a9_mobile_fixture;

// The axis runs over the drawn entries, guarded against a clock ahead or a
// single entry (the phone's four charts alike).
TEST_F(A9MobilePanel, TheChartsTimeAxisFollowsItsEntriesAndNow)
{
    startPeers();
    struct Case {
        const char* what;
        QList<qint64> agoSecs; // negative: ahead of now
        // Seconds before now of the axis ends; none: now.
        std::optional<qint64> fromAgo, toAgo;
    };
    const QList<Case> cases {
        { "one entry 10 s ago: from a minute ago to it", { 10 }, 60, 10 },
        { "one entry 5 min ago: the last minute", { 300 }, 60, std::nullopt },
        { "the newest more than a day ahead: from the oldest to now", { 600, -90000 }, 600, std::nullopt },
        { "two in the past: from the oldest to the newest", { 120, 30 }, 120, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(a9Device());
        StepClock* clock = stepRedraws(*page);
        const QDateTime before = QDateTime::currentDateTime();
        for (qint64 ago : c.agoSecs)
            page->core()->acceptReading(
                std::make_shared<ThreePhaseACMeasurement>(kA9, before.addSecs(-ago), fields()));
        clock->fire();
        const QDateTime after = QDateTime::currentDateTime();
        const QList<TimeSeriesChart*>& charts = page->view()->chart()->charts();
        ASSERT_EQ(charts.size(), 4);
        for (TimeSeriesChart* chart : charts) {
            const auto within = [&](const QDateTime& t, const std::optional<qint64>& ago) {
                const qint64 back = ago.value_or(0);
                return t >= before.addSecs(-back).addMSecs(-1) && t <= after.addSecs(-back).addMSecs(1);
            };
            const bool entryEnd = c.toAgo && c.agoSecs.contains(*c.toAgo);
            EXPECT_TRUE(within(chart->axisMin(), c.fromAgo)) << chart->axisMin().toString().toStdString();
            if (entryEnd)
                EXPECT_EQ(chart->axisMax(), before.addSecs(-*c.toAgo));
            else
                EXPECT_TRUE(within(chart->axisMax(), c.toAgo)) << chart->axisMax().toString().toStdString();
        }
    }
}

// The area of four charts is 1100 high: each chart takes a quarter of
// what the control row leaves, its plot tall enough to read a line; the
// page scrolls to them.
TEST_F(A9MobilePanel, EachOfTheFourChartsIsReadable)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    for (int i = 0; i < 20; ++i)
        page->core()->acceptReading(std::make_shared<ThreePhaseACMeasurement>(
            kA9, QDateTime::currentDateTime().addSecs(i - 20), fields(2000 + i)));
    clock->fire();
    QCoreApplication::processEvents();
    QWidget* area = page->findChild<QWidget*>(QStringLiteral("mobileViewArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->height(), 1100);
    const QList<TimeSeriesChart*>& charts = page->view()->chart()->charts();
    ASSERT_EQ(charts.size(), 4);
    for (TimeSeriesChart* chart : charts) {
        EXPECT_GE(chart->height(), 200);
        EXPECT_GE(chart->plotArea().height(), 100) << chart->objectName().toStdString();
    }
}

// 250 readings: the newest 200, newest first, in 34 columns; the
// temperature of a phase without its sensor reads "--".
TEST_F(A9MobilePanel, TheListShowsTheNewestTwoHundredInThirtyFourColumns)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    for (int i = 0; i < 250; ++i)
        page->core()->acceptReading(std::make_shared<ThreePhaseACMeasurement>(
            kA9, QDateTime::currentDateTime().addSecs(i - 250), fields(2000 + i)));
    clock->fire();
    page->view()->selectView(1);
    ReadingTableModel* model = page->view()->list()->model();
    ASSERT_EQ(model->columnCount(), 34);
    ASSERT_EQ(model->rowCount(), 200);
    QStringList headers;
    for (int col = 0; col < 34; ++col)
        headers << model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers,
        QStringList({ "Time", "VA(V)", "VB(V)", "VC(V)", "IA(A)", "IB(A)", "IC(A)", "IN(A)", "PA(W)", "PB(W)",
            "PC(W)", "Ptotal(W)", "Qa(Var)", "Qb(Var)", "Qc(Var)", "Qtotal(Var)", "Freq(Hz)", "TempA(°C)",
            "TempB(°C)", "TempC(°C)", "PFa", "PFb", "PFc", "Ea(kWh)", "Eb(kWh)", "Ec(kWh)", "Etotal(kWh)",
            "Qa(kVarh)", "Qb(kVarh)", "Qc(kVarh)", "Qtotal(kVarh)", "Device ID", "Device Name", "Remarks" }));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "224.9");
    EXPECT_EQ(model->data(model->index(199, 1), Qt::DisplayRole).toString(), "205.0");
    EXPECT_EQ(model->data(model->index(0, 7), Qt::DisplayRole).toString(), "12.35");
    EXPECT_EQ(model->data(model->index(0, 18), Qt::DisplayRole).toString(), "--");
    EXPECT_EQ(model->data(model->index(0, 32), Qt::DisplayRole).toString(), "Plant A9");
    // Each column at least its width: the list is far wider than the phone
    // and scrolls sideways.
    QTableView* table = page->view()->list()->table();
    const PanelPlatformRules& rules = page->core()->rules();
    int width = 0;
    for (int col = 0; col < 34; ++col) {
        const QString key = model->columns()[col].key;
        EXPECT_GE(table->columnWidth(col), rules.listColumnWidths.value(key)) << key.toStdString();
        width += table->columnWidth(col);
    }
    EXPECT_GT(width, 8 * table->viewport()->width());
}

// Each column as wide as its own width and the 12 between columns, in each
// language: the time keeps its 100 and breaks onto two lines, which the row
// holds; a longer header alone widens its column.
TEST_F(A9MobilePanel, TheListsColumnsKeepTheirWidthsAndTheTimeTakesTwoLines)
{
    startPeers();
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        auto page = open(a9Device());
        StepClock* clock = stepRedraws(*page);
        page->view()->selectView(1);
        take(*page, fields(), clock);
        QCoreApplication::processEvents();
        ReadingTableModel* model = page->view()->list()->model();
        QTableView* table = page->view()->list()->table();
        QHeaderView* header = table->horizontalHeader();
        const PanelPlatformRules& rules = page->core()->rules();
        ASSERT_EQ(model->columnCount(), 34);
        for (int col = 0; col < 34; ++col) {
            const QString key = model->columns()[col].key;
            const int own = rules.listColumnWidths.value(key) + 12 + (col == 33 ? 12 : 0);
            EXPECT_EQ(
                header->sectionSize(col), std::max(own, header->sectionSizeHint(col) + (col == 33 ? 12 : 0)))
                << key.toStdString();
        }
        EXPECT_EQ(header->sectionSize(0), 112);
        const QFontMetrics cells(table->font());
        const QString time = model->data(model->index(0, 0), Qt::DisplayRole).toString();
        const QRect needed = cells.boundingRect(QRect(0, 0, 100, 1000), Qt::TextWordWrap, time);
        EXPECT_GE(needed.height(), 2 * cells.height() - 2) << "the time breaks";
        EXPECT_GE(table->rowHeight(0), needed.height() + 4);
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The header is made on the first drawing with rows and keeps that
// language after a switch, while a tapped row's labels follow the new one at
// once; handing the other settings back makes the header anew.
TEST_F(A9MobilePanel, TheListHeaderKeepsItsLanguageUntilTheOtherSettingsAreHandedBack)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    page->view()->selectView(1);
    take(*page, fields(), clock);
    ReadingTableModel* model = page->view()->list()->model();
    const auto header
        = [&](int col) { return model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(); };
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(header(0), "Time");
    EXPECT_EQ(header(33), "Remarks");
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    take(*page, fields(), clock);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(header(0), "Time");
    EXPECT_EQ(header(32), "Device Name");
    QTableView* table = page->view()->list()->table();
    tap(table->viewport(), table->visualRect(model->index(0, 3)).center());
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(tr_("device_name") + ":Plant A9")) << copied.toStdString();
    EXPECT_FALSE(copied.contains("Device Name")) << copied.toStdString();

    tap(page->view()->button(QStringLiteral("other_settings")));
    QPointer<MobileOtherSettingsPage> settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    QTest::keyClick(settings.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    page->view()->selectView(1);
    EXPECT_EQ(header(0), tr_("time"));
    EXPECT_EQ(header(0), QString::fromUtf8("时间"));
    EXPECT_EQ(header(32), tr_("device_name"));
}

// The A9's full screen on the phone: a bar 60 high, the file list and save
// at its left, the chart/list toggle in its middle, back to the newest and
// the exit at its right, in this order; the chart, then the list, take the
// whole height under it.
TEST_F(A9MobilePanel, TheFullScreenBarIsSixtyHighWithItsButtonsInOrderAndTheViewUnderIt)
{
    startPeers();
    auto page = open(a9Device());
    MobilePanelView* view = page->view();
    view->button("fullscreen")->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->isFullscreen());
    auto* bar = page->findChild<QWidget*>(QStringLiteral("mobileFullscreenBar"));
    ASSERT_NE(bar, nullptr);
    const auto box = [&](QWidget* w) { return QRect(w->mapTo(page.get(), QPoint(0, 0)), w->size()); };
    EXPECT_EQ(box(bar).height(), 60);
    const QStringList order { "file_list", "save_to_file", "waveform_chart", "list", "quick_to_top",
        "exit_fullscreen" };
    int left = -1;
    for (const QString& key : order) {
        SCOPED_TRACE(key.toStdString());
        QAbstractButton* b = view->button(key + "@full");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        EXPECT_GT(box(b).left(), left);
        EXPECT_TRUE(box(bar).contains(box(b)));
        left = box(b).left();
    }
    // The toggle stands in the bar's middle.
    const int toggleMiddle
        = (box(view->button("waveform_chart@full")).left() + box(view->button("list@full")).right()) / 2;
    EXPECT_NEAR(toggleMiddle, box(bar).center().x(), 8);
    for (const char* shown : { "waveform_chart", "list" }) {
        SCOPED_TRACE(shown);
        view->button(QString::fromLatin1(shown) + "@full")->click();
        QCoreApplication::processEvents();
        QWidget* body = std::string(shown) == "list" ? static_cast<QWidget*>(view->list())
                                                     : static_cast<QWidget*>(view->chart());
        ASSERT_TRUE(body->isVisible());
        EXPECT_GE(box(body).top(), box(bar).bottom());
        EXPECT_GE(box(body).height(), 812 - 60 - 2);
    }
    view->button("exit_fullscreen@full")->click();
    EXPECT_FALSE(view->isFullscreen());
}

} // namespace three_phase_ac_a9_mobile_charts_test
