// The phone's limit pages' layout on the navigator at 375 x 812 against the
// service stand-in: the bar's centred title and the notice switches under
// their labels (at the line's end in a notice card of its own), the repeat region beside the channel section,
// the two-channel DC page's header chooser and notice cards, the multimeters' gear card, a target cut with an
// ellipsis, an error toast clear of the save pill, every family's panel area under an even tab strip, and the
// arrow's badge.
#include "mobile_limit_pages_fixture.h"

#include "support/app_look.h"
#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_notify_blocks.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/limits/limit_repeat_region.h"
#include "widgets/limits/limit_summary_card.h"
#include "widgets/page_app_bar.h"
#include "widgets/toast_layer.h"
#include "widgets/toggle_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <cstdlib>

namespace mobile_limit_pages_layout_test
{

using namespace mobile_limit_pages_fixture;

TEST_F(MobileLimitPages, TheBarCentresItsTitleOnTheHeaderAndEachNoticeSwitchStandsWhereItsCardPutsIt)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->appBar()->hasHeaderLook());
    auto* title = page->appBar()->findChild<QLabel*>(QStringLiteral("pageTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    const QRect titleRect = rectIn(page->appBar(), title);
    EXPECT_LE(std::abs(titleRect.center().x() - page->appBar()->width() / 2), 2) << "centred in the bar";

    // The template's notices stand their switch under the label; the
    // two-channel DC page's notice cards hold one line each: the badge, the
    // label after it taking the free width, the switch at the line's end.
    for (const auto& [id, atLineEnd] : { std::pair { "D4A1000001", false }, { "D7A1000001", true } }) {
        SCOPED_TRACE(id);
        if (atLineEnd)
            page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        LimitRepeatRegion* repeat = page->repeatRegion();
        for (ToggleSwitch* toggle : { repeat->onlineSwitch(), repeat->offlineSwitch() }) {
            QWidget* row = toggle->parentWidget();
            const QRect at = rectIn(row, toggle);
            QLabel* label = nullptr;
            for (QLabel* l : row->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Online") || l->text() == QStringLiteral("Offline"))
                    label = l;
            ASSERT_TRUE(label);
            const QRect text = rectIn(row, label);
            EXPECT_LT(toggle->width(), toggle->sizeHint().width()) << "smaller than its usual size";
            if (!atLineEnd) {
                EXPECT_GE(at.top(), text.bottom()) << "under its label, not at the line's end";
                EXPECT_LE(std::abs(at.center().x() - row->width() / 2), 2) << "centred";
                continue;
            }
            auto* badge = row->findChild<LimitBadge*>();
            ASSERT_TRUE(badge);
            EXPECT_TRUE(at.top() < text.bottom() && text.top() < at.bottom()) << "on the label's line";
            EXPECT_GE(at.right(), row->width() - 2) << "at the line's end";
            EXPECT_LE(text.left(), rectIn(row, badge).right() + 16) << "the label just after the badge";
            const QRect drawn(text.topLeft(), label->fontMetrics().size(0, label->text()));
            EXPECT_LE(drawn.right(), at.left()) << "the label before the switch";
            EXPECT_FALSE(label->alignment() & Qt::AlignRight) << "from the left of its free width";
        }
    }
}

// Beside the channel section the repeat region is a block of the section's
// height: the repeat card on top, the notice card taking the rest.
TEST_F(MobileLimitPages, TheRepeatRegionIsAsTallAsTheChannelSectionBesideIt)
{
    for (const char* id : { "D4A1000001", "D3A1000001", "D9A1000001" }) {
        SCOPED_TRACE(id);
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        QWidget* section = page->channelRegion();
        LimitRepeatRegion* repeat = page->repeatRegion();
        const QRect left = rectIn(page, section), right = rectIn(page, repeat);
        if (left.height() < repeat->minimumSizeHint().height()) {
            // A section lower than the region's least: centred against it.
            EXPECT_LE(std::abs(left.center().y() - right.center().y()), 1);
            continue;
        }
        EXPECT_EQ(right.top(), left.top());
        EXPECT_EQ(right.bottom(), left.bottom());
        QWidget* notices = cardOf(repeat->onlineSwitch());
        ASSERT_TRUE(notices);
        EXPECT_EQ(rectIn(page, notices).bottom(), right.bottom()) << "the notice card takes the rest";
    }
}

TEST_F(MobileLimitPages, TheTwoChannelDcPageHasItsRepeatChooserInTheTabsHeaderAndANoticeCardEach)
{
    auto* page = open(QStringLiteral("D7A1000001"));
    ASSERT_TRUE(page);
    LimitMobileChannelTabs* tabs = tabsOf(page);
    ASSERT_TRUE(tabs);
    LimitRepeatRegion* repeat = page->repeatRegion();
    EXPECT_TRUE(tabs->isAncestorOf(repeat->repeatSelector()));
    const QRect chooser = rectIn(tabs, repeat->repeatSelector());
    EXPECT_LT(chooser.bottom(), rectIn(tabs, tabs->tabs().first()).top()) << "in the header, above the tabs";
    EXPECT_GT(chooser.left(), tabs->width() / 3) << "beside the hint lines";
    EXPECT_TRUE(repeat->repeatSelector()->isVisible());

    QWidget* online = cardOf(repeat->onlineSwitch());
    QWidget* offline = cardOf(repeat->offlineSwitch());
    ASSERT_TRUE(online && offline);
    EXPECT_NE(online, offline);
    const QRect on = rectIn(page, online), off = rectIn(page, offline);
    EXPECT_EQ(on.top(), off.top()) << "side by side";
    EXPECT_LE(on.right(), off.left());
    EXPECT_GT(on.top(), rectIn(page, tabs).bottom()) << "under the channel section";

    // Each panel's two channel columns, parted by a thin vertical line of the
    // text colour at 10 % over the panel, on every tab.
    QStackedWidget* area = tabs->panelArea();
    const AppThemeExtension& ext = AppThemeExtension::current();
    const auto blend = [&](int fg, int bg) { return int(std::lround(fg * 0.1 + bg * 0.9)); };
    const QColor rule(blend(ext.textColor.red(), ext.cardBackgroundColor.red()),
        blend(ext.textColor.green(), ext.cardBackgroundColor.green()),
        blend(ext.textColor.blue(), ext.cardBackgroundColor.blue()));
    for (int p = 0; p < tabs->tabs().size(); ++p) {
        SCOPED_TRACE(p);
        tabs->tabs()[p]->click();
        ASSERT_TRUE(
            waitUntil([&] { return area->currentIndex() == p && area->currentWidget()->isVisible(); }));
        area->currentWidget()->layout()->activate();
        const QList<LimitLiveRowView*> rows = tabs->panelRows(p);
        ASSERT_EQ(rows.size(), 4);
        const QRect left = rectIn(area, rows[0]), right = rectIn(area, rows[2]);
        EXPECT_LE(std::abs(left.width() - right.width()), 1) << "equal columns";
        const QImage shot = area->grab().toImage();
        int lines = 0;
        for (int x = left.right() + 1; x < right.left(); ++x) {
            const QColor c = shot.pixelColor(QPoint(x, left.center().y()) * area->devicePixelRatioF());
            lines += std::abs(c.red() - rule.red()) <= 2 && std::abs(c.green() - rule.green()) <= 2
                && std::abs(c.blue() - rule.blue()) <= 2;
        }
        EXPECT_EQ(lines, 1) << "one line between the columns";
    }
}

TEST_F(MobileLimitPages, TheMultimeterGearCardIsCaptionedAndStandsBesideTheRepeatColumn)
{
    for (const char* id : { "H5A1000001", "H4A1000001" }) {
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page) << id;
        auto* card = qobject_cast<LimitMobileGearSection*>(page->channelRegion());
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(card->caption()->text(), QStringLiteral("Gear Selection")) << id;
        for (QLabel* l : card->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("档位"))) << id << " " << l->text().toStdString();
        const QRect gear = rectIn(page, card), repeat = rectIn(page, page->repeatRegion());
        EXPECT_LE(gear.right(), repeat.left()) << id << ": beside, not above";
        EXPECT_TRUE(gear.top() < repeat.bottom() && repeat.top() < gear.bottom()) << id;
        Router::back();
    }
}

