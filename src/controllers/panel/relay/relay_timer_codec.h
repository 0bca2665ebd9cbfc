#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The R5 relay switch's timer table: 20 slots of 10 bytes, the same layout in
// the table the device reports (0x0B04) and in the one the panel writes
// (0x0B01), slot 1 first.
//
//   byte 0  month 1-12        byte 5  second 0-59      (255 in bytes 0-5:
//   byte 1  day 1-31          byte 6  repeat: 0 once,   not part of the
//   byte 2  weekday 1-7 (Mon)         else repeating    schedule)
//   byte 3  hour 0-23         byte 7  0 empty slot, 1 enabled, else disabled
//   byte 4  minute 0-59       byte 8  0 off, 1 on, 2-255 jog (tenths of a second)
//                             byte 9  1 relay 1, 2 relay 2, 3 (or 0) both
//
// Tasks hold codes and a plain schedule record, never translated labels or a
// calendar date: a language switch cannot change what is written, and a day
// the current month lacks (31 in June) survives a read and a write unchanged.
// Labels are made only for display.

// In the order the editor lists them.
enum class RelayRepeat { once, yearly, monthly, daily, weekly, hourly, minutely };
enum class RelayChannel { relay1 = 1, relay2 = 2, both = 3 };
enum class RelayAction { off, on, jog };

// Which fields count depends on the repeat (once and yearly: month, day,
// hour, minute, second; monthly: day, hour, minute, second; daily: hour,
// minute, second; weekly: the weekday, hour, minute; hourly: minute, second;
// minutely: second). A weekly task keeps its weekday (1 Monday to 7 Sunday)
// in second: it is one schedule whichever repeat reads it, so a task turned
// weekly runs on the day its seconds name, and sends that number (0 too)
// until a day is picked. The other fields are kept as they are, so a task
// changed to another repeat and back shows its old values again.
struct RelaySchedule {
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const RelaySchedule&) const = default;
};

struct RelayTimerTask {
    RelayRepeat repeat = RelayRepeat::daily;
    RelaySchedule time;
    bool enabled = true;
    RelayChannel channel = RelayChannel::both;
    RelayAction action = RelayAction::on;
    int jogTime = 0; // tenths of a second for a jog (2-255), 0 otherwise
    bool operator==(const RelayTimerTask&) const = default;
};

namespace RelayTimerCodec
{

constexpr int kSlots = 20;
constexpr int kRecordSize = 10;
constexpr int kTableSize = kSlots * kRecordSize;

// A new task: daily at 12:00:00 (on 6 August), both relays, on, enabled.
RelayTimerTask defaultTask();

// One record; none for an empty slot (state byte 0) or fewer than 10 bytes.
// Fields the repeat leaves open are taken from now; a weekly task's weekday
// byte, whatever its value, becomes its seconds.
std::optional<RelayTimerTask> decodeRecord(const QByteArray& record, const QDateTime& now);
QByteArray encodeRecord(const RelayTimerTask& task);
// 255 × 6, then 0 × 4.
QByteArray emptyRecord();

// The tasks of the non-empty slots in slot order; missing bytes read as 0.
QList<RelayTimerTask> decodeTable(const QByteArray& table, const QDateTime& now);
// Exactly 200 bytes: the first 20 tasks in order (a disabled task keeps its
// slot with state 2), the rest empty slots.
QByteArray encodeTable(const QList<RelayTimerTask>& tasks);
// The "relayTimers" member of a "relayParameters" message (20 lists of 10
// integers) as the table's bytes.
QByteArray tableFromMessage(const QVariantList& relayTimers);

// Translation keys of the codes.
QString repeatKey(RelayRepeat repeat);
QString channelKey(RelayChannel channel);
QString actionKey(RelayAction action);
// The translation key of a weekday 1 (Monday) to 7; "" for any other.
const char* weekdayKey(int weekday);
// The translated day name of 1 (Monday) to 7 (Sunday); empty for any other value.
QString weekdayName(int weekday);
// The task's time as its row shows it, in the current language, numbers with
// two digits ("08Month06D 12:00:00", "Monday 08:30", "05min30s").
QString displayTime(const RelayTimerTask& task, const QString& separator = QStringLiteral(" "));

// A repeat change keeps the schedule: the new repeat reads the fields it
// uses from it (a task turned weekly takes its weekday from its seconds).
void setRepeat(RelayTimerTask& task, RelayRepeat repeat);

}
