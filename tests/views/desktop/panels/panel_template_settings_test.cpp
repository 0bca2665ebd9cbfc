// The measuring-panel template and the DC collector panel without peers: the
// offset payload and page, the other settings' rules, the sampling setups and
// sheet, the top bar, the redraw pace, the sub-page stack and the action row.
#include "panel_template_fixture.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/sampling_fixtures.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_measure_offset_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "widgets/app_theme.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace panel_template_settings_test
{

using namespace paneltest;
using panel_template_fixture::PanelTemplate;

// The builder scales each enabled channel's text to millionths or thousandths, stores it as four
// bytes, high byte first, and reports a value that does not fit as a failed result instead of
// cutting it short. Three channels give 19 ints: one leading int, then six per channel.
TEST_F(PanelTemplate, OffsetPayloadScalesRoundsAndRefusesWhatDoesNotFit)
{
    using Ch = DCCollectMeasureOffsetPage::Channel;
    // Keeps the cases below to one line each; the channels are passed in page order, which is also
    // their order in the payload.
    auto bytes = [](const QList<Ch>& c) { return DCCollectMeasureOffsetPage::buildOffsetData(c); };
    {
        // The first channel counts in millionths: 0.5 is 500000, or 0x0007A120. Its minus is
        // dropped, because the sign int comes from the second flag, which is false here. The
        // second channel counts in thousandths: 0.0025 is 2.5, which rounds up to 3, with sign 1.
        // The third is not enabled, so its sign and its 9 both go out as zeros.
        const auto p
            = bytes({ Ch { true, false, "-0.5" }, Ch { true, true, "0.0025" }, Ch { false, true, "9" } });
        // value() is read next, so a failed build has to end the test here.
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(
            p.value(), (QList<int> { 3, 1, 0, 0x00, 0x07, 0xA1, 0x20, 3, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0 }));
    }
    {
        // Blanks around a number are ignored: " 1.5 " is 1500000 millionths, or 0x0016E360. Text
        // that is no number and empty text both count as zero and do not fail the build.
        const auto p
            = bytes({ Ch { true, true, " 1.5 " }, Ch { true, false, "abc" }, Ch { true, false, "" } });
        ASSERT_TRUE(p.ok());
        // The first slice takes the leading int and the six of the first channel; the next starts
        // at 7, where the second channel begins.
        EXPECT_EQ(p.value().mid(0, 7), (QList<int> { 3, 1, 1, 0x00, 0x16, 0xE3, 0x60 }));
        EXPECT_EQ(p.value().mid(7, 6), (QList<int> { 3, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(p.value().size(), 19);
    }
    // Four bytes hold at most 4294967295. 4295 gives 4295000000 millionths and is refused.
    // Infinity and 1e300 do read as numbers, so they meet the range check rather than the zero
    // given to "abc".
    for (const QString& bad : { QStringLiteral("4295"), QStringLiteral("inf"), QStringLiteral("1e300") })
        EXPECT_FALSE(bytes({ Ch { true, false, bad }, Ch {}, Ch {} }).ok()) << bad.toStdString();
    // The largest offset that fits: 4294.967295 is exactly 4294967295 millionths. A build that
    // rounded up or compared too strictly would fail here.
    EXPECT_TRUE(bytes({ Ch { true, false, "4294.967295" }, Ch {}, Ch {} }).ok());

    // The first argument limits the decimals and trailing zeros go, together with a bare point, so
    // 12.0 with three decimals reads "12".
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(6, 1.5), "1.5");
    // The smallest step of six decimals must stay in plain notation; a general number format would
    // turn it into 1e-06.
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(6, 0.000001), "0.000001");
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(3, 12.0), "12");
    EXPECT_EQ(DCCollectMeasureOffsetPage::formatValue(3, 0), "0");
}

// Carries the builder's refusal through to the page: confirming must end in an error toast that
// names the channel, with no command left waiting.
TEST_F(PanelTemplate, OffsetPageRefusesAnOversizedOffsetAndSendsNothing)
{
    DCCollectMeasureOffsetPage page(
        QStringLiteral("D4A0000001"), DeviceSettings(), nullptr, PageServices::fromRegistry());
    // 5000 is 5000000000 millionths, more than four bytes hold. The other channels keep what the
    // page gave them, so the toast can only be about channel 0.
    page.setChannel(0, false, QStringLiteral("5000"));
    page.onConfirm();
    // A sent command would leave the page saving, so this is how the test sees that nothing went
    // out.
    EXPECT_FALSE(page.isSaving());
    // last() on an empty list is undefined, so the toast's presence is asserted before it is read.
    ASSERT_FALSE(toasts.toasts.isEmpty());
    EXPECT_EQ(toasts.toasts.last().first, ToastUtil::Kind::Error);
    // The wording is the English one, which holds because SetUp sets en_US before each test.
    EXPECT_EQ(toasts.toasts.last().second, "Out of range: Voltage Offset");
}

// The offset pages (the DC collectors' and the transmitter's) as drawn, in
// both themes and the three languages at both window widths: its title centred in the bar, each shown channel
// a card on the card colour across the page, and the two 120 x 36 buttons with round ends; the sign boxes and
// fields still while a set command waits.
TEST_F(PanelTemplate, TheOffsetPageCentresItsTitleAndHoldsEachChannelInACard)
{
    // The theme and the locale belong to the whole process. The guard puts them back however the
    // test ends, also when an ASSERT returns from the middle of the loops, so later tests still
    // start light and in English.
    const auto restore = qScopeGuard([] {
        panel_template_fixture::applyLookTheme(false);
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    });
    // The confirm at the end of each round needs this service to leave a set command waiting for
    // its answer.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    // One kind of offset page. The number of channels drives the look-ups of "field0", "sign0" and
    // so on, so it must match what the page shows.
    struct Page {
        const char* name;
        int channels;
        // Builds a fresh page without a parent; the caller takes ownership of the raw pointer.
        std::function<DeviceSettingPage*()> make;
    };
    const Page pages[] = {
        { "DC", 3,
            [] {
                return new DCCollectMeasureOffsetPage(
                    QStringLiteral("D4A0000001"), DeviceSettings(), nullptr, PageServices::fromRegistry());
            } },
        { "transmitter", 2,
            [] {
                return new D9TransmitterMeasureOffsetPage(
                    QStringLiteral("D9A0000001"), nullptr, PageServices::fromRegistry());
            } },
    };
    // Two pages, two themes, three languages and two widths make 24 rounds, each with a page of
    // its own.
    for (const Page& kind : pages)
        for (const bool dark : { false, true })
            for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
                for (const int width : { 1200, 800 }) {
                    SCOPED_TRACE(std::string(kind.name) + " " + locale + (dark ? " dark " : " light ")
                        + std::to_string(width));
                    // Theme and locale are set before the page is made, so that texts and colours
                    // it takes while being built are already those of this round.
                    panel_template_fixture::applyLookTheme(dark);
                    AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
                    const AppThemeExtension& ext = AppThemeExtension::current();
                    // Destroyed at the end of the round, before the next one changes the theme
                    // under it.
                    std::unique_ptr<DeviceSettingPage> owned(kind.make());
                    DeviceSettingPage& page = *owned;
                    page.resize(width, 760);
                    // The page must be shown and its events run before anything is measured; until
                    // then the layout has not given the children their final places.
                    page.show();
                    QApplication::processEvents();
                    // Page coordinates are also those of the grabbed image, so a rectangle from
                    // here can be used to pick pixels from it.
                    const auto box
                        = [&](QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
                    const QImage shot = page.grab().toImage();
                    auto* title = page.findChild<QLabel*>(QStringLiteral("pageTitle"));
                    ASSERT_NE(title, nullptr);
                    EXPECT_EQ(title->text(), tr_("set_measure_offset"));
                    const QRect t = box(title);
                    // The width of the text itself, since the label may be wider than its words.
                    const int advance = QFontMetrics(title->font()).horizontalAdvance(title->text());
                    // Where the text starts: in a centred label half of the spare width lies to
                    // its left, otherwise it is taken to start at the label's edge. Centring the
                    // label or centring the text within it can thus both pass.
                    const int inkLeft = title->alignment() & Qt::AlignHCenter
                        ? t.left() + (t.width() - advance) / 2
                        : t.left();
                    // Both sides are doubled to stay in whole pixels, so 6 allows the text to be 3
                    // pixels off. On a page 1200 wide, a text 200 wide starting at 500 gives 2 *
                    // 500 + 200 - 1200 = 0.
                    EXPECT_LE(std::abs(2 * inkLeft + advance - page.width()), 6) << "the title centred";
                    for (int i = 0; i < kind.channels; ++i) {
                        auto* field = page.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i));
                        ASSERT_NE(field, nullptr);
                        // The card is the field's direct parent. A container put between the two
                        // would make the colour and width checks below look at the wrong widget.
                        QWidget* card = field->parentWidget();
                        const QRect c = box(card);
                        // Taken 4 pixels in from the left edge at half height, away from the
                        // rounded corners and the card's contents.
                        EXPECT_EQ(shot.pixelColor(c.left() + 4, c.center().y()).rgb(),
                            ext.cardBackgroundColor.rgb())
                            << "channel " << i << " on a card";
                        // A margin of 16 on either side and 2 pixels of slack: a page 1200 wide
                        // needs cards of at least 1166.
                        EXPECT_GE(c.width(), page.width() - 2 * 16 - 2);
                    }
                    // The two buttons are found by their translated text, which works because the
                    // page was built in the locale that is still set. The sign boxes are push
                    // buttons too and are left out this way.
                    QList<QPushButton*> buttons;
                    for (QPushButton* b : page.findChildren<QPushButton*>())
                        if (b->text() == tr_("query_params") || b->text() == tr_("complete_settings"))
                            buttons.append(b);
                    ASSERT_EQ(buttons.size(), 2);
                    for (QPushButton* b : buttons) {
                        EXPECT_EQ(b->size(), QSize(120, 36));
                        // Round ends: the corner is the page's, the middle of the end the button's.
                        const QRect r = box(b);
                        // With a height of 36, the end is a half circle of radius 18. One pixel
                        // inside the corner lies outside that curve and 18 pixels in lies on the
                        // button, so square corners would give the same colour twice and fail.
                        EXPECT_NE(shot.pixelColor(r.topLeft() + QPoint(1, 1)).rgb(),
                            shot.pixelColor(r.left() + 18, r.center().y()).rgb())
                            << b->text().toStdString();
                    }
                    // The untouched fields are a valid input, so confirming sends the set command
                    // and the page stays in its saving state for the checks that follow.
                    page.onConfirm();
                    ASSERT_TRUE(page.isSaving());
                    for (int i = 0; i < kind.channels; ++i) {
                        EXPECT_FALSE(
                            page.findChild<QPushButton*>(QStringLiteral("sign%1").arg(i))->isEnabled());
                        EXPECT_FALSE(
                            page.findChild<QLineEdit*>(QStringLiteral("field%1").arg(i))->isEnabled());
                    }
                    // Ends the wait before the page is destroyed, so no pending command is carried
                    // into the next round.
                    page.model()->cancel();
                }
}

