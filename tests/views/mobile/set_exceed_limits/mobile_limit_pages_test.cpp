// The phone's limit pages on the navigator at 375 x 812 against the service
// stand-in: every model code's page (E5, E6 and unknown codes the fallback,
// no device the error page), the frame (doughnut past the day's bound, the
// overlay that takes every tap, a tap on empty space), the tabs of live
// rows and their typing rules, the phase switches, the gear list, and saves
// from the DC, D8, A9 and H5 pages that reach the stand-in and close with true.
#include "../../../controllers/device_registry_env.h"

#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/limits/limit_controller.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/other_set_exceed_limits_mobile_page.h"
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"
#include "views/placeholder_page.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/limit_notify_blocks.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"
#include "widgets/page_app_bar.h"
#include "widgets/toast_layer.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace mobile_limit_pages_test
{

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace
{

class MobileLimitPages : public registrytest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        Registry::instance().put(std::make_unique<AuthController>());
        registry = registerController();
        ASSERT_TRUE(waitUntil([&] { return !registry->getDevicesForView().isEmpty(); }));
        nav.setRoutes({ { QStringLiteral("/panel"), [] { return new QWidget(); } },
            { QStringLiteral("/set_exceed_limits"),
                [] { return new SetExceedLimitsMobilePage(PageServices::fromRegistry()); } } });
        Router::setBackend(&nav);
        nav.resize(375, 812);
        nav.show();
        Router::offAllNamed(QStringLiteral("/panel"));
    }
    void TearDown() override
    {
        Router::setBackend(nullptr);
        AppTranslations::setLocale(std::nullopt);
        RegistryTest::TearDown();
    }

    DeviceModel deviceOf(const QString& id) const
    {
        for (const auto& d : registry->getDevicesForView())
            if (d.deviceId == id)
                return d;
        return DeviceModel(id, QStringLiteral("x"), id.left(2));
    }

    // The route's dispatcher for a device (or none), on the navigator.
    SetExceedLimitsMobilePage* route(const std::optional<DeviceModel>& device)
    {
        Router::toNamed(QStringLiteral("/set_exceed_limits"),
            device ? QVariant::fromValue(*device) : QVariant(), [this](const QVariant& r) { results << r; });
        return qobject_cast<SetExceedLimitsMobilePage*>(nav.currentPage());
    }

    // A family's page once its first load has ended.
    SetExceedLimitsMobilePageBase* open(const QString& id)
    {
        SetExceedLimitsMobilePage* dispatcher = route(deviceOf(id));
        auto* page = dispatcher ? qobject_cast<SetExceedLimitsMobilePageBase*>(dispatcher->page()) : nullptr;
        EXPECT_NE(page, nullptr) << id.toStdString();
        if (!page)
            return nullptr;
        EXPECT_FALSE(page->saveButton()->isEnabled()) << "nothing to save before the stored values";
        EXPECT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        return page;
    }

    static LimitMobileChannelTabs* tabsOf(SetExceedLimitsMobilePageBase* page)
    {
        auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion());
        EXPECT_NE(tabs, nullptr);
        return tabs;
    }

    static LimitLiveRowView* row(SetExceedLimitsMobilePageBase* page, const QString& key)
    {
        for (LimitLiveRowView* r : tabsOf(page)->rows())
            if (r->key() == key)
                return r;
        ADD_FAILURE() << "no row " << key.toStdString();
        return nullptr;
    }

    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    void serveLimit(const Json& record, int delayMs = 0)
    {
        fake::Fault f;
        f.path = "/v2/device/exceed";
        f.replyBody = Json { { "code", 200 }, { "message", "ok" }, { "data", record } };
        f.delayMs = delayMs;
        f.times = 1;
        fake.service().addFault(f);
    }

    static Json limitRecord(const std::string& deviceId, Json channels, int dailyCount = 0)
    {
        return { { "device_id", deviceId }, { "exceed_freq", 60 }, { "channels", std::move(channels) },
            { "daily_exceed_count", dailyCount }, { "alert_points", 0 } };
    }

    static Json channel(const char* name, int fun, int ub, qint64 upper, int lb, qint64 lower)
    {
        return { { "channel_name", name }, { "exceed_fun", fun }, { "exceed_upper_b", ub },
            { "exceed_upper_value", upper }, { "exceed_lower_b", lb }, { "exceed_lower_value", lower } };
    }

    Json sentChannels() const
    {
        if (auto r = fake.lastRequest("/v2/device/modifyexceed"))
            for (const auto& [k, v] : r->fields)
                if (k == "Channels")
                    return Json::parse(v);
        return Json();
    }

    static const Json* sentNamed(const Json& sent, const char* name)
    {
        for (const Json& c : sent)
            if (c["channel_name"] == name)
                return &c;
        return nullptr;
    }

    // Saves and waits until the page has closed with its result.
    void saveAndClose(SetExceedLimitsMobilePageBase* page)
    {
        page->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return nav.currentRoute() == QStringLiteral("/panel"); }));
        EXPECT_EQ(results, QList<QVariant> { true });
        results.clear();
    }

    // A widget's rectangle in the page's coordinates.
    static QRect rectIn(QWidget* page, QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

    // The card (or region) holding a widget: its nearest "limitCard" ancestor.
    static QWidget* cardOf(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p->objectName() == QStringLiteral("limitCard"))
                return p;
        return nullptr;
    }

    Navigator nav;
    testsupport::ToastRecorder toasts;
    DeviceController* registry = nullptr;
    QList<QVariant> results;
};

}

