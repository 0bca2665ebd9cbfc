#pragma once

#include "controllers/page_services.h"
#include "utils/device_card/device_card_rules.h"

class DeviceModel;
class QWidget;

// What a home card's menu opens: each page set's dialogs for one device.
// Each opens over `context` on the services the card was handed and works on
// the record the card was built for.
class DeviceCardActions
{
public:
    virtual ~DeviceCardActions() = default;

    virtual void openEditName(QWidget* context, const PageServices& services, const DeviceModel& device) = 0;
    virtual void openEditAddress(QWidget* context, const PageServices& services, const DeviceModel& device)
        = 0;
    virtual void openShare(QWidget* context, const PageServices& services, const DeviceModel& device) = 0;
    virtual void openAddToGroup(QWidget* context, const PageServices& services, const DeviceModel& device)
        = 0;
    virtual void openRemoveFromGroup(
        QWidget* context, const PageServices& services, const DeviceModel& device)
        = 0;
    virtual void openDeleteCard(QWidget* context, const PageServices& services, const DeviceModel& device)
        = 0;

    // Opens what the menu's action stands for.
    void run(DeviceCardRules::Action action, QWidget* context, const PageServices& services,
        const DeviceModel& device);
};
