#pragma once

#include <QPointer>
#include <QWidget>

class CancellationController;
class PageAppBar;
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
class CancellationDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit CancellationDesktopPage(QWidget* parent = nullptr);
    ~CancellationDesktopPage() override;

    CancellationController* controller() const;
    PageAppBar* appBar() const { return m_appBar; }
    QLabel* warningLabel() const { return m_warning1; }
    QCheckBox* agreementBox() const { return m_agree; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::BusyButton* cancelButton() const { return m_cancel; }

protected:
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void retranslate();
    QPointer<CancellationController> m_controller;
    PageAppBar* m_appBar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_warning1 = nullptr;
    QLabel* m_warning3 = nullptr;
    QLabel* m_warning4 = nullptr;
    QCheckBox* m_agree = nullptr;
    QLabel* m_agreeText = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::BusyButton* m_cancel = nullptr;
};
