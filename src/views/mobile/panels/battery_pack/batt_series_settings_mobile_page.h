#pragma once

#include "widgets/panel/series_count_page.h"

// The phone's series-count page of a battery pack, over the other settings:
// sizes scaled to the screen, a slider and a confirm button tall enough for a
// finger, the button filled in the blue white text reads on.
class BattSeriesSettingsMobilePage : public SeriesCountPage
{
    Q_OBJECT
public:
    BattSeriesSettingsMobilePage(QString deviceId, QWidget* parent, PageServices services);
};
