#include "views/mobile/panels/bus_terminal/mobile_bus_terminal_page.h"

#include <QPushButton>
#include <QVBoxLayout>

MobileBusTerminalPage::MobileBusTerminalPage(const DeviceModel& device, const PageServices& services,
    std::function<QWidget*(SubPageStack*)> recordPage, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_frame(MobileTerminalParts::buildFrame(this, device, std::move(recordPage)))
{
}

void MobileBusTerminalPage::addPanels(const std::function<QWidget*(QWidget*)>& buildControls,
    const std::function<QWidget*(QWidget*)>& buildReceive)
{
    m_toggle = MobileTerminalParts::addPanelToggle(
        m_frame,
        [this] {
            m_expanded = !m_expanded;
            refresh();
        },
        m_buttons);
    QVBoxLayout* column = m_frame.body.column;
    column->addWidget(buildControls(m_frame.body.content));
    column->addWidget(buildReceive(m_frame.body.content));
    column->addStretch(1);
}

void MobileBusTerminalPage::showControlPanel()
{
    m_controls->setVisible(m_expanded);
    MobileTerminalParts::showPanelToggle(m_toggle, m_expanded);
}
