#include "views/desktop/home/device_list_desktop_drawer.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/qr_code_handler.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_actions.h"
#include "views/desktop/home/home_icons.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/pull_to_refresh_area.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace
{

const QColor kGrey(0xFF9E9E9E);

QString css(const QColor& c)
{
    return cssColor(c);
}

QPixmap pictureFile(const QString& path)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        // Packaged in the resources; a file next to the program serves a build without them.
        QPixmap pm(":/" + path);
        if (pm.isNull())
            pm = QPixmap(path);
        it = cache.insert(path, pm);
    }
    return *it;
}

// The picture of a device in a square of side r, corners of radius 6, darkened
// by half-transparent black in the dark theme; a lettered tile while the
// picture file is absent.
void paintPicture(QPainter& p, const QRectF& r, const QString& deviceId, bool dark)
{
    const QPixmap pm = pictureFile(DeviceListDesktopDrawer::_getDeviceImagePath(deviceId));
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(clip);
    if (!pm.isNull()) {
        p.drawPixmap(r, pm, QRectF(pm.rect()));
    } else {
        p.fillRect(r, AppThemeExtension::current().inputBackgroundColor);
        p.setPen(AppThemeExtension::current().accentColor);
        p.drawText(r, Qt::AlignCenter, deviceId.left(2).toUpper());
    }
    if (dark)
        p.fillRect(r, QColor(0, 0, 0, 128));
    p.restore();
}

// One device row, painted in one go: picture, name and id, status columns,
// group tag and address. A click opens the row menu.
class DeviceRow : public QWidget
{
public:
    DeviceRow(const DeviceModel& d, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_d(d)
        , m_onClick(std::move(onClick))
    {
        setObjectName("row_" + d.deviceId);
        setFixedHeight(72);
        setCursor(Qt::PointingHandCursor);
        QStringList parts { d.deviceName, d.deviceId };
        if (d.isShared)
            parts << tr_(d.allowControl ? "controllable" : "uncontrollable");
        parts << QString::number(d.alertPoints) << tr_(d.deviceOnline ? "device_online" : "device_offline");
        parts << (d.groupName.value_or(QString()).isEmpty() ? tr_("unassigned_group") : *d.groupName);
        parts << d.address.value_or(QString());
        setProperty("rowText", parts.join('|'));
        setProperty("alertColor", d.alertPoints < 1 ? kGrey : AppThemeExtension::current().accentColor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& ext = AppThemeExtension::current();
        paintPicture(p, QRectF(14, 10, 34, 34), m_d.deviceId, AppTheme::currentIsDark());
        QFont f = font();
        // Status columns from the right.
        struct Status {
            HomeIcons::Kind icon;
            QString text;
            QColor color;
        };
        QList<Status> statuses;
        if (m_d.isShared)
            statuses << Status { HomeIcons::Kind::Share,
                tr_(m_d.allowControl ? "controllable" : "uncontrollable"), ext.accentColor };
        statuses << Status { HomeIcons::Kind::Message, QString::number(m_d.alertPoints),
            m_d.alertPoints < 1 ? kGrey : ext.accentColor };
        statuses << (m_d.deviceOnline
                ? Status { HomeIcons::Kind::Radio, tr_("device_online"), ext.accentColor }
                : Status { HomeIcons::Kind::RadioOff, tr_("device_offline"), kGrey });
        f.setPixelSize(10);
        p.setFont(f);
        int x = width() - 14;
        for (int i = int(statuses.size()) - 1; i >= 0; --i) {
            const Status& s = statuses[i];
            const int w = std::max(24, QFontMetrics(f).horizontalAdvance(s.text));
            x -= w;
            HomeIcons::paint(p, s.icon, QRectF(x + (w - 16) / 2.0, 10, 16, 16), s.color);
            p.setPen(s.color);
            p.drawText(QRect(x, 28, w, 14), Qt::AlignCenter, s.text);
            x -= 8;
        }
        const int textLeft = 56, textRight = x;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ext.textColor);
        p.drawText(QRect(textLeft, 8, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f).elidedText(m_d.deviceName, Qt::ElideRight, textRight - textLeft));
        f.setBold(false);
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(
            QRect(textLeft, 26, textRight - textLeft, 16), Qt::AlignLeft | Qt::AlignVCenter, m_d.deviceId);
        const QString group
            = m_d.groupName.value_or(QString()).isEmpty() ? tr_("unassigned_group") : *m_d.groupName;
        const int gw = QFontMetrics(f).horizontalAdvance(group) + 16;
        const QRectF tag(14, 50, gw, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(ext.inputBackgroundColor);
        p.drawRoundedRect(tag, 9, 9);
        p.setPen(ext.textColor);
        p.drawText(tag, Qt::AlignCenter, group);
        p.setPen(kGrey);
        const int ax = int(tag.right()) + 6;
        p.drawText(QRect(ax, 50, width() - ax - 14, 18), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f).elidedText(m_d.address.value_or(QString()), Qt::ElideRight, width() - ax - 14));
        p.setPen(QPen(ext.inputBackgroundColor, 0.5));
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }

private:
    DeviceModel m_d;
    std::function<void()> m_onClick;
};

// A round action button with a label under it.
QToolButton* circleAction(HomeIcons::Kind kind, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setFixedSize(42, 42);
    b->setIconSize(QSize(20, 20));
    b->setIcon(HomeIcons::icon(kind, AppThemeExtension::current().accentColor, 20));
    b->setStyleSheet(QString("QToolButton { background: %1; border-radius: 21px; border: none; }")
                         .arg(css(AppThemeExtension::current().cardBackgroundColor)));
    return b;
}

// One item of the row menu: tinted icon square, title, optional subtitle, chevron.
QPushButton* menuItem(QWidget* parent, const QString& name, QColor color, HomeIcons::Kind icon,
    const QString& title, const QString& subtitle = {}, bool destructive = false)
{
    if (destructive)
        color = QColor(0xFFF44336);
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setIcon(HomeIcons::icon(icon, color, 18));
    b->setIconSize(QSize(18, 18));
    b->setText(subtitle.isEmpty() ? title : title + "\n" + subtitle);
    b->setStyleSheet(QString("QPushButton { text-align: left; padding: 8px; color: %1; }")
                         .arg(css(destructive ? color : AppThemeExtension::current().textColor)));
    return b;
}

} // namespace