// Two rules of the page: at least one of the three quantities stays shown, and on a device with
// restricted control the entries that act on it warn instead of acting, while the remark setting
// still works.
TEST_F(PanelTemplate, OtherSettingsKeepsOneQuantityAndGuardsSharedDevices)
{
    const PanelFamily& family = DCCollect::family();
    // Declared before the pages because their callbacks append to it by reference; it has to
    // outlive them.
    QList<DeviceSettings> notified;
    // Makes a page for a device id, a restriction and starting settings. The id matters because
    // the list of entries depends on the model it begins with.
    auto make = [&](const QString& id, bool restricted, DeviceSettings s) {
        OtherSettingsPage::Args a;
        a.settings = s;
        a.device = dcDevice(id);
        a.isControlRestricted = restricted;
        a.services = PageServices::fromRegistry();
        a.onSettingsChanged = [&](const DeviceSettings& n) { notified << n; };
        return std::make_unique<OtherSettingsPage>(family, a);
    };
    // The same family gives different lists: a D6 begins with the shunt entry, a D4 with the
    // zeroing one.
    EXPECT_EQ(make("D6A0000001", false, {})->entryKeys().first(), "set_shunt");
    EXPECT_EQ(make("D4A0000001", false, {})->entryKeys().first(), "measurement_zero");
    EXPECT_EQ(make("D4A0000001", false, {})->entryKeys().last(), "firmware_update");

    // Both currents are hidden at the start, so voltage is the last quantity shown.
    auto onlyVoltage = DeviceSettings().copyWith({ .showCurrentMa = false, .showCurrentA = false });
    auto page = make("D4A0000001", false, onlyVoltage);
    // The keys say "hide" while the settings say "show": true here asks for showVoltage to become
    // false. It is refused, as nothing would be left.
    page->toggle("hide_voltage", true);
    EXPECT_EQ(toasts.texts().last(), "Voltage, Current mA, Current A must display at least one");
    EXPECT_TRUE(page->settings().showVoltage);
    // False on a hide key shows the quantity again, which makes room for hiding the voltage
    // afterwards.
    page->toggle("hide_current_ma", false);
    EXPECT_TRUE(page->settings().showCurrentMa);
    // The change is reported through a callback that may come after toggle() has returned, hence
    // the wait; the page's own settings are already changed by then.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !notified.isEmpty(); }, std::chrono::seconds(5)));
    page->toggle("hide_voltage", true); // mA still shown: accepted
    EXPECT_FALSE(page->settings().showVoltage);
    // Now mA is the last one shown, so it is the one refused. Its toast is worded differently from
    // the voltage's, so the two texts are not interchangeable.
    page->toggle("hide_current_ma", true);
    EXPECT_EQ(toasts.texts().last(), "Voltage, Current mA, Current A cannot be hidden at the same time");
    EXPECT_TRUE(page->settings().showCurrentMa);

    auto shared = make("D4A0000001", true, {});
    // Accepted in spite of the restriction, and without waiting for a reply.
    shared->toggle("mark_no_remark", true);
    EXPECT_TRUE(shared->settings().markWithoutNote);
    for (const QString& key : { QStringLiteral("hide_current_a"), QStringLiteral("measurement_zero"),
             QStringLiteral("firmware_update") }) {
        // Emptied for each key, so that a count of one means this entry warned exactly once.
        toasts.toasts.clear();
        shared->activate(key);
        ASSERT_EQ(toasts.toasts.size(), 1) << key.toStdString();
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Warning);
    }
    // The warning must replace the action, not just go with it: the current is still shown after
    // its entry was activated.
    EXPECT_TRUE(shared->settings().showCurrentA);
}

