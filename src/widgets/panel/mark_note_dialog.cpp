/*
 * Shows a list of lines above a note field and reports the note once the dialog finishes. The
 * field is either one line or several, and the helpers pick whichever exists. Its label floats:
 * text changes and filtered focus, move and resize events all lead to placeLabel(), which decides
 * between placeholder and raised label. Confirm stores the text before closing, and the finished
 * signal then sends the result on for every way of closing.
 */
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/see_through_scroll.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

// A positive `lineGroup` puts the lines in a scroll area with gaps between groups; otherwise they
// go straight into the column. A `boldLine` outside the list, such as -1, makes none bold. A
// positive `partGap` replaces the column's default spacing.
MarkNoteDialog::MarkNoteDialog(const QStringList& lines, QWidget* parent, const QString& titleKey,
    NoteField field, int boldLine, int lineGroup, int partGap)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("markNoteDialog"));
    setWindowTitle(tr_(titleKey));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    if (partGap > 0)
        column->setSpacing(partGap);
    auto* title = new QLabel(tr_(titleKey), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(16);
    title->setFont(f);
    column->addWidget(title);
    if (lineGroup > 0)
        addGroupedLines(column, lines, boldLine, lineGroup);
    // The condition on `lineGroup` keeps this loop from running when the grouped lines were
    // already added.
    for (int i = 0; lineGroup <= 0 && i < lines.size(); ++i) {
        auto* line = new QLabel(lines[i], this);
        line->setObjectName(QStringLiteral("markLine%1").arg(i));
        if (i == boldLine) {
            QFont bold = line->font();
            bold.setBold(true);
            line->setFont(bold);
        }
        column->addWidget(line);
        if (partGap <= 0)
            column->addSpacing(4);
    }
    // Exactly one of the two field pointers is set here; placeLabel() and noteText() rely on that
    // and use the single-line field when there is no multi-line one.
    QWidget* note = nullptr;
    if (field == NoteField::MultiLine) {
        m_multiLineNote = new QPlainTextEdit(this);
        // Tab moves on to the buttons instead of being typed into the note.
        m_multiLineNote->setTabChangesFocus(true);
        connect(m_multiLineNote, &QPlainTextEdit::textChanged, this, &MarkNoteDialog::placeLabel);
        note = m_multiLineNote;
    } else {
        m_note = new QLineEdit(this);
        connect(m_note, &QLineEdit::textChanged, this, &MarkNoteDialog::placeLabel);
        note = m_note;
    }
    note->setObjectName(QStringLiteral("remarksField"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    note->setStyleSheet(outlinedFieldStyle(QStringLiteral("#remarksField"), -1, true));
    note->installEventFilter(this);
    column->addWidget(note);
    // The label stands over the field's top edge, in the gap above it once risen.
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("remarksLabel"));
    // On the dialog's own colour, breaking the outline behind it.
    m_label->setStyleSheet(QStringLiteral("font-size: 12px; padding: 0px 3px; background: %1;")
                               .arg(cssColor(ext.cardBackgroundColor)));
    m_label->hide();
    setNoteLabelKey(QStringLiteral("remarks"));
    if (m_multiLineNote)
        fitTwoLines();
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new QPushButton(tr_("confirm"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The result must be stored before accept(), which emits finished and with it noteResult.
    // Cancel skips this step, so m_result then goes out with the value it already had.
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_result = noteText();
        accept();
    });
    connect(this, &QDialog::finished, this, [this] { emit noteResult(m_result); });
}

void MarkNoteDialog::addGroupedLines(
    QVBoxLayout* column, const QStringList& lines, int boldLine, int lineGroup)
{
    auto* scroll = seeThroughScroll(this, QStringLiteral("markLinesScroll"));
    auto* body = new QWidget(scroll);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (int i = 0; i < lines.size(); ++i) {
        auto* line = new QLabel(lines[i], body);
        line->setObjectName(QStringLiteral("markLine%1").arg(i));
        if (i == boldLine) {
            QFont bold = line->font();
            bold.setBold(true);
            line->setFont(bold);
        }
        rows->addWidget(line);
        // 10 after each group, the last one's 10 made up with the column's
        // own spacing before the note field.
        const bool last = i + 1 == lines.size();
        // With groups of two and four lines, the gaps are 6, 10 and 6, then the last one's
        // remainder: 4 for a column spacing of 6, and 0 for a spacing of 10 or more.
        rows->addSpacing(last ? std::max(0, 10 - column->spacing()) : (i + 1) % lineGroup == 0 ? 10 : 6);
    }
    // The body gets its rows before this, so its size hint below covers them all: 180 of lines
    // gives a minimum of 180, 400 gives 240.
    scroll->setWidget(body);
    // As tall as the lines while the screen has room; beyond that it scrolls.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), 240));
    column->addWidget(scroll, 1);
}

// The label is resized before it is placed, because placeLabel() works from its height.
void MarkNoteDialog::setNoteLabelKey(const QString& key)
{
    m_label->setText(tr_(key));
    m_label->adjustSize();
    placeLabel();
}

// The label: inside the empty field while it waits for a note, risen onto
// the outline's top edge once the field has the focus or a text.
void MarkNoteDialog::placeLabel()
{
    QWidget* note = m_multiLineNote ? static_cast<QWidget*>(m_multiLineNote) : m_note;
    const bool risen = note->hasFocus() || !noteText().isEmpty();
    // The text shows in one place at a time: as the placeholder while the label is hidden, or in
    // the label with the placeholder emptied.
    const QString inside = risen ? QString() : m_label->text();
    if (m_note)
        m_note->setPlaceholderText(inside);
    else
        m_multiLineNote->setPlaceholderText(inside);
    m_label->setVisible(risen);
    // Moving up by half the label's height centres it on the field's top edge: a label 16 high
    // starts 8 above it. mapTo() turns the field's coordinates into the dialog's, as the label is
    // the dialog's child.
    m_label->move(note->mapTo(this, QPoint(10, -m_label->height() / 2)));
    m_label->raise();
}

bool MarkNoteDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
        // The filter is installed before the label is created, so an event may come before there
        // is anything to place.
        if (m_label)
            placeLabel();
        break;
    default:
        break;
    }
    // The events are only watched; the field still gets them unless the base class filters them.
    return QDialog::eventFilter(watched, event);
}

QString MarkNoteDialog::noteText() const
{
    return m_multiLineNote ? m_multiLineNote->toPlainText() : m_note->text();
}

// Two lines of text, with the document's margins, inside whatever frame,
// border and padding the style gives the field (known once it is laid out).
void MarkNoteDialog::fitTwoLines()
{
    QPlainTextEdit* f = m_multiLineNote;
    // A line spacing of 16 and a document margin of 4 give 2 * 16 + 2 * 4 = 40.
    const int text = 2 * f->fontMetrics().lineSpacing() + int(2 * f->document()->documentMargin());
    // Once visible, the real difference between field and viewport is measured; before that it is
    // estimated from the frame width and the contents margins. The difference does not depend on
    // the height set here, so calling this again is harmless.
    const int chrome = f->isVisible()
        ? f->height() - f->viewport()->height()
        : 2 * f->frameWidth() + f->contentsMargins().top() + f->contentsMargins().bottom();
    f->setFixedHeight(text + chrome);
}

void MarkNoteDialog::showEvent(QShowEvent* event)
{
    // By now the field is visible, so the estimate made in the constructor is replaced by the
    // measured height.
    QDialog::showEvent(event);
    if (m_multiLineNote)
        fitTwoLines();
}
