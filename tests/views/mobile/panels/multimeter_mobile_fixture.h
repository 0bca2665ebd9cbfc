// The multimeters' phone panel tests' fixtures: the meters and their readings,
// the phone's screen; the panel without peers, the H4's and the H5's pages
// against the device simulator on a real broker, and the pages a device
// client on a real broker watches (an unknown code's, the H5's tabs).
#pragma once

#include "views/desktop/panels/panel_test_helpers.h"
#include "views/desktop/panels/signal_source_live_fixture.h"
#include "views/desktop/panels/simulator_panel_fixture.h"

#include "controllers/panel/template/panel_card_model.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "platform/screen_util.h"
#include "views/mobile/panels/multimeter/multimeter_mobile_parts.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

#include <gtest/gtest.h>

namespace multimeter_mobile_fixture
{

using namespace paneltest;

inline const QString kH4 = QStringLiteral("H4A1000001");
inline const QString kH5 = QStringLiteral("H5A1000001");
inline const QString kX1 = QStringLiteral("X1A1000001");

inline std::shared_ptr<MultimeterNoLcdMeasurement> reading(qint64 gear, qint64 raw, const QString& id = kH4)
{
    return std::make_shared<MultimeterNoLcdMeasurement>(
        id, QDateTime::currentDateTime(), MultimeterNoLcdFields { 0, gear, 0, raw, 0 });
}

inline qint64 rawOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement).rawValue;
}

// Gear 1 (DC voltage) limited to 0.5 V … 2 V, both switched on.
inline DeviceModel limitedMeter(const QString& id = kH4)
{
    DeviceModel d = dcDevice(id, QStringLiteral("Bench meter"));
    ExceedLimitChannel voltage;
    voltage.exceedFun = 1;
    voltage.exceedUpperB = true;
    voltage.exceedUpperValue = 2000000;
    voltage.exceedLowerB = true;
    voltage.exceedLowerValue = 500000;
    ExceedLimitV2 limits;
    limits.channels = { voltage };
    d.exceedLimitV2 = limits;
    return d;
}

inline void phoneScreen()
{
    ScreenUtil::setScreenSize(QSize(375, 812));
}

template <class Page> void showPhone(Page& page)
{
    page.resize(375, 812);
    page.show();
}

inline MultimeterMobileParts::Cards* cardsOf(MobilePanelView& view)
{
    return qobject_cast<MultimeterMobileParts::Cards*>(view.cards());
}

inline const PanelCardCell& cellOf(MobilePanelView& view)
{
    return cardsOf(view)->cards()->card(0, 0)->cell();
}

class MultimeterMobileCore : public OfflinePanelTest
{
protected:
    void SetUp() override
    {
        OfflinePanelTest::SetUp();
        phoneScreen();
    }
};

class MultimeterMobilePage : public SimulatorPanelTest
{
protected:
    // A reading every 250 ms, as a real meter at its fastest (0.2 s) or
    // slower: the phone's 150 ms debounce redraws between them.
    MultimeterMobilePage()
        : SimulatorPanelTest(kH4, 4)
    {
    }
    void SetUp() override
    {
        SimulatorPanelTest::SetUp();
        phoneScreen();
    }
};

// A device client records what reaches the unknown code's device.
class UnknownCodePage : public SignalSourceLiveTest
{
protected:
    UnknownCodePage()
        : SignalSourceLiveTest(kX1)
    {
    }
};

class ColourScreenMobilePage : public SimulatorPanelTest
{
protected:
    ColourScreenMobilePage()
        : SimulatorPanelTest(kH5, 4)
    {
    }
    void SetUp() override
    {
        SimulatorPanelTest::SetUp();
        phoneScreen();
    }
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
    bool mark()
    {
        if (!drained())
            return false;
        m_mark = peers.commandsTo(kH5).size();
        return true;
    }
    qsizetype m_mark = 0;
};

class ColourScreenMobileTabs : public SignalSourceLiveTest
{
protected:
    ColourScreenMobileTabs()
        : SignalSourceLiveTest(kH5)
    {
    }
};

} // namespace multimeter_mobile_fixture
