// The D9 transmitter's panel under the offscreen platform, without peers:
// the route and dispatch, the two cards, the chart's switch with its fallback
// and trackball texts, the list, the eight buttons, the other-settings entries,
// the cloud-data stand-in and the offset page's refusal.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measurement_cards.h"
#include "views/desktop/panels/transmitter/d9_transmitter_panel_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace d9_transmitter_panel_test
{

using namespace paneltest;

namespace
{

const QString kId = QStringLiteral("D9A0000001");

// Takes the raw fields as the device counts them. Measured is in millionths of a volt on modes 0
// and 2 and in thousandths of a milliampere on 1 and 3, so 2500000 reads 2.500 V and 4000 reads
// 4.000 mA. The converted value is built from three fields: 12345 with sign 1 and 2 decimals is
// -123.45.
MeasurementPtr d9(qint64 channel, qint64 measured, qint64 convertedRaw, qint64 sign, qint64 decimals,
    const QString& unit, QDateTime at)
{
    return std::make_shared<TransmitterMeasurement>(
        kId, at, TransmitterFields { channel, measured, convertedRaw, sign, decimals, unit });
}

// The id is always kId, the same as in d9(), so readings and device belong together. Limits are
// set only when channels are given.
DeviceModel device(QList<ExceedLimitChannel> channels = {})
{
    DeviceModel d = dcDevice(kId, QStringLiteral("Tank 1"));
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = d.deviceId;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

// Null when the view holds no transmitter cards, so tests assert the pointer before using it. The
// card belongs to the view.
const MeasurementCard* card(MeasuringPanelView& view, D9TransmitterMeasurementCards::Card which)
{
    auto* cards = view.findChild<D9TransmitterMeasurementCards*>();
    return cards ? cards->card(which) : nullptr;
}

// The throttle's redraw now, as its trailing timer would fire it.
void redraw(MeasuringPanelView& view)
{
    // Readings that follow closely on another may wait for the throttle. Firing the signal by hand
    // lets the next line check cards and chart without waiting for a timer.
    emit view.core().throttle().redraw();
}

// The Registry is reset on both sides of a test, so services made by one panel do not reach the
// next. Toasts are recorded from before SetUp, so a test that counts them clears the list just
// before the action it checks.
class D9Panel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
};

}

TEST_F(D9Panel, TheRouteOpensTheTransmitterPanelOnTheTemplate)
{
    const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, QStringLiteral("D9"));
    EXPECT_EQ(row.pageClass, "D9TransmitterPanelDesktopPage");
    // Compares addresses, so the route must name the very same family object and not an equal
    // copy.
    ASSERT_EQ(row.panelFamily, &D9Transmitter::family());
    RecordingRouter router;
    // The page takes its device from the route's argument, so the argument has to be in place
    // before the page is built.
    router.argument = QVariant::fromValue(device());
    MeasurementPanelDesktopPage page(PageServices::fromRegistry());
    EXPECT_EQ(page.panelName(), "D9TransmitterPanelDesktopPage");
    auto* d9Page = qobject_cast<D9TransmitterPanelDesktopPage*>(page.content());
    ASSERT_NE(d9Page, nullptr);
    EXPECT_EQ(d9Page->panel()->core().device()->deviceId, kId);
    // The keys that were found are collected rather than just counted, so a failure prints which
    // buttons are there and shows which is missing.
    QStringList buttons;
    for (const char* key :
        { "open_local_file", "save_to_file", "clear_local_data", "device_notification_settings",
            "set_sampling_rate", "pause_measurement", "mark_measurement", "other_settings" })
        if (d9Page->panel()->actionButton(QString::fromLatin1(key)))
            buttons << QString::fromLatin1(key);
    EXPECT_EQ(buttons.size(), 8) << buttons.join(',').toStdString();
}

