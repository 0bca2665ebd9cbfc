#include "widgets/panel/panel_top_bar.h"

#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kNameLeastWidth = 180;

QString panelTopBarAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return cssColor(c);
}
}

PanelTopBar::PanelTopBar(QString categoryKey, QPointer<MqttMessageService> mqtt, QWidget* parent)
    : QFrame(parent)
    , m_categoryKey(std::move(categoryKey))
    , m_mqtt(std::move(mqtt))
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    setObjectName(QStringLiteral("panelCard"));
    setStyleSheet(QStringLiteral("#panelCard { background: %1; border-radius: 12px; }")
                      .arg(cssColor(ext.cardBackgroundColor)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    m_back = new QPushButton(QStringLiteral("← ") + tr_("return_to_home"), this);
    m_back->setObjectName(QStringLiteral("returnToHome"));
    m_back->setFlat(true);
    connect(m_back, &QPushButton::clicked, this, [] { Router::back(); });
    row->addWidget(m_back);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusItems"));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ext.textColor)));
    // In a narrow window the items go onto a second line, between items only,
    // rather than pushing the device's name out of the bar.
    m_status->setWordWrap(true);
    row->addWidget(m_status);
    m_items = new QWidget(this);
    m_items->setObjectName(QStringLiteral("statusItemColumns"));
    auto* items = new QHBoxLayout(m_items);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(12);
    m_items->hide();
    row->addWidget(m_items);
    row->addSpacing(16);

    m_identity = new QWidget(this);
    auto* identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout();
    m_deviceId = new QLabel(m_identity);
    m_deviceId->setStyleSheet(QStringLiteral("color: %1;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    // The name gives way first: the network link beside it stays whole. In a
    // narrow window it takes a second line before anything of it is cut.
    m_deviceName = new ElidedLabel(m_identity);
    m_deviceName->setMaximumLines(2);
    m_deviceName->setObjectName(QStringLiteral("deviceName"));
    m_deviceName->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    m_connection = new QPushButton(m_identity);
    m_connection->setObjectName(QStringLiteral("connectionBlock"));
    m_connection->setFlat(true);
    m_connection->hide();
    connect(m_connection, &QPushButton::clicked, this, &PanelTopBar::openNetworkInfo);
    first->addWidget(m_deviceId);
    first->addWidget(m_deviceName, 1);
    first->addWidget(m_connection);
    identity->addLayout(first);
    m_groupAddress = new QLabel(m_identity);
    m_groupAddress->setObjectName(QStringLiteral("groupAddress"));
    m_groupAddress->setStyleSheet(QStringLiteral("color: %1;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    identity->addWidget(m_groupAddress);
    row->addWidget(m_identity, 1);

    m_alarm = new QPushButton(QStringLiteral("🔔 ") + tr_("device_notification_settings"), this);
    m_alarm->setObjectName(QStringLiteral("alarmLimits"));
    m_alarm->hide();
    connect(m_alarm, &QPushButton::clicked, this, [this] {
        if (m_alarmAction)
            m_alarmAction();
    });
    row->addWidget(m_alarm);
    m_cloud = new QPushButton(QStringLiteral("☁ ") + tr_("cloud_data"), this);
    m_cloud->setObjectName(QStringLiteral("cloudData"));
    m_cloud->hide();
    connect(m_cloud, &QPushButton::clicked, this, [this] {
        if (m_cloudAction)
            m_cloudAction();
    });
    row->addWidget(m_cloud);
}

void PanelTopBar::setCloudDataAction(std::function<void()> action)
{
    m_cloudAction = std::move(action);
    m_cloud->setVisible(bool(m_cloudAction));
}

void PanelTopBar::setAlarmLimitsAction(std::function<void()> action)
{
    m_alarmAction = std::move(action);
    m_alarm->setVisible(bool(m_alarmAction));
}

void PanelTopBar::setDevice(const DeviceModel& device)
{
    m_connectionType = device.connectionType;
    m_deviceId->setText(device.deviceId);
    m_deviceName->setFullText(device.deviceName);
    // As wide as the name needs on its two lines, up to a bound that leaves a
    // long name's neighbours their room (it is cut only past that).
    m_deviceName->ensurePolished();
    m_deviceName->setMinimumWidth(std::min(m_deviceName->wholeTextWidth(), kNameLeastWidth));
    const ConnectionType shownType = device.connectionType == ConnectionType::unknown && m_unknownAsWifi
        ? ConnectionType::wifi
        : device.connectionType;
    const PanelStatusModel::Badge badge = PanelStatusModel::badgeFor(shownType);
    m_connection->setVisible(m_connectionShown && badge != PanelStatusModel::Badge::None);
    if (badge != PanelStatusModel::Badge::None)
        m_connection->setText(
            (badge == PanelStatusModel::Badge::Cellular ? QStringLiteral("▣") : QStringLiteral("⌂"))
            + (m_iconOverText ? QStringLiteral("\n") : QStringLiteral(" "))
            + PanelStatusModel::badgeText(badge));
    // The group as a chip in brackets, then the address.
    const PanelStatusModel::GroupAddress ga = PanelStatusModel::groupAddress(device);
    QStringList line;
    if (!ga.group.isEmpty())
        line << QStringLiteral("[") + ga.group + QStringLiteral("]");
    if (!ga.address.isEmpty())
        line << ga.address;
    m_groupAddress->setText(line.join(QLatin1Char(' ')));
}

void PanelTopBar::setStatus(const Status& s)
{
    QStringList items;
    items << (s.connection == ConnectionType::lte4g ? QStringLiteral("📶 ") : QStringLiteral("Wi-Fi "))
            + PanelStatusModel::linkText(s.online);
    if (!s.linkOnly) {
        items << QStringLiteral("⛁ ") + s.categoryText.value_or(tr_(m_categoryKey));
        if (s.countsAndInterval) {
            items << QStringLiteral("✉ ") + QString::number(s.alertPoints);
            items << QStringLiteral("⏱ ") + s.intervalText;
        }
        if (s.readingTime)
            items << s.readingTime->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    m_statusText = items.join(QStringLiteral("   "));
    if (m_stacked) {
        showStacked(s);
        return;
    }
    for (QString& item : items)
        item.replace(QLatin1Char(' '), QChar(0x00A0));
    m_status->setText(items.join(QStringLiteral("   ")));
    m_status->setEnabled(s.online);
}

void PanelTopBar::setStackedItemGap(int gap)
{
    m_items->layout()->setSpacing(gap);
}

void PanelTopBar::setBackAsPill(bool pill)
{
    m_back->setFlat(!pill);
}

void PanelTopBar::showStacked(const Status& s)
{
    m_status->hide();
    m_items->show();
    // Five columns made once (link, category, alert points, interval, the
    // reading's time), each a line above a line; a refresh sets their texts.
    if (m_columns.isEmpty()) {
        for (int i = 0; i < 5; ++i) {
            auto* item = new QWidget(m_items);
            auto* lines = new QVBoxLayout(item);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            auto* top = new QLabel(item);
            auto* below = new QLabel(item);
            for (QLabel* l : { top, below }) {
                l->setAlignment(Qt::AlignCenter);
                lines->addWidget(l);
            }
            m_items->layout()->addWidget(item);
            m_columns.append(std::pair { top, below });
        }
        m_columns[1].first->setText(QStringLiteral("⧉"));
        m_columns[2].first->setText(QStringLiteral("✉"));
        m_columns[3].first->setText(QStringLiteral("⏱"));
    }
    const QColor text = AppThemeExtension::current().textColor;
    const QColor link = s.online ? text : QColor(0xFF9E9E9E);
    const auto sized
        = [](int px) { return px > 0 ? QStringLiteral(" font-size: %1px;").arg(px) : QString(); };
    const auto set = [&](int i, bool shown, const QColor& colour, const QString& below) {
        auto [top, bottom] = m_columns[i];
        top->parentWidget()->setVisible(shown);
        const QString colourCss = QStringLiteral("color: %1;").arg(cssColor(colour));
        const bool time = i == 4 && m_itemText > 0;
        top->setStyleSheet(colourCss + sized(time ? 12 : m_itemIcon));
        bottom->setStyleSheet(colourCss + sized(time ? 12 : m_itemText));
        bottom->setText(below);
    };
    m_columns[0].first->setPixmap(
        MobileHeaderLook::picture(s.connection == ConnectionType::lte4g ? MobileHeaderLook::Picture::Cellular
                                                                        : MobileHeaderLook::Picture::WiFi,
            link, m_itemIcon > 0 ? m_itemIcon : 18));
    set(0, true, link, PanelStatusModel::linkText(s.online));
    set(1, !s.linkOnly, text, s.categoryText.value_or(tr_(m_categoryKey)));
    set(2, !s.linkOnly && s.countsAndInterval, text, QString::number(s.alertPoints));
    set(3, !s.linkOnly && s.countsAndInterval, text, s.intervalText);
    set(4, !s.linkOnly && s.readingTime.has_value(), text,
        s.readingTime ? s.readingTime->toString(QStringLiteral("HH:mm:ss")) : QString());
    m_columns[4].first->setText(
        s.readingTime ? s.readingTime->toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

void PanelTopBar::setStatusItems(const QStringList& items)
{
    m_statusText = items.join(QStringLiteral("   "));
    QString icons;
    QString texts;
    for (const QString& item : items) {
        const qsizetype blank = item.indexOf(QLatin1Char(' '));
        const QString cell = QStringLiteral("<td align=\"center\" style=\"padding: 0 8px;\">%1</td>");
        icons += cell.arg((blank < 0 ? QString() : item.left(blank)).toHtmlEscaped());
        texts += cell.arg((blank < 0 ? item : item.mid(blank + 1)).toHtmlEscaped());
    }
    m_status->setTextFormat(Qt::RichText);
    m_status->setText(
        QStringLiteral("<table cellspacing=\"0\"><tr>%1</tr><tr>%2</tr></table>").arg(icons, texts));
    m_status->setVisible(!items.isEmpty());
}

void PanelTopBar::showIdentityAsLine(bool connectionBlock)
{
    m_deviceName->setMaximumLines(1);
    m_groupAddress->hide();
    // The network item follows the name, its icon over its text.
    auto* first = static_cast<QBoxLayout*>(m_identity->layout()->itemAt(0)->layout());
    first->setStretchFactor(m_deviceName, 0);
    first->addStretch(1);
    m_iconOverText = true;
    QString link = m_connection->text();
    if (const qsizetype blank = link.indexOf(QLatin1Char(' ')); blank >= 0)
        link[blank] = QLatin1Char('\n');
    m_connection->setText(link);
    m_connectionShown = connectionBlock;
    if (!connectionBlock)
        m_connection->hide();
}

void PanelTopBar::addUnderIdentity(QWidget* widget)
{
    widget->setParent(m_identity);
    static_cast<QVBoxLayout*>(m_identity->layout())->addWidget(widget, 0, Qt::AlignLeft);
}

void PanelTopBar::addControl(QWidget* control, bool beforeIdentity)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    control->setParent(this);
    const int at = row->indexOf(m_identity);
    row->insertWidget(beforeIdentity ? at : at + 1, control);
}

QString PanelTopBar::defaultIntervalText(double seconds, bool received)
{
    return PanelStatusModel::intervalText(seconds, received, PanelFrameTexts {});
}

QString PanelTopBar::statusText() const
{
    return m_statusText;
}

QString PanelTopBar::groupAddressText() const
{
    return m_groupAddress->text();
}

QString PanelTopBar::connectionText() const
{
    return m_connection->isHidden() ? QString() : m_connection->text();
}

void PanelTopBar::openNetworkInfo()
{
    if (m_connectionType == ConnectionType::unknown && !m_unknownAsWifi)
        return;
    const QString type
        = m_connectionType == ConnectionType::lte4g ? QStringLiteral("lte4g") : QStringLiteral("wifi");
    auto* dialog = new NetInfoDialog(m_deviceId->text(), m_deviceName->fullText(), type, m_mqtt, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
