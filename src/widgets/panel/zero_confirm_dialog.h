#pragma once

#include <QDialog>

class DeviceCommandRequest;
class QPushButton;

// The zero and reset-zero dialog: sends the family's zero or reset command,
// waits for its acknowledgement (5 s) and closes with a success toast. While
// a command is outstanding every button is disabled. A late acknowledgement
// of the last command sent still closes the dialog: zeroing takes effect on
// the device whether or not its answer came in time. A refused answer keeps
// the wait going; a frame that cannot leave gives the time-out toast at once.
class ZeroConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    struct Commands {
        int zero = 0;
        int reset = 0;
    };
    static Commands dcCommands() { return { 0x0A07, 0x0A0D }; }

    ZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent = nullptr);
    ~ZeroConfirmDialog() override;

    bool isBusy() const { return m_busy; }
    void onConfirmZero();
    void onResetZero();

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void send(int command, const QString& replyType, const char* successKey);
    void succeed();
    void refresh();

    QString m_deviceId;
    Commands m_commands;
    bool m_busy = false;
    DeviceCommandRequest* m_request;
    const char* m_successKey = "";
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QPushButton* m_reset;
};
