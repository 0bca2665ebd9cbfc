/*
 * Paints a QR code widget into a grey image and decodes it again, so a code passes only if a
 * scanner gets the same text back. One view goes through two sizes, a second text and no text.
 */
#include "utils/qr_code_matrix.h"
#include "widgets/qr_code_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace qr_code_view_test
{

namespace
{

std::optional<QString> scan(QWidget& w)
{
    const QImage grey = w.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // QImage pads its rows to four bytes: 131 grey pixels take 132, so the decoder needs the
    // stride too.
    return QrCodeDecoder::decodeGrey(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

TEST(QrCodeView, PaintsACodeThatAScannerReadsBack)
{
    if (!QrCodeDecoder::isAvailable())
        GTEST_SKIP() << "built without ZXing";
    const QString share = "D4A0000001," + QString(88, 'x');
    QrCodeView view(share);
    for (QSize size : { QSize(200, 200), QSize(131, 240) }) {
        view.resize(size);
        EXPECT_EQ(scan(view), share) << size.width() << "x" << size.height();
    }
    view.setText(QString::fromUtf8("TARNADD:D4A0000001:2024-01-31:dSh2a5zIkx/v893qNjO5rQ=="));
    EXPECT_EQ(scan(view), QString::fromUtf8("TARNADD:D4A0000001:2024-01-31:dSh2a5zIkx/v893qNjO5rQ=="));
    view.setText(QString());
    EXPECT_FALSE(view.hasCode());
    EXPECT_FALSE(scan(view).has_value());
}

}

} // namespace qr_code_view_test
