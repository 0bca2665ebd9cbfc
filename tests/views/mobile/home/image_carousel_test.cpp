// The home page's image strip: when it turns by itself, how it loops, its
// dots, and the placeholder of an image that cannot be loaded.
#include "views/mobile/home/image_carousel.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace image_carousel_test
{

namespace
{

const QString kLight1 = QStringLiteral("assets/images/carousel_light_1.png");
const QString kLight2 = QStringLiteral("assets/images/carousel_light_2.png");
const QString kDark3 = QStringLiteral("assets/images/carousel_dark_3.png");

TEST(ImageCarousel, TurnsAndLoopsOnlyWithSeveralImages)
{
    ImageCarousel one({ kLight1 }, 200);
    EXPECT_EQ(one.pageCount(), 1);
    EXPECT_FALSE(one.turnsByItself());
    EXPECT_FALSE(one.showsDots());
    one.turn();
    EXPECT_EQ(one.currentIndex(), 0);

    ImageCarousel three({ kLight1, kLight2, kDark3 }, 200);
    EXPECT_TRUE(three.turnsByItself());
    EXPECT_TRUE(three.showsDots());
    const auto* timer = three.findChild<QTimer*>("carouselTurn");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 8000);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        three.turn();
        seen << three.currentIndex();
    }
    EXPECT_EQ(seen, (QList<int> { 1, 2, 0 })); // after the third, the first

    ImageCarousel none({}, 200);
    EXPECT_EQ(none.size(), QSize(0, 0));
    EXPECT_FALSE(none.turnsByItself());
}

TEST(ImageCarousel, AnUnreadableImageShowsThePlaceholderAlone)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    ImageCarousel c({ kLight1, dir.filePath("missing.png"), broken, kDark3 }, 200);
    EXPECT_FALSE(c.isPlaceholder(0));
    EXPECT_TRUE(c.isPlaceholder(1));
    EXPECT_TRUE(c.isPlaceholder(2));
    EXPECT_FALSE(c.isPlaceholder(3));
}

// A page covers the strip undistorted, cropped about its centre, at every
// size the strip takes (its pages are made again for a new size): drawn as
// a painter scaling the whole image into the strip would draw it.
TEST(ImageCarousel, APageCoversTheStripAtEverySize)
{
    ImageCarousel c({ kLight1 }, 200);
    const QImage source(QStringLiteral(":/") + kLight1);
    ASSERT_FALSE(source.isNull());
    for (const QSize size : { QSize(300, 90), QSize(120, 160), QSize(500, 200) }) {
        c.resize(size);
        const QImage shot = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage want(size, QImage::Format_RGB32);
        {
            QPainter p(&want);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSizeF cover = QSizeF(source.size()).scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
            p.drawImage(
                QRectF(
                    QPointF((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2), cover),
                source);
        }
        ASSERT_EQ(shot.size(), size);
        // The dots aside (the strip of one image has none), pixel by pixel.
        qint64 off = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = shot.pixel(x, y), b = want.pixel(x, y);
                off += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                    + std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(double(off) / (size.width() * size.height() * 3), 4.0)
            << size.width() << "x" << size.height();
    }
}

} // namespace

} // namespace image_carousel_test
