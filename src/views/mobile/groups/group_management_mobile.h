#pragma once

#include "controllers/group_controller.h"
#include "controllers/page_services.h"
#include "widgets/lists/list_page_frame.h"

#include <QPointer>

#include <memory>

#include <QCoro/QCoroTask>

class BottomSheet;
class DeviceController;
class DeviceModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One group on the phone: folder icon, name and device count; a tap opens the
// group's devices, the three-dot menu offers edit, assign and delete.
class MobileGroupCard : public ClickableCard
{
    Q_OBJECT
public:
    MobileGroupCard(const GroupModel& group, QWidget* parent);
    GroupModel group() const { return m_group; }
    QString nameText() const;
    QString countText() const;
    QToolButton* menuButton() const { return m_menu; }
    // The menu's item values, in order: "edit", "assign", "delete".
    static QStringList menuValues();

signals:
    void menuChosen(const QString& value);

private:
    GroupModel m_group;
    QLabel* m_name;
    QLabel* m_count;
    QToolButton* m_menu;
};

// The assignment sheet's content: a search field over the registry's devices
// filtered by it. A device of another group carries a check mark naming that
// group; the check box assigns the device to this group or takes it out.
class AssignDeviceDialogContent : public QWidget
{
    Q_OBJECT
public:
    AssignDeviceDialogContent(const GroupModel& group, GroupController* groups, DeviceController* devices,
        QWidget* parent = nullptr);

    QLineEdit* searchField() const { return _searchController; }
    // The rows on screen: each has "deviceName", "deviceId", the box
    // "assignBox" and, for a device of another group, the mark "otherGroup".
    QList<QWidget*> rows() const { return m_rows; }
    // The list area's text when it has no rows ("no_devices" or
    // "no_matching_devices"); empty while rows show.
    QString emptyText() const;
    QPushButton* closeButton() const { return m_close; }
    // Set by the sheet: the assignment refreshes the registry only while it
    // is shown.
    void setSheet(BottomSheet* sheet);

private:
    void rebuild();
    QWidget* buildRow(const DeviceModel& device);
    QCoro::Task<void> assign(QString deviceId, bool tick);

    GroupModel m_group;
    QPointer<GroupController> m_groups;
    QPointer<DeviceController> m_devices;
    QPointer<BottomSheet> m_sheet;
    QLineEdit* _searchController;
    QVBoxLayout* m_list;
    QLabel* m_empty;
    QPushButton* m_close;
    QList<QWidget*> m_rows;
};

// The account's device groups on the phone: a list of cards inside a
// pull-to-refresh, the create button in the header, the group dialogs, and the
// assignment sheet. The page keeps no group data of its own: it shows the
// shared GroupController and calls it for every change.
class GroupManagementMobilePage : public ListPageFrame
{
    Q_OBJECT
public:
    explicit GroupManagementMobilePage(PageServices services, QWidget* parent = nullptr);

    QToolButton* addButton() const { return m_add; }
    QPushButton* emptyCreateButton() const { return m_emptyCreate; }
    QList<MobileGroupCard*> groupCards() const;
    // The open assignment sheet's content, if any.
    AssignDeviceDialogContent* assignSheet() const;

    void _showCreateGroupDialog();
    void _showEditGroupDialog(GroupModel group);
    QCoro::Task<void> _showDeleteGroupDialog(GroupModel group);
    void _showAssignDeviceDialog(GroupModel group);
    QCoro::Task<void> _showGroupDevicesDialog(GroupModel group);

private:
    void render();
    void retranslate() override { render(); }
    void applyTheme() override { render(); }
    QCoro::Task<void> runNameDialog(std::optional<GroupModel> group);

    std::unique_ptr<GroupController> m_ownGroups;
    GroupController* m_groups = nullptr;
    DeviceController* m_devices = nullptr;
    QToolButton* m_add = nullptr;
    QPushButton* m_emptyCreate = nullptr;
    QPointer<BottomSheet> m_sheet;
};
