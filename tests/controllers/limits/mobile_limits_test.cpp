// The phone limit pages' core: the families per page set (gates, codes,
// factors, rows, tabs), the controller's tab and gear shown, the WeChat
// rule's refusal, the gear pages' load and save, and which page the limit
// route shows for a device.
#include "limit_controller_fixture.h"

#include "controllers/limits/limit_page_dispatch.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace mobile_limits_test
{

using namespace limit_controller_fixture;

namespace
{

class MobileLimitsTest : public LimitControllerTest
{
protected:
    // The count covers each save request the fake service has received so far, so a test takes it
    // before an action and compares it afterwards.
    int saves() const { return int(fake.requestsTo("/v2/device/modifyexceed").size()); }
    // The fake service's fault mechanism is used here for an ordinary successful reply with chosen
    // account data. It is set to answer once, so each case that opens a page has to queue its own.
    void serveUserInfo(const Json& data)
    {
        fake::Fault info;
        info.path = "/user/info-v2";
        info.replyBody = Json { { "code", 0 }, { "message", "ok" }, { "data", data } };
        info.times = 1;
        fake.service().addFault(info);
    }
};

constexpr LimitPageSet kPhone = LimitPageSet::Mobile;

}

TEST_F(MobileLimitsTest, TheTabAndTheGearShownNotifyOnlyWhenTheyChange)
{
    serveLimit(limitRecord("D4A1000001", Json::array({ channel("电压", 1, 1, 5000000, 0, 0) })));
    auto c = opened(LimitFamily::dcCollect(kPhone), QStringLiteral("D4A1000001"));
    EXPECT_EQ(c->selectedChannelIndex(), 0);
    EXPECT_EQ(c->selectedGearCode(), 1);
    // This copy is taken before the tab and gear move, so the comparison below covers names,
    // codes, flags and values as they were after the load.
    const QList<ChannelConfig> rows = c->channels();
    QSignalSpy tab(c.get(), &LimitController::selectedChannelIndexChanged);
    QSignalSpy gear(c.get(), &LimitController::gearChanged);
    QSignalSpy announced(c.get(), &LimitController::channelsChanged);
    // Each setter is called twice with the same value; the second call must stay silent, which is
    // why the counts below are 1 and not 2.
    c->setSelectedChannelIndex(2);
    c->setSelectedChannelIndex(2);
    c->setSelectedGearCode(4);
    c->setSelectedGearCode(4);
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(gear.count(), 1);
    EXPECT_EQ(c->selectedChannelIndex(), 2);
    // The gear is set by its function code but the index is a place in the row list. The rows hold
    // codes 1, 4 and 5, so code 4 is at index 1, and the tab index 2 set above has no part in it.
    EXPECT_EQ(c->selectedGearIndex(), 1); // the row of code 4
    EXPECT_EQ(c->channels(), rows); // a tab or a gear touches no row
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(MobileLimitsTest, TheWechatSwitchIsRefusedWithoutABindingAndTheBlockReadsTheAccount)
{
    // A WchatBind of 2 lets the switch turn on and 1 refuses it. The avatar and name are read
    // under either of two key spellings. In the refused case the reply still carries both, yet the
    // controller must show neither.
    const struct {
        Json info;
        bool taken;
        const char* avatar;
        const char* name;
    } cases[] = {
        { { { "WchatBind", 2 }, { "HeadImgUrl", "http://127.0.0.1/a.png" }, { "NickName", "小明" } }, true,
            "http://127.0.0.1/a.png", "小明" },
        { { { "WchatBind", 2 }, { "head_img_url", "http://127.0.0.1/b.png" }, { "nick_name", "Lee" } }, true,
            "http://127.0.0.1/b.png", "Lee" },
        { { { "WchatBind", 1 }, { "HeadImgUrl", "http://127.0.0.1/a.png" }, { "NickName", "小明" } }, false,
            "", "" },
    };
    for (const auto& k : cases) {
        serveLimit(limitRecord("D4A1000001", Json::array()));
        serveUserInfo(k.info);
        auto c = opened(LimitFamily::dcCollect(kPhone), QStringLiteral("D4A1000001"));
        // Toasts from opening the page are dropped here, so the check below sees only what the
        // switch itself raises.
        toasts.toasts.clear();
        QSignalSpy updated(c.get(), &LimitController::updated);
        // The setter hands back the refusal text, or no value when the change is taken, and it
        // leaves showing the text to its caller.
        const std::optional<QString> refusal = c->setWechatPush(true);
        const std::string label = k.info.dump();
        EXPECT_EQ(refusal.has_value(), !k.taken) << label;
        if (refusal)
            EXPECT_EQ(*refusal, tr_("please_bind_wechat_first")) << label;
        EXPECT_TRUE(toasts.texts().isEmpty()) << label; // the caller shows the refusal
        EXPECT_EQ(c->wechatPushEnable(), k.taken) << label;
        // The update signal is expected in the refused case too, so a view that listens to it can
        // put its switch back to the value the controller still holds.
        EXPECT_GE(updated.count(), 1) << label;
        EXPECT_EQ(c->wechatAvatarUrl(), QString::fromUtf8(k.avatar)) << label;
        EXPECT_EQ(c->wechatName(), QString::fromUtf8(k.name)) << label;
    }
}

TEST_F(MobileLimitsTest, TheSaveWaitsForTheFirstLoadAndAPhoneLoadWithoutDeviceLeavesNothingWaiting)
{
    serveLimit(limitRecord("D4A1000001", Json::array()));
    auto c = std::make_shared<LimitController>(LimitFamily::dcCollect(kPhone));
    c->onInit(deviceOf(QStringLiteral("D4A1000001")));
    // The save has to wait from the moment the page starts loading; once the first load has ended
    // the flag must drop, or the save would stay held back.
    EXPECT_TRUE(c->saveWaits());
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->firstLoadEnded(); }));
    EXPECT_FALSE(c->saveWaits());

    for (LimitPageSet set : { LimitPageSet::Desktop, kPhone }) {
        auto none = std::make_shared<LimitController>(LimitFamily::dcCollect(set));
        // Both flags are raised by hand on a controller that was never given a device, to see who
        // lowers them. The phone load clears both and signals once; the desktop load returns with
        // both still raised and no signal.
        LimitControllerState::busy(*none) = true;
        LimitControllerState::overlay(*none) = true;
        QSignalSpy updated(none.get(), &LimitController::updated);
        runTask(none->loadExceedLimit());
        const bool phone = set == kPhone;
        EXPECT_EQ(none->isBusy(), !phone);
        EXPECT_EQ(none->showLoadingOverlay(), !phone);
        EXPECT_EQ(updated.count(), phone ? 1 : 0);
    }
}

