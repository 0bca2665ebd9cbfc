#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class LimitController;
class LimitLiveBinding;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class ToggleSwitch;

// One phase's on/off chip of a shared limit: a pill 50 × 26 whose knob (22,
// the phase letter on it) slides to the right end in 150 ms when on. A tap
// asks for the opposite state (toggled); the chip shows a new state only
// when its row is refreshed.
class LimitPhaseChip : public QAbstractButton
{
    Q_OBJECT
public:
    LimitPhaseChip(const QString& letter, QWidget* parent);
    QSize sizeHint() const override { return { 50, 26 }; }
    void setOn(bool on);
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_on = false;
    double m_knob = 0; // 0 left, 1 right
    QVariantAnimation m_slide;
};

// One upper or lower limit whose field writes the rows' values as typed,
// through a LimitLiveBinding (which keeps its text and reconciles it with
// the rows), so the field typed in keeps its text, caret and focus. With no chips a switch turns the first
// row's flag and the field is disabled while off; with chips (one per row, "A", "B", "C" or "N") the field is
// never disabled and each chip turns its own row's flag.
class LimitLiveRowView : public QWidget
{
    Q_OBJECT
public:
    struct Binding {
        QString textKey; // "total_voltage_upper", "voltage_lower", …
        bool upper = true;
        std::function<QList<int>()> rows; // the rows written, by position; the first is shown
        QStringList chips;
    };
    LimitLiveRowView(LimitController& controller, Binding binding, const QString& unit, QWidget* parent);
    void refresh();
    // Field and unit on a line of their own, for narrow cards.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    QLineEdit* field() const { return m_field; }
    ToggleSwitch* toggle() const { return m_switch; }
    QList<LimitPhaseChip*> chips() const { return m_chips; }
    bool arrowIsRed() const;
    const QString& key() const { return m_binding.textKey; }

private:
    void typed(const QString& text);

    LimitController& m_controller;
    Binding m_binding;
    LimitLiveBinding* m_live = nullptr;
    QLabel* m_arrow = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_unit = nullptr;
    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_compact = false;
    QList<LimitPhaseChip*> m_chips;
};
