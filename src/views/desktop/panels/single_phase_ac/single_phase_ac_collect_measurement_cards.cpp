/*
 * Shows the latest reading as three value cards and two text cards. The constructor builds every
 * widget once and keeps pointers to the cards and to the key and value labels; refresh() then only
 * rewrites their contents from the panel core. Missing values are written as "--", except the
 * frequency, whose line is blanked. The otherLines() and energyLines() accessors read the text
 * back from the labels themselves, so they report what the last refresh() displayed.
 */
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_measurement_cards.h"

#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measurement_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

const QString kNone = QStringLiteral("--");
const char* const kKeys[3] = { "voltage", "current", "power" };
const char* const kLabels[3] = { "voltage", "current", "active_power" };
// The units before the first reading; a value of 1000 or more takes kA or kW.
const char* const kUnits[3] = { "V", "A", "W" };

// An absent value becomes the placeholder, so callers can pass on optionals without checking them.
QString kwh(const std::optional<double>& value)
{
    return value ? formatFixed(*value, 3) : kNone;
}

// Takes the first entry of the day's list: {1.5, 2.0} gives 1.5. An absent list and an empty one
// both give no value, which kwh() turns into "--".
std::optional<double> dayEnergy(const std::optional<QList<double>>& day)
{
    if (!day || day->isEmpty())
        return std::nullopt;
    return day->first();
}

}

SinglePhaseACCollectMeasurementCards::SinglePhaseACCollectMeasurementCards(QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("singlePhaseMeasurementCards"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor faint = ext.textColor;
    faint.setAlphaF(0.7f);
    QColor title = ext.textColor;
    title.setAlphaF(0.6f);
    // The selectors match the object names given in makeTextCard; renaming one there without
    // changing it here loses its styling.
    setStyleSheet(QStringLiteral("#acTextCard { background: %1; border-radius: 12px; }"
                                 "#acLineKey { color: %2; }"
                                 "#acLineValue { color: %3; font-weight: bold; }"
                                 "#acCardTitle { color: %4; font-size: 16px; font-weight: 800; }")
                      .arg(cssColor(ext.cardBackgroundColor), cssColor(faint), cssColor(ext.textColor),
                          cssColor(title)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // The cards are appended in the order of the Quantity enum. card() and refresh() both index
    // m_cards by position, so the three arrays and the enum have to keep the same order.
    for (int i = 0; i < 3; ++i) {
        auto* card = new MeasurementCard(
            tr_(kLabels[i]), { MeasurementCardItem { QLatin1String(kUnits[i]), true } }, this);
        card->setObjectName(QStringLiteral("card_") + QLatin1String(kKeys[i]));
        // The value 30 and bold over its unit at 15; the title 18 and heavy.
        card->setTypeSizes(30, 15, 18, true);
        row->addWidget(card, 1);
        m_cards.append(card);
    }
    // Each text card gets three lines because refresh() writes indices 0 to 2 of both lists. All
    // five cards have stretch 1 and so share the width evenly.
    row->addWidget(makeTextCard(tr_("other"), m_other, 3), 1);
    row->addWidget(makeTextCard(tr_("total_energy") + QStringLiteral(" (kWh)"), m_energy, 3), 1);
}

// Builds one text card and appends its label pairs to lines, through which refresh() later reaches
// them. The labels belong to their Qt parents; the list holds plain pointers and frees nothing.
QFrame* SinglePhaseACCollectMeasurementCards::makeTextCard(
    const QString& title, QList<Line>& lines, int count)
{
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("acTextCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto* line = new QWidget(card);
        // An empty line keeps its height, so the card does not shrink.
        line->setFixedHeight(22);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        Line l { new QLabel(line), new QLabel(line) };
        l.key->setObjectName(QStringLiteral("acLineKey"));
        l.value->setObjectName(QStringLiteral("acLineValue"));
        h->addWidget(l.key);
        h->addWidget(l.value, 1);
        column->addWidget(line);
        lines.append(l);
    }
    // The stretch takes up the spare height, which keeps the lines at the top and the title at the
    // bottom edge.
    column->addStretch(1);
    auto* label = new QLabel(title, card);
    label->setObjectName(QStringLiteral("acCardTitle"));
    column->addWidget(label);
    return card;
}

void SinglePhaseACCollectMeasurementCards::setLine(Line& line, const QString& key, const QString& value)
{
    line.key->setText(key);
    line.value->setText(value);
}

void SinglePhaseACCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const MeasurementPtr reading = core.currentReading();
    // The cast gives null both when there is no reading and when the reading is of another type,
    // so the single test of m below covers both cases. The local reading is kept for the whole
    // method because m points into it.
    const auto* m = dynamic_cast<const SinglePhaseACMeasurement*>(reading.get());
    using namespace SinglePhaseACCollect;
    // The value cards take their texts from the core rather than from m. The loop reads entries 0
    // to 2, so the list must hold at least three, in card order.
    const QList<PanelCardText> texts = valueCardTexts(core, PanelCardModel::desktopLimitOff());
    for (int i = 0; i < 3; ++i) {
        const PanelCardText& t = texts[i];
        MeasurementCard* c = m_cards[i];
        c->setValue(0, t.value);
        c->setUnit(0, t.unit);
        c->setLimits(0, t.upper, t.lower);
        c->setExceeded(0, t.over, t.under);
    }

    const QString sep = QStringLiteral(": ");
    setLine(m_other[0], tr_("apparent_power") + sep,
        m ? formatSinglePhaseACPower(voltAmperes(*m), true).join(QLatin1Char(' ')) : kNone);
    setLine(m_other[1], tr_("power_factor") + sep, m ? formatFixed(powerFactor(*m), 3) : kNone);
    // No reading and a reading without a frequency end the same way: key and value are both
    // cleared, instead of showing "--" as the lines above do.
    const std::optional<double> hz = m ? hertz(*m) : std::nullopt;
    if (hz)
        setLine(m_other[2], tr_("frequency") + sep, formatFixed(*hz, 2) + QStringLiteral(" Hz"));
    else
        setLine(m_other[2], QString(), QString());

    // The daily figures come from the core, not from the reading, so they can be shown while the
    // total is still "--".
    const DailyEnergyValues& daily = core.dailyEnergy();
    setLine(m_energy[0], tr_("today_colon"), kwh(dayEnergy(daily.today)));
    setLine(m_energy[1], tr_("yesterday_colon"), kwh(dayEnergy(daily.yesterday)));
    setLine(m_energy[2], tr_("total_colon"), kwh(m ? std::optional(kilowattHours(*m)) : std::nullopt));
}

// The key is trimmed because its separator ends in a space: "Frequency: " and "50.00 Hz" give
// "Frequency: 50.00 Hz". A line with an empty key yields an empty string rather than being
// skipped, so positions in the result match the line indices.
QStringList SinglePhaseACCollectMeasurementCards::texts(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out << (l.key->text().isEmpty() ? QString()
                                        : l.key->text().trimmed() + QLatin1Char(' ') + l.value->text());
    return out;
}

QStringList SinglePhaseACCollectMeasurementCards::otherLines() const
{
    return texts(m_other);
}

QStringList SinglePhaseACCollectMeasurementCards::energyLines() const
{
    return texts(m_energy);
}
