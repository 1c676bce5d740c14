#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's reading rule for 8-bit text: bytes that form valid UTF-8 are read as UTF-8,
// anything else as Windows-1252 (the code page older files were written in).
QString DecodeText(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);
QString DecodeWindows1252(QByteArrayView bytes);
