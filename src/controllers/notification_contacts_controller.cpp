#include "controllers/notification_contacts_controller.h"

#include "controllers/auth_controller.h"
#include "models/json_format_error.h"
#include "platform/off_thread.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QPointer>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

NotificationContactsController::NotificationContactsController()
    : NotificationContactsController(ApiService::instance())
{
}

NotificationContactsController::NotificationContactsController(ApiService& api)
    : m_api(api)
{
}

void NotificationContactsController::onInit()
{
    loadContacts();
}

void NotificationContactsController::onClose()
{
    setEmailText({});
    setPhoneText({});
}

void NotificationContactsController::setEmailText(const QString& text)
{
    if (text == m_emailText)
        return;
    m_emailText = text;
    emit emailTextChanged(m_emailText);
}

void NotificationContactsController::setPhoneText(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits == m_phoneText)
        return;
    m_phoneText = digits;
    emit phoneTextChanged(m_phoneText);
}

bool NotificationContactsController::isValidEmail(const QString& text)
{
    // ASCII classes on purpose: \w without Unicode properties matches exactly
    // letters, digits and "_" of ASCII.
    static const QRegularExpression pattern(QStringLiteral("^[\\w.\\-]+@([\\w\\-]+\\.)+[\\w\\-]{2,4}$"));
    return pattern.match(text).hasMatch();
}

QString NotificationContactsController::signedInPhone() const
{
    const auto* auth = Registry::instance().find<AuthController>();
    return auth ? auth->userPhone() : QString();
}

void NotificationContactsController::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(loading);
}

namespace
{
// The lists of an answer, read on the pool, or why they could not be read.
struct ReadContacts {
    std::optional<NotificationContactsResponse> lists;
    QString error;
};
}

QCoro::Task<void> NotificationContactsController::loadContacts()
{
    QPointer<NotificationContactsController> self(this);
    setLoading(true);
    const QString phone = signedInPhone();
    if (phone.isEmpty()) {
        ToastUtil::showError(tr_("not_logged_in"));
    } else {
        auto data = co_await m_api.getNotificationContacts(phone);
        if (!self)
            co_return;
        if (data) {
            // Thousands of contacts are read, and the answer freed, on the
            // pool: freed in a task of its own, so the lists need not wait.
            auto read = [answer = std::move(*data)]() mutable -> ReadContacts {
                ReadContacts got;
                try {
                    got = { NotificationContactsResponse::fromJson(answer), {} };
                } catch (const std::exception& e) {
                    got = { std::nullopt, QString::fromUtf8(e.what()) };
                }
                offthread::release(std::move(answer));
                return got;
            };
            QCoro::Task<ReadContacts> reading = offthread::run(std::move(read));
            ReadContacts got = co_await reading;
            if (!self)
                co_return;
            if (got.lists) {
                offthread::release(std::exchange(m_emails, std::move(got.lists->emails)));
                offthread::release(std::exchange(m_phoneNumbers, std::move(got.lists->phoneNumbers)));
                emit contactsChanged();
            } else {
                ToastUtil::showError(
                    tr_("load_contacts_failed").replace(QStringLiteral("{error}"), got.error));
            }
        }
    }
    setLoading(false);
}

QCoro::Task<void> NotificationContactsController::addEmail()
{
    co_await add(Kind::Email);
}

QCoro::Task<void> NotificationContactsController::addPhone()
{
    co_await add(Kind::Phone);
}

QCoro::Task<void> NotificationContactsController::add(Kind kind)
{
    QPointer<NotificationContactsController> self(this);
    const bool email = kind == Kind::Email;
    const QString value = (email ? m_emailText : m_phoneText).trimmed();
    if (value.isEmpty()) {
        ToastUtil::showWarning(tr_(email ? "enter_email_address" : "enter_phone_number"));
        co_return;
    }
    if (email && !isValidEmail(value)) {
        ToastUtil::showWarning(tr_("enter_valid_email"));
        co_return;
    }
    for (const auto& c : email ? m_emails : m_phoneNumbers)
        if (c.value == value) {
            ToastUtil::showWarning(tr_(email ? "email_already_exists" : "phone_already_exists"));
            co_return;
        }
    setLoading(true);
    const QString phone = signedInPhone();
    if (phone.isEmpty()) {
        ToastUtil::showError(tr_("not_logged_in"));
        setLoading(false);
        co_return;
    }
    const ApiResult answer = co_await m_api.addNotificationContact(int(kind), value, phone);
    if (!self)
        co_return;
    QString failure;
    try {
        if (!answer.ok()) {
            failure = answer.error();
        } else if (ApiAnswer::code(answer.value()) == 0) {
            email ? setEmailText({}) : setPhoneText({});
            co_await loadContacts();
            if (!self)
                co_return;
            ToastUtil::showSuccess(tr_("add_success"));
        } else {
            ToastUtil::showError(ApiAnswer::text(answer.value(), "message").value_or(tr_("add_failed")));
        }
    } catch (const JsonFormatError& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        ToastUtil::showError(tr_("add_failed_with_error").replace(QStringLiteral("{error}"), failure));
    setLoading(false);
}

QCoro::Task<void> NotificationContactsController::deleteEmail(int contactId)
{
    co_await remove(contactId);
}

QCoro::Task<void> NotificationContactsController::deletePhone(int contactId)
{
    co_await remove(contactId);
}

QCoro::Task<void> NotificationContactsController::remove(int contactId)
{
    QPointer<NotificationContactsController> self(this);
    setLoading(true);
    const QString phone = signedInPhone();
    if (phone.isEmpty()) {
        ToastUtil::showError(tr_("not_logged_in"));
        setLoading(false);
        co_return;
    }
    const ApiResult answer = co_await m_api.deleteNotificationContact(contactId, phone);
    if (!self)
        co_return;
    QString failure;
    try {
        if (!answer.ok()) {
            failure = answer.error();
        } else if (ApiAnswer::code(answer.value()) == 0) {
            co_await loadContacts();
            if (!self)
                co_return;
            ToastUtil::showSuccess(tr_("delete_success"));
        } else {
            // The shared "delete_failed" text speaks of a file and carries a
            // placeholder nothing fills here.
            ToastUtil::showError(
                ApiAnswer::text(answer.value(), "message").value_or(tr_("delete_failed_plain")));
        }
    } catch (const JsonFormatError& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        ToastUtil::showError(tr_("delete_failed_with_error").replace(QStringLiteral("{error}"), failure));
    setLoading(false);
}
