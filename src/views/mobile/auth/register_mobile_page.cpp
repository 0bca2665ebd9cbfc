/*
 * Lays out the registration and password retrieval pages, which share one arrangement: a back bar
 * over a scrolling column with a PasswordForm in it. Each constructor takes its controller, builds
 * the form from it, places the form and then connects the form's signals; submitting calls the
 * controller.
 */
#include "views/mobile/auth/register_mobile_page.h"

#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "views/mobile/auth/mobile_account_parts.h"

#include <QVBoxLayout>

#include <cmath>

using namespace AccountForm;

namespace
{
// The back bar and the scrollable column with `form` 20 from the top and 30
// below it.
QToolButton* placeForm(QWidget* page, PasswordForm* form)
{
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    QToolButton* back = MobileAccount::addBackBar(page, pageLayout);
    const auto scroll = MobileAccount::addScrollColumn(page, pageLayout);
    scroll.column->addSpacing(int(std::lround(ScreenUtil::h(20))));
    // Moves the form into the column, whose content widget owns it from here on.
    form->setParent(scroll.content);
    scroll.column->addWidget(form);
    scroll.column->addSpacing(int(std::lround(ScreenUtil::h(30))));
    scroll.column->addStretch(1);
    return back;
}
}

RegisterMobilePage::RegisterMobilePage(QWidget* parent)
    : QWidget(parent)
{
    RegisterController* c = controller();
    m_form = PasswordForm::registration(c);
    m_back = placeForm(this, m_form);
    // On success the controller itself goes back one page, which closes this one.
    connect(m_form, &PasswordForm::submitClicked, c, [c] { c->registerAccount(); });
    // The form has a back signal of its own, apart from the arrow in the bar; both lead to
    // Router::back().
    connect(m_form, &PasswordForm::backClicked, this, [] { Router::back(); });
}

// Out of line: the controller leaves the registry with the page.
RegisterMobilePage::~RegisterMobilePage() = default;

RegisterController* RegisterMobilePage::controller() const
{
    return m_controller.get();
}

RetrievePasswordMobilePage::RetrievePasswordMobilePage(QWidget* parent)
    : QWidget(parent)
{
    RetrievePasswordController* c = controller();
    m_form = PasswordForm::retrieval(c, false);
    m_back = placeForm(this, m_form);
    // The controller is the context object, so the connection goes when it does and the lambda
    // never runs with a dead pointer.
    connect(m_form, &PasswordForm::submitClicked, c, [c] { c->resetPassword(); });
}

RetrievePasswordMobilePage::~RetrievePasswordMobilePage() = default;

RetrievePasswordController* RetrievePasswordMobilePage::controller() const
{
    return m_controller.get();
}
