// The single-voltage panel's own views under the offscreen platform, without
// peers: the page by model code, the voltage and outage cards, the chart
// header and its cache across a clear, the other-settings entries with the
// view-only guard, and the outage settings page's reading of answers.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_measurement_cards.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/toggle_switch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace single_voltage_panel_test
{

using namespace paneltest;

namespace
{

// The value is a signed number of millivolts, so 1234 is shown as 1.234 V. The default time is
// taken anew at each call; tests that need evenly spaced points pass their own.
MeasurementPtr sv(const QString& id, qint64 mv, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<SingleVoltageMeasurement>(id, at, SingleVoltageFields { mv });
}

// Limits are attached only when channels are given, so a plain device(id) carries none, which is
// not the same as a limit set with no channels in it.
DeviceModel device(const QString& id, QList<ExceedLimitChannel> channels = {})
{
    DeviceModel d = dcDevice(id, QStringLiteral("Pump room"));
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = id;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

// Gives null if the view has no such child. Callers use the result unchecked, so the view has to
// be built from the single-voltage family.
SingleVoltageCollectMeasurementCards* cardsOf(MeasuringPanelView& view)
{
    return view.findChild<SingleVoltageCollectMeasurementCards*>();
}

// Builds a parameter answer in the form the panel and the outage page receive. An invalid QVariant
// leaves the voltage key out altogether, which lets a test tell "no voltage sent" from a voltage
// of 0.
QVariantMap outage(int sw, QVariant volts)
{
    QVariantMap m { { QStringLiteral("type"), QStringLiteral("outageParams") },
        { QStringLiteral("outageSwitch"), sw } };
    if (volts.isValid())
        m.insert(QStringLiteral("outageVoltage"), volts);
    return m;
}

// Adds nothing to its base, which supplies the storage and the toast recorder; the name only
// groups the tests.
class SingleVoltagePanel : public paneltest::OfflinePanelTest
{
};

}

TEST_F(SingleVoltagePanel, DispatchOpensOnePageWhoseTextsFollowTheModelCode)
{
    struct Case {
        const char* id;
        const char* title;
        const char* category;
    } cases[] = {
        { "A3A0000001", "AC Voltage", "AC Collection" },
        { "D3A0000001", "DC Voltage", "DC Collection" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        const PageFactory& row = *DesktopPageSet::resolve(PageKind::LivePanel, id.left(2));
        EXPECT_EQ(row.pageClass, "SingleVoltageCollectPanelDesktopPage");
        // Compares addresses, so family() has to hand out the same object each time it is asked
        // for a model code, not an equal copy.
        EXPECT_EQ(row.panelFamily, &SingleVoltageCollect::family(id.left(2)));
        // The page is made without a parent, so the unique_ptr owns it and deletes it at the end
        // of each pass, along with the view and the cards reached through it.
        std::unique_ptr<QWidget> page(row.make(device(id), PageServices::fromRegistry(), nullptr));
        auto* sv = qobject_cast<SingleVoltageCollectPanelDesktopPage*>(page.get());
        ASSERT_NE(sv, nullptr);
        MeasuringPanelView* view = sv->panel();
        EXPECT_EQ(cardsOf(*view)->voltageCard()->label(), QLatin1String(c.title));
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("chartTitle"))->text(),
            QStringLiteral("⚡ Chart - ") + QLatin1String(c.title));
        EXPECT_TRUE(view->toggleKeys().isEmpty()) << "one quantity, no toggle";
        EXPECT_TRUE(view->statusText().contains(QLatin1String(c.category)))
            << view->statusText().toStdString();
        EXPECT_TRUE(view->statusText().contains(QStringLiteral("Unknown"))) << "no interval reported yet";
        // The eight buttons of the template.
        for (const char* key :
            { "open_local_file", "save_to_file", "clear_local_data", "device_notification_settings",
                "set_sampling_rate", "pause_measurement", "mark_measurement", "other_settings" })
            EXPECT_NE(view->actionButton(QString::fromLatin1(key)), nullptr) << key;
        // The cloud-data button pushes the history page built for the device.
        view->topBar()->cloudDataButton()->click();
        ASSERT_NE(view->currentSubPage(), nullptr);
        EXPECT_EQ(view->currentSubPage()->objectName(), "SingleVoltageCollectCloudDataDesktopPage");
    }
}

TEST_F(SingleVoltagePanel, VoltageCardShowsTheLastMeasurementAndLimitsByExactName)
{
    const QString id = QStringLiteral("D3A0000001");
    // Without a reading of the family the card shows "--" and no reading time.
    DeviceModel other = device(id, { ExceedLimitChannel { "电压", 1, true, 26000000, false, 0 } });
    // A last measurement of another family has to be ignored, not converted. The limits do not
    // depend on a reading and still appear beside the "--".
    other.lastMeasurement = dcReading(id, 1, 2, 3);
    MeasuringPanelView empty(
        SingleVoltageCollect::family("D3"), other, nullptr, PageServices::fromRegistry());
    const MeasurementCard* card = cardsOf(empty)->voltageCard();
    EXPECT_EQ(card->valueText(0), "--");
    // Limits are stored in millionths of a volt: 26000000 / 1000000 = 26.00 V. Readings are in
    // thousandths, so the two have to be brought to one unit before they are compared. The lower
    // limit is switched off, so its 0 is not shown as a limit.
    EXPECT_EQ(card->upperText(0), "↑ 26.00 V");
    EXPECT_EQ(card->lowerText(0), "↓ 关闭");
    EXPECT_FALSE(card->isExceeded());

    // The device's last single-voltage measurement stands in for the buffer.
    DeviceModel last = device(id, { ExceedLimitChannel { "电流", 1, true, 1000000, true, 0 } });
    last.lastMeasurement = sv(id, 1234);
    MeasuringPanelView seeded(
        SingleVoltageCollect::family("D3"), last, nullptr, PageServices::fromRegistry());
    card = cardsOf(seeded)->voltageCard();
    EXPECT_EQ(card->valueText(0), "1.234");
    EXPECT_EQ(card->upperText(0), "↑ 关闭") << "no channel named as the voltage";
    EXPECT_FALSE(card->isExceeded());

    // Equal to the upper limit is inside; a millivolt above breaks it, only upward.
    MeasuringPanelView live(SingleVoltageCollect::family("D3"),
        device(id, { ExceedLimitChannel { "Voltage", 1, true, 26000000, false, 0 } }), nullptr,
        PageServices::fromRegistry());
    // The reading goes straight into the core and the signal is emitted by hand, so the card is up
    // to date on the next line without waiting for a timer or an event loop.
    live.core().acceptReading(sv(id, 26000));
    emit live.core().stateChanged();
    card = cardsOf(live)->voltageCard();
    // The number of decimals shrinks as the value grows: 26000 mV reads 26.00, while 1234 mV reads
    // 1.234 and -5000 mV reads -5.000.
    EXPECT_EQ(card->valueText(0), "26.00");
    EXPECT_FALSE(card->isExceeded());
    // 26001 mV is 26001000 in the limit's unit, just above 26000000. With two decimals it would
    // still read 26.00, so the comparison has to use the raw value and not the text shown.
    live.core().acceptReading(sv(id, 26001));
    emit live.core().stateChanged();
    EXPECT_TRUE(card->isOver(0));
    EXPECT_FALSE(card->isUnder(0));
    live.core().acceptReading(sv(id, -5000));
    emit live.core().stateChanged();
    EXPECT_EQ(card->valueText(0), "-5.000");
}

// The voltage card's two lines stand in its middle, as drawn: the value
// with its unit, and the title with its limit lines, each as far from the
// card's left edge as from its right, at the window's size and at the
// smallest, in English and in Chinese, for both models.
TEST_F(SingleVoltagePanel, TheVoltageCardsLinesAreCentred)
{
    for (const char* locale : { "en_US", "zh_TW" }) {
        // Set before the view is built, so that its texts are made in this language. Their lengths
        // differ between the languages, and with them the space left on either side of a line.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const char* model : { "D3", "A3" }) {
            for (const int width : { 1200, 800 }) {
                SCOPED_TRACE(std::string(model) + " " + locale + " " + std::to_string(width));
                const QString id = QLatin1String(model) + QStringLiteral("A0000001");
                MeasuringPanelView view(SingleVoltageCollect::family(QLatin1String(model)),
                    device(id, { ExceedLimitChannel { "电压", 1, true, 26000000, false, 0 } }), nullptr,
                    PageServices::fromRegistry());
                view.resize(width, 800);
                view.show();
                view.core().acceptReading(sv(id, 24400));
                emit view.core().redraw();
                // Sizes and positions hold only once the view is shown and its pending layout
                // events have run; before show(), isVisible() would also be false and no label
                // would count.
                QCoreApplication::processEvents();
                const MeasurementCard* card = cardsOf(view)->voltageCard();
                // A line's extent: its labels' texts as drawn.
                const auto extent = [&](const QStringList& roles) {
                    // Starts as a null rectangle, and uniting a null one with another gives the
                    // other, so the result spans just the matching labels. A label can be
                    // stretched wider than its text, hence the smaller of size hint and width;
                    // this takes the text to start at the label's left edge.
                    QRect r;
                    for (QLabel* l : card->findChildren<QLabel*>())
                        if (l->isVisible() && roles.contains(l->property("cardRole").toString()))
                            r |= QRect(l->mapTo(card, QPoint()),
                                QSize(std::min(l->sizeHint().width(), l->width()), 1));
                    return r;
                };
                for (const QStringList& line :
                    { QStringList { "value", "unit" }, QStringList { "label", "limit" } }) {
                    const QRect r = extent(line);
                    ASSERT_FALSE(r.isNull()) << line.join(' ').toStdString();
                    // QRect::right() is the last pixel inside, so the right margin is width - 1 -
                    // right. On a card 400 wide, a line from 150 to 249 has 150 on both sides. A
                    // difference of 4 between the margins means the line is 2 pixels off the
                    // middle.
                    EXPECT_LE(std::abs(r.left() - (card->width() - 1 - r.right())), 4)
                        << line.join(' ').toStdString() << ": " << r.left() << ".." << r.right() << " of "
                        << card->width();
                }
            }
        }
    }
    // The locale is shared by the whole process, and other tests compare English texts.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

TEST_F(SingleVoltagePanel, OutageCardFollowsTheCacheAndTheAnswers)
{
    const QString id = QStringLiteral("A3A0000001");
    // Saved before the view is built, because the card takes its first values from the cache.
    // runTask carries the save through to its end, so the entry is there when the panel reads it.
    ASSERT_TRUE(testsupport::runTask(storage.storage().saveOutageParamsCache(id, 1, 3)));
    MeasuringPanelView view(
        SingleVoltageCollect::family("A3"), device(id), nullptr, PageServices::fromRegistry());
    SingleVoltageCollectMeasurementCards* cards = cardsOf(view);
    EXPECT_EQ(cards->outageSwitchLine(), "Outage report: ON");
    EXPECT_EQ(cards->outageVoltageLine(), "Outage voltage: 3V");
    EXPECT_EQ(cards->refreshButton()->toolTip(), "Refresh outage params");

    // A switch value other than 0 or 1 and a voltage outside 1-5 both read as Unknown, and the old
    // ON and 3V must not stay on the card. The outage settings page treats the same 9 differently:
    // it clamps it to 5.
    view.core().acceptParameter(outage(2, 255));
    EXPECT_EQ(cards->outageSwitchLine(), "Outage report: Unknown");
    EXPECT_EQ(cards->outageVoltageLine(), "Outage voltage: Unknown");
    view.core().acceptParameter(outage(0, 9));
    EXPECT_EQ(cards->outageSwitchLine(), "Outage report: OFF");
    EXPECT_EQ(cards->outageVoltageLine(), "Outage voltage: Unknown");
    EXPECT_TRUE(toasts.toasts.isEmpty());

    // The refresh button arms the one toast of the next answer.
    cards->refreshButton()->click();
    cards->refreshButton()->click();
    view.core().acceptParameter(outage(1, 5));
    view.core().acceptParameter(outage(1, 5));
    EXPECT_EQ(toasts.texts(), QStringList { "已获取断电上报参数" });
    EXPECT_EQ(cards->outageVoltageLine(), "Outage voltage: 5V");
}

TEST_F(SingleVoltagePanel, ClearEmptiesTheChartAndTheNextReadingRebuildsItsCache)
{
    const QString id = QStringLiteral("D3A0000001");
    MeasuringPanelView view(
        SingleVoltageCollect::family("D3"), device(id), nullptr, PageServices::fromRegistry());
    const QDateTime t0 = QDateTime::currentDateTime();
    // Readings of 1000, 2000 and 3000 mV, one second apart, so each has its own place on the time
    // axis.
    for (int i = 0; i < 3; ++i)
        view.core().acceptReading(sv(id, 1000 * (i + 1), t0.addSecs(i)));
    emit view.core().redraw();
    EXPECT_EQ(view.chart()->primaryPointCount(), 3);
    EXPECT_EQ(view.chart()->primaryName(), "Voltage");
    view.actionButton(QStringLiteral("clear_local_data"))->click();
    EXPECT_TRUE(view.core().measurements().empty());
    EXPECT_TRUE(view.chart()->isEmpty());
    // The cache has to be invalidated together with the buffer. Left valid, it would still
    // describe the three readings that are gone.
    EXPECT_FALSE(view.chartCache().valid);
    view.core().acceptReading(sv(id, 7000, t0.addSecs(5)));
    emit view.core().redraw();
    // A length of 1, not 4, shows that the cache was rebuilt from the emptied buffer and not
    // extended from its old state.
    EXPECT_EQ(view.chartCache().length, 1);
    EXPECT_EQ(view.chart()->primaryPointCount(), 1);
    EXPECT_EQ(view.listModel()->columnKeys(),
        (QStringList { "time", "voltage_v", "device_id", "device_name", "remarks" }));
}

TEST_F(SingleVoltagePanel, ViewOnlyShareIsRefusedTheDeviceEntriesButKeepsItsSwitches)
{
    const QString guard = "This device share permission is uncontrollable, cannot perform this operation";
    RecordingRouter router;
    DeviceModel shared = device(QStringLiteral("A3A0000001"));
    shared.isShared = true;
    shared.allowControl = false;
    MeasuringPanelView view(
        SingleVoltageCollect::family("A3"), shared, nullptr, PageServices::fromRegistry());
    // The two calls are refused separately, one toast each. The list is not cleared in this test,
    // so the count goes from 2 here to 4 after the two entries below.
    view.showAcquisitionFrequencySettings();
    view.core().openNotificationSettings();
    EXPECT_EQ(toasts.texts().count(guard), 2);
    EXPECT_TRUE(router.pushed.isEmpty());

    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    // The entries that need control are still listed for a view-only share; the refusal comes when
    // one is activated, and the settings page then stays on top.
    EXPECT_EQ(settings->entryKeys(),
        (QStringList { "set_outage_report", "mark_no_remark", "list_show_marked_only", "firmware_update" }));
    settings->activate(QStringLiteral("set_outage_report"));
    settings->activate(QStringLiteral("firmware_update"));
    EXPECT_EQ(toasts.texts().count(guard), 4);
    EXPECT_EQ(view.currentSubPage(), settings);
    EXPECT_TRUE(router.pushed.isEmpty());
    // These two switches change only local settings and send nothing to the device, so the guard
    // does not apply. They are toggled back to back and both checked, so saving the second must
    // not undo the first.
    settings->toggle(QStringLiteral("mark_no_remark"), true);
    settings->toggle(QStringLiteral("list_show_marked_only"), true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return view.core().settings().listOnlyMarked; }));
    EXPECT_TRUE(view.core().settings().markWithoutNote);
    EXPECT_TRUE(storage.storage().getDeviceSettingsOrDefault(shared.deviceId).listOnlyMarked);

    // With the control right the outage page opens over the settings.
    shared.allowControl = true;
    // A second view is built because the device, with its control right, is handed over at
    // construction.
    MeasuringPanelView allowed(
        SingleVoltageCollect::family("A3"), shared, nullptr, PageServices::fromRegistry());
    allowed.openOtherSettings();
    qobject_cast<OtherSettingsPage*>(allowed.currentSubPage())->activate(QStringLiteral("set_outage_report"));
    EXPECT_NE(qobject_cast<SingleVoltageOutageSettingsPage*>(allowed.currentSubPage()), nullptr);
}

