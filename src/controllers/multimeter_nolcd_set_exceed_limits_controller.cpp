#include "controllers/multimeter_nolcd_set_exceed_limits_controller.h"

double MultimeterNolcdSetExceedLimitsController::rawLimitToDisplay(qint64 raw, qint64 exceedFun)
{
    switch (exceedFun) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
        return double(raw) / 1e6;
    case 3:
    case 5:
    case 6:
    case 7:
        return double(raw) / 1e9;
    case 12:
    case 13:
    case 14:
        return double(raw) / 1e3;
    default:
        return double(raw);
    }
}
