// The two-channel DC panel's own views under the offscreen platform, without
// peers: the channel cards with their limits and energy, and the chart of
// both channels with legend hiding and the trackball.
#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/panel_widget_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_measurement_cards.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace multi_channel_dc_panel_test
{

using namespace paneltest;

namespace
{

using Cards = MultiChannelDCCollectMeasurementCards;

// The fields are listed channel by channel: voltage in mV, current in mA, power in 0.01 W, then
// forward and reverse energy in Wh. Thus { 12500, -500, 150000, 45678, 0, ... } is 12.5 V, -0.5 A,
// 1500 W and 45.678 kWh on channel 1.
MeasurementPtr d7(MultiChannelDCFields f, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), at, f);
}

DeviceModel device(QList<ExceedLimitChannel> channels = {})
{
    DeviceModel d = dcDevice(QStringLiteral("D7A0000001"), QStringLiteral("Roof D7"));
    // Without channels the limits stay unset, which is not the same as a set but empty list.
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = d.deviceId;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

// The temporary storage is a member, so it exists before SetUp runs and lasts until after TearDown
// has reset the registry.
class MultiChannelPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
    testsupport::TempStorage storage;
};

}

TEST_F(MultiChannelPanel, CardsWithoutAReadingShowDashesAndTheLimitsStillListed)
{
    // Power limits are in mW, so 2000000 is 2000 W and is shown as 2.000 kW. No reading is
    // accepted, so whatever the cards show comes from the device's limits alone.
    MeasuringPanelBase core(MultiChannelDCCollect::family(),
        device({ ExceedLimitChannel { "功率1", 12, true, 2000000, false, 0 } }));
    Cards cards;
    cards.refresh(core);
    for (int ch = 0; ch < 2; ++ch)
        for (auto [q, unit] : { std::pair { Cards::Voltage, "V" }, std::pair { Cards::Current, "A" },
                 std::pair { Cards::Power, "W" } }) {
            // With no value to scale, the unit stays the plain one.
            EXPECT_EQ(cards.card(ch, q)->valueText(0), "--");
            EXPECT_EQ(cards.card(ch, q)->unitText(0), unit);
        }
    EXPECT_EQ(cards.card(0, Cards::Power)->upperText(0), "↑ 2.000 kW");
    // A limit that is switched off still has its line, with the word for off, which reads in
    // Chinese under the English locale too.
    EXPECT_EQ(cards.card(0, Cards::Power)->lowerText(0), "↓ 关闭");
    EXPECT_FALSE(cards.channelExceeded(0));
    // The third figure comes from the reading, so it is a dash here like the two daily ones.
    EXPECT_EQ(cards.energyTexts(0, Cards::Forward), (QStringList { "--", "--", "--" }));
}

