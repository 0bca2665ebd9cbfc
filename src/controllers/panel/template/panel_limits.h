#pragma once

#include "utils/families/family_catalogue.h"

#include <QList>
#include <QStringList>

#include <optional>

struct ExceedLimitV2;
class MeasurementModel;

// The alarm limits an open live panel shows on its cards and whether the
// current reading breaks them. Stored channels pair with the family's
// quantities through the catalogue's channel-name normaliser; when two stored
// channels pair with one quantity the later one is shown, or the first one
// for a family that takes the first match. Limits are in the
// quantity's display unit (raw limit / the quantity's scale); a limit is
// broken strictly (above the upper, below the lower; NaN breaks nothing).
struct PanelLimitState {
    std::optional<double> upper; // none: switched off
    std::optional<double> lower;
    bool over = false;
    bool under = false;
    bool exceeded() const { return over || under; }
};

namespace PanelLimits
{

// One state per quantity key, in the order given. Without limits every state
// is off; without a reading (or one of another family) nothing is exceeded.
// A stored channel pairs with the quantity its family channel bounds; without
// aliases a raw alias name pairs with nothing (the desktop D7 cards).
// `pick` First: a later stored channel of an already paired quantity is passed
// over; Last (and Every): it replaces the earlier one.
QList<PanelLimitState> evaluate(const DeviceFamily& family, const QStringList& quantityKeys,
    const std::optional<ExceedLimitV2>& limits, const MeasurementModel* reading, bool withAliases = true,
    ChannelPick pick = ChannelPick::Last);

}
