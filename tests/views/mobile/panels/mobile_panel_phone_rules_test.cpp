// The phone panels' own rules at 375 × 812, each page made by the phone's
// route with one reading taken: the list's headers, its least width and
// the area's height by family; then the small texts that differ from the
// desktop (the A6's interval, the H4's empty chart and file texts, no
// share-expiry line on the multimeters, the D9's limit lines without a
// reading, the D7's note label).
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_mark_model.h"
#include "controllers/panel/template/panel_status_model.h"
#include "controllers/panel/template/sampling_interval_model.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/phone_panel_fixture.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace mobile_panel_phone_rules_test
{

using testsupport::waitUntil;

namespace
{

class PhoneRules : public phone_panel_fixture::PhonePanelTest
{
};

QStringList headersOf(const MobilePanelList& list)
{
    QStringList out;
    for (int c = 0; c < list.model()->columnCount(); ++c)
        out << list.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

}

// The list of each family's phone page: its headers, its least width (a
// narrower phone scrolls it sideways) and the chart-or-list area's height.
TEST_F(PhoneRules, EachFamilysListHasItsHeadersItsLeastWidthAndItsAreaHeight)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* id;
        std::function<MeasurementPtr(const QString&)> reading;
        QStringList headers; // the first ones
        int leastWidth;
        int areaHeight;
    } cases[] = {
        { "D4A1000001",
            [&](const QString& id) {
                return std::make_shared<DCVoltageCurrentMeasurement>(
                    id, now, DCVoltageCurrentFields { 1000000, 0, 0 });
            },
            { "Time", "Voltage" }, 750, 700 },
        { "A6A1000001",
            [&](const QString& id) {
                return std::make_shared<SinglePhaseACMeasurement>(id, now, SinglePhaseACFields { 230000000 });
            },
            { "Time" }, 1800, 700 },
        { "D3A1000001",
            [&](const QString& id) {
                return std::make_shared<SingleVoltageMeasurement>(id, now, SingleVoltageFields { 1500 });
            },
            { "Time", "Voltage", "Device ID", "Device Name", "Remarks" }, 800, 400 },
        { "A3A1000001",
            [&](const QString& id) {
                return std::make_shared<SingleVoltageMeasurement>(id, now, SingleVoltageFields { 1500 });
            },
            { "Time", "Voltage", "Device ID", "Device Name", "Remarks" }, 800, 400 },
        { "H4A1000001",
            [&](const QString& id) {
                return std::make_shared<MultimeterNoLcdMeasurement>(
                    id, now, MultimeterNoLcdFields { 0, 1, 0, 1500000, 0 });
            },
            { "Time", "Gear", "Measured Value", "Device ID", "Device Name", "Remarks" }, 800, 700 },
        { "H5A1000001",
            [&](const QString& id) {
                return std::make_shared<MultimeterNoLcdMeasurement>(
                    id, now, MultimeterNoLcdFields { 0, 1, 0, 1500000, 0 });
            },
            { "Time", "Gear", "Measured Value", "Device ID", "Device Name", "Remarks" }, 800, 700 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        auto page = open(paneltest::dcDevice(id, QStringLiteral("Bench")));
        ASSERT_NE(page, nullptr);
        page->core()->acceptReading(c.reading(id));
        page->view()->selectView(1);
        MobilePanelList* list = page->view()->list();
        ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 1; }));
        EXPECT_EQ(headersOf(*list).mid(0, c.headers.size()), c.headers)
            << headersOf(*list).join('|').toStdString();
        EXPECT_GE(list->table()->horizontalHeader()->length(), c.leastWidth);
        QWidget* area = page->findChild<QWidget*>(QStringLiteral("mobileViewArea"));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->height(), ScreenUtil::hPx(c.areaHeight));
    }
}

namespace
{

// Where a cell's text is drawn, in the table's content: the first and last
// columns of ink that differ from the row's own colour (its top line), or
// none for an empty cell.
std::optional<std::pair<int, int>> inkOf(QAbstractItemView* view, QWidget* surface, const QRect& rect)
{
    const QImage shot = surface->grab(rect).toImage();
    const QColor back = shot.pixelColor(0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - back.red()) + std::abs(c.green() - back.green())
                    + std::abs(c.blue() - back.blue())
                > 90) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    if (first < 0)
        return std::nullopt;
    const int offset = view->horizontalScrollBar()->value();
    return std::make_pair(rect.x() + first + offset, rect.x() + last + offset);
}

}

