// The multimeters' gear limits and the temperature collectors' limits
// through the shared controller and the service stand-in: which stored
// channel reaches which row and which gear a load selects, what a save reads
// and sends (the gear shown, or every gear), conversions and row labels.
#include "limit_controller_fixture.h"

#include "support/log_capture.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

namespace gear_limits_test
{

using namespace limit_controller_fixture;

namespace
{

// Adds a count of the saves to the shared fixture, for the tests that must show that a refused
// save sends nothing.
class GearLimitsTest : public LimitControllerTest
{
protected:
    // The count covers all saves so far in a test, so callers take it before the save and compare
    // it afterwards instead of expecting zero.
    int saves() const { return int(fake.requestsTo("/v2/device/modifyexceed").size()); }
};

}

// A load does two separate things here: it fills rows from the stored channels and it picks the
// gear to show. The two can disagree. On the H5 a first channel with code 15 leaves gear 0
// selected, while the second channel still fills row 3.
TEST_F(GearLimitsTest, StoredChannelsFillTheirRowsAndPickTheShownGear)
{
    // In the H5 cases a row sits at its code minus one, so code 12 is row 11. The H4 has no row
    // for code 9, which moves later ones up by one: code 12 is row 10 there and code 13 row 11.
    // Mixing up position and code would thus pass for low gears and fail for high ones.
    const struct {
        const LimitFamily& family;
        const char* device;
        Json stored;
        int gear; // the selected position after the load
        QHash<int, QString> uppers; // row → its upper text; every other row stays empty
    } cases[] = {
        // H5: the first stored channel's code picks the gear.
        { LimitFamily::multimeterColourScreen(), "H5A1000001",
            { channel("直流电流mA", 4, 1, 5000000, 0, 0), channel("直流功率", 12, 1, 2500, 0, 0) }, 3,
            { { 3, "5.0" }, { 11, "2.5" } } },
        { LimitFamily::multimeterColourScreen(), "H5A1000001",
            { channel("x", 15, 1, 5, 0, 0), channel("直流电流mA", 4, 1, 5000000, 0, 0) }, 0,
            { { 3, "5.0" } } },
        { LimitFamily::multimeterColourScreen(), "H5A1000001", Json::array({ channel("x", 0, 1, 5, 0, 0) }),
            0, {} },
        // Rows are found by code: another gear's name on code 5 fills the A row.
        { LimitFamily::multimeterColourScreen(), "H5A1000001",
            Json::array({ channel("直流电压", 5, 1, 1500000000, 0, 0) }), 4, { { 4, "1.5" } } },
        { LimitFamily::multimeterColourScreen(), "H5A1000001",
            { channel("直流电压", 1, 1, 1000000, 0, 0), channel("直流电压", 1, 1, 2000000, 0, 0) }, 0,
            { { 0, "2.0" } } },
        // H4: the first stored channel that matched a row.
        { LimitFamily::multimeterNoLcd(), "H4A1000001",
            { channel("四线电阻", 9, 1, 5, 0, 0), channel("直流电流mA", 4, 1, 5000000, 0, 0),
                channel("直流功率", 12, 1, 2500, 0, 0) },
            3, { { 3, "5.0" }, { 10, "2.5" } } },
        { LimitFamily::multimeterNoLcd(), "H4A1000001",
            { channel("温度测量", 14, 1, 5, 0, 0), channel("交流功率", 13, 1, 12500, 0, 0) }, 11,
            { { 11, "12.5" } } },
        { LimitFamily::multimeterNoLcd(), "H4A1000001",
            Json::array({ channel("直流电流uA", 3, 1, 250000000000, 0, 0) }), 2, { { 2, "250.0" } } },
        // E6, E5: exact names only; the row takes the stored code, which picks the factor.
        { LimitFamily::temperatureHumidity(), "E6A1000001",
            { channel("温度", 14, 1, 30500, 0, 0), channel("湿度", 20, 1, 65000, 0, 0) }, 0,
            { { 0, "30.5" }, { 1, "65.0" } } },
        { LimitFamily::temperatureHumidity(), "E6A1000001",
            { channel("温度 ", 14, 1, 30500, 0, 0), channel("temperature", 14, 1, 30500, 0, 0) }, 0, {} },
        { LimitFamily::twoChannelTemperature(), "E5A1000001",
            Json::array({ channel("温度2", 14, 1, 41000, 0, 0) }), 0, { { 1, "41.0" } } },
        { LimitFamily::twoChannelTemperature(), "E5A1000001",
            Json::array({ channel("温度1", 1, 1, 30, 0, 0) }), 0, { { 0, "30.0" } } },
    };
    // Each case gets a new controller, so the gear starts from its initial position and not from
    // the case before.
    for (const auto& k : cases) {
        serveLimit(limitRecord(k.device, k.stored));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        const std::string label = std::string(k.device) + " " + k.stored.dump();
        // Stops on a mismatch, because the loop below uses one index for the controller's rows and
        // the family's.
        ASSERT_EQ(c->channels().size(), k.family.rows.size()) << label;
        EXPECT_EQ(c->selectedGearIndex(), k.gear) << label;
        for (int i = 0; i < c->channels().size(); ++i) {
            // The row keeps its own name even where it was found by code under another gear's
            // name.
            EXPECT_EQ(c->channels()[i].channelName, k.family.rows[i].channelName) << label;
            // A row missing from the hash yields a null string, which compares equal to an empty
            // text, so unlisted rows are checked as well. Texts show at least one decimal, as
            // 5000000 under code 4 gives "5.0".
            EXPECT_EQ(c->limitTexts().value(c->channels()[i].channelName + "_upper"), k.uppers.value(i))
                << label << " row " << i;
            // Each stored limit here has its upper switch on, so exactly the rows that took a
            // channel may be enabled.
            EXPECT_EQ(c->channels()[i].upperEnabled, k.uppers.contains(i)) << label << " row " << i;
        }
    }
}

// A load that matches no row must leave the user's choice of gear alone. An answer with no data at
// all is a different case and ends the page.
TEST_F(GearLimitsTest, ALoadWithoutAMatchKeepsTheGearShownAndAnEmptyAnswerCloses)
{
    auto c = opened(LimitFamily::multimeterColourScreen(), QStringLiteral("H5A1000001"));
    // Position 7 and not 0, since 0 is also where a new page starts and would not tell a kept gear
    // from a reset one.
    c->setSelectedGearIndex(7);
    serveLimit(limitRecord("H5A1000001", Json::array({ channel("x", 20, 1, 5, 0, 0) })));
    // The load runs again on the same controller. A new one would have lost the selection that is
    // being checked.
    runTask(c->loadExceedLimit());
    EXPECT_EQ(c->selectedGearIndex(), 7);

    // Code 0 without data is no configuration: the page closes once.
    expectAnEmptyAnswerCloses(LimitFamily::multimeterNoLcd(), QStringLiteral("H4A1000001"));
}

// Text typed by the user is scaled in decimal and cut toward zero. "1.005" times a thousand gives
// 1005 with no error from binary fractions, and "-1.9999999" times a million is -1999999.9, sent
// as -1999999 and not rounded to -2000000.
TEST_F(GearLimitsTest, TypedLimitsAreSentInTheirGearsUnits)
{
    const struct {
        const LimitFamily& family;
        const char* device;
        int row;
        const char* text;
        // The factor belongs to the gear: 250 in row 2 of the H5 is multiplied by a billion, 3.3
        // in row 0 by a million and -20.5 in row 13 by a thousand. Small values vanish on both
        // sides of zero, so "-0.0009" is sent as 0. Nothing is clamped either: a humidity of "150"
        // goes out as 150000.
        qint64 raw;
    } cases[] = {
        { LimitFamily::multimeterColourScreen(), "H5A1000001", 2, "250", 250000000000 },
        { LimitFamily::multimeterColourScreen(), "H5A1000001", 0, "3.3", 3300000 },
        { LimitFamily::multimeterColourScreen(), "H5A1000001", 13, "-20.5", -20500 },
        { LimitFamily::multimeterColourScreen(), "H5A1000001", 11, "0.0004", 0 },
        { LimitFamily::multimeterNoLcd(), "H4A1000001", 0, "-1.9999999", -1999999 },
        { LimitFamily::multimeterNoLcd(), "H4A1000001", 10, "1.005", 1005 },
        { LimitFamily::temperatureHumidity(), "E6A1000001", 0, "-20.5", -20500 },
        { LimitFamily::temperatureHumidity(), "E6A1000001", 1, "85.5", 85500 },
        { LimitFamily::temperatureHumidity(), "E6A1000001", 1, "150", 150000 },
        { LimitFamily::temperatureHumidity(), "E6A1000001", 0, "1.005", 1005 },
        { LimitFamily::twoChannelTemperature(), "E5A1000001", 1, "-0.0009", 0 },
        { LimitFamily::twoChannelTemperature(), "E5A1000001", 0, "-10.25", -10250 },
    };
    for (const auto& k : cases) {
        serveLimit(limitRecord(k.device, Json::array()));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        const QString name = c->channels()[k.row].channelName;
        // The H5 sends just the gear shown, so the row has to be selected or it would be missing
        // from the save. The other families send it either way.
        c->setSelectedGearIndex(k.row);
        // The first flag picks the side, true for upper, and the second is the switch itself.
        c->setLimitEnabled(name, true, true);
        c->setLimitText(name + "_upper", QString::fromUtf8(k.text));
        runTask(c->saveSettings());
        const std::string label = std::string(k.device) + " " + k.text;
        const Json sent = sentChannels();
        ASSERT_TRUE(sent.is_array()) << label;
        // The entry is looked up by name because its position differs: the H5 sends a list of one,
        // the others send all their rows.
        const auto entry = std::find_if(
            sent.begin(), sent.end(), [&](const Json& e) { return e["channel_name"] == name.toStdString(); });
        // Stops before the iterator is read, which would be undefined at the end of the list.
        ASSERT_NE(entry, sent.end()) << label;
        EXPECT_EQ((*entry)["exceed_upper_value"], k.raw) << label;
        EXPECT_EQ((*entry)["exceed_upper_b"], 1) << label;
    }
}

// The H5 checks and sends one gear per save. The test goes through what follows from that: a bad
// pair on another gear does not block the save, gears saved earlier survive, and a bad pair on the
// gear shown does block it.
TEST_F(GearLimitsTest, TheColourScreenMeterSendsOnlyTheGearShown)
{
    serveLimit(limitRecord("H5A1000001", Json::array()));
    auto c = opened(LimitFamily::multimeterColourScreen(), QStringLiteral("H5A1000001"));
    // Gear 0 holds a refused pair; it is not read while gear 1 is shown.
    c->setLimitEnabled(QStringLiteral("直流电压"), true, true);
    // With both switches on and 1 above 2, gear 0 would be refused if the save read it.
    c->setLimitEnabled(QStringLiteral("直流电压"), false, true);
    c->setLimitText(QStringLiteral("直流电压_upper"), QStringLiteral("1"));
    c->setLimitText(QStringLiteral("直流电压_lower"), QStringLiteral("2"));
    // From here on gear 1 is the one that a save reads. The texts of gear 0 stay in the
    // controller.
    c->setSelectedGearIndex(1);
    c->setLimitEnabled(QStringLiteral("交流电压"), true, true);
    c->setLimitText(QStringLiteral("交流电压_upper"), QStringLiteral("7"));
    // Both limits are 7 but only the upper switch is on, and the order of a pair matters only when
    // both are.
    c->setLimitText(QStringLiteral("交流电压_lower"), QStringLiteral("7"));
    runTask(c->saveSettings());
    EXPECT_TRUE(toasts.texts().contains(tr_("settings_saved"))) << toasts.texts().join("|").toStdString();
    const Json sent = sentChannels();
    // The index below needs this one entry, and a second would mean that gear 0 was sent too.
    ASSERT_EQ(sent.size(), 1u);
    // Equal limits go out while one switch is off.
    EXPECT_EQ(sent[0].dump(),
        Json({ { "channel_name", "交流电压" }, { "exceed_fun", 2 }, { "exceed_upper_b", 1 },
                 { "exceed_upper_value", 7000000 }, { "exceed_lower_b", 0 },
                 { "exceed_lower_value", 7000000 } })
            .dump());

    // The service keeps the gear this save did not send.
    serveLimit(limitRecord("H5A1000001", Json::array()));
    // This page loads a record without channels, so it knows nothing of the 7 saved for gear 1 and
    // cannot send it again by accident.
    auto before = opened(LimitFamily::multimeterColourScreen(), QStringLiteral("H5A1000001"));
    // Position 5 is the gear whose limit is typed below. Any other selection would leave that text
    // out of the save.
    before->setSelectedGearIndex(5);
    before->setLimitEnabled(QStringLiteral("交流电流mA"), true, true);
    before->setLimitText(QStringLiteral("交流电流mA_upper"), QStringLiteral("40"));
    runTask(before->saveSettings());
    auto after = opened(LimitFamily::multimeterColourScreen(), QStringLiteral("H5A1000001"));
    // This limit came from the first save and was not part of the second, so the second one did
    // not replace the whole list.
    EXPECT_EQ(after->limitTexts().value(QStringLiteral("交流电压_upper")), QStringLiteral("7.0"));
    EXPECT_EQ(after->limitTexts().value(QStringLiteral("交流电流mA_upper")), QStringLiteral("40.0"));

    // Both switches on and equal: refused with the gear's label, nothing sent.
    const LocaleScope english("en_US");
    const int sent2 = saves();
    toasts.toasts.clear();
    // The gear with the bad pair is selected here, in contrast to gear 0 at the start.
    after->setSelectedGearIndex(11);
    after->setLimitEnabled(QStringLiteral("直流功率"), true, true);
    after->setLimitEnabled(QStringLiteral("直流功率"), false, true);
    // Equal limits are enough for a refusal once both switches are on: the lower one must be
    // strictly below the upper one.
    after->setLimitText(QStringLiteral("直流功率_upper"), QStringLiteral("5"));
    after->setLimitText(QStringLiteral("直流功率_lower"), QStringLiteral("5"));
    runTask(after->saveSettings());
    ASSERT_EQ(toasts.texts().size(), 1);
    EXPECT_TRUE(toasts.texts().first().startsWith(QStringLiteral("DC Power")))
        << toasts.texts().first().toStdString();
    EXPECT_EQ(saves(), sent2);
}

// The H5 needs the gear shown in order to save, so without rows it stops with a message. The H4
// sends its whole list and simply sends an empty one.
TEST_F(GearLimitsTest, WithoutTheShownGearTheColourScreenMeterSendsNothing)
{
    // An H4 device on the H5 page has no rows.
    auto c = opened(LimitFamily::multimeterColourScreen(), QStringLiteral("H4A1000001"));
    ASSERT_TRUE(c->channels().isEmpty());
    toasts.toasts.clear();
    const int before = saves();
    int busyChanges = 0;
    // Connected after opening, so the signals of the load are not counted.
    QObject::connect(c.get(), &LimitController::updated, [&] { ++busyChanges; });
    runTask(c->saveSettings());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("gear_config_not_found") });
    // The refusal comes before any change that views would be told of, so the page does not flash
    // as busy.
    EXPECT_EQ(busyChanges, 0);
    EXPECT_EQ(saves(), before);

    // The no-display meter's page for another model sends an empty list.
    auto h4 = opened(LimitFamily::multimeterNoLcd(), QStringLiteral("H5A1000001"));
    runTask(h4->saveSettings());
    // The same mismatch the other way round is no error for this family: the save goes out with no
    // channels.
    EXPECT_EQ(sentChannels(), Json::array());
}

