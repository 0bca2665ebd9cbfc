/*
 * Gives a quantity its series, either its own group or one series wrapped around its single value
 * function, and builds a series' translated label.
 */
#include "controllers/panel/panel_core_family.h"

#include "translations/app_translations.h"

QList<PanelSeries> PanelQuantity::series() const
{
    if (!group.isEmpty())
        return group;
    // The lambda holds its own copy, so the series can outlive this quantity.
    const auto single = value;
    return { PanelSeries { key, argb, [single](const MeasurementModel& m) -> std::optional<double> {
                              if (!single)
                                  return std::nullopt;
                              return single(m);
                          } } };
}

QString PanelSeries::label() const
{
    return tr_(key) + keySuffix;
}
