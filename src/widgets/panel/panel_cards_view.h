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
};