TEST_F(MobileLimitsTest, PhoneGatesCodesAndFactors)
{
    // A row count of 0 means the page refused the model and built nothing. A count of 3 with row
    // -1 means the page opened but the stored channel matched no row, so each value stays 0. The
    // upper value is the raw one divided by the family's factor: 5000000 by 1000000 gives 5, and
    // 1500 gives 0.0015.
    const struct {
        const LimitFamily& family;
        const char* device;
        Json stored;
        int rows; // rows the controller builds
        int row; // the row the stored channel fills, -1 none
        double upper;
    } cases[] = {
        { LimitFamily::dcCollect(kPhone), "D4A1000001", channel("电压", 1, 1, 5000000, 0, 0), 3, 0, 5 },
        { LimitFamily::dcCollect(kPhone), "D4A1000001", channel("电流mA", 4, 1, 1500, 0, 0), 3, 1, 0.0015 },
        { LimitFamily::dcCollect(kPhone), "D4A1000001", channel("转换值", 21, 1, 5000000, 0, 0), 3, -1, 0 },
        { LimitFamily::dcCollect(kPhone), "D4A1000001", channel("电压", 2, 1, 5000000, 0, 0), 3, -1, 0 },
        // The phone DC page is for D4, D5 and D6 only.
        { LimitFamily::dcCollect(kPhone), "D9A1000001", channel("电压", 1, 1, 5000000, 0, 0), 0, -1, 0 },
        { LimitFamily::dcCollect(), "D9A1000001", channel("电压", 1, 1, 5000000, 0, 0), 3, 0, 5 },
        { LimitFamily::transmitter(kPhone), "D9A1000001", channel("转换值", 21, 1, 5000000, 0, 0), 3, 2, 5 },
        { LimitFamily::transmitter(kPhone), "D9A1000001", channel("电流A", 5, 1, 5000000, 0, 0), 3, -1, 0 },
        { LimitFamily::transmitter(kPhone), "D4A1000001", channel("电压", 1, 1, 5000000, 0, 0), 0, -1, 0 },
        // Single voltage: the whole factor table on the phone, code 1 only on the desktop.
        { LimitFamily::singleVoltage(kPhone), "D3A1000001", channel("电压", 2, 1, 5000000, 0, 0), 1, 0, 5 },
        { LimitFamily::singleVoltage(), "D3A1000001", channel("电压", 2, 1, 5000000, 0, 0), 1, 0, 5000000 },
    };
    for (const auto& k : cases) {
        serveLimit(limitRecord(k.device, Json::array({ k.stored })));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        const std::string label = std::string(k.device) + " " + k.stored.dump();
        // The count must hold before the loop, because the loop also indexes the family's own row
        // list with the same numbers.
        ASSERT_EQ(c->channels().size(), k.rows) << label;
        for (int i = 0; i < c->channels().size(); ++i) {
            // Each row is checked, not just the matching one, so a stored channel that filled a
            // second row as well would be caught. On the desktop single-voltage page code 2 has a
            // factor of 1, which is why 5000000 comes through undivided there.
            EXPECT_EQ(c->channels()[i].upperValue, i == k.row ? k.upper : 0) << label << " row " << i;
            EXPECT_EQ(c->channels()[i].channelName, k.family.rows[i].channelName) << label;
        }
    }

    // A read without a record: the load fails and the page closes once.
    expectAnEmptyAnswerCloses(LimitFamily::singleVoltage(kPhone), QStringLiteral("D3A1000001"));
}

