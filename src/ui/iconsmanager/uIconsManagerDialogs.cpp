/*
 * Builds three dialogs of the icons manager: an editor for excluded icon names, a checklist of
 * games for the placeholder icon actions, and a chooser for the placeholder's source file. They
 * only collect choices and read icons for display; the caller fetches the result from Names(),
 * CheckedRows(), Placeholder() or Chosen() once the dialog is accepted. The checklist has to be
 * loaded with Fill() before it is shown, and its Source button gets candidates from the
 * SourceFiles callback, runs the chooser and stores the choice in placeholder_. Rows carry indexes
 * instead of copies of the games, so the missing list must keep its order while the checklist is
 * in use.
 */
#include "ui/iconsmanager/uIconsManager.h"

#include "core/DosDateTime.h"
#include "core/TextHelpers.h"
#include "ui/common/uMessageBox.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/GameIcons.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormArcadeVexa_ExcludedList::TFormArcadeVexa_ExcludedList(const QStringList &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeVexa_ExcludedList"));
    setWindowTitle(QStringLiteral("Excluded List for Not Used Vexa_ Icons"));
    auto *layout = new QVBoxLayout(this);
    ExcludedFiles = new QPlainTextEdit;
    ExcludedFiles->setPlainText(names.join(QLatin1Char('\n')));
    layout->addWidget(ExcludedFiles, 1);
    layout->addWidget(new QLabel(QStringLiteral(
        "Edit text above. Listed files will never be added into the icons list. Icon filenames only... do NOT add folders!")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Close and update the excluded list"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Close without updating"));
    layout->addWidget(buttons);
    // Ok is tested against the parsed names, not the raw text, so a text holding only blank lines
    // or folder paths keeps the dialog open as well. An empty list can therefore not be returned
    // through Ok; Cancel is the way out.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!Names().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Parses the editor's text afresh at each call, keeping the order of the lines and any duplicates.
// With the lines "a.ico", " b.ico ", an empty one and "sub/c.ico" the result is "a.ico" and
// "b.ico": the spaces are trimmed and the last two are dropped without a message.
QStringList TFormArcadeVexa_ExcludedList::Names() const
{
    QStringList names;
    for (const QString &line : ExcludedFiles->toPlainText().split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        // File names only: a line with a folder is not a name the scan can match.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
            names << name;
    }
    return names;
}

// ---- "Not Working" icons dialog ------------------------------------------------------------------

namespace {

const QString NotWorkingCaption = QStringLiteral("\"Not Working\" Icons");
// Stored on column 0 of each row. CheckedRows(), RowChanged() and SourceClick() tell the
// placeholder row from a game by the negative value, so a game row must never hold one.
constexpr int RowIndexRole = Qt::UserRole;   // index into the missing list; -1 for the placeholder row

// Any mode other than copy and update gets the delete caption, which matches the clamped range of
// mode_.
QString DialogActionCaption(int mode)
{
    return mode == NotWorkingCopy ? QStringLiteral("Copy Files") : mode == NotWorkingUpdate ? QStringLiteral("Update Files")
                                                                                            : QStringLiteral("Delete Files");
}

}   // namespace