TEST_F(MobileLimitPages, ATargetTooLongForItsSelectorEndsInAnEllipsis)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    for (auto kind : { LimitTargetBlock::Kind::Email, LimitTargetBlock::Kind::Sms }) {
        auto* box = qobject_cast<LimitSelect*>(page->targetBlock(kind)->selector());
        ASSERT_TRUE(box);
        const QString full = kind == LimitTargetBlock::Kind::Email
            ? QStringLiteral("operations.night-shift@example-corvane.com")
            : QStringLiteral("13900000000 (night shift, second line)");
        box->addItem(full);
        box->setCurrentIndex(box->count() - 1);
        const QString shown = box->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LT(box->fontMetrics().horizontalAdvance(shown), box->width() - 24);
    }
}

TEST_F(MobileLimitPages, AnErrorToastLeavesTheSavePillFreeAtTheColumnsEnd)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect save = rectIn(&nav, page->saveButton());
    ASSERT_LT(save.bottom(), nav.height()) << "the pill in view at the end";

    // A toast layer of the navigator's size, as the window has it.
    ToastLayer layer(new QWidget());
    layer.resize(nav.size());
    layer.setHasContext(true);
    layer.show();
    layer.showToast(ToastUtil::Kind::Error, QStringLiteral("Request timed out, please try again"));
    QWidget* toast = layer.currentToastWidget();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->geometry().intersects(save))
        << "toast " << toast->geometry().y() << " pill " << save.y() << ".." << save.bottom();
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a tap on it reaches beneath";
}

