#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class MeasuringPanelBase;

// The mark flow of a live panel without its dialog, for any page that holds
// a panel core: start() begins the mark on the core (its toasts when the
// buffer is empty or the device unknown); with the settings' "mark without
// a note" the mark completes at once with no note, otherwise the model asks
// for one (asking(), with the reading's lines, the dialog's title and whether
// the note may span lines) until answer() hands it in. The core decides the
// entry that is marked; the answer reaches it only while it lives.
//
//   start() gives   asking   the core
//   Refused         no       unchanged (not marking)
//   Marked          no       marked the newest entry without a note
//   AskNote         yes      marking until answer(): a note marks, none cancels
class PanelMarkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool asking READ isAsking NOTIFY askingChanged)
    Q_PROPERTY(QStringList noteLines READ noteLines NOTIFY askingChanged)
public:
    enum class Step { Refused, Marked, AskNote };

    explicit PanelMarkModel(MeasuringPanelBase& core, QObject* parent = nullptr);
    ~PanelMarkModel() override;

    Step start();
    bool isAsking() const { return m_asking; }
    // The marked reading's lines by the view settings (empty before asking).
    QStringList noteLines() const { return m_lines; }
    // The dialog's title key and its note field, by the family's marking.
    QString titleKey() const;
    // The note field's label.
    QString noteKey() const;
    bool multiLineNote() const;
    // The lines' grouping in the dialog (PanelMarkPolicy::lineGroup).
    int lineGroup() const;
    // The line of noteLines() shown in bold; -1: none.
    int boldLine() const;
    // The dialog's answer: a note (empty: none given, the entry marked all
    // the same) or nothing (cancelled). Only while asking.
    void answer(const std::optional<QString>& note);

signals:
    void askingChanged();

private:
    QPointer<MeasuringPanelBase> m_core;
    bool m_asking = false;
    QStringList m_lines;
};
