// The shared measurement card: its texts, the exceeded colouring by dynamic
// property, and that refreshing with an unchanged state costs no style work.
#include "widgets/panel/measurement_card.h"

#include "support/event_count.h"
#include "widgets/app_theme.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace measurement_card_test
{

namespace
{

const QColor kOrange(0xFF, 0x98, 0x00);

// Finds the nth label with the given cardRole, or null when there are fewer. The count follows the
// order of findChildren and includes hidden labels, so the indexes used below depend on how the
// card builds its children.
QLabel* roleLabel(const QWidget& card, const char* role, int nth = 0)
{
    QList<QLabel*> found;
    for (QLabel* l : card.findChildren<QLabel*>())
        if (l->property("cardRole").toString() == QLatin1String(role))
            found << l;
    return nth < found.size() ? found[nth] : nullptr;
}

// The theme switched as the application switches it.
void applyTestTheme(bool dark)
{
    // The flag comes first, since the palette and the style sheet are both read from the current
    // theme.
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

QColor textColour(QLabel* l)
{
    // A style sheet's colour reaches the palette only when the label is polished, and these cards
    // are never shown, which would otherwise do it.
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText);
}

}

TEST(MeasurementCard, AnUnchangedRefreshCostsNoStyleWorkAndTheExceededStateFlipsTheProperty)
{
    MeasurementCard card("Voltage", { MeasurementCardItem { "V", true } });
    // Polished before the counter is installed, so the card's first styling is not counted as a
    // change.
    card.ensurePolished();
    QLabel* value = roleLabel(card, "value");
    ASSERT_NE(value, nullptr);
    const QString sheet = card.styleSheet();
    testsupport::EventCount styleChanges(
        &card, QEvent::StyleChange, testsupport::EventCount::Watch::AndChildren);
    auto refresh = [&](const QString& v, bool over, bool under) {
        card.setValue(0, v);
        card.setLimits(0, "12.00", "关闭");
        card.setExceeded(0, over, under);
    };

    // The value text differs between these two calls but the state does not, so the restyle count
    // must stay at zero.
    refresh("11.00", false, false);
    refresh("11.50", false, false);
    EXPECT_EQ(card.restyleCount(), 0);
    EXPECT_EQ(styleChanges.count, 0);
    EXPECT_EQ(card.styleSheet(), sheet);
    EXPECT_EQ(card.valueText(0), "11.50");
    EXPECT_EQ(card.upperText(0), "↑ 12.00");
    EXPECT_EQ(card.lowerText(0), "↓ 关闭");
    EXPECT_NE(textColour(value), kOrange);

    refresh("12.50", true, false);
    EXPECT_TRUE(card.property("exceeded").toBool());
    EXPECT_TRUE(value->property("exceeded").toBool());
    EXPECT_TRUE(card.isExceeded());
    EXPECT_TRUE(card.isOver(0));
    EXPECT_EQ(textColour(value), kOrange);
    EXPECT_EQ(textColour(roleLabel(card, "limit", 0)), kOrange); // the upper line
    EXPECT_NE(textColour(roleLabel(card, "limit", 1)), kOrange); // the lower line
    // Only a count above zero is required, as the number of restyles for one flip is not fixed
    // here; the saved count is the baseline for the next refresh.
    const int restyled = card.restyleCount();
    EXPECT_GT(restyled, 0);

    refresh("13.00", true, false); // still over: nothing to repolish
    EXPECT_EQ(card.restyleCount(), restyled);

    refresh("11.00", false, false);
    EXPECT_FALSE(card.property("exceeded").toBool());
    EXPECT_FALSE(value->property("exceeded").toBool());
    EXPECT_NE(textColour(value), kOrange);
    // The colour has gone to orange and back by now, with the sheet's text untouched and no
    // StyleChange event at the card or its children.
    EXPECT_EQ(styleChanges.count, 0);
    EXPECT_EQ(card.styleSheet(), sheet);
}

TEST(MeasurementCard, ACardOfSeveralItemsColoursOnlyTheExceededItemAndBadgesItsLines)
{
    MeasurementCard card("Channel 1",
        { MeasurementCardItem { "V", true }, MeasurementCardItem { "A", true },
            MeasurementCardItem { "W", false, QColor(0x4C, 0xAF, 0x50) } });
    card.setBadge("1");
    card.setItemBadge(2, "2");
    card.setItemVisible(1, false);
    // Below the lower limit alone is enough to count as exceeded, for the item and for the card as
    // a whole.
    card.setExceeded(0, false, true);
    EXPECT_EQ(card.itemCount(), 3);
    EXPECT_EQ(card.badgeText(), "1");
    EXPECT_EQ(card.itemBadgeText(2), "2");
    EXPECT_EQ(card.itemBadgeText(0), "");
    EXPECT_FALSE(card.isItemShown(1));
    // The card is never shown, so this reflects the item's own setting and not what is visible on
    // a screen.
    EXPECT_TRUE(card.isItemShown(2));
    EXPECT_TRUE(card.isExceeded());
    EXPECT_TRUE(card.isExceeded(0));
    EXPECT_FALSE(card.isExceeded(2));
    EXPECT_EQ(textColour(roleLabel(card, "lineValue", 0)), kOrange); // item 0's value
    // Index 4 because items 0 and 1 have four such labels before it, the hidden item 1 included.
    EXPECT_NE(textColour(roleLabel(card, "lineValue", 4)), kOrange); // item 2's value
    EXPECT_EQ(textColour(roleLabel(card, "label")), kOrange);
    EXPECT_EQ(card.unitText(2), "W");
}

TEST(MeasurementCard, AThemeChangeRestylesTheCard)
{
    applyTestTheme(false);
    MeasurementCard card("Voltage", { MeasurementCardItem { "V" } });
    const QString light = card.styleSheet();
    // Nothing is called on the card itself: the switch alone must reach a card that already
    // exists.
    applyTestTheme(true);
    const QString dark = card.styleSheet();
    EXPECT_NE(dark, light);
    EXPECT_TRUE(dark.contains(cssColor(AppThemeExtension::dark().cardBackgroundColor)));
    // Going back checks that the light sheet is restored exactly, and leaves the application-wide
    // theme light for the tests that follow.
    applyTestTheme(false);
    EXPECT_EQ(card.styleSheet(), light);
}

} // namespace measurement_card_test
