// The desktop panels' top bar measured on the running page: the status
// items an icon of 22 above a text of 14, 32 apart (a narrow window takes
// from the gaps, down to 8; a text of several words on one line where the
// window has room), the reading's date above its time at 12, the
// link grey while offline and the others in the text colour; the way back
// and to the cloud data as the panel's action pills; the device's id at 14;
// the group as a chip of 11 tinted with the accent at 10 %, the address at
// 11 beside it. At 1200 × 800 and 800 × 800, both themes, in English and
// both Chinese forms.
#include "panel_template_fixture.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace panel_status_items_look_test
{

using namespace paneltest;
using panel_template_fixture::PanelTemplate;

namespace
{

// The size the text is drawn at, in pixels, whichever way its font was given.
int shownPx(const QFont& f)
{
    return QFontInfo(f).pixelSize();
}

QRect on(const QWidget* w, const QWidget* page)
{
    return panel_template_fixture::placeOn(w, page);
}

QColor over(const QColor& ink, double a, const QColor& ground)
{
    auto mix = [a](double i, double g) { return a * i + (1 - a) * g; };
    return QColor::fromRgbF(
        mix(ink.redF(), ground.redF()), mix(ink.greenF(), ground.greenF()), mix(ink.blueF(), ground.blueF()));
}

::testing::AssertionResult near(const QColor& seen, const QColor& want, int within = 12)
{
    if (testsupport::colourDistance(seen, want) <= within)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "seen " << seen.name().toStdString() << ", want " << want.name().toStdString();
}

}

TEST_F(PanelTemplate, TheTopBarsStatusItemsChipAndIdKeepTheirSizesGapsAndColours)
{
    struct Family {
        const PanelFamily* family;
        const char* id;
    };
    const Family families[]
        = { { &DCCollect::family(), "D4A0000001" }, { &SinglePhaseACCollect::family(), "A7A0000001" },
              { &ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9), "A9A0000001" } };
    for (const char* lang : { "en_US", "zh_CN", "zh_TW" })
        for (bool dark : { false, true })
            for (const QSize size : { QSize(1200, 800), QSize(800, 800) })
                for (const Family& f : families) {
                    SCOPED_TRACE(std::string(lang) + (dark ? " dark " : " light ")
                        + std::to_string(size.width()) + " " + f.id);
                    AppTranslations::setLocale(QLocale(QString::fromLatin1(lang)));
                    panel_template_fixture::applyLookTheme(dark);
                    testsupport::AppLook look;
                    const AppThemeExtension& ext = AppThemeExtension::current();
                    DeviceModel device = dcDevice(QString::fromLatin1(f.id));
                    device.groupName = QStringLiteral("Lab");
                    device.address = QStringLiteral("Room 2, north wing");
                    MeasuringPanelView view(*f.family, device, nullptr, PageServices::fromRegistry());
                    view.resize(size);
                    view.show();
                    // The three-phase interval: "1.0 S", two words.
                    if (QLatin1String(f.id).startsWith(QLatin1String("A9")))
                        view.core().acceptParameter(
                            { { "type", "acquisitionFrequency" }, { "frequency", 10 } });
                    view.core().acceptReading(dcReading(
                        device.deviceId, 12000000, 0, 0, QDateTime(QDate(2026, 3, 9), QTime(8, 30, 5))));
                    emit view.core().throttle().redraw();
                    QCoreApplication::processEvents();
                    QCoreApplication::processEvents();
                    const QImage shot = view.grab().toImage();

                    auto* items = view.findChild<QWidget*>(QStringLiteral("statusItemColumns"));
                    ASSERT_NE(items, nullptr);
                    QList<QWidget*> columns;
                    for (QObject* o : items->children())
                        if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisibleTo(&view))
                            columns << c;
                    const bool dc = QLatin1String(f.id).startsWith(QLatin1String("D4"));
                    // An AC reading is not this DC one's class: no date and time.
                    ASSERT_EQ(columns.size(), dc ? 5 : 4);
                    for (int i = 0; i < columns.size(); ++i) {
                        SCOPED_TRACE(i);
                        const QList<QLabel*> lines
                            = columns[i]->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
                        ASSERT_EQ(lines.size(), 2);
                        const bool dateTime = dc && i == 4;
                        // 32 apart where the window has room; a narrow one
                        // takes from the gaps, down to 8.
                        const int gap = i > 0
                            ? on(columns[i], &view).left() - on(columns[i - 1], &view).right() - 1
                            : 32;
                        if (size.width() == 1200)
                            EXPECT_EQ(gap, 32) << "32 apart";
                        else
                            EXPECT_TRUE(gap >= 8 && gap <= 32) << gap;
                        if (!lines[0]->pixmap().isNull())
                            EXPECT_EQ(lines[0]->pixmap().deviceIndependentSize().toSize(), QSize(22, 22));
                        else
                            EXPECT_EQ(shownPx(lines[0]->font()), dateTime ? 12 : 22);
                        EXPECT_EQ(shownPx(lines[1]->font()), dateTime ? 12 : 14);
                        // Whole: every word as wide as drawn, every line in the box.
                        for (QLabel* l : lines) {
                            SCOPED_TRACE(l->text().toStdString());
                            for (const QString& word : l->text().split(QLatin1Char(' ')))
                                EXPECT_GE(
                                    l->contentsRect().width(), l->fontMetrics().horizontalAdvance(word));
                            if (l->hasHeightForWidth())
                                EXPECT_GE(l->height(), l->heightForWidth(l->width()));
                            else
                                EXPECT_GE(l->height(), l->sizeHint().height());
                        }
                        // Where the window has room a text of several words
                        // ("DC Collection", "1.0 S") stays on one line.
                        if (size.width() == 1200 && !dateTime)
                            EXPECT_GE(lines[1]->contentsRect().width(),
                                lines[1]->fontMetrics().horizontalAdvance(lines[1]->text()))
                                << lines[1]->text().toStdString();
                        // Drawn in the item's colour: the link grey (offline), the rest the text colour.
                        const QColor want = i == 0 ? QColor(0xFF9E9E9E) : ext.textColor;
                        EXPECT_TRUE(
                            near(testsupport::inkOf(shot, on(lines[1], &view), ext.cardBackgroundColor), want,
                                40));
                    }
                    // The way back and to the cloud data: the panel's action pills,
                    // their labels whole, on one line where the window has room.
                    for (const char* key : { "returnToHome", "cloudData" }) {
                        SCOPED_TRACE(key);
                        auto* b = view.findChild<PanelActionButton*>(QString::fromLatin1(key));
                        ASSERT_NE(b, nullptr);
                        const QStringList lines = b->labelLines();
                        EXPECT_FALSE(lines.join(QString()).contains(QChar(0x2026))) << "never cut";
                        if (size.width() == 1200)
                            EXPECT_EQ(lines.size(), 1);
                        const QRect at = on(b, &view);
                        EXPECT_TRUE(
                            near(shot.pixelColor(at.center().x(), at.top() + 4), ext.buttonBackgroundColor))
                            << "a pill on the button colour";
                    }
                    auto* id = view.findChild<QLabel*>(QStringLiteral("deviceId"));
                    ASSERT_NE(id, nullptr);
                    EXPECT_EQ(shownPx(id->font()), 14);
                    auto* chip = view.findChild<QLabel*>(QStringLiteral("groupChip"));
                    ASSERT_NE(chip, nullptr);
                    ASSERT_TRUE(chip->isVisibleTo(&view));
                    EXPECT_EQ(chip->text(), QStringLiteral("Lab"));
                    EXPECT_EQ(shownPx(chip->font()), 11);
                    const QRect chipAt = on(chip, &view);
                    EXPECT_TRUE(near(shot.pixelColor(chipAt.left() + 3, chipAt.center().y()),
                        over(ext.accentColor, 0.1, ext.cardBackgroundColor), 8))
                        << "the chip's tint";
                    EXPECT_TRUE(near(shot.pixelColor(chipAt.topLeft()), ext.cardBackgroundColor, 8))
                        << "its corners rounded";
                    auto* address = view.findChild<QLabel*>(QStringLiteral("groupAddress"));
                    ASSERT_NE(address, nullptr);
                    EXPECT_EQ(shownPx(address->font()), 11);
                    EXPECT_GE(on(address, &view).left(), chipAt.right()) << "the address after the chip";
                    EXPECT_FALSE(address->text().contains(QStringLiteral("Lab")));
                }
    panel_template_fixture::applyLookTheme(false);
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

