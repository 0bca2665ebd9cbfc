// The AC collectors' phone limit pages (A6, A8, A9) at 375 x 812 against the
// service stand-in: how each tab's panel parts its upper and lower rows.
#include "mobile_limit_pages_fixture.h"

#include "support/app_look.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QRegion>
#include <QStackedWidget>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ac_mobile_limit_pages_test
{

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace
{

// The phone limit pages' navigator and stand-in, with the AC pages' own measures.
class AcMobileLimitPages : public mobile_limit_pages_fixture::MobileLimitPages
{
protected:
    // Where a row's content ends or begins, its own margin left out.
    static int contentBottom(QWidget* in, LimitLiveRowView* r)
    {
        return rectIn(in, r).bottom() - r->layout()->contentsMargins().bottom();
    }
    static int contentTop(QWidget* in, LimitLiveRowView* r)
    {
        return rectIn(in, r).top() + r->layout()->contentsMargins().top();
    }

    static bool near(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
            && std::abs(a.blue() - b.blue()) <= 2;
    }
};

}

// Every tab's panel of the three AC pages: the upper row, a divider 1 high
// of the text colour at 10 % over the panel, the lower row, all inside the
// panel area. The A9's panel, 4 taller, stands the divider 12 clear of both
// rows; the A6's and A8's 183 hold their rows only with the closer gap. The
// A9's block rounds its corners at 8, the others at 12.
TEST_F(AcMobileLimitPages, EachPanelPartsItsRowsWithAFaintDividerAtItsFamilysGap)
{
    const struct {
        const char* id;
        int clear; // between each row's content and the divider
        bool tightCorners; // the block's corners at 8: a pixel 3 in from its corner is the block's
    } cases[] = { { "A6A1000001", 6, false }, { "A8A1000001", 6, false }, { "A9A1000001", 12, true } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        auto* page = open(QString::fromLatin1(k.id));
        ASSERT_TRUE(page);
        auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion());
        ASSERT_TRUE(tabs);
        QStackedWidget* area = tabs->panelArea();
        const AppThemeExtension& ext = AppThemeExtension::current();
        const QColor corner
            = nav.grab().toImage().pixelColor(tabs->mapTo(&nav, QPoint(3, 3)) * nav.devicePixelRatioF());
        EXPECT_EQ(near(corner, ext.highlightBackgroundColor), k.tightCorners) << corner.name().toStdString();
        const QColor panel = ext.cardBackgroundColor;
        const QColor faint = LimitPageStyle::withAlpha(ext.textColor, 0.1);
        const QColor line = QColor::fromRgbF(panel.redF() + (faint.redF() - panel.redF()) * faint.alphaF(),
            panel.greenF() + (faint.greenF() - panel.greenF()) * faint.alphaF(),
            panel.blueF() + (faint.blueF() - panel.blueF()) * faint.alphaF());
        for (int p = 0; p < tabs->tabs().size(); ++p) {
            SCOPED_TRACE(p);
            tabs->tabs()[p]->click();
            ASSERT_TRUE(
                waitUntil([&] { return area->currentIndex() == p && area->currentWidget()->isVisible(); }));
            area->currentWidget()->layout()->activate();
            const QList<LimitLiveRowView*> rows = tabs->panelRows(p);
            ASSERT_EQ(rows.size(), 2);
            QWidget* divider = rows[0]->parentWidget()->findChild<QWidget*>(QStringLiteral("limitDivider"));
            ASSERT_TRUE(divider);
            const QRect d = rectIn(area, divider);
            EXPECT_EQ(d.height(), 1);
            EXPECT_EQ(d.top() - contentBottom(area, rows[0]) - 1, k.clear);
            EXPECT_EQ(contentTop(area, rows[1]) - d.bottom() - 1, k.clear);
            EXPECT_LE(rectIn(area, rows[1]).bottom(), area->height() - 1) << "the lower row stands out";
            const QImage shot = area->grab().toImage();
            const QColor drawn = shot.pixelColor(d.center() * area->devicePixelRatioF());
            EXPECT_TRUE(near(drawn, line))
                << drawn.name().toStdString() << " for " << line.name().toStdString();
        }
        Router::back();
    }
}

