/*
 * Describes the single-voltage limit page as one shared record, which the constructor hands to the
 * base class together with the parent.
 */
#include "views/desktop/set_exceed_limits_desktop/single_voltage_collect_set_exceed_limits_desktop.h"

#include "controllers/limits/limit_family.h"
#include "widgets/limits/limit_channel_region.h"

SingleVoltageCollectSetExceedLimitsDesktopPage::SingleVoltageCollectSetExceedLimitsDesktopPage(
    QWidget* parent)
    : SetExceedLimitsPageBase(family(), parent)
{
}

const LimitPageFamily& SingleVoltageCollectSetExceedLimitsDesktopPage::family()
{
    static const LimitPageFamily f { &LimitFamily::singleVoltage(),
        QStringLiteral("SingleVoltageCollectSetExceedLimitsDesktopPage"),
        [](LimitController& c, const std::optional<DeviceModel>&, QWidget* parent) -> LimitChannelRegion* {
            // The section is named after the first row of the family, so that family must keep at
            // least one row.
            return new LimitChannelSection(c, QStringLiteral("single_voltage_channel_limits"),
                LimitFamily::singleVoltage().rows.first().channelName, parent);
        } };
    return f;
}
