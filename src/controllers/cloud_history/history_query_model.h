#pragma once

#include "services/api_service.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class CloudHistoryController;
struct HistoryQueryOption;

// The query card of a history page without its widgets: the range as the two
// fields show it, whether a query of it may be sent, the options, whether a
// query is under way and what a query of now would ask. The range and options
// live in the controller, so the card follows whoever changes them (the quick
// ranges, a restored last range); the model adds no state of its own.
//
// Nothing is ever disabled: a query of a reversed range is sent to the
// controller, which refuses it with its toast, and a second query while one
// runs supersedes it (the controller drops the older answer).
//
//   start                end                  rangeValid   accuracy
//   2026-03-02 11:00:00  2026-03-02 12:00:00  yes          "1s"
//   2026-03-02 12:00:00  2026-03-02 12:00:00  no           (span 0)
//   2026-03-02 12:00:00  2026-03-01 12:00:00  no
class HistoryQueryModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    Q_PROPERTY(bool rangeValid READ isRangeValid NOTIFY rangeChanged)
    Q_PROPERTY(bool onlyMarked READ onlyMarked WRITE setOnlyMarked NOTIFY optionsChanged)
    Q_PROPERTY(bool energyByTime READ energyByTime WRITE setEnergyByTime NOTIFY optionsChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    // The fields' pattern: "yyyy-MM-dd HH:mm:ss".
    static const QString kFieldPattern;

    explicit HistoryQueryModel(CloudHistoryController& controller, QObject* parent = nullptr);

    CloudHistoryController& controller() const { return m_controller; }

    QDateTime startTime() const;
    QDateTime endTime() const;
    QString startText() const;
    QString endText() const;
    // A picked value; the picker has already dropped the seconds.
    void pickStart(const QDateTime& t);
    void pickEnd(const QDateTime& t);
    // Whether the end lies after the start (a query of any other range is refused).
    bool isRangeValid() const;

    bool onlyMarked() const;
    void setOnlyMarked(bool on);
    // The second box, on families with an energy query: the energy by time
    // range after each query.
    bool hasEnergyOption() const;
    bool energyByTime() const;
    void setEnergyByTime(bool on);

    // The family's option of the first row (a multimeter's function): none
    // without one. A pick is stored and queries nothing.
    const HistoryQueryOption* queryOptionRow() const;
    int queryOption() const;
    void setQueryOption(int option);

    bool isBusy() const;

    // The parameters a query sent now would carry, in their order.
    ApiService::Params queryParams() const;

    // The card's query button: runs the controller's query.
    void query();

signals:
    void rangeChanged();
    void optionsChanged();
    void busyChanged();

private:
    CloudHistoryController& m_controller;
};
