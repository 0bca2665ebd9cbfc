// The phone's device card: header, time and footer rules, the family
// sections both cards render from one model, and the alarm bubbles on a
// clock the test turns.
#include "../../desktop/home/home_test_helpers.h"

#include "controllers/device_rx.h"
#include "support/coro.h"
#include "support/drawn_ink.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/mobile/home/device_card_mobile.h"
#include "widgets/app_theme.h"
#include "widgets/speech_bubble.h"

#include <QFontMetrics>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace mobile_card_test
{

using namespace hometest;

namespace
{

class MobileCard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        AppTheme::setCurrentDark(false);
        testsupport::runTask(storage.storage().init());
        host = std::make_unique<QWidget>();
        host->resize(375, 812);
    }
    void TearDown() override { AppTheme::setCurrentDark(false); }
    DeviceCardMobile* card(const DeviceModel& d)
    {
        rx = std::make_shared<DeviceRx>(d);
        cards.push_back(std::make_unique<DeviceCardMobile>(
            rx, [] {}, host.get(), &coalescer));
        DeviceCardMobile* c = cards.back().get();
        c->setGeometry(10, 300, 355, DeviceCardMobile::kHeight);
        c->setClock([this] { return now; });
        host->show();
        c->show();
        return c;
    }
    int visibleBubbles() const
    {
        int n = 0;
        for (auto* b : host->findChildren<SpeechBubble*>())
            n += b->isVisible() ? 1 : 0;
        return n;
    }

    testsupport::TempStorage storage;
    std::unique_ptr<QWidget> host;
    FrameCoalescer coalescer { 16 };
    std::shared_ptr<DeviceRx> rx;
    std::vector<std::unique_ptr<DeviceCardMobile>> cards;
    qint64 now = 0;
};

DeviceModel dcOver(bool over)
{
    // 15 V against an upper limit of 12 V (or 11.9 V: within it).
    const auto m = reading<DCVoltageCurrentMeasurement>("D4A1000001",
        DCVoltageCurrentFields { over ? 15000000 : 11900000, 0, 0 },
        QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7)));
    return withLimits(device("D4A1000001", true, m), { channel("电压", 1, 12000000) });
}

TEST_F(MobileCard, HeaderTimeAndFooterFollowTheRecord)
{
    const QDateTime at(QDate(2026, 1, 5), QTime(9, 3, 7));
    DeviceModel offline = device("D3A1000001", false,
        reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 12500 }, at));
    offline.connectionType = ConnectionType::wifi;
    offline.exceedLimitV2 = withLimits(offline, { channel("电压", 1, 1) }).exceedLimitV2;
    DeviceCardMobile* c = card(offline);
    EXPECT_EQ(c->headerColor(), QColor(0xFFE0E0E0));
    EXPECT_EQ(c->connectionText(), "Offline");
    EXPECT_EQ(c->timeText(), "01-05 09:03:07");
    EXPECT_FALSE(c->chipVisible()); // no alarm check while offline
    for (const CardCell& cell : c->section().cells())
        for (const CardLine& l : cell.lines)
            for (const CardSpan& s : l.spans) {
                EXPECT_EQ(s.color, CardColor::fixed(0xFF757575)) << s.text.toStdString();
                EXPECT_FALSE(s.text.contains("↑"));
            }
    EXPECT_EQ(c->groupText(), "Unassigned");

    AppTheme::setCurrentDark(true);
    DeviceModel g4 = device("G4A1000001", true);
    g4.connectionType = ConnectionType::lte4g;
    g4.isShared = true;
    g4.expireDate = QDateTime(QDate(2027, 3, 5), QTime(23, 59, 59));
    c = card(g4);
    EXPECT_EQ(c->headerColor(), QColor(0xFF2E7D32));
    EXPECT_EQ(c->connectionText(), "4G");
    EXPECT_EQ(c->connectionColor(), QColor(0xFF4CAF50));
    EXPECT_EQ(c->expiryText(), trParams("share_expire_date", { { "date", "2027-03-05" } }));
    EXPECT_TRUE(c->bellButton()->isHidden()); // no notices bell for a signal source …
    EXPECT_FALSE(c->menuButton()->isHidden()); // … the menu stays
    EXPECT_TRUE(c->timeText().isEmpty()); // neither a measurement nor an update time

    DeviceModel sharedForever = device("E6A1000001", true);
    sharedForever.isShared = true;
    EXPECT_TRUE(card(sharedForever)->expiryText().isEmpty());
    EXPECT_EQ(DeviceCardMobile::kHeight, 180);
}

