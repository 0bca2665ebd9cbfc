// The phone's firmware upgrade and conversion rule pages as real widgets on a
// 375 x 812 screen: the upgrade of a simulated device through the service
// stand-in and a real broker, the stored conversion rule, and the D9 rule
// written to and read back from the device simulator.
#include "controllers/conversion_rules_model.h"
#include "controllers/d9_conversion_rules_model.h"
#include "controllers/ota_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/d9_set_conversion_rules_mobile/d9_set_conversion_rules_mobile_page.h"
#include "views/mobile/ota/ota_view.h"
#include "views/mobile/set_conversion_rules_mobile/set_conversion_rules_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/conversion_page_parts.h"
#include "widgets/conversion_rules_page_body.h"
#include "widgets/d9_conversion_rules_page_body.h"
#include "widgets/ota_page_body.h"
#include "widgets/page_app_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace maintenance_mobile_pages_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kCellular = QStringLiteral("D5B1000001"); // a simulated collector, firmware "12"
const QString kTransmitter = QStringLiteral("D9A1000001");
const QString kMultimeter = QStringLiteral("H4A1000001");

// A router that goes nowhere: it hands pages the route and argument a test set and counts pops. A
// pop destroys nothing, so a page can still be measured after it asked to close. Depth 2 reports
// another page beneath.
struct PhoneRouter : Router::Backend {
    QVariant argument;
    QString route;
    int pops = 0;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { ++pops; }
    QString currentRoute() const override { return route; }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

// A field as the device reads it: ASCII text padded with 0x00 to 10 bytes.
QByteArray field(const char* text)
{
    QByteArray f(text);
    // "4000" becomes its four digits and six zero bytes. The text must be no longer than ten
    // characters, or the result is no longer a ten-byte field.
    f.append(QByteArray(10 - f.size(), '\0'));
    return f;
}

// Gives each test a fresh registry, English texts, the phone's screen and the counting router.
// Peers start only in tests that ask for them; the others run without a service or broker.
class MaintenancePages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        // The router is a member of the fixture and is passed by address, so TearDown takes it out
        // again before the fixture dies.
        Router::setBackend(&router);
    }
    void TearDown() override
    {
        Router::setBackend(nullptr);
        Registry::resetInstance();
    }
    void startPeers(bool simulator)
    {
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.devices = { kCellular, kTransmitter };
        o.deviceClient = true;
        if (simulator)
            o.simulatorRate = 0.2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    // Builds and shows a page the way the router would, and the caller owns it. In `page =
    // open(...)` the new page is built before the old one is destroyed, and pointers into the old
    // page, such as its body, must then be fetched again.
    template <class Page> std::unique_ptr<Page> open(const QString& route, const QVariant& argument)
    {
        // Route and argument are set first, because a page may ask the router for them while it is
        // being constructed.
        router.route = route;
        router.argument = argument;
        std::unique_ptr<Page> page;
        // Pages that accept a PageServices get it from the registry; the others are
        // default-constructed. The test is made at compile time, so one helper serves both kinds.
        if constexpr (std::is_constructible_v<Page, PageServices>)
            page = std::make_unique<Page>(PageServices::fromRegistry());
        else
            page = std::make_unique<Page>();
        page->resize(375, 812);
        page->show();
        return page;
    }
    static QVariant device(const QString& id, const char* model)
    {
        return QVariant::fromValue(DeviceModel(id, "Pump house", model));
    }
    // Asks whether the widget or a parent below the window is hidden; the state of the window
    // itself does not matter.
    static bool shown(QWidget* w) { return w->isVisibleTo(w->window()); }
    // Sends real key events instead of calling setText, so validators, length limits and read-only
    // fields act as they do for a user.
    static void typeInto(QLineEdit* f, const QString& text)
    {
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }
    // Nothing of the page reaches past the phone's width.
    static void expectFitsThePhone(QWidget* page)
    {
        // A maximum of 0 means the content is no wider than its viewport, so there is nothing to
        // scroll sideways.
        for (auto* scroll : page->findChildren<QScrollArea*>())
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        for (auto* w : page->findChildren<QWidget*>()) {
            // Hidden and zero-width widgets are skipped, since their geometry says nothing about
            // what is drawn.
            if (!w->isVisible() || w->width() == 0)
                continue;
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            EXPECT_LE(r.right(), 375) << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
    // The key is translated at the moment of the call, so the locale must still be the one in
    // which the toast was shown.
    int toastCount(const char* key) const { return toasts.texts().count(tr_(key)); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    PhoneRouter router;
};

// Follows one failed upgrade from the version query to the message, with the percentages coming
// from the simulated device rather than from calls on the controller.
TEST_F(MaintenancePages, TheUpgradeShowsEachPercentageAndAFailureGivesTheButtonBack)
{
    startPeers(true);
    const QVariantMap argument { { "deviceId", kCellular }, { "deviceName", "Pump house" },
        { "deviceVersion", "12" } };
    auto page = open<OtaView>("/ota_upgrade", argument);
    // The page runs the controller it registered.
    ASSERT_NE(page->controller(), nullptr);
    // Controller and registry entry must be the same object; otherwise the progress watched below
    // would belong to another controller.
    EXPECT_EQ(Registry::instance().find<OtaController>(), page->controller());
    OtaPageBody* body = page->body();
    // The device runs "12" and the service answers "13". The upgrade button is looked at only
    // after that answer has arrived.
    ASSERT_TRUE(
        waitUntil([&] { return !body->showsSpinner() && body->latestVersionValue()->text() == "13"; }));
    ASSERT_TRUE(shown(body->upgradeButton()));
    // Inset 40 from each side, 44 high, at the phone's design size.
    EXPECT_EQ(body->upgradeButton()->height(), 44);
    EXPECT_EQ(body->upgradeButton()->mapTo(page.get(), QPoint(0, 0)).x(), 16 + 40);
    EXPECT_EQ(body->progressBar()->width(), 200);
    expectFitsThePhone(page.get());

    // 0, 35, 0: each percentage shows until the device gives up.
    ASSERT_TRUE(peers.simulator().control("upgrade " + kCellular.toLatin1() + " fail"));
    int seen35 = 0;
    // The status line is the last field a percentage changes.
    QObject::connect(page->controller(), &OtaController::promptTextChanged, page.get(), [&] {
        if (page->controller()->progress() == 35) {
            // The sum grows by one only if bar, button and text all agree at 35. The final count
            // of 1 therefore proves that the state was complete and was announced once.
            seen35 += body->progressBar()->value() == 35 && shown(body->progressBar())
                && !shown(body->upgradeButton())
                && body->promptLabel()->text() == tr_("upgrade_progress").replace("@progress", "35");
        }
    });
    QTest::mouseClick(body->upgradeButton(), Qt::LeftButton);
    const auto upgrade = peers.waitForCommand(kCellular, 0x0709);
    ASSERT_TRUE(upgrade.has_value());
    // The upgrade command carries no data, not even the new version.
    EXPECT_TRUE(upgrade->payload.isEmpty());
    // The failure text is the signal that the run is over; the checks after it look at the settled
    // state.
    ASSERT_TRUE(waitUntil([&] { return body->promptLabel()->text() == tr_("upgrade_failed"); }));
    EXPECT_EQ(seen35, 1);
    EXPECT_FALSE(shown(body->progressBar()));
    EXPECT_TRUE(shown(body->upgradeButton()));
    // The status line must not carry the mark of a finished upgrade after a failure.
    EXPECT_FALSE(body->promptLabel()->property("done").toBool());

    // Closing the page removes its controller from the registry.
    page.reset();
    EXPECT_EQ(Registry::instance().find<OtaController>(), nullptr);
}

// Compares the drawn card with the theme's own colour, so a change of the theme's value needs no
// change here.
TEST_F(MaintenancePages, TheUpgradesDeviceCardStandsOnTheHeaderColoursInBothThemes)
{
    startPeers(false);
    const QVariantMap argument { { "deviceId", kCellular }, { "deviceVersion", "12" } };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is switched before the page is opened, so the page is built in the colours it
        // is compared with.
        AppTheme::setCurrentDark(dark);
        auto page = open<OtaView>("/ota_upgrade", argument);
        ASSERT_TRUE(waitUntil([&] { return !page->body()->showsSpinner(); }));
        // The card is found by object name; renaming it in the page breaks this test.
        auto* card = page->body()->findChild<QWidget*>("otaDeviceCard");
        ASSERT_NE(card, nullptr);
        // The header's background as the theme has it, not darkened.
        EXPECT_EQ(card->grab().toImage().pixelColor(6, card->height() / 2),
            AppThemeExtension::current().headerBackgroundColor);
    }
    // The theme is global and outlives the test, so the light one is put back for the tests that
    // follow.
    AppTheme::setCurrentDark(false);
}

TEST_F(MaintenancePages, AFailedVersionQueryOffersNothingAndARegisteredControllerIsUsed)
{
    startPeers(false);
    // The fault has to be in place before the page opens, because opening it is what sends the
    // version query.
    peers.fake().service().addFault({ .path = "/device/version", .status = 500 });
    router.argument = QVariantMap { { "deviceId", kCellular }, { "deviceVersion", "12" } };
    // The registry owns the controller and the raw pointer is kept only for comparing. It is
    // registered before the page opens, so the page finds it and does not make its own.
    auto* registered = Registry::instance().put(std::make_unique<OtaController>());
    auto page = open<OtaView>("/ota_upgrade", router.argument);
    EXPECT_EQ(page->controller(), registered);
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.size() == 1; }));
    // Only the translated prefix is fixed; what follows the colon depends on the error.
    EXPECT_TRUE(toasts.toasts[0].second.startsWith(tr_("fetch_version_info_failed") + ": "));
    ASSERT_TRUE(waitUntil([&] { return !page->body()->showsSpinner(); }));
    // The value keeps its loading text after the failure, so no version is shown that the service
    // never gave.
    EXPECT_EQ(page->body()->latestVersionValue()->text(), tr_("loading"));
    EXPECT_FALSE(shown(page->body()->updateCard()));
    EXPECT_FALSE(shown(page->body()->upgradeButton()));
    EXPECT_FALSE(shown(page->body()->promptLabel()));
}

