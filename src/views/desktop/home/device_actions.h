#pragma once

#include "controllers/device_actions_model.h"
#include "controllers/page_services.h"
#include "widgets/device_card/device_card_actions.h"

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class DeviceModel;
class QWidget;

// The device actions behind the card menu and the list-row menu: rename,
// remark address, group, share (with its result dialog), delete card and
// delete device. The two menus differ in a few details (Side).
//
// Every dialog opens window-modal without a nested event loop; the request
// of an action starts after its dialog has closed, and its outcome is a
// toast. Successful changes reach the screen only through a registry reload.
// The actions reach the controllers their caller was handed (a null one: the
// action's request or reload is left out, as when no such controller runs).
// As the card's DeviceCardActions it opens the card's side of each dialog.
class DeviceActions : public DeviceCardActions
{
public:
    enum class Side { Card, Row };

    void openEditName(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openEditAddress(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openShare(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openAddToGroup(QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openRemoveFromGroup(
        QWidget* context, const PageServices& services, const DeviceModel& device) override;
    void openDeleteCard(QWidget* context, const PageServices& services, const DeviceModel& device) override;

    // The card counts a text's weight over UTF-16 code units, the list row
    // over code points.
    static DeviceActionsModel::Counting counting(Side side);

    static void showEditNameDialog(
        QWidget* context, const PageServices& services, const DeviceModel& device, Side side);
    static void showEditAddressDialog(
        QWidget* context, const PageServices& services, const DeviceModel& device, Side side);
    static void showShareDialog(QWidget* context, const PageServices& services, const DeviceModel& device);
    static void showAddToGroupDialog(
        QWidget* context, const PageServices& services, const DeviceModel& device);
    static QCoro::Task<void> removeDeviceFromGroup(PageServices services, QString deviceId);
    static void showDeleteCardDialog(
        QWidget* context, const PageServices& services, const DeviceModel& device);
    static void showDeleteDeviceDialog(
        QWidget* context, const PageServices& services, const DeviceModel& device);

    // The requests behind the dialogs (also driven directly by tests): the
    // request and its toast, then on success the registry reloaded.
    static QCoro::Task<void> submitName(PageServices services, QString deviceId, QString name, Side side);
    static QCoro::Task<void> submitAddress(
        PageServices services, QString deviceId, QString address, Side side);
    // The request and its toast only; true when the service took the change.
    static QCoro::Task<bool> requestName(QString deviceId, QString name, Side side);
    static QCoro::Task<bool> requestAddress(QString deviceId, QString address, Side side);
    // The card's debug line of a failed request ("" for the row: none).
    static QString failureLine(const char* line, Side side);
    static QCoro::Task<void> _createShare(
        QWidget* context, QString deviceName, QString deviceId, QDateTime expireDate, bool allowControl);
    static void _showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
        const std::optional<QString>& shareCode, const std::optional<QString>& qrCode);

    // The texts the translation table lacks, in the current language.
    static QString localText(const QString& key);
};
