// The desktop history pages' statistics figures as the window shows them: each
// with its unit, on one line, at the window's smallest size as at its own.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"
#include "widgets/cloud_history/cloud_history_desktop_page.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace history_statistics_figures_test
{

namespace
{

const QString kDc = QStringLiteral("D4A1000001");
const QString kSv = QStringLiteral("D3A1000001");
// Serves both as the end handed to setRecords and as the end of the queried range, so the query
// meets the stored records whatever the clock says.
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

// Each test stores records in env, opens a page for the same device id and queries it through the
// page's own button, so the figures come from a real answer.
class StatisticsFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // The page must be shown, since isVisible() is false for a label whose window is hidden. The
    // 1200 x 800 is only the starting size.
    template <class Page> std::unique_ptr<Page> open(const DeviceModel& device)
    {
        auto page = std::make_unique<Page>(device);
        page->resize(1200, 800);
        page->show();
        return page;
    }

    // Queries [start, end] through the card's button and waits for the answer.
    static bool query(CloudHistoryDesktopPage& page, const QDateTime& start, const QDateTime& end)
    {
        page.controller().setStartTime(start);
        page.controller().setEndTime(end);
        // Built after the times are set, so only later changes count. wait() needs an emission
        // while it runs and gives false after 10 s without one.
        QSignalSpy done(&page.controller(), &CloudHistoryController::dataVersionChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return done.wait(10000);
    }

    // Outlives the pages, which are locals of the test body.
    testsupport::HistoryEnv env;
};

}

// Every figure of the statistics reads with its unit on one line, in the
// window's smallest size as in its own: the DC's channel rows and the single
// voltage's large figures alike.
TEST_F(StatisticsFiguresTest, EveryStatisticsFigureKeepsItsUnitOnItsLine)
{
    env.setRecords(kDc, 120, 60, kEnd);
    env.setRecords(kSv, 120, 60, kEnd);
    // The position in units is the series index passed to figure(), so the DC page has 3 x 3 = 9
    // figures checked and the single voltage page 3.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CloudHistoryDesktopPage>()> open;
        QStringList units; // by series
    } pages[] = {
        { "DC",
            [&] {
                return std::unique_ptr<CloudHistoryDesktopPage>(
                    open<DCCollectCloudDataDesktopPage>(env.device(kDc)));
            },
            { " V", " mA", " A" } },
        { "single voltage",
            [&] {
                return std::unique_ptr<CloudHistoryDesktopPage>(
                    open<SingleVoltageCollectCloudDataDesktopPage>(env.device(kSv)));
            },
            { " V" } },
    };
    for (const auto& p : pages)
        for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
            SCOPED_TRACE(testing::Message() << p.name << " at " << size.width() << " x " << size.height());
            auto page = p.open();
            page->resize(size);
            ASSERT_TRUE(query(*page, kEnd.addSecs(-1800), kEnd));
            // Lets the layout work posted by the new texts and size run before any width is read.
            QCoreApplication::processEvents();
            const HistoryStatisticsCard* card = page->statisticsCard();
            for (int s = 0; s < p.units.size(); ++s)
                for (int which = 0; which < 3; ++which) {
                    const QString figure = card->figure(s, which);
                    // The leading space is part of the check: a figure ending in " mA" does not
                    // pass for " A".
                    EXPECT_TRUE(figure.endsWith(p.units[s])) << figure.toStdString();
                    const QLabel* shown = nullptr;
                    // Line breaks are compared as spaces, so a label reading "1.00\nV" is still
                    // found and then fails the check below with its own message.
                    for (const QLabel* l : card->findChildren<QLabel*>())
                        if (l->isVisible()
                            && l->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == figure)
                            shown = l;
                    ASSERT_TRUE(shown) << figure.toStdString();
                    EXPECT_FALSE(shown->text().contains(QLatin1Char('\n')))
                        << "the unit on a line of its own";
                    // Automatic word wrap puts no line break into text(), so only the width
                    // reveals it.
                    EXPECT_LE(
                        shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width())
                        << figure.toStdString() << " cut or broken at " << shown->width();
                    // Keeps a figure from passing the width check by shrinking its font;
                    // pixelSize() is -1 for a font set in points, which fails too.
                    EXPECT_GE(shown->font().pixelSize(), 10);
                }
        }
}

}
