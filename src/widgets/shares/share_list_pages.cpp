/*
 * Supplies the row texts, entry menus and follow-up dialogs of the two share lists, while
 * SharePageBase builds the rows and runs the load. A click on a row starts _showDeviceMenu; the
 * index chosen there leads to a dialog, and an accepted dialog leads to one call on the page's
 * controller. The page can be deleted while a step waits for the user, so the menu and dialog
 * steps hold a QPointer to it and test that before going on.
 */
#include "widgets/shares/share_list_pages.h"

#include "translations/app_translations.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"

#include <QPointer>

#include <QCoro/QCoroSignal>

namespace
{
const QColor kMenuRed(0xFFF44336);

// Opens the dialog, awaits its answer and deletes it afterwards; `read` takes
// what the dialog holds when it is accepted. True when accepted while the
// page lives.
template <class D, class Read>
QCoro::Task<bool> runDialog(QPointer<QWidget> page, QPointer<D> dialog, Read read)
{
    dialog->open();
    // The values are read on acceptance alone, so after a cancel the caller's variable still holds
    // what it was initialised with.
    QObject::connect(dialog.data(), &QDialog::accepted, dialog.data(), [dialog, read] { read(*dialog); });
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Both callers make the dialog a child of the page, so it can be gone together with the page;
    // the QPointer is null then.
    if (dialog)
        dialog->deleteLater();
    co_return page&& result == QDialog::Accepted;
}
}

// ---- MySharesListPage ----

MySharesListPage::MySharesListPage(PageSet set, const PageServices& services, QWidget* parent)
    : SharePageBase(Side::Mine, set, tr_("my_shared_devices"), services, parent)
{
    // The base constructor has already connected the controller's changed signal to render, and
    // rowTexts now resolves to this class, so the rows this load brings can be built.
    _loadDevices();
}

ShareRow::Texts MySharesListPage::rowTexts(const DeviceShareModel& share) const
{
    // Texts is filled by position: id, person, expiry, control. Each translation carries its own
    // placeholder, so the value can stand anywhere in the sentence.
    return {
        tr_("device_id_label").replace(QStringLiteral("{deviceId}"), share.deviceId),
        tr_("shared_to_user").replace(QStringLiteral("{phone}"), share.phoneNumber),
        tr_("expire_date_label").replace(QStringLiteral("{date}"), dateText(share.expireDate())),
        tr_("allow_control_label").replace(QStringLiteral("{status}"), tr_(share.allowControl ? "yes" : "no"))
    };
}

// The share is taken by value because the coroutine goes on after its first wait, when the row
// that was clicked may have been replaced by a reload.
QCoro::Task<void> MySharesListPage::_showDeviceMenu(DeviceShareModel share)
{
    QPointer<MySharesListPage> self(this);
    const QColor grey(0xFF757575);
    const QList<OptionDialog::Option> options { { HomeIcons::icon(HomeIcons::Kind::Edit, grey),
                                                    tr_("update_expire_date") },
        { HomeIcons::icon(HomeIcons::Kind::Settings, grey), tr_("update_control_permission") },
        { HomeIcons::icon(HomeIcons::Kind::CancelDisc, kMenuRed), tr_("cancel_share"), true } };
    const int choice = co_await chooseOption(share.deviceName, options);
    if (!self)
        co_return;
    // The numbers are positions in the options list above, so 2 is cancel_share, the third entry;
    // reordering the list means renumbering here. A dismissed menu gives -1 and matches no branch.
    if (choice == 0)
        co_await _showUpdateExpireDateDialog(share);
    else if (choice == 1)
        co_await _showUpdateControlDialog(share);
    else if (choice == 2)
        co_await _showCancelShareDialog(share);
}

QCoro::Task<void> MySharesListPage::_showUpdateExpireDateDialog(DeviceShareModel share)
{
    QPointer<MySharesListPage> self(this);
    // Lives in this coroutine's frame, which stays suspended while the dialog is open, so the
    // lambda may write to it by reference.
    QDate picked;
    const bool yes
        = co_await runDialog<ShareExpiryDialog>(this, new ShareExpiryDialog(share.expireDate().date(), this),
            [&picked](ShareExpiryDialog& d) { picked = d.selectedDate(); });
    if (self && yes)
        co_await _updateExpireDate(share.deviceId, picked);
}

