#pragma once

#include "controllers/page_services.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class DeviceModel;

// The request side of the device actions that the desktop and the mobile
// menus both offer: who may rename a device, how long a name or address may
// be, the update requests with their toasts, share creation and the texts of
// the share dialogs. The dialogs themselves belong to each page set.
class DeviceActionsModel
{
public:
    static constexpr int kNameLimit = 20;
    static constexpr int kAddressLimit = 40;
    static constexpr qint64 kShareDefaultSeconds = 2592000; // 30 days
    static constexpr qint64 kShareCodeValiditySeconds = 600;

    // The user's own device, or one shared with control right.
    static bool hasControlRight(const DeviceModel& device);

    // A home card's menu: (value, text) pairs, in order, for the live record.
    static QList<QPair<QString, QString>> cardMenuItems(const DeviceModel& device);
    // Whether the entry `value` may open its dialog for the live record: a
    // rename without control right shows the warning toast and is refused;
    // sharing a device that is itself shared is refused without a word.
    static bool mayOpenCardAction(const QString& value, const DeviceModel& device);

    // Text weights: characters U+4E00..U+9FFF weigh 2, others 1, counted over
    // UTF-16 code units (a character outside the basic plane weighs 2) or over
    // code points (it weighs 1).
    enum class Counting { CodeUnits, CodePoints };
    static int _calculateCharLength(const QString& text);
    static int _calcCharLen(const QString& text);
    static int weightedLength(const QString& text, Counting counting);

    // Why a typed name or address is refused, as the warning toast reads;
    // none when it may be sent. Both expect the trimmed text.
    static std::optional<QString> nameRefusal(const QString& name, Counting counting);
    static std::optional<QString> addressRefusal(const QString& address, Counting counting);
    // The phone's group names: at most 16 by weight over code units; the
    // warning toast of an empty or too long trimmed name, none when it may be sent.
    static constexpr int kGroupNameLimit = 16;
    static std::optional<QString> groupNameRefusal(const QString& name);

    // The update request and its toast; true when the service took the
    // change. A failed request writes failureLine and the error to the debug
    // console when failureLine is not empty.
    static QCoro::Task<bool> requestName(QString deviceId, QString name, QString failureLine = {});
    static QCoro::Task<bool> requestAddress(QString deviceId, QString address, QString failureLine = {});
    // The request, then on success the registry of `services` reloaded.
    static QCoro::Task<void> submitName(
        PageServices services, QString deviceId, QString name, QString failureLine = {});
    static QCoro::Task<void> submitAddress(
        PageServices services, QString deviceId, QString address, QString failureLine = {});

    // The answer of a share creation.
    struct ShareOutcome {
        bool created = false;
        QString message; // the toast of a refusal or a failure
        std::optional<QString> shareCode;
        std::optional<QString> qrCode;
    };
    static QCoro::Task<ShareOutcome> createShare(QString deviceId, QDateTime expireDate, bool allowControl);

    // The Base64 part of a QR text: after its last comma, else the whole text.
    static QString _removeBase64Prefix(const QString& text);
    // The share dialog's date picker speaks the app's language ("zh_CN",
    // "zh_TW", "en_US"); "system" follows the system's Chinese script or
    // English, anything else is Simplified Chinese.
    static QLocale datePickerLocale(const QString& language);
    // "yyyy-MM-dd" (the share's expiry date as shown and sent).
    static QString formatDate(const QDateTime& t);
    // "yyyy-MM-dd HH:mm:ss" of now + 600 s.
    static QString validUntilText(const QDateTime& now);
};