DeviceListDesktopDrawer::DeviceListDesktopDrawer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("DeviceListDesktopDrawer");
    m_devices = Registry::instance().find<DeviceController>();
    m_home = Registry::instance().find<HomeController>();
    const auto& ext = AppThemeExtension::current();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0);
    outer->setSpacing(0);
    m_top = new QWidget(this);
    m_top->setObjectName("listTop");
    m_top->setAttribute(Qt::WA_StyledBackground);
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(14, 14, 14, 14);
    auto* actions = new QHBoxLayout;
    auto addAction = [&](QToolButton*& button, QLabel*& label, HomeIcons::Kind kind, const char* name) {
        auto* col = new QVBoxLayout;
        button = circleAction(kind, m_top);
        button->setObjectName(name);
        label = new QLabel(m_top);
        label->setAlignment(Qt::AlignCenter);
        col->addWidget(button, 0, Qt::AlignHCenter);
        col->addWidget(label);
        actions->addStretch();
        actions->addLayout(col);
    };
    addAction(m_codeAdd, m_codeAddLabel, HomeIcons::Kind::Key, "codeAdd");
    addAction(m_groupManagement, m_groupLabel, HomeIcons::Kind::Table, "groupManagement");
    actions->addStretch();
    top->addLayout(actions);
    connect(m_codeAdd, &QToolButton::clicked, this, &DeviceListDesktopDrawer::_showShareCodeInputDialog);
    connect(m_groupManagement, &QToolButton::clicked, this, [] { Router::toNamed("/group_management"); });
    auto* line = new QFrame(m_top);
    line->setFixedHeight(1);
    line->setStyleSheet(QString("background: %1;").arg(css(ext.inputBackgroundColor)));
    top->addWidget(line);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(8);
    m_category = new QComboBox(m_top);
    m_category->setObjectName("categoryList");
    m_group = new QComboBox(m_top);
    m_group->setObjectName("groupList");
    for (QComboBox* c : { m_category, m_group }) {
        c->setFixedHeight(30);
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        lists->addWidget(c, 1);
    }
    top->addLayout(lists);
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (m_updating || !m_devices)
            return;
        const QVariant v = m_category->itemData(index);
        m_devices->setFilterType(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    connect(m_group, &QComboBox::activated, this, [this](int index) {
        if (m_updating || !m_devices)
            return;
        const QVariant v = m_group->itemData(index);
        m_devices->setFilterGroupId(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt);
    });

    auto* filters = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_conn[i] = new QRadioButton(m_top);
        m_conn[i]->setObjectName(QStringList { "connAll", "connWifi", "connLte" }[i]);
        m_conn[i]->setLayoutDirection(Qt::RightToLeft); // label before the button
        filters->addWidget(m_conn[i]);
        connect(m_conn[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_devices)
                return;
            const std::optional<ConnectionType> types[3]
                = { std::nullopt, ConnectionType::wifi, ConnectionType::lte4g };
            m_devices->setFilterConnectionType(types[i]);
        });
    }
    filters->addStretch();
    m_online = new QCheckBox(m_top);
    m_online->setObjectName("onlineOnly");
    m_onlineLabel = new QLabel(m_top);
    m_onlineLabel->setObjectName("onlineOnlyLabel");
    m_onlineLabel->installEventFilter(this);
    filters->addWidget(m_online);
    filters->addWidget(m_onlineLabel);
    top->addLayout(filters);
    connect(m_online, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_devices)
            m_devices->setFilterOnlineOnly(checked);
    });
    outer->addWidget(m_top);

    m_area = new PullToRefreshArea(this);
    m_area->setObjectName("deviceListArea");
    m_area->setRefreshAction([this]() -> QCoro::Task<void> {
        if (m_devices)
            co_await m_devices->refreshDevices();
    });
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_area->setWidget(m_rowsHost);
    outer->addWidget(m_area, 1);
    m_empty = new QLabel(this);
    m_empty->setObjectName("noDevices");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet("color: grey; font-size: 14px;");
    outer->addWidget(m_empty, 1);

    if (m_devices) {
        connect(m_devices, &DeviceController::filtersChanged, this, [this] {
            rebuildFilters();
            scheduleRows();
        });
        connect(m_devices, &DeviceController::devicesVersionChanged, this,
            &DeviceListDesktopDrawer::scheduleRows);
    }
    if (auto* groups = Registry::instance().find<GroupController>())
        connect(groups, &GroupController::groupsChanged, this, &DeviceListDesktopDrawer::rebuildFilters);
    retranslate();
    rebuildRows();
}

