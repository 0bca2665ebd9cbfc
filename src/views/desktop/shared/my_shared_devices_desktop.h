#pragma once

#include "views/desktop/shared/share_page_parts.h"

// The devices this account shared out: each share's expiry date and control
// right can be changed, or the share cancelled. Results show in the titled
// snackbar; a success reloads the list.
class MySharedDevicesDesktopPage : public SharePageBase
{
    Q_OBJECT
public:
    explicit MySharedDevicesDesktopPage(const PageServices& services, QWidget* parent = nullptr);

    QCoro::Task<void> _showDeviceMenu(DeviceShareModel share) override;
    QCoro::Task<void> _showUpdateExpireDateDialog(DeviceShareModel share);
    QCoro::Task<void> _showUpdateControlDialog(DeviceShareModel share);
    QCoro::Task<void> _showCancelShareDialog(DeviceShareModel share);
    QCoro::Task<void> _updateExpireDate(QString deviceId, QDate date);
    QCoro::Task<void> _updateControl(QString deviceId, bool allow);
    QCoro::Task<void> _cancelShare(QString deviceId);

protected:
    ShareRow::Texts rowTexts(const DeviceShareModel& share) const override;
};
