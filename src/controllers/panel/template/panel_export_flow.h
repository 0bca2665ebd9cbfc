#pragma once

#include "services/file_service.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <QCoro/QCoroTask>

class MeasuringPanelBase;

// A live panel's "save to file" without a widget: the export frame
// (PanelExportFrame), then the file written into the device's folder. The
// outcome is a value; a view turns it into its toast or its dialog:
//
//   outcome     when                                  the view shows
//   NoDevice    the panel has no device               nothing
//   NoData      no row to save                        info "no_data_to_save"
//   Failed      a column could not be written         error `error` (key: reason)
//   SaveFailed  the file could not be written         error `error` ("save_failed")
//   Saved       the file is in the device's folder    where it went (`file`)
struct PanelExportResult {
    enum class Outcome { NoDevice, NoData, Failed, SaveFailed, Saved };
    Outcome outcome = Outcome::NoDevice;
    QString deviceId;
    QFileInfo file; // Saved
    QString error; // the error toast of Failed and SaveFailed

    bool operator==(const PanelExportResult&) const = default;
};

namespace PanelExportFlow
{

// The frame is made at once from the panel's buffer and settings at `now`
// (the file's name); only the write is awaited, so the panel may close
// meanwhile.
QCoro::Task<PanelExportResult> save(
    const MeasuringPanelBase& core, const QDateTime& now, FileService files = FileService());

}
