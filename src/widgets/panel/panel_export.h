#pragma once

#include "widgets/panel/marked_measurement.h"

#include <QDialog>
#include <QFileInfo>
#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

struct PanelFamily;
class DeviceModel;
class MeasuringPanelBase;
class QWidget;

// CSV export of a live panel and the ways to the saved files.
namespace PanelExport
{

// The file text: a byte-order mark, the translated header and one line per
// entry (oldest first), every line ending in a line feed.
QString buildCsv(
    const PanelFamily& family, const std::vector<MarkedMeasurement>& entries, const DeviceModel& device);

// The entries to save: the marked ones when the settings list only marked
// entries, else the whole buffer.
std::vector<MarkedMeasurement> entriesToSave(const MeasuringPanelBase& core);

// "save_to_file": writes the file into the device's folder and shows where it
// went (or the toasts of the failure). Completes when the file is written.
QCoro::Task<void> saveToFile(QWidget* parent, MeasuringPanelBase& core);
// "open_local_file": opens the device's folder in the file manager.
QCoro::Task<void> openDeviceFolder(QString deviceId);

}

// The dialog after a successful save: folder, name and size of the file and a
// button that opens the device's folder.
class SaveSuccessDialog : public QDialog
{
    Q_OBJECT
public:
    SaveSuccessDialog(const QFileInfo& file, QString deviceId, QWidget* parent = nullptr);
    QString directoryText() const { return m_directory; }

private:
    QString m_deviceId;
    QString m_directory;
};
