// What the desktop limit pages draw, measured on the pages against the
// service stand-in: the parts of each family's limit rows and the gaps round
// them at both window sizes, the save button's place, and the greys of the
// selectors' hints and of the unbound WeChat line in both themes.
#include "limit_pages_fixture.h"

#include "support/app_look.h"

#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_notify_blocks.h"
#include "widgets/limits/limit_page_style.h"

namespace limit_page_look_test
{

using namespace limit_pages_fixture;

namespace
{

// Adds two measuring helpers to the shared page fixture: one places a widget in another's
// coordinates, the other reads the colour its text is drawn in.
class LimitPageLookTest : public LimitPagesTest
{
protected:
    // The frame must be an ancestor of the widget, as mapTo requires. QRect's right() and bottom()
    // name the last pixel inside, so gaps are computed below with a further -1: an arrow ending at
    // 19 and a label starting at 26 are 26 - 19 - 1 = 6 apart.
    static QRect in(QWidget* w, QWidget* frame) { return QRect(w->mapTo(frame, QPoint()), w->size()); }

    // The darkest (light theme) or lightest (dark theme) ink inside a
    // widget's text area on the picture of the page's whole column, the
    // selector's chevron at its right end left out.
    static QColor ink(QWidget* w, bool dark)
    {
        QWidget* page = w;
        // The walk ends only at a widget named "page", so the widget passed in must lie under one.
        while (page->objectName() != QStringLiteral("page"))
            page = page->parentWidget();
        // The whole column is grabbed, since the widget's own picture would lack what its
        // ancestors paint behind it. Widget coordinates then index the image directly, which
        // assumes a device pixel ratio of 1.
        const QImage img = page->grab().toImage();
        const bool box = qobject_cast<QComboBox*>(w);
        // For a selector the 3 pixels on three sides also keep its outline out of the search. A
        // box of 200 by 36 leaves an area of 167 by 30.
        const QRect r = box ? in(w, page).adjusted(3, 3, -30, -3) : in(w, page);
        QColor best;
        // The sum of three channels lies between 0 and 765, so the first pixel beats either start
        // value.
        int bestValue = dark ? -1 : 1000;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = QColor::fromRgb(img.pixel(x, y));
                const int v = c.red() + c.green() + c.blue();
                // The comparison is strict, so among equally extreme pixels the first in scan
                // order is kept.
                if (dark ? v > bestValue : v < bestValue) {
                    bestValue = v;
                    best = c;
                }
            }
        return best;
    }
};

// Borrowed pointers to the parts of one row; the page owns the widgets. Parts that were not found
// are null, so callers check them before measuring.
struct RowParts {
    QWidget* arrow;
    QWidget* label;
    QWidget* field;
    QWidget* unit;
};

RowParts partsOf(QWidget* row, QWidget* field, QWidget* unit)
{
    QWidget* arrow = row->findChild<QWidget*>(QStringLiteral("limitArrow"));
    QWidget* label = nullptr;
    // Takes the first title label that is not the unit. The comparison matters where the unit
    // carries the same object name: it would otherwise be measured as its own row's label.
    for (QLabel* l : row->findChildren<QLabel*>(QStringLiteral("limitTitle")))
        if (l != unit && !label)
            label = l;
    return { arrow, label, field, unit };
}

}

