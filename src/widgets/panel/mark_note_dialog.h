#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The note dialog of marking: the reading's lines, an empty outlined field
// labelled "remarks" (the label rises onto the outline once the field has the
// focus or a text) and Cancel / Confirm. Confirm gives the text untrimmed; any other way out
// gives no result. The field is one line, or two lines high and taking line
// breaks (Enter starts a new line there, it does not confirm). The line at
// `boldLine` (if any) is set in bold. With a `lineGroup`, the lines stand in
// a scrolling column in groups of that many, 6 apart within a group and 10
// after each.
class MarkNoteDialog : public QDialog
{
    Q_OBJECT
public:
    enum class NoteField { SingleLine, MultiLine };

    MarkNoteDialog(const QStringList& lines, QWidget* parent = nullptr,
        const QString& titleKey = QStringLiteral("mark_measurement"), NoteField field = NoteField::SingleLine,
        int boldLine = -1, int lineGroup = 0, int partGap = 0);
    // The one-line field (null for a multi-line note) and the multi-line one
    // (null for a one-line note).
    QLineEdit* noteField() const { return m_note; }
    QPlainTextEdit* multiLineNoteField() const { return m_multiLineNote; }
    QString noteText() const;
    // The note field's label (by default "remarks").
    void setNoteLabelKey(const QString& key);
    std::optional<QString> result_() const { return m_result; }

signals:
    void noteResult(std::optional<QString> note);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTwoLines();
    void placeLabel();
    void addGroupedLines(QVBoxLayout* column, const QStringList& lines, int boldLine, int lineGroup);

    QLineEdit* m_note = nullptr;
    QPlainTextEdit* m_multiLineNote = nullptr;
    QPointer<QLabel> m_label;
    std::optional<QString> m_result;
};
