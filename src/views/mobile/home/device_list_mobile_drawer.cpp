/*
 * Fills a drawer on the left side with tool buttons, filters and a list of devices, and leads from
 * there to the panel, the dialogs and the tool pages. Changes in the DeviceController queue one
 * rebuild of the list, which hands WindowedRows the filtered indices and a factory for the rows.
 * The filter controls write to the controller, whose filtersChanged signal loads them again under
 * m_updating, so that loading does not write back. A click on a row opens a sheet whose callbacks
 * close it before they go on, unless the control right is missing. Work that may outlive the
 * drawer holds guarded pointers instead of the drawer.
 */
#include "views/mobile/home/device_list_mobile_drawer.h"

#include "controllers/device_actions_model.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/qr_code_handler.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_rules.h"
#include "utils/device_type_mapping.h"
#include "views/mobile/home/device_action_sheet.h"
#include "views/mobile/home/mobile_device_dialogs.h"
#include "views/mobile/home/qr_scanner_view.h"
#include "views/mobile/light_sense/light_sense_view.h"
#include "views/mobile/offline_storage/offline_storage_view.h"
#include "views/mobile/wifi_config/wifi_configuration_view.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/device_filter_controls.h"
#include "widgets/device_picture.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/qr_code_prompt_dialogs.h"
#include "widgets/slide_drawer.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>

namespace
{

const QColor kRowGrey(0xFF9E9E9E);

// One device row: picture, name and id, the status columns, and the group
// tag with the address under them. A click opens the device's action sheet.
class MobileDeviceRow : public QWidget
{
public:
    // Both the row's fixed height and the WindowedRows in buildListArea take this number, so the
    // two cannot drift apart.
    static constexpr int kHeight = 78;

