// The three-phase AC desktop panel's cards and settings as drawn under the
// offscreen platform, without peers: the row of cards at both window widths,
// the chart's header, the sampling sheet, the energy reset and the
// transformer page in each language and theme.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/ac_shared/current_transformer_page.h"
#include "views/desktop/panels/ac_shared/energy_zero_confirm_dialog.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"
#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace three_phase_ac_settings_look_test
{

using namespace paneltest;
using ThreePhaseACCollect::Model;

namespace
{

using Cards = ThreePhaseACCollectMeasurementCards;

MeasurementPtr ac(ThreePhaseACFields f, QDateTime at, const QString& id)
{
    return std::make_shared<ThreePhaseACMeasurement>(id, at, f);
}

DeviceModel device(const QString& id)
{
    return dcDevice(id, QStringLiteral("Plant ") + id.left(2));
}

const PanelFamily& panelFamily(Model m)
{
    return ThreePhaseACCollect::family(m);
}

class ThreePhaseLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
};

}

// The total-energy reset in each language and theme: its title at 18 and
// its warning at 14, both in the text colour; two text actions on the
// dialog's ground, "cancel" in the text colour, "confirm_reset" in the
// accent colour.
TEST_F(ThreePhaseLook, TheEnergyResetDialogDrawsItsTextsInTheirSizesAndColours)
{
    struct Case {
        const char* locale;
        const char* title;
        const char* warning;
        const char* cancel;
        const char* confirm;
    } cases[] = {
        { "en_US", "Energy Reset", "Energy reset will clear the energy, continue?", "Cancel",
            "Confirm Reset" },
        { "zh_CN", "电能清零", "电能清零将清除电能数据，是否继续？", "取消", "确认清零" },
        { "zh_TW", "電能清零", "電能清零將清除電能數據，是否繼續？", "取消", "確認清零" },
    };
    const auto near = [](const QImage& img, const QColor& c) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green())
                        + std::abs(p.blue() - c.blue())
                    <= 24)
                    return true;
            }
        return false;
    };
    for (const bool dark : { false, true })
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.locale) + (dark ? " dark" : " light"));
            AppTheme::setCurrentDark(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
            const AppThemeExtension& ext = AppThemeExtension::current();
            EnergyZeroConfirmDialog dialog(
                QStringLiteral("A8A0000001"), EnergyZeroConfirmDialog::kThreePhaseCommand);
            dialog.show();
            QApplication::processEvents();
            auto* title = dialog.findChild<QLabel*>(QStringLiteral("title"));
            auto* warning = dialog.findChild<QLabel*>(QStringLiteral("message"));
            ASSERT_NE(title, nullptr);
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(title->text(), QString::fromUtf8(k.title));
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 18);
            EXPECT_EQ(warning->text(), QString::fromUtf8(k.warning));
            EXPECT_EQ(QFontInfo(warning->font()).pixelSize(), 14);
            EXPECT_TRUE(near(title->grab().toImage(), ext.textColor));
            EXPECT_EQ(dialog.cancelButton()->text(), QString::fromUtf8(k.cancel));
            EXPECT_EQ(dialog.confirmButton()->text(), QString::fromUtf8(k.confirm));
            const QImage ground = dialog.grab().toImage();
            const QColor dialogGround = ground.pixelColor(2, 2);
            for (QPushButton* b : { dialog.cancelButton(), dialog.confirmButton() }) {
                SCOPED_TRACE(b->text().toStdString());
                // Read off the dialog's picture: a transparent button's own grab has no ground.
                const QImage face = ground.copy(QRect(b->mapTo(&dialog, QPoint(0, 0)), b->size()));
                EXPECT_EQ(face.pixelColor(1, face.height() / 2).name(), dialogGround.name()) << "no fill";
                EXPECT_TRUE(near(face, b == dialog.confirmButton() ? ext.accentColor : ext.textColor));
            }
        }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The A8's sampling sheet in each language and theme: 250 high, its title
