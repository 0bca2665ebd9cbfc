#pragma once

#include "widgets/terminal/terminal_settings_page.h"

#include <functional>

class CanTerminal;
class QDialog;

// The CAN terminal's other-settings page: the bus rate (a radio dialog that
// applies a pick at once), the receive filter (a dialog on working copies
// that a confirm hands back) and the firmware upgrade. It starts from the
// terminal's values and never sends itself. For a device shared without the
// control right every entry shows the warning instead.
class CanSettingsPage : public TerminalSettingsPage
{
    Q_OBJECT
public:
    struct Values {
        int baudCode = 8;
        int frameFormat = 0;
        int frameType = 0;
        quint32 filterId = 0;
        quint32 maskId = 0;
        bool filterEnabled = false;
    };
    struct Callbacks {
        std::function<void(int code)> onBaudRateChanged;
        std::function<void(quint32 filterId, quint32 mask, int format, int type, bool enabled)>
            onFilterChanged;
    };

    CanSettingsPage(DeviceModel device, bool controlDenied, Values values, Callbacks callbacks,
        QWidget* parent = nullptr);
    // The page over a terminal: its values now, and each confirmed change
    // taken over by the terminal, which sends it.
    static CanSettingsPage* forTerminal(CanTerminal& terminal, QWidget* parent);

    const Values& values() const { return m_values; }
    QDialog* showBaudRateDialog();
    // A pick in the radio dialog; the selected rate again changes nothing.
    bool pickBaudRate(int code);
    QDialog* showFilterDialog();

private:
    bool guard() const;

    Values m_values;
    Callbacks m_callbacks;
};