TEST_F(LimitPageLookTest, EachFamilysRowsDrawTheirPartsAtTheirSizesWithTheirGaps)
{
    const testsupport::AppLook look;
    // icon, field, the field's text and hint sizes, gap before the divider
    // and after it (from the rows' edges), the body's margin above the upper row.
    const struct {
        const char* device;
        int icon;
        QSize field;
        int textPx;
        // Expected only while the field is empty; a filled field is checked against textPx.
        int hintPx;
        // -1 leaves the gap unchecked, here and for the body's margin.
        int dividerGap;
        int bodyMargin;
    } cases[] = {
        { "D7A1000001", 20, { 80, 36 }, 14, 13, 16, 16 },
        { "D4A1000001", 20, { 80, 36 }, 14, 13, 16, 16 },
        { "D8B1000001", 20, { 80, 36 }, 14, 13, 16, 16 },
        { "A6A1000001", 24, { 120, 40 }, 15, 14, 16, 16 },
        { "A8A1000001", 20, { 80, 36 }, 14, 13, -1, 16 },
        { "H5A1000001", 24, { 120, 40 }, 15, 14, 24, -1 },
    };
    for (const char* lang : { "en_US", "zh_CN" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
        for (const auto& k : cases) {
            auto* page = open(QString::fromLatin1(k.device));
            ASSERT_TRUE(page) << k.device;
            for (QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                nav.resize(size);
                // Lets the resize and the layout it triggers run before any geometry is read.
                QCoreApplication::processEvents();
                const std::string at
                    = std::string(k.device) + " " + lang + " " + std::to_string(size.width());
                QList<RowParts> rows;
                // The region's class decides how its rows are reached. Channel cards can hold
                // plain and live rows together, so both lists are gathered; live rows hand out
                // their unit label, the plain ones are searched for it by name.
                if (auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion())) {
                    for (LimitRowView* r : cards->rows())
                        rows << partsOf(r, r->field(), r->findChild<QLabel*>(QStringLiteral("limitUnit")));
                    for (LimitLiveRowView* r : cards->liveRows())
                        rows << partsOf(r, r->field(), r->unitLabel());
                } else if (auto* phases = qobject_cast<LimitPhaseCards*>(page->channelRegion())) {
                    for (LimitLiveRowView* r : phases->rows())
                        rows << partsOf(r, r->field(), r->unitLabel());
                } else if (auto* gears = qobject_cast<LimitGearCard*>(page->channelRegion())) {
                    for (LimitRowView* r : gears->rows())
                        rows << partsOf(r, r->field(), r->findChild<QLabel*>(QStringLiteral("limitUnit")));
                }
                // A region of none of the three classes would leave the list empty, and the loop
                // below would then pass without checking anything.
                ASSERT_FALSE(rows.isEmpty()) << at;
                for (const RowParts& r : rows) {
                    ASSERT_TRUE(r.arrow && r.label && r.field && r.unit) << at;
                    // The field's direct parent serves as the common frame for all four
                    // rectangles, so the other parts must lie somewhere under it too.
                    QWidget* row = r.field->parentWidget();
                    const QRect arrow = in(r.arrow, row), label = in(r.label, row), field = in(r.field, row),
                                unit = in(r.unit, row);
                    EXPECT_EQ(arrow.size(), QSize(k.icon, k.icon)) << at;
                    EXPECT_EQ(label.left() - arrow.right() - 1, 6) << at;
                    EXPECT_EQ(field.size(), k.field) << at;
                    auto* edit = static_cast<QLineEdit*>(r.field);
                    // The field's font follows its content, so the expected size is chosen by what
                    // the field holds at this moment: 14 with a value and 13 without one on a D7
                    // page.
                    EXPECT_EQ(
                        QFontInfo(edit->font()).pixelSize(), edit->text().isEmpty() ? k.hintPx : k.textPx)
                        << at << " '" << edit->text().toStdString() << "'";
                    EXPECT_EQ(unit.left() - field.right() - 1, 8) << at;
                }
                // The divider between a card's rows, and the rows' distance from
                // the card's title strip.
                for (QWidget* card :
                    page->channelRegion()->findChildren<QWidget*>(QStringLiteral("limitCard"))) {
                    QWidget* divider = card->findChild<QWidget*>(QStringLiteral("limitDivider"));
                    QWidget* upper = card->findChild<QWidget*>(QStringLiteral("limitRowUpper"));
                    QWidget* lower = card->findChild<QWidget*>(QStringLiteral("limitRowLower"));
                    QWidget* strip = card->findChild<QWidget*>(QStringLiteral("limitStrip"));
                    ASSERT_TRUE(divider && upper && lower && strip) << at;
                    const QRect d = in(divider, card), u = in(upper, card), l = in(lower, card);
                    // Both sides of the divider are compared with the same number, so the divider
                    // has to sit midway between the rows.
                    if (k.dividerGap >= 0) {
                        EXPECT_EQ(d.top() - u.bottom() - 1, k.dividerGap) << at;
                        EXPECT_EQ(l.top() - d.bottom() - 1, k.dividerGap) << at;
                    }
                    // A lower bound, unlike the divider's gap: the body may stand further from the
                    // strip but not closer. With the strip ending at 39 the upper row may begin at
                    // 56 or below.
                    if (k.bodyMargin >= 0)
                        EXPECT_GE(u.top() - in(strip, card).bottom() - 1, k.bodyMargin) << at;
                }
                // The save button 40 under the notification blocks.
                QWidget* blocks = page->findChild<QWidget*>(QStringLiteral("limitBlocks"));
                QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
                ASSERT_TRUE(blocks && content) << at;
                EXPECT_EQ(in(page->saveButton(), content).top() - in(blocks, content).bottom() - 1, 40) << at;
            }
            // Leaves this page before the next device opens, so that pages do not pile up on the
            // navigator.
            Router::back();
        }
    }
}

