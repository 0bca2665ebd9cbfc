#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class DeviceModel;
class MeasuringPanelBase;
class MobileFileSheet;
class MobilePanelView;
class PageAppBar;
class SubPageStack;
class QVBoxLayout;
struct PanelCoreFamily;

// A phone's live panel on the measuring-panel template: the family's live
// core over the device of the route, started when the page is built and
// closed with it, under a bar titled with the device's name. The family's
// page sets its cards on the view; the core, not the views, holds the state.
class MobilePanelPage : public QWidget
{
    Q_OBJECT
public:
    MeasuringPanelBase* core() const { return m_core; }
    const PageServices& services() const { return m_services; }
    PageAppBar* bar() const { return m_bar; }
    // The phone's frame and view area over the core; the family sets its cards on it.
    MobilePanelView* view() const { return m_view; }

protected:
    MobilePanelPage(
        const PanelCoreFamily& family, const DeviceModel& device, PageServices services, QWidget* parent);
    // The column under the bar that the family's views fill.
    QVBoxLayout* body() const { return m_body; }
    void changeEvent(QEvent* e) override;

    // A family settings entry the guard let through (a device tool); the
    // family's page opens its tool with openTool.
    virtual void openEntry(const QString& key);
    // The other-settings page closed (a rule saved there takes effect now).
    virtual void settingsClosed() { }
    // The family's cloud-history page, over the panel (back returns to it).
    void openCloudData();
    // A tool dialog opens over the page and ends when it closes; a tool
    // page opens over the settings page.
    void openTool(QWidget* tool);
    QWidget* toolParent() const;

private:
    void retitle();
    void connectSheets();

    PageServices m_services;
    MeasuringPanelBase* m_core;
    PageAppBar* m_bar;
    QVBoxLayout* m_body;
    MobilePanelView* m_view = nullptr;
    MobileFileSheet* m_files = nullptr;
    SubPageStack* m_stack = nullptr;
};
