#pragma once

#include "controllers/limits/limit_family.h"
#include "models/device_model.h"

#include <QString>

#include <optional>

// Which page the limit route shows for its device on a page set. A device's
// model code is compared as it stands (exact text, "d4" is no D4): the
// codes with a limit page of their own give their family's page; every
// other code the page saying that its limits are still to come; no device
// the page saying that the device's information is wrong. The phone set has
// no limit page for E6 and E5 (their live panels open their own page).
struct LimitPageRoute {
    enum class Kind { Family, Other, NoDevice };
    Kind kind = Kind::NoDevice;
    QString familyId; // the page table's family ("dc", "transmitter", …); "unknown" for Other
    QString messageKey; // Other: "feature_under_development"; NoDevice: "device_info_error"

    // The message of the Other and NoDevice pages in the current language
    // ("@deviceType" replaced by the model code); empty for a family page.
    QString message(const QString& modelCode) const;
};

LimitPageRoute limitPageRoute(const std::optional<DeviceModel>& device, LimitPageSet set);
