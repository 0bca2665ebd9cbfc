#pragma once

#include "controllers/panel/template/panel_settings_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QScrollArea;
class QWidget;
class PageAppBar;

// The look both page sets give a live panel's other-settings page: the bar in
// the header colours with the centred title and a back arrow of 25, then a
// list 16 in from every side whose rows read at 16 in the text colour, end
// in a forward arrow of 16 or a compact switch, and are parted by a rule
// 1 high in the text colour at 10 %.
struct SettingsListHooks {
    // A tap on an arrow row, or on a row beside its switch.
    std::function<void(const QString& key)> activate;
    // A switch moved by hand to `on`.
    std::function<void(const QString& key, bool on)> toggle;
};

PageAppBar* makeSettingsBar(const QString& title, QWidget* page, std::function<void()> onBack);
// That bar's look on a bar a page already made: the header colours, the
// centred title and a back arrow `backArrow` high (a phone page passes its
// scaled 25).
void useSettingsBarLook(PageAppBar* bar, int backArrow = 25);

// The rows in order inside a scroll area owned by `page`; each row's control
// (the arrow or the switch) goes into `controls` under its key.
QScrollArea* makeSettingsList(const QList<PanelSettingsRow>& rows, QWidget* page, SettingsListHooks hooks,
    QHash<QString, QAbstractButton*>& controls);
