#pragma once

#include "controllers/page_services.h"
#include "controllers/share_code_text.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class DeviceModel;
class DeviceController;
class HomeController;
class QComboBox;
class QDialog;
class QCheckBox;
class QLabel;
class QPixmap;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class WindowedRows;
class PullToRefreshArea;

// The left panel of the desktop home page: the share-code entry and group
// management buttons, the category and group lists, the connection and
// online filters, and the filtered device list whose rows open the row menu.
// It keeps no state: every part redraws from DeviceController and
// GroupController (those its page handed in) when what it read changes.
class DeviceListDesktopDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceListDesktopDrawer(PageServices services, QWidget* parent = nullptr);

    static QString _getCategoryDisplayName(const QString& category);

    void _showShareCodeInputDialog();
    QCoro::Task<void> _validateAndHandleShareCode(QString text);
    QCoro::Task<void> _handleShareCode(QString text);
    void _showDeviceMenu(const DeviceModel& device);

    QComboBox* categoryList() const { return m_category; }
    QComboBox* groupList() const { return m_group; }
    QRadioButton* connectionButton(int index) const { return m_conn[index]; } // 0 all, 1 wifi, 2 4G
    QCheckBox* onlineOnlyBox() const { return m_online; }
    QLabel* onlineOnlyLabel() const { return m_onlineLabel; }
    QToolButton* codeAddButton() const { return m_codeAdd; }
    QToolButton* groupManagementButton() const { return m_groupManagement; }
    // The rows shown, in order (each row's objectName is "row_" + device id).
    QList<QWidget*> rows() const;
    QLabel* emptyLabel() const { return m_empty; }
    PullToRefreshArea* listArea() const { return m_area; }
    int rowBuilds() const { return m_rowBuilds; }

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps: the panel above the list, its rows of controls,
    // and the list area.
    QWidget* buildTop();
    void addActions(QVBoxLayout* top);
    void addLists(QVBoxLayout* top);
    void addFilters(QVBoxLayout* top);
    void buildListArea(QVBoxLayout* outer);
    void rebuildFilters();
    void rebuildRows();
    void scheduleRows();
    void retranslate();
    // The row menu's steps: its header and its items.
    void addMenuHeader(QDialog* menu, QVBoxLayout* layout, const DeviceModel& device);
    void addMenuItems(QDialog* menu, QVBoxLayout* layout, const DeviceModel& device);

    PageServices m_services;
    DeviceController* m_devices = nullptr;
    HomeController* m_home = nullptr;
    QToolButton* m_codeAdd = nullptr;
    QToolButton* m_groupManagement = nullptr;
    QLabel* m_codeAddLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_group = nullptr;
    QRadioButton* m_conn[3] = {};
    QCheckBox* m_online = nullptr;
    QLabel* m_onlineLabel = nullptr;
    QWidget* m_top = nullptr;
    PullToRefreshArea* m_area = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    WindowedRows* m_rows = nullptr; // the rows in view and near it
    QLabel* m_empty = nullptr;
    bool m_updating = false;
    bool m_rowsPending = false;
    int m_rowBuilds = 0;
};
