// The three-phase desktop cards' limit lines as a grab shows them: within the
// limits each arrow blue beside a grey number, beyond either limit both lines
// of the block, arrows included, in the alarm colour; the power line likewise.
// The alarm border is the card's, never the block's; a block's unit stands on
// its value's baseline.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>

#include <gtest/gtest.h>

#include <cstdlib>

namespace three_phase_ac_cards_look_test
{

using namespace paneltest;
using ThreePhaseACCollect::Model;
using Cards = ThreePhaseACCollectMeasurementCards;

namespace
{

// How many pixels of a widget's grab lean blue and how many orange.
struct Inks {
    int blue = 0;
    int orange = 0;
};

// Both comparisons are strict, and a grey pixel, whose channels are equal, fails them at once. An
// orange of 255, 140, 0 passes with leads of 255 and 115, while a yellow of 255, 220, 0 fails
// because red leads green by only 35.
bool isOrange(const QColor& c)
{
    return c.red() - c.blue() > 120 && c.red() - c.green() > 50;
}

// Renders the widget with its children into an image and tests each pixel. One pixel can't count
// as both inks, since blue must lead red for the one and red must lead blue for the other.
Inks inksOf(QWidget* w)
{
    const QImage picture = w->grab().toImage();
    Inks out;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each test yields a bool, so a match adds 1 and a miss adds 0.
            out.blue += c.blue() - c.red() > 80 && c.blue() - c.green() > 30;
            out.orange += isOrange(c);
        }
    return out;
}

// Searches the block at any depth and keeps the labels whose cardRole property is "limit"; a label
// without that property gives an empty string and is skipped.
QList<QLabel*> limitLabels(MeasurementCard* block)
{
    QList<QLabel*> out;
    for (QLabel* l : block->findChildren<QLabel*>())
        if (l->property("cardRole").toString() == QLatin1String("limit"))
            out << l;
    return out;
}

class ThreePhaseCardsLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override
    {
        // The theme is set through a static call and the test's last pass leaves it dark.
        // Restoring it here also covers an ASSERT that returns early from the body.
        AppTheme::setCurrentDark(false);
        Registry::resetInstance();
    }
    testsupport::TempStorage storage;
};

}

