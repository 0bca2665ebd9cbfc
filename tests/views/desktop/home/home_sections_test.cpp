// The desktop home card widget's own rules (header colours, age text, badge,
// hint timer, one rebuild per frame) over the shared section model.
#include "home_test_helpers.h"

#include "controllers/device_rx.h"
#include "models/device_settings.h"
#include "support/coro.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/device_card/device_card_section.h"
#include "views/desktop/home/device_card_desktop.h"
#include "widgets/app_theme.h"
#include "widgets/frame_coalescer.h"
#include "widgets/speech_bubble.h"

#include <QFontMetrics>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace home_sections_test
{

using namespace hometest;
using testsupport::waitUntil;

namespace
{

class HomeCards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        AppTheme::setCurrentDark(false);
        testsupport::runTask(storage.storage().init());
    }
    testsupport::TempStorage storage;
};

class CardWidget : public HomeCards
{
protected:
    std::unique_ptr<DeviceCardDesktop> card(const DeviceModel& d)
    {
        rx = std::make_shared<DeviceRx>(d);
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        auto c = std::make_unique<DeviceCardDesktop>(
            rx, [this] { ++taps; }, host.get(), &coalescer);
        c->setGeometry(10, 100, 400, 200);
        host->show();
        return c;
    }
    std::shared_ptr<DeviceRx> rx;
    std::unique_ptr<QWidget> host;
    FrameCoalescer coalescer { 16 };
    int taps = 0;
};

TEST_F(CardWidget, HeaderFollowsConnectionAndTheme)
{
    auto c = card(device("D4A1000001", false));
    EXPECT_EQ(c->headerColor(), QColor(0xFFE0E0E0));
    EXPECT_EQ(c->connectionText(), "Offline");
    // Each state's colour as the card fixes it, on the band it fixes too.
    EXPECT_EQ(c->connectionColor(), QColor(0xFF757575));
    rx->setValue(device("D4A1000001", true));
    coalescer.flush();
    EXPECT_EQ(c->headerColor(), QColor(0xFFBBDEFB));
    EXPECT_EQ(c->connectionText(), "WIFI");
    EXPECT_EQ(c->connectionColor(), QColor(0xFF1976D2));
    AppTheme::setCurrentDark(true);
    QEvent e(QEvent::PaletteChange);
    QApplication::sendEvent(c.get(), &e);
    coalescer.flush();
    EXPECT_EQ(c->headerColor(), QColor(0xFF1565C0));
    EXPECT_EQ(c->connectionColor(), QColor(0xFF2196F3));
    rx->setValue(device("D4C1000001", true));
    coalescer.flush();
    EXPECT_EQ(c->connectionText(), "Unknown");
    EXPECT_EQ(c->headerColor(), QColor(0xFF616161));
    AppTheme::setCurrentDark(false);
}

TEST_F(CardWidget, BurstOfUpdatesRebuildsOncePerFrame)
{
    auto c = card(device("D4A1000001", true));
    const int before = c->buildCount();
    for (int i = 0; i < 50; ++i)
        rx->setValue(device("D4A1000001", true,
            reading<DCVoltageCurrentMeasurement>(
                "D4A1000001", DCVoltageCurrentFields { i * 1000000, 0, 0 })));
    EXPECT_EQ(c->buildCount(), before);
    ASSERT_TRUE(waitUntil([&] { return c->buildCount() > before; }, std::chrono::seconds(2)));
    EXPECT_EQ(c->buildCount(), before + 1);
    EXPECT_TRUE(c->section().text().contains("49.00"));
}

// The pill stands whole inside the card's drawn frame (3 px in at the sides,
// 5 px above the bottom, where its shadow is), its text whole inside the pill,
// and clear of the values above it.
TEST_F(CardWidget, TheExceededPillStaysInsideTheCardFrame)
{
    auto m = reading<DCVoltageCurrentMeasurement>("D4A1000001", DCVoltageCurrentFields { 9000000, 0, 0 });
    auto c = card(withLimits(device("D4A1000001", true, m), { channel("电压", 1, 5000000) }));
    ASSERT_TRUE(c->badgeVisible());
    QWidget* pill = c->badge();
    const QRect frame = c->rect().adjusted(3, 1, -3, -5);
    EXPECT_TRUE(frame.contains(pill->geometry())) << pill->geometry().bottom() << " below " << frame.bottom();
    EXPECT_GE(pill->width(), pill->fontMetrics().horizontalAdvance(tr_("exceeded")) + 32);
    // The values are drawn 2 px clear of the footer's top.
    EXPECT_GE(pill->geometry().top(), c->height() - DeviceCardDesktop::kFooterHeight - 2);
}

