// The home page's image strip: when it turns by itself, how it loops, its
// dots, and the placeholder of an image that cannot be loaded.
#include "views/mobile/home/image_carousel.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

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

} // namespace

} // namespace image_carousel_test
