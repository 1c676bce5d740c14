/*
 * Provides helpers for the file tools: a query for the free bytes at a folder, the path of a
 * document and a check box with its name and state set.
 */
#include "ui/gamefiles/GameFileToolParts.h"

#include "core/Globals.h"

#include <QCheckBox>
#include <QDir>
#include <QStorageInfo>

std::optional<qint64> FreeBytesAt(const QString &folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot())
        if (!dir.cdUp())
            break;
    const QStorageInfo storage(dir.absolutePath());
    // No value means the file system could not be determined, which callers must keep apart from
    // zero free bytes.
    if (!storage.isValid())
        return std::nullopt;
    return storage.bytesAvailable();
}

QString SystemsFoldersDocument()
{
    return ProgramFolder + QStringLiteral("docs/console_computer/special_rules/systemsfolders.txt");
}

// The box has no parent yet, so the caller must put it into a layout or delete it.
QCheckBox *MakeToolCheckBox(const QString &caption, const char *name, bool checked)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}