    // The row keeps its own copy of the record; a change in the registry shows once rebuildRows
    // has the row made anew.
    MobileDeviceRow(const DeviceModel& d, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_d(d)
        , m_onClick(std::move(onClick))
    {
        setObjectName("row_" + d.deviceId);
        setFixedHeight(kHeight);
        setCursor(Qt::PointingHandCursor);
        // This and the two properties below are worked out once and read back by the paint
        // methods. No alerts gives grey, one or more the accent colour of the moment the row was
        // made.
        setProperty("alertColor", d.alertPoints < 1 ? kRowGrey : AppThemeExtension::current().accentColor);
        setProperty("groupText", DeviceCardRules::groupText(d));
        setProperty(
            "shareText", d.isShared ? tr_(d.allowControl ? "controllable" : "uncontrollable") : QString());
    }

protected:
    // Acts on release, and only inside the row, so a press can be called off by moving away. The
    // callback comes last: nothing of the row is touched after it.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }
    void paintEvent(QPaintEvent*) override;

private:
    // The status columns from the right edge; where they begin.
    int paintStatus(QPainter& p) const;
    void paintNameAndId(QPainter& p, int textX, int textW) const;
    // The second line: the group tag, then the address.
    void paintTagLine(QPainter& p) const;

    DeviceModel m_d;
    std::function<void()> m_onClick;
};

void MobileDeviceRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int pic = 35;
    DevicePicture::paint(p, QRectF(12, 10, pic, pic), m_d.deviceId, AppTheme::currentIsDark(), 8);
    // The status columns are painted first because their left end limits the name. In a row 360
    // wide, two columns of 36 bring right from 352 to 314 and then 276, which leaves the name 276
    // - 57 - 4 = 215.
    const int right = paintStatus(p);
    const int textX = 12 + pic + 10;
    // The floor of 10 keeps the width positive when wide status texts leave no room; the name is
    // then elided to almost nothing.
    paintNameAndId(p, textX, std::max(10, right - textX - 4));
    paintTagLine(p);
    p.setPen(QPen(AppThemeExtension::current().inputBackgroundColor, 0.5));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// Lays the columns from right to left, so the first in the list stands outermost. The returned x
// already has the gap of 2 after the last column taken off.
int MobileDeviceRow::paintStatus(QPainter& p) const
{
    // Online, alerts, and for a shared device its right.
    struct Column {
        HomeIcons::Kind icon;
        QString text;
        QColor colour;
    };
    QList<Column> cols;
    const QColor accent = AppThemeExtension::current().accentColor;
    cols << Column { m_d.deviceOnline ? HomeIcons::Kind::Wifi : HomeIcons::Kind::WifiOff,
        tr_(m_d.deviceOnline ? "device_online" : "device_offline"), m_d.deviceOnline ? accent : kRowGrey };
    cols << Column { HomeIcons::Kind::Warning, QString::number(m_d.alertPoints),
        property("alertColor").value<QColor>() };
    // The share column is left out altogether for an own device, which gives its width to the
    // name.
    if (m_d.isShared)
        cols << Column { HomeIcons::Kind::Share, property("shareText").toString(), accent };
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    int right = width() - 8;
    for (const Column& c : cols) {
        // A short text still gets 36, so the columns look even; a text 44 wide makes its column
        // 48. The font must be set to its small size before this measurement.
        const int w = std::max(36, QFontMetrics(small).horizontalAdvance(c.text) + 4);
        const QRect box(right - w, 10, w, 36);
        HomeIcons::paint(p, c.icon, QRectF(box.center().x() - 8, box.top(), 16, 16), c.colour);
        p.setPen(c.colour);
        p.drawText(QRect(box.left(), box.top() + 18, w, 16), Qt::AlignCenter, c.text);
        right -= w + 2;
    }
    return right;
}

// The two lines take y 8 to 28 and 28 to 46, which keeps them clear of the tag line at 52. Both
// are elided to the same width.
void MobileDeviceRow::paintNameAndId(QPainter& p, int textX, int textW) const
{
    QFont bold = font();
    bold.setPixelSize(14);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(AppThemeExtension::current().textColor);
    p.drawText(QRect(textX, 8, textW, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(bold).elidedText(m_d.deviceName, Qt::ElideRight, textW));
    QFont plain = font();
    plain.setPixelSize(12);
    p.setFont(plain);
    p.drawText(QRect(textX, 28, textW, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(plain).elidedText(m_d.deviceId, Qt::ElideRight, textW));
}

void MobileDeviceRow::paintTagLine(QPainter& p) const
{
    const auto& ext = AppThemeExtension::current();
    QFont tagFont = font();
    tagFont.setPixelSize(11);
    p.setFont(tagFont);
    const QString group = property("groupText").toString();
    // The tag grows with its text, 7 on either side, and the address takes the rest. With a text
    // 60 wide the tag is 74 and ends at 86, so in a row of 360 the address starts at 92 and has
    // 256.
    const int tagW = QFontMetrics(tagFont).horizontalAdvance(group) + 14;
    const QRectF tag(12, 52, tagW, 18);
    QColor tagFill = ext.accentColor;
    tagFill.setAlphaF(0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(tagFill);
    p.drawRoundedRect(tag, 9, 9);
    p.setPen(ext.textColor);
    p.drawText(tag, Qt::AlignCenter, group);
    p.setPen(kRowGrey);
    const int ax = int(tag.right()) + 6;
    p.drawText(QRect(ax, 52, width() - ax - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(tagFont).elidedText(m_d.address.value_or(QString()), Qt::ElideRight, width() - ax - 12));
}

// A round tool button over its label, in a column 60 units wide.
QToolButton* toolEntry(QWidget* parent, QHBoxLayout* row, const char* key, HomeIcons::Kind icon)
{
    auto* column = new QWidget(parent);
    // The column's width scales with the screen while the button stays at 40; a long translation
    // wraps under the button instead of widening the column.
    column->setFixedWidth(ScreenUtil::wPx(60));
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto* b = new QToolButton(column);
    // toolButton() looks the button up by this name, made from the untranslated key.
    b->setObjectName(QStringLiteral("tool_") + key);
    b->setFixedSize(40, 40);
    b->setIconSize(QSize(22, 22));
    b->setIcon(HomeIcons::icon(icon, Qt::white, 22));
    b->setCursor(Qt::PointingHandCursor);
    // The radius is half the button's fixed 40, which makes it a circle; the two have to change
    // together.
    b->setStyleSheet("QToolButton { border-radius: 20px; background: rgba(255,255,255,46); border: none; }");
    l->addWidget(b, 0, Qt::AlignHCenter);
    auto* label = new QLabel(tr_(key), column);
    label->setObjectName(QStringLiteral("toolLabel_") + key);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QString("color: %1; font-size: 12px;")
                             .arg(cssColor(AppThemeExtension::current().headerForegroundColor)));
    l->addWidget(label);
    row->addWidget(column);
    return b;
}

// The network menu's line between its entries: 0.5 thick at 30 %, in a
// row 20 high with 16 at either side; it cannot be chosen.
class NetworkMenuDivider : public QWidget
{
public:
    using QWidget::QWidget;
    // The width is just the two insets of 16; the menu gives the line the width of its entries.
    QSize sizeHint() const override { return QSize(32, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ink = AppThemeExtension::current().textColor;
        ink.setAlphaF(0.3);
        p.setPen(QPen(ink, 0.5));
        const qreal y = height() / 2.0;
        p.drawLine(QPointF(16, y), QPointF(width() - 16, y));
    }
};

// An entry of the network menu: 48 high, its 13-point text centred.
void addNetworkEntry(QMenu* menu, const QString& text, const QString& value)
{
    auto* action = new QWidgetAction(menu);
    // The button is what the user sees, but the menu's triggered signal delivers the action, so
    // the value to act on is stored there.
    action->setText(text);
    action->setData(value);
    auto* button = new QPushButton(text);
    button->setObjectName("networkMenuEntry");
    button->setFlat(true);
    button->setFixedHeight(48);
    button->setMinimumWidth(180);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QString("QPushButton { font-size: 13px; color: %1; border: none; text-align: center; }")
            .arg(cssColor(AppThemeExtension::current().textColor)));
    // The button takes the mouse click itself, so the menu would not trigger the action; it is
    // done by hand. Closing first is possible because a widget set to delete on close is deleted
    // through deleteLater, so menu and action still exist when trigger() runs.
    QObject::connect(button, &QPushButton::clicked, menu, [menu, action] {
        menu->close();
        action->trigger();
    });
    // The action takes ownership of the button, which was made without a parent for that reason.
    action->setDefaultWidget(button);
    menu->addAction(action);
}

void addNetworkDivider(QMenu* menu)
{
    auto* action = new QWidgetAction(menu);
    action->setEnabled(false);
    auto* line = new NetworkMenuDivider;
    line->setObjectName("networkMenuDivider");
    line->setFixedHeight(20);
    action->setDefaultWidget(line);
    menu->addAction(action);
}

} // namespace

// The controls and the list area have to be built before the signals are connected and the two
// rebuilds run, since those use the widgets without testing them.
DeviceListMobileDrawer::DeviceListMobileDrawer(QWidget* host, PageServices services)
    : QWidget(nullptr)
    , m_host(host)
    , m_services(std::move(services))
{
    setObjectName("DeviceListMobileDrawer");
    // A QWidget subclass needs this attribute to paint a background given by style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString("#DeviceListMobileDrawer { background: %1; }")
                      .arg(cssColor(AppTheme::current().scaffoldBackground)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildTop());
    buildListArea(outer);
    m_slide = new SlideDrawer(host, this, SlideDrawer::Side::Left, ScreenUtil::wPx(kWidth));

    // Without a controller nothing is connected here and rebuildRows lists no devices.
    if (DeviceController* devices = m_services.devices) {
        connect(
            devices, &DeviceController::devicesVersionChanged, this, &DeviceListMobileDrawer::scheduleRows);
        // The controls follow at once, while the rows wait for the queued rebuild.
        connect(devices, &DeviceController::filtersChanged, this, [this] {
            rebuildFilters();
            scheduleRows();
        });
    }
    // A change of groups reloads the filter controls alone; it does not queue the rows.
    if (GroupController* groups = m_services.groups)
        connect(groups, &GroupController::groupsChanged, this, &DeviceListMobileDrawer::rebuildFilters);
    // The first fill runs directly, not through scheduleRows, so the drawer has its content before
    // it is opened.
    rebuildFilters();
    rebuildRows();
}

DeviceListMobileDrawer::~DeviceListMobileDrawer() = default;

// Delete on close is set before the drawer opens, so the caller should not count on the returned
// pointer once the drawer has closed.
DeviceListMobileDrawer* DeviceListMobileDrawer::open(QWidget* host, PageServices services)
{
    auto* drawer = new DeviceListMobileDrawer(host, std::move(services));
    drawer->slide()->setDeleteOnClose(true);
    drawer->openDrawer();
    return drawer;
}

void DeviceListMobileDrawer::openDrawer()
{
    m_slide->open();
}

void DeviceListMobileDrawer::closeDrawer()
{
    m_slide->close();
}

// Dialogs stand over the host's window and not over the drawer, which may close beneath them. The
// result is null once the host is gone.
QWidget* DeviceListMobileDrawer::dialogParent() const
{
    return m_host ? m_host->window() : nullptr;
}

QWidget* DeviceListMobileDrawer::buildTop()
{
    const auto& ext = AppThemeExtension::current();
    auto* top = new QWidget(this);
    // Each selector in the style sheet below starts from this name; renaming one without the other
    // loses the header's colours.
    top->setObjectName("drawerTop");
    top->setAttribute(Qt::WA_StyledBackground);
    // The radios and the box are drawn in the header's ink: the theme's own
    // checked mark is the accent colour, which the header itself is.
    top->setStyleSheet(QString(
        "#drawerTop { background: %1; } #drawerTop QLabel, #drawerTop QRadioButton,"
        " #drawerTop QCheckBox { color: %2; }"
        " #drawerTop QRadioButton::indicator, #drawerTop QCheckBox::indicator { width: 12px; height: 12px;"
        " border: 2px solid %2; background: transparent; }"
        " #drawerTop QRadioButton::indicator { border-radius: 8px; }"
        " #drawerTop QCheckBox::indicator { border-radius: 3px; }"
        " #drawerTop QRadioButton::indicator:checked, #drawerTop QCheckBox::indicator:checked {"
        " background: %2; }")
                           .arg(cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor)));
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(10, 12, 10, 8);
    layout->setSpacing(8);
    buildTools(top, layout);
    buildFilters(top, layout);
    return top;
}

void DeviceListMobileDrawer::buildTools(QWidget* top, QVBoxLayout* layout)
{
    auto* tools = new QHBoxLayout;
    tools->setSpacing(6);
    // The connects below pick the buttons by index, so the order of these four lines decides which
    // button does what.
    m_tools << toolEntry(top, tools, "add_device", HomeIcons::Kind::Plus);
    m_tools << toolEntry(top, tools, "network_config", HomeIcons::Kind::Router);
    m_tools << toolEntry(top, tools, "group_management", HomeIcons::Kind::Table);
    m_tools << toolEntry(top, tools, "offline_storage", HomeIcons::Kind::Save);
    tools->addStretch();
    layout->addLayout(tools);
    connect(m_tools[0], &QToolButton::clicked, this, &DeviceListMobileDrawer::_addDevice);
    connect(m_tools[1], &QToolButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setObjectName("networkMenu");
        // Each click makes a new menu with the drawer as its parent; without this they would pile
        // up until the drawer goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The values "1" and "2" are the ones _openNetworkConfig accepts; it ignores others, so a
        // new entry needs a branch there too.
        addNetworkEntry(menu, tr_("bluetooth_networking"), QStringLiteral("1"));
        addNetworkDivider(menu);
        addNetworkEntry(menu, tr_("light_sense_networking"), QStringLiteral("2"));
        connect(
            menu, &QMenu::triggered, this, [this](QAction* a) { _openNetworkConfig(a->data().toString()); });
        m_networkMenu = menu;
        // popup() returns at once, and the choice arrives later through triggered. The menu opens
        // with its corner at the button's lower left.
        menu->popup(m_tools[1]->mapToGlobal(QPoint(0, m_tools[1]->height())));
    });
    // Group management opens over the drawer, which stays open.
    connect(m_tools[2], &QToolButton::clicked, this, [] { Router::toNamed("/group_management"); });
    connect(m_tools[3], &QToolButton::clicked, this, &DeviceListMobileDrawer::_openOfflineStorage);
}

void DeviceListMobileDrawer::buildFilters(QWidget* top, QVBoxLayout* layout)
{
    auto* line = new QFrame(top);
    line->setFixedHeight(1);
    line->setStyleSheet("background: rgba(255,255,255,60);");
    layout->addWidget(line);
    auto* lists = new QHBoxLayout;
    m_category = new QComboBox(top);
    m_category->setObjectName("categoryList");
    // The scaled height is fractional and a widget's is whole, so it is rounded, not cut: 35.6
    // becomes 36.
    m_category->setFixedHeight(int(std::lround(ScreenUtil::h(32))));
    m_group = new QComboBox(top);
    m_group->setObjectName("groupList");
    m_group->setFixedHeight(int(std::lround(ScreenUtil::h(32))));
    lists->addWidget(m_category, 1);
    lists->addWidget(m_group, 1);
    layout->addLayout(lists);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(4);
    const char* connKeys[] = { "all", "connection_wifi", "connection_4g" };
    for (int i = 0; i < 3; ++i) {
        // Radios with the same parent exclude one another, so these three need no button group;
        // another radio placed in top would join them.
        m_conn[i] = new QRadioButton(tr_(connKeys[i]), top);
        m_conn[i]->setObjectName(QStringLiteral("conn_") + connKeys[i]);
        m_conn[i]->setLayoutDirection(Qt::RightToLeft); // the label stands before its radio
        filters->addWidget(m_conn[i]);
    }
    filters->addStretch();
    m_online = new QCheckBox(tr_("filter_online_only"), top);
    m_online->setObjectName("onlineOnly");
    m_online->setLayoutDirection(Qt::RightToLeft);
    filters->addWidget(m_online);
    layout->addLayout(filters);

    // activated comes only from the user's choice, not from setting the index in code; m_updating
    // guards it all the same, like the other filters.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (!m_updating && m_services.devices)
            DeviceFilterControls::applyCategory(m_services.devices, m_category, index);
    });
    connect(m_group, &QComboBox::activated, this, [this](int index) {
        if (!m_updating && m_services.devices)
            DeviceFilterControls::applyGroup(m_services.devices, m_group, index);
    });
    for (int i = 0; i < 3; ++i) {
        // The same index picks the label in connKeys and the value here, so that array has to keep
        // the order of connectionAt().
        const auto value = DeviceFilterControls::connectionAt(i);
        // A change of radio emits toggled twice, for the one going off and the one going on;
        // testing on makes it a single write to the controller. toggled also fires when code sets
        // the mark, which is what m_updating holds back.
        connect(m_conn[i], &QRadioButton::toggled, this, [this, value](bool on) {
            if (on && !m_updating && m_services.devices)
                m_services.devices->setFilterConnectionType(value);
        });
    }
    connect(m_online, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating && m_services.devices)
            m_services.devices->setFilterOnlineOnly(on);
    });
}

