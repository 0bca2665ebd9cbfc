#pragma once

#include "controllers/limits/limit_controller.h"

// Direct access to a limit controller's rows and fields, for tests that set
// up a state no editor would make (rows out of order, a text gone).
struct LimitControllerState {
    static QList<ChannelConfig>& rows(LimitController& c) { return c.m_channels; }
    static QHash<QString, QString>& texts(LimitController& c) { return c.m_limitTexts; }
    static std::optional<NotificationContact>& selectedSms(LimitController& c)
    {
        return c.m_selectedSmsContact;
    }
    static bool& offlineAlert(LimitController& c) { return c.m_offlineAlertEnable; }
    static bool& busy(LimitController& c) { return c.m_isBusy; }
    static bool& overlay(LimitController& c) { return c.m_showLoadingOverlay; }
};
