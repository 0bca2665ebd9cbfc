#pragma once

#include <QPointer>

#include <functional>

class DeviceModel;
class MqttMessageService;
class PanelTopBar;
class QVBoxLayout;
class QWidget;
class SubPageStack;

// The desktop frame of a bus terminal page: a stack of sub-pages over the
// whole page whose root holds the top bar (the device, its cloud data) across
// the page's width and, below it, the padded column the panes go into.
struct TerminalPageFrame {
    SubPageStack* stack = nullptr;
    PanelTopBar* topBar = nullptr;
    QVBoxLayout* column = nullptr;

    static TerminalPageFrame build(QWidget* page, const DeviceModel& device,
        QPointer<MqttMessageService> mqtt, std::function<void()> openCloudData);
};
