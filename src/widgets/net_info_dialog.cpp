#include "widgets/net_info_dialog.h"

#include "controllers/device_network_info.h"
#include "models/device_identity.h"
#include "platform/toast_util.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QProgressBar* spinner(int height)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // busy
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    return bar;
}

}

NetInfoDialog::NetInfoDialog(QString deviceId, QString deviceName, QString connectionType,
    QPointer<MqttMessageService> mqtt, QWidget* parent)
    : QDialog(parent)
    , m_deviceId(std::move(deviceId))
    , m_deviceName(std::move(deviceName))
    , m_type(std::move(connectionType))
    , m_mqtt(std::move(mqtt))
{
    setModal(true);
    setWindowTitle(titleText());
    auto* v = new QVBoxLayout(this);
    m_title = new QLabel(titleText());
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_title->setFont(bold);
    v->addWidget(m_title);
    m_spinner = spinner(6);
    v->addWidget(m_spinner);
    m_rowsBox = new QWidget;
    new QGridLayout(m_rowsBox);
    v->addWidget(m_rowsBox);
    m_noData = new QLabel(tr_("no_data"));
    m_noData->setEnabled(false); // dimmed
    v->addWidget(m_noData);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_copy = new QPushButton(tr_("copy"));
    m_refresh = new QPushButton(tr_("refresh"));
    m_refreshSpinner = spinner(4);
    m_refreshSpinner->setFixedWidth(48);
    m_cancel = new QPushButton(tr_("cancel"));
    actions->addWidget(m_copy);
    actions->addWidget(m_refresh);
    actions->addWidget(m_refreshSpinner);
    actions->addWidget(m_cancel);
    v->addLayout(actions);
    connect(m_copy, &QPushButton::clicked, this, &NetInfoDialog::_copyAll);
    connect(m_refresh, &QPushButton::clicked, this, &NetInfoDialog::_onRefresh);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_closed)
            return;
        m_refreshing = false;
        updateView();
    });

    if (MqttMessageService* mqtt = m_mqtt) {
        QPointer<NetInfoDialog> self(this);
        m_parameters = mqtt->getParameterStream(m_deviceId)->listen([self](const QVariantMap& message) {
            if (self)
                self->onParameter(message);
        });
    }
    updateView();
    loadFromService();
}

void NetInfoDialog::done(int r)
{
    // Closed: nothing that arrives later changes the dialog.
    m_closed = true;
    m_parameters.cancel();
    m_refreshTimer.stop();
    QDialog::done(r);
}

NetInfoDialog::~NetInfoDialog()
{
    m_parameters.cancel();
    m_refreshTimer.stop();
}

QString NetInfoDialog::titleText() const
{
    return m_type == QLatin1String("wifi") ? QStringLiteral("MAC IP") : QStringLiteral("IMEI ICCID");
}

bool NetInfoDialog::hasData() const
{
    if (m_type == QLatin1String("wifi"))
        return !m_mac.isEmpty() || !m_ip.isEmpty();
    return !m_imei.isEmpty() || !m_iccid.isEmpty();
}

QCoro::Task<void> NetInfoDialog::loadFromService()
{
    QPointer<NetInfoDialog> self(this);
    const std::optional<DeviceNetworkInfo::Report> report = co_await DeviceNetworkInfo().load(m_deviceId);
    if (!self || m_closed)
        co_return;
    m_loading = false;
    if (report) {
        m_updateTime = report->updateTime;
        applyFields(report->netType, report->values);
    }
    updateView();
}

void NetInfoDialog::onParameter(const QVariantMap& message)
{
    if (m_closed)
        return;
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("netInfo"))
        return;
    m_refreshTimer.stop();
    m_refreshing = false;
    const QVariant time = message.value(QStringLiteral("time"));
    const QDateTime when = time.toDateTime();
    m_updateTime = time.canConvert<QDateTime>() && when.isValid()
        ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QString();
    applyFields(message.value(QStringLiteral("netType")).toString(), message);
    updateView();
}

