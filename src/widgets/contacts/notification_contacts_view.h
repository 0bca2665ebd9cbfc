#pragma once

#include "controllers/notification_contacts_controller.h"
#include "controllers/page_controller.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <QCoro/QCoroTask>

class LoadingSpinner;
class PageAppBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class WindowedRows;

// The alarm contacts of the account, in either page set: an add card and a
// list card for e-mail addresses and for phone numbers (side by side on the
// desktop, one column on the phone, whose app bar has the header look). A view
// of the controller it registers; closing the page removes the controller.
// Only the contact rows in view and near it are built.
// The limit pages and the history e-mail dialog open this page and reload
// their contacts when it closes.
class NotificationContactsView : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Desktop, Phone };
    explicit NotificationContactsView(Look look, QWidget* parent = nullptr);
    ~NotificationContactsView() override;

    NotificationContactsController* controller() const { return m_controller.get(); }
    PageAppBar* appBar() const { return m_appBar; }
    QLineEdit* emailField() const { return m_emailField; }
    QLineEdit* phoneField() const { return m_phoneField; }
    QPushButton* addEmailButton() const { return m_addEmail; }
    QPushButton* addPhoneButton() const { return m_addPhone; }
    bool showsSpinner() const;
    // The built rows' texts (those in view and near it), in order; the empty
    // text when a list is empty.
    QStringList emailRowTexts() const;
    QStringList phoneRowTexts() const;
    // The delete buttons of the built rows, e-mail rows first.
    QList<QPushButton*> deleteButtons() const;
    WindowedRows* emailRows() const { return m_emailRows; }
    WindowedRows* phoneRows() const { return m_phoneRows; }

private:
    QWidget* buildLoadingPage();
    QScrollArea* buildContactsPage();
    void applyContactStyle();
    void connectController();
    QWidget* buildCard(const QString& title, QWidget* content, QLabel** titleLabel);
    QWidget* buildAddSection(bool email);
    QWidget* buildListSection(bool email, QScrollArea* scroll);
    void fillList(bool email);
    QWidget* makeRow(bool email, int index, QWidget* host);
    // Shows contact `index` in a row makeRow made for the same list.
    bool refillRow(bool email, int index, QWidget* row);
    static constexpr const char* kContactIdProperty = "contactId";
    int rowHeight();
    void render();
    void showLoading();
    QCoro::Task<void> confirmDelete(bool email, int id);

    bool m_phone;
    PageController<NotificationContactsController> m_controller;
    PageAppBar* m_appBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    LoadingSpinner* m_spinner = nullptr;
    QLineEdit* m_emailField = nullptr;
    QLineEdit* m_phoneField = nullptr;
    QPushButton* m_addEmail = nullptr;
    QPushButton* m_addPhone = nullptr;
    WindowedRows* m_emailRows = nullptr;
    WindowedRows* m_phoneRows = nullptr;
    QLabel* m_noEmails = nullptr;
    QLabel* m_noPhones = nullptr;
    int m_rowHeight = 0; // measured once, with the page's style sheet
    QPixmap m_emailIcon;
    QPixmap m_phoneIcon;
    QIcon m_deleteIcon;
};