// This rule lives in local storage, so the test starts no peers. It checks what was stored, not
// only what the page shows.
TEST_F(MaintenancePages, TheConversionRuleIsSavedFromThePhoneAndCancelKeepsTheStoredOne)
{
    testsupport::TempStorage store;
    // The storage is ready before the page opens, since the page looks there for a stored rule;
    // runTask waits for the asynchronous start.
    runTask(store.storage().init());
    auto page = open<SetConversionRulesMobilePage>("/set_conversion_rules", device(kMultimeter, "H4"));
    ASSERT_FALSE(page->showsError());
    ConversionRulesPageBody* body = page->body();
    QTest::mouseClick(body->optionRow(11), Qt::LeftButton); // 4-20mA
    // The parameter card appears after a row is picked, so typing waits until it has some height.
    ASSERT_TRUE(waitUntil([&] { return shown(body->paramCard()) && body->paramCard()->height() > 0; }));
    typeInto(body->data1Field(), "0");
    // Exponent notation is accepted as a number: "1e2" is stored as 100 and comes back as "100.0".
    typeInto(body->data2Field(), "1e2");
    typeInto(body->unitField(), "°C");
    // QWIDGETSIZE_MAX is Qt's value for "no limit". The wait ends when the card's height is no
    // longer capped, so the layout is measured at its full size.
    ASSERT_TRUE(waitUntil([&] { return body->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }));
    expectFitsThePhone(page.get());
    QTest::mouseClick(body->saveButton(), Qt::LeftButton);
    // The pop marks the end of the save; toast and storage are checked only after it.
    ASSERT_TRUE(waitUntil([&] { return router.pops == 1; }));
    EXPECT_EQ(toastCount("saved"), 1);
    ConversionRules expected;
    expected.conversionCheck = 11;
    // Option 11 keeps its numbers in entry 5 of the list. Comparing whole rules also proves that
    // the other entries kept their defaults.
    expected.conversionList[5] = { 0, 100, QStringLiteral("°C") };
    // Reads the storage afresh on each call, so the same check serves after the save and after the
    // cancel. A missing rule becomes a null JSON value.
    const auto stored = [&] {
        return ConversionRules::fromJson(
            store.storage().getConversionRules(kMultimeter).value_or(nlohmann::json()));
    };
    EXPECT_EQ(stored(), expected);

    // Reopened: the stored rule shows; edits dropped by cancel leave it.
    page = open<SetConversionRulesMobilePage>("/set_conversion_rules", device(kMultimeter, "H4"));
    // The old body went with the old page, so the pointer is taken from the new one.
    body = page->body();
    EXPECT_TRUE(body->optionRow(11)->isChecked());
    EXPECT_EQ(body->data2Field()->text(), "100.0");
    typeInto(body->data2Field(), "5");
    QTest::mouseClick(body->cancelButton(), Qt::LeftButton);
    // Cancel closes the page too: one pop from the save and one from here make 2.
    EXPECT_EQ(router.pops, 2);
    EXPECT_EQ(stored(), expected);
}

