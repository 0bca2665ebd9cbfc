#include "widgets/panel/panel_top_bar.h"

#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/panel_action_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kNameLeastWidth = 180;
// The template's gaps: before the status items, after them, between them.
constexpr int kLeadGap = 46;
constexpr int kTrailGap = 50;
constexpr int kItemGap = 32;
constexpr int kIdGap = 32;
// The least each keeps in a narrow window.
constexpr int kLeastGap = 8;
constexpr int kPillEnds = 12;

// A gap of `full` that a narrow bar shrinks down to kLeastGap.
void addGap(QBoxLayout* row, int at, int full)
{
    row->insertSpacing(at, kLeastGap);
    row->insertSpacerItem(at + 1, new QSpacerItem(full - kLeastGap, 0, QSizePolicy::Preferred));
}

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
    auto* back = new QPushButton(QStringLiteral("← ") + tr_("return_to_home"), this);
    back->setObjectName(QStringLiteral("returnToHome"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [] { Router::back(); });
    row->addWidget(back);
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
    m_deviceId->setObjectName(QStringLiteral("deviceId"));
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
    const QString icon
        = badge == PanelStatusModel::Badge::Cellular ? QStringLiteral("▣") : QStringLiteral("⌂");
    if (badge == PanelStatusModel::Badge::None)
        m_connectionText.clear();
    if (badge != PanelStatusModel::Badge::None && m_templateLook)
        showConnection(icon, PanelStatusModel::badgeText(badge));
    else if (badge != PanelStatusModel::Badge::None)
        m_connection->setText(icon + (m_iconOverText ? QStringLiteral("\n") : QStringLiteral(" "))
            + PanelStatusModel::badgeText(badge));
    const PanelStatusModel::GroupAddress ga = PanelStatusModel::groupAddress(device);
    if (m_templateLook) {
        m_groupChip->setText(ga.group);
        m_groupChip->setVisible(!ga.group.isEmpty());
        m_address->setFullText(ga.address);
        m_address->setVisible(!ga.address.isEmpty());
        QStringList line;
        for (const QString& part : { ga.group, ga.address })
            if (!part.isEmpty())
                line << part;
        m_groupAddress->setText(line.join(QLatin1Char(' ')));
        return;
    }
    // The group as a chip in brackets, then the address.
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
            if (i > 0 && m_templateLook)
                addGap(static_cast<QHBoxLayout*>(m_items->layout()), m_items->layout()->count(), kItemGap);
            m_items->layout()->addWidget(item);
            m_columns.append(std::pair { top, below });
        }
        // The network item before the reading's time.
        if (m_networkAmongItems) {
            auto* items = static_cast<QHBoxLayout*>(m_items->layout());
            const int at = items->indexOf(m_columns[4].first->parentWidget());
            items->insertWidget(at, m_connection);
            addGap(items, at + 1, kItemGap);
        }
        m_columns[1].first->setText(QStringLiteral("⧉"));
        m_columns[2].first->setText(QStringLiteral("✉"));
        m_columns[3].first->setText(QStringLiteral("⏱"));
    }
    const QColor text = AppThemeExtension::current().textColor;
    const QColor link = s.online ? text : QColor(0xFF9E9E9E);
    // An icon of 22 over a text of 14; the reading's date over its time at 12.
    const auto set = [&](int i, bool shown, const QColor& colour, const QString& below) {
        auto [top, bottom] = m_columns[i];
        top->parentWidget()->setVisible(shown);
        const bool time = i == 4;
        top->setStyleSheet(
            QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(colour)).arg(time ? 12 : 22));
        bottom->setStyleSheet(
            QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(colour)).arg(time ? 12 : 14));
        bottom->setText(below);
    };
    m_columns[0].first->setPixmap(
        MobileHeaderLook::picture(s.connection == ConnectionType::lte4g ? MobileHeaderLook::Picture::Cellular
                                                                        : MobileHeaderLook::Picture::WiFi,
            link, 22));
    if (m_networkAmongItems)
        m_connection->setVisible(!s.linkOnly && !m_connectionText.isEmpty());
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
    if (m_connection->isHidden())
        return {};
    return m_templateLook ? m_connectionText : m_connection->text();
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

void PanelTopBar::setStackedItems(bool stacked)
{
    m_stacked = stacked;
    if (stacked && !m_templateLook)
        applyTemplateLook();
}

void PanelTopBar::setNetworkAmongItems(bool among)
{
    m_networkAmongItems = among;
    if (!m_templateLook || !among)
        return;
    // Out of the name's line, into the items before the reading's time (the
    // columns are made at the first status).
    m_connection->setParent(m_items);
    m_connection->hide();
}

