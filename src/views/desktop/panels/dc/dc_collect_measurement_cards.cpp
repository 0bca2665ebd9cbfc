/*
 * Creates three quantity cards and a power card once, then refresh() rewrites their content from
 * the panel's settings, current reading and limits. The settings decide which cards are visible,
 * and refreshPower() derives the power lines from the same converted values. The getters read back
 * what the cards hold, so they give the state of the last refresh.
 */
#include "views/desktop/panels/dc/dc_collect_measurement_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/dc_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "widgets/panel/measurement_card.h"

#include <QHBoxLayout>

namespace
{
// The order is shared with the Quantity enum, kUnits and the values and limits arrays in
// refresh(), so index 1 means the mA current in all of them.
const char* const kKeys[3] = { "voltage", "current_ma", "current_a" };
const char* const kUnits[3] = { "V", "mA", "A" };
}

DCCollectMeasurementCards::DCCollectMeasurementCards(QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("dcMeasurementCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    for (int i = 0; i < 3; ++i) {
        MeasurementCardItem item { QLatin1String(kUnits[i]), true };
        item.arrowColor = QColor(0x21, 0x96, 0xF3);
        auto* card = new MeasurementCard(tr_(kKeys[i]), { item }, this);
        card->setObjectName(QStringLiteral("card_") + QLatin1String(kKeys[i]));
        row->addWidget(card, 1);
        m_cards.append(card);
    }
    // refreshPower() addresses these by position: 0 is the mW line and 1 the W line.
    const MeasurementCardItem mw { QStringLiteral("mW") };
    const MeasurementCardItem w { QStringLiteral("W"), false, QColor(0x4C, 0xAF, 0x50) };
    m_power = new MeasurementCard(tr_("power"), { mw, w }, this);
    m_power->setObjectName(QStringLiteral("card_power"));
    row->addWidget(m_power, 1);
}

void DCCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const DeviceSettings& s = core.settings();
    // With all three settings off the voltage card is shown anyway, so the row is never left
    // without a card.
    const bool showV = s.showVoltage || (!s.showCurrentMa && !s.showCurrentA);
    const bool shown[3] = { showV, s.showCurrentMa, s.showCurrentA };
    const bool bothCurrents = s.showCurrentMa && s.showCurrentA;
    const MeasurementPtr reading = core.currentReading();
    // Null both without a reading and for a reading of another type; the values then stay empty.
    const auto* dc = dynamic_cast<const DCVoltageCurrentMeasurement*>(reading.get());
    std::optional<double> values[3];
    if (dc) {
        values[0] = DCCollect::volts(*dc);
        values[1] = DCCollect::milliamps(*dc);
        values[2] = DCCollect::amps(*dc);
    }
    // Evaluates the hidden quantities too, so that limits[i] belongs to card i.
    const QList<PanelLimitState> limits = PanelLimits::evaluate(DCCollect::catalogueFamily(),
        { QLatin1String(kKeys[0]), QLatin1String(kKeys[1]), QLatin1String(kKeys[2]) },
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get());
    for (int i = 0; i < 3; ++i) {
        MeasurementCard* c = m_cards[i];
        c->setVisible(shown[i]);
        const QString unit = QLatin1String(kUnits[i]);
        c->setText(0, PanelCardModel::text(values[i], limits[i], PanelCardModel::fixedUnit(unit), unit));
        // Numbers the currents only when both are shown, 1 for mA and 2 for A, to match the badges
        // on the power lines.
        c->setBadge((bothCurrents && i > 0) ? QString::number(i) : QString());
    }
    refreshPower(
        showV && (s.showCurrentMa || s.showCurrentA), dc ? values : nullptr, s.showCurrentMa, s.showCurrentA);
}

// The power card: the mW line from the mA current, the W line from the A
// current, badged "1" and "2" when both are there; "-- W" without either.
void DCCollectMeasurementCards::refreshPower(
    bool shown, const std::optional<double>* values, bool showMa, bool showA)
{
    m_power->setVisible(shown);
    // A non-null values array comes with all three entries set, so they are read without a check
    // below. At 5 V and 200 mA the products are 5 * 200 = 1000 mW and 5 * 0.2 = 1 W.
    const bool mw = shown && values && showMa;
    const bool w = shown && values && showA;
    const bool both = mw && w;
    m_powerTexts.clear();
    if (mw) {
        m_power->setValue(0, formatDcValue(*values[0] * *values[1]));
        m_powerTexts << (both ? QStringLiteral("1 ") : QString()) + m_power->valueText(0)
                + QStringLiteral(" mW");
    }
    if (w) {
        m_power->setValue(1, formatDcValue(*values[0] * *values[2]));
        m_powerTexts << (both ? QStringLiteral("2 ") : QString()) + m_power->valueText(1)
                + QStringLiteral(" W");
    } else if (!mw) {
        m_power->setValue(1, QStringLiteral("--"));
    }
    // "-- W" stands for no power: dimmed, as the lines of a reading are not.
    m_power->setItemPlaceholder(1, !mw && !w);
    m_power->setItemVisible(0, mw);
    // The W line doubles as the placeholder, so it is hidden only when the mW line stands alone.
    m_power->setItemVisible(1, w || !mw);
    m_power->setItemBadge(0, both ? QStringLiteral("1") : QString());
    m_power->setItemBadge(1, both ? QStringLiteral("2") : QString());
}

// isHidden() tells whether the card itself was hidden; isVisible() would also be false while the
// page around it is not on screen.
bool DCCollectMeasurementCards::isShown(Quantity q) const
{
    return !m_cards[q]->isHidden();
}
bool DCCollectMeasurementCards::powerShown() const
{
    return !m_power->isHidden();
}
QString DCCollectMeasurementCards::valueText(Quantity q) const
{
    return m_cards[q]->valueText(0);
}
QString DCCollectMeasurementCards::upperText(Quantity q) const
{
    return m_cards[q]->upperText(0);
}
QString DCCollectMeasurementCards::lowerText(Quantity q) const
{
    return m_cards[q]->lowerText(0);
}
QString DCCollectMeasurementCards::badgeText(Quantity q) const
{
    return m_cards[q]->badgeText();
}
bool DCCollectMeasurementCards::isExceeded(Quantity q) const
{
    return m_cards[q]->isExceeded();
}
QStringList DCCollectMeasurementCards::powerLines() const
{
    return m_powerTexts.isEmpty() ? QStringList { QStringLiteral("-- W") } : m_powerTexts;
}
