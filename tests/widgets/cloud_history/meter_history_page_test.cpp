// The multimeter and transmitter history pages against the service stand-in:
// a user picks the H5's resistance, queries, sees its overloads as "O.L" rows
// without points, the unit on the legend, the axis and the trackball, picks
// another function without it changing what is shown, downloads, mails and
// deletes; the D9's converted series; and each panel's cloud button.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/d9_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_colorscreen_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/multimeter_nolcd_cloud_data_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/elided_label.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

namespace meter_history_page_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kH5 = QStringLiteral("H5A1000001");
const QString kH4 = QStringLiteral("H4A1000001");
const QString kD9 = QStringLiteral("D9A1000001");

using ColourScreenPageTest
    = family_history_page_fixture::FamilyHistoryPageTest<MultimeterColorscreenCloudDataDesktopPage>;
using TransmitterPageTest = family_history_page_fixture::FamilyHistoryPageTest<D9CloudDataDesktopPage>;

void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QStringList column(QTableView* table, int col)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->model()->index(r, col).data().toString();
    return out;
}

}

TEST_F(ColourScreenPageTest, ResistanceWithOverloadsThenDownloadEmailAndDeletion)
{
    env.setRecords(kH5, 61, 60, kEnd);
    auto page = open(kH5);
    CloudHistoryController& c = page->controller();
    QComboBox* function = page->queryCard()->optionBox();
    ASSERT_TRUE(function);
    EXPECT_EQ(function->count(), 14);
    EXPECT_EQ(function->currentText(), "直流电压");
    QLabel* legend = page->waveformSection()->legend();
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->text(), "Measured Value (V)");

    // A pick queries nothing; the headers of an empty page follow it.
    pick(function, 7);
    EXPECT_EQ(c.queryOption(), 8);
    EXPECT_FALSE(env.fake.lastRequest("/v2/history/period"));
    EXPECT_EQ(legend->text(), "Measured Value (Ω/kΩ/MΩ)");

    ASSERT_TRUE(query(*page, kEnd));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"),
        std::optional<std::string>("8"));
    QTableView* table = page->listSection()->table();
    EXPECT_EQ(shownHeaders(table),
        (QStringList { "Time", "Measured Value(Ω/kΩ/MΩ)", "Device ID", "Device Name", "Remarks" }));
    const QStringList values = column(table, 1);
    ASSERT_EQ(values.size(), 61);
    const qsizetype overloads = values.count("O.L");
    EXPECT_GT(overloads, 0);
    for (const QString& v : values)
        EXPECT_TRUE(v == "O.L" || v.endsWith("Ω")) << v.toStdString();
    EXPECT_EQ(page->statisticsCard()->countText(),
        tr_("current_count").replace("@count", QString::number(61 - overloads)));
    EXPECT_TRUE(page->statisticsCard()->figure(0, 2).endsWith("kΩ"));

    TimeSeriesChart* chart = page->waveformSection()->chart();
    EXPECT_EQ(chart->pointCount(0), 61 - overloads);
    EXPECT_EQ(chart->valueAxisTitleText(), "两线电阻");
    const QStringList labels = chart->valueAxisLabels();
    ASSERT_GE(labels.size(), 2);
    for (const QString& l : labels)
        EXPECT_TRUE(l.contains("Ω")) << l.toStdString();
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    EXPECT_TRUE(chart->trackballText().startsWith("两线电阻: ")) << chart->trackballText().toStdString();
    EXPECT_TRUE(chart->trackballText().contains("Ω"));

    // Another function picked: what shows stays in the unit of its query.
    pick(function, 0);
    EXPECT_EQ(legend->text(), "Measured Value (Ω/kΩ/MΩ)");
    EXPECT_EQ(column(table, 1), values);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Measured Value(Ω/kΩ/MΩ)");
    EXPECT_TRUE(chart->valueAxisLabels().first().contains("Ω"));

    // Back on resistance: the download's query sends it, and its file names it.
    pick(function, 7);
    QSignalSpy saved(page.get(), &CloudHistoryDesktopPage::fileSaved);
    page->queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(15000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF时间,测量值(Ω/kΩ/MΩ),设备ID,设备名称,是否标记,标记内容\n"));
    EXPECT_EQ(text.count(",O.L,"), overloads);

    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
    HistoryEmailDialog* mail = page->showSendEmailDialog();
    ASSERT_TRUE(mail);
    pick(mail->selector(), 0);
    mail->confirmButton()->click();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return env.toasts.texts().contains(tr_("sent_to_email_check")); }));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("measured_fun"),
        std::optional<std::string>("8"));

    HistoryDeleteDialog* del = page->showDeleteDialog();
    ASSERT_TRUE(del);
    for (int i = 0; i < 5; ++i)
        del->tick();
    del->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->listSection()->showsNoData(); }));
    EXPECT_TRUE(page->waveformSection()->showsNoData());
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "0"));
}