void PanelTopBar::applyTemplateLook()
{
    m_templateLook = true;
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The way back and the cloud data on the panels' pills.
    auto* oldBack = findChild<QPushButton*>(QStringLiteral("returnToHome"));
    QPushButton* back = makePanelActionButton(
        QStringLiteral("returnToHome"), QStringLiteral("←"), tr_("return_to_home"), [] { Router::back(); },
        this);
    delete row->replaceWidget(oldBack, back);
    delete oldBack;
    QPushButton* cloud = makePanelActionButton(
        QStringLiteral("cloudData"), QStringLiteral("☁"), tr_("cloud_data"),
        [this] {
            if (m_cloudAction)
                m_cloudAction();
        },
        this);
    cloud->setVisible(!m_cloud->isHidden());
    delete row->replaceWidget(m_cloud, cloud);
    delete m_cloud;
    m_cloud = cloud;
    // The label on one line clear of the pill's round ends where the bar
    // has room; in a narrow window on two lines, each word whole.
    for (auto* b : { qobject_cast<PanelActionButton*>(back), qobject_cast<PanelActionButton*>(cloud) })
        b->setEndPadding(kPillEnds);

    // 46 before the items and 50 after them, the items 32 apart: a narrow
    // window takes what it lacks from these gaps (down to 8 each) and from
    // the pills.
    row->setSpacing(0);
    addGap(row, row->indexOf(m_status), kLeadGap);
    delete row->takeAt(row->indexOf(m_items) + 1); // the plain 16 after the items
    addGap(row, row->indexOf(m_items) + 1, kTrailGap);
    static_cast<QHBoxLayout*>(m_items->layout())->setSpacing(0);

    // The id at 14, 32 before the name; the network item 12 after the name;
    // the group-and-address line 6 below.
    auto* identity = static_cast<QVBoxLayout*>(m_identity->layout());
    identity->setSpacing(6);
    auto* first = static_cast<QBoxLayout*>(identity->itemAt(0)->layout());
    first->setSpacing(0);
    m_deviceId->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    m_deviceName->setMaximumLines(1);
    first->setStretchFactor(m_deviceName, 0);
    addGap(first, first->indexOf(m_deviceName), kIdGap);
    first->insertSpacing(first->indexOf(m_connection), 12);
    first->addStretch(1);

    // The network item: its picture in the accent over a caption of 10.
    m_connection->setText(QString());
    m_connection->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    auto* lines = new QVBoxLayout(m_connection);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_connectionIcon = new QLabel(m_connection);
    m_connectionIcon->setObjectName(QStringLiteral("connectionIcon"));
    m_connectionCaption = new QLabel(m_connection);
    m_connectionCaption->setObjectName(QStringLiteral("connectionCaption"));
    for (QLabel* l : { m_connectionIcon, m_connectionCaption }) {
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(l);
    }

    // The group in a chip tinted with the accent, the address at 11 and 70 %.
    m_groupAddress->hide();
    auto* groupLine = new QWidget(m_identity);
    groupLine->setObjectName(QStringLiteral("groupAddressLine"));
    auto* group = new QHBoxLayout(groupLine);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(8);
    m_groupChip = new QLabel(groupLine);
    m_groupChip->setObjectName(QStringLiteral("groupChip"));
    m_groupChip->setStyleSheet(QStringLiteral("#groupChip { background: %1; color: %2; border-radius: 4px;"
                                              " padding: 1px 6px; font-size: 11px; }")
                                   .arg(panelTopBarAlpha(ext.accentColor, 0.1), cssColor(ext.textColor)));
    m_groupChip->hide();
    m_address = new ElidedLabel(groupLine);
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setMaximumLines(1);
    m_address->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    m_address->hide();
    group->addWidget(m_groupChip, 0, Qt::AlignLeft);
    group->addWidget(m_address, 1);
    // Its place kept when both are empty.
    groupLine->setMinimumHeight(QFontMetrics(m_address->font()).height() + 2);
    identity->addWidget(groupLine);
}

void PanelTopBar::showConnection(const QString& icon, const QString& caption)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    m_connectionText = icon + QLatin1Char('\n') + caption;
    const bool cellular = icon == QStringLiteral("▣");
    // Among the items: in the items' text colour and sizes; after the name:
    // the accent over a small caption.
    const QColor iconColour = m_networkAmongItems ? ext.textColor : ext.accentColor;
    const int iconSize = m_networkAmongItems ? 22 : 20;
    m_connectionIcon->setPixmap(MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Sim : MobileHeaderLook::Picture::Router, iconColour, iconSize));
    m_connectionCaption->setText(caption);
    m_connectionCaption->setStyleSheet(m_networkAmongItems
            ? QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(ext.textColor))
            : QStringLiteral("color: %1; font-size: 10px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    // The button as large as what it holds.
    m_connectionCaption->ensurePolished();
    m_connection->setFixedSize(m_connection->layout()->sizeHint());
}