// The phase rows' header line on the A8 and A9 pages: the title 3 after its
// badge, the field at least 6 after the title, the unit 4 after the field,
// on every tab; the unit in black at 87 % in both themes.
TEST_F(AcMobileLimitPages, ThePhaseRowsHeaderLineKeepsItsGaps)
{
    for (const auto& [id, dark] : { std::pair { "A8A1000001", false }, { "A9A1000001", false },
             { "A8A1000001", true }, { "A9A1000001", true } }) {
        SCOPED_TRACE(std::string(id) + (dark ? " dark" : " light"));
        const testsupport::ThemedLook look(dark);
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion());
        ASSERT_TRUE(tabs);
        QStackedWidget* area = tabs->panelArea();
        for (int p = 0; p < tabs->tabs().size(); ++p) {
            tabs->tabs()[p]->click();
            ASSERT_TRUE(
                waitUntil([&] { return area->currentIndex() == p && area->currentWidget()->isVisible(); }));
            area->currentWidget()->layout()->activate();
            for (LimitLiveRowView* r : tabs->panelRows(p)) {
                SCOPED_TRACE(r->key().toStdString());
                const QRect badge = rectIn(r, r->findChild<QWidget*>(QStringLiteral("limitArrow")));
                const QRect title = rectIn(r, r->findChild<QWidget*>(QStringLiteral("limitRowTitle")));
                const QRect unit = rectIn(r, r->findChild<QWidget*>(QStringLiteral("limitRowUnit")));
                const QRect field = rectIn(r, r->field());
                EXPECT_EQ(title.left() - badge.right() - 1, 3);
                // The field follows its label on the first line: 6 after it
                // on the A9, whose gaps are fixed.
                if (QByteArray(id) == "A9A1000001")
                    EXPECT_EQ(field.left() - title.right() - 1, 6);
                else
                    EXPECT_GE(field.left() - title.right() - 1, 6);
                EXPECT_LT(field.top(), title.bottom());
                EXPECT_GT(field.bottom(), title.top());
                EXPECT_EQ(unit.left() - field.right() - 1, 4);
                EXPECT_LE(unit.right(), r->width() - 1);
                // The unit's darkest pixel is black at 87 % over the panel.
                auto* unitLabel = r->findChild<QLabel*>(QStringLiteral("limitRowUnit"));
                const QImage shot = area->grab().toImage();
                const QRect at = rectIn(area, unitLabel);
                const qreal dpr = area->devicePixelRatioF();
                QColor darkest = Qt::white;
                for (int y = at.top(); y <= at.bottom(); ++y)
                    for (int x = at.left(); x <= at.right(); ++x)
                        if (const QColor c = shot.pixelColor(QPoint(x, y) * dpr);
                            c.lightness() < darkest.lightness())
                            darkest = c;
                const QColor panel = AppThemeExtension::current().cardBackgroundColor;
                const auto over = [&](int c) { return int(std::lround(c * (1 - 222 / 255.0))); };
                EXPECT_TRUE(near(darkest, QColor(over(panel.red()), over(panel.green()), over(panel.blue()))))
                    << darkest.name().toStdString();
            }
        }
        Router::back();
    }
}

