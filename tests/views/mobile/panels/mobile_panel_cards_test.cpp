// The phone's family cards as the pages hand them to the frame, in a window
// 375 wide with the application's look in both themes: what they draw with
// no reading ("No data"), with limits off ("Disabled", the D7's "Close"),
// broken limits (yellow), units by size, the D7's tabs, the single-voltage
// outage row and its refresh; that they follow the core's paced redraw;
// and that nothing is cut, every number has its unit and every text reads.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/limit_channel.h"
#include "support/ui_look_check.h"
#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"
#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_collect_panel_mobile_page.h"
#include "views/mobile/panels/single_phase_ac/single_phase_ac_collect_panel_mobile_page.h"
#include "views/mobile/panels/single_voltage/single_voltage_collect_panel_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"
#include "views/mobile/panels/transmitter/d9_transmitter_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_cards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mobile_panel_cards_test
{

using namespace paneltest;
using testsupport::deviceWithLimits;
using testsupport::limitChannel;

namespace
{

// The readings built in these tests carry this fixed time, so they are the same on each run; the
// one exception is the reading sent in the outage test, which takes the current time.
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

// A phone-sized window on the page gradient holding the cards at the top.
struct PhoneWindow {
    // The window is a plain member that becomes the parent of the cards, so they are destroyed
    // with it. The tests declare the core before the PhoneWindow, which means the cards go first
    // and do not outlive the core they draw from.
    QWidget window;
    // Null when the widget handed in is not a MobilePanelCards, so the loops over families assert
    // it before the first use.
    MobilePanelCards* cards = nullptr;

    // Takes ownership of a widget that was made without a parent. The theme colours are read here,
    // once, so the look under test must already be in force; the fixture's member sees to that
    // before a test body runs.
    explicit PhoneWindow(QWidget* made)
    {
        const AppThemeExtension& e = AppThemeExtension::current();
        window.setObjectName(QStringLiteral("phone"));
        // The selector names the window's object name. A bare background rule would be inherited
        // by the child widgets as well, and the cards' translucent faces would then no longer lie
        // over one gradient.
        window.setStyleSheet(
            QStringLiteral("QWidget#phone { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                           " stop:0 %1, stop:1 %2); }")
                .arg(e.gradientStartColor.name(), e.gradientEndColor.name()));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        made->setParent(&window);
        column->addWidget(made);
        // The stretch takes up the rest of the 812 pixels. Without it the column would offer that
        // height to the cards, and the row heights and gaps measured below would no longer be
        // their own.
        column->addStretch(1);
        cards = qobject_cast<MobilePanelCards*>(made);
        window.resize(375, 812);
        window.show();
        // A fatal assertion cannot be used in a constructor because it returns from the function,
        // so a window that does not show is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
};

// Each shown label of the cards at least as wide as its text needs.
QStringList cutTexts(const QWidget* cards)
{
    // The texts themselves are returned rather than a count or a flag, so that comparing the
    // result with an empty list prints what was cut.
    QStringList out;
    // Hidden and empty labels are passed over, since a card keeps labels that its present content
    // does not use. isVisibleTo asks about the label within the cards and does not depend on the
    // window being on screen.
    for (const QLabel* l : cards->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(cards) || l->text().isEmpty())
            continue;
        // A wrapping label can always be made narrower, so its width proves nothing: it is cut
        // when its height is less than the text needs at that width. A label on one line is cut
        // when it is narrower than its minimum size hint.
        const bool fits = l->wordWrap() ? l->height() >= l->heightForWidth(l->width())
                                        : l->width() >= l->minimumSizeHint().width();
        if (!fits)
            out << l->text();
    }
    return out;
}

// The card area's colours are the ones the phone's pages fix (white and
// white at 80 % on white at 20 % over the gradient, yellow past a limit,
// the placeholders in the page's background colour, the light blue tab):
// kept as they are although several read under the contrast. Every other
// problem stays.
QStringList withoutCardColours(QStringList problems)
{
    // Both parts must match: the path places the problem inside the cards and " reads " marks it
    // as one of contrast. A problem of another sort in the cards, or a contrast problem outside
    // them, is still reported.
    problems.removeIf([](const QString& p) {
        return p.contains(QLatin1String("mobilePanelCards/")) && p.contains(QLatin1String(" reads "));
    });
    return problems;
}

// The parameter is the theme, true for dark. Google Test sets it before it constructs the fixture,
// which is why a member initialiser can already use it.
class MobilePanelCardsTest : public OfflinePanelTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Declared as a member so that the look is in place for the whole test body, where PhoneWindow
    // and the expected colours are read from the current theme. The base class is constructed
    // before it and destroyed after it.
    testsupport::ThemedLook look { GetParam() };
};

}

