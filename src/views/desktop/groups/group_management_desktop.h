#pragma once

#include "controllers/group_controller.h"
#include "controllers/page_services.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <QCoro/QCoroTask>

class DeviceController;
class ElidedLabel;
class PageAppBar;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class HoverGroupCard;

// The account's device groups as cards: create, rename, delete, the devices
// of a group, and assigning devices to it. The page keeps no group data of its
// own: it shows GroupController's list and calls it for every change (the
// controller toasts and reloads the list); devices come from DeviceController.
// Both are the ones its factory hands in; handed no group controller, the page
// runs one of its own while it is open.
class GroupManagementDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupManagementDesktopPage(PageServices services, QWidget* parent = nullptr);

    PageAppBar* appBar() const { return m_appBar; }
    QToolButton* refreshButton() const { return m_refresh; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* emptyCreateButton() const { return m_emptyCreate; }
    enum class State { Loading, Empty, List };
    State state() const;
    QList<HoverGroupCard*> groupCards() const { return m_cards; }

    QCoro::Task<void> _showCreateGroupDialog();
    QCoro::Task<void> _showEditGroupDialog(GroupModel group);
    QCoro::Task<void> _showDeleteGroupDialog(GroupModel group);
    QCoro::Task<void> _showAssignDeviceDialog(GroupModel group);
    QCoro::Task<void> _showGroupDevicesDialog(GroupModel group);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void render();
    void layoutCards();
    QCoro::Task<void> runNameDialog(std::optional<GroupModel> group);
    QCoro::Task<void> assignFromRow(GroupModel group, QString deviceId, bool tick, QPointer<QWidget> row);

    std::unique_ptr<GroupController> m_ownGroups;
    GroupController* m_groups = nullptr;
    DeviceController* m_devices = nullptr;
    PageAppBar* m_appBar = nullptr;
    QToolButton* m_refresh = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_emptyCreate = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<HoverGroupCard*> m_cards;
    int m_columns = 0;
};

// One group: folder icon, name, device-count chip, and the edit, assign and
// delete buttons; a click elsewhere opens the group's devices.
class HoverGroupCard : public QWidget
{
    Q_OBJECT
public:
    HoverGroupCard(const GroupModel& group, QWidget* parent);
    GroupModel group() const { return m_group; }
    QString nameText() const;
    QString countText() const;
    QToolButton* editButton() const { return m_edit; }
    QToolButton* assignButton() const { return m_assign; }
    QToolButton* deleteButton() const { return m_delete; }
    bool isHovered() const { return m_hovered; }

signals:
    void openDevices();
    void edit();
    void assign();
    void remove();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setHovered(bool hovered);
    GroupModel m_group;
    ElidedLabel* m_name = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_assign = nullptr;
    QToolButton* m_delete = nullptr;
    bool m_hovered = false;
};

// The create and rename dialog: a name field that takes the focus; confirm
// with an empty trimmed name does nothing, otherwise the page's action runs
// and the dialog closes when it succeeds.
class GroupNameDialog : public QDialog
{
    Q_OBJECT
public:
    GroupNameDialog(const QString& title, const QString& name, QWidget* parent);
    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void confirmed(const QString& trimmedName);

private:
    QLineEdit* m_field;
    QPushButton* m_confirm;
};
