/*
 * Describes the transmitter's limit page to the generic one. The card rows are prepared anew for
 * each page, because the converted value's unit is taken from the device's last measurement.
 */
#include "views/desktop/set_exceed_limits_desktop/d9_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "models/dc_measurements.h"
#include "widgets/limits/limit_channel_region.h"

namespace
{
// The converted value's unit is the device's own choice: it comes with the
// device's readings, so the newest one known names it.
QList<LimitRow> rowsFor(const std::optional<DeviceModel>& device)
{
    // A copy, so a unit filled in for one device does not get into the rows the family shares.
    QList<LimitRow> rows = LimitFamily::transmitter().rows;
    // Null without a device, without a measurement or with one of another type; the rows are then
    // returned as the family lists them.
    const auto* reading
        = device ? dynamic_cast<const TransmitterMeasurement*>(device->lastMeasurement.get()) : nullptr;
    if (!reading)
        return rows;
    // Only an empty unit is filled in; a row that already has one keeps it.
    for (LimitRow& row : rows)
        if (row.quantity == QLatin1String("converted_value") && row.unit.isEmpty())
            row.unit = D9Transmitter::convertedUnit(*reading);
    return rows;
}
}

D9SetExceedLimitsDesktopPage::D9SetExceedLimitsDesktopPage(QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& D9SetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::transmitter(),
        QStringLiteral("D9SetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>& device, QWidget* parent)
            -> LimitChannelRegion* { return new LimitChannelCards(c, rowsFor(device), parent); } };
    return f;
}
