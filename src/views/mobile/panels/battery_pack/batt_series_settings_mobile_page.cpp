#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"

#include "platform/screen_util.h"

namespace
{

SeriesCountPageLook mobileLook()
{
    SeriesCountPageLook look;
    look.objectName = QStringLiteral("BattSeriesSettingsMobilePage");
    look.margin = ScreenUtil::wPx(16);
    look.titleGap = ScreenUtil::wPx(16);
    look.buttonGap = ScreenUtil::wPx(24);
    look.titlePixels = ScreenUtil::spPx(16);
    look.sliderHeight = ScreenUtil::wPx(36);
    look.buttonHeight = ScreenUtil::hPx(44);
    look.buttonStyle = QStringLiteral("QPushButton { background: #1565C0; color: white; border: none;"
                                      " border-radius: %1px; font-size: %2px; }"
                                      " QPushButton:disabled { background: #616161; }")
                           .arg(ScreenUtil::wPx(8))
                           .arg(ScreenUtil::spPx(16));
    return look;
}

}

BattSeriesSettingsMobilePage::BattSeriesSettingsMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : SeriesCountPage(std::move(deviceId), mobileLook(), parent, std::move(services))
{
}
