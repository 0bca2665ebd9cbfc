#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The DC collectors' limit page (D4, D5, D6): voltage, current in mA and
// current in A as three cards side by side.
class DcCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit DcCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
