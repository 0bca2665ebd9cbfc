// The battery pack's, the two-channel DC, the single- and three-phase AC
// limit pages against the service stand-in, widgets offscreen: their cards,
// the live rows that write their records as typed, the phase chips, and
// Device Alerts opened from each family's panel.
#include "limit_pages_fixture.h"

#include "support/app_look.h"

#include "widgets/app_theme.h"
#include "widgets/limits/limit_live_rows.h"

namespace family_limit_pages_test
{

using namespace limit_pages_fixture;

namespace
{

// Drives the battery, DC and AC limit pages through their widgets and checks both ends, what the
// rows show and what a save posts. A typical test queues a record with serveLimit, opens the page,
// finds a row by its text key, types into its field, reads the controller's channels, then saves
// and parses the posted Channels. The record has to be queued before the page opens, because the
// first load is what picks it up. Records carry limits as scaled integers while fields and
// controller hold plain numbers, so a total voltage of 60 travels as 60000000.
class FamilyLimitPagesTest : public LimitPagesTest
{
protected:
    // Live rows come from two kinds of region, channel cards and phase cards, so both casts are
    // tried. A region of neither kind leaves the list empty and ends in the same failure as an
    // unknown key. ADD_FAILURE is used because the ASSERT macros return void and cannot stand in a
    // function that returns a pointer; the caller gets null.
    static LimitLiveRowView* liveRow(SetExceedLimitsPageBase* page, const QString& key)
    {
        QList<LimitLiveRowView*> rows;
        if (auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion()))
            rows = cards->liveRows();
        else if (auto* phases = qobject_cast<LimitPhaseCards*>(page->channelRegion()))
            rows = phases->rows();
        for (LimitLiveRowView* r : rows)
            if (r->key() == key)
                return r;
        ADD_FAILURE() << "no live row " << key.toStdString();
        return nullptr;
    }

    // Queues one answer for the limit path, meant for the load of the page opened next. Call it
    // before open(), and once more for each further page that needs its own record.
    void serveLimit(const Json& record)
    {
        fake::Fault f;
        f.path = "/v2/device/exceed";
        f.replyBody = Json { { "code", 200 }, { "message", "ok" }, { "data", record } };
        f.times = 1;
        fake.service().addFault(f);
    }

    static Json limitRecord(const std::string& deviceId, Json channels)
    {
        return { { "device_id", deviceId }, { "exceed_freq", 60 }, { "channels", std::move(channels) },
            { "daily_exceed_count", 0 }, { "alert_points", 0 } };
    }

    // The two switches are the integers 0 and 1, and the values are raw integers whose scale
    // depends on the quantity: 3600000 shows as 3.6 for a cell voltage, while -1000000000 shows as
    // -1.0 for a battery current.
    static Json channel(const char* name, int fun, int ub, qint64 upper, int lb, qint64 lower)
    {
        return { { "channel_name", name }, { "exceed_fun", fun }, { "exceed_upper_b", ub },
            { "exceed_upper_value", upper }, { "exceed_lower_b", lb }, { "exceed_lower_value", lower } };
    }

    Json sentChannels() const
    {
        // The form carries the channels as JSON text, hence the parse. A form without that entry
        // gives a null Json, whose size is 0, so a size assertion in the test fails instead of the
        // parse throwing here.
        const auto form = lastForm();
        const auto it = form.find("Channels");
        return it == form.end() ? Json() : Json::parse(it->second);
    }

    static QStringList cardTitles(SetExceedLimitsPageBase* page)
    {
        QStringList out;
        // findChildren walks the object tree, so the titles come in the order of the child widgets
        // and not by their place on screen. The first label inside a strip is taken as its title.
        for (QWidget* strip : page->channelRegion()->findChildren<QWidget*>(QStringLiteral("limitStrip")))
            out << strip->findChild<QLabel*>()->text();
        return out;
    }

