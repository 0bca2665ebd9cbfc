// The temperature collectors' history pages against the service stand-in:
// E6's two tabs, each with its unit on the axis, the tooltip and the figures;
// E5's two channels in one chart under the section's legend, their tooltip
// and marks by their own series, and the axis on multiples of 8; then a user's
// road from each panel through a query, a download, an e-mail and a deletion.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/app_look.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/temp_humidity_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/two_channel_temperature_cloud_data_desktop_page.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace temperature_history_page_test
{

namespace
{

using Json = nlohmann::json;

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kE6 = QStringLiteral("E6A1000001");
const QString kE5 = QStringLiteral("E5A1000001");

using TempHumidityPageTest
    = family_history_page_fixture::FamilyHistoryPageTest<TempHumidityCloudDataDesktopPage>;
using TwoChannelPageTest
    = family_history_page_fixture::FamilyHistoryPageTest<TwoChannelTemperatureCloudDataDesktopPage>;

// A period answer of E5 readings (℃) at one a minute before kEnd, newest
// first; NaN stands for an unplugged probe, a text marks the reading.
Json e5Answer(const std::vector<std::tuple<double, double, Json>>& readings)
{
    Json values = Json::array();
    for (size_t i = 0; i < readings.size(); ++i) {
        const auto& [t1, t2, sign] = readings[i];
        const auto raw
            = [](double v) { return std::isnan(v) ? Json(3000000000LL) : Json(std::llround(v * 1000)); };
        values.push_back(
            Json::array({ kEnd.addSecs(-60 * qint64(i)).toString("yyyy-MM-dd HH:mm:ss").toStdString(),
                raw(t1), raw(t2), sign }));
    }
    return { { "code", 0 },
        { "data",
            Json::array({ { { "Series",
                Json::array({ { { "columns", { "time", "temp1_value", "temp2_value", "sign" } },
                    { "values", values } } }) } } }) } };
}

// The road every family's page takes after its query: a download of the
// card's range, an e-mail to the first contact, a deletion after the countdown.
template <class Page>
void downloadEmailAndDelete(
    Page& page, testsupport::HistoryEnv& env, int rows, const QString& sentText, const char* firstCells)
{
    CloudHistoryController& c = page.controller();
    QSignalSpy saved(&page, &CloudHistoryDesktopPage::fileSaved);
    page.queryCard()->button(QStringLiteral("download_file"))->click();
    ASSERT_TRUE(saved.wait(15000));
    QFile file(saved.first().first().toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QList<QByteArray> lines = text.mid(3).split('\n');
    ASSERT_EQ(lines.size(), 1 + rows + 1);
    EXPECT_EQ(lines[0].count(',') + 1, 7);
    EXPECT_TRUE(lines[1].startsWith(firstCells)) << lines[1].toStdString();
    EXPECT_TRUE(text.contains(',' + tr_("disconnected").toUtf8() + ','));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !c.contacts().isEmpty(); }));
    HistoryEmailDialog* mail = page.showSendEmailDialog();
    ASSERT_TRUE(mail);
    mail->selector()->setCurrentIndex(0);
    emit mail->selector()->activated(0);
    mail->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return env.toasts.texts().contains(sentText); }));
    EXPECT_EQ(env.fake.lastRequest("/v2/history/email")->queryValue("DeviceId"),
        c.deviceModel().deviceId.toStdString());

    HistoryDeleteDialog* del = page.showDeleteDialog();
    ASSERT_TRUE(del);
    for (int i = 0; i < 5; ++i)
        del->tick();
    del->confirmButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.listSection()->showsNoData(); }));
    EXPECT_TRUE(env.fake.lastRequest("/history/delete"));
    EXPECT_TRUE(page.waveformSection()->showsNoData());
    EXPECT_EQ(page.statisticsCard()->countText(), tr_("current_count").replace("@count", "0"));
}

}

