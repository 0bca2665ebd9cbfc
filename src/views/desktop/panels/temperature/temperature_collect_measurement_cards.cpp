/*
 * Builds one measurement card for each entry it is given, side by side at equal width, and on
 * refresh fills them by position from the family's card texts. The entries must therefore come in
 * the same order as those texts.
 */
#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"

#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/panel_card_model.h"
#include "translations/app_translations.h"
#include "widgets/panel/measurement_card.h"

#include <QHBoxLayout>

TemperatureCollectMeasurementCards::TemperatureCollectMeasurementCards(QList<Card> cards, QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("temperatureMeasurementCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        auto* card = new MeasurementCard(tr_(c.key), { MeasurementCardItem { c.unit(), true } }, this);
        card->setObjectName(QStringLiteral("card_") + c.key);
        // The badge counts from 1, so the card at index 0 shows 1.
        card->setBadge(QString::number(i + 1));
        row->addWidget(card, 1);
        m_cards.append(card);
    }
}

void TemperatureCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const QList<PanelCardText> texts = TemperatureCollect::cardTexts(core, PanelPlatform::Desktop);
    // Stops at the shorter list: with two cards and one text, the second card keeps what it
    // showed.
    for (qsizetype i = 0; i < m_cards.size() && i < texts.size(); ++i)
        m_cards[i]->setText(0, texts[i]);
}
