// The A9's phone panel at 375 × 812 against real peers: readings through a
// Mosquitto broker from a device client, the service stand-in for the daily
// energy. The buffer's bound and the debounce on an injected clock, the card
// tabs and the energy views, the widest temperatures, the hint bubble on its
// own clock.
#include "three_phase_ac_a9_mobile_fixture.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "views/mobile/mobile_page_set.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/speech_bubble.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>

namespace three_phase_ac_a9_mobile_panel_test
{

using namespace paneltest;
using namespace three_phase_ac_a9_mobile_fixture;
using testsupport::limitChannel;
using testsupport::waitUntil;

// The route of an A9 opens this page; it asks the parameters and 0x0F06,
// both empty, and the service for today's and yesterday's energy, the
// reactive counters too.
TEST_F(A9MobilePanel, TheRouteOpensThePageWhichQueriesTheDeviceAndReadsBothDaysEnergies)
{
    startPeers();
    EXPECT_EQ(MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("A9"))->pageClass,
        QStringLiteral("ThreePhaseACA9CollectPanelMobilePage"));
    auto page = open(a9Device());
    ASSERT_TRUE(waitUntil([&] { return peers.commandsTo(kA9).size() >= 2; }));
    const QList<testsupport::LivePeers::Command> sent = peers.commandsTo(kA9);
    EXPECT_EQ(sent[0].code, 0x0F03);
    EXPECT_TRUE(sent[0].payload.isEmpty());
    EXPECT_EQ(sent[1].code, 0x0F06);
    EXPECT_TRUE(sent[1].payload.isEmpty());
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.dailyEnergy().yesterday.has_value(); }));
    ASSERT_EQ(core.dailyEnergy().today->size(), 8);
    ASSERT_EQ(core.dailyEnergy().yesterday->size(), 8);
    // The active counters as the desktop reads them.
    EXPECT_NEAR(core.dailyEnergy().today->at(0), 11.53, 1e-9);
    EXPECT_NEAR(core.dailyEnergy().yesterday->at(1), 10.05, 1e-9);
}

// 1,001 frames through the broker: the oldest goes, nothing is redrawn
// during the burst, each reading moves the one pending redraw 100 ms on,
// and the one redraw after it shows the newest.
TEST_F(A9MobilePanel, TheThousandAndFirstReadingDropsTheOldestAndTheRedrawWaitsForAPause)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
    for (int i = 0; i < 1001; ++i)
        ASSERT_TRUE(peers.deliverToService(kA9, 0x0F05, a9Payload(fields(2000 + i))));
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.receivedCount() == 1001; }, std::chrono::seconds(20)));
    EXPECT_EQ(core.measurements().size(), 1000u);
    EXPECT_EQ(
        static_cast<const ThreePhaseACMeasurement&>(*core.measurements().front().measurement).acav, 2001);
    EXPECT_EQ(redrawn.size(), 0);
    EXPECT_EQ(clock->arms, 1001);
    EXPECT_EQ(clock->delay, 100);
    EXPECT_TRUE(clock->armed());
    clock->fire();
    EXPECT_EQ(redrawn.size(), 1);
    EXPECT_EQ(cards(*page)->card(0, 0)->valueText(), "300.0");
}