TEST_F(MobileCard, EveryFamilysSectionIsTheOneBothCardsRender)
{
    // One record per family; each card builds the same section from the shared
    // model, and the phone's card lays out the anchored value it shows.
    const QDateTime at = QDateTime::currentDateTime();
    BatteryVoltageFields battery;
    battery.totalVoltageRaw = 4812;
    battery.temp1Raw = BatteryVoltageFields::kNoSensor;
    ThreePhaseACFields three;
    three.acav = 2201;
    MultimeterNoLcdFields dmm;
    dmm.gear = 1;
    dmm.rawValue = 2345678;
    dmm.sign = 1;
    DeviceModel h5can
        = device("H5A1000001", true, reading<MultimeterNoLcdMeasurement>("H5A1000001", dmm, at));
    h5can.h5CurrentFunction = 2;
    h5can.h5CanBaudCode = 14;
    struct Case {
        DeviceModel device;
        QString fragment; // a text the section shows
        QString anchor; // an anchored value it lays out; empty: none
    };
    const Case cases[] = {
        { device("D3A1000001", true,
              reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 12500 }, at)),
            "12.50", "电压" },
        { device("D4A1000001", true,
              reading<DCVoltageCurrentMeasurement>(
                  "D4A1000001", DCVoltageCurrentFields { 5000000, 2000000, 0 }, at)),
            "5.000", "电流mA" },
        { device("D7A1000001", true,
              reading<MultiChannelDCMeasurement>(
                  "D7A1000001", MultiChannelDCFields { 12000, 1500, 1800 }, at)),
            "Ch1", "电压1" },
        { device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", battery, at)),
            "Disconnected", "总电压" },
        { device("D9A1000001", true,
              reading<TransmitterMeasurement>(
                  "D9A1000001", TransmitterFields { 0, 2500000, 1250, 0, 2, "m" }, at)),
            "12.50 m", "转换值" },
        { device("A6A1000001", true,
              reading<SinglePhaseACMeasurement>("A6A1000001",
                  SinglePhaseACFields { 220000000, 1500000000, 2345678, 0, 0, 12345, std::nullopt }, at)),
            "2.346", "电压" },
        { device("A8A1000001", true, reading<ThreePhaseACMeasurement>("A8A1000001", three, at)), "220.1",
            "A相电压" },
        { device("E5A1000001", true,
              reading<TwoChannelTemperatureMeasurement>(
                  "E5A1000001", TwoChannelTemperatureFields { 25000, 2000001 }, at)),
            "25.0", "温度1" },
        { device("E6A1000001", true,
              reading<TemperatureHumidityMeasurement>(
                  "E6A1000001", TemperatureHumidityFields { 25000, 100001 }, at)),
            "Disconnected", "温度" },
        { device("H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", dmm, at)), "-2.3457 V",
            "H4_value" },
        { h5can, "CAN", "" },
        { device("U4A1000001", true), "UART/RS485/RS232", "" },
        { device("R5A1000001", true, reading<RelayMeasurement>("R5A1000001", RelayFields { 2 }, at)), "ON",
            "" },
        { device("G4A1000001", true), "No measurement data", "" },
        { device("X1A1000001", true), "No data", "" },
    };
    for (const auto& c : cases) {
        const std::string name = c.device.deviceId.toStdString();
        DeviceCardMobile* phone = card(c.device);
        DeviceCardDesktop desktop(
            std::make_shared<DeviceRx>(c.device), [] {}, host.get(), &coalescer);
        EXPECT_EQ(phone->section().text(), desktop.section().text()) << name;
        EXPECT_TRUE(phone->section().text().contains(c.fragment))
            << name << ": " << phone->section().text().toStdString();
        if (!c.anchor.isEmpty()) {
            const QRect r = phone->anchorRect(c.anchor);
            EXPECT_FALSE(r.isEmpty()) << name;
            // Inside the value band.
            EXPECT_GE(r.top(), DeviceCardMobile::kHeaderHeight) << name;
            EXPECT_LE(r.bottom(), DeviceCardMobile::kHeaderHeight + DeviceCardMobile::kBandHeight) << name;
        }
    }
}

