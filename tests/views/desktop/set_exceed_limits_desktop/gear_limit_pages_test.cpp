// The multimeters' and temperature collectors' limit pages against the
// service stand-in, widgets offscreen: the gear card with its drop-down,
// units and per-gear editors, the temperature cards' titles and units, and
// Device Alerts opened from each family's panel.
#include "limit_pages_fixture.h"

#include <QPointer>

#include "widgets/limits/limit_page_style.h"

namespace gear_limit_pages_test
{

using namespace limit_pages_fixture;

namespace
{

// Tests limit pages whose channels are picked as gears from a drop-down, and the temperature pages
// with fixed cards. For the meters a test picks a list entry, then reads or edits the two rows now
// shown, the upper limit first and the lower second. The rows are asked from the card again after
// a pick, since they stand for the gear on screen. Saves are checked in the posted Channels and in
// the device copy fetched afterwards, where limits are scaled integers, such as 20000000 for 20
// mA.
class GearLimitPagesTest : public LimitPagesTest
{
protected:
    static LimitGearCard* gearCard(SetExceedLimitsPageBase* page)
    {
        auto* card = qobject_cast<LimitGearCard*>(page->channelRegion());
        // EXPECT is used because ASSERT returns void and cannot stand in a function with a result.
        // A wrong region is recorded and given back as null, which the tests stop on with
        // ASSERT_TRUE.
        EXPECT_NE(card, nullptr);
        return card;
    }

    static QStringList listLabels(LimitGearCard* card)
    {
        QStringList out;
        for (int i = 0; i < card->gearList()->count(); ++i)
            out << card->gearList()->itemText(i);
        return out;
    }

    // The unit beside a row's field: the last label of its line.
    static QString unitOf(LimitRowView* row) { return row->findChildren<QLabel*>().last()->text(); }

    static void pick(LimitGearCard* card, int index)
    {
        // QComboBox emits activated for a user's choice only, not for setCurrentIndex, so the
        // signal is sent by hand to make the card react as to a real pick.
        card->gearList()->setCurrentIndex(index);
        emit card->gearList()->activated(index);
    }

    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // The selection makes the typed text replace the old one. The text must not be empty:
        // keyClicks would then send nothing and the old value would stay.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    Json sentChannels() const
    {
        const auto form = lastForm();
        const auto it = form.find("Channels");
        // Without a Channels entry the result is a null Json of size 0, so the size check in the
        // test reports the failure.
        return it == form.end() ? Json() : Json::parse(it->second);
    }
};

}

TEST_F(GearLimitPagesTest, TheGearCardListsTheGearsAndOpensOnTheStoredOne)
{
    // The seed stores gear 6 first, and code 8 under another name.
    auto* h5 = open(QStringLiteral("H5A1000001"));
    ASSERT_TRUE(h5);
    EXPECT_EQ(h5->objectName(), QStringLiteral("MultimeterColorscreenSetExceedLimitsDesktopPage"));
    LimitGearCard* card = gearCard(h5);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->gearList()->size(), QSize(180, 36));
    const QStringList h5Labels = listLabels(card);
    ASSERT_EQ(h5Labels.size(), 14);
    EXPECT_EQ(h5Labels[0], QStringLiteral("DC Voltage"));
    EXPECT_EQ(h5Labels[7], QStringLiteral("2-Wire Resistance"));
    EXPECT_EQ(h5Labels[13], QStringLiteral("Temp"));
    // The list counts from 0, so the stored gear 6 is entry 5.
    EXPECT_EQ(card->gearList()->currentIndex(), 5);
    EXPECT_EQ(card->gearList()->currentText(), QStringLiteral("AC Current mA"));
    ASSERT_EQ(card->rows().size(), 2);
    EXPECT_EQ(unitOf(card->rows()[0]), QStringLiteral("mA"));
    EXPECT_EQ(card->rows()[0]->field()->text(), QStringLiteral("500.0"));
    EXPECT_EQ(card->rows()[0]->field()->width(), 120);
    // The header's texts stay Chinese in English.
    QStringList texts;
    for (QLabel* l : card->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("档位超限报警配置")));
    EXPECT_TRUE(texts.contains(QStringLiteral("当前配置档位：")));

    // Each gear shows its own unit.
    const struct {
        // Position in the drop-down, counted from 0.
        int gear;
        QString unit;
    } units[] = { { 2, QStringLiteral("\u03BCA") }, { 7, QStringLiteral("\u03A9") },
        { 8, QStringLiteral("\u03A9") }, { 9, QStringLiteral("V") }, { 11, QStringLiteral("W") },
        { 13, QStringLiteral("\u2103") } };
    for (const auto& u : units) {
        pick(card, u.gear);
        // Checked before both rows are indexed, so a card that failed to build them stops the test
        // here.
        ASSERT_EQ(card->rows().size(), 2);
        EXPECT_EQ(unitOf(card->rows()[0]), u.unit) << u.gear;
        EXPECT_EQ(unitOf(card->rows()[1]), u.unit) << u.gear;
    }
    Router::back();

    auto* h4 = open(QStringLiteral("H4A1000001"));
    ASSERT_TRUE(h4);
    EXPECT_EQ(h4->objectName(), QStringLiteral("MultimeterNolcdSetExceedLimitsDesktopPage"));
    // The first page has been left, so the card pointer has to be taken anew from the page now
    // open.
    card = gearCard(h4);
    ASSERT_TRUE(card);
    EXPECT_EQ(listLabels(card),
        (QStringList { "DC Voltage", "AC Voltage", "DC Current uA", "DC Current mA", "DC Current A",
            "AC Current mA", "AC Current A", "2-Wire Resistance", "Diode", "Continuity", "DC Power",
            "AC Power" }));
    // The two meters order these entries differently: entries 8 and 9 have the ohm sign and V on
    // the colour-screen page, but V and the ohm sign here, where they are Diode and Continuity.
    pick(card, 8);
    EXPECT_EQ(unitOf(card->rows()[0]), QStringLiteral("V"));
    pick(card, 9);
    EXPECT_EQ(unitOf(card->rows()[0]), QStringLiteral("\u03A9"));
}

