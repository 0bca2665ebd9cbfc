/*
 * Shows the transmitter's two values as cards of equal width. The constructor gives them
 * provisional titles; each refresh then derives title, value, limit texts and alarm flags anew
 * from the panel, so nothing is carried over between calls.
 */
#include "views/desktop/panels/transmitter/d9_transmitter_measurement_cards.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_card_model.h"
#include "translations/app_translations.h"
#include "widgets/panel/measurement_card.h"

#include <QHBoxLayout>

D9TransmitterMeasurementCards::D9TransmitterMeasurementCards(QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("d9MeasurementCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    const char* const names[2] = { "card_measured_value", "card_converted_value" };
    const char* const titles[2] = { "voltage", "converted_value" };
    for (int i = 0; i < 2; ++i) {
        // Each card gets exactly one item, which is why refresh writes to index 0.
        m_cards[i] = new MeasurementCard(tr_(titles[i]), { MeasurementCardItem { QString(), true } }, this);
        m_cards[i]->setObjectName(QLatin1String(names[i]));
        row->addWidget(m_cards[i], 1);
    }
}

void D9TransmitterMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    // The array has to follow the order of the Card enum, as the same index picks the data and the
    // widget.
    const std::array<D9Transmitter::Card, 2> cards = D9Transmitter::cards(core);
    const QString off = tr_("disabled");
    for (int i = 0; i < 2; ++i) {
        const D9Transmitter::Card& c = cards[size_t(i)];
        MeasurementCard* card = m_cards[i];
        card->setLabel(tr_(c.titleKey));
        // The limits are formatted in the value's own unit, so the lines of a card can be compared
        // directly.
        const PanelCardFormat format = PanelCardModel::fixedUnit(c.unit);
        card->setText(0,
            PanelCardText { c.valueText, c.unit, PanelCardModel::limitText(c.upper, format, off),
                PanelCardModel::limitText(c.lower, format, off), c.over, c.under });
    }
}
