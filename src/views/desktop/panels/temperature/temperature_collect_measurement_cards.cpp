#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"

#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"
#include "widgets/panel/measurement_card.h"

#include <QHBoxLayout>

TemperatureCollectMeasurementCards::TemperatureCollectMeasurementCards(Setup setup, QWidget* parent)
    : PanelCardsView(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("temperatureMeasurementCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    for (qsizetype i = 0; i < m_setup.cards.size(); ++i) {
        const Card& c = m_setup.cards[i];
        auto* card = new MeasurementCard(tr_(c.key), { MeasurementCardItem { c.unit(), true } }, this);
        card->setObjectName(QStringLiteral("card_") + c.key);
        card->setBadge(QString::number(i + 1));
        row->addWidget(card, 1);
        m_cards.append(card);
    }
}

void TemperatureCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const MeasurementPtr reading = core.currentReading();
    const DeviceFamily& family = *m_setup.catalogue;
    QStringList keys;
    for (const Card& c : m_setup.cards)
        keys << c.key;
    const QList<PanelLimitState> limits = PanelLimits::evaluate(
        family, keys, core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get(), false);
    const bool ofFamily = reading && family.acceptsRecord && family.acceptsRecord(*reading);
    const QString off = m_setup.offText();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        MeasurementCard* card = m_cards[i];
        const FamilyQuantity* q = family.quantity(keys[i]);
        const std::optional<double> value = ofFamily && q ? q->display(*reading) : std::nullopt;
        card->setValue(
            0, value && q->isValid(*value) ? TemperatureCollect::oneDecimal(*value) : QStringLiteral("--"));
        const PanelLimitState& l = limits[i];
        card->setLimitValues(0, l.upper, l.lower, TemperatureCollect::oneDecimal, off);
        card->setExceeded(0, l.over, l.under);
    }
}
