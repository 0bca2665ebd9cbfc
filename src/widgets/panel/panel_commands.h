#pragma once

// The command path now lives with the template's logic; this name stays for
// the files that still include it here.
#include "controllers/panel/template/panel_commands.h"