// The channel section's panel area keeps its family's height, rows and all;
// every tab of a strip stands 25 high, its label at 11 unless it does not
// stand whole in its tab at that size, the selected one at medium weight.
TEST_F(MobileLimitPages, EveryPanelAreaHoldsItsRowsAtItsFamilysHeightUnderAnEvenStrip)
{
    const struct {
        const char* id;
        int panel;
        int block = 0; // the section's height, where measured
    } cases[] = {
        { "D4A1000001", 183 },
        { "D3A1000001", 183 },
        { "D9A1000001", 183 },
        { "D8B1000001", 168 },
        { "D7A1000001", 183 },
        { "A6A1000001", 183 },
        { "A8A1000001", 183 },
        { "A9A1000001", 187, 275 },
        { "E6A1000001", 183 },
        { "E5A1000001", 183 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        const QString id = QString::fromLatin1(k.id);
        serveLimit(limitRecord(k.id, Json::array()));
        SetExceedLimitsMobilePageBase* page = nullptr;
        if (id.startsWith(QLatin1Char('E'))) {
            // The temperature panels push their own pages.
            const bool e6 = id.startsWith(QStringLiteral("E6"));
            Router::toPage(
                QStringLiteral("/set_exceed_limits"), QVariant::fromValue(deviceOf(id)), [e6]() -> QWidget* {
                    if (e6)
                        return new TempHumiditySetExceedLimitsMobilePage();
                    return new TwoChannelTempSetExceedLimitsMobilePage();
                });
            page = qobject_cast<SetExceedLimitsMobilePageBase*>(nav.currentPage());
            ASSERT_TRUE(page);
            ASSERT_TRUE(waitUntil([&] { return page->controller().firstLoadEnded(); }));
        } else {
            page = open(id);
        }
        ASSERT_TRUE(page);
        LimitMobileChannelTabs* tabs = tabsOf(page);
        ASSERT_TRUE(tabs);
        QStackedWidget* area = tabs->panelArea();
        EXPECT_EQ(area->height(), k.panel);
        if (k.block)
            EXPECT_EQ(tabs->height(), k.block) << "the section's fixed height";
        for (LimitLiveRowView* r : tabs->panelRows(area->currentIndex())) {
            const QRect g = rectIn(area, r);
            EXPECT_LE(g.bottom(), area->height() - 1) << r->key().toStdString() << " stands out of the panel";
            EXPECT_TRUE(area->rect().contains(rectIn(area, r->field()))) << r->key().toStdString();
            for (QLabel* label : r->findChildren<QLabel*>()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << r->key().toStdString() << " cuts " << label->text().toStdString();
                EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 13) << label->text().toStdString();
            }
            if (auto* title = r->findChild<QLabel*>(QStringLiteral("limitRowTitle")))
                EXPECT_EQ(title->font().weight(), QFont::Medium);
            else
                ADD_FAILURE() << r->key().toStdString() << " has no title";
        }
        const QList<QAbstractButton*> strip = tabs->tabs();
        for (int i = 0; i < strip.size(); ++i) {
            EXPECT_EQ(strip[i]->height(), 25) << i;
            EXPECT_EQ(strip[i]->font().weight(), i == 0 ? QFont::Medium : QFont::Normal) << i;
            const QStringList lines = strip[i]->text().split(QLatin1Char('\n'));
            for (const QString& line : lines)
                EXPECT_LE(strip[i]->fontMetrics().horizontalAdvance(line), strip[i]->width()) << i;
            EXPECT_LE(int(lines.size()) * strip[i]->fontMetrics().height(), 25) << i;
            QFont at11 = strip[i]->font();
            at11.setPixelSize(11);
            at11.setWeight(QFont::Medium);
            if (QFontMetrics(at11).horizontalAdvance(strip[i]->text()) <= strip[i]->width() - 4)
                EXPECT_EQ(strip[i]->font().pixelSize(), 11) << i;
        }
        Router::back();
    }
}

