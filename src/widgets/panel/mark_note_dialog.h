#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QLineEdit;

// The note dialog of marking: the reading's lines, an empty "remarks" field
// and Cancel / Confirm. Confirm gives the text untrimmed; any other way out
// gives no result.
class MarkNoteDialog : public QDialog
{
    Q_OBJECT
public:
    MarkNoteDialog(const QStringList& lines, QWidget* parent = nullptr,
        const QString& titleKey = QStringLiteral("mark_measurement"));
    QLineEdit* noteField() const { return m_note; }
    std::optional<QString> result_() const { return m_result; }

signals:
    void noteResult(std::optional<QString> note);

private:
    QLineEdit* m_note;
    std::optional<QString> m_result;
};
