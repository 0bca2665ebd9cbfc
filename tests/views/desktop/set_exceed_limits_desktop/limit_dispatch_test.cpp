// The limit route's dispatcher: every model code of the table, codes that
// differ in letter case, the models without a limit page, and no device;
// and the summary card's doughnut over the day's count.
#include "controllers/limits/limit_controller.h"
#include "views/desktop/set_exceed_limits_desktop/other_set_exceed_limits_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "widgets/limits/limit_summary_card.h"

#include "models/device_model.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "utils/families/family_pages.h"
#include "views/placeholder_page.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace limit_dispatch_test
{

namespace
{

// Installs itself as the Router's backend for as long as it lives and answers every argument query
// from its public field. Navigation calls are swallowed, so a page under test stays where it was
// built.
struct ArgumentRouter : Router::Backend {
    QVariant argument;
    ArgumentRouter() { Router::setBackend(this); }
    // Clears the global backend pointer, which would otherwise dangle once the test's local router
    // goes out of scope.
    ~ArgumentRouter() override { Router::setBackend(nullptr); }
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return QStringLiteral("/set_exceed_limits"); }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

// Builds the dispatcher page for one model code. The code serves twice: as the serial's prefix and
// as the model, so "D4" gives the serial "D4A0000001" with model "D4". The router must outlive the
// call.
std::unique_ptr<SetExceedLimitsDesktopPage> pageFor(ArgumentRouter& router, const QString& code)
{
    // Set before the page is constructed, because the tests read the chosen page straight after
    // construction.
    router.argument
        = QVariant::fromValue(DeviceModel(code + QStringLiteral("A0000001"), QStringLiteral("x"), code));
    return std::make_unique<SetExceedLimitsDesktopPage>(PageServices::fromRegistry());
}

}

TEST(LimitDispatch, EveryCodeOfTheTableGetsItsFamilyPage)
{
    ArgumentRouter router;
    const struct {
        const char* code;
        const char* page;
    } cases[] = {
        { "D7", "MultiChannelDCCollectSetExceedLimitsDesktopPage" },
        { "D3", "SingleVoltageCollectSetExceedLimitsDesktopPage" },
        { "A3", "SingleVoltageCollectSetExceedLimitsDesktopPage" },
        { "D4", "DcCollectSetExceedLimitsDesktopPage" },
        { "D5", "DcCollectSetExceedLimitsDesktopPage" },
        { "D6", "DcCollectSetExceedLimitsDesktopPage" },
        { "D9", "D9SetExceedLimitsDesktopPage" },
        { "D8", "BattCollectSetExceedLimitsDesktopPage" },
        { "A6", "SinglePhaseACCollectSetExceedLimitsDesktopPage" },
        { "A7", "SinglePhaseACCollectSetExceedLimitsDesktopPage" },
        { "A8", "ThreePhaseACCollectSetExceedLimitsDesktopPage" },
        { "A9", "ThreePhaseACA9SetExceedLimitsDesktopPage" },
        { "H4", "MultimeterNolcdSetExceedLimitsDesktopPage" },
        { "H5", "MultimeterColorscreenSetExceedLimitsDesktopPage" },
        { "E6", "TempHumiditySetExceedLimitsDesktopPage" },
        { "E5", "TwoChannelTemperatureSetExceedLimitsDesktopPage" },
    };
    // Exactly these codes have a limit page of their own family.
    std::size_t own = 0;
    // Counts the codes whose limit page belongs to their own family; a code served by another
    // family's page adds nothing. A catalogue code that gains its own limit page therefore breaks
    // the count until it gets a row in the table above.
    for (const QString& code : FamilyCatalogue::modelCodes())
        own += FamilyPageTable::familyFor(code, PageKind::Limits) == FamilyCatalogue::forModel(code).id;
    // Only the number is compared here, 16 rows against the count; the loop below checks which
    // page each code gets.
    EXPECT_EQ(own, std::size(cases));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        auto page = pageFor(router, QString::fromLatin1(k.code));
        EXPECT_FALSE(page->showsError());
        EXPECT_EQ(page->pageClass(), QString::fromLatin1(k.page));
        // Must be an ASSERT, since the lines below dereference the page.
        ASSERT_NE(page->page(), nullptr);
        // The built pages carry their class as object name, the later ones are named placeholders.
        auto* placeholder = qobject_cast<PlaceholderPage*>(page->page());
        // Either kind of page yields the class name, so a row stays valid when a placeholder gives
        // way to a built page that uses its class as object name.
        EXPECT_EQ(
            placeholder ? placeholder->className() : page->page()->objectName(), QString::fromLatin1(k.page));
    }
}

