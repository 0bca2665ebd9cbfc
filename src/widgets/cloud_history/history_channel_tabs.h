#pragma once

#include <QWidget>

class CloudHistoryController;
class QAbstractButton;
class QButtonGroup;
class QScrollArea;

// The phone's channel tabs over the statistics card, where the chart segment
// stacks every quantity and so has no tabs of its own: one tab per quantity
// tab of the family (and its energy tab), a tap choosing the controller's
// channel; the chosen one in the card's colour, joined to the card below it.
// More tabs than fit scroll sideways.
class HistoryChannelTabs : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryChannelTabs(CloudHistoryController& controller, QWidget* parent = nullptr);

    QButtonGroup* tabs() const { return m_tabs; }
    QAbstractButton* tab(int channel) const;

private:
    void follow();

    CloudHistoryController& m_controller;
    QButtonGroup* m_tabs = nullptr;
    QScrollArea* m_strip = nullptr;
};