// The tabs show their cards; the energy header's tap cycles the counters,
// yesterday and today, and a fourth tap the counters again.
TEST_F(A9MobilePanel, TheTabsShowTheirCardsAndTheEnergyHeaderCyclesItsViews)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    const QList<QAbstractButton*> tabs = c->tabButtons();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0]->text(), "Basic");
    EXPECT_TRUE(tabs[0]->isChecked());
    EXPECT_EQ(c->rowCount(), 5);
    EXPECT_EQ(c->card(0, 0)->valueText(), "230.0");
    EXPECT_EQ(c->card(0, 0)->badgeText(), "A");
    EXPECT_EQ(c->card(3, 0)->barTexts(), QStringList({ "50.00 Hz" }));
    EXPECT_EQ(c->card(3, 1)->valueText(), "12.35");
    EXPECT_EQ(c->card(3, 1)->badgeText(), "N");
    EXPECT_EQ(c->card(4, 0)->lineTexts(), QStringList({ "45.5 ℃", "Not connected", "25.1 ℃" }));
    tap(tabs[1]);
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_EQ(c->card(1, 0)->barTexts(), QStringList({ "345.0 W", "10.00 Var", "0.990" }));
    tap(tabs[2]);
    struct View {
        QString title;
        QString phaseA;
    };
    const QList<View> views { { "Active Energy", "123.5 kWh" }, { "Yesterday Active", "10.1 kWh" },
        { "Today Active", "3.9 kWh" }, { "Active Energy", "123.5 kWh" } };
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.dailyEnergy().yesterday.has_value(); }));
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (i > 0)
            tap(c->card(0, 0)->cycleButton());
        EXPECT_EQ(c->card(0, 0)->barTexts().value(0), views[i].title) << i;
        EXPECT_EQ(c->card(1, 0)->barTexts().value(0), views[i].phaseA) << i;
    }
    tap(tabs[0]);
    EXPECT_EQ(c->rowCount(), 5);
    EXPECT_EQ(c->card(1, 1)->valueText(), "1.600");
}

// The A9's widest temperatures (−25.3 ℃, no sensor, 100.0 ℃) on every tab:
// the page stays as wide as the phone and every control shown ends inside it.
TEST_F(A9MobilePanel, TheWidestTemperaturesKeepThePageInsideThePhone)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    ThreePhaseACFields f = fields();
    f.acwda = -253, f.acwdb = std::nullopt, f.acwdc = 1000;
    take(*page, f, clock);
    MobilePanelCards* c = cards(*page);
    EXPECT_EQ(c->card(4, 0)->lineTexts(), QStringList({ "-25.3 ℃", "Not connected", "100.0 ℃" }));
    for (QAbstractButton* tab : c->tabButtons()) {
        SCOPED_TRACE(tab->text().toStdString());
        tap(tab);
        QApplication::processEvents();
        EXPECT_LE(page->minimumSizeHint().width(), 375);
        EXPECT_EQ(page->width(), 375);
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("mobilePanelScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width())
            << "the page's column is cut at its right";
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page.get()) || w->isWindow())
                continue;
            const int right = w->mapTo(page.get(), QPoint(w->width(), 0)).x();
            EXPECT_LE(right, 375) << w->metaObject()->className() << " " << w->objectName().toStdString();
            // A text cut short by its room is a text the user cannot read.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()
                && !label->text().isEmpty() && !label->text().contains(QLatin1Char('<')))
                EXPECT_LE(label->fontMetrics().size(0, label->text()).width(), label->contentsRect().width())
                    << label->text().toStdString() << " " << label->objectName().toStdString();
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
}

// Each hint of the electrical tab (the neutral current, a phase's
// temperature) covers no text of the page (a value, a limit, a line, the
// status band's) where a place next to its row is clear, and stays inside the
// window. Where none is (the cards stand too close), it keeps its own place,
// its tip 4 px over the row's top centre, rather than stand far from the row.
TEST_F(A9MobilePanel, AHintCoversNoValueOfTheCards)
{
    startPeers();
    auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0),
        limitChannel("A相温度", true, 40'000, false, 0), limitChannel("C相温度", false, 0, true, 30'000),
        limitChannel("C相电流", true, 1'000'000'000, true, 500'000'000) }));
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    QCoreApplication::processEvents();
    const auto covered = [&](const QRect& bubble) {
        QStringList out;
        for (QLabel* l : page->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(page.get()) || l->text().isEmpty()
                || qobject_cast<SpeechBubble*>(l->parent()))
                continue;
            if (QRect(l->mapTo(page.get(), QPoint(0, 0)), l->size()).intersects(bubble))
                out << l->text();
        }
        return out;
    };
    struct Case {
        const char* what;
        int row;
        int line; // -1: the card itself
    };
    for (const Case& k : { Case { "neutral", 3, -1 }, Case { "phase A", 4, 0 }, Case { "phase C", 4, 2 } }) {
        SCOPED_TRACE(k.what);
        MobilePanelCard* card = c->card(k.row, k.row == 3 ? 1 : 0);
        if (k.line < 0)
            tap(card);
        else
            tap(card, card->lineWidget(k.line)->geometry().center());
        ASSERT_NE(c->hint(), nullptr);
        const QRect painted = c->hint()->paintedRect();
        QWidget* row = k.line < 0 ? static_cast<QWidget*>(card) : card->lineWidget(k.line);
        const QRect named(row->mapTo(page.get(), QPoint(0, 0)), row->size());
        const bool ownPlace = std::abs(painted.center().x() - named.center().x()) <= 1
            && painted.bottom() <= named.top() && painted.bottom() >= named.top() - 8;
        EXPECT_TRUE(covered(painted).isEmpty() || ownPlace) << covered(painted).join(" | ").toStdString();
        EXPECT_TRUE(page->rect().contains(painted));
        c->hideHint();
    }
}

