/*
 * Saves a panel's export in two stages: a frame made synchronously from the panel, then a
 * coroutine that maps the frame's outcome to a result and writes the file when the frame is Ready.
 * The panel is used in the first stage alone, and failures come back as values in the result.
 */
#include "controllers/panel/template/panel_export_flow.h"

#include "controllers/panel/template/panel_export_frame.h"
#include "translations/app_translations.h"

namespace PanelExportFlow
{

namespace
{

// Both parameters are taken by value because a coroutine outlives its caller's locals; references
// could dangle across the await.
QCoro::Task<PanelExportResult> write(PanelExportFrame frame, FileService files)
{
    PanelExportResult result;
    result.deviceId = frame.deviceId;
    switch (frame.outcome) {
    case PanelExportFrame::Outcome::NoDevice:
        // The result's default outcome is already NoDevice.
        co_return result;
    case PanelExportFrame::Outcome::NoData:
        result.outcome = PanelExportResult::Outcome::NoData;
        co_return result;
    case PanelExportFrame::Outcome::Failed:
        result.outcome = PanelExportResult::Outcome::Failed;
        result.error = frame.error;
        co_return result;
    case PanelExportFrame::Outcome::Ready:
        break;
    }
    const std::optional<QFileInfo> file
        = co_await files.saveDeviceCsvFile(frame.deviceId, frame.fileName, frame.text);
    if (!file) {
        result.outcome = PanelExportResult::Outcome::SaveFailed;
        result.error = tr_(frame.saveFailedKey);
        co_return result;
    }
    result.outcome = PanelExportResult::Outcome::Saved;
    result.file = *file;
    co_return result;
}

}

QCoro::Task<PanelExportResult> save(const MeasuringPanelBase& core, const QDateTime& now, FileService files)
{
    return write(PanelExportFrame::of(core, now), std::move(files));
}

}
