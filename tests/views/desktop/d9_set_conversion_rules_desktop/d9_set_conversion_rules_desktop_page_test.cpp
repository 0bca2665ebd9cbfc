// The D9 conversion rule page against a real broker, with a device client
// standing in for the transmitter: commands are checked byte for byte as the
// broker carried them, and replies (or their absence) drive the page.
#include "views/desktop/d9_set_conversion_rules_desktop/d9_set_conversion_rules_desktop_page.h"

#include "platform/registry.h"
#include "platform/router.h"
#include "services/device_command_request.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/conversion_page_parts.h"
#include "widgets/desktop_title_bar_frame.h"

#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace d9_set_conversion_rules_desktop_page_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D9A0000001");

struct PageRouter : Router::Backend {
    QVariant argument;
    int pops = 0;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { ++pops; }
    QString currentRoute() const override { return QStringLiteral("/d9_set_conversion_rules"); }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

// A field as the device reads it: ASCII text padded with 0x00 to 10 bytes.
QByteArray field(const char* text)
{
    QByteArray f(text);
    f.append(QByteArray(10 - f.size(), '\0'));
    return f;
}

// A 0x1304 reply: interval, channel code, the rule block.
QByteArray ruleReply(int channel, const char* m1, const char* m2, const QByteArray& unit = "%")
{
    return QByteArray::fromHex("ffff") + char(channel) + field(m1) + field(m2) + field("0") + field("100")
        + char(1) + unit;
}

class D9ConversionPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.devices = { kDevice };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x1304, ruleReply(2, "0", "0")));
        router.argument = QVariant::fromValue(DeviceModel(kDevice, "Tank level", "D9"));
        Router::setBackend(&router);
    }
    void TearDown() override
    {
        Router::setBackend(nullptr);
        Registry::resetInstance();
    }

    void reply(int command, const QByteArray& payload = {})
    {
        ASSERT_TRUE(peers.reply(kDevice, command, payload));
    }
    // The payloads of the commands with this code the device received.
    QList<QByteArray> received(int code) const
    {
        QList<QByteArray> out;
        for (const auto& c : peers.commandsTo(kDevice))
            if (c.code == code)
                out.append(c.payload);
        return out;
    }
    int toastCount(const QString& key) const { return toasts.texts().count(tr_(key)); }
    bool toastShown(const QString& key, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toastCount(key) > 0; }, bound);
    }
    std::unique_ptr<D9SetConversionRulesDesktopPage> open()
    {
        auto page = std::make_unique<D9SetConversionRulesDesktopPage>(PageServices::fromRegistry());
        page->resize(1000, 900);
        page->show();
        return page;
    }
    // Answers the opening query and waits until the page shows the reply.
    void answerQuery(D9SetConversionRulesDesktopPage& page, const QByteArray& payload)
    {
        const int before = toastCount("query_params_success");
        reply(0x1304, payload);
        ASSERT_TRUE(waitUntil([&] { return toastCount("query_params_success") > before; }));
        (void)page;
    }
    static void typeInto(QLineEdit* f, const QString& text)
    {
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    PageRouter router;
};

TEST_F(D9ConversionPage, OpeningQueriesWithoutWaitingAndEachReplyFillsTheForm)
{
    auto page = open();
    ASSERT_TRUE(waitUntil([&] { return !received(0x1303).isEmpty(); }));
    EXPECT_TRUE(received(0x1303).first().isEmpty());
    EXPECT_FALSE(page->isQuerying());
    EXPECT_TRUE(page->queryButton()->isEnabled());
    EXPECT_FALSE(page->paramCard()->isVisibleTo(page.get())); // voltage, no conversion until told
    EXPECT_EQ(page->decimalsField()->text(), "2");

    const struct {
        QByteArray reply;
        bool current;
        int option;
        const char* m1;
        const char* m2;
        bool readOnly;
    } cases[] = {
        { ruleReply(1, "4000", "20000"), true, D9ConversionRule::Range4To20mA, "4", "20", true },
        { ruleReply(0, "0", "7000000"), false, D9ConversionRule::Custom, "0", "7", false },
        { ruleReply(3, "4000", "20000", " kPa"), true, D9ConversionRule::NoConversion, "4", "20", false },
    };
    for (const auto& c : cases) {
        answerQuery(*page, c.reply);
        EXPECT_EQ(page->isCurrentChannel(), c.current);
        EXPECT_EQ(page->selectedOption(), c.option);
        EXPECT_EQ(page->measured1Field()->text(), c.m1);
        EXPECT_EQ(page->measured2Field()->text(), c.m2);
        EXPECT_EQ(page->measured1Field()->isReadOnly(), c.readOnly);
        // Hiding waits for the card to shrink shut.
        EXPECT_TRUE(waitUntil([&] {
            return page->paramCard()->isVisibleTo(page.get()) == (c.option != D9ConversionRule::NoConversion);
        }));
        EXPECT_TRUE(page->optionRow(c.option)->isChecked());
        EXPECT_EQ(page->converted2Field()->text(), "100");
        EXPECT_EQ(page->decimalsField()->text(), "1");
    }
    EXPECT_EQ(page->unitField()->text(), " kPa");
}

