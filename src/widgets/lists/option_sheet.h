#pragma once

#include "widgets/lists/option_dialog.h"

#include <QWidget>

class BottomSheet;

// The phone's entry menu: a bottom sheet over the page with one list entry per
// option (icon and text, destructive ones in red) and no title. Choosing an
// entry closes the sheet first; a tap on the barrier or a swipe down closes it
// with no choice.
class OptionSheet : public QWidget
{
    Q_OBJECT
public:
    OptionSheet(const QList<OptionDialog::Option>& options, QWidget* parent = nullptr);

    // The index of the chosen option, or -1 when dismissed.
    static QCoro::Task<int> choose(QWidget* host, QList<OptionDialog::Option> options);

    QList<QPushButton*> optionButtons() const { return m_buttons; }

signals:
    void chosen(int index);

private:
    QList<QPushButton*> m_buttons;
};