// The scrolling list and the empty text share the same place with equal stretch; rebuildRows shows
// one and hides the other.
void DeviceListMobileDrawer::buildListArea(QVBoxLayout* outer)
{
    m_area = new PullToRefreshArea(this);
    m_area->setObjectName("deviceListArea");
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The refresh captures this guarded pointer and not the drawer, and ends at once when the
    // controller is gone.
    QPointer<DeviceController> devices = m_services.devices;
    m_area->setRefreshAction([devices]() -> QCoro::Task<void> {
        if (devices)
            co_await devices->refreshDevices();
    });
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rows = new WindowedRows(m_area, MobileDeviceRow::kHeight, m_rowsHost);
    m_rowsLayout->addWidget(m_rows);
    // Keeps the rows at the top when they do not fill the area.
    m_rowsLayout->addStretch();
    m_area->setWidget(m_rowsHost);
    outer->addWidget(m_area, 1);
    m_empty = new QLabel(tr_("no_devices"), this);
    m_empty->setObjectName("noDevices");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet("color: grey;");
    outer->addWidget(m_empty, 1);
}

void DeviceListMobileDrawer::rebuildFilters()
{
    // Loading sets the combos, radios and box, and their signals run the handlers from
    // buildFilters. Without the flag those would write to the controller while its own state is
    // being shown.
    m_updating = true;
    const DeviceFilterControls controls { m_category, m_group, { m_conn[0], m_conn[1], m_conn[2] },
        m_online };
    controls.load(m_services.devices, m_services.groups, &DeviceFilterControls::categoryDisplayName);
    m_updating = false;
}

