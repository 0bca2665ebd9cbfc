// The battery pack's, the two-channel DC, the single- and three-phase AC
// families' limits through the shared controller and the service stand-in:
// which stored channel reaches which row, conversions both ways, the model
// gates and the three-phase meters' shared texts.
#include "limit_controller_fixture.h"

#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace family_limits_test
{

using namespace limit_controller_fixture;

namespace
{

using FamilyLimitsTest = LimitControllerTest;

}

// Each case serves one stored channel, opens the family's page under a locale and checks every
// row, so a channel that lands in the wrong row fails just as a lost one does. The arguments of
// channel are the name and the code, then switch and raw value of the upper limit, then the same
// pair for the lower.
TEST_F(FamilyLimitsTest, StoredChannelsReachTheirRowsInEveryLanguage)
{
    // The divisor depends on the stored code as well as the row. On the battery pack's current row
    // 5000 under code 12 reads as 5 and 1500000000 under code 5 reads as 1.5. Some pairs leave the
    // number as it is: 7 under code 4 on a D7 current row stays 7. Names must match to the
    // character, so the A8 name with a trailing space finds no row.
    const struct {
        const LimitFamily& family;
        const char* device;
        const char* locale;
        Json stored;
        int row; // -1: no row takes it
        // The code the row must hold after the load. With row -1 neither this nor the upper value
        // is read, so both are just 0 there.
        qint64 code;
        double upper;
    } cases[] = {
        { LimitFamily::batteryPack(), "D8B1000001", "zh_CN", channel("总电压", 1, 1, 5000000, 0, 0), 0, 1,
            5 },
        { LimitFamily::batteryPack(), "D8B1000001", "en_US", channel("总电压", 1, 1, 5000000, 0, 0), 0, 1,
            5 },
        // Older writers' traditional names and the key match in every language.
        { LimitFamily::batteryPack(), "D8B1000001", "en_US", channel("總電壓", 1, 1, 5000000, 0, 0), 0, 1,
            5 },
        { LimitFamily::batteryPack(), "D8B1000001", "en_US", channel("total_voltage", 1, 1, 6000000, 0, 0), 0,
            1, 6 },
        { LimitFamily::batteryPack(), "D8B1000001", "zh_TW", channel("單串電壓", 1, 1, 3600000, 0, 0), 1, 1,
            3.6 },
        { LimitFamily::batteryPack(), "D8B1000001", "zh_CN", channel("电压1", 1, 1, 5000000, 0, 0), -1, 0,
            0 },
        // The gears' whole table: a current stored in mA.
        { LimitFamily::batteryPack(), "D8B1000001", "zh_CN", channel("电流", 12, 1, 5000, 0, 0), 2, 12, 5 },
        { LimitFamily::batteryPack(), "D8B1000001", "zh_CN", channel("电流", 5, 1, 1500000000, 0, 0), 2, 5,
            1.5 },
        { LimitFamily::multiChannelDc(), "D7A1000001", "zh_CN", channel("voltage_2", 1, 1, 7000000, 0, 0), 3,
            1, 7 },
        { LimitFamily::multiChannelDc(), "D7A1000001", "en_US", channel("Current 1", 5, 1, 2000000000, 0, 0),
            1, 5, 2 },
        { LimitFamily::multiChannelDc(), "D7A1000001", "zh_TW", channel("電壓1", 1, 1, 9000000, 0, 0), 0, 1,
            9 },
        { LimitFamily::multiChannelDc(), "D7A1000001", "zh_CN", channel("电流1", 4, 1, 7, 0, 0), 1, 4, 7 },
        { LimitFamily::singlePhaseAc(), "A6A1000001", "zh_CN", channel("电压", 9, 1, 5000000, 0, 0), -1, 0,
            0 },
        { LimitFamily::singlePhaseAc(), "A6A1000001", "zh_CN", channel("功率", 14, 1, 5000, 0, 0), -1, 0, 0 },
        { LimitFamily::singlePhaseAc(), "A7B1000001", "zh_CN", channel("Power", 13, 1, 2300, 0, 0), 2, 13,
            2.3 },
        { LimitFamily::threePhase(), "A8A1000001", "zh_CN", channel("A相电压 ", 2, 1, 5000000, 0, 0), -1, 0,
            0 },
        { LimitFamily::threePhase(), "A8A1000001", "zh_CN", channel("零线电流", 7, 1, 5000000, 0, 0), -1, 0,
            0 },
        { LimitFamily::threePhase(), "A8A1000001", "zh_CN", channel("A相电压", 1, 1, 5, 0, 0), 0, 1, 5 },
        { LimitFamily::threePhaseA9(), "A9A1000001", "zh_CN", channel("零线电流", 7, 1, 500000000, 0, 0), 9,
            7, 0.5 },
        { LimitFamily::threePhaseA9(), "A9A1000001", "zh_CN", channel("C相温度", 14, 1, 45500, 0, 0), 12, 14,
            45.5 },
    };
    for (const auto& k : cases) {
        // The locale has to be in force before the page opens and stay so for the whole pass,
        // because the load under test runs inside opened.
        const LocaleScope locale(k.locale);
        serveLimit(limitRecord(k.device, Json::array({ k.stored })));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        const std::string label = std::string(k.locale) + " " + k.stored.dump();
        // This stops the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(c->channels().size(), k.family.rows.size()) << label;
        for (int i = 0; i < c->channels().size(); ++i) {
            const ChannelConfig& row = c->channels()[i];
            EXPECT_EQ(row.channelName, k.family.rows[i].channelName) << label; // a row keeps its own name
            // With row -1 no index ever matches, so every row takes the other branch and has to be
            // untouched.
            if (i == k.row) {
                EXPECT_EQ(row.exceedFun, k.code) << label;
                EXPECT_TRUE(row.upperEnabled) << label;
                // The upper value is the raw number after division, for example 45500 / 1000 =
                // 45.5 for the A9's last temperature row.
                EXPECT_DOUBLE_EQ(row.upperValue, k.upper) << label;
            } else {
                EXPECT_FALSE(row.upperEnabled) << label << " row " << i;
                EXPECT_EQ(row.upperValue, 0) << label << " row " << i;
            }
        }
    }
}

// Stored channels are applied in their order, so when two reach the same row the last one stands
// and neither is refused or merged.
TEST_F(FamilyLimitsTest, ALaterDuplicateWins)
{
    // The same name twice: 240000000 reads as 240 and is then replaced by 260.
    serveLimit(limitRecord("A8A1000001",
        { channel("B相电压", 2, 1, 240000000, 0, 0), channel("B相电压", 2, 1, 260000000, 0, 0) }));
    auto a8 = opened(LimitFamily::threePhase(), QStringLiteral("A8A1000001"));
    EXPECT_EQ(a8->channels()[1].upperValue, 260);

    // Two different names for one row, the Chinese one and the key, still count as duplicates: 50
    // gives way to 55.
    serveLimit(limitRecord("D8B1000001",
        { channel("总电压", 1, 1, 50000000, 0, 0), channel("total_voltage", 1, 1, 55000000, 0, 0) }));
    auto d8 = opened(LimitFamily::batteryPack(), QStringLiteral("D8B1000001"));
    EXPECT_EQ(d8->channels()[0].upperValue, 55);
}

// A double such as 1.005 lies a hair below its decimal text. Multiplied exactly by a million and
// cut to an integer it would give 1004999, while going through the shortest text that names the
// double, "1.005", gives 1005000. The cases repeat this for factors of a thousand and a million,
// for a negative value, and for one too small to survive.
TEST_F(FamilyLimitsTest, RowValuesAreSavedByTheirShortestText)
{
    const struct {
        const LimitFamily& family;
        const char* device;
        int row;
        double value;
        // What must be sent: the value times the row's factor, with the fraction dropped. 0.0004 *
        // 1000 = 0.4 is sent as 0.
        qint64 raw;
    } cases[] = {
        { LimitFamily::batteryPack(), "D8B1000001", 0, 1.005, 1005000 },
        { LimitFamily::batteryPack(), "D8B1000001", 2, -0.25, -250000000 },
        { LimitFamily::threePhase(), "A8A1000001", 0, 1.015, 1015000 },
        { LimitFamily::threePhase(), "A8A1000001", 6, 2.01, 2010 },
        { LimitFamily::threePhaseA9(), "A9A1000001", 10, 1.015, 1015 },
        { LimitFamily::threePhaseA9(), "A9A1000001", 11, 0.0004, 0 },
        { LimitFamily::threePhaseA9(), "A9A1000001", 9, 0.5, 500000000 },
    };
    for (const auto& k : cases) {
        serveLimit(limitRecord(k.device, Json::array()));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        // The second argument picks the side, true for the upper limit. Setting the value here
        // marks the difference from a row that was only loaded, which sends its stored number
        // again.
        c->setRowValue(k.row, true, k.value);
        runTask(c->saveSettings());
        const Json sent = sentChannels();
        // Every row of the family is sent, not just the edited one, and that is what makes the row
        // number a valid index into the list below.
        ASSERT_EQ(sent.size(), k.family.rows.size()) << k.value;
        EXPECT_EQ(sent[k.row]["exceed_upper_value"], k.raw) << k.device << " " << k.value;
    }
}

// Opening a page and saving it must not change a stored limit. Rows that nobody edited send their
// raw numbers back, so no precision is lost on the way through display units.
TEST_F(FamilyLimitsTest, AnUntouchedRowSavesWhatWasLoaded)
{
    // 1004999 reads as 1.004999 and -7 under code 5 as -0.000000007, values that a text with one
    // decimal could not bring back. The current also has its upper switch off and its lower one
    // on, to show that a limit switched off keeps its number.
    serveLimit(limitRecord(
        "D8B1000001", { channel("总电压", 1, 1, 1004999, 0, 0), channel("电流", 5, 0, 1500000000, 1, -7) }));
    auto c = opened(LimitFamily::batteryPack(), QStringLiteral("D8B1000001"));
    runTask(c->saveSettings());
    const Json sent = sentChannels();
    // Two channels were stored but three rows go out: the cell voltage row, absent from the
    // record, is sent as well.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0]["exceed_upper_value"], 1004999);
    EXPECT_EQ(sent[2]["exceed_upper_value"], 1500000000);
    EXPECT_EQ(sent[2]["exceed_lower_value"], -7);
    // The switch travels apart from the value, so 1500000000 is sent together with a switch of 0.
    EXPECT_EQ(sent[2]["exceed_upper_b"], 0);
}

// The service takes limits as whole numbers, and none of these values has a 64-bit form. The save
// must stop with a message before anything is sent, since converting such a double to an integer
// is undefined in C++.
TEST_F(FamilyLimitsTest, ValuesBeyondSixtyFourBitsOrNotFiniteAreRefused)
{
    for (double bad : { 1e300, std::numeric_limits<double>::infinity(), std::nan("") }) {
        // Toasts last across passes, so without this the count of one below would fail from the
        // second value on.
        toasts.toasts.clear();
        serveLimit(limitRecord("D8B1000001", Json::array()));
        auto c = opened(LimitFamily::batteryPack(), QStringLiteral("D8B1000001"));
        // Cleared after opening, so that a request found below can only come from this save.
        fake.service().clearRequests();
        // False picks the lower limit, so the refusal is shown to cover that side too.
        c->setRowValue(1, false, bad);
        runTask(c->saveSettings());
        EXPECT_FALSE(fake.lastRequest("/v2/device/modifyexceed")) << bad;
        // The test must stop here if there is no toast, because the next check takes the first
        // one.
        ASSERT_EQ(toasts.texts().size(), 1) << bad;
        EXPECT_TRUE(toasts.texts().first().startsWith(tr_("save_failed") + QStringLiteral(": 单串电压")))
            << toasts.texts().first().toStdString();
    }
}

// A limit pair in the wrong order is refused with the row's label in the message, and where that
// label comes from differs by family: the battery pack shows its Chinese name even under en_US,
// while the A6 shows "Voltage" there.
TEST_F(FamilyLimitsTest, TheOrderCheckNamesTheRowByTheFamilysLabel)
{
    const struct {
        const LimitFamily& family;
        const char* device;
        const char* locale;
        // The A9 case breaks rows 12 and 9, yet the single toast must name the neutral current,
        // row 9. The check thus goes by row order, not by the order of this list, and reports one
        // row per save.
        QList<int> failing; // rows given lower 5 ≥ upper 1, both on
        QString label;
    } cases[] = {
        { LimitFamily::batteryPack(), "D8B1000001", "en_US", { 0 }, QStringLiteral("总电压") },
        { LimitFamily::multiChannelDc(), "D7A1000001", "zh_CN", { 0 }, QStringLiteral("电压1") },
        { LimitFamily::singlePhaseAc(), "A6A1000001", "en_US", { 0 }, QStringLiteral("Voltage") },
        { LimitFamily::threePhase(), "A8A1000001", "zh_CN", { 1 }, QStringLiteral("B相电压") },
        { LimitFamily::threePhaseA9(), "A9A1000001", "zh_CN", { 12, 9 }, QStringLiteral("零线电流") },
    };
    for (const auto& k : cases) {
        const LocaleScope locale(k.locale);
        toasts.toasts.clear();
        serveLimit(limitRecord(k.device, Json::array()));
        auto c = opened(k.family, QString::fromLatin1(k.device));
        fake.service().clearRequests();
        for (int row : k.failing) {
            // The rows are reached directly through the state helper, which allows a failing pair
            // on a single phase.
            ChannelConfig& r = LimitControllerState::rows(*c)[row];
            r.upperEnabled = r.lowerEnabled = true;
            r.upperValue = 1;
            r.lowerValue = 5;
            // Families without groups keep a text pair under each channel name, so the texts get
            // the same 1 and 5 as the row. In families with groups the texts are shared between
            // phases, and only the row itself is set.
            const QString prefix = k.family.groups.isEmpty() ? r.channelName : QString();
            if (!prefix.isEmpty()) {
                c->setLimitText(prefix + QStringLiteral("_upper"), QStringLiteral("1"));
                c->setLimitText(prefix + QStringLiteral("_lower"), QStringLiteral("5"));
            }
        }
        runTask(c->saveSettings());
        EXPECT_FALSE(fake.lastRequest("/v2/device/modifyexceed")) << k.device;
        // The expected text is built while the case's locale still holds, so message and label are
        // compared in the same language.
        EXPECT_EQ(toasts.texts(),
            QStringList { trParams(QStringLiteral("lower_must_be_less_than_upper"),
                { { QStringLiteral("channel"), k.label } }) })
            << k.device;
    }
}

// Rows depend on the device's model and not on what is stored for it. The battery page and the
// others react differently to a foreign model, hence the two halves.
TEST_F(FamilyLimitsTest, OtherModelsGetNoRowsAndTheBatteryPageCloses)
{
    // D8's page closes at once for another model and loads nothing.
    fake.service().clearRequests();
    router.calls.clear();
    // Here onInit is called directly and no task is run after it, so the checks see the page
    // exactly as the call leaves it.
    auto d8 = std::make_shared<LimitController>(LimitFamily::batteryPack());
    d8->onInit(deviceOf(QStringLiteral("D4A1000001")));
    EXPECT_EQ(router.calls, QStringList { QStringLiteral("pop") });
    EXPECT_TRUE(d8->channels().isEmpty());
    EXPECT_FALSE(d8->isBusy());

    // The others open without rows and texts and save an empty list.
    for (const LimitFamily* f : { &LimitFamily::multiChannelDc(), &LimitFamily::singlePhaseAc(),
             &LimitFamily::threePhase(), &LimitFamily::threePhaseA9(), &LimitFamily::singleVoltage(),
             &LimitFamily::singleVoltage(LimitFamily::Set::Mobile) }) {
        // The A8 and A9 pages have a row of this very name, so the empty lists below show that the
        // model decides, not the name.
        serveLimit(limitRecord("D4A1000001", Json::array({ channel("A相电压", 2, 1, 5000000, 0, 0) })));
        auto c = opened(*f, QStringLiteral("D4A1000001"));
        EXPECT_TRUE(c->channels().isEmpty()) << f->id.toStdString();
        EXPECT_TRUE(c->limitTexts().isEmpty()) << f->id.toStdString();
        runTask(c->saveSettings());
        // An empty array is sent, not null and not a missing field, and the save is not refused.
        EXPECT_EQ(sentChannels(), Json::array()) << f->id.toStdString();
    }
}

// The thirteen A9 rows share ten texts, five pairs of upper and lower. The texts show phase A,
// while each row keeps its own loaded value and sends that on a save without edits.
TEST_F(FamilyLimitsTest, ThreePhaseTextsFollowPhaseAAndRowsKeepTheirOwnValues)
{
    // Phases A and B differ on purpose, 250 against 240 for the voltage and 60 against 65 for the
    // temperature, so that a mix-up between them would show.
    serveLimit(limitRecord("A9A1000001",
        { channel("A相电压", 2, 1, 250000000, 0, 0), channel("B相电压", 2, 0, 240000000, 1, 200000000),
            channel("零线电流", 7, 1, 100000000000, 0, 0), channel("A相温度", 14, 1, 60000, 0, 0),
            channel("B相温度", 14, 1, 65000, 0, 0) }));
    auto c = opened(LimitFamily::threePhaseA9(), QStringLiteral("A9A1000001"));
    EXPECT_EQ(c->limitTexts().keys().size(), 10);
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("voltage_upper")), QStringLiteral("250.0"));
    // Phase A has no lower limit switched on. The text stays empty even though phase B stores 200
    // there with its switch on.
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("voltage_lower")), QString());
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("temperature_upper")), QStringLiteral("60.0"));
    // The neutral texts are its editors' to fill.
    EXPECT_EQ(c->limitTexts().value(QStringLiteral("neutral_upper")), QString());
    runTask(c->saveSettings());
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 13);
    // Phase B sends its own 240, not the 250 that the shared text shows.
    EXPECT_EQ(sent[1]["exceed_upper_value"], 240000000);
    EXPECT_EQ(sent[1]["exceed_upper_b"], 0);
    EXPECT_EQ(sent[1]["exceed_lower_value"], 200000000);
    // The neutral limit is sent whole although its text is empty, so an empty text does not clear
    // the row.
    EXPECT_EQ(sent[9]["exceed_upper_value"], 100000000000);
    EXPECT_EQ(sent[11]["exceed_upper_value"], 65000);

    // A record without channels leaves the texts as they are.
    serveLimit(limitRecord("A8A1000001", Json::array()));
    auto a8 = opened(LimitFamily::threePhase(), QStringLiteral("A8A1000001"));
    // The keys exist from the start with empty texts, three pairs for the A8, so views can look
    // them up before any limit is stored.
    EXPECT_EQ(a8->limitTexts().keys().size(), 6);
    for (const QString& text : a8->limitTexts())
        EXPECT_TRUE(text.isEmpty());
}

