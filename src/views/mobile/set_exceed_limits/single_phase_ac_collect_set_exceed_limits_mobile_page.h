#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The single-phase meters' phone limit page (A6, A7): voltage, current and
// power on three tabs.
class SinglePhaseACCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