// The temperature pages of both page sets open for another model without
// rows or texts, and save the notification settings with no channel.
TEST_F(GearLimitsTest, TheTemperaturePagesForAnotherModelSaveNoChannel)
{
    // Both page sets are covered because each has its own family object, and the model check has
    // to hold in all four.
    for (LimitPageSet set : { LimitPageSet::Desktop, LimitPageSet::Mobile }) {
        for (const LimitFamily* f :
            { &LimitFamily::temperatureHumidity(set), &LimitFamily::twoChannelTemperature(set) }) {
            const std::string label = f->id.toStdString() + (f->isMobile() ? " phone" : " desktop");
            // The record holds a name that the E6 pages do have a row for, so it is the H5 model
            // and not a missing name that keeps the list empty.
            serveLimit(limitRecord("H5A1000001", Json::array({ channel("温度", 14, 1, 30500, 0, 0) })));
            auto c = opened(*f, QStringLiteral("H5A1000001"));
            EXPECT_TRUE(c->channels().isEmpty()) << label;
            EXPECT_TRUE(c->limitTexts().isEmpty()) << label;
            runTask(c->saveSettings());
            // The save is still sent, with an empty array in place of the channels.
            EXPECT_EQ(sentChannels(), Json::array()) << label;
        }
    }
}