// The A9's column keeps its page's gaps: 12 above the top card, between the
// regions and at each side, 30 above the save button.
TEST_F(AcMobileLimitPages, TheA9ColumnKeepsItsTwelveAndThirtyGaps)
{
    auto* page = open(QStringLiteral("A9A1000001"));
    ASSERT_TRUE(page);
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
    ASSERT_TRUE(content);
    content->layout()->activate();
    const QRect summary = rectIn(content, page->summaryCard());
    const QRect region = rectIn(content, page->channelRegion());
    const QRect save = rectIn(content, page->saveButton());
    EXPECT_EQ(summary.top(), 12);
    EXPECT_EQ(summary.left(), 12);
    EXPECT_EQ(content->width() - 1 - summary.right(), 12);
    EXPECT_EQ(region.top() - summary.bottom() - 1, 12);
    EXPECT_EQ(region.left(), 12);
    const QRect email = rectIn(content, page->targetBlock(LimitTargetBlock::Kind::Email));
    const QRect wechat = rectIn(content, page->wechatBlock());
    EXPECT_EQ(wechat.left() - email.right() - 1, 12);
    // Line to line: the taller of each line's halves.
    const QRect phone = rectIn(content, page->targetBlock(LimitTargetBlock::Kind::Phone));
    const QRect sms = rectIn(content, page->targetBlock(LimitTargetBlock::Kind::Sms));
    EXPECT_EQ(std::min(phone.top(), sms.top()) - std::max(email.bottom(), wechat.bottom()) - 1, 12);
    int above = 0;
    for (QWidget* w : { static_cast<QWidget*>(page->targetBlock(LimitTargetBlock::Kind::Phone)),
             static_cast<QWidget*>(page->targetBlock(LimitTargetBlock::Kind::Sms)) })
        above = std::max(above, rectIn(content, w).bottom());
    EXPECT_EQ(save.top() - above - 1, 30);
    EXPECT_EQ(save.left(), 12);
}

// The A9's and the battery pack's blocks cast their light shadow 2 down on
// the column; the template's pages draw none. The loading overlay's spinner
// is a ring of dots, not the save button's arc.
TEST_F(AcMobileLimitPages, TheA9AndBatteryBlocksCastTheirShadowAndTheOverlaySpinsAFadingCircle)
{
    for (const auto& [id, shadows] :
        { std::pair { "A9A1000001", true }, { "D8B1000001", true }, { "D4A1000001", false } }) {
        SCOPED_TRACE(id);
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
        ASSERT_TRUE(content);
        QWidget* email = page->targetBlock(LimitTargetBlock::Kind::Email);
        const QRect box = rectIn(content, email);
        const QImage shot = content->grab().toImage();
        const qreal dpr = content->devicePixelRatioF();
        const QColor under = shot.pixelColor(QPoint(box.center().x(), box.bottom() + 2) * dpr);
        // The column's own colour at its edge, clear of any block.
        const QColor background = shot.pixelColor(QPoint(1, box.bottom() + 2) * dpr);
        if (shadows)
            EXPECT_LT(under.lightness(), background.lightness()) << under.name().toStdString();
        else
            EXPECT_TRUE(near(under, background)) << under.name().toStdString();

        auto* spinner = page->findChild<LimitSpinner*>(QStringLiteral("limitOverlaySpinner"));
        ASSERT_TRUE(spinner);
        EXPECT_EQ(spinner->size(), QSize(50, 50));
        QImage drawn(spinner->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::black);
        spinner->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        // Twelve dots on a ring: one of them lit, black between each pair.
        const double ring = (50 - 50 * 0.15) / 2.0;
        int lit = 0;
        for (int i = 0; i < 12; ++i) {
            const auto at = [&](double step) {
                const double a = 2 * std::numbers::pi * step / 12 - std::numbers::pi / 2;
                return QPointF(25 + std::cos(a) * ring, 25 + std::sin(a) * ring).toPoint();
            };
            lit += drawn.pixelColor(at(i)).lightness() > 128;
            EXPECT_LT(drawn.pixelColor(at(i + 0.5)).lightness(), 40) << "between dots " << i;
        }
        EXPECT_GE(lit, 1);
        EXPECT_EQ(drawn.pixelColor(25, 25).lightness(), 0) << "an empty centre";
        Router::back();
    }
}

}
