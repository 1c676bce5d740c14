/*
 * Turns a loaded games list into one byte array that can be compared whole. DumpGamesList walks
 * the items and then the groups in list order, writing an item's numbers first, then its texts,
 * then its line lists, each closed by a separator in the helpers. Position alone tells which field
 * a value belongs to, so reordering the fields or the list changes the result, and two dumps
 * compare only when the same field order made both.
 */
#pragma once

// Every field of every loaded item and group as text, one line per item: two loads that give the
// same text filled the same list. Used to hold the loader to the items it filled before.

#include "catalogue/GamesListItems.h"

#include <QByteArray>
#include <QString>

inline void AppendDumpField(QByteArray &out, const QString &text)
{
    out += text.toUtf8();
    out += '|';
}

inline void AppendDumpField(QByteArray &out, qint64 number)
{
    out += QByteArray::number(number);
    out += '|';
}

inline void AppendDumpLines(QByteArray &out, const SharedLines &lines)
{
    // Lines a and b come out as {a;b;}| and a list without lines as {}|, so an empty list still
    // holds its place and differs from a single empty line, {;}|.
    out += '{';
    lines.ForEach([&out](QByteArrayView line) {
        out += line;
        out += ';';
    });
    out += "}|";
}

inline QByteArray DumpGamesList(const GamesListData &list)
{
    QByteArray out;
    for (const TEasyGameInfo &r : list.Items) {
        // A braced list in a range-for needs one element type, hence the casts; PlayTime and Size
        // are qint64 already. A new field of another type needs its cast too.
        for (const qint64 n : {qint64(r.ShownIconType), qint64(r.IconType), qint64(r.HasChd), qint64(r.DiskKind),
                               qint64(r.ArcadeSystem), qint64(r.MachineFlag), qint64(r.ConsoleSystem),
                               qint64(r.MediaKind), qint64(r.GameKind), qint64(r.NeedsUtf8), qint64(r.Buttons),
                               qint64(r.AudioType), qint64(r.ScreenType), qint64(r.Orientation),
                               qint64(r.DriverStatus), qint64(r.EmulationStatus), qint64(r.ColorStatus),
                               qint64(r.SoundStatus), qint64(r.GraphicStatus), qint64(r.CocktailStatus),
                               qint64(r.ProtectionStatus), qint64(r.LanStatus), qint64(r.RequiresArtwork),
                               qint64(r.PlayCount), qint64(r.LastPlayed), r.PlayTime, qint64(r.Mechanical),
                               qint64(r.SaveState), qint64(r.Favorite), r.Size, qint64(r.Availability),
                               qint64(r.HasRomFiles), qint64(r.ScanMode), qint64(r.Merged), qint64(r.DiskCount),
                               qint64(r.OnlyUndumped), qint64(r.Crc32Collision), qint64(r.NoOwnRoms),
                               qint64(r.ParentNoOwnRoms), qint64(r.ChdOnly), qint64(r.Special),
                               qint64(r.ExtraFlag), qint64(r.Group)})
            AppendDumpField(out, n);
        // Pointers spare the copy of each string that a braced list of QString values would make.
        for (const QString *text :
             {&r.Title, &r.Year, &r.Manufacturer, &r.Controls, &r.Resolution, &r.RefreshRate, &r.Category,
              &r.VersionAdded, &r.Language, &r.SetName, &r.CloneOf, &r.DriverName, &r.BiosName, &r.Players,
              &r.PlayersIni, &r.MainCpu, &r.LastPlayedText, &r.PlayTimeText, &r.SizeText, &r.SoftwareList,
              &r.SoftwareMedia, &r.Compatibility, &r.Usage, &r.ShortTitle})
            AppendDumpField(out, *text);
        AppendDumpLines(out, r.DeviceSets);
        AppendDumpLines(out, r.RomList);
        AppendDumpLines(out, r.SoftwareLists);
        out += '\n';
    }
    for (const TGroupInfo &g : list.Groups) {
        // Item lines start with a number, so this word keeps a group line from being taken for
        // one.
        out += "group|";
        for (const qint64 n : {qint64(g.IconType), qint64(g.ArcadeSystem), qint64(g.MachineFlag), qint64(g.GameKind),
                               qint64(g.First), qint64(g.Count)})
            AppendDumpField(out, n);
        for (const QString *text : {&g.Title, &g.Year, &g.Manufacturer, &g.SetName, &g.SoftwareList})
            AppendDumpField(out, *text);
        out += '\n';
    }
    return out;
}
