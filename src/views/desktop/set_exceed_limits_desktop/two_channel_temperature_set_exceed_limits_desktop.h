#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The two-channel temperature collector's limit page (E5): its two temperatures as two cards of centred rows.
class TwoChannelTemperatureSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit TwoChannelTemperatureSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
