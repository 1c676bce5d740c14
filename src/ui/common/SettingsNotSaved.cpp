#include "ui/common/SettingsNotSaved.h"

#include "core/AtomicFileWriter.h"
#include "core/FileServices.h"
#include "core/MainSettings.h"
#include "core/UserMessages.h"
#include "ui/common/uMessageBox.h"

#include <QDir>

void ShowSettingsNotSaved(const QString &caption, const QString &file, const QString &error, bool usedUntilExit)
{
    ShowSettingsNotSaved(caption, QStringList{file}, error, usedUntilExit);
}

void ShowSettingsNotSaved(const QString &caption, const QStringList &given, const QString &error, bool usedUntilExit)
{
    // A file left as it was because of a link on its way is told once.
    const QStringList files = FilesNotToldOf(given);
    if (files.isEmpty())
        return;
    const bool one = files.size() == 1;
    PrepareMessageBox(false);
    AddMessageBoxText(one ? QStringLiteral("This settings file could not be written:\r\n")
                          : QStringLiteral("These settings files could not be written:\r\n"));
    bool full = false;
    for (const QString &file : files) {
        AddMessageBoxText(QDir::toNativeSeparators(file) + QStringLiteral("\r\n"), 0x0000FF);
        full = full || IsFileSystemFull(file);
    }
    if (!error.isEmpty())
        AddMessageBoxText(error + QStringLiteral("\r\n"));
    if (full)
        AddMessageBoxText(QStringLiteral("The disk is full. "));
    AddMessageBoxText(one ? QStringLiteral("The file keeps its earlier contents.")
                          : QStringLiteral("The files keep their earlier contents."));
    if (usedUntilExit)
        AddMessageBoxText(QStringLiteral(" The changes are used until the program ends."));
    ShowMessageBox(caption, QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2);
}

void ShowSettingsOutOfRange(const QString &caption, const QString &file, const QStringList &values)
{
    if (values.isEmpty())
        return;
    QStringList report;
    AppendOutOfRange(report, file, values);
    ShowUserMessage(DamagedSettingsMessage({}, report, caption));
}
