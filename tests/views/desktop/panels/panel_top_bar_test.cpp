// The panel's top bar at the smallest window: the device's name stays whole
// beside the status items, the link block and the buttons of a panel; the
// room between the status items of the open panels and their way back.
#include "panel_picture_ink.h"
#include "panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "support/app_look.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_top_bar.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace panel_top_bar_test
{

using paneltest::dcDevice;

// Tests the bar alone, without a panel around it, at the width the smallest window leaves. The
// locale is shared by the process, so it is set before the bar is built and cleared at the end.
TEST(PanelTopBarAtTheSmallestWindow, TheDevicesNameIsNeverCut)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    struct Case {
        const char* id;
        const char* name;
        const char* category;
        // What a bus terminal adds beside the identity (its frame counters).
        const char* extra;
    };
    // Chinese names may break between characters, the long English one only at its spaces. The
    // multimeter's row also brings a two-line text that takes width from the name.
    const Case cases[] = {
        { "A7B1000001", "单相交流 A7", "ac_collection", nullptr },
        { "H5A1000001", "彩屏万用表 H5", "can_terminal",
            "Baud Rate: 20K\nSent: 1 frames   Received: 12 frames" },
        { "A6B1000001", "Pump house AC collector 2", "ac_collection", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PanelTopBar bar(QString::fromLatin1(c.category), nullptr);
        bar.setCloudDataAction([] {});
        bar.setDevice(dcDevice(QString::fromLatin1(c.id), QString::fromUtf8(c.name)));
        bar.setStatus({ .connection = ConnectionType::lte4g,
            .online = true,
            .alertPoints = 20,
            .intervalText = PanelTopBar::defaultIntervalText(1.0, true),
            .readingTime = QDateTime(QDate(2026, 12, 28), QTime(10, 40, 29)) });
        if (c.extra)
            bar.addControl(new QLabel(QString::fromUtf8(c.extra)), false);
        // The 800 px window less the page's margins.
        bar.resize(776, bar.sizeHint().height());
        bar.show();
        QCoreApplication::processEvents();
        // The first layout used the height of the hint; now that the width is settled the bar gets
        // the height it needs at 776 px. heightForWidth answers -1 where height does not depend on
        // width, and then the hint is used again.
        bar.resize(776, bar.heightForWidth(776) > 0 ? bar.heightForWidth(776) : bar.sizeHint().height());
        QCoreApplication::processEvents();
        auto* name = bar.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
        ASSERT_NE(name, nullptr);
        // Its lines hold the whole text (a line breaks at a space or between
        // two Chinese characters).
        const auto bare
            = [](QString t) { return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString(); };
        // Line breaks and spaces are stripped from both sides, since wrapping changes them. An
        // ellipsis would survive the stripping, so a cut name would differ from the full one.
        EXPECT_EQ(bare(name->text()), bare(name->fullText()));
        // An empty tool tip is a second sign that nothing was cut. The height check after it
        // catches a wrapped line that lies below the label's edge.
        EXPECT_TRUE(name->toolTip().isEmpty()) << name->text().toStdString();
        EXPECT_GE(name->height(), name->sizeHint().height()) << "every line of it in the bar";
    }
    AppTranslations::setLocale(std::nullopt);
}

// A family's live panel opened at a width, its interval and (for the
// families that take one here) a reading received.
std::unique_ptr<QWidget> openedPanel(const char* id, int width)
{
    DeviceModel device = dcDevice(QString::fromLatin1(id), QStringLiteral("Pump house"));
    device.deviceOnline = true;
    device.connectionType = ConnectionType::wifi;
    // The panel comes from the product's own table by device type, so the tests measure the page
    // as the desktop opens it. A type without a row gives null, which the callers assert against.
    const PageFactory* row = DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType);
    if (!row)
        return nullptr;
    // The page is made without a parent, so the unique_ptr owns it and an early return below
    // destroys it.
    std::unique_ptr<QWidget> page(row->make(device, PageServices::fromRegistry(), nullptr));
    // The page may be the measuring view itself or hold it somewhere inside; both forms are
    // accepted.
    auto* view = qobject_cast<MeasuringPanelView*>(page.get());
    if (!view)
        view = page->findChild<MeasuringPanelView*>();
    if (!view)
        return nullptr;
    page->resize(width, 800);
    page->show();
    view->core().acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 15 } });
    const QDateTime at(QDate(2026, 12, 28), QTime(10, 40, 29));
    MeasurementPtr reading;
    // The class of the reading follows the id: "A6" and "A7" get a single-phase one, "D8" a
    // battery one and "D4" a DC one. "D8" has to be asked before the plain 'D', which would take
    // it too. "A8" gets no reading.
    if (id[0] == 'A' && id[1] != '8')
        reading = std::make_shared<SinglePhaseACMeasurement>(
            device.deviceId, at, SinglePhaseACFields { .acvValue = 230'000'000 });
    else if (id[1] == '8' && id[0] == 'D')
        reading = std::make_shared<BatteryVoltageMeasurement>(device.deviceId, at, BatteryVoltageFields {});
    else if (id[0] == 'D')
        reading = paneltest::dcReading(device.deviceId, 1'000'000, 0, 0, at);
    if (reading)
        view->core().acceptReading(reading);
    // Asks the view to redraw now, also when there was no reading, and then lets queued layout
    // work run, so that the caller can measure positions.
    emit view->core().redraw();
    QCoreApplication::processEvents();
    return page;
}

