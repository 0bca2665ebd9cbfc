#pragma once

#include "controllers/panel/template/zero_model.h"

namespace D9Transmitter
{
// The transmitter's zero and reset-zero commands (answered by 0x1308, 0x130A).
inline constexpr ZeroModel::Commands kZeroCommands { 0x1307, 0x1309 };
}
