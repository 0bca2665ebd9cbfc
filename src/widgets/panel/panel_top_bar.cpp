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
#include "widgets/panel/status_item_columns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int kNameLeastWidth = 180;
constexpr int kCrowdedNameLeastWidth = 96;
// The template's gaps: before the status items, after them, between the id
// and the name, between the name and the network item.
constexpr int kLeadGap = 46;
constexpr int kTrailGap = 50;
constexpr int kIdGap = 32;
constexpr int kNetworkGap = 12;
constexpr int kLeastGap = StatusItemColumns::kLeastGap;
constexpr int kPillEnds = 12;

// A gap of `full` that a narrow bar shrinks down to kLeastGap.
void addGap(QBoxLayout* row, int at, int full)
{
    row->insertSpacing(at, kLeastGap);
    row->insertSpacerItem(at + 1, new QSpacerItem(full - kLeastGap, 0, QSizePolicy::Preferred));
}

// The panel's action pill: its label on one line clear of the pill's round
// ends where the bar has room; in a narrow window on two lines, each word whole.
QPushButton* topBarPill(const QString& key, const QString& glyph, const QString& label,
    std::function<void()> action, QWidget* parent)
{
    QPushButton* b = makePanelActionButton(key, glyph, label, std::move(action), parent);
    static_cast<PanelActionButton*>(b)->setEndPadding(kPillEnds);
    // A button holds out for its one-line width by default; the pill gives
    // way down to its widest word, or a crowded bar grows past the window.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return b;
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
    row->addWidget(topBarPill(
        QStringLiteral("returnToHome"), QStringLiteral("←"), tr_("return_to_home"), [] { Router::back(); },
        this));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusItems"));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ext.textColor)));
    // In a narrow window the items go onto a second line, between items only,
    // rather than pushing the device's name out of the bar.
    m_status->setWordWrap(true);
    row->addWidget(m_status);
    m_items = new StatusItemColumns(this);
    m_items->hide();
    row->addWidget(m_items);
    row->addSpacing(16);

    m_identity = new QWidget(this);
    auto* identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout();
    m_deviceId = new QLabel(m_identity);
    m_deviceId->setObjectName(QStringLiteral("deviceId"));
    m_deviceId->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    // The name gives way first: the network link beside it stays whole. In a
    // narrow window it takes a second line before anything of it is cut.
    m_deviceName = new ElidedLabel(m_identity);
    m_deviceName->setMaximumLines(2);
    m_deviceName->setObjectName(QStringLiteral("deviceName"));
    m_deviceName->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    // The network item: its picture over its caption (showConnection).
    m_connection = new QPushButton(m_identity);
    m_connection->setObjectName(QStringLiteral("connectionBlock"));
    m_connection->setFlat(true);
    m_connection->setCursor(Qt::PointingHandCursor);
    m_connection->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    auto* link = new QVBoxLayout(m_connection);
    link->setContentsMargins(0, 0, 0, 0);
    link->setSpacing(2);
    m_connectionIcon = new QLabel(m_connection);
    m_connectionIcon->setObjectName(QStringLiteral("connectionIcon"));
    m_connectionCaption = new QLabel(m_connection);
    m_connectionCaption->setObjectName(QStringLiteral("connectionCaption"));
    for (QLabel* l : { m_connectionIcon, m_connectionCaption }) {
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        link->addWidget(l);
    }
    m_connection->hide();
    connect(m_connection, &QPushButton::clicked, this, &PanelTopBar::openNetworkInfo);
    first->addWidget(m_deviceId);
    first->addWidget(m_deviceName, 1);
    first->addWidget(m_connection);
    identity->addLayout(first);
    // The group as a small chip tinted with the accent, then the address on
    // one line, cut with an ellipsis; each only when the device has it.
    m_groupLine = new QWidget(m_identity);
    m_groupLine->setObjectName(QStringLiteral("groupAddressLine"));
    auto* groupRow = new QHBoxLayout(m_groupLine);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(8);
    m_groupChip = new QLabel(m_groupLine);
    m_groupChip->setObjectName(QStringLiteral("groupChip"));
    m_groupChip->setStyleSheet(
        QStringLiteral("#groupChip { background: %1; color: %2; font-size: 11px; border-radius: 8px;"
                       " padding: 1px 8px; }")
            .arg(panelTopBarAlpha(ext.accentColor, 0.1), cssColor(ext.textColor)));
    m_groupChip->hide();
    m_groupAddress = new ElidedLabel(m_groupLine);
    m_groupAddress->setObjectName(QStringLiteral("groupAddress"));
    m_groupAddress->setMaximumLines(1);
    m_groupAddress->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    groupRow->addWidget(m_groupChip, 0, Qt::AlignLeft);
    groupRow->addWidget(m_groupAddress, 1);
    // Its place kept when both are empty.
    m_groupLine->setMinimumHeight(QFontMetrics(m_groupAddress->font()).height() + 2);
    identity->addWidget(m_groupLine);
    row->addWidget(m_identity, 1);

    m_alarm = new QPushButton(QStringLiteral("🔔 ") + tr_("device_notification_settings"), this);
    m_alarm->setObjectName(QStringLiteral("alarmLimits"));
    m_alarm->hide();
    connect(m_alarm, &QPushButton::clicked, this, [this] {
        if (m_alarmAction)
            m_alarmAction();
    });
    row->addWidget(m_alarm);
    m_cloud = topBarPill(
        QStringLiteral("cloudData"), QStringLiteral("☁"), tr_("cloud_data"),
        [this] {
            if (m_cloudAction)
                m_cloudAction();
        },
        this);
    m_cloud->hide();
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

void PanelTopBar::setStackedItems(bool stacked)
{
    if (stacked && !m_stacked)
        applyTemplateGaps();
    m_stacked = stacked;
}

void PanelTopBar::setNetworkAmongItems(bool among)
{
    m_networkAmongItems = among;
    if (!among)
        return;
    // Out of the name's line, into the items before the reading's time; the
    // gap it kept after the name goes with it.
    auto* identity = static_cast<QVBoxLayout*>(m_identity->layout());
    auto* first = static_cast<QBoxLayout*>(identity->itemAt(0)->layout());
    const int at = first->indexOf(m_connection);
    if (at > 0 && first->itemAt(at - 1)->spacerItem())
        delete first->takeAt(at - 1);
    m_connection->hide();
    m_items->insertWidget(4, m_connection);
}

void PanelTopBar::applyTemplateGaps()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setSpacing(0);
    addGap(row, row->indexOf(m_status), kLeadGap);
    delete row->takeAt(row->indexOf(m_items) + 1); // the plain 16 after the items
    addGap(row, row->indexOf(m_items) + 1, kTrailGap);
    m_items->setShrinkableGaps(true);
    // The device block keeps the least of the bar's gaps from the buttons at
    // its right when a narrow window squeezes it to its content.
    row->insertSpacing(row->indexOf(m_alarm), 8);

    // The name on one line, 32 after the id; the network item 12 after the
    // name; the group-and-address line 6 below.
    auto* identity = static_cast<QVBoxLayout*>(m_identity->layout());
    identity->setSpacing(6);
    auto* first = static_cast<QBoxLayout*>(identity->itemAt(0)->layout());
    first->setSpacing(0);
    m_deviceName->setMaximumLines(1);
    first->setStretchFactor(m_deviceName, 0);
    addGap(first, first->indexOf(m_deviceName), kIdGap);
    if (!m_networkAmongItems)
        first->insertSpacing(first->indexOf(m_connection), kNetworkGap);
    first->addStretch(1);
}

