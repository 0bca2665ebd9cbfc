#pragma once

#include <QDialog>

class CloudHistoryController;
class QComboBox;
class QLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;

// The e-mail export dialog: the signed-in account's notification addresses
// (a kept address no longer listed comes first), the pencil to the contacts
// page (the list reloads when it closes), the range's total time and export
// interval, and confirm. Confirm without an address warns and stays open;
// otherwise the dialog closes and the controller places the order.
class HistoryEmailDialog : public QDialog
{
    Q_OBJECT
public:
    HistoryEmailDialog(CloudHistoryController& controller, QWidget* parent = nullptr);

    QComboBox* selector() const { return m_selector; }
    QLabel* summary() const { return m_summary; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* editButton() const { return m_edit; }
    void confirm();

private:
    // The constructor's steps, top to bottom.
    QLayout* buildTitleRow();
    QLayout* buildAddressRow();
    void addTexts(QVBoxLayout* column);
    QLayout* buildButtons();
    void connectAddressRow();
    void refreshContacts();
    void refreshSummary();

    CloudHistoryController& m_controller;
    QComboBox* m_selector;
    QLabel* m_summary;
    QPushButton* m_confirm;
    QPushButton* m_edit;
};