// The statistics card's header as laid out at 1200: the title bold at 16 at
// the left, the count on its line at the right; three equal cards 16 apart.
TEST_F(ColourScreenPageTest, TheStatisticsHeaderTitlesAt16WithTheCountAtItsRight)
{
    env.setRecords(kH5, 61, 60, kEnd);
    auto page = open(kH5);
    ASSERT_TRUE(query(*page, kEnd));
    QCoreApplication::processEvents();
    HistoryStatisticsCard* card = page->statisticsCard();
    auto* title = card->findChild<QLabel*>(QStringLiteral("historyStatisticsTitle"));
    auto* count = card->findChild<QLabel*>(QStringLiteral("historyCount"));
    ASSERT_TRUE(title && count);
    EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 16);
    EXPECT_TRUE(title->font().bold());
    const QRect t(title->mapTo(card, QPoint()), title->size());
    const QRect n(count->mapTo(card, QPoint()), count->size());
    EXPECT_LT(std::abs(t.center().y() - n.center().y()), 3);
    EXPECT_EQ(card->width() - 1 - n.right(), 16);
    EXPECT_EQ(t.left(), 16);
    const QList<QFrame*> cards = card->findChildren<QFrame*>(QStringLiteral("historyLargeCard"));
    ASSERT_EQ(cards.size(), 3);
    QList<int> lefts;
    for (QFrame* f : cards)
        lefts << f->mapTo(card, QPoint()).x();
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts[1] - (lefts[0] + cards.first()->width()), 16);
}

// The measuring function's box on either multimeter's page, in both themes:
// inside its one border, over its straight edge above the mark, nothing but
// the box's own background (no frame of the style's open button drawn there).
TEST_F(ColourScreenPageTest, TheFunctionBoxDrawsOneBorderRoundItsBackground)
{
    for (const bool dark : { false, true })
        for (const QString& id : { kH5, kH4 }) {
            SCOPED_TRACE(qPrintable(id + (dark ? " dark" : " light")));
            testsupport::ThemedLook theme(dark);
            std::unique_ptr<CloudHistoryDesktopPage> page;
            if (id == kH5)
                page = open(id);
            else {
                page = std::make_unique<MultimeterNolcdCloudDataDesktopPage>(env.device(id));
                page->resize(1200, 800);
                page->show();
            }
            QCoreApplication::processEvents();
            QComboBox* box = page->queryCard()->optionBox();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->height(), 32);
            const QImage shot = box->grab().toImage();
            const QColor inside = AppThemeExtension::current().cardBackgroundColor;
            // The row 6 px down (under the 6 px corner), from 2 px inside the
            // right edge to the box's middle.
            QStringList off;
            for (int x = shot.width() - 3; x > shot.width() / 2; --x)
                if (!testsupport::alike(shot.pixelColor(x, 6), inside))
                    off << QStringLiteral("%1: %2")
                               .arg(shot.width() - 1 - x)
                               .arg(shot.pixelColor(x, 6).name());
            EXPECT_TRUE(off.isEmpty()) << off.join(QStringLiteral(", ")).toStdString();
        }
}

