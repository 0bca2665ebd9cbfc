/*
 * Supplies the builders and the gtest fixture shared by the tests that include it. ac() and
 * device() make readings and device records in memory, so no broker is needed, and panelFamily()
 * looks a family up by its model. The fixture resets the Registry around each test and fixes the
 * locale, because the expected texts are the en_US ones. The inner unnamed namespace gives each
 * including source file its own copies.
 */
#pragma once

// The three-phase panels' frame for tests without peers: the family's
// views offscreen, its readings and devices at hand.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/ac_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/app_look.h"
#include "support/cut_buttons.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/speech_bubble.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace three_phase_ac_panel_test
{

using namespace paneltest;
using ThreePhaseACCollect::Model;

namespace
{

using Cards = ThreePhaseACCollectMeasurementCards;

// The default time is evaluated anew at each call, so a test that relies on order or spacing must
// pass its own times.
MeasurementPtr ac(ThreePhaseACFields f, QDateTime at = QDateTime::currentDateTime(),
    const QString& id = QStringLiteral("A9A0000001"))
{
    return std::make_shared<ThreePhaseACMeasurement>(id, at, f);
}

// With no channels the limits stay as dcDevice() left them, which differs from a limits record
// holding an empty list. The name takes the first two characters of the id: "A9A0000001" becomes
// "Plant A9".
DeviceModel device(const QString& id, QList<ExceedLimitChannel> channels = {})
{
    DeviceModel d = dcDevice(id, QStringLiteral("Plant ") + id.left(2));
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = d.deviceId;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

const PanelFamily& panelFamily(Model m)
{
    return ThreePhaseACCollect::family(m);
}

// The storage member exists before SetUp runs and outlives TearDown, so both Registry resets
// happen while it is in place.
class ThreePhasePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
    testsupport::TempStorage storage;
};

}

} // namespace three_phase_ac_panel_test