    // The field of a limit under its text key, its limit switched on first
    // where it has a switch (a field is disabled while off).
    static QLineEdit* enabledField(SetExceedLimitsPageBase* page, const QString& key)
    {
        // Plain switch rows are searched before the live ones because liveRow records a failure
        // for a key it does not find. The other order would fail the DC and single-phase pages,
        // whose keys belong to plain rows.
        if (auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion()))
            for (LimitRowView* r : cards->rows())
                if (r->key() == key) {
                    // The state is read first because click() flips the switch: a limit that was
                    // already on would be turned off and its field disabled.
                    if (!r->toggle()->isChecked())
                        r->toggle()->click();
                    return r->field();
                }
        LimitLiveRowView* live = liveRow(page, key);
        if (!live)
            return nullptr;
        // A live row may have no switch at all, as on the phase pages, where chips turn the limit
        // on. Its field is then returned as it is.
        if (live->toggle() && !live->toggle()->isChecked())
            live->toggle()->click();
        return live->field();
    }

    // Types into a field as a user would: the edit arrives as typed text.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // Selecting everything makes the first key replace the old text instead of adding to it.
        // For an empty text a Backspace deletes the selection, since keyClicks with an empty
        // string would send no key and leave the old value standing.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
};

}

TEST_F(FamilyLimitPagesTest, EachFamilyOpensOnItsOwnCards)
{
    // The device id decides the page: A6A1 and A7B1 share the single-phase page, while A8A1 and
    // A9A1 open different three-phase pages, the latter with two more cards.
    const struct {
        const char* device;
        const char* pageClass;
        QStringList titles;
    } cases[] = {
        { "D8B1000001", "BattCollectSetExceedLimitsDesktopPage",
            { "Total Voltage", "Single Cell Voltage", "Current" } },
        { "D7A1000001", "MultiChannelDCCollectSetExceedLimitsDesktopPage",
            { "Voltage 1", "Current 1", "Power 1", "Voltage 2", "Current 2", "Power 2" } },
        { "A6A1000001", "SinglePhaseACCollectSetExceedLimitsDesktopPage", { "Voltage", "Current", "Power" } },
        { "A7B1000001", "SinglePhaseACCollectSetExceedLimitsDesktopPage", { "Voltage", "Current", "Power" } },
        { "A8A1000001", "ThreePhaseACCollectSetExceedLimitsDesktopPage", { "Voltage", "Current", "Power" } },
        { "A9A1000001", "ThreePhaseACA9SetExceedLimitsDesktopPage",
            { "Voltage", "Current", "Power", "Neutral Current", "Temp" } },
    };
    for (const auto& k : cases) {
        auto* page = open(QString::fromLatin1(k.device));
        ASSERT_TRUE(page) << k.device;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(k.pageClass));
        EXPECT_EQ(cardTitles(page), k.titles) << k.device;
        // Leaves the page so that the next device opens from the same starting route instead of on
        // top of this page.
        Router::back();
    }
}

