/*
 * Builds the address shown for a game by choosing a template and filling its placeholders in one
 * left-to-right scan.
 */
#include "media/documents/WebPanel.h"

#include <QUrl>

QString FormatGameInfoAddress(const QString &pattern, const QString &setName, const QString &softwareList)
{
    const QString values[2] = {QString::fromLatin1(QUrl::toPercentEncoding(setName)),
                               QString::fromLatin1(QUrl::toPercentEncoding(softwareList))};
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar n = pattern.at(i + 1);
            if (n == QLatin1Char('s')) {
                // With "g=%s&l=%s", set "a b" and list "c" give "g=a%20b&l=c". A third placeholder
                // becomes empty. Inserted values are not scanned again, so their percent signs
                // cannot act as placeholders.
                out += next < 2 ? values[next] : QString();
                ++next;
                ++i;
                continue;
            }
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString GameInfoAddress(const QString &gameTemplate, const QString &softwareTemplate, const QString &setName,
                        const QString &softwareList, bool console)
{
    // Tested first, so a console game gets the blank page even when it has a software list.
    if (console)
        return QStringLiteral("about:blank");
    if (!softwareList.isEmpty())
        return FormatGameInfoAddress(softwareTemplate, setName, softwareList);
    return FormatGameInfoAddress(gameTemplate, setName);
}