TEST_F(MobileLimitsTest, TheOrderCheckNamesThePhoneRowByItsStoredName)
{
    const struct {
        const LimitFamily& family;
        const char* device;
        const char* name;
    } cases[] = {
        { LimitFamily::singleVoltage(kPhone), "D3A1000001", "电压" },
        { LimitFamily::temperatureHumidity(kPhone), "E6A1000001", "温度" },
        { LimitFamily::twoChannelTemperature(kPhone), "E5A1000001", "温度1" },
        // A gear page names the gear shown (code 1 at the start) as its row stores it.
        { LimitFamily::multimeterColourScreen(kPhone), "H5A1000001", "直流电压" },
    };
    for (const auto& k : cases) {
        // The language is English while the expected names are Chinese, so the message must take
        // the name the row holds and not a translation of it.
        const LocaleScope locale("en_US");
        serveLimit(limitRecord(k.device, Json::array()));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        ChannelConfig& row = LimitControllerState::rows(*c)[0];
        // The row keeps its name and code and gets both sides switched on at 5. Equal limits
        // already break the rule, since the lower one must be strictly less. The other rows stay
        // as loaded, so exactly one message is expected.
        row = { row.channelName, row.exceedFun, true, 5, true, 5 };
        toasts.toasts.clear();
        const int before = saves();
        runTask(c->saveSettings());
        EXPECT_EQ(toasts.texts(),
            QStringList { trParams(QStringLiteral("lower_must_be_less_than_upper"),
                { { QStringLiteral("channel"), QString::fromUtf8(k.name) } }) })
            << k.device;
        // The check runs before anything is sent, so a refused save leaves the request count where
        // it was.
        EXPECT_EQ(saves(), before) << k.device;
    }
}

