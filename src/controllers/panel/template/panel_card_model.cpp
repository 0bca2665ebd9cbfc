/*
 * Turns raw values and limits into the texts a panel card shows. A PanelCardFormat maps a number
 * to its text and unit; text() applies it to the value and, through limitText(), to both limits.
 * The cell builders then add label and badge.
 */
#include "controllers/panel/template/panel_card_model.h"

#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

namespace PanelCardModel
{

QString desktopLimitOff()
{
    return QStringLiteral("关闭");
}

// The phone's word follows the translations, while the desktop's is fixed text.
QString limitOff(PanelPlatform platform)
{
    return platform == PanelPlatform::Mobile ? tr_("disabled") : desktopLimitOff();
}

PanelCardFormat fixedUnit(const QString& unit, std::function<QString(double)> number)
{
    if (!number)
        number = [](double v) { return formatDcValue(v); };
    // Unit and formatter are captured by value, because the returned function outlives this call.
    return [unit, number](double v) { return PanelCardNumber { number(v), unit }; };
}

QString limitText(const std::optional<double>& limit, const PanelCardFormat& format, const QString& off)
{
    if (!limit)
        return off;
    const PanelCardNumber n = format(*limit);
    // The space appears only with a unit: 12.5 and "A" give "12.5 A", without a unit just "12.5".
    return n.unit.isEmpty() ? n.number : n.number + QLatin1Char(' ') + n.unit;
}

PanelCardText text(const std::optional<double>& value, const PanelLimitState& limits,
    const PanelCardFormat& format, const QString& emptyUnit, const QString& off)
{
    PanelCardText t;
    if (value) {
        const PanelCardNumber n = format(*value);
        t.value = n.number;
        t.unit = n.unit;
    } else {
        t.value = QStringLiteral("--");
        t.unit = emptyUnit;
    }
    // Limits are formatted even when the value is missing, each by its own call, so their units
    // may differ from the value's if the format chooses by size.
    t.upper = limitText(limits.upper, format, off);
    t.lower = limitText(limits.lower, format, off);
    t.over = limits.over;
    t.under = limits.under;
    return t;
}

PanelCardCell valueCell(const QString& label, const PanelCardText& text, const QString& badge)
{
    PanelCardCell c;
    c.label = label;
    c.text = text;
    c.badge = badge;
    return c;
}

PanelCardCell emptyCell(const QString& label, const QString& text)
{
    PanelCardCell c;
    c.kind = PanelCardCell::Kind::Empty;
    c.label = label;
    c.emptyText = text;
    return c;
}

}