// The outage page's bar holds its title in the middle of the page, and the
// event is set with a switch (a track and a knob), not a check box, at both
// window widths and in both themes.
TEST_F(SingleVoltagePanel, TheOutagePageCentresItsTitleAndSetsTheEventWithASwitch)
{
    // Put into the registry before fromRegistry() is called in the loop, so the page's services
    // can include it. The registry owns the object, and the pages only use it.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    for (const bool dark : { false, true }) {
        // Declared outside the width loop, so the look stays in force until each page made under
        // it has been destroyed.
        const testsupport::ThemedLook look(dark);
        for (const int width : { 1200, 800 }) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark " : "light ") << width);
            SingleVoltageOutageSettingsPage page(
                QStringLiteral("D3A0000001"), nullptr, PageServices::fromRegistry());
            page.resize(width, 800);
            page.show();
            QCoreApplication::processEvents();
            auto* title = page.findChild<QLabel*>(QStringLiteral("pageTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), "Set Outage Report");
            // Where the title's letters are drawn, on the page's own picture.
            const QRect box(title->mapTo(&page, QPoint(0, 0)), title->size());
            const QImage shot = page.grab().toImage();
            // The label's top-left pixel is taken as the background, so the title must not reach
            // that corner. Positions in the widget match pixels of the image only at a device
            // pixel ratio of 1.
            const QRgb ground = shot.pixel(box.left(), box.top());
            // The bounds start crossed over. If no pixel differs from the background they stay
            // that way, and the ASSERT_LT below fails instead of a middle being worked out from
            // nothing.
            int left = box.right(), right = box.left();
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (shot.pixel(x, y) != ground) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_LT(left, right) << "the title is drawn";
            // Measures the letters, not the label, which may be wider than its text. On a page
            // 1200 wide, letters from 520 to 680 have their middle at 600, as wanted.
            EXPECT_NEAR((left + right) / 2.0, width / 2.0, 3.0);
            EXPECT_EQ(page.findChild<QCheckBox*>(), nullptr);
            EXPECT_NE(
                qobject_cast<ToggleSwitch*>(page.findChild<QAbstractButton*>(QStringLiteral("outageSwitch"))),
                nullptr);
        }
    }
}