TEST_F(FamilyLimitPagesTest, TheTwoChannelCardsStandInTwoLinesAndLeaveOutRowsWithoutText)
{
    auto* page = open(QStringLiteral("D7A1000001"));
    ASSERT_TRUE(page);
    QList<QWidget*> cards;
    // Other widgets may carry the same object name, so only cards with a valid channelName
    // property are counted.
    for (QWidget* card : page->channelRegion()->findChildren<QWidget*>(QStringLiteral("limitCard")))
        if (card->property("channelName").isValid())
            cards << card;
    ASSERT_EQ(cards.size(), 6);
    // Cards 0 to 2 form the upper line and 3 to 5 the lower one. For i = 1, card 1 is compared
    // with card 0 for top and height, card 4 with card 3 for top, and cards 1 and 4 with each
    // other for width, so the columns line up.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cards[i]->y(), cards[0]->y());
        EXPECT_EQ(cards[i + 3]->y(), cards[3]->y());
        EXPECT_EQ(cards[i]->height(), cards[0]->height());
        EXPECT_EQ(cards[i]->width(), cards[i + 3]->width());
    }
    EXPECT_GE(cards[3]->y(), cards[0]->y() + cards[0]->height() + 16);
    // The seed's voltage 1 upper of 15 V.
    LimitRowView* upper = rowOf(page, QStringLiteral("电压1_upper"));
    EXPECT_EQ(upper->field()->text(), QStringLiteral("15.0"));
    upper->toggle()->setChecked(true);
    // Keys are filtered one at a time: the letter and the comma are dropped and the digits kept,
    // so the result is 15, neither 1.5 nor a refusal of the whole input.
    type(upper->field(), QStringLiteral("a1,5"));
    EXPECT_EQ(upper->field()->text(), QStringLiteral("15"));

    // A row is shown only while the controller has a text entry for its key. Taking out one entry
    // and refreshing hides that lower row, and the upper row of the same card must stay.
    LimitControllerState::texts(page->controller()).remove(QStringLiteral("电流2_lower"));
    page->channelRegion()->refresh();
    EXPECT_FALSE(rowOf(page, QStringLiteral("电流2_lower"))->isVisible());
    EXPECT_TRUE(rowOf(page, QStringLiteral("电流2_upper"))->isVisible());
}

TEST_F(FamilyLimitPagesTest, TheBatteryRowsWriteTheirRecordsAsTyped)
{
    // The voltages are scaled by 10^6 and the current by 10^9, so the three fields checked below
    // start at 60.0, 3.6 and -1.0.
    serveLimit(limitRecord("D8B1000001",
        { channel("总电压", 1, 1, 60000000, 0, 0), channel("单串电压", 1, 1, 3600000, 0, 0),
            channel("电流", 5, 1, 2000000000, 1, -1000000000) }));
    auto* page = open(QStringLiteral("D8B1000001"));
    ASSERT_TRUE(page);
    LimitController& c = page->controller();
    LimitLiveRowView* total = liveRow(page, QStringLiteral("total_voltage_upper"));
    LimitLiveRowView* cell = liveRow(page, QStringLiteral("cell_voltage_upper"));
    LimitLiveRowView* current = liveRow(page, QStringLiteral("current_lower"));
    EXPECT_EQ(total->field()->text(), QStringLiteral("60.0"));
    EXPECT_EQ(cell->field()->text(), QStringLiteral("3.6"));
    EXPECT_EQ(current->field()->text(), QStringLiteral("-1.0"));
    EXPECT_EQ(total->field()->placeholderText(), QStringLiteral("0.000"));

    // A typed 3.60 stays while the record holds 3.6; the field keeps focus and caret.
    type(cell->field(), QStringLiteral("3.60"));
    // 3.60 and 3.6 are the same number, so writing the record back into the field would drop the
    // typed zero and could move the caret. Position 4 is the end of the four characters typed.
    EXPECT_EQ(c.channels()[1].upperValue, 3.6);
    EXPECT_EQ(cell->field()->text(), QStringLiteral("3.60"));
    EXPECT_TRUE(cell->field()->hasFocus());
    EXPECT_EQ(cell->field()->cursorPosition(), 4);

    // Cleared: 0. A lone minus sign: nothing, until the next refresh.
    type(total->field(), QString());
    EXPECT_EQ(c.channels()[0].upperValue, 0);
    EXPECT_EQ(total->field()->text(), QString());
    // A minus sign alone is no number, so the record keeps its -1 while the field shows the sign.
    type(current->field(), QStringLiteral("-"));
    EXPECT_EQ(c.channels()[2].lowerValue, -1);
    EXPECT_EQ(current->field()->text(), QStringLiteral("-"));
    // This click does two jobs. It refreshes the rows, which puts the record's -1.0 back over the
    // lone minus sign, and it turns the upper current limit off, which the last check on the sent
    // data relies on.
    liveRow(page, QStringLiteral("current_upper"))->toggle()->click();
    EXPECT_EQ(current->field()->text(), QStringLiteral("-1.0"));

    // Typed key by key, 1.2.3 keeps the last number that read (1.2), and the save sends it.
    type(cell->field(), QStringLiteral("1.2.3"));
    EXPECT_EQ(c.channels()[1].upperValue, 1.2);
    EXPECT_EQ(cell->field()->text(), QStringLiteral("1.2.3"));
    // Off: the field is disabled, the value stays.
    total->toggle()->click();
    EXPECT_FALSE(total->field()->isEnabled());
    EXPECT_FALSE(total->arrowIsRed());
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 3);
    // The served switch was 1 and the click on the total's toggle made it 0. The value is 0
    // because the field had been cleared, not because the limit is off.
    EXPECT_EQ(sent[0]["exceed_upper_b"], 0);
    EXPECT_EQ(sent[0]["exceed_upper_value"], 0);
    // 1.2 times 10^6, the last readable number from typing 1.2.3.
    EXPECT_EQ(sent[1]["exceed_upper_value"], 1200000);
    EXPECT_EQ(sent[2]["exceed_lower_value"], -1000000000);
    EXPECT_EQ(sent[2]["exceed_upper_b"], 0);
}

