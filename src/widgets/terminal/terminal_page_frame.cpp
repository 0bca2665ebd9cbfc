#include "widgets/terminal/terminal_page_frame.h"

#include "models/device_model.h"
#include "services/mqtt_message_service.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_stack.h"

#include <QVBoxLayout>

TerminalPageFrame TerminalPageFrame::build(QWidget* page, const DeviceModel& device,
    QPointer<MqttMessageService> mqtt, std::function<void()> openCloudData)
{
    TerminalPageFrame f;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    f.stack = new SubPageStack(page);
    outer->addWidget(f.stack);
    auto* root = new QWidget(f.stack);
    // The top bar spans the page as on the other live panels; the panes
    // below keep their margin.
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    f.topBar = new PanelTopBar(QString(), std::move(mqtt), root);
    f.topBar->setDevice(device);
    f.topBar->setCloudDataAction(std::move(openCloudData));
    column->addWidget(f.topBar);
    f.column = new QVBoxLayout();
    f.column->setContentsMargins(12, 12, 12, 12);
    f.column->setSpacing(10);
    column->addLayout(f.column, 1);
    f.stack->setRootPage(root);
    return f;
}
