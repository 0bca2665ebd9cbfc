/*
 * Holds the family's small shared rules: how a quantity becomes a list of series, which columns
 * close each list, and how the desktop's rules are read from and written back to the family's own
 * fields. The mobile rules are stored whole and returned as they are.
 */
#include "controllers/panel/template/panel_core_family.h"

#include "models/device_model.h"
#include "translations/app_translations.h"

QList<PanelSeries> PanelQuantity::series() const
{
    if (!group.isEmpty())
        return group;
    // The lambda keeps its own copy of the function, so the series stays usable after the quantity
    // is gone.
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

QList<PanelListColumn> deviceListColumns()
{
    return {
        PanelListColumn { QStringLiteral("device_id"), 1.0,
            [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; } },
        PanelListColumn { QStringLiteral("device_name"), 1.0,
            [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); } },
        PanelListColumn { QStringLiteral("remarks"), 1.2,
            [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); } },
    };
}

bool isDeviceListColumn(const PanelListColumn& column)
{
    // These keys must match those made in deviceListColumns().
    return column.key == QLatin1String("device_id") || column.key == QLatin1String("device_name")
        || column.key == QLatin1String("remarks");
}

PanelPlatformRules PanelCoreFamily::rules(PanelPlatform platform) const
{
    if (platform == PanelPlatform::Mobile)
        return mobile;
    // Filled by position, so it depends on the member order of PanelPlatformRules.
    PanelPlatformRules desktop { buffer.overflow, buffer.max, buffer.keep,
        PanelRedrawPace { PanelRedrawPace::Kind::Throttle, redrawIntervalMs }, listRowLimit, listEmptyKey };
    desktop.listHeaderKept = listHeaderKept;
    return desktop;
}

void PanelCoreFamily::setDesktopRules(const PanelPlatformRules& desktop)
{
    // Set one by one, which leaves the buffer's resetKey alone. Rules without a field here are not
    // kept; rules() gives their defaults.
    buffer.overflow = desktop.overflow;
    buffer.max = desktop.bufferMax;
    buffer.keep = desktop.bufferKeep;
    redrawIntervalMs = desktop.redraw.ms;
    listRowLimit = desktop.listRowLimit;
    listEmptyKey = desktop.listEmptyKey;
    listHeaderKept = desktop.listHeaderKept;
}