// bold at 16 naming the interval with one decimal, the typed entry 80 × 35,
// "seconds" after it, the confirm button across the sheet and 30 high.
TEST_F(ThreePhaseLook, TheSamplingSheetKeepsItsSizesAndTextsInEachLanguage)
{
    struct Case {
        const char* locale;
        const char* title;
        const char* confirm;
    } cases[] = {
        { "en_US", "Set Acquisition Rate: 2.0 seconds", "Complete Settings" },
        { "zh_CN", "设置采集速率：2.0秒", "完成设置" },
        { "zh_TW", "設置採集速率：2.0秒", "完成設置" },
    };
    for (const bool dark : { false, true })
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.locale) + (dark ? " dark" : " light"));
            AppTheme::setCurrentDark(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(k.locale)));
            SamplingIntervalSheet sheet(
                panelFamily(Model::A8).sampling, 2.0, QStringLiteral("A8A0000001"), [](double) {});
            sheet.show();
            QApplication::processEvents();
            EXPECT_EQ(sheet.height(), 250);
            EXPECT_EQ(sheet.titleText(), QString::fromUtf8(k.title));
            QLabel* title = nullptr;
            for (QLabel* l : sheet.findChildren<QLabel*>())
                if (l->text() == sheet.titleText())
                    title = l;
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 16);
            EXPECT_TRUE(title->font().bold());
            EXPECT_EQ(sheet.textField()->size(), QSize(80, 35));
            QPushButton* confirm = sheet.confirmButton();
            EXPECT_EQ(confirm->text(), QString::fromUtf8(k.confirm));
            EXPECT_EQ(confirm->height(), 30);
            EXPECT_GE(confirm->width(), sheet.width() - 2 * 24);
        }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The A8's row of cards at both window widths and in both themes: the
// three phase cards and the totals card side by side, of one width, 12
// apart; each phase's badge its letter in white on the phase colour at 90 %.
TEST_F(ThreePhaseLook, TheCardsStandInOneRowOfEqualWidthsTwelveApart)
{
    const testsupport::AppLook look;
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        MeasuringPanelView view(panelFamily(Model::A8), device(QStringLiteral("A8A0000001")), nullptr,
            PageServices::fromRegistry());
        ThreePhaseACFields f;
        f.acav = 2300, f.acbv = 2301, f.accv = 2299, f.acac = 2877, f.acpl = 5002;
        view.core().acceptReading(ac(f, QDateTime::currentDateTime(), QStringLiteral("A8A0000001")));
        for (const QSize size : { QSize(800, 760), QSize(1200, 760) }) {
            SCOPED_TRACE(size.width());
            view.resize(size);
            view.show();
            emit view.core().redraw();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            auto* cards = view.findChild<Cards*>();
            ASSERT_NE(cards, nullptr);
            QList<QWidget*> frames;
            for (QWidget* w : cards->findChildren<QWidget*>(QStringLiteral("tpCard")))
                if (w->isVisible())
                    frames << w;
            ASSERT_EQ(frames.size(), 4);
            const auto box = [&](QWidget* w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
            std::sort(frames.begin(), frames.end(),
                [&](QWidget* a, QWidget* b) { return box(a).x() < box(b).x(); });
            for (int i = 1; i < 4; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(box(frames[i]).top(), box(frames[0]).top());
                EXPECT_LE(std::abs(box(frames[i]).width() - box(frames[0]).width()), 1);
                EXPECT_EQ(box(frames[i]).left() - box(frames[i - 1]).right() - 1, 12);
            }
            const QImage shot = view.grab().toImage();
            const quint32 phase[] = { 0xFFF44336, 0xFFFFA000, 0xFF2196F3 };
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                auto* badge = frames[i]->findChild<QLabel*>(QStringLiteral("tpBadge"));
                ASSERT_NE(badge, nullptr);
                EXPECT_EQ(badge->text(), QString(QChar(u'A' + i)));
                EXPECT_TRUE(badge->font().bold());
                const QRect b = box(badge);
                const QColor ground = shot.pixelColor(b.left() + 1, b.center().y());
                const QColor want = QColor::fromRgba(phase[i]);
                const auto mix = [](int p, int g) { return int(std::lround(0.9 * p + 0.1 * g)); };
                // The card's own ground just right of the badge.
                const QColor under = shot.pixelColor(b.right() + 3, b.center().y());
                EXPECT_NEAR(ground.red(), mix(want.red(), under.red()), 4);
                EXPECT_NEAR(ground.green(), mix(want.green(), under.green()), 4);
                EXPECT_NEAR(ground.blue(), mix(want.blue(), under.blue()), 4);
            }
        }
    }
    AppTheme::setCurrentDark(false);
}

