#pragma once

#include <QWidget>

class MeasuringPanelBase;

// The family-specific card row of a measuring panel.
class PanelCardsView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh(const MeasuringPanelBase& core) = 0;
    // The panel's core, once, before the first refresh: for cards with
    // actions of their own (a refresh button that queries the device).
    virtual void attach(MeasuringPanelBase& core) { Q_UNUSED(core) }
};