void DeviceListDesktopDrawer::retranslate()
{
    m_codeAddLabel->setText(tr_("code_add"));
    m_groupLabel->setText(tr_("group_management"));
    m_conn[0]->setText(tr_("all"));
    m_conn[1]->setText(tr_("connection_wifi"));
    m_conn[2]->setText(tr_("connection_4g"));
    m_onlineLabel->setText(tr_("filter_online_only"));
    m_empty->setText(tr_("no_devices"));
    const auto& ext = AppThemeExtension::current();
    m_top->setStyleSheet(QString(
        "#listTop { background: %1; } #listTop QLabel, #listTop QRadioButton { color: %2; font-size: 12px; }")
                             .arg(css(ext.headerBackgroundColor), css(ext.headerForegroundColor)));
    rebuildFilters();
}

void DeviceListDesktopDrawer::rebuildFilters()
{
    m_updating = true;
    m_category->clear();
    m_category->addItem(tr_("all_devices"));
    for (const QString& name : DeviceTypeMapping::getCategoryNamesForFilter())
        m_category->addItem(_getCategoryDisplayName(name), name);
    int selected = 0;
    if (m_devices && m_devices->useTypeFilter()) {
        const int i = m_category->findData(m_devices->filterType());
        selected = i >= 0 ? i : 0;
    }
    m_category->setCurrentIndex(selected);

    m_group->clear();
    m_group->addItem(tr_("all_groups"));
    if (auto* groups = Registry::instance().find<GroupController>())
        for (const auto& g : groups->groups())
            m_group->addItem(g.groupName, qint64(g.groupId));
    int groupIndex = 0;
    if (m_devices && m_devices->filterGroupId()) {
        // A group deleted elsewhere keeps the filter; the list then shows "all groups".
        const int i = m_group->findData(qint64(*m_devices->filterGroupId()));
        groupIndex = i >= 0 ? i : 0;
    }
    m_group->setCurrentIndex(groupIndex);

    const auto conn = m_devices ? m_devices->filterConnectionType() : std::nullopt;
    m_conn[0]->setChecked(!conn);
    m_conn[1]->setChecked(conn == ConnectionType::wifi);
    m_conn[2]->setChecked(conn == ConnectionType::lte4g);
    m_online->setChecked(m_devices && m_devices->filterOnlineOnly());
    m_updating = false;
}