TEST_F(LimitPageLookTest, TheSaveButtonEndsThirtyAboveTheColumnsEnd)
{
    const testsupport::AppLook look;
    // Six cards make the page taller than the window: the column ends 30 under the button.
    auto* page = open(QStringLiteral("D7A1000001"));
    ASSERT_TRUE(page);
    QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
    ASSERT_TRUE(content);
    QCoreApplication::processEvents();
    // Guards the premise of the measurement: in a column no taller than the window, spare room
    // could be mistaken for the margin under the button.
    ASSERT_GT(content->height(), page->height());
    EXPECT_EQ(content->height() - in(page->saveButton(), content).bottom() - 1, 30);
}

TEST_F(LimitPageLookTest, TheChannelCardsLieOnALightShadowWithAThinLineUnderTheirTitles)
{
    for (bool dark : { false, true }) {
        // Built anew in each pass and destroyed at its end, so each theme's look covers exactly
        // one page.
        const testsupport::ThemedLook themed(dark);
        auto* page = open(QStringLiteral("D7A1000001"));
        ASSERT_TRUE(page);
        QCoreApplication::processEvents();
        QWidget* content = page->findChild<QWidget*>(QStringLiteral("page"));
        ASSERT_TRUE(content);
        const QImage img = content->grab().toImage();
        // The reference for the bare page is taken 5 pixels in from the lower left corner, away
        // from the cards and their shadows.
        const QColor pageColour = QColor::fromRgb(img.pixel(5, content->height() - 5));
        const QColor ext = AppThemeExtension::current().textColor;
        const QList<QWidget*> cards
            = page->channelRegion()->findChildren<QWidget*>(QStringLiteral("limitCard"));
        ASSERT_EQ(cards.size(), 6);
        for (QWidget* card : cards) {
            const QRect r = in(card, content);
            // Under the card's lower edge the page is darker than elsewhere.
            const QColor under = QColor::fromRgb(img.pixel(r.center().x(), r.bottom() + 2));
            EXPECT_LT(under.lightness(), pageColour.lightness()) << (dark ? "dark" : "light");
            // The line under the title strip: the text colour at 10 % on the card.
            QWidget* strip = card->findChild<QWidget*>(QStringLiteral("limitStrip"));
            ASSERT_TRUE(strip);
            // One past the strip's last row, which is where the thin line is drawn.
            const QColor line = QColor::fromRgb(img.pixel(r.center().x(), in(strip, content).bottom() + 1));
            const QColor cardColour = AppThemeExtension::current().cardBackgroundColor;
            // Expected blend of text over card for one channel: 50 over 250 gives 5 + 225 = 230.
            // The tolerance of 1 below absorbs rounding in the painter.
            const auto mix = [&](int a, int b) { return int(std::lround(a * 0.1 + b * 0.9)); };
            EXPECT_NEAR(line.red(), mix(ext.red(), cardColour.red()), 1);
            EXPECT_NEAR(line.green(), mix(ext.green(), cardColour.green()), 1);
            EXPECT_NEAR(line.blue(), mix(ext.blue(), cardColour.blue()), 1);
        }
        Router::back();
    }
}

