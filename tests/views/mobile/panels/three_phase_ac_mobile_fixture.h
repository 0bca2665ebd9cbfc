/*
 * Builds the phone page under test and feeds it by two routes. A Frame's bytes go through the
 * broker and the device client, as a meter's would, while reading() makes a decoded measurement
 * that a test hands straight to the page's core. The tests then press widgets with tap and check
 * card texts or, through groundAndInk and distance, the colours really drawn. A test that needs
 * peers calls startPeers before open, since open takes its services from the registry at that
 * moment.
 */
#pragma once

// The A8's phone panel as real widgets on a 375 × 812 screen, with a real
// broker, a device client, the device simulator and the service stand-in.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/ac_measurements.h"
#include "platform/orientation.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/limit_channel.h"
#include "support/live_peers.h"
#include "support/manual_clock.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_collect_panel_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace three_phase_ac_mobile_panel_test
{

using namespace paneltest;
using namespace ThreePhaseACCollect;
using testsupport::waitUntil;

namespace
{

const QString kA8 = QStringLiteral("A8A1000001");

// Appends the low size bytes of v, highest byte first: 2301 in two bytes becomes 08 FD. Higher
// bytes are dropped silently, and size must stay within 1 to 4, as a 32-bit value can't be shifted
// further.
void put(QByteArray& b, quint32 v, int size)
{
    for (int i = size - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// An A8 measurement frame's payload: the counters, then per phase its two
// energies and voltage, current, active, reactive power and power factor,
// then the frequency.
struct Frame {
    quint32 volts = 2301; // 0.1 V, every phase
    quint32 amps = 1500; // mA, phase A; B and C 2000
    // 9999 reads as 999.9 W, the last step before the card turns to 1.000 kW at 10000.
    quint32 watts = 9999; // 0.1 W, phase A and the total
    // Always 90 bytes: 24 of counters, 16 for each phase, 8 of energies for B and for C, and 2 of
    // frequency.
    QByteArray payload() const
    {
        QByteArray b;
        // The totals are not sums of the phases: 13596 is saved as 135.960 beside phases of
        // 123.450, 12.500 and 12.500, so a mixed-up column shows.
        for (quint32 v : { 13596u, 234u, watts, 1485u, 12345u, 200u })
            put(b, v, 4);
        for (int p = 0; p < 3; ++p) {
            // Phase A's energies, 12345 and 200, already closed the counters above.
            if (p > 0) {
                put(b, 1250, 4);
                put(b, 30, 4);
            }
            put(b, volts, 2);
            put(b, p == 0 ? amps : 2000, 4);
            put(b, p == 0 ? watts : 500, 4);
            put(b, 150, 4);
            put(b, 985, 2);
        }
        put(b, 5000, 2);
        return b;
    }
};

// Takes tenths of a volt, so 2301 shows as 230.1 V. Only phase A's voltage and the frequency are
// set; the other fields keep their defaults.
MeasurementPtr reading(qint64 volts)
{
    ThreePhaseACFields f;
    f.acav = volts;
    f.acpl = 5000;
    return std::make_shared<ThreePhaseACMeasurement>(kA8, QDateTime::currentDateTime(), f);
}

// A failed assertion here leaves only this helper, and the calling test runs on.
void tap(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}

// The ground (the commonest colour) and the ink (the one farthest from it)
// of a widget's place on a grab of the page.
std::pair<QColor, QColor> groundAndInk(const QImage& shot, const QWidget* page, const QWidget* w)
{
    // Widget coordinates serve as pixel coordinates, so the grab must have a device pixel ratio of
    // 1 and w must lie inside page.
    const QRect box(w->mapTo(page, QPoint()), w->size());
    QHash<QRgb, int> count;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++count[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most)
            most = it.value(), ground = it.key();
    // Smoothed glyph edges are blends of ground and ink, so the farthest colour is the full ink.
    // With a single colour both results are equal.
    QRgb ink = ground;
    int far = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        const int d = std::abs(qRed(it.key()) - qRed(ground)) + std::abs(qGreen(it.key()) - qGreen(ground))
            + std::abs(qBlue(it.key()) - qBlue(ground));
        if (d > far)
            far = d, ink = it.key();
    }
    return { QColor(ground), QColor(ink) };
}

// Sums the three channel differences, from 0 to 765, and ignores alpha.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class ThreePhaseACMobilePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
    }
    // The page is local to the test body and already gone here, while the fixture's members still
    // exist.
    void TearDown() override
    {
        Orientation::resetForTesting();
        Registry::resetInstance();
    }
    // Without the simulator a test sends the meter's frames itself through peers.reply.
    void startPeers(bool simulator = false, bool service = false)
    {
        testsupport::LivePeers::Options o;
        o.devices = { kA8 };
        o.deviceClient = true;
        o.fakeService = service;
        if (simulator)
            o.simulatorRate = 0.2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    std::unique_ptr<ThreePhaseACCollectPanelMobilePage> open(const DeviceModel& device)
    {
        auto page = std::make_unique<ThreePhaseACCollectPanelMobilePage>(
            device, nullptr, PageServices::fromRegistry());
        // The same size as SetUp gives ScreenUtil; change both together.
        page->resize(375, 812);
        page->show();
        return page;
    }
    static QString valueOf(const MobilePanelCard* card) { return card->valueText() + ' ' + card->unitText(); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    RecordingRouter router;
};

}

} // namespace three_phase_ac_mobile_panel_test