QCoro::Task<void> MySharesListPage::_showUpdateControlDialog(DeviceShareModel share)
{
    QPointer<MySharesListPage> self(this);
    bool allow = share.allowControl;
    const bool yes
        = co_await runDialog<ShareControlDialog>(this, new ShareControlDialog(share.allowControl, this),
            [&allow](ShareControlDialog& d) { allow = d.selectedRight(); });
    if (self && yes)
        co_await _updateControl(share.deviceId, allow);
}

QCoro::Task<void> MySharesListPage::_showCancelShareDialog(DeviceShareModel share)
{
    QPointer<MySharesListPage> self(this);
    // The phone's buttons carry fixed Chinese texts.
    const ConfirmDialog::Options question { .title = tr_("cancel_share"),
        .message = tr_("confirm_cancel_share").replace(QStringLiteral("{name}"), share.deviceName),
        .confirmText = isPhone() ? QStringLiteral("确定") : tr_("confirm"),
        .cancelText = isPhone() ? QStringLiteral("取消") : tr_("cancel"),
        .destructive = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    if (self && yes)
        co_await _cancelShare(share.deviceId);
}

// The id is a copy held by the coroutine itself, so it stays valid for the whole request, as in
// the two steps below.
QCoro::Task<void> MySharesListPage::_updateExpireDate(QString deviceId, QDate date)
{
    co_await controller()->updateExpireDate(deviceId, date);
}

QCoro::Task<void> MySharesListPage::_updateControl(QString deviceId, bool allow)
{
    co_await controller()->updateControl(deviceId, allow);
}

QCoro::Task<void> MySharesListPage::_cancelShare(QString deviceId)
{
    co_await controller()->cancelShare(deviceId);
}

// ---- ReceivedSharesListPage ----

ReceivedSharesListPage::ReceivedSharesListPage(PageSet set, const PageServices& services, QWidget* parent)
    : SharePageBase(Side::Received, set, tr_("received_shared_devices"), services, parent)
{
    _loadDevices();
}

ShareRow::Texts ReceivedSharesListPage::rowTexts(const DeviceShareModel& share) const
{
    // These labels have no placeholder, unlike those of MySharesListPage: the value is appended,
    // so a label "L" and the id 42 give "L: 42".
    const QString sep = QStringLiteral(": ");
    return { tr_("device_id") + sep + share.deviceId, tr_("shared_by") + sep + share.phoneNumber,
        tr_("expire_date") + sep + dateText(share.expireDate()),
        tr_("allow_control") + sep + tr_(share.allowControl ? "yes" : "no") };
}

QCoro::Task<void> ReceivedSharesListPage::_showDeviceMenu(DeviceShareModel share)
{
    QPointer<ReceivedSharesListPage> self(this);
    const QList<OptionDialog::Option> options { { HomeIcons::icon(HomeIcons::Kind::Delete, kMenuRed),
        tr_("delete_device"), true } };
    const int choice = co_await chooseOption(share.deviceName, options);
    // The menu has a single entry, so 0 is the delete entry and -1, a dismissed menu, ends here.
    if (self && choice == 0)
        co_await _showDeleteDialog(share);
}

QCoro::Task<void> ReceivedSharesListPage::_showDeleteDialog(DeviceShareModel share)
{
    QPointer<ReceivedSharesListPage> self(this);
    // The desktop ends the question with the full-width mark, the phone with " 吗？".
    const QString end = isPhone() ? QStringLiteral("\" 吗？") : QStringLiteral("\"？");
    // The message opens the quotation mark and `end` closes it: for a share named Lamp the text
    // finishes with "Lamp"？ on the desktop and "Lamp" 吗？ on the phone.
    const ConfirmDialog::Options question { .title = tr_("delete_device"),
        .message = tr_("confirm_delete_device") + QStringLiteral(" \"") + share.deviceName + end,
        .confirmText = tr_("confirm"),
        .cancelText = tr_("cancel"),
        .destructive = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    if (self && yes)
        co_await _deleteDevice(share.deviceId);
}

QCoro::Task<void> ReceivedSharesListPage::_deleteDevice(QString deviceId)
{
    co_await controller()->deleteDevice(deviceId);
}
