#pragma once

#include "controllers/panel/template/device_setting_model.h"

// The zero and reset-zero tool of the DC collectors and the D9 transmitter:
// each action sends its family's command with no payload and waits 5 s for
// its own acknowledgement ("zeroConfirmResult", "zeroResetResult"). A late
// acknowledgement of the last command sent still counts: zeroing takes
// effect on the device whether or not its answer came in time. A refused
// answer keeps the wait going; the time-out says "operation_timeout".
class ZeroModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    struct Commands {
        int zero = 0;
        int reset = 0;
    };

    ZeroModel(QString deviceId, Commands commands, QObject* parent = nullptr);

    const Commands& commands() const { return m_commands; }
    // "Confirm Zero" and "Reset Zero" (nothing while one is awaited).
    void confirmZero();
    void resetZero();

    static DeviceSettingReplies zeroReplies();
    static DeviceSettingReplies resetReplies();

private:
    Commands m_commands;
};