// The phone's conversion page as drawn in both themes and the three
// languages: an accent bar with curved lower corners and its title in the
// middle, the three fields 2 : 2 : 1 under their captions ("Data1" and
// "Data2" as they stand, "unit" its key), the two buttons of one width.
TEST_F(MaintenancePages, TheConversionPageDrawsItsBarFieldsAndButtonsToTheirMeasures)
{
    testsupport::TempStorage store;
    runTask(store.storage().init());
    // Allows a summed difference of 9, for example 3 in each channel, so small rendering
    // differences do not fail the test.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            <= 9;
    };
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + locale);
            testsupport::ThemedLook look(dark);
            // The locale is set before the page opens, so the page builds its labels in that
            // language.
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            auto page
                = open<SetConversionRulesMobilePage>("/set_conversion_rules", device(kMultimeter, "H4"));
            ConversionRulesPageBody* body = page->body();
            // Option 6 is one that opens the parameter card, whose fields are measured below.
            QTest::mouseClick(body->optionRow(6), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return body->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }));
            QApplication::processEvents();

            auto* bar = page->findChild<PageAppBar*>();
            ASSERT_TRUE(bar);
            // The bar is cut out of a grab of the whole page, so its corners show what lies behind
            // them.
            const QImage top = page->grab(QRect(bar->mapTo(page.get(), QPoint(0, 0)), bar->size())).toImage();
            const QColor accent = AppThemeExtension::current().accentColor;
            EXPECT_TRUE(near(top.pixelColor(top.width() / 2, top.height() - 2), accent))
                << top.pixelColor(top.width() / 2, top.height() - 2).name().toStdString();
            // The bottom left pixel must differ from the accent: a bar with square corners would
            // fill it.
            EXPECT_FALSE(near(top.pixelColor(0, top.height() - 1), accent))
                << top.pixelColor(0, top.height() - 1).name().toStdString();
            QLabel* title = nullptr;
            for (QLabel* l : bar->findChildren<QLabel*>())
                if (l->text() == tr_("set_conversion_rules"))
                    title = l;
            ASSERT_TRUE(title);
            const QRect t(title->mapTo(page.get(), QPoint(0, 0)), title->size());
            const int inkWidth = title->fontMetrics().horizontalAdvance(title->text());
            // A label may be wider than its text, so the text's own position is worked out.
            // Centred in a label from 0 to 374, a text 100 wide starts at 187 - 50 = 137, and its
            // middle, 187, is compared with 375 / 2.
            const int inkLeft
                = (title->alignment() & Qt::AlignHCenter) ? t.center().x() - inkWidth / 2 : t.left();
            EXPECT_NEAR(inkLeft + inkWidth / 2, 375 / 2, 3);
            // The system's back step closes the page.
            const int pops = router.pops;
            // The key goes to the window handle, not to a widget, so it takes the way of a key
            // press from the system and does not depend on focus.
            QTest::keyClick(page->windowHandle(), Qt::Key_Escape);
            EXPECT_EQ(router.pops, pops + 1);

            // The counting router left the page standing after the back step, so its fields can
            // still be measured.
            const int w1 = body->data1Field()->width(), w2 = body->data2Field()->width(),
                      wu = body->unitField()->width();
            EXPECT_NEAR(w1, w2, 1);
            // Two to one with a tolerance of 3 for rounding: 120 and 60 fit, and so do 122 and 60.
            EXPECT_NEAR(w1, 2 * wu, 3) << w1 << " " << wu;
            EXPECT_NEAR(body->saveButton()->width(), body->cancelButton()->width(), 1);
            QStringList captions;
            for (QLabel* l : body->paramCard()->findChildren<QLabel*>())
                captions << l->text();
            EXPECT_TRUE(captions.contains("Data1"));
            EXPECT_TRUE(captions.contains("Data2"));
            EXPECT_TRUE(captions.contains("unit"));
            // In the two Chinese locales the button must not show the English text, which would
            // mean a missing translation. strcmp is needed because the locale is a C string.
            if (std::strcmp(locale, "en_US") != 0)
                EXPECT_NE(body->saveButton()->text(), QStringLiteral("Save Settings"));
        }
    // Later tests compare English texts, and the locale is global.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The twelve rows of the phone's conversion page: the selected one tinted,
