#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The battery pack's phone limit page (D8): total voltage, cell voltage and
// current on three tabs; the page closes for any other model.
class BattCollectSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit BattCollectSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