// The first call queues a rebuild and later ones return until it has run, so five signals in a row
// cost one rebuild. With the drawer as its context, the timer's call is dropped if the drawer is
// destroyed first.
void DeviceListMobileDrawer::scheduleRows()
{
    // A burst of registry changes redraws the list once.
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change raised during it queues another pass and is
        // not lost.
        m_rowsPending = false;
        rebuildRows();
    });
}

void DeviceListMobileDrawer::rebuildRows()
{
    // Rows are made from the registry's records as they come into view.
    const QPointer<DeviceController> registry = m_services.devices;
    // A snapshot of positions in getDevicesForView(): with {0, 3, 4}, the second row shows record
    // 3. It holds until the next rebuild replaces it.
    const QList<int> shown = registry ? registry->getFilteredDeviceIndices() : QList<int>();
    // The factory may run long after this method, as rows scroll into view, and the registry may
    // have shrunk before the queued rebuild. With shown[i] at 4 and four records left it returns
    // null instead of reading past the end.
    m_rows->reset(int(shown.size()), [this, registry, shown](int i, QWidget* host) -> QWidget* {
        if (!registry || shown[i] >= registry->getDevicesForView().size())
            return nullptr;
        // Copied, so the row and its click keep a whole record however the registry changes
        // afterwards.
        const DeviceModel d = registry->getDevicesForView()[shown[i]];
        return new MobileDeviceRow(
            d, [this, d] { _showDeviceMenu(d); }, host);
    });
    // Nothing to list: the text alone, and no pull to refresh.
    m_area->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
}