// Runs each family's cards through the same checks: no cut text, no problem from LookCheck apart
// from the card colours, no card past the right edge, and a unit beside each number.
TEST_P(MobilePanelCardsTest, EveryFamilysCardsFitReadAndCarryTheirUnits)
{
    using Factory = QWidget* (*)(MeasuringPanelBase&, QWidget*);
    // The family is held by reference, so a case refers to the object coreFamily returned and does
    // not copy it. A tab of 0 means the cards are checked as they first open.
    struct Case {
        const char* what;
        const PanelCoreFamily& family;
        DeviceModel device;
        Factory make;
        int tab = 0;
    };
    // The voltage limit is 11'000'000, shown as 11.00 V, with the lower limit off. The DC
    // reading's 123'456'000 is 123.456 V on the same scale, so this case also lays out a card past
    // its limit.
    const QList<ExceedLimitChannel> dcLimits { limitChannel("电压", true, 11'000'000, false, 0) };
    const MeasurementPtr dc
        = dcReading(QStringLiteral("D4A0000001"), 123'456'000, 50'000'000, 2'000'000'000, kAt);
    // Large and negative values make the texts long. Currents count in thousandths of an ampere,
    // so -1'500'000 is -1.5 kA, and powers in hundredths of a watt, so 15'000'000 is 150 kW while
    // 95'000 is 950 W and stays below a kilowatt.
    const MeasurementPtr d7 = std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kAt,
        MultiChannelDCFields { .dcv1Value = -123'400,
            .dci1Value = -1'500'000,
            .dcp1Value = 15'000'000,
            .dce1ForwardValue = 123'456'789,
            .dcv2Value = 3'000,
            .dci2Value = 2'000'000,
            .dcp2Value = 95'000 });
    const MeasurementPtr d9 = std::make_shared<TransmitterMeasurement>(QStringLiteral("D9A0000001"), kAt,
        TransmitterFields { .channel = 1,
            .measuredValue = 12'500,
            .convertedRawValue = 375,
            .decimals = 2,
            .unit = QStringLiteral("bar") });
    const MeasurementPtr sv = std::make_shared<SingleVoltageMeasurement>(
        QStringLiteral("D3A0000001"), kAt, SingleVoltageFields { 750 });
    // The A6's small cards with a frequency beside the power factor.
    const MeasurementPtr a6 = std::make_shared<SinglePhaseACMeasurement>(QStringLiteral("A6A0000001"), kAt,
        SinglePhaseACFields { .acvValue = 230'100'000,
            .accValue = 1'500'000'000,
            .acsValue = 403'800,
            .accosValue = 950,
            .freqValue = 5003 });
    // The D7 stands here once for each of its tabs, because only the chosen tab's cards exist to
    // be measured. The cases without a reading lay out the placeholder texts in the same grid.
    const QList<Case> cases {
        { "DC, three cards and power", DCCollect::coreFamily(), deviceWithLimits("D4A0000001", dc, dcLimits),
            &DCCollectPanelMobilePage::makeMobileCards },
        { "DC, no reading", DCCollect::coreFamily(), deviceWithLimits("D4A0000001", {}, dcLimits),
            &DCCollectPanelMobilePage::makeMobileCards },
        { "D7, electrical", MultiChannelDCCollect::coreFamily(), deviceWithLimits("D7A0000001", d7),
            &MultiChannelDCCollectPanelMobilePage::makeMobileCards },
        { "D7, power", MultiChannelDCCollect::coreFamily(), deviceWithLimits("D7A0000001", d7),
            &MultiChannelDCCollectPanelMobilePage::makeMobileCards, 1 },
        { "D7, energy", MultiChannelDCCollect::coreFamily(), deviceWithLimits("D7A0000001", d7),
            &MultiChannelDCCollectPanelMobilePage::makeMobileCards, 2 },
        { "D7, no reading", MultiChannelDCCollect::coreFamily(), deviceWithLimits("D7A0000001", {}),
            &MultiChannelDCCollectPanelMobilePage::makeMobileCards },
        { "D9", D9Transmitter::coreFamily(), deviceWithLimits("D9A0000001", d9),
            &D9TransmitterPanelMobilePage::makeMobileCards },
        { "D3", SingleVoltageCollect::coreFamily("D3"), deviceWithLimits("D3A0000001", sv),
            &SingleVoltageCollectPanelMobilePage::makeMobileCards },
        { "A3, no reading", SingleVoltageCollect::coreFamily("A3"), deviceWithLimits("A3A0000001", {}),
            &SingleVoltageCollectPanelMobilePage::makeMobileCards },
        { "A6 with a frequency", SinglePhaseACCollect::coreFamily(), deviceWithLimits("A6A0000001", a6),
            &SinglePhaseACCollectPanelMobilePage::makeMobileCards },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasuringPanelBase core(c.family, c.device, PanelPlatform::Mobile);
        PhoneWindow phone(c.make(core, nullptr));
        ASSERT_TRUE(phone.cards);
        // Clicking the real button takes the same path as a finger on the phone. The test for a
        // tab other than 0 also keeps families without tabs away from at(), which must not be
        // called on an empty list.
        if (c.tab)
            phone.cards->tabButtons().at(c.tab)->click();
        // The cards of a newly chosen tab get their geometry when the pending layout events run;
        // measured before that, widths and heights would be stale.
        QCoreApplication::processEvents();
        EXPECT_EQ(phone.cards->tab(), c.tab);
        // A folder in CORVANE_CARD_GRABS gets a grab of each case to look at.
        if (const QString grabs = qEnvironmentVariable("CORVANE_CARD_GRABS"); !grabs.isEmpty()) {
            const QString name = QStringLiteral("%1/mobile_cards_%2_%3.png")
                                     .arg(grabs, QString::fromLatin1(c.what), GetParam() ? "dark" : "light");
            // The grab is cropped to the height of the cards, leaving out the empty gradient under
            // them.
            phone.window.grab(QRect(0, 0, 375, phone.cards->height())).save(QString(name).replace(' ', '_'));
        }
        EXPECT_EQ(cutTexts(phone.cards), QStringList());
        // The whole window is checked, not just the cards, so that the texts are judged against
        // the gradient they really stand on.
        testsupport::LookCheck check;
        const QStringList problems = withoutCardColours(check.problems(&phone.window));
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        for (int r = 0; r < phone.cards->rowCount(); ++r)
            for (int col = 0; col < phone.cards->columnCount(r); ++col) {
                const MobilePanelCard* card = phone.cards->card(r, col);
                // right() is the last column inside the card, that is x plus width minus 1.
                EXPECT_LE(card->geometry().right(), phone.cards->width());
                // A value card may show "--" in place of a number, and that needs no unit. Empty
                // cards and the other kinds are left out because they have no single value with a
                // unit beside it.
                if (card->cell().kind == PanelCardCell::Kind::Value && card->valueText() != "--") {
                    EXPECT_FALSE(card->unitText().isEmpty()) << card->valueText().toStdString();
                }
            }
    }
}

// The A6's small power-factor card keeps "0.95" and "50.03 Hz" whole on its
// one line in every language, its type set smaller where the captions are
// longer ("功率因数", "频率").
TEST_P(MobilePanelCardsTest, TheSmallCardsLinesStayOnOneLineInEveryLanguage)
{
    // The power factor counts in thousandths and the frequency in hundredths of a hertz, so 950 is
    // drawn as 0.95 and 5003 as 50.03 Hz.
    const MeasurementPtr a6 = std::make_shared<SinglePhaseACMeasurement>(QStringLiteral("A6A0000001"), kAt,
        SinglePhaseACFields { .acvValue = 230'100'000,
            .accValue = 1'500'000'000,
            .acsValue = 403'800,
            .accosValue = 950,
            .freqValue = 5003 });
    for (const char* language : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(language);
        // The language is set before the core and the cards are built, so the captions are made in
        // it from the start and nothing here rests on a later retranslation.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(language)));
        MeasuringPanelBase core(
            SinglePhaseACCollect::coreFamily(), deviceWithLimits("A6A0000001", a6), PanelPlatform::Mobile);
        PhoneWindow phone(SinglePhaseACCollectPanelMobilePage::makeMobileCards(core, nullptr));
        ASSERT_TRUE(phone.cards);
        QCoreApplication::processEvents();
        // The second card of the third row holds the power factor and, when the reading has one,
        // the frequency: two lines in all.
        MobilePanelCard* factor = phone.cards->card(2, 1);
        ASSERT_TRUE(factor);
        EXPECT_EQ(factor->lineTexts().size(), 2);
        for (QLabel* l : factor->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            // A text broken over two lines needs at least twice the line spacing, so a smaller
            // height proves one line. The width is then compared with the full advance of the
            // text. cutTexts alone would accept a label that had wrapped and grown to fit.
            EXPECT_LT(l->height(), 2 * l->fontMetrics().lineSpacing()) << l->text().toStdString();
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        }
        EXPECT_EQ(cutTexts(phone.cards), QStringList());
    }
    // Ends on the language whose texts the other tests compare, such as "No data" and "Outage
    // report: Unknown".
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The grid at 375 × 812 by family: rows and cards 12 apart, each row's
// height (120, small cards 30; the three-phase phase cards 100, their small
// cards 36), the value, unit, title and limit texts 25 / 18 / 16 / 12 (the
// phase cards' value 22), the tab switch 30 high with its selected segment
// light blue, the faces white at 20 % over what is under them and a
// placeholder's texts in the page's background colour (the A9's in white,
// as all its cards' texts).
TEST_P(MobilePanelCardsTest, TheGridKeepsEachFamilysSizesFacesAndTexts)
{
    using Make = std::function<QWidget*(MeasuringPanelBase&)>;
    // Turns a function that builds the card rows into a factory of the same shape as the pages'
    // own, for the A8 cases, which are built without a page. The function is captured by value
    // because the factory is stored in the case list and called long after the lambda passed in is
    // gone.
    const auto frame = [](auto build) {
        return [build](MeasuringPanelBase& core) -> QWidget* { return new MobilePanelCards(core, build); };
    };
    // One set of raw values serves the A8 and the A9 alike, so what differs between their grids
    // comes from the family and not from the reading.
    ThreePhaseACFields three;
    three.acav = 2300, three.acbv = 2310, three.accv = 2320, three.acac = 1500, three.acbc = 1600,
    three.accc = 1700, three.acpl = 5000, three.acnc = 1234, three.acwda = 455, three.acwdc = 251;
    const MeasurementPtr a8
        = std::make_shared<ThreePhaseACMeasurement>(QStringLiteral("A8A0000001"), kAt, three);
    const MeasurementPtr a9
        = std::make_shared<ThreePhaseACMeasurement>(QStringLiteral("A9A0000001"), kAt, three);
    const MeasurementPtr a6 = std::make_shared<SinglePhaseACMeasurement>(QStringLiteral("A6A0000001"), kAt,
        SinglePhaseACFields { .acvValue = 230'100'000, .accValue = 1'500'000'000, .accosValue = 970 });
    const MeasurementPtr dc
        = dcReading(QStringLiteral("D4A0000001"), 123'456'000, 50'000'000, 2'000'000'000, kAt);
    struct Case {
        const char* what;
        const PanelCoreFamily& family;
        DeviceModel device;
        Make make;
        // Expected height of each row from the top. The D7's list is empty, which skips the height
        // check for it and leaves the gaps, the tabs and the placeholders.
        QList<int> rowHeights;
        int valueSize; // the first value card's; 0: none shown
        bool tabs;
        // Set for the cases without a reading. It turns on the walk over all cards that checks the
        // ink of the placeholder texts and that no bar is drawn.
        bool placeholders;
        bool phaseBadge = false; // the first card's letter white on its phase's colour
    };
    // DC, A6, A8 and A9 come with and without a reading and expect the same row heights both
    // times: the grid must not jump when the first reading arrives.
    const QList<Case> cases {
        { "DC", DCCollect::coreFamily(), deviceWithLimits("D4A0000001", dc),
            [](MeasuringPanelBase& c) { return DCCollectPanelMobilePage::makeMobileCards(c, nullptr); },
            { 120, 120 }, 25, false, false },
        { "DC, no reading", DCCollect::coreFamily(), deviceWithLimits("D4A0000001", {}),
            [](MeasuringPanelBase& c) { return DCCollectPanelMobilePage::makeMobileCards(c, nullptr); },
            { 120, 120 }, 0, false, true },
        { "A6", SinglePhaseACCollect::coreFamily(), deviceWithLimits("A6A0000001", a6),
            [](MeasuringPanelBase& c) {
                return SinglePhaseACCollectPanelMobilePage::makeMobileCards(c, nullptr);
            },
            { 120, 120, 30 }, 25, false, false },
        { "A6, no reading", SinglePhaseACCollect::coreFamily(), deviceWithLimits("A6A0000001", {}),
            [](MeasuringPanelBase& c) {
                return SinglePhaseACCollectPanelMobilePage::makeMobileCards(c, nullptr);
            },
            { 120, 120, 30 }, 0, false, true },
        { "D7", MultiChannelDCCollect::coreFamily(), deviceWithLimits("D7A0000001", {}),
            [](MeasuringPanelBase& c) {
                return MultiChannelDCCollectPanelMobilePage::makeMobileCards(c, nullptr);
            },
            {}, 0, true, true },
        { "A8", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A8),
            deviceWithLimits("A8A0000001", a8), frame([](const MeasuringPanelBase& c, int v) {
                return ThreePhaseACCollect::mobileCards(c, v, 0);
            }),
            { 100, 100, 100, 36 }, 22, true, false, true },
        { "A8, no reading", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A8),
            deviceWithLimits("A8A0000001", {}), frame([](const MeasuringPanelBase& c, int v) {
                return ThreePhaseACCollect::mobileCards(c, v, 0);
            }),
            { 100, 100, 100, 36 }, 0, true, true },
        { "A9", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9),
            deviceWithLimits("A9A0000001", a9),
            [](MeasuringPanelBase& c) {
                return ThreePhaseACA9CollectPanelMobilePage::makeMobileCards(c, nullptr);
            },
            { 100, 100, 100, 36, 36 }, 22, true, false, true },
        { "A9, no reading", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9),
            deviceWithLimits("A9A0000001", {}),
            [](MeasuringPanelBase& c) {
                return ThreePhaseACA9CollectPanelMobilePage::makeMobileCards(c, nullptr);
            },
            { 100, 100, 100, 36, 36 }, 0, true, true },
    };
    const QColor scaffold = AppTheme::current().scaffoldBackground;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MeasuringPanelBase core(k.family, k.device, PanelPlatform::Mobile);
        PhoneWindow phone(k.make(core));
        ASSERT_TRUE(phone.cards);
        MobilePanelCards& cards = *phone.cards;
        for (qsizetype r = 0; r < k.rowHeights.size(); ++r) {
            // Fatal, since the next lines index this row; a missing row would otherwise be read
            // out of range.
            ASSERT_LT(r, cards.rowCount());
            for (int c = 0; c < cards.columnCount(int(r)); ++c)
                if (cards.card(int(r), c)->isVisible())
                    EXPECT_EQ(cards.card(int(r), c)->height(), k.rowHeights[r]) << r << "," << c;
        }
        for (int r = 0; r < cards.rowCount(); ++r) {
            // QRect::bottom() and right() name the last pixel inside the card, hence the extra 1
            // in both gaps. A card at y 0 and 120 high has its bottom at 119; the next one at y
            // 132 gives 132 - 119 - 1 = 12.
            const QRect a = cards.card(r, 0)->geometry();
            if (r + 1 < cards.rowCount())
                EXPECT_EQ(cards.card(r + 1, 0)->y() - a.bottom() - 1, 12) << r;
            if (cards.columnCount(r) == 2 && cards.card(r, 1)->isVisible())
                EXPECT_EQ(cards.card(r, 1)->x() - a.right() - 1, 12) << r;
        }
        // The face: white at 20 % over the gap beside it.
        MobilePanelCard* first = cards.card(0, 0);
        // One grab of the whole window serves the face and the badge checks, so the points below
        // are mapped into window coordinates.
        const QImage shot = phone.window.grab().toImage();
        // Two pixels in from the left edge and halfway down lies on the face, away from the
        // corners. Four pixels further left is two pixels outside the card, where the gradient is
        // bare.
        const QPoint inFace = first->mapTo(&phone.window, QPoint(2, first->height() / 2));
        const QColor under = shot.pixelColor(inFace - QPoint(4, 0));
        // An alpha of 51 out of 255 is the 20 %. Over a channel of 100 the expected value is 0.2 *
        // 255 + 0.8 * 100 = 131.
        const QColor face = composite(QColor(255, 255, 255, 51), under);
        const QColor drawn = shot.pixelColor(inFace);
        // The differences of the three channels are added up, so 9 allows about 3 for each: room
        // for rounding and for the gradient's change between two points 4 pixels apart.
        EXPECT_LE(std::abs(drawn.red() - face.red()) + std::abs(drawn.green() - face.green())
                + std::abs(drawn.blue() - face.blue()),
            9)
            << drawn.name().toStdString() << " for " << face.name().toStdString();
        // Finds the font size of the first shown label with this role in the first card. It
        // returns 0 when there is none, which fails against the expected sizes instead of passing
        // unnoticed.
        const auto sizeOf = [&](const char* role) {
            for (QLabel* l : first->findChildren<QLabel*>())
                if (l->isVisibleTo(first) && l->property("role").toString() == QLatin1String(role))
                    return l->font().pixelSize();
            return 0;
        };
        // A case without a value shown has no such labels to measure. The unit's size follows the
        // value's: 16 beside the phase cards' 22, 18 beside the 25 of the others.
        if (k.valueSize) {
            EXPECT_EQ(sizeOf("value"), k.valueSize);
            EXPECT_EQ(sizeOf("unit"), k.valueSize == 22 ? 16 : 18);
            EXPECT_EQ(sizeOf("title"), 16);
            EXPECT_EQ(sizeOf("limit"), 12);
        }
        if (k.phaseBadge) {
            QLabel* badge = nullptr;
            for (QLabel* l : first->findChildren<QLabel*>())
                if (l->isVisibleTo(first) && l->property("role").toString() == QLatin1String("badge"))
                    badge = l;
            ASSERT_NE(badge, nullptr);
            const QRect box(badge->mapTo(&phone.window, QPoint()), badge->size());
            // Each starts at the opposite end of its range, so the first pixel read already
            // replaces it.
            int brightest = 0, darkest = 255;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor p = shot.pixelColor(x, y);
                    // A pixel counts as white by its weakest channel and as dark by its strongest.
                    // Pure red, 255/0/0, has a minimum of 0 and a maximum of 255, so a saturated
                    // phase colour passes for neither, and only the letter can meet the 235.
                    brightest = std::max(brightest, std::min({ p.red(), p.green(), p.blue() }));
                    darkest = std::min(darkest, std::max({ p.red(), p.green(), p.blue() }));
                }
            EXPECT_GE(brightest, 235) << "the letter in white";
            // Holds for every pixel of the badge, its background included: a black letter would
            // bring the strongest channel close to 0.
            EXPECT_GE(darkest, 60) << "no dark letter";
        }
        // Every placeholder, its small ones too.
        for (int r = 0; k.placeholders && r < cards.rowCount(); ++r)
            for (int col = 0; col < cards.columnCount(r); ++col) {
                MobilePanelCard* card = cards.card(r, col);
                // No reading shows no bar (the three-phase frequency's
                // placeholder is a small empty card).
                EXPECT_NE(card->cell().kind, PanelCardCell::Kind::Bar) << r << "," << col;
                // Cards of another kind hold no placeholder, so there is no ink to compare.
                if (card->cell().kind != PanelCardCell::Kind::Empty)
                    continue;
                QWidget* empty = card->findChild<QWidget*>(QStringLiteral("mobileCardEmpty"));
                ASSERT_NE(empty, nullptr);
                // The beginning of the case's name picks the expected ink, so renaming the A9 case
                // changes what is expected of it.
                const QColor ink = QString::fromLatin1(k.what).startsWith(QLatin1String("A9"))
                    ? QColor(Qt::white)
                    : scaffold;
                for (QLabel* l : empty->findChildren<QLabel*>())
                    if (l->isVisibleTo(card)) {
                        // rgb() gives the colour with full opacity, so the comparison covers red,
                        // green and blue and leaves the alpha out.
                        EXPECT_EQ(l->palette().color(QPalette::WindowText).rgb(), ink.rgb())
                            << r << "," << col << " " << l->text().toStdString();
                    }
            }
        // Checked both ways: a family without tabs must not show a switch either. It is fatal
        // because the chosen button is fetched by index next.
        ASSERT_EQ(cards.tabButtons().isEmpty(), !k.tabs);
        if (k.tabs) {
            QAbstractButton* chosen = cards.tabButtons().at(cards.tab());
            EXPECT_EQ(chosen->height(), 30);
            // The button is grabbed by itself, so the coordinates are its own. Two pixels in at
            // half height is its face beside the centred text.
            const QImage tab = chosen->grab().toImage();
            EXPECT_EQ(tab.pixelColor(2, tab.height() / 2).rgb(), QColor::fromRgba(0xFF42A5F5).rgb());
        }
    }
}

