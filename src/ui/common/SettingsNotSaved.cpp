/*
 * Tells the user which settings files could not be written, why, and what is now at their paths.
 * That last part is read from the disk at the time of the call, not remembered from the failed
 * write, so call these functions straight after the failure. The message box is put together in
 * order: PrepareMessageBox, then the pieces of text, then ShowMessageBox. Values out of range take
 * a separate way, through a report and DamagedSettingsMessage.
 */
#include "ui/common/SettingsNotSaved.h"

#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/FileStreams.h"
#include "core/RefusedLinkWrites.h"
#include "core/MainSettings.h"
#include "core/UserMessages.h"
#include "ui/common/uMessageBox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// Kept is a file at the path, NotMade is nothing there at all, and Other is anything else, such as
// a folder or a link without a target.
enum class UnwrittenState { Kept, NotMade, Other };

// Links are followed, so a link to an existing file counts as Kept.
UnwrittenState StateOfUnwritten(const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile())
        return UnwrittenState::Kept;
    // exists() is false for a link whose target is gone; without isSymLink such a link would be
    // reported as a file that was not there.
    return info.exists() || info.isSymLink() ? UnwrittenState::Other : UnwrittenState::NotMade;
}

QString UnwrittenStateText(UnwrittenState state, bool one)
{
    switch (state) {
    case UnwrittenState::Kept:
        return one ? QStringLiteral("The file keeps its earlier contents.") : QStringLiteral("The files keep their earlier contents.");
    case UnwrittenState::NotMade:
        return one ? QStringLiteral("The file was not there and was not made.")
                   : QStringLiteral("The files were not there and were not made.");
    // This text names no file, so it serves for one and for several.
    case UnwrittenState::Other:
        break;
    }
    return QStringLiteral("Nothing there was changed.");
}
}   // namespace

QString UnwrittenFileState(const QString &file) { return UnwrittenStateText(StateOfUnwritten(file), true); }

// Recorded reasons come before the checks of the file as it is now, which are only a fallback. The
// result may be empty, and callers must allow for that.
QString UnwrittenFileReason(const QString &file)
{
    if (QString reason = WriteFailureReason(file); !reason.isEmpty())
        return reason;
    // A save that stopped before its write: a link refused, a read that failed.
    if (QString refused = RefusedLinkWriteReason(file); !refused.isEmpty())
        return refused;
    if (IsReadOnlyFileW(file))
        return QStringLiteral("The file is read-only.");
    return IsFileSystemFull(file) ? QStringLiteral("The disk is full.") : QString();
}

// A reason passed in wins over the file's own. With neither, a missing file gives "The file could
// not be written. The file was not there and was not made."
QString UnwrittenFileLine(const QString &file, const QString &reason)
{
    QString why = reason.isEmpty() ? UnwrittenFileReason(file) : reason;
    if (why.isEmpty())
        why = QStringLiteral("The file could not be written.");
    return AsSentence(why) + QLatin1Char(' ') + UnwrittenFileState(file);
}

void ShowSettingsNotSaved(const QString &caption, const QString &file, const QString &error, bool usedUntilExit)
{
    ShowSettingsNotSaved(caption, QStringList{file}, error, usedUntilExit);
}

void ShowSettingsNotSaved(const QString &caption, const QStringList &given, const QString &error, bool usedUntilExit)
{
    // A file left as it was because of a link on its way is told once.
    const QStringList files = FilesNotToldOf(given);
    // Nothing is shown when the user has already been told of every file given.
    if (files.isEmpty())
        return;
    const bool one = files.size() == 1;
    PrepareMessageBox(false);
    AddMessageBoxText(one ? QStringLiteral("This settings file could not be written:\r\n")
                          : QStringLiteral("These settings files could not be written:\r\n"));
    // What became of the files is said once for all when it is the same for each, else under each.
    QList<UnwrittenState> states;
    for (const QString &file : files)
        states << StateOfUnwritten(file);
    // One file is always alike. Two kept files share one plural sentence at the end; a kept one
    // and a missing one each get their own singular sentence under their path.
    const bool alike = std::all_of(states.cbegin(), states.cend(), [&states](UnwrittenState s) { return s == states.first(); });
    bool full = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        AddMessageBoxText(QDir::toNativeSeparators(files[i]) + QStringLiteral("\r\n"), 0x0000FF);
        // Without a reason given, each file's own (a full disk among them).
        QStringList said;
        if (error.isEmpty())
            said << UnwrittenFileReason(files[i]);
        if (!alike)
            said << UnwrittenStateText(states[i], true);
        // A file's reason can be empty; removing it avoids an indented line with nothing on it.
        said.removeAll(QString());
        if (!said.isEmpty())
            AddMessageBoxText(QStringLiteral("    ") + said.join(QLatin1Char(' ')) + QStringLiteral("\r\n"));
        // With an error given, the files' own reasons are not looked up, so a full disk is checked
        // for here and told once below, however many files it concerns.
        full = full || (!error.isEmpty() && IsFileSystemFull(files[i]));
    }
    if (!error.isEmpty())
        AddMessageBoxText(AsSentence(error) + QStringLiteral("\r\n"));
    if (full)
        AddMessageBoxText(QStringLiteral("The disk is full. "));
    if (alike)
        AddMessageBoxText(UnwrittenStateText(states.first(), one) + QLatin1Char(' '));
    if (usedUntilExit)
        AddMessageBoxText(QStringLiteral("The changes are used until the program ends."));
    ShowMessageBox(caption, QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2);
}

void ShowSettingsOutOfRange(const QString &caption, const QString &file, const QStringList &values)
{
    // Without values there is nothing to report, and no message appears.
    if (values.isEmpty())
        return;
    QStringList report;
    AppendOutOfRange(report, file, values);
    ShowUserMessage(DamagedSettingsMessage({}, report, caption));
}
