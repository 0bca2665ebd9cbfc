/*
 * Shows one upper or lower limit as a row of arrow, label, number field and unit, turned on by a
 * single switch or by a line of chips. Typed text, switch and chip clicks go out through m_live,
 * and refresh() reads text and flags back from it into the widgets. The constructor only builds
 * the parts, so a row needs a refresh() before it shows the held values. What refresh() writes to
 * the field and switch is signal-blocked, so it does not come back as an edit.
 */
#include "widgets/limits/limit_live_rows.h"

#include "controllers/limits/limit_controller.h"
#include "controllers/limits/limit_live_binding.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/toggle_switch.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Style = LimitPageStyle;

namespace limit_live_rows
{
constexpr quint32 kBadgeOn = 0xFFFAC9D0; // the pale red under the arrow of a limit switched on
}
using limit_live_rows::kBadgeOn;

// The animation drives m_knob between 0 (off, left) and 1 (on, right), and each step repaints. The
// chip's state changes through setOn(), not through the click itself.
LimitPhaseChip::LimitPhaseChip(const QString& letter, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(letter);
    setObjectName(QStringLiteral("limitPhaseChip"));
    setFixedSize(50, 26);
    setCursor(Qt::PointingHandCursor);
    m_slide.setDuration(150);
    m_slide.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_knob = v.toDouble();
        update();
    });
}

void LimitPhaseChip::setOn(bool on)
{
    // Set ahead of the early return, so the property exists even after a first call that changes
    // nothing.
    setProperty("on", on);
    if (on == m_on)
        return;
    m_on = on;
    // A slide still running would go on overwriting m_knob, so it ends before either path below
    // sets a new position.
    m_slide.stop();
    // A hidden chip jumps straight to its end position; it does not play a slide when its page is
    // opened later.
    if (!isVisible()) {
        m_knob = on ? 1 : 0;
        update();
        return;
    }
    // Starts from where the knob is now: a chip turned back halfway, at 0.5, returns from 0.5
    // without a jump.
    m_slide.setStartValue(m_knob);
    m_slide.setEndValue(on ? 1.0 : 0.0);
    m_slide.start();
}

void LimitPhaseChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& ext = AppThemeExtension::current();
    // Colours follow m_on and change at once; only the knob's position is animated.
    QColor pill = m_on ? ext.accentColor : ext.textColor;
    pill.setAlphaF(m_on ? 0.25 : 0.1);
    const QRectF track = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(pill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob keeps 2 px clear on every side. At 50 × 26 its diameter is 22 and its left edge
    // runs from 2 to 26, so its right edge ends at 48.
    const qreal d = height() - 4;
    const QRectF knob(2 + m_knob * (width() - d - 4), 2, d, d);
    p.setBrush(m_on ? ext.accentColor : QColor::fromRgba(0xFFBDBDBD));
    p.drawEllipse(knob);
    p.setFont(letterFont());
    p.setPen(m_on ? QColor(Qt::white) : QColor::fromRgba(0xFF757575));
    p.drawText(knob, Qt::AlignCenter, text());
}

// Built anew from the widget's font at each paint, so the family follows the widget while size and
// weight stay the chip's own.
QFont LimitPhaseChip::letterFont() const
{
    QFont f = font();
    f.setPixelSize(m_letterPx);
    f.setWeight(m_letterWeight);
    return f;
}

void LimitPhaseChip::setLetterType(int pixelSize, QFont::Weight weight)
{
    m_letterPx = pixelSize;
    m_letterWeight = weight;
    update();
}

// Runs after the base constructor and so replaces its name and size. The painting works from
// width() and height(): at 44 × 24 the knob is 20 across and travels from 2 to 22.
PhaseSwitch::PhaseSwitch(const QString& letter, QWidget* parent)
    : LimitPhaseChip(letter, parent)
{
    setObjectName(QStringLiteral("phaseSwitch"));
    setFixedSize(44, 24);
    setLetterType(10, QFont::DemiBold);
}

