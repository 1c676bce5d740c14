#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Command lines are never handed to a shell: templates and the user's parameter texts are split
// into arguments with one rule, then placeholders are filled in inside each argument, so a value
// holding blanks, quotes, "$" or ";" stays one argument.

// Blanks (space, tab, line breaks) separate arguments outside double quotes. A double quote
// opens or closes a quoted stretch and is dropped ("a"b is ab; "" is an empty argument). Inside
// quotes, \" is a literal double quote; every other backslash is kept as it stands.
QStringList SplitCommandLine(QStringView text);

struct CommandPlaceholder {
    QString name;    // "%s", "%1", "<game>" ...
    QString value;
};

// Replaces every placeholder inside each argument in one left-to-right pass (a value is never
// searched again, so a value holding "%1" stays as it is; at one position the longest name
// wins). An argument that had text and becomes empty is dropped, so a missing value never turns
// into a stray empty argument; an argument that was empty ("") is kept.
QStringList SubstitutePlaceholders(const QStringList &arguments,
                                   const QList<CommandPlaceholder> &placeholders,
                                   Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Splits a template and fills in its placeholders.
QStringList BuildArguments(QStringView commandTemplate, const QList<CommandPlaceholder> &placeholders,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive);

// For display (the confirmation box): an argument that is empty or holds blanks or quotes is put
// in double quotes with inner quotes written \", the form SplitCommandLine reads back.
QString QuoteArgument(const QString &argument);
QString JoinArguments(const QStringList &arguments);
QString JoinCommandLine(const QString &program, const QStringList &arguments);
