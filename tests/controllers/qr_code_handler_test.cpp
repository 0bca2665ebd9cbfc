/*
 * Checks the text formats behind two kinds of QR code, the add-device label and the share token,
 * and also the drawing and reading of the code image. A label goes through three steps:
 * isAddDeviceQRCode judges its shape, parseAddDeviceCode splits it, and decryptVerificationCode
 * derives a key from the parts and reports a bad date or cipher text. Share tokens are judged by
 * shape, and refusal codes are mapped to messages. The locale in AppTranslations is shared between
 * tests, so the test that sets it also resets it.
 */
#include "controllers/qr_code_handler.h"
#include "translations/app_translations.h"
#include "utils/aes_cbc.h"
#include "utils/qr_code_matrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace qr_code_handler_test
{

namespace
{

// Made with `openssl enc -aes-128-cbc` from key "D4A0000001-01-31" and the default IV.
const QString kLabel123456 = "TARNADD:D4A0000001:2024-01-31:dSh2a5zIkx/v893qNjO5rQ==";
const QString kLabelChinese = "TARNADD:D4A0000001:2024-01-31:ixWgU8v9ICJvRRSE/0Av/w==";

QString token(int length, QChar fill = 'a')
{
    return QString(length, fill);
}

// Recognition needs the exact prefix and exactly four colon-separated parts, and does not look at
// what the other parts hold.
TEST(QRCodeHandler, AddDeviceCodeRecognition)
{
    const std::pair<QString, bool> cases[] = {
        { kLabel123456, true }, { "TARNADD:D4A0000001:2024-01-31", false }, // three parts
        { "TARNADD:D4A0000001", false }, // two parts
        { "TARNADD:a:b:c:d", false }, // five parts
        { "tarnadd:D4A0000001:2024-01-31:xx", false }, // prefix is case-sensitive
        { "XTARNADD:D4A0000001:2024-01-31:xx", false },
        { "TARNADD:::", true }, // four (empty) parts: decided later
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QRCodeHandler::isAddDeviceQRCode(text), expected) << text.toStdString();
}

// The key is the device id plus "-01-31" from the label date, 10 + 6 = 16 bytes, the size AES-128
// needs. Since OpenSSL made the cipher texts, a changed key, IV or padding shows up here, where a
// round trip through the handler's own encryption could hide it.
TEST(QRCodeHandler, DecryptsLabelsMadeByOpenSsl)
{
    const auto code = QRCodeHandler::parseAddDeviceCode(kLabel123456);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->deviceId, QString("D4A0000001"));
    EXPECT_EQ(code->labelDate, QString("2024-01-31"));
    const auto plain = QRCodeHandler::decryptVerificationCode(*code);
    ASSERT_TRUE(plain.ok()) << plain.error().toStdString();
    EXPECT_EQ(plain.value(), QString("123456"));

    // The plain text is UTF-8: three characters of 3 bytes and two of 1 byte make 11 bytes, so
    // reading it byte by byte would give 11 characters instead of 5.
    const auto chinese
        = QRCodeHandler::decryptVerificationCode(*QRCodeHandler::parseAddDeviceCode(kLabelChinese));
    ASSERT_TRUE(chinese.ok());
    EXPECT_EQ(chinese.value(), QString::fromUtf8("验证码A9"));
}

// These texts all have four parts, so parsing succeeds and the refusal comes from
// decryptVerificationCode, with a code that tells a bad date from a bad cipher text.
TEST(QRCodeHandler, RefusedAddDeviceCodesTellWhy)
{
    struct Case {
        QString text;
        int error;
    };
    // The truncated text has 16 Base64 characters, which give 12 bytes and no whole 16-byte block.
    // The id of 11 characters plus 6 from the date makes the 17-byte key.
    const Case cases[] = {
        { "TARNADD:D4A0000001:2024-01:dSh2a5zIkx/v893qNjO5rQ==", QRCodeHandler::MalformedLabelDate },
        { "TARNADD:D4A0000001::dSh2a5zIkx/v893qNjO5rQ==", QRCodeHandler::MalformedLabelDate },
        { "TARNADD:D4A0000001:2024-01-31:not base64!", QRCodeHandler::Undecryptable },
        { "TARNADD:D4A0000001:2024-01-31:", QRCodeHandler::Undecryptable },
        { "TARNADD:D4A0000001:2024-01-31:dSh2a5zIkx/v893q", QRCodeHandler::Undecryptable }, // truncated
        { "TARNADD:D4A00000012:2024-01-31:dSh2a5zIkx/v893qNjO5rQ==",
            QRCodeHandler::Undecryptable }, // 17-byte key
        { "TARNADD:D4A0000001:2024-01-31:" + QString::fromLatin1(QByteArray(16, 'x').toBase64()),
            QRCodeHandler::Undecryptable }, // not a cipher text of this key: bad padding
    };
    for (const Case& c : cases) {
        const auto code = QRCodeHandler::parseAddDeviceCode(c.text);
        ASSERT_TRUE(code.has_value()) << c.text.toStdString();
        const auto plain = QRCodeHandler::decryptVerificationCode(*code);
        EXPECT_FALSE(plain.ok()) << c.text.toStdString();
        EXPECT_EQ(plain.code(), c.error) << c.text.toStdString();
    }
}

TEST(QRCodeHandler, IvAndKeySliceAreSettings)
{
    QrCodeSettings other;
    other.iv = "0123456789abcdef";
    const auto made = QRCodeHandler::makeAddDeviceQRCode("H1W0000002", "2025-12-16", "9876", other);
    ASSERT_TRUE(made.ok());
    const auto code = *QRCodeHandler::parseAddDeviceCode(made.value());
    EXPECT_EQ(QRCodeHandler::decryptVerificationCode(code, other).value(), QString("9876"));
    // In CBC a wrong IV garbles just the first block, and "9876" with its padding fits in that
    // block. The padding check will usually fail, but garbled bytes may pass it by chance, so
    // either an error or a different text is accepted.
    const auto withDefault = QRCodeHandler::decryptVerificationCode(code);
    EXPECT_TRUE(!withDefault.ok() || withDefault.value() != "9876");

    EXPECT_EQ(QRCodeHandler::labelKey("D4A0000001", "2024-01-31").value(), QByteArray("D4A0000001-01-31"));
    // Offset 0 and length 6 take "2024-0" from the date, where the default slice takes "-01-31".
    // Both give a 16-byte key with a 10-character id.
    QrCodeSettings slice;
    slice.labelDateKeyOffset = 0;
    slice.labelDateKeyLength = 6;
    EXPECT_EQ(
        QRCodeHandler::labelKey("D4A0000001", "2024-01-31", slice).value(), QByteArray("D4A00000012024-0"));
}

// The cases sit on the limits: a device id of 1 to 20 characters, one comma, then 80 to 100
// characters from ASCII letters, digits, "_" and "-". The "+" and "é" cases are 80 characters
// long, so the character alone decides them.
TEST(QRCodeHandler, ShareTokenRules)
{
    const std::pair<QString, bool> cases[] = {
        { "D4A0000001," + token(80), true },
        { "D4A0000001," + token(100, 'Z'), true },
        { "D4A0000001," + token(40, '_') + token(40, '-'), true },
        { "D4A0000001," + token(40, '7') + token(40, 'q'), true },
        { "D4A0000001," + token(79), false },
        { "D4A0000001," + token(101), false },
        { "D4A0000001," + token(79) + "+", false },
        { "D4A0000001," + token(40) + "," + token(40), false }, // second comma
        { "D4A0000001" + token(80), false }, // no comma
        { "," + token(80), false }, // empty device id
        { token(20, 'D') + "," + token(80), true },
        { token(21, 'D') + "," + token(80), false },
        { "TARNADD:x," + token(80), false },
        { "D4A0000001," + token(79) + QString::fromUtf8("é"), false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QRCodeHandler::isShareToken(text), expected) << text.toStdString();
    // Extraction takes what stands before the first comma without applying the token rules: this
    // text would fail isShareToken and still yields its id.
    EXPECT_EQ(QRCodeHandler::extractDeviceId("D4A0000001,abc,d"), QString("D4A0000001"));
    EXPECT_EQ(QRCodeHandler::extractDeviceId("no comma"), QString());
}

TEST(QRCodeHandler, ShareRefusalMessages)
{
    // For these codes the translated text wins even though the service sent a reason.
    for (int code : { 5000, 5009, 5020, 5021, 5022, 5023, 5024, 5025, 5026, 5027, 5028 }) {
        const QString key = QString("share_accept_error_%1").arg(code);
        EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(code, QString("service reason")), tr_(key))
            << code;
    }
    const QString fallback = tr_("share_accept_error_default");
    // 5010, 5019 and 5029 lie just outside the known codes. There the service's reason is shown,
    // and the default text when it is absent or empty.
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(5010, QString("设备不存在")),
        QString::fromUtf8("设备不存在"));
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(5019, std::nullopt), fallback);
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(5029, QString()), fallback);
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(std::nullopt, QString("why")), QString("why"));
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(std::nullopt, std::nullopt), fallback);
}