LimitLiveRowView::LimitLiveRowView(
    LimitController& controller, Binding binding, const QString& unit, QWidget* parent)
    : LimitLiveRowView(controller, std::move(binding), unit, Look {}, parent)
{
}

// m_live is built from m_binding, not from the moved-from parameter, so m_binding must stay
// declared before m_live in the class. The row is the binding's parent and deletes it.
LimitLiveRowView::LimitLiveRowView(
    LimitController& controller, Binding binding, const QString& unit, Look look, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_binding(std::move(binding))
    , m_look(std::move(look))
    , m_live(new LimitLiveBinding(controller, { m_binding.textKey, m_binding.upper, m_binding.rows }, this))
{
    const bool upper = m_binding.upper;
    setObjectName(upper ? QStringLiteral("limitRowUpper") : QStringLiteral("limitRowLower"));
    auto* lines = new QVBoxLayout(this);
    // The phone's panels hold two rows in a fixed height: tighter margins;
    // a desktop row is as tall as its field, the card keeps the gaps.
    const int margin = m_look.badge ? 2 : 0;
    lines->setContentsMargins(0, margin, 0, margin);
    lines->setSpacing(m_look.lineGap);
    auto* top = new QHBoxLayout;
    // The phone's half-width panels keep the label on one line beside its
    // badge and switch: 3 between the line's parts.
    top->setSpacing(m_look.headerGaps ? 0 : m_look.badge ? 3 : 8);
    lines->addLayout(top);
    m_top = top;
    // Stays empty until setCompact() moves the field and unit down here.
    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(8);
    lines->addLayout(m_bottom);
    // The order of these calls is the order on the line, and addTitleAndSwitch() relies on m_lead
    // having been set, or left null, by addArrow().
    addArrow(top);
    addTitleAndSwitch(top);
    addFieldAndUnit(top, unit);
    if (!m_binding.chips.isEmpty())
        addChipLine(lines);
    // textEdited reports only the user's typing, not setText(), so filling the field in refresh()
    // does not write to the controller.
    connect(m_field, &QLineEdit::textEdited, this, &LimitLiveRowView::typed);
    // A style sheet's polish sets the field's palette anew: the hint's
    // colour is put back after each.
    if (m_look.hintColour.isValid())
        m_field->installEventFilter(this);
}

// Creates either m_badge or m_arrow, never both; arrow() and refresh() choose by which one is set.
void LimitLiveRowView::addArrow(QHBoxLayout* top)
{
    const bool upper = m_binding.upper;
    if (m_look.badge) {
        using Symbol = LimitBadge::Symbol;
        m_badge = new LimitBadge(upper ? Symbol::ArrowUp : Symbol::ArrowDown, 28, this);
        m_badge->setObjectName(QStringLiteral("limitArrow"));
        top->addWidget(m_badge);
        if (m_look.headerGaps)
            top->addSpacing(m_look.headerGaps->arrow);
    } else {
        // An icon of 20.
        m_arrow = new QLabel(upper ? QStringLiteral("↑") : QStringLiteral("↓"), this);
        m_arrow->setObjectName(QStringLiteral("limitArrow"));
        m_arrow->setAlignment(Qt::AlignCenter);
        m_arrow->setFixedSize(20, 20);
        QFont arrowFont = m_arrow->font();
        arrowFont.setPixelSize(20);
        arrowFont.setBold(true);
        m_arrow->setFont(arrowFont);
        // 6 between the arrow and its label.
        m_lead = new QHBoxLayout;
        // A nested layout, because the arrow and label stand 6 apart while the line around them
        // spaces its parts by 8.
        m_lead->setSpacing(6);
        m_lead->addWidget(m_arrow);
        top->addLayout(m_lead);
    }
}

// The row's label, and the switch where no chips turn the limit on and off.
void LimitLiveRowView::addTitleAndSwitch(QHBoxLayout* top)
{
    const bool upper = m_binding.upper;
    const QString labelKey = !m_look.labelKey.isEmpty() ? m_look.labelKey
        : upper                                         ? QStringLiteral("upper_limit")
                                                        : QStringLiteral("lower_limit");
    QLabel* title = Style::title(tr_(labelKey), this, 14);
    if (m_look.badge)
        title->setObjectName(QStringLiteral("limitRowTitle")); // the phone's lighter type
    (m_lead ? m_lead : top)->addWidget(title);
    // A row of fixed gaps keeps its field right after the label, the line's
    // rest empty; the others spread the line and end it with the switch.
    if (m_look.headerGaps)
        top->addSpacing(m_look.headerGaps->title);
    else
        top->addStretch(1);
    // A row with chips gets no switch, so m_switch may be null. Without chips the row has one
    // flag, index 0.
    if (m_binding.chips.isEmpty()) {
        m_switch = new ToggleSwitch(this);
        m_switch->setObjectName(QStringLiteral("limitSwitch"));
        top->addWidget(m_switch);
        connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) { m_live->setEnabled(0, on); });
    }
}