TEST_F(MobileLimitsTest, ThePhoneColourScreenMeterMatchesByCodeAndSavesTheGearShown)
{
    const auto& h5 = LimitFamily::multimeterColourScreen(kPhone);
    QList<qint64> codes;
    for (const LimitRow& r : h5.rows)
        codes << r.exceedFun;
    // The order matters as well as the content: the row numbers used further down, such as 3 for
    // code 8, depend on it.
    EXPECT_EQ(codes, (QList<qint64> { 1, 4, 6, 8, 12, 10, 3, 2, 5, 7, 11, 13, 9, 14 }));

    // The gear shown at the start is that of the first stored channel whose code has a row, in the
    // record's order and not the page's: 5 listed before 1 opens on 5. Codes 0 and 15 have no row,
    // so that record opens on code 1, just as an empty one does.
    const struct {
        Json stored;
        qint64 gear;
    } cases[] = {
        { Json::array({ channel("二线电阻", 8, 1, 5000000, 0, 0) }), 8 },
        { { channel("直流电流A", 5, 1, 1500000000, 0, 0), channel("直流电压", 1, 1, 1000000, 0, 0) }, 5 },
        { { channel("x", 0, 1, 5, 0, 0), channel("y", 15, 1, 5, 0, 0) }, 1 },
        { Json::array(), 1 },
    };
    for (const auto& k : cases) {
        serveLimit(limitRecord("H5A1000001", k.stored));
        auto c = opened(h5, QStringLiteral("H5A1000001"));
        EXPECT_EQ(c->selectedGearCode(), k.gear) << k.stored.dump();
        // The index must lead back to the same code, because the page reads the shown row through
        // it.
        EXPECT_EQ(c->channels()[c->selectedGearIndex()].exceedFun, k.gear) << k.stored.dump();
    }

    // 二线电阻 fills 两线电阻, which is what the save sends, alone.
    serveLimit(limitRecord("H5A1000001",
        { channel("二线电阻", 8, 1, 5000000, 1, 1000000), channel("直流电压", 1, 1, 9000000, 0, 0) }));
    auto c = opened(h5, QStringLiteral("H5A1000001"));
    ASSERT_EQ(c->selectedGearCode(), 8);
    const ChannelConfig& resistance = c->channels()[3];
    EXPECT_EQ(resistance.channelName, QStringLiteral("两线电阻"));
    EXPECT_EQ(resistance.upperValue, 5);
    // The texts are keyed by the row's own name and the side, not by the name that came in the
    // record. A key built from the stored name would miss the field.
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("两线电阻_upper")), QStringLiteral("5.0"));
    // Row 0 is the voltage gear, which is not the one shown. Its new value stays in the
    // controller, and the single entry checked below proves that it is left out of the save.
    c->setRowValue(0, true, 12); // another gear's typing is not sent
    serveLimit(limitRecord("H5A1000001", Json::array()));
    runTask(c->saveSettings());
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    EXPECT_EQ(sent[0]["channel_name"], "两线电阻");
    EXPECT_EQ(sent[0]["exceed_fun"], 8);
    EXPECT_EQ(sent[0]["exceed_upper_value"], 5000000);
    EXPECT_EQ(sent[0]["exceed_lower_value"], 1000000);

    // A gear code without a row sends nothing.
    serveLimit(limitRecord("H5A1000001", Json::array()));
    auto other = opened(h5, QStringLiteral("H5A1000001"));
    // No row holds code 42, so there is nothing to build an entry from; the save stops with a
    // message and no request goes out.
    other->setSelectedGearCode(42);
    toasts.toasts.clear();
    const int before = saves();
    runTask(other->saveSettings());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("gear_config_not_found") });
    EXPECT_EQ(saves(), before);

    // Another model, or none, closes the page at once and loads nothing.
    for (const std::optional<DeviceModel>& device :
        { std::optional<DeviceModel>(deviceOf(QStringLiteral("H4A1000001"))),
            std::optional<DeviceModel>() }) {
        router.calls.clear();
        // The number of reads so far is noted because the loads above have already been counted
        // under the same path.
        const int reads = int(fake.requestsTo("/v2/device/exceed").size());
        auto closed = std::make_shared<LimitController>(h5);
        closed->onInit(device);
        // Nothing is waited for between the start and these checks, so the close has to happen
        // inside the start call itself, with the busy flag down and no rows built.
        EXPECT_EQ(router.calls, QStringList { QStringLiteral("pop") });
        EXPECT_FALSE(closed->isBusy());
        EXPECT_TRUE(closed->channels().isEmpty());
        EXPECT_EQ(int(fake.requestsTo("/v2/device/exceed").size()), reads);
    }
}