// In both themes each hint stands next to the row it names, just above or
// just under it with its tip on the row, and never over the button panel's
// bar below the cards.
TEST_F(A9MobilePanel, AHintStandsNextToItsRowInBothThemes)
{
    startPeers();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0),
            limitChannel("A相温度", true, 40'000, false, 0),
            limitChannel("C相温度", false, 0, true, 30'000) }));
        StepClock* clock = stepRedraws(*page);
        take(*page, fields(), clock);
        MobilePanelCards* c = cards(*page);
        QCoreApplication::processEvents();
        QWidget* hideBar = page->findChild<QWidget*>(QStringLiteral("hideButtonPanel"));
        ASSERT_NE(hideBar, nullptr);
        const QRect bar(hideBar->mapTo(page.get(), QPoint(0, 0)), hideBar->size());
        for (const int line : { -1, 0, 2 }) {
            SCOPED_TRACE(line);
            MobilePanelCard* card = c->card(line < 0 ? 3 : 4, line < 0 ? 1 : 0);
            QWidget* row = line < 0 ? static_cast<QWidget*>(card) : card->lineWidget(line);
            tap(card, line < 0 ? QPoint() : row->geometry().center());
            ASSERT_NE(c->hint(), nullptr);
            const QRect painted = c->hint()->paintedRect();
            const QRect named(row->mapTo(page.get(), QPoint(0, 0)), row->size());
            const bool above = painted.bottom() <= named.top() && painted.bottom() >= named.top() - 8;
            const bool under = painted.top() >= named.bottom() && painted.top() <= named.bottom() + 8;
            EXPECT_TRUE(above || under) << "bubble " << painted.top() << ".." << painted.bottom() << ", row "
                                        << named.top() << ".." << named.bottom();
            EXPECT_TRUE(c->hint()->hasPointer());
            EXPECT_TRUE(painted.left() < named.center().x() && named.center().x() < painted.right());
            EXPECT_FALSE(painted.intersects(bar));
            c->hideHint();
        }
    }
    AppTheme::setCurrentDark(false);
}