TEST_F(MobileLimitPages, EveryModelCodeOpensItsPhonePageAndTheRestTheFallback)
{
    const struct {
        const char* code;
        const char* page;
    } cases[] = {
        { "D7", "MultiChannelDCCollectSetExceedLimitsMobilePage" },
        { "D3", "SingleVoltageCollectSetExceedLimitsMobilePage" },
        { "A3", "SingleVoltageCollectSetExceedLimitsMobilePage" },
        { "D4", "DCCollectSetExceedLimitsMobilePage" },
        { "D5", "DCCollectSetExceedLimitsMobilePage" },
        { "D6", "DCCollectSetExceedLimitsMobilePage" },
        { "D9", "D9SetExceedLimitsMobilePage" },
        { "D8", "BattCollectSetExceedLimitsMobilePage" },
        { "A6", "SinglePhaseACCollectSetExceedLimitsMobilePage" },
        { "A7", "SinglePhaseACCollectSetExceedLimitsMobilePage" },
        { "A8", "ThreePhaseACCollectSetExceedLimitsMobilePage" },
        { "A9", "ThreePhaseACA9SetExceedLimitsMobilePage" },
        { "H4", "MultimeterNolcdSetExceedLimitsMobilePage" },
        { "H5", "MultimeterColorscreenSetExceedLimitsMobilePage" },
        // The temperature collectors' panels push their own pages; the route has none for them.
        { "E6", "OtherSetExceedLimitsMobilePage" },
        { "E5", "OtherSetExceedLimitsMobilePage" },
        { "R5", "OtherSetExceedLimitsMobilePage" },
        { "G4", "OtherSetExceedLimitsMobilePage" },
        { "d4", "OtherSetExceedLimitsMobilePage" },
    };
    for (const auto& k : cases) {
        const QString code = QString::fromLatin1(k.code);
        SetExceedLimitsMobilePage* dispatcher
            = route(DeviceModel(code + QStringLiteral("Z0000009"), QStringLiteral("x"), code));
        ASSERT_TRUE(dispatcher) << k.code;
        EXPECT_EQ(dispatcher->pageClass(), QString::fromLatin1(k.page)) << k.code;
        EXPECT_EQ(dispatcher->page()->objectName(), QString::fromLatin1(k.page)) << k.code;
        if (auto* other = qobject_cast<OtherSetExceedLimitsMobilePage*>(dispatcher->page())) {
            EXPECT_FALSE(other->showsError());
            EXPECT_TRUE(other->message().startsWith(code)) << other->message().toStdString();
            EXPECT_TRUE(other->message().contains(QStringLiteral("under development")));
            const auto* bar = other->findChild<PageAppBar*>();
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->title(), QStringLiteral("Device Alerts"));
            for (const QLabel* title : bar->findChildren<QLabel*>())
                EXPECT_TRUE(title->alignment() & Qt::AlignHCenter) << k.code;
        }
        Router::back();
    }
    SetExceedLimitsMobilePage* none = route(std::nullopt);
    ASSERT_TRUE(none);
    auto* other = qobject_cast<OtherSetExceedLimitsMobilePage*>(none->page());
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->showsError());
    EXPECT_NE(other->findChild<DeviceArgumentErrorPage*>(), nullptr);
    EXPECT_EQ(
        other->findChild<QLabel*>(QStringLiteral("errorText"))->text(), QStringLiteral("Device Info Error"));
    EXPECT_EQ(other->findChild<PageAppBar*>()->title(), QStringLiteral("Device Alerts"));
}

