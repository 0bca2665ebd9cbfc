#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "translations/app_translations.h"

namespace D9Transmitter
{

PanelCardArea mobileCards(const MeasuringPanelBase& core)
{
    const QString off = PanelCardModel::limitOff(PanelPlatform::Mobile);
    PanelCardArea area;
    for (const Card& card : cards(core)) {
        const PanelCardFormat format = PanelCardModel::fixedUnit(card.unit);
        PanelCardText text { card.valueText, card.unit, PanelCardModel::limitText(card.upper, format, off),
            PanelCardModel::limitText(card.lower, format, off), card.over, card.under };
        // The phone's limit lines read a value text that is no number ("--")
        // as 0: a 4 mA lower limit flags a loop that reads nothing.
        bool number = false;
        card.valueText.toDouble(&number);
        if (!number) {
            text.over = card.upper && 0 > *card.upper;
            text.under = card.lower && 0 < *card.lower;
            text.linesOnly = true;
        }
        area.rows.append({ PanelCardModel::valueCell(tr_(card.titleKey), text) });
    }
    return area;
}

}
