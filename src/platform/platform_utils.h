#pragma once

// Platform checks read at each use. This is the desktop build: both are false,
// so every branch they guard takes the desktop side.
struct PlatformUtils {
    // Chooses the mobile page of every route.
    static bool isMobile();
    // Keeps the system title bar and drops the application's own.
    static bool isHarmonyOSPC();
    // Tests of the mobile branches may flip the check.
    static void setMobileForTesting(bool mobile);
};