// The mini cards' times at the smallest window: the H4's go on in a second
// line, whole; the H5's keep to one line, cut with an ellipsis.
TEST_F(ColourScreenPageTest, TheH4CardsTimesWrapWhereTheH5sAreCut)
{
    for (const QString& id : { kH4, kH5 }) {
        SCOPED_TRACE(qPrintable(id));
        env.setRecords(id, 61, 60, kEnd);
        std::unique_ptr<CloudHistoryDesktopPage> page;
        if (id == kH5)
            page = open(id);
        else
            page = std::make_unique<MultimeterNolcdCloudDataDesktopPage>(env.device(id));
        page->resize(800, 800);
        page->show();
        ASSERT_TRUE(query(*page, kEnd));
        QCoreApplication::processEvents();
        QStringList times;
        for (auto* time : page->statisticsCard()->findChildren<ElidedLabel*>()) {
            if (time->fullText().isEmpty())
                continue;
            times << time->fullText();
            const QString shown = time->text();
            if (id == kH4) {
                // The date on its line, the clock under it.
                EXPECT_EQ(shown, QString(time->fullText()).replace(QLatin1Char(' '), QLatin1Char('\n')));
                EXPECT_GE(time->height(), time->sizeHint().height()) << shown.toStdString();
            } else {
                EXPECT_FALSE(shown.contains(QLatin1Char('\n'))) << shown.toStdString();
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            }
        }
        EXPECT_EQ(times.size(), 2);
        // The three figures level, the average's too.
        QList<int> tops;
        for (auto* card : page->statisticsCard()->findChildren<QFrame*>(QStringLiteral("historyLargeCard")))
            for (auto* label : card->findChildren<QLabel*>())
                if (label->text() == page->statisticsCard()->figure(0, 1))
                    tops << label->mapTo(page.get(), QPoint()).y();
                else if (label->text() == page->statisticsCard()->figure(0, 0))
                    tops << label->mapTo(page.get(), QPoint()).y();
        ASSERT_EQ(tops.size(), 2);
        EXPECT_EQ(tops[0], tops[1]);
    }
}

TEST_F(TransmitterPageTest, MeasuredThenConvertedSeries)
{
    env.setRecords(kD9, 61, 60, kEnd);
    auto page = open(kD9);
    EXPECT_FALSE(page->queryCard()->optionBox());
    ASSERT_TRUE(query(*page, kEnd));
    EXPECT_FALSE(env.fake.lastRequest("/v2/history/period")->queryValue("measured_fun"));
    QTableView* table = page->listSection()->table();
    EXPECT_EQ(shownHeaders(table),
        (QStringList { "Time", "Measured Value", "Converted Value", "Device ID", "Device Name", "Remarks" }));
    // The stand-in's transmitter measures its one channel, milliamperes
    // converted to kPa: every record converts.
    EXPECT_EQ(column(table, 2).count("--"), 0);
    TimeSeriesChart* chart = page->waveformSection()->chart();
    EXPECT_EQ(chart->pointCount(0), 61);
    EXPECT_TRUE(chart->valueAxisLabels().isEmpty());
    // The statistics as bare numbers (the measured series mixes volts and
    // milliamperes), none cut, also at the smallest window.
    for (int which = 0; which < 3; ++which) {
        for (int series : { 0, 1 }) {
            const QString figure = page->statisticsCard()->figure(series, which);
            bool number = false;
            figure.toDouble(&number);
            EXPECT_TRUE(number) << figure.toStdString();
        }
    }
    for (const int width : { 1200, 800 }) {
        page->resize(width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(family_history_page_fixture::cutTexts(page->statisticsCard()), QStringList {}) << width;
    }

    page->waveformSection()->channelToggle()->button(1)->click();
    EXPECT_EQ(page->controller().selectedChannel(), 1);
    EXPECT_EQ(chart->pointCount(0), 61);
    EXPECT_EQ(chart->valueAxisTitleText(), "转换值");
    chart->showTrackballAt(chart->width() / 2.0);
    ASSERT_TRUE(chart->trackballVisible());
    // The converted value with its records' two decimals.
    const QString tip = chart->trackballText();
    const QString value = tip.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1);
    EXPECT_EQ(value.indexOf(QLatin1Char('.')), value.size() - 3) << tip.toStdString();
    const QString max = page->statisticsCard()->figure(1, 2).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(max.indexOf(QLatin1Char('.')), max.size() - 3) << max.toStdString();
}

