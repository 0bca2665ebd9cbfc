#pragma once

#include "widgets/panel/mobile_header_look.h"

#include <QHash>
#include <QString>

#include <functional>

class CounterLabel;
class DeviceModel;
class QFrame;
class QHBoxLayout;
class QLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SubPageStack;
class QToolButton;
class QWidget;
class ToggleSwitch;

// What the phone's two bus terminal pages share: the header on the panel
// gradient (the way back, the device's name over its id and the cloud data,
// then a second row of selectors ending in the two-line counters box), the
// bar that folds the control panel, the column of the two send buttons and
// the column of the baud rate over "other_settings".
namespace MobileTerminalParts
{

struct Body {
    SubPageStack* stack = nullptr; // over the whole page: the settings page opens on it
    QScrollArea* scroll = nullptr; // "terminalScroll", the stack's root
    QWidget* content = nullptr; // "terminalContent"
    QVBoxLayout* column = nullptr;
};
// The page's one scrolling column; the page fills `column`.
Body buildBody(QWidget* page);

struct Header {
    QFrame* frame = nullptr; // "mobileFirstRow"
    MobileHeaderLook::Identity identity;
    QToolButton* cloud = nullptr;
    QHBoxLayout* second = nullptr; // the page adds its selectors here, before the counters
    CounterLabel* counters = nullptr; // its label "counters"
};

// The first row (the way back, the names, the cloud data) over the row the
// page fills with its selectors and the counters.
Header buildHeader(QWidget* parent, const DeviceModel& device, std::function<void()> onCloud);
// Texts, pictures and the style sheet for the theme and language of the moment;
// `backKey` names the way back under its arrow (the serial page's "back" has
// no text of its own and reads as the key).
void applyHeaderTheme(const Header& header, const char* backKey);

// The page's scrolling column with the header first, whose cloud data opens
// the record page `recordPage` makes for the stack over the terminal. The
// page then adds its selectors to the header's second row, the toggle and
// its panels to the column.
struct Frame {
    Body body;
    Header header;
};
Frame buildFrame(QWidget* page, const DeviceModel& device, std::function<QWidget*(SubPageStack*)> recordPage);

// The full-width bar over the control panel ("toggle_control_panel"), put
// next in the frame's column and in `buttons` under its key.
QPushButton* addPanelToggle(
    const Frame& frame, std::function<void()> onTap, QHash<QString, QPushButton*>& buttons);
void showPanelToggle(QPushButton* toggle, bool expanded);

// "send_now" over "send_list", each also in `buttons` under its key.
QWidget* sendColumn(std::function<void()> onSend, std::function<void()> onList,
    QHash<QString, QPushButton*>& buttons, QWidget* parent);
// A box with the baud rate's name (read-only, `baud`) over "other_settings".
QWidget* settingsColumn(
    QLabel** baud, std::function<void()> onOther, QHash<QString, QPushButton*>& buttons, QWidget* parent);
// The control panel's last row: `first` (the page's switches) at the left,
// then the send buttons, then the baud rate over "other_settings".
QHBoxLayout* actionsRow(QLayout* first, std::function<void()> onSend, std::function<void()> onList,
    std::function<void()> onOther, QLabel** baud, QHash<QString, QPushButton*>& buttons, QWidget* parent);
// The receive area of fixed height ("receiveArea"); the page fills its column.
QWidget* receiveArea(QWidget* parent, double height, QVBoxLayout** column);
// A labelled switch drawn at 0.8 scale, also in `switches` under its key (its
// object name too).
QWidget* switchRow(const char* key, std::function<void(bool)> onChange,
    QHash<QString, ToggleSwitch*>& switches, QWidget* parent);
// The raised "clear_receive" button in the header colour.
QPushButton* clearButton(
    std::function<void()> onClear, QHash<QString, QPushButton*>& buttons, QWidget* parent);
// The cards' and buttons' sheet of the page's body for the theme of the moment.
QString bodySheet();

}
