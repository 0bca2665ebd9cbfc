#pragma once

#include "widgets/panel/series_count_page.h"

// The desktop's series-count page of a battery pack, opened from the other
// settings, in the desktop's pixels.
class BattSeriesSettingsPage : public SeriesCountPage
{
    Q_OBJECT
public:
    BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services);
};
