// What a history page's dialogs and charts read without their widgets: the
// e-mail export's addresses and span line, the energy chart's columns, and
// the save and download verdicts against the service stand-in.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_email_model.h"
#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_export_flow.h"

#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace history_page_models_test
{

using testsupport::runTask;
using Outcome = HistoryExportResult::Outcome;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryPageModelsTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
};

}

// A kept address outside the contacts (id −1) comes first; a listed one is not
// repeated; picking an address prefers the listed contact over the kept one.
TEST(HistoryEmailModelTest, AddressesAndPicks)
{
    const QList<NotificationContact> contacts { { 11, "a@x.cn" }, { 12, "b@x.cn" } };
    using Kept = std::optional<NotificationContact>;
    struct Case {
        const char* name;
        Kept selected;
        QStringList addresses;
    };
    const Case cases[] = {
        { "nothing kept", std::nullopt, { "a@x.cn", "b@x.cn" } },
        { "a kept address of before", NotificationContact { -1, "old@x.cn" },
            { "old@x.cn", "a@x.cn", "b@x.cn" } },
        { "kept and listed", NotificationContact { -1, "b@x.cn" }, { "a@x.cn", "b@x.cn" } },
        { "a chosen contact", NotificationContact { 12, "b@x.cn" }, { "a@x.cn", "b@x.cn" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryEmailModel::addresses(contacts, c.selected), c.addresses) << c.name;

    const Kept kept = NotificationContact { -1, "b@x.cn" };
    EXPECT_EQ(HistoryEmailModel::pick("b@x.cn", contacts, kept), contacts[1]);
    EXPECT_EQ(HistoryEmailModel::pick("old@x.cn", contacts, NotificationContact { -1, "old@x.cn" }),
        (NotificationContact { -1, "old@x.cn" }));
    EXPECT_EQ(HistoryEmailModel::pick("none@x.cn", contacts, kept), std::nullopt);
}

// The span line: the total time with its export interval, or the time alone
// (a warning) when the range has no interval.
TEST_F(HistoryPageModelsTest, EmailSpanLineWithAndWithoutInterval)
{
    EXPECT_EQ(HistoryEmailModel::summaryOf("1 hour", "10s"),
        std::make_pair(
            tr_("query_total_time_interval").replace("@time", "1 hour").replace("@interval", "10s"), false));
    EXPECT_EQ(HistoryEmailModel::summaryOf("0 seconds", ""), std::make_pair(QString("0 seconds"), true));

    testsupport::HistoryEnv env;
    DCCollectCloudDataController c(env.device(QStringLiteral("D4A1000001")));
    c.setStartTime(kEnd.addSecs(-3600));
    c.setEndTime(kEnd);
    const HistoryEmailModel model(c);
    const QMap<QString, QString> r = c.getQueryTotalTimeAndInterval();
    EXPECT_EQ(model.summary(), HistoryEmailModel::summaryOf(r.value("time"), r.value("interval")));
    EXPECT_FALSE(model.summary().second);
    // The range's changes reach a watcher; a contact chosen too.
    int contacts = 0, ranges = 0;
    QObject context;
    model.watch(
        &context, [&] { ++contacts; }, [&] { ++ranges; });
    c.setEndTime(kEnd.addSecs(60));
    model.select(NotificationContact { -1, "me@x.cn" });
    EXPECT_GE(ranges, 1);
    EXPECT_GE(contacts, 1);
    EXPECT_EQ(model.selected(), (NotificationContact { -1, "me@x.cn" }));
}

// One column per entry: a negative energy stands at 0, a label by the query's
// rule, the day or the hour under it; a query of several series groups the
// shown ones, leaving out a hidden series and one an entry lacks.
TEST_F(HistoryPageModelsTest, EnergyColumnsPerEntryAndGroups)
{
    HistoryEnergyResult hourly;
    hourly.timeType = QStringLiteral("hourly");
    hourly.items = { { QDateTime(QDate(2026, 3, 5), QTime(13, 0)), -2, { 1.5, 12345.6 } },
        { QDateTime(QDate(2026, 3, 5), QTime(14, 0)), 2500, {} } };
    const HistoryEnergyQuery one;
    QList<EnergyChartColumn> columns = energyChartColumns(one, hourly);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0].value, 0);
    EXPECT_EQ(columns[0].label, "");
    EXPECT_EQ(columns[0].category, "13:00");
    EXPECT_TRUE(columns[0].values.isEmpty());
    EXPECT_EQ(columns[1].label, "2.50k");

    HistoryEnergyQuery whole;
    whole.wholeLabels = true;
    EXPECT_EQ(energyChartColumns(whole, hourly)[1].label, "2500");
    // The figure form: as a one-decimal table writes it, whole from 100.
    const struct {
        double v;
        const char* whole;
        const char* figure;
    } labels[] = { { 1.92, "2", "1.9" }, { 0.04, "0", "0.04" }, { 0.4, "0", "0.40" }, { 12.34, "12", "12.3" },
        { 99.94, "100", "99.9" }, { 123.4, "123", "123" }, { 0.001, "", "" } };
    for (const auto& l : labels) {
        EXPECT_EQ(whole.columnLabel(l.v), l.whole) << l.v;
        EXPECT_EQ(whole.columnLabel(l.v, HistoryEnergyQuery::LabelForm::Figure), l.figure) << l.v;
    }
    EXPECT_EQ(energyChartColumns(whole, hourly, {}, HistoryEnergyQuery::LabelForm::Figure)[1].label, "2500");

    HistoryEnergyResult daily = hourly;
    daily.timeType = QStringLiteral("daily");
    EXPECT_EQ(energyChartColumns(one, daily)[0].category, QString::fromUtf8("3月5日"));

    HistoryEnergyQuery three;
    three.series = { { "a", "a" }, { "b", "b" }, { "c", "c" } };
    columns = energyChartColumns(three, hourly);
    EXPECT_EQ(columns[0].values, (QList<double> { 0, 1.5, 12345.6 }));
    EXPECT_EQ(columns[0].labels, (QStringList { "", "1.50", QString::fromUtf8("1.2万") }));
    EXPECT_EQ(columns[1].values, (QList<double> { 2500 })); // the entry has no further series
    columns = energyChartColumns(three, hourly, { 1 });
    EXPECT_EQ(columns[0].values, (QList<double> { 0, 12345.6 }));
}

