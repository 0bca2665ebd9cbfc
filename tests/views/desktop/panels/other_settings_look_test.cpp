// How the desktop other-settings page of the live panels looks and answers,
// measured on the running page inside its panel: the bar in the header
// colours with the centred title and the back arrow, the list 16 in from
// every side, the rows' texts at 16 in the three languages, the rules
// between rows, the forward arrows at the rows' ends and the compact
// switches, at 1200 × 800 and 800 × 800 in both themes, over every family
// that shows this page.
#include "panel_template_fixture.h"

#include "support/drawn_ink.h"

#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace other_settings_look_test
{

using namespace paneltest;
using panel_template_fixture::PanelTemplate;

namespace
{

// The palette and the style sheet are set on the whole application, so a theme chosen here
// outlives the page it was set for. `AppTheme::current()` is read after the switch, because before
// it the old theme's colours would be installed.
void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// `ink` at 10 % over the opaque `ground`.
QColor tenPercentOver(const QColor& ink, const QColor& ground)
{
    // Mixes one channel in the 0 to 1 range: black ink over white gives 0.1 * 0 + 0.9 * 1 = 0.9.
    // The alpha of both colours is ignored and the result is opaque.
    auto mix = [](double i, double g) { return 0.1 * i + 0.9 * g; };
    return QColor::fromRgbF(
        mix(ink.redF(), ground.redF()), mix(ink.greenF(), ground.greenF()), mix(ink.blueF(), ground.blueF()));
}

::testing::AssertionResult near(const QColor& seen, const QColor& want)
{
    // A distance of exactly 12 still passes. The slack is there because a blended or antialiased
    // pixel need not equal the theme's colour to the bit.
    if (testsupport::colourDistance(seen, want) <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "seen " << seen.name().toStdString() << ", want " << want.name().toStdString();
}

struct Family {
    const char* name;
    // Borrowed: it holds the address of the object that a `family()` accessor returns by
    // reference, so that object has to outlive the list.
    const PanelFamily* family;
    QString device;
};

// A6 and A7 point at the same family and differ in the device alone, while A8 and A9 call one
// accessor with different models. `name` goes into the trace of a failure and chooses nothing.
QList<Family> families()
{
    return {
        { "D4", &DCCollect::family(), QStringLiteral("D4A0000001") },
        { "D7", &MultiChannelDCCollect::family(), QStringLiteral("D7A0000001") },
        { "A6", &SinglePhaseACCollect::family(), QStringLiteral("A6A0000001") },
        { "A7", &SinglePhaseACCollect::family(), QStringLiteral("A7A0000001") },
        { "A8", &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), QStringLiteral("A8A0000001") },
        { "A9", &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9), QStringLiteral("A9A0000001") },
        { "D3", &SingleVoltageCollect::family(QStringLiteral("D3")), QStringLiteral("D3A0000001") },
        { "E5", &TemperatureCollect::twoChannelFamily(), QStringLiteral("E5A0000001") },
        { "E6", &TemperatureCollect::tempHumidityFamily(), QStringLiteral("E6A0000001") },
        { "D9", &D9Transmitter::family(), QStringLiteral("D9A0000001") },
        { "D8", &BattCollect::family(), QStringLiteral("D8A0000001") },
        { "H4", &Multimeter::family(Multimeter::Model::NoLcd), QStringLiteral("H4A0000001") },
        { "H5", &Multimeter::family(Multimeter::Model::ColourScreen), QStringLiteral("H5A0000001") },
    };
}

// Where `w` sits on `page`.
QRect on(QWidget* w, QWidget* page)
{
    // `mapTo` needs `page` to be an ancestor of `w`. The `right()` and `bottom()` of the result
    // are the last column and row inside the widget, which is where the 1s in the sums of
    // `measure` come from.
    return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
}

// The page's look, measured on one open page.
void measure(OtherSettingsPage* page, const QString& lang)
{
    // The ASSERTs below leave `measure` and not the test that called it, so after a fatal failure
    // here the caller goes on with its next family.
    const AppThemeExtension& ext = AppThemeExtension::current();
    page->ensurePolished();
    // One picture serves all the pixel checks. Widget rectangles are used on it as pixel
    // coordinates, which holds at a device pixel ratio of 1.
    const QImage shot = page->grab().toImage();

    auto* bar = page->findChild<PageAppBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect barAt = on(bar, page);
    // The sample lies in the bar's far top corner, away from the centred title and from the arrow
    // at the other end, so it reads plain background.
    EXPECT_TRUE(near(shot.pixelColor(barAt.right() - 4, barAt.top() + 3), ext.headerBackgroundColor))
        << "the bar's colour";
    auto* title = bar->findChild<QLabel*>(QStringLiteral("pageTitle"));
    ASSERT_NE(title, nullptr);
    // A style sheet's font reaches the label when it is polished; without this the pixel size read
    // below could be the default one.
    title->ensurePolished();
    EXPECT_EQ(title->text(), tr_("other_settings"));
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    EXPECT_NEAR(on(title, page).center().x(), page->width() / 2, 2) << "the title centred";
    EXPECT_EQ(title->font().pixelSize(), 18);
    EXPECT_TRUE(near(title->palette().color(QPalette::WindowText), ext.headerForegroundColor));
    auto* back = bar->findChild<QToolButton*>(QStringLiteral("subPageBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->iconSize(), QSize(25, 25));
    EXPECT_LT(on(back, page).center().x(), page->width() / 4) << "the arrow at the leading edge";

    // `findChildren` follows the order in which children were added, and that is what lets
    // `rows[i]` be paired with `keys[i]` below.
    const QList<QWidget*> rows = page->findChildren<QWidget*>(QStringLiteral("settingsRow"));
    const QStringList keys = page->entryKeys();
    // Fatal, because the loop indexes `keys` by the number of rows and `rows.first()` must not be
    // called on an empty list.
    ASSERT_EQ(rows.size(), keys.size());
    ASSERT_FALSE(rows.isEmpty());
    // `bottom()` is the bar's last row of pixels: for a bar covering 0 to 55 the first row has to
    // start at 55 + 1 + 16 = 72.
    EXPECT_EQ(on(rows.first(), page).top(), barAt.bottom() + 1 + 16) << "16 over the list";
    const QList<QFrame*> rules = page->findChildren<QFrame*>(QStringLiteral("settingsRule"));
    EXPECT_EQ(rules.size(), rows.size() - 1) << "a rule between consecutive rows";
    // Column 4 lies in the 16 wide margin left of the list, so no row's text or control can be
    // hit. This colour is the ground for both the ink and the rule checks.
    const QColor background = shot.pixelColor(4, on(rows.first(), page).center().y());
    int previousBottom = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& key = keys[i];
        SCOPED_TRACE(key.toStdString());
        const QRect rowAt = on(rows[i], page);
        EXPECT_EQ(rowAt.left(), 16);
        // At a width of 1200 the row's last column has to be 1183, as 1200 - 1 - 1183 = 16.
        EXPECT_EQ(page->width() - 1 - rowAt.right(), 16);
        // Rows were paired with keys by child order; this shows that the layout puts them on the
        // page in the same order, without overlap.
        EXPECT_GT(rowAt.top(), previousBottom) << "the rows in their order";
        previousBottom = rowAt.bottom();
        auto* text = rows[i]->findChild<QLabel*>(key);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), tr_(key));
        // The check above compares with `tr_` itself, so it would also pass if `tr_` handed the
        // key back. For the two Chinese locales a text that differs from the key shows that a
        // translation was found.
        if (lang != QLatin1String("en_US"))
            EXPECT_NE(text->text(), key);
        EXPECT_EQ(text->font().pixelSize(), 16);
        EXPECT_TRUE(near(text->palette().color(QPalette::WindowText), ext.textColor));
        // The palette check tells what colour the label was given, this one what was painted, read
        // from the picture against the page's ground.
        EXPECT_TRUE(near(testsupport::inkOf(shot, on(text, page), background, true), ext.textColor))
            << "the text as drawn";
        QAbstractButton* control = page->rowButton(key);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), rows[i]);
        EXPECT_LE(rowAt.right() - on(control, page).right(), 8) << "the control at the row's end";
        // The kind of row is told by its control's type, not by its key, so an entry that changes
        // from switch to arrow is measured by the other branch.
        if (auto* sw = qobject_cast<ToggleSwitch*>(control)) {
            EXPECT_EQ(sw->form(), ToggleSwitch::Form::Compact);
            EXPECT_EQ(sw->size(), QSize(40, 20));
        } else {
            auto* arrow = qobject_cast<QToolButton*>(control);
            ASSERT_NE(arrow, nullptr) << "a forward arrow, not a sign in the text";
            EXPECT_EQ(arrow->iconSize(), QSize(16, 16));
            // U+203A is the single angle mark "›", which would stand beside the icon as a second
            // arrow if it were in the text.
            EXPECT_EQ(text->text().contains(QChar(0x203A)), false);
        }
        // The last row has no rule under it, so `rules[i]` belongs to the gap after row `i`.
        if (i + 1 < rows.size()) {
            const QRect ruleAt = on(rules[i], page);
            EXPECT_EQ(ruleAt.height(), 1);
            EXPECT_EQ(ruleAt.left(), rowAt.left());
            EXPECT_EQ(ruleAt.width(), rowAt.width());
            // No gap is allowed: a row ending at 111 has its rule at 112.
            EXPECT_EQ(ruleAt.top(), rowAt.bottom() + 1) << "the rule under its row";
            EXPECT_TRUE(near(shot.pixelColor(ruleAt.center()), tenPercentOver(ext.textColor, background)))
                << "the rule's colour";
        }
    }
}

}

