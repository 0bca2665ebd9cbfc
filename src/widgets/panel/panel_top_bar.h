#pragma once

#include "models/device_identity.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class DeviceModel;
class ElidedLabel;
class MqttMessageService;
class QLabel;
class QPushButton;
class StatusItemColumns;

// The top bar of a live panel: the way back, the status items, the device's
// id, name, connection block, group and address, and the entries to the
// device's cloud data and alarm limits. Panels on the measuring-panel
// template get it from the template; the others (bus terminals, relay,
// signal source, fallback) build it themselves and feed it the same way.
//
// The connection block ("MAC IP" for Wi-Fi, "IMEI ICCID" for cellular, none
// for an unknown link) opens the network-information dialog, which asks the
// device through the broker service the bar was handed. The cloud-data
// and alarm-limit entries show only once their destination is set.
class PanelTopBar : public QFrame
{
    Q_OBJECT
public:
    // What the status items show: the link and its state, the family's
    // category, the alert count, the family's interval text and the time of
    // the current reading.
    struct Status {
        ConnectionType connection = ConnectionType::unknown;
        bool online = false;
        int alertPoints = 0;
        QString intervalText;
        std::optional<QDateTime> readingTime;
        // Only the link item: for panels without a category, interval or
        // reading of their own (relay).
        bool linkOnly = false;
        // The alert count and interval items; a panel whose device reports
        // neither (the signal source) leaves them out.
        bool countsAndInterval = true;
        // In place of the translated category ("直流电压" on a multimeter).
        std::optional<QString> categoryText = {};
    };

    PanelTopBar(QString categoryKey, QPointer<MqttMessageService> mqtt, QWidget* parent = nullptr);

    void setCloudDataAction(std::function<void()> action);
    void setAlarmLimitsAction(std::function<void()> action);
    // The page's record of the device: identity, connection block, group and address.
    void setDevice(const DeviceModel& device);
    // A connection of a type the client does not know shows the Wi-Fi
    // network item (router, "MAC IP") rather than none.
    void setUnknownConnectionAsWifi(bool asWifi) { m_unknownAsWifi = asWifi; }
    void setStatus(const Status& status);
    // The template's items: each an icon above its text, the reading's date
    // above its time, the link item grey while offline; without, one line.
    // Set once, before the device: the template's bar also stands 46 before
    // the items and 50 after them, the items 32 apart, the id 32 before the
    // name and the network item 12 after it, the name on one line; a narrow
    // window takes what it lacks from these gaps, down to 8 each.
    void setStackedItems(bool stacked);
    // In the template's look, the network item stands among the status
    // items, before the reading's time, as an icon over its caption in the
    // items' colour and sizes, rather than after the device's name.
    void setNetworkAmongItems(bool among);
    // Pages off the template show their own status items (none: no items)
    // in the same columns: "icon text", split at the first blank.
    void setStatusItems(const QStringList& items);
    // The bus terminals' identity: the name on one line, cut with an
    // ellipsis, no group or address line, and the connection block only
    // where `connectionBlock` asks for it.
    void showIdentityAsLine(bool connectionBlock);
    // A widget of the page's own on a line of its own under the device's id and name.
    void addUnderIdentity(QWidget* widget);
    // A control of the page's own (a selector, a counter line), placed before
    // the device's identity block or after it.
    void addControl(QWidget* control, bool beforeIdentity);

    // "1.0s" once the device reported its interval, else "unknown".
    static QString defaultIntervalText(double seconds, bool received);

    QString statusText() const;
    QString groupAddressText() const;
    QString connectionText() const;
    QPushButton* cloudDataButton() const { return m_cloud; }
    QPushButton* alarmLimitsButton() const { return m_alarm; }
    // The connection block's action.
    void openNetworkInfo();

private:
    QString m_categoryKey;
    QPointer<MqttMessageService> m_mqtt;
    ConnectionType m_connectionType = ConnectionType::unknown;
    bool m_unknownAsWifi = false;
    bool m_connectionShown = true;
    std::function<void()> m_cloudAction;
    std::function<void()> m_alarmAction;
    void showStacked(const Status& s);
    void applyTemplateGaps();
    void showConnection(bool cellular, const QString& caption);

    QLabel* m_status;
    bool m_stacked = false;
    StatusItemColumns* m_items = nullptr;
    QString m_statusText;
    QLabel* m_deviceId;
    ElidedLabel* m_deviceName;
    QPushButton* m_connection;
    QLabel* m_connectionIcon;
    QLabel* m_connectionCaption;
    QString m_connectionText; // the icon's glyph, a line break, the caption
    bool m_networkAmongItems = false;
    QWidget* m_groupLine;
    QLabel* m_groupChip;
    ElidedLabel* m_groupAddress;
    QWidget* m_identity = nullptr;
    QPushButton* m_alarm;
    QPushButton* m_cloud;
};
