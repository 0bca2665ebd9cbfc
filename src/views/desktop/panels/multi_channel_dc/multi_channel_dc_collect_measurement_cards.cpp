#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_measurement_cards.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/dc_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measurement_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

const char* const kLabels[3] = { "voltage", "current", "power" };
const char* const kQuantityUnits[3] = { "V", "A", "W" };

// {number, unit} of a quantity's value or limit, each in the unit that suits its size.
QStringList quantityText(int q, double v)
{
    switch (q) {
    case 0:
        return { formatMultiChannelDCVoltage(v), QStringLiteral("V") };
    case 1:
        return formatMultiChannelDCCurrent(v);
    default:
        return formatMultiChannelDCPower(v);
    }
}

PanelCardFormat quantityFormat(int q)
{
    return [q](double v) {
        const QStringList t = quantityText(q, v);
        return PanelCardNumber { t.value(0), t.value(1) };
    };
}

QString energyText(const std::optional<double>& kwh)
{
    return kwh ? formatFixed(*kwh, 3) : QStringLiteral("--");
}

}

MultiChannelDCCollectMeasurementCards::MultiChannelDCCollectMeasurementCards(QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("d7MeasurementCards"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor divider = ext.textColor;
    divider.setAlphaF(0.1f);
    // One style sheet for the look; the exceeded border is a dynamic property.
    setStyleSheet(QStringLiteral("#d7ChannelCard { background: %1; border-radius: 12px; border: 2px solid "
                                 "transparent; }"
                                 "#d7ChannelCard[exceeded=\"true\"] { border-color: #FF9800; }"
                                 "#d7ChannelBadge { color: #2196F3; background: rgba(33,150,243,0.2); "
                                 "border-radius: 10px; font-weight: bold; }"
                                 "#d7Divider { background: %2; }")
                      .arg(cssColor(ext.cardBackgroundColor), cssColor(divider)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    for (int i = 0; i < 2; ++i)
        row->addWidget(buildChannel(i), 1);
}

QWidget* MultiChannelDCCollectMeasurementCards::buildChannel(int index)
{
    Channel& ch = m_channels[index];
    ch.frame = new QFrame(this);
    ch.frame->setObjectName(QStringLiteral("d7ChannelCard"));
    ch.frame->setProperty("exceeded", false);
    auto* column = new QVBoxLayout(ch.frame);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(4);
    auto* badge = new QLabel(QString::number(index + 1), ch.frame);
    badge->setObjectName(QStringLiteral("d7ChannelBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    column->addWidget(badge);
    auto* quantities = new QHBoxLayout();
    quantities->setSpacing(4);
    for (int q = 0; q < 3; ++q) {
        MeasurementCardItem item { QLatin1String(kQuantityUnits[q]), true };
        item.arrowColor = QColor(0x21, 0x96, 0xF3);
        auto* card = new MeasurementCard(tr_(kLabels[q]), { item }, ch.frame);
        card->setLabelOpacity(0.9);
        card->setFrameless(true);
        card->setObjectName(QStringLiteral("card%1_%2").arg(index + 1).arg(QLatin1String(kLabels[q])));
        // Three to a channel card: the 800 px window leaves them little room.
        card->layout()->setContentsMargins(6, 4, 6, 4);
        quantities->addWidget(card, 1);
        ch.cards[q] = card;
    }
    column->addLayout(quantities);
    auto* line = new QWidget(ch.frame);
    line->setObjectName(QStringLiteral("d7Divider"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(line);
    auto* energies = new QHBoxLayout();
    energies->addWidget(buildEnergyItem(ch, Forward, ch.frame), 1);
    energies->addWidget(buildEnergyItem(ch, Reverse, ch.frame), 1);
    column->addLayout(energies);
    return ch.frame;
}

QWidget* MultiChannelDCCollectMeasurementCards::buildEnergyItem(Channel& ch, Energy e, QWidget* parent)
{
    auto* item = new QWidget(parent);
    // The bold label with "(KWh)" under it, and its three lines to its right.
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(8);
    auto* title = new QLabel(
        QStringLiteral("<b>%1</b><br>(KWh)").arg(tr_(e == Forward ? "forward_energy" : "reverse_energy")),
        item);
    title->setObjectName(QStringLiteral("energyTitle"));
    // In the narrow window the label breaks between its words, not the values.
    title->setWordWrap(true);
    row->addWidget(title, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        ch.energy[e][i] = new QLabel(item);
        lines->addWidget(ch.energy[e][i]);
    }
    row->addLayout(lines, 1);
    return item;
}

void MultiChannelDCCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    using namespace MultiChannelDCCollect;
    const MeasurementPtr reading = core.currentReading();
    const auto* m = dynamic_cast<const MultiChannelDCMeasurement*>(reading.get());
    const QStringList keys { "voltage_1", "current_1", "power_1", "voltage_2", "current_2", "power_2" };
    // Desktop names only: the raw aliases ("voltage_1") pair with nothing here.
    const QList<PanelLimitState> limits = PanelLimits::evaluate(catalogueFamily(), keys,
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get(), false);
    const DailyEnergyValues& daily = core.dailyEnergy();
    for (int c = 0; c < 2; ++c) {
        Channel& ch = m_channels[c];
        bool any = false;
        const double values[3]
            = { m ? volts(*m, c + 1) : 0, m ? amps(*m, c + 1) : 0, m ? watts(*m, c + 1) : 0 };
        for (int q = 0; q < 3; ++q) {
            const PanelLimitState& l = limits[c * 3 + q];
            ch.cards[q]->setText(0,
                PanelCardModel::text(m ? std::optional<double>(values[q]) : std::nullopt, l,
                    quantityFormat(q), QString::fromLatin1(kQuantityUnits[q])));
            any = any || l.exceeded();
        }
        if (any != ch.exceeded) {
            ch.exceeded = any;
            ch.frame->setProperty("exceeded", any);
            ch.frame->style()->unpolish(ch.frame);
            ch.frame->style()->polish(ch.frame);
        }
        auto dailyAt = [&](const std::optional<QList<double>>& day, int at) -> std::optional<double> {
            if (!day || at >= day->size())
                return std::nullopt;
            return day->at(at);
        };
        // The daily counters run forward1, reverse1, forward2, reverse2.
        for (int e = 0; e < 2; ++e) {
            const int at = c * 2 + e;
            const std::optional<double> total = m
                ? std::optional<double>(e == Forward ? forwardKwh(*m, c + 1) : reverseKwh(*m, c + 1))
                : std::nullopt;
            const std::optional<double> shown[3]
                = { dailyAt(daily.today, at), dailyAt(daily.yesterday, at), total };
            const char* const lineKeys[3] = { "今日", "昨日", "总" };
            for (int i = 0; i < 3; ++i)
                ch.energy[e][i]->setText(tr_(lineKeys[i]) + QStringLiteral(": ") + energyText(shown[i]));
        }
    }
}

bool MultiChannelDCCollectMeasurementCards::channelExceeded(int channel) const
{
    return m_channels[channel].exceeded;
}

QStringList MultiChannelDCCollectMeasurementCards::energyTexts(int channel, Energy e) const
{
    QStringList out;
    for (const QLabel* l : m_channels[channel].energy[e])
        out << l->text().section(QStringLiteral(": "), 1);
    return out;
}
