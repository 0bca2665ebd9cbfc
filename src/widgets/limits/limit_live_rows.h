#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class LimitController;
class LimitBadge;
class LimitLiveBinding;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QVBoxLayout;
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
    // The type of the letter on the knob.
    QFont letterFont() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void setLetterType(int pixelSize, QFont::Weight weight);

private:
    int m_letterPx = 12;
    QFont::Weight m_letterWeight = QFont::Bold;
    bool m_on = false;
    double m_knob = 0; // 0 left, 1 right
    QVariantAnimation m_slide;
};

// The phone's phase chip: the same pill at 44 × 24, its knob 20, the letter
// semi-bold at 10.
class PhaseSwitch : public LimitPhaseChip
{
    Q_OBJECT
public:
    PhaseSwitch(const QString& letter, QWidget* parent);
    QSize sizeHint() const override { return { 44, 24 }; }
};

// One upper or lower limit whose field writes the rows' values as typed,
// through a LimitLiveBinding (which keeps its text and reconciles it with
// the rows), so the field typed in keeps its text, caret and focus. With no chips a switch turns the first
// row's flag and the field is disabled while off (unless its Look keeps it editable); with chips (one per
// row, "A", "B", "C" or "N") the field is never disabled and each chip turns its own row's flag.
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
    // What differs between the desktop's live rows and the phone's: the
    // field's size and hint, the chips' kind, and whether a limit switched
    // off still takes typing (the phone's fields always do).
    struct Look {
        QSize fieldSize { 80, 36 };
        QString hint = QStringLiteral("0.000");
        bool phoneChips = false;
        bool alwaysEditable = false;
        // The arrow on a round badge (28, the arrow 16): pale red under a
        // red arrow while on, a faint disc of the text colour under a grey
        // one while off.
        bool badge = false;
        int lineGap = 16; // between the header line and the field's line
        int chipGap = -1; // above the chips' line; -1: lineGap
        QColor hintColour = QColor::fromRgba(0xFF9E9E9E); // the empty field's hint, grey
        QString labelKey = {}; // empty: "upper_limit" / "lower_limit"
        // The header line's own gaps, where they differ from its spacing:
        // arrow to title, title to field (at least: the field stands at the
        // line's end), field to unit.
        struct HeaderGaps {
            int arrow = 0;
            int title = 0;
            int unit = 0;
        };
        std::optional<HeaderGaps> headerGaps = {};
    };
    LimitLiveRowView(LimitController& controller, Binding binding, const QString& unit, QWidget* parent);
    LimitLiveRowView(
        LimitController& controller, Binding binding, const QString& unit, Look look, QWidget* parent);
    void refresh();
    // Field and unit on a line of their own, for narrow cards.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The width the row takes with its field and unit on the label's line.
    int oneLineWidth() const;

    QLineEdit* field() const { return m_field; }
    QLabel* unitLabel() const { return m_unit; }
    ToggleSwitch* toggle() const { return m_switch; }
    QList<LimitPhaseChip*> chips() const { return m_chips; }
    bool arrowIsRed() const;
    // The arrow: a label, or on the phone its badge.
    QWidget* arrow() const;
    const QString& key() const { return m_binding.textKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void addArrow(QHBoxLayout* top);
    void addTitleAndSwitch(QHBoxLayout* top);
    void addFieldAndUnit(QHBoxLayout* top, const QString& unit);
    void addChipLine(QVBoxLayout* lines);
    void typed(const QString& text);

    LimitController& m_controller;
    Binding m_binding;
    Look m_look;
    LimitLiveBinding* m_live = nullptr;
    QLabel* m_arrow = nullptr;
    QHBoxLayout* m_lead = nullptr; // the desktop's arrow and label
    QSpacerItem* m_unitGap = nullptr; // the header line's gap before the unit, where it has one
    LimitBadge* m_badge = nullptr;
    std::optional<bool> m_arrowOn;
    ToggleSwitch* m_switch = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_unit = nullptr;
    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    bool m_compact = false;
    QList<LimitPhaseChip*> m_chips;
};
