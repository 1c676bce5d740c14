#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// zv_extras.ini: one section per tool window. This holds the two sections the main window
// owns; every writer keeps the other windows' sections.

struct GameDocumentEntry {
    int Kind = 1;        // 1 Info ... 6 Game Initialization
    bool Shown = true;
    bool operator==(const GameDocumentEntry &) const = default;
};

// [GameDocuments]
struct GameDocumentsSettings {
    int LayoutTop_Height = 151;
    int LayoutBottom_Height = 151;
    int LayoutLeft_Width = 151;
    int LayoutRight_Width = 151;
    int LayoutIndex = 0;       // 0 top, 1 bottom, 2 left, 3 right
    int AutoGameDocs = 0;
    QList<GameDocumentEntry> GameDocs = DefaultGameDocs();
    int DisplayMode = 0;       // 1 tabbed panels, else single panel
    int DisplayModeTabIndex = 0;

    static QList<GameDocumentEntry> DefaultGameDocs();
};

// [CleanInstall]: the first-run guide's options, 1 = ticked.
struct CleanInstallOptions {
    int SelectArcadeEmulators = 1;
    int CreateArcadeGamesList = 1;
    int SelectConsoleComputerEmulators = 1;
    int SelectConsoleComputerGamesFolders = 1;
    int CreateConsoleComputerGamesList = 1;
    bool AnyTicked() const;
};

// A "DocIndex<n>" value: two digits, kind then shown. Anything else reads as the position's
// default ("<n>1"); a kind outside 1..6 gives no entry.
bool ParseDocIndexValue(int position, const QString &value, GameDocumentEntry &entry);

// Readers keep the defaults for a missing file or section; a value outside what the program
// gives its key keeps the default and is noted in `outOfRange` as "[section] key=value". Writers
// answer false (and write nothing) for a read-only file.
void LoadGameDocumentsSettings(GameDocumentsSettings &settings, const QString &iniFile, QStringList *outOfRange = nullptr);
// An empty document list is first reset to the default one (and stays so in memory).
bool SaveGameDocumentsSettings(GameDocumentsSettings &settings, const QString &iniFile);
void LoadCleanInstallOptions(CleanInstallOptions &options, const QString &iniFile, QStringList *outOfRange = nullptr);
// Nothing is written when every option is unticked (the defaults then apply next time).
bool SaveCleanInstallOptions(const CleanInstallOptions &options, const QString &iniFile);
