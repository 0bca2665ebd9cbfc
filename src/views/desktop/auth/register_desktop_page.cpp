#include "views/desktop/auth/register_desktop_page.h"

#include "controllers/register_controller.h"
#include "platform/router.h"

#include <QLayout>

using namespace AccountForm;

RegisterDesktopPage::RegisterDesktopPage(QWidget* parent)
    : AccountPageFrame(parent)
{
    RegisterController* c = controller();
    m_form = PasswordForm::registration(c, card());
    card()->layout()->addWidget(m_form);
    // On success the controller itself goes back one page, which closes this one.
    connect(m_form, &PasswordForm::submitClicked, c, [c] { c->registerAccount(); });
    connect(m_form, &PasswordForm::backClicked, this, [] { Router::back(); });
}

// Out of line: the controller leaves the registry with the page.
RegisterDesktopPage::~RegisterDesktopPage() = default;

RegisterController* RegisterDesktopPage::controller() const
{
    return m_controller.get();
}