TEST_F(MobileCard, ABatteryWithoutTemperatureSensorsSaysDisconnectedInFull)
{
    // English at the phone's 375 px: four cells share the band.
    BatteryVoltageFields pack;
    pack.totalVoltageRaw = 4812;
    pack.currentRaw = -412;
    pack.temp1Raw = BatteryVoltageFields::kNoSensor;
    pack.temp2Raw = BatteryVoltageFields::kNoSensor;
    DeviceCardMobile* c
        = card(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)));
    int whole = 0;
    for (const CardDrawnLine& l : c->drawnLines()) {
        EXPECT_FALSE(l.text.contains(QChar(0x2026))) << l.text.toStdString();
        whole += l.text == "Disconnected" ? 1 : 0;
        // Each within the card.
        EXPECT_TRUE(c->rect().contains(l.rect)) << l.text.toStdString();
    }
    EXPECT_EQ(whole, 2);
}

// The battery indicator beside a reading: its icon 22 high over the
// percentage at 11; the older multimeter record's code and value each take
// half of the band.
TEST_F(MobileCard, TheBatteryIndicatorAndTheOlderReadingKeepTheirSizesAndPlaces)
{
    MultimeterNoLcdFields dmm;
    dmm.gear = 1;
    dmm.rawValue = 2345678;
    DeviceModel h4 = device("H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", dmm));
    h4.batteryPercent = 74;
    DeviceCardMobile* c = card(h4);
    QFont small = c->font();
    small.setPixelSize(11);
    const QList<CardDrawnLine> lines = c->drawnLines();
    const auto text = std::find_if(
        lines.begin(), lines.end(), [](const CardDrawnLine& l) { return l.text == QStringLiteral("74%"); });
    ASSERT_NE(text, lines.end());
    EXPECT_EQ(text->rect.height(), QFontMetrics(small).height());
    ASSERT_NE(text, lines.begin());
    const CardDrawnLine& icon = *(text - 1); // the glyph's line just above
    EXPECT_TRUE(icon.text.isEmpty());
    // The icon's box is 22 across, 2 above the text; the battery lies across it.
    EXPECT_EQ(text->rect.top() - (icon.rect.top() + 22), 2);
    const QImage img = c->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const QColor ground = img.pixelColor(int(icon.rect.left() * dpr) - 6, int(icon.rect.center().y() * dpr));
    int left = -1, right = -1;
    for (int x = int((icon.rect.left() - 4) * dpr); x < int((icon.rect.left() + 28) * dpr); ++x)
        for (int y = int(icon.rect.top() * dpr); y < int((icon.rect.top() + 22) * dpr); ++y)
            if (std::abs(img.pixelColor(x, y).lightness() - ground.lightness()) > 60) {
                left = left < 0 ? x : left;
                right = x;
            }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((right - left + 1) / dpr, 21, 1.5);

    DeviceCardMobile* older = card(device("H4A1000002", true,
        std::make_shared<MultimeterMeasurement>(
            "H4A1000002", QDateTime::currentDateTime(), MultimeterFields { 3, -17 })));
    const QList<CardDrawnLine> drawn = older->drawnLines();
    ASSERT_EQ(drawn.size(), 2);
    const QRect band(0, DeviceCardMobile::kHeaderHeight, older->width(), DeviceCardMobile::kBandHeight);
    EXPECT_EQ(drawn[0].text, "3");
    EXPECT_EQ(drawn[1].text, "-17");
    // Each centred in its half of the band, give or take the insets.
    EXPECT_NEAR(drawn[0].rect.center().x(), band.left() + band.width() / 4, 8);
    EXPECT_NEAR(drawn[1].rect.center().x(), band.left() + band.width() * 3 / 4, 8);
}

// The single-phase energy line: the frequency 20 after the energy's unit,
// and 10 left clear at the line's end.
TEST_F(MobileCard, TheEnergyLineKeepsItsGaps)
{
    DeviceCardMobile* c = card(device("A6A1000001", true,
        reading<SinglePhaseACMeasurement>(
            "A6A1000001", SinglePhaseACFields { 220000000, 1500000000, 330000, 0, 0, 12345, 5003 })));
    const QList<CardDrawnLine> lines = c->drawnLines();
    const auto energy = std::find_if(
        lines.begin(), lines.end(), [](const CardDrawnLine& l) { return l.text.contains("kWh"); });
    ASSERT_NE(energy, lines.end());
    const QImage img = c->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const QColor ground = img.pixelColor(int((c->width() - 3) * dpr), int(energy->rect.center().y() * dpr));
    // The columns that hold ink, in the line's height, across the card.
    QList<int> inked;
    for (int x = 0; x < int(c->width() * dpr); ++x)
        for (int y = int(energy->rect.top() * dpr); y <= int(energy->rect.bottom() * dpr); ++y)
            if (std::abs(img.pixelColor(x, y).lightness() - ground.lightness()) > 50) {
                inked << x;
                break;
            }
    ASSERT_FALSE(inked.isEmpty());
    int widest = 0;
    for (int i = 1; i < inked.size(); ++i)
        widest = std::max(widest, inked[i] - inked[i - 1] - 1);
    EXPECT_NEAR(widest / dpr, 20, 2.5);
    // The line's inner end: the band's inset and the cell's own.
    const int innerRight = 12 + 4;
    EXPECT_NEAR((c->width() * dpr - 1 - inked.last()) / dpr, innerRight + 10, 2.5);
}