TEST_F(D9ConversionPage, APresetWriteGoesOutByteForByteAndItsAcknowledgementClosesThePage)
{
    auto page = open();
    QTest::mouseClick(page->channelRow(true), Qt::LeftButton);
    ASSERT_TRUE(page->optionRow(D9ConversionRule::Range4To20mA)->isVisibleTo(page.get()));
    EXPECT_FALSE(page->optionRow(D9ConversionRule::Range0To5V)->isVisibleTo(page.get()));
    QTest::mouseClick(page->optionRow(D9ConversionRule::Range4To20mA), Qt::LeftButton);
    EXPECT_EQ(page->measured1Field()->text(), "4");
    EXPECT_TRUE(page->measured2Field()->isReadOnly());
    typeInto(page->converted1Field(), " 0 ");
    typeInto(page->converted2Field(), "100");
    typeInto(page->decimalsField(), "12a"); // one digit at most
    EXPECT_EQ(page->decimalsField()->text(), "1");
    typeInto(page->unitField(), "%");

    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isSaving());
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    EXPECT_TRUE(page->queryButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !received(0x1301).isEmpty(); }));
    EXPECT_EQ(received(0x1301).first(),
        QByteArray::fromHex("ffff01") + field("4000") + field("20000") + field("0") + field("100")
            + QByteArray::fromHex("0125"));
    EXPECT_EQ(router.pops, 0);

    reply(0x1302);
    ASSERT_TRUE(toastShown("settings_saved"));
    EXPECT_EQ(router.pops, 1);
    EXPECT_FALSE(page->isSaving());
}

TEST_F(D9ConversionPage, RefusedInputSendsNothingAndSwitchingKindKeepsTheForm)
{
    auto page = open();
    QTest::mouseClick(page->optionRow(D9ConversionRule::Custom), Qt::LeftButton);
    EXPECT_FALSE(page->measured1Field()->isReadOnly());
    const struct {
        const char* m1;
        const char* c1;
        const char* error;
    } cases[] = {
        { "nan", "0", "invalid_measured_value" },
        { "1", "inf", "invalid_converted_value" },
        { "0x10", "0", "invalid_measured_value" },
    };
    typeInto(page->measured2Field(), "5");
    typeInto(page->converted2Field(), "10");
    for (const auto& c : cases) {
        typeInto(page->measured1Field(), c.m1);
        typeInto(page->converted1Field(), c.c1);
        const int before = toastCount(c.error);
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        EXPECT_EQ(toastCount(c.error), before + 1) << c.m1 << " " << c.c1;
        EXPECT_FALSE(page->isSaving());
    }

    // Switching to current keeps "custom" and every text; the write then
    // reads the bounds in mA.
    typeInto(page->measured1Field(), "-2");
    typeInto(page->converted1Field(), "0");
    QTest::mouseClick(page->channelRow(true), Qt::LeftButton);
    EXPECT_EQ(page->selectedOption(), D9ConversionRule::Custom);
    EXPECT_EQ(page->measured1Field()->text(), "-2");
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !received(0x1301).isEmpty(); }));
    // Frames of one publisher keep their order: the write is the first one sent.
    const QByteArray sent = received(0x1301).first();
    EXPECT_EQ(received(0x1301).size(), 1);
    EXPECT_EQ(sent.left(3), QByteArray::fromHex("ffff01"));
    EXPECT_EQ(sent.mid(3, 20), field("2000") + field("5000"));
}