TEST_F(CardWidget, BellBadgeAndHints)
{
    auto g4 = card(device("G4A1000001", true));
    EXPECT_TRUE(g4->bellButton()->isHidden());
    g4.reset();

    auto m = reading<DCVoltageCurrentMeasurement>("D4A1000001", DCVoltageCurrentFields { 9000000, 0, 0 });
    auto quiet = card(withLimits(device("D4A1000001", true, m), { channel("电压", 1, 10000000) }));
    EXPECT_FALSE(quiet->bellButton()->isHidden());
    EXPECT_FALSE(quiet->badgeVisible());
    quiet->_toggleExceedHint(false);
    EXPECT_FALSE(quiet->hintsShown());
    quiet.reset();

    auto c = card(withLimits(device("D4A1000001", true, m), { channel("电压", 1, 5000000) }));
    ASSERT_TRUE(c->badgeVisible());
    QTest::mouseClick(c->badge(), Qt::LeftButton);
    ASSERT_TRUE(c->hintsShown());
    ASSERT_EQ(c->bubbles().size(), 1);
    SpeechBubble* b = c->bubbles()[0];
    EXPECT_EQ(b->text(), "Above upper limit 5.000V");
    // The tip points 4 px above the top centre of the voltage value.
    const QRect value = c->anchorRect("电压");
    EXPECT_EQ(b->anchorPoint(), c->mapTo(host.get(), QPoint(value.center().x(), value.top())));
    EXPECT_EQ(b->geometry().bottom() + 1 - 3, b->anchorPoint().y() - 4);
    // White text over the amber, a shadow of black at 80 %, padded 8 round
    // its text on a bubble of at most 120.
    EXPECT_EQ(b->textColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(b->shadowColor().rgba(), 0xCC000000u);
    const QRect body = b->paintedRect().adjusted(0, 0, 0, -2 - SpeechBubble::kPointerHeight);
    EXPECT_LE(body.width(), 120);
    const QRect text = QFontMetrics(b->font()).boundingRect(
        QRect(0, 0, body.width() - 16, 1000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
    EXPECT_EQ(body.height(), text.height() + 16);
    // Moving the card moves the bubble with it.
    const QPoint before = b->pos();
    c->move(c->pos() + QPoint(20, 10));
    EXPECT_EQ(b->pos(), before + QPoint(20, 10));
    EXPECT_EQ(taps, 0); // the badge is not a card tap
    ASSERT_TRUE(waitUntil([&] { return !c->hintsShown(); }, std::chrono::seconds(8)));
    EXPECT_TRUE(c->bubbles().isEmpty());
}

TEST_F(CardWidget, SharedExpiryAndAgeChip)
{
    DeviceModel d = device("D4A1000001", false);
    d.isShared = true;
    d.expireDate = QDateTime(QDate(2027, 3, 5), QTime(12, 0));
    d.lastUpdateTime = QDateTime::currentDateTime().addSecs(-3 * 3600 - 10);
    auto c = card(d);
    EXPECT_EQ(c->expiryText(), trParams("share_expire_date", { { "date", "2027-03-05" } }));
    EXPECT_EQ(c->ageText(), trParams("hours_ago", { { "count", "3" } }));
    d.expireDate.reset();
    d.lastUpdateTime.reset();
    rx->setValue(d);
    coalescer.flush();
    EXPECT_TRUE(c->expiryText().isEmpty());
    EXPECT_TRUE(c->ageText().isEmpty());
    QTest::mouseClick(c.get(), Qt::LeftButton, {}, QPoint(200, 120));
    EXPECT_EQ(taps, 1);
}

}

} // namespace home_sections_test