void LimitLiveRowView::addFieldAndUnit(QHBoxLayout* top, const QString& unit)
{
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("limitField"));
    m_field->setPlaceholderText(m_look.hint);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setFixedSize(m_look.fieldSize);
    // The desktop's text at 14 over a hint at 13.
    if (!m_look.badge)
        Style::setFieldType(m_field, 14, 13);
    top->addWidget(m_field);
    if (m_look.headerGaps) {
        // Kept to move with the field and the unit (setCompact).
        m_unitGap = new QSpacerItem(m_look.headerGaps->unit, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        top->addItem(m_unitGap);
    }
    m_unit = Style::title(unit, this, 14);
    if (m_look.badge)
        m_unit->setObjectName(QStringLiteral("limitRowUnit"));
    // A short unit still takes 22, so fields above each other line up; a row without a unit
    // reserves no width for it.
    m_unit->setMinimumWidth(unit.isEmpty() ? 0 : 22);
    top->addWidget(m_unit);
    if (m_look.headerGaps)
        top->addStretch(1);
}

void LimitLiveRowView::addChipLine(QVBoxLayout* lines)
{
    auto* chipLine = new QHBoxLayout;
    chipLine->setSpacing(8);
    // A stretch before each chip and one after the last spread them evenly: three chips stand
    // between four equal gaps.
    for (int i = 0; i < m_binding.chips.size(); ++i) {
        LimitPhaseChip* chip = m_look.phoneChips ? new PhaseSwitch(m_binding.chips[i], this)
                                                 : new LimitPhaseChip(m_binding.chips[i], this);
        chipLine->addStretch(1);
        chipLine->addWidget(chip);
        m_chips << chip;
        // The click asks for the opposite of the shown state and leaves the chip as it is; it
        // turns when refresh() reads the flag back. The index i ties the chip to its flag.
        connect(
            chip, &QAbstractButton::clicked, this, [this, i, chip] { m_live->setEnabled(i, !chip->isOn()); });
    }
    chipLine->addStretch(1);
    // The gap is counted from the line above, so the layout's own spacing is taken off: a chipGap
    // of 10 over a lineGap of 4 adds 6. A negative chipGap adds nothing.
    if (m_look.chipGap >= 0)
        lines->addSpacing(m_look.chipGap - m_look.lineGap);
    lines->addLayout(chipLine);
}

// setPalette() itself sends a PaletteChange, which comes back here; the colour comparison ends
// that loop on the second pass. The event is passed on, so the field still handles it.
bool LimitLiveRowView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_field && (e->type() == QEvent::Polish || e->type() == QEvent::PaletteChange)
        && m_field->palette().color(QPalette::PlaceholderText) != m_look.hintColour) {
        QPalette p = m_field->palette();
        p.setColor(QPalette::PlaceholderText, m_look.hintColour);
        m_field->setPalette(p);
    }
    return QWidget::eventFilter(watched, e);
}

