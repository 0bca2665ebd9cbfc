#pragma once

#include <QHash>
#include <QString>

#include <functional>

class CanTerminal;
class QComboBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class ToggleSwitch;
class UartTerminal;

// How a terminal page's controls follow its terminal, the same on every
// page set: each page builds its controls its own way and hands them here.
namespace TerminalPageSync
{

struct CanControls {
    QComboBox* baud = nullptr;
    ToggleSwitch* filter = nullptr;
    ToggleSwitch* cycle = nullptr;
    QComboBox* txFormat = nullptr;
    QComboBox* txType = nullptr;
    QComboBox* rxFormat = nullptr;
    QComboBox* rxType = nullptr;
    // "frameId", "data", "filterId", "maskId", "period".
    QHash<QString, QLineEdit*> fields;
};

// The page follows the terminal: `refresh` on every change of its state or
// fields, `counters` at the next frame tick, the cycle switch at once, the
// filter fields at the device's first report. Then the terminal starts and
// the fields show their first texts.
void startCan(CanTerminal& terminal, QObject* page, const CanControls& c, std::function<void()> refresh,
    std::function<void()> counters);
// The controls as the terminal has them; the filter's parts locked while
// it is on, and a period field being typed in left alone.
void showCan(const CanTerminal& terminal, const CanControls& c);

// The same for the serial terminal; `switches` by option key ("hex_send",
// "add_newline", "cycle_send", "hex_receive", "show_time", "hex_space",
// "pause_display").
void startUart(UartTerminal& terminal, QObject* page, const QHash<QString, ToggleSwitch*>& switches,
    QPlainTextEdit* sendField, std::function<void()> refresh, std::function<void()> counters);
void showUart(const UartTerminal& terminal, const QHash<QString, ToggleSwitch*>& switches,
    QComboBox* function, QComboBox* baud, QLineEdit* period);

}
