// The phone's panel frame and view area on the DC page at 375 × 812, with
// readings and interval reports coming through a real broker from a device
// client: the status band's texts (interval, badge, reading time), group,
// address and share expiry, the six buttons on the core, the hidden button
// panel kept after reopening, the chart/list toggle and full screen's
// orientation requests, to top in either view.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/orientation.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "services/storage_service.h"
#include "support/live_peers.h"
#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace mobile_panel_view_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

const QString kDevice = QStringLiteral("D4A1000001");
const QString kCellular = QStringLiteral("D4B1000001");

class MobilePanelViewLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
        testsupport::LivePeers::Options o;
        o.devices = { kDevice, kCellular };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x0A05, dcPayload(1000000)));
    }
    void TearDown() override
    {
        Orientation::resetForTesting();
        Registry::resetInstance();
    }

    static QByteArray dcPayload(quint32 uv) { return dcFramePayload(uv); }
    void reply(int command, const QByteArray& payload = {})
    {
        ASSERT_TRUE(peers.reply(kDevice, command, payload));
    }
    std::unique_ptr<DCCollectPanelMobilePage> open(const DeviceModel& device)
    {
        auto page = std::make_unique<DCCollectPanelMobilePage>(device, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        return page;
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    RecordingRouter router;
};

}

