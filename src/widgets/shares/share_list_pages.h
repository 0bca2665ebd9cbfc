#pragma once

#include "widgets/shares/share_page_parts.h"

// The devices this account shared out, in either page set: each share's
// expiry date and control right can be changed, or the share cancelled. The
// results show in the titled snackbar; a success reloads the list.
class MySharesListPage : public SharePageBase
{
    Q_OBJECT
public:
    QCoro::Task<void> _showDeviceMenu(DeviceShareModel share) override;
    QCoro::Task<void> _showUpdateExpireDateDialog(DeviceShareModel share);
    QCoro::Task<void> _showUpdateControlDialog(DeviceShareModel share);
    QCoro::Task<void> _showCancelShareDialog(DeviceShareModel share);
    QCoro::Task<void> _updateExpireDate(QString deviceId, QDate date);
    QCoro::Task<void> _updateControl(QString deviceId, bool allow);
    QCoro::Task<void> _cancelShare(QString deviceId);

protected:
    MySharesListPage(PageSet set, const PageServices& services, QWidget* parent);
    ShareRow::Texts rowTexts(const DeviceShareModel& share) const override;
};

// The devices other accounts shared with this one, in either page set: each
// can be removed from the account.
class ReceivedSharesListPage : public SharePageBase
{
    Q_OBJECT
public:
    QCoro::Task<void> _showDeviceMenu(DeviceShareModel share) override;
    QCoro::Task<void> _showDeleteDialog(DeviceShareModel share);
    QCoro::Task<void> _deleteDevice(QString deviceId);

protected:
    ReceivedSharesListPage(PageSet set, const PageServices& services, QWidget* parent);
    ShareRow::Texts rowTexts(const DeviceShareModel& share) const override;
};