TEST_F(D9Panel, CardsFollowTheModeShowDisabledLimitsAndAlarmFromTheirText)
{
    RecordingRouter router;
    // Stored limits are in millionths of the shown unit: 100000000 reads 100.0 and 12000000 reads
    // 12.00 mA. Each channel holds an enable flag and a value for the upper limit, then the same
    // for the lower one. Here the converted channel has no lower limit and no voltage channel is
    // stored at all.
    MeasuringPanelView view(D9Transmitter::family(),
        device({ ExceedLimitChannel { "转换值", 21, true, 100000000, false, 0 },
            ExceedLimitChannel { "电流mA", 4, true, 12000000, true, 4000000 } }),
        nullptr, PageServices::fromRegistry());
    const MeasurementCard* measured = card(view, D9TransmitterMeasurementCards::Measured);
    const MeasurementCard* converted = card(view, D9TransmitterMeasurementCards::Converted);
    ASSERT_TRUE(measured && converted);
    // Before any message arrives the measured card stands in voltage mode, and both cards show
    // dashes with their limits already filled in.
    EXPECT_EQ(measured->label(), "Voltage");
    EXPECT_EQ(measured->valueText(0), "--");
    EXPECT_EQ(measured->upperText(0), "↑ Disabled") << "no stored voltage channel";
    EXPECT_EQ(converted->valueText(0), "--");
    EXPECT_EQ(converted->upperText(0), "↑ 100.0");
    EXPECT_EQ(converted->lowerText(0), "↓ Disabled");

    // A parameter report alone, with no reading yet, must change title, unit and limits, because
    // the current channel's limits now apply. The frequency is in tenths of a second: 25 shows as
    // 2.5s.
    view.core().acceptParameter({ { "type", "d9Params" }, { "frequency", 25 }, { "channel", 1 } });
    EXPECT_EQ(measured->label(), "mA");
    EXPECT_EQ(measured->unitText(0), "mA");
    EXPECT_EQ(measured->upperText(0), "↑ 12.00 mA");
    EXPECT_TRUE(view.statusText().contains(QStringLiteral("2.5s"))) << view.statusText().toStdString();

    // The reading counts thousandths and the limit millionths: 12000 and 12000000 are both 12 mA.
    // Equality must not alarm, so the two have to be brought to one scale before they are
    // compared.
    view.core().acceptReading(d9(1, 12000, 12345, 1, 2, QStringLiteral("MPa"), QDateTime::currentDateTime()));
    EXPECT_EQ(measured->valueText(0), "12.00");
    EXPECT_FALSE(measured->isExceeded()) << "equal to its upper limit";
    EXPECT_EQ(converted->valueText(0), "-123.45");
    EXPECT_EQ(converted->unitText(0), "MPa");

    // Mode 3 measures current but has no converted value. 20000 is 20 mA, above the 12 mA limit.
    // The converted field carries 99999999, far over its limit of 100, to show that a number
    // hidden behind dashes raises no alarm.
    view.core().acceptReading(
        d9(3, 20000, 99999999, 0, 0, QStringLiteral("MPa"), QDateTime::currentDateTime()));
    // This reading follows directly on the last one, so the redraw is forced before the cards are
    // checked.
    redraw(view);
    EXPECT_TRUE(measured->isExceeded());
    EXPECT_TRUE(measured->isOver(0));
    EXPECT_EQ(converted->valueText(0), "--");
    EXPECT_EQ(converted->unitText(0), "");
    EXPECT_FALSE(converted->isExceeded()) << "a card showing -- never alarms";
}

