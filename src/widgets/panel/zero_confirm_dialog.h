#pragma once

#include "platform/broadcast.h"

#include <QDialog>

class QPushButton;
class QTimer;

// The zero and reset-zero dialog: sends the family's zero or reset command,
// waits for its acknowledgement (5 s) and closes with a success toast. While
// a command is outstanding every button is disabled; after a time-out the
// listener of the last command stays, so a late acknowledgement still closes.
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
    void send(int command, const QString& replyType, const QString& successKey);
    void refresh();

    QString m_deviceId;
    Commands m_commands;
    bool m_busy = false;
    Subscription m_reply;
    QTimer* m_timeout;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QPushButton* m_reset;
};
