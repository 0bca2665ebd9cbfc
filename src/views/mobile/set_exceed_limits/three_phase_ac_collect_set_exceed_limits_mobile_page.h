#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The A8's phone limit page: one tab per quantity, one shared upper and
// lower field over the phases' chips.
class ThreePhaseACCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