TEST_F(FamilyLimitPagesTest, EachBatteryCardEditsOneRecordInEveryLanguage)
{
    for (const char* locale : { "zh_CN", "zh_TW", "en_US" }) {
        // The language is set before the page is opened, so the page is built in it. Rows are then
        // found by keys that are the same in all three languages.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        auto* page = open(QStringLiteral("D8B1000001"));
        ASSERT_TRUE(page);
        const QStringList keys = { QStringLiteral("total_voltage_upper"),
            QStringLiteral("cell_voltage_upper"), QStringLiteral("current_upper") };
        for (int i = 0; i < keys.size(); ++i) {
            // The values 7, 8 and 9 differ from card to card, so a row that wrote to another
            // card's record would leave its own channel without the expected number.
            type(enabledField(page, keys[i]), QString::number(i + 7));
            EXPECT_EQ(page->controller().channels()[i].upperValue, i + 7) << locale << " " << i;
        }
        Router::back();
    }
}

// In Chinese, at both window sizes: each battery row's unit beside its
// field, clear of it and within the row.
TEST_F(FamilyLimitPagesTest, EachBatteryRowKeepsItsUnitClearOfItsFieldAtEitherWindowSize)
{
    const testsupport::AppLook look;
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    auto* page = open(QStringLiteral("D8B1000001"));
    ASSERT_TRUE(page);
    auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion());
    ASSERT_TRUE(cards);
    // Three cards with an upper and a lower row each.
    ASSERT_EQ(cards->liveRows().size(), 6);
    const auto clear = [&] {
        for (LimitLiveRowView* r : cards->liveRows()) {
            const QRect unit = r->unitLabel()->geometry(), field = r->field()->geometry();
            // The conditions cover overlap, a unit placed left of the field's end, a unit leaving
            // the row and a label squeezed below its natural width. QRect::right() is the last
            // pixel inside, so with a field from 100 to 179 a unit starting at 180 passes.
            if (unit.intersects(field) || unit.left() < field.right() || !r->rect().contains(unit)
                || unit.width() < r->unitLabel()->sizeHint().width())
                return false;
        }
        return true;
    };
    // A resize reaches the layout through events, so the condition is polled instead of being
    // checked once right after the resize.
    for (QSize size : { QSize(1200, 800), QSize(800, 800) }) {
        nav.resize(size);
        EXPECT_TRUE(waitUntil(clear)) << size.width();
    }
}