// The phone list of every family: 12 units from the table's side to the
// first column's text (header and rows), at least 12 between one column's
// text and the next, each column's text its width plus 12 after the one
// before, 12 after the last; the box in the page's colour under a header
// tinted with the accent at 5 %, in both themes.
TEST_F(PhoneRules, EachFamilysListKeepsTwelveUnitsBetweenColumnsAndAtItsSides)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* id;
        std::function<MeasurementPtr(const QString&)> reading;
    } cases[] = {
        { "D4A1000001",
            [&](const QString& id) {
                return std::make_shared<DCVoltageCurrentMeasurement>(
                    id, now, DCVoltageCurrentFields { 1000000, 0, 0 });
            } },
        { "A6A1000001",
            [&](const QString& id) {
                return std::make_shared<SinglePhaseACMeasurement>(id, now, SinglePhaseACFields { 230000000 });
            } },
        { "D3A1000001",
            [&](const QString& id) {
                return std::make_shared<SingleVoltageMeasurement>(id, now, SingleVoltageFields { 1500 });
            } },
        { "H4A1000001",
            [&](const QString& id) {
                return std::make_shared<MultimeterNoLcdMeasurement>(
                    id, now, MultimeterNoLcdFields { 0, 1, 0, 1500000, 0 });
            } },
    };
    const int gap = ScreenUtil::wPx(12);
    for (const bool dark : { false, true }) {
        testsupport::ThemedLook look(dark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (dark ? " dark" : " light"));
            const QString id = QString::fromLatin1(c.id);
            auto page = open(paneltest::dcDevice(id, QStringLiteral("Bench")));
            ASSERT_NE(page, nullptr);
            page->core()->acceptReading(c.reading(id));
            page->view()->selectView(1);
            MobilePanelList* list = page->view()->list();
            ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() == 1; }));
            QApplication::processEvents();
            QTableView* table = list->table();
            QHeaderView* header = table->horizontalHeader();
            const PanelPlatformRules& rules = page->core()->rules();
            const QList<PanelListColumn>& columns = list->model()->columns();

            const QColor page_ = AppTheme::current().scaffoldBackground;
            const QColor tint = blend(page_, AppThemeExtension::current().accentColor, 0.05);
            const QImage below = table->viewport()->grab().toImage();
            const QColor box = below.pixelColor(below.width() / 2, below.height() - 4);
            EXPECT_LE(std::abs(box.red() - page_.red()) + std::abs(box.green() - page_.green())
                    + std::abs(box.blue() - page_.blue()),
                6)
                << box.name().toStdString() << " for " << page_.name().toStdString();
            const QImage top = header->grab().toImage();
            const QColor head = top.pixelColor(1, 1);
            EXPECT_LE(std::abs(head.red() - tint.red()) + std::abs(head.green() - tint.green())
                    + std::abs(head.blue() - tint.blue()),
                6)
                << head.name().toStdString() << " for " << tint.name().toStdString();

            // Cells 14 in the text colour, both scroll bars shown.
            EXPECT_EQ(QFontInfo(table->font()).pixelSize(), 14);
            EXPECT_EQ(
                table->palette().color(QPalette::Text).rgb(), AppThemeExtension::current().textColor.rgb());
            EXPECT_TRUE(table->horizontalScrollBar()->isVisible());
            EXPECT_TRUE(table->verticalScrollBar()->isVisible());
            // The box's light shadow under it, the page's colour beyond.
            const QImage around = list->grab().toImage();
            const QRect frame(table->mapTo(list, QPoint(0, 0)), table->size());
            const QColor under = around.pixelColor(frame.center().x(), frame.bottom() + 2);
            EXPECT_NE(under.rgb(), page_.rgb()) << under.name().toStdString();
            EXPECT_LE(under.lightness(), page_.lightness()) << under.name().toStdString();
            EXPECT_GT(under.lightness(), page_.lightness() - 40) << under.name().toStdString();

            table->horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
            const QRect h0(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
            const auto headInk = inkOf(table, header, h0);
            ASSERT_TRUE(headInk);
            EXPECT_GE(headInk->first, gap);
            EXPECT_LE(headInk->first, gap + 2);

            std::optional<std::pair<int, int>> before;
            int lastInkEnd = -1;
            for (int k = 0; k < columns.size(); ++k) {
                SCOPED_TRACE(columns[k].key.toStdString());
                table->scrollTo(list->model()->index(0, k));
                table->horizontalScrollBar()->setValue(
                    std::min(header->sectionPosition(k), table->horizontalScrollBar()->maximum()));
                QApplication::processEvents();
                const auto ink
                    = inkOf(table, table->viewport(), table->visualRect(list->model()->index(0, k)));
                if (!ink) {
                    before.reset();
                    continue;
                }
                if (k == 0) {
                    EXPECT_GE(ink->first, gap);
                    EXPECT_LE(ink->first, gap + 2);
                } else if (before) {
                    EXPECT_GE(ink->first - before->second, gap);
                    const int width = rules.listColumnWidths.value(columns[k - 1].key, 0);
                    EXPECT_GE(ink->first - before->first, ScreenUtil::wPx(width) + gap - 2);
                }
                before = ink;
                lastInkEnd = ink->second;
            }
            if (lastInkEnd >= 0)
                EXPECT_GE(header->length() - lastInkEnd, gap);
        }
    }
}

