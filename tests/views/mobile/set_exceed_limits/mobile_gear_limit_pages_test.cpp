// The phone multimeters' gear section at 375 x 812 against the service
// stand-in: the channel section's frame and limit rows at the family's
// heights, and a drop-down that offers every gear by its stored name and its
// hint while no row has the selected gear.
#include "mobile_limit_pages_fixture.h"

#include "widgets/app_theme.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

namespace mobile_gear_limit_pages_test
{

using testsupport::waitUntil;

namespace
{

// The phone limit pages' navigator and stand-in, with the gear section's parts.
class MobileGearLimitPages : public mobile_limit_pages_fixture::MobileLimitPages
{
protected:
    // The section's parts by their roles, whatever builds them.
    static QWidget* panelArea(SetExceedLimitsMobilePageBase* page)
    {
        return page->channelRegion()->findChild<QWidget*>(QStringLiteral("limitPanelArea"));
    }
    static LimitSelect* gearList(SetExceedLimitsMobilePageBase* page)
    {
        return page->channelRegion()->findChild<LimitSelect*>();
    }
    static QList<LimitLiveRowView*> shownRows(SetExceedLimitsMobilePageBase* page)
    {
        QList<LimitLiveRowView*> shown;
        for (LimitLiveRowView* r : page->channelRegion()->findChildren<LimitLiveRowView*>())
            if (r->isVisibleTo(page))
                shown << r;
        return shown;
    }
};

}

// The gear section is the channel section's frame: the family's block (260
// on the H5, the usual 270 on the H4) holding caption, list and a panel area
// of 183 on the card colour, with the template's phone rows in it (the arrow
// on its badge, the title at 13 in medium weight, the field on the page's
// colour with its grey hint) ending in the gear's unit.
TEST_F(MobileGearLimitPages, TheGearSectionHoldsThePhonesLimitRowsAtItsFamilysHeights)
{
    const struct {
        const char* id;
        int block;
        qint64 code; // a gear to show
        const char* unit;
    } cases[] = {
        { "H5A1000001", 260, 3, "uA" },
        { "H5A1000001", 260, 14, "°C" },
        { "H4A1000001", 270, 10, "V" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.id) + " gear " + std::to_string(k.code));
        SetExceedLimitsMobilePageBase* page = open(QString::fromLatin1(k.id));
        ASSERT_TRUE(page);
        page->controller().setSelectedGearCode(k.code);
        ASSERT_TRUE(waitUntil([&] { return shownRows(page).size() == 2; }));
        QWidget* region = page->channelRegion();
        EXPECT_LE(region->sizeHint().height(), k.block) << "caption, list and panel fit the block";
        EXPECT_GE(region->height(), k.block);
        QWidget* area = panelArea(page);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->height(), 183);
        const QList<LimitLiveRowView*> rows = shownRows(page);
        ASSERT_EQ(rows.size(), 2);
        for (LimitLiveRowView* r : rows) {
            SCOPED_TRACE(r->key().toStdString());
            EXPECT_TRUE(area->rect().contains(rectIn(area, r))) << "inside the panel";
            EXPECT_EQ(r->arrow()->size(), QSize(28, 28)) << "the arrow on its badge";
            auto* title = r->findChild<QLabel*>(QStringLiteral("limitRowTitle"));
            ASSERT_TRUE(title);
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 13);
            EXPECT_EQ(title->font().weight(), QFont::Medium);
            auto* unit = r->findChild<QLabel*>(QStringLiteral("limitRowUnit"));
            ASSERT_TRUE(unit);
            EXPECT_EQ(unit->text(), QString::fromUtf8(k.unit));
            QLineEdit* field = r->field();
            EXPECT_EQ(field->placeholderText(), QStringLiteral("0.000"));
            EXPECT_EQ(field->palette().color(QPalette::PlaceholderText).rgba(), 0xFF757575u);
            const QColor fill = field->grab().toImage().pixelColor(
                QPoint(field->width() - 4, field->height() / 2) * field->devicePixelRatioF());
            EXPECT_EQ(fill.rgb(), AppTheme::current().scaffoldBackground.rgb());
        }
        Router::back();
    }
}

// The list offers the family's gears in their lists' order by the names the
// rows store (the H5's Chinese in every language), and follows the selected
// gear code: a code no row has shows the hint over an empty panel, which a
// pick from the list fills again.
TEST_F(MobileGearLimitPages, TheListOffersEveryGearByItsNameAndItsHintWhileNoRowHasTheCode)
{
    for (const char* id : { "H5A1000001", "H4A1000001" }) {
        SCOPED_TRACE(id);
        SetExceedLimitsMobilePageBase* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        LimitController& c = page->controller();
        LimitSelect* list = gearList(page);
        ASSERT_TRUE(list);
        QStringList offered;
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        QStringList names;
        for (const LimitRow& r : c.family().rows)
            names << r.channelName;
        EXPECT_EQ(offered, names);
        if (QLatin1String(id).startsWith(QLatin1String("H5")))
            EXPECT_EQ(offered.value(10), QStringLiteral("蜂鸣器"));

        c.setSelectedGearCode(42);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->placeholderText(), QStringLiteral("Please Select Gear"));
        EXPECT_TRUE(list->shownText().startsWith(QStringLiteral("Please Sel")))
            << list->shownText().toStdString();
        EXPECT_TRUE(shownRows(page).isEmpty());

        const int pick = list->findData(QVariant::fromValue(qint64(7))); // 交流电流A
        ASSERT_GE(pick, 0);
        list->setCurrentIndex(pick);
        emit list->activated(pick);
        EXPECT_EQ(c.selectedGearCode(), 7);
        EXPECT_EQ(list->currentText(), names[pick]);
        ASSERT_TRUE(waitUntil([&] { return shownRows(page).size() == 2; }));
        EXPECT_EQ(shownRows(page)[0]->key(), names[pick] + QStringLiteral("_upper"));
        Router::back();
    }
}

} // namespace mobile_gear_limit_pages_test