TEST_F(FamilyLimitPagesTest, ALateLoadReplacesWhatWasTyped)
{
    fake::Fault slow;
    slow.path = "/v2/device/exceed";
    // Long enough that the typing below always comes before the answer.
    slow.delayMs = 1500;
    // The single channel is wrapped with Json::array because plain braces around one Json value
    // may be taken as a copy of that object instead of a list holding it.
    slow.replyBody = Json { { "code", 200 }, { "message", "ok" },
        { "data", limitRecord("D8B1000001", Json::array({ channel("总电压", 1, 1, 50000000, 0, 0) })) } };
    slow.times = 1;
    fake.service().addFault(slow);
    // The route is entered directly because the typing has to happen while the first load is still
    // pending.
    Router::toNamed(
        QStringLiteral("/set_exceed_limits"), QVariant::fromValue(deviceOf(QStringLiteral("D8B1000001"))));
    auto* page = qobject_cast<SetExceedLimitsPageBase*>(
        qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage())->page());
    ASSERT_TRUE(page);
    // The three channels exist before any answer has arrived, which is what makes early typing
    // possible.
    ASSERT_TRUE(waitUntil([&] { return page->controller().channels().size() == 3; }));
    LimitLiveRowView* total = liveRow(page, QStringLiteral("total_voltage_upper"));
    // Guards the premise of the test: had the load already ended, the typed 12 would rightly stay
    // and the final check would mean nothing.
    ASSERT_FALSE(page->controller().firstLoadEnded());
    type(enabledField(page, QStringLiteral("total_voltage_upper")), QStringLiteral("12"));
    EXPECT_EQ(page->controller().channels()[0].upperValue, 12);
    ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
    EXPECT_EQ(total->field()->text(), QStringLiteral("50.0"));
}

TEST_F(FamilyLimitPagesTest, PhaseChipsTurnOneRowAndTheSharedFieldWritesEveryPhase)
{
    // The record names three channels out of order with the page's list. They are matched by name,
    // so the neutral current, third here, lands at index 9, and the save still sends all 13
    // channels.
    serveLimit(limitRecord("A9A1000001",
        { channel("A相电压", 2, 0, 250000000, 0, 0), channel("B相电压", 2, 0, 240000000, 0, 0),
            channel("零线电流", 7, 0, 100000000000, 0, 0) }));
    auto* page = open(QStringLiteral("A9A1000001"));
    ASSERT_TRUE(page);
    LimitController& c = page->controller();
    LimitLiveRowView* voltage = liveRow(page, QStringLiteral("voltage_upper"));
    LimitLiveRowView* neutral = liveRow(page, QStringLiteral("neutral_upper"));
    // Phases A and B hold 250 and 240, and the one shared field shows that of phase A.
    EXPECT_EQ(voltage->field()->text(), QStringLiteral("250.0"));
    EXPECT_EQ(neutral->field()->text(), QStringLiteral("100.0"));
    ASSERT_EQ(voltage->chips().size(), 3);
    ASSERT_EQ(neutral->chips().size(), 1);
    EXPECT_EQ(neutral->chips().first()->text(), QStringLiteral("N"));
    // With no phase on, the arrow is grey but the field stays editable, unlike a switch row, whose
    // field is disabled while off.
    EXPECT_FALSE(voltage->arrowIsRed());
    EXPECT_TRUE(voltage->field()->isEnabled());

    // The second chip stands for phase B. It must set the upper switch of channel 1 alone, leaving
    // phase A and the lower limit of the same phase as they were.
    voltage->chips()[1]->click();
    EXPECT_TRUE(c.channels()[1].upperEnabled);
    EXPECT_FALSE(c.channels()[0].upperEnabled);
    EXPECT_FALSE(c.channels()[1].lowerEnabled);
    EXPECT_TRUE(voltage->chips()[1]->isOn());
    EXPECT_TRUE(voltage->arrowIsRed());
    EXPECT_FALSE(liveRow(page, QStringLiteral("voltage_lower"))->arrowIsRed());
    // The neutral chip writes to channel 9, not to channel 3, the first one after the three
    // voltages.
    neutral->chips().first()->click();
    EXPECT_TRUE(c.channels()[9].upperEnabled);
    EXPECT_FALSE(c.channels()[3].upperEnabled);

    // Untyped, the phases keep their own values; typed, they all take it.
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 13);
    // The field showed 250.0 for all phases, yet phase B must go out with its own 240000000:
    // showing a shared value must not write it.
    EXPECT_EQ(sent[0]["exceed_upper_value"], 250000000);
    EXPECT_EQ(sent[1]["exceed_upper_value"], 240000000);
    EXPECT_EQ(sent[1]["exceed_upper_b"], 1);

    // Phase B is left out of this record, so its switch starts at 0.
    serveLimit(limitRecord("A8A1000001",
        { channel("A相电压", 2, 1, 230000000, 0, 0), channel("C相电压", 2, 1, 229000000, 0, 0) }));
    auto* a8 = open(QStringLiteral("A8A1000001"));
    ASSERT_TRUE(a8);
    type(liveRow(a8, QStringLiteral("voltage_upper"))->field(), QStringLiteral("240"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a8->controller().channels()[i].upperValue, 240) << i;
    // Channel 3 is the first one past the voltage group and must not take the typed 240.
    EXPECT_EQ(a8->controller().channels()[3].upperValue, 0);
    a8->saveButton()->click();
    // The results add up over the test, so the second save is awaited as a count of 2.
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    sent = sentChannels();
    ASSERT_EQ(sent.size(), 9);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i]["exceed_upper_value"], 240000000) << i;
    // Typing gave phase B the value 240 but must not switch its limit on.
    EXPECT_EQ(sent[1]["exceed_upper_b"], 0);
}

