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
    // Desktop: each notice's switch at the end of its label's line. Phone:
    // a smaller switch centred under its label. PhoneSplit: the phone's
    // notices as two cards side by side, the repeat card left out of the
    // region for the page to place (repeatCard()).
    enum class Layout { Desktop, Phone, PhoneSplit };

    // The choices, in minutes, in their fixed order.
    static const QList<int>& repeatMinutes();

    LimitRepeatRegion(LimitController& controller, QWidget* parent);
    LimitRepeatRegion(LimitController& controller, Layout layout, QWidget* parent);
    void refresh();

    // The card of the repeat time: in the region, or with PhoneSplit a
    // card of its own, without a parent until the page places it.
    QWidget* repeatCard() const { return m_repeatCard; }
    QComboBox* repeatSelector() const { return m_repeat; }
    ToggleSwitch* onlineSwitch() const { return m_online; }
    ToggleSwitch* offlineSwitch() const { return m_offline; }
    LimitBadge* onlineBadge() const { return m_onlineBadge; }
    LimitBadge* offlineBadge() const { return m_offlineBadge; }

private:
    QWidget* buildRepeatCard(QWidget* parent);
    QWidget* buildNoticeRow(bool online, QWidget* parent);

    LimitController& m_controller;
    const Layout m_layout;
    QWidget* m_repeatCard = nullptr;
    QComboBox* m_repeat = nullptr;
    ToggleSwitch* m_online = nullptr;
    ToggleSwitch* m_offline = nullptr;
    LimitBadge* m_onlineBadge = nullptr;
    LimitBadge* m_offlineBadge = nullptr;
};
