/*
 * Packs a date-time into one signed 32-bit number and unpacks it again, both in local time, with
 * kNoDosDateTime passing through as "no date".
 */
#include "core/DosDateTime.h"

qint32 DateTimeToFileDate(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return kNoDosDateTime;
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (d.year() < 1980 || d.year() > 2107)
        return kNoDosDateTime;
    // 5 March 2024 gives 44 << 9 | 3 << 5 | 5 = 22629.
    const quint32 date = quint32(d.year() - 1980) << 9 | quint32(d.month()) << 5 | quint32(d.day());
    const quint32 time = quint32(t.hour()) << 11 | quint32(t.minute()) << 5 | quint32(t.second() / 2);
    return qint32(date << 16 | time);
}

QDateTime FileDateToDateTime(qint32 dosDateTime)
{
    if (dosDateTime == kNoDosDateTime)
        return QDateTime();
    // Years from 2044 on set the sign bit, so the shifts below need the unsigned value.
    const quint32 v = quint32(dosDateTime);
    const int year = int(v >> 25) + 1980;
    const int month = int(v >> 21 & 0x0F);
    const int day = int(v >> 16 & 0x1F);
    const int hour = int(v >> 11 & 0x1F);
    const int minute = int(v >> 5 & 0x3F);
    const int second = int(v & 0x1F) * 2;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::LocalTime);
}
