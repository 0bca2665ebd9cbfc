#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The transmitter's phone limit page (D9): voltage, current in mA and the
// converted value, whose unit the device's newest reading names.
class D9SetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit D9SetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
