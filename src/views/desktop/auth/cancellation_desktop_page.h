#pragma once

#include "controllers/page_controller.h"
#include "views/desktop/auth/account_bar_page.h"

class CancellationController;
class QCheckBox;
class QLabel;
namespace AccountForm
{
class CodeRow;
class BusyButton;
}

// Route "/cancellation": deletes the signed-in account after a warning, a
// ticked agreement and an SMS code sent to the stored phone number. On
// success the controller empties the local store, ends the broker session
// and "/login" replaces every route.
class CancellationDesktopPage : public AccountBarPage
{
    Q_OBJECT
public:
    explicit CancellationDesktopPage(QWidget* parent = nullptr);
    ~CancellationDesktopPage() override;

    CancellationController* controller() const;
    QLabel* warningLabel() const { return m_warning1; }
    QCheckBox* agreementBox() const { return m_agree; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::BusyButton* cancelButton() const { return m_cancel; }

protected:
    // The phone variant: the same controls with the mobile set's sizes.
    CancellationDesktopPage(bool phone, QWidget* parent);

private:
    void retranslate() override;
    // Reads the stored phone number once (its onInit).
    PageController<CancellationController> m_controller;
    QLabel* m_title = nullptr;
    QLabel* m_warning1 = nullptr;
    QLabel* m_warning3 = nullptr;
    QLabel* m_warning4 = nullptr;
    QCheckBox* m_agree = nullptr;
    QLabel* m_agreeText = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::BusyButton* m_cancel = nullptr;
};

// Route "/cancellation" of the mobile page set: the same page with the
// phone's sizes.
class CancellationMobilePage : public CancellationDesktopPage
{
    Q_OBJECT
public:
    explicit CancellationMobilePage(QWidget* parent = nullptr);
};
