#pragma once

// Whether the platform reports a dark appearance (read from the platform's own
// palette, captured before the application installs its themes).
struct PlatformAppearance {
    static void capture();
    static bool isDark();
    static void setDarkForTesting(bool dark);
};