// Two values are kept apart here: selectedChannel() is the user's choice and stays, while
// effectiveChannel() is what the chart can show for the newest reading. A change that overwrote
// the choice during the fallback would lose the way back.
TEST_F(D9Panel, TheSwitchShowsTheConvertedChartOnlyWhileTheNewestModeHasOne)
{
    RecordingRouter router;
    MeasuringPanelView view(D9Transmitter::family(), device(), nullptr, PageServices::fromRegistry());
    EXPECT_EQ(view.toggleKeys(), (QStringList { "measured_value", "converted_value" }));
    // Starting 20 s back keeps the later times, up to 6 s after the start, in the past and in
    // rising order.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-20);
    for (int i = 0; i < 4; ++i)
        view.core().acceptReading(d9(0, 2500000 + i, 12345, 1, 2, QStringLiteral("MPa"), t0.addSecs(i)));
    redraw(view);
    EXPECT_EQ(view.chart()->primaryName(), "Voltage");
    EXPECT_EQ(view.chart()->options().unit, "V");

    // The converted chart takes its unit into the name and leaves the axis unit empty. Its two
    // decimals come from the readings' own decimals field.
    view.selectChannel(D9Transmitter::Converted);
    EXPECT_EQ(view.effectiveChannel(), int(D9Transmitter::Converted));
    EXPECT_EQ(view.chart()->primaryName(), "Converted Value(MPa)");
    EXPECT_EQ(view.chart()->primaryPointCount(), 4);
    EXPECT_EQ(view.chart()->options().valueDecimals, 2);
    EXPECT_EQ(view.chart()->options().unit, "");

    // The newest reading on mode 2: position 1 falls back to the measured chart.
    view.core().acceptReading(d9(2, 1000000, 0, 0, 2, QString(), t0.addSecs(5)));
    redraw(view);
    // Only the effective channel moves to the measured chart. That chart has five points, the four
    // of mode 0 and the one of mode 2, since both modes measure voltage.
    EXPECT_EQ(view.selectedChannel(), int(D9Transmitter::Converted));
    EXPECT_EQ(view.effectiveChannel(), int(D9Transmitter::Measured));
    EXPECT_EQ(view.chart()->primaryName(), "Voltage");
    EXPECT_EQ(view.chart()->primaryPointCount(), 5);

    // Mode 1 newest: every measured point in mA, the list keeping each mode.
    view.core().acceptReading(d9(1, 4000, 1, 0, 0, QStringLiteral("kPa"), t0.addSecs(6)));
    redraw(view);
    // The newest reading decides the title and unit of the whole chart, while the list rows below
    // are formatted by each reading's own mode.
    view.selectChannel(D9Transmitter::Measured);
    EXPECT_EQ(view.chart()->primaryName(), "mA");
    EXPECT_EQ(view.chart()->options().unit, "mA");
    // Newest first: row 0 is the mode 1 reading, row 1 the mode 2 reading without a converted
    // value, and row 5 the first one fed in. Column 1 holds the measured value and column 2 the
    // converted one.
    const ReadingTableModel* list = view.listModel();
    ASSERT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->data(list->index(0, 1), Qt::DisplayRole).toString(), "4.000 mA");
    EXPECT_EQ(list->data(list->index(0, 2), Qt::DisplayRole).toString(), "1 kPa");
    EXPECT_EQ(list->data(list->index(1, 2), Qt::DisplayRole).toString(), "--");
    EXPECT_EQ(list->data(list->index(5, 1), Qt::DisplayRole).toString(), "2.500 V");
}

