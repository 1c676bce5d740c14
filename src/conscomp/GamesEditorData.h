#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The games editor's data: one row per console or computer game of the games list, its title,
// year, manufacturer and players taken from the list or, when the list has none of them, from the
// system's extra-data file; saved back into the extra-data files.

struct EditorGame {
    int System = 0;
    int MediaKind = 1;
    QString FileName;
    QString Title;
    QString ShortTitle;
    QString Year;
    QString Manufacturer;
    QString Players;
    bool Favorite = false;
    qint64 Size = 0;
    QString SizeText;
};

using ExtraDataFileFor = std::function<QString(int system)>;

// Games without year, manufacturer and players read their line of their system's file.
void LoadEditorExtraData(std::vector<EditorGame> &games, const ExtraDataFileFor &fileFor);

// Writes every system that has games in the editor: the lines of its games in list order, after
// the lines of games the editor does not hold (kept as they were). A system whose games were all
// cleared gets its file emptied, so the clearing lasts. Files are written atomically and only when
// their text changes; the files that could not be written go to *failed.
bool SaveEditorExtraData(const std::vector<EditorGame> &games, const ExtraDataFileFor &fileFor, QStringList *failed);