// The DC collector's cards by how many quantities show: one card 200 x 120,
// centred; two of 155 x 120 side by side over a centred power card of 160;
// three in a grid of equal shares, 120 high.
TEST_P(MobilePanelCardsTest, TheDcCardsTakeTheirWidthsByHowManyQuantitiesShow)
{
    const MeasurementPtr dc
        = dcReading(QStringLiteral("D4A0000001"), 12'000'000, 50'000'000, 2'000'000'000, kAt);
    // The expected rows show when the power card appears: it needs the voltage and at least one
    // current. Voltage alone gives one row, and so do the two currents without it. With all three,
    // the second row is shared by the power card and the second current.
    const struct {
        bool v, ma, a;
        QList<QList<int>> widths; // each row's cards; 0: a share of the row
    } cases[] = {
        { true, false, false, { { 200 } } },
        { true, true, false, { { 155, 155 }, { 160 } } },
        { false, true, true, { { 155, 155 } } },
        { true, true, true, { { 0, 0 }, { 0, 0 } } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.widths.size());
        MeasuringPanelBase core(
            DCCollect::coreFamily(), deviceWithLimits("D4A0000001", dc), PanelPlatform::Mobile);
        // The settings go into the core before the cards are built, so the first layout already
        // has the right number of cards.
        DeviceSettings s;
        s.showVoltage = k.v;
        s.showCurrentMa = k.ma;
        s.showCurrentA = k.a;
        core.setSettings(s);
        PhoneWindow phone(DCCollectPanelMobilePage::makeMobileCards(core, nullptr));
        ASSERT_TRUE(phone.cards);
        MobilePanelCards& cards = *phone.cards;
        // Fatal, as are the column counts below, because the expected widths are then indexed by
        // the row and column of the actual cards.
        ASSERT_EQ(cards.rowCount(), k.widths.size());
        for (int r = 0; r < cards.rowCount(); ++r) {
            ASSERT_EQ(cards.columnCount(r), k.widths[r].size()) << r;
            // The outer edges of the row give its two margins, which must agree within a pixel.
            // One card of 200 in 375 leaves 175, so 87 on one side and 88 on the other still count
            // as centred.
            const QRect first = cards.card(r, 0)->geometry();
            const QRect last = cards.card(r, cards.columnCount(r) - 1)->geometry();
            for (int c = 0; c < cards.columnCount(r); ++c) {
                MobilePanelCard* card = cards.card(r, c);
                EXPECT_EQ(card->height(), 120) << r << "," << c;
                // A shared width is compared with the first card of its row; the tolerance of 1 is
                // for a row whose width does not divide evenly.
                if (k.widths[r][c] > 0)
                    EXPECT_EQ(card->width(), k.widths[r][c]) << r << "," << c;
                else
                    EXPECT_NEAR(card->width(), cards.card(r, 0)->width(), 1) << r << "," << c;
            }
            // Centred in the cards' width.
            EXPECT_NEAR(first.left(), cards.width() - 1 - last.right(), 1) << r;
        }
    }
}

// Follows one set of cards from no reading to a reading past its limit, without rebuilding the
// window, so it also proves that the cards update themselves from the core.
TEST_P(MobilePanelCardsTest, CardsDrawNoDataDisabledAndBrokenLimitsAndFollowTheRedraw)
{
    // No reading yet: three empty cards and the empty power card.
    MeasuringPanelBase core(DCCollect::coreFamily(),
        deviceWithLimits("D4A0000001", {}, { limitChannel("电压", true, 11'000'000, false, 0) }),
        PanelPlatform::Mobile);
    PhoneWindow phone(DCCollectPanelMobilePage::makeMobileCards(core, nullptr));
    ASSERT_EQ(phone.cards->rowCount(), 2);
    EXPECT_EQ(phone.cards->card(0, 0)->lineTexts(), QStringList { "No data" });
    EXPECT_EQ(phone.cards->card(1, 0)->labelText(), "Power");
    EXPECT_EQ(phone.cards->card(1, 0)->lineTexts(), QStringList { "No data" });

    // A reading reaches the cards at the core's paced redraw.
    QSignalSpy redraw(&core, &MeasuringPanelBase::redraw);
    core.acceptReading(dcReading(QStringLiteral("D4A0000001"), 12'000'000, 50'000'000, 2'000'000'000, kAt));
    // wait() counts signals emitted after it is called. A redraw sent straight from acceptReading
    // would therefore not satisfy it: the redraw has to come later, from the event loop, and
    // within two seconds.
    ASSERT_TRUE(redraw.wait(2000));
    const MobilePanelCard* v = phone.cards->card(0, 0);
    // The raw 12'000'000 is shown as 12.00 V and lies over the upper limit of 11'000'000, shown as
    // 11.00 V. The lower limit was given as off, so its place reads "Disabled".
    EXPECT_EQ(v->valueText(), "12.00");
    EXPECT_EQ(v->unitText(), "V");
    EXPECT_EQ(v->upperText(), "11.00 V");
    EXPECT_EQ(v->lowerText(), "Disabled");
    // The value is taken as the second label by order of creation. The assertion on its text
    // catches a change in that order before the colour of the wrong label is judged.
    const QLabel* value = v->findChildren<QLabel*>().at(1);
    ASSERT_EQ(value->text(), "12.00");
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(0xFF, 0xEB, 0x3B))
        << "a broken limit is yellow";
    // Power is the voltage times each current: 12 V by 50 mA is 600 mW and 12 V by 2 A is 24 W,
    // each in the unit that suits its size.
    EXPECT_EQ(phone.cards->card(1, 0)->lineTexts(), QStringList({ "600.0 mW", "24.00 W" }));
    EXPECT_EQ(phone.cards->card(1, 1)->badgeText(), "2");
    EXPECT_EQ(phone.cards->card(0, 1)->badgeText(), "1");
}

TEST_P(MobilePanelCardsTest, D7TabsSwitchTheCardsAndCurrentsTakeTheirUnitBySize)
{
    // The first current is small and negative, the second large: -500 stays in A, while 2'000'000
    // thousandths of an ampere become 2.000 kA. The power of 150'000 hundredths of a watt is 1.500
    // kW.
    const MeasurementPtr r = std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kAt,
        MultiChannelDCFields {
            .dcv1Value = 12'500, .dci1Value = -500, .dcp1Value = 150'000, .dci2Value = 2'000'000 });
    MeasuringPanelBase core(MultiChannelDCCollect::coreFamily(),
        deviceWithLimits("D7A0000001", r, { limitChannel("voltage_1", true, 10'000'000, false, 0) }),
        PanelPlatform::Mobile);
    PhoneWindow phone(MultiChannelDCCollectPanelMobilePage::makeMobileCards(core, nullptr));
    // The list is taken once and used after each click, so the buttons must live on while the
    // cards under them change.
    const QList<QAbstractButton*> tabs = phone.cards->tabButtons();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0]->text(), "Basic");
    EXPECT_TRUE(tabs[0]->isChecked());
    EXPECT_EQ(phone.cards->card(0, 0)->upperText(), "10.00 V") << "the raw key names the phone's limit";
    EXPECT_EQ(phone.cards->card(1, 0)->unitText(), "A");
    EXPECT_EQ(phone.cards->card(1, 1)->valueText(), "2.000");
    EXPECT_EQ(phone.cards->card(1, 1)->unitText(), "kA");

    // No events are processed between the click and the checks, so the new tab's cards have to be
    // in place when click() returns.
    tabs[1]->click();
    ASSERT_EQ(phone.cards->rowCount(), 1);
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_EQ(phone.cards->card(0, 0)->valueText(), "1.500");
    EXPECT_EQ(phone.cards->card(0, 0)->unitText(), "kW");
    EXPECT_EQ(phone.cards->card(0, 0)->lowerText(), "Close");

    tabs[2]->click();
    ASSERT_EQ(phone.cards->rowCount(), 2);
    EXPECT_EQ(phone.cards->card(0, 0)->labelText(), "Forward");
    EXPECT_EQ(phone.cards->card(1, 1)->labelText(), "Reverse");
    // The reading sets no energy values, so the line keeps its caption and says "Unknown" instead
    // of showing a zero.
    EXPECT_EQ(phone.cards->card(0, 0)->lineTexts().first(), "Today: Unknown");
    // The energy values large and bold, their captions plain beside them.
    for (int line = 0; line < 3; ++line) {
        const QWidget* row = phone.cards->card(0, 0)->lineWidget(line);
        ASSERT_TRUE(row);
        const auto* caption = row->findChild<QLabel*>(QStringLiteral("lineCaption"));
        // The pointer is asserted before it is used. Inside the loop below, a bool of the same
        // name hides it and tells the caption from the value label.
        ASSERT_TRUE(caption);
        EXPECT_TRUE(caption->isVisibleTo(row)) << line;
        for (const QLabel* l : row->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(row))
                continue;
            const bool caption = l->objectName() == QLatin1String("lineCaption");
            EXPECT_EQ(l->font().bold(), !caption) << l->text().toStdString();
            if (!caption)
                EXPECT_EQ(l->font().pixelSize(), 15) << l->text().toStdString();
        }
    }
    // The tab stays across redraws.
    core.stateChanged();
    EXPECT_EQ(phone.cards->tab(), 2);
}