// The channel section beside the repeat region is a block of its fixed
// height in every language, as the application draws it: the hints each on
// one line, the row labels beside their badge and switch, the panel area at
// its own height under the tabs.
TEST_F(MobileLimitPages, TheChannelSectionKeepsItsFixedHeightInEveryLanguage)
{
    const struct {
        const char* id;
        int block;
        int panel;
    } cases[] = {
        { "D4A1000001", 270, 183 },
        { "D9A1000001", 270, 183 },
        { "D8B1000001", 270, 168 },
        { "A6A1000001", 270, 183 },
        { "A8A1000001", 270, 183 },
    };
    const testsupport::ThemedLook look(false);
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(lang) + " " + k.id);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
            auto* page = open(QString::fromLatin1(k.id));
            ASSERT_TRUE(page);
            LimitMobileChannelTabs* tabs = tabsOf(page);
            ASSERT_TRUE(tabs);
            EXPECT_EQ(tabs->height(), k.block);
            EXPECT_EQ(tabs->panelArea()->height(), k.panel);
            EXPECT_EQ(page->repeatRegion()->height(), k.block) << "the repeat region beside it";
            Router::back();
        }
}

// A limit row's arrow stands on a round badge: pale red under the red arrow
// while the limit is on, a faint disc of the text colour while it is off.
TEST_F(MobileLimitPages, TheArrowStandsOnABadgeThatFollowsItsLimit)
{
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    LimitLiveRowView* upper = row(page, QStringLiteral("voltage_upper"));
    ASSERT_TRUE(upper);
    QStackedWidget* area = tabsOf(page)->panelArea();
    ASSERT_TRUE(upper->toggle()->isChecked()) << "the seed's 15 V limit is on";
    EXPECT_EQ(upper->arrow()->size(), QSize(28, 28));
    // A point of the disc beside the arrow, in the panel as drawn.
    const auto disc = [&] {
        const QPoint at = upper->arrow()->mapTo(area, QPoint(3, 14));
        return area->grab().toImage().pixelColor(at * area->devicePixelRatioF());
    };
    EXPECT_EQ(disc().rgb(), QColor::fromRgba(0xFFFAC9D0).rgb());
    upper->toggle()->click();
    EXPECT_FALSE(upper->arrowIsRed());
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor card = ext.cardBackgroundColor, text = ext.textColor;
    const auto mix = [](int under, int over) { return under + (over - under) * 0.1; };
    const QColor off = disc();
    EXPECT_NEAR(off.red(), mix(card.red(), text.red()), 3);
    EXPECT_NEAR(off.green(), mix(card.green(), text.green()), 3);
    EXPECT_NEAR(off.blue(), mix(card.blue(), text.blue()), 3);

    // The field stands on the page's colour, its empty hint in a fixed grey.
    QLineEdit* field = upper->field();
    EXPECT_EQ(field->palette().color(QPalette::PlaceholderText).rgba(), 0xFF757575u);
    const QColor fill = field->grab().toImage().pixelColor(
        QPoint(field->width() - 4, field->height() / 2) * field->devicePixelRatioF());
    EXPECT_EQ(fill.rgb(), AppTheme::current().scaffoldBackground.rgb());
}