// A tap on the neutral current beyond its limit shows the limit for 3 s on
// the bubble's clock, clear of the card and its value; a tap anywhere,
// a second hint or a new tab closes it; a value within its limits has none.
TEST_F(A9MobilePanel, TheHintBubbleStandsClearOfItsValueAndClosesAfterThreeSecondsOrATap)
{
    startPeers();
    auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0),
        limitChannel("A相温度", true, 40'000, false, 0) }));
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    auto owner = std::make_unique<StepClock>();
    StepClock* hintClock = owner.get();
    c->setHintClock(std::move(owner));

    MobilePanelCard* neutral = c->card(3, 1);
    tap(neutral);
    SpeechBubble* bubble = c->hint();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->text(), "Above upper limit 10.00A");
    EXPECT_TRUE(hintClock->armed());
    EXPECT_EQ(hintClock->delay, MobilePanelCards::kHintMs);
    EXPECT_EQ(MobilePanelCards::kHintMs, 3000);
    // Clear of the card it names (and of every value: the case below),
    // inside the window.
    const QRect painted = bubble->paintedRect();
    const QRect card(neutral->mapTo(page.get(), QPoint(0, 0)), neutral->size());
    EXPECT_FALSE(painted.intersects(card)) << painted.bottom() << " " << card.top();
    EXPECT_TRUE(page->rect().contains(painted));
    hintClock->fire();
    EXPECT_EQ(c->hint(), nullptr);

    // A tap anywhere closes it, taking the tap.
    tap(neutral);
    ASSERT_NE(c->hint(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* layer = page->findChild<QWidget*>(QStringLiteral("hintLayer"));
    ASSERT_NE(layer, nullptr);
    tap(layer, QPoint(10, 700));
    EXPECT_EQ(c->hint(), nullptr);
    EXPECT_FALSE(hintClock->armed());

    // The temperature item opens its own; it replaces the first.
    tap(neutral);
    QWidget* item = c->card(4, 0)->lineWidget(0);
    ASSERT_NE(item, nullptr);
    const QPoint inCard = item->geometry().center();
    c->hideHint();
    tap(c->card(4, 0), inCard);
    ASSERT_NE(c->hint(), nullptr);
    EXPECT_EQ(c->hint()->text(), "Above upper limit 40.0℃");
    EXPECT_EQ(c->card(4, 0)->lineTexts().value(0), "↑ 45.5 ℃");
    tap(c->tabButtons()[1]);
    EXPECT_EQ(c->hint(), nullptr);

    // Within the limits: no hint. The phase C item has none either.
    tap(c->tabButtons()[0]);
    // The tab's new cards shown and laid out, as before any finger reaches them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tap(c->card(4, 0), c->card(4, 0)->lineWidget(2)->geometry().center());
    EXPECT_EQ(c->hint(), nullptr);

    // Closed, and the page closed before the closed bubble is deleted:
    // nothing reaches the gone hint.
    tap(c->card(3, 1));
    ASSERT_NE(c->hint(), nullptr);
    QPointer<SpeechBubble> closed = c->hint();
    c->hideHint();
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

} // namespace three_phase_ac_a9_mobile_panel_test

namespace three_phase_ac_a9_mobile_panel_test
{

// The electrical tab as drawn at 375 × 812 (one unit a pixel), in both
// themes: the switch 30 high, its chosen segment light blue under white, the
// phase cards 100 high, the frequency, neutral and temperature cards 36, the
// rows 12 apart and a row's two cards 12 apart; the neutral current past
// its limit yellow, its value and unit bold; the hint an amber bubble at
// most 130 wide with its message in white.
TEST_F(A9MobilePanel, TheElectricalTabKeepsItsSizesAndColoursInBothThemes)
{
    startPeers();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0) }));
        StepClock* clock = stepRedraws(*page);
        take(*page, fields(), clock);
        QCoreApplication::processEvents();
        MobilePanelCards* c = cards(*page);
        const auto box = [&](QWidget* w) { return QRect(w->mapTo(page.get(), QPoint(0, 0)), w->size()); };
        const QList<QAbstractButton*> tabs = c->tabButtons();
        ASSERT_EQ(tabs.size(), 3);
        const QImage shot = page->grab().toImage();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(box(tabs[i]).height(), 30);
            EXPECT_EQ(box(tabs[i]).top(), box(tabs[0]).top());
        }
        // The chosen segment's ground, read off the page, away from its text.
        const QRect chosen = box(tabs[0]);
        EXPECT_EQ(shot.pixelColor(chosen.left() + 2, chosen.top() + 2).name(), "#42a5f5");
        ASSERT_EQ(c->rowCount(), 5);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            MobilePanelCard* first = c->card(row, 0);
            EXPECT_EQ(box(first).height(), row < 3 ? 100 : 36);
            if (row > 0)
                EXPECT_EQ(box(first).top() - box(c->card(row - 1, 0)).bottom() - 1, 12);
            if (row < 4) {
                MobilePanelCard* second = c->card(row, 1);
                ASSERT_NE(second, nullptr);
                EXPECT_EQ(box(second).top(), box(first).top());
                EXPECT_EQ(box(second).height(), box(first).height());
                EXPECT_EQ(box(second).left() - box(first).right() - 1, 12);
            }
        }
        // The neutral current over its limit: the arrow, its label and its
        // value all in the alarm yellow.
        QLabel* neutralLabel = nullptr;
        for (QLabel* l : c->card(3, 1)->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QStringLiteral("↑ ") + tr_("current"))
                neutralLabel = l;
        ASSERT_NE(neutralLabel, nullptr);
        EXPECT_EQ(neutralLabel->palette().color(QPalette::WindowText).name(), "#ffeb3b");
        // Its value and unit one bold text: "12.35 A" (12.345 A).
        for (const QString& part : { QStringLiteral("12.35"), QStringLiteral("A") }) {
            SCOPED_TRACE(part.toStdString());
            QLabel* found = nullptr;
            for (QLabel* l : c->card(3, 1)->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == part)
                    found = l;
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(found->font().bold());
            EXPECT_EQ(found->palette().color(QPalette::WindowText).name(), "#ffeb3b");
        }
        tap(c->card(3, 1));
        SpeechBubble* bubble = c->hint();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->color().name(QColor::HexArgb), "#ffffa000");
        EXPECT_EQ(bubble->textColor(), QColor(Qt::white));
        EXPECT_GE(bubble->shadowColor().alpha(), 200) << "a dark shadow";
        EXPECT_EQ(bubble->font().pixelSize(), 11);
        EXPECT_EQ(bubble->font().weight(), QFont::Medium);
        EXPECT_LE(bubble->paintedRect().width(), 130 + 1);
        c->hideHint();
    }
    AppTheme::setCurrentDark(false);
}