QList<QWidget*> DeviceListMobileDrawer::rows() const
{
    return m_rows->rows();
}

// Takes the key without "tool_", and gives null for a key that has no button.
QAbstractButton* DeviceListMobileDrawer::toolButton(const QString& key) const
{
    for (QAbstractButton* b : m_tools)
        if (b->objectName() == "tool_" + key)
            return b;
    return nullptr;
}

DeviceActionSheet* DeviceListMobileDrawer::actionSheet() const
{
    // A sheet object may still exist after it was closed, so being open is tested too; otherwise
    // the result is null.
    return m_sheet && m_sheet->isOpen() ? qobject_cast<DeviceActionSheet*>(m_sheet->content()) : nullptr;
}

// Does nothing when there is no sheet, so callers need not ask first.
void DeviceListMobileDrawer::closeActionSheet()
{
    if (m_sheet)
        m_sheet->close();
}

// Closes a sheet that is still up before building the next. The callbacks capture the device by
// value, since they run after this method has returned and the reference may no longer hold.
void DeviceListMobileDrawer::_showDeviceMenu(const DeviceModel& device)
{
    closeActionSheet();
    DeviceActionSheet::Actions a;
    a.enterPanel = [this, device] {
        closeActionSheet();
        if (HomeController* home = m_services.home)
            home->closeLeftDrawer();
        // The drawer stays open behind the panel.
        Router::toNamed("/measurement_panel", QVariant::fromValue(device));
    };
    a.addToHome = [this, device] {
        closeActionSheet();
        // The pointer and the id are parameters, not captures: parameters are copied into the
        // coroutine's frame, while captures would die with this temporary lambda at the first
        // wait. Neither the drawer nor the sheet is needed after that.
        [](QPointer<DeviceController> devices, QString id) -> QCoro::Task<void> {
            if (!devices)
                co_return;
            // There are three outcomes: an error, true for a card newly added, and false for a
            // device that already has one, which is a notice and not an error.
            const Result<bool> added = co_await devices->addToHomeCards(id);
            if (!added.ok())
                ToastUtil::showError(added.error());
            else if (added.value())
                ToastUtil::showSuccess(tr_("device_added_success"));
            else
                ToastUtil::showInfo(tr_("device_already_in_home"));
        }(m_services.devices, device.deviceId);
    };
    // Without the control right the warning shows and the sheet stays open.
    a.editName = [this, device] {
        // Tested on the record the sheet was opened with, and before closing, so that a refusal
        // leaves the other entries at hand.
        if (!DeviceActionsModel::hasControlRight(device)) {
            ToastUtil::showWarning(tr_("share_permission_not_controllable"));
            return;
        }
        closeActionSheet();
        _showEditNameDialog(device);
    };
    a.editAddress = [this, device] {
        if (!DeviceActionsModel::hasControlRight(device)) {
            ToastUtil::showWarning(tr_("share_permission_not_controllable"));
            return;
        }
        closeActionSheet();
        _showEditAddressDialog(device);
    };
    // No right is tested here, because the sheet has no share entry for a device that was shared
    // to this account.
    a.share = [this, device] {
        closeActionSheet();
        _showShareDialog(device);
    };
    a.remove = [this, device] {
        closeActionSheet();
        _showDeleteConfirm(device);
    };
    // The sheet spans the host; the drawer itself stands in when the host is gone.
    QWidget* over = m_host ? m_host.data() : this;
    m_sheet = new BottomSheet(over, new DeviceActionSheet(device, std::move(a)));
    m_sheet->setShadow(20, -5); // black at 10 %, 5 up, blur 20
    m_sheet->open();
}