void DeviceListDesktopDrawer::scheduleRows()
{
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QTimer::singleShot(0, this, [this] { rebuildRows(); });
}

void DeviceListDesktopDrawer::rebuildRows()
{
    m_rowsPending = false;
    ++m_rowBuilds;
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (item->widget())
            delete item->widget();
        delete item;
    }
    const QList<DeviceModel> devices = m_devices ? m_devices->getFilteredDevices() : QList<DeviceModel> {};
    m_area->setVisible(!devices.isEmpty());
    m_empty->setVisible(devices.isEmpty());
    for (const DeviceModel& d : devices) {
        QPointer<DeviceListDesktopDrawer> self(this);
        m_rowsLayout->addWidget(new DeviceRow(
            d,
            [self, d] {
                if (self)
                    self->_showDeviceMenu(d);
            },
            m_rowsHost));
    }
    m_rowsLayout->addStretch();
}

QList<QWidget*> DeviceListDesktopDrawer::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* w = m_rowsLayout->itemAt(i)->widget())
            out << w;
    return out;
}

void DeviceListDesktopDrawer::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        retranslate();
        scheduleRows();
    }
    QWidget::changeEvent(e);
}

void DeviceListDesktopDrawer::paintEvent(QPaintEvent*)
{
    if (width() < 80)
        return;
    QPainter p(this);
    p.fillRect(rect(), AppTheme::current().scaffoldBackground);
    p.setPen(AppThemeExtension::current().inputBackgroundColor);
    p.drawLine(width() - 1, 0, width() - 1, height());
}

