/*
 * Builds the three measurement cards and the power card from plain frames and labels, then
 * refresh() sets their text, visibility and style sheets from the panel's settings, reading and
 * limits. Each entry of m_cards keeps the label pointers and the exceeded flag of one card, and
 * m_powerTexts keeps the power lines. The getters read that stored state, so they report the last
 * refresh and compute nothing anew.
 */
#include "views/desktop/panels/dc_collect/dc_collect_measurement_cards.h"

#include "controllers/panel/measuring_panel_base.h"
#include "controllers/panel/panel_limits.h"
#include "models/dc_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "views/desktop/panels/dc_collect/dc_collect_family.h"
#include "widgets/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Shown after the arrow when a limit has no value.
const QString kOff = QStringLiteral("关闭");
// Position ties these keys to kUnits, m_cards and the arrays in refresh(). A key also names the
// frame and selects the label text and the limits.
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
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int i = 0; i < 3; ++i) {
        Card c;
        c.frame = new QFrame(this);
        // refresh() builds its style sheet selector from this name, so each frame needs its own.
        c.frame->setObjectName(QStringLiteral("card_") + QLatin1String(kKeys[i]));
        auto* grid = new QGridLayout(c.frame);
        c.badge = new QLabel(c.frame);
        c.badge->setStyleSheet(QStringLiteral(
            "background: rgba(33,150,243,51); color: #2196F3; font-weight: bold; padding: 0 4px;"));
        c.value = new QLabel(c.frame);
        c.unit = new QLabel(QLatin1String(kUnits[i]), c.frame);
        c.label = new QLabel(tr_(kKeys[i]), c.frame);
        c.upper = new QLabel(c.frame);
        c.lower = new QLabel(c.frame);
        // The badge sits in row 0, value and unit span both columns in row 1, and row 2 has the
        // label with the limits to its right.
        grid->addWidget(c.badge, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* valueRow = new QHBoxLayout();
        valueRow->addWidget(c.value);
        valueRow->addWidget(c.unit);
        valueRow->addStretch(1);
        grid->addLayout(valueRow, 1, 0, 1, 2);
        grid->addWidget(c.label, 2, 0);
        auto* limits = new QVBoxLayout();
        limits->addWidget(c.upper);
        limits->addWidget(c.lower);
        grid->addLayout(limits, 2, 1);
        row->addWidget(c.frame, 1);
        m_cards.append(c);
    }
    m_power = new QFrame(this);
    m_power->setObjectName(QStringLiteral("card_power"));
    auto* pc = new QVBoxLayout(m_power);
    m_powerLines = new QLabel(m_power);
    m_powerLines->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    m_powerLabel = new QLabel(tr_("power"), m_power);
    pc->addWidget(m_powerLines);
    pc->addWidget(m_powerLabel);
    row->addWidget(m_power, 1);
}

void DCCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const DeviceSettings& s = core.settings();
    // Falls back to the voltage card when all three settings are off, so at least one card stays
    // visible.
    const bool showV = s.showVoltage || (!s.showCurrentMa && !s.showCurrentA);
    const bool shown[3] = { showV, s.showCurrentMa, s.showCurrentA };
    const bool bothCurrents = s.showCurrentMa && s.showCurrentA;
    const MeasurementPtr reading = core.currentReading();
    // No reading and a reading of another type both give null here, which leaves the values empty
    // and shows "--".
    const auto* dc = dynamic_cast<const DCVoltageCurrentMeasurement*>(reading.get());
    std::optional<double> values[3];
    if (dc) {
        values[0] = DCCollect::volts(*dc);
        values[1] = DCCollect::milliamps(*dc);
        values[2] = DCCollect::amps(*dc);
    }
    // The keys go in card order and none is left out for a hidden card, because the loop pairs
    // limits[i] with m_cards[i].
    const QList<PanelLimitState> limits = PanelLimits::evaluate(DCCollect::catalogueFamily(),
        { QLatin1String(kKeys[0]), QLatin1String(kKeys[1]), QLatin1String(kKeys[2]) },
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get());
    QColor muted = ext.textColor;
    muted.setAlphaF(0.5f);
    QColor labelColor = ext.textColor;
    labelColor.setAlphaF(0.6f);
    for (int i = 0; i < 3; ++i) {
        Card& c = m_cards[i];
        c.frame->setVisible(shown[i]);
        const PanelLimitState& l = limits[i];
        const bool over = l.over;
        const bool under = l.under;
        // Stored for isExceeded(), which does not evaluate the limits itself.
        c.exceeded = l.exceeded();
        c.value->setText(values[i] ? formatDcValue(*values[i]) : QStringLiteral("--"));
        c.upper->setText(QStringLiteral("↑ ") + (l.upper ? formatDcValue(*l.upper) : kOff));
        c.lower->setText(QStringLiteral("↓ ") + (l.lower ? formatDcValue(*l.lower) : kOff));
        // With both currents shown, mA gets 1 and A gets 2, the same numbers that start the power
        // lines.
        const QString badge = (bothCurrents && i > 0) ? QString::number(i) : QString();
        c.badge->setText(badge);
        c.badge->setVisible(!badge.isEmpty());
        const QString orange = QStringLiteral("#FF9800");
        // QLabel derives from QFrame, so the name in the selector is what keeps the border and
        // background off the labels inside the card.
        c.frame->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; border: %3; }")
                .arg(c.frame->objectName(), cssColor(ext.cardBackgroundColor),
                    c.exceeded ? QStringLiteral("1px solid #FF9800") : QStringLiteral("none")));
        c.value->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold; color: %1;")
                                   .arg(c.exceeded ? orange : cssColor(ext.textColor)));
        c.unit->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;")
                                  .arg(c.exceeded ? orange : QStringLiteral("#2196F3")));
        c.label->setStyleSheet(QStringLiteral("color: %1;").arg(c.exceeded ? orange : cssColor(labelColor)));
        // The limit lines use over and under separately, so each turns orange for its own limit,
        // while the value, unit, label and border follow the exceeded state.
        c.upper->setStyleSheet(QStringLiteral("color: %1;").arg(over ? orange : cssColor(muted)));
        c.lower->setStyleSheet(QStringLiteral("color: %1;").arg(under ? orange : cssColor(muted)));
    }
    const bool powerCard = showV && (s.showCurrentMa || s.showCurrentA);
    m_power->setVisible(powerCard);
    m_powerTexts.clear();
    // With dc set all three values are set, so they are dereferenced without a check. 12 V at 50
    // mA gives 12 * 50 = 600 mW and 12 * 0.05 = 0.6 W, listed as two lines when both currents are
    // on.
    if (powerCard && dc) {
        const bool both = s.showCurrentMa && s.showCurrentA;
        if (s.showCurrentMa)
            m_powerTexts << (both ? QStringLiteral("1 ") : QString()) + formatDcValue(*values[0] * *values[1])
                    + QStringLiteral(" mW");
        if (s.showCurrentA)
            m_powerTexts << (both ? QStringLiteral("2 ") : QString()) + formatDcValue(*values[0] * *values[2])
                    + QStringLiteral(" W");
    }
    if (m_powerTexts.isEmpty())
        m_powerLines->setText(QStringLiteral("-- W"));
    else
        m_powerLines->setText(m_powerTexts.join(QLatin1Char('\n')));
    m_power->setStyleSheet(QStringLiteral("QFrame#card_power { background: %1; border-radius: 10px; }")
                               .arg(cssColor(ext.cardBackgroundColor)));
}

// Asks for the card's own hidden flag, which holds even while the page around it is not on screen.
bool DCCollectMeasurementCards::isShown(Quantity q) const
{
    return !m_cards[q].frame->isHidden();
}
bool DCCollectMeasurementCards::powerShown() const
{
    return !m_power->isHidden();
}
QString DCCollectMeasurementCards::valueText(Quantity q) const
{
    return m_cards[q].value->text();
}
QString DCCollectMeasurementCards::upperText(Quantity q) const
{
    return m_cards[q].upper->text();
}
QString DCCollectMeasurementCards::lowerText(Quantity q) const
{
    return m_cards[q].lower->text();
}
QString DCCollectMeasurementCards::badgeText(Quantity q) const
{
    return m_cards[q].badge->text();
}
bool DCCollectMeasurementCards::isExceeded(Quantity q) const
{
    return m_cards[q].exceeded;
}
// Gives the same placeholder as the label when there is no power line, so the list is never empty.
QStringList DCCollectMeasurementCards::powerLines() const
{
    return m_powerTexts.isEmpty() ? QStringList { QStringLiteral("-- W") } : m_powerTexts;
}