TEST_F(D9ConversionPage, QueryAndWriteTimeOutEachOnTheirOwnAndALateAcknowledgementIsIgnored)
{
    auto page = open();
    ASSERT_TRUE(waitUntil([&] { return !received(0x1303).isEmpty(); }));
    // The device keeps silent: both operations wait side by side.
    QTest::mouseClick(page->queryButton(), Qt::LeftButton);
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton); // no conversion: 0xFF 0xFF 0x02
    EXPECT_TRUE(page->isQuerying());
    EXPECT_TRUE(page->isSaving());
    EXPECT_FALSE(page->queryButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return received(0x1303).size() == 2 && received(0x1301).size() == 1; }));
    EXPECT_EQ(received(0x1301).first(), QByteArray::fromHex("ffff02"));

    ASSERT_TRUE(toastShown("operation_timeout"));
    ASSERT_TRUE(toastShown("set_timeout"));
    EXPECT_FALSE(page->isQuerying());
    EXPECT_FALSE(page->isSaving());
    EXPECT_TRUE(page->confirmButton()->isEnabled());

    // An acknowledgement with no write pending neither closes the page nor
    // shows a toast; the reply after it shows that it was delivered.
    reply(0x1302);
    answerQuery(*page, ruleReply(0, "0", "7000000"));
    EXPECT_EQ(router.pops, 0);
    EXPECT_EQ(toastCount("settings_saved"), 0);
    EXPECT_EQ(page->selectedOption(), D9ConversionRule::Custom);
}

// What a card shows from top to bottom: 'r' for an option row, '-' for a line.
std::string shownSequence(const QWidget* card)
{
    std::string out;
    for (int i = 0; i < card->layout()->count(); ++i) {
        const QWidget* w = card->layout()->itemAt(i)->widget();
        if (w && !w->isHidden())
            out += qobject_cast<const QFrame*>(w) ? '-' : 'r';
    }
    return out;
}

TEST_F(D9ConversionPage, EachKindsListHasALineBetweenTwoRowsAndNoneAfterTheLast)
{
    auto page = open();
    EXPECT_EQ(shownSequence(page->channelRow(true)->parentWidget()), "r-r");
    // Voltage first, then current and back: the hidden presets take their lines with them.
    for (const bool current : { false, true, false }) {
        QTest::mouseClick(page->channelRow(current), Qt::LeftButton);
        EXPECT_EQ(shownSequence(page->conversionCard()), "r-r-r-r-r") << "current " << current;
    }
}

TEST_F(D9ConversionPage, TheParameterSectionShowsWithoutScrollingAtTheUsualWindowSize)
{
    // The application's font and style sheet: their paddings count.
    const testsupport::AppLook look;
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        // Under the window's own title bar, as the application shows it.
        auto* page = new D9SetConversionRulesDesktopPage(PageServices::fromRegistry());
        DesktopTitleBarFrame window(page);
        window.resize(1200, 800);
        window.show();
        answerQuery(*page, ruleReply(0, "0", "7000000"));
        QWidget* card = page->paramCard();
        ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->maximumHeight() == QWIDGETSIZE_MAX; }));
        auto* scroll = page->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        // The layouts the finished animation asked for settle before the card is measured.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QRect inView(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        EXPECT_LE(inView.bottom(), scroll->viewport()->height()) << locale;
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << locale;
    }
}

TEST_F(D9ConversionPage, WithoutADeviceOnlyTheErrorShowsAndNothingIsSent)
{
    router.argument = QVariant();
    auto page = open();
    EXPECT_TRUE(page->showsError());
    // A query of this test's own shows the broker delivered everything before it.
    ASSERT_TRUE(sendDeviceCommand(kDevice, 0x1307, {}));
    ASSERT_TRUE(waitUntil([&] { return !received(0x1307).isEmpty(); }));
    EXPECT_TRUE(received(0x1303).isEmpty());
}

}

} // namespace d9_set_conversion_rules_desktop_page_test