// The H4 reads and sends all its gears on every save, whichever is shown. A limit typed on another
// gear is therefore saved too, and a bad pair there blocks the save although the user cannot see
// it.
TEST_F(GearLimitsTest, TheNoDisplayMeterSendsEveryGearAndAGearOffScreenCanRefuse)
{
    serveLimit(limitRecord("H4A1000001", Json::array()));
    auto c = opened(LimitFamily::multimeterNoLcd(), QStringLiteral("H4A1000001"));
    c->setLimitEnabled(QStringLiteral("直流电压"), true, true);
    c->setLimitText(QStringLiteral("直流电压_upper"), QStringLiteral("5"));
    // Moving to gear 1 takes gear 0 off the screen, and its 5 must still be sent.
    c->setSelectedGearIndex(1);
    c->setLimitEnabled(QStringLiteral("交流电压"), true, true);
    c->setLimitText(QStringLiteral("交流电压_upper"), QStringLiteral("7"));
    runTask(c->saveSettings());
    const Json sent = sentChannels();
    // One entry for each row, including the ten gears that were never edited.
    ASSERT_EQ(sent.size(), 12u);
    QList<qint64> codes;
    for (const Json& e : sent)
        codes << e["exceed_fun"].get<qint64>();
    // The codes follow row order and skip 9, so a position in this list is not a code minus one
    // beyond the eighth entry.
    EXPECT_EQ(codes, (QList<qint64> { 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13 }));
    EXPECT_EQ(sent[0]["exceed_upper_value"], 5000000);
    EXPECT_EQ(sent[1]["exceed_upper_value"], 7000000);

    const LocaleScope english("en_US");
    // A new page on what was just saved. Those limits are in order, so the refusal below can only
    // come from the pair set next.
    auto again = opened(LimitFamily::multimeterNoLcd(), QStringLiteral("H4A1000001"));
    // Gear 0 is shown while the bad pair goes to the continuity gear.
    again->setSelectedGearIndex(0);
    again->setLimitEnabled(QStringLiteral("通断"), true, true);
    again->setLimitEnabled(QStringLiteral("通断"), false, true);
    // 1 as upper and 2 as lower, both on, is the wrong order.
    again->setLimitText(QStringLiteral("通断_upper"), QStringLiteral("1"));
    again->setLimitText(QStringLiteral("通断_lower"), QStringLiteral("2"));
    toasts.toasts.clear();
    const int before = saves();
    runTask(again->saveSettings());
    ASSERT_EQ(toasts.texts().size(), 1);
    // The label tells the user which gear to go to, as the one shown is not at fault.
    EXPECT_TRUE(toasts.texts().first().startsWith(QStringLiteral("Continuity")))
        << toasts.texts().first().toStdString();
    EXPECT_EQ(saves(), before);
    // The refusal leaves the selection where it was and does not jump to the failing gear.
    EXPECT_EQ(again->selectedGearIndex(), 0);
}

