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

// The share sheet: hands a file, with a line of text, to another
// application. Here it writes the file into the shared-files folder and
// reports where it went; a phone's sheet may also be dismissed.
class ShareSheet
{
public:
    enum class Outcome {
        Shared, // the platform took the file
        Dismissed, // the user closed the sheet without sharing
    };
    struct Request {
        QString fileName;
        QByteArray bytes;
        QString text; // the line that goes with the file
    };
    struct Answer {
        Outcome outcome = Outcome::Shared;
        QString where; // where the file went; empty when dismissed
    };
    using Backend = std::function<Result<Answer>(const Request& request)>;
    static void setBackend(Backend backend); // empty: the default
    // The folder the default writes into: $CORVANE_DOCUMENTS_DIR/shared, else
    // the documents folder's Corvane/shared.
    static QString folder();
    // The sheet's answer, or why the file could not be handed on. The default
    // reduces the name to its last component (no path leaves the folder) and
    // always shares.
    static Result<Answer> share(const Request& request);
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