// Each tab: its series in its colour, the axis titled by its name with the
// unit on every label, the tooltip in its unit with a border of its colour,
// the figures of that quantity with the unit; the table one decimal or
// "disconnected".
TEST_F(TempHumidityPageTest, EachTabItsSeriesUnitAndColourAndTheTableDisconnected)
{
    env.setRecords(kE6, 61, 60, kEnd);
    auto page = open(kE6);
    EXPECT_EQ(page->objectName(), "TempHumidityCloudDataDesktopPage");
    QButtonGroup* tabs = page->waveformSection()->channelToggle();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->buttons().size(), 2);
    ASSERT_TRUE(query(*page, kEnd));
    CloudHistoryController& c = page->controller();
    ASSERT_EQ(c.dataList().size(), 61u);
    const struct {
        int tab;
        const char* key;
        const char* unit;
        QColor colour;
        const char* axisFormat;
    } cases[] = { { 0, "temperature", " ℃", QColor(0xFFF44336), "%.1f ℃" },
        { 1, "humidity", " %RH", QColor(0xFF2196F3), "%.1f %%RH" } };
    for (const auto& k : cases) {
        tabs->button(k.tab)->click();
        TimeSeriesChart* chart = page->waveformSection()->chart();
        ASSERT_EQ(chart->seriesCount(), 1);
        EXPECT_EQ(chart->pointCount(0), c.points(k.tab).size());
        EXPECT_EQ(chart->options().valueTitle, tr_(k.key));
        EXPECT_EQ(chart->options().valueLabelFormat, QString::fromUtf8(k.axisFormat));
        EXPECT_EQ(chart->options().tooltipBorder, k.colour);
        chart->showTrackballAt(chart->width() / 2.0);
        const QStringList lines = chart->trackballText().split('\n');
        ASSERT_EQ(lines.size(), 2) << chart->trackballText().toStdString();
        EXPECT_TRUE(lines[0].startsWith(tr_(k.key) + ": "));
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(k.unit))) << lines[0].toStdString();
        const HistoryStats st = c.statistics(k.tab);
        EXPECT_EQ(page->statisticsCard()->figure(0, 1), st.average + QString::fromUtf8(k.unit));
        EXPECT_EQ(page->statisticsCard()->subText(0, 2), st.maxTime);
        EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", c.statCount()));
    }
    // Both series counted: fewer than twice the rows, as some readings are odd.
    EXPECT_LT(c.statCount().toInt(), 122);
    EXPECT_GT(c.statCount().toInt(), 61);

    QTableView* table = page->listSection()->table();
    EXPECT_EQ(shownHeaders(table),
        (QStringList { tr_("time"), tr_("temperature"), tr_("humidity"), tr_("device_id"), tr_("device_name"),
            tr_("remarks") }));
    int disconnected = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        for (int col : { 1, 2 }) {
            const QString cell = table->model()->index(r, col).data().toString();
            if (cell == tr_("disconnected"))
                ++disconnected;
            else
                EXPECT_TRUE(cell.endsWith(col == 1 ? " ℃" : " %RH")) << cell.toStdString();
        }
    EXPECT_EQ(disconnected, 122 - c.statCount().toInt());
}

