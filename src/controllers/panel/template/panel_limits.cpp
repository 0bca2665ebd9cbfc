/*
 * Pairs stored alarm channels with the quantities a panel shows, converts their limits to display
 * units and checks the current reading against them. Results land at the index of the quantity's
 * key, and keys without a matching channel keep the default, switched-off state.
 */
#include "controllers/panel/template/panel_limits.h"

#include "models/exceed_limit.h"
#include "utils/families/family_catalogue.h"

namespace PanelLimits
{

QList<PanelLimitState> evaluate(const DeviceFamily& family, const QStringList& quantityKeys,
    const std::optional<ExceedLimitV2>& limits, const MeasurementModel* reading, bool withAliases,
    ChannelPick pick)
{
    QList<PanelLimitState> out(quantityKeys.size());
    QList<bool> paired(quantityKeys.size(), false);
    if (!limits)
        return out;
    const bool ofFamily = reading && family.acceptsRecord && family.acceptsRecord(*reading);
    for (const ExceedLimitChannel& stored : limits->channels) {
        const QString key = family.normalizeChannelName(stored.channelName, withAliases);
        const LimitChannel* channel = family.channelByKey(key);
        if (!channel)
            continue;
        const qsizetype at = quantityKeys.indexOf(channel->quantity);
        const FamilyQuantity* quantity = at >= 0 ? family.quantity(quantityKeys[at]) : nullptr;
        // A channel that pairs with nothing never marks a quantity as taken. A paired one does
        // even with both its limits off, so under First it still blocks later channels.
        if (!quantity || (pick == ChannelPick::First && paired[at]))
            continue;
        paired[at] = true;
        // With a scale of 10 and a rawToLimit of 10, a stored 500 shows as 5. Neither factor may
        // be zero.
        const double divisor = quantity->scale * quantity->rawToLimit;
        PanelLimitState state;
        if (stored.exceedUpperB)
            state.upper = double(stored.exceedUpperValue) / divisor;
        if (stored.exceedLowerB)
            state.lower = double(stored.exceedLowerValue) / divisor;
        if (ofFamily) {
            if (const std::optional<double> value = quantity->display(*reading)) {
                const LimitVerdict v = FamilyCatalogue::check(stored, *value, divisor, false);
                state.over = v.upper;
                state.under = v.lower;
            }
        }
        // The whole state is replaced, not merged: a later channel with its upper limit off also
        // removes the upper limit an earlier one set.
        out[at] = state;
    }
    return out;
}

}
