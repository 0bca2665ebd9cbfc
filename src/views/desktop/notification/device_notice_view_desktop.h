#pragma once

#include "controllers/device_notice_controller.h"
#include "controllers/page_controller.h"
#include "widgets/lists/list_page_frame.h"

class DeviceNoticeController;
class ElidedLabel;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class WindowedRows;

// One device notice: the unread stripe, the check box in select mode, the
// bell circle, name with id chip over the message, the date, and (hovered,
// outside select mode) the read and delete buttons.
class HoverNoticeCard : public ClickableCard
{
    Q_OBJECT
public:
    HoverNoticeCard(const QVariantMap& notice, bool selected, bool selectMode, QWidget* parent);
    QString nameText() const;
    QString messageText() const; // the whole message; shown in at most two lines
    // Whether the two lines leave some of the message out.
    bool isMessageCut() const;
    QString dateText() const;
    bool isUnread() const { return m_unread; }
    QCheckBox* checkBox() const { return m_check; }
    QToolButton* readButton() const { return m_read; }
    QToolButton* deleteButton() const { return m_delete; }
    // Whether the action buttons show (hovered and outside select mode).
    bool actionsShown() const;

signals:
    void readRequested();
    void deleteRequested();
    void selectToggled();

private:
    // The constructor's steps, left to right.
    void addLeading(QHBoxLayout* row, bool selected);
    void addMiddle(QHBoxLayout* row, const QVariantMap& notice);
    void addTrailing(QHBoxLayout* row, const QVariantMap& notice);
    void showActions(bool hovered);
    bool m_unread;
    bool m_selectMode;
    QLabel* m_name = nullptr;
    QString m_wholeMessage;
    ElidedLabel* m_message = nullptr;
    QLabel* m_date = nullptr;
    QCheckBox* m_check = nullptr;
    QToolButton* m_read = nullptr;
    QToolButton* m_delete = nullptr;
    QWidget* m_actions = nullptr;
};

// The device notices of the account, or of the device named by the route
// argument {"deviceId", "deviceName"}: a toolbar (search or device header,
// multi-select, mark all read, delete all, refresh), the cards, and the
// selection bar in select mode. Only the cards in view and near it are
// built. Opening a card whose message the two lines cut (a click outside
// select mode) also shows the whole message. A view of the controller it
// registers.
class DeviceNoticeViewDesktop : public ListPageFrame
{
    Q_OBJECT
public:
    explicit DeviceNoticeViewDesktop(QWidget* parent = nullptr);
    ~DeviceNoticeViewDesktop() override;

    DeviceNoticeController* controller() const { return m_controller.get(); }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    QWidget* deviceHeader() const { return m_header; }
    QString headerName() const;
    QString headerId() const;
    QPushButton* selectToggle() const { return m_toggle; }
    QPushButton* markAllButton() const { return m_markAll; }
    QPushButton* deleteAllButton() const { return m_deleteAll; }
    QToolButton* refreshButton() const { return m_refresh; }
    QWidget* selectionBar() const { return m_bar; }
    QString selectedCountText() const;
    QPushButton* markSelectedButton() const { return m_markSelected; }
    QPushButton* deleteSelectedButton() const { return m_deleteSelected; }
    // The cards that are built (those in view and near it), top to bottom.
    QList<HoverNoticeCard*> cards() const;
    // The position in the shown list of cards().first().
    int firstCardPosition() const;

private:
    QWidget* buildToolbar();
    void addDeviceHeader(QWidget* left, QHBoxLayout* leftRow);
    void addSearchField(QWidget* left, QHBoxLayout* leftRow);
    void addToolButtons(QFrame* bar, QHBoxLayout* row);
    QWidget* buildSelectionBar();
    void render();
    HoverNoticeCard* makeCard(int position, QWidget* host);
    void open(int position, bool wholeText);
    int cardHeight();
    void applyTheme() override;

    PageController<DeviceNoticeController> m_controller;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_headerName = nullptr;
    QLabel* m_headerId = nullptr;
    QPushButton* m_toggle = nullptr;
    QPushButton* m_markAll = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QToolButton* m_refresh = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_markSelected = nullptr;
    QPushButton* m_deleteSelected = nullptr;
    WindowedRows* m_rows = nullptr;
};