// The A9's transformer page at both window widths, in each language and
// theme: the title centred in its bar; each description at 13; each
// transformer in a card across the width on the card's colour, its label
// at the left and its drop-down 36 high with items at 13 at the right; 20
// between the last card and the two buttons of 120 × 36 with rounded ends.
TEST_F(ThreePhaseLook, TheA9TransformerPageHasItsTwoCardsAndItsTitleCentred)
{
    struct Case {
        int width;
        bool dark;
        const char* locale;
    };
    for (const Case& c : { Case { 1200, false, "en_US" }, Case { 800, true, "zh_CN" },
             Case { 800, false, "zh_TW" }, Case { 1200, true, "en_US" } }) {
        SCOPED_TRACE(testing::Message() << c.width << (c.dark ? " dark " : " light ") << c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        testsupport::ThemedLook look(c.dark);
        CurrentTransformerPage page(QStringLiteral("A9A0000001"),
            CurrentTransformerSetup::threePhaseWithNeutral(), nullptr, PageServices::fromRegistry());
        page.resize(c.width, 800);
        page.show();
        QCoreApplication::processEvents();
        const auto box = [&](const QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
        auto* title = page.findChild<QLabel*>(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        const int drawn = QFontMetrics(title->font()).horizontalAdvance(title->text());
        const QRect titleBox = box(title);
        const int textMiddle
            = (title->alignment() & Qt::AlignHCenter) ? titleBox.center().x() : titleBox.left() + drawn / 2;
        EXPECT_NEAR(textMiddle, c.width / 2, 30);
        QList<const QLabel*> descriptions;
        for (const char* key :
            { "current_transformer_description", "neutral_current_transformer_description" })
            for (const QLabel* l : page.findChildren<QLabel*>())
                if (l->text() == tr_(key))
                    descriptions << l;
        ASSERT_EQ(descriptions.size(), 2);
        for (const QLabel* d : descriptions)
            EXPECT_EQ(QFontInfo(d->font()).pixelSize(), 13);
        const QImage shot = page.grab().toImage();
        const QColor card = AppThemeExtension::current().cardBackgroundColor;
        QRect last;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto* frame = page.findChild<QFrame*>(QStringLiteral("transformerBox%1").arg(i));
            ASSERT_NE(frame, nullptr);
            const QRect f = box(frame);
            EXPECT_EQ(f.left(), 16);
            EXPECT_EQ(f.right(), c.width - 17);
            EXPECT_GT(f.top(), box(descriptions[i]).bottom());
            EXPECT_EQ(shot.pixelColor(f.center().x(), f.top() + 3), card);
            QComboBox* list = page.selector(i);
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(f.contains(box(list)));
            EXPECT_GT(box(list).left(), f.center().x());
            EXPECT_EQ(list->height(), 36);
            EXPECT_EQ(QFontInfo(list->font()).pixelSize(), 13);
            last = f;
        }
        for (QPushButton* b : page.findChildren<QPushButton*>()) {
            if (b->parentWidget()->objectName() != QLatin1String("settingPageBody"))
                continue;
            SCOPED_TRACE(b->text().toStdString());
            const QRect r = box(b);
            EXPECT_EQ(r.size(), QSize(120, 36));
            EXPECT_EQ(r.top() - last.bottom() - 1, 20);
            // A rounded end: the page shows at the corner, the button's
            // ground at the middle of its end.
            EXPECT_NE(
                shot.pixelColor(r.left() + 1, r.top() + 1), shot.pixelColor(r.left() + 3, r.center().y()));
        }
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The chart's header at both widths: the title, 16, then the three
// quantities, each with its icon of 14 (a bolt, stacked lines, a P) drawn in
// the entry's text colour, a thin line between the header and the chart,
// a thin frame round the plot area, and the plot 0.95 of the height.
TEST_F(ThreePhaseLook, TheChartsHeaderHasItsIconsItsGapAndALineAboveTheChart)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        MeasuringPanelView view(panelFamily(Model::A8), device(QStringLiteral("A8A0000001")), nullptr,
            PageServices::fromRegistry());
        view.core().acceptReading(ac({}, QDateTime::currentDateTime(), QStringLiteral("A8A0000001")));
        for (const QSize size : { QSize(800, 800), QSize(1200, 800) }) {
            SCOPED_TRACE(size.width());
            view.resize(size);
            view.show();
            emit view.core().redraw();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            const auto box = [&](QWidget* w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
            auto* title = view.findChild<QLabel*>(QStringLiteral("chartTitle"));
            ASSERT_NE(title, nullptr);
            QList<QPushButton*> toggles;
            for (const char* key : { "voltage", "current", "power" })
                toggles << view.findChild<QPushButton*>(QStringLiteral("toggle_") + key);
            ASSERT_FALSE(toggles.contains(nullptr));
            EXPECT_EQ(box(toggles[0]).left() - box(title).right() - 1, 16);
            const QImage shot = view.grab().toImage();
            for (QPushButton* b : toggles) {
                SCOPED_TRACE(b->text().toStdString());
                EXPECT_EQ(b->iconSize(), QSize(14, 14));
                const QImage icon = b->icon().pixmap(14, 14).toImage();
                int inked = 0;
                for (int y = 0; y < icon.height(); ++y)
                    for (int x = 0; x < icon.width(); ++x)
                        inked += qAlpha(icon.pixel(x, y)) > 128;
                EXPECT_GT(inked, 10);
            }
            auto* line = view.findChild<QWidget*>(QStringLiteral("chartHeaderDivider"));
            ASSERT_NE(line, nullptr);
            ASSERT_TRUE(line->isVisible());
            const QRect l = box(line);
            EXPECT_EQ(l.height(), 1);
            EXPECT_GE(l.top(), box(toggles[0]).bottom());
            EXPECT_LE(l.bottom(), box(view.chart()).top());
            // Seen on the card: the line differs from the card just below it.
            const QColor ink = shot.pixelColor(l.center());
            const QColor card = shot.pixelColor(l.center().x(), l.top() + 3);
            EXPECT_NE(ink.rgb(), card.rgb());
            // The plot area framed by a thin line in the axes' grey: down
            // its right edge nearly every row stands out from the plot's
            // ground just inside it, far more than a faint grid line would.
            const QImage plot = view.chart()->grab().toImage();
            const QRectF area = view.chart()->plotArea();
            const int inner = int(area.right()) - 6;
            const auto off = [&](int x, int y) {
                const QColor p = plot.pixelColor(x, y);
                const QColor g = plot.pixelColor(inner, y);
                return std::abs(p.red() - g.red()) + std::abs(p.green() - g.green())
                    + std::abs(p.blue() - g.blue())
                    > 120;
            };
            int framed = 0, rows = 0;
            for (int y = int(area.top()) + 4; y < int(area.bottom()) - 4; ++y, ++rows) {
                bool any = false;
                for (int x = int(std::floor(area.right())) - 1; x <= int(std::ceil(area.right())) + 1; ++x)
                    any = any || off(x, y);
                framed += any;
            }
            ASSERT_GT(rows, 50);
            EXPECT_GT(framed, rows * 9 / 10) << framed << " of " << rows;
            // The plot takes 0.95 of the height under the header, at its
            // top; the rest stays empty below it.
            auto* drawn = view.chart()->findChild<QGraphicsView*>();
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->mapTo(view.chart(), QPoint(0, 0)).y(), 0);
            EXPECT_NEAR(drawn->height(), 0.95 * view.chart()->height(), 1.0)
                << drawn->height() << " of " << view.chart()->height();
        }
    }
    AppTheme::setCurrentDark(false);
}

// Before the first reading the chart area says "no_data" in grey at 16, 32
// in from every side of the area; the header with its toggle stays.
TEST_F(ThreePhaseLook, AnEmptyChartAreaSaysNoDataLargerAndInset)
{
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        MeasuringPanelView view(panelFamily(Model::A8), device(QStringLiteral("A8A0000001")), nullptr,
            PageServices::fromRegistry());
        view.resize(1200, 800);
        view.show();
        QCoreApplication::processEvents();
        QLabel* empty = nullptr;
        for (QLabel* l : view.chart()->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == tr_("no_data"))
                empty = l;
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(QFontInfo(empty->font()).pixelSize(), 16);
        EXPECT_EQ(empty->palette().color(QPalette::WindowText).rgb(), QColor(0xFF9E9E9E).rgb());
        const QRect text(empty->contentsRect().translated(empty->mapTo(view.chart(), QPoint(0, 0))));
        EXPECT_GE(text.left(), 32);
        EXPECT_GE(text.top(), 32);
        EXPECT_LE(text.right(), view.chart()->width() - 1 - 32);
        EXPECT_LE(text.bottom(), view.chart()->height() - 1 - 32);
        EXPECT_TRUE(view.findChild<QPushButton*>(QStringLiteral("toggle_voltage"))->isVisible());
    }
}

// The A8's transformer page in each theme and language: the title centred in
// the bar, the description at 13, a card on the card colour with the label
// at its left and a drop-down 36 high with items of 13 at its right, 20
// between the card and the two 120 × 36 buttons with rounded ends.
TEST_F(ThreePhaseLook, TheTransformerPageStandsInItsCardSizesAndGaps)
{
    const testsupport::AppLook look;
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(locale) + (dark ? " dark" : " light"));
            AppTheme::setCurrentDark(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            const AppThemeExtension& ext = AppThemeExtension::current();
            CurrentTransformerPage page(QStringLiteral("A8A0000001"), CurrentTransformerSetup::threePhase(),
                nullptr, PageServices::fromRegistry());
            page.resize(1200, 800);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            const auto box = [&](QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
            auto* bar = page.findChild<PageAppBar*>();
            ASSERT_NE(bar, nullptr);
            auto* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), tr_("set_current_transformer"));
            // The title's words centred on the page, within a few pixels.
            const QRect t = box(title);
            const int advance = QFontMetrics(title->font()).horizontalAdvance(title->text());
            const int inkLeft
                = title->alignment() & Qt::AlignHCenter ? t.left() + (t.width() - advance) / 2 : t.left();
            EXPECT_LE(std::abs(2 * inkLeft + advance - page.width()), 6);
            auto* description = page.findChild<QLabel*>(QStringLiteral("settingPageDescription"));
            ASSERT_NE(description, nullptr);
            EXPECT_EQ(QFontInfo(description->font()).pixelSize(), 13);
            QComboBox* list = page.selector(0);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->height(), 36);
            EXPECT_EQ(QFontInfo(list->font()).pixelSize(), 13);
            EXPECT_EQ(list->currentText(), "50A/5A");
            // The ratings in the open list at 13 too.
            EXPECT_EQ(QFontInfo(list->view()->font()).pixelSize(), 13);
            QWidget* card = list->parentWidget();
            ASSERT_NE(card, page.findChild<QWidget*>(QStringLiteral("settingPageBody")));
            const QImage shot = page.grab().toImage();
            const QRect c = box(card);
            EXPECT_EQ(shot.pixelColor(c.left() + 6, c.center().y()).rgb(), ext.cardBackgroundColor.rgb());
            EXPECT_GE(c.width(), description->width());
            auto* label = card->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), tr_("current_transformer"));
            EXPECT_LT(box(label).right(), box(list).left());
            EXPECT_LE(std::abs(box(list).right() - c.right()), 16);
            QPushButton* query = nullptr;
            QPushButton* confirm = nullptr;
            for (QPushButton* b : page.findChildren<QPushButton*>()) {
                if (b->text() == tr_("query_params"))
                    query = b;
                if (b->text() == tr_("complete_settings"))
                    confirm = b;
            }
            ASSERT_NE(query, nullptr);
            ASSERT_NE(confirm, nullptr);
            // Spread evenly over the card's width: the same free space before,
            // between and after them.
            const int before = box(query).left() - c.left();
            const int between = box(confirm).left() - box(query).right() - 1;
            const int after = c.right() - box(confirm).right();
            EXPECT_LE(std::abs(before - between), 1) << before << " " << between;
            EXPECT_LE(std::abs(after - between), 1) << after << " " << between;
            for (QPushButton* b : { query, confirm }) {
                EXPECT_EQ(b->size(), QSize(120, 36));
                EXPECT_EQ(box(b).top() - c.bottom() - 1, 20);
                // Rounded ends: the corner pixel is the page's, the middle of
                // the end the button's.
                const QRect r = box(b);
                EXPECT_NE(shot.pixelColor(r.topLeft() + QPoint(1, 1)).rgb(),
                    shot.pixelColor(r.left() + 18, r.center().y()).rgb());
            }
        }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace three_phase_ac_settings_look_test
