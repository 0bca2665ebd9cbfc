// The phone's history pages of every family offscreen at 375 x 812: the
// quick-range, e-mail and delete dialogs in the phone's form, the phone's
// statistics card (its order, its tabs and what they choose), the A6 page's
// fixed texts and the battery pack's cell extremes.
#include "../../controllers/cloud_history/history_test_rows.h"
#include "phone_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_cell_group.h"
#include "platform/orientation.h"
#include "platform/phone_services.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/dialog_host.h"
#include "widgets/panel/mobile_save_dialog.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace history_mobile_dialogs_test
{

using testsupport::waitUntil;

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class PhoneHistoryTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
protected:
    template <class Page> std::unique_ptr<CloudHistoryMobilePage> make(const QString& id)
    {
        return std::make_unique<Page>(env.device(id));
    }

    // The phone page of the family of a device id.
    std::unique_ptr<CloudHistoryMobilePage> open(const QString& id)
    {
        const QString model = id.left(2);
        std::unique_ptr<CloudHistoryMobilePage> page;
        if (model == "D4")
            page = make<DCCollectCloudDataMobilePage>(id);
        else if (model == "D3")
            page = make<SingleVoltageCollectCloudDataMobilePage>(id);
        else if (model == "D7")
            page = make<MultiChannelDCCollectCloudDataMobilePage>(id);
        else if (model == "D8")
            page = make<BattCollectCloudDataMobilePage>(id);
        else if (model == "D9")
            page = make<D9CloudDataMobilePage>(id);
        else if (model == "A6")
            page = make<SinglePhaseACCollectCloudDataMobilePage>(id);
        else if (model == "A8")
            page = make<ThreePhaseACCollectCloudDataMobilePage>(id);
        else if (model == "A9")
            page = make<ThreePhaseACA9CloudDataMobilePage>(id);
        else if (model == "E5")
            page = make<TwoChannelTemperatureCloudDataMobilePage>(id);
        else if (model == "E6")
            page = make<TempHumidityCloudDataMobilePage>(id);
        else if (model == "H4")
            page = make<MultimeterNolcdCloudDataMobilePage>(id);
        else
            page = make<MultimeterColorscreenCloudDataMobilePage>(id);
        page->resize(375, 812);
        page->show();
        return page;
    }

    // The right edge of a widget inside its dialog.
    static int rightEdge(const QWidget* w, const QWidget* dialog)
    {
        return w->mapTo(dialog, QPoint(w->width(), 0)).x();
    }
};

const char* const kFamilies[] = { "D4A1000001", "D3A1000001", "D7A1000001", "D8A1000001", "D9A1000001",
    "A6A1000001", "A8A1000001", "A9A1000001", "E5A1000001", "E6A1000001", "H4A1000001", "H5A1000001" };

}