TEST_F(FamilyLimitsTest, TheStandInTakesOnlyTheFamilysNamesInRowOrder)
{
    for (const char* device : { "D8B1000001", "D7A1000001", "A6A1000001", "A8A1000001", "A9A1000001" }) {
        toasts.toasts.clear();
        serveLimit(limitRecord(device, Json::array()));
        const LimitFamily& f = QByteArray(device).startsWith("D8") ? LimitFamily::batteryPack()
            : QByteArray(device).startsWith("D7")                  ? LimitFamily::multiChannelDc()
            : QByteArray(device).startsWith("A6")                  ? LimitFamily::singlePhaseAc()
            : QByteArray(device).startsWith("A8")                  ? LimitFamily::threePhase()
                                                                   : LimitFamily::threePhaseA9();
        auto c = opened(f, QString::fromLatin1(device));
        // Whole rows change places, names included, so the list still holds the right names and
        // only their order is wrong.
        std::swap(LimitControllerState::rows(*c)[0], LimitControllerState::rows(*c)[1]);
        // Calls made while opening are dropped, so that an empty list below speaks for the save
        // alone.
        router.calls.clear();
        runTask(c->saveSettings());
        EXPECT_TRUE(router.calls.isEmpty()) << device; // refused: the page stays
        // The refusal's text reaches the user as the one toast.
        EXPECT_EQ(toasts.texts(), QStringList { QStringLiteral("通道列表与设备型号不符") }) << device;
    }
}

}