// The mode is clamped because it indexes the prefixes array below: a 7 becomes 2 and gives the
// update dialog instead of reading past the end. The list stays empty until Fill() is called.
TFormArcadeVexa_DeleteNotWorkingIcons::TFormArcadeVexa_DeleteNotWorkingIcons(int mode, int arcadeSystem, QWidget *parent)
    : QDialog(parent), mode_(std::clamp(mode, 0, 2))
{
    setObjectName(QStringLiteral("FormArcadeVexa_DeleteNotWorkingIcons"));
    setProperty("Tag", arcadeSystem);
    // The order must follow the mode values: 0 delete, 1 copy, 2 update.
    static const char *const prefixes[] = {"Delete ", "Copy ", "Update "};
    setWindowTitle(QString::fromLatin1(prefixes[mode_]) + NotWorkingCaption);
    auto *layout = new QVBoxLayout(this);
    NotWorkingIcons = new QTreeWidget;
    NotWorkingIcons->setObjectName(QStringLiteral("NotWorkingIcons"));
    NotWorkingIcons->setRootIsDecorated(false);
    NotWorkingIcons->setIconSize(QSize(32, 32));
    NotWorkingIcons->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                                      QStringLiteral("Driver Name"), QStringLiteral("Driver Status")});
    NotWorkingIcons->setColumnWidth(0, 300);
    layout->addWidget(NotWorkingIcons, 1);
    auto *bottom = new QHBoxLayout;
    LabelHotkeys = new QLabel(QStringLiteral("\"SPACE\": Check/Uncheck   \"ESC\": Cancel   \"ENTER\": ") + DialogActionCaption(mode_));
    LabelHotkeys->setObjectName(QStringLiteral("LabelHotkeys"));
    LabelHotkeys->setProperty("Tag", mode_);
    bottom->addWidget(LabelHotkeys, 1);
    ButtonSource = new QPushButton(QStringLiteral("Source"));
    ButtonSource->setObjectName(QStringLiteral("ButtonSource"));
    ButtonSource->setToolTip(QStringLiteral("Click here to change the .ico source"));
    // Deleting needs no placeholder to copy from, so there is no source to change in that mode.
    ButtonSource->setEnabled(mode_ != NotWorkingDelete);
    // Push buttons in a QDialog are auto-default, so one with the focus would take Enter for
    // itself. Turning that off here and on Cancel leaves ButtonAction as the default.
    ButtonSource->setAutoDefault(false);
    ButtonAction = new QPushButton(DialogActionCaption(mode_));
    ButtonAction->setObjectName(QStringLiteral("ButtonAction"));
    ButtonAction->setToolTip(mode_ == NotWorkingCopy     ? QStringLiteral("Click here to copy \"zzz\" icon to checked games")
                             : mode_ == NotWorkingUpdate ? QStringLiteral("Click here to update \"zzz\" icon to checked games")
                                                         : QStringLiteral("Click here to delete checked files"));
    ButtonAction->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Click here to cancel the operation"));
    ButtonCancel->setAutoDefault(false);
    for (QPushButton *b : {ButtonSource, ButtonAction, ButtonCancel})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    connect(ButtonAction, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonSource, &QPushButton::clicked, this, [this] { SourceClick(); });
    // This signal comes for every change of an item's data, icons and colours included, not just
    // for the check box; RowChanged() has to cope with that.
    connect(NotWorkingIcons, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { RowChanged(item); });
    // Enter confirms also while the list has the focus.
    connect(NotWorkingIcons, &QTreeWidget::itemActivated, this, [this] { ButtonAction->click(); });
    resize(760, 480);
}