// Before the first reading, in both themes: the phase, frequency and neutral
// placeholders write their labels and "No data" in white, as the cards' other
// texts, never in the page's background colour (near black in the dark theme).
TEST_F(A9MobilePanel, ThePlaceholdersWriteInWhiteInBothThemes)
{
    startPeers();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto page = open(a9Device());
        QApplication::processEvents();
        MobilePanelCards* c = cards(*page);
        ASSERT_EQ(c->rowCount(), 5);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col) {
                SCOPED_TRACE(row * 10 + col);
                MobilePanelCard* card = c->card(row, col);
                ASSERT_NE(card, nullptr);
                int texts = 0;
                for (QLabel* l : card->findChildren<QLabel*>()) {
                    if (!l->isVisible() || l->text().isEmpty())
                        continue;
                    ++texts;
                    EXPECT_EQ(l->palette().color(QPalette::WindowText).name(QColor::HexArgb), "#ffffffff")
                        << l->text().toStdString();
                }
                EXPECT_EQ(texts, 2) << "the label and no data";
            }
    }
    AppTheme::setCurrentDark(false);
}

// The temperature card's phase letters, without a reading and with one, in
// both themes: each letter bold in its phase's colour (red, amber, blue) on
// the card's face, no ground of the phase's colour behind it.
TEST_F(A9MobilePanel, TheTemperatureCardsLettersStandInTheirPhasesColours)
{
    startPeers();
    const quint32 phases[3] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto page = open(a9Device());
        StepClock* clock = stepRedraws(*page);
        for (const bool reading : { false, true }) {
            SCOPED_TRACE(reading ? "a reading" : "no reading");
            if (reading)
                take(*page, fields(), clock);
            QApplication::processEvents();
            MobilePanelCard* card = cards(*page)->card(4, 0);
            ASSERT_NE(card, nullptr);
            const QImage shot = card->grab().toImage();
            for (int p = 0; p < 3; ++p) {
                const QString letter = QString(QChar(u'A' + p));
                SCOPED_TRACE(letter.toStdString());
                QLabel* found = nullptr;
                for (QLabel* l : card->findChildren<QLabel*>())
                    if (l->isVisible() && l->text() == letter)
                        found = l;
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(
                    found->palette().color(QPalette::WindowText).rgb(), QColor::fromRgba(phases[p]).rgb());
                EXPECT_TRUE(found->font().bold());
                const QColor corner = shot.pixelColor(found->mapTo(card, QPoint(1, 1)));
                const QColor phase = QColor::fromRgba(phases[p]);
                EXPECT_GT(std::abs(corner.red() - phase.red()) + std::abs(corner.green() - phase.green())
                        + std::abs(corner.blue() - phase.blue()),
                    120)
                    << "no ground of the phase's colour: " << corner.name().toStdString();
            }
        }
    }
    AppTheme::setCurrentDark(false);
}

