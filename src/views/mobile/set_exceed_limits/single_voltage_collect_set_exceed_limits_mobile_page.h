#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The single-voltage collectors' phone limit page (D3, A3): one voltage
// panel under its hint, no tabs.
class SingleVoltageCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
