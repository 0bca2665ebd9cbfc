// The QR libraries stay out of the process until a QR code is first drawn or
// read; then their modules load and answer for them.
#include "platform/module_loader.h"
#include "support/program_copy.h"
#include "utils/qr_code_matrix.h"
#include "utils/qr_module.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace qr_module_load_test
{

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Alone in its program: nothing before it draws or reads a QR code. (The
// test programs' service stand-in links qrencode itself; the application
// does not, see the executable's own libraries.)
TEST(QrModules, EachLoadsWhenAQrCodeIsFirstDrawnOrRead)
{
    ASSERT_FALSE(QrModules::encoderLoaded());
    ASSERT_FALSE(QrModules::decoderLoaded());
    EXPECT_FALSE(mapped("libcorvane_qr_encoder.so"));
    EXPECT_FALSE(mapped("libcorvane_qr_decoder.so"));
    EXPECT_FALSE(mapped("libZXing.so"));

    const QString text = QStringLiteral("D4A0000001,share");
    const std::optional<QrCodeMatrix> m = QrCodeMatrix::encode(text);
    ASSERT_TRUE(m.has_value()) << QrModules::lastError().toStdString();
    EXPECT_TRUE(QrModules::encoderLoaded());
    EXPECT_TRUE(mapped("libcorvane_qr_encoder.so"));
    // Drawing one does not bring the reader in.
    EXPECT_FALSE(mapped("libZXing.so"));

    const int scale = 4, quiet = 4, side = (m->size + 2 * quiet) * scale;
    std::vector<unsigned char> grey(std::size_t(side) * side, 255);
    for (int y = 0; y < m->size; ++y)
        for (int x = 0; x < m->size; ++x)
            if (m->isDark(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        grey[std::size_t((y + quiet) * scale + dy) * side + (x + quiet) * scale + dx] = 0;
    EXPECT_EQ(QrCodeDecoder::decodeGrey(grey.data(), side, side, side), text)
        << QrModules::lastError().toStdString();
    EXPECT_TRUE(QrModules::decoderLoaded());
    EXPECT_TRUE(mapped("libcorvane_qr_decoder.so"));
    EXPECT_TRUE(mapped("libZXing.so"));
}

const char* const kCut = "CORVANE_QR_MODULES_CUT";

// Both modules cut short, as an install or an update written in part leaves
// them: neither is loaded, each says why, and the program does not fault
// inside the dynamic loader. Run in a copy of this program with only the cut
// files beside it.
TEST(QrModules, CutShortModulesAreUnavailableAndNothingFails)
{
    const QString encoder = QStringLiteral("libcorvane_qr_encoder.so");
    const QString decoder = QStringLiteral("libcorvane_qr_decoder.so");
    if (qEnvironmentVariableIsSet(kCut)) {
        EXPECT_FALSE(QrCodeMatrix::encode(QStringLiteral("D4A0000001,share")).has_value());
        EXPECT_FALSE(QrModules::encoderLoaded());
        EXPECT_EQ(QrModules::lastError(), encoder + QStringLiteral(" is incomplete or damaged"));
        const std::vector<unsigned char> grey(64 * 64, 255);
        EXPECT_FALSE(QrCodeDecoder::isAvailable());
        EXPECT_FALSE(QrCodeDecoder::decodeGrey(grey.data(), 64, 64, 64).has_value());
        EXPECT_EQ(QrModules::lastError(), decoder + QStringLiteral(" is incomplete or damaged"));
        EXPECT_FALSE(mapped("libZXing.so"));
        return;
    }
    const QByteArray encoderBytes = testsupport::firstFileNamed(encoder, ModuleLoader::searchFolders());
    const QByteArray decoderBytes = testsupport::firstFileNamed(decoder, ModuleLoader::searchFolders());
    ASSERT_GT(encoderBytes.size(), 8192);
    ASSERT_GT(decoderBytes.size(), 8192);
    for (const qsizetype cut : { qsizetype(4096), qsizetype(-1) }) {
        SCOPED_TRACE(cut);
        auto cutShort
            = [cut](const QByteArray& whole) { return whole.left(cut > 0 ? cut : whole.size() + cut); };
        const testsupport::CopyRun run = testsupport::runCopyOfThisProgram(
            QStringLiteral("QrModules.CutShortModulesAreUnavailableAndNothingFails"),
            { { encoder, cutShort(encoderBytes) }, { decoder, cutShort(decoderBytes) } },
            { { kCut, QStringLiteral("1") } });
        EXPECT_TRUE(run.passed) << run.output.toStdString();
    }
}

}