// The sampling sheet the A9 opens, in each language and theme: 250 high,
// its title naming the interval with one decimal, the typed entry 80 × 35
// after the check box and its words, "seconds" after it, and the confirm
// button across the sheet, 30 high, white on blue.
TEST_F(A9MobilePanel, TheSamplingSheetKeepsItsSizesAndTextsInEachLanguage)
{
    startPeers();
    struct Case {
        const char* locale;
        const char* title;
        const char* manual;
        const char* unit;
        const char* confirm;
    } cases[] = {
        { "en_US", "Set Acquisition Rate: 1.0 seconds", "Manual Input:", "S", "Complete Settings" },
        { "zh_CN", "设置采集速率：1.0秒", "手动输入：", "秒", "完成设置" },
        { "zh_TW", "設置採集速率：1.0秒", "手動輸入：", "秒", "完成設置" },
    };
    for (const bool dark : { false, true })
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.locale) + (dark ? " dark" : " light"));
            AppTheme::setCurrentDark(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
            auto page = open(a9Device());
            emit page->view()->samplingAsked();
            auto* sheet = page->findChild<MobileSamplingSheet*>();
            ASSERT_NE(sheet, nullptr);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(sheet->height(), 250);
            EXPECT_EQ(sheet->title()->text(), QString::fromUtf8(k.title));
            EXPECT_EQ(sheet->manualBox()->text(), QString::fromUtf8(k.manual));
            // The slider's label: the interval with one decimal, no unit.
            EXPECT_EQ(sheet->slider()->toolTip(), QStringLiteral("1.0"));
            // The rule under the title: 1 high, 5 in from each side, the
            // text colour at 30 % over the sheet's ground.
            auto* rule = sheet->findChild<QWidget*>(QStringLiteral("samplingTitleRule"));
            ASSERT_NE(rule, nullptr);
            const QRect ruleBox(rule->mapTo(sheet, QPoint(0, 0)), rule->size());
            const QRect titleBox(sheet->title()->mapTo(sheet, QPoint(0, 0)), sheet->title()->size());
            EXPECT_EQ(ruleBox.height(), 1);
            EXPECT_EQ(ruleBox.left() - titleBox.left(), 5);
            EXPECT_EQ(titleBox.right() - ruleBox.right(), 5);
            const QImage drawn = sheet->grab().toImage();
            const QColor sheetGround = drawn.pixelColor(ruleBox.center().x(), ruleBox.top() + 3);
            const QColor ink = AppThemeExtension::current().textColor;
            const QColor line = drawn.pixelColor(ruleBox.center().x(), ruleBox.top());
            const auto blend = [&](int a, int b) { return int(std::lround(0.3 * a + 0.7 * b)); };
            EXPECT_NEAR(line.red(), blend(ink.red(), sheetGround.red()), 3);
            EXPECT_NEAR(line.green(), blend(ink.green(), sheetGround.green()), 3);
            EXPECT_NEAR(line.blue(), blend(ink.blue(), sheetGround.blue()), 3);
            EXPECT_EQ(sheet->textField()->size(), QSize(80, 35));
            EXPECT_EQ(sheet->unitLabel()->text(), QString::fromUtf8(k.unit));
            QPushButton* confirm = sheet->confirmButton();
            EXPECT_EQ(confirm->text(), QString::fromUtf8(k.confirm));
            EXPECT_EQ(confirm->height(), 30);
            const QRect inSheet(confirm->mapTo(sheet, QPoint(0, 0)), confirm->size());
            EXPECT_GE(inSheet.width(), sheet->width() - 2 * 24);
            const QImage shot = confirm->grab().toImage();
            const QColor ground = shot.pixelColor(3, confirm->height() / 2);
            EXPECT_TRUE(ground.blue() > 150 && ground.blue() > ground.red() + 60)
                << ground.name().toStdString();
            sheet->close();
        }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace three_phase_ac_a9_mobile_panel_test
