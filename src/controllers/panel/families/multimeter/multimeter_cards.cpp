/*
 * Turns a multimeter reading and the limits of its gear into the card shown on the phone.
 * mobileCards() fetches the page's current reading, works out its limits with gearLimits() and
 * passes both to cardTexts(). That function looks nothing up itself, so its caller must hand it
 * limits that belong to the reading's own gear.
 */
#include "controllers/panel/families/multimeter/multimeter_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/multimeter_measurement.h"
#include "translations/app_translations.h"

namespace Multimeter
{

CardTexts cardTexts(const MultimeterNoLcdMeasurement* reading, const GearLimits& limits, const QString& off)
{
    CardTexts out;
    out.text.value = reading ? reading->displayValueString() : PanelCardModel::noValue();
    out.gear = reading ? reading->gearDisplayName() : PanelCardModel::noValue();
    out.text.upper = limits.text(limits.upper, off);
    out.text.lower = limits.text(limits.lower, off);
    out.text.over = limits.above;
    out.text.under = limits.below;
    return out;
}

PanelCardArea mobileCards(const MeasuringPanelBase& core, Model model)
{
    PanelCardArea area;
    // Kept in a local because `reading` is a bare pointer into this object. The cast gives null
    // both for no reading and for a record of another type.
    const MeasurementPtr current = core.currentReading();
    const auto* reading = dynamic_cast<const MultimeterNoLcdMeasurement*>(current.get());
    if (!reading) {
        const QString title
            = model == Model::NoLcd ? QStringLiteral("gear") : QStringLiteral("measurement_gear");
        area.rows = { { PanelCardModel::emptyCell(tr_(title)) } };
        return area;
    }
    const CardTexts texts = cardTexts(
        reading, gearLimits(*reading, core, model), PanelCardModel::limitOff(PanelPlatform::Mobile));
    PanelCardCell cell = PanelCardModel::valueCell(texts.gear, texts.text);
    cell.enlarged = true;
    // The arrows at 15 beside limit texts of 12.
    cell.arrowSize = 15;
    area.rows = { { cell } };
    return area;
}

}
