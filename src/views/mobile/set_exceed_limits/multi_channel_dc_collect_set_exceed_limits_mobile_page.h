#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The two-channel DC collector's phone limit page (D7): one tab per
// quantity, its two channels side by side.
class MultiChannelDCCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