TEST_F(PanelTemplate, TheDesktopOtherSettingsPageHasTheHeaderBarRulesArrowsAndSwitches)
{
    // Three languages, two themes, two sizes and 13 families make 156 pages, so the trace below is
    // what identifies the one that failed.
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" }) {
        // Locale and theme are set before the view is built, and each round builds a new view, so
        // the test does not depend on an open page following a change.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
        for (const bool dark : { false, true }) {
            applyTestTheme(dark);
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
                for (const Family& f : families()) {
                    SCOPED_TRACE(std::string(f.name) + " " + lang + (dark ? " dark " : " light ")
                        + std::to_string(size.width()));
                    MeasuringPanelView view(
                        *f.family, dcDevice(f.device), nullptr, PageServices::fromRegistry());
                    view.resize(size);
                    view.show();
                    view.openOtherSettings();
                    // Lets the pending layout and show events run; the geometry measured
                    // afterwards is not settled before them.
                    QApplication::processEvents();
                    auto* page = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
                    ASSERT_NE(page, nullptr);
                    // The page covers the panel (which may keep itself wider than the window).
                    EXPECT_EQ(page->width(), view.width());
                    measure(page, QString::fromLatin1(lang));
                }
            }
        }
    }
    // Theme and locale belong to the process, so they are put back to light and English for the
    // tests that run after this one.
    applyTestTheme(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// A click on a row beside its switch moves the switch and stores the change;
// a click on an arrow row's text uses the entry; a back step (Esc) closes the
// page as its arrow does.
TEST_F(PanelTemplate, TheDesktopOtherSettingsRowsAnswerAClickAndEscCloses)
{
    // Declared before the view, so it is destroyed after it and can take a push for as long as the
    // view lives.
    RecordingRouter router;
    MeasuringPanelView view(SinglePhaseACCollect::family(), dcDevice(QStringLiteral("A6A0000001")), nullptr,
        PageServices::fromRegistry());
    view.resize(1200, 800);
    view.show();
    view.openOtherSettings();
    QApplication::processEvents();
    auto* page = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->entryKeys(),
        (QStringList { "reset_total_energy", "mark_no_remark", "list_show_marked_only", "firmware_update" }));
    auto* text = page->findChild<QLabel*>(QStringLiteral("mark_no_remark"));
    ASSERT_NE(text, nullptr);
    // The stored value is not assumed; the checks below ask for its opposite, whichever it was.
    const bool before = page->switchState(QStringLiteral("mark_no_remark"));
    // The label's parent is the row. The press goes to the row at x = 4, far from the switch at
    // the other end, so the row itself has to pass it on.
    QTest::mouseClick(
        text->parentWidget(), Qt::LeftButton, {}, QPoint(4, text->parentWidget()->height() / 2));
    EXPECT_NE(page->switchState(QStringLiteral("mark_no_remark")), before);
    // The page's state, the drawn button and the stored setting have to agree; a switch that moved
    // without storing would fail on the next check.
    EXPECT_EQ(page->rowButton(QStringLiteral("mark_no_remark"))->isChecked(), !before);
    EXPECT_EQ(page->settings().markWithoutNote, !before);

    auto* firmware = page->findChild<QLabel*>(QStringLiteral("firmware_update"));
    ASSERT_NE(firmware, nullptr);
    QTest::mouseClick(
        firmware->parentWidget(), Qt::LeftButton, {}, QPoint(4, firmware->parentWidget()->height() / 2));
    // Fatal, since `last()` may not be called on an empty list.
    ASSERT_FALSE(router.pushed.isEmpty());
    EXPECT_EQ(router.pushed.last(), "/ota_upgrade");

    // The key is sent to the page directly, so the test does not depend on which widget has the
    // focus. `page` is not used after this, as closing may delete it.
    QTest::keyClick(page, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(view.currentSubPage(), nullptr);
}

}