// An entry's own guard text takes precedence over the family's general one; an entry without its
// own falls back to it.
TEST_F(PanelTemplate, AGuardedEntryWarnsWithItsOwnTextAndTheOthersWithTheFamilys)
{
    // A copy, so the changed guard text does not reach the family that other tests use.
    PanelFamily family = DCCollect::family();
    family.settingsItems[1].guardToastKey = QStringLiteral("share_permission_not_controllable");
    // Items and entries are matched by index. This ties item 1 to the entry activated below, so a
    // reordered family fails here with a clear cause and not in the toast comparison.
    ASSERT_EQ(family.settingsEntries[1].textKey, "measurement_zero");
    OtherSettingsPage::Args a;
    a.device = dcDevice();
    a.isControlRestricted = true;
    a.services = PageServices::fromRegistry();
    OtherSettingsPage page(family, a);
    EXPECT_EQ(page.device().deviceName, "Bench DC");
    page.activate("measurement_zero");
    page.activate("set_measure_offset");
    // The toasts are compared in the order of the two calls: first the entry's own text, then the
    // family's.
    EXPECT_EQ(toasts.texts(),
        (QStringList { tr_("share_permission_not_controllable"), tr_("device_share_permission_denied") }));
}

// The hook belongs to closing the settings page, not to opening it, and it gets a core that is
// still open, so it may work on the panel.
TEST_F(PanelTemplate, LeavingTheOtherSettingsRunsTheFamilysHookOnTheOpenPanel)
{
    RecordingRouter router;
    PanelFamily family = DCCollect::family();
    // Counts the runs, so a hook called twice for one closing would show.
    int closed = 0;
    family.onOtherSettingsClosed = [&](MeasuringPanelBase& core) {
        EXPECT_FALSE(core.isClosed());
        ++closed;
    };
    // Created after the counter and the family, and so destroyed before them; the hook holds the
    // counter by reference.
    MeasuringPanelView view(family, dcDevice(), nullptr, PageServices::fromRegistry());
    view.openOtherSettings();
    auto* page = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->device().deviceId, "D4A0000001");
    // Opening the page must not have run the hook yet.
    EXPECT_EQ(closed, 0);
    auto* back = page->findChild<QToolButton*>(QStringLiteral("subPageBack"));
    ASSERT_NE(back, nullptr);
    // The click goes through the page's own back arrow, the same way a user leaves; the hook has
    // run by the time it returns.
    back->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(view.currentSubPage(), nullptr);
}

