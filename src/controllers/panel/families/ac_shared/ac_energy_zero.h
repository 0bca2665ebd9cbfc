#pragma once

#include "controllers/panel/template/command_confirm_model.h"

// The total-energy reset of the AC collectors: one command without payload
// (0x0A07 on A6/A7, 0x0F07 on A8/A9), a 5 s wait for "zeroConfirmResult" and
// the success toast "total_energy_reset_success". The meter zeroes its
// counters whether or not its answer came in time, so an answer after the
// time-out, while the dialog is still open, counts as a success too. A frame
// that did not leave (the broker down) waits out the same 5 s and ends in the
// same time-out toast: the user is told one way that the meter did not
// answer.
namespace AcEnergyZero
{

constexpr int kSinglePhaseCommand = 0x0A07;
constexpr int kThreePhaseCommand = 0x0F07;

CommandConfirmSetup setup(int command);

}
