#pragma once

#include "controllers/sms_code_controller.h"

class StorageService;

// Deletes the signed-in account, confirmed by an SMS code sent to the stored
// phone number.
class CancellationController : public SmsCodeController
{
    Q_OBJECT
    Q_PROPERTY(bool isAgreed READ isAgreed WRITE setAgreed NOTIFY isAgreedChanged)
public:
    // Takes the StorageService instance installed at that moment.
    explicit CancellationController(std::chrono::milliseconds tick = std::chrono::seconds(1));
    CancellationController(StorageService& storage, std::chrono::milliseconds tick = std::chrono::seconds(1));

    // Reads the stored "user_phone" once.
    void onInit();

    bool isAgreed() const { return m_agreed; }
    void setAgreed(bool agreed);
    std::optional<QString> storedPhone() const { return m_phone; }

    // The number of the code request: "86" + a mainland mobile number
    // (11 characters matching ^[1][3-9]\d{9}$), any other number alone.
    static QString requestPhone(const QString& stored);

    // "/user/smscancellation"; never fails.
    QCoro::Task<void> getSmsVerificationCode();
    // Agreement, code and safety id checked, then "/user/cancellation". On
    // success the store and the credentials are emptied, the broker session of
    // the account ends, "cancellation_success" is shown and "/login" replaces
    // every route.
    QCoro::Task<void> cancelAccount();

signals:
    void isAgreedChanged(bool agreed);

private:
    StorageService& m_storage;
    std::optional<QString> m_phone;
    bool m_agreed = false;
};