// The switch's two positions at 1200 × 800 in both themes: "measured_value"
// with a line chart, "converted_value" with a stacked line chart, and
// whichever is chosen in the one active fill to its edge, the other in the
// field colour.
TEST_F(D9Panel, TheSwitchsPositionsCarryTheirChartIconsAndEachItsFillToItsEdge)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The look is applied before the colours are read and the view is built, so that both
        // belong to the theme under test. It lasts for one pass of the loop.
        testsupport::ThemedLook look(dark);
        const AppThemeExtension& ext = AppThemeExtension::current();
        MeasuringPanelView view(D9Transmitter::family(), device(), nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        auto* measured = view.findChild<QPushButton*>(QStringLiteral("toggle_measured_value"));
        auto* converted = view.findChild<QPushButton*>(QStringLiteral("toggle_converted_value"));
        ASSERT_TRUE(measured && converted);
        ASSERT_FALSE(measured->icon().isNull());
        ASSERT_FALSE(converted->icon().isNull());
        // Compared as drawn images, because two different icon objects could still show the same
        // picture.
        EXPECT_NE(measured->icon().pixmap(14).toImage(), converted->icon().pixmap(14).toImage());
        for (const int chosen : { int(D9Transmitter::Measured), int(D9Transmitter::Converted) }) {
            SCOPED_TRACE(chosen);
            view.selectChannel(chosen);
            // Lets the change of selection be styled and painted before the picture is taken.
            QApplication::processEvents();
            const QImage shot = view.grab().toImage();
            for (QPushButton* b : { measured, converted }) {
                // True for the chosen button only: both comparisons hold when converted is chosen
                // and is the button, and both fail when measured is.
                const bool on = (b == converted) == (chosen == int(D9Transmitter::Converted));
                const QColor fill = on ? ext.buttonBackgroundColor : ext.inputBackgroundColor;
                // Samples one pixel below the button's top edge, halfway across, where a fill that
                // stopped short of the edge would show another colour. The three channel
                // differences may add up to 6, which allows for small rendering differences.
                const QColor drawn = shot.pixelColor(b->mapTo(&view, QPoint(b->width() / 2, 1)));
                EXPECT_LE(std::abs(drawn.red() - fill.red()) + std::abs(drawn.green() - fill.green())
                        + std::abs(drawn.blue() - fill.blue()),
                    6)
                    << qPrintable(b->objectName()) << " " << qPrintable(drawn.name()) << " where "
                    << qPrintable(fill.name());
            }
        }
    }
}

// The top bar's status items of the transmitter's and the single-voltage
// desktop panels: each an icon above its text, in order link, category,
// alert points, interval and the reading's date above its time; the link
// item grey while the device is offline.
TEST_F(D9Panel, TheTopBarsStatusItemsEachStandAsAnIconAboveItsText)
{
    // A fixed time, so that the date and time in the last status item can be compared as literal
    // texts.
    const QDateTime at(QDate(2026, 3, 9), QTime(8, 30, 5));
    struct Case {
        const PanelFamily& family;
        DeviceModel device;
        MeasurementPtr reading;
        QString category;
    } cases[] = {
        { D9Transmitter::family(), device(), d9(0, 2500000, 1, 0, 0, QStringLiteral("kPa"), at),
            QStringLiteral("DC Collection") },
        { SingleVoltageCollect::family(QStringLiteral("D3")), dcDevice(QStringLiteral("D3A0000001")),
            std::make_shared<SingleVoltageMeasurement>(
                QStringLiteral("D3A0000001"), at, SingleVoltageFields { 1500 }),
            QStringLiteral("DC Collection") },
    };
    // No parameter report is fed to either panel and nothing is connected, hence the "Unknown"
    // interval and the "Offline" link expected below. The one reading supplies only the date and
    // time.
    for (Case& c : cases) {
        SCOPED_TRACE(c.device.deviceId.toStdString());
        MeasuringPanelView view(c.family, c.device, nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        view.core().acceptReading(c.reading);
        redraw(view);
        QCoreApplication::processEvents();
        auto* items = view.findChild<QWidget*>(QStringLiteral("statusItemColumns"));
        ASSERT_NE(items, nullptr);
        QList<QStringList> shown;
        // The children of a widget also include its layout, and a column may be hidden; neither
        // counts as a status item. The order of the children is the order that the comparison
        // below relies on.
        for (QObject* o : items->children()) {
            auto* column = qobject_cast<QWidget*>(o);
            if (!column || !column->isVisibleTo(&view))
                continue;
            // Looks at direct children only, so that exactly the icon and the text of this column
            // are found.
            const QList<QLabel*> lines = column->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(lines.size(), 2);
            EXPECT_LT(lines[0]->geometry().bottom(), lines[1]->geometry().top()) << "one above the other";
            // An icon drawn as a picture has no text to compare and is written as "(icon)"; one
            // drawn as a character is compared as that character.
            shown << QStringList { lines[0]->pixmap().isNull() ? lines[0]->text() : QStringLiteral("(icon)"),
                lines[1]->text() };
        }
        const QList<QStringList> expected { { "(icon)", "Offline" }, { "⧉", c.category }, { "✉", "0" },
            { "⏱", "Unknown" }, { "2026-03-09", "08:30:05" } };
        EXPECT_EQ(shown, expected);
        // Label 0 is the first column's icon and label 1 its text, so index 1 is the word
        // "Offline". value() gives null rather than failing when there are too few labels.
        const QLabel* link = items->findChildren<QLabel*>().value(1);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->styleSheet().contains(cssColor(QColor(0xFF9E9E9E))))
            << link->styleSheet().toStdString();
    }
}