TEST_F(LimitPageLookTest, HintsAndTheUnboundLineDrawInTheirGreysInBothThemes)
{
    for (bool dark : { false, true }) {
        const testsupport::ThemedLook themed(dark);
        for (const char* device : { "D4A1000001", "A9A1000001" }) {
            auto* page = open(QString::fromLatin1(device));
            ASSERT_TRUE(page) << device;
            const std::string at = std::string(device) + (dark ? " dark" : " light");
            // The stand-in's account has no phone target chosen for a call.
            QComboBox* phone = page->targetBlock(Kind::Phone)->selector();
            // Index -1 means that no entry is chosen, the state in which the selector draws its
            // hint; the colour check after it relies on that.
            ASSERT_EQ(phone->currentIndex(), -1) << at;
            EXPECT_EQ(ink(phone, dark), QColor::fromRgba(LimitPageStyle::kGrey)) << at;
            // A repeat time outside the five: no entry, the grey hint.
            page->controller().setExceedFreq(45);
            QComboBox* repeat = page->repeatRegion()->repeatSelector();
            // The selector is polled because it may follow the controller only after events have
            // run; reading its ink at once could still catch the earlier choice.
            ASSERT_TRUE(waitUntil([&] { return repeat->currentIndex() == -1; })) << at;
            EXPECT_EQ(ink(repeat, dark), QColor::fromRgba(LimitPageStyle::kGrey)) << at;
            // An account not bound to WeChat: the darker grey, the A9 the plain one, at 14.
            QLabel* name = page->wechatBlock()->nameLabel();
            ASSERT_FALSE(page->wechatBlock()->showsBound()) << at;
            EXPECT_EQ(name->text(), tr_("wechat_not_bound")) << at;
            EXPECT_EQ(name->font().pixelSize(), 14) << at;
            // Both values carry full alpha. QColor's comparison includes alpha, and ink() returns
            // opaque colours.
            const quint32 unbound = QString::fromLatin1(device).startsWith("A9") ? 0xFF9E9E9E : 0xFF757575;
            EXPECT_EQ(ink(name, dark), QColor::fromRgba(unbound)) << at;
            // The selectors' outline: the text colour at 20 %, the A9's SMS box
            // at 30 %; the line straddles the box's edge, half over its fill
            // and half over the card.
            for (auto kind : { Kind::Email, Kind::Sms }) {
                QComboBox* box = page->targetBlock(kind)->selector();
                // The label starts with the device's serial, so rfind at position 0 is a prefix
                // test for the A9.
                const bool own = kind == Kind::Sms && at.rfind("A9", 0) == 0;
                const QColor text = AppThemeExtension::current().textColor;
                const QColor card = AppThemeExtension::current().cardBackgroundColor;
                const QColor fill = own ? AppTheme::current().scaffoldBackground
                                        : AppThemeExtension::current().inputBackgroundColor;
                const double a = own ? 0.3 : 0.2;
                // Averages the two halves of the line, text over fill and text over card. With
                // text 0, fill 200, card 240 and a = 0.2 the halves are 160 and 192, and the
                // result is 176.
                const auto mix = [&](int t, int f, int c) {
                    return int(std::lround((t * a + f * (1 - a) + t * a + c * (1 - a)) / 2));
                };
                const QColor want(mix(text.red(), fill.red(), card.red()),
                    mix(text.green(), fill.green(), card.green()),
                    mix(text.blue(), fill.blue(), card.blue()));
                QWidget* column = box;
                while (column->objectName() != QStringLiteral("page"))
                    column = column->parentWidget();
                // Sampled at the middle of the left edge, clear of the box's corners and its text.
                const QColor edge = QColor::fromRgb(
                    column->grab().toImage().pixel(box->mapTo(column, QPoint(0, box->height() / 2))));
                // Walks the three channels as pairs of drawn and expected value, so a failure
                // names both colours in full.
                for (const auto& [got, wanted] : { std::pair { edge.red(), want.red() },
                         std::pair { edge.green(), want.green() }, std::pair { edge.blue(), want.blue() } })
                    EXPECT_NEAR(got, wanted, 2)
                        << at << " " << edge.name().toStdString() << " for " << want.name().toStdString();
            }
            // A row's unit and label are in the text colour.
            if (auto* cards = qobject_cast<LimitChannelCards*>(page->channelRegion())) {
                LimitRowView* row = cards->rows().first();
                EXPECT_EQ(ink(row->findChild<QLabel*>(QStringLiteral("limitUnit")), dark),
                    AppThemeExtension::current().textColor)
                    << at;
            }
            // A choice draws in the text colour.
            page->controller().setExceedFreq(60);
            // 60 is the third of the offered repeat times, hence index 2. It also undoes the
            // missing choice from above, so the same selector is seen in both greys and text
            // colour.
            ASSERT_TRUE(waitUntil([&] { return repeat->currentIndex() == 2; })) << at;
            EXPECT_EQ(ink(repeat, dark), AppThemeExtension::current().textColor) << at;
            Router::back();
        }
    }
}

}

