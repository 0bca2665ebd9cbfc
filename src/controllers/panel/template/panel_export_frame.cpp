/*
 * Gathers in one pass what an export needs from the panel, returning early with the outcome
 * reached so far. The order matters: device first, then rows, text and file name, so a NoData
 * frame already carries the device id and a Failed one its rows.
 */
#include "controllers/panel/template/panel_export_frame.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "services/file_service.h"
#include "translations/app_translations.h"

#include <exception>

PanelExportFrame PanelExportFrame::of(const MeasuringPanelBase& core, const QDateTime& now)
{
    PanelExportFrame frame;
    if (!core.device())
        return frame;
    const DeviceModel& device = *core.device();
    frame.deviceId = device.deviceId;
    // A platform key, when set, replaces both error texts: the one for a failed build and the one
    // for a failed save. Without it a failed build uses the family's key and a failed save keeps
    // "save_failed".
    const QString& platformKey = core.rules().exportFailKey;
    if (!platformKey.isEmpty())
        frame.saveFailedKey = platformKey;
    frame.rows = PanelCsv::entriesToSave(core);
    if (frame.rows.empty()) {
        frame.outcome = Outcome::NoData;
        return frame;
    }
    try {
        frame.text = PanelCsv::build(core.family(), frame.rows, device, core.platform());
    } catch (const std::exception& e) {
        frame.outcome = Outcome::Failed;
        frame.error = tr_(platformKey.isEmpty() ? core.family().exportFailKey : platformKey);
        if (core.rules().exportFailReason)
            frame.error += QStringLiteral(": ") + QString::fromUtf8(e.what());
        return frame;
    }
    frame.fileName = FileService::csvFileName(device.deviceId, now);
    frame.outcome = Outcome::Ready;
    return frame;
}
