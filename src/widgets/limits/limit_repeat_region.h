#pragma once

#include <QList>
#include <QWidget>

class LimitBadge;
class LimitController;
class QComboBox;
class ToggleSwitch;

// Right of the summary card: the minimum repeat time (five fixed choices)
// and the online and offline notices. They edit the controller's fields
// only; the save sends them.
class LimitRepeatRegion : public QWidget
{
    Q_OBJECT
public:
    // The choices, in minutes, in their fixed order.
    static const QList<int>& repeatMinutes();

    LimitRepeatRegion(LimitController& controller, QWidget* parent);
    void refresh();

    QComboBox* repeatSelector() const { return m_repeat; }
    ToggleSwitch* onlineSwitch() const { return m_online; }
    ToggleSwitch* offlineSwitch() const { return m_offline; }
    LimitBadge* onlineBadge() const { return m_onlineBadge; }
    LimitBadge* offlineBadge() const { return m_offlineBadge; }

private:
    QWidget* buildNoticeRow(bool online, QWidget* parent);

    LimitController& m_controller;
    QComboBox* m_repeat = nullptr;
    ToggleSwitch* m_online = nullptr;
    ToggleSwitch* m_offline = nullptr;
    LimitBadge* m_onlineBadge = nullptr;
    LimitBadge* m_offlineBadge = nullptr;
};
