#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LimitController;

// A limit field's typed text with every character but digits, ".", and "-"
// taken out, and where its caret lands then (a pasted "1,5" is "15").
struct LimitFieldText {
    QString text;
    int cursor = 0;
};
LimitFieldText filterLimitText(const QString& typed, int cursor);

// A live editor's reading of its text: an optional leading minus sign, then
// digits with at most one point, which may come first or last ("5.", ".5");
// none for anything else ("", "-", ".", "1.2.3", "1e3").
std::optional<double> readLiveLimit(const QString& text);

// One side (upper or lower) of a limit whose field writes its rows' values
// as typed, whichever page set shows it: an empty text writes 0, a readable
// number that number, anything else nothing (the rows keep their last
// value); each write announces the rows once. The typed text is kept in the
// controller's limit texts under `textKey`; text() puts the first row's
// value there when the kept text does not read or reads more than 0.0001
// off, so the field typed in keeps its text ("1.50", "3.") while a load
// that came later fills every field, those of hidden tabs included.
class LimitLiveBinding : public QObject
{
    Q_OBJECT
public:
    struct Rows {
        QString textKey; // "total_voltage_upper", "voltage_lower", …
        bool upper = true;
        std::function<QList<int>()> rows; // the rows written, by position; the first is shown
    };
    LimitLiveBinding(LimitController& controller, Rows rows, QObject* parent = nullptr);

    // Filters and writes the typed text; gives what the field should hold.
    LimitFieldText typed(const QString& text, int cursor);
    // The text the field shows for its rows now.
    QString text() const;
    // The value of the first row (0 without one).
    double value() const;
    // A row's flag, by its place in rows(); false outside them.
    bool enabled(int place) const;
    void setEnabled(int place, bool on);
    // Whether the first row's flag, or with several rows any row's, is on.
    bool anyEnabled() const;

    const QString& key() const { return m_rows.textKey; }
    bool upper() const { return m_rows.upper; }
    QList<int> rows() const { return m_rows.rows ? m_rows.rows() : QList<int>(); }
    LimitController& controller() const { return m_controller; }

signals:
    // The rows were announced (a write, a flag, a load): the view refreshes.
    void changed();

private:
    LimitController& m_controller;
    Rows m_rows;
};
