#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The A9's phone limit page: the A8's tabs with the neutral current (its
// one chip N) and the three temperatures.
class ThreePhaseACA9SetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9SetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