TEST_F(GearLimitPagesTest, AGearChangeKeepsWhatWasTypedAndTheSaveSendsTheGearShown)
{
    auto* page = open(QStringLiteral("H5A1000001"));
    ASSERT_TRUE(page);
    LimitGearCard* card = gearCard(page);
    ASSERT_TRUE(card);
    // Gears 2 and 3 hold nothing stored.
    pick(card, 2);
    // Both limits start off, and a field is disabled while its limit is off, so the switches come
    // before the typing.
    card->rows()[0]->toggle()->click();
    card->rows()[1]->toggle()->click();
    type(card->rows()[0]->field(), QStringLiteral("5"));
    type(card->rows()[1]->field(), QStringLiteral("9")); // refused, but never read while off screen
    pick(card, 3);
    // Gear 3 has to come up blank: anything seen here would have leaked from the 5 and 9 typed for
    // gear 2.
    EXPECT_FALSE(card->rows()[0]->toggle()->isChecked());
    EXPECT_TRUE(card->rows()[0]->field()->text().isEmpty());
    card->rows()[0]->toggle()->click();
    type(card->rows()[0]->field(), QStringLiteral("7"));
    // Going back brings up the switch state and both texts of gear 2, so edits are kept per gear
    // and not per row widget.
    pick(card, 2);
    EXPECT_TRUE(card->rows()[0]->toggle()->isChecked());
    EXPECT_EQ(card->rows()[0]->field()->text(), QStringLiteral("5"));
    EXPECT_EQ(card->rows()[1]->field()->text(), QStringLiteral("9"));
    // A switch off greys its arrow and disables its field, which keeps its text.
    card->rows()[0]->toggle()->click();
    EXPECT_FALSE(card->rows()[0]->field()->isEnabled());
    EXPECT_FALSE(card->rows()[0]->arrowIsRed());
    EXPECT_EQ(card->rows()[0]->field()->text(), QStringLiteral("5"));

    // Gear 2 still holds the refused text 9. Saving with gear 3 on screen shows that the hidden
    // gear neither blocks the save nor goes out with it.
    pick(card, 3);
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/panel"); }));
    const Json sent = sentChannels();
    // One record out of the 14 gears: the one shown, with 7 scaled by 10^6.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["channel_name"], "直流电流mA");
    EXPECT_EQ(sent[0]["exceed_upper_value"], 7000000);
    EXPECT_EQ(results, QList<QVariant> { true });
}