TEST(LimitDispatch, OtherCodesGetTheUnderDevelopmentPageNamingTheirCode)
{
    ArgumentRouter router;
    // The message is compared with English text, so the locale is pinned first and handed back at
    // the end, as it is shared by the whole process.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // "d4" differs from the table's "D4" in case alone and must still land here, so the lookup is
    // case sensitive and the message repeats the code as given.
    for (const char* code : { "R5", "U4", "G4", "d4", "Z1" }) {
        SCOPED_TRACE(code);
        auto page = pageFor(router, QString::fromLatin1(code));
        EXPECT_EQ(page->pageClass(), QStringLiteral("OtherSetExceedLimitsDesktopPage"));
        auto* other = qobject_cast<OtherSetExceedLimitsDesktopPage*>(page->page());
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->message(),
            QString::fromLatin1(code)
                + QStringLiteral(" device notification settings feature is under development"));
    }
    AppTranslations::setLocale(std::nullopt);
}

TEST(LimitDispatch, NoDeviceShowsTheDeviceErrorUnderTheTitle)
{
    ArgumentRouter router;
    // An empty variant and a plain string. The string reads like a D4 serial, yet it is no
    // DeviceModel, so the argument's type decides and not its content.
    for (const QVariant& argument : { QVariant(), QVariant(QStringLiteral("D4A0000001")) }) {
        router.argument = argument;
        SetExceedLimitsDesktopPage page(PageServices::fromRegistry());
        EXPECT_TRUE(page.showsError());
        auto* error = qobject_cast<DeviceArgumentErrorPage*>(page.page());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->titleKey(), QStringLiteral("device_notification_settings"));
        auto* text = error->findChild<QLabel*>(QStringLiteral("errorText"));
        ASSERT_NE(text, nullptr);
        // Compared through the translation key, which keeps the check independent of the active
        // locale.
        EXPECT_EQ(text->text(), tr_("device_info_error"));
    }
}

TEST(LimitSummary, TheDoughnutSplitsTwentyADayAndShowsTheCountUnchanged)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // Declared before the card that refers to it, so it is destroyed after the card.
    LimitController controller(LimitFamily::dcCollect());
    LimitSummaryCard card(controller, nullptr);
    const struct {
        qint64 count;
        // The remaining slice is 20 minus the count and stops at 0: a count of 5 leaves 15, while
        // 23 leaves 0 and not -3. The sent slice and the centre text keep the full 23.
        QList<int> slices; // sent, remaining
        const char* centre;
    } cases[] = { { 0, { 0, 20 }, "0/20" }, { 5, { 5, 15 }, "5/20" }, { 20, { 20, 0 }, "20/20" },
        { 23, { 23, 0 }, "23/20" } };
    for (const auto& k : cases) {
        controller.setDailyExceedCount(k.count);
        controller.setAlertPoints(7);
        // Refreshed explicitly, so the readings below do not depend on the controller's changes
        // reaching the card by themselves.
        card.refresh();
        EXPECT_EQ(card.sliceValues(), k.slices) << k.count;
        EXPECT_EQ(card.centreText(), QString::fromLatin1(k.centre));
        EXPECT_EQ(card.countText(), QStringLiteral("Sent %1 notifications today").arg(k.count));
        // The points sit in rich text; matching from the bracket before the digit to the closing
        // tag rejects numbers such as 17 or 70.
        EXPECT_TRUE(card.pointsText().contains(QStringLiteral(">7</b>")));
    }
    AppTranslations::setLocale(std::nullopt);
}

} // namespace limit_dispatch_test
