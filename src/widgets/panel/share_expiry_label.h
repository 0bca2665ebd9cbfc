#pragma once

#include <QLabel>

class DeviceModel;

// The line under a live panel's top bar that says until when a shared device
// stays shared; hidden for the owner's own devices and shares without an end.
class ShareExpiryLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ShareExpiryLabel(QWidget* parent = nullptr);
    // The desktop's line for the device.
    void showFor(const DeviceModel& device);
    // A line made elsewhere; empty hides the label.
    void showText(const QString& text);
};