TEST_F(MobileLimitPages, TheDcTabsShowOnePanelAtATimeAndKeepWhatWasTyped)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), QStringLiteral("DCCollectSetExceedLimitsMobilePage"));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->showsOverlay());
    LimitMobileChannelTabs* tabs = tabsOf(page);
    ASSERT_TRUE(tabs);
    QStringList labels;
    for (QAbstractButton* t : tabs->tabs())
        labels << t->text();
    EXPECT_EQ(labels, (QStringList { "Voltage", "mA", "A" }));
    EXPECT_EQ(page->controller().selectedChannelIndex(), 0);
    // The seed's stored 15 V upper limit, on; the mA limits off but editable.
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    LimitLiveRowView* maUpper = row(page, QStringLiteral("current_ma_upper"));
    ASSERT_TRUE(upper && maUpper);
    EXPECT_EQ(upper->field()->text(), QStringLiteral("15.0"));
    EXPECT_TRUE(upper->arrowIsRed());
    EXPECT_EQ(upper->field()->size(), QSize(80, 30));
    EXPECT_EQ(upper->field()->placeholderText(), QStringLiteral("0.000"));
    EXPECT_TRUE(upper->field()->isVisible());
    EXPECT_FALSE(maUpper->field()->isVisible());
    EXPECT_FALSE(maUpper->toggle()->isChecked());
    EXPECT_TRUE(maUpper->field()->isEnabled());

    tabs->tabs()[1]->click();
    EXPECT_EQ(page->controller().selectedChannelIndex(), 1);
    EXPECT_TRUE(maUpper->field()->isVisible());
    EXPECT_FALSE(upper->field()->isVisible());
    type(maUpper->field(), QStringLiteral("12.5"));
    EXPECT_EQ(page->controller().channels()[1].upperValue, 12.5);
    tabs->tabs()[0]->click();
    tabs->tabs()[1]->click();
    EXPECT_EQ(maUpper->field()->text(), QStringLiteral("12.5"));
}

TEST_F(MobileLimitPages, ALiveFieldTakesNumbersAsTypedAndLeavesTheRestAlone)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    ASSERT_TRUE(upper);
    const struct {
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        { "3.", "3.", 3 }, // not rewritten to 3.0
        { "1.50", "1.50", 1.5 },
        { "1,5", "15", 15 }, // a pasted comma is dropped
        { "", "", 0 },
        { "-5", "-5", -5 },
        { "-", "-", -5 }, // not a number: the row keeps its value
        { "1.2.3", "1.2.3", -5 },
    };
    for (const auto& k : cases) {
        // Each text arrives as one edit, as a paste does.
        upper->field()->selectAll();
        upper->field()->insert(QString::fromLatin1(k.typed));
        emit upper->field()->textEdited(upper->field()->text());
        EXPECT_EQ(upper->field()->text(), QString::fromLatin1(k.shown)) << k.typed;
        EXPECT_EQ(page->controller().channels()[0].upperValue, k.value) << k.typed;
    }
    // The next refresh shows the row's value again.
    page->channelRegion()->refresh();
    EXPECT_EQ(upper->field()->text(), QStringLiteral("-5.0"));
}

