// The row menu of a device: open its panel, add it to home, edit its name and
// address, share or delete it.
#include "views/desktop/home/device_list_desktop_drawer.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/qr_code_handler.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_actions.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/device_picture.h"
#include "widgets/dialog_host.h"
#include "widgets/home/home_icons.h"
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
// One item of the row menu: tinted icon square, title, optional subtitle, chevron.
QPushButton* deviceMenuItem(QWidget* parent, const QString& name, QColor color, HomeIcons::Kind icon,
    const QString& title, const QString& subtitle = {}, bool destructive = false)
{
    // The red replaces the caller's colour before the icon is drawn, so a destructive item has
    // icon and text in the same red. Other items keep their own tint for the icon and take the
    // theme's text colour for the text.
    if (destructive)
        color = QColor(0xFFF44336);
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setIcon(HomeIcons::icon(icon, color, 18));
    b->setIconSize(QSize(18, 18));
    // The subtitle is the second line of the button's own text, so it shares the title's font and
    // colour.
    b->setText(subtitle.isEmpty() ? title : title + "\n" + subtitle);
    b->setStyleSheet(QString("QPushButton { text-align: left; padding: 8px; color: %1; }")
                         .arg(cssColor(destructive ? color : AppThemeExtension::current().textColor)));
    return b;
}
} // namespace

// Builds a new dialog on each call from the record it is given. The header is added before the
// items because the layout shows them in that order.
void DeviceListDesktopDrawer::_showDeviceMenu(const DeviceModel& device)
{
    auto* d = new QDialog(window());
    d->setObjectName("rowMenu");
    // The main window is the parent, so without this flag each closed menu would stay in memory as
    // a child until the window itself goes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFixedWidth(320);
    DialogHost::setCornerRadius(d, 16);
    auto* layout = new QVBoxLayout(d);
    addMenuHeader(d, layout, device);
    addMenuItems(d, layout, device);
    // open() returns at once, so the caller's device reference may be gone by the time an item is
    // clicked. That is why the item actions capture copies of the record.
    d->open();
}

void DeviceListDesktopDrawer::addMenuHeader(QDialog* d, QVBoxLayout* layout, const DeviceModel& device)
{
    // Header: picture, name, id, online dot, shared tag.
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(12);
    auto* picture = new QLabel(d);
    picture->setObjectName("rowMenuPicture");
    picture->setFixedSize(44, 44);
    // The pixmap is made for the screen's pixel ratio, so 44 logical pixels stay sharp on a dense
    // display.
    picture->setPixmap(
        DevicePicture::devicePicture(device.deviceId, 44, AppTheme::currentIsDark(), devicePixelRatioF()));
    headerRow->addWidget(picture, 0, Qt::AlignTop);
    auto* header = new QLabel(d);
    header->setObjectName("rowMenuHeader");
    QString status = QString("<span style=\"color:%1\">●</span> %2")
                         .arg(device.deviceOnline ? "#4CAF50" : "#9E9E9E",
                             tr_(device.deviceOnline ? "device_online" : "device_offline"));
    if (device.isShared)
        status += QString(" <span style=\"color:#FF9800\">%1</span>").arg(tr_("shared"));
    // Name and id are escaped because the label shows rich text: a device named "<b>x" would
    // otherwise be read as markup. The status goes in unescaped since it carries its own spans.
    // Passing all three to one arg() call also keeps a "%2" inside a name from being replaced.
    header->setText(QString("<b style=\"font-size:16px\">%1</b><br>%2<br>%3")
                        .arg(device.deviceName.toHtmlEscaped(), device.deviceId.toHtmlEscaped(), status));
    headerRow->addWidget(header, 1);
    layout->addLayout(headerRow);
    auto* divider = new QFrame(d);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
}