TEST_P(MobilePanelCardsTest, SingleVoltageOutageRowAsksTheDeviceAgain)
{
    MeasuringPanelBase core(
        SingleVoltageCollect::coreFamily("D3"), deviceWithLimits("D3A0000001", {}), PanelPlatform::Mobile);
    PhoneWindow phone(SingleVoltageCollectPanelMobilePage::makeMobileCards(core, nullptr));
    EXPECT_EQ(phone.cards->card(0, 0)->labelText(), "DC Voltage");
    EXPECT_EQ(phone.cards->card(0, 0)->lineTexts(), QStringList { "No data" });
    EXPECT_EQ(phone.cards->noteTexts(), QStringList({ "Outage report: Unknown", "Outage voltage: Unknown" }));
    ASSERT_TRUE(phone.cards->notesRefreshButton()->isVisible());
    // There is no device to answer, so the click is checked by the pending flag it leaves in the
    // core's outage state, and the answer is then applied by hand.
    phone.cards->notesRefreshButton()->click();
    EXPECT_TRUE(SingleVoltageCollect::outageState(core).refreshPending);
    // The answer's values show at the next change of the page.
    SingleVoltageCollect::applyOutageParams(
        { { "type", "outageParams" }, { "outageSwitch", 1 }, { "outageVoltage", 3 } }, core);
    core.stateChanged();
    // A switch of 1 reads as ON and the voltage of 3 as 3V. The notes are read after stateChanged,
    // since applying the parameters alone is not what redraws them.
    EXPECT_EQ(phone.cards->noteTexts(), QStringList({ "Outage report: ON", "Outage voltage: 3V" }));

    // A reading stands in one card of 200 × 120.
    core.acceptReading(std::make_shared<SingleVoltageMeasurement>(
        QStringLiteral("D3A0000001"), QDateTime::currentDateTime(), SingleVoltageFields { 23'540 }));
    // Draws the reading at once instead of waiting for the paced redraw, whose timing another test
    // covers.
    core.throttle().redrawNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(phone.cards->card(0, 0)->cell().kind, PanelCardCell::Kind::Value);
    EXPECT_EQ(phone.cards->card(0, 0)->size(), QSize(ScreenUtil::wPx(200), ScreenUtil::hPx(120)));
}

// The single-voltage outage row on both families' phones: on the gradient
// itself (no card face), 16 from the edge and 8 up and down, the refresh
// button 36 square, its first note 15 after it and the next 25 after that,
// both notes 13 and white at 70 %.
TEST_P(MobilePanelCardsTest, TheOutageRowStandsOnTheGradientWithItsGapsAndFadedNotes)
{
    for (const char* model : { "D3", "A3" }) {
        SCOPED_TRACE(model);
        const QString id = QLatin1String(model) + QStringLiteral("A0000001");
        MeasuringPanelBase core(
            SingleVoltageCollect::coreFamily(model), deviceWithLimits(id, {}), PanelPlatform::Mobile);
        PhoneWindow phone(SingleVoltageCollectPanelMobilePage::makeMobileCards(core, nullptr));
        QToolButton* refresh = phone.cards->notesRefreshButton();
        ASSERT_TRUE(refresh->isVisible());
        QWidget* row = refresh->parentWidget();
        // Only direct children are wanted: the list must hold just the two notes, in the order
        // they stand in the row.
        const QList<QLabel*> notes = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(notes.size(), 2);
        EXPECT_EQ(refresh->mapTo(&phone.window, QPoint(0, 0)).x(), 16);
        // The right margin is measured from the end of the row itself, not from the last note,
        // whose end depends on its text.
        EXPECT_EQ(phone.window.width() - row->mapTo(&phone.window, QPoint(row->width(), 0)).x(), 16);
        EXPECT_EQ(refresh->y(), 8);
        // With a button 36 high at y 8, its last pixel is at 43, so a row of 52 leaves 52 - 43 - 1
        // = 8 under it.
        EXPECT_EQ(row->height() - refresh->geometry().bottom() - 1, 8);
        EXPECT_GE(refresh->width(), 36);
        EXPECT_GE(refresh->height(), 36);
        EXPECT_EQ(refresh->font().pixelSize(), 22);
        EXPECT_EQ(notes[0]->x() - refresh->geometry().right() - 1, 15);
        EXPECT_EQ(notes[1]->x() - notes[0]->geometry().right() - 1, 25);
        for (const QLabel* l : notes) {
            EXPECT_EQ(l->font().pixelSize(), 13) << l->text().toStdString();
            // rgb() leaves the alpha out, so white and the 70 % are checked apart; the small
            // tolerance is for the rounding of the stored alpha.
            const QColor c = l->palette().color(QPalette::WindowText);
            EXPECT_EQ(c.rgb(), QColor(Qt::white).rgb()) << c.name().toStdString();
            EXPECT_NEAR(c.alphaF(), 0.7, 0.01);
        }
        // The row's empty end shows the gradient as it is just under the row.
        const QImage shot = phone.window.grab().toImage();
        // Both points share the same x, two pixels from the row's right end: one at half the row's
        // height, the other just below the row, where nothing is drawn over the gradient.
        const QPoint end = row->mapTo(&phone.window, QPoint(row->width() - 2, row->height() / 2));
        const QPoint below = row->mapTo(&phone.window, QPoint(row->width() - 2, row->height() + 2));
        const QColor a = shot.pixelColor(end), b = shot.pixelColor(below);
        // The sum of 6 leaves room for the gradient's own change between the points. A card face
        // would show: white at 20 % lifts a channel of 200 by 11, and it does so in all three.
        EXPECT_LE(
            std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 6)
            << a.name().toStdString() << " over " << b.name().toStdString();
    }
}

// Each test above runs twice, with false for light and true for dark, and the name given here ends
// the test's name, so a failure tells which theme it came from.
INSTANTIATE_TEST_SUITE_P(Themes, MobilePanelCardsTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Dark" : "Light"; });

}
