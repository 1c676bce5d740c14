/*
 * Turns a command template into an argument list and argument lists back into one line of text.
 * The template is first split at blanks outside double quotes, then placeholders are replaced
 * inside each finished argument, so a value containing blanks stays within one argument. In the
 * other direction, each argument is quoted where needed and the results are joined with single
 * spaces. The functions share no state.
 */
#include "core/CommandLine.h"

#include <algorithm>

namespace {
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
}

QStringList SplitCommandLine(QStringView text)
{
    QStringList args;
    QString current;
    bool inArgument = false;   // an argument has started (it may still be empty: "")
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A backslash escapes only a quote, and only inside quotes: "a\"b" gives a"b, while
            // the one in "C:\dir" is kept.
            if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (IsBlank(c)) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
            }
            continue;
        }
        // Set before the quote is looked at, so "" still yields an empty argument; a"b c"d yields
        // the single argument ab cd.
        inArgument = true;
        if (c == u'"')
            quoted = true;
        else
            current += c;
    }
    // The end of the text also ends an argument whose quote was never closed.
    if (inArgument)
        args << current;
    return args;
}

QStringList SubstitutePlaceholders(const QStringList &arguments,
                                   const QList<CommandPlaceholder> &placeholders,
                                   Qt::CaseSensitivity cs)
{
    // Longest names first, so "%10" is not read as "%1" followed by "0".
    QList<const CommandPlaceholder *> order;
    // An empty name would match everywhere and advance by nothing, so the scan below would never
    // end.
    for (const CommandPlaceholder &p : placeholders)
        if (!p.name.isEmpty())
            order << &p;
    std::stable_sort(order.begin(), order.end(), [](const CommandPlaceholder *a, const CommandPlaceholder *b) {
        return a->name.size() > b->name.size();
    });

    QStringList out;
    out.reserve(arguments.size());
    for (const QString &arg : arguments) {
        QString result;
        qsizetype i = 0;
        while (i < arg.size()) {
            const CommandPlaceholder *hit = nullptr;
            for (const CommandPlaceholder *p : order)
                if (QStringView(arg).sliced(i).startsWith(p->name, cs)) {
                    hit = p;
                    break;
                }
            if (hit) {
                // The scan goes on after the name in the argument, so placeholder names inside a
                // value are not replaced.
                result += hit->value;
                i += hit->name.size();
            } else {
                result += arg[i];
                ++i;
            }
        }
        // An argument emptied by its placeholders is dropped; one that was already empty stays.
        if (!arg.isEmpty() && result.isEmpty())
            continue;
        out << result;
    }
    return out;
}

QStringList BuildArguments(QStringView commandTemplate, const QList<CommandPlaceholder> &placeholders,
                           Qt::CaseSensitivity cs)
{
    return SubstitutePlaceholders(SplitCommandLine(commandTemplate), placeholders, cs);
}

QString QuoteArgument(const QString &argument)
{
    // Without quotes an empty argument would vanish from the joined line.
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return IsBlank(c) || c == u'"'; });
    if (!needsQuotes)
        return argument;
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

QString JoinArguments(const QStringList &arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString &a : arguments)
        quoted << QuoteArgument(a);
    return quoted.join(u' ');
}

QString JoinCommandLine(const QString &program, const QStringList &arguments)
{
    const QString programText = QuoteArgument(program);
    return arguments.isEmpty() ? programText : programText + u' ' + JoinArguments(arguments);
}
