#pragma once

#include <QString>

// A device-share text as a created share puts it on the clipboard: the
// device id, "," and the share code (beginning with "TARN-"), then the
// phrase that tells the receiver to open the app.
struct ShareTextCheck {
    bool ok = false;
    QString deviceId; // trimmed first part
    QString shareCode; // trimmed second part (begins with "TARN-")
    QString text; // the whole trimmed text, as sent to the service
};

// Whether a text is a device-share text, and its parts.
ShareTextCheck checkShareText(const QString& text);