// Covers the conversions between seconds, slider positions, typed text and payload, and the
// two-way link between the sheet's editors and its model.
TEST_F(PanelTemplate, SamplingSetupsSetTheSliderStepsTypedEntryPayloadAndRangeToast)
{
    // The DC sheet: an interval above the slider's range starts it at its first position.
    EXPECT_EQ(DCCollect::family().sampling.sliderPosition(60.0), 0);
    // The interval goes out as two bytes, high byte first: 25 is 0x0019.
    EXPECT_EQ(DCCollect::family().sampling.payload(25), (QList<int> { 0x00, 0x19 }));

    // The sheet's editors write its model and follow it: the slider over the
    // command's steps, the typed field the model's text.
    // A multimeter-like sheet: 0.2-10 s in 98 steps, tenths typed up to 60 s,
    // the gear after the interval, a range toast of three parts.
    const SamplingCommand gear = testsupport::gearSamplingCommand();
    // The steps are tenths starting at 0.2, so 0.5 s stands at (0.5 - 0.2) / 0.1 = 3, and 10 s at
    // position 98.
    SamplingIntervalSheet sheet(gear, 0.5, QStringLiteral("H4A0000001"), {});
    EXPECT_EQ(sheet.slider()->maximum(), 98);
    EXPECT_EQ(sheet.slider()->value(), 3);
    sheet.slider()->setValue(1);
    // Position 1 is 0.2 + 0.1. Tenths have no exact binary form, so the result is compared with a
    // tolerance.
    EXPECT_NEAR(sheet.frequency(), 0.3, 1e-9);
    EXPECT_NEAR(sheet.model()->frequency(), 0.3, 1e-9);
    sheet.setManualInput(true);
    EXPECT_EQ(sheet.typedText(), "0.3");
    // From the editor to the model: setting the field's text updates both the interval and the
    // text the model holds.
    sheet.textField()->setText("0.2");
    EXPECT_NEAR(sheet.model()->frequency(), 0.2, 1e-9);
    EXPECT_EQ(sheet.model()->typedText(), "0.2");
    // The other direction: the model is changed directly and the sheet has to follow. Leaving
    // manual input disables the field but keeps its value.
    sheet.model()->setManualInput(false);
    EXPECT_EQ(sheet.typedText(), "0.2");
    EXPECT_FALSE(sheet.textField()->isEnabled());
    sheet.model()->setSliderPosition(98);
    EXPECT_EQ(sheet.slider()->value(), 98);
    // Whole seconds are written without a decimal, so 10.0 reads "10".
    EXPECT_EQ(sheet.typedText(), "10");
}

