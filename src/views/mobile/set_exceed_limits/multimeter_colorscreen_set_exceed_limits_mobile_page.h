#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The colour-screen multimeter's phone limit page (H5): the gear list under
// the stored gear names over the selected gear's limits.
class MultimeterColorscreenSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit MultimeterColorscreenSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