// The open panel's status items (link, category, alert points, interval,
// the reading's time) stand 32 apart on every family's panel (closer at the
// smallest window), in English and in Chinese, the device's name still whole
// beside them; each is an icon of 22 over a text of 14, the reading's date
// over its time in 12.
TEST(PanelTopBarOfAnOpenPanel, TheStatusItemsStandTheirFamilysGapApart)
{
    struct Case {
        const char* id;
        int gap;
        int icon = 0; // 0: not the family's to say
        int text = 0;
    } cases[] = { { "A6A1000001", 32, 22, 14 }, { "A7B1000001", 32, 22, 14 }, { "D8A1000001", 32, 22, 14 },
        { "D4A1000001", 32, 22, 14 } };
    for (const char* locale : { "en_US", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const Case& c : cases) {
            // 1200 has room for the full gap of 32. At 800 a gap anywhere from 8 to 32 is
            // accepted.
            for (const int width : { 1200, 800 }) {
                SCOPED_TRACE(std::string(c.id) + " " + locale + " " + std::to_string(width));
                std::unique_ptr<QWidget> page = openedPanel(c.id, width);
                ASSERT_NE(page, nullptr);
                auto* items = page->findChild<QWidget*>(QStringLiteral("statusItemColumns"));
                ASSERT_NE(items, nullptr);
                QList<QRect> shown;
                const QList<QWidget*> columns = items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                // Hidden columns take no part in the gaps and are left out. Positions are mapped
                // to the page, so that they share one origin.
                for (QWidget* item : columns)
                    if (item->isVisibleTo(page.get()))
                        shown << QRect(item->mapTo(page.get(), QPoint()), item->size());
                if (c.icon > 0) {
                    // Hidden columns count here too. The indexes follow the child order, in which
                    // the link comes first and the reading's time last.
                    ASSERT_EQ(columns.size(), 5);
                    for (int i = 0; i < 5; ++i) {
                        const QList<QLabel*> lines = columns[i]->findChildren<QLabel*>();
                        ASSERT_EQ(lines.size(), 2) << i;
                        // The link's icon is a picture, so its size is read from the pixmap, in
                        // device-independent pixels so that screen scaling does not matter. The
                        // others are drawn as text and measured by their font. Column 4 is the
                        // date over the time, both at 12.
                        if (i == 0)
                            EXPECT_EQ(
                                lines[0]->pixmap().deviceIndependentSize().toSize(), QSize(c.icon, c.icon));
                        else
                            EXPECT_EQ(QFontInfo(lines[0]->font()).pixelSize(), i == 4 ? 12 : c.icon) << i;
                        // QFontInfo tells the size of the font really used, which can differ from
                        // the size asked for.
                        EXPECT_EQ(QFontInfo(lines[1]->font()).pixelSize(), i == 4 ? 12 : c.text) << i;
                    }
                }
                // Child order need not be the order on screen, and a gap is measured between
                // neighbours on screen.
                std::sort(
                    shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
                ASSERT_GE(shown.size(), 4);
                // A narrow window takes what it lacks from the gaps, never below 8.
                for (qsizetype i = 1; i < shown.size(); ++i) {
                    // QRect::right() is the last pixel inside the rectangle, hence the - 1: an
                    // item at 100 that is 50 wide ends at 149, and a neighbour at 182 gives 182 -
                    // 149 - 1 = 32.
                    const int gap = shown[i].left() - shown[i - 1].right() - 1;
                    if (width == 1200)
                        EXPECT_EQ(gap, c.gap) << i;
                    else
                        EXPECT_TRUE(gap >= 8 && gap <= c.gap) << i << ": " << gap;
                }
                auto* name = page->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
                ASSERT_NE(name, nullptr);
                // Its lines hold the whole text (a line breaks at a space).
                const auto bare = [](QString t) {
                    return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString();
                };
                EXPECT_EQ(bare(name->text()), bare(name->fullText()));
                // The network item after the name keeps a gap from the cloud-data button.
                auto* link = page->findChild<QWidget*>(QStringLiteral("connectionBlock"));
                auto* cloud = page->findChild<QWidget*>(QStringLiteral("cloudData"));
                ASSERT_TRUE(link && cloud);
                // Either of the two may be hidden, and then there is no gap to check. Otherwise it
                // runs from the right edge of the link block to the left edge of the button.
                if (link->isVisibleTo(page.get()) && cloud->isVisibleTo(page.get()))
                    EXPECT_GE(cloud->mapTo(page.get(), QPoint()).x()
                            - (link->mapTo(page.get(), QPoint()).x() + link->width()),
                        8);
            }
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// A figure and its unit among the status items ("1.0 秒", "1.0 S") stay on
// one line when a narrow window breaks the items' other texts at their
// spaces: the three-phase panel at 800 wrote "秒" under "1.0".
TEST(PanelTopBarOfAnOpenPanel, AnItemsFigureKeepsItsUnitOnItsLine)
{
    // A digit, at most one plain or no-break space, then a letter of any script: "1.0 秒" and "1.0
    // S" match, while a count such as "20" and a time such as "10:40:29" do not and are passed
    // over.
    const QRegularExpression figureAndUnit(QStringLiteral("\\d[ \\x{00a0}]?\\p{L}"));
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const char* id : { "A8A1000001", "A9A1000001", "D4A1000001", "A6A1000001" }) {
            for (const int width : { 800, 1200 }) {
                SCOPED_TRACE(std::string(id) + " " + locale + " " + std::to_string(width));
                std::unique_ptr<QWidget> page = openedPanel(id, width);
                ASSERT_NE(page, nullptr);
                auto* items = page->findChild<QWidget*>(QStringLiteral("statusItemColumns"));
                ASSERT_NE(items, nullptr);
                int figures = 0;
                for (QWidget* item : items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    const QList<QLabel*> lines = item->findChildren<QLabel*>();
                    // The second label is the text under the icon. A column that is hidden or not
                    // built from two labels has no such text to check.
                    if (!item->isVisibleTo(page.get()) || lines.size() != 2
                        || !lines[1]->text().contains(figureAndUnit))
                        continue;
                    ++figures;
                    // The label's line holds the whole text: nothing goes to a second line.
                    const QFontMetricsF fm(lines[1]->font());
                    // If the text set on one line were wider than the label, it would have to
                    // wrap. The advance is a fraction and the label's width a whole number, so
                    // half a pixel is allowed.
                    EXPECT_GE(lines[1]->contentsRect().width() + 0.5, fm.horizontalAdvance(lines[1]->text()))
                        << lines[1]->text().toStdString();
                }
                // Without this, a panel whose interval item is missing or does not match the
                // pattern would pass with nothing checked.
                EXPECT_GE(figures, 1) << "the interval item";
            }
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// The way back as drawn, in both themes: on the single-phase, battery-pack,
// transmitter and the template's panels a pill in the cloud-data button's
// own colour.
TEST(PanelTopBarOfAnOpenPanel, TheWayBackIsAPillLikeTheCloudDataButton)
{
    const testsupport::AppLook app;
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    struct Case {
        const char* id;
        bool pill;
    } cases[] = { { "A6A1000001", true }, { "A7B1000001", true }, { "D8A1000001", true },
        { "D9A1000001", true }, { "D4A1000001", true } };
    for (const bool dark : { false, true }) {
        // Made before the pages of its theme are built, so the buttons take their colours from
        // that theme from the start.
        testsupport::ThemedLook look(dark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (dark ? " dark" : " light"));
            const DeviceModel device = dcDevice(QString::fromLatin1(c.id), QStringLiteral("Pump house"));
            const PageFactory* row = DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType);
            ASSERT_NE(row, nullptr);
            std::unique_ptr<QWidget> page(row->make(device, PageServices::fromRegistry(), nullptr));
            page->resize(1200, 800);
            page->show();
            QCoreApplication::processEvents();
            auto* back = page->findChild<QPushButton*>(QStringLiteral("returnToHome"));
            auto* cloud = page->findChild<QPushButton*>(QStringLiteral("cloudData"));
            ASSERT_NE(back, nullptr);
            ASSERT_NE(cloud, nullptr);
            // Beside the label, inside the rounded ends: the button's ground.
            const auto ground
                = [](QPushButton* b) { return b->grab().toImage().pixelColor(b->height() / 2 + 2, 3); };
            // The sample lies half the button's height plus 2 from the left and 3 from the top. On
            // a button 32 high that is x = 18, just past a rounded end of radius 16.
            const QColor theirs = ground(cloud), ours = ground(back);
            // Three steps per colour channel are allowed, so that small rounding differences in
            // drawing do not count as another colour.
            const bool same = std::abs(theirs.red() - ours.red()) <= 3
                && std::abs(theirs.green() - ours.green()) <= 3 && std::abs(theirs.blue() - ours.blue()) <= 3;
            EXPECT_EQ(same, c.pill) << ours.name().toStdString() << " beside " << theirs.name().toStdString();
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// The measuring panels' top bar as the pages draw it, in the three languages, at both desktop sizes
// and in both themes: the way back and the cloud data on pills; the status
// items 32 apart where the window has room (never under 8), each an icon of
// 22 over a text of 14; the device's id at 14, 32 before its name, the
// network item 12 after it, its icon over a caption of 10; the group a chip
// tinted with the accent. The no-display multimeter has its network item
// among the status items, before the reading's time, in the text colour.
class PanelTopBarLook : public paneltest::OfflinePanelTest
{
};

namespace
{
QList<QWidget*> shownItems(QWidget* items)
{
    // Sorted by x because findChildren gives the child order, while the test below relies on the
    // order on screen: shown[0] is the link and shown[2] the alert points. isVisible needs the
    // window to be shown, so call this after show().
    QList<QWidget*> shown;
    for (QWidget* w : items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            shown << w;
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return shown;
}
}

// Runs 36 views: three locales, two themes, three families and two widths. Locale and theme are
// set before a view is built, as its texts and colours depend on them, and both are put back after
// the loops.
TEST_F(PanelTopBarLook, TheItemsTheIdentityAndTheGroupStandAsTheTemplateGivesThem)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    const testsupport::AppLook look;
    // The flag chooses the expected design: with it the network item is a sixth status item in the
    // text colour, without it the item follows the device's name in the accent colour.
    const struct {
        const char* what;
        const PanelFamily& family;
        const char* id;
        bool networkAmongItems;
    } cases[] = {
        { "A8", ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), "A8A1000001", false },
        { "A9", ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9), "A9A1000001", false },
        { "H4", Multimeter::family(Multimeter::Model::NoLcd), "H4A1000001", true },
    };
    for (const char* locale : { "en_US", "zh_CN", "zh_TW" })
        for (bool dark : { false, true })
            for (const auto& c : cases)
                for (int width : { 1200, 800 }) {
                    AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
                    SCOPED_TRACE(std::string(locale) + " " + c.what + " at " + std::to_string(width)
                        + (dark ? " dark" : " light"));
                    AppTheme::setCurrentDark(dark);
                    const AppThemeExtension& ext = AppThemeExtension::current();
                    DeviceModel device
                        = paneltest::dcDevice(QString::fromLatin1(c.id), QStringLiteral("三相交流"));
                    device.groupName = QStringLiteral("Lab");
                    device.address = QStringLiteral("Room 2");
                    device.deviceOnline = true;
                    // The caption "MAC IP" expected below goes with this kind of link, which
                    // dcDevice leaves at its default. Should the default change, the test stops
                    // here and not at a puzzling caption.
                    ASSERT_EQ(device.connectionType, ConnectionType::wifi);
                    MeasuringPanelView view(c.family, device, nullptr, PageServices::fromRegistry());
                    view.resize(width, 800);
                    view.show();
                    // The status is written straight into the bar and not through the core, so the
                    // families show the same texts, apart from the category text given to the
                    // multimeter.
                    PanelTopBar* bar = view.topBar();
                    // A reading, so that the time item stands too.
                    bar->setStatus({ .connection = ConnectionType::wifi,
                        .online = true,
                        .alertPoints = 20,
                        .intervalText = PanelTopBar::defaultIntervalText(1.0, true),
                        .readingTime = QDateTime(QDate(2026, 12, 28), QTime(10, 40, 29)),
                        .categoryText = c.networkAmongItems
                            ? std::optional<QString>(QStringLiteral("直流电压"))
                            : std::nullopt });
                    QCoreApplication::processEvents();
                    // The bar holds all of it within the window less the page's margins.
                    EXPECT_LE(bar->minimumSizeHint().width(), width - 24);

                    for (const char* key : { "returnToHome", "cloudData" }) {
                        // The cast gives null for a missing button as well as for one of another
                        // class, so one assertion covers both.
                        auto* pill = qobject_cast<PanelActionButton*>(
                            bar->findChild<QPushButton*>(QString::fromLatin1(key)));
                        ASSERT_NE(pill, nullptr) << key;
                        EXPECT_EQ(pill->background(), ext.buttonBackgroundColor);
                        // At 800 a label may break onto a second line, but at neither width may it
                        // be shortened: 0x2026 is the ellipsis that the next check looks for.
                        if (width == 1200)
                            EXPECT_EQ(pill->labelLines().size(), 1) << key;
                        EXPECT_FALSE(pill->labelLines().join(QString()).contains(QChar(0x2026)))
                            << key << " whole";
                        EXPECT_GE(pill->mapTo(bar, QPoint(pill->width(), 0)).x(), 0);
                        EXPECT_LE(pill->mapTo(bar, QPoint(pill->width(), 0)).x(), bar->width())
                            << key << " inside the bar";
                    }

                    auto* items = bar->findChild<QWidget*>(QStringLiteral("statusItemColumns"));
                    ASSERT_NE(items, nullptr);
                    const QList<QWidget*> shown = shownItems(items);
                    // The fixed indexes below rest on this count: the link at 0, the alert points
                    // at 2 and, on the multimeter, the network item at 4.
                    ASSERT_EQ(shown.size(), c.networkAmongItems ? 6 : 5);
                    // Every text whole, the name's too.
                    for (QLabel* l : bar->findChildren<QLabel*>())
                        if (l->isVisible() && !l->text().isEmpty() && !qobject_cast<ElidedLabel*>(l))
                            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
                    for (int i = 1; i < shown.size(); ++i) {
                        // The items share a parent, so their x() can be compared directly. x() +
                        // width() is the first pixel after an item, so no correction by one is
                        // needed here.
                        const int gap = shown[i]->x() - (shown[i - 1]->x() + shown[i - 1]->width());
                        if (width == 1200)
                            EXPECT_EQ(gap, 32) << i;
                        else
                            EXPECT_GE(gap, 8) << i;
                    }
                    const QList<QLabel*> link = shown[0]->findChildren<QLabel*>();
                    ASSERT_EQ(link.size(), 2);
                    EXPECT_EQ(link[0]->pixmap().deviceIndependentSize().toSize(), QSize(22, 22));
                    EXPECT_EQ(link[1]->font().pixelSize(), 14);
                    const QList<QLabel*> alerts = shown[2]->findChildren<QLabel*>();
                    ASSERT_EQ(alerts.size(), 2);
                    // Unlike the link's picture, this icon is drawn as text, so its size is the
                    // font's.
                    EXPECT_EQ(alerts[0]->font().pixelSize(), 22);
                    EXPECT_EQ(alerts[1]->text(), QStringLiteral("20"));
                    EXPECT_EQ(alerts[1]->font().pixelSize(), 14);

                    auto* id = bar->findChild<QLabel*>(QStringLiteral("deviceId"));
                    auto* name = bar->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
                    auto* network = bar->findChild<QPushButton*>(QStringLiteral("connectionBlock"));
                    ASSERT_NE(id, nullptr);
                    ASSERT_NE(name, nullptr);
                    ASSERT_NE(network, nullptr);
                    EXPECT_EQ(id->font().pixelSize(), 14);
                    // Measured from the end of the text and not from the label's edge, since a
                    // label can be wider than what it says. Mapping to the bar makes positions
                    // comparable whatever the parents are.
                    const int idEnd
                        = id->mapTo(bar, QPoint(0, 0)).x() + id->fontMetrics().horizontalAdvance(id->text());
                    const int nameAt = name->mapTo(bar, QPoint(0, 0)).x();
                    if (width == 1200)
                        EXPECT_NEAR(nameAt - idEnd, 32, 1);
                    else
                        EXPECT_GE(nameAt - idEnd, 8);
                    // Equal strings mean that neither an ellipsis nor a line break was put in, at
                    // 800 as well as at 1200.
                    EXPECT_EQ(name->text(), name->fullText()) << "whole on its line";
                    EXPECT_TRUE(network->isVisible());
                    auto* caption = network->findChild<QLabel*>(QStringLiteral("connectionCaption"));
                    ASSERT_NE(caption, nullptr);
                    EXPECT_EQ(caption->text(), QStringLiteral("MAC IP"));
                    auto* icon = network->findChild<QLabel*>(QStringLiteral("connectionIcon"));
                    ASSERT_NE(icon, nullptr);
                    EXPECT_LT(icon->y(), caption->y()) << "the icon over its caption";
                    // The colour is taken from the drawn picture, as the label's font and palette
                    // say nothing about the colour inside a pixmap.
                    const QColor ink = QColor::fromRgb(paneltest::pictureInk(*icon));
                    if (c.networkAmongItems) {
                        // Here the network item is a direct child of the status columns, which is
                        // why shownItems finds it: index 4 of six, with the reading's time after
                        // it at 5.
                        EXPECT_EQ(network->parentWidget(), items);
                        EXPECT_EQ(shown[4], network) << "before the reading's time";
                        EXPECT_EQ(caption->font().pixelSize(), 14);
                        EXPECT_EQ(ink.rgb(), ext.textColor.rgb());
                    } else {
                        // As with the id, the end of the name is the end of its text, so the 12 is
                        // the distance seen on screen.
                        const int nameEnd = nameAt + name->fontMetrics().horizontalAdvance(name->text());
                        EXPECT_NEAR(network->mapTo(bar, QPoint(0, 0)).x() - nameEnd, 12, 1);
                        EXPECT_EQ(caption->font().pixelSize(), 10);
                        EXPECT_EQ(ink.rgb(), ext.accentColor.rgb());
                    }

                    auto* chip = bar->findChild<QLabel*>(QStringLiteral("groupChip"));
                    auto* address = bar->findChild<ElidedLabel*>(QStringLiteral("groupAddress"));
                    ASSERT_NE(chip, nullptr);
                    ASSERT_NE(address, nullptr);
                    EXPECT_EQ(chip->text(), QStringLiteral("Lab"));
                    // Keeps the layout from stretching the chip's tinted ground past its text; one
                    // pixel is left for rounding.
                    EXPECT_LE(chip->width(), chip->sizeHint().width() + 1) << "as wide as its name";
                    EXPECT_EQ(address->fullText(), QStringLiteral("Room 2"));
                    EXPECT_EQ(address->font().pixelSize(), 11);
                    // The top of the chip has to lie at least 6 below the bottom edge of the name,
                    // with one pixel of leeway.
                    EXPECT_GE(chip->mapTo(bar, QPoint(0, 0)).y(),
                        name->mapTo(bar, QPoint(0, name->height())).y() + 6 - 1)
                        << "the line under the name";
                    // The chip's ground: the accent at 10 % over the card.
                    const QImage grab
                        = bar->grab(QRect(chip->mapTo(bar, QPoint(0, 0)), chip->size())).toImage();
                    // The picture is grabbed from the bar and not from the chip, so a translucent
                    // ground is seen over what lies behind it. The point is 2 px from the left at
                    // half height, before the text begins.
                    const QColor ground = grab.pixelColor(2, grab.height() / 2);
                    const QColor card = ext.cardBackgroundColor;
                    // One tenth of the accent and nine tenths of the card: an accent channel of
                    // 100 over a card channel of 200 gives 10 + 180 = 190. The checks below allow
                    // 3 either way.
                    const auto mix = [&](int a, int b) { return int(std::lround(a * 0.1 + b * 0.9)); };
                    EXPECT_NEAR(ground.red(), mix(ext.accentColor.red(), card.red()), 3);
                    EXPECT_NEAR(ground.green(), mix(ext.accentColor.green(), card.green()), 3);
                    EXPECT_NEAR(ground.blue(), mix(ext.accentColor.blue(), card.blue()), 3);
                }
    AppTheme::setCurrentDark(false);
    AppTranslations::setLocale(std::nullopt);
}

}