TEST_F(FamilyLimitPagesTest, DeviceAlertsFromEachPanelSaveAndThePanelsCopyFollows)
{
    const struct {
        const char* device;
        QString key; // the field typed in
        QString text;
        // Index into the sent channels. On the three-phase page power starts at 6, after three
        // voltages and three currents; on the A9 page temperature follows the neutral current at
        // 9.
        int row;
        // The typed text after scaling. 2.01 times 1000 falls just below 2010 in binary floating
        // point, so a conversion that cut off the fraction would send 2009.
        qint64 raw;
    } cases[] = {
        { "D8B1000001", QStringLiteral("current_upper"), QStringLiteral("30"), 2, 30000000000 },
        { "D7A1000001", QStringLiteral("电压2_upper"), QStringLiteral("28"), 3, 28000000 },
        { "A6A1000001", QStringLiteral("功率_upper"), QStringLiteral("2.3"), 2, 2300 },
        { "A8A1000001", QStringLiteral("power_upper"), QStringLiteral("2.01"), 6, 2010 },
        { "A9A1000001", QStringLiteral("temperature_upper"), QStringLiteral("45.5"), 10, 45500 },
    };
    for (const auto& k : cases) {
        Router::toNamed(QStringLiteral("/measurement_panel"),
            QVariant::fromValue(deviceOf(QString::fromLatin1(k.device))));
        auto* panelPage = qobject_cast<MeasurementPanelDesktopPage*>(nav.currentPage());
        ASSERT_TRUE(panelPage) << k.device;
        auto* view = panelPage->findChild<MeasuringPanelView*>();
        ASSERT_TRUE(view) << k.device;
        QPushButton* alerts = view->actionButton(QStringLiteral("device_notification_settings"));
        ASSERT_TRUE(alerts) << k.device;
        alerts->click();
        ASSERT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits")) << k.device;
        // The route's page is a shell that holds the family's page, so the cast goes through its
        // page().
        auto* page = qobject_cast<SetExceedLimitsPageBase*>(
            qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage())->page());
        ASSERT_TRUE(page) << k.device;
        // Typing earlier would be lost, since the answer of the first load replaces what the
        // fields hold.
        ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        QLineEdit* field = enabledField(page, k.key);
        ASSERT_TRUE(field) << k.device;
        type(field, k.text);
        page->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/measurement_panel"); }))
            << k.device;
        const Json sent = sentChannels();
        EXPECT_EQ(sent[k.row]["exceed_upper_value"], k.raw) << k.device;
        // The device is fetched again after the save, so the check sees the stored copy and not
        // the one passed to the panel.
        const DeviceModel copy = deviceOf(QString::fromLatin1(k.device));
        ASSERT_TRUE(copy.exceedLimitV2) << k.device;
        // The stored channel is found by the name that was sent, so the check does not depend on
        // both lists having the same order.
        const auto stored = std::find_if(copy.exceedLimitV2->channels.begin(),
            copy.exceedLimitV2->channels.end(), [&](const ExceedLimitChannel& ch) {
                return ch.channelName
                    == QString::fromStdString(sent[k.row]["channel_name"].get<std::string>());
            });
        ASSERT_NE(stored, copy.exceedLimitV2->channels.end()) << k.device;
        EXPECT_EQ(stored->exceedUpperValue, k.raw) << k.device;
        Router::back();
    }
}

