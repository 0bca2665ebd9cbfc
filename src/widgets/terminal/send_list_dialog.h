#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QTabWidget;
class QVBoxLayout;
class SendListSignals;

// The send lists of a bus terminal: the common list and the history in two
// tabs, each following its list. A tap on a row sends its entry and ends the
// window that holds the lists; a long press (or right click) on a common row
// asks before deleting it; a history row's add button copies it into the
// common list. The terminal says how a row looks and what the actions do.
class SendListPanel : public QWidget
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
        // Whether a dialog holding the lists shows a close icon in its header
        // (the CAN header holds its two buttons and the title alone).
        bool closeIconInDialog = true;
    };
    // How the holder shows the lists: `done` ends it (before a row's send);
    // a close icon only where the holder has no other way out; row texts cut
    // at `textWidth`, or where `fitRow`, tag and text together (a narrow
    // screen: the list never scrolls sideways).
    struct Look {
        std::function<void()> done;
        bool closeIcon = true;
        int textWidth = 360;
        bool fitRow = false;
    };

    SendListPanel(Setup setup, Look look, QWidget* parent = nullptr);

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
    Look m_look;
    QTabWidget* m_tabs;
    QVBoxLayout* m_lists[2];
};

// The desktop's send-list window: the lists in a modal dialog of fixed size.
class SendListDialog : public QDialog
{
    Q_OBJECT
public:
    using Row = SendListPanel::Row;
    using Setup = SendListPanel::Setup;

    SendListDialog(Setup setup, QWidget* parent = nullptr);

    SendListPanel* panel() const { return m_panel; }
    void activateRow(bool history, int index) { m_panel->activateRow(history, index); }
    void askDelete(int index) { m_panel->askDelete(index); }
    void addRowToCommon(int index) { m_panel->addRowToCommon(index); }
    QTabWidget* tabs() const { return m_panel->tabs(); }
    QStringList rowTexts(bool history) const { return m_panel->rowTexts(history); }

private:
    SendListPanel* m_panel;
};
