#pragma once

#include <QDateTime>

// Packed DOS date-times as the program's files store them: date in the high 16 bits
// (year - 1980, month, day), time in the low 16 bits (hour, minute, seconds / 2), local time.
// -1 means "none".
constexpr qint32 kNoDosDateTime = -1;

// -1 when the date-time is invalid or outside 1980..2107. Odd seconds round down.
qint32 DateTimeToFileDate(const QDateTime &dateTime);
// An invalid QDateTime for -1 or a value whose fields are out of range.
QDateTime FileDateToDateTime(qint32 dosDateTime);