TEST_F(MobileLimitPages, TheDoughnutShowsADayPastItsBoundAndTheOverlayTakesEveryTap)
{
    serveLimit(limitRecord("D4A1000001", Json::array({ channel("电压", 1, 1, 12000000, 0, 0) }), 23), 1200);
    SetExceedLimitsMobilePage* dispatcher = route(deviceOf(QStringLiteral("D4A1000001")));
    auto* page = qobject_cast<SetExceedLimitsMobilePageBase*>(dispatcher->page());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->showsOverlay()) << "not before 200 ms";
    ASSERT_TRUE(waitUntil([&] { return page->showsOverlay(); }));
    EXPECT_TRUE(page->saveShowsSpinner());
    EXPECT_EQ(page->overlay()->geometry(), page->overlay()->parentWidget()->rect());
    // The phone's veil: black at 30 %, a spinner of 50 and the text 16 below it.
    auto* spinner = page->overlay()->findChild<LimitSpinner*>();
    auto* loading = page->overlay()->findChild<QLabel*>(QStringLiteral("limitOverlayText"));
    ASSERT_TRUE(spinner && loading);
    EXPECT_EQ(spinner->size(), QSize(50, 50));
    EXPECT_EQ(loading->y() - spinner->geometry().bottom() - 1, 16);
    QWidget* body = page->overlay()->parentWidget();
    const QPoint corner(body->width() / 2, 20); // on the summary card
    const QColor veiled = body->grab().toImage().pixelColor(corner * body->devicePixelRatioF());
    page->overlay()->hide();
    const QColor bare = body->grab().toImage().pixelColor(corner * body->devicePixelRatioF());
    page->overlay()->show();
    const int brightest = std::max({ bare.red(), bare.green(), bare.blue() });
    ASSERT_GT(brightest, 100);
    const int under = brightest == bare.red() ? veiled.red()
        : brightest == bare.green()           ? veiled.green()
                                              : veiled.blue();
    EXPECT_NEAR(under, brightest * 0.7, 3);
    // A tap on the second tab lands on the overlay, which keeps it from the tab.
    LimitMobileChannelTabs* tabs = tabsOf(page);
    QAbstractButton* tab = tabs->tabs()[1];
    const QPoint at = page->overlay()->mapFromGlobal(tab->mapToGlobal(tab->rect().center()));
    QWidget* hit = page->overlay()->parentWidget()->childAt(page->overlay()->mapToParent(at));
    EXPECT_TRUE(hit == page->overlay() || page->overlay()->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(page->overlay(), at));
    EXPECT_EQ(page->controller().selectedChannelIndex(), 0);

    ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
    EXPECT_FALSE(page->showsOverlay());
    EXPECT_EQ(page->summaryCard()->centreText(), QStringLiteral("23/20"));
    EXPECT_EQ(page->summaryCard()->sliceValues(), (QList<int> { 23, 0 }));
    EXPECT_EQ(page->summaryCard()->sliceLabels(), (QStringList { "已发送", "剩余" }))
        << "fixed on the DC page";
    EXPECT_EQ(page->summaryCard()->countText(), QStringLiteral("Sent 23 notifications today"));
    // Loaded 12 shows as 12.0; a tap on the card's empty space ends the editing.
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    EXPECT_EQ(upper->field()->text(), QStringLiteral("12.0"));
    upper->field()->setFocus();
    ASSERT_TRUE(upper->field()->hasFocus());
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(3, content->height() - 3));
    EXPECT_FALSE(upper->field()->hasFocus());
}

TEST_F(MobileLimitPages, TheDcAndBatterySavesSendTheTypedRowsAndCloseWithTrue)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    tabs->tabs()[2]->click();
    LimitLiveRowView* aLower = row(page, QStringLiteral("current_a_lower"));
    aLower->toggle()->click();
    type(aLower->field(), QStringLiteral("-1.5"));
    saveAndClose(page);
    Json sent = sentChannels();
    const Json* a = sentNamed(sent, "电流A");
    ASSERT_TRUE(a) << sent.dump();
    EXPECT_EQ((*a)["exceed_lower_b"], 1);
    EXPECT_EQ((*a)["exceed_lower_value"], -1500000000);

    serveLimit(limitRecord("D8B1000001",
        { channel("总电压", 1, 1, 60000000, 0, 0), channel("单串电压", 1, 1, 3600000, 0, 0),
            channel("电流", 5, 0, 0, 0, 0) }));
    page = open(QStringLiteral("D8B1000001"));
    ASSERT_TRUE(page);
    EXPECT_EQ(row(page, QStringLiteral("cell_voltage_upper"))->field()->text(), QStringLiteral("3.6"));
    tabsOf(page)->tabs()[1]->click();
    type(row(page, QStringLiteral("cell_voltage_upper"))->field(), QStringLiteral("3.65"));
    saveAndClose(page);
    sent = sentChannels();
    const Json* cell = sentNamed(sent, "单串电压");
    ASSERT_TRUE(cell) << sent.dump();
    EXPECT_EQ((*cell)["exceed_upper_value"], 3650000);
    EXPECT_EQ((*sentNamed(sent, "总电压"))["exceed_upper_value"], 60000000);
}