// The drawer's dialogs are the phone's shared ones, over the host's window.
void DeviceListMobileDrawer::_showEditNameDialog(const DeviceModel& device)
{
    MobileDeviceDialogs::editName(dialogParent(), m_services, device, MobileDeviceDialogs::From::Drawer);
}

void DeviceListMobileDrawer::_showEditAddressDialog(const DeviceModel& device)
{
    MobileDeviceDialogs::editAddress(dialogParent(), m_services, device, MobileDeviceDialogs::From::Drawer);
}

void DeviceListMobileDrawer::_showShareDialog(const DeviceModel& device)
{
    MobileDeviceDialogs::share(dialogParent(), m_services, device, MobileDeviceDialogs::From::Drawer);
}

void DeviceListMobileDrawer::_showDeleteConfirm(const DeviceModel& device)
{
    MobileDeviceDialogs::deleteDevice(dialogParent(), m_services, device);
}

// Not a coroutine itself: it hands on the task of createShare, which the caller awaits directly.
QCoro::Task<void> DeviceListMobileDrawer::_createShare(
    QPointer<QWidget> context, QString deviceName, QString deviceId, QDateTime expireDate, bool allowControl)
{
    return MobileDeviceDialogs::createShare(
        context, deviceName, deviceId, expireDate, allowControl, MobileDeviceDialogs::From::Drawer);
}