// The A6's phone interval is "1.5s" in every language; the other phones
// keep their own unit.
TEST_F(PhoneRules, TheSinglePhaseIntervalReadsSecondsAsAnSInEveryLanguage)
{
    auto page = open(paneltest::dcDevice(QStringLiteral("A6A1000001")));
    ASSERT_NE(page, nullptr);
    for (const char* locale : { "en_US", "zh_CN" }) {
        SCOPED_TRACE(locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(
            PanelStatusModel::intervalText(1.5, true, page->core()->rules().frame), QStringLiteral("1.5s"));
    }
}

// The interval item of the status band as each phone page shows it once
// the device reported 1.5 s: the A6's "s" in every language, the
// single-voltage's "seconds" right after the number, the transmitter's
// after a blank, and the battery pack's the desktop's text ("1.5s").
TEST_F(PhoneRules, EachPhonesIntervalItemReadsAsItsFamilyWritesIt)
{
    struct Case {
        const char* id;
        const char* locale;
        QString shown;
    } cases[] = {
        { "A6A1000001", "en_US", QStringLiteral("1.5s") },
        { "A6A1000001", "zh_TW", QStringLiteral("1.5s") },
        { "D3A1000001", "en_US", QStringLiteral("1.5S") },
        { "A3A1000001", "zh_TW", QStringLiteral("1.5秒") },
        { "D9A1000001", "en_US", QStringLiteral("1.5 S") },
        { "D9A1000001", "zh_TW", QStringLiteral("1.5 秒") },
        { "D8A1000001", "en_US", QStringLiteral("1.5s") },
        { "D8A1000001", "zh_CN", QStringLiteral("1.5秒") },
        { "D8A1000001", "zh_TW", QStringLiteral("1.5秒") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        DeviceModel device = paneltest::dcDevice(QString::fromLatin1(c.id));
        device.deviceOnline = true;
        auto page = open(device);
        ASSERT_NE(page, nullptr);
        const bool d9 = c.id[1] == '9';
        page->core()->acceptParameter(
            { { "type", d9 ? "d9Params" : "acquisitionFrequency" }, { "frequency", 15 }, { "channel", 1 } });
        QCoreApplication::processEvents();
        const auto* item = page->findChild<QLabel*>(QStringLiteral("statusItem3"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), c.shown);
    }
}

// The button panel's six buttons 140 × 35 in two columns as each family
// lays them out: the A6's and A7's and the battery pack's two columns side
// by side, the buttons 8 apart across (the pair in the middle of the
// phone), 8 apart down on the AC pages and 16 on the battery pack's; the
// template's columns share the width (a D4's buttons stand 39 apart).
TEST_F(PhoneRules, TheButtonPanelsColumnsStandAsEachFamilyPlacesThem)
{
    struct Case {
        const char* id;
        int across;
        int down;
    } cases[] = {
        { "A6A1000001", 8, 8 },
        { "A7A1000001", 8, 8 },
        { "D8A1000001", 8, 16 },
        { "D4A1000001", 39, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(c.id)));
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        const auto box = [&](const char* key) {
            const QAbstractButton* b = page->view()->button(QString::fromLatin1(key));
            return b ? QRect(b->mapTo(page.get(), QPoint()), b->size()) : QRect();
        };
        const QStringList left { "clear_local_data", "device_notification_settings", "set_sampling_rate" };
        const QStringList right { "pause_measurement", "mark_measurement", "other_settings" };
        for (int r = 0; r < 3; ++r) {
            const QRect l = box(left[r].toLatin1().constData()), rt = box(right[r].toLatin1().constData());
            ASSERT_FALSE(l.isNull() || rt.isNull()) << r;
            EXPECT_EQ(l.size(), QSize(ScreenUtil::wPx(140), ScreenUtil::hPx(35))) << r;
            EXPECT_EQ(rt.left() - l.right() - 1, ScreenUtil::wPx(c.across)) << r;
            EXPECT_LE(std::abs(l.left() - (374 - rt.right())), 1) << "the pair stands in the middle";
            if (r > 0) {
                const QRect above = box(left[r - 1].toLatin1().constData());
                EXPECT_EQ(l.top() - above.bottom() - 1, ScreenUtil::hPx(c.down)) << r;
            }
        }
    }
}

// The H4's phone: its empty chart names the gear, its file texts are its
// own, and neither multimeter shows a share-expiry line.
TEST_F(PhoneRules, TheMultimeterPhonesKeepTheirOwnTexts)
{
    for (const char* id : { "H4A1000001", "H5A1000001" }) {
        SCOPED_TRACE(id);
        DeviceModel shared = paneltest::dcDevice(QString::fromLatin1(id));
        shared.isShared = true;
        shared.allowControl = true;
        shared.expireDate = QDateTime(QDate(2027, 3, 9), QTime(12, 0));
        auto page = open(shared);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->view()->expiryText().isEmpty()) << page->view()->expiryText().toStdString();
        const bool h4 = id[1] == '4';
        EXPECT_EQ(page->view()->chart()->emptyText()->text(),
            h4 ? QStringLiteral("No data (current gear)") : QStringLiteral("No data"));
        const PanelFileTexts& files = page->core()->rules().fileTexts;
        EXPECT_EQ(tr_(files.shareSuccessKey),
            h4 ? QStringLiteral("File shared successfully") : QStringLiteral("File share success"));
        // The H4's failure keys have no entry in the table: words of its own
        // (never the key), ": " and the error; the H5's texts with the error in them.
        EXPECT_EQ(files.failure(files.shareFailKey, QStringLiteral("busy")),
            QStringLiteral("Failed to share file: busy"));
        EXPECT_EQ(files.failure(files.deleteFailKey, QStringLiteral("gone")),
            QStringLiteral("Failed to delete file: gone"));
        EXPECT_EQ(files.colonForm, h4);
    }
}

