#pragma once

#include "utils/device_card/home_icon_kind.h"

#include <QWidget>

#include <memory>

class OfflineStorageController;
class PageAppBar;
class QLabel;
class QLineEdit;
class QPushButton;
namespace BleToolParts
{
class ActionRow;
class DeviceList;
}

// The phone's page of offline storage devices over Bluetooth LE: the device
// search and list, the connection, the device's clock (query, calibrate) and
// its storage interval (query, set). A view over its controller, which it
// owns for as long as it stands.
class OfflineStorageView : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineStorageView(QWidget* parent = nullptr);
    explicit OfflineStorageView(
        std::unique_ptr<OfflineStorageController> controller, QWidget* parent = nullptr);
    ~OfflineStorageView() override;

    OfflineStorageController* controller() const { return m_controller.get(); }
    PageAppBar* appBar() const { return m_bar; }
    BleToolParts::DeviceList* deviceList() const { return m_list; }
    BleToolParts::ActionRow* actionRow() const { return m_actions; }
    QLabel* deviceTimeValue() const { return m_time; }
    QLabel* intervalValue() const { return m_interval; }
    QLineEdit* intervalField() const { return m_field; }
    // "query_device_time", "calibrate_time", "query_interval", "set_interval".
    QPushButton* operationButton(const char* key) const;

    void closeKeyboard();

private:
    void refresh();
    QWidget* sectionCard(HomeIconKind icon, const QString& title, QWidget* parent);
    QWidget* buildTimeCard(QWidget* parent);
    QWidget* buildIntervalCard(QWidget* parent);
    QPushButton* operationButton(const char* key, QWidget* parent);

    std::unique_ptr<OfflineStorageController> m_controller;
    PageAppBar* m_bar = nullptr;
    BleToolParts::DeviceList* m_list = nullptr;
    BleToolParts::ActionRow* m_actions = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_interval = nullptr;
    QLineEdit* m_field = nullptr;
};