// its text bold, its circle holding a tick in the accent and a check mark at
// its end; the others an empty circle and no check; a tap on the selected
// row changes nothing.
TEST_F(MaintenancePages, TheSelectedConversionRowIsTintedAndItsCircleHoldsATick)
{
    testsupport::TempStorage store;
    runTask(store.storage().init());
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook look(dark);
        auto page = open<SetConversionRulesMobilePage>("/set_conversion_rules", device(kMultimeter, "H4"));
        ConversionRulesPageBody* body = page->body();
        QTest::mouseClick(body->optionRow(3), Qt::LeftButton);
        // The second click on the same row must not clear it, as it would in a toggle.
        QTest::mouseClick(body->optionRow(3), Qt::LeftButton);
        // Drawn once the page has faded in.
        ASSERT_TRUE(waitUntil([&] { return page->findChild<QGraphicsOpacityEffect*>() == nullptr; }));
        QApplication::processEvents();
        const QColor accent = AppThemeExtension::current().accentColor;
        // Cuts a widget out of the page's grab, so the row's background is included behind the
        // mark, as a user sees it.
        const auto shot = [&](QWidget* w) {
            return page->grab(QRect(w->mapTo(page.get(), QPoint(0, 0)), w->size())).toImage();
        };
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            auto* row = static_cast<ConversionOptionRow*>(body->optionRow(i));
            const bool selected = i == 3;
            // Exactly row 3 may be checked. Going through all twelve also catches a row that stays
            // marked next to it.
            EXPECT_EQ(row->isChecked(), selected);
            auto* check = row->findChild<QLabel*>(QStringLiteral("optionCheck"));
            ASSERT_TRUE(check);
            EXPECT_EQ(check->isVisibleTo(row), selected);
            auto* text = row->findChild<QLabel*>(QStringLiteral("optionText"));
            EXPECT_EQ(text->font().bold(), selected);
            const QImage mark = shot(row->findChild<QLabel*>(QStringLiteral("optionMark")));
            int accentInk = 0;
            for (int x = 0; x < mark.width(); ++x)
                for (int y = 0; y < mark.height(); ++y) {
                    const QColor c = mark.pixelColor(x, y);
                    // A pixel counts when its summed distance from the accent is under 40. More
                    // than 20 such pixels are asked for, so a few stray edge pixels do not pass as
                    // a circle.
                    accentInk += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green())
                            + std::abs(c.blue() - accent.blue())
                        < 40;
                }
            if (selected) {
                EXPECT_FALSE(row->findChild<QLabel*>(QStringLiteral("optionMark"))->pixmap().isNull())
                    << "a circle with a tick, not a glyph";
                EXPECT_GT(accentInk, 20);
            } else {
                // The unselected rows draw their circle as a text glyph, while the selected one
                // uses a picture.
                EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("optionMark"))->text(), QStringLiteral("○"));
            }
        }
        // The point (4, 4) lies in the row's corner, away from its text and marks, so only the
        // fill is compared.
        const QColor tinted = shot(body->optionRow(3)).pixelColor(4, 4);
        const QColor plain = shot(body->optionRow(4)).pixelColor(4, 4);
        EXPECT_NE(tinted.rgb(), plain.rgb());
    }
}

