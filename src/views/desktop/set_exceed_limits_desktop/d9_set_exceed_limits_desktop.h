#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The transmitter's limit page (D9): voltage, current in mA and the
// converted value (no unit) as three cards side by side.
class D9SetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit D9SetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