// Every family's quick-range dialog is as wide as the phone, its e-mail and
// delete dialogs nine tenths of it with every control on them, both 20 in
// from their edges; the e-mail dialog's title centred and its notes at 12;
// the delete dialog's question and countdown centred and larger than the
// desktop's.
TEST_F(PhoneHistoryTest, EveryFamilysDialogsTakeThePhonesWidth)
{
    const int tenths = int(375 * 0.9);
    for (const char* id : kFamilies) {
        SCOPED_TRACE(id);
        auto page = open(QString::fromLatin1(id));

        HistoryQuickRangeDialog* quick = page->showQuickDateTimeDialog();
        ASSERT_TRUE(quick);
        EXPECT_EQ(quick->width(), 375);
        quick->reject();

        // The interval help on the screen, its rules across it.
        page->queryCard()->intervalHelp()->click();
        auto* help = page->findChild<HistoryIntervalHelpDialog*>();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->width(), tenths);
        const auto* rules = help->findChild<QFrame*>(QStringLiteral("intervalRules"));
        ASSERT_TRUE(rules);
        EXPECT_LE(rightEdge(rules, help), help->width());
        EXPECT_GE(rules->width(), help->width() - 2 * 20);
        help->accept();
        delete help;

        // The date-time picker on the screen.
        page->queryCard()->startField()->click();
        auto* picker = page->findChild<HistoryDateTimePicker*>();
        ASSERT_TRUE(picker);
        EXPECT_LE(picker->width(), 375);
        picker->reject();
        delete picker;

        HistoryEmailDialog* email = page->showSendEmailDialog();
        ASSERT_TRUE(email);
        EXPECT_EQ(email->width(), tenths);
        EXPECT_LE(rightEdge(email->confirmButton(), email), email->width());
        const auto* close = email->findChild<QPushButton*>(QStringLiteral("emailClose"));
        ASSERT_TRUE(close);
        EXPECT_LE(rightEdge(close, email), email->width());
        // 20 in from its edges, the title centred between the icon and the
        // cross, the summary and the warning at 12.
        EXPECT_EQ(email->layout()->contentsMargins(), QMargins(20, 20, 20, 20));
        EXPECT_TRUE(email->title()->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(email->warning()->styleSheet().contains(QStringLiteral("font-size: 12px")));
        if (email->summary()->isVisibleTo(email))
            EXPECT_TRUE(email->summary()->styleSheet().contains(QStringLiteral("font-size: 12px")));
        email->reject();

        HistoryDeleteDialog* del = page->showDeleteDialog();
        ASSERT_TRUE(del);
        EXPECT_EQ(del->width(), tenths);
        EXPECT_EQ(del->layout()->contentsMargins(), QMargins(20, 20, 20, 20));
        // The title bold and centred between the icon and the cross.
        const auto* title = del->findChild<QLabel*>(QStringLiteral("deleteTitle"));
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(title->font().bold() || title->styleSheet().contains(QStringLiteral("bold")));
        const QLabel* question = nullptr;
        for (const QLabel* l : del->findChildren<QLabel*>())
            if (l->text() == del->model()->texts().question)
                question = l;
        const auto* countdown = del->findChild<QLabel*>(QStringLiteral("deleteCountdown"));
        ASSERT_TRUE(question && countdown);
        EXPECT_TRUE(question->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(countdown->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(question->styleSheet().contains(QStringLiteral("font-size: 17px")));
        EXPECT_TRUE(countdown->styleSheet().contains(QStringLiteral("font-size: 20px")));
        for (int s = del->remainingSeconds(); s > 0; --s)
            del->tick();
        ASSERT_TRUE(del->isReady());
        EXPECT_TRUE(countdown->styleSheet().contains(QStringLiteral("font-size: 18px")));
        EXPECT_LE(rightEdge(del->confirmButton(), del), del->width());
        del->reject();
    }
}

// Each of the phone history's dialogs stands centred in the 375 x 812 frame
// on a wider screen, within it, with its round corners where it has them;
// a tap beside it, on the dimmed page, closes it and changes nothing.
TEST_F(PhoneHistoryTest, EveryDialogStandsInTheFrameAndATapBesideItClosesIt)
{
    auto page = open(QStringLiteral("E6A1000001"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    DialogHost::setRoot(page.get());
    const QDateTime start = page->controller().startTime();
    const QDateTime end = page->controller().endTime();
    const struct {
        const char* name;
        std::function<QDialog*()> open;
        int radius;
    } dialogs[] = {
        { "quick ranges", [&] { return page->showQuickDateTimeDialog(); }, 16 },
        { "interval help",
            [&] {
                page->queryCard()->intervalHelp()->click();
                return page->findChild<HistoryIntervalHelpDialog*>();
            },
            16 },
        { "e-mail", [&] { return page->showSendEmailDialog(); }, 16 },
        { "delete", [&] { return page->showDeleteDialog(); }, 16 },
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        QPointer<QDialog> dialog = d.open();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible() && DialogHost::backdropOf(dialog); }));
        const QRect frame(page->mapToGlobal(QPoint(0, 0)), page->size());
        const QRect at = dialog->frameGeometry();
        EXPECT_TRUE(frame.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        EXPECT_LE(std::abs((at.left() - frame.left()) - (frame.right() - at.right())), 1) << "centred across";
        EXPECT_LE(std::abs((at.top() - frame.top()) - (frame.bottom() - at.bottom())), 1) << "centred down";
        EXPECT_EQ(DialogHost::cornerRadius(dialog), d.radius);
        // A tap on the page at the frame's top corner, as the window system gives it.
        QTest::mouseClick(page->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        EXPECT_EQ(page->controller().startTime(), start);
        EXPECT_EQ(page->controller().endTime(), end);
    }
    DialogHost::setRoot(nullptr);
}

// The query card's help link on the card, in both themes: the mark in the
// accent and the words in the text colour, both at 80 %, not darkened.
TEST_F(PhoneHistoryTest, TheHelpLinkIsInTheAccentAndTheTextColourAtEightyPercent)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        auto page = open(QStringLiteral("D4A1000001"));
        const QImage image = page->grab().toImage();
        const struct {
            const char* name;
            QColor colour;
        } parts[] = { { "historyIntervalHelpMark", ext.accentColor },
            { "historyIntervalHelpText", ext.textColor } };
        for (const auto& part : parts) {
            auto* label = page->findChild<QLabel*>(part.name);
            ASSERT_NE(label, nullptr) << part.name;
            QColor want = part.colour;
            want.setAlphaF(0.8f);
            want = composite(want, ext.cardBackgroundColor);
            const QColor drawn = testsupport::inkOf(
                image, QRect(label->mapTo(page.get(), QPoint(0, 0)), label->size()), ext.cardBackgroundColor);
            EXPECT_LE(testsupport::colourDistance(drawn, want), 6)
                << part.name << ": " << drawn.name().toStdString() << " for " << want.name().toStdString();
        }
    }
}

// The quick-range dialog takes its sizes adapted to the screen: on the
// design's 375 x 812 the entries' labels at 13 px, on a 414 x 896 phone
// at 14, the margins and gaps grown with them.
TEST_F(PhoneHistoryTest, TheQuickRangeDialogsSizesFollowTheScreen)
{
    struct Case {
        QSize screen;
        int entryPx, sideMargin, gap;
    } cases[] = { { QSize(375, 812), 13, 20, 8 }, { QSize(414, 896), 14, 22, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        ScreenUtil::setScreenSize(c.screen);
        auto page = open(QStringLiteral("D4A1000001"));
        HistoryQuickRangeDialog* quick = page->showQuickDateTimeDialog();
        ASSERT_TRUE(quick);
        QPushButton* entry = quick->entryButton(HistoryQuickRange::Today);
        ASSERT_TRUE(entry);
        entry->ensurePolished();
        EXPECT_EQ(entry->font().pixelSize(), c.entryPx);
        EXPECT_EQ(quick->layout()->contentsMargins().left(), c.sideMargin);
        QPushButton* next = quick->entryButton(HistoryQuickRange::ThisWeek);
        EXPECT_EQ(next->x() - entry->geometry().right() - 1, c.gap);
        quick->reject();
    }
    ScreenUtil::setScreenSize(QSize(375, 812));
}

// Every family that follows the template shows the phone's card in place of
// the desktop's: Min, Max, Avg, and tabs only where there is a choice.
TEST_F(PhoneHistoryTest, EveryTemplateFamilysCardOrdersMinMaxAvgUnderItsTabs)
{
    const struct {
        const char* id;
        QStringList tabs; // none: no tab shows
    } cases[] = {
        { "D4A1000001", { "voltage", "channel_current_ma", "channel_current_a" } },
        { "D3A1000001", {} },
        { "D9A1000001", { "measured_value", "converted_value" } },
        { "E5A1000001", { "temperature1", "temperature2" } },
        { "E6A1000001", { "temperature", "humidity" } },
        { "H4A1000001", {} },
        { "H5A1000001", {} },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        auto page = open(QString::fromLatin1(k.id));
        HistoryMobileStatistics* s = page->ownStatistics();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isVisibleTo(page.get()));
        EXPECT_FALSE(page->statisticsCard()->isVisibleTo(page.get()));
        EXPECT_EQ(s->headerTexts(), (QStringList { "Min", "Max", "Avg" }));
        EXPECT_EQ(s->rowCount(), 1);
        QStringList shown;
        for (int t = 0; t < s->tabCount(); ++t)
            if (s->tab(t)->isVisibleTo(page.get()))
                shown << s->tab(t)->text();
        QStringList expected;
        for (const QString& key : k.tabs)
            expected << tr_(key);
        EXPECT_EQ(shown, expected);
        EXPECT_LE(s->mapTo(page.get(), QPoint(s->width(), 0)).x(), 375);
    }
}

// The DC card's tabs choose the channel of its one table: its figures and
// their unit change, the checked tab follows.
TEST_F(PhoneHistoryTest, TheDcTabsShowTheSelectedChannelsTable)
{
    env.setRecords(QStringLiteral("D4A1000001"), 30, 60, kEnd);
    auto page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(query(*page));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(s);
    QStringList figures;
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        s->tab(tab)->click();
        EXPECT_EQ(page->controller().selectedChannel(), tab);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(s->tab(t)->isChecked(), t == tab);
        ASSERT_EQ(s->rowCount(), 1);
        const QStringList row = { s->cellText(0, 0), s->cellText(0, 1), s->cellText(0, 2) };
        EXPECT_TRUE(row[0].contains(QStringLiteral("\n2026-03-02 "))) << row[0].toStdString();
        EXPECT_FALSE(row[2].contains(QLatin1Char('\n'))); // the average has no time
        figures << row.join(QLatin1Char('|'));
    }
    figures.removeDuplicates();
    EXPECT_EQ(figures.size(), 3) << figures.join(QStringLiteral(" / ")).toStdString();
}