// A D9 without a reading shows "--", which its limit lines read as 0: a
// 4 mA lower limit flags its line while the "--" itself stays plain.
TEST_F(PhoneRules, TheTransmitterLinesReadNoReadingAsZero)
{
    DeviceModel d9 = paneltest::dcDevice(QStringLiteral("D9A1000001"));
    ExceedLimitV2 limits;
    limits.channels = { ExceedLimitChannel { "电流mA", 4, true, 12000000, true, 4000000 } };
    d9.exceedLimitV2 = limits;
    auto page = open(d9);
    ASSERT_NE(page, nullptr);
    page->core()->acceptParameter({ { "type", "d9Params" }, { "frequency", 10 }, { "channel", 1 } });
    auto* cards = qobject_cast<MobilePanelCards*>(page->view()->cards());
    ASSERT_NE(cards, nullptr);
    MobilePanelCard* measured = cards->card(0, 0);
    ASSERT_NE(measured, nullptr);
    ASSERT_TRUE(waitUntil([&] { return measured->lowerText().contains(QStringLiteral("4.00")); }))
        << measured->lowerText().toStdString();
    EXPECT_EQ(measured->valueText(), QStringLiteral("--"));
    const auto alarmed = [&](const QString& text) {
        for (const QLabel* l : measured->findChildren<QLabel*>())
            if (l->text() == text)
                return l->property("alarm").toBool();
        ADD_FAILURE() << "no label " << text.toStdString();
        return false;
    };
    EXPECT_TRUE(alarmed(QStringLiteral("↓ ") + measured->lowerText()));
    EXPECT_FALSE(alarmed(QStringLiteral("↑ ") + measured->upperText()));
    EXPECT_FALSE(alarmed(QStringLiteral("--"))) << "the dashes themselves stay plain";
}

// The D7's phone mark dialog labels the note "Remark".
TEST_F(PhoneRules, TheTwoChannelMarkDialogLabelsItsNoteAsARemark)
{
    auto page = open(paneltest::dcDevice(QStringLiteral("D7A1000001")));
    ASSERT_NE(page, nullptr);
    PanelMarkModel mark(*page->core());
    EXPECT_EQ(tr_(mark.noteKey()), QStringLiteral("Remark"));
}

