#pragma once

#include "controllers/panel/relay/relay_timer_codec.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class LanguageController;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RelayPanelCore;
class ToggleSwitch;

// The task editor of the relay panel: a title strip with the task count and
// "add_timer", the hint that edits take effect with "Set Timer", and one row
// per task (switch, repeat, time, channel, action, jog time, delete), or
// "no_timer_tasks". A disabled task's row is dimmed and only its switch and
// delete button work. Edits go to the panel core's list; a tap on the time
// opens the picker of the task's repeat.
class RelayTimerTaskSection : public QFrame
{
    Q_OBJECT
public:
    // The time picker's texts follow language (none: the "system" setting).
    RelayTimerTaskSection(RelayPanelCore& core, LanguageController* language, QWidget* parent = nullptr);

    // Re-reads the core's list; rows are rebuilt only when it changed (or
    // after a language switch), so the scroll position survives other updates.
    void refresh(bool force = false);

    struct Row {
        ToggleSwitch* enabled;
        QComboBox* repeat;
        QPushButton* time;
        QComboBox* channel;
        QComboBox* action;
        QLabel* jog;
        QPushButton* remove;
    };
    const QList<Row>& rows() const { return m_rows; }
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* addButton() const { return m_add; }

    // The row actions (also reached through the rows' controls).
    void chooseAction(int index, int actionIndex);
    void selectTime(int index);

protected:
    void changeEvent(QEvent* e) override;

private:
    void rebuildRows();
    QWidget* buildRow(int index, const RelayTimerTask& task, QWidget* parent);
    void retranslateStrips();

    RelayPanelCore& m_core;
    QPointer<LanguageController> m_language;
    QLabel* m_title;
    QLabel* m_count;
    QLabel* m_hint;
    QPushButton* m_add;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    QList<Row> m_rows;
    QList<RelayTimerTask> m_shown;
    int m_shownGeneration = -1;
    bool m_built = false;
};
