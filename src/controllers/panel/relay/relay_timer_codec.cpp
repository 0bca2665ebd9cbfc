/*
 * Converts the relay timer table between its raw bytes and a list of tasks, and makes the texts
 * that show a task. Reading goes from the message's nested lists to table bytes, then record by
 * record to tasks; writing runs the other way from tasks to bytes. Both directions consult
 * relayUsesOf for the bytes a repeat fills, which keeps them in step. The functions hold no state,
 * and the current time is passed in by the caller.
 */
#include "controllers/panel/relay/relay_timer_codec.h"

#include "translations/app_translations.h"

namespace RelayTimerCodec
{

namespace
{

// encodeRecord fills a record with this value before writing the fields in use, and relayRepeatOf
// recognises a repeat by which bytes differ from it.
constexpr int kRelayNoField = 255;

QString relayTwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Weekly tasks ask for no seconds, because their seconds hold the weekday.
QString relayClock(const RelaySchedule& t, bool seconds)
{
    QString s = relayTwoDigits(t.hour) + QLatin1Char(':') + relayTwoDigits(t.minute);
    if (seconds)
        s += QLatin1Char(':') + relayTwoDigits(t.second);
    return s;
}

// The repeat is not stored as such but inferred from the bytes in use, so the order of the tests
// matters. A daily record also has minute and second set, and must be caught by its hour before
// the hourly test sees the minute. For example, 255, 15, 255, 8, 30, 0 with byte 6 at 1 has a day
// but no month, hence monthly.
RelayRepeat relayRepeatOf(const quint8* b)
{
    if (b[6] == 0)
        return RelayRepeat::once;
    if (b[2] != kRelayNoField)
        return RelayRepeat::weekly;
    if (b[0] != kRelayNoField && b[1] != kRelayNoField)
        return RelayRepeat::yearly;
    if (b[1] != kRelayNoField)
        return RelayRepeat::monthly;
    if (b[3] != kRelayNoField)
        return RelayRepeat::daily;
    if (b[4] != kRelayNoField)
        return RelayRepeat::hourly;
    return RelayRepeat::minutely;
}

// Which of month, day, weekday, hour, minute, second the repeat writes (a
// weekly task's weekday is its seconds).
struct RelayFieldUse {
    // relayUsesOf fills these by position, so their order must match its initialisers.
    bool month, day, weekday, hour, minute, second;
};

RelayFieldUse relayUsesOf(RelayRepeat repeat)
{
    switch (repeat) {
    case RelayRepeat::once:
    case RelayRepeat::yearly:
        return { true, true, false, true, true, true };
    case RelayRepeat::monthly:
        return { false, true, false, true, true, true };
    case RelayRepeat::daily:
        return { false, false, false, true, true, true };
    case RelayRepeat::weekly:
        return { false, false, true, true, true, false };
    case RelayRepeat::hourly:
        return { false, false, false, false, true, true };
    case RelayRepeat::minutely:
        return { false, false, false, false, false, true };
    }
    return {};
}

}

RelayTimerTask defaultTask()
{
    RelayTimerTask t;
    t.repeat = RelayRepeat::daily;
    // Positional: month, day, hour, minute, second.
    t.time = { 8, 6, 12, 0, 0 };
    t.enabled = true;
    t.channel = RelayChannel::both;
    t.action = RelayAction::on;
    t.jogTime = 0;
    return t;
}

std::optional<RelayTimerTask> decodeRecord(const QByteArray& record, const QDateTime& now)
{
    if (record.size() < kRecordSize)
        return std::nullopt;
    // Read as unsigned, since a plain char may be signed and 255 would then compare as -1.
    const auto* b = reinterpret_cast<const quint8*>(record.constData());
    if (b[7] == 0)
        return std::nullopt;
    RelayTimerTask t;
    t.repeat = relayRepeatOf(b);
    const RelayFieldUse u = relayUsesOf(t.repeat);
    const QDate d = now.date();
    const QTime c = now.time();
    // Only bytes the repeat uses are read; the others may hold 255, which must not reach the
    // schedule. An hourly record read on 6 August at 14:20 gets month 8, day 6 and hour 14, with
    // its own minute and second.
    t.time.month = u.month ? b[0] : d.month();
    t.time.day = u.day ? b[1] : d.day();
    t.time.hour = u.hour ? b[3] : c.hour();
    t.time.minute = u.minute ? b[4] : c.minute();
    // The weekday takes precedence: a weekly record with 3 in byte 2 yields second 3, a Wednesday,
    // and its byte 5 is ignored.
    t.time.second = u.weekday ? b[2] : u.second ? b[5] : c.second();
    t.enabled = b[7] == 1;
    if (b[8] == 0) {
        t.action = RelayAction::off;
    } else if (b[8] == 1) {
        t.action = RelayAction::on;
    } else {
        t.action = RelayAction::jog;
        t.jogTime = b[8];
    }
    // Only the two low bits count. Exactly one set bit picks that relay; 0 and 3 both give both
    // relays.
    const bool r1 = b[9] & 1;
    const bool r2 = b[9] & 2;
    t.channel = r1 && !r2 ? RelayChannel::relay1 : r2 && !r1 ? RelayChannel::relay2 : RelayChannel::both;
    return t;
}

QByteArray emptyRecord()
{
    return QByteArray::fromHex("FFFFFFFFFFFF00000000");
}

QByteArray encodeRecord(const RelayTimerTask& task)
{
    const RelayFieldUse u = relayUsesOf(task.repeat);
    const RelaySchedule& s = task.time;
    // Unused fields stay at 255, which is what lets relayRepeatOf find the same repeat again.
    QByteArray r(kRecordSize, char(kRelayNoField));
    if (u.month)
        r[0] = char(s.month);
    if (u.day)
        r[1] = char(s.day);
    if (u.weekday)
        r[2] = char(s.second);
    if (u.hour)
        r[3] = char(s.hour);
    if (u.minute)
        r[4] = char(s.minute);
    if (u.second)
        r[5] = char(s.second);
    r[6] = char(task.repeat == RelayRepeat::once ? 0 : 1);
    // A disabled task keeps its slot: an empty slot would erase it on the device.
    r[7] = char(task.enabled ? 1 : 2);
    // A jog shares this byte with off and on, so its time must be 2-255: 0 or 1 would read back as
    // off or on.
    r[8] = char(task.action == RelayAction::off ? 0 : task.action == RelayAction::on ? 1 : task.jogTime);
    r[9] = char(int(task.channel));
    return r;
}

QList<RelayTimerTask> decodeTable(const QByteArray& table, const QDateTime& now)
{
    // Longer input is cut and shorter input padded with zeros. A record cut off before its state
    // byte therefore reads as an empty slot and is dropped.
    QByteArray bytes = table.left(kTableSize);
    bytes.resize(kTableSize, '\0');
    QList<RelayTimerTask> tasks;
    // Empty slots leave no gap in the list, so an index is not a slot number: tasks from slots 1
    // and 3 get indices 0 and 1, and encodeTable writes them to slots 1 and 2.
    for (int slot = 0; slot < kSlots; ++slot)
        if (auto t = decodeRecord(bytes.mid(slot * kRecordSize, kRecordSize), now))
            tasks.append(*t);
    return tasks;
}

QByteArray encodeTable(const QList<RelayTimerTask>& tasks)
{
    QByteArray table;
    table.reserve(kTableSize);
    // Every slot is written. Three tasks give 30 bytes of records followed by 17 empty ones; tasks
    // beyond the twentieth are left out.
    for (int slot = 0; slot < kSlots; ++slot)
        table += slot < tasks.size() ? encodeRecord(tasks[slot]) : emptyRecord();
    return table;
}

QByteArray tableFromMessage(const QVariantList& relayTimers)
{
    // Starting from zeros makes lists that are missing from the message empty slots, and bytes
    // missing from a short list 0.
    QByteArray table(kTableSize, '\0');
    for (int slot = 0; slot < kSlots && slot < relayTimers.size(); ++slot) {
        const QVariantList record = relayTimers[slot].toList();
        // The cast keeps the low eight bits, so 255 becomes the byte 0xFF; an entry that does not
        // convert to a number becomes 0.
        for (int b = 0; b < kRecordSize && b < record.size(); ++b)
            table[slot * kRecordSize + b] = char(record[b].toInt());
    }
    return table;
}

QString repeatKey(RelayRepeat repeat)
{
    switch (repeat) {
    case RelayRepeat::once:
        return QStringLiteral("timer_once");
    case RelayRepeat::yearly:
        return QStringLiteral("timer_yearly");
    case RelayRepeat::monthly:
        return QStringLiteral("timer_monthly");
    case RelayRepeat::daily:
        return QStringLiteral("timer_daily");
    case RelayRepeat::weekly:
        return QStringLiteral("timer_weekly");
    case RelayRepeat::hourly:
        return QStringLiteral("timer_hourly");
    case RelayRepeat::minutely:
        return QStringLiteral("timer_minutely");
    }
    return {};
}

QString channelKey(RelayChannel channel)
{
    switch (channel) {
    case RelayChannel::relay1:
        return QStringLiteral("relay_1");
    case RelayChannel::relay2:
        return QStringLiteral("relay_2");
    case RelayChannel::both:
        return QStringLiteral("all_channels");
    }
    return {};
}

QString actionKey(RelayAction action)
{
    switch (action) {
    case RelayAction::off:
        return QStringLiteral("relay_off");
    case RelayAction::on:
        return QStringLiteral("relay_on");
    case RelayAction::jog:
        return QStringLiteral("relay_jog");
    }
    return {};
}

const char* weekdayKey(int weekday)
{
    static const char* const names[]
        = { "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday" };
    // The range check guards the array: 3 reads names[2], while 0, which a task just turned weekly
    // may hold, gives the empty key.
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "";
}

QString weekdayName(int weekday)
{
    // Checked here as well, so that the empty key is never looked up as a translation.
    return weekday >= 1 && weekday <= 7 ? tr_(weekdayKey(weekday)) : QString();
}

QString displayTime(const RelayTimerTask& task, const QString& separator)
{
    const RelaySchedule& t = task.time;
    switch (task.repeat) {
    case RelayRepeat::once:
    case RelayRepeat::yearly:
        return relayTwoDigits(t.month) + tr_("month_unit") + relayTwoDigits(t.day) + tr_("day_unit_short")
            + separator + relayClock(t, true);
    case RelayRepeat::monthly:
        return relayTwoDigits(t.day) + tr_("day_unit_short") + separator + relayClock(t, true);
    case RelayRepeat::daily:
        return relayClock(t, true);
    case RelayRepeat::weekly:
        // With weekday 0 the name is empty and the text begins with the separator.
        return weekdayName(t.second) + separator + relayClock(t, false);
    case RelayRepeat::hourly:
        return relayTwoDigits(t.minute) + tr_("minute_unit_short") + relayTwoDigits(t.second)
            + tr_("second_unit_short");
    case RelayRepeat::minutely:
        return relayTwoDigits(t.second) + tr_("second_unit_short");
    }
    return {};
}

void setRepeat(RelayTimerTask& task, RelayRepeat repeat)
{
    // The schedule is left untouched on purpose: a daily task at 12:00:05 turned weekly runs on
    // weekday 5, Friday, and gets its five seconds back when turned daily again.
    task.repeat = repeat;
}

}