// Adds the items in display order, each with an action that runs after the menu closes. The
// actions hold copies and guarded pointers and never the drawer itself, so they don't depend on it
// still being there.
void DeviceListDesktopDrawer::addMenuItems(QDialog* d, QVBoxLayout* layout, const DeviceModel& device)
{
    const auto& ext = AppThemeExtension::current();
    const PageServices services = m_services;
    // The outer lambda may capture by reference because it is used only within this method. The
    // inner one runs later, so it copies the dialog pointer and the action. Using the dialog as
    // context ends the connection with it.
    auto add = [&](QPushButton* item, std::function<void()> action) {
        layout->addWidget(item);
        connect(item, &QPushButton::clicked, d, [d, action] {
            d->accept(); // every item first closes the menu
            // The deletion on close is deferred to the event loop, so the dialog, this lambda and
            // its copy of the action still exist while the action runs.
            action();
        });
    };
    add(deviceMenuItem(d, "enter_panel", ext.accentColor, HomeIcons::Kind::Panel, tr_("enter_panel"),
            tr_("view_realtime_data")),
        [device, home = services.home] {
            if (home)
                home->closeLeftDrawer();
            // The record travels inside the QVariant as a copy, so the panel page gets the device
            // as it was when the menu opened.
            Router::toNamed("/measurement_panel", QVariant::fromValue(device));
        });
    add(deviceMenuItem(d, "add_to_home", QColor(0xFF4CAF50), HomeIcons::Kind::Home, tr_("add_to_home"),
            tr_("add_to_home_shortcut")),
        [device, devices = services.devices] {
            // The coroutine takes its data as parameters and captures nothing. Parameters are
            // copied into the coroutine frame and survive the await, while captures would live in
            // this temporary lambda object, which is gone after the first suspension.
            [](QPointer<DeviceController> c, QString id) -> QCoro::Task<void> {
                if (!c)
                    co_return;
                auto r = co_await c->addToHomeCards(id);
                if (!r.ok())
                    co_return;
                // The value separates the two successful outcomes: true for a device just added,
                // false for one that already had its card.
                if (r.value())
                    ToastUtil::showSuccess(tr_("device_added_success"));
                else
                    ToastUtil::showInfo(tr_("device_already_in_home"));
            }(devices, device.deviceId);
        });
    // A guarded pointer, which turns null if the window is destroyed before an action uses it as
    // the parent of its dialog.
    QPointer<QWidget> ctx(window());
    add(deviceMenuItem(d, "edit_name", QColor(0xFF2196F3), HomeIcons::Kind::Edit, tr_("edit_name")),
        [device, ctx, services] {
            // The right is checked on the click and not while the menu is built, so the item stays
            // visible and the user is told why the edit is refused.
            if (!DeviceActionsModel::hasControlRight(device)) {
                ToastUtil::showWarning(tr_("share_permission_not_controllable"));
                return;
            }
            DeviceActions::showEditNameDialog(ctx, services, device, DeviceActions::Side::Row);
        });
    add(deviceMenuItem(d, "edit_address", QColor(0xFF9C27B0), HomeIcons::Kind::Edit, tr_("edit_address")),
        [device, ctx, services] {
            if (!DeviceActionsModel::hasControlRight(device)) {
                ToastUtil::showWarning(tr_("share_permission_not_controllable"));
                return;
            }
            DeviceActions::showEditAddressDialog(ctx, services, device, DeviceActions::Side::Row);
        });
    // A device shared with this user gets no share item, so its menu has five entries instead of
    // six.
    if (!device.isShared)
        add(deviceMenuItem(
                d, "share_this_device", QColor(0xFFFF9800), HomeIcons::Kind::Share, tr_("share_this_device")),
            [device, ctx, services] { DeviceActions::showShareDialog(ctx, services, device); });
    add(deviceMenuItem(
            d, "delete_device", QColor(0xFFF44336), HomeIcons::Kind::Delete, tr_("delete_device"), {}, true),
        [device, ctx, services] { DeviceActions::showDeleteDeviceDialog(ctx, services, device); });
}