// The chart's header strip stands over the chart with a line of 1 in the
// text colour at 10 % under it, on every family that takes the template's
// header, in both themes.
TEST_F(PanelTemplate, TheChartsHeaderHasAThinLineUnderIt)
{
    struct Family {
        const PanelFamily* family;
        const char* id;
    };
    const Family families[] = { { &DCCollect::family(), "D4A0000001" },
        { &SinglePhaseACCollect::family(), "A7A0000001" }, { &MultiChannelDCCollect::family(), "D7A0000001" },
        { &BattCollect::family(), "D8A0000001" }, { &D9Transmitter::family(), "D9A0000001" },
        { &SingleVoltageCollect::family(QStringLiteral("D3")), "D3A0000001" } };
    for (bool dark : { false, true })
        for (const Family& f : families) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + f.id);
            panel_template_fixture::applyLookTheme(dark);
            testsupport::AppLook look;
            const AppThemeExtension& ext = AppThemeExtension::current();
            MeasuringPanelView view(
                *f.family, dcDevice(QString::fromLatin1(f.id)), nullptr, PageServices::fromRegistry());
            view.resize(1200, 800);
            view.show();
            QCoreApplication::processEvents();
            auto* line = view.findChild<QWidget*>(QStringLiteral("chartHeaderDivider"));
            ASSERT_NE(line, nullptr);
            ASSERT_TRUE(line->isVisibleTo(&view));
            const QRect l = on(line, &view);
            EXPECT_EQ(l.height(), 1);
            auto* title = view.findChild<QLabel*>(QStringLiteral("chartTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_GT(l.top(), on(title, &view).bottom());
            EXPECT_LE(l.bottom(), on(view.chart(), &view).top());
            const QImage shot = view.grab().toImage();
            EXPECT_TRUE(
                near(shot.pixelColor(l.center()), over(ext.textColor, 0.1, ext.cardBackgroundColor), 6));
        }
    panel_template_fixture::applyLookTheme(false);
}

}