// Follows one rule to the device and back: the form becomes a write command, the simulator keeps
// it, and a second page reads it again.
TEST_F(MaintenancePages, TheD9RuleReachesTheSimulatorByteForByteAndComesBackOnTheNextOpening)
{
    startPeers(true);
    int replies = 0;
    // Listening starts before the page opens, so the answer to its first query is counted. Other
    // message types on the stream are ignored.
    Subscription heard = peers.mqtt().getParameterStream(kTransmitter)->listen([&](const QVariantMap& m) {
        replies += m.value("type").toString() == QLatin1String("d9Params");
    });
    auto page = open<D9SetConversionRulesMobilePage>("/d9_set_conversion_rules", device(kTransmitter, "D9"));
    ASSERT_FALSE(page->showsError());
    ASSERT_TRUE(waitUntil([&] { return replies == 1; })); // the simulator answered the opening query
    D9ConversionRulesPageBody* body = page->body();

    QTest::mouseClick(body->channelRow(true), Qt::LeftButton);
    QTest::mouseClick(body->optionRow(D9ConversionRule::Range4To20mA), Qt::LeftButton);
    // The 4-20 mA preset fixes the measured values, so only the converted pair, the decimals and
    // the unit are typed.
    EXPECT_TRUE(body->measured1Field()->isReadOnly());
    typeInto(body->converted1Field(), "0");
    typeInto(body->converted2Field(), "100");
    typeInto(body->decimalsField(), "1");
    typeInto(body->unitField(), "%");
    ASSERT_TRUE(waitUntil([&] { return body->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }));
    expectFitsThePhone(page.get());
    // Each button's label (15 px, bold) fits inside it.
    for (QPushButton* b : { static_cast<QPushButton*>(body->queryButton()),
             static_cast<QPushButton*>(body->confirmButton()) }) {
        // The label is measured in the size and weight given here, since the widget's own font
        // need not be the one it is painted with.
        QFont painted = b->font();
        painted.setPixelSize(15);
        painted.setBold(true);
        EXPECT_LT(QFontMetrics(painted).horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
    }
    QTest::mouseClick(body->confirmButton(), Qt::LeftButton);
    // The button is off while the write waits for its answer, so a second tap cannot send it
    // twice.
    EXPECT_FALSE(body->confirmButton()->isEnabled());

    const auto write = peers.waitForCommand(kTransmitter, 0x1301);
    ASSERT_TRUE(write.has_value());
    // The measured ends 4 and 20 travel as thousandths, "4000" and "20000", and the converted ones
    // as typed. Each fills ten bytes. The last two bytes are the decimals, 01, and the unit, 0x25,
    // which is "%" in ASCII. With the three leading bytes that makes 3 + 40 + 2 = 45.
    EXPECT_EQ(write->payload,
        QByteArray::fromHex("ffff01") + field("4000") + field("20000") + field("0") + field("100")
            + QByteArray::fromHex("0125"));
    ASSERT_TRUE(waitUntil([&] { return router.pops == 1; })); // acknowledged: the page closes
    EXPECT_EQ(toastCount("settings_saved"), 1);

    // The next opening reads the rule the simulator now keeps.
    page = open<D9SetConversionRulesMobilePage>("/d9_set_conversion_rules", device(kTransmitter, "D9"));
    body = page->body();
    // The second answer must be in before the form is read. Nothing is typed on this page, so its
    // values come from what was read back.
    ASSERT_TRUE(waitUntil([&] { return replies == 2; }));
    const D9ConversionRule::Form form = page->model()->form();
    EXPECT_TRUE(form.isCurrent);
    EXPECT_EQ(form.option, D9ConversionRule::Range4To20mA);
    EXPECT_TRUE(body->optionRow(D9ConversionRule::Range4To20mA)->isChecked());
    // The thousandths are turned back: "4000" from the device shows as "4".
    EXPECT_EQ(body->measured1Field()->text(), "4");
    EXPECT_EQ(body->measured2Field()->text(), "20");
    EXPECT_EQ(body->converted2Field()->text(), "100");
    EXPECT_EQ(body->decimalsField()->text(), "1");
    EXPECT_EQ(body->unitField()->text(), "%");
}

// The phone's D9 page in both themes and the three languages: no arrow in
// its bar (the system's back step closes the page), the title in the
// middle, the two buttons at least 120 x 36 and spread across the bar,
// each label whole.
TEST_F(MaintenancePages, TheD9PhoneBarHasNoArrowAndItsButtonsAreSpreadAtTheirSize)
{
    // No simulator runs here, so the query sent further down gets no answer and the busy button
    // can be examined.
    startPeers(false);
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + locale);
            testsupport::ThemedLook look(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            auto page = open<D9SetConversionRulesMobilePage>(
                "/d9_set_conversion_rules", device(kTransmitter, "D9"));
            // The window must be on the screen before its buttons are measured and grabbed.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
            D9ConversionRulesPageBody* body = page->body();
            auto* bar = page->findChild<PageAppBar*>();
            ASSERT_TRUE(bar);
            // Either is accepted: a bar that has no back button at all, or one that keeps it
            // hidden.
            EXPECT_TRUE(bar->backButton() == nullptr || !bar->backButton()->isVisibleTo(page.get()));
            QLabel* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle"));
            ASSERT_TRUE(title);
            const QRect t(title->mapTo(page.get(), QPoint(0, 0)), title->size());
            EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
            EXPECT_NEAR(t.center().x(), 375 / 2, 3);

            QWidget* q = body->queryButton();
            QWidget* c = body->confirmButton();
            const QRect qr(q->mapTo(page.get(), QPoint(0, 0)), q->size());
            const QRect cr(c->mapTo(page.get(), QPoint(0, 0)), c->size());
            for (const QRect& r : { qr, cr }) {
                // The expected sizes go through ScreenUtil like design units. The width is a
                // minimum, because a longer label may widen the button, while the height is exact.
                EXPECT_GE(r.width(), ScreenUtil::wPx(120));
                EXPECT_EQ(r.height(), ScreenUtil::hPx(36));
            }
            // QRect::right() is the last pixel inside, hence the 1 taken off. Buttons at 40 to 159
            // and 215 to 334 leave 40, 215 - 159 - 1 = 55 and 375 - 334 - 1 = 40.
            const int left = qr.left(), middle = cr.left() - qr.right() - 1, right = 375 - cr.right() - 1;
            EXPECT_NEAR(left, right, 1) << left << " " << middle << " " << right;
            EXPECT_GT(middle, 0);
            // Each label whole inside its button: the white of its ink
            // never reaches the button's ends.
            for (auto* b : { body->queryButton(), body->confirmButton() }) {
                const QImage shot
                    = page->grab(QRect(b->mapTo(page.get(), QPoint(0, 0)), b->size())).toImage();
                // Sampled near the left end at half height, where the button shows only its fill.
                // Ink is whatever differs clearly in lightness from it.
                const QColor fill = shot.pixelColor(4, shot.height() / 2);
                int first = -1, last = -1;
                // Between the rounded corners' rows.
                for (int x = 2; x < shot.width() - 2; ++x)
                    for (int y = 9; y < shot.height() - 9; ++y) {
                        const QColor c = shot.pixelColor(x, y);
                        if (std::abs(c.lightness() - fill.lightness()) > 30) {
                            // Columns are scanned from left to right: the first with ink is kept
                            // once, and the last moves on with each hit. One hit settles a column,
                            // so the inner loop stops there.
                            if (first < 0)
                                first = x;
                            last = x;
                            break;
                        }
                    }
                // A value of -1 means no ink was found; without this check an empty button would
                // pass the right-hand limit.
                ASSERT_GE(first, 0) << b->text().toStdString();
                EXPECT_GE(first, 8) << b->text().toStdString();
                // Leaves eight clear columns at the right, as at the left: in a button 120 wide
                // the last ink may stand at 111, with 112 to 119 free.
                EXPECT_LE(last, shot.width() - 9) << b->text().toStdString();
            }
            // While the query waits its button shows an 18-unit spinner.
            QTest::mouseClick(body->queryButton(), Qt::LeftButton);
            ASSERT_TRUE(body->queryButton()->isBusy());
            {
                QWidget* b = body->queryButton();
                const QImage shot
                    = page->grab(QRect(b->mapTo(page.get(), QPoint(0, 0)), b->size())).toImage();
                const QColor fill = shot.pixelColor(3, shot.height() / 2);
                // Grows into the smallest rectangle that holds all the ink. A label still drawn
                // beside the spinner would make it far too wide.
                QRect ink;
                // Within the rounded corners' columns.
                for (int x = 9; x < shot.width() - 9; ++x)
                    for (int y = 0; y < shot.height(); ++y)
                        if (std::abs(shot.pixelColor(x, y).lightness() - fill.lightness()) > 40)
                            ink |= QRect(x, y, 1, 1);
                // The longer side is taken, since a spinner drawn as an open arc may be shorter in
                // one direction.
                const int side = std::max(ink.width(), ink.height());
                EXPECT_GE(side, ScreenUtil::wPx(18) - 1);
                // If 18 units come to 18 pixels, 17 to 20 pass, which leaves room for soft edges.
                EXPECT_LE(side, ScreenUtil::wPx(18) + 2);
            }

            const int pops = router.pops;
            QTest::keyClick(page->windowHandle(), Qt::Key_Escape);
            EXPECT_EQ(router.pops, pops + 1);
        }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The phone's D9 form as drawn: "Current" above "Voltage", each kind's
// options in the order 0, 1, 2, 3, 7 and 0, 4, 5, 6, 7, the measured
// captions with the kind's unit, the preset's read-only fields dimmed on a
// darker fill, the decimals taking one digit and nothing else.
TEST_F(MaintenancePages, TheD9PhoneFormListsItsOptionsInOrderAndDimsWhatAPresetFixes)
{
    startPeers(false);
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook look(dark);
        auto page
            = open<D9SetConversionRulesMobilePage>("/d9_set_conversion_rules", device(kTransmitter, "D9"));
        D9ConversionRulesPageBody* body = page->body();
        // Heights are compared in page coordinates, since the rows need not share a parent.
        const auto top = [&](QWidget* w) { return w->mapTo(page.get(), QPoint(0, 0)).y(); };
        EXPECT_LT(top(body->channelRow(true)), top(body->channelRow(false)));
        // Current comes last on purpose: the loop leaves it selected, and the 4-20 mA option
        // clicked afterwards belongs to it.
        for (const bool current : { false, true }) {
            QTest::mouseClick(body->channelRow(current), Qt::LeftButton);
            QApplication::processEvents();
            const QList<int> order = current ? QList<int> { 0, 4, 5, 6, 7 } : QList<int> { 0, 1, 2, 3, 7 };
            QList<int> shown;
            // A QMap iterates in key order, so with the heights as keys its values come out from
            // top to bottom, however the rows were created.
            QMap<int, int> ys;
            // Tries each number from 0 to 7; a number without a row, or with a row hidden for this
            // kind, is passed over. Options 0 and 7 belong to both kinds.
            for (int option = 0; option <= 7; ++option)
                if (body->optionRow(option) && body->optionRow(option)->isVisibleTo(page.get()))
                    ys[top(body->optionRow(option))] = option;
            for (int option : ys)
                shown << option;
            EXPECT_EQ(shown, order);
        }
        QTest::mouseClick(body->optionRow(D9ConversionRule::Range4To20mA), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return body->paramCard()->maximumHeight() == QWIDGETSIZE_MAX; }));
        QApplication::processEvents();
        QStringList captions;
        for (QLabel* l : body->paramCard()->findChildren<QLabel*>())
            captions << l->text();
        EXPECT_TRUE(captions.contains(tr_("measured_value_1") + "(mA)")) << captions.join('|').toStdString();
        // This caption is the bare key "unit", not a translation of it.
        EXPECT_TRUE(captions.contains("unit"));
        EXPECT_EQ(body->decimalsField()->placeholderText(), "0-9");
        EXPECT_EQ(body->unitField()->placeholderText(), tr_("example_celsius"));
        // The page fades in through an opacity effect. Colours sampled before it is gone would be
        // mixed with the background.
        ASSERT_TRUE(waitUntil([&] { return page->findChild<QGraphicsOpacityEffect*>() == nullptr; }));
        const auto fill = [&](QLineEdit* f) {
            const QImage shot = page->grab(QRect(f->mapTo(page.get(), QPoint(0, 0)), f->size())).toImage();
            // Taken near the right end at half height, where the short texts do not reach.
            return shot.pixelColor(shot.width() - 4, shot.height() / 2);
        };
        EXPECT_LT(fill(body->measured1Field()).lightness(), fill(body->converted1Field()).lightness())
            << fill(body->measured1Field()).name().toStdString() << " "
            << fill(body->converted1Field()).name().toStdString();
        EXPECT_NE(fill(body->measured1Field()).rgb(), fill(body->converted1Field()).rgb());
        // The letter is refused, "1" is taken, and "2" is refused because the field is full, so
        // "1" remains.
        typeInto(body->decimalsField(), "a12");
        EXPECT_EQ(body->decimalsField()->text(), "1");
    }
}

