#pragma once

#include "platform/result.h"
#include "utils/qr_code_settings.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class DeviceController;
class QrCodePrompts;

// What a scanned QR code means: the add-device code of a device label
// ("TARNADD:<device id>:<label date>:<base64 of the encrypted verification
// code>") or a share code ("<device id>,<share token>"), and the message shown
// for a refused share. Static functions only, no state.
//
// Logging rule: the device id and the label date may be written to the debug
// console; the encrypted field, the decrypted verification code and a share
// token never are.
class QRCodeHandler
{
public:
    struct AddDeviceCode {
        QString deviceId;
        QString labelDate;
        QString encryptedCode; // base64
    };

    // Why decryptVerificationCode failed: the label date is too short to give a
    // key (a malformed code), or the encrypted field does not decrypt.
    enum DecryptError { MalformedLabelDate = 1, Undecryptable = 2 };

    // Carries out a scanned code: binds the device of an add-device code or
    // accepts a share, after the user confirmed in a dialog of the context,
    // then reloads the registry and gives the device a home card. True when a
    // device was bound or a share accepted; every other path ends with a toast
    // (none for a cancelled dialog) and false, never with an error. The
    // context and the registry may go away during the waits: a context gone
    // counts as cancelled, a registry gone skips the reload and the card.
    static QCoro::Task<bool> handleQRCode(QrCodePrompts* context, QString text, DeviceController* registry);

    static bool isAddDeviceQRCode(const QString& text);
    // The four parts of an add-device code; none when it has not exactly four.
    static std::optional<AddDeviceCode> parseAddDeviceCode(const QString& text);
    static bool isShareToken(const QString& text);
    // The text before the first comma; empty when there is no comma.
    static QString extractDeviceId(const QString& text);

    // The translated message of a refused share: the code's own text for 5000,
    // 5009 and 5020 to 5028, else the service's reason, else the default text.
    static QString getShareAcceptErrorMessage(std::optional<int> code, const std::optional<QString>& reason);

    // The AES-CBC key of a label: the device id's UTF-8 bytes and the label
    // date slice of the settings. Failure (MalformedLabelDate) when the date is short.
    static Result<QByteArray> labelKey(const QString& deviceId, const QString& labelDate,
        const QrCodeSettings& settings = QrCodeSettings::current());
    // The verification code held by an add-device code. Result::code() tells
    // the DecryptError. Malformed UTF-8 becomes U+FFFD.
    static Result<QString> decryptVerificationCode(
        const AddDeviceCode& code, const QrCodeSettings& settings = QrCodeSettings::current());
    // The add-device text for a label (the label printer's side; tests and the demo use it).
    static Result<QString> makeAddDeviceQRCode(const QString& deviceId, const QString& labelDate,
        const QString& verificationCode, const QrCodeSettings& settings = QrCodeSettings::current());

private:
    static QCoro::Task<bool> _handleAddDeviceQRCode(
        QrCodePrompts* context, QString text, DeviceController* registry);
    static QCoro::Task<bool> _bindDevice(
        QrCodePrompts* context, QString deviceId, QString verificationCode, DeviceController* registry);
    static QCoro::Task<bool> _acceptDeviceShare(
        QrCodePrompts* context, QString shareText, DeviceController* registry);
};