// Save: no rows is "no_data_to_save" without asking the controller; rows give
// the file in the device's folder. Download: a re-query that fails saves
// nothing and leaves the toast to the controller.
TEST_F(HistoryPageModelsTest, SaveAndDownloadVerdicts)
{
    testsupport::HistoryEnv env;
    const QString id = QStringLiteral("D3A1000001");
    env.setRecords(id, 20, 60, kEnd);
    SingleVoltageCollectCloudDataController c(env.device(id));
    c.setStartTime(kEnd.addSecs(-3600));
    c.setEndTime(kEnd);

    HistoryExportResult r = runTask(HistoryExportFlow::save(c));
    EXPECT_EQ(r.outcome, Outcome::NoData);
    EXPECT_EQ(r.toast, tr_("no_data_to_save"));
    EXPECT_TRUE(env.toasts.toasts.isEmpty());

    r = runTask(HistoryExportFlow::download(c));
    ASSERT_EQ(r.outcome, Outcome::Saved);
    EXPECT_TRUE(r.toast.isEmpty());
    EXPECT_TRUE(r.file.fileName().startsWith(id + QLatin1Char('_')));
    EXPECT_TRUE(r.file.exists());

    r = runTask(HistoryExportFlow::save(c));
    ASSERT_EQ(r.outcome, Outcome::Saved);
    QFile f(r.file.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 21);

    env.fake.service().addFault({ .path = "/v2/history/period", .code = 5, .times = 1 });
    env.toasts.toasts.clear();
    r = runTask(HistoryExportFlow::download(c));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.toast.isEmpty());
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
}

// The first row's figures of the stored data, after the info load.
TEST_F(HistoryPageModelsTest, StoredSummaryTexts)
{
    testsupport::HistoryEnv env;
    const QString id = QStringLiteral("D3A1000001");
    env.setRecords(id, 3 * 1440, 60, kEnd);
    SingleVoltageCollectCloudDataController c(env.device(id));
    runTask(c.loadCloudDataInfo());
    const HistoryStoredSummary s = HistoryExportFlow::summaryOf(c);
    EXPECT_EQ(s.storageTerm, tr_("storage_term_months").replace("@count", "6"));
    EXPECT_EQ(s.total, tr_("total_count") + "4320");
    EXPECT_EQ(s.period, tr_("time_range_colon") + c.storedPeriod());
    EXPECT_FALSE(c.storedPeriod().isEmpty());
}

}