// The three figure cards as laid out at 1200: equally wide, each its label
// at 14 in the text colour at 70 % as it is, 8 above its figure at 24.
TEST_F(TempHumidityPageTest, TheFigureCardsLabelAt14InTheTextColourAt70Over8ToTheirFigure)
{
    env.setRecords(kE6, 61, 60, kEnd);
    auto page = open(kE6);
    ASSERT_TRUE(query(*page, kEnd));
    const CloudHistoryController& c = page->controller();
    QCoreApplication::processEvents();
    const QList<QFrame*> cards
        = page->statisticsCard()->findChildren<QFrame*>(QStringLiteral("historyLargeCard"));
    ASSERT_EQ(cards.size(), 3);
    QColor dim = AppThemeExtension::current().textColor;
    dim.setAlphaF(0.7f);
    for (QFrame* card : cards) {
        // Equal shares of the row, to the pixel its width leaves over three.
        EXPECT_LE(std::abs(card->width() - cards.first()->width()), 1);
        auto* label = card->findChild<QLabel*>(QStringLiteral("historyLargeCardLabel"));
        ASSERT_TRUE(label);
        label->ensurePolished();
        EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 14) << label->text().toStdString();
        EXPECT_EQ(label->palette().color(label->foregroundRole()).rgba(), dim.rgba())
            << label->text().toStdString();
        QLabel* figure = nullptr;
        for (QLabel* l : card->findChildren<QLabel*>())
            if (l != label && l->y() > label->y() && (!figure || l->y() < figure->y()))
                figure = l;
        ASSERT_TRUE(figure);
        EXPECT_EQ(QFontInfo(figure->font()).pixelSize(), 24);
        EXPECT_EQ(figure->y() - (label->y() + label->height()), 8) << label->text().toStdString();
    }
    // At 800 the cards stay equally wide and each time keeps to one line.
    page->resize(800, 800);
    QCoreApplication::processEvents();
    for (QFrame* card : cards) {
        EXPECT_NEAR(card->width(), cards.first()->width(), 1);
        for (QLabel* l : card->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("2026")) || l->text().contains(QChar(0x2026))) {
                EXPECT_FALSE(l->text().contains(QLatin1Char('\n'))) << l->text().toStdString();
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                    << l->text().toStdString();
            }
    }
    EXPECT_EQ(page->statisticsCard()->subText(0, 0), c.statistics(0).minTime);
}

// Both channels in one chart named by the section's legend; the tooltip and
// the marks go by each channel's own series, also when channel 1 has no
// reading at all.
TEST_F(TwoChannelPageTest, BothChannelsUnderTheLegendTooltipAndMarksByTheirOwnSeries)
{
    auto page = open(kE5);
    EXPECT_EQ(page->waveformSection()->channelToggle(), nullptr);
    QStringList legend;
    for (QLabel* l : page->waveformSection()->findChildren<QLabel*>())
        legend << l->text();
    EXPECT_TRUE(legend.contains(tr_("temperature1")));
    EXPECT_TRUE(legend.contains(tr_("temperature2")));
    // The header's legend: an 8 px dot, 6, the name at 12, 16, the next dot.
    const QWidget* header
        = page->waveformSection()->findChild<QWidget*>(QStringLiteral("historyWaveformHeader"));
    ASSERT_TRUE(header);
    QList<const QWidget*> entries;
    for (const QWidget* w : header->findChildren<QWidget*>())
        if (w->isVisible())
            entries << w;
    std::sort(
        entries.begin(), entries.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    ASSERT_EQ(entries.size(), 5); // the title, then a dot and a name each
    const QStringList names { tr_("temperature1"), tr_("temperature2") };
    for (int k = 0; k < 2; ++k) {
        const QWidget* dot = entries[1 + 2 * k];
        const auto* name = qobject_cast<const QLabel*>(entries[2 + 2 * k]);
        ASSERT_TRUE(name);
        EXPECT_EQ(dot->size(), QSize(8, 8));
        EXPECT_EQ(name->text(), names[k]);
        EXPECT_EQ(QFontInfo(name->font()).pixelSize(), 12);
        EXPECT_EQ(name->x() - dot->geometry().right() - 1, 6) << k;
        if (k == 1)
            EXPECT_EQ(dot->x() - entries[2]->geometry().right() - 1, 16);
    }

    const double nan = std::nan("");
    env.replyOnce("/v2/history/period",
        e5Answer(
            { { 21.3, 20.0, "" }, { nan, 24.5, nullptr }, { 27.9, 22.0, "x" }, { 25.0, 23.0, nullptr } }));
    ASSERT_TRUE(query(*page, kEnd));
    TimeSeriesChart* chart = page->waveformSection()->chart();
    ASSERT_EQ(chart->seriesCount(), 2);
    EXPECT_EQ(chart->seriesName(0), tr_("temperature1"));
    EXPECT_EQ(chart->seriesName(1), tr_("temperature2"));
    EXPECT_EQ(chart->pointCount(0), 3);
    EXPECT_EQ(chart->pointCount(1), 4);
    EXPECT_FALSE(chart->options().legend); // the section's header is the legend
    EXPECT_TRUE(chart->options().valueTitle.isEmpty());
    EXPECT_EQ(chart->markedPointCount(), 4);
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "7"));
    // The figures are the controller's texts as they stand, without a unit.
    EXPECT_EQ(page->statisticsCard()->figure(0, 2), QStringLiteral("27.9"));
    EXPECT_EQ(page->statisticsCard()->figure(1, 2), QStringLiteral("24.5"));
    chart->showTrackballAt(chart->width() / 2.0);
    QStringList lines = chart->trackballText().split('\n');
    ASSERT_EQ(lines.size(), 3) << chart->trackballText().toStdString();
    EXPECT_TRUE(lines[0].startsWith(tr_("time") + ": "));
    EXPECT_TRUE(lines[1].startsWith(tr_("temperature1") + ": "));
    EXPECT_TRUE(lines[2].startsWith(tr_("temperature2") + ": "));
    EXPECT_TRUE(lines[2].endsWith(" ℃")) << lines[2].toStdString();

    // Channel 1 unplugged throughout: channel 2 keeps its name, its line and
    // its marks.
    env.replyOnce(
        "/v2/history/period", e5Answer({ { nan, 20.0, "" }, { nan, 21.0, nullptr }, { nan, 22.0, "x" } }));
    ASSERT_TRUE(query(*page, kEnd));
    ASSERT_EQ(chart->seriesCount(), 1);
    EXPECT_EQ(chart->seriesName(0), tr_("temperature2"));
    EXPECT_EQ(chart->pointCount(0), 3);
    EXPECT_EQ(chart->markedPointCount(), 2);
    chart->showTrackballAt(chart->width() / 2.0);
    lines = chart->trackballText().split('\n');
    ASSERT_EQ(lines.size(), 2) << chart->trackballText().toStdString();
    EXPECT_TRUE(lines[1].startsWith(tr_("temperature2") + ": "));
    EXPECT_EQ(page->statisticsCard()->figure(0, 1), QStringLiteral("0"));
    EXPECT_EQ(page->statisticsCard()->subText(0, 0), "0000-00-00 00:00:00");
    EXPECT_EQ(page->statisticsCard()->countText(), tr_("current_count").replace("@count", "3"));
    QTableView* table = page->listSection()->table();
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), tr_("disconnected"));
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "20.0 ℃");
}