void DeviceListMobileDrawer::_showShareResult(QWidget* context, const QString& deviceName,
    const QString& deviceId, const std::optional<QString>& shareCode, const std::optional<QString>& qrCode)
{
    MobileDeviceDialogs::showShareResult(context, deviceName, deviceId, shareCode, qrCode);
}

// Closes the home page's left drawer, if there is a home controller, and then this one. The tools
// call it before they push their page, so coming back does not lead to an open drawer.
void DeviceListMobileDrawer::leaveForTool()
{
    if (HomeController* home = m_services.home)
        home->closeLeftDrawer();
    closeDrawer();
}

void DeviceListMobileDrawer::_addDevice()
{
    // The host and the controller are read from members after this call, so closing must not
    // destroy the drawer before control returns here.
    leaveForTool();
    // The drawer may be gone by the time the scanner closes: what follows
    // holds only the host and the registry.
    [](QPointer<QWidget> host, QPointer<DeviceController> devices) -> QCoro::Task<void> {
        // Waits until the scanner page closes. Only a string counts as a scan; any other result,
        // or a controller gone in the meantime, ends it without a message.
        const QVariant scanned
            = co_await Router::pushPage("/qr_scanner", []() -> QObject* { return new QRScannerView(); });
        if (scanned.typeId() != QMetaType::QString || !devices)
            co_return;
        // Looked up after the wait, as the host may have been destroyed while the scanner was
        // open.
        QWidget* context = host ? host->window() : nullptr;
        auto* prompts = new QrCodePromptDialogs(context);
        // The prompts may be deleted by something else while the handler waits for answers; the
        // guard then turns null and the second delete is skipped.
        QPointer<QrCodePromptDialogs> guard(prompts);
        co_await QRCodeHandler::handleQRCode(prompts, scanned.toString(), devices);
        if (guard)
            guard->deleteLater();
    }(m_host, m_services.devices);
}

void DeviceListMobileDrawer::_openNetworkConfig(const QString& value)
{
    // Tested before leaving, so an unknown value keeps the drawer open.
    if (value != "1" && value != "2")
        return;
    leaveForTool();
    // "1" comes from the entry labelled bluetooth_networking and opens the Wi-Fi configuration
    // page; "2", from light_sense_networking, opens the light sense page.
    if (value == "1")
        Router::pushPage("/wifi_configuration", []() -> QObject* { return new WifiConfigurationView(); });
    else
        Router::pushPage("/light_sense", []() -> QObject* { return new LightSenseView(); });
}

void DeviceListMobileDrawer::_openOfflineStorage()
{
    // Unlike group management, which opens over the drawer, this page replaces it. Nothing waits
    // for the page's result.
    leaveForTool();
    Router::pushPage("/offline_storage", []() -> QObject* { return new OfflineStorageView(); });
}