// E5: a tab per channel over the table of that channel alone; the chart
// keeps both channels, so the controller's choice stays.
TEST_F(PhoneHistoryTest, TheE5TabsChooseAChannelOfTheCardAlone)
{
    env.setRecords(QStringLiteral("E5A1000001"), 30, 60, kEnd);
    auto page = open(QStringLiteral("E5A1000001"));
    ASSERT_TRUE(query(*page));
    HistoryMobileStatistics* s = page->ownStatistics();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->tabCount(), 2);
    EXPECT_TRUE(s->tab(0)->isChecked());
    const HistoryStats first = page->controller().statistics(0);
    const HistoryStats second = page->controller().statistics(1);
    ASSERT_NE(first.min, second.min);
    // An empty first column, then the channel's figures, bare.
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_EQ(s->cellText(0, 0), QString());
    EXPECT_TRUE(s->cellText(0, 1).startsWith(first.min + QLatin1Char('\n')))
        << s->cellText(0, 1).toStdString();
    s->tab(1)->click();
    EXPECT_TRUE(s->tab(1)->isChecked());
    EXPECT_FALSE(s->tab(0)->isChecked());
    EXPECT_EQ(page->controller().selectedChannel(), 0);
    ASSERT_EQ(s->rowCount(), 1);
    EXPECT_TRUE(s->cellText(0, 1).startsWith(second.min + QLatin1Char('\n')))
        << s->cellText(0, 1).toStdString();
}

