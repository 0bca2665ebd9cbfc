#pragma once

#include "models/notification_contact.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class ApiService;

// The alarm notification contacts of the signed-in account: its e-mail
// addresses and phone numbers at the service, and the two input texts of the
// contacts page. One per opening of the page (registered by it, removed with
// it); an answer that arrives after that changes nothing.
//
// Every request names the account by AuthController::userPhone, read anew each
// time; the empty text means nobody is signed in. The lists are replaced only
// by a load; an add or delete shows its effect through the load that follows.
class NotificationContactsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    NotificationContactsController();
    explicit NotificationContactsController(ApiService& api);

    void onInit(); // starts loadContacts() without waiting
    void onClose(); // empties the two input texts

    const QList<NotificationContact>& emails() const { return m_emails; }
    const QList<NotificationContact>& phoneNumbers() const { return m_phoneNumbers; }
    bool isLoading() const { return m_isLoading; }

    QString emailText() const { return m_emailText; }
    QString phoneText() const { return m_phoneText; }
    void setEmailText(const QString& text);
    // Keeps the digits only: the phone field takes nothing else, typed or pasted.
    void setPhoneText(const QString& text);

    // ASCII local part of letters, digits, "_", "-" and "."; one "@"; labels of
    // letters, digits, "_" and "-" each followed by a dot; a last label of 2 to
    // 4 such characters. The text is tested as given (callers trim it).
    static bool isValidEmail(const QString& text);

    QCoro::Task<void> loadContacts();
    // Input checks (empty, pattern, duplicate) run before isLoading is set, so a
    // refused input never disables the page's buttons.
    QCoro::Task<void> addEmail();
    QCoro::Task<void> addPhone();
    QCoro::Task<void> deleteEmail(int contactId);
    QCoro::Task<void> deletePhone(int contactId);

signals:
    void isLoadingChanged(bool loading);
    void contactsChanged();
    void emailTextChanged(const QString& text);
    void phoneTextChanged(const QString& text);

private:
    enum class Kind { Email = 1, Phone = 2 };
    QCoro::Task<void> add(Kind kind);
    QCoro::Task<void> remove(int contactId);
    void setLoading(bool loading);
    QString signedInPhone() const;

    ApiService& m_api;
    QList<NotificationContact> m_emails;
    QList<NotificationContact> m_phoneNumbers;
    QString m_emailText;
    QString m_phoneText;
    bool m_isLoading = false;
};
