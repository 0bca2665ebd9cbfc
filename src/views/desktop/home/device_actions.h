#pragma once

#include "controllers/page_services.h"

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
class DeviceActions
{
public:
    enum class Side { Card, Row };

    static constexpr int kNameLimit = 20;
    static constexpr int kAddressLimit = 40;
    static constexpr qint64 kShareDefaultSeconds = 2592000; // 30 days
    static constexpr qint64 kShareCodeValiditySeconds = 600;

    // The user's own device, or one shared with control right.
    static bool hasControlRight(const DeviceModel& device);
    // Text weights: characters U+4E00..U+9FFF weigh 2, others 1. The card
    // counts UTF-16 code units, the list row code points.
    static int _calculateCharLength(const QString& text);
    static int _calcCharLen(const QString& text);
    static int weight(const QString& text, Side side);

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
    static QCoro::Task<void> _createShare(
        QWidget* context, QString deviceName, QString deviceId, QDateTime expireDate, bool allowControl);
    static void _showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
        const std::optional<QString>& shareCode, const std::optional<QString>& qrCode);

    static QString _removeBase64Prefix(const QString& text);
    // "yyyy-MM-dd" (the share's expiry date as shown and sent).
    static QString formatDate(const QDateTime& t);
    // "yyyy-MM-dd HH:mm:ss" of now + 600 s.
    static QString validUntilText(const QDateTime& now);
    // The texts the translation table lacks, in the current language.
    static QString localText(const QString& key);
};