// A meter of a code the phone does not know opens the H4's panel, and its
// "Cloud Data" the H4's history page rather than a toast.
TEST_F(PhoneRules, AnUnknownMetersCloudDataOpensTheHistoryOfThePanelItShows)
{
    testsupport::ToastRecorder toasts;
    DeviceModel unknown = paneltest::dcDevice(QStringLiteral("X1A1000001"), QStringLiteral("Mystery"));
    auto page = open(unknown);
    ASSERT_NE(page, nullptr);
    QAbstractButton* cloud = page->view()->button(QStringLiteral("cloud_data"));
    ASSERT_NE(cloud, nullptr);
    cloud->click();
    EXPECT_NE(page->findChild<MultimeterNolcdCloudDataMobilePage*>(), nullptr);
    EXPECT_FALSE(toasts.texts().contains(tr_("function_under_development")));
}

namespace
{

QStringList* g_lines = nullptr;

void keepLine(QtMsgType, const QMessageLogContext&, const QString& line)
{
    if (g_lines)
        g_lines->append(line);
}

}

// The phones of the AC, single-voltage, DC, two-channel DC, temperature and transmitter families write
// the interval the device reports to the debug log (the DC's and the
// transmitter's in the current language, the others in fixed Chinese).
TEST_F(PhoneRules, AReportedIntervalIsWrittenToTheDebugLog)
{
    struct Case {
        const char* id;
        const char* type;
        QString line;
    } cases[] = {
        { "A6A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "A8A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "A9A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "D3A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "D7A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "E6A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "E5A1000001", "acquisitionFrequency", QStringLiteral("收到采样间隔: 1.5秒") },
        { "D4A1000001", "acquisitionFrequency",
            tr_("received_acquisition_frequency") + QStringLiteral(": 1.5") + tr_("seconds") },
        { "D6A1000001", "acquisitionFrequency",
            tr_("received_acquisition_frequency") + QStringLiteral(": 1.5") + tr_("seconds") },
        { "D9A1000001", "d9Params",
            tr_("received_acquisition_frequency") + QStringLiteral(": 1.5") + tr_("seconds") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(c.id)));
        ASSERT_NE(page, nullptr);
        QStringList lines;
        g_lines = &lines;
        const QtMessageHandler before = qInstallMessageHandler(keepLine);
        page->core()->acceptParameter({ { "type", c.type }, { "frequency", 15 }, { "channel", 1 } });
        qInstallMessageHandler(before);
        g_lines = nullptr;
        EXPECT_TRUE(lines.contains(c.line)) << lines.join('|').toStdString();
    }
}

// The sampling sheet a phone page opens waits for the device with its own
// time-out words: the single-voltage and multimeter phones say "operation
// timeout", the transmitter's says "setting timed out" as its desktop does.
TEST_F(PhoneRules, EachPhonesSamplingSheetTimesOutWithItsOwnToast)
{
    struct Case {
        const char* id;
        const char* timeoutKey;
    } cases[] = {
        { "D3A1000001", "operation_timeout" },
        { "A3A1000001", "operation_timeout" },
        { "H4A1000001", "operation_timeout" },
        { "D9A1000001", "set_timeout" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(c.id)));
        ASSERT_NE(page, nullptr);
        emit page->view()->samplingAsked();
        auto* sheet = page->findChild<MobileSamplingSheet*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->model()->command().timeoutToastKey, QLatin1String(c.timeoutKey));
    }
}

}