TEST_F(MobileCard, BubblesStayFiveSecondsFromTheLastTap)
{
    DeviceCardMobile* c = card(dcOver(true));
    ASSERT_TRUE(c->chipVisible());
    EXPECT_EQ(visibleBubbles(), 0);

    c->_toggleExceedHint(true);
    ASSERT_TRUE(c->hintsShown());
    ASSERT_EQ(c->bubbles().size(), 1);
    EXPECT_EQ(c->bubbles()[0]->text(), "Above upper limit 12.00V");
    EXPECT_EQ(c->bubbles()[0]->property("anchor").toString(), "电压");
    now = 4999;
    c->hintClockTick();
    EXPECT_TRUE(c->hintsShown());
    now = 5000;
    c->hintClockTick();
    EXPECT_FALSE(c->hintsShown());
    EXPECT_EQ(visibleBubbles(), 0);

    // Taps 3 s apart: 8 s from the first.
    now = 10000;
    c->_toggleExceedHint(true);
    now = 13000;
    c->_toggleExceedHint(true);
    now = 17999;
    c->hintClockTick();
    EXPECT_TRUE(c->hintsShown());
    now = 18000;
    c->hintClockTick();
    EXPECT_FALSE(c->hintsShown());

    // An empty list: nothing to show.
    DeviceCardMobile* quiet = card(dcOver(false));
    quiet->_toggleExceedHint(!quiet->exceedInfos().isEmpty());
    EXPECT_FALSE(quiet->hintsShown());
}

TEST_F(MobileCard, BubblesFollowTheListAndGoWithTheCard)
{
    DeviceCardMobile* c = card(dcOver(true));
    c->_toggleExceedHint(true);
    ASSERT_EQ(visibleBubbles(), 1);
    // The value falls back within its limit: chip and bubble go at once …
    rx->setValue(dcOver(false));
    c->rebuildNow();
    EXPECT_FALSE(c->chipVisible());
    EXPECT_EQ(visibleBubbles(), 0);
    // … and come back while the 5 s last.
    now = 2000;
    rx->setValue(dcOver(true));
    c->rebuildNow();
    EXPECT_TRUE(c->chipVisible());
    EXPECT_EQ(visibleBubbles(), 1);
    // The card goes: so do its bubbles and its timer.
    cards.clear();
    EXPECT_EQ(visibleBubbles(), 0);
}

TEST_F(MobileCard, BatteryCellAndA9BubblesStackAboveTheChip)
{
    BatteryVoltageFields pack;
    pack.cellCount = 8;
    pack.cellVoltageRaw = QList<qint64> { 3300, 3300, 3700, 3300, 3300, 3300, 3800, 3300 };
    const auto d8
        = withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)),
            { channel("单串电压", 1, 3500000) });
    DeviceCardMobile* c = card(d8);
    c->_toggleExceedHint(true);
    const auto bubbles = c->bubbles();
    ASSERT_EQ(bubbles.size(), 2); // none over a value cell
    EXPECT_EQ(bubbles[0]->text(), "Cell 3: 3.7V above upper limit 3.5V");
    EXPECT_EQ(bubbles[1]->text(), "Cell 7: 3.8V above upper limit 3.5V");
    // The first is lowest, over the chip, the next 28 above it.
    const int chipTop = c->chip()->mapTo(host.get(), QPoint(0, 0)).y();
    EXPECT_LT(bubbles[0]->geometry().bottom(), chipTop);
    EXPECT_EQ(bubbles[0]->geometry().bottom() - bubbles[1]->geometry().bottom(), 28);
    for (SpeechBubble* b : bubbles) {
        // White medium text at 11 on the amber, over a shadow of black at 80 %.
        EXPECT_EQ(b->color().rgba(), 0xFFFFA000u);
        EXPECT_EQ(b->textColor().rgba(), 0xFFFFFFFFu);
        EXPECT_EQ(b->shadowColor().rgba(), 0xCC000000u);
        EXPECT_EQ(b->font().pixelSize(), 11);
        EXPECT_EQ(b->font().weight(), QFont::Medium);
    }

    ThreePhaseACFields three;
    three.acnc = 5000;
    const auto a9
        = withLimits(device("A9A1000001", true, reading<ThreePhaseACMeasurement>("A9A1000001", three)),
            { channel("零线电流", 3, 1000000000) });
    DeviceCardMobile* extra = card(a9);
    extra->_toggleExceedHint(true);
    ASSERT_EQ(extra->bubbles().size(), 1);
    EXPECT_EQ(extra->bubbles()[0]->text(), "零线电流 above upper limit 1A");
}

