#pragma once

#include "widgets/terminal/send_list_dialog.h"

class BottomSheet;
class CanTerminal;
class UartTerminal;

// The send lists of each terminal as the list window shows them, and the
// phone's window for them.
namespace SendLists
{

// Rows tagged "HEX" or "ASCII"; the common list gains nothing but from the history.
SendListPanel::Setup uart(UartTerminal& terminal);
// Rows tagged with the frame kind, the ID over the data; the common list
// also takes the fields as they stand, and the history can be cleared.
SendListPanel::Setup can(CanTerminal& terminal);

// The phone's bottom sheet of fixed height over `host`: the lists without a
// close icon (a tap beside the sheet or a swipe down closes it); a row's
// tap sends and closes it.
BottomSheet* openSheet(QWidget* host, SendListPanel::Setup setup);

}
