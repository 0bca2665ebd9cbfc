#pragma once

#include "controllers/device_notice_controller.h"
#include "controllers/page_controller.h"
#include "widgets/lists/list_page_frame.h"

class ElidedLabel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class WindowedRows;

// One device notice on the phone: its date centred above a card with the
// notice picture, the device id and name lines and the message in blue (two
// lines at most). A selected card is lifted by a shadow. A tap and a long
// press are reported; the page decides what they do.
class MobileNoticeCard : public QWidget
{
    Q_OBJECT
public:
    MobileNoticeCard(const QVariantMap& notice, bool selected, QWidget* parent);
    QString dateText() const;
    QString idText() const;
    QString nameText() const;
    QString messageText() const; // the whole message
    // Whether the two lines leave some of the message out.
    bool isMessageCut() const;
    bool isUnread() const { return m_unread; }
    bool isLifted() const { return m_lifted; }
    QWidget* card() const { return m_card; }

signals:
    void tapped();
    void longPressed();

private:
    enum Line { Date, Id, Name };
    QList<QLabel*> m_lines; // by Line
    ElidedLabel* m_message = nullptr;
    QString m_wholeMessage;
    QWidget* m_card = nullptr;
    bool m_unread;
    bool m_lifted;
};

// The device notices on the phone, all of them (with the search band) or one
// device's (with the device band): the header's menu offers multi-select,
// delete all and mark all read; in select mode a tap toggles a card and the
// selection bar shows the count with delete, mark read and cancel; outside it
// a tap marks a card read (and shows the whole message when the card cuts
// it) and a long press asks to delete it. Only the cards in view and near it
// are built. A view of the controller it registers.
class DeviceNoticeView : public ListPageFrame
{
    Q_OBJECT
public:
    explicit DeviceNoticeView(QWidget* parent = nullptr);
    ~DeviceNoticeView() override;

    DeviceNoticeController* controller() const { return m_controller.get(); }
    // The cards that are built (those in view and near it), top to bottom.
    QList<MobileNoticeCard*> cards() const;
    // The header menu's entries in order: multi-select, delete all, mark all read.
    QList<QAction*> menuActions() const;
    // The band under the header: the search field (all notices), or the
    // device's name and id lines (one device's notices; no search field).
    QLineEdit* searchField() const { return m_search; }
    QStringList headerTexts() const;
    // The selection bar: the bare count, delete, mark read and cancel.
    QWidget* selectionBar() const { return m_bar; }
    QString selectedCountText() const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QWidget* buildBand();
    QWidget* buildSelectionBar();
    void render();
    MobileNoticeCard* makeCard(int position, QWidget* host);
    void tap(int position, bool wholeText);
    int cardHeight();
    void applyTheme() override;

    PageController<DeviceNoticeController> m_controller;
    QToolButton* m_menuButton = nullptr;
    QMenu* m_menu = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QWidget* m_header = nullptr;
    QList<QLabel*> m_headerLines;
    QWidget* m_bar = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_deleteSelected = nullptr;
    QPushButton* m_markSelected = nullptr;
    QPushButton* m_cancel = nullptr;
    WindowedRows* m_rows = nullptr;
};