// The summary card names the device it was opened for: the controller
// receives the device after the card is built. Name and id keep their
// near-black and grey in both themes; the name is semi-bold.
TEST_F(MobileLimitPages, TheSummaryCardNamesTheDeviceInNearBlackAndItsIdInGrey)
{
    for (const bool dark : { false, true }) {
        AppTheme::setCurrentDark(dark);
        for (const char* id : { "D4A1000001", "D3A1000001", "A8A1000001", "H5A1000001" }) {
            SCOPED_TRACE(std::string(id) + (dark ? " dark" : " light"));
            const DeviceModel device = deviceOf(QString::fromLatin1(id));
            ASSERT_FALSE(device.deviceName.isEmpty());
            auto* page = open(device.deviceId);
            ASSERT_TRUE(page);
            LimitSummaryCard* card = page->summaryCard();
            EXPECT_EQ(card->nameText(), device.deviceName);
            EXPECT_EQ(card->idText(), device.deviceId);
            QLabel* name = nullptr;
            QLabel* idLabel = nullptr;
            for (QLabel* l : card->findChildren<QLabel*>()) {
                if (l->text() == device.deviceName)
                    name = l;
                else if (l->text() == device.deviceId)
                    idLabel = l;
            }
            ASSERT_TRUE(name && idLabel);
            EXPECT_EQ(name->palette().color(name->foregroundRole()), QColor(0, 0, 0, 222));
            EXPECT_EQ(name->font().weight(), QFont::DemiBold);
            EXPECT_EQ(idLabel->palette().color(idLabel->foregroundRole()).rgba(), LimitPageStyle::kGrey);
            Router::back();
        }
    }
    AppTheme::setCurrentDark(false);
}

// The daily count's ring in the header colours the slices take, out to its
// edge, in both themes: no edge of its own darkened or lightened to stand out.
TEST_F(MobileLimitPages, TheDailyCountsRingIsDrawnInTheHeaderColoursToItsEdge)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto* page = open(QStringLiteral("D4A1000001"));
        ASSERT_TRUE(page);
        auto* ring = page->summaryCard()->findChild<QWidget*>(QStringLiteral("limitDailyChart"));
        ASSERT_TRUE(ring);
        // On the card it stands on.
        QWidget* summary = page->summaryCard();
        const QImage image = summary->grab().toImage();
        const QPoint at = ring->mapTo(summary, QPoint(0, 0));
        // The foot of the ring: the remaining share while fewer than ten were sent.
        const int x = ring->width() / 2;
        const QColor remaining = AppThemeExtension::current().headerBackgroundColor;
        const QColor card = AppThemeExtension::current().cardBackgroundColor;
        // Inside the ring its colour; at its rim no more than the blend of that
        // colour with the card's, never a line of a third colour.
        EXPECT_EQ(image.pixelColor((at + QPoint(x, ring->height() - 6)) * ring->devicePixelRatioF()).rgb(),
            remaining.rgb());
        for (int y = ring->height() - 3; y < ring->height(); ++y) {
            const QColor c = image.pixelColor((at + QPoint(x, y)) * ring->devicePixelRatioF());
            const auto between
                = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
            EXPECT_TRUE(between(c.red(), remaining.red(), card.red())
                && between(c.green(), remaining.green(), card.green())
                && between(c.blue(), remaining.blue(), card.blue()))
                << c.name().toStdString() << " at " << y;
        }
        Router::back();
    }
    AppTheme::setCurrentDark(false);
}

// The repeat chooser's box is filled with the page's own colour, in both
// themes, as the target selectors are.
TEST_F(MobileLimitPages, TheRepeatChooserLiesOnThePagesColour)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        auto* page = open(QStringLiteral("D4A1000001"));
        ASSERT_TRUE(page);
        QComboBox* box = page->repeatRegion()->repeatSelector();
        const QColor fill
            = box->grab().toImage().pixelColor(QPoint(box->width() / 2, 3) * box->devicePixelRatioF());
        EXPECT_EQ(fill.rgb(), AppTheme::current().scaffoldBackground.rgb());
        Router::back();
    }
    AppTheme::setCurrentDark(false);
}

// A template limit row puts its field and unit on a line of their own under
// the label, centred in the row.
TEST_F(MobileLimitPages, ATemplateRowCentresItsFieldAndUnitUnderItsLabel)
{
    for (const char* id : { "D4A1000001", "D3A1000001" }) {
        SCOPED_TRACE(id);
        auto* page = open(QString::fromLatin1(id));
        ASSERT_TRUE(page);
        LimitMobileChannelTabs* tabs = tabsOf(page);
        tabs->panelArea()->currentWidget()->layout()->activate();
        for (LimitLiveRowView* r : tabs->panelRows(tabs->panelArea()->currentIndex())) {
            SCOPED_TRACE(r->key().toStdString());
            r->layout()->activate();
            const QRect field = r->field()->geometry();
            QWidget* arrow = r->arrow();
            ASSERT_TRUE(arrow);
            EXPECT_GE(field.top(), arrow->geometry().bottom()) << "under the label's line";
            // The field and its unit together, centred within a pixel or two.
            int right = field.right();
            for (QLabel* l : r->findChildren<QLabel*>())
                if (l->geometry().top() >= arrow->geometry().bottom() && l->isVisible())
                    right = std::max(right, l->geometry().right());
            EXPECT_NEAR(field.left(), r->width() - 1 - right, 2);
        }
        Router::back();
    }
}