TEST_F(D9Panel, OtherSettingsOpenTheConversionRulesZeroAndOffsetsAndGuardThem)
{
    RecordingRouter router;
    MeasuringPanelView view(D9Transmitter::family(), device(), nullptr, PageServices::fromRegistry());
    view.openOtherSettings();
    auto* page = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->entryKeys(),
        (QStringList { "set_conversion_rules", "measurement_zero", "set_measure_offset", "mark_no_remark",
            "list_show_marked_only", "firmware_update" }));
    // The rules open as a route of their own with the device as argument, while the offsets open
    // as a sub-page inside the panel, so the two are checked in different places.
    page->activate(QStringLiteral("set_conversion_rules"));
    ASSERT_EQ(router.pushed.value(0), "/d9_set_conversion_rules");
    EXPECT_EQ(router.pushedArguments.value(0).value<DeviceModel>().deviceId, kId);
    page->activate(QStringLiteral("set_measure_offset"));
    EXPECT_NE(qobject_cast<D9TransmitterMeasureOffsetPage*>(view.currentSubPage()), nullptr);

    // A shared device without the right to control: the entries are still listed, but activating
    // one that would change the device must give a warning and do nothing else.
    DeviceModel shared = device();
    shared.isShared = true;
    shared.allowControl = false;
    MeasuringPanelView restricted(D9Transmitter::family(), shared, nullptr, PageServices::fromRegistry());
    restricted.openOtherSettings();
    auto* guarded = qobject_cast<OtherSettingsPage*>(restricted.currentSubPage());
    ASSERT_NE(guarded, nullptr);
    for (const char* key : { "set_conversion_rules", "measurement_zero", "set_measure_offset" }) {
        // Cleared on each pass, so that exactly one warning is demanded per entry rather than
        // three in total.
        toasts.toasts.clear();
        guarded->activate(QString::fromLatin1(key));
        ASSERT_EQ(toasts.toasts.size(), 1) << key;
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Warning);
    }
    // The one push is the earlier one from the unrestricted view. With the settings page still
    // current as well, neither a route nor a sub-page was opened by the refused entries.
    EXPECT_EQ(router.pushed.size(), 1);
    EXPECT_EQ(qobject_cast<OtherSettingsPage*>(restricted.currentSubPage()), guarded);
}

TEST_F(D9Panel, TheCloudButtonPushesTheHistoryStandIn)
{
    RecordingRouter router;
    MeasuringPanelView view(D9Transmitter::family(), device(), nullptr, PageServices::fromRegistry());
    ASSERT_NE(view.topBar()->cloudDataButton(), nullptr);
    view.topBar()->cloudDataButton()->click();
    ASSERT_NE(view.currentSubPage(), nullptr);
    // The page is recognised by its object name alone, so renaming that object breaks this check.
    EXPECT_EQ(view.currentSubPage()->objectName(), "D9CloudDataDesktopPage");
}

