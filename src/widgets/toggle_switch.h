#pragma once

#include <QAbstractButton>

// A checkable on/off switch: a rounded track with a round knob, the track in
// the accent colour while on, a grey knob on a faint track while off. Colours are read at paint time, so a
// theme switch repaints it correctly.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 40, 22 }; }

protected:
    void paintEvent(QPaintEvent*) override;
};
