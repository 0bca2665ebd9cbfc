#pragma once

#include "support/ui_look_check.h"

#include <QList>
#include <QString>

namespace page_look_test
{

// The pairs of the plan's pages that read under the contrast and stay as they
// are for now: the colours the pages' designs fix (the accent on the page,
// the card and the field; the text colour at 25 to 85 %; the fixed greys,
// blues, greens, oranges and reds of states, series and alarms; white on the
// buttons' blue), each as it is drawn (ARGB) on the opaque backgrounds it
// stands on, with the places it was found and its figures. A pair that
// stays elsewhere but must read on one widget names that widget.
inline QList<testsupport::LookCheck::KeptPair> foundContrastPairs()
{
    const struct {
        quint32 drawn;
        QList<quint32> on;
        QString except = {};
    } found[] = {
        // The dark theme's get-code label, the card colour on the accent (3.22), as
        // the forms fix it; the sign-in button's label of that pair is large text.
        { 0xFF333333u, { 0x0982E6 }, QStringLiteral("loginButton") },
        // pwmWord: 1.23
        { 0x1F3E3E3Eu, { 0xF8FAFD } },
        // pwmWord: 1.19
        { 0x1FADADADu, { 0x040A13 } },
        // action_add_to_home, action_delete_device, action_edit_address …: 1.56
        { 0x403E3E3Eu, { 0xF8FAFD } },
        // action_add_to_home, action_delete_device, action_edit_address …: 1.56
        { 0x40ADADADu, { 0x040A13 } },
        // battCellGrid: 1.73
        { 0x4D3E3E3Eu, { 0xFFFFFF } },
        // battCellGrid: 1.78
        { 0x4DADADADu, { 0x333333 } },
        // action_add_to_home, action_enter_panel: 2.10
        { 0x663E3E3Eu, { 0xF8FAFD } },
        // action_add_to_home, action_enter_panel: 2.27
        { 0x66ADADADu, { 0x040A13 } },
        // GroupNameDialog, card1_current, card1_power …: 2.57–2.68
        { 0x803E3E3Eu,
            { 0xDFF7FA, 0xE3F2FD, 0xF1F1F1, 0xF4F5F7, 0xF4FAFE, 0xF6FBF6, 0xF8FAFD, 0xFEF5F5, 0xFFEDE7,
                0xFFF2DF, 0xFFFFFF } },
        // GroupNameDialog, card1_current, card1_power …: 2.28–2.98
        { 0x80ADADADu,
            { 0x040A13, 0x0B0E12, 0x121212, 0x2C4447, 0x313F4B, 0x32383D, 0x333333, 0x343934, 0x3D3433,
                0x4C3A35, 0x4C402C } },
        // deleteTimer: 1.87–2.05
        { 0x80F44336u, { 0x0E141C, 0xEDEFF2 } },
        // pickerCancel: 4.48
        { 0x89000000u, { 0xF5F5F5 } },
        // acCardTitle, battCardArea, card1_current …: 2.94–3.41
        { 0x993E3E3Eu, { 0xD7D7D7, 0xDAEDFD, 0xDFF4ED, 0xF8FAFD, 0xFFFFFF } },
        // acCardTitle, battCardArea, card1_current …: 3.03–3.76
        { 0x99ADADADu, { 0x040A13, 0x041D1B, 0x161B20, 0x191919, 0x333333 } },
        // historyBattStatistics: 3.62–3.78
        { 0xA63E3E3Eu, { 0xE4F2FE, 0xE9F5EA, 0xFBF9E1, 0xFEE8E7, 0xFFF2E0 } },
        // historyBattStatistics: 2.73–3.06
        { 0xA6ADADADu, { 0x313F4A, 0x364237, 0x47462E, 0x4A3533, 0x4C3F2D } },
        // colourDeviceId: 3.08
        { 0xB2FFFFFFu, { 0x0472DB } },
        // clickCaptchaDialog, hideButtonPanel: 3.00
        { 0xB30982E6u, { 0x040A13 } },
        // clickCaptchaDialog, hideButtonPanel: 2.02
        { 0xB3329EF4u, { 0xF8FAFD } },
        // AccountForm::PasswordForm, DeviceCardMobile, acLineKey …: 4.14–4.42
        { 0xB33E3E3Eu,
            { 0xDFF7FA, 0xE3F2FD, 0xF1F1F1, 0xF4FAFE, 0xF6FBF6, 0xF8FAFD, 0xFEF5F5, 0xFFEDE7, 0xFFF2DF,
                0xFFFFFF } },
        // DeviceCardMobile, acLineKey, groupAddress …: 3.06–4.44
        { 0xB3ADADADu,
            { 0x0C1D2C, 0x161B20, 0x2C4447, 0x313F4B, 0x32383D, 0x333333, 0x343934, 0x3D3433, 0x4C3A35,
                0x4C402C } },
        // clickCaptchaDialog: 3.59
        { 0xCC0982E6u, { 0x040A13 } },
        // clickCaptchaDialog: 2.24
        { 0xCC329EF4u, { 0xF8FAFD } },
        // panelCard: 4.22
        { 0xCCADADADu, { 0x333333 } },
        // colourGear, lowerLimit, secondLine …: 2.84–3.59
        { 0xCCFFFFFFu, { 0x0472DB, 0x308BE1 } },
        // DeviceCardDesktop: 2.62–3.40
        { 0xDE000000u, { 0x14549D, 0x1565C0 } },
        // netInfoLink: 4.14
        { 0xE6FFFFFFu, { 0x0472DB } },
        // DeviceCardMobile: 1.12–4.10
        { 0xFF000000u, { 0x121212, 0x133B69, 0x14549D, 0x1565C0, 0x28682C, 0x2E7D32 } },
        // historyChannelBlock, historyMiniCard: 2.06–2.20
        { 0xFF00BCD4u, { 0xDFF7FA, 0xF2FCFD } },
        // historyEnergyBlock, historyLargeCard: 3.04–3.72
        { 0xFF06A713u, { 0x313931, 0xF2FBF3 } },
        // DeviceCardDesktop, DeviceCardMobile, addTimer …: 1.81–4.41
        { 0xFF0982E6u,
            { 0x0C1D2C, 0x161B20, 0x272C31, 0x2A425D, 0x2E3D49, 0x324933, 0x333333, 0x414141, 0x705324 } },
        // historyEnergyBlock: 2.62–4.30
        { 0xFF1E78C8u, { 0x32373B, 0xF4F8FC } },
        // DeviceCardMobile, action_edit_name, battCellGrid …: 2.43–4.04
        { 0xFF2196F3u,
            { 0x2F4759, 0x313F4B, 0x32383D, 0x333333, 0x393939, 0xD3EAFD, 0xDEE4E4, 0xDEEFFD, 0xE2F0FC,
                0xE3F2FD, 0xF4FAFE, 0xF5F5F5, 0xF8FAFD, 0xFFFFFF } },
        // DeviceCardMobile: 2.14
        { 0xFF2C6F2Fu, { 0x329EF4 } },
        // AccountForm::PasswordForm, DeviceCardDesktop, DeviceCardMobile …: 2.30–2.86
        { 0xFF329EF4u,
            { 0xE4F1FC, 0xE6F3FE, 0xEBF5FE, 0xEFF8EF, 0xF6F6F6, 0xF8FAFD, 0xFDFEFE, 0xFFE3B3, 0xFFFFFF } },
        // AccountForm::PasswordForm, DeviceCardDesktop, DeviceCardMobile …: 2.54, but not on countrySelector
        { 0xFF329EF4u, { 0xF1F1F1 }, QStringLiteral("countrySelector") },
        // historyDailyChart: 3.73
        { 0xFF3E3E3Eu, { 0x329EF4 } },
        // homeStats: 2.22
        { 0xFF42A5F5u, { 0xDDEDFC } },
        // emailConfirm, emailEditContacts, emailSelector …: 2.57–2.68
        { 0xFF49A1FFu, { 0xF8FAFD, 0xFFFFFF } },
        // DeviceCardMobile, action_add_to_home, current+0.1 …: 2.15–4.24
        { 0xFF4CAF50u,
            { 0x343934, 0x384C39, 0x393939, 0x454545, 0xDBEFDC, 0xE2E2E2, 0xE4F3E5, 0xE7F2EC, 0xF1F1F1,
                0xF5F5F5, 0xF6FBF6, 0xF8FAFD, 0xFFFFFF } },
        // homeStats: 2.02
        { 0xFF66BB6Au, { 0xE2F1E7 } },
        // DeviceCardMobile, limitPhaseChip, limitField: 1.72–4.41
        { 0xFF757575u, { 0x040A13, 0x0C1D2C, 0x515151, 0xBDBDBD, 0xE3E3E3, 0xF8FAFD } },
        // OtherPanelDesktopPage, deviceBox, infoLine …: 3.20–3.95
        { 0xFF808080u, { 0x333333, 0xE4F1FC, 0xF8FAFD, 0xFFFFFF } },
        // action_edit_address: 3.00
        { 0xFF9C27B0u, { 0x130D23 } },
        // DeviceCardMobile, LimitBadge, deviceId …: 2.03–3.93
        { 0xFF9E9E9Eu, { 0x3F3F3F, 0x515151, 0x616161, 0xE0E0E0, 0xE3E3E3, 0xECECEC, 0xF8FAFD, 0xFFFFFF } },
        // historyBattStatistics, historyDailyChart, historyPhaseLabelCell …: 3.56–4.42
        { 0xFFADADADu, { 0x075292, 0x2A4A2D, 0x2F4759, 0x454545, 0x47462E, 0x484848, 0x5C4F2A } },
        // historyEnergyBlock: 2.73–4.16
        { 0xFFC85050u, { 0x3B3434, 0xFCF6F6 } },
        // historyEnergyBlock: 2.56–4.37
        { 0xFFC89632u, { 0x3B3833, 0xFCFAF5 } },
        // DeviceCardMobile: 3.45
        { 0xFFE6F4E7u, { 0x0982E6 } },
        // limitArrow: 3.49–3.62
        { 0xFFEF5350u, { 0x333333, 0xFFFFFF } },
        // DeviceCardMobile, action_delete_device, deleteConfirm …: 3.11–3.68
        { 0xFFF44336u, { 0x333333, 0x3D3433, 0xF8E8E9, 0xF8FAFD, 0xFEF5F5, 0xFFFFFF } },
        // exceededChip: 2.41
        { 0xFFF57C00u, { 0xF9F1E4 } },
        // all_max, all_min, clear_history …: 2.63
        { 0xFFF5F5F5u, { 0x329EF4 } },
        // historyChannelBlock, historyMiniCard: 2.45–4.26
        { 0xFFFF6E40u, { 0x3D3634, 0x4C3A35, 0xFFEDE7, 0xFFF8F5 } },
        // action_share_this_device, battCellGrid, card1_power …: 1.68–2.16
        { 0xFFFF9800u, { 0xDEE4E4, 0xF9F0E3, 0xF9F0E4, 0xFFF2DF, 0xFFFAF2, 0xFFFFFF } },
        // DeviceCardMobile: 1.95
        { 0xFFFFA000u, { 0xF8FAFD } },
        // colourValue, upperLimit: 2.91
        { 0xFFFFEB3Bu, { 0x308BE1 } },
        // SingleVoltageOutageSettingsPage, bindButton, cancel …: 1.79–4.19
        { 0xFFFFFFFFu,
            { 0x00D4AA, 0x0982E6, 0x2196F3, 0x238CE0, 0x2987E0, 0x37A0F4, 0x4295E4, 0x49A1FF, 0x4CAF50,
                0x8CC8F8, 0xE14136, 0xEB9505, 0xF44336, 0xF5554A, 0xFF9800, 0xFFA919 } },
        // SingleVoltageOutageSettingsPage, bindButton, cancel …: 2.38, but not on wechatButton
        { 0xFFFFFFFFu, { 0x07C160 }, QStringLiteral("wechatButton") },
        // SingleVoltageOutageSettingsPage, bindButton, cancel …: 2.86, but not on loginButton
        { 0xFFFFFFFFu, { 0x329EF4 }, QStringLiteral("loginButton") },
    };
    QList<testsupport::LookCheck::KeptPair> out;
    for (const auto& f : found)
        for (const quint32 back : f.on)
            out.append({ QColor::fromRgba(f.drawn), QColor::fromRgb(back),
                f.except.isEmpty() ? QStringList() : QStringList { f.except } });
    return out;
}

}
