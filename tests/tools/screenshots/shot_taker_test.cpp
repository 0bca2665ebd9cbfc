// The screenshot taker's pictures as the X server shows them (the program
// runs on a private Xvfb): the page, and the toast when it is asked for.

#include "shot_taker.h"

#include "platform/toast_util.h"
#include "widgets/toast_layer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace shot_taker_test
{

namespace
{

// How many pixels of the picture have the colour (a toast is far larger than
// the few its anti-aliased text could give).
int pixelsOf(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 12)
                ++n;
        }
    return n;
}

}

TEST(ShotTakerTest, TheToastPictureShowsTheToastAndThePagePictureNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ToastLayer layer(new QWidget);
    layer.resize(375, 500);
    layer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layer));
    layer.setHasContext(true);
    ToastUtil::setSink(&layer);
    ShotTaker shots(&layer, &layer, QDir(dir.path()));
    const QColor green = ToastLayer::colorOf(ToastUtil::Kind::Success);

    ToastUtil::showSuccess(QStringLiteral("Saved"));
    ASSERT_TRUE(shots.takeWithToast(QStringLiteral("toast")));
    const QImage withToast(dir.filePath(QStringLiteral("toast.png")));
    ASSERT_FALSE(withToast.isNull());
    EXPECT_GT(pixelsOf(withToast, green), 1000);
    EXPECT_EQ(layer.currentToastText(), QStringLiteral("Saved")); // not cancelled for the picture

    ASSERT_TRUE(shots.take(QStringLiteral("page")));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(pixelsOf(page, green), 0);
    EXPECT_TRUE(layer.currentToastText().isEmpty());
    ToastUtil::setSink(nullptr);
}

}
