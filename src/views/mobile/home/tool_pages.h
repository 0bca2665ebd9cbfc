#pragma once

#include <QWidget>

class PageAppBar;

// The provisioning and offline-storage tools that the device-list drawer
// opens as pages of their own. Until those tools are built, each is a page
// with its title, a back button and a line saying it is not here yet.
class ToolStandInPage : public QWidget
{
    Q_OBJECT
public:
    ToolStandInPage(const char* objectName, const char* titleKey, QWidget* parent = nullptr);
    PageAppBar* appBar() const { return m_bar; }

private:
    PageAppBar* m_bar;
};

class WifiConfigurationView : public ToolStandInPage
{
    Q_OBJECT
public:
    explicit WifiConfigurationView(QWidget* parent = nullptr);
};

class LightSenseView : public ToolStandInPage
{
    Q_OBJECT
public:
    explicit LightSenseView(QWidget* parent = nullptr);
};

class OfflineStorageView : public ToolStandInPage
{
    Q_OBJECT
public:
    explicit OfflineStorageView(QWidget* parent = nullptr);
};
