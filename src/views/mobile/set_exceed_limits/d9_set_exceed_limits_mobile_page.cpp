/*
 * Describes the transmitter's phone limit page for the shared base and adds one step of its own:
 * the tabs get the converted value's unit from the device's last reading before they are used as
 * limit columns.
 */
#include "views/mobile/set_exceed_limits/d9_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_family.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "models/dc_measurements.h"
#include "widgets/limits/limit_mobile_region.h"

namespace
{
// The converted value's unit is the device's own choice: its newest reading names it.
void nameConvertedUnit(QList<LimitTab>& tabs, const std::optional<DeviceModel>& device)
{
    // The cast gives null for an empty pointer as well as for a reading of another type, so
    // without a device, without a reading or with a foreign one the tabs stay as they are.
    const auto* reading
        = device ? dynamic_cast<const TransmitterMeasurement*>(device->lastMeasurement.get()) : nullptr;
    // Only a "converted_value" column with an empty unit is filled. A unit that is already set is
    // kept, and the voltage and current columns are not touched.
    for (LimitTab& tab : tabs)
        for (LimitTabColumn& column : tab.columns)
            if (reading && column.tag == QLatin1String("converted_value") && column.unit.isEmpty())
                column.unit = D9Transmitter::convertedUnit(*reading);
}
}

D9SetExceedLimitsMobilePage::D9SetExceedLimitsMobilePage(QWidget* parent)
    : SetExceedLimitsMobilePageBase(family(), parent)
{
}

const LimitPageFamily& D9SetExceedLimitsMobilePage::family()
{
    // The tab region takes nameConvertedUnit as a hook. The description is shared by all pages of
    // this class, so a device's unit must not be stored here.
    static const LimitPageFamily f {
        .core = &LimitFamily::transmitter(LimitPageSet::Mobile),
        .pageClass = QStringLiteral("D9SetExceedLimitsMobilePage"),
        .makeMobileRegion = LimitMobileRegions::tabs(nameConvertedUnit),
    };
    return f;
}