// A row's title need not equal its channel name, which is the name used with the service: "温度测量"
// is shown as "温度" on the H5. A label is looked up through the family's rows first.
TEST_F(GearLimitsTest, RowsAreNamedByTheirTitlesInEveryLanguage)
{
    const struct {
        const LimitFamily& family;
        // The name as stored or as a translation key. For a name that is neither, like "温度测量" on
        // the H4, the label is that same text in each language, while "temperature" is a key and
        // gets translated.
        const char* name;
        const char* zhCN;
        const char* zhTW;
        const char* en;
    } cases[] = {
        { LimitFamily::multimeterColourScreen(), "温度测量", "温度", "溫度", "Temp" },
        { LimitFamily::multimeterNoLcd(), "直流功率", "直流功率", "直流功率", "DC Power" },
        { LimitFamily::multimeterNoLcd(), "二线电阻", "两线电阻", "兩線電阻", "2-Wire Resistance" },
        // Not a row of the family: the name itself is looked up.
        { LimitFamily::multimeterNoLcd(), "温度测量", "温度测量", "温度测量", "温度测量" },
        { LimitFamily::multimeterNoLcd(), "temperature", "温度", "溫度", "Temp" },
        { LimitFamily::temperatureHumidity(), "湿度", "湿度", "濕度", "Humidity" },
        { LimitFamily::twoChannelTemperature(), "温度1", "温度1", "溫度1", "T1" },
    };
    for (const auto& k : cases) {
        for (const auto& [locale, text] :
            { std::pair { "zh_CN", k.zhCN }, std::pair { "zh_TW", k.zhTW }, std::pair { "en_US", k.en } }) {
            // The scope needs a name: an unnamed one would end at once and the label would be read
            // in the previous language.
            const LocaleScope scope(locale);
            EXPECT_EQ(k.family.channelLabel(QString::fromUtf8(k.name)), QString::fromUtf8(text))
                << k.name << " " << locale;
        }
    }
}