// The page's frame as the phone draws it, in each language with the
// application's faces: one column as wide as the screen with no scroll bar
// (a drag moves it), the selected tab standing on its panel, the four
// notification blocks cards of one height in equal halves of their lines, and
// the repeat card's Chinese title whole on one line, the section and the
// repeat region beside it in equal halves. The A9's channel section and its
// repeat region are blocks of 275, the H5's gear card and column 260.
TEST_F(MobileLimitPages, TheColumnTakesTheScreensWidthItsTabsJoinTheirPanelAndTheBlocksLineUp)
{
    const testsupport::AppLook look;
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        const bool chinese = QByteArray(locale).startsWith("zh");
        for (const char* id : { "D4A1000001", "D3A1000001", "D9A1000001", "A6A1000001", "A8A1000001",
                 "A9A1000001", "D8B1000001", "H4A1000001", "H5A1000001" }) {
            SCOPED_TRACE(std::string(id) + " " + locale);
            auto* page = open(QString::fromLatin1(id));
            ASSERT_TRUE(page);
            auto* scroll = page->findChild<QScrollArea*>();
            ASSERT_TRUE(scroll);
            QWidget* content = scroll->widget();
            content->layout()->activate();
            EXPECT_EQ(content->width(), nav.width()) << "as wide as the screen";
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

            if (auto* tabs = qobject_cast<LimitMobileChannelTabs*>(page->channelRegion());
                tabs && !tabs->tabs().isEmpty())
                for (QAbstractButton* tab : tabs->tabs())
                    EXPECT_EQ(rectIn(page, tab).bottom() + 1, rectIn(page, tabs->panelArea()).top())
                        << "on its panel";

            const QList<QWidget*> blocks = { page->targetBlock(LimitTargetBlock::Kind::Email),
                page->wechatBlock(), page->targetBlock(LimitTargetBlock::Kind::Phone),
                page->targetBlock(LimitTargetBlock::Kind::Sms) };
            for (QWidget* b : blocks)
                EXPECT_EQ(b->height(), blocks[0]->height()) << b->objectName().toStdString();
            for (int line = 0; line < 2; ++line) {
                const QRect left = rectIn(page, blocks[2 * line]), right = rectIn(page, blocks[2 * line + 1]);
                EXPECT_EQ(left.top(), right.top());
                EXPECT_LE(std::abs(left.width() - right.width()), 1) << "equal halves";
            }

            if (chinese) {
                QLabel* title = nullptr;
                for (QLabel* l : page->repeatRegion()->repeatCard()->findChildren<QLabel*>())
                    if (l->objectName() == QStringLiteral("limitTitle"))
                        title = l;
                ASSERT_TRUE(title);
                EXPECT_LT(title->heightForWidth(title->width()), 2 * title->fontMetrics().lineSpacing())
                    << "on one line, no character alone on a second";
            }
            if (QByteArray(id) == "A9A1000001") {
                if (chinese)
                    EXPECT_EQ(page->channelRegion()->height(), 275);
                EXPECT_EQ(page->repeatRegion()->height(), 275);
            }
            // Beside each other, the channel section and the repeat region
            // share their line in equal halves; the colour-screen
            // multimeter's gear card and the column beside it are 260 high.
            const QRect region = rectIn(page, page->channelRegion());
            const QRect repeat = rectIn(page, page->repeatRegion());
            if (region.top() == repeat.top())
                EXPECT_LE(std::abs(region.width() - repeat.width()), 1) << "equal halves";
            if (QByteArray(id) == "H5A1000001") {
                EXPECT_EQ(region.height(), 260);
                EXPECT_EQ(repeat.height(), 260);
            }
            Router::back();
        }
    }
    // A drag up the column scrolls it.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    auto* page = open(QStringLiteral("D4A1000001"));
    ASSERT_TRUE(page);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QWidget* view = scroll->viewport();
    const QPoint from(view->width() / 2, view->height() - 40);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(view, from - QPoint(0, 60 * i));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from - QPoint(0, 240));
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

} // namespace mobile_limit_pages_layout_test