void NetInfoDialog::applyFields(const QString& netType, const QVariantMap& values)
{
    if (netType == QLatin1String("wifi")) {
        m_mac = values.value(QStringLiteral("mac")).toString();
        m_ip = values.value(QStringLiteral("ip")).toString();
    } else {
        m_imei = values.value(QStringLiteral("imei")).toString();
        m_iccid = values.value(QStringLiteral("iccid")).toString();
        m_phone = values.value(QStringLiteral("phone")).toString();
    }
}

void NetInfoDialog::_onRefresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    // Without a broker connection nothing is sent; the timer still frees the button.
    if (MqttMessageService* mqtt = m_mqtt)
        mqtt->dataCombine(m_deviceId, 0x0710, QList<int> {}, 0);
    m_refreshTimer.start(kRefreshTimeoutMs);
    updateView();
}

QList<QPair<QString, QString>> NetInfoDialog::rows() const
{
    auto shown = [](const QString& v) { return v.isEmpty() ? QStringLiteral("--") : v; };
    QList<QPair<QString, QString>> out { { tr_("date_time"), shown(m_updateTime) } };
    if (m_type == QLatin1String("wifi")) {
        out.append({ tr_("mac_address"), shown(m_mac) });
        out.append({ tr_("internal_ip"), shown(m_ip) });
    } else {
        out.append({ QStringLiteral("IMEI"), shown(m_imei) });
        out.append({ QStringLiteral("ICCID"), shown(m_iccid) });
        if (!m_phone.isEmpty())
            out.append({ tr_("phone_number"), m_phone });
    }
    return out;
}

QString NetInfoDialog::_copyText() const
{
    QStringList lines { tr_("date_time") + QStringLiteral(": ") + m_updateTime,
        tr_("device_id") + QStringLiteral(": ") + m_deviceId,
        tr_("device_name") + QStringLiteral(": ") + m_deviceName };
    if (m_type == QLatin1String("wifi")) {
        lines << tr_("mac_address") + QStringLiteral(": ") + m_mac
              << tr_("internal_ip") + QStringLiteral(": ") + m_ip;
    } else {
        lines << QStringLiteral("IMEI: ") + m_imei << QStringLiteral("ICCID: ") + m_iccid;
        if (!m_phone.isEmpty())
            lines << tr_("phone_number") + QStringLiteral(": ") + m_phone;
    }
    return lines.join(QLatin1Char('\n'));
}

void NetInfoDialog::_copyAll()
{
    QApplication::clipboard()->setText(_copyText());
    ToastUtil::showInfo(tr_("record_copied"));
}

void NetInfoDialog::updateView()
{
    const bool data = hasData();
    m_spinner->setVisible(m_loading);
    m_rowsBox->setVisible(!m_loading && data);
    m_noData->setVisible(!m_loading && !data);
    if (!m_loading && data) {
        auto* grid = static_cast<QGridLayout*>(m_rowsBox->layout());
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        int r = 0;
        for (const auto& [label, value] : rows()) {
            auto* l = new QLabel(label);
            auto* v = new QLabel(value);
            v->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(l, r, 0);
            grid->addWidget(v, r, 1);
            ++r;
        }
    }
    m_copy->setEnabled(data);
    m_refresh->setEnabled(!m_refreshing);
    m_refresh->setVisible(!m_refreshing);
    m_refreshSpinner->setVisible(m_refreshing);
}

NetInfoDialog* showNetInfoDialog(
    QWidget* context, const QString& deviceId, const QString& deviceName, QPointer<MqttMessageService> mqtt)
{
    const QString type = ConnectionTypeUtil::fromDeviceId(deviceId) == ConnectionType::lte4g
        ? QStringLiteral("lte4g")
        : QStringLiteral("wifi");
    auto* dialog = new NetInfoDialog(deviceId, deviceName, type, std::move(mqtt), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
