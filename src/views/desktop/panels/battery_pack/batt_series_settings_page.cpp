/*
 * Gives SeriesCountPage its object name; the other options of that initializer keep their
 * defaults.
 */
#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"

BattSeriesSettingsPage::BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services)
    : SeriesCountPage(std::move(deviceId), { .objectName = QStringLiteral("BattSeriesSettingsPage") }, parent,
        std::move(services))
{
}