// Each bubble stands with its pointer's tip 4 above the top centre of what it
// names (a value, or the chip for the stacked ones, 28 apart), padded 8 round
// its text, at most 120 (200 stacked) wide, and is drawn where it stands even
// past its card, over the card above it, in both themes.
TEST_F(MobileCard, BubblesStandOverWhatTheyNameAndReachPastTheirCard)
{
    BatteryVoltageFields pack;
    pack.cellCount = 8;
    pack.cellVoltageRaw = QList<qint64>(8, 3700);
    pack.totalVoltageRaw = 5280;
    const auto d8
        = withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)),
            { channel("单串电压", 1, 3500000), channel("总电压", 1, 50000000) });
    struct Case {
        DeviceModel device;
        int values; // bubbles over a value
        int stacked; // bubbles over the chip
    };
    const Case cases[] = {
        { dcOver(true), 1, 0 },
        { d8, 1, 8 },
    };
    for (const bool dark : { false, true })
        for (const auto& k : cases) {
            const std::string name = k.device.deviceId.toStdString() + (dark ? " dark" : " light");
            AppTheme::setCurrentDark(dark);
            cards.clear();
            DeviceCardMobile* c = card(k.device);
            c->_toggleExceedHint(true);
            const QList<SpeechBubble*> shown = c->bubbles();
            // The card above is made after the bubbles stand, as a list
            // makes the cards that scroll into view.
            DeviceCardMobile* above = card(device("D3A1000001", true));
            above->setGeometry(10, 300 - DeviceCardMobile::kHeight - 8, 355, DeviceCardMobile::kHeight);
            QCoreApplication::processEvents();
            ASSERT_EQ(shown.size(), k.values + k.stacked) << name;
            const QImage picture = host->grab().toImage();
            int stacked = 0;
            for (SpeechBubble* b : shown) {
                const std::string what = name + " " + b->text().toStdString();
                const QString anchor = b->property("anchor").toString();
                const bool onChip = anchor.isEmpty();
                const QRect target = onChip ? c->chip()->geometry() : c->anchorRect(anchor);
                ASSERT_FALSE(target.isEmpty()) << what;
                const QPoint top = c->mapTo(host.get(), QPoint(target.center().x(), target.top()));
                const QRect painted = b->paintedRect(); // body, pointer and its shadow 2 below
                const QRect body = painted.adjusted(0, 0, 0, -2 - SpeechBubble::kPointerHeight);
                // The pointer's tip, centred over its target.
                EXPECT_EQ(painted.bottom() - 2, top.y() - 4 - (onChip ? 28 * stacked : 0) - 1) << what;
                // Centred over it, unless that would take it past the screen's
                // side: it then stands at that side, wholly on the screen.
                EXPECT_GE(b->x(), 0) << what;
                EXPECT_LE(b->geometry().right(), host->width() - 1) << what;
                if (b->x() > 0 && b->geometry().right() < host->width() - 1)
                    EXPECT_LE(std::abs(body.center().x() - top.x()), 1) << what;
                EXPECT_LE(body.width(), onChip ? 200 : 120) << what;
                // 8 round the text.
                const QFontMetrics fm(b->font());
                const QRect text = fm.boundingRect(
                    QRect(0, 0, body.width() - 16, 1000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
                EXPECT_EQ(body.height(), text.height() + 16) << what;
                EXPECT_LE(text.width() + 16, body.width()) << what;
                // The amber is drawn where the bubble stands, also past the card.
                const QPoint inside(body.left() + 3, body.center().y());
                EXPECT_EQ(picture.pixel(inside), 0xFFFFA000u) << what;
                // Its pointer, 6 high at the middle of the bottom edge; its
                // corners rounded (where no other bubble of the stack lies).
                const int middle = body.center().x();
                if (!onChip) {
                    EXPECT_EQ(picture.pixel(middle, body.bottom() + 5), 0xFFFFA000u) << what;
                    EXPECT_NE(picture.pixel(middle, body.bottom() + 8), 0xFFFFA000u) << what;
                    EXPECT_NE(picture.pixel(middle - 6, body.bottom() + 4), 0xFFFFA000u) << what;
                }
                if (!onChip || b == shown.last()) {
                    EXPECT_NE(picture.pixel(body.topLeft()), 0xFFFFA000u) << what;
                    EXPECT_EQ(picture.pixel(body.topLeft() + QPoint(2, 2)), 0xFFFFA000u) << what;
                }
                EXPECT_EQ(b->textColor().rgba(), 0xFFFFFFFFu) << what;
                EXPECT_EQ(b->shadowColor().rgba(), 0xCC000000u) << what;
                stacked += onChip ? 1 : 0;
            }
            if (k.stacked > 0) {
                // The eighth cell's bubble stands over the card above.
                const QRect last = shown.last()->paintedRect();
                EXPECT_LT(last.top(), c->y()) << name;
                EXPECT_LT(last.top(), above->geometry().bottom()) << name;
                EXPECT_EQ(picture.pixel(last.left() + 3, last.top() + 6), 0xFFFFA000u) << name;
                // A further tap keeps the same bubbles: there is none to page to.
                c->_toggleExceedHint(true);
                EXPECT_EQ(c->bubbles().size(), shown.size()) << name;
            }
        }
}

TEST_F(MobileCard, HeadersDrawTheirConnectionColourAndTextsAsGivenOnBothSets)
{
    // The connection's icon in its colour, and the id in black at 87 % over
    // the band (grey 500 offline), neither lifted nor drawn opaque.
    const struct {
        bool dark;
        bool online;
        ConnectionType type;
        quint32 band, connection, text;
    } cases[] = {
        { false, true, ConnectionType::wifi, 0xFFBBDEFB, 0xFF1976D2, 0xDD000000 },
        { false, true, ConnectionType::lte4g, 0xFFC8E6C9, 0xFF388E3C, 0xDD000000 },
        { false, false, ConnectionType::wifi, 0xFFE0E0E0, 0xFF757575, 0xFF9E9E9E },
        { true, true, ConnectionType::wifi, 0xFF1565C0, 0xFF2196F3, 0xDD000000 },
        { true, true, ConnectionType::lte4g, 0xFF2E7D32, 0xFF4CAF50, 0xDD000000 },
        { true, false, ConnectionType::lte4g, 0xFF616161, 0xFF9E9E9E, 0xFF9E9E9E },
    };
    for (const auto& c : cases) {
        AppTheme::setCurrentDark(c.dark);
        DeviceModel d = device("D4A1000001", c.online);
        d.connectionType = c.type;
        const QColor band = QColor::fromRgba(c.band);
        const QColor text = composite(QColor::fromRgba(c.text), band);
        const std::string name = QStringLiteral("%1 %2 %3")
                                     .arg(c.dark ? "dark" : "light", c.online ? "online" : "offline")
                                     .arg(int(c.type))
                                     .toStdString();
        const auto expectInk = [&](const QImage& image, QRect area, const QColor& want, const char* what) {
            const QColor ink = testsupport::inkOf(image, area, band);
            EXPECT_TRUE(testsupport::alike(ink, want))
                << name << " " << what << ": " << ink.name().toStdString() << " for "
                << want.name().toStdString();
        };
        const QImage phone = card(d)->grab().toImage();
        expectInk(phone, QRect(5, 5, 30, 18), QColor::fromRgba(c.connection), "phone icon");
        expectInk(phone, QRect(50, 5, 60, 16), text, "phone id");

        DeviceCardDesktop desktop(
            std::make_shared<DeviceRx>(d), [] {}, host.get(), &coalescer);
        desktop.setGeometry(0, 0, 320, 220);
        const QImage wide = desktop.grab().toImage();
        // The desktop card asks black at 87 % as 0xDE000000.
        const QColor wideText = composite(QColor::fromRgba(c.online ? 0xDE000000 : c.text), band);
        expectInk(wide, QRect(16, 10, 22, 22), QColor::fromRgba(c.connection), "desktop icon");
        expectInk(wide, QRect(60, 8, 150, 16), wideText, "desktop id");
    }
}

} // namespace

} // namespace mobile_card_test