TEST_F(MobileLimitsTest, ThePhoneNoDisplayMeterHasElevenGearsNamedInItsFirstLanguage)
{
    // The names are settled when the family is first asked for, so the ones read here in English
    // must still stand after the switch to Chinese below. The inner scope ends the first language
    // before the second one starts.
    QStringList names;
    {
        const LocaleScope locale("en_US");
        for (const LimitRow& r : LimitFamily::multimeterNoLcd(kPhone).rows)
            names << r.channelName;
    }
    const LocaleScope later("zh_CN");
    const auto& h4 = LimitFamily::multimeterNoLcd(kPhone);
    QList<qint64> codes;
    QStringList units, now;
    for (const LimitRow& r : h4.rows) {
        codes << r.exceedFun;
        units << r.unit;
        now << r.channelName;
    }
    EXPECT_EQ(codes, (QList<qint64> { 1, 4, 6, 8, 12, 10, 2, 5, 7, 11, 13 }));
    EXPECT_EQ(units, (QStringList { "V", "mA", "mA", "Ω", "W", "V", "V", "A", "A", "Ω", "W" }));
    EXPECT_EQ(names.first(), QStringLiteral("DC Voltage"));
    EXPECT_EQ(now, names); // a later language change renames nothing

    // Code 9 is a gear of the colour-screen page but has no row here, so the first stored channel
    // is passed over and the second, code 7, becomes the gear shown. That code sits at index 8,
    // and its 2500000000 is divided by 1000000000 to give 2.5.
    serveLimit(limitRecord("H4A1000001",
        { channel("x", 9, 1, 5, 0, 0), channel("交流电流A", 7, 1, 2500000000, 0, 0),
            channel("直流电压", 1, 1, 1000000, 0, 0) }));
    auto c = opened(h4, QStringLiteral("H4A1000001"));
    EXPECT_EQ(c->selectedGearCode(), 7);
    EXPECT_EQ(c->channels()[8].upperValue, 2.5);
    // The voltage channel fills its row as well, although another gear is shown; the gear chosen
    // only decides what is displayed and saved.
    EXPECT_EQ(c->channels()[0].upperValue, 1);
    EXPECT_EQ(c->limitTexts().value(names[8] + QStringLiteral("_upper")), QStringLiteral("2.5"));
    serveLimit(limitRecord("H4A1000001", Json::array()));
    runTask(c->saveSettings());
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    // The save sends the name the row holds, in the language it was settled in, and not the
    // Chinese name that the record brought.
    EXPECT_EQ(sent[0]["channel_name"], names[8].toStdString());
    EXPECT_EQ(sent[0]["exceed_upper_value"], 2500000000);
}

// A phone page saves its rows' values as they stand, each by the factor of
// the code the row holds: the gear's (the H5's mA of AC current in 10^9),
// or the stored channel's where it gave the row another code (E5).
TEST_F(MobileLimitsTest, PhoneRowsAreSentByTheFactorOfTheirCode)
{
    // What goes beyond the factor is cut toward zero, not rounded: 1.9999999 by 1000 is 1999.9999
    // and sends 1999, and -10.0007 sends -10000. In the last case the stored channel matches 温度1
    // by name and gives the row code 1, whose factor here is 1, so 30 is sent as 30 and not as
    // 30000.
    const struct {
        const LimitFamily& family;
        const char* device;
        Json stored;
        qint64 code; // the row's code, and the gear shown on a gear page
        int row;
        double upper;
        qint64 sent;
    } cases[] = {
        { LimitFamily::multimeterColourScreen(kPhone), "H5A1000001", Json::array(), 3, 6, 0.0025, 2500000 },
        { LimitFamily::multimeterColourScreen(kPhone), "H5A1000001", Json::array(), 12, 4, 1.9999999, 1999 },
        { LimitFamily::multimeterColourScreen(kPhone), "H5A1000001", Json::array(), 6, 2, 1.5, 1500000000 },
        { LimitFamily::multimeterNoLcd(kPhone), "H4A1000001", Json::array(), 13, 10, 12.5, 12500 },
        { LimitFamily::temperatureHumidity(kPhone), "E6A1000001", Json::array(), 20, 1, 85.5, 85500 },
        { LimitFamily::temperatureHumidity(kPhone), "E6A1000001", Json::array(), 14, 0, -10.0007, -10000 },
        { LimitFamily::twoChannelTemperature(kPhone), "E5A1000001", Json::array(), 14, 1, 25.6789, 25678 },
        { LimitFamily::twoChannelTemperature(kPhone), "E5A1000001",
            Json::array({ channel("温度1", 1, 1, 30, 0, 0) }), 1, 0, 30, 30 },
    };
    for (const auto& k : cases) {
        const std::string label = std::string(k.device) + " code " + std::to_string(k.code);
        serveLimit(limitRecord(k.device, k.stored));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        ASSERT_GT(c->channels().size(), k.row) << label;
        ASSERT_EQ(c->channels()[k.row].exceedFun, k.code) << label;
        // A gear page saves only the gear shown, so the gear is moved to the row under test first;
        // otherwise the save would hold another row and the lookup below would find nothing.
        if (k.family.gearSelection == LimitGearSelection::FirstMatchedCode)
            c->setSelectedGearCode(k.code);
        c->setRowEnabled(k.row, true, true);
        c->setRowValue(k.row, true, k.upper);
        serveLimit(limitRecord(k.device, Json::array()));
        runTask(c->saveSettings());
        const Json sent = sentChannels();
        const std::string name = c->channels()[k.row].channelName.toStdString();
        // The entry is looked up by name because a page without gears may send its other rows too,
        // which makes the position in the list no guide.
        const auto entry = std::find_if(
            sent.begin(), sent.end(), [&](const Json& e) { return e["channel_name"] == name; });
        // The entry must be known to exist before the lines below read through it.
        ASSERT_NE(entry, sent.end()) << label << " " << sent.dump();
        EXPECT_EQ((*entry)["exceed_fun"], k.code) << label;
        EXPECT_EQ((*entry)["exceed_upper_b"], 1) << label;
        EXPECT_EQ((*entry)["exceed_upper_value"], k.sent) << label;
    }
}

