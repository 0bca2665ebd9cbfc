#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The temperature/humidity collector's limit page (E6): temperature and humidity as two cards of centred
// rows.
class TempHumiditySetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit TempHumiditySetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
