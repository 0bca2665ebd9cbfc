/*
 * Builds one column of account fields that serves both registration and password retrieval. The
 * two factories supply translation keys and the action that requests a code; the constructor
 * creates the rows, binds them to the controller and passes the clicks of the submit button and
 * the link on as signals. The title and subtitle are filled by retranslate(), at the end of
 * construction and again on each change of language.
 */
#include "widgets/auth/password_form.h"

#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/platform_utils.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace AccountForm
{

// m_texts copies the pointers, not the characters, so the strings must live as long as the form;
// the factories pass literals.
PasswordForm::PasswordForm(PasswordFormController* controller, const Texts& texts,
    std::function<void()> requestCode, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
{
    // The mobile pages show the same form with the phone's title and gaps:
    // each row keeps its own gap above it on top of the one between rows.
    const bool mobile = PlatformUtils::isMobile();
    const Sizes sizes = Sizes::current();
    const auto gap = [mobile](int desktop, double mobileUnits) {
        // Desktop gaps are plain pixels, mobile ones are scaled to the screen and rounded.
        return mobile ? int(std::lround(ScreenUtil::h(mobileUnits))) : desktop;
    };
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_title = mobile ? mobileTitleLabel(this) : headerLabel(this);
    col->addWidget(m_title);
    if (texts.subtitle) {
        col->addSpacing(10);
        m_subtitle = mobile ? mobileSubtitleLabel(this) : subtitleLabel(this);
        col->addWidget(m_subtitle);
    }
    // On mobile two gaps add up: if the scaled 40 came to 44 and phoneRowAbove were 6, the row
    // would start 50 lower.
    col->addSpacing(mobile ? gap(0, 40) + sizes.phoneRowAbove : 40);
    m_phone = new PhoneRow(this);
    m_phone->bind(controller);
    col->addWidget(m_phone);
    col->addSpacing(mobile ? gap(0, 5) + sizes.rowAbove : 20);
    const PasswordFields passwords
        = addPasswordFields(col, controller, QString::fromLatin1(texts.passwordHint), this);
    m_password = passwords.password;
    m_confirm = passwords.confirm;
    col->addSpacing(mobile ? gap(0, 5) + sizes.rowAbove : 20);
    m_code = new CodeRow(this);
    m_code->bind(controller, std::move(requestCode));
    col->addWidget(m_code);
    // The controller's type decides on the privacy row; for any other controller m_privacy stays
    // null.
    if (auto* registering = qobject_cast<RegisterController*>(controller)) {
        col->addSpacing(gap(15, 15));
        m_privacy = new PrivacyRow(this);
        connect(m_privacy->box(), &QCheckBox::toggled, registering, &RegisterController::setPrivacyAgreed);
        col->addWidget(m_privacy);
    }
    col->addSpacing(gap(30, 40));
    m_submit
        = AccountForm::submitButton(QString::fromLatin1(texts.submit), QString::fromLatin1(texts.submitName),
            AppThemeExtension::current().accentColor, 40, controller, this);
    connect(m_submit, &QPushButton::clicked, this, &PasswordForm::submitClicked);
    col->addWidget(m_submit);
    if (texts.backLead) {
        col->addSpacing(gap(20, 20));
        m_back = new BackToLoginLink(QString::fromLatin1(texts.backLead), this);
        connect(m_back, &BackToLoginLink::clicked, this, &PasswordForm::backClicked);
        col->addWidget(m_back);
    }
    // Needs the labels made above, and gives them their first text.
    retranslate();
}

PasswordForm* PasswordForm::registration(RegisterController* controller, QWidget* parent)
{
    return new PasswordForm(
        controller,
        { .title = "register_title",
            .subtitle = "register_subtitle",
            .passwordHint = "password_hint",
            .submit = "register_button",
            .submitName = "registerSubmit",
            .backLead = "already_have_account" },
        [c = QPointer<RegisterController>(controller)] {
            // The form may outlive the controller; a request for a code then does nothing.
            if (c)
                c->getSmsVerificationCode();
        },
        parent);
}

PasswordForm* PasswordForm::retrieval(
    RetrievePasswordController* controller, bool withBackLink, QWidget* parent)
{
    // The controller is no RegisterController, so this form gets no privacy row; without a back
    // link `backLead` is null and backClicked is never emitted.
    return new PasswordForm(
        controller,
        { .title = "reset_password_title",
            .subtitle = nullptr,
            .passwordHint = "new_password_hint",
            .submit = "reset_password_button",
            .submitName = "retrieveSubmit",
            .backLead = withBackLink ? "reset_completed" : nullptr },
        [c = QPointer<RetrievePasswordController>(controller)] {
            if (c)
                c->getSmsVerificationCode();
        },
        parent);
}

void PasswordForm::retranslate()
{
    // The members hold keys, not translated text, so each call looks the words up in the current
    // language.
    m_title->setText(tr_(m_texts.title));
    // The label exists only when a subtitle key was given, so the key is not null here.
    if (m_subtitle)
        m_subtitle->setText(tr_(m_texts.subtitle));
}

void PasswordForm::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    // The base class still gets every event, the language change included.
    QWidget::changeEvent(e);
}

}