void LimitLiveRowView::setCompact(bool compact)
{
    // A row of fixed gaps keeps its field on the label's line at any width.
    if (compact == m_compact || m_look.headerGaps)
        return;
    m_compact = compact;
    QHBoxLayout* from = compact ? m_top : m_bottom;
    QHBoxLayout* to = compact ? m_bottom : m_top;
    // Field and unit must leave their line first: on the way back, the loop below then finds only
    // the two stretches in the bottom line to delete. Appending to the top line puts them behind
    // the label and switch again, as first built.
    from->removeWidget(m_field);
    if (m_unitGap)
        from->removeItem(m_unitGap);
    from->removeWidget(m_unit);
    // On a line of their own the field and its unit stand centred.
    if (compact)
        to->addStretch(1);
    else
        while (QLayoutItem* gap = m_bottom->takeAt(0))
            delete gap;
    to->addWidget(m_field);
    if (m_unitGap)
        to->addItem(m_unitGap);
    to->addWidget(m_unit);
    if (compact)
        to->addStretch(1);
}

int LimitLiveRowView::oneLineWidth() const
{
    return Style::oneLineWidth(*m_top, m_compact, *m_field, *m_unit);
}

// m_live returns the text it kept and the matching cursor position. If nothing was dropped the
// field is left alone, and the cursor with it.
void LimitLiveRowView::typed(const QString& text)
{
    const LimitFieldText kept = m_live->typed(text, m_field->cursorPosition());
    if (kept.text != text) {
        {
            const QSignalBlocker block(m_field);
            m_field->setText(kept.text);
            // setText() moves the cursor to the end, so it is put back afterwards; otherwise a
            // character refused in mid-text would throw the user out of place.
            m_field->setCursorPosition(kept.cursor);
        }
        // With the field's signals blocked nothing else hears of the new text, so the type is
        // fitted by hand.
        Style::fitFieldType(m_field);
    }
}

// False until the first refresh() has set a state.
bool LimitLiveRowView::arrowIsRed() const
{
    return m_arrowOn.value_or(false);
}

QWidget* LimitLiveRowView::arrow() const
{
    if (m_badge)
        return m_badge;
    return m_arrow;
}

void LimitLiveRowView::refresh()
{
    const QString text = m_live->text();
    // An unchanged text is not set again, which would move the cursor to the end while the user
    // types.
    if (m_field->text() != text) {
        {
            const QSignalBlocker block(m_field);
            m_field->setText(text);
        }
        Style::fitFieldType(m_field);
    }

    bool anyOn = false;
    if (m_switch) {
        anyOn = m_live->enabled(0);
        // Without the blocker, setChecked() would emit toggled and write the flag just read back
        // to m_live.
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(anyOn);
        // Only rows with a switch lock their field when off; a field over chips stays editable
        // whatever the flags say.
        m_field->setEnabled(anyOn || m_look.alwaysEditable);
    }
    // One flag is enough to colour the shared arrow: off, on, off gives red.
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool on = m_live->enabled(i);
        m_chips[i]->setOn(on);
        anyOn = anyOn || on;
    }
    // m_arrowOn is empty at first and equals neither true nor false, so the first refresh always
    // colours the arrow, even for a limit that is off. Later calls restyle it only on a change.
    if (m_arrowOn == anyOn)
        return;
    m_arrowOn = anyOn;
    const QColor arrow = anyOn ? QColor::fromRgba(Style::kRed) : QColor::fromRgba(Style::kGrey);
    if (m_badge) {
        const QColor disc = anyOn ? QColor::fromRgba(kBadgeOn)
                                  : Style::withAlpha(AppThemeExtension::current().textColor, 0.1);
        m_badge->setColors(disc, arrow);
    } else {
        m_arrow->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(arrow)));
    }
}
