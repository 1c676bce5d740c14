#include "ui/common/SettingsNotSaved.h"

#include "core/FileServices.h"
#include "core/MainSettings.h"
#include "core/UserMessages.h"
#include "ui/common/uMessageBox.h"

#include <QDir>

void ShowSettingsNotSaved(const QString &caption, const QString &file, const QString &error)
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("This settings file could not be written:\r\n"));
    AddMessageBoxText(QDir::toNativeSeparators(file) + QStringLiteral("\r\n"), 0x0000FF);
    if (!error.isEmpty())
        AddMessageBoxText(error + QStringLiteral("\r\n"));
    if (IsFileSystemFull(file))
        AddMessageBoxText(QStringLiteral("The disk is full. "));
    AddMessageBoxText(QStringLiteral("The file keeps its earlier contents."));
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