TEST_F(GearLimitPagesTest, WithoutRowsTheGearCardHasAnEmptyListAndBody)
{
    // The controller is created as a shared pointer because it hands out shared_from_this, as the
    // failed-load test uses, and that needs a shared owner. Initialising the colour-screen family
    // with an H4 device is what leaves it without rows.
    auto c = std::make_shared<LimitController>(LimitFamily::multimeterColourScreen());
    c->onInit(deviceOf(QStringLiteral("H4A1000001")));
    ASSERT_TRUE(waitUntil([&] { return c->firstLoadEnded(); }));
    // The card works on the controller by reference. Being declared after it, the card is
    // destroyed first and never outlives what it refers to.
    LimitGearCard card(*c, nullptr);
    // The load ended before the card existed, so the card is refreshed by hand.
    card.refresh();
    EXPECT_EQ(card.gearList()->count(), 0);
    EXPECT_FALSE(card.gearList()->isEnabled());
    EXPECT_TRUE(card.rows().isEmpty());
}

TEST_F(GearLimitPagesTest, TheTemperatureCardsShowTheirTitlesAndUnits)
{
    const struct {
        const char* device;
        const char* pageClass;
        QStringList titles;
        // Two units per card, for the upper and the lower row, in card order: the humidity pair
        // follows the temperature pair.
        QStringList units;
        QString firstUpper;
    } cases[] = {
        { "E6A1000001", "TempHumiditySetExceedLimitsDesktopPage", { "Temp", "Humidity" },
            { "\u2103", "\u2103", "%RH", "%RH" }, QStringLiteral("35.0") },
        { "E5A1000001", "TwoChannelTemperatureSetExceedLimitsDesktopPage", { "T1", "T2" },
            { "\u2103", "\u2103", "\u2103", "\u2103" }, QStringLiteral("40.0") },
    };
    for (const auto& k : cases) {
        auto* page = open(QString::fromLatin1(k.device));
        ASSERT_TRUE(page) << k.device;
        EXPECT_EQ(page->objectName(), QString::fromLatin1(k.pageClass));
        auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion());
        ASSERT_TRUE(cards) << k.device;
        QStringList titles;
        // Titles are read from the strips in the order of the child widgets, which the expected
        // lists follow.
        for (QWidget* strip : cards->findChildren<QWidget*>(QStringLiteral("limitStrip")))
            titles << strip->findChild<QLabel*>()->text();
        EXPECT_EQ(titles, k.titles) << k.device;
        QStringList units;
        for (LimitRowView* r : cards->rows())
            units << unitOf(r);
        EXPECT_EQ(units, k.units) << k.device;
        EXPECT_EQ(cards->rows()[0]->field()->text(), k.firstUpper) << k.device;
        // A centred row has room on both sides of its parts.
        LimitRowView* row = cards->rows()[0];
        const QRect arrow = row->findChild<QLabel*>(QStringLiteral("limitArrow"))->geometry();
        EXPECT_GT(arrow.left(), 20) << k.device;
        Router::back();
    }
}