void PanelTopBar::setDevice(const DeviceModel& device)
{
    m_connectionType = device.connectionType;
    m_deviceId->setText(device.deviceId);
    m_deviceName->setFullText(device.deviceName);
    // As wide as the name needs on its two lines, up to a bound that leaves a
    // long name's neighbours their room (it is cut only past that). A bar
    // with the network item among its status items has the most to hold: its
    // one-line name keeps less before it is cut, rather than the bar
    // outgrowing an 800 window.
    m_deviceName->ensurePolished();
    m_deviceName->setMinimumWidth(std::min(
        m_deviceName->wholeTextWidth(), m_networkAmongItems ? kCrowdedNameLeastWidth : kNameLeastWidth));
    const ConnectionType shownType = device.connectionType == ConnectionType::unknown && m_unknownAsWifi
        ? ConnectionType::wifi
        : device.connectionType;
    const PanelStatusModel::Badge badge = PanelStatusModel::badgeFor(shownType);
    if (badge == PanelStatusModel::Badge::None)
        m_connectionText.clear();
    else
        showConnection(badge == PanelStatusModel::Badge::Cellular, PanelStatusModel::badgeText(badge));
    m_connection->setVisible(m_connectionShown && badge != PanelStatusModel::Badge::None);
    const PanelStatusModel::GroupAddress ga = PanelStatusModel::groupAddress(device);
    m_groupChip->setText(ga.group);
    m_groupChip->setVisible(!ga.group.isEmpty());
    m_groupAddress->setFullText(ga.address);
    m_groupAddress->setVisible(!ga.address.isEmpty());
}

