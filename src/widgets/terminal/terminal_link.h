#pragma once

#include "controllers/terminal/bus_terminal.h"

// The terminals' link to their device: the live panels' command path.
TerminalLink panelTerminalLink();
