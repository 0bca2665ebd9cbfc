#pragma once

#include "views/desktop/shared/share_page_parts.h"

// The devices other accounts shared to this one: their terms are shown, and a
// device can be removed from the account (its binding deleted).
class ReceivedSharedDevicesDesktopPage : public SharePageBase
{
    Q_OBJECT
public:
    explicit ReceivedSharedDevicesDesktopPage(const PageServices& services, QWidget* parent = nullptr);

    QCoro::Task<void> _showDeviceMenu(DeviceShareModel share) override;
    QCoro::Task<void> _showDeleteDialog(DeviceShareModel share);
    QCoro::Task<void> _deleteDevice(QString deviceId);

protected:
    ShareRow::Texts rowTexts(const DeviceShareModel& share) const override;
};
