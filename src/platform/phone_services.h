#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

// The phone's system services the mobile pages call, each behind a small
// interface with the behaviour of this machine as its default; tests and a
// phone build install their own.
namespace PhoneServices
{

// The share sheet: hands a file to another application. Here it writes the
// file into the shared-files folder and reports where it went.
class ShareSheet
{
public:
    using Backend = std::function<Result<QString>(const QString& fileName, const QByteArray& bytes)>;
    static void setBackend(Backend backend); // empty: the default
    // The folder the default writes into: $CORVANE_DOCUMENTS_DIR/shared, else
    // the documents folder's Corvane/shared.
    static QString folder();
    // The full path of the written file, or why it could not be written. The
    // name is reduced to its last component: no path leaves the folder.
    static Result<QString> share(const QString& fileName, const QByteArray& bytes);
};

// The status bar's colours: nothing to colour here, the request is kept.
class StatusBar
{
public:
    static void setStyle(quint32 backgroundArgb, bool darkIcons);
    static quint32 background();
    static bool darkIcons();
};

// Vibration and the tap sound: no-ops here; the count is kept for tests.
class Feedback
{
public:
    static void vibrate(int milliseconds);
    static void tapSound();
    static int requests();
    static void resetForTesting();
};

// The screen's unsafe edges (notch, home indicator): none here.
QMargins safeAreaInsets();

// The screen brightness, 0 to 1. Without a backlight (the machine's
// /sys/class/backlight is empty) setting it does nothing and reading answers
// none.
class ScreenBrightness
{
public:
    // The folder that lists the backlights (tests point it elsewhere).
    static void setBacklightRoot(const QString& folder);
    static bool isAvailable();
    static std::optional<double> current();
    // False without a backlight, or when it cannot be written.
    static bool set(double level);
};

}