// The statistics stand a row per channel, channel 1 over channel 2: its 8 px
// dot and its name at 13, then three compact cards of one width 12 apart,
// each tinted with the channel's colour at 5 %, its name at 12 in the text
// colour at 70 %, its figure at 18 bold in the channel's colour 4 under it
// and the time at 10, 4 under that; at both window widths, in both themes
// and every language.
TEST_F(TwoChannelPageTest, TheStatisticsStandARowPerChannelOfThreeCompactCards)
{
    env.setRecords(kE5, 61, 60, kEnd);
    for (const bool dark : { false, true }) {
        const testsupport::ThemedLook theme(dark);
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            auto page = open(kE5);
            HistoryStatisticsCard* card = page->statisticsCard();
            // Before any query every figure reads 0 and every time its zeros.
            for (int k = 0; k < 2; ++k)
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(card->figure(k, i), QStringLiteral("0"));
                    EXPECT_EQ(
                        card->subText(k, i), i == 1 ? QString() : QStringLiteral("0000-00-00 00:00:00"));
                }
            ASSERT_TRUE(query(*page, kEnd));
            const AppThemeExtension& ext = AppThemeExtension::current();
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(dark ? "dark" : "light", locale)
                                 .arg(size.width())
                                 .toStdString());
                page->resize(size);
                QApplication::processEvents();
                const QList<QFrame*> dots = card->findChildren<QFrame*>(QStringLiteral("historyChannelDot"));
                const QList<QFrame*> cards
                    = card->findChildren<QFrame*>(QStringLiteral("historyCompactCard"));
                ASSERT_EQ(dots.size(), 2);
                ASSERT_EQ(cards.size(), 6);
                const quint32 colours[2] = { 0xFFFF6E40, 0xFF00BCD4 };
                const QString names[2] = { tr_("temperature1"), tr_("temperature2") };
                for (int k = 0; k < 2; ++k) {
                    SCOPED_TRACE(k);
                    const QFrame* dot = dots[k];
                    EXPECT_EQ(dot->size(), QSize(8, 8));
                    const QRect dotAt(dot->mapTo(card, QPoint(0, 0)), dot->size());
                    const auto* name = dot->parentWidget()->findChild<QLabel*>();
                    ASSERT_TRUE(name);
                    EXPECT_EQ(name->text(), names[k]);
                    EXPECT_EQ(QFontInfo(name->font()).pixelSize(), 13);
                    EXPECT_GE(name->width(), name->sizeHint().width());
                    QRect previous;
                    for (int i = 0; i < 3; ++i) {
                        const QFrame* c = cards[k * 3 + i];
                        const QRect at(c->mapTo(card, QPoint(0, 0)), c->size());
                        // The row's cards beside its name, the second row under the first.
                        EXPECT_GT(at.left(), dotAt.right());
                        EXPECT_LE(at.top(), dotAt.center().y());
                        EXPECT_GE(at.bottom(), dotAt.center().y());
                        if (k == 1)
                            EXPECT_GT(at.top(), cards[i]->mapTo(card, QPoint(0, cards[i]->height())).y());
                        if (i > 0) {
                            EXPECT_EQ(at.left() - previous.right() - 1, 12);
                            EXPECT_LE(std::abs(at.width() - previous.width()), 1);
                        }
                        previous = at;
                        const QList<QLabel*> texts = c->findChildren<QLabel*>();
                        ASSERT_EQ(texts.size(), 3);
                        EXPECT_EQ(texts[0]->text(),
                            tr_(i == 0       ? "min_value"
                                    : i == 1 ? "avg_value"
                                             : "max_value"));
                        EXPECT_EQ(QFontInfo(texts[0]->font()).pixelSize(), 12);
                        EXPECT_EQ(QFontInfo(texts[1]->font()).pixelSize(), 18);
                        EXPECT_TRUE(texts[1]->font().bold());
                        EXPECT_FALSE(texts[1]->text().contains(QString::fromUtf8("℃")));
                        EXPECT_EQ(texts[1]->y() - texts[0]->geometry().bottom() - 1, 4);
                        EXPECT_EQ(texts[2]->isVisibleTo(c), i != 1);
                        if (i != 1) {
                            EXPECT_EQ(QFontInfo(texts[2]->font()).pixelSize(), 10);
                            EXPECT_EQ(texts[2]->y() - texts[1]->geometry().bottom() - 1, 4);
                        }
                        // The tint over the card's own background, the figure in the channel's colour.
                        const QImage shot = card->grab().toImage();
                        QColor tint = QColor::fromRgba(colours[k]);
                        tint.setAlphaF(0.05f);
                        const QColor under = composite(tint, ext.cardBackgroundColor);
                        const QColor seen = shot.pixelColor(at.right() - 3, at.center().y());
                        EXPECT_LE(std::abs(seen.red() - under.red()) + std::abs(seen.green() - under.green())
                                + std::abs(seen.blue() - under.blue()),
                            6)
                            << seen.name().toStdString() << " for " << under.name().toStdString();
                        EXPECT_EQ(texts[1]->palette().color(QPalette::WindowText).rgb(),
                            QColor::fromRgba(colours[k]).rgb());
                    }
                }
            }
        }
    }
}

