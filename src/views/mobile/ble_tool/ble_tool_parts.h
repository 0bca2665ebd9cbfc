#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class BleToolController;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace MobileAccount
{
class LoadingCover;
}

// The parts both Bluetooth tool pages show over their controller: the framed
// device list, the action row (search, connection status, disconnect), the
// note that there is no adapter, and the cover while a search runs.
namespace BleToolParts
{

// A framed box of fixed height with one row per device found: the row's
// title and a connect button at its right end.
class DeviceList : public QWidget
{
    Q_OBJECT
public:
    // `emptyText`: shown in the box's centre while the list is empty (may be empty).
    DeviceList(BleToolController* controller, int designHeight, QString emptyText, QWidget* parent = nullptr);
    void refresh();
    // Called before a row's connect button acts (the page closes its keyboard).
    void setBeforeTap(std::function<void()> before) { m_beforeTap = std::move(before); }
    int rowCount() const;
    QPushButton* connectButton(int row) const;

private:
    BleToolController* m_controller;
    QString m_emptyText;
    QWidget* m_scroll;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_empty;
    std::function<void()> m_beforeTap;
};

// Search, the link status and Disconnect, spread evenly.
class ActionRow : public QWidget
{
    Q_OBJECT
public:
    ActionRow(BleToolController* controller, QWidget* parent = nullptr);
    void refresh();
    void setBeforeTap(std::function<void()> before) { m_beforeTap = std::move(before); }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* disconnectButton() const { return m_disconnect; }

private:
    BleToolController* m_controller;
    QPushButton* m_search;
    QPushButton* m_disconnect;
    QWidget* m_link;
    QLabel* m_name;
    std::function<void()> m_beforeTap;
};

// The line that says the phone has no Bluetooth adapter; hidden otherwise.
QLabel* addAdapterNote(BleToolController* controller, QVBoxLayout* column, QWidget* parent);

// Covers the page while the controller's search runs.
MobileAccount::LoadingCover* addSearchCover(BleToolController* controller, QWidget* page);

// The accent colour as a background under white text (at least 4.5 : 1).
QColor buttonColour();

// A wide button of the page in the accent colour.
QPushButton* wideButton(const QString& text, const char* objectName, QWidget* parent);

}