TEST_F(MobilePanelViewLive, TheFrameShowsTheDeviceItsIntervalAndTheNewestReadingsTime)
{
    DeviceModel device = dcDevice(kDevice, QStringLiteral("Bench DC"));
    device.groupName = QStringLiteral("Lab");
    device.address = QStringLiteral("Hall 2");
    device.isShared = true;
    device.expireDate = QDateTime(QDate(2027, 3, 9), QTime(12, 0));
    auto page = open(device);
    MobilePanelView* view = page->view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(page->bar()->isVisible());
    EXPECT_EQ(view->deviceNameText(), "Bench DC");
    EXPECT_EQ(view->deviceIdText(), kDevice);
    EXPECT_EQ(view->groupText(), "Lab");
    EXPECT_EQ(view->addressText(), "Hall 2");
    EXPECT_EQ(view->expiryText(), "Share expires: 2027-03-09");
    // A Wi-Fi id, before any report: the interval is unknown and no reading time shows.
    EXPECT_EQ(view->statusText(), "Offline | DC Collection | 0 | Unknown | MAC IP");
    EXPECT_FALSE(view->linkShownOnline());

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    reply(0x0A04, QByteArray::fromHex("0005"));
    reply(0x0A05, dcPayload(3500000));
    ASSERT_TRUE(waitUntil([&] { return view->statusText().contains("0.5 S"); }))
        << view->statusText().toStdString();
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    ASSERT_TRUE(redrawn.wait(3000));
    const QStringList parts = view->statusText().split(" | ");
    ASSERT_EQ(parts.size(), 6) << view->statusText().toStdString();
    const QDateTime shown = QDateTime::fromString(parts[5], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(shown.isValid()) << parts[5].toStdString();
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(MobilePanelViewLive, TheBadgeFollowsTheConnectionOfTheDevice)
{
    struct Case {
        const char* id;
        const char* badge; // empty: none
    };
    for (const Case& c :
        { Case { "D4A1000002", "MAC IP" }, Case { "D4B1000002", "IMEI ICCID" }, Case { "D4C1000002", "" } }) {
        auto page = open(dcDevice(QString::fromLatin1(c.id)));
        const QString badge = QString::fromLatin1(c.badge);
        const QString expected = QStringLiteral("Offline | DC Collection | 0 | Unknown")
            + (badge.isEmpty() ? QString() : QStringLiteral(" | ") + badge);
        EXPECT_EQ(page->view()->statusText(), expected) << c.id;
    }
}

// The widest band: an offline cellular device whose interval is unknown, with
// a reading time; every item keeps its whole text within the phone's width.
TEST_F(MobilePanelViewLive, TheWidestStatusBandFitsThePhone)
{
    auto page = open(dcDevice(kCellular));
    MobilePanelView* view = page->view();
    ASSERT_TRUE(peers.reply(kCellular, 0x0A05, dcPayload(2000000)));
    ASSERT_TRUE(waitUntil([&] { return view->statusText().split(" | ").size() == 6; }))
        << view->statusText().toStdString();
    EXPECT_TRUE(view->statusText().startsWith("Offline | DC Collection | 0 | Unknown | IMEI ICCID | "));
    auto* band = view->findChild<QWidget*>(QStringLiteral("statusBand"));
    ASSERT_NE(band, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(band->minimumSizeHint().width(), band->width());
    EXPECT_LE(band->geometry().right(), view->width());
    for (QLabel* label : band->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
        }
    }
}

TEST_F(MobilePanelViewLive, GroupAndAddressEachShowAloneAndAnOwnDeviceHasNoExpiry)
{
    struct Case {
        QString group, address;
    };
    for (const Case& c : { Case { "Lab", "" }, Case { "", "Hall 2" }, Case { "", "" } }) {
        DeviceModel device = dcDevice(kDevice);
        if (!c.group.isEmpty())
            device.groupName = c.group;
        if (!c.address.isEmpty())
            device.address = c.address;
        device.expireDate = QDateTime(QDate(2027, 3, 9), QTime(12, 0)); // not shared: no line
        auto page = open(device);
        MobilePanelView* view = page->view();
        EXPECT_EQ(view->groupText(), c.group);
        EXPECT_EQ(view->addressText(), c.address);
        EXPECT_EQ(view->expiryText(), "");
    }
}

// The strip's glyph as drawn: a keyboard-hide icon on the hide bar, a bare
// keyboard on the show bar.
static QImage stripGlyph(QAbstractButton* strip)
{
    return strip->icon().pixmap(strip->iconSize()).toImage();
}

TEST_F(MobilePanelViewLive, TheHiddenButtonPanelStaysHiddenAfterReopeningAndTheShowBarBringsItBack)
{
    QImage hideGlyph;
    {
        auto page = open(dcDevice(kDevice));
        MobilePanelView* view = page->view();
        EXPECT_TRUE(view->buttonPanelShown());
        EXPECT_EQ(view->hideStrip()->text(), QStringLiteral("Hide Button Panel"));
        hideGlyph = stripGlyph(view->hideStrip());
        EXPECT_FALSE(hideGlyph.isNull());
        view->hideStrip()->click();
        EXPECT_FALSE(view->buttonPanelShown());
        EXPECT_FALSE(view->button("pause_measurement")->isVisible());
        ASSERT_TRUE(waitUntil([] {
            const auto s = StorageService::instance().getDeviceSettings(kDevice);
            return s && s->hideButtonPanel;
        }));
    }
    {
        auto page = open(dcDevice(kDevice));
        MobilePanelView* view = page->view();
        EXPECT_FALSE(view->buttonPanelShown());
        EXPECT_TRUE(view->hideStrip()->isVisible());
        EXPECT_EQ(view->hideStrip()->text(), QStringLiteral("Show Button Panel"));
        const QImage showGlyph = stripGlyph(view->hideStrip());
        EXPECT_FALSE(showGlyph.isNull());
        EXPECT_NE(showGlyph, hideGlyph) << "the hide and show bars draw the same glyph";
        view->hideStrip()->click();
        EXPECT_TRUE(view->button("pause_measurement")->isVisible());
        ASSERT_TRUE(waitUntil([] {
            const auto s = StorageService::instance().getDeviceSettings(kDevice);
            return s && !s->hideButtonPanel;
        }));
    }
    auto page = open(dcDevice(kDevice));
    EXPECT_TRUE(page->view()->buttonPanelShown());
}

TEST_F(MobilePanelViewLive, TheButtonsRunOnTheCoreOrAskForTheirPage)
{
    auto page = open(dcDevice(kDevice));
    MobilePanelView* view = page->view();
    MeasuringPanelBase& core = view->core();
    reply(0x0A05, dcPayload(2000000));
    ASSERT_TRUE(waitUntil([&] { return core.measurements().size() == 1; }));

    QAbstractButton* pause = view->button("pause_measurement");
    pause->click();
    EXPECT_TRUE(core.isPaused());
    EXPECT_EQ(pause->text(), "Resume");
    pause->click();
    EXPECT_FALSE(core.isPaused());
    EXPECT_EQ(pause->text(), "Pause");

    view->button("clear_local_data")->click();
    EXPECT_TRUE(core.measurements().empty());

    struct Asked {
        const char* key;
        void (MobilePanelView::*signal)();
    };
    for (const Asked& a : { Asked { "set_sampling_rate", &MobilePanelView::samplingAsked },
             Asked { "other_settings", &MobilePanelView::settingsAsked },
             Asked { "file_list", &MobilePanelView::filesAsked },
             Asked { "save_to_file", &MobilePanelView::saveAsked },
             Asked { "file_list@full", &MobilePanelView::filesAsked },
             Asked { "save_to_file@full", &MobilePanelView::saveAsked },
             Asked { "cloud_data", &MobilePanelView::cloudDataAsked } }) {
        QSignalSpy spy(view, a.signal);
        view->button(a.key)->click();
        EXPECT_EQ(spy.count(), 1) << a.key;
    }
}

TEST_F(MobilePanelViewLive, TheToggleSwitchesChartAndListInBothBarsAndTheListHoldsTheReadings)
{
    auto page = open(dcDevice(kDevice));
    MobilePanelView* view = page->view();
    for (quint32 uv : { 1500000u, 2500000u, 3500000u })
        reply(0x0A05, dcPayload(uv));
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    ASSERT_TRUE(waitUntil([&] { return view->core().measurements().size() == 3 && !redrawn.isEmpty(); }));
    EXPECT_TRUE(view->showsWaveform());
    EXPECT_TRUE(view->chart()->isVisible());
    EXPECT_FALSE(view->chart()->charts().isEmpty());

    view->button("list")->click();
    EXPECT_FALSE(view->showsWaveform());
    EXPECT_TRUE(view->list()->isVisible());
    EXPECT_FALSE(view->chart()->isVisible());
    ASSERT_EQ(view->list()->model()->rowCount(), 3);
    EXPECT_EQ(
        view->list()->model()->data(view->list()->model()->index(0, 1), Qt::DisplayRole).toString(), "3.500");
    EXPECT_TRUE(view->button("list@full")->isChecked());

    // The next reading reaches the list at the core's redraw.
    reply(0x0A05, dcPayload(4500000));
    ASSERT_TRUE(waitUntil([&] { return view->list()->model()->rowCount() == 4; }));
    EXPECT_EQ(
        view->list()->model()->data(view->list()->model()->index(0, 1), Qt::DisplayRole).toString(), "4.500");

    view->selectView(7); // no such segment: nothing changes
    EXPECT_EQ(view->viewIndex(), 1);
    view->button("waveform_chart@full")->click();
    EXPECT_TRUE(view->showsWaveform());
    EXPECT_TRUE(view->button("waveform_chart")->isChecked());
    EXPECT_TRUE(view->chart()->isVisible());
}

// Each segment of the chart/list toggle, in both bars: its label alone as
// text, and before it a drawn icon (a timeline, a month grid) in the label's
// own colour, white on the chosen segment, 0xDD414040 (0xDE000000 in the
// full-screen bar) on the other; never a picture in colours of its own.
TEST_F(MobilePanelViewLive, TheToggleSegmentsDrawTheirIconsInTheirLabelsColour)
{
    auto page = open(dcDevice(kDevice));
    MobilePanelView* view = page->view();
    const auto inkOf = [](const QIcon& icon, QSize size) {
        QSet<QRgb> colours;
        const QImage img = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 200)
                    colours.insert(img.pixel(x, y) | 0xFF000000u);
        return colours;
    };
    for (const char* suffix : { "", "@full" }) {
        const QString s = QString::fromLatin1(suffix);
        for (const QString& key : { QStringLiteral("waveform_chart"), QStringLiteral("list") }) {
            SCOPED_TRACE((key + s).toStdString());
            auto* segment = qobject_cast<QPushButton*>(view->button(key + s));
            ASSERT_NE(segment, nullptr);
            EXPECT_EQ(segment->text(), tr_(key));
            ASSERT_FALSE(segment->icon().isNull());
            const bool on = key == QLatin1String("waveform_chart");
            const QRgb want = on ? 0xFFFFFFFFu : (s.isEmpty() ? 0xFF414040u : 0xFF000000u);
            const QSet<QRgb> ink = inkOf(segment->icon(), segment->iconSize());
            ASSERT_FALSE(ink.isEmpty());
            for (QRgb c : ink)
                EXPECT_LE(std::abs(qRed(c) - qRed(want)) + std::abs(qGreen(c) - qGreen(want))
                        + std::abs(qBlue(c) - qBlue(want)),
                    6)
                    << QColor(c).name().toStdString();
        }
    }
}

TEST_F(MobilePanelViewLive, ToTopMakesTheChartsAnewAndEasesTheListBackToTheNewestRow)
{
    auto page = open(dcDevice(kDevice));
    MobilePanelView* view = page->view();
    for (int i = 0; i < 40; ++i)
        reply(0x0A05, dcPayload(1000000 + 1000u * i));
    ASSERT_TRUE(waitUntil([&] { return view->core().measurements().size() == 40; }));
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    ASSERT_TRUE(redrawn.wait(3000));
    ASSERT_FALSE(view->chart()->charts().isEmpty());
    const TimeSeriesChart* before = view->chart()->charts()[0];
    view->button("quick_to_top")->click();
    ASSERT_FALSE(view->chart()->charts().isEmpty());
    EXPECT_NE(view->chart()->charts()[0], before);

    view->button("list")->click();
    QScrollBar* bar = view->list()->table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    view->button("quick_to_top")->click();
    EXPECT_TRUE(waitUntil([&] { return bar->value() == 0; }, std::chrono::seconds(2)));
}

TEST_F(MobilePanelViewLive, FullScreenAsksForPortraitAndItsExitFreesEveryOrientation)
{
    auto page = open(dcDevice(kDevice));
    MobilePanelView* view = page->view();
    view->button("list")->click();
    ASSERT_EQ(Orientation::current(), Orientation::Lock::None);

    view->button("fullscreen")->click();
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    EXPECT_FALSE(view->button("pause_measurement")->isVisible());
    EXPECT_TRUE(view->list()->isVisible());
    // The list fills the height under the bar.
    EXPECT_GT(view->list()->height(), 812 - 100);

    view->button("exit_fullscreen@full")->click();
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);
    EXPECT_FALSE(view->showsWaveform());
    EXPECT_TRUE(view->button("pause_measurement")->isVisible());

    // Closing in full screen leaves the orientation as full screen set it.
    view->button("fullscreen")->click();
    page.reset();
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
}

}

