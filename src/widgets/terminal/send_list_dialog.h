#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QTabWidget;
class QVBoxLayout;
class SendListSignals;

// The send-list window of a bus terminal: the common list and the history
// in two tabs, each following its list. A tap on a row sends its entry and
// closes the window; a long press (or right click) on a common row asks
// before deleting it; a history row's add button copies it into the common
// list. The terminal says how a row looks and what the actions do.
class SendListDialog : public QDialog
{
    Q_OBJECT
public:
    struct Row {
        QString tag; // "HEX", "ASCII", a frame kind
        QColor tagColor;
        QString text; // one or two lines
    };
    struct Setup {
        SendListSignals* common = nullptr;
        SendListSignals* history = nullptr;
        std::function<int(bool history)> count;
        std::function<Row(bool history, int index)> row;
        std::function<void(bool history, int index)> send;
        std::function<void(int index)> addToCommon; // a history row's add button
        std::function<void(int index)> removeCommon;
        // The confirmation's text of a common row.
        std::function<QString(int index)> deleteText;
        // Texts of an empty tab (none: an empty tab).
        QString emptyCommonKey;
        QString emptyHistoryKey;
        // Header buttons; shown when set.
        std::function<void()> addCommon;
        std::function<void()> clearHistory;
    };

    SendListDialog(Setup setup, QWidget* parent = nullptr);

    // What a user's tap, long press and add button do (tests use them too).
    void activateRow(bool history, int index);
    void askDelete(int index);
    void addRowToCommon(int index);
    QTabWidget* tabs() const { return m_tabs; }
    // The rows shown in a tab, as their texts.
    QStringList rowTexts(bool history) const;

private:
    void rebuild(bool history);

    Setup m_setup;
    QTabWidget* m_tabs;
    QVBoxLayout* m_lists[2];
};
