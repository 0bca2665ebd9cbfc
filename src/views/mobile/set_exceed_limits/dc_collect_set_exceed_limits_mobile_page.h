#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The DC collectors' phone limit page (D4, D5, D6): voltage, current in mA
// and current in A on three tabs.
class DCCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit DCCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