// Loads the checklist from the entries of missing that rows names; each index must be valid, as
// there is no range check. Intended for one call per dialog, since the count is appended to
// whatever the title holds at that point.
bool TFormArcadeVexa_DeleteNotWorkingIcons::Fill(const QList<IconGame> &missing, const QList<int> &rows,
                                                 const PlaceholderIcon &placeholder,
                                                 const std::function<QIcon(const IconGame &)> &image)
{
    placeholder_ = placeholder;
    NotWorkingIcons->clear();
    // Copying and updating read the placeholder file, so its absence ends the fill with an empty
    // list; deleting goes on without it.
    if (mode_ != NotWorkingDelete && !QFileInfo::exists(placeholder_.Path())) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File not found"), -1, MessageIconError, 0, 2,
                       QStringLiteral("    Required file ") + placeholder_.Folder + placeholder_.Name
                           + QStringLiteral(" was not found. Cannot proceed..."));
        return false;
    }
    // Setting the row's index already raises itemChanged, at a moment when a game row has no check
    // state yet and would be painted as unchecked. The flag keeps RowChanged() out until all rows
    // are complete.
    filling_ = true;
    if (mode_ != NotWorkingDelete) {
        auto *first = new QTreeWidgetItem(NotWorkingIcons, {mode_ == NotWorkingCopy ? QStringLiteral("!Icon To Copy")
                                                                                    : QStringLiteral("!Icon To Update"),
                                                            placeholder_.Name});
        // The placeholder row is not a game: with -1 it is left out of CheckedRows() and never
        // ghosted. It has to stay the first row, because SourceClick() looks for it at position 0.
        first->setData(0, RowIndexRole, -1);
        first->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32))));
        // Items are user-checkable by default; without the flag and without a check state this row
        // shows no box.
        first->setFlags(first->flags() & ~Qt::ItemIsUserCheckable);
        QFont italic = first->font(0);
        italic.setItalic(true);
        for (int c = 0; c < 2; ++c)
            first->setFont(c, italic);
    }
    for (int index : rows) {
        const IconGame &g = missing[index];
        auto *item = new QTreeWidgetItem(NotWorkingIcons, {g.Title, g.SetName, g.Parent, g.Driver, DriverStatusWord(g.DriverStatus)});
        // The index into missing is kept, not the row's position in this list, so a filtered
        // selection still leads back to the right game. For rows 4, 9 and 12 with 9 unchecked,
        // CheckedRows() gives 4 and 12.
        item->setData(0, RowIndexRole, index);
        if (image)
            item->setIcon(0, image(g));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Everything starts checked, so confirming at once applies the action to all the listed
        // games.
        item->setCheckState(0, Qt::Checked);
    }
    filling_ = false;
    const int count = RowCount();
    // The count leaves out the placeholder row: 12 games in copy mode make 13 rows, and the title
    // ends in " - [12 Games]".
    setWindowTitle(mode_ == NotWorkingDelete ? QString::asprintf("%s - [%u Files]", qPrintable(windowTitle()), unsigned(count))
                                             : QString::asprintf("%s - [%u Games]", qPrintable(windowTitle()), unsigned(count)));
    // A current row lets the keyboard act on the list without a click first.
    if (NotWorkingIcons->topLevelItemCount() > 0)
        NotWorkingIcons->setCurrentItem(NotWorkingIcons->topLevelItem(0));
    return true;
}

// Counts the games, subtracting the placeholder row of the copy and update modes. Before Fill(),
// or after it failed, the list is empty and 0 - 1 would give -1, hence the lower bound of 0.
int TFormArcadeVexa_DeleteNotWorkingIcons::RowCount() const
{
    return std::max(0, NotWorkingIcons->topLevelItemCount() - (mode_ == NotWorkingDelete ? 0 : 1));
}

QList<int> TFormArcadeVexa_DeleteNotWorkingIcons::CheckedRows() const
{
    QList<int> rows;
    for (int r = 0; r < NotWorkingIcons->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = NotWorkingIcons->topLevelItem(r);
        const int index = item->data(0, RowIndexRole).toInt();
        if (index >= 0 && item->checkState(0) == Qt::Checked)
            rows << index;
    }
    return rows;
}

// Repaints a game row to match its check box. Setting a colour raises itemChanged again and
// re-enters this method, but the nested call writes the same colours, and an equal value raises no
// further signal, so it comes to an end.
void TFormArcadeVexa_DeleteNotWorkingIcons::RowChanged(QTreeWidgetItem *item)
{
    if (filling_ || item->data(0, RowIndexRole).toInt() < 0)
        return;
    // An unchecked row is ghosted; checking it again restores it.
    const bool on = item->checkState(0) == Qt::Checked;
    // An empty brush clears the grey and gives the row back the view's own text colour.
    for (int c = 0; c < NotWorkingIcons->columnCount(); ++c)
        item->setForeground(c, on ? QBrush() : QBrush(QColor(128, 128, 128)));
}

