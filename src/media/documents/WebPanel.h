#pragma once

#include <QString>

// The web panel's address for a game. Each "%s" of the template is replaced in turn by the next
// value (the set name, then the software list), percent-encoded so that a name can never change
// the address's structure; "%%" stays a literal "%" sign; any other "%" stays as written. A
// console or computer game gets the empty page.
QString FormatGameInfoAddress(const QString &pattern, const QString &setName, const QString &softwareList = QString());
QString GameInfoAddress(const QString &gameTemplate, const QString &softwareTemplate, const QString &setName,
                        const QString &softwareList, bool console);