TEST(MobileLimitTabsTest, TabsFindTheirRowsInEveryLanguage)
{
    // The rows are built from the family itself, with names and codes only, as the tab lookup
    // needs nothing else and no page has to be opened.
    const auto rowsOf = [](const LimitFamily& f) {
        QList<ChannelConfig> rows;
        for (const LimitRow& r : f.rows)
            rows.append({ r.channelName, r.exceedFun });
        return rows;
    };
    for (const char* locale : { "zh_CN", "zh_TW", "en_US" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        // The outer list goes by tab and the inner one by column. The multi-channel page is the
        // one with two columns to a tab: its first tab shows row 0 beside row 3. The tag listed is
        // that of the tab's first column.
        const struct {
            const LimitFamily& family;
            QList<QList<int>> rows; // per tab, per column: the first row found
            QStringList tags;
        } cases[] = {
            { LimitFamily::dcCollect(kPhone), { { 0 }, { 1 }, { 2 } },
                { "voltage", "current_ma", "current_a" } },
            { LimitFamily::transmitter(kPhone), { { 0 }, { 1 }, { 2 } },
                { "voltage", "current_ma", "converted_value" } },
            { LimitFamily::batteryPack(kPhone), { { 0 }, { 1 }, { 2 } },
                { "total_voltage", "cell_voltage", "current" } },
            { LimitFamily::multiChannelDc(kPhone), { { 0, 3 }, { 1, 4 }, { 2, 5 } },
                { "voltage1", "current1", "power1" } },
            { LimitFamily::singlePhaseAc(kPhone), { { 0 }, { 1 }, { 2 } },
                { "voltage", "current", "power" } },
            { LimitFamily::temperatureHumidity(kPhone), { { 0 }, { 1 } }, { "temp", "humidity" } },
            { LimitFamily::twoChannelTemperature(kPhone), { { 0 }, { 1 } },
                { "temperature1", "temperature2" } },
        };
        for (const auto& k : cases) {
            const QList<ChannelConfig> rows = rowsOf(k.family);
            // The tab count is settled before the loop, since the expected rows and tags are read
            // with the same index.
            ASSERT_EQ(k.family.tabs.size(), k.rows.size()) << k.family.id.toStdString();
            for (int t = 0; t < k.family.tabs.size(); ++t) {
                const LimitTab& tab = k.family.tabs[t];
                EXPECT_EQ(tab.columns.first().tag, k.tags[t]) << locale;
                ASSERT_EQ(tab.columns.size(), k.rows[t].size());
                for (int col = 0; col < tab.columns.size(); ++col)
                    EXPECT_EQ(k.family.tabRows(tab.columns[col], rows), QList<int> { k.rows[t][col] })
                        << locale << " " << k.family.id.toStdString() << " tab " << t;
                // A list shorter than the tab's place edits the first row; none shows nothing.
                EXPECT_EQ(k.family.tabRows(tab.columns.first(), rows.mid(0, 1)), QList<int> { 0 });
                // With no rows at all the lookup gives an empty list, so the fallback to the first
                // row must not hand out index 0 when there is nothing behind it.
                EXPECT_TRUE(k.family.tabRows(tab.columns.first(), {}).isEmpty());
            }
        }

        // The three-phase meters: each tab's rows by exact name, in chip order.
        const auto& a9 = LimitFamily::threePhaseA9(kPhone);
        const QList<ChannelConfig> rows = rowsOf(a9);
        QStringList labels;
        for (const LimitTab& tab : a9.tabs)
            labels << tab.labelKey;
        EXPECT_EQ(labels, (QStringList { "voltage", "current", "power", "neutral_current", "temperature" }));
        // One column here edits three rows at once, unlike the tabs above, where each column
        // stands for one row.
        EXPECT_EQ(a9.tabRows(a9.tabs[0].columns[0], rows), (QList<int> { 0, 1, 2 }));
        EXPECT_EQ(a9.tabs[3].columns[0].chips, QStringList { "N" });
        EXPECT_EQ(a9.tabs[3].columns[0].textKey(false), QStringLiteral("neutral_lower"));
        EXPECT_EQ(a9.tabRows(a9.tabs[3].columns[0], rows), QList<int> { 9 });
        // The first twelve rows hold no temperature, and this lookup then finds nothing. It does
        // not fall back to row 0 as the tabs above do, which would put a temperature limit into a
        // voltage row.
        EXPECT_TRUE(a9.tabRows(a9.tabs[4].columns[0], rows.mid(0, 12)).isEmpty());
        EXPECT_EQ(LimitFamily::threePhase(kPhone).tabs.size(), 3);
    }
    // The chosen language belongs to the whole process and not to this test, so the override is
    // taken off again for the tests that follow.
    AppTranslations::setLocale(std::nullopt);
}

TEST(MobileLimitTabsTest, PageSetFieldsKeepTheDesktopsValues)
{
    const auto& dc = LimitFamily::dcCollect();
    EXPECT_EQ(dc.pageSet, LimitPageSet::Desktop);
    EXPECT_TRUE(dc.tabs.isEmpty());
    EXPECT_TRUE(dc.modelGate.isEmpty());
    EXPECT_EQ(dc.valueSource, LimitValueSource::Texts);
    // The same code 2 has a factor of 1 on the desktop and 1000000 on the phone, so the two page
    // sets must not share one factor rule for this family.
    EXPECT_EQ(LimitFamily::singleVoltage().factor(2), 1);
    EXPECT_EQ(LimitFamily::singleVoltage(kPhone).factor(2), 1000000);
    EXPECT_EQ(LimitFamily::transmitter(kPhone).factor(21), 1000000);
    // The addresses are compared, not the contents: each call has to return the same object, which
    // lets callers such as the case tables here hold a family by reference.
    EXPECT_EQ(&LimitFamily::dcCollect(kPhone), &LimitFamily::dcCollect(kPhone));

    const LocaleScope locale("en_US");
    // The language is English, yet these two families keep fixed Chinese labels. The battery pack
    // is the contrast: its label follows the translation.
    EXPECT_EQ(LimitFamily::dcCollect(kPhone).doughnutLabel(true), QStringLiteral("已发送"));
    EXPECT_EQ(LimitFamily::temperatureHumidity(kPhone).doughnutLabel(false), QStringLiteral("剩余"));
    EXPECT_EQ(LimitFamily::batteryPack(kPhone).doughnutLabel(true), tr_("sent"));
    EXPECT_FALSE(LimitFamily::multimeterNoLcd(kPhone).doughnutTooltip);
    EXPECT_EQ(LimitFamily::temperatureHumidity(kPhone).fieldHint, QStringLiteral("0.00"));
    EXPECT_EQ(LimitFamily::dcCollect(kPhone).fieldHint, QStringLiteral("0.000"));
    EXPECT_EQ(LimitFamily::batteryPack(kPhone).sizes.panel, 168);
    EXPECT_EQ(LimitFamily::multimeterColourScreen(kPhone).sizes.block, 260);
    EXPECT_EQ(LimitFamily::dcCollect(kPhone).hintKeys,
        (QStringList {
            "all_channels_enable_limits", "click_to_switch_channel_D4", "switch_can_close_limit" }));
}

TEST(LimitPageRouteTest, EveryCodeFindsItsPageOnEachPageSet)
{
    using Kind = LimitPageRoute::Kind;
    // The family named is the one the desktop opens; the phone is held to it only where its own
    // kind is Family. E6 and E5 have phone families but no phone route, so they give "unknown"
    // there. The code must match exactly: "d4" and "D4 " with a trailing space find no page.
    const struct {
        const char* code;
        Kind phone;
        Kind desktop;
        const char* family;
    } cases[] = {
        { "D7", Kind::Family, Kind::Family, "multi_channel_dc" },
        { "D3", Kind::Family, Kind::Family, "single_voltage_d3" },
        { "A3", Kind::Family, Kind::Family, "single_voltage_a3" },
        { "D4", Kind::Family, Kind::Family, "dc" },
        { "D5", Kind::Family, Kind::Family, "dc" },
        { "D6", Kind::Family, Kind::Family, "dc" },
        { "D9", Kind::Family, Kind::Family, "transmitter" },
        { "D8", Kind::Family, Kind::Family, "battery_pack" },
        { "A6", Kind::Family, Kind::Family, "single_phase_ac" },
        { "A7", Kind::Family, Kind::Family, "single_phase_ac" },
        { "A8", Kind::Family, Kind::Family, "three_phase_ac" },
        { "A9", Kind::Family, Kind::Family, "three_phase_ac_a9" },
        { "H4", Kind::Family, Kind::Family, "multimeter_no_lcd" },
        { "H5", Kind::Family, Kind::Family, "multimeter_colour_screen" },
        { "E6", Kind::Other, Kind::Family, "temperature_humidity" },
        { "E5", Kind::Other, Kind::Family, "temperature_two_channel" },
        { "R5", Kind::Other, Kind::Other, "unknown" },
        { "U4", Kind::Other, Kind::Other, "unknown" },
        { "G4", Kind::Other, Kind::Other, "unknown" },
        { "d4", Kind::Other, Kind::Other, "unknown" },
        { "D4 ", Kind::Other, Kind::Other, "unknown" },
        { "", Kind::Other, Kind::Other, "unknown" },
    };
    for (const auto& k : cases) {
        // The device number is "X1" in each case, so the route can come only from the third
        // argument, the type code.
        const DeviceModel device(QStringLiteral("X1"), QStringLiteral("x"), QString::fromLatin1(k.code));
        const LimitPageRoute phone = limitPageRoute(device, kPhone);
        const LimitPageRoute desktop = limitPageRoute(device, LimitPageSet::Desktop);
        EXPECT_EQ(phone.kind, k.phone) << k.code;
        EXPECT_EQ(desktop.kind, k.desktop) << k.code;
        const QString family = QString::fromLatin1(k.family);
        EXPECT_EQ(desktop.familyId, k.desktop == Kind::Family ? family : QStringLiteral("unknown")) << k.code;
        EXPECT_EQ(phone.familyId, k.phone == Kind::Family ? family : QStringLiteral("unknown")) << k.code;
        if (k.phone == Kind::Other)
            EXPECT_EQ(phone.messageKey, QStringLiteral("feature_under_development")) << k.code;
    }

    const LocaleScope locale("en_US");
    const DeviceModel relay(QStringLiteral("R1"), QStringLiteral("r"), QStringLiteral("R5"));
    // The message puts the type code in front of the text, so the code has to be handed in; the
    // route itself is asked only for its wording.
    EXPECT_TRUE(limitPageRoute(relay, kPhone).message(relay.deviceType).startsWith(QStringLiteral("R5 ")));
    // Having no device is a kind of its own on both page sets, separate from an unknown code, and
    // its message needs no type: an empty one gives the plain device error.
    const LimitPageRoute none = limitPageRoute(std::nullopt, kPhone);
    EXPECT_EQ(none.kind, Kind::NoDevice);
    EXPECT_EQ(none.message(QString()), tr_("device_info_error"));
    EXPECT_EQ(limitPageRoute(std::nullopt, LimitPageSet::Desktop).kind, Kind::NoDevice);
}

}
