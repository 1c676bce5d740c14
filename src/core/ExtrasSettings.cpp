/*
 * Loads and saves the game documents panel's settings and the clean install ticks, each in its own
 * section of an ini file. Two tables pair key names with struct fields, and loading and saving
 * walk the same table, so both sides agree on the keys. The document list has no table: its order
 * is stored as numbered keys whose two-digit values pass through one parser. Loaders fill a struct
 * the caller owns, and savers load the file before they change it.
 */
#include "core/ExtrasSettings.h"

#include "core/IniFile.h"

#include <QFileInfo>

namespace {

const QString GameDocuments = QStringLiteral("GameDocuments");
const QString CleanInstall = QStringLiteral("CleanInstall");

constexpr int MaxLayoutPixels = 32767;

// The keys with the values the panel gives them.
const IntegerKey<GameDocumentsSettings> LayoutKeys[] = {
    {"LayoutTop_Height", &GameDocumentsSettings::LayoutTop_Height, 0, MaxLayoutPixels},
    {"LayoutBottom_Height", &GameDocumentsSettings::LayoutBottom_Height, 0, MaxLayoutPixels},
    {"LayoutLeft_Width", &GameDocumentsSettings::LayoutLeft_Width, 0, MaxLayoutPixels},
    {"LayoutRight_Width", &GameDocumentsSettings::LayoutRight_Width, 0, MaxLayoutPixels},
    {"LayoutIndex", &GameDocumentsSettings::LayoutIndex, 0, 3},
    {"AutoGameDocs", &GameDocumentsSettings::AutoGameDocs, 0, 1},
};

// Ties a key to its field through a member pointer. An option without a row in the table below is
// neither loaded, saved nor counted by AnyTicked.
struct OptionKey {
    const char *key;
    int CleanInstallOptions::*field;
};
const OptionKey OptionKeys[] = {
    {"SelectArcadeEmulators", &CleanInstallOptions::SelectArcadeEmulators},
    {"CreateArcadeGamesList", &CleanInstallOptions::CreateArcadeGamesList},
    {"SelectConsoleComputerEmulators", &CleanInstallOptions::SelectConsoleComputerEmulators},
    {"SelectConsoleComputerGamesFolders", &CleanInstallOptions::SelectConsoleComputerGamesFolders},
    {"CreateConsoleComputerGamesList", &CleanInstallOptions::CreateConsoleComputerGamesList},
};


} // namespace

// Gives kinds 1 to 6 in order, all shown: the same list the loader builds from its fallback values
// "11" to "61".
QList<GameDocumentEntry> GameDocumentsSettings::DefaultGameDocs()
{
    QList<GameDocumentEntry> list;
    for (int kind = 1; kind <= 6; ++kind)
        list.append({kind, true});
    return list;
}

bool CleanInstallOptions::AnyTicked() const
{
    for (const OptionKey &k : OptionKeys)
        if (this->*k.field)
            return true;
    return false;
}

// Only ASCII digits pass, as isDigit also accepts those of other scripts. At position 3, "40"
// gives kind 4 hidden, "abc" falls back to "31", and "72" returns false with the entry untouched.
// A second digit other than 1 means hidden.
bool ParseDocIndexValue(int position, const QString &value, GameDocumentEntry &entry)
{
    QString text = value;
    if (text.size() != 2 || !text[0].isDigit() || !text[1].isDigit() || text[0].unicode() > 127
        || text[1].unicode() > 127)
        text = QString::number(position) + QLatin1Char('1');
    const int kind = text[0].digitValue();
    if (kind < 1 || kind > 6)
        return false;
    entry.Kind = kind;
    entry.Shown = text[1] == QLatin1Char('1');
    return true;
}

void LoadGameDocumentsSettings(GameDocumentsSettings &s, const QString &iniFile, QStringList *outOfRange)
{
    IniFile ini;
    if (QFileInfo(iniFile).isFile()) {
        ini.SetFileName(iniFile);
        ini.Load();
    }
    ReadIntegerKeys(ini, GameDocuments, LayoutKeys, s, outOfRange);
    // Cleared first, as the struct starts with a full default list and the loop appends. Key order
    // is list order: DocIndex1=31 puts kind 3 first. A refused value leaves the list shorter.
    s.GameDocs.clear();
    for (int n = 1; n <= 6; ++n) {
        const QString value = ini.ReadString(GameDocuments, QStringLiteral("DocIndex") + QString::number(n),
                                             QString::number(n) + QLatin1Char('1'));
        GameDocumentEntry entry;
        if (ParseDocIndexValue(n, value, entry))
            s.GameDocs.append(entry);
    }
    s.DisplayMode = ReadIntegerInRange(ini, GameDocuments, QStringLiteral("DisplayMode"), s.DisplayMode, 0, 1, outOfRange);
    s.DisplayModeTabIndex =
        ReadIntegerInRange(ini, GameDocuments, QStringLiteral("DisplayModeTabIndex"), s.DisplayModeTabIndex, 0, 1, outOfRange);
}

bool SaveGameDocumentsSettings(GameDocumentsSettings &s, const QString &iniFile)
{
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    WriteIntegerKeys(ini, GameDocuments, LayoutKeys, s);
    if (s.GameDocs.isEmpty())
        s.GameDocs = GameDocumentsSettings::DefaultGameDocs();
    for (int i = 0; i < s.GameDocs.size(); ++i)
        ini.WriteString(GameDocuments, QStringLiteral("DocIndex") + QString::number(i + 1),
                        QString::number(s.GameDocs[i].Kind) + (s.GameDocs[i].Shown ? QLatin1Char('1') : QLatin1Char('0')));
    // Any mode other than 1 is stored as 0, which keeps the value within the range the loader
    // accepts.
    ini.WriteInteger(GameDocuments, QStringLiteral("DisplayMode"), s.DisplayMode == 1 ? 1 : 0);
    ini.WriteInteger(GameDocuments, QStringLiteral("DisplayModeTabIndex"), s.DisplayModeTabIndex);
    return ini.UpdateFile();
}

void LoadCleanInstallOptions(CleanInstallOptions &options, const QString &iniFile, QStringList *outOfRange)
{
    // Without a file the caller's values stay; with one, a missing key falls back to 1, whatever
    // the field held before.
    if (!QFileInfo(iniFile).isFile())
        return;
    const IniFile ini(iniFile);
    for (const OptionKey &k : OptionKeys)
        options.*k.field = ReadIntegerInRange(ini, CleanInstall, QLatin1String(k.key), 1, 0, 1, outOfRange);
}

bool SaveCleanInstallOptions(const CleanInstallOptions &options, const QString &iniFile)
{
    // Checked before the file is opened, so false can mean nothing was ticked as well as a failed
    // write.
    if (!options.AnyTicked())
        return false;
    IniFile ini;
    if (!LoadIniForUpdate(ini, iniFile))
        return false;
    for (const OptionKey &k : OptionKeys)
        ini.WriteInteger(CleanInstall, QLatin1String(k.key), options.*k.field ? 1 : 0);
    return ini.UpdateFile();
}
