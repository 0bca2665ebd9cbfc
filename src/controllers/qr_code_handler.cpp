/*
 * Sorts scanned text into two kinds by shape alone and converts the add-device kind in both
 * directions. Parsing splits the text at colons, labelKey derives a key from two of the parts, and
 * decryptVerificationCode uses that key on the third; makeAddDeviceQRCode runs the same steps
 * backwards. Both directions must be given the same settings, since the key slice and the IV come
 * from there. Failures travel as Result values with a DecryptError code, so callers can tell a bad
 * label date from a bad field.
 */
#include "controllers/qr_code_handler.h"

#include "translations/app_translations.h"
#include "utils/aes_cbc.h"

#include <QDebug>

namespace
{

const QString kAddPrefix = QStringLiteral("TARNADD:");

bool isTokenChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_'
        || u == u'-';
}

}

QrCodeSettings QrCodeSettings::current()
{
    QrCodeSettings s;
    const QByteArray iv = qgetenv("CORVANE_QR_IV");
    // An unset or empty variable leaves the iv the settings were built with.
    if (!iv.isEmpty())
        s.iv = iv;
    return s;
}

bool QRCodeHandler::isAddDeviceQRCode(const QString& text)
{
    if (!text.startsWith(kAddPrefix))
        return false;
    // Exactly three colons are needed: "TARNADD:a:b" gives three parts and is rejected, as is a
    // text with a fifth part. Empty parts still count here.
    const QStringList parts = text.split(QLatin1Char(':'));
    return parts.size() == 4 && parts[0] == QLatin1String("TARNADD");
}

std::optional<QRCodeHandler::AddDeviceCode> QRCodeHandler::parseAddDeviceCode(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return std::nullopt;
    return AddDeviceCode { parts[1], parts[2], parts[3] };
}

bool QRCodeHandler::isShareToken(const QString& text)
{
    // Keeps a label text from being taken for a share, even when it contains a comma.
    if (text.startsWith(kAddPrefix))
        return false;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QString deviceId = text.left(comma);
    if (deviceId.isEmpty() || deviceId.size() > 20)
        return false;
    const QString token = text.mid(comma + 1);
    // The token is everything after the first comma, so a second comma lands in it and fails the
    // character check below.
    if (token.size() < 80 || token.size() > 100)
        return false;
    for (QChar c : token)
        if (!isTokenChar(c))
            return false;
    qDebug().noquote() << QStringLiteral("识别为分享二维码，设备ID: ") + deviceId;
    return true;
}

QString QRCodeHandler::extractDeviceId(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : text.left(comma);
}

QString QRCodeHandler::getShareAcceptErrorMessage(
    std::optional<int> code, const std::optional<QString>& reason)
{
    // Code 5021 gives the key "share_accept_error_5021"; 5010 lies outside the list and falls
    // through to the reason.
    if (code && (*code == 5000 || *code == 5009 || (*code >= 5020 && *code <= 5028)))
        return tr_(QStringLiteral("share_accept_error_%1").arg(*code));
    // An empty reason says nothing: the default text is shown instead.
    if (reason && !reason->isEmpty())
        return *reason;
    return tr_(QStringLiteral("share_accept_error_default"));
}

Result<QByteArray> QRCodeHandler::labelKey(
    const QString& deviceId, const QString& labelDate, const QrCodeSettings& settings)
{
    // With an offset of 2 and a length of 6, a date needs at least 8 characters; without this
    // check mid() would quietly return a shorter slice and so another key.
    const int end = settings.labelDateKeyOffset + settings.labelDateKeyLength;
    if (labelDate.size() < end)
        return Result<QByteArray>::failure(
            QStringLiteral("label date \"%1\" is shorter than %2 characters").arg(labelDate).arg(end),
            MalformedLabelDate);
    return Result<QByteArray>::success(
        deviceId.toUtf8() + labelDate.mid(settings.labelDateKeyOffset, settings.labelDateKeyLength).toUtf8());
}

Result<QString> QRCodeHandler::decryptVerificationCode(
    const AddDeviceCode& code, const QrCodeSettings& settings)
{
    const auto key = labelKey(code.deviceId, code.labelDate, settings);
    if (!key)
        return Result<QString>::failure(key.error(), MalformedLabelDate);
    const auto decoded = QByteArray::fromBase64Encoding(
        code.encryptedCode.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty field decodes without error to no bytes, so it has to be tested separately.
    if (!decoded || code.encryptedCode.isEmpty())
        return Result<QString>::failure(QStringLiteral("the encrypted field is not base64"), Undecryptable);
    const auto plain = AesCbc::decrypt(key.value(), settings.iv, *decoded);
    if (!plain)
        return Result<QString>::failure(plain.error(), Undecryptable);
    return Result<QString>::success(QString::fromUtf8(plain.value()));
}

Result<QString> QRCodeHandler::makeAddDeviceQRCode(const QString& deviceId, const QString& labelDate,
    const QString& verificationCode, const QrCodeSettings& settings)
{
    const auto key = labelKey(deviceId, labelDate, settings);
    if (!key)
        return Result<QString>::failure(key.error(), MalformedLabelDate);
    const auto cipher = AesCbc::encrypt(key.value(), settings.iv, verificationCode.toUtf8());
    if (!cipher)
        return Result<QString>::failure(cipher.error(), Undecryptable);
    // Base64 has no colon in its alphabet, so the text splits back into four parts as long as the
    // id and the date contain none.
    return Result<QString>::success(kAddPrefix + deviceId + QLatin1Char(':') + labelDate + QLatin1Char(':')
        + QString::fromLatin1(cipher.value().toBase64()));
}