namespace limit_page_look_test
{

// A row keeps its field and unit on its label's line wherever its card holds
// them, and puts them under the label, inside the row, where it does not.
TEST_F(LimitPageLookTest, ARowKeepsItsFieldOnItsLabelsLineWhereverItsCardHoldsIt)
{
    const testsupport::AppLook look;
    const struct {
        const char* device;
        const char* locale;
        int width;
        // The expectation depends on locale as well as width: the A9 at 1200 holds its Chinese
        // rows on one line but not its English ones.
        bool oneLine;
    } cases[] = {
        { "A8A1000001", "zh_CN", 800, true },
        { "A8A1000001", "zh_TW", 800, true },
        { "A9A1000001", "zh_CN", 1200, true },
        { "A9A1000001", "en_US", 1200, false },
        { "A8A1000001", "en_US", 800, false },
        { "D4A1000001", "en_US", 1200, true },
        { "D7A1000001", "zh_CN", 800, false },
    };
    for (const auto& k : cases) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
        // The window takes its width before the page opens, so the page is laid out for that width
        // from the start.
        nav.resize(k.width, 800);
        auto* page = open(QString::fromLatin1(k.device));
        ASSERT_TRUE(page) << k.device;
        QCoreApplication::processEvents();
        const std::string at = std::string(k.device) + " " + k.locale + " " + std::to_string(k.width);
        QList<QWidget*> rows;
        // Rows are collected by class and not through the region's own type, which lets one loop
        // serve every family. Both row classes count.
        for (auto* r : page->channelRegion()->findChildren<LimitRowView*>())
            rows << r;
        for (auto* r : page->channelRegion()->findChildren<LimitLiveRowView*>())
            rows << r;
        ASSERT_FALSE(rows.isEmpty()) << at;
        for (QWidget* row : rows) {
            QWidget* arrow = row->findChild<QWidget*>(QStringLiteral("limitArrow"));
            QWidget* field = row->findChild<QLineEdit*>(QStringLiteral("limitField"));
            ASSERT_TRUE(arrow && field) << at;
            const QRect a = in(arrow, row), f = in(field, row);
            // The arrow stands for the label's line. Comparing the result with the flag works in
            // both directions: a row expected to wrap fails if it stays on one line.
            EXPECT_EQ(f.center().y() == a.center().y(), k.oneLine) << at;
            // Checked for wrapped rows too: a row has to grow with its second line instead of
            // letting the field spill out.
            EXPECT_TRUE(row->rect().contains(f)) << at;
            // Only meaningful on a shared line; a wrapped field may start to the left of the
            // arrow's end.
            if (k.oneLine)
                EXPECT_GT(f.left(), a.right()) << at;
        }
        Router::back();
    }
}

}

