#pragma once

#include "platform/broadcast.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class MqttMessageService;
class QLabel;
class QPushButton;
class QProgressBar;
class QWidget;

// How a device is connected: MAC and internal IP of a Wi-Fi device, or IMEI,
// ICCID and phone number of a cellular one, with the time of the report. It
// shows what the service last stored, asks the device for a fresh report over
// the broker (command 0x0710, reply "netInfo"), and copies what it shows. It
// talks to the device through the broker service handed in (none: it only
// shows what the service stored).
class NetInfoDialog : public QDialog
{
    Q_OBJECT
public:
    // connectionType: "wifi" or "lte4g".
    NetInfoDialog(QString deviceId, QString deviceName, QString connectionType,
        QPointer<MqttMessageService> mqtt, QWidget* parent = nullptr);
    ~NetInfoDialog() override;

    // How long a refresh waits for the device before the button is enabled again.
    static constexpr int kRefreshTimeoutMs = 3000;

    bool isLoading() const { return m_loading; }
    bool isRefreshing() const { return m_refreshing; }
    bool hasData() const;
    QString updateTime() const { return m_updateTime; }
    QString mac() const { return m_mac; }
    QString ip() const { return m_ip; }
    QString imei() const { return m_imei; }
    QString iccid() const { return m_iccid; }
    QString phone() const { return m_phone; }

    // The rows shown, label and value ("--" for an empty value), top to bottom.
    QList<QPair<QString, QString>> rows() const;
    QString titleText() const;
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* cancelButton() const { return m_cancel; }

    void _onRefresh();
    // The text "copy" puts on the clipboard.
    QString _copyText() const;
    void _copyAll();

    void done(int r) override;

private:
    QCoro::Task<void> loadFromService();
    void onParameter(const QVariantMap& message);
    void applyFields(const QString& netType, const QVariantMap& values);
    void updateView();

    QString m_deviceId;
    QString m_deviceName;
    QString m_type;
    QPointer<MqttMessageService> m_mqtt;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_closed = false;
    QString m_updateTime, m_mac, m_ip, m_imei, m_iccid, m_phone;
    Subscription m_parameters;
    QTimer m_refreshTimer;

    QLabel* m_title = nullptr;
    QProgressBar* m_spinner = nullptr;
    QWidget* m_rowsBox = nullptr;
    QLabel* m_noData = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_refresh = nullptr;
    QProgressBar* m_refreshSpinner = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the dialog for a device over the calling page; the connection type
// comes from the device id ("lte4g" for a cellular id, else Wi-Fi).
NetInfoDialog* showNetInfoDialog(
    QWidget* context, const QString& deviceId, const QString& deviceName, QPointer<MqttMessageService> mqtt);