TEST_F(ThreePhaseCardsLook, LimitArrowsAreBlueWithinTheLimitsAndBothLinesTakeTheAlarmBeyondEither)
{
    const testsupport::AppLook look;
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        DeviceModel d = dcDevice(QStringLiteral("A8A0000001"), QStringLiteral("Plant A8"));
        ExceedLimitV2 limits;
        limits.deviceId = d.deviceId;
        // The power limits are counted in thousandths of a watt: 900000 is displayed as 900.0 W
        // further down. The readings below are in tenths, so the two scales must not be mixed.
        limits.channels = { ExceedLimitChannel { "A相电压", 2, true, 250000000, true, 200000000 },
            ExceedLimitChannel { "A相功率", 13, true, 900000, true, 100000 } };
        d.exceedLimitV2 = limits;
        MeasuringPanelView view(
            ThreePhaseACCollect::family(Model::A8), d, nullptr, PageServices::fromRegistry());
        view.resize(1200, 760);
        view.show();
        struct Case {
            qint64 volts; // 0.1 V
            qint64 watts; // 0.1 W
            bool voltsBeyond;
            bool wattsBeyond;
        };
        // In turn, 230.0 V with 500.0 W lies within both ranges, 260.0 V with 1234.0 W lies above
        // both upper limits, and 190.0 V with 50.0 W lies below both lower ones.
        for (const Case& c : { Case { 2300, 5000, false, false }, Case { 2600, 12340, true, true },
                 Case { 1900, 500, true, true } }) {
            SCOPED_TRACE(c.volts);
            ThreePhaseACFields f;
            f.acav = c.volts, f.acayggl = c.watts;
            // The reading goes straight into the core with no broker in between. Redraw is then
            // emitted by hand and pending events are run, so that the labels carry the new values
            // before they are grabbed.
            view.core().acceptReading(std::make_shared<ThreePhaseACMeasurement>(
                QStringLiteral("A8A0000001"), QDateTime::currentDateTime(), f));
            emit view.core().redraw();
            QCoreApplication::processEvents();
            auto* cards = view.findChild<Cards*>();
            ASSERT_NE(cards, nullptr);
            MeasurementCard* voltage = cards->block(0, Cards::Voltage);
            const QList<QLabel*> lines = limitLabels(voltage);
            ASSERT_EQ(lines.size(), 2);
            // The unit stands on the value's baseline, in both blocks.
            for (MeasurementCard* b : { voltage, cards->block(0, Cards::Current) }) {
                QList<int> baselines;
                for (QLabel* l : b->findChildren<QLabel*>())
                    if (const QString role = l->property("cardRole").toString();
                        role == QLatin1String("value") || role == QLatin1String("unit")) {
                        const QFontMetrics fm(l->font());
                        // Rebuilds where the label draws its text: a box of the text's size,
                        // placed in the contents by the label's alignment. Its top plus the ascent
                        // is the baseline. With contents from 4, 30 high, and centred text 20 high
                        // with ascent 15, the top is 9 and the baseline 24.
                        const QRect drawn = QStyle::alignedRect(l->layoutDirection(), l->alignment(),
                            QSize(fm.horizontalAdvance(l->text()), fm.height()), l->contentsRect());
                        baselines << l->mapTo(b, drawn.topLeft()).y() + fm.ascent();
                    }
                ASSERT_EQ(baselines.size(), 2);
                // One pixel of slack absorbs the integer rounding of two fonts of different size.
                EXPECT_LE(std::abs(baselines[0] - baselines[1]), 1) << baselines[0] << " " << baselines[1];
            }
            // The card's border marks the value beyond its limit; the block has none of its own.
            const QImage block = voltage->grab().toImage();
            // Walks the top and bottom rows, then the left and right columns. The corners are
            // visited twice, which doesn't matter because the expected count is zero.
            int outline = 0;
            for (int x = 0; x < block.width(); ++x)
                for (int y : { 0, block.height() - 1 })
                    outline += isOrange(block.pixelColor(x, y));
            for (int y = 0; y < block.height(); ++y)
                for (int x : { 0, block.width() - 1 })
                    outline += isOrange(block.pixelColor(x, y));
            EXPECT_EQ(outline, 0);
            EXPECT_EQ(cards->cardExceeded(0), c.voltsBeyond || c.wattsBeyond);
            for (QLabel* line : lines) {
                SCOPED_TRACE(line->text().toStdString());
                const Inks inks = inksOf(line);
                if (c.voltsBeyond) {
                    // No blue pixel may remain, which is how the arrow is known to have changed
                    // along with its number. Both lines must change even though 260.0 V breaks
                    // only the upper limit.
                    EXPECT_EQ(inks.blue, 0);
                    EXPECT_GT(inks.orange, 10);
                } else {
                    EXPECT_GT(inks.blue, 10);
                    EXPECT_EQ(inks.orange, 0);
                }
            }
            QLabel* power = nullptr;
            // The search starts at the block's parent, so it reaches the block's siblings too. If
            // several labels match, the last one is kept.
            for (QLabel* l : voltage->parentWidget()->findChildren<QLabel*>(QStringLiteral("tpLimits")))
                power = l;
            ASSERT_NE(power, nullptr);
            // The text comes from the limits and not from the reading, so it is the same in all
            // three cases; only its colour changes.
            EXPECT_EQ(cards->powerLimitText(0), "↑ 900.0 W  ↓ 100.0 W");
            const Inks inks = inksOf(power);
            if (c.wattsBeyond) {
                EXPECT_EQ(inks.blue, 0);
                EXPECT_GT(inks.orange, 10);
            } else {
                EXPECT_GT(inks.blue, 10);
                EXPECT_EQ(inks.orange, 0);
            }
        }
    }
}

} // namespace three_phase_ac_cards_look_test
