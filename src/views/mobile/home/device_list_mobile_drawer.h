#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

class BottomSheet;
class DeviceActionSheet;
class PullToRefreshArea;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class SlideDrawer;
class WindowedRows;

// The left drawer of the phone's home page: the tool entries (add a device by
// scanning its label, Wi-Fi provisioning, group management, offline storage),
// the filters that narrow this list and the home cards alike (they are the
// registry's), and the filtered device list, whose rows open the device's
// action sheet and, from it, the rename, address, share and delete dialogs.
// It keeps no state of its own: everything redraws from the controllers it
// was handed when they change.
class DeviceListMobileDrawer : public QWidget
{
    Q_OBJECT
public:
    // The panel inside a slide-in drawer over `host`; open() shows it.
    DeviceListMobileDrawer(QWidget* host, PageServices services);
    ~DeviceListMobileDrawer() override;

    // Makes a drawer over `host`, opens it, and lets it go once closed.
    static DeviceListMobileDrawer* open(QWidget* host, PageServices services);
    void openDrawer();
    void closeDrawer();
    SlideDrawer* slide() const { return m_slide; }

    static constexpr int kWidth = 300; // design units

    // Tool entries: "add_device", "network_config", "group_management", "offline_storage".
    QAbstractButton* toolButton(const QString& key) const;
    QComboBox* categoryList() const { return m_category; }
    QComboBox* groupList() const { return m_group; }
    QRadioButton* connectionButton(int index) const { return m_conn[index]; } // 0 all, 1 Wi-Fi, 2 4G
    QCheckBox* onlineOnlyBox() const { return m_online; }
    // The rows shown, in order (objectName "row_" + device id).
    QList<QWidget*> rows() const;
    QLabel* emptyLabel() const { return m_empty; }
    PullToRefreshArea* listArea() const { return m_area; }
    // The Wi-Fi provisioning choice while it is open.
    QMenu* networkMenu() const { return m_networkMenu; }

    // The action sheet of one device, over the host.
    void _showDeviceMenu(const DeviceModel& device);
    DeviceActionSheet* actionSheet() const;
    void closeActionSheet();
    void _showEditNameDialog(const DeviceModel& device);
    void _showEditAddressDialog(const DeviceModel& device);
    void _showShareDialog(const DeviceModel& device);
    void _showDeleteConfirm(const DeviceModel& device);
    // Creates the share and shows its result, or the refusal as a toast.
    static QCoro::Task<void> _createShare(QPointer<QWidget> context, QString deviceName, QString deviceId,
        QDateTime expireDate, bool allowControl);
    static void _showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
        const std::optional<QString>& shareCode, const std::optional<QString>& qrCode);

    // The tool entries' actions.
    void _addDevice();
    void _openNetworkConfig(const QString& value); // "1" Bluetooth, "2" light sense
    void _openOfflineStorage();

private:
    QWidget* buildTop();
    // The top's tool entries, and its category, group and connection filters.
    void buildTools(QWidget* top, QVBoxLayout* layout);
    void buildFilters(QWidget* top, QVBoxLayout* layout);
    void buildListArea(QVBoxLayout* outer);
    void rebuildFilters();
    void rebuildRows();
    void scheduleRows();
    // Leaves the drawer for a tool page: the home page's flag and the panel closed.
    void leaveForTool();
    QWidget* dialogParent() const;

    QPointer<QWidget> m_host;
    PageServices m_services;
    SlideDrawer* m_slide = nullptr;
    QPointer<BottomSheet> m_sheet;
    QPointer<QMenu> m_networkMenu;
    QList<QAbstractButton*> m_tools;
    QComboBox* m_category = nullptr;
    QComboBox* m_group = nullptr;
    QRadioButton* m_conn[3] = {};
    QCheckBox* m_online = nullptr;
    PullToRefreshArea* m_area = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    WindowedRows* m_rows = nullptr; // the rows in view and near it
    QLabel* m_empty = nullptr;
    bool m_updating = false;
    bool m_rowsPending = false;
};