TEST_F(SingleVoltagePanel, OutagePageTakesEveryAnswerWithItsClamp)
{
    // No live link: the test hands the device's parameter stream its messages.
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    const QString id = QStringLiteral("D3A0000001");
    // Built before the first message is added, so that it is already listening. Until an answer
    // comes, it stands at off and 1 V.
    SingleVoltageOutageSettingsPage page(id, nullptr, PageServices::fromRegistry());
    EXPECT_FALSE(page.switchOn());
    EXPECT_EQ(page.voltage(), 1);
    EXPECT_EQ(page.voltageField()->text(), "1");

    // The cases run on one page and build on each other, so their order matters: the voltage goes
    // 3, 3, 5, 5, 1. The last 0 is clamped up to 1, whereas 255 is not clamped to 5 but skipped.
    struct Case {
        int sw;
        QVariant volts;
        bool on;
        int voltage;
    } cases[] = {
        { 1, 3, true, 3 },
        { 2, 255, false, 3 }, // an unknown switch reads off; 255 keeps the voltage
        { 1, 9, true, 5 }, // clamped into 1-5
        { 1, QVariant(), true, 5 }, // no voltage: kept
        { 0, 0, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sw);
        // The toast is the sign that the answer was handled, so the list has to be empty first, or
        // the wait would end on the previous case's toast. The page has to have set its fields by
        // then, as they are checked at once.
        toasts.toasts.clear();
        mqtt->getParameterStream(id)->add(outage(c.sw, c.volts));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !toasts.toasts.isEmpty(); }));
        EXPECT_EQ(page.switchOn(), c.on);
        EXPECT_EQ(page.switchBox()->isChecked(), c.on);
        EXPECT_EQ(page.voltage(), c.voltage);
        EXPECT_EQ(page.voltageField()->text(), QString::number(c.voltage));
        EXPECT_EQ(toasts.texts(), QStringList { "Device parameters received" });
    }

    // Only one character of 1-5 is typed; an empty field is refused.
    page.voltageField()->clear();
    // Refused before anything is sent, so the page does not enter its saving state and the field
    // can be corrected straight away.
    page.onConfirm();
    EXPECT_EQ(toasts.texts().last(), "Outage voltage range: 1-5V");
    EXPECT_FALSE(page.isSaving());
    // Real key events pass through the field's input check, which setText would bypass. The 7 is
    // rejected and takes up no room, so the 4 still fits. The page's value goes from 1, left by
    // the last case, to 4 without a confirm.
    QTest::keyClicks(page.voltageField(), QStringLiteral("74"));
    EXPECT_EQ(page.voltageField()->text(), "4");
    EXPECT_EQ(page.voltage(), 4);
}

} // namespace single_voltage_panel_test