// An entry without a destination stays hidden, and giving it an action both shows it and connects
// its click. The texts are then checked for a known link, an unknown link and a full status.
TEST_F(PanelTemplate, TheTopBarShowsTheFamilysStatusAndOnlyTheEntriesGivenADestination)
{
    PanelTopBar bar(QStringLiteral("dc_collection"), nullptr);
    // isHidden() is asked because the bar itself is not shown in this test; isVisible() would be
    // false for shown entries too.
    EXPECT_TRUE(bar.cloudDataButton()->isHidden());
    EXPECT_TRUE(bar.alarmLimitsButton()->isHidden());
    int cloud = 0;
    int alarms = 0;
    bar.setCloudDataAction([&] { ++cloud; });
    bar.setAlarmLimitsAction([&] { ++alarms; });
    bar.cloudDataButton()->click();
    bar.alarmLimitsButton()->click();
    EXPECT_EQ(cloud, 1);
    EXPECT_EQ(alarms, 1);
    EXPECT_FALSE(bar.cloudDataButton()->isHidden());

    // The letter after the model code sets the link type: this B device gets the IMEI and ICCID
    // block, while the X device below has an unknown link.
    DeviceModel device = dcDevice(QStringLiteral("D4B0000001"));
    device.groupName = QStringLiteral("Lab");
    device.address = QStringLiteral("Room 2");
    bar.setDevice(device);
    EXPECT_EQ(bar.connectionText(), "▣\nIMEI ICCID");
    EXPECT_EQ(bar.groupAddressText(), "[Lab] Room 2");
    bar.setDevice(DeviceModel(QStringLiteral("D4X0000001"), QStringLiteral("?"), QStringLiteral("D4")));
    EXPECT_EQ(bar.connectionText(), ""); // an unknown link has no connection block

    bar.setStatus({ .connection = ConnectionType::lte4g,
        .online = true,
        .alertPoints = 3,
        .intervalText = PanelTopBar::defaultIntervalText(2.5, true),
        .readingTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)) });
    // The parts are joined by three spaces in a fixed order: link and online state, name, alert
    // count, interval, time of the reading.
    EXPECT_EQ(bar.statusText(),
        QStringLiteral("📶 ") + tr_("online") + "   ⛁ " + tr_("dc_collection") + "   ✉ 3   ⏱ 2.5"
            + tr_("seconds_unit") + "   2026-01-02 03:04:05");
    // The second argument tells whether the interval is known; when false, the 2.5 is ignored.
    EXPECT_EQ(PanelTopBar::defaultIntervalText(2.5, false), tr_("unknown"));
}

