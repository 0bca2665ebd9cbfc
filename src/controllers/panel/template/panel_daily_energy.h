#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Today's and yesterday's energy of a live panel, asked once from the service
// when the panel opens. The answer is {"code": 0, "data": {"data": [days]}},
// a day being {"date": "2025-3-07"-style text, one integer per counter};
// counters are Wh, shown in kWh.
struct PanelDailyEnergy {
    // ByDate: a day is today's or yesterday's by its date text, counters whole
    // numbers. ByPosition: the service lists today first and yesterday second
    // (the three-phase meters), dates unread, any number taken.
    enum class Days { ByDate, ByPosition };

    QString endpoint; // empty: the family asks for none
    QString idPrefix; // the ids that have it: exactly 10 characters, this prefix
    QStringList counterKeys; // the counters of a day, in the family's order
    double divisor = 1000;
    Days days = Days::ByDate;
    // Further prefixes of the ids that have it (a family of two model codes).
    QStringList otherIdPrefixes = {};
    // A day without one of its counters is passed over (else it counts 0).
    bool absentCounterSkipsDay = false;
    // An answer with a member of another type sets nothing at all (else
    // what was read before it stays).
    bool wholeAnswerOrNothing = false;

    bool appliesTo(const QString& deviceId) const;
};

// One value per counter, none until loaded.
struct DailyEnergyValues {
    std::optional<QList<double>> today;
    std::optional<QList<double>> yesterday;
};

namespace PanelDailyEnergyParse
{

// The date text of a day as the service writes it: the year unpadded, month
// and day as two digits ("2025-03-07").
QString dateText(const QDate& day);

// Reads the answer into `values`: a day matching today's or yesterday's date
// text (yesterday is the calendar day before `today`, whatever the clock did)
// sets that day's counters, an absent counter counting 0, a later day of the
// same date winning; other dates and days without a date are passed over.
// By position, entry 0 sets today and entry 1 yesterday, an absent or null
// counter counting 0.
// Returns false when the code is not 0 or nothing usable came. A member of
// another type than described (an energy written 12.0) ends the reading with
// the error in `error`: what was set before it stays.
bool apply(const nlohmann::json& body, const QDate& today, const PanelDailyEnergy& rule,
    DailyEnergyValues& values, QString* error);

}
