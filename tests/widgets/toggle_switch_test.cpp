// The switch as it paints itself on a card of its knob's own colour.
#include "widgets/app_theme.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace toggle_switch_test
{

namespace
{

QImage paintedOn(ToggleSwitch& sw, const QColor& card)
{
    QImage img(sw.size(), QImage::Format_ARGB32);
    img.fill(card);
    sw.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

int darkness(const QColor& c)
{
    return 255 - qGray(c.rgb());
}

}

// On, the white knob stands a pixel past the accent track above and below:
// on a white card its round top and bottom still show, its inside stays
// white and the track beside it keeps the accent.
TEST(ToggleSwitchLook, AnOnKnobKeepsItsEdgeOnAWhiteCard)
{
    AppTheme::setCurrentDark(false);
    ToggleSwitch sw;
    sw.resize(sw.sizeHint());
    sw.setChecked(true);
    const QImage img = paintedOn(sw, Qt::white);
    const int d = sw.height() - 4;
    const int centreX = sw.width() - 2 - d / 2;
    const int centreY = sw.height() / 2;
    EXPECT_GT(darkness(img.pixelColor(centreX, 2)), 20) << "the knob's top edge";
    EXPECT_GT(darkness(img.pixelColor(centreX, sw.height() - 3)), 20) << "the knob's bottom edge";
    EXPECT_EQ(img.pixelColor(centreX, centreY), QColor(Qt::white)) << "the knob";
    EXPECT_EQ(img.pixelColor(4, centreY), AppThemeExtension::current().accentColor) << "the track";
}

}
