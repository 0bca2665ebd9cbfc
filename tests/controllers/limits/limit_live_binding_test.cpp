// A live limit field's writes into its rows and the text it shows, whichever
// page set draws it.
#include "limit_controller_fixture.h"

#include "controllers/limits/limit_live_binding.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace limit_live_binding_test
{

using namespace limit_controller_fixture;

namespace
{

using LimitLiveBindingTest = LimitControllerTest;

// The lambda captures its own copy of the list, so the binding can ask for its rows at any time
// after the caller's braces are gone, and the answer is the same each time.
LimitLiveBinding::Rows rowsOf(const char* key, bool upper, QList<int> rows)
{
    return { QString::fromLatin1(key), upper, [rows] { return rows; } };
}

}

TEST(LimitFieldTextTest, DropsAllButDigitsPointAndMinus)
{
    // The cursor counts the characters before it, and the kept value counts how many of those
    // survive. With "1,5" and the cursor at 3 the comma goes, so the cursor lands at 2; with "a12"
    // and the cursor at 1 only the "a" was before it, so it lands at 0. An "e" is dropped too:
    // "1e3" becomes 13, not 1000.
    const struct {
        const char* typed;
        int cursor;
        const char* text;
        int kept;
    } cases[] = {
        { "1,5", 3, "15", 2 },
        { "12a", 3, "12", 2 },
        { "a12", 1, "12", 0 },
        { "-3.5", 4, "-3.5", 4 },
        { "1e3", 3, "13", 2 },
        { "", 0, "", 0 },
    };
    for (const auto& c : cases) {
        const LimitFieldText out = filterLimitText(QString::fromUtf8(c.typed), c.cursor);
        EXPECT_EQ(out.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(out.cursor, c.kept) << c.typed;
    }
}

TEST_F(LimitLiveBindingTest, TypedTextWritesEveryBoundRowOrKeepsTheLastValue)
{
    serveLimit(limitRecord("D4A1000001", Json::array({ channel("电压", 1, 1, 7000000, 0, 0) })));
    auto c = opened(LimitFamily::dcCollect(), QStringLiteral("D4A1000001"));
    // Text that is no number yet, such as "-", stays in the field so typing can go on, but the
    // rows keep 7 and nothing is announced. An empty field does count as a write: it puts 0 in the
    // rows. Accepted text is shown as typed, so "3." does not turn into "3.0".
    const struct {
        const char* typed;
        const char* field; // what the field holds after the write
        double value; // the rows' value after it
        bool announced;
        const char* shown; // the field's text at the next refresh
    } cases[] = {
        { "3.", "3.", 3, true, "3." },
        { "-", "-", 7, false, "7.0" },
        { "1.2.3", "1.2.3", 7, false, "7.0" },
        { "1,5", "15", 15, true, "15" },
        { "", "", 0, true, "" },
        { "1.50", "1.50", 1.5, true, "1.50" },
        { "-5", "-5", -5, true, "-5" },
        { ".5", ".5", 0.5, true, ".5" },
    };
    for (const auto& k : cases) {
        // Every row starts at 7 with the text the load gave it.
        for (ChannelConfig& r : LimitControllerState::rows(*c))
            r.upperValue = 7;
        // One controller serves all the cases, so value and text are both put back first. This
        // text is what a rejected entry falls back to at the next refresh.
        LimitControllerState::texts(*c).insert(QStringLiteral("voltage_upper"), QStringLiteral("7.0"));
        // Rows 0 and 2 are bound and row 1 is skipped, so a write that ran over neighbouring rows
        // would show.
        LimitLiveBinding binding(*c, rowsOf("voltage_upper", true, { 0, 2 }));
        QSignalSpy announced(c.get(), &LimitController::channelsChanged);

        const LimitFieldText kept = binding.typed(QString::fromUtf8(k.typed), int(strlen(k.typed)));
        EXPECT_EQ(kept.text, QString::fromUtf8(k.field)) << k.typed;
        EXPECT_EQ(c->channels()[0].upperValue, k.value) << k.typed;
        EXPECT_EQ(c->channels()[2].upperValue, k.value) << k.typed;
        EXPECT_EQ(c->channels()[1].upperValue, 7) << k.typed; // not bound
        EXPECT_EQ(c->channels()[0].lowerValue, 0) << k.typed;
        // The signal comes once for the whole write, although two rows change.
        EXPECT_EQ(announced.size(), k.announced ? 1 : 0) << k.typed;
        EXPECT_EQ(binding.text(), QString::fromUtf8(k.shown)) << k.typed;
    }
}

TEST_F(LimitLiveBindingTest, ALateLoadFillsTheFieldsOfHiddenTabs)
{
    serveLimit(limitRecord("D4A1000001",
        { channel("电压", 1, 1, 12000000, 0, 0), channel("电流mA", 4, 0, 0, 1, 1500),
            channel("电流A", 5, 1, 2500000000, 0, 0) }));
    auto c = std::make_shared<LimitController>(LimitFamily::dcCollect());
    c->setLoadTimeout(std::chrono::seconds(20));
    // The load is started by hand here so that the bindings can be made before the record arrives.
    c->onInit(deviceOf(QStringLiteral("D4A1000001")));
    // Every tab's fields exist before the record comes; only the first is shown.
    LimitLiveBinding voltage(*c, rowsOf("voltage_upper", true, { 0 }));
    LimitLiveBinding milliamps(*c, rowsOf("current_ma_lower", false, { 1 }));
    LimitLiveBinding amps(*c, rowsOf("current_a_upper", true, { 2 }));
    EXPECT_EQ(voltage.text(), QString());
    EXPECT_FALSE(voltage.enabled(0));
    QSignalSpy refreshMilliamps(&milliamps, &LimitLiveBinding::changed);
    QSignalSpy refreshAmps(&amps, &LimitLiveBinding::changed);
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->firstLoadEnded(); }, std::chrono::seconds(30)));

    EXPECT_EQ(voltage.text(), QStringLiteral("12.0"));
    EXPECT_TRUE(voltage.enabled(0));
    EXPECT_EQ(milliamps.text(), QStringLiteral("0.0015"));
    // The argument is a position in the binding's own row list, not a channel index: 0 here
    // reaches channel 1. It reads the lower flag, which the record sets to 1 while the upper flag
    // is 0.
    EXPECT_TRUE(milliamps.enabled(0));
    EXPECT_EQ(amps.text(), QStringLiteral("2.5"));
    // Only the presence of a refresh is checked, since the number of signals during a load is not
    // part of the rule.
    EXPECT_FALSE(refreshMilliamps.isEmpty());
    EXPECT_FALSE(refreshAmps.isEmpty());

    // A flag through the binding turns its own row's side only.
    amps.setEnabled(0, false);
    EXPECT_FALSE(c->channels()[2].upperEnabled);
    EXPECT_TRUE(c->channels()[0].upperEnabled);
    EXPECT_FALSE(amps.enabled(1)); // outside the bound rows
}

}
