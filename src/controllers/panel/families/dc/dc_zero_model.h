#pragma once

#include "controllers/panel/template/zero_model.h"

namespace DCCollect
{
// The DC collectors' zero and reset-zero commands (answered by 0x0A08, 0x0A0E).
inline constexpr ZeroModel::Commands kZeroCommands { 0x0A07, 0x0A0D };
}
