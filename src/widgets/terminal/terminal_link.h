#pragma once

#include "controllers/terminal/bus_terminal.h"

#include "controllers/page_services.h"

// The terminals' link to their device: the live panels' command path, the
// parameter stream through the page's broker service.
TerminalLink panelTerminalLink(const PageServices& services);
