// Groups and deletion: adding a device to a group or taking it out, and
// deleting its home card or the device itself.
#include "views/desktop/home/device_actions.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/language_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_host.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "views/desktop/home/device_actions/action_parts.h"
#include <nlohmann/json.hpp>

void DeviceActions::showAddToGroupDialog(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    auto* d = new QDialog(device_action_parts::dialogParent(context));
    d->setObjectName("addToGroupDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* layout = device_action_parts::accentFrame(d, tr_("add_to_group"));
    QList<GroupModel> groups;
    if (services.groups)
        groups = services.groups->groups();
    if (groups.isEmpty()) {
        auto* hint = new QLabel(localText("no_group_hint"), d);
        hint->setObjectName("noGroupHint");
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet("color: grey;");
        hint->setFixedSize(300, 300);
        layout->addWidget(hint);
    } else {
        auto* list = new QListWidget(d);
        list->setObjectName("groups");
        list->setFixedSize(300, 300);
        for (const auto& g : groups) {
            auto* item = new QListWidgetItem(g.groupName, list);
            item->setData(Qt::UserRole, g.groupId);
        }
        const QString id = device.deviceId;
        QObject::connect(list, &QListWidget::itemClicked, d, [d, id, services](QListWidgetItem* item) {
            const int groupId = item->data(Qt::UserRole).toInt();
            d->accept();
            [](QPointer<GroupController> groups, QPointer<DeviceController> devices, QString id,
                int groupId) -> QCoro::Task<void> {
                if (!groups)
                    co_return;
                const bool assigned = co_await groups->assignDeviceToGroup(id, groupId);
                if (assigned) {
                    ToastUtil::showSuccess(localText("add_to_group_success"));
                    co_await device_action_parts::refreshRegistry(devices);
                }
            }(services.groups, services.devices, id, groupId);
        });
        layout->addWidget(list);
    }
    auto* cancel = device_action_parts::button(tr_("cancel"), "cancel", d);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    d->open();
}

QCoro::Task<void> DeviceActions::removeDeviceFromGroup(PageServices services, QString deviceId)
{
    const QPointer<GroupController> groups = services.groups;
    const QPointer<DeviceController> devices = services.devices;
    if (!groups)
        co_return;
    const bool assigned = co_await groups->assignDeviceToGroup(deviceId, std::nullopt);
    if (assigned) {
        ToastUtil::showSuccess(localText("remove_from_group_success"));
        co_await device_action_parts::refreshRegistry(devices);
    }
}

void DeviceActions::showDeleteCardDialog(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    const QString id = device.deviceId;
    auto* d
        = new ConfirmDialog({ tr_("delete_card"), tr_("delete_card_confirm"), tr_("confirm"), tr_("cancel") },
            device_action_parts::dialogParent(context));
    d->setObjectName("deleteCardDialog");
    QObject::connect(d, &QDialog::accepted, d, [id, devices = services.devices] {
        if (devices)
            devices->removeFromHomeCards(id);
    });
    d->open();
}

void DeviceActions::showDeleteDeviceDialog(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    const QString id = device.deviceId;
    ConfirmDialog::Options o { tr_("delete_device"), tr_("delete_device_confirm"), tr_("confirm"),
        tr_("cancel") };
    o.destructive = true;
    auto* d = new ConfirmDialog(o, device_action_parts::dialogParent(context));
    d->setObjectName("deleteDeviceDialog");
    QObject::connect(d, &QDialog::accepted, d, [id, devices = services.devices] {
        DeviceController* c = devices;
        if (!c)
            return;
        [](DeviceController* c, QString id) -> QCoro::Task<void> {
            QPointer<DeviceController> guard(c);
            auto r = co_await c->deleteDevice(id);
            if (!r.ok())
                qDebug().noquote() << "delete device failed: " << r.error();
        }(c, id);
    });
    d->open();
}