TEST_F(MobileLimitPages, PhaseSwitchesKeepTheLoadedPhasesAndTheNeutralStandsAlone)
{
    serveLimit(limitRecord("A9A1000001",
        { channel("A相电压", 2, 1, 250000000, 0, 0), channel("B相电压", 2, 0, 240000000, 0, 0),
            channel("零线电流", 7, 0, 100000000000, 0, 0) }));
    auto* page = open(QStringLiteral("A9A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    EXPECT_EQ(tabs->tabs().size(), 5);
    LimitLiveRowView* voltage = row(page, QStringLiteral("voltage_upper"));
    LimitLiveRowView* neutral = row(page, QStringLiteral("neutral_upper"));
    ASSERT_TRUE(voltage && neutral);
    ASSERT_EQ(voltage->chips().size(), 3);
    for (LimitPhaseChip* chip : voltage->chips()) {
        EXPECT_NE(qobject_cast<PhaseSwitch*>(chip), nullptr);
        EXPECT_EQ(chip->size(), QSize(44, 24));
        EXPECT_EQ(chip->letterFont().pixelSize(), 10);
        EXPECT_EQ(chip->letterFont().weight(), QFont::DemiBold);
    }
    ASSERT_EQ(neutral->chips().size(), 1);
    EXPECT_EQ(neutral->chips()[0]->text(), QStringLiteral("N"));
    EXPECT_EQ(voltage->field()->text(), QStringLiteral("250.0"));
    EXPECT_TRUE(voltage->chips()[0]->isOn());
    EXPECT_FALSE(voltage->chips()[1]->isOn());
    LimitController& c = page->controller();
    const int b = c.rowIndex(QStringLiteral("B相电压"));
    EXPECT_EQ(c.channels()[b].upperValue, 240) << "each phase keeps its own until typed";

    voltage->chips()[2]->click();
    EXPECT_TRUE(voltage->chips()[2]->isOn());
    type(voltage->field(), QStringLiteral("260"));
    EXPECT_EQ(c.channels()[b].upperValue, 260);
    saveAndClose(page);
    const Json sent = sentChannels();
    EXPECT_EQ((*sentNamed(sent, "C相电压"))["exceed_upper_b"], 1);
    EXPECT_EQ((*sentNamed(sent, "C相电压"))["exceed_upper_value"], 260000000);
    EXPECT_EQ((*sentNamed(sent, "B相电压"))["exceed_upper_b"], 0);
    EXPECT_EQ((*sentNamed(sent, "零线电流"))["exceed_upper_value"], 100000000000);
}

TEST_F(MobileLimitPages, TheGearListSavesTheGearShown)
{
    auto* page = open(QStringLiteral("H5A1000001"));
    ASSERT_TRUE(page);
    auto* card = qobject_cast<LimitMobileGearSection*>(page->channelRegion());
    ASSERT_TRUE(card);
    const int gear = page->controller().rowIndex(QStringLiteral("直流电流mA"));
    ASSERT_GE(gear, 0);
    card->gearList()->setCurrentIndex(gear);
    emit card->gearList()->activated(gear);
    ASSERT_EQ(card->liveRows().size(), 2);
    EXPECT_TRUE(card->findChildren<LimitRowView*>().isEmpty()) << "the phone's gear rows are live";
    LimitLiveRowView* upper = card->liveRows()[0];
    if (!upper->toggle()->isChecked())
        upper->toggle()->click();
    type(upper->field(), QStringLiteral("20"));
    saveAndClose(page);
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    EXPECT_EQ(sent[0]["channel_name"], "直流电流mA");
    EXPECT_EQ(sent[0]["exceed_upper_value"], 20000000);
}

TEST_F(MobileLimitPages, TheSingleVoltagePageHasOnePanelAndATypedLimitSaves)
{
    auto* page = open(QStringLiteral("D3A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    EXPECT_TRUE(tabs->tabs().isEmpty());
    EXPECT_EQ(tabs->panelArea()->count(), 1);
    EXPECT_EQ(page->summaryCard()->sliceLabels(), (QStringList { tr_("sent"), tr_("remaining") }));
    LimitLiveRowView* upper = tabs->rows().first();
    if (!upper->toggle()->isChecked())
        upper->toggle()->click();
    type(upper->field(), QStringLiteral("4.2"));
    saveAndClose(page);
    const Json sent = sentChannels();
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    EXPECT_EQ(sent[0]["exceed_upper_value"], 4200000);
}

TEST_F(MobileLimitPages, TheBarCentresItsTitleOnTheHeaderAndEachNoticeSwitchStandsUnderItsLabel)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    auto* title = page->appBar()->findChild<QLabel*>(QStringLiteral("pageTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    const QRect titleRect = rectIn(page->appBar(), title);
    EXPECT_LE(std::abs(titleRect.center().x() - page->appBar()->width() / 2), 2) << "centred in the bar";

    LimitRepeatRegion* repeat = page->repeatRegion();
    for (ToggleSwitch* toggle : { repeat->onlineSwitch(), repeat->offlineSwitch() }) {
        QWidget* row = toggle->parentWidget();
        const QRect at = rectIn(row, toggle);
        QLabel* label = nullptr;
        for (QLabel* l : row->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Online") || l->text() == QStringLiteral("Offline"))
                label = l;
        ASSERT_TRUE(label);
        EXPECT_LT(toggle->width(), toggle->sizeHint().width()) << "smaller than its usual size";
        EXPECT_GE(at.top(), rectIn(row, label).bottom()) << "under its label, not at the line's end";
        EXPECT_LE(std::abs(at.center().x() - row->width() / 2), 2) << "centred";
    }
}

// Beside the channel section the repeat region is a block of the section's
// height: the repeat card on top, the notice card taking the rest.
TEST_F(MobileLimitPages, TheRepeatRegionIsAsTallAsTheChannelSectionBesideIt)
{
    for (const char* id : { "D4A1000001", "D3A1000001", "D9A1000001" }) {
        SCOPED_TRACE(id);
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        QWidget* section = page->channelRegion();
        LimitRepeatRegion* repeat = page->repeatRegion();
        const QRect left = rectIn(page, section), right = rectIn(page, repeat);
        if (left.height() < repeat->minimumSizeHint().height()) {
            // A section lower than the region's least: centred against it.
            EXPECT_LE(std::abs(left.center().y() - right.center().y()), 1);
            continue;
        }
        EXPECT_EQ(right.top(), left.top());
        EXPECT_EQ(right.bottom(), left.bottom());
        QWidget* notices = cardOf(repeat->onlineSwitch());
        ASSERT_TRUE(notices);
        EXPECT_EQ(rectIn(page, notices).bottom(), right.bottom()) << "the notice card takes the rest";
    }
}

TEST_F(MobileLimitPages, TheTwoChannelDcPageHasItsRepeatChooserInTheTabsHeaderAndANoticeCardEach)
{
    auto* page = open(QStringLiteral("D7A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    ASSERT_TRUE(tabs);
    LimitRepeatRegion* repeat = page->repeatRegion();
    EXPECT_TRUE(tabs->isAncestorOf(repeat->repeatSelector()));
    const QRect chooser = rectIn(tabs, repeat->repeatSelector());
    EXPECT_LT(chooser.bottom(), rectIn(tabs, tabs->tabs().first()).top()) << "in the header, above the tabs";
    EXPECT_GT(chooser.left(), tabs->width() / 3) << "beside the hint lines";
    EXPECT_TRUE(repeat->repeatSelector()->isVisible());

    QWidget* online = cardOf(repeat->onlineSwitch());
    QWidget* offline = cardOf(repeat->offlineSwitch());
    ASSERT_TRUE(online && offline);
    EXPECT_NE(online, offline);
    const QRect on = rectIn(page, online), off = rectIn(page, offline);
    EXPECT_EQ(on.top(), off.top()) << "side by side";
    EXPECT_LE(on.right(), off.left());
    EXPECT_GT(on.top(), rectIn(page, tabs).bottom()) << "under the channel section";
}

TEST_F(MobileLimitPages, TheMultimeterGearCardIsCaptionedAndStandsBesideTheRepeatColumn)
{
    for (const char* id : { "H5A1000001", "H4A1000001" }) {
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page) << id;
        auto* card = qobject_cast<LimitMobileGearSection*>(page->channelRegion());
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->caption()->text(), QStringLiteral("Gear Selection")) << id;
        for (QLabel* l : card->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("档位"))) << id << " " << l->text().toStdString();
        const QRect gear = rectIn(page, card), repeat = rectIn(page, page->repeatRegion());
        EXPECT_LE(gear.right(), repeat.left()) << id << ": beside, not above";
        EXPECT_TRUE(gear.top() < repeat.bottom() && repeat.top() < gear.bottom()) << id;
        Router::back();
    }
}

TEST_F(MobileLimitPages, ATargetTooLongForItsSelectorEndsInAnEllipsis)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    for (auto kind : { LimitTargetBlock::Kind::Email, LimitTargetBlock::Kind::Sms }) {
        auto* box = qobject_cast<LimitSelect*>(page->targetBlock(kind)->selector());
        ASSERT_TRUE(box);
        const QString full = kind == LimitTargetBlock::Kind::Email
            ? QStringLiteral("operations.night-shift@example-corvane.com")
            : QStringLiteral("13900000000 (night shift, second line)");
        box->addItem(full);
        box->setCurrentIndex(box->count() - 1);
        const QString shown = box->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LT(box->fontMetrics().horizontalAdvance(shown), box->width() - 24);
    }
}

TEST_F(MobileLimitPages, AnErrorToastLeavesTheSavePillFreeAtTheColumnsEnd)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect save = rectIn(&nav, page->saveButton());
    ASSERT_LT(save.bottom(), nav.height()) << "the pill in view at the end";

    // A toast layer of the navigator's size, as the window has it.
    ToastLayer layer(new QWidget());
    layer.resize(nav.size());
    layer.setHasContext(true);
    layer.show();
    layer.showToast(ToastUtil::Kind::Error, QStringLiteral("Request timed out, please try again"));
    QWidget* toast = layer.currentToastWidget();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->geometry().intersects(save))
        << "toast " << toast->geometry().y() << " pill " << save.y() << ".." << save.bottom();
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a tap on it reaches beneath";
}

// The channel section's panel area keeps its family's height, rows and all;
// the tabs of a strip share one type and one height (25 for labels of one
// line), the selected one at medium weight.
TEST_F(MobileLimitPages, EveryPanelAreaHoldsItsRowsAtItsFamilysHeightUnderAnEvenStrip)
{
    const struct {
        const char* id;
        int panel;
        int tabHeight; // 0: labels of more than one line
    } cases[] = {
        { "D4A1000001", 183, 25 },
        { "D3A1000001", 183, 0 },
        { "D9A1000001", 183, 0 },
        { "D8B1000001", 168, 0 },
        { "D7A1000001", 183, 25 },
        { "A6A1000001", 183, 25 },
        { "A8A1000001", 183, 25 },
        { "A9A1000001", 187, 0 },
        { "E6A1000001", 183, 25 },
        { "E5A1000001", 183, 25 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const QString id = QString::fromLatin1(k.id);
        serveLimit(limitRecord(k.id, Json::array()));
        SetExceedLimitsMobilePageBase* page = nullptr;
        if (id.startsWith(QLatin1Char('E'))) {
            // The temperature panels push their own pages.
            const bool e6 = id.startsWith(QStringLiteral("E6"));
            Router::toPage(
                QStringLiteral("/set_exceed_limits"), QVariant::fromValue(deviceOf(id)), [e6]() -> QWidget* {
                    if (e6)
                        return new TempHumiditySetExceedLimitsMobilePage();
                    return new TwoChannelTempSetExceedLimitsMobilePage();
                });
            page = qobject_cast<SetExceedLimitsMobilePageBase*>(nav.currentPage());
            ASSERT_TRUE(page);
            ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        } else {
            page = open(id);
        }
        ASSERT_TRUE(page);
        LimitMobileChannelTabs* tabs = tabsOf(page);
        ASSERT_TRUE(tabs);
        QStackedWidget* area = tabs->panelArea();
        EXPECT_EQ(area->height(), k.panel);
        for (LimitLiveRowView* r : tabs->panelRows(area->currentIndex())) {
            const QRect g = rectIn(area, r);
            EXPECT_LE(g.bottom(), area->height() - 1) << r->key().toStdString() << " stands out of the panel";
            EXPECT_TRUE(area->rect().contains(rectIn(area, r->field()))) << r->key().toStdString();
            for (QLabel* label : r->findChildren<QLabel*>()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << r->key().toStdString() << " cuts " << label->text().toStdString();
                EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 13) << label->text().toStdString();
            }
            if (auto* title = r->findChild<QLabel*>(QStringLiteral("limitRowTitle")))
                EXPECT_EQ(title->font().weight(), QFont::Medium);
            else
                ADD_FAILURE() << r->key().toStdString() << " has no title";
        }
        const QList<QAbstractButton*> strip = tabs->tabs();
        for (int i = 0; i < strip.size(); ++i) {
            EXPECT_EQ(strip[i]->height(), strip[0]->height()) << i;
            EXPECT_EQ(strip[i]->font().pixelSize(), strip[0]->font().pixelSize()) << i;
            EXPECT_EQ(strip[i]->font().weight(), i == 0 ? QFont::Medium : QFont::Normal) << i;
            for (const QString& line : strip[i]->text().split(QLatin1Char('\n')))
                EXPECT_LE(strip[i]->fontMetrics().horizontalAdvance(line), strip[i]->width()) << i;
        }
        if (k.tabHeight && !strip.isEmpty())
            EXPECT_EQ(strip[0]->height(), k.tabHeight);
        Router::back();
    }
}

// A limit row's arrow stands on a round badge: pale red under the red arrow
// while the limit is on, a faint disc of the text colour while it is off.
TEST_F(MobileLimitPages, TheArrowStandsOnABadgeThatFollowsItsLimit)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    ASSERT_TRUE(upper);
    QStackedWidget* area = tabsOf(page)->panelArea();
    ASSERT_TRUE(upper->toggle()->isChecked()) << "the seed's 15 V limit is on";
    EXPECT_EQ(upper->arrow()->size(), QSize(28, 28));
    // A point of the disc beside the arrow, in the panel as drawn.
    const auto disc = [&] {
        const QPoint at = upper->arrow()->mapTo(area, QPoint(3, 14));
        return area->grab().toImage().pixelColor(at * area->devicePixelRatioF());
    };
    EXPECT_EQ(disc().rgb(), QColor::fromRgba(0xFFFAC9D0).rgb());
    upper->toggle()->click();
    EXPECT_FALSE(upper->arrowIsRed());
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor card = ext.cardBackgroundColor, text = ext.textColor;
    const auto mix = [](int under, int over) { return under + (over - under) * 0.1; };
    const QColor off = disc();
    EXPECT_NEAR(off.red(), mix(card.red(), text.red()), 3);
    EXPECT_NEAR(off.green(), mix(card.green(), text.green()), 3);
    EXPECT_NEAR(off.blue(), mix(card.blue(), text.blue()), 3);

    // The field stands on the page's colour, its empty hint in a fixed grey.
    QLineEdit* field = upper->field();
    EXPECT_EQ(field->palette().color(QPalette::PlaceholderText).rgba(), 0xFF757575u);
    const QColor fill = field->grab().toImage().pixelColor(
        QPoint(field->width() - 4, field->height() / 2) * field->devicePixelRatioF());
    EXPECT_EQ(fill.rgb(), AppTheme::current().scaffoldBackground.rgb());
}

} // namespace mobile_limit_pages_test
