#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The colour-screen multimeter's limit page (H5): one gear card over its fourteen gears; a save sends the
// gear shown.
class MultimeterColorscreenSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit MultimeterColorscreenSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