// A contacts answer that cannot be read: the phone's H4 writes the text of
// "load_contacts_failed" in the language in force, its "{error}" left as it
// stands, then ": " and the reason; its desktop page, the H5's phone page
// and the E6's pages the common line; the E5's pages an English line.
TEST_F(GearLimitsTest, UnreadableContactsWriteEachPagesLine)
{
    const QString reason = QStringLiteral("a contact lacks \"id\"");
    const struct {
        const LimitFamily& family;
        const char* device;
        const char* locale;
        QString line;
    } cases[] = {
        { LimitFamily::multimeterNoLcd(LimitFamily::Set::Mobile), "H4A1000001", "en_US",
            QStringLiteral("Load contacts failed: {error}: ") + reason },
        { LimitFamily::multimeterNoLcd(LimitFamily::Set::Mobile), "H4A1000001", "zh_CN",
            QString::fromUtf8("加载联系人失败: {error}: ") + reason },
        { LimitFamily::multimeterNoLcd(), "H4A1000001", "en_US",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        { LimitFamily::multimeterColourScreen(LimitFamily::Set::Mobile), "H5A1000001", "en_US",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        // The desktop battery page writes its line in traditional Chinese, its phone page and
        // both two-channel DC pages in simplified Chinese, whatever the language.
        { LimitFamily::batteryPack(), "D8B1000001", "en_US",
            QString::fromUtf8("加載聯繫人列表失敗: ") + reason },
        { LimitFamily::batteryPack(LimitFamily::Set::Mobile), "D8B1000001", "zh_TW",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        { LimitFamily::multiChannelDc(), "D7A1000001", "zh_TW",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        { LimitFamily::multiChannelDc(LimitFamily::Set::Mobile), "D7A1000001", "en_US",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        // The temperature collectors' pages, alike on both page sets.
        { LimitFamily::temperatureHumidity(), "E6A1000001", "en_US",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        { LimitFamily::temperatureHumidity(LimitFamily::Set::Mobile), "E6A1000001", "en_US",
            QString::fromUtf8("加载联系人列表失败: ") + reason },
        { LimitFamily::twoChannelTemperature(), "E5A1000001", "zh_CN",
            QStringLiteral("Failed to load contacts: ") + reason },
        { LimitFamily::twoChannelTemperature(LimitFamily::Set::Mobile), "E5A1000001", "zh_CN",
            QStringLiteral("Failed to load contacts: ") + reason },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line.toStdString());
        // Set directly and without a scope, so each pass replaces the locale of the one before and
        // the reset after the loop is needed.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
        fake::Fault f;
        f.path = "/v2/alert/notification/contacts";
        // Code 0 marks the answer as a success, so the failure arises while the contact is read
        // and not from the request.
        f.replyBody = Json { { "code", 0 },
            { "data", { { "emails", Json::array({ { { "value", "me@example.com" } } }) } } } };
        // The fault serves one request, the contacts load of this pass, and is used up before the
        // next case adds its own.
        f.times = 1;
        fake.service().addFault(f);
        // The capture must exist before the page opens, since the contacts are loaded and the line
        // is written during opening.
        LogCapture log;
        auto c = opened(k.family, QString::fromLatin1(k.device));
        // This check does not end the test when it fails, so the other cases still run and the
        // locale is still reset.
        EXPECT_TRUE(log.contains(k.line)) << log.lines().join('\n').toStdString();
    }
    // Without this the last case's zh_CN would stay in force for the tests that run after this
    // one.
    AppTranslations::setLocale(std::nullopt);
}

}