// An invalid QVariant stands for a page opened without a device. No peers or storage are started,
// so the error page has to manage without them.
TEST_F(MaintenancePages, WithoutADeviceTheRulePagesShowTheErrorAndSendNothing)
{
    auto plain = open<SetConversionRulesMobilePage>("/set_conversion_rules", QVariant());
    auto d9 = open<D9SetConversionRulesMobilePage>("/d9_set_conversion_rules", QVariant());
    EXPECT_TRUE(plain->showsError());
    EXPECT_TRUE(d9->showsError());
    // Without a device no model is made, so there is nothing that could send a query.
    EXPECT_EQ(d9->model(), nullptr);
    // Each shows an error icon of 48 over "device_info_error", in the middle;
    // the D9's bar has no arrow and the system's back step closes it.
    for (QWidget* page : { static_cast<QWidget*>(plain.get()), static_cast<QWidget*>(d9.get()) }) {
        QApplication::processEvents();
        auto* text = page->findChild<QLabel*>(QStringLiteral("errorText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), tr_("device_info_error"));
        auto* icon = page->findChild<QLabel*>(QStringLiteral("errorIcon"));
        ASSERT_TRUE(icon);
        const QImage shot = icon->grab().toImage();
        QRect ink;
        // Ink is each pixel that is not transparent and differs from the corner pixel, which
        // serves as the background.
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixelColor(x, y).alpha() > 0
                    && shot.pixelColor(x, y).rgb() != shot.pixelColor(0, 0).rgb())
                    ink |= QRect(x, y, 1, 1);
        // A glyph seldom fills its whole box, so the visible part of an icon of 48 may be as low
        // as 38.
        EXPECT_GE(ink.height(), 38);
        EXPECT_LE(ink.height(), 48);
        // The middle of the ink is used, not that of the label, which may be wider than the icon.
        EXPECT_NEAR(icon->mapTo(page, ink.center()).x(), 375 / 2, 2);
        // The icon's lowest ink must lie above the middle of the text's line, so their boxes may
        // touch or overlap slightly.
        EXPECT_LT(icon->mapTo(page, ink.bottomLeft()).y(),
            text->mapTo(page, QPoint(0, 0)).y() + text->height() / 2);
    }
    auto* bar = d9->findChild<PageAppBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->backButton() == nullptr || !bar->backButton()->isVisibleTo(d9.get()));
    const int pops = router.pops;
    // Both error pages are open, and the key goes to the D9 window alone, so exactly one pop is
    // expected.
    QTest::keyClick(d9->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(router.pops, pops + 1);
}

} // namespace

} // namespace maintenance_mobile_pages_test
