/*
 * Handles the devices that others shared with this account and offers one action, deleting a
 * device. The menu, the confirmation and the request are coroutines run in sequence, and both
 * dialogs are followed by a check that the page still exists.
 */
#include "views/desktop/shared/received_shared_devices_desktop.h"

#include "translations/app_translations.h"
#include "views/desktop/lists/option_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"

#include <nlohmann/json.hpp>

#include <QPointer>

ReceivedSharedDevicesDesktopPage::ReceivedSharedDevicesDesktopPage(
    const PageServices& services, QWidget* parent)
    : SharePageBase(Side::Received, tr_("received_shared_devices"), services, parent)
{
    _loadDevices();
}

ShareRow::Texts ReceivedSharedDevicesDesktopPage::rowTexts(const DeviceShareModel& share) const
{
    // Each text is label, separator and value, so ID 42 gives the device_id label followed by ":
    // 42".
    const QString sep = QStringLiteral(": ");
    return { tr_("device_id") + sep + share.deviceId, tr_("shared_by") + sep + share.phoneNumber,
        tr_("expire_date") + sep + dateText(share.expireDate),
        tr_("allow_control") + sep + tr_(share.allowControl ? "yes" : "no") };
}

QCoro::Task<void> ReceivedSharedDevicesDesktopPage::_showDeviceMenu(DeviceShareModel share)
{
    QPointer<ReceivedSharedDevicesDesktopPage> self(this);
    const QList<OptionDialog::Option> options {
        { HomeIcons::icon(HomeIcons::Kind::Delete, QColor(0xFFF44336)), tr_("delete_device"), true }
    };
    const int choice = co_await OptionDialog::choose(this, share.deviceName, options);
    // The list has one entry, so 0 is the only choice that leads on; the pointer is tested first
    // because the page may have closed meanwhile.
    if (self && choice == 0)
        co_await _showDeleteDialog(share);
}

QCoro::Task<void> ReceivedSharedDevicesDesktopPage::_showDeleteDialog(DeviceShareModel share)
{
    QPointer<ReceivedSharedDevicesDesktopPage> self(this);
    // The name is appended in quotes after the translated text and the question mark follows it,
    // so for Pump the message ends in "Pump"？
    const ConfirmDialog::Options question { .title = tr_("delete_device"),
        .message
        = tr_("confirm_delete_device") + QStringLiteral(" \"") + share.deviceName + QStringLiteral("\"？"),
        .confirmText = tr_("confirm"),
        .cancelText = tr_("cancel"),
        .destructive = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    if (self && yes)
        co_await _deleteDevice(share.deviceId);
}

QCoro::Task<void> ReceivedSharedDevicesDesktopPage::_deleteDevice(QString deviceId)
{
    // "delete_failed" speaks of a file and carries an unfilled placeholder.
    if (!api())
        co_return;
    co_await reportChange(this, api()->deleteDeviceV2(deviceId), QStringLiteral("delete_device_success"),
        tr_("delete_failed_plain"));
}
