#include "views/desktop/panels/other/other_panel_desktop_page.h"

#include "platform/router.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/other/other_panel_desktop.h"
#include "views/placeholder_page.h"
#include "widgets/app_theme.h"
#include "widgets/chart/realtime_chart.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{

QLabel* otherPanelLine(const QString& text, const QString& style, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("infoLine"));
    l->setWordWrap(true);
    l->setStyleSheet(style);
    return l;
}

}

OtherPanelDesktopPage::OtherPanelDesktopPage(
    std::optional<DeviceModel> device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_device(std::move(device))
{
    setObjectName(QStringLiteral("OtherPanelDesktopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_device) {
        column->addWidget(new TitledMessagePage(QStringLiteral("测量面板"), QStringLiteral("设备信息错误"),
            false, QStringLiteral("errorText"), this));
        return;
    }
    auto* bar = new PageAppBar(m_device->deviceName, true, this);
    connect(bar, &PageAppBar::backRequested, this, [] { Router::back(); });
    column->addWidget(bar);

    std::shared_ptr<Broadcast<MeasurementPtr>> stream;
    if (MqttMessageService* mqtt = services.mqtt)
        stream = mqtt->getDeviceStream(m_device->deviceId);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    m_info = buildDeviceInfo(*m_device);
    body->addWidget(m_info, 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(16);
    m_measurement = new QStackedWidget(this);
    m_noMeasurement = new QLabel(QStringLiteral("暂无数据"), m_measurement);
    m_noMeasurement->setAlignment(Qt::AlignCenter);
    m_noMeasurement->setStyleSheet(QStringLiteral("color: grey; font-size: 16px;"));
    m_measurement->addWidget(m_noMeasurement);
    m_card = new OtherPanelDesktop(m_measurement);
    m_measurement->addWidget(m_card);
    right->addWidget(m_measurement, 1);
    QFrame* chartCard = makePanelCard(this);
    auto* chartColumn = new QVBoxLayout(chartCard);
    m_chart = new RealtimeChart(stream, chartCard);
    chartColumn->addWidget(m_chart);
    right->addWidget(chartCard, 2);
    body->addLayout(right, 2);
    column->addLayout(body, 1);

    showMeasurement(m_device->lastMeasurement);
    if (stream) {
        QPointer<OtherPanelDesktopPage> self(this);
        m_subscription = stream->listen([self](const MeasurementPtr& record) {
            if (self)
                self->showMeasurement(record);
        });
    }
}

OtherPanelDesktopPage::~OtherPanelDesktopPage()
{
    m_subscription.cancel();
}

void OtherPanelDesktopPage::showMeasurement(const MeasurementPtr& measurement)
{
    if (!measurement)
        return;
    m_card->setMeasurement(measurement);
    m_measurement->setCurrentWidget(m_card);
}

bool OtherPanelDesktopPage::showsNoMeasurement() const
{
    return m_measurement && m_measurement->currentWidget() == m_noMeasurement;
}

QString OtherPanelDesktopPage::formatDate(const QDateTime& date)
{
    const QDate d = date.date();
    return QString::number(d.year()) + QLatin1Char('-') + date.toString(QStringLiteral("MM-dd"));
}

QWidget* OtherPanelDesktopPage::buildDeviceInfo(const DeviceModel& d)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QFrame* card = makePanelCard(this);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(6);
    const QString label = QStringLiteral("color: grey; font-size: 12px;");
    const QString value = QStringLiteral("color: %1;").arg(cssColor(ext.textColor));
    // Field names are the translation table's; everything else is fixed text.
    col->addWidget(otherPanelLine(tr_("device_name"), label, card));
    col->addWidget(
        otherPanelLine(d.deviceName, value + QStringLiteral(" font-size: 18px; font-weight: bold;"), card));
    col->addWidget(otherPanelLine(tr_("device_id"), label, card));
    col->addWidget(otherPanelLine(d.deviceId, value, card));
    col->addWidget(otherPanelLine(d.deviceOnline ? QStringLiteral("● 在线") : QStringLiteral("○ 离线"),
        d.deviceOnline ? QStringLiteral("color: #4CAF50;") : QStringLiteral("color: grey;"), card));
    const QString link = d.connectionType == ConnectionType::wifi ? QStringLiteral("WIFI")
        : d.connectionType == ConnectionType::lte4g               ? QStringLiteral("4G")
                                                                  : QStringLiteral("未知");
    col->addWidget(otherPanelLine(QStringLiteral("联网方式: ") + link, value, card));
    const QString group = d.groupName && !d.groupName->isEmpty() ? *d.groupName : QStringLiteral("未分组");
    col->addWidget(otherPanelLine(QStringLiteral("分组: ") + group, value, card));
    if (d.alertPoints <= 0) {
        col->addWidget(otherPanelLine(QStringLiteral("告警点数: 0"), value, card));
    } else {
        auto* row = new QHBoxLayout();
        row->addWidget(otherPanelLine(QStringLiteral("告警点数: "), value, card));
        QLabel* badge = otherPanelLine(QStringLiteral("⚠ ") + QString::number(d.alertPoints),
            QStringLiteral("background: #FFEBEE; color: #B71C1C; font-weight: bold; border-radius: 8px; "
                           "padding: 2px 8px;"),
            card);
        badge->setObjectName(QStringLiteral("alertBadge"));
        row->addWidget(badge);
        row->addStretch(1);
        col->addLayout(row);
    }
    if (d.address && !d.address->isEmpty())
        col->addWidget(otherPanelLine(QStringLiteral("地址: ") + *d.address, value, card));
    if (d.isShared) {
        col->addWidget(otherPanelLine(
            QStringLiteral("⤴ 分享设备"), QStringLiteral("color: #FF9800; font-weight: bold;"), card));
        if (d.expireDate)
            col->addWidget(otherPanelLine(QStringLiteral("📅 到期日期: ") + formatDate(*d.expireDate),
                QStringLiteral("color: #FF9800;"), card));
        if (d.sharePhoneNumber && !d.sharePhoneNumber->isEmpty())
            col->addWidget(otherPanelLine(QStringLiteral("👤 分享人: ") + *d.sharePhoneNumber, label, card));
    }
    col->addStretch(1);
    return card;
}

QStringList OtherPanelDesktopPage::infoLines() const
{
    QStringList lines;
    if (!m_info)
        return lines;
    for (QLabel* l : m_info->findChildren<QLabel*>(QStringLiteral("infoLine")))
        lines << l->text();
    return lines;
}
