// The panel's top bar at the smallest window: the device's name stays whole
// beside the status items, the link block and the buttons of a panel; the
// room between the status items of the open panels, by family.
#include "panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "support/app_look.h"
#include "translations/app_translations.h"
#include "views/desktop/desktop_page_set.h"
#include "widgets/elided_label.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_top_bar.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace panel_top_bar_test
{

using paneltest::dcDevice;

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
        bar.resize(776, bar.heightForWidth(776) > 0 ? bar.heightForWidth(776) : bar.sizeHint().height());
        QCoreApplication::processEvents();
        auto* name = bar.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
        ASSERT_NE(name, nullptr);
        // Its lines hold the whole text (a line breaks at a space or between
        // two Chinese characters).
        const auto bare
            = [](QString t) { return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString(); };
        EXPECT_EQ(bare(name->text()), bare(name->fullText()));
        EXPECT_TRUE(name->toolTip().isEmpty()) << name->text().toStdString();
        EXPECT_GE(name->height(), name->sizeHint().height()) << "every line of it in the bar";
    }
    AppTranslations::setLocale(std::nullopt);
}

// The open panel's status items (link, category, alert points, interval,
// the reading's time) stand 32 apart on the single-phase and battery-pack
// panels, 12 on the template's, at the window's size and at the smallest,
// in English and in Chinese, the device's name still whole beside them; on
// the single-phase panels each is an icon of 22 over a text of 14, the
// reading's date over its time in 12.
TEST(PanelTopBarOfAnOpenPanel, TheStatusItemsStandTheirFamilysGapApart)
{
    struct Case {
        const char* id;
        int gap;
        int icon = 0; // 0: not the family's to say
        int text = 0;
    } cases[] = { { "A6A1000001", 32, 22, 14 }, { "A7B1000001", 32, 22, 14 }, { "D8A1000001", 32 },
        { "D4A1000001", 12 } };
    for (const char* locale : { "en_US", "zh_TW" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        for (const Case& c : cases) {
            for (const int width : { 1200, 800 }) {
                SCOPED_TRACE(std::string(c.id) + " " + locale + " " + std::to_string(width));
                DeviceModel device = dcDevice(QString::fromLatin1(c.id), QStringLiteral("Pump house"));
                device.deviceOnline = true;
                const PageFactory* row = DesktopPageSet::resolve(PageKind::LivePanel, device.deviceType);
                ASSERT_NE(row, nullptr);
                std::unique_ptr<QWidget> page(row->make(device, PageServices::fromRegistry(), nullptr));
                auto* view = qobject_cast<MeasuringPanelView*>(page.get());
                if (!view)
                    view = page->findChild<MeasuringPanelView*>();
                ASSERT_NE(view, nullptr);
                page->resize(width, 800);
                page->show();
                view->core().acceptParameter({ { "type", "acquisitionFrequency" }, { "frequency", 15 } });
                const QDateTime at(QDate(2026, 12, 28), QTime(10, 40, 29));
                MeasurementPtr reading;
                if (c.id[0] == 'A')
                    reading = std::make_shared<SinglePhaseACMeasurement>(
                        device.deviceId, at, SinglePhaseACFields { .acvValue = 230'000'000 });
                else if (c.id[1] == '8')
                    reading = std::make_shared<BatteryVoltageMeasurement>(
                        device.deviceId, at, BatteryVoltageFields {});
                else
                    reading = paneltest::dcReading(device.deviceId, 1'000'000, 0, 0, at);
                view->core().acceptReading(reading);
                emit view->core().redraw();
                QCoreApplication::processEvents();
                auto* items = page->findChild<QWidget*>(QStringLiteral("statusItemColumns"));
                ASSERT_NE(items, nullptr);
                QList<QRect> shown;
                const QList<QWidget*> columns = items->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                for (QWidget* item : columns)
                    if (item->isVisibleTo(page.get()))
                        shown << QRect(item->mapTo(page.get(), QPoint()), item->size());
                if (c.icon > 0) {
                    ASSERT_EQ(columns.size(), 5);
                    for (int i = 0; i < 5; ++i) {
                        const QList<QLabel*> lines = columns[i]->findChildren<QLabel*>();
                        ASSERT_EQ(lines.size(), 2) << i;
                        if (i == 0)
                            EXPECT_EQ(
                                lines[0]->pixmap().deviceIndependentSize().toSize(), QSize(c.icon, c.icon));
                        else
                            EXPECT_EQ(QFontInfo(lines[0]->font()).pixelSize(), i == 4 ? 12 : c.icon) << i;
                        EXPECT_EQ(QFontInfo(lines[1]->font()).pixelSize(), i == 4 ? 12 : c.text) << i;
                    }
                }
                std::sort(
                    shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
                ASSERT_GE(shown.size(), 4);
                for (qsizetype i = 1; i < shown.size(); ++i)
                    EXPECT_EQ(shown[i].left() - shown[i - 1].right() - 1, c.gap) << i;
                auto* name = page->findChild<ElidedLabel*>(QStringLiteral("deviceName"));
                ASSERT_NE(name, nullptr);
                // Its lines hold the whole text (a line breaks at a space).
                const auto bare = [](QString t) {
                    return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString();
                };
                EXPECT_EQ(bare(name->text()), bare(name->fullText()));
            }
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

// The way back as drawn, in both themes: on the single-phase, battery-pack
// and transmitter panels a pill in the cloud-data button's own colour; on
// the template's a flat link on the bar's card.
TEST(PanelTopBarOfAnOpenPanel, TheWayBackIsAPillWhereTheFamilySaysSo)
{
    const testsupport::AppLook app;
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    struct Case {
        const char* id;
        bool pill;
    } cases[] = { { "A6A1000001", true }, { "A7B1000001", true }, { "D8A1000001", true },
        { "D9A1000001", true }, { "D4A1000001", false } };
    for (const bool dark : { false, true }) {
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
            const QColor theirs = ground(cloud), ours = ground(back);
            const bool same = std::abs(theirs.red() - ours.red()) <= 3
                && std::abs(theirs.green() - ours.green()) <= 3 && std::abs(theirs.blue() - ours.blue()) <= 3;
            EXPECT_EQ(same, c.pill) << ours.name().toStdString() << " beside " << theirs.name().toStdString();
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

}
