#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The two-channel DC collector's limit page (D7): voltage, current and power of each channel, one line of
// three cards per channel.
class MultiChannelDCCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
