#pragma once

#include "models/notification_contact.h"

#include "widgets/cloud_history/history_style.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class CloudHistoryController;
class QComboBox;
class QLayout;
class QVBoxLayout;
class QLabel;
class QPushButton;
class HistoryEmailDialog;

// What the dialog works on: the page's contacts and chosen contact, the
// contact reload after the contacts page closes, the order, and, where the
// page has one, the line that sums up the span. watch connects the page's
// changes to the dialog's refreshContacts() and refreshSummary().
struct HistoryEmailTarget {
    QPointer<QObject> owner;
    std::function<QList<NotificationContact>()> contacts;
    std::function<std::optional<NotificationContact>()> selected;
    std::function<void(std::optional<NotificationContact>)> select;
    std::function<void()> reloadContacts;
    std::function<void(const QString& address)> send;
    // The span line and whether it is the plain time alone; none: no line.
    std::function<std::optional<std::pair<QString, bool>>()> summary;
    std::function<void(HistoryEmailDialog* dialog)> watch;

    static HistoryEmailTarget of(CloudHistoryController& controller);
};

struct HistoryEmailDialogTexts {
    QString title;
    QString hint;
    QString explanation;
    QString warning;
    QString noAddress; // the warning toast of confirm without an address
    QString cancel;
    QString confirm;

    // The cloud-history pages' texts, from the translation table.
    static HistoryEmailDialogTexts history();
};

// The e-mail export dialog: the signed-in account's notification addresses
// (a kept address no longer listed comes first), the pencil to the contacts
// page (the list reloads when it closes), the range's total time and export
// interval, and confirm. Confirm without an address warns and stays open;
// otherwise the dialog closes and the target places the order.
class HistoryEmailDialog : public QDialog
{
    Q_OBJECT
public:
    // The desktop's is 500 px wide, the phone's nine tenths of the screen,
    // 20 units in from its edges, its title centred between the icon and
    // the close cross, its summary and warning at 12 units, a long address
    // cut with an ellipsis.
    HistoryEmailDialog(CloudHistoryController& controller, QWidget* parent = nullptr,
        HistoryDialogForm form = HistoryDialogForm::Desktop);
    HistoryEmailDialog(HistoryEmailTarget target, HistoryEmailDialogTexts texts, QWidget* parent = nullptr,
        HistoryDialogForm form = HistoryDialogForm::Desktop);

    QComboBox* selector() const { return m_selector; }
    QLabel* summary() const { return m_summary; }
    QLabel* title() const { return m_title; }
    QLabel* warning() const { return m_warning; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* editButton() const { return m_edit; }
    void confirm();
    void refreshContacts();
    void refreshSummary();

private:
    // The selector's look follows whether it shows the hint or an address.
    void markHint();
    // The constructor's steps, top to bottom.
    QLayout* buildTitleRow();
    QLayout* buildAddressRow();
    void addTexts(QVBoxLayout* column);
    QLayout* buildButtons();
    void connectAddressRow();

    HistoryEmailTarget m_target;
    HistoryEmailDialogTexts m_texts;
    bool m_phone;
    bool m_spaced; // the serial record page's gaps
    int m_noteSize; // the summary's and the warning's size
    QLabel* m_title = nullptr;
    QLabel* m_warning = nullptr;
    QComboBox* m_selector;
    QLabel* m_summary;
    QPushButton* m_confirm;
    QPushButton* m_edit;
};
