#pragma once

// The environment a test program starts in, set first thing in its main().

// The variables the program's CMake entry names, one "NAME=value" per line
// (generated per test program).
const char* corvaneTestEnvironment();

namespace testsupport
{

// Sets the variables of the CMake entry (those already set are kept) and gives
// the program a home of its own: a temporary folder made here and removed when
// the program ends. HOME, the XDG folders, the documents folder and the
// settings file point into it whatever the outer environment says, so nothing
// a user or a demo left on the machine changes a result, and nothing a test
// writes through the application's own paths lands outside it. What the outer
// session provides stays: the D-Bus session (the keyring), DISPLAY and
// XAUTHORITY (the X server), XDG_RUNTIME_DIR. Processes the tests start
// inherit the same home.
void applyTestEnvironment();

}