void PanelTopBar::showConnection(bool cellular, const QString& caption)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    m_connectionText = (cellular ? QStringLiteral("▣") : QStringLiteral("⌂")) + QLatin1Char('\n') + caption;
    // Among the items: in the items' colour and sizes; after the name: the
    // accent over a caption of 10 in the text colour at 70 %.
    const QColor iconColour = m_networkAmongItems ? ext.textColor : ext.accentColor;
    const int iconSize = m_networkAmongItems ? StatusItemColumns::kIconPx : 20;
    m_connectionIcon->setPixmap(MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Sim : MobileHeaderLook::Picture::Router, iconColour, iconSize));
    m_connectionCaption->setText(caption);
    m_connectionCaption->setStyleSheet(m_networkAmongItems
            ? QStringLiteral("color: %1; font-size: %2px;")
                  .arg(cssColor(ext.textColor))
                  .arg(StatusItemColumns::kTextPx)
            : QStringLiteral("color: %1; font-size: 10px;").arg(panelTopBarAlpha(ext.textColor, 0.7)));
    // The button as large as what it holds.
    m_connectionCaption->ensurePolished();
    m_connection->setFixedSize(m_connection->layout()->sizeHint());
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
    // The link, the category, the alert points, the interval and the
    // reading's date above its time; the link grey while offline.
    const QColor text = AppThemeExtension::current().textColor;
    const QColor link = s.online ? text : QColor(0xFF9E9E9E);
    using Item = StatusItemColumns::Item;
    QList<Item> items { { .picture = MobileHeaderLook::picture(s.connection == ConnectionType::lte4g
                                  ? MobileHeaderLook::Picture::Cellular
                                  : MobileHeaderLook::Picture::WiFi,
                              link, StatusItemColumns::kIconPx),
        .text = PanelStatusModel::linkText(s.online),
        .colour = link } };
    if (!s.linkOnly) {
        items.append({ .glyph = QStringLiteral("⧉"),
            .text = s.categoryText.value_or(tr_(m_categoryKey)),
            .colour = text });
        if (s.countsAndInterval) {
            items.append(
                { .glyph = QStringLiteral("✉"), .text = QString::number(s.alertPoints), .colour = text });
            items.append({ .glyph = QStringLiteral("⏱"), .text = s.intervalText, .colour = text });
        }
        if (s.readingTime)
            items.append({ .glyph = s.readingTime->toString(QStringLiteral("yyyy-MM-dd")),
                .text = s.readingTime->toString(QStringLiteral("HH:mm:ss")),
                .colour = text,
                .twoSmallLines = true });
    }
    m_items->setItems(items);
    if (m_networkAmongItems)
        m_connection->setVisible(!s.linkOnly && !m_connectionText.isEmpty());
}

void PanelTopBar::setStatusItems(const QStringList& items)
{
    m_statusText = items.join(QStringLiteral("   "));
    m_status->hide();
    QList<StatusItemColumns::Item> columns;
    for (const QString& item : items)
        columns.append(StatusItemColumns::fromLine(item, AppThemeExtension::current().textColor));
    m_items->setItems(columns);
    m_items->setVisible(!items.isEmpty());
}

void PanelTopBar::showIdentityAsLine(bool connectionBlock)
{
    m_deviceName->setMaximumLines(1);
    m_groupLine->hide();
    // The network item follows the name, its icon over its text.
    auto* first = static_cast<QBoxLayout*>(m_identity->layout()->itemAt(0)->layout());
    first->setStretchFactor(m_deviceName, 0);
    first->addStretch(1);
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
    QStringList line;
    if (!m_groupChip->text().isEmpty())
        line << QStringLiteral("[") + m_groupChip->text() + QStringLiteral("]");
    if (!m_groupAddress->fullText().isEmpty())
        line << m_groupAddress->fullText();
    return line.join(QLatin1Char(' '));
}

QString PanelTopBar::connectionText() const
{
    return m_connection->isHidden() ? QString() : m_connectionText;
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
