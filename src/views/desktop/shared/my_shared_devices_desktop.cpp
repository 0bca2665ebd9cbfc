/*
 * Handles the devices this account shared out and lets the user change or end a share. A menu
 * choice opens one of three dialogs, and an accepted dialog leads to one API request whose outcome
 * goes through reportChange. The steps are coroutines that take their data by value, because a
 * reference could dangle once the caller has moved on.
 */
#include "views/desktop/shared/my_shared_devices_desktop.h"

#include "translations/app_translations.h"
#include "views/desktop/lists/option_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <QCoro/QCoroSignal>

MySharedDevicesDesktopPage::MySharedDevicesDesktopPage(const PageServices& services, QWidget* parent)
    : SharePageBase(Side::Mine, tr_("my_shared_devices"), services, parent)
{
    _loadDevices();
}

ShareRow::Texts MySharedDevicesDesktopPage::rowTexts(const DeviceShareModel& share) const
{
    // Texts is filled by position: device, person, expiry, control. Each value replaces a named
    // placeholder, so a translation may put it anywhere in its sentence.
    return {
        tr_("device_id_label").replace(QStringLiteral("{deviceId}"), share.deviceId),
        tr_("shared_to_user").replace(QStringLiteral("{phone}"), share.phoneNumber),
        tr_("expire_date_label").replace(QStringLiteral("{date}"), dateText(share.expireDate)),
        tr_("allow_control_label").replace(QStringLiteral("{status}"), tr_(share.allowControl ? "yes" : "no"))
    };
}

QCoro::Task<void> MySharedDevicesDesktopPage::_showDeviceMenu(DeviceShareModel share)
{
    QPointer<MySharedDevicesDesktopPage> self(this);
    const QColor grey(0xFF757575);
    const QList<OptionDialog::Option> options { { HomeIcons::icon(HomeIcons::Kind::Edit, grey),
                                                    tr_("update_expire_date") },
        { HomeIcons::icon(HomeIcons::Kind::Key, grey), tr_("update_control_permission") },
        { HomeIcons::icon(HomeIcons::Kind::Close, QColor(0xFFF44336)), tr_("cancel_share"), true } };
    // The result is the position in options, so 0, 1 and 2 below must follow the list order; any
    // other value ends the menu without action.
    const int choice = co_await OptionDialog::choose(this, share.deviceName, options);
    // The page can be destroyed while the menu is open, and then none of its members may be
    // touched.
    if (!self)
        co_return;
    if (choice == 0)
        co_await _showUpdateExpireDateDialog(share);
    else if (choice == 1)
        co_await _showUpdateControlDialog(share);
    else if (choice == 2)
        co_await _showCancelShareDialog(share);
}

QCoro::Task<void> MySharedDevicesDesktopPage::_showUpdateExpireDateDialog(DeviceShareModel share)
{
    QPointer<MySharedDevicesDesktopPage> self(this);
    QPointer<ShareExpiryDialog> dialog = new ShareExpiryDialog(share.expireDate.date(), this);
    dialog->open();
    QDate picked;
    // QDialog emits accepted before finished, so picked is set when the await resumes; it lives in
    // the suspended coroutine frame, which keeps the reference valid until then.
    connect(dialog.data(), &QDialog::accepted, this, [&picked, dialog] { picked = dialog->selectedDate(); });
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog is a child of the page and may have gone with it. deleteLater is used because
    // this code can still be running inside the dialog's own finished signal.
    if (dialog)
        dialog->deleteLater();
    if (self && result == QDialog::Accepted)
        co_await _updateExpireDate(share.deviceId, picked);
}

QCoro::Task<void> MySharedDevicesDesktopPage::_showUpdateControlDialog(DeviceShareModel share)
{
    QPointer<MySharedDevicesDesktopPage> self(this);
    QPointer<ShareControlDialog> dialog = new ShareControlDialog(share.allowControl, this);
    dialog->open();
    bool allow = share.allowControl;
    connect(dialog.data(), &QDialog::accepted, this, [&allow, dialog] { allow = dialog->selectedRight(); });
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    if (self && result == QDialog::Accepted)
        co_await _updateControl(share.deviceId, allow);
}

QCoro::Task<void> MySharedDevicesDesktopPage::_showCancelShareDialog(DeviceShareModel share)
{
    QPointer<MySharedDevicesDesktopPage> self(this);
    const ConfirmDialog::Options question { .title = tr_("cancel_share"),
        .message = tr_("confirm_cancel_share").replace(QStringLiteral("{name}"), share.deviceName),
        .confirmText = tr_("confirm"),
        .cancelText = tr_("cancel"),
        .destructive = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    if (self && yes)
        co_await _cancelShare(share.deviceId);
}

QCoro::Task<void> MySharedDevicesDesktopPage::_updateExpireDate(QString deviceId, QDate date)
{
    if (!api())
        co_return;
    // Single digits are padded, so day 7 is sent as 07. Success is passed as a translation key,
    // failure as text already translated.
    co_await reportChange(this,
        api()->updateDeviceShare(deviceId, date.toString(QStringLiteral("yyyy-MM-dd"))),
        QStringLiteral("update_expire_date_success"), tr_("update_failed"));
}

QCoro::Task<void> MySharedDevicesDesktopPage::_updateControl(QString deviceId, bool allow)
{
    if (!api())
        co_return;
    // The expiry argument is nullopt, so only the right is given: true becomes 1 and false 0.
    co_await reportChange(this, api()->updateDeviceShare(deviceId, std::nullopt, allow ? 1 : 0),
        QStringLiteral("update_control_success"), tr_("update_failed"));
}

QCoro::Task<void> MySharedDevicesDesktopPage::_cancelShare(QString deviceId)
{
    if (!api())
        co_return;
    co_await reportChange(this, api()->cancelDeviceShare(deviceId), QStringLiteral("cancel_share_success"),
        tr_("cancel_share_failed"));
}
