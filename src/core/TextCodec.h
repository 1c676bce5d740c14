#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's reading rule for 8-bit text: bytes that form valid UTF-8 are read as UTF-8,
// anything else as Windows-1252 (the code page older files were written in).
// A UTF-8 byte-order mark inside the bytes is kept as U+FEFF (the reader of a whole file skips
// the one that starts it).
QString DecodeText(QByteArrayView bytes);
inline constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF", 3);
bool IsValidUtf8(QByteArrayView bytes);
QString DecodeWindows1252(QByteArrayView bytes);
