/*
 * Gives the console tool windows their tiled list of systems, their layout settings in an ini
 * section, and rows of a set height in report views. The settings struct works in both directions:
 * its numbers are the defaults while reading, and the length of ColumnWidths decides how many
 * width keys are read or written. It therefore has to be sized before either call, and reader and
 * writer must agree on the key names.
 */
#include "ui/conscomp/ConsoleToolWindows.h"

#include "core/RefusedLinkWrites.h"

#include "ui/common/SystemListViews.h"
#include "ui/conscomp/ConsoleSystemsList.h"

#include "core/FileServices.h"
#include "core/IniFile.h"
#include "appearance/LayoutHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

void FillConsoleToolSystemsList(QListWidget *list, int firstSystem, bool largeScreen, const std::function<bool(int)> &shown)
{
    const int iconSize = largeScreen ? LargeScreenSystemIconSize : 32;
    list->clear();
    list->setIconSize(QSize(iconSize, iconSize));
    // The list may be filled again later; a delegate from an earlier fill is kept, so they do not
    // pile up on the list.
    if (!qobject_cast<SystemItemDelegate *>(list->itemDelegate()))
        list->setItemDelegate(new SystemItemDelegate(list));
    // Tiles: the icon over the name and the kind.
    SetUpIconTiles(list, iconSize, largeScreen ? LargeScreenSystemTile : SystemsTileGridSize(list, 118));
    // 500 asks for no selection, so choosing the current row is left to the caller.
    const ConsoleSystemsListFill fill = ConsoleSystemsListRows(500, ConsoleSystemsListMode::All, firstSystem);
    for (const ConsoleSystemsListRow &row : fill.Rows) {
        auto *item = new QListWidgetItem(row.Caption, list);
        SetConsoleSystemItem(item, row.System, iconSize);
        item->setData(Qt::UserRole, row.System);
        // Systems that are not shown are hidden and not left out, so row numbers do not depend on
        // `shown`. The item must already be in the list for this to work, which its constructor
        // has seen to.
        item->setHidden(shown && !shown(row.System));
    }
}

// The size, the panel width and the column widths keep the caller's value when their key is
// missing. The three flags do not: without a key they become false.
bool ReadConsoleToolWindowSettings(const QString &file, const QString &section, const QString &columnKey,
                                   ConsoleToolWindowSettings &s)
{
    if (!IsExistingFile(file))
        return false;
    const IniFile ini(file);
    s.Maximized = ini.ReadString(section, QStringLiteral("WindowState"), QStringLiteral("Normal")) == QLatin1String("Maximized");
    s.Size = QSize(ini.ReadInteger(section, QStringLiteral("ScreenWidth"), s.Size.width()),
                   ini.ReadInteger(section, QStringLiteral("ScreenHeight"), s.Size.height()));
    s.SystemsPanelWidth = ini.ReadInteger(section, QStringLiteral("SystemsPanelWidth"), s.SystemsPanelWidth);
    s.HideSystemsScrollBar = ini.ReadInteger(section, QStringLiteral("SystemsHideScrollBarArea"), 0) == 1;
    // With three widths and the key "Col" this reads Col0, Col1 and Col2; further keys in the
    // section are ignored.
    for (size_t column = 0; column < s.ColumnWidths.size(); ++column)
        s.ColumnWidths[column] = ini.ReadInteger(section, columnKey + QString::number(column), s.ColumnWidths[column]);
    s.BiggerFont = ini.ReadInteger(section, QStringLiteral("ShowBiggerGamesListFont"), 0) == 1;
    return true;
}

// An empty result does not prove that the file was written: it is also returned for a read-only
// file and for a failure that the user has already been told about.
QString WriteConsoleToolWindowSettings(const QString &file, const QString &section, const QString &columnKey,
                                       const ConsoleToolWindowSettings &s, bool eraseSection)
{
    if (IsReadOnlyFileW(file))
        return {};
    IniFile ini(file);
    if (eraseSection)
        ini.EraseSection(section);
    ini.WriteString(section, QStringLiteral("WindowState"), s.Maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // A maximized window leaves the size keys alone, so unless the section was erased the last
    // normal size stays in it.
    if (!s.Maximized) {
        ini.WriteInteger(section, QStringLiteral("ScreenWidth"), s.Size.width());
        ini.WriteInteger(section, QStringLiteral("ScreenHeight"), s.Size.height());
    }
    ini.WriteInteger(section, QStringLiteral("SystemsPanelWidth"), s.SystemsPanelWidth);
    ini.WriteInteger(section, QStringLiteral("SystemsHideScrollBarArea"), s.HideSystemsScrollBar ? 1 : 0);
    for (size_t column = 0; column < s.ColumnWidths.size(); ++column)
        ini.WriteInteger(section, columnKey + QString::number(column), s.ColumnWidths[column]);
    ini.WriteInteger(section, QStringLiteral("ShowBiggerGamesListFont"), s.BiggerFont ? 1 : 0);
    ForceFileFolder(file);
    QString error;
    // A file whose refusal was told (a link, a read that failed) is left as a read-only one is.
    return ini.UpdateFile(&error) || WasRefusedLinkWriteTold(file) ? QString() : error;
}

// Only the height is replaced; the width still comes from the style and the cell's content.
QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (rowHeight_ > 0)
        size.setHeight(rowHeight_);
    return size;
}

// Counts open editors for Editing(). A cell for which the base class makes no editor is not
// counted, and the counter is mutable because Qt declares these overrides const.
QWidget *FixedRowDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        ++editors_;
    return editor;
}

// Balances createEditor; the test keeps the count from going below zero, where Editing() could
// miss the next editor.
void FixedRowDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editors_ > 0)
        --editors_;
    QStyledItemDelegate::destroyEditor(editor, index);
}
