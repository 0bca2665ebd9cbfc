#pragma once

#include "platform/result.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <optional>

class QTimer;

// What the account operations confirmed by an SMS code share: the typed code,
// the safety id that came with the last code, the countdown that blocks the
// next request for 60 ticks, and the loading flag. Results reach the user as
// toasts whose texts are translation keys.
//
// The countdown ticks once per `tick` (one second; tests pass a short tick).
class SmsCodeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString verificationCode READ verificationCode WRITE setVerificationCode NOTIFY
            verificationCodeChanged)
    Q_PROPERTY(QString safetyId READ safetyId NOTIFY safetyIdChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static constexpr int kCountdownStart = 60;

    // The submit's failure key and its known result codes with their keys.
    struct SubmitTexts {
        const char* failureKey;
        QList<QPair<int, const char*>> knownCodes; // code -> error key
    };

    explicit SmsCodeController(
        std::chrono::milliseconds tick = std::chrono::seconds(1), QObject* parent = nullptr);
    ~SmsCodeController() override;

    QString verificationCode() const { return m_verificationCode; }
    void setVerificationCode(const QString& code);
    QString safetyId() const { return m_safetyId; }
    int countdown() const { return m_countdown; }
    bool isLoading() const { return m_isLoading; }

    // countdown = 60, a running countdown restarted; each tick lowers it by one
    // while it is above 1, and at 1 the timer stops and it becomes 0.
    void startCountdown();
    // Cancels the countdown timer (the controller leaves the registry).
    void onClose();

signals:
    void verificationCodeChanged(const QString& code);
    void safetyIdChanged(const QString& safetyId);
    void countdownChanged(int seconds);
    void isLoadingChanged(bool loading);

protected:
    // The common SMS-code request: `request` is already sent with the number.
    // code 0: safety id from data."SafetyID", countdown, toast "get_verification_code";
    // another code: the answer's "message", else the failure key's text;
    // a failure: the failure key's text, ": " and the error.
    QCoro::Task<void> requestCode(QCoro::Task<Result<nlohmann::json>> request, QString failureKey);

    // The common submit: on code 0 yields true (the caller finishes the
    // success); known codes, other codes and failures end as error toasts.
    QCoro::Task<bool> submit(QCoro::Task<Result<nlohmann::json>> request, SubmitTexts texts);

    void setSafetyId(const QString& id);
    void setLoading(bool loading);
    void setCountdown(int seconds);

    static QString md5Hex(const QString& password);

private:
    void tickCountdown();

    std::chrono::milliseconds m_tick;
    QString m_verificationCode;
    QString m_safetyId;
    int m_countdown = 0;
    bool m_isLoading = false;
    QTimer* m_timer = nullptr;
};

// The three members with a typed phone number, a country code and a new
// password: registration, retrieval and change.
class PasswordFormController : public SmsCodeController
{
    Q_OBJECT
    Q_PROPERTY(QString phoneNumber READ phoneNumber WRITE setPhoneNumber NOTIFY phoneNumberChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(
        QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY confirmPasswordChanged)
    Q_PROPERTY(bool isPasswordVisible READ isPasswordVisible WRITE setPasswordVisible NOTIFY
            isPasswordVisibleChanged)
    Q_PROPERTY(bool isConfirmPasswordVisible READ isConfirmPasswordVisible WRITE setConfirmPasswordVisible
            NOTIFY isConfirmPasswordVisibleChanged)
    Q_PROPERTY(QString selectedCountryCode READ selectedCountryCode WRITE setSelectedCountryCode NOTIFY
            selectedCountryCodeChanged)
public:
    using SmsCodeController::SmsCodeController;

    // Translation key -> dialling code, in display order.
    static const QList<QPair<QString, QString>>& countryCodes();
    // The digits of a country key's dialling code ("852" for
    // "country_code_852"; "86" for a key that has no code).
    static QString dialDigits(const QString& countryKey);

    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString& phone);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString& password);
    bool isPasswordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);
    bool isConfirmPasswordVisible() const { return m_confirmVisible; }
    void setConfirmPasswordVisible(bool visible);
    QString selectedCountryCode() const { return m_selectedCountryCode; }
    void setSelectedCountryCode(const QString& key);

    // The dialling code's digits ("852" for "+852"; "86" for an unknown key).
    QString countryDigits() const;
    // Country digits + trimmed phone: the number of every SMS-code request.
    QString internationalPhone() const;
    // The number of the submit requests: without the digits for +86.
    QString accountPhone() const;

signals:
    void phoneNumberChanged(const QString& phone);
    void passwordChanged(const QString& password);
    void confirmPasswordChanged(const QString& password);
    void isPasswordVisibleChanged(bool visible);
    void isConfirmPasswordVisibleChanged(bool visible);
    void selectedCountryCodeChanged(const QString& key);

protected:
    // Whether an SMS-code request may go out now: not while the countdown runs
    // (silently), not with an empty phone number (warning "phone_empty").
    bool mayRequestCode() const;
    // The five form checks in order; the first failing key, or none.
    std::optional<QString> firstFormError() const;

private:
    QString m_phoneNumber;
    QString m_password;
    QString m_confirmPassword;
    bool m_passwordVisible = false;
    bool m_confirmVisible = false;
    QString m_selectedCountryCode = QStringLiteral("country_code_86");
};