namespace limit_page_look_test
{

// An empty limit field shows its hint in the page's grey, whether its limit
// is on or off and whatever the theme's text colour.
TEST_F(LimitPageLookTest, AnEmptyFieldsHintIsGreyOnAndOffInBothThemes)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    for (bool dark : { false, true }) {
        const testsupport::ThemedLook themed(dark);
        for (const char* device : { "D4A1000001", "D7A1000001", "D3A1000001", "A8A1000001", "H5A1000001" }) {
            auto* page = open(QString::fromLatin1(device));
            ASSERT_TRUE(page) << device;
            QCoreApplication::processEvents();
            const std::string at = std::string(device) + (dark ? " dark" : " light");
            // One field per state is enough for a page, as each check grabs the whole column;
            // later fields in a state already seen are skipped.
            bool sawOn = false, sawOff = false;
            for (auto* f : page->channelRegion()->findChildren<QLineEdit*>(QStringLiteral("limitField"))) {
                // Hidden fields are passed over because they are not painted, and ink() would read
                // whatever lies in their place.
                if (!f->isVisible() || (f->isEnabled() ? sawOn : sawOff))
                    continue;
                (f->isEnabled() ? sawOn : sawOff) = true;
                // A field may open with a stored limit; it is emptied so that the hint is what
                // gets drawn.
                f->clear();
                QCoreApplication::processEvents();
                EXPECT_EQ(ink(f, dark), QColor::fromRgba(LimitPageStyle::kGrey))
                    << at << (f->isEnabled() ? " on" : " off");
            }
            // Each page must show at least one enabled field. A disabled one is checked where
            // present but not demanded.
            EXPECT_TRUE(sawOn) << at;
            Router::back();
        }
    }
}

// The single-voltage section draws its rows larger than the cards' rows:
// the arrow, the label, the field and the field's type.
TEST_F(LimitPageLookTest, TheSingleVoltageRowsAreLargerThanTheCardsRows)
{
    const testsupport::AppLook look;
    // What one upper row measures, with the type size taken once for a filled and once for an
    // empty field.
    struct Sizes {
        int arrow;
        int label;
        QSize field;
        int textPx;
        int hintPx;
    };
    // Opens the device's page, measures its first upper row and leaves the page again, so the two
    // calls below do not overlap.
    const auto measure = [&](const char* device) {
        auto* page = open(QString::fromLatin1(device));
        // An EXPECT with an explicit return, because gtest's ASSERT macros return without a value
        // and cannot be used in a lambda that yields Sizes.
        EXPECT_TRUE(page) << device;
        // Value initialised, so a page that fails to open reports zeros and the comparisons below
        // fail instead of reading garbage.
        Sizes s {};
        if (!page)
            return s;
        QCoreApplication::processEvents();
        auto* row = page->channelRegion()->findChild<QWidget*>(QStringLiteral("limitRowUpper"));
        auto* field = row->findChild<QLineEdit*>(QStringLiteral("limitField"));
        auto* label = row->findChild<QLabel*>(QStringLiteral("limitTitle"));
        s.arrow = row->findChild<QWidget*>(QStringLiteral("limitArrow"))->height();
        // QFontInfo gives the size of the font actually resolved, not merely the one requested.
        s.label = QFontInfo(label->font()).pixelSize();
        s.field = field->size();
        // The original text is put back after the field has been filled and then emptied, the two
        // states whose type sizes differ.
        const QString text = field->text();
        field->setText(QStringLiteral("1.5"));
        s.textPx = QFontInfo(field->font()).pixelSize();
        field->clear();
        s.hintPx = QFontInfo(field->font()).pixelSize();
        field->setText(text);
        Router::back();
        return s;
    };
    const Sizes card = measure("D4A1000001");
    const Sizes section = measure("D3A1000001");
    EXPECT_EQ(card.arrow, 20);
    EXPECT_EQ(section.arrow, 24);
    EXPECT_EQ(section.label, 16);
    EXPECT_EQ(section.field, QSize(160, 38));
    EXPECT_EQ(section.textPx, 16);
    EXPECT_EQ(section.hintPx, 15);
    // The cards' type sizes are compared only by order here, so they may change as long as they
    // stay below the section's.
    EXPECT_GT(section.label, card.label);
    EXPECT_GT(section.textPx, card.textPx);
    EXPECT_GT(section.hintPx, card.hintPx);
}

}
