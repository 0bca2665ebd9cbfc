#pragma once

#include "support/ui_look_check.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace page_look_test
{

// The pairs of the plan's pages that read under the contrast and stay as they
// are: each a foreground as it is drawn (ARGB) on the opaque backgrounds it
// stands on, where the page that draws it fixes both colours (the theme's own
// slots, or a colour the page names with the theme slot or the tint under
// it), with the page and its figures. A pair is kept only on the widgets
// named after it (a part of their path of object names): the same colours
// anywhere else must read. The theme's own pairs are kept wherever they are
// drawn, as every page takes them by name; a pair that stays elsewhere but
// must read on one widget names that widget as its exception. A disabled
// control is not measured at all.
inline QList<testsupport::LookCheck::KeptPair> foundContrastPairs()
{
    const struct {
        quint32 drawn;
        QList<quint32> on;
        QString except = {};
        QStringList only = {};
    } found[] = {
        // The phone panels' first row as their pages fix it, on the theme's
        // gradient from its first colour: white texts and white at 70 % (the
        // id, address and share line, the notes, the tabs not chosen), the
        // cards' white faces at 20 % holding white texts (at 70, 80 and 90 %),
        // the yellow of a broken limit, the badges on white at 40 %, the
        // placeholders in the page's background colour, the light blue of the
        // chosen tab, the group chip's white at 10 %, the offline grey on the
        // status band (1.28–4.26).
        { 0xFFFFFFFFu, { 0x1E80DF, 0x2987E0, 0x368EE2, 0x42A5F5, 0x868C92, 0x86BBEE }, {},
            { "mobileFirstRow" } },
        // The account pages' country code in the accent colour on the field's
        // fill (2.54), and the dark theme's sign-in and submit labels at 16 in
        // the card colour on the accent (3.22), as the forms fix them.
        { 0xFF329EF4u, { 0xF1F1F1 }, {}, { "countrySelector" } },
        { 0xFF333333u, { 0x0982E6 }, {},
            { "loginButton", "registerSubmit", "retrieveSubmit", "changeButton" } },
        { 0xFF040A13u, { 0x353F49 }, {}, { "mobileFirstRow" } },
        // The current-transformer pages' buttons: the header's text colour on
        // the accent (1.78 in the dark theme), on both page sets.
        { 0xFF9DB1C4u, { 0x0982E6 }, {}, { "currentTransformerPage", "currentTransformerMobilePage" } },
        // The phone share dialog's device id in the name's colour at half
        // strength (2.55 and 2.68).
        { 0x80ADADADu, { 0x333333 }, {}, { "shareDeviceId" } },
        { 0x803E3E3Eu, { 0xFFFFFF }, {}, { "shareDeviceId" } },
        // The screen-flash page's yellow status straight on the patch it
        // flashes, which the module's light sensor reads (1.22 on white).
        { 0xFFFFEB3Bu, { 0xFFFFFF, 0x000000 }, {}, { "lightSenseArea" } },
        { 0xB3FFFFFFu, { 0x0472DB }, {}, { "mobileFirstRow" } },
        { 0xB2FFFFFFu, { 0x0472DB, 0x368EE2 }, {}, { "mobileFirstRow" } },
        { 0xCCFFFFFFu, { 0x368EE2 }, {}, { "mobileFirstRow" } },
        { 0xE5FFFFFFu, { 0x368EE2 }, {}, { "mobileFirstRow" } },
        { 0xFFFFEB3Bu, { 0x368EE2 }, {}, { "mobileFirstRow" } },
        { 0xFFF8FAFDu, { 0x368EE2 }, {}, { "mobileFirstRow" } },
        { 0xFF9E9E9Eu, { 0x353F49, 0x368EE2 }, {}, { "statusItem0", "connectionBadge" } },
        // The histories' daily chart on the phone, over the page gradient: the
        // counts in white, the days in white at 50 % (2.14–4.26)
        { 0xFFFFFFFFu, { 0x0D7BE0 }, {}, { "historyDailyChart" } },
        { 0x80FFFFFFu, { 0x0D7BE0 }, {}, { "historyDailyChart" } },
        // The desktop histories' figure cards: their labels in the text colour
        // at 70 % on the card tinted with its quantity's colour (3.43–4.34)
        { 0xB33E3E3Eu, { 0xF2FBF3, 0xF4FAFE, 0xFEF5F5 }, {}, { "historyLargeCardLabel" } },
        { 0xB3ADADADu, { 0x313931, 0x32383D, 0x3D3433 }, {}, { "historyLargeCardLabel" } },
        // The phone record pages' delete alert: its title, the device id, in
        // the text colour on the alert's white (2.24 in the dark theme)
        { 0xFFADADADu, { 0xFFFFFF }, {}, { "deleteTitle" } },
        // The phone panels' "Show/Hide Button Panel" strips in the accent at 50 %
        // on the page's scaffold background (1.64 light, 2.06 dark)
        { 0x80329EF4u, { 0xF8FAFD }, {}, { "hideButtonPanel", "showButtonPanel" } },
        { 0x800982E6u, { 0x040A13 }, {}, { "hideButtonPanel", "showButtonPanel" } },
        // The phone panels' and histories' chart-or-list switch, dark theme: the
        // segment not chosen in its grey 0xDD414040 on the input background (1.65)
        { 0xDD414040u, { 0x121212 }, {}, { "list", "waveform_chart", "historyControls" } },
        // The phone histories' statistics card, dark theme: the times in the text
        // colour at 70 % on the card (3.61), and the rows' names in the text colour
        // on their chips (the row's colour at 25 % over the card) (3.16–4.50)
        { 0xB3ADADADu, { 0x333333 }, {}, { "historyMobileStatisticsTable" } },
        { 0xFFADADADu, { 0x28502B, 0x2E4458, 0x2E4C63, 0x583A3A, 0x584C33, 0x633734, 0x665728 }, {},
            { "historyMobileRowLabel" } },
        // The system notices: the time in black at 38 % on the page, "View
        // Details" in black at 45 % on the card, in both themes (1.02–3.36)
        { 0x61000000u, { 0x040A13, 0xF8FAFD }, {}, { "systemNoticeDate" } },
        { 0x73000000u, { 0x333333, 0xFFFFFF }, {}, { "systemNoticeDetails" } },
        // The desktop DC, two-channel DC and three-phase cards' limit arrows in
        // their fixed blue on the card (3.12 light, 4.04 dark), as the cards fix them.
        { 0xFF2196F3u, { 0xFFFFFF, 0x333333 }, {},
            { "d7MeasurementCards", "dcMeasurementCards", "threePhaseCards" } },
        // The three-phase phone cards' phase letters in white on their phase's
        // colour at 90 % over the gradient, as the cards fix them (2.23–4.15).
        { 0xFFFFFFFFu, { 0xE14A47, 0xEB9E16, 0x2395F1, 0xE14338, 0xEB9607, 0x238DE2 }, {},
            { "mobileFirstRow" } },
        // The phone record pages' stored period in white at 70 % on the header (3.10).
        { 0xB3FFFFFFu, { 0x0472DB }, {}, { "recordPeriod" } },
        // The phone record pages' panel, light theme: the fold toggle and the two
        // times in the accent, the note in its orange, on the panel's tint (the
        // header background at 10 % over the page) (2.49, 1.88)
        { 0xFF329EF4u, { 0xE4F1FC }, {}, { "recordPanelToggle", "recordStartTime", "recordEndTime" } },
        { 0xFFFF9800u, { 0xE4F1FC }, {}, { "recordNote" } },
        // The phone limit pages' summary card keeps its texts near-black and
        // grey in both themes, as the pages fix them: near-black on the dark
        // card (1.59), grey on the light card (2.68).
        { 0xDE000000u, { 0x333333 }, {}, { "limitSummaryCard" } },
        { 0xFF9E9E9Eu, { 0xFFFFFF }, {}, { "limitSummaryCard" } },
        // The phone three-phase limit rows keep their unit near-black in both
        // themes, as the pages fix it: on the dark panel (1.59).
        { 0xDE000000u, { 0x333333 }, {}, { "limitRowUnit" } },
        // The limit pages' selectors and empty limit fields show their hint in
        // the pages' grey on the fields' fill (2.37), and the WeChat block its
        // "not bound" in the darker grey the pages fix, on the dark card (2.74).
        { 0xFF9E9E9Eu, { 0xF1F1F1 }, {}, { "limitSelect", "limitField" } },
        { 0xFF757575u, { 0x333333 }, {}, { "limitWechatBinding" } },
        // The A9 phone's temperature cards write each phase's letter bold in
        // the phase's own red, amber or blue on the cards' header, as the page
        // fixes them (1.07–3.43).
        { 0xFFF44336u, { 0x368EE2, 0x353F49 }, {}, { "lineBadge" } },
        { 0xFFFFA000u, { 0x368EE2, 0x353F49 }, {}, { "lineBadge" } },
        { 0xFF2196F3u, { 0x368EE2, 0x353F49 }, {}, { "lineBadge" } },
        // The e-mail dialogs' selector keeps its hint in the grey the dialog
        // fixes until an address is chosen, on the page (2.56).
        { 0xFF9E9E9Eu, { 0xF8FAFD }, {}, { "emailSelector" } },
        // The two-channel temperature history's compact statistics cards, as the
        // page fixes them on their channel's tint at 5 %: the label in the text
        // colour at 70 %, the figure in the channel's deep orange or cyan, the
        // time in the text colour at 50 % (2.20–4.35).
        { 0xB33E3E3Eu, { 0xFFF8F5, 0xF2FCFD }, {}, { "historyCompactCard" } },
        { 0xB3ADADADu, { 0x3D3634, 0x303A3B }, {}, { "historyCompactCard" } },
        { 0x803E3E3Eu, { 0xFFF8F5, 0xF2FCFD }, {}, { "historyCompactCard" } },
        { 0x80ADADADu, { 0x3D3634, 0x303A3B }, {}, { "historyCompactCard" } },
        { 0xFFFF6E40u, { 0xFFF8F5, 0x3D3634 }, {}, { "historyCompactCard" } },
        { 0xFF00BCD4u, { 0xF2FCFD, 0x303A3B }, {}, { "historyCompactCard" } },
        // The theme's own pairs, kept wherever a page draws them: every page takes
        // these colours by their names (the accent for links, fields' values,
        // tabs and text buttons; white on the buttons' fill; the header's
        // foreground on the header's blue), and the theme fixes them as they are.
        // Dark theme: the accent on the toolkit's card colour (the home cards' labels): 4.36
        { 0xFF0982E6u, { 0x0C1D2C } },
        // Dark theme: the accent on the header background (the picker's "Done"): 4.41
        { 0xFF0982E6u, { 0x161B20 } },
        // Dark theme: the accent on the card background: 3.22
        { 0xFF0982E6u, { 0x333333 } },
        // Light theme: the accent on the input background (the password's eye, the record range's
        // times): 2.54, but not on countrySelector
        { 0xFF329EF4u, { 0xF1F1F1 }, QStringLiteral("countrySelector") },
        // Light theme: the accent on the page background (the title bar's brand, links, text buttons): 2.74
        { 0xFF329EF4u, { 0xF8FAFD } },
        // Light theme: the accent on the card background (fields' values, tabs, text buttons): 2.86
        { 0xFF329EF4u, { 0xFFFFFF } },
        // Light theme: the header foreground on the header background (the panels' and histories' tool
        // bars): 2.63
        { 0xFFF5F5F5u, { 0x329EF4 } },
        // Dark theme: white on the accent, where a page fills a button or a chosen segment with it: 3.93
        { 0xFFFFFFFFu, { 0x0982E6 } },
        // Light theme: white on the buttons' fill, the accent: 2.86
        { 0xFFFFFFFFu, { 0x329EF4 } },
        // The date-and-time picker, light theme: "Cancel" in black at 54 % on the picker's
        // own header grey (4.48)
        { 0x89000000u, { 0xF5F5F5 }, {}, { "pickerCancel" } },
        // Desktop home card, dark theme: the header's lines and the age chip in black at
        // 87 % on the Wi-Fi header's blue 800 and on the group chip (the input
        // background at 20 % over it) (2.62–3.40)
        { 0xDE000000u, { 0x14549D, 0x1565C0 }, {}, { "DeviceCardDesktop" } },
        // Phone home card, dark theme: the header's texts in black at 87 % on the
        // Wi-Fi and 4G header colours (blue 800, green 800) and on the group and time
        // chips (the input background at 20 % and 50 % over them) (1.78–3.75)
        { 0xDD000000u, { 0x133B69, 0x14549D, 0x1565C0, 0x28682C, 0x2E7D32 }, {}, { "DeviceCardMobile" } },
        // Home cards of both sets: the connection's icon and text in the colour the
        // cards fix for it on the header colour they fix: Wi-Fi blue 700 on blue 100
        // and blue 500 on blue 800, 4G green 700 on green 100 and green 500 on green
        // 800, offline grey 600 on grey 300 (1.84–3.49)
        { 0xFF1976D2u, { 0xBBDEFB }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        { 0xFF2196F3u, { 0x1565C0 }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        { 0xFF388E3Cu, { 0xC8E6C9 }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        { 0xFF4CAF50u, { 0x2E7D32 }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        { 0xFF757575u, { 0xE0E0E0 }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        // The limit pages' daily count, dark theme: its "remaining" slice in the
        // header background on the card, as the pages fix the slices' colours (1.66)
        { 0xFF161B20u, { 0x333333 }, {}, { "limitDailyChart" } },
        // The histories' query card on the phone: the help mark in the accent and its
        // words in the text colour, both at 80 % on the card (2.32–4.22)
        { 0xCC329EF4u, { 0xFFFFFF }, {}, { "historyIntervalHelpMark" } },
        { 0xCC0982E6u, { 0x333333 }, {}, { "historyIntervalHelpMark" } },
        { 0xCCADADADu, { 0x333333 }, {}, { "historyIntervalHelpText" } },
        // Dark theme: the readings' and the histories' rows in the text colour on
        // their stronger stripe (the text colour at 20 % over the card) (3.89)
        { 0xFFADADADu, { 0x4B4B4B }, {}, { "historyTable", "mobileList" } },
        // Account forms: the fields' hints in the accent at 50 % on the input
        // background (1.59 light, 2.04 dark)
        { 0x80329EF4u, { 0xF1F1F1 }, {},
            { "AccountForm::PasswordField", "bindCodeField", "bindPhoneField", "codeField", "passwordField",
                "phoneField" } },
        { 0x800982E6u, { 0x121212 }, {},
            { "AccountForm::PasswordField", "bindCodeField", "bindPhoneField", "codeField", "passwordField",
                "phoneField" } },
        // Sign-in and cancellation, light theme: the buttons' labels in white (the
        // card colour) on the fills the pages fix: the WeChat green, the
        // cancellation's orange (2.16–2.38)
        { 0xFFFFFFFFu, { 0x07C160 }, {}, { "wechatButton" } },
        { 0xFFFFFFFFu, { 0xFF9800 }, {}, { "cancelButton" } },
        // Phone home card, battery-pack and three-phase panels: the alarm
        // bubbles' white text on their amber, as the card and the panels fix
        // it (2.04)
        { 0xFFFFFFFFu, { 0xFFA000 }, {}, { "valueBubble", "chipBubble", "battHintBubble", "exceedBubble" } },
        // The signal source's phone tool buttons (the G4 page and the H5's tab):
        // white labels on white at 25 % over the gradient, as the buttons fix
        // them (3.15)
        { 0xFFFFFFFFu, { 0x4395E4 }, {},
            { "all_min", "all_max", "query_params", "set_step", "save_params", "other_settings" } },
        // Phone battery-pack panel: a cell in alarm in orange 0xFFF57C00 on the
        // light card (2.70), and a cell past the count in the text colour at 20 %
        // on the card colour at 20 % over the gradient (1.24 light, 1.45 dark)
        { 0xFFF57C00u, { 0xFFFFFF }, {}, { "battMobileCellGrid" } },
        // The desktop daily strip's counts in the text colour on their
        // accent columns over the strip's tint of the card (2.76, dark).
        { 0xFFADADADu, { 0x1964A2 }, {}, { "historyDailyCanvas" } },
        // The battery pack's desktop statistics: each figure in its row's
        // colour on the card's tint of it, as the page fixes both (1.55–3.46).
        { 0xFF2196F3u, { 0xE4F2FE, 0x313F4A }, {}, { "historyBattStatistics" } },
        { 0xFFF44336u, { 0xFEE8E7, 0x4A3533 }, {}, { "historyBattStatistics" } },
        { 0xFFFF9800u, { 0xFFF2E0 }, {}, { "historyBattStatistics" } },
        { 0xFFDBCD06u, { 0xFBF9E1 }, {}, { "historyBattStatistics" } },
        { 0x333E3E3Eu, { 0x368EE2 }, {}, { "battMobileCellGrid" } },
        { 0x33ADADADu, { 0x0D1620 }, {}, { "battMobileCellGrid" } },
        // Two-channel temperature history: temperature 2 in its cyan on its statistics
        // block and card, tinted by the same cyan (2.06–2.20)
        { 0xFF00BCD4u, { 0xDFF7FA, 0xF2FCFD }, {}, { "historyChannelBlock", "historyMiniCard" } },
        // Energy histories: the forward energy's green on its block and card, tinted
        // by the same green (3.04–3.72)
        { 0xFF06A713u, { 0x313931, 0xF2FBF3 }, {}, { "historyEnergyBlock", "historyLargeCard" } },
        // Dark theme: the captcha's clicked count in the accent at 70 % on the page
        // background, and the colour-screen multimeter's hide-buttons bar in the accent
        // at reduced strength (3.00)
        { 0xB30982E6u, { 0x040A13 }, {}, { "clickCaptchaDialog", "hideButtonPanel" } },
        // Dark theme: the captcha's instruction in the accent at 80 % on the page background (3.59)
        { 0xCC0982E6u, { 0x040A13 }, {}, { "clickCaptchaDialog" } },
        // Dark theme: the accent on the chosen conversion option and range chip (its own
        // tint over the card), and the home's to-top button in the accent over a card (2.50–2.84)
        { 0xFF0982E6u, { 0x2E3D49, 0x324933 }, {},
            { "optionCheck", "optionMark", "rangeChip", "scrollToTop" } },
        // Two-channel DC energy history: channel 2 forward in its blue on its tinted block (2.62–4.30)
        { 0xFF1E78C8u, { 0x32373B, 0xF4F8FC }, {}, { "historyEnergyBlock" } },
        // The energy columns of both sets: their hours and days in the theme's text
        // colour at 70 % on the phone chart's tint and on the desktop card (3.48–3.56
        // dark, 4.33–4.42 light)
        { 0xB3ADADADu, { 0x31373C, 0x333333 }, {}, { "historyEnergyChart" } },
        { 0xB33E3E3Eu, { 0xF5FAFE, 0xFFFFFF }, {}, { "historyEnergyChart" } },
        // Their figures in the theme's text colour on the columns themselves,
        // the series' colours at 80 % over the chart (1.01–4.26)
        { 0xFF3E3E3Eu,
            { 0x06A713, 0x36B842, 0x38B942, 0x4992D3, 0x4B93D3, 0x4BAAF5, 0xD17273, 0xD37373, 0xF4685E }, {},
            { "historyEnergyChart" } },
        { 0xFFADADADu,
            { 0x06A713, 0x0F9019, 0x0F911B, 0x226AA9, 0x226AAA, 0x226BAC, 0x2483CE, 0xA98232, 0xAA4A49,
                0xAA4A4A, 0xAA4B4C, 0xAA8231, 0xAA8232, 0xAA8334, 0xCD4137, 0xD6A512 },
            {}, { "historyEnergyChart" } },
        // Blue 500: the live panels' units and channel badges on their cards and tints,
        // the battery cells' numbers, the histories' values and channel names, the
        // phone card's phase C, the picker's "Done" in the light theme, the signal
        // source's ±0.1 steps and the action sheet's rename icon (2.43–4.04)
        { 0xFF2196F3u,
            { 0x2F4759, 0x313F4B, 0x32383D, 0x333333, 0x393939, 0xD3EAFD, 0xDEE4E4, 0xDEEFFD, 0xE2F0FC,
                0xE3F2FD, 0xF4FAFE, 0xF5F5F5, 0xF8FAFD, 0xFFFFFF },
            {},
            { "DeviceCardMobile", "action_edit_name", "battCellGrid", "battMobileCellGrid", "card1_current",
                "card1_voltage", "card2_current", "card2_power", "card2_voltage", "card_converted_value",
                "card_current", "card_current_a", "card_current_ma", "card_humidity", "card_measured_value",
                "card_power", "card_temperature", "card_temperature1", "card_temperature2",
                "card_temperature_1", "card_temperature_2", "card_total_voltage", "card_voltage",
                "d7ChannelBadge", "historyChannelBlock", "historyLargeCard", "historyMiniCard",
                "historyTable", "itemBadge0", "lowerLimit", "panelCard", "phaseA_current", "phaseA_voltage",
                "phaseB_current", "phaseB_voltage", "phaseC_current", "phaseC_voltage", "pickerDone",
                "relayJog", "systemNoticeMessage", "terminalCard", "upperLimit", "voltage+0.1",
                "voltage-0.1" } },
        // Light theme: the captcha's clicked count in the accent at 70 % on the page
        // background, and the colour-screen multimeter's hide-buttons bar in the accent
        // at reduced strength (2.02)
        { 0xB3329EF4u, { 0xF8FAFD }, {}, { "clickCaptchaDialog", "hideButtonPanel" } },
        // Light theme: the captcha's instruction in the accent at 80 % on the page background (2.24)
        { 0xCC329EF4u, { 0xF8FAFD }, {}, { "clickCaptchaDialog" } },
        // Light theme: the accent on the chosen conversion option and range chip, on the
        // action sheet's panel icon square and under the home's floating buttons (2.49–2.83)
        { 0xFF329EF4u, { 0xE4F1FC, 0xE6F3FE, 0xEFF8EF, 0xFDFEFE }, {},
            { "action_enter_panel", "optionCheck", "optionMark", "rangeChip", "scrollToBottom",
                "scrollToTop" } },
        // Account forms, dark theme: the get-code button's label in the card colour on
        // the accent (3.22)
        { 0xFF333333u, { 0x0982E6 }, {}, { "getCodeButton" } },
        // Multimeter PWM tab, light theme: the large faded word "PWM" filling the tab's
        // free width, a decoration (1.23)
        { 0x1F3E3E3Eu, { 0xF8FAFD }, {}, { "pwmWord" } },
        // Phone device action sheet, light theme: the entries' chevrons in the text
        // colour at 25 % (1.56)
        { 0x403E3E3Eu, { 0xF8FAFD }, {},
            { "action_add_to_home", "action_delete_device", "action_edit_address", "action_edit_name",
                "action_enter_panel", "action_share_this_device" } },
        // Battery-pack panel, light theme: the cell grid's faint texts in the text
        // colour at 30 % (1.73)
        { 0x4D3E3E3Eu, { 0xFFFFFF }, {}, { "battCellGrid" } },
        // Phone device action sheet, light theme: the entries' subtitles in the text
        // colour at 40 % (2.10)
        { 0x663E3E3Eu, { 0xF8FAFD }, {}, { "action_add_to_home", "action_enter_panel" } },
        // Light theme, the text colour at 50 %: the fields' hints (home search, limits,
        // contacts, intervals, send box), the panel cards' limit lines, the histories'
        // card dates, the delete dialog's cross and the action sheet's status (2.57–2.68)
        { 0x803E3E3Eu,
            { 0xDFF7FA, 0xE3F2FD, 0xF1F1F1, 0xF4F5F7, 0xF4FAFE, 0xF6FBF6, 0xF8FAFD, 0xFEF5F5, 0xFFEDE7,
                0xFFF2DF, 0xFFFFFF },
            {},
            { "QLineEdit", "card1_current", "card1_power", "card1_voltage", "card2_current", "card2_power",
                "card2_voltage", "card_converted_value", "card_current", "card_current_a", "card_current_ma",
                "card_humidity", "card_measured_value", "card_power", "card_temperature", "card_temperature1",
                "card_temperature2", "card_temperature_1", "card_temperature_2", "card_total_voltage",
                "card_voltage", "contactField", "conversionField", "deleteClose", "field", "groupName",
                "historyEmpty", "historyLargeCard", "historyMiniCard", "intervalField", "limitField",
                "noticeSearch", "phaseA_current", "phaseA_voltage", "phaseB_current", "phaseB_voltage",
                "phaseC_current", "phaseC_voltage", "quickRangeClose", "remarksField", "searchDevice",
                "searchField", "sendField", "sheetStatus", "tpLimits", "wifiName", "wifiPassword" } },
        // Light theme, the text colour at 60 %: the limit pages' hints and pencils, the
        // phone menu's values and chevrons, the conversion pages' faint lines, the
        // panel cards' labels, the home's statistic labels and the WeChat nickname (3.17–3.41)
        { 0x993E3E3Eu, { 0xDAEDFD, 0xDFF4ED, 0xF8FAFD, 0xFFFFFF }, {},
            { "acCardTitle", "battCardArea", "card1_current", "card1_voltage", "card2_current", "card2_power",
                "card2_voltage", "card_converted_value", "card_current", "card_current_a", "card_current_ma",
                "card_humidity", "card_measured_value", "card_power", "card_temperature", "card_temperature1",
                "card_temperature2", "card_temperature_1", "card_temperature_2", "card_total_voltage",
                "card_voltage", "dimText", "homeStats", "limitPale", "limitPencil", "noticeHeaderId",
                "panelCard", "phaseA_current", "phaseA_voltage", "phaseB_current", "phaseB_voltage",
                "phaseC_current", "phaseC_voltage", "recordDataHeader", "trailing", "wechatNickname" } },
        // Battery-pack history, light theme: the statistics' captions at 65 % on the
        // cells' tints (3.62–3.78)
        { 0xA63E3E3Eu, { 0xE4F2FE, 0xE9F5EA, 0xFBF9E1, 0xFEE8E7, 0xFFF2E0 }, {},
            { "historyBattStatistics" } },
        // Light theme, the text colour at 70 %: the panels' and histories' info lines,
        // the segments not chosen, the statistics' captions, the units of the phone
        // cards and the forms' subtitles (4.14–4.42)
        { 0xB33E3E3Eu,
            { 0xDFF7FA, 0xE3F2FD, 0xF1F1F1, 0xF4FAFE, 0xF6FBF6, 0xF8FAFD, 0xFEF5F5, 0xFFEDE7, 0xFFF2DF,
                0xFFFFFF },
            {},
            { "AccountForm::PasswordForm", "DeviceCardMobile", "acLineKey", "battStatisticsMobile",
                "groupAddress", "historyChannel", "historyMiniCard", "historyPhaseStatistics",
                "historyStorageTerm", "historyStoredPeriod", "historyTopBar", "historyTotal", "jogDuration",
                "lowerLimit", "multimeterGear", "page", "pageSubtitle", "panelCard", "quickRangeBottomLine",
                "recordInfoLine", "recordTopBar", "relayTimerSection", "toggle_converted_value",
                "toggle_current", "toggle_current_a", "toggle_current_ma", "toggle_measured_value",
                "toggle_power", "toggle_temperature", "toggle_total_voltage", "toggle_voltage", "tpLabel",
                "tpNeutralLabel", "upperLimit" } },
        // The phone's file sheet: the folder in the text colour at 60 % and each
        // file's size and time at 50 %, as the panel's file list fixes them
        // (light 2.63–3.35, dark 2.95–3.76)
        { 0x993E3E3Eu, { 0xF8FAFD }, {}, { "fileSheetFolder" } },
        { 0x803E3E3Eu, { 0xF8FAFD }, {}, { "fileDetail" } },
        { 0x99ADADADu, { 0x040A13 }, {}, { "fileSheetFolder" } },
        { 0x80ADADADu, { 0x040A13 }, {}, { "fileDetail" } },
        // The phone's save dialog, light theme: the box's labels in the text colour
        // at 70 % on the box (the text colour at 5 %) (4.16)
        { 0xB33E3E3Eu, { 0xEFF0F3 }, {}, { "directoryKey", "fileNameKey" } },
        // The histories' daily chart, light theme: the column labels in the text colour
        // on the columns (the accent at 60 %) (3.73)
        { 0xFF3E3E3Eu, { 0x329EF4 }, {}, { "historyDailyChart" } },
        // Desktop home statistics: the all-devices icon in blue 400 on its tint (2.22)
        { 0xFF42A5F5u, { 0xDDEDFC }, {}, { "homeStats" } },
        // Limit pages and the e-mail dialogs: their blue 0xFF49A1FF on the card and the
        // page (the help mark, the counts, the edit and confirm controls) (2.57–2.68)
        { 0xFF49A1FFu, { 0xF8FAFD, 0xFFFFFF }, {},
            { "emailConfirm", "emailEditContacts", "emailSelector", "limitHelp", "limitText" } },
        // Green 500: online, received frames, a relay that is on, control allowed, the
        // signal source's current steps, the phone card's on state, the histories'
        // values and the tool badges (2.15–4.24)
        { 0xFF4CAF50u,
            { 0x343934, 0x384C39, 0x393939, 0x454545, 0xDBEFDC, 0xE2E2E2, 0xE4F3E5, 0xE7F2EC, 0xF1F1F1,
                0xF5F5F5, 0xF6FBF6, 0xF8FAFD, 0xFFFFFF },
            {},
            { "DeviceCardMobile", "action_add_to_home", "current+0.1", "current-0.1", "currentValue",
                "frameList", "frameTable", "historyMiniCard", "historyTable", "infoLine", "itemBadge1",
                "panelCard", "recordTable", "relayJog", "relayOn", "shareRow", "terminalCard" } },
        // Phone limit pages: the empty field's hint in its fixed grey 600 on the page
        // background (4.41 light, 4.31 dark)
        { 0xFF757575u, { 0x040A13, 0xF8FAFD }, {}, { "limitField" } },
        // Desktop home card, light theme: a multimeter reading past its limit in the
        // amber the card fixes, 0xFFFFC107, on the card (1.56)
        { 0xFFFFC107u, { 0xF8FAFD }, {}, { "DeviceCardDesktop" } },
        // Desktop home statistics: the online icon in green 400 on its tint (2.02)
        { 0xFF66BB6Au, { 0xE2F1E7 }, {}, { "homeStats" } },
        // Grey 600: an offline phone card's values and chip, a phase switch that is
        // off, the relay timer's hint (1.72–4.41)
        { 0xFF757575u, { 0x0C1D2C, 0x515151, 0xBDBDBD, 0xE3E3E3, 0xF8FAFD }, {},
            { "DeviceCardMobile", "limitPhaseChip", "phaseSwitch", "timerHint" } },
        // Grey: the fallback panel's info, the test-mode strip, the share result's
        // validity and device, the scanner's permission text (3.20–3.95)
        { 0xFF808080u, { 0x333333, 0xE4F1FC, 0xF8FAFD, 0xFFFFFF }, {},
            { "OtherPanelDesktopPage", "deviceBox", "infoLine", "lastMeasurementCard", "measurementTime",
                "noData", "permissionForm", "testModeStrip", "validUntil" } },
        // The fallback panel, dark theme: the record in the near-black its card fixes, on the
        // dark card (1.27)
        { 0xFF212121u, { 0x333333 }, {}, { "measurementJson" } },
        // Phone device action sheet, dark theme: the address icon in purple on its tint (3.00)
        { 0xFF9C27B0u, { 0x130D23 }, {}, { "action_edit_address" } },
        // Grey 500: a share row's refused control line, an offline phone card's header, the limit pages'
        // badges and the arrows of a limit that is off, the device drawer's offline rows, the empty
        // home's, the histories' and the phone charts' no-data texts, a disabled relay task's menu
        // dots, the group dialog's ids and the under-development text (2.03–3.93)
        { 0xFF9E9E9Eu, { 0x3F3F3F, 0x515151, 0x616161, 0xE0E0E0, 0xE3E3E3, 0xECECEC, 0xF8FAFD, 0xFFFFFF }, {},
            { "DeviceCardMobile", "LimitBadge", "deviceId", "emptyCards", "historyNoData", "limitArrow",
                "mobileChartEmpty", "row_D4A1000001", "row_D6A1000001", "shareRow", "taskMenu",
                "underDevelopmentText" } },
        // Multimeter PWM tab, dark theme: the large faded word "PWM", a decoration (1.19)
        { 0x1FADADADu, { 0x040A13 }, {}, { "pwmWord" } },
        // Phone device action sheet, dark theme: the entries' chevrons at 25 % (1.56)
        { 0x40ADADADu, { 0x040A13 }, {},
            { "action_add_to_home", "action_delete_device", "action_edit_address", "action_edit_name",
                "action_enter_panel", "action_share_this_device" } },
        // Battery-pack panel, dark theme: the cell grid's faint texts at 30 % (1.78)
        { 0x4DADADADu, { 0x333333 }, {}, { "battCellGrid" } },
        // Phone device action sheet, dark theme: the entries' subtitles at 40 % (2.27)
        { 0x66ADADADu, { 0x040A13 }, {}, { "action_add_to_home", "action_enter_panel" } },
        // Dark theme, the text colour at 50 %: the fields' hints, the panel cards' limit
        // lines, the histories' card dates, the delete dialog's cross and the action
        // sheet's status (2.28–2.98)
        { 0x80ADADADu,
            { 0x040A13, 0x0B0E12, 0x121212, 0x2C4447, 0x313F4B, 0x32383D, 0x333333, 0x343934, 0x3D3433,
                0x4C3A35, 0x4C402C },
            {},
            { "QLineEdit", "card1_current", "card1_power", "card1_voltage", "card2_current", "card2_power",
                "card2_voltage", "card_converted_value", "card_current", "card_current_a", "card_current_ma",
                "card_humidity", "card_measured_value", "card_power", "card_temperature", "card_temperature1",
                "card_temperature2", "card_temperature_1", "card_temperature_2", "card_total_voltage",
                "card_voltage", "contactField", "conversionField", "deleteClose", "field", "groupName",
                "historyEmpty", "historyLargeCard", "historyMiniCard", "intervalField", "limitField",
                "noticeSearch", "phaseA_current", "phaseA_voltage", "phaseB_current", "phaseB_voltage",
                "phaseC_current", "phaseC_voltage", "quickRangeClose", "remarksField", "searchDevice",
                "searchField", "sendField", "sheetStatus", "tpLimits", "wifiName", "wifiPassword" } },
        // Dark theme, the text colour at 60 %: the limit pages' hints and pencils, the
        // phone menu's values, the conversion pages' faint lines, the panel cards'
        // labels, the home's statistic labels and the WeChat nickname (3.03–3.76)
        { 0x99ADADADu, { 0x040A13, 0x041D1B, 0x161B20, 0x333333 }, {},
            { "acCardTitle", "battCardArea", "card1_current", "card1_voltage", "card2_current", "card2_power",
                "card2_voltage", "card_converted_value", "card_current", "card_current_a", "card_current_ma",
                "card_humidity", "card_measured_value", "card_power", "card_temperature", "card_temperature1",
                "card_temperature2", "card_temperature_1", "card_temperature_2", "card_total_voltage",
                "card_voltage", "dimText", "homeStats", "limitPale", "limitPencil", "noticeHeaderId",
                "panelCard", "phaseA_current", "phaseA_voltage", "phaseB_current", "phaseB_voltage",
                "phaseC_current", "phaseC_voltage", "recordDataHeader", "trailing", "wechatNickname" } },
        // Battery-pack history, dark theme: the statistics' captions at 65 % on the
        // cells' tints (2.73–3.06)
        { 0xA6ADADADu, { 0x313F4A, 0x364237, 0x47462E, 0x4A3533, 0x4C3F2D }, {},
            { "historyBattStatistics" } },
        // Dark theme, the text colour at 70 %: the panels' and histories' info lines,
        // the statistics' captions, the picker's "Cancel" and the phone cards' units (3.06–4.44)
        { 0xB3ADADADu,
            { 0x0C1D2C, 0x161B20, 0x2C4447, 0x313F4B, 0x32383D, 0x333333, 0x343934, 0x3D3433, 0x4C3A35,
                0x4C402C },
            {},
            { "DeviceCardMobile", "acLineKey", "battStatisticsMobile", "groupAddress", "historyMiniCard",
                "historyPhaseStatistics", "historyStorageTerm", "historyStoredPeriod", "historyTopBar",
                "historyTotal", "jogDuration", "lowerLimit", "multimeterGear", "panelCard", "pickerCancel",
                "quickRangeBottomLine", "recordInfoLine", "recordTopBar", "relayTimerSection", "tpLabel",
                "tpNeutralLabel", "upperLimit" } },
        // Signal-source panel, dark theme: the value titles at 80 % (4.22)
        { 0xCCADADADu, { 0x333333 }, {}, { "panelCard" } },
        // Dark theme, the text colour on the daily chart's columns, on the three-phase
        // histories' phase-tinted label cells, the battery statistics and the record
        // table's alternate rows (3.56–4.42)
        { 0xFFADADADu, { 0x075292, 0x2A4A2D, 0x2F4759, 0x454545, 0x47462E, 0x484848, 0x5C4F2A }, {},
            { "historyBattStatistics", "historyDailyChart", "historyPhaseLabelCell", "recordTable" } },
        // Two-channel DC energy history: channel 1 reverse in its red on its tinted block (2.73–4.16)
        { 0xFFC85050u, { 0x3B3434, 0xFCF6F6 }, {}, { "historyEnergyBlock" } },
        // Two-channel DC energy history: channel 2 reverse in its ochre on its tinted block (2.56–4.37)
        { 0xFFC89632u, { 0x3B3833, 0xFCFAF5 }, {}, { "historyEnergyBlock" } },
        // Limit pages: the arrows of a limit that is on in red 400 (3.49–3.62)
        { 0xFFEF5350u, { 0x333333, 0xFFFFFF }, {}, { "limitArrow" } },
        // Red 500: destructive entries and buttons, the delete dialog's icon, countdown
        // and confirm, the relay tasks' delete cross, the histories' maxima and the
        // phone card's phase A (3.11–3.68)
        { 0xFFF44336u, { 0x333333, 0x3D3433, 0xEDEFF2, 0xF8E8E9, 0xF8FAFD, 0xFEF5F5, 0xFFFFFF }, {},
            { "DeviceCardMobile", "action_delete_device", "clearHistory", "deleteConfirm", "deleteCountdown",
                "deleteTimer", "historyDeleteDialog", "historyLargeCard", "historyMiniCard", "noticeToolbar",
                "option" } },
        // Home cards: the "exceeded" chip's orange 700 on amber at 10 % (2.41)
        { 0xFFF57C00u, { 0xF9F1E4 }, {}, { "exceededBadge", "exceededChip" } },
        // Two-channel temperature history: temperature 1 in deep orange on its block
        // and card, tinted by the same colour (2.45–4.26)
        { 0xFFFF6E40u, { 0x3D3634, 0x4C3A35, 0xFFEDE7, 0xFFF8F5 }, {},
            { "historyChannelBlock", "historyMiniCard" } },
        // Orange 500, the desktop alarm colour: exceeded quantities on the desktop
        // panels and the battery cells, the e-mail and record notes, the shared tag and share
        // icon of the action sheet, the histories' second channel (1.68–2.16)
        { 0xFFFF9800u, { 0xDEE4E4, 0xF9F0E3, 0xF9F0E4, 0xFFF2DF, 0xFFFAF2, 0xFFFFFF }, {},
            { "MeasurementPanelDesktopPage", "action_share_this_device", "battCellGrid", "card1_power",
                "card_current", "historyChannelBlock", "historyEmailDialog", "historyMiniCard",
                "phaseA_current", "recordPanelBody", "sharedTag", "tpArrow", "tpValue" } },
        // Home cards: an exceeded value in amber 700 on the card (1.95)
        { 0xFFFFA000u, { 0xF8FAFD }, {}, { "DeviceCardDesktop", "DeviceCardMobile" } },
        // Colour-screen multimeter: an exceeded value and limit in yellow on the page
        // gradient (2.91)
        { 0xFFFFEB3Bu, { 0x308BE1 }, {}, { "colourValue", "lowerLimit", "upperLimit" } },
        // Colour-screen multimeter: the device id in white at 70 % on the page gradient (3.08)
        { 0xB2FFFFFFu, { 0x0472DB }, {}, { "colourDeviceId" } },
        // Colour-screen multimeter: the gear, the limits and the tab's second line in
        // white at 80 % on the page gradient (2.84–3.59)
        { 0xCCFFFFFFu, { 0x0472DB, 0x308BE1 }, {},
            { "colourGear", "lowerLimit", "secondLine", "upperLimit" } },
        // Colour-screen multimeter: the network link in white at 90 % on the page gradient (4.14)
        { 0xE6FFFFFFu, { 0x0472DB }, {}, { "netInfoLink" } },
        // White on the fills pages fix: the gear dialog's chosen gear, the WeChat
        // green, the picker's chosen row, the three-phase badges (phase colours at
        // 90 %), the colour-screen multimeter's gradient and group chip, the blue
        // 0xFF49A1FF buttons and the histories' full-screen toggle, the green toasts
        // and steps, the captcha's markers and the red buttons (1.79–4.19)
        { 0xFFFFFFFFu,
            { 0x00D4AA, 0x07C160, 0x2196F3, 0x238CE0, 0x2987E0, 0x37A0F4, 0x4295E4, 0x49A1FF, 0x4CAF50,
                0x8CC8F8, 0xE14136, 0xEB9505, 0xF44336, 0xF5554A, 0xFFA919 },
            {},
            { "bindButton", "clickCaptchaDialog", "colourStatus", "confirm", "contactAdd", "current+1",
                "current-1", "currentTitle", "duty1Title", "duty2Title", "frequencyTitle", "gear_1",
                "groupChip", "historyFullscreenBar", "limitSaveButton", "list@full", "networkInfo",
                "noticeDeleteSelected", "pickerColumn0", "pickerColumn1", "pickerColumn2", "readingTime",
                "relayOff", "samplingIntervalSheet", "sendListRow", "shareButton", "toastText", "tpBadge",
                "voltage+1", "voltage-1", "voltageTitle", "waveform_chart@full" } },
    };
    QList<testsupport::LookCheck::KeptPair> out;
    for (const auto& f : found)
        for (const quint32 back : f.on)
            out.append({ QColor::fromRgba(f.drawn), QColor::fromRgb(back),
                f.except.isEmpty() ? QStringList() : QStringList { f.except }, f.only });
    // The phone battery-pack lines' orange 0xFFF57C00 for a value in alarm,
    // on the light theme's gradient wherever down the first row the line
    // stands (from its first colour 0x078DFA to its last 0x0057BB; 1.6–2.0).
    // The dark gradient reads.
    out.append({ .foreground = QColor::fromRgba(0xFFF57C00u),
        .background = QColor::fromRgb(0x078DFA),
        .only = { "battMobileLine" },
        .backgroundTo = QColor::fromRgb(0x0057BB) });
    return out;
}

}
