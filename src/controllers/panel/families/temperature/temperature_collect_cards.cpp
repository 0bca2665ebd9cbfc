#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

namespace TemperatureCollect
{

namespace
{

// One card of the newest reading: its quantity, its value in range (none
// off the range or without a reading) and its texts.
struct Card {
    QString key;
    std::optional<double> value;
    PanelCardText text;
};

bool isTwoChannel(const MeasuringPanelBase& core)
{
    return core.family().owns(QStringLiteral("E5"));
}

QList<Card> cards(const MeasuringPanelBase& core, PanelPlatform platform)
{
    const bool e5 = isTwoChannel(core);
    const DeviceFamily& family = e5 ? twoChannelCatalogue() : tempHumidityCatalogue();
    const QStringList keys = e5
        ? QStringList { QStringLiteral("temperature_1"), QStringLiteral("temperature_2") }
        : QStringList { QStringLiteral("temperature"), QStringLiteral("humidity") };
    const MeasurementPtr reading = core.currentReading();
    // Limit channels pair by the card's label in the current language or
    // its fixed Chinese name; of several the last one counts.
    const QList<PanelLimitState> limits = PanelLimits::evaluate(
        family, keys, core.device() ? core.device()->exceedLimitV2 : std::nullopt, reading.get(), false);
    const bool ofFamily = reading && family.acceptsRecord && family.acceptsRecord(*reading);
    const QString off = e5 && platform == PanelPlatform::Desktop
        ? PanelCardModel::desktopLimitOff()
        : PanelCardModel::limitOff(PanelPlatform::Mobile);
    QList<Card> out;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const FamilyQuantity* q = family.quantity(keys[i]);
        const std::optional<double> shown = ofFamily && q ? q->display(*reading) : std::nullopt;
        Card c;
        c.key = keys[i];
        if (shown && q->isValid(*shown))
            c.value = shown;
        const QString unit = e5 || i == 0 ? tr_("unit_c") : tr_("unit_percent");
        c.text = PanelCardModel::text(c.value, limits[i],
            PanelCardModel::fixedUnit(unit, [](double v) { return oneDecimal(v); }), unit, off);
        // The phone's limit lines read the bare number: the unit stands once,
        // beside the value above them.
        if (platform == PanelPlatform::Mobile) {
            if (limits[i].upper)
                c.text.upper = oneDecimal(*limits[i].upper);
            if (limits[i].lower)
                c.text.lower = oneDecimal(*limits[i].lower);
        }
        out.append(c);
    }
    return out;
}

}

QList<PanelCardText> cardTexts(const MeasuringPanelBase& core, PanelPlatform platform)
{
    QList<PanelCardText> out;
    for (const Card& c : cards(core, platform))
        out.append(c.text);
    return out;
}

PanelCardArea mobileCards(const MeasuringPanelBase& core)
{
    QList<PanelCardCell> row;
    const QList<Card> all = cards(core, PanelPlatform::Mobile);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Card& c = all[i];
        const QString label = tr_(c.key);
        PanelCardCell cell = c.value ? PanelCardModel::valueCell(label, c.text, QString::number(i + 1))
                                     : PanelCardModel::emptyCell(label, tr_("disconnected"));
        row.append(cell);
    }
    PanelCardArea area;
    area.rows.append(row);
    return area;
}

}
