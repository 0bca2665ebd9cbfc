#pragma once

#include <QDialog>
#include <QFileInfo>
#include <QString>

#include <QCoro/QCoroTask>

class DeviceModel;
class MeasuringPanelBase;
class QWidget;

// CSV export of a live panel and the ways to the saved files.
namespace PanelExport
{

// "save_to_file": writes the file into the device's folder and shows where it
// went (or the toasts of the failure). Completes when the file is written.
QCoro::Task<void> saveToFile(QWidget* parent, MeasuringPanelBase& core);
// "open_local_file": opens the device's folder in the file manager.
QCoro::Task<void> openDeviceFolder(QString deviceId);

}

// The dialog after a successful save: folder, name and size of the file and a
// button that opens the device's folder; brief, without the size and without
// the close icon beside the title (a tap outside still closes it).
// A save dialog's file box ("fileBox") in the sizes and shades a family
// fixes: 12 inside, corners of 8 in the text colour at 5 %, the labels and
// the size line 12 at 70 %, the folder and the name 13 (the name medium).
void styleSizedFileBox(QWidget* box);

class SaveSuccessDialog : public QDialog
{
    Q_OBJECT
public:
    // textTints: the sizes and shades a family fixes (its
    // textTintedSaveDialog): the title 18 bold, the storage line 14 medium,
    // the box of styleSizedFileBox, the open button 16, white on the accent.
    // contentWidth above 0: the content that wide inside the dialog's
    // margins; else the whole dialog 400 wide.
    SaveSuccessDialog(const QFileInfo& file, QString deviceId, QWidget* parent = nullptr, bool brief = false,
        bool textTints = false, int contentWidth = 0);
    QString directoryText() const { return m_directory; }
    // The open-folder button raised in the theme's accent, white on it.
    void setOpenInAccent();

private:
    void useTextTints();

    QString m_deviceId;
    QString m_directory;
};
