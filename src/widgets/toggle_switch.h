#pragma once

#include <QAbstractButton>

// A checkable on/off switch: a rounded track with a round knob, the track in
// the accent colour while on, a grey knob on a faint track while off. Colours are read at paint time, so a
// theme switch repaints it correctly.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Form {
        // 40 × 22, the form the desktop pages and terminals use.
        Standard,
        // The phone's settings rows: the switch drawn at 0.8 scale in a box
        // 40 × 20; off, a 0xFFBDBDBD thumb on a track and outline in the
        // text colour at 10 %; on, no outline.
        Compact,
    };

    explicit ToggleSwitch(QWidget* parent = nullptr);
    ToggleSwitch(Form form, QWidget* parent);
    Form form() const { return m_form; }
    QSize sizeHint() const override { return m_form == Form::Compact ? QSize(40, 20) : QSize(40, 22); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintCompact();

    Form m_form = Form::Standard;
};
