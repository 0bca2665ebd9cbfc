/*
 * Builds a sign body as ordered JSON, so its members keep insertion order: device id, the family's
 * fields in list order, then the note.
 */
#include "controllers/panel/template/panel_sign.h"

#include "models/measurement_model.h"

nlohmann::ordered_json PanelCoreFamily::signBody(
    const QString& deviceId, const MeasurementModel& reading, const QString& note) const
{
    nlohmann::ordered_json body;
    body["device_id"] = (signIdFromReading ? reading.deviceId : deviceId).toStdString();
    for (const PanelSignField& f : signFields)
        body[f.key] = f.value(reading);
    body["sign"] = note.toStdString();
    return body;
}