bool DeviceListDesktopDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_onlineLabel && event->type() == QEvent::MouseButtonRelease && m_devices) {
        m_devices->setFilterOnlineOnly(!m_devices->filterOnlineOnly());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString DeviceListDesktopDrawer::_getDeviceImagePath(const QString& deviceId)
{
    const QString multimeter = QStringLiteral("assets/images/万用表.png");
    if (deviceId.isEmpty())
        return multimeter;
    switch (deviceId.at(0).toUpper().unicode()) {
    case 'D':
        return QStringLiteral("assets/images/直流采集.png");
    case 'A':
        return QStringLiteral("assets/images/交流采集.png");
    case 'G':
        return QStringLiteral("assets/images/信号源.png");
    case 'E':
        return QStringLiteral("assets/images/温湿度.png");
    case 'R':
        return QStringLiteral("assets/images/开关.png");
    case 'U':
        return QStringLiteral("assets/images/串口采集.png");
    default:
        return multimeter;
    }
}

QPixmap DeviceListDesktopDrawer::devicePicture(const QString& deviceId, int side, bool dark, qreal dpr)
{
    QPixmap out(QSize(side, side) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    paintPicture(p, QRectF(0, 0, side, side), deviceId, dark);
    return out;
}

bool DeviceListDesktopDrawer::hasDevicePicture(const QString& deviceId)
{
    return !pictureFile(_getDeviceImagePath(deviceId)).isNull();
}

QString DeviceListDesktopDrawer::_getCategoryDisplayName(const QString& category)
{
    static const QHash<QString, QString> keys = { { "万用表", "category_multimeter" },
        { "信号源", "category_signal_source" }, { "直流采集", "category_dc_collect" },
        { "交流采集", "category_ac_collect" }, { "温湿度采集", "category_temp_humidity_collect" },
        { "远程开关", "category_remote_switch" }, { "串口采集", "category_serial_collect" } };
    const auto it = keys.find(category);
    return it == keys.end() ? category : tr_(*it);
}

ShareTextCheck DeviceListDesktopDrawer::checkShareText(const QString& input)
{
    ShareTextCheck r;
    r.text = input.trimmed();
    if (!r.text.contains("TARN-")
        || !r.text.contains(QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备")))
        return r;
    const QStringList parts = r.text.split(',');
    if (parts.size() < 2)
        return r;
    r.shareCode = parts[1].trimmed();
    r.deviceId = parts[0].trimmed();
    r.ok = r.shareCode.startsWith("TARN-") && !r.deviceId.isEmpty();
    return r;
}

void DeviceListDesktopDrawer::_showShareCodeInputDialog()
{
    auto* d = new QDialog(window());
    d->setObjectName("shareCodeInputDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(d);
    auto* title = new QLabel(tr_("input_share_code"), d);
    title->setObjectName("title");
    layout->addWidget(title);
    auto* field = new QPlainTextEdit(d);
    field->setObjectName("field");
    field->setPlaceholderText(tr_("paste_share_code"));
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 14);
    field->setStyleSheet(QString("QPlainTextEdit { background: %1; border-radius: 8px; }")
                             .arg(css(AppThemeExtension::current().inputBackgroundColor)));
    layout->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(tr_("cancel"), d);
    cancel->setObjectName("cancel");
    auto* confirm = new QPushButton(tr_("confirm"), d);
    confirm->setObjectName("confirm");
    confirm->setStyleSheet(QString("color: %1;").arg(css(AppThemeExtension::current().accentColor)));
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QPointer<DeviceListDesktopDrawer> self(this);
    connect(confirm, &QPushButton::clicked, d, [d, field, self] {
        const QString text = field->toPlainText().trimmed();
        d->accept();
        if (text.isEmpty()) {
            ToastUtil::showWarning(tr_("please_input_share_code"));
            return;
        }
        if (self)
            self->_validateAndHandleShareCode(text);
    });
    d->open();
    field->setFocus();
}

QCoro::Task<void> DeviceListDesktopDrawer::_validateAndHandleShareCode(QString text)
{
    const ShareTextCheck check = checkShareText(text);
    if (!check.ok) {
        ToastUtil::showWarning(tr_("share_code_format_error"));
        co_return;
    }
    QPointer<DeviceListDesktopDrawer> self(this);
    ConfirmDialog::Options o;
    o.title = tr_("share_code_detected");
    o.message
        = QString("%1: %2<br><span style=\"color:%3\">%4</span>")
              .arg(tr_("device_id").toHtmlEscaped(), check.deviceId.toHtmlEscaped(),
                  css(AppThemeExtension::current().accentColor), tr_("accept_share_confirm").toHtmlEscaped());
    o.confirmText = tr_("accept");
    o.cancelText = tr_("cancel");
    o.closeOnOutsideClick = false;
    const bool yes = co_await ConfirmDialog::ask(window(), o);
    if (!yes || !self)
        co_return;
    co_await _handleShareCode(check.text);
}

QCoro::Task<void> DeviceListDesktopDrawer::_handleShareCode(QString text)
{
    QPointer<DeviceListDesktopDrawer> self(this);
    // A modal progress indicator that a click outside does not close.
    auto* progress = new QDialog(window(), Qt::Dialog | Qt::FramelessWindowHint);
    progress->setObjectName("shareProgress");
    progress->setModal(true);
    auto* pl = new QVBoxLayout(progress);
    pl->addWidget(new QLabel(QStringLiteral("…"), progress));
    progress->open();
    QPointer<QDialog> guard(progress);
    ApiResult r = co_await ApiService::instance().acceptDeviceShare(text);
    if (guard) {
        guard->close();
        guard->deleteLater();
    }
    if (!r.ok()) {
        ToastUtil::showError(trParams("accept_share_failed_with_reason", { { "reason", r.error() } }));
        co_return;
    }
    const nlohmann::json& body = r.value();
    const auto code = body.find("code");
    if (code == body.end() || !code->is_number_integer()) {
        ToastUtil::showError(trParams(
            "accept_share_failed_with_reason", { { "reason", QStringLiteral("invalid response") } }));
        co_return;
    }
    if (code->get<long long>() == 0) {
        ToastUtil::showSuccess(tr_("accept_share_success"));
        if (auto* c = Registry::instance().find<DeviceController>())
            co_await c->refreshDevices();
        co_return;
    }
    std::optional<QString> reason;
    for (const char* key : { "message", "msg" }) {
        auto it = body.find(key);
        if (it != body.end() && it->is_string()) {
            reason = QString::fromStdString(it->get<std::string>());
            break;
        }
    }
    ToastUtil::showError(QRCodeHandler::getShareAcceptErrorMessage(int(code->get<long long>()), reason));
}

void DeviceListDesktopDrawer::_showDeviceMenu(const DeviceModel& device)
{
    auto* d = new QDialog(window());
    d->setObjectName("rowMenu");
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFixedWidth(320);
    auto* layout = new QVBoxLayout(d);
    // Header: picture, name, id, online dot, shared tag.
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    auto* picture = new QLabel(d);
    picture->setObjectName("rowMenuPicture");
    picture->setFixedSize(44, 44);
    picture->setPixmap(devicePicture(device.deviceId, 44, AppTheme::currentIsDark(), devicePixelRatioF()));
    headerRow->addWidget(picture, 0, Qt::AlignTop);
    auto* header = new QLabel(d);
    header->setObjectName("rowMenuHeader");
    QString status = QString("<span style=\"color:%1\">●</span> %2")
                         .arg(device.deviceOnline ? "#4CAF50" : "#9E9E9E",
                             tr_(device.deviceOnline ? "device_online" : "device_offline"));
    if (device.isShared)
        status += QString(" <span style=\"color:#FF9800\">%1</span>").arg(tr_("shared"));
    header->setText(QString("<b style=\"font-size:16px\">%1</b><br>%2<br>%3")
                        .arg(device.deviceName.toHtmlEscaped(), device.deviceId.toHtmlEscaped(), status));
    headerRow->addWidget(header, 1);
    layout->addLayout(headerRow);
    auto* divider = new QFrame(d);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    const auto& ext = AppThemeExtension::current();
    QPointer<DeviceListDesktopDrawer> self(this);
    auto add = [&](QPushButton* item, std::function<void()> action) {
        layout->addWidget(item);
        connect(item, &QPushButton::clicked, d, [d, action] {
            d->accept(); // every item first closes the menu
            action();
        });
    };
    add(menuItem(d, "enter_panel", ext.accentColor, HomeIcons::Kind::Panel, tr_("enter_panel"),
            tr_("view_realtime_data")),
        [device] {
            if (auto* h = Registry::instance().find<HomeController>())
                h->closeLeftDrawer();
            Router::toNamed("/measurement_panel", QVariant::fromValue(device));
        });
    add(menuItem(d, "add_to_home", QColor(0xFF4CAF50), HomeIcons::Kind::Home, tr_("add_to_home"),
            tr_("add_to_home_shortcut")),
        [device] {
            [](QString id) -> QCoro::Task<void> {
                auto* c = Registry::instance().find<DeviceController>();
                if (!c)
                    co_return;
                auto r = co_await c->addToHomeCards(id);
                if (!r.ok())
                    co_return;
                if (r.value())
                    ToastUtil::showSuccess(tr_("device_added_success"));
                else
                    ToastUtil::showInfo(tr_("device_already_in_home"));
            }(device.deviceId);
        });
    QWidget* context = window();
    QPointer<QWidget> ctx(context);
    add(menuItem(d, "edit_name", QColor(0xFF2196F3), HomeIcons::Kind::Edit, tr_("edit_name")), [device, ctx] {
        if (!DeviceActions::hasControlRight(device)) {
            ToastUtil::showWarning(tr_("share_permission_not_controllable"));
            return;
        }
        DeviceActions::showEditNameDialog(ctx, device, DeviceActions::Side::Row);
    });
    add(menuItem(d, "edit_address", QColor(0xFF9C27B0), HomeIcons::Kind::Edit, tr_("edit_address")),
        [device, ctx] {
            if (!DeviceActions::hasControlRight(device)) {
                ToastUtil::showWarning(tr_("share_permission_not_controllable"));
                return;
            }
            DeviceActions::showEditAddressDialog(ctx, device, DeviceActions::Side::Row);
        });
    if (!device.isShared)
        add(menuItem(
                d, "share_this_device", QColor(0xFFFF9800), HomeIcons::Kind::Share, tr_("share_this_device")),
            [device, ctx] { DeviceActions::showShareDialog(ctx, device); });
    add(menuItem(
            d, "delete_device", QColor(0xFFF44336), HomeIcons::Kind::Delete, tr_("delete_device"), {}, true),
        [device, ctx] { DeviceActions::showDeleteDeviceDialog(ctx, device); });
    d->open();
}
