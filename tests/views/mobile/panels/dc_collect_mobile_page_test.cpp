// The DC collector's phone panel as the route opens it at 375 × 812, in both
// themes and the three languages: the cards' widths by how many quantities
// show, the whole page within the screen's width, and the power card's label
// in white at 90 % under its bold lines.
#include "views/mobile/panels/phone_panel_fixture.h"

#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "support/app_look.h"
#include "support/limit_channel.h"
#include "widgets/panel/mobile_panel_cards.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace dc_collect_mobile_page_test
{

using phone_panel_fixture::PhonePanelTest;
using testsupport::deviceWithLimits;

// The subclass adds nothing of its own: it gives the suite its name, while open() and the
// offscreen set-up are inherited from PhonePanelTest.
class DcCollectMobilePage : public PhonePanelTest
{
};

TEST_F(DcCollectMobilePage, TwoQuantitiesStandAt155WithThePowerCardAt160WithinTheScreen)
{
    // The outer list has one entry per row of cards, the inner one per card in that row. Voltage
    // with one current gives a second row for power; two currents without voltage give none, and a
    // lone quantity widens to 200.
    const struct {
        bool v, ma, a;
        QList<QList<int>> widths;
    } cases[] = {
        { true, true, false, { { 155, 155 }, { 160 } } },
        { true, false, true, { { 155, 155 }, { 160 } } },
        { false, true, true, { { 155, 155 } } },
        { true, false, false, { { 200 } } },
    };
    for (const bool dark : { false, true })
        for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
            for (const auto& k : cases) {
                SCOPED_TRACE(testing::Message() << dark << " " << lang << " " << k.v << k.ma << k.a);
                // Declared before the page, so it is destroyed after it: the page is built,
                // measured and torn down under one theme.
                testsupport::ThemedLook look(dark);
                AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
                auto page = open(deviceWithLimits(QStringLiteral("D4A0000001"),
                    paneltest::dcReading(
                        QStringLiteral("D4A0000001"), 12'000'000, 50'000'000, 2'000'000'000)));
                ASSERT_TRUE(page);
                // The settings reach the core after the page is open, so the cards have to
                // rearrange on a live panel and not just at construction.
                DeviceSettings s;
                s.showVoltage = k.v;
                s.showCurrentMa = k.ma;
                s.showCurrentA = k.a;
                page->core()->setSettings(s);
                // Geometry is read only once the window is exposed and the pending events have
                // run; earlier, the widths could still be those from before setSettings.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
                QCoreApplication::processEvents();
                auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("mobilePanelScroll"));
                ASSERT_TRUE(scroll && scroll->widget());
                EXPECT_LE(scroll->widget()->width(), 375) << "the page runs past the screen's side";
                const auto* cards = page->findChild<MobilePanelCards*>();
                ASSERT_TRUE(cards);
                // This must hold before the loop, because the row number also indexes k.widths.
                ASSERT_EQ(cards->rowCount(), k.widths.size());
                for (int r = 0; r < cards->rowCount(); ++r) {
                    ASSERT_EQ(cards->columnCount(r), k.widths[r].size()) << r;
                    const QWidget* first = cards->card(r, 0);
                    const QWidget* last = cards->card(r, cards->columnCount(r) - 1);
                    const int left = first->mapTo(page.get(), QPoint(0, 0)).x();
                    // The right margin is what the last card leaves of the 375. A lone card of 160
                    // leaves 215, an odd number, so the margins come to 107 and 108: hence the
                    // tolerance of one pixel.
                    const int right = 375 - (last->mapTo(page.get(), QPoint(0, 0)).x() + last->width());
                    EXPECT_NEAR(left, right, 1) << "row " << r << " centred on the screen";
                    EXPECT_GE(left, 0);
                    for (int c = 0; c < cards->columnCount(r); ++c) {
                        EXPECT_EQ(cards->card(r, c)->width(), k.widths[r][c]) << r << "," << c;
                        EXPECT_EQ(cards->card(r, c)->height(), 120) << r << "," << c;
                    }
                }
                // Cases with a single row have no power card, and card(1, 0) below needs the
                // second row.
                if (k.widths.size() < 2)
                    continue;
                MobilePanelCard* power = cards->card(1, 0);
                EXPECT_EQ(power->labelText(), tr_("power"));
                for (const QLabel* l : power->findChildren<QLabel*>())
                    if (l->isVisibleTo(power) && l->text() == tr_("power")) {
                        const QColor c = l->palette().color(QPalette::WindowText);
                        // QColor::rgb() leaves the alpha out, so the hue is compared here and the
                        // opacity on the next line.
                        EXPECT_EQ(c.rgb(), QColor(Qt::white).rgb());
                        // 0.9 * 255 is 229.5, so an alpha of 229 or 230 passes.
                        EXPECT_NEAR(c.alpha(), 0.9 * 255, 1) << "white at 90 %";
                    }
                const QLabel* voltageLabel = nullptr;
                for (const QLabel* l : cards->card(0, 0)->findChildren<QLabel*>())
                    if (l->isVisibleTo(cards->card(0, 0)) && l->text() == cards->card(0, 0)->labelText())
                        voltageLabel = l;
                ASSERT_TRUE(voltageLabel);
                // Here the whole colour is compared, alpha included: 204 is 0.8 * 255.
                EXPECT_EQ(voltageLabel->palette().color(QPalette::WindowText), QColor(255, 255, 255, 204))
                    << "a quantity's label stays at 80 %";
            }
}

}
