#include "utils/device_card/device_card_section.h"

#include "models/device_model.h"
#include "models/device_settings.h"
#include "utils/device_card/section/card_section_parts.h"
#include "utils/families/family_catalogue.h"

#include <QHash>

namespace
{

using SectionBuilder = CardSection (*)(const CardSectionParts::Ctx&);

// The value section of each family of the catalogue with a layout of its own;
// a family that is just its quantities is built from its entry, and a family
// with neither (the fallback) shows "no_data".
const QHash<QString, SectionBuilder>& sectionByFamily()
{
    using namespace CardSectionParts;
    static const QHash<QString, SectionBuilder> table = {
        { "multimeter_no_lcd", multimeterSection },
        { "multimeter_colour_screen", h5Section },
        { "multi_channel_dc", multiChannelDcSection },
        { "dc", dcVoltageCurrentSection },
        { "transmitter", transmitterSection },
        { "battery_pack", batteryPackSection },
        { "single_phase_ac", singlePhaseSection },
        { "three_phase_ac", threePhaseSection },
        { "three_phase_ac_a9", threePhaseSection },
        { "signal_source", signalSourceSection },
        { "relay", relaySection },
        { "serial", uartSection },
    };
    return table;
}

} // namespace

CardSection DeviceCardSection::_buildMeasurementSection(
    const DeviceModel& device, const QList<ExceedInfo>& entries)
{
    return _buildMeasurementSection(device, entries, DeviceSettings {});
}

CardSection DeviceCardSection::_buildMeasurementSection(
    const DeviceModel& device, const QList<ExceedInfo>& entries, const DeviceSettings& settings)
{
    const DeviceFamily& family = FamilyCatalogue::forModel(device.deviceType);
    const CardSectionParts::Ctx c { device, entries, settings, family, !device.deviceOnline };
    if (family.cardShowsQuantities)
        return CardSectionParts::quantitiesSection(c);
    const SectionBuilder build = sectionByFamily().value(family.id);
    return build ? build(c) : CardSectionParts::greyText("no_data");
}
