// The multimeter pages' fixtures: the no-display meter (H4) and the colour-
// screen meter (H5) against the device simulator on a real broker, whose
// command topic a plain client watches, and the H5's multimeter tab
// without a live link.
#pragma once

#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "support/live_peers.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "widgets/panel/panel_family.h"

#include <gtest/gtest.h>

namespace multimeter_panel_fixture
{

using namespace paneltest;

inline const QString kDevice = QStringLiteral("H4A1000001");

inline const PanelFamily& h4()
{
    return Multimeter::family(Multimeter::Model::NoLcd);
}

inline qint64 gearOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).gear;
}

inline DeviceModel meter()
{
    DeviceModel d = dcDevice(kDevice, QStringLiteral("Bench meter"));
    ExceedLimitV2 limits;
    ExceedLimitChannel voltage;
    voltage.channelName = QStringLiteral("直流电压");
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 1000000; // 1 V: the simulator's voltage is above
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    return d;
}

class MultimeterPanel : public SimulatorPanelTest
{
protected:
    MultimeterPanel()
        : SimulatorPanelTest(kDevice)
    {
    }
    MultimeterGearDialog* gearDialog(QWidget& root) const { return root.findChild<MultimeterGearDialog*>(); }
};

inline const QString kH5 = QStringLiteral("H5A1000001");

class ColourScreenPanel : public SimulatorPanelTest
{
protected:
    ColourScreenPanel()
        : SimulatorPanelTest(kH5)
    {
    }
    // The frames since the last mark(), as "code:payload" in order, the marker left out.
    QStringList sentSinceMark()
    {
        QStringList out;
        const auto all = peers.commandsTo(kH5);
        for (qsizetype i = m_mark; i < all.size(); ++i)
            if (all[i].code != testsupport::LivePeers::kMarkerCommand)
                out << QStringLiteral("%1:%2")
                           .arg(all[i].code, 4, 16, QLatin1Char('0'))
                           .arg(QString::fromLatin1(all[i].payload.toHex()));
        return out;
    }
    // Everything sent so far has reached the device; later frames count from here.
    bool mark()
    {
        if (!drained())
            return false;
        m_mark = peers.commandsTo(kH5).size();
        return true;
    }
    void tap(MultimeterColorscreenPanelDesktopPage& page, int tab) { page.tabButton(tab)->click(); }

    qsizetype m_mark = 0;
};

class ColourScreenTab : public paneltest::OfflinePanelTest
{
};

inline std::shared_ptr<MultimeterNoLcdMeasurement> h5Reading(qint64 gear, qint64 raw)
{
    return std::make_shared<MultimeterNoLcdMeasurement>(
        kH5, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, gear, 0, raw, 0 });
}

} // namespace multimeter_panel_fixture
