#include "views/desktop/auth/retrieve_password_desktop_page.h"

#include "controllers/retrieve_password_controller.h"

#include <QLayout>

using namespace AccountForm;

RetrievePasswordDesktopPage::RetrievePasswordDesktopPage(QWidget* parent)
    : AccountPageFrame(parent)
{
    RetrievePasswordController* c = controller();
    m_form = PasswordForm::retrieval(c, false, card());
    card()->layout()->addWidget(m_form);
    connect(m_form, &PasswordForm::submitClicked, c, [c] { c->resetPassword(); });
}

// Out of line: the controller leaves the registry with the page.
RetrievePasswordDesktopPage::~RetrievePasswordDesktopPage() = default;

RetrievePasswordController* RetrievePasswordDesktopPage::controller() const
{
    return m_controller.get();
}