TEST(QRCodeHandler, EnglishShareRefusalTexts)
{
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(5025, std::nullopt),
        QString("Share expired, ask sender to share again"));
    EXPECT_EQ(QRCodeHandler::getShareAcceptErrorMessage(1, std::nullopt),
        QString("Failed to accept share, please retry later"));
    // EXPECT_EQ does not end the test when it fails, so this reset is still reached and the
    // English locale does not leak into later tests.
    AppTranslations::setLocale(std::nullopt);
}

TEST(QrCodeMatrix, EncodesAndDecodesThroughARenderedImage)
{
    const QString text = "D4A0000001," + token(90, 'k');
    const auto m = QrCodeMatrix::encode(text);
    ASSERT_TRUE(m.has_value());
    // 21 modules a side is the smallest standard QR symbol.
    ASSERT_GE(m->size, 21);
    if (!QrCodeDecoder::isAvailable())
        GTEST_SKIP() << "built without ZXing";
    // Each module becomes 4 x 4 pixels inside a light border 4 modules wide, the quiet zone
    // readers need to find the symbol. A 21-module symbol would give (21 + 8) * 4 = 116 pixels a
    // side.
    const int scale = 4, quiet = 4, side = (m->size + 2 * quiet) * scale;
    std::vector<unsigned char> grey(std::size_t(side) * side, 255);
    // Module (0, 0) starts at pixel (16, 16), past the border. Pixels start at 255, so just the
    // dark modules are painted.
    for (int y = 0; y < m->size; ++y)
        for (int x = 0; x < m->size; ++x)
            if (m->isDark(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        grey[std::size_t((y + quiet) * scale + dy) * side + (x + quiet) * scale + dx] = 0;
    EXPECT_EQ(QrCodeDecoder::decodeGrey(grey.data(), side, side, side), text);
    std::vector<unsigned char> blank(std::size_t(side) * side, 255);
    EXPECT_FALSE(QrCodeDecoder::decodeGrey(blank.data(), side, side, side).has_value());
}

}

} // namespace qr_code_handler_test
