#pragma once

#include <QByteArray>

// How the verification code of an add-device label is encrypted. The defaults
// are the values the labels are printed with; CORVANE_QR_IV (16 characters)
// overrides the IV, e.g. for a test batch of labels.
struct QrCodeSettings {
    // The fixed initialisation vector, as UTF-8 bytes.
    QByteArray iv = QByteArrayLiteral("pB3mQe7sVy2dKo9u");
    // Key: the device id's UTF-8 bytes followed by this slice of the label
    // date (characters 5 to 10, counted from 1).
    int labelDateKeyOffset = 4;
    int labelDateKeyLength = 6;

    static QrCodeSettings current();
};