// A link of a type the client does not know: the template shows no network
// item, the no-display multimeter the Wi-Fi one, which opens the Wi-Fi details.
TEST_F(PanelTemplate, AnUnknownLinksNetworkItemIsTheFamilysOwn)
{
    // What each family shows for the same unknown link; an empty text means the item must not be
    // visible.
    const struct {
        const char* what;
        const PanelFamily& family;
        QString shown;
    } cases[] = {
        { "template", DCCollect::family(), QString() },
        { "no-display multimeter", Multimeter::family(Multimeter::Model::NoLcd),
            QStringLiteral("⌂\nMAC IP") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceModel device(QStringLiteral("H4X0000001"), QStringLiteral("Bench meter"), QStringLiteral("H4"));
        // The premise of both cases: an X id must give an unknown link, otherwise the texts below
        // would prove nothing.
        ASSERT_EQ(device.connectionType, ConnectionType::unknown);
        MeasuringPanelView view(c.family, device, nullptr, PageServices::fromRegistry());
        view.resize(1200, 800);
        // isVisible() is true only when all parents are shown, so the view has to be shown before
        // the item is checked.
        view.show();
        EXPECT_EQ(view.topBar()->connectionText(), c.shown);
        auto* item = view.topBar()->findChild<QPushButton*>(QStringLiteral("connectionBlock"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), !c.shown.isEmpty());
        // A hidden item has no details to open, so the first case ends here.
        if (c.shown.isEmpty())
            continue;
        item->click();
        // Searched from the top-level window, as the dialog need not be a child of the panel
        // itself.
        auto* dialog = view.window()->findChild<NetInfoDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
    }
}

TEST_F(PanelTemplate, TheRegistrysLinkAndAlertsShowAtOnceAndItsOtherChangesAtTheRedrawPace)
{
    // The registry's device copies, with a broker service that never connects.
    Registry::instance().put(std::make_unique<MqttMessageService>());
    // The registry owns the controller; the plain pointer is valid until the registry is reset in
    // TearDown.
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    DeviceModel device = dcDevice();
    device.deviceOnline = true;
    // The registry's copy is filled before the view is made, so the view starts from an online
    // device.
    devices->getDeviceRx(device.deviceId)->setValue(device);
    MeasuringPanelView view(DCCollect::family(), device, nullptr, PageServices::fromRegistry());
    auto* bar = view.findChild<PanelTopBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->statusText().contains(tr_("online")));

    // A reading of the registry's copy (a paused panel takes none from its
    // stream) goes through the throttle: the first redraws, the next waits its turn.
    view.core().togglePause();
    // Attached after the pause, so redraws from building and pausing the panel are not counted.
    QSignalSpy redrawn(&view, &MeasuringPanelView::redrawn);
    auto rx = devices->getDeviceRx(device.deviceId);
    rx->setLastMeasurement(dcReading(device.deviceId, 1000000, 0, 0, QDateTime::currentDateTime()));
    EXPECT_EQ(redrawn.count(), 1);
    // No events are run between the two readings, so the throttle's wait cannot end in between:
    // the count stays at 1 and the redraw is held as pending.
    rx->setLastMeasurement(dcReading(device.deviceId, 2000000, 0, 0, QDateTime::currentDateTime()));
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_TRUE(view.core().throttle().hasPending());

    // Offline and new alert points show without waiting for it.
    device.deviceOnline = false;
    device.alertPoints = 7;
    // The flags name what changed. Link and alert changes go straight to the bar, although a
    // redraw is still pending from the readings above.
    rx->setValue(device, DeviceChange::Link | DeviceChange::Alert);
    EXPECT_TRUE(bar->statusText().contains(tr_("offline"))) << bar->statusText().toStdString();
    EXPECT_TRUE(bar->statusText().contains(QStringLiteral("✉ 7"))) << bar->statusText().toStdString();
}