// Replaces the placeholder and refreshes the pictures that show it. The new source lives only in
// placeholder_, where the caller reads it through Placeholder(); no file is changed here.
void TFormArcadeVexa_DeleteNotWorkingIcons::SourceClick()
{
    if (!SourceFiles)
        return;
    const QList<PlaceholderFile> files = SourceFiles();
    if (files.isEmpty()) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("No files found."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    There are no files available in icons folder(s). Aborting..."));
        return;
    }
    TFormArcadeVexa_SelectIconFile chooser(placeholder_.Name, files, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const PlaceholderFile chosen = chooser.Chosen();
    // The name is empty when the chooser was confirmed with no row selected. That and picking the
    // current name both leave everything as it was.
    if (chosen.Name.isEmpty() || chosen.Name.compare(placeholder_.Name, Qt::CaseInsensitive) == 0)
        return;
    placeholder_.Name = chosen.Name;
    placeholder_.Folder = chosen.Folder;
    // The index test makes sure that row 0 really is the placeholder before its icon and name are
    // overwritten; the null test covers an empty list.
    if (QTreeWidgetItem *first = NotWorkingIcons->topLevelItem(0); first && first->data(0, RowIndexRole).toInt() < 0) {
        first->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32))));
        first->setText(1, placeholder_.Name);
    }
    // The update mode shows the placeholder on every game.
    if (mode_ == NotWorkingUpdate) {
        // The icon is loaded once and shared by all the games. The loop starts at 1 to pass over
        // the placeholder row, and in copy mode the games keep their own pictures.
        const QIcon icon(QPixmap::fromImage(LoadGameIconFile(placeholder_.Path(), 32)));
        for (int r = 1; r < NotWorkingIcons->topLevelItemCount(); ++r)
            NotWorkingIcons->topLevelItem(r)->setIcon(0, icon);
    }
}

// Keeps its own copy of the files, and each row stores its position in that copy, so the choice
// does not depend on the displayed text or on the caller's list.
TFormArcadeVexa_SelectIconFile::TFormArcadeVexa_SelectIconFile(const QString &current, const QList<PlaceholderFile> &files,
                                                               QWidget *parent)
    : QDialog(parent), files_(files)
{
    setObjectName(QStringLiteral("FormArcadeVexa_SelectIconFile"));
    setWindowTitle(QStringLiteral("Select Icon Source File"));
    auto *layout = new QVBoxLayout(this);
    LabelCurrentSourceFile = new QLabel(QStringLiteral("Current Source File: ") + current);
    LabelCurrentSourceFile->setObjectName(QStringLiteral("LabelCurrentSourceFile"));
    layout->addWidget(LabelCurrentSourceFile);
    FilesListView = new QTreeWidget;
    FilesListView->setObjectName(QStringLiteral("FilesListView"));
    FilesListView->setRootIsDecorated(false);
    FilesListView->setIconSize(QSize(32, 32));
    FilesListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date / Time")});
    FilesListView->setColumnWidth(0, 220);
    for (int i = 0; i < files_.size(); ++i) {
        const PlaceholderFile &f = files_[i];
        auto *item = new QTreeWidgetItem(FilesListView, {f.Name, FormatByteSize(0, false, double(f.Size)),
                                                         FormatFileDate(DateTimeToFileDate(f.Date), 1, 0)});
        item->setIcon(0, QIcon(QPixmap::fromImage(LoadGameIconFile(f.Folder + f.Name, 32))));
        item->setToolTip(0, f.Folder + f.Name);
        item->setData(0, Qt::UserRole, i);
    }
    layout->addWidget(FilesListView, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Close and update selected file"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Close without updating selected file"));
    layout->addWidget(buttons);
    // A row can be current without being selected, for instance when the list merely received the
    // focus, so both are tested. With nothing selected the dialog is still accepted, and chosen_
    // keeps its empty name for the caller to check.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (const QTreeWidgetItem *item = FilesListView->currentItem(); item && item->isSelected())
            chosen_ = files_.value(item->data(0, Qt::UserRole).toInt());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click presses Ok instead of accepting directly, so that chosen_ is filled on the
    // same path.
    connect(FilesListView, &QTreeWidget::itemDoubleClicked, buttons, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
    resize(520, 360);
}
