#pragma once

#include "controllers/page_services.h"
#include "widgets/device_card/device_card_actions.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <optional>

class DeviceModel;
class QWidget;

// The phone's dialogs that change one device, shared by the device card's
// menu and the device-list drawer's action sheet: rename, remark address,
// share (with its date picker and result), the group choice, taking the
// device out of its group, deleting its home card and deleting the device.
// Each opens over the window of the widget it was opened from (or the
// application's dialog root), validates on confirm and keeps itself open with
// a warning toast when the text is refused; otherwise it closes first, then
// its request runs and a toast reports the outcome. Accepted changes reach
// the screen only through the registry's reload.
//
// A null controller in the services leaves its request out, as when no such
// controller runs. As the card's DeviceCardActions it opens the card's side
// of each dialog.
class MobileDeviceDialogs : public DeviceCardActions
{
public:
    void openEditName(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openEditAddress(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openShare(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openAddToGroup(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openRemoveFromGroup(
        QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openDeleteCard(QWidget* context, const PageServices& services, const DeviceModel& device) override;

    // Who opened the dialog: the card and the drawer write different debug
    // lines of a failed request, and only the drawer traces its share.
    enum class From { Card, Drawer };

    static void editName(
        QWidget* context, const PageServices& services, const DeviceModel& device, From from);
    static void editAddress(
        QWidget* context, const PageServices& services, const DeviceModel& device, From from);
    static void share(QWidget* context, const PageServices& services, const DeviceModel& device, From from);
    // The group choice (the card's): follows the group controller's list
    // while open; a tap on another group moves the device there.
    static void addToGroup(QWidget* context, const PageServices& services, const DeviceModel& device);
    // No dialog: the group controller's toast is the only feedback.
    static QCoro::Task<void> removeFromGroup(PageServices services, QString deviceId);
    // Removes the home card only; the device stays bound and listed.
    static void deleteCard(QWidget* context, const PageServices& services, const DeviceModel& device);
    // Unbinds the device; it leaves the list even when the service refuses.
    static void deleteDevice(QWidget* context, const PageServices& services, const DeviceModel& device);

    // Creates the share and shows its result, or the refusal (a toast from the
    // drawer, a titled snackbar from the card).
    static QCoro::Task<void> createShare(QPointer<QWidget> context, QString deviceName, QString deviceId,
        QDateTime expireDate, bool allowControl, From from);
    static void showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
        const std::optional<QString>& shareCode, const std::optional<QString>& qrCode);
};