TEST_F(MultiChannelPanel, CardsSwitchToKiloUnitsAndCrossLimitsStrictly)
{
    // The stored units differ by quantity: voltage in µV, current in nA, power in mW. So 12500000
    // is 12.5 V, 2000000000000 is 2000 A, which needs more than 32 bits, and 1000000 is 1000 W.
    MeasuringPanelBase core(MultiChannelDCCollect::family(),
        device({
            ExceedLimitChannel { "电压1", 1, true, 10000000, false, 0 }, // replaced by the later entry
            ExceedLimitChannel { "voltage1", 1, true, 12500000, true, 1000000 },
            ExceedLimitChannel { "current_1", 5, true, 1, false, 0 }, // a raw alias: not on the desktop
            ExceedLimitChannel { "电流2", 5, true, 2000000000000, false, 0 }, // 2000 A
            ExceedLimitChannel { "Power 2", 12, false, 5, true, 1000000 }, // upper off; lower 1000 W
        }));
    core.acceptReading(d7({ 12500, -500, 150000, 45678, 0, 12501, 2500000, 95000, 1, 2 }));
    Cards cards;
    cards.refresh(core);
    // 12.5 V exactly at the limit is inside.
    EXPECT_EQ(cards.card(0, Cards::Voltage)->valueText(0), "12.50");
    EXPECT_EQ(cards.card(0, Cards::Voltage)->upperText(0), "↑ 12.50 V");
    EXPECT_EQ(cards.card(0, Cards::Voltage)->lowerText(0), "↓ 1.000 V");
    // The reading of 12500 mV equals the 12.5 V limit, and equal is not over. Had the earlier
    // entry of 10 V stayed in force, this would fail.
    EXPECT_FALSE(cards.card(0, Cards::Voltage)->isExceeded());
    EXPECT_EQ(cards.card(0, Cards::Current)->valueText(0), "-0.500");
    // The entry under the raw alias is ignored. Taken as a limit, it would show here in place of
    // the word for off.
    EXPECT_EQ(cards.card(0, Cards::Current)->upperText(0), "↑ 关闭");
    // 150000 in units of 0.01 W is 1500 W, which is past the step to kilo units.
    EXPECT_EQ(cards.card(0, Cards::Power)->valueText(0), "1.500");
    EXPECT_EQ(cards.card(0, Cards::Power)->unitText(0), "kW");
    EXPECT_FALSE(cards.channelExceeded(0));
    // 2500 A above 2000 A; 950 W below 1000 W.
    EXPECT_EQ(cards.card(1, Cards::Current)->valueText(0), "2.500");
    EXPECT_EQ(cards.card(1, Cards::Current)->unitText(0), "kA");
    EXPECT_EQ(cards.card(1, Cards::Current)->upperText(0), "↑ 2.000 kA");
    EXPECT_TRUE(cards.card(1, Cards::Current)->isOver(0));
    // 95000 is 950 W, short of 1000, so the value keeps W. It is below the lower limit of 1000 W.
    EXPECT_EQ(cards.card(1, Cards::Power)->valueText(0), "950.0");
    EXPECT_EQ(cards.card(1, Cards::Power)->unitText(0), "W");
    // The entry holds an upper value of 5, but its switch is off, so the value is not shown.
    EXPECT_EQ(cards.card(1, Cards::Power)->upperText(0), "↑ 关闭");
    EXPECT_TRUE(cards.card(1, Cards::Power)->isUnder(0));
    EXPECT_TRUE(cards.channelExceeded(1));
    // No daily energy has been set on the core, so the two daily figures are dashes, while the
    // total comes from the reading: 45678 Wh is 45.678 kWh.
    EXPECT_EQ(cards.energyTexts(0, Cards::Forward), (QStringList { "--", "--", "45.678" }));

    // 0.001 V above the limit is out, and the channel card shows it.
    core.acceptReading(d7({ 12501, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The cards do not follow the core by themselves in this test; refresh() has to be called
    // after each reading.
    cards.refresh(core);
    EXPECT_TRUE(cards.card(0, Cards::Voltage)->isOver(0));
    EXPECT_TRUE(cards.channelExceeded(0));
    // The text reads the same as the limit, 12.50, although the card is over it. The comparison
    // uses the reading's full value of 12.501 V, not the rounded text.
    EXPECT_EQ(cards.card(0, Cards::Voltage)->valueText(0), "12.50");
    core.acceptReading(d7({ 1000000, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    cards.refresh(core);
    // Voltage has no kilo step: 1000 V is still shown in V, unlike current and power.
    EXPECT_EQ(cards.card(0, Cards::Voltage)->valueText(0), "1000.0");
    EXPECT_EQ(cards.card(0, Cards::Voltage)->unitText(0), "V");
}

// As the window draws them at its widths and in both themes: the quantity
// labels at 90 % of the text colour, the arrows blue while inside their
// limits, and each energy block's bold label with "(KWh)" under it to the
// left of its three whole lines.
TEST_F(MultiChannelPanel, CardsDrawTheirLabelsArrowsAndEnergyBlocksAsTheWindowShowsThem)
{
    const testsupport::AppLook look;
    const QColor blue(0x21, 0x96, 0xF3);
    for (bool dark : { false, true })
        for (int width : { 1200, 800 }) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(dark ? "dark" : "light").arg(width).toStdString());
            AppTheme::setCurrentDark(dark);
            // Built after the theme is set, so the cards take their colours from the theme of this
            // pass.
            MeasuringPanelBase core(MultiChannelDCCollect::family(),
                device({ ExceedLimitChannel { "voltage1", 1, true, 12500000, true, 1000000 } }));
            // 12 V lies between the limits of 1 V and 12.5 V, so both arrows should be in the
            // inside colour.
            core.acceptReading(d7({ 12000, 500, 60000, 45678, 0, 12000, 500, 60000, 1, 2 }));
            Cards cards;
            cards.resize(width, 220);
            cards.show();
            cards.refresh(core);
            // The new texts' sizes reach the layouts as posted requests.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // value(0) gives null for an empty list, so a missing label ends the test at the
            // assertion instead of reading past the list.
            QLabel* label = cardLabels(cards.card(0, Cards::Voltage), "label").value(0);
            ASSERT_NE(label, nullptr);
            label->ensurePolished();
            // rgb() leaves the alpha out, so the shade is compared here and the opacity on its own
            // below: 90 % of 255 is 229.5, rounded to 230.
            EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(),
                AppThemeExtension::current().textColor.rgb());
            EXPECT_EQ(label->palette().color(QPalette::WindowText).alpha(), 230);
            for (QLabel* line : cardLabels(cards.card(0, Cards::Voltage), "limit"))
                EXPECT_GT(pixelsNear(line, blue), 0) << line->text().toStdString();

            const QList<QLabel*> titles = cards.findChildren<QLabel*>(QStringLiteral("energyTitle"));
            // Two channels with a forward and a reverse block each.
            ASSERT_EQ(titles.size(), 4);
            for (QLabel* title : titles) {
                EXPECT_TRUE(title->text().contains("<br>(KWh)")) << title->text().toStdString();
                QList<QLabel*> lines;
                // The title's parent holds the whole block, so its other labels are the three
                // lines. They are taken in the order they were added, and the checks on lines[0]
                // and lines[2] rely on that being top to bottom.
                for (QLabel* l : title->parentWidget()->findChildren<QLabel*>())
                    if (l != title)
                        lines << l;
                ASSERT_EQ(lines.size(), 3);
                for (QLabel* l : lines) {
                    const QRect r = l->geometry();
                    EXPECT_GE(r.left(), title->geometry().right()) << l->text().toStdString();
                    // A line narrower than its size hint would have its text cut off.
                    EXPECT_GE(r.width(), l->sizeHint().width()) << l->text().toStdString();
                }
                // The first line starts above the title's middle and the last ends below it, so
                // the title stands beside the lines rather than over or under them.
                EXPECT_LT(lines[0]->geometry().top(), title->geometry().center().y());
                EXPECT_GT(lines[2]->geometry().bottom(), title->geometry().center().y());
            }
        }
    // The theme is shared by the whole process and SetUp does not set it, so it is put back to
    // light for the tests that follow.
    AppTheme::setCurrentDark(false);
}

TEST_F(MultiChannelPanel, ChartDrawsBothChannelsAndALegendClickHidesOne)
{
    MeasuringPanelView view(MultiChannelDCCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    // The five readings are stamped one second apart from a fixed start, so the axis ends can be
    // compared exactly: t0 and t0 plus 4 s.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-10);
    for (int i = 0; i < 5; ++i)
        view.core().acceptReading(
            d7({ 5500 + i, 250, 1200000, 0, 0, 150000, 2500000, 100, 0, 0 }, t0.addSecs(i)));
    // Emitted by hand, so that the checks below do not depend on when the core would next ask for
    // a redraw.
    emit view.core().redraw();
    TimeSeriesChart* chart = view.chart();
    ASSERT_EQ(chart->seriesCount(), 2);
    EXPECT_EQ(chart->seriesName(0), "Voltage 1");
    EXPECT_EQ(chart->seriesName(1), "Voltage 2");
    EXPECT_EQ(chart->axisMin(), t0);
    EXPECT_EQ(chart->axisMax(), t0.addSecs(4));
    const qreal middle = chart->width() / 2.0;
    chart->showTrackballAt(middle);
    ASSERT_TRUE(chart->trackballVisible());
    // Channel 1 runs from 5.500 to 5.504 V, so the text begins with 5.50 whichever reading the
    // trackball lands on.
    EXPECT_TRUE(chart->trackballText().contains("Voltage 1: 5.50")) << chart->trackballText().toStdString();
    EXPECT_TRUE(chart->trackballText().contains("Voltage 2: 150.0 V"));

    chart->clickLegendEntry(0);
    EXPECT_FALSE(chart->isSeriesVisible(0));
    chart->showTrackballAt(middle);
    EXPECT_FALSE(chart->trackballText().contains("Voltage 1"));
    EXPECT_TRUE(chart->trackballText().contains("Voltage 2: 150.0 V"));

    // Another quantity: both series shown again, zoom reset, kilo units in the trackball.
    chart->zoomBy(0.5);
    // The index selects the quantity, not one of the two channels: 0 is voltage, 1 current and 2
    // power. Both channels stay in the chart.
    view.selectChannel(1);
    EXPECT_EQ(chart->seriesName(0), "Current 1");
    // This series was hidden by the legend click above, so being visible again shows that the
    // choice is dropped with the change of quantity.
    EXPECT_TRUE(chart->isSeriesVisible(0));
    EXPECT_EQ(chart->zoomFactor(), 1.0);
    chart->showTrackballAt(middle);
    EXPECT_TRUE(chart->trackballText().contains("Current 2: 2.500 kA"))
        << chart->trackballText().toStdString();
    view.selectChannel(2);
    chart->showTrackballAt(middle);
    // 1200000 in units of 0.01 W is 12000 W, so 12.00 kW.
    EXPECT_TRUE(chart->trackballText().contains("Power 1: 12.00 kW")) << chart->trackballText().toStdString();
}

// The list's cells at 13, each on its one line.
TEST_F(MultiChannelPanel, TheListsCellsStandAtThirteenOnOneLine)
{
    MeasuringPanelView view(MultiChannelDCCollect::family(), device(), nullptr, PageServices::fromRegistry());
    // The narrower of the two window widths used in these tests, where the cells have the least
    // room.
    view.resize(800, 800);
    view.show();
    view.core().acceptReading(d7({ 5500, 250, 1200, 0, 0, 1500, 250, 100, 0, 0 }));
    emit view.core().redraw();
    QCoreApplication::processEvents();
    QTableView* list = view.listView();
    ASSERT_EQ(list->model()->rowCount(), 1);
    // QFontInfo tells the size of the font really in use, which can differ from the one asked for.
    EXPECT_EQ(QFontInfo(list->font()).pixelSize(), 13);
    EXPECT_FALSE(list->wordWrap());
}

TEST_F(MultiChannelPanel, ASingleReadingGivesNoTrackball)
{
    MeasuringPanelView view(MultiChannelDCCollect::family(), device(), nullptr, PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    view.core().acceptReading(d7({ 5500, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    emit view.core().redraw();
    // One reading spans no time, so even a direct request in the middle of the chart must show
    // nothing.
    view.chart()->showTrackballAt(view.chart()->width() / 2.0);
    EXPECT_FALSE(view.chart()->trackballVisible());
}

// The chart's header, at both window sizes, in both themes and each
// language: the three quantities, each segment 32 high and at least 90
// wide with its icon of 14 (a bolt, a line chart, a P) inked in the
// segment's text colour; the chart under it 0.95 of the height left.
TEST_F(MultiChannelPanel, TheChartHeadersQuantitiesCarryTheirIconsAndAreAtLeastNinetyWide)
{
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(std::string(lang) + (dark ? " dark" : " light"));
            AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
            AppTheme::setCurrentDark(dark);
            // A new view for each language and theme, built after both are set. The two window
            // sizes are then tried on the same view, which covers resizing as well.
            MeasuringPanelView view(
                MultiChannelDCCollect::family(), device(), nullptr, PageServices::fromRegistry());
            view.core().acceptReading(d7({ 5500, 250, 1200, 0, 0, 1500, 250, 100, 0, 0 }));
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                SCOPED_TRACE(size.width());
                view.resize(size);
                view.show();
                emit view.core().redraw();
                QCoreApplication::processEvents();
                for (const char* key : { "voltage", "current", "power" }) {
                    SCOPED_TRACE(key);
                    auto* b = view.findChild<QPushButton*>(QStringLiteral("toggle_") + QLatin1String(key));
                    ASSERT_NE(b, nullptr);
                    ASSERT_TRUE(b->isVisible());
                    EXPECT_EQ(b->height(), 32);
                    EXPECT_GE(b->width(), 90);
                    EXPECT_EQ(b->text(), tr_(QString::fromLatin1(key)));
                    ASSERT_FALSE(b->icon().isNull());
                    EXPECT_EQ(b->iconSize(), QSize(14, 14));
                    // A QIcon can be non-null and still draw nothing, so the pixels that are more
                    // than half opaque are counted.
                    const QImage glyph = b->icon().pixmap(14, 14).toImage();
                    int inked = 0;
                    for (int y = 0; y < glyph.height(); ++y)
                        for (int x = 0; x < glyph.width(); ++x)
                            inked += qAlpha(glyph.pixel(x, y)) > 128;
                    EXPECT_GT(inked, 10);
                }
                // The chart 0.95 of the height under the header's line.
                auto* line = view.findChild<QWidget*>(QStringLiteral("chartHeaderDivider"));
                auto* card = line ? line->parentWidget() : nullptr;
                ASSERT_NE(card, nullptr);
                // The point one pixel down from the divider's top gives the first row under the
                // line.
                const int top = line->mapTo(card, QPoint(0, 1)).y();
                const int bottom = card->height() - card->layout()->contentsMargins().bottom();
                const int chartTop = view.chart()->mapTo(card, QPoint()).y();
                // The area is measured from the chart's own top. The gap between it and the
                // divider is bounded separately, at 8 px.
                const int area = bottom - chartTop;
                EXPECT_LE(chartTop - top, 8);
                // With an area of 400, for instance, the chart must be 380 high, give or take one
                // pixel for rounding.
                EXPECT_NEAR(view.chart()->height(), 0.95 * area, 1.0) << area;
            }
        }
    AppTheme::setCurrentDark(false);
}

// The dialog after a save, in both themes: the title 18 bold, the storage
// line 14 medium, the file box 12 inside with its labels and the size line
// at 12 and 70 % of the text colour, the folder and the name at 13 (the
// name medium), the open button's words at 16, white on the accent.
TEST_F(MultiChannelPanel, TheSaveDialogKeepsItsSizesAndShades)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        MeasuringPanelView view(
            MultiChannelDCCollect::family(), device(), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        view.core().acceptReading(d7({ 5500, 250, 1200, 0, 0, 1500, 250, 100, 0, 0 }));
        view.actionButton(QStringLiteral("save_to_file"))->click();
        QDialog* dialog = nullptr;
        // The dialog does not have to be there when click() returns, so events are processed until
        // it shows up, for at most 5 s.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The dialog is a window of its own, so it is sought among the top-level widgets.
                // The check for visibility passes over one closed in the earlier pass that may
                // still exist.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->objectName() == QLatin1String("saveSuccessDialog"))
                        dialog = qobject_cast<QDialog*>(top);
                return dialog != nullptr;
            },
            5000));
        // Polishing applies the style to the widget before its font is read. A missing widget is
        // reported and gives a default font, so the remaining checks still run.
        const auto font = [&](const char* name) {
            auto* w = dialog->findChild<QWidget*>(QLatin1String(name));
            EXPECT_NE(w, nullptr) << name;
            if (w)
                w->ensurePolished();
            return w ? w->font() : QFont();
        };
        EXPECT_EQ(font("saveTitle").pixelSize(), 18);
        EXPECT_TRUE(font("saveTitle").bold());
        EXPECT_EQ(font("storageLabel").pixelSize(), 14);
        EXPECT_EQ(font("storageLabel").weight(), QFont::Medium);
        const QColor text = AppThemeExtension::current().textColor;
        const struct {
            const char* name;
            int pixels;
            double alpha;
        } lines[] = { { "directoryKey", 12, 0.7 }, { "directoryLabel", 13, 1.0 }, { "fileNameKey", 12, 0.7 },
            { "fileNameLabel", 13, 1.0 }, { "fileSizeLabel", 12, 0.7 } };
        for (const auto& l : lines) {
            SCOPED_TRACE(l.name);
            EXPECT_EQ(font(l.name).pixelSize(), l.pixels);
            const QColor shown
                = dialog->findChild<QLabel*>(QLatin1String(l.name))->palette().color(QPalette::WindowText);
            EXPECT_EQ(shown.rgb(), text.rgb());
            // The tolerance allows for an alpha kept in eight bits, where 0.7 becomes 178 or 179
            // of 255.
            EXPECT_NEAR(shown.alphaF(), l.alpha, 0.01);
        }
        EXPECT_EQ(font("fileNameLabel").weight(), QFont::Medium);
        auto* box = dialog->findChild<QWidget*>(QStringLiteral("fileBox"));
        ASSERT_NE(box, nullptr);
        // The first label's corner, in the box's own coordinates, gives the left and top padding
        // together.
        EXPECT_EQ(
            box->findChild<QLabel*>(QStringLiteral("directoryKey"))->mapTo(box, QPoint()), QPoint(12, 12));
        auto* open = dialog->findChild<QPushButton*>(QStringLiteral("openFolderButton"));
        ASSERT_NE(open, nullptr);
        open->ensurePolished();
        EXPECT_EQ(open->font().pixelSize(), 16);
        EXPECT_EQ(open->palette().color(QPalette::ButtonText), QColor(Qt::white));
        // Closed before the next pass, which would otherwise find this dialog and check it under
        // the wrong theme.
        dialog->close();
    }
    AppTheme::setCurrentDark(false);
}

// On the running page, at both window sizes and in both themes: a channel
// with a broken voltage limit is told by its card's 2 px orange border and
// the orange value, unit and label; the quantity inside draws no frame of
// its own, and the channel without one has no orange border.
TEST_F(MultiChannelPanel, OnlyTheChannelCardIsFramedWhenOneOfItsQuantitiesIsPastItsLimit)
{
    const QColor orange(0xFF, 0x98, 0x00);
    for (const bool dark : { false, true })
        for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
            SCOPED_TRACE(testing::Message() << dark << " " << size.width());
            testsupport::ThemedLook look(dark);
            const PageFactory* factory = DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("D7"));
            ASSERT_NE(factory, nullptr);
            // 10'000'000 µV is 10 V, so channel 1 at 12.5 V is over it. Channel 2 has 9 V and no
            // limit.
            DeviceModel d = device({ ExceedLimitChannel { "voltage1", 1, true, 10'000'000, false, 0 } });
            // The reading travels with the device, so the page has a value to show without any
            // live link.
            d.lastMeasurement = d7({ .dcv1Value = 12'500, .dcv2Value = 9'000 });
            std::unique_ptr<QWidget> page(factory->make(d, PageServices::fromRegistry(), nullptr));
            page->resize(size);
            page->show();
            // The window has to be on screen and its events handled before the grab, or the
            // picture could show an unfinished layout.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
            QCoreApplication::processEvents();
            const QImage shot = page->grab().toImage();
            const QList<QFrame*> channels = page->findChildren<QFrame*>(QStringLiteral("d7ChannelCard"));
            ASSERT_EQ(channels.size(), 2);
            // Reads the picture at half the widget's height, inset pixels in from its left edge,
            // well away from the corners. All the border checks use the same grab.
            auto edge = [&](const QWidget* w, int inset) {
                const QPoint at = w->mapTo(page.get(), QPoint(inset, w->height() / 2));
                return shot.pixelColor(at);
            };
            EXPECT_EQ(edge(channels[0], 0), orange);
            EXPECT_EQ(edge(channels[0], 1), orange) << "2 px wide";
            EXPECT_NE(edge(channels[1], 0), orange);
            const auto* voltage = page->findChild<MeasurementCard*>(QStringLiteral("card1_voltage"));
            ASSERT_TRUE(voltage);
            EXPECT_NE(edge(voltage, 0), orange) << "the item has no frame of its own";
            EXPECT_EQ(voltage->valueText(0), "12.50");
            // The labels are found by their text, so the limit lines are not looked at. The whole
            // colour is compared, alpha included: the name is fully opaque orange here, not at the
            // 90 % it has inside its limits.
            for (const QLabel* l : voltage->findChildren<QLabel*>())
                if (l->text() == QLatin1String("12.50") || l->text() == QLatin1String("V")
                    || l->text() == tr_("voltage"))
                    EXPECT_EQ(l->palette().color(QPalette::WindowText), orange) << l->text().toStdString();
        }
}

} // namespace multi_channel_dc_panel_test
