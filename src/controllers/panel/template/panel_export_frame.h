#pragma once

#include "controllers/panel/template/marked_measurement.h"

#include <QDateTime>
#include <QString>

#include <vector>

class MeasuringPanelBase;

// What a live panel's export writes, decided without a widget: the rows (the
// marked entries while the settings list only marked ones, else the whole
// buffer, oldest first), the CSV text of the family's columns and the file's
// name in the device's folder ("<id>_yyyyMMdd_HHmmss.csv" at `now`). A view
// saves `text` under `fileName` when the frame is Ready and shows the
// outcome's toast otherwise.
//
//   outcome    when                                    toast
//   NoDevice   the panel has no device                 none
//   NoData     no row to save                          "no_data_to_save"
//   Failed     a column could not be written           error (the family's key: reason)
//   Ready      rows, text and name made                (after the save)
struct PanelExportFrame {
    enum class Outcome { NoDevice, NoData, Failed, Ready };
    Outcome outcome = Outcome::NoDevice;
    QString deviceId;
    std::vector<MarkedMeasurement> rows;
    QString fileName;
    QString text;
    // The error toast of Failed.
    QString error;
    // The error toast of a file the service could not write.
    QString saveFailedKey = QStringLiteral("save_failed");

    static PanelExportFrame of(const MeasuringPanelBase& core, const QDateTime& now);
};
