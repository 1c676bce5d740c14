/*
 * Builds a test program folder in two stages. The XML is first parsed into arcade/games, then the
 * set names are read back from the resulting mame.zv and spread over the companion files by their
 * index. The same XML therefore gives the same files, and a set's entries can be worked out from
 * its position in the list. The root must end in a slash, because paths are made by appending to
 * it.
 */
#pragma once

// A program folder holding a MAME list made from MAME 0.251's own -listxml output (a subset of
// its machines, tests/data/listxml/mame0251_subset.xml) with every companion file the loader
// reads: catver.ini, category.ini, version.ini, mature.ini, nplayers.ini, languages.ini and a
// played-games file. Each set gets a category and a version, players, and some a language, a
// mature mark or plays.

#include "core/Globals.h"
#include "catalogue/MameListXmlReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

inline bool MakeRealListFolder(const QString &root, const QString &listXml)
{
    const QString games = root + QStringLiteral("arcade/games/");
    const QString filters = root + QStringLiteral("arcade/filters/");
    QDir().mkpath(games);
    QDir().mkpath(filters);
    QDir().mkpath(root + QStringLiteral("arcade/played_games/"));
    MameListReaderSettings settings;
    settings.ArcadeSystem = 1;
    settings.Version = 251;
    settings.Title = QStringLiteral("MAME");
    settings.EmulatorVersion = QStringLiteral("MAME v0.251");
    settings.OutputFolder = settings.ListFolder = games;
    // The global folder points at the new root only during the parse and is put back before the
    // result is checked, so a failed parse does not leave it changed.
    const QString saved = ProgramFolder;
    ProgramFolder = root;
    const bool ok = ParseListXml(listXml, settings).Ok;
    ProgramFolder = saved;
    if (!ok)
        return false;

    QFile zv(games + QStringLiteral("mame.zv"));
    if (!zv.open(QIODevice::ReadOnly))
        return false;
    QStringList sets;
    for (const QByteArray &line : zv.readAll().split('\n')) {
        const int eq = int(line.indexOf('='));
        // The text before the first = is taken as a set name. Lines without one (-1) or with
        // nothing before it (0) are skipped, as are section headers and keys starting with
        // description or version.
        if (eq > 0 && !line.startsWith('[') && !line.startsWith("description") && !line.startsWith("version"))
            sets.append(QString::fromLatin1(line.left(eq)));
    }
    // Opening for writing does not make folders, so the mkpath calls have to come first. Empty
    // text writes 0 bytes and still counts as success.
    auto write = [](const QString &path, const QString &text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
    };
    const char *categories[] = {"Maze / Collect", "Fighter / Versus", "Shooter / Flying Vertical", "Platform / Run Jump",
                                "Sports / Soccer", "Driving / Race", "Puzzle / Drop", "Casino / Cards"};
    // catver.ini names every other set; category.ini and version.ini every third, so some sets
    // take their category and version from one file, some from the other.
    QString catver = QStringLiteral("[Category]\r\n");
    // Only even indexes occur, so i % 8 picks categories 0, 2, 4 and 6. The suffix shows which
    // file a category came from.
    for (int i = 0; i < sets.size(); i += 2)
        catver += sets[i] + QLatin1Char('=') + QLatin1String(categories[i % 8]) + QStringLiteral(" (catver)\r\n");
    catver += QStringLiteral("[VerAdded]\r\n");
    // Index 0 gives .37 and index 198 gives .235; index 200 starts again at .37.
    for (int i = 0; i < sets.size(); i += 2)
        catver += sets[i] + QStringLiteral("=.%1\r\n").arg(37 + i % 200);
    QString category, version, mature = QStringLiteral("[ROOT_FOLDER]\r\n"), nplayers = QStringLiteral("[NPlayers]\r\n");
    for (int c = 0; c < 8; ++c) {
        category += QLatin1Char('[') + QLatin1String(categories[c]) + QStringLiteral("]\r\n");
        // Starts 0, 3 to 21 with a step of 24 put each multiple of three in exactly one section:
        // index 27 falls under categories[1]. Index 6 is in catver.ini as well, with a different
        // category.
        for (int i = c * 3; i < sets.size(); i += 24)
            category += sets[i] + QStringLiteral("\r\n");
        category += QStringLiteral("\r\n");
    }
    for (int v = 0; v < 10; ++v) {
        version += QStringLiteral("[0.%1]\r\n").arg(100 + v);
        // The same scheme with ten sections: index 33 falls under 0.101.
        for (int i = v * 3; i < sets.size(); i += 30)
            version += sets[i] + QStringLiteral("\r\n");
        version += QStringLiteral("\r\n");
    }
    for (int i = 0; i < sets.size(); i += 5)
        mature += sets[i] + QStringLiteral("\r\n");
    for (int i = 0; i < sets.size(); ++i)
        nplayers += sets[i] + QStringLiteral("=%1P alt\r\n").arg(1 + i % 4);
    QString languages;
    const char *names[] = {"English", "Japanese", "Spanish"};
    for (int l = 0; l < 3; ++l) {
        languages += QLatin1Char('[') + QLatin1String(names[l]) + QStringLiteral("]\r\n");
        // Index 8 is Japanese; indexes whose remainder by 7 is 3 or more get no language.
        for (int i = l; i < sets.size(); i += 7)
            languages += sets[i] + QStringLiteral("\r\n");
        languages += QStringLiteral("\r\n");
    }
    QString played;
    // Index 11 gives =3;1483043786;11000.
    for (int i = 0; i < sets.size(); i += 11)
        played += sets[i] + QStringLiteral("=%1;1483043786;%2\r\n").arg(i % 9 + 1).arg(i * 1000);
    return write(filters + QStringLiteral("catver.ini"), catver) && write(filters + QStringLiteral("category.ini"), category)
           && write(filters + QStringLiteral("version.ini"), version) && write(filters + QStringLiteral("mature.ini"), mature)
           && write(filters + QStringLiteral("nplayers.ini"), nplayers)
           && write(filters + QStringLiteral("languages.ini"), languages)
           && write(root + QStringLiteral("arcade/played_games/mame.txt"), played);
}
