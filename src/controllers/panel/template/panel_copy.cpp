/*
 * Builds the clipboard line of a tapped row as a list of parts joined by commas at the end. The
 * time comes first and the note last, with the device before or after the values. Each field is
 * written, replaced by its missing text or left out.
 */
#include "controllers/panel/template/panel_core_family.h"

#include "models/device_model.h"
#include "models/measurement_model.h"
#include "translations/app_translations.h"

#include <QDateTime>

QString PanelCoreFamily::copyText(const MarkedMeasurement& entry, const DeviceModel* device,
    const DeviceSettings& settings, const QStringList& columnKeys, PanelPlatform platform) const
{
    const PanelCopyLine& c = copyLine;
    if (c.fields.isEmpty())
        return {};
    const QString name = device ? device->deviceName : QString();
    const QString& id = entry.measurement->deviceId;
    QStringList parts { entry.measurement->timestamp.toString(c.timeFormat) };
    if (!c.deviceLast)
        parts << name + QLatin1Char('[') + id + QLatin1Char(']');
    const bool labelled = platform == PanelPlatform::Mobile && mobile.copyLabelled;
    for (const PanelCopyField& f : c.fields) {
        if ((f.shown && !f.shown(settings))
            || (!f.listColumn.isEmpty() && !columnKeys.contains(f.listColumn)))
            continue;
        const bool has = !f.has || f.has(entry);
        // A lacking value keeps its place only in a labelled line that has a text for it ("--Hz");
        // otherwise the field is dropped.
        if (!has && !(labelled && !f.missingText.isEmpty()))
            continue;
        const QString label
            = labelled && !f.labelKey.isEmpty() ? tr_(f.labelKey) + QLatin1Char(':') : QString();
        // Evaluated before `has` is looked at below, so the text function also runs for an entry
        // whose missing text is then written.
        const QString value
            = platform == PanelPlatform::Mobile && f.mobileText ? f.mobileText(entry) : f.text(entry);
        parts << label + (has ? value : f.missingText);
    }
    if (c.deviceLast)
        parts << tr_("device_id") + QLatin1Char(':') + id << tr_("device_name") + QLatin1Char(':') + name;
    const QString platformKey = platform == PanelPlatform::Mobile ? mobile.copyNoteKey : QString();
    // The platform's key wins over the family's.
    const QString noteKey = platformKey.isEmpty() ? c.noteKey : platformKey;
    const QString label = noteKey.isEmpty() ? QStringLiteral("备注") : tr_(noteKey);
    parts << label + QLatin1Char(':') + entry.note.value_or(QString());
    return parts.join(QLatin1Char(','));
}