// The chart has no ground of its own: the section's card shows round its
// plot and through it, in both themes.
TEST_F(TwoChannelPageTest, TheChartStandsOnItsCard)
{
    env.setRecords(kE5, 61, 60, kEnd);
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testsupport::ThemedLook theme(dark);
        auto page = open(kE5);
        ASSERT_TRUE(query(*page, kEnd));
        QApplication::processEvents();
        HistoryWaveformSection* section = page->waveformSection();
        TimeSeriesChart* chart = section->chart();
        const QImage shot = section->grab().toImage();
        const QColor card = AppThemeExtension::current().cardBackgroundColor;
        const QPoint origin = chart->mapTo(section, QPoint(0, 0));
        // Inside the chart's margin, and in the plot's upper right corner
        // above the lines (the readings lie far under the axis's top).
        const QRectF plot = chart->plotArea();
        for (const QPoint& p : { QPoint(3, 3), QPoint(chart->width() - 4, 3),
                 QPoint(int(plot.right()) - 6, int(plot.top()) + 4) }) {
            const QColor seen = shot.pixelColor(origin + p);
            EXPECT_EQ(seen.rgb(), card.rgb()) << p.x() << "," << p.y() << " " << seen.name().toStdString()
                                              << " for " << card.name().toStdString();
        }
    }
}

