#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"

#include "platform/screen_util.h"

#include <cmath>

namespace
{

int units(double u)
{
    return int(std::lround(ScreenUtil::w(u)));
}

SeriesCountPageLook mobileLook()
{
    SeriesCountPageLook look;
    look.objectName = QStringLiteral("BattSeriesSettingsMobilePage");
    look.margin = units(16);
    look.titleGap = units(16);
    look.buttonGap = units(24);
    look.titlePixels = int(std::lround(ScreenUtil::sp(16)));
    look.sliderHeight = units(36);
    look.buttonHeight = int(std::lround(ScreenUtil::h(44)));
    look.buttonStyle = QStringLiteral("QPushButton { background: #1565C0; color: white; border: none;"
                                      " border-radius: %1px; font-size: %2px; }"
                                      " QPushButton:disabled { background: #616161; }")
                           .arg(units(8))
                           .arg(int(std::lround(ScreenUtil::sp(16))));
    return look;
}

}

BattSeriesSettingsMobilePage::BattSeriesSettingsMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : SeriesCountPage(std::move(deviceId), mobileLook(), parent, std::move(services))
{
}