namespace mobile_panel_view_test
{

// The colours the frame and the panel fix, as drawn in both themes: the
// first row's gradient from the theme's first colour, the id and address in
// white at 70 %, the offline link in its grey, the pills on the header's
// colour, the strip in the accent at 50 %, the tools in the accent.
TEST_F(MobilePanelViewLive, TheFrameAndButtonsDrawTheColoursThePanelFixes)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        qApp->setPalette(AppTheme::current().palette());
        qApp->setStyleSheet(AppTheme::current().styleSheet());
        const AppThemeExtension& ext = AppThemeExtension::current();
        DeviceModel device = dcDevice(kDevice, QStringLiteral("Bench DC"));
        device.address = QStringLiteral("Hall 2");
        auto page = open(device);
        MobilePanelView* view = page->view();
        QApplication::processEvents();
        const QImage shot = page->grab().toImage();
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
                && std::abs(a.blue() - b.blue()) <= 3;
        };
        const auto* row = view->findChild<QWidget*>(QStringLiteral("mobileFirstRow"));
        ASSERT_NE(row, nullptr);
        const QColor corner = shot.pixelColor(row->mapTo(page.get(), QPoint(1, 1)));
        EXPECT_TRUE(near(corner, ext.gradientStartColor)) << qPrintable(corner.name());

        const auto textColour = [](const QWidget* w) {
            return w->palette().color(
                w->inherits("QAbstractButton") ? QPalette::ButtonText : QPalette::WindowText);
        };
        for (const char* name : { "deviceId", "address" }) {
            const auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(textColour(label), QColor(255, 255, 255, 179)) << name;
        }
        const auto* link = row->findChild<QLabel*>(QStringLiteral("statusItem0"));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(textColour(link), QColor(0xFF9E9E9E)) << "offline";

        QAbstractButton* pill = view->button(QStringLiteral("mark_measurement"));
        const QColor fill = shot.pixelColor(pill->mapTo(page.get(), QPoint(pill->width() / 2, 2)));
        EXPECT_TRUE(near(fill, ext.headerBackgroundColor)) << qPrintable(fill.name());
        EXPECT_EQ(textColour(view->hideStrip()).rgba(), withAlpha(ext.accentColor, 0.5).rgba());
        EXPECT_EQ(textColour(view->button(QStringLiteral("file_list"))), ext.accentColor);
        page.reset();
    }
    AppTheme::setCurrentDark(false);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

}