// The value axis spans the readings rounded out to multiples of 8, labelled
// with one decimal and the unit.
TEST_F(TwoChannelPageTest, TheValueAxisOnMultiplesOfEight)
{
    auto page = open(kE5);
    const struct {
        double lo, hi;
        double axisMin, axisMax;
    } cases[] = { { 21.3, 27.9, 16, 32 }, { -12.5, 3.0, -16, 8 }, { -0.4, 0.3, -8, 8 } };
    for (const auto& k : cases) {
        env.replyOnce("/v2/history/period", e5Answer({ { k.hi, k.lo, nullptr }, { k.lo, k.hi, nullptr } }));
        ASSERT_TRUE(query(*page, kEnd));
        const TimeSeriesChart::YRange y = page->waveformSection()->chart()->valueAxis();
        EXPECT_DOUBLE_EQ(y.min, k.axisMin) << k.lo;
        EXPECT_DOUBLE_EQ(y.max, k.axisMax) << k.hi;
        EXPECT_EQ(page->waveformSection()->chart()->options().valueLabelFormat, "%.1f ℃");
    }
}

// From each live panel's cloud button: the page with the device, a query, a
// tab or two, then the download, e-mail and deletion.
TEST_F(TempHumidityPageTest, FromThePanelThroughTabsDownloadEmailAndDeletion)
{
    env.setRecords(kE6, 61, 60, kEnd);
    MeasuringPanelView panel(
        TemperatureCollect::tempHumidityFamily(), env.device(kE6), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    panel.topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<TempHumidityCloudDataDesktopPage*>(panel.currentSubPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(query(*page, kEnd));
    page->waveformSection()->channelToggle()->button(1)->click();
    EXPECT_EQ(page->controller().selectedChannel(), 1);
    EXPECT_TRUE(page->statisticsCard()->figure(0, 0).endsWith(" %RH"));
    downloadEmailAndDelete(*page, env, 61, tr_("email_sent_success"), "2026-03-02 11:00:00,E6A1000001,");
    EXPECT_EQ(page->statisticsCard()->figure(0, 1), "0 %RH");
}

TEST_F(TwoChannelPageTest, FromThePanelThroughDownloadEmailAndDeletion)
{
    env.setRecords(kE5, 61, 60, kEnd);
    MeasuringPanelView panel(
        TemperatureCollect::twoChannelFamily(), env.device(kE5), nullptr, PageServices::fromRegistry());
    panel.resize(1200, 800);
    panel.show();
    panel.topBar()->cloudDataButton()->click();
    auto* page = qobject_cast<TwoChannelTemperatureCloudDataDesktopPage*>(panel.currentSubPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(query(*page, kEnd));
    EXPECT_EQ(page->waveformSection()->chart()->seriesCount(), 2);
    downloadEmailAndDelete(*page, env, 61, tr_("sent_to_email_check"), "2026-03-02 11:00:00,E5A1000001,");
    EXPECT_EQ(page->statisticsCard()->figure(1, 1), QStringLiteral("0"));
}

}
