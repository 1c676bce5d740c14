/*
 * Loads the Model2 ini file into a Model2SettingsState and saves it back by editing single lines,
 * so that unrelated lines and trailing notes survive. ROM folders are the numbered DirN lines
 * under [RomDirs], where a leading ";" marks a folder as switched off; the other settings are
 * found by the names in Model2KeyTable. Saving reads the file again and edits that copy, since the
 * state holds values and not text. Table keys the file lacks are skipped on loading and are not
 * added on saving.
 */
#include "arcade/Model2Settings.h"

#include "core/TextCodec.h"
#include "core/MameOptionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString LineText(const MameOptionFile &file, int i) { return DecodeText(file.Line(i)); }

// The name of a line: its text before "=", trimmed; empty without "=".
QString LineName(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// Searches the whole file whatever the section, and the first match wins. A line such as ";Key=1"
// does not match, because its name includes the ";".
int FindKeyLine(const MameOptionFile &file, const QString &key)
{
    for (int i = 0; i < file.LineCount(); ++i)
        if (LineName(LineText(file, i)).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FindRomDirsLine(const MameOptionFile &file)
{
    for (int i = 0; i < file.LineCount(); ++i)
        if (LineText(file, i).trimmed().compare(QLatin1String("[RomDirs]"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The lines of the folder block after "[RomDirs]": up to the first empty line or section.
int RomDirsBlockEnd(const MameOptionFile &file, int header)
{
    // The result is one past the last line of the block: with the header at 4, folders at 5 and 6
    // and an empty line at 7, it is 7. An empty block gives header + 1.
    int i = header + 1;
    while (i < file.LineCount()) {
        const QString text = LineText(file, i).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('[')))
            break;
        ++i;
    }
    return i;
}

bool IsFolderLine(const QString &line)
{
    // Matches "Dir1", ";Dir2" and "; dir10". A line without "=" has an empty name and fails, so
    // plain remarks inside the block are not taken for folders.
    static const QRegularExpression name(QStringLiteral("^;?\\s*dir\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return name.match(LineName(line)).hasMatch();
}

} // namespace

bool IsModel2NumberKey(const QString &key)
{
    static const QStringList numbers{"ForceManaged", "FullMode", "FullScreenWidth", "FullScreenHeight", "WideScreenWindow",
                                     "Frameskip", "RawDevP1", "RawDevP2"};
    return numbers.contains(key, Qt::CaseInsensitive);
}

Model2SettingsState::Model2SettingsState()
{
    // Gives each table key a value from the start, which it keeps when the file has no line for
    // it.
    for (const Model2KeyInfo &k : Model2KeyTable)
        SetValue(k.key, k.whenEmpty);
}

QString Model2IniLine(const QString &oldLine, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    const qsizetype semi = oldLine.indexOf(QLatin1Char(';'));
    // The note after ";" is kept and starts at column 32 when the new text is shorter than that;
    // longer text is not cut, and the note follows it directly.
    return semi < 0 ? line : line.leftJustified(32) + oldLine.mid(semi);
}

bool LoadModel2Settings(const QString &path, Model2SettingsState &state)
{
    const std::optional<QByteArray> bytes = ReadSettingsFile(path);
    if (!bytes)
        return false;
    MameOptionFile file;
    file.LoadFromBytes(*bytes);
    // Cleared only once the file has been read, so a failed load leaves the state as it was.
    state.folders.clear();
    const int header = FindRomDirsLine(file);
    if (header >= 0) {
        const int end = RomDirsBlockEnd(file, header);
        // Folders are gathered by number and not by their place in the file, and missing numbers
        // are skipped. For each number the active line is sought first, so "Dir3" wins over
        // ";Dir3" even when it stands lower.
        for (int n = 1; n <= Model2MaxRomFolders; ++n) {
            const QString active = QStringLiteral("Dir%1").arg(n);
            const QString inactive = QLatin1Char(';') + active;
            int found = -1;
            bool isActive = true;
            for (int i = header + 1; i < end && found < 0; ++i)
                if (LineName(LineText(file, i)).compare(active, Qt::CaseInsensitive) == 0)
                    found = i;
            for (int i = header + 1; i < end && found < 0; ++i)
                if (LineName(LineText(file, i)).remove(QLatin1Char(' ')).compare(inactive, Qt::CaseInsensitive) == 0) {
                    found = i;
                    isActive = false;
                }
            if (found < 0)
                continue;
            // Takes everything after the first "=", so a folder name that itself holds "=" stays
            // whole.
            const QString folder = LineText(file, found).section(QLatin1Char('='), 1).trimmed();
            if (!folder.isEmpty())
                state.folders.append({folder, isActive});
        }
    }
    for (const Model2KeyInfo &k : Model2KeyTable) {
        const int i = FindKeyLine(file, QLatin1String(k.key));
        if (i < 0)
            continue;
        const QString value = LineText(file, i).section(QLatin1Char('='), 1).section(QLatin1Char(';'), 0, 0).trimmed();
        bool ok = false;
        const int n = value.toInt(&ok);
        // Empty or non-numeric text falls back to the key's default. Keys outside the number list
        // are switches, so a 5 becomes 1 for them but stays 5 for a number key.
        const int v = value.isEmpty() || !ok ? k.whenEmpty : n;
        state.SetValue(k.key, IsModel2NumberKey(QLatin1String(k.key)) ? v : (v != 0 ? 1 : 0));
    }
    return true;
}

SettingsSaveResult SaveModel2Settings(const QString &path, const Model2SettingsState &state)
{
    SettingsSaveResult result;
    // The emulator's own file is never created here; one that is there but may not be read is
    // said.
    const std::optional<QByteArray> bytes = ReadSettingsFile(path, &result);
    if (!bytes)
        return result;
    MameOptionFile file;
    file.LoadFromBytes(*bytes);
    const int header = FindRomDirsLine(file);
    // Without the section only the folders are given up; the other keys are still saved below.
    if (header < 0) {
        result.errors << QStringLiteral("    \"%1\" has no [RomDirs] section: the ROM folders were not saved.")
                             .arg(QDir::toNativeSeparators(path));
    } else {
        const int end = RomDirsBlockEnd(file, header);
        // Runs backwards so that removing a line does not shift the ones still to be checked.
        for (int i = end - 1; i > header; --i)
            if (IsFolderLine(LineText(file, i)))
                file.RemoveLines(i, 1);
        // The folders go directly under the header, ahead of the lines that were kept, and are
        // numbered afresh: those loaded from Dir1 and Dir4 are saved as Dir1 and Dir2.
        int at = header + 1;
        int n = 0;
        for (const Model2Folder &f : state.folders) {
            if (++n > Model2MaxRomFolders)
                break;
            // The folder is filled in last, so a "%1" within its name is not replaced.
            file.InsertLine(at++, QStringLiteral("%1Dir%2=%3").arg(f.active ? QString() : QStringLiteral(";")).arg(n).arg(f.folder).toUtf8());
        }
    }
    for (const Model2KeyInfo &k : Model2KeyTable) {
        // Looked up only now, because the folder edits above may have moved the lines.
        const int i = FindKeyLine(file, QLatin1String(k.key));
        if (i < 0)
            continue;
        const QString old = LineText(file, i);
        const QString value = QString::number(state.Value(k.key));
        const QString current = old.section(QLatin1Char('='), 1).section(QLatin1Char(';'), 0, 0).trimmed();
        // An empty value counts as its default, so "Key=" stays empty as long as the state still
        // holds that default.
        if (current == value || (current.isEmpty() && k.whenEmpty == state.Value(k.key)))
            continue;   // unchanged values keep their lines as they stand
        file.ReplaceLine(i, Model2IniLine(old, QLatin1String(k.key), value).toUtf8());
    }
    result.Add(WriteSettingsFile(path, file.ToBytes()));
    return result;
}
