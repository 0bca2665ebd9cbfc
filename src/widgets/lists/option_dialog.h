#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

#include <QCoro/QCoroTask>

class QPushButton;

// A simple modal menu: a title and a column of options, each an icon and a
// text (destructive ones in red). Choosing an option closes the dialog first;
// a tap outside or Escape closes it with no choice.
class OptionDialog : public QDialog
{
    Q_OBJECT
public:
    struct Option {
        QIcon icon;
        QString text;
        bool destructive = false;
    };

    OptionDialog(const QString& title, const QList<Option>& options, QWidget* parent);

    // The index of the chosen option, or -1 when dismissed.
    static QCoro::Task<int> choose(QWidget* parent, QString title, QList<Option> options);

    QList<QPushButton*> optionButtons() const { return m_buttons; }

private:
    QList<QPushButton*> m_buttons;
};