namespace mobile_panel_phone_rules_test
{

// The frame's status band and button panel: the four status items 16
// apart; the two button columns 8 apart, their buttons 16 apart on the A8
// and the battery pack and 8 on the others; the columns share the width,
// but on the A6 and the battery pack they are as wide as their buttons.
TEST_F(PhoneRules, TheStatusItemsAndTheButtonPanelKeepTheirGaps)
{
    struct Case {
        const char* id;
        int rowGap;
        int foot; // the empty space under the buttons
        bool hug = false; // the columns as wide as their buttons
    };
    for (const Case& c :
        { Case { "A8A1000001", 16, 8 }, Case { "A9A1000001", 8, 8 }, Case { "A6A1000001", 8, 20, true },
            Case { "D4A1000001", 8, 8 }, Case { "D8B1000001", 16, 8, true } }) {
        SCOPED_TRACE(c.id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(c.id)));
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        MobilePanelView* view = page->view();
        QList<QWidget*> items;
        for (int i = 0; i < 4; ++i) {
            auto* text = view->findChild<QLabel*>(QStringLiteral("statusItem%1").arg(i));
            ASSERT_NE(text, nullptr);
            items << text->parentWidget();
        }
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(items[i]->x() - items[i - 1]->geometry().right() - 1, 16) << i;
        const auto at = [&](const char* key) {
            QAbstractButton* b = view->button(QString::fromLatin1(key));
            EXPECT_NE(b, nullptr) << key;
            return b ? b->geometry() : QRect();
        };
        EXPECT_EQ(at("device_notification_settings").top() - at("clear_local_data").bottom() - 1, c.rowGap);
        EXPECT_EQ(at("set_sampling_rate").top() - at("device_notification_settings").bottom() - 1, c.rowGap);
        // The columns: each button centred in its half, the halves 8 apart.
        const QRect left = at("clear_local_data"), right = at("pause_measurement");
        EXPECT_EQ(left.top(), right.top());
        QWidget* panel = view->button(QStringLiteral("clear_local_data"))->parentWidget();
        const int half = c.hug ? left.width() : (panel->width() - 2 * 12 - 8) / 2;
        EXPECT_NEAR(right.center().x() - left.center().x(), half + 8, 1);
        EXPECT_EQ(panel->height() - 1 - at("set_sampling_rate").bottom(), c.foot);
        // Every status item's icon 20 high.
        for (int i = 1; i < 4; ++i) {
            auto* glyph = view->findChild<QLabel*>(QStringLiteral("statusGlyph%1").arg(i));
            ASSERT_NE(glyph, nullptr) << i;
            EXPECT_EQ(QFontInfo(glyph->font()).pixelSize(), 20) << i;
        }
    }
}

// The control rows above the chart or list, in the page and in full screen:
// every glyph button 25 text units, whatever the family, in a row that fits
// the phone.
TEST_F(PhoneRules, TheControlRowsGlyphsAreTwentyFiveUnits)
{
    for (const char* id : { "A8A1000001", "A9A1000001", "D4A1000001", "A6A1000001" }) {
        SCOPED_TRACE(id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(id)));
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        MobilePanelView* view = page->view();
        for (const char* key : { "file_list", "save_to_file", "quick_to_top", "fullscreen", "file_list@full",
                 "save_to_file@full", "quick_to_top@full", "exit_fullscreen@full" }) {
            QAbstractButton* b = view->button(QString::fromLatin1(key));
            ASSERT_NE(b, nullptr) << key;
            b->ensurePolished();
            EXPECT_EQ(b->font().pixelSize(), ScreenUtil::spPx(25)) << key;
            // The row still fits the phone's width.
            EXPECT_LE(b->parentWidget()->minimumSizeHint().width(), 375) << key;
        }
    }
}

// The three-phase phones' trackball box stands 3 around its text (the
// chart's own box is wider), on the A8 as on the A9.
TEST_F(PhoneRules, TheThreePhaseTrackballBoxIsThreeAroundItsText)
{
    for (const char* id : { "A8A1000001", "A9A1000001" }) {
        SCOPED_TRACE(id);
        auto page = open(paneltest::dcDevice(QString::fromLatin1(id)));
        ASSERT_NE(page, nullptr);
        MobilePanelView* view = page->view();
        QSignalSpy redrawn(view, &MobilePanelView::redrawn);
        const QDateTime t = QDateTime::currentDateTime();
        for (int i = 0; i < 2; ++i) {
            ThreePhaseACFields f;
            f.acav = 2301 + i;
            page->core()->acceptReading(
                std::make_shared<ThreePhaseACMeasurement>(QString::fromLatin1(id), t.addSecs(i), f));
        }
        ASSERT_TRUE(redrawn.wait(3000));
        ASSERT_FALSE(view->chart()->charts().isEmpty());
        TimeSeriesChart* chart = view->chart()->charts().first();
        // A chart made in a shown page shows at the next turn of the loop.
        ASSERT_TRUE(waitUntil([&] { return chart->isVisible(); }, std::chrono::seconds(3)));
        chart->showTrackballAt(chart->width() / 2.0);
        ASSERT_TRUE(chart->trackballVisible());
        const QRectF box = chart->trackballBox(), text = chart->trackballTextRect();
        EXPECT_DOUBLE_EQ(text.left() - box.left(), 3);
        EXPECT_DOUBLE_EQ(text.top() - box.top(), 3);
        EXPECT_DOUBLE_EQ(box.right() - text.right(), 3);
        EXPECT_DOUBLE_EQ(box.bottom() - text.bottom(), 3);
    }
}

}