// A reading reaches the panel by two ways, its own stream subscription and the registry's copy.
// Together they may cause one redraw, and it must already include the reading.
TEST_F(PanelTemplate, AReadingWakesAnOpenPanelOnce)
{
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    const DeviceModel device = dcDevice();
    auto rx = devices->getDeviceRx(device.deviceId);
    rx->setValue(device);
    // The registry's own subscription, made before any panel opens: each
    // reading becomes the copy's last measurement first.
    Subscription registry = mqtt->getDeviceStream(device.deviceId)->listen([&](const MeasurementPtr& r) {
        rx->setLastMeasurement(r);
    });
    MeasuringPanelView view(DCCollect::family(), device, nullptr, PageServices::fromRegistry());
    QSignalSpy redrawn(&view, &MeasuringPanelView::redrawn);

    // The stream wakes the panel; the registry's notice of the same reading
    // does not wake it again (a redraw before the reading is taken, then one more).
    mqtt->getDeviceStream(device.deviceId)->add(dcReading(device.deviceId, 1000000, 0, 0));
    // Delivery may need the event loop, so the test waits until the panel has taken the reading
    // before it counts redraws.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.core().receivedCount() == 1; }));
    // Both ways must end at the same reading, which shows that the registry's notice did take
    // place and was not simply missing from the count.
    EXPECT_EQ(rx->value().lastMeasurement, view.core().measurements().back().measurement);
    EXPECT_EQ(redrawn.count(), 1);
    // A second wake could also hide as a redraw held by the throttle; nothing pending rules that
    // out.
    EXPECT_FALSE(view.core().throttle().hasPending());
}

