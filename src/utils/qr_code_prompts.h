#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

// What the QR code handler asks of the view that scanned a code: the two
// confirmation dialogs and the modal progress indicator shown while the
// service answers. The widgets implement it with real modal dialogs that a
// click beside them does not close; tests script it.
//
// A QObject so that the handler notices when the view went away during a
// wait (it then counts as cancelled and nothing more is shown).
class QrCodePrompts : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~QrCodePrompts() override = default;

    // "Add Device" with the device id; true when the user confirmed.
    virtual QCoro::Task<bool> confirmAddDevice(QString deviceId) = 0;
    // "Share QR code detected" with the device id (none shown when empty);
    // true when the user chose to accept.
    virtual QCoro::Task<bool> confirmShare(QString deviceId) = 0;
    // A centred circular progress ring that blocks input until closed.
    virtual void showProgress() = 0;
    virtual void closeProgress() = 0;
};
