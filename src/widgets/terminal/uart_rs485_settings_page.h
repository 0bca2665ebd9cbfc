#pragma once

#include "widgets/terminal/terminal_settings_page.h"

#include <functional>

class QDialog;
class UartTerminal;

// The serial terminal's other-settings page: the serial parameter dialog
// and the firmware upgrade. It edits copies of the terminal's baud rate,
// parity, stop bits and data bits, taken once when it opens; a confirm hands
// all four back through their callbacks, in this order, and the terminal
// sends each. A device shared without the control right may open the dialog
// but not confirm, nor upgrade.
class UartRs485SettingsPage : public TerminalSettingsPage
{
    Q_OBJECT
public:
    struct Values {
        QString baudRate;
        int parity = 0;
        int stopBits = 0;
        int dataBits = 3;
    };
    struct Callbacks {
        std::function<void(const QString&)> onBaudRateChanged;
        std::function<void(int)> onParityChanged;
        std::function<void(int)> onStopBitsChanged;
        std::function<void(int)> onDataBitsChanged;
    };

    // The parity choices: none, odd and even everywhere; the phone also
    // offers the parity bit always 1 (code 3) and always 0 (code 4).
    enum class Parities { Three, Five };

    UartRs485SettingsPage(DeviceModel device, bool controlDenied, Values values, Callbacks callbacks,
        QWidget* parent = nullptr, Parities parities = Parities::Three);
    // The page over a terminal: its values now, and each confirmed value
    // taken over by the terminal, which sends the parameters.
    static UartRs485SettingsPage* forTerminal(
        UartTerminal& terminal, QWidget* parent, Parities parities = Parities::Three);

    const Values& values() const { return m_values; }
    // The serial parameter dialog (open while shown).
    QDialog* showSerialParamDialog();
    // Its confirm: refused for a device without the control right.
    bool confirm();

private:
    Values m_values;
    Callbacks m_callbacks;
    Parities m_parities;
};