// The root is not a sub-page: it cannot be popped and currentSubPage() is null while it is on top.
// Closed pages are deleted later, so a page can close itself from one of its own handlers.
TEST_F(PanelTemplate, TheSubPageStackKeepsItsRootAndClosesPagesFromTheirOwnHandlers)
{
    SubPageStack stack;
    auto* root = new QWidget;
    stack.setRootPage(root);
    EXPECT_EQ(stack.currentSubPage(), nullptr);
    stack.popPage(); // the root stays
    EXPECT_EQ(stack.count(), 1);
    // QPointer turns null when its widget is destroyed, which lets the end of the test see the
    // deletion.
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    stack.pushPage(first);
    stack.pushPage(second);
    EXPECT_EQ(stack.currentSubPage(), second.data());
    closeSubPage(second); // as a page's own back arrow does
    EXPECT_EQ(stack.currentSubPage(), first.data());
    stack.popPage();
    EXPECT_EQ(stack.currentSubPage(), nullptr);
    EXPECT_EQ(stack.currentWidget(), root);
    // A test has no running event loop, so the deferred deletions are delivered by hand. Without
    // this line both pointers would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// The range is checked on confirming, not while typing: bad text may stand in the field, but it
// sends nothing and does not replace the last accepted interval.
TEST_F(PanelTemplate, SamplingSheetChecksTheRangeBeforeSending)
{
    // The title shows one decimal, "30.0", while the field drops it and shows "30".
    SamplingIntervalSheet sheet(DCCollect::family().sampling, 30.0, QStringLiteral("D4A0000001"), {});
    EXPECT_EQ(sheet.titleText(), "Set Acquisition Rate: 30.0 seconds");
    EXPECT_EQ(sheet.typedText(), "30");
    sheet.setManualInput(true);
    // Just below the range, empty, just above it, and a number too long for any built-in integer;
    // all four must end in the same toast.
    for (const QString& typed :
        { QStringLiteral("0"), QString(), QStringLiteral("6001"), QStringLiteral("99999999999999999999") }) {
        sheet.onTextChanged(typed);
        // Emptied after the text is set, so the comparison sees just what confirming adds.
        toasts.toasts.clear();
        sheet.onConfirm();
        EXPECT_FALSE(sheet.isWaiting()) << typed.toStdString();
        ASSERT_EQ(toasts.texts(), QStringList { "Out of range: 1-6000 seconds" }) << typed.toStdString();
    }
    EXPECT_DOUBLE_EQ(sheet.frequency(), 30.0); // out-of-range text keeps the last accepted value
    // Leaving manual input writes the accepted interval back over the bad text.
    sheet.setManualInput(false);
    EXPECT_EQ(sheet.typedText(), "30");
}

// Every desktop panel's button row at the narrowest and a wide window, in
// each language: one row of equal pills 10 apart inside the page, each label
// whole in at most two lines beside its icon (8 to its right), broken between
// words (between characters in Chinese, never leaving one alone under a
// longer line: "保存到" over "文件"), and the pills 40 high while every
// label takes one line, 48 once one takes two.
TEST_F(PanelTemplate, EveryDesktopButtonRowIsOneRowOfLabelsOfAtMostTwoLines)
{
    const testsupport::AppLook look;
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    // Counts the rows really checked, so that the test cannot pass by finding none.
    int rowsSeen = 0;
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        const bool chinese = QLatin1String(locale) != QLatin1String("en_US");
        for (const QString& code : FamilyCatalogue::modelCodes()) {
            const PageFactory* factory = DesktopPageSet::resolve(PageKind::LivePanel, code);
            ASSERT_NE(factory, nullptr);
            // Made anew for each language, after the locale is set, and then used at both window
            // sizes.
            std::unique_ptr<QWidget> page(factory->make(
                dcDevice(code + QStringLiteral("A0000001")), PageServices::fromRegistry(), nullptr));
            for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(locale, code).arg(size.width()).toStdString());
                page->resize(size);
                page->show();
                // One layout pass can post another, for instance when wrapped labels change a
                // height, so the events are run several times before measuring.
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                for (PanelActionRow* row : page->findChildren<PanelActionRow*>()) {
                    // A page may hold rows it does not show; their geometry says nothing about the
                    // layout.
                    if (!row->isVisible())
                        continue;
                    ++rowsSeen;
                    const QRect inPage(row->mapTo(page.get(), QPoint(0, 0)), row->size());
                    EXPECT_TRUE(page->rect().contains(inPage)) << "the row inside the page";
                    QList<PanelActionButton*> buttons;
                    for (PanelActionButton* b : row->findChildren<PanelActionButton*>())
                        buttons << b;
                    // findChildren() gives the order of creation, not of place. The gap check
                    // compares neighbours, so the buttons are sorted from left to right.
                    std::sort(buttons.begin(), buttons.end(),
                        [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
                    ASSERT_GE(buttons.size(), 7);
                    bool twoLines = false;
                    for (int i = 0; i < buttons.size(); ++i) {
                        PanelActionButton* b = buttons[i];
                        SCOPED_TRACE(b->text().toStdString());
                        if (i > 0) {
                            EXPECT_EQ(b->y(), buttons[0]->y()) << "one row";
                            // QRect::right() is the last pixel inside, hence the extra 1: a button
                            // at 0 and 100 wide ends at 99, and the next at 110 gives 110 - 99 - 1
                            // = 10.
                            EXPECT_EQ(b->x() - buttons[i - 1]->geometry().right() - 1, 10);
                            // The row's width rarely divides evenly, so a button may differ by one
                            // pixel.
                            EXPECT_LE(std::abs(b->width() - buttons[0]->width()), 1);
                        }
                        EXPECT_TRUE(row->rect().contains(b->geometry()));
                        const QStringList lines = b->labelLines();
                        ASSERT_FALSE(lines.isEmpty());
                        EXPECT_LE(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
                        // Gathered over the whole row, because one label of two lines raises all
                        // the pills.
                        twoLines = twoLines || lines.size() > 1;
                        // Whole, broken only between words or characters.
                        EXPECT_EQ(lines.join(chinese ? QString() : QStringLiteral(" ")), b->text())
                            << lines.join(QLatin1Char('|')).toStdString();
                        // No character left alone under a longer line.
                        if (chinese && lines.size() == 2)
                            EXPECT_FALSE(lines[1].size() == 1 && lines[0].size() > 2)
                                << lines.join(QLatin1Char('|')).toStdString();
                        const QRect label = b->labelRect();
                        const QRect icon = b->iconRect();
                        const QFontMetrics fm(b->font());
                        EXPECT_EQ(b->font().pixelSize(), 12);
                        // Measured with the button's own font: a line wider than its rectangle
                        // would be cut off when drawn.
                        for (const QString& line : lines)
                            EXPECT_LE(fm.horizontalAdvance(line), label.width()) << line.toStdString();
                        EXPECT_EQ(icon.size(), QSize(20, 20));
                        EXPECT_EQ(label.left() - icon.right() - 1, 8) << "the label 8 right of the icon";
                        // Top and bottom margins are equal when top + bottom + 1 is the height: an
                        // icon of 20 in a pill of 40 spans 10 to 29, and in one of 48 spans 14 to
                        // 33.
                        EXPECT_EQ(icon.top() + icon.bottom() + 1, b->height()) << "centred";
                        EXPECT_TRUE(b->rect().contains(icon.united(label)));
                        EXPECT_GE(label.height(), int(lines.size()) * fm.height());
                    }
                    // A loop of its own, since the expected height is known only after all the
                    // labels have been seen.
                    for (PanelActionButton* b : std::as_const(buttons))
                        EXPECT_EQ(b->height(), twoLines ? 48 : 40) << b->text().toStdString();
                }
            }
        }
    }
    // Three languages by two sizes by at least ten rows, 60 in all; fewer would mean that panels
    // or their rows were not found.
    EXPECT_GE(rowsSeen, 3 * 2 * 10);
}

} // namespace panel_template_settings_test