TEST_F(FamilyLimitPagesTest, TheA9PageDrawsItsSmsSelectorOnThePageAndItsUnboundTextInPlainGrey)
{
    const struct {
        const char* device;
        bool own;
    } cases[] = { { "A9A1000001", true }, { "A8A1000001", false } };
    for (const auto& k : cases) {
        auto* page = open(QString::fromLatin1(k.device));
        ASSERT_TRUE(page);
        QComboBox* sms = nullptr;
        for (LimitTargetBlock* b : page->findChildren<LimitTargetBlock*>())
            if (b->kind() == Kind::Sms)
                sms = b->selector();
        ASSERT_TRUE(sms);
        QLabel* unbound = page->wechatBlock()->nameLabel();
        // The grey applies to the unbound text, so the colour check needs an account that is not
        // bound.
        ASSERT_FALSE(page->wechatBlock()->showsBound());
        // Qt applies styles lazily; polishing first makes sure the palette read next already has
        // the style's colours.
        unbound->ensurePolished();
        sms->ensurePolished();
        const QColor text = unbound->palette().color(QPalette::WindowText);
        // Comparing two booleans tests both directions: the A9 page must use this grey and the A8
        // page must not.
        EXPECT_EQ(text == QColor::fromRgba(0xFF9E9E9E), k.own)
            << k.device << " " << text.name().toStdString();
        // As drawn inside the selector's border: the theme's page background, else the fields' own.
        const QColor field = sms->grab().toImage().pixelColor(4, sms->height() / 2);
        const QColor expected = k.own ? AppTheme::current().scaffoldBackground
                                      : AppThemeExtension::current().inputBackgroundColor;
        // rgb() leaves the alpha out, so only the colour itself is compared.
        EXPECT_EQ(field.rgb(), expected.rgb()) << k.device << " " << field.name().toStdString();
        Router::back();
    }
}

TEST_F(FamilyLimitPagesTest, TheFiveA9CardsStandInOneLineAndWrapOnANarrowWindow)
{
    auto* page = open(QStringLiteral("A9A1000001"));
    ASSERT_TRUE(page);
    auto* cards = qobject_cast<LimitPhaseCards*>(page->channelRegion());
    ASSERT_TRUE(cards);
    EXPECT_TRUE(waitUntil([&] { return cards->columns() == 5; })) << cards->columns();
    nav.resize(800, 800);
    // At 800 pixels the five cards break into a line of three and a line of two.
    EXPECT_TRUE(waitUntil([&] { return cards->columns() == 3; })) << cards->columns();
    // Every chip and field within its row once the layout has settled.
    const auto fits = [&] {
        for (LimitLiveRowView* r : cards->rows()) {
            // Rows must also have switched to their compact form, besides holding the field and
            // the chips within their bounds.
            if (!r->isCompact() || !r->rect().contains(r->field()->geometry()))
                return false;
            for (LimitPhaseChip* chip : r->chips())
                if (!r->rect().contains(chip->geometry()))
                    return false;
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(fits));
}

}
