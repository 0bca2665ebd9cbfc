#pragma once

#include "controllers/page_services.h"
#include "widgets/terminal/mobile_terminal_parts.h"

#include <QHash>
#include <QWidget>

#include <functional>

class DeviceModel;
class QPushButton;
class QScrollArea;
class SubPageStack;

// What the phone's CAN and serial terminal pages share: one scrolling column
// under a stack of sub-pages, the header first (its cloud data opens the
// device's record page over the terminal), the bar that folds the control
// panel, the page's services and its buttons by key. A page adds its
// selectors to the header's second row, then its panels with addPanels().
class MobileBusTerminalPage : public QWidget
{
    Q_OBJECT
public:
    SubPageStack* stack() const { return m_frame.body.stack; }
    QScrollArea* scrollArea() const { return m_frame.body.scroll; }
    // "send_now", "send_list", "other_settings", "clear_receive", "toggle_control_panel".
    QPushButton* button(const QString& key) const { return m_buttons.value(key); }
    bool controlPanelExpanded() const { return m_expanded; }
    QWidget* controlPanel() const { return m_controls; }

protected:
    // `recordPage` makes the device's record page for the stack.
    MobileBusTerminalPage(const DeviceModel& device, const PageServices& services,
        std::function<QWidget*(SubPageStack*)> recordPage, QWidget* parent);

    const MobileTerminalParts::Header& header() const { return m_frame.header; }
    // The folding bar, then the control panel and the receive area each
    // `build` makes on the column's content, then the room left.
    void addPanels(const std::function<QWidget*(QWidget*)>& buildControls,
        const std::function<QWidget*(QWidget*)>& buildReceive);
    // The control panel and its bar as the panel is folded or not.
    void showControlPanel();
    // The page's texts and states anew (the bar folds the panel through it).
    virtual void refresh() = 0;

    PageServices m_services;
    QWidget* m_controls = nullptr; // the page's control panel
    QHash<QString, QPushButton*> m_buttons;

private:
    MobileTerminalParts::Frame m_frame;
    QPushButton* m_toggle = nullptr;
    bool m_expanded = true;
};