// Each panel's cloud button opens its family's history page.
TEST_F(ColourScreenPageTest, EachPanelsCloudButtonOpensItsHistory)
{
    struct Case {
        const PanelFamily& family;
        QString id;
        const char* page;
    };
    const std::vector<Case> cases {
        { Multimeter::family(Multimeter::Model::NoLcd), kH4, "MultimeterNolcdCloudDataDesktopPage" },
        { Multimeter::family(Multimeter::Model::ColourScreen), kH5,
            "MultimeterColorscreenCloudDataDesktopPage" },
        { D9Transmitter::family(), kD9, "D9CloudDataDesktopPage" },
    };
    for (const Case& k : cases) {
        MeasuringPanelView panel(k.family, env.device(k.id), nullptr, PageServices::fromRegistry());
        panel.resize(1200, 800);
        panel.show();
        // The colour screen's own frame carries its cloud button.
        QPushButton* cloud = panel.topBar() ? panel.topBar()->cloudDataButton()
                                            : panel.findChild<QPushButton*>(QStringLiteral("cloudData"));
        ASSERT_TRUE(cloud) << k.page;
        cloud->click();
        QWidget* page = panel.currentSubPage();
        ASSERT_TRUE(page) << k.page;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(k.page));
        EXPECT_TRUE(qobject_cast<CloudHistoryDesktopPage*>(page)) << k.page;
    }
}

// The transmitter's table as shown, in three languages and both widths: its
// columns at their fixed widths and the spaces beside them (the remarks the
// rest of at least 750), the headings whole, wider ones on second lines.
TEST_F(TransmitterPageTest, TheTableKeepsItsFixedColumnsAndItsHeadingsWhole)
{
    env.setRecords(kD9, 61, 60, kEnd);
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(testing::Message() << locale << " " << width);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            auto page = open(kD9);
            page->resize(width, 800);
            ASSERT_TRUE(query(*page, kEnd));
            QCoreApplication::processEvents();
            QTableView* table = page->listSection()->table();
            QList<int> widths;
            for (int c = 0; c + 1 < table->model()->columnCount(); ++c)
                widths << table->columnWidth(c);
            EXPECT_EQ(widths, (QList<int> { 160 + 12, 100 + 12, 100 + 12, 110 + 12, 130 + 12 }));
            EXPECT_GE(table->horizontalHeader()->length(), 750);
            if (table->viewport()->width() < 750)
                EXPECT_EQ(table->horizontalHeader()->length(), 750);
            const QStringList cut = family_history_page_fixture::cutTableTexts(table);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
        }
}

// The record table's heading row is the accent at 5 % over the record card,
// in both themes.
TEST_F(TransmitterPageTest, TheTablesHeadingRowIsTheAccentAtFivePercentOverTheCard)
{
    env.setRecords(kD9, 61, 60, kEnd);
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        auto page = open(kD9);
        ASSERT_TRUE(query(*page, kEnd));
        QCoreApplication::processEvents();
        QHeaderView* head = page->listSection()->table()->horizontalHeader();
        const QImage shot = page->grab().toImage();
        const QColor drawn = shot.pixelColor(head->mapTo(page.get(), QPoint(3, 3)));
        const AppThemeExtension& ext = AppThemeExtension::current();
        const QColor card = ext.cardBackgroundColor;
        const auto mix = [](int over, int under) { return int(std::lround(0.05 * over + 0.95 * under)); };
        const QColor wanted(mix(ext.accentColor.red(), card.red()),
            mix(ext.accentColor.green(), card.green()), mix(ext.accentColor.blue(), card.blue()));
        EXPECT_TRUE(testsupport::alike(drawn, wanted))
            << qPrintable(drawn.name()) << " for " << qPrintable(wanted.name());
    }
}

}
