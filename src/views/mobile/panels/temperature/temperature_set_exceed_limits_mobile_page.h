#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The temperature collectors' phone limit pages, which their live panels
// push themselves (the limit route has none for them): the phone's limit
// frame over a tab per channel, fields hinted "0.00".
class TemperatureSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
protected:
    using SetExceedLimitsMobilePageBase::SetExceedLimitsMobilePageBase;
};

// E6: temperature and humidity.
class TempHumiditySetExceedLimitsMobilePage : public TemperatureSetExceedLimitsMobilePage
{
    Q_OBJECT
public:
    explicit TempHumiditySetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};

// E5: the two temperature channels.
class TwoChannelTempSetExceedLimitsMobilePage : public TemperatureSetExceedLimitsMobilePage
{
    Q_OBJECT
public:
    explicit TwoChannelTempSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