TEST_F(GearLimitPagesTest, DeviceAlertsFromEachPanelSaveAndThePanelsCopyFollows)
{
    const struct {
        const char* device;
        const char* channelName;
        QString text;
        // The typed limit after scaling, by 10^6 for the meters' voltage and mA values and by 10^3
        // for temperature and humidity: 4.5 becomes 4500000 and 45.25 becomes 45250.
        qint64 raw;
    } cases[] = {
        { "H5A1000001", "直流电流mA", QStringLiteral("20"), 20000000 },
        { "H4A1000001", "直流电压", QStringLiteral("4.5"), 4500000 },
        { "E6A1000001", "湿度", QStringLiteral("85.5"), 85500 },
        { "E5A1000001", "温度2", QStringLiteral("45.25"), 45250 },
    };
    for (const auto& k : cases) {
        Router::toNamed(QStringLiteral("/measurement_panel"),
            QVariant::fromValue(deviceOf(QString::fromLatin1(k.device))));
        auto* panelPage = qobject_cast<MeasurementPanelDesktopPage*>(nav.currentPage());
        ASSERT_TRUE(panelPage) << k.device;
        // The colour-screen meter's panel has its own button row.
        auto* view = panelPage->findChild<MeasuringPanelView*>();
        // Not every panel has the shared view, so the button is looked up there first and then by
        // object name in the whole page.
        QPushButton* alerts
            = view ? view->actionButton(QStringLiteral("device_notification_settings")) : nullptr;
        if (!alerts)
            alerts = panelPage->findChild<QPushButton*>(QStringLiteral("device_notification_settings"));
        ASSERT_TRUE(alerts) << k.device;
        alerts->click();
        ASSERT_EQ(nav.currentRoute(), QStringLiteral("/set_exceed_limits")) << k.device;
        // The temperature panels push their own page; the others open the route's.
        auto* page = qobject_cast<SetExceedLimitsPageBase*>(nav.currentPage());
        // For the E devices the current page is the limit page itself, so the cast succeeds at
        // once. For the H devices it gives null here, and the next step takes the page out of the
        // route's shell.
        EXPECT_EQ(page != nullptr, k.device[0] == 'E') << k.device;
        if (auto* dispatcher = qobject_cast<SetExceedLimitsDesktopPage*>(nav.currentPage()))
            page = qobject_cast<SetExceedLimitsPageBase*>(dispatcher->page());
        ASSERT_TRUE(page) << k.device;
        ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        const QString name = QString::fromUtf8(k.channelName);
        LimitRowView* row = nullptr;
        if (auto* card = qobject_cast<LimitGearCard*>(page->channelRegion())) {
            // The channel's name is turned into its list position before the pick. The row is read
            // after it, because row 0 is the upper limit of whichever gear is shown.
            pick(card, page->controller().rowIndex(name));
            row = card->rows()[0];
        } else {
            // The temperature pages show all their rows at once, so the row is found by its key,
            // the channel name plus _upper.
            row = rowOf(page, name + QStringLiteral("_upper"));
        }
        ASSERT_TRUE(row) << k.device;
        // A click flips the switch, so it is made only when the limit is off; otherwise it would
        // disable the field about to be typed in.
        if (!row->toggle()->isChecked())
            row->toggle()->click();
        type(row->field(), k.text);
        page->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/measurement_panel"); }))
            << k.device;
        const DeviceModel copy = deviceOf(QString::fromLatin1(k.device));
        ASSERT_TRUE(copy.exceedLimitV2) << k.device;
        const auto stored
            = std::find_if(copy.exceedLimitV2->channels.begin(), copy.exceedLimitV2->channels.end(),
                [&](const ExceedLimitChannel& ch) { return ch.channelName == name; });
        ASSERT_NE(stored, copy.exceedLimitV2->channels.end()) << k.device;
        EXPECT_EQ(stored->exceedUpperValue, k.raw) << k.device;
        // The switch has to reach the copy as well, not just the number.
        EXPECT_TRUE(stored->exceedUpperB) << k.device;
        Router::back();
    }
}

TEST_F(GearLimitPagesTest, AFailedLoadClosesThePageATemperaturePanelPushedOnce)
{
    for (const char* device : { "E6A1000001", "E5A1000001" }) {
        Router::toNamed(
            QStringLiteral("/measurement_panel"), QVariant::fromValue(deviceOf(QString::fromLatin1(device))));
        auto* panelPage = qobject_cast<MeasurementPanelDesktopPage*>(nav.currentPage());
        ASSERT_TRUE(panelPage) << device;
        auto* view = panelPage->findChild<MeasuringPanelView*>();
        ASSERT_TRUE(view) << device;
        // This answer has code 0 and no data, which the page treats as a failed load.
        fake::Fault empty;
        empty.path = "/v2/device/exceed";
        empty.replyBody = Json { { "code", 0 }, { "message", "ok" } };
        empty.times = 1;
        fake.service().addFault(empty);
        // Earlier messages are dropped so that the check for exactly one error counts this round
        // alone.
        toasts.toasts.clear();
        view->actionButton(QStringLiteral("device_notification_settings"))->click();
        // The page closes itself while the test waits. A QPointer turns null when its widget is
        // deleted, where a plain pointer would dangle.
        QPointer<SetExceedLimitsPageBase> page = qobject_cast<SetExceedLimitsPageBase*>(nav.currentPage());
        ASSERT_TRUE(page) << device;
        // A weak pointer watches the controller without keeping it alive; a shared one would hold
        // it past the end of its page and change what is being tested.
        std::weak_ptr<LimitController> controller = page->controller().shared_from_this();
        // The load has ended once the controller is gone with its page, or has said so.
        ASSERT_TRUE(waitUntil([&] {
            const auto c = controller.lock();
            return !c || c->firstLoadEnded();
        })) << device;
        ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/measurement_panel"); }));
        // The whole stack is compared because closing twice would also take away the measurement
        // panel and leave just the first route.
        EXPECT_EQ(nav.routeStack(),
            (QStringList { QStringLiteral("/panel"), QStringLiteral("/measurement_panel") }))
            << device;
        EXPECT_EQ(errors(), QStringList { tr_("load_config_failed") }) << device;
        Router::back();
    }
}

}
