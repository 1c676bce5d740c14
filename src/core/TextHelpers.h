#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringView>

// Small stateless text and value helpers shared by the list, option-file and datafile readers.
// Positions are 1-based and 0 (or -1 where stated) means "not found".
//
// Most readers come in two forms: one over 8-bit lines (UTF-8 bytes, QByteArrayView in,
// QByteArray out) for the hot per-line paths, and one over decoded text (QStringView in,
// QString out). The text forms take their second argument as QString so that string literals
// work for both.

// ---- Searching and comparing -------------------------------------------------------------

// Position of the first occurrence of pattern that begins at or after offset; 0 when the
// pattern or the text is empty, the offset is below 1, the pattern does not fit, or it is not
// found. Case-sensitive.
qsizetype FindTextFrom(QByteArrayView pattern, QByteArrayView text, qsizetype offset);
qsizetype FindTextFrom(const QString &pattern, QStringView text, qsizetype offset);
// Position of the first occurrence of pattern in the whole text; 0 when either is empty.
qsizetype FindWideTextFrom(QStringView pattern, QStringView text);

bool StartsWithText(QByteArrayView text, QByteArrayView prefix);   // an empty prefix gives true
bool StartsWithText(QStringView text, const QString &prefix);
// Position of the last occurrence of c; -1 when absent.
qsizetype LastCharPos(QByteArrayView text, char c);
qsizetype LastCharPos(QStringView text, QChar c);
// Natural order (digit runs by value, letters without case); an empty text sorts first.
int CompareNatural(QStringView a, QStringView b);
int CompareInt64(qint64 a, qint64 b);
bool IsAssigned(QByteArrayView text);
bool IsAssigned(QStringView text);
bool IsNonEmptyAndDifferent(QByteArrayView a, QByteArrayView b);
bool IsNonEmptyAndDifferent(QStringView a, const QString &b);

// ---- Changing text -----------------------------------------------------------------------

// Only the ASCII letters change; every other byte or character stays.
QByteArray FastLowerCase(QByteArrayView text);
QByteArray FastUpperCase(QByteArrayView text);
QString FastLowerCase(QStringView text);
QString FastUpperCase(QStringView text);
// Removes one leading and one trailing double quote, each when present.
QByteArray UnquoteText(QByteArrayView text);
QString UnquoteText(QStringView text);
// The path unchanged when it fits; otherwise its first (maxLength - file-name length)
// characters, ".../" and the file name.
QString ShortenPath(QStringView path, qsizetype maxLength);
inline QString ShortenPathW(QStringView path, qsizetype maxLength) { return ShortenPath(path, maxLength); }
qsizetype WideByteLength(QStringView text);

enum ReplaceTextFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
// Replaces the first (or, with rfReplaceAll, every) occurrence of oldPattern. With wholeWord an
// occurrence counts only when the characters on both sides are blanks, punctuation or the ends.
QString ReplaceWideText(QStringView text, QStringView oldPattern, QStringView newText,
                        bool wholeWord, int flags);

// ---- Reading fields out of lines -----------------------------------------------------------

// "name value" option lines: the text before the first blank (empty for "#" lines, or without
// a blank) and the text after it, trimmed ("#" lines are not special for the value).
QByteArray GetLineOptionName(QByteArrayView line);
QString GetLineOptionName(QStringView line);
QByteArray GetLineOptionValue(QByteArrayView line);
QString GetLineOptionValue(QStringView line);
// The text between "<tag>" and the next "/>"; empty when either is missing. Case-sensitive.
QByteArray GetTagValue(QByteArrayView line, QByteArrayView tag);
QString GetTagValue(QStringView line, const QString &tag);
// The text between the first name="  and the next double quote. A plain substring match: an
// attribute whose name ends with the given name matches too when it comes first.
QByteArray GetAttributeValue(QByteArrayView line, QByteArrayView name);
QString GetAttributeValue(QStringView line, const QString &name);
// The characters after the first "name " up to the stop character or the end of the line.
// A stop text that is not exactly one character never matches.
QByteArray GetFieldAfterName(QByteArrayView line, QByteArrayView name, QByteArrayView stop);
QString GetFieldAfterName(QStringView line, const QString &name, const QString &stop);
// True when one comma-separated item of line, starting at position prefixLength + 2, equals
// name once trimmed, without regard to case.
bool IsNameInCommaList(QStringView name, QStringView line, qsizetype prefixLength);

// "key=value" lines of a text file, in order, trimmed; blank lines, section heads and lines
// without a key left out. Nothing when the file cannot be read.
QList<QPair<QString, QString>> ReadKeyValueLines(const QString &path);

// ---- Formatting values ---------------------------------------------------------------------

// unit 0 bytes, 1 bits: "1.5 KBytes", "1.5 KB", "700 Mb", "0 B".
QString FormatByteSize(int unit, bool shortForm, double value);
// mode 0 "mm:ss"; mode 1 "hh:mm:ss" (or "hh:mm" with hoursAndMinutesOnly), with "N day(s), "
// in front when the duration reaches a day.
QString FormatDuration(int mode, bool hoursAndMinutesOnly, qint64 milliseconds);
// clock 0 twelve-hour, 1 twenty-four-hour; seconds 0 shown, 1 not shown. Empty for -1 or any
// other clock or seconds value. The month is the locale's short month name.
QString FormatFileDate(qint32 dosDateTime, int clock, int seconds, const QLocale &locale = QLocale());
// "(mmm dd yyyy)" or "mmm/dd/yyyy"; empty for -1.
QString FormatFileDateOnly(qint32 dosDateTime, bool parenthesised, const QLocale &locale = QLocale());
// "MAME v0.251": the name, " v" and the version; the name alone when no version is known.
QString WithVersion(const QString &name, const QString &version);
// The key when it is a digit, Backspace, or "." when allowPoint; otherwise 0 (swallowed).
char16_t FilterNumericKey(char16_t key, bool allowPoint);
