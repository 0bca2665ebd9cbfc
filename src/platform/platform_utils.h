#pragma once

#include <QString>
#include <QStringList>

// Platform checks read at each use. One executable carries both page sets: the
// desktop set unless the start chose the mobile one (the phone product run on
// this machine); isHarmonyOSPC stays false in this build.
struct PlatformUtils {
    // Chooses the mobile page of every route.
    static bool isMobile();
    // Keeps the system title bar and drops the application's own.
    static bool isHarmonyOSPC();
    // Tests of the mobile branches may flip the check.
    static void setMobileForTesting(bool mobile);

    // Which page set the start asks for: "--page-set mobile" (or
    // "--page-set=mobile") among the arguments, else the environment's
    // CORVANE_PAGE_SET; the option wins over the variable. Anything but
    // "mobile" gives the desktop set; a value that is neither names itself in
    // `note` (empty otherwise), for the one log line.
    static bool mobileRequested(const QStringList& arguments, const QString& environment, QString* note);
    // Decides the page set once, at start, from the process's arguments and
    // environment; logs the one line of an unknown value.
    static void decidePageSet(const QStringList& arguments);
};