// A6: the stacked charts' tooltips name the time by the fixed word, and a
// failed share from the save dialog leads its error by the fixed words.
TEST_F(PhoneHistoryTest, TheA6TooltipAndFailedShareUseTheirFixedTexts)
{
    env.setRecords(QStringLiteral("A6A1000001"), 30, 60, kEnd);
    auto page = open(QStringLiteral("A6A1000001"));
    ASSERT_TRUE(query(*page));
    ASSERT_TRUE(page->chartStack());
    for (int i = 0; i < 3; ++i) {
        TimeSeriesChart* chart = page->chartStack()->chart(i);
        ASSERT_TRUE(chart) << i;
        EXPECT_EQ(chart->options().timeLead, QString::fromUtf8("时间: ")) << i;
    }

    PhoneServices::ShareSheet::setBackend([](const PhoneServices::ShareSheet::Request&) {
        return Result<PhoneServices::ShareSheet::Answer>::failure(QStringLiteral("no share target"));
    });
    QSignalSpy saved(page.get(), &CloudHistoryMobilePage::fileSaved);
    page->control(QStringLiteral("save_to_file"))->click();
    ASSERT_TRUE(saved.size() == 1 || saved.wait(10000));
    MobileSaveDialog* dialog = page->saveDialog();
    ASSERT_TRUE(dialog);
    QSignalSpy shared(dialog, &MobileSaveDialog::shareFinished);
    dialog->shareButton()->click();
    ASSERT_TRUE(shared.size() == 1 || shared.wait(5000));
    PhoneServices::ShareSheet::setBackend({});
    ASSERT_FALSE(env.toasts.texts().isEmpty());
    const QString toast = env.toasts.texts().last();
    EXPECT_TRUE(toast.startsWith(QString::fromUtf8("分享文件失败: "))) << toast.toStdString();
    EXPECT_TRUE(toast.contains(QStringLiteral("no share target"))) << toast.toStdString();
    QFile::remove(saved.first().at(0).toString());
}

// The pack's cell extremes on the phone: the cell's number, "串 ", the
// voltage at two decimals and "V" without a space; before any data 0.00V.
TEST(PhoneCellExtremes, TextTakesTwoDecimalsAndNoSpaceBeforeTheUnit)
{
    const struct {
        const char* cell;
        const char* voltage;
        const char* expected;
    } cases[] = {
        { "05", "3.281", "05串 3.28V" },
        { "13", "3.300", "13串 3.30V" },
        { "01", "3.285", "01串 3.29V" },
        { "0", "0", "0串 0.00V" },
        { "02", "--", "02串 0.00V" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyCellExtremeText(QString::fromLatin1(c.cell), QString::fromLatin1(c.voltage)),
            QString::fromUtf8(c.expected))
            << c.voltage;
}

// The pack's phone page shows its cell extremes in that form; a cell with
// no reading stays out of them.
TEST_F(PhoneHistoryTest, ThePacksStripShowsTheCellExtremesInThePhonesForm)
{
    env.setRecords(QStringLiteral("D8B1000001"), 30, 60, kEnd);
    auto page = open(QStringLiteral("D8B1000001"));
    auto* batt = static_cast<BattCollectCloudDataMobilePage*>(page.get());
    BattStatisticsMobileView* stats = batt->battStatistics();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->extremeText(false), QString::fromUtf8("0串 0.00V|") + HistoryStats::kNoTime);
    ASSERT_TRUE(query(*page));
    const QRegularExpression form(
        QString::fromUtf8("^\\d\\d串 \\d+\\.\\d\\dV\\|2026-03-02 \\d\\d:\\d\\d:\\d\\d$"));
    for (bool max : { false, true })
        EXPECT_TRUE(form.match(stats->extremeText(max)).hasMatch()) << stats->extremeText(max).toStdString();
}

}
