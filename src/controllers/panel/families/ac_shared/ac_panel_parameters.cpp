/*
 * Keeps the reported transformer ratio in the state of the open panel and derives the decimals of
 * energy texts from it. The handler writes the value, and turnsRatio and energyDecimals read it
 * back under the same key.
 */
#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"

#include <QDebug>

namespace AcPanelParameters
{

namespace
{
const QString kKey = QStringLiteral("turnsRatio");
}

// Looks at the stored type, not at convertibility, so the text "100", a bool and a missing value
// are all refused.
bool isInteger(const QVariant& value)
{
    const int id = value.typeId();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
        || id == QMetaType::ULongLong;
}

PanelParameterHandler turnsRatioHandler()
{
    return { kKey, [](const QVariantMap& message, MeasuringPanelBase& core) {
                const QVariant value = message.value(QStringLiteral("value"));
                if (!isInteger(value))
                    return false;
                core.familyState().insert(kKey, value.toInt());
                qDebug().noquote() << QStringLiteral("收到电流互感器变比: ") + QString::number(value.toInt());
                return true;
            } };
}

std::optional<int> turnsRatio(const MeasuringPanelBase& core)
{
    const QVariant v = core.familyState().value(kKey);
    // An absent entry means not reported yet, which stays distinct from a reported 0.
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

int energyDecimals(const MeasuringPanelBase& core)
{
    const std::optional<int> ratio = turnsRatio(core);
    // A ratio of 99 gives 1 decimal, 100 gives none.
    return ratio && *ratio >= 100 ? 0 : 1;
}

}