TEST_F(D9Panel, TheOffsetPageRefusesWhatCannotBeSentAndTogglesOnlyWhileIdle)
{
    D9TransmitterMeasureOffsetPage page(kId, nullptr, PageServices::fromRegistry());
    // 5000 V is 5000000000 millionths, more than the 4294967295 that the offset's 32 bits can
    // hold.
    page.setRow(D9TransmitterMeasureOffsetPage::Voltage, false, QStringLiteral("5000"));
    toasts.toasts.clear();
    page.onConfirm();
    // The refusal comes before saving starts, which is why this test can run without a device to
    // answer.
    EXPECT_FALSE(page.isSaving());
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Error);
    EXPECT_EQ(toasts.toasts[0].second, "Out of range: Voltage Offset");
    // With the voltage back in range the refusal has to name the other row. The text "nan" is
    // reported as out of range like a number that is too large.
    page.setRow(D9TransmitterMeasureOffsetPage::Voltage, false, QStringLiteral("1"));
    page.setRow(D9TransmitterMeasureOffsetPage::Current, false, QStringLiteral("nan"));
    toasts.toasts.clear();
    page.onConfirm();
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts[0].second, "Out of range: Current mA Offset");
    // Both refusals left the page idle, so the sign can be switched; it was set to positive above
    // and must now be negative.
    page.toggleSign(D9TransmitterMeasureOffsetPage::Current);
    EXPECT_TRUE(page.isNegative(D9TransmitterMeasureOffsetPage::Current));
}

TEST_F(D9Panel, ANarrowWindowKeepsTheButtonsOnOneRowAndTheListHeadersFit)
{
    RecordingRouter router;
    MeasuringPanelView view(D9Transmitter::family(), device(), nullptr, PageServices::fromRegistry());
    // One reading gives the list a row, so the column widths checked at the end have contents to
    // fit as well as headers.
    view.core().acceptReading(d9(0, 1000000, 1, 0, 0, QString(), QDateTime::currentDateTime()));
    QPushButton* first = view.actionButton(QStringLiteral("open_local_file"));
    QPushButton* last = view.actionButton(QStringLiteral("other_settings"));
    ASSERT_TRUE(first && last);
    view.resize(1400, 800);
    view.show();
    // A resize is laid out only once the events have run; positions read earlier would be those of
    // the old size.
    QCoreApplication::processEvents();
    EXPECT_EQ(last->y(), first->y()) << "one row";
    // In the narrowest window: still one row, the long labels whole on two lines.
    for (int width : { 800, 1400 }) {
        view.resize(width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(last->y(), first->y()) << width;
        for (const char* key : { "open_local_file", "device_notification_settings", "set_sampling_rate" }) {
            auto* b = qobject_cast<PanelActionButton*>(view.actionButton(QString::fromLatin1(key)));
            ASSERT_NE(b, nullptr);
            // Joining the lines must give back the full text, so a label that was cut or shortened
            // fails even if it fits in two lines.
            const QStringList lines = b->labelLines();
            EXPECT_LE(lines.size(), 2) << width << " " << key;
            EXPECT_EQ(lines.join(QLatin1Char(' ')), b->text()) << width << " " << key;
        }
    }
    // The loop above ended at 1400, and the wide checks that follow depend on it. Swapping its two
    // widths would run them in the narrow window.
    const QHeaderView* header = view.listView()->horizontalHeader();
    // A wide list: every header fits, and the columns fill the list.
    for (int i = 0; i < header->count(); ++i)
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
    int total = 0;
    for (int i = 0; i < header->count(); ++i)
        total += header->sectionSize(i);
    // Equality rules out both an empty strip beside the last column and a list that has to scroll
    // at this width.
    EXPECT_EQ(total, view.listView()->viewport()->width());

    // Too narrow for every column: each keeps its room and the list scrolls sideways.
    view.resize(800, 800);
    QCoreApplication::processEvents();
    QTableView* list = view.listView();
    // Confirms that the list really is narrow; otherwise the checks below could pass without
    // testing anything.
    ASSERT_LT(list->viewport()->width(), 600);
    for (int i = 0; i < header->count(); ++i) {
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
        // The cast reaches sizeHintForColumn() through the base class, where it is public;
        // QTableView declares its override protected.
        EXPECT_GE(header->sectionSize(i), static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(i))
            << i;
    }
    // A maximum above zero means that the columns together are wider than the viewport and can be
    // scrolled to.
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

} // namespace d9_transmitter_panel_test
