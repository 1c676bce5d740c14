/*
 * Lists the favorites profiles of a folder and lets the user choose the active one, create, copy,
 * rename, retitle, clear, cleanse or delete them. Rows are built from the files on disk:
 * RefreshItem reads a profile again after a change, so the list shows what was saved. The choice
 * goes back through the pointers and callbacks in context_, and ActiveProfileChanged reports that
 * the profile active at opening was altered. Programmatic changes to rows are bracketed by
 * filling_, so that ProfileEdited reacts to typed text alone. Closing passes through done(), which
 * can refuse or postpone it. The second dialog lets the user spare entries before a cleanse.
 */
#include "ui/favorites/uFavoritesManager.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/DosDateTime.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/TextHelpers.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "catalogue/GamesListColumns.h"
#include "appearance/ShellHelpers.h"
#include "catalogue/FavoritesProfiles.h"
#include "core/uCommonCustom.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "platform/UserInputDuringWaits.h"
#include "core/AtomicFileWriter.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Holds the file name apart from the visible text of column 2. During a rename the text already
// shows what was typed, while this role still names the file on disk.
constexpr int FileRole = Qt::UserRole + 1;
constexpr int NumberRole = Qt::UserRole + 2;   // games count (column 1), DOS date (column 3)
// The cell's text before editing, put back when the new text is refused.
constexpr int OldTextRole = Qt::UserRole + 3;

const QString Section = QStringLiteral("FavoritesManager");

// Titles and file names in natural order, counts and dates as numbers.
class ProfileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Sorting by the displayed text would put 10 games before 9, so the count and date columns
    // compare the numbers stored under NumberRole. An item outside a tree has no sort column and
    // compares by title.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1 || column == 3)
            return data(column, NumberRole).toLongLong() < other.data(column, NumberRole).toLongLong();
        return CompareTitles(text(column), other.text(column)) < 0;
    }
};

void Message(const QString &caption, const QString &heading, const QString &text, int icon = MessageIconInfo)
{
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(caption, heading, -1, icon, 0, 2);
}

void Bold(const QString &text, qint64 color = -1)
{
    AddMessageBoxText(text, color, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
}

// Returns the text for the date column and, through dos, the number that column sorts by. A
// missing file gets kNoDosDateTime, so its row still has a value to compare.
QString FileDateText(const QString &path, qint32 *dos)
{
    const QFileInfo info(path);
    *dos = info.exists() ? DateTimeToFileDate(info.lastModified()) : kNoDosDateTime;
    return FormatFileDate(*dos, 0, 0);
}

// Gives the large-screen mode its own settings: "ScreenWidth" becomes "ScreenWidth_4K", and the
// sizes of one mode don't overwrite those of the other.
QString Key(const char *name) { return QString::fromLatin1(name) + (UltraHD4KMode ? QStringLiteral("_4K") : QString()); }

// The large-screen arrangement's font and report rows, the manager's and its cleanse dialog's.
constexpr int FavoritesLargeFont = 16;
constexpr int FavoritesLargeRowHeight = 37;

}   // namespace

// Builds the tools, the key legend, the list and the settings menu, but leaves the list empty;
// showEvent fills it. The window settings are loaded last because they set column widths and fonts
// of widgets that must exist by then.
TFormFavoritesManager::TFormFavoritesManager(FavoritesManagerContext context, QWidget *parent)
    : QDialog(parent), context_(std::move(context))
{
    setObjectName(QStringLiteral("FormFavoritesManager"));
    setWindowTitle(context_.SelectOnly ? QStringLiteral("Select a Favorites Profile") : QStringLiteral("Favorites Manager"));
    // Kept for the whole life of the window, even after another profile is made active, so that
    // changes to the contents of this file can be reported. It follows a rename in ProfileEdited.
    fileAtOpening_ = context_.FavoriteFile ? *context_.FavoriteFile : DefaultFavoritesProfile;

    auto *layout = new QVBoxLayout(this);
    PanelTools = new QWidget(this);
    PanelTools->setObjectName(QStringLiteral("PanelTools"));
    auto *tools = new QHBoxLayout(PanelTools);
    tools->setContentsMargins(0, 0, 0, 0);
    auto button = [this, tools](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, PanelTools);
        b->setObjectName(QString::fromLatin1(name));
        // Without this a focused button would become the dialog's default button and Enter would
        // press it.
        b->setAutoDefault(false);
        tools->addWidget(b);
        return b;
    };
    ButtonSettings = button("ButtonSettings", QStringLiteral("Settings"));
    ButtonNew = button("ButtonNew", QStringLiteral("New"));
    ButtonRemoveInvalidEntries = button("ButtonRemoveInvalidEntries", QStringLiteral("Cleanse"));
    ButtonClearGames = button("ButtonClearGames", QStringLiteral("Clear Games"));
    ButtonReplicate = button("ButtonReplicate", QStringLiteral("Replicate"));
    ButtonDelete = button("ButtonDelete", QStringLiteral("Delete"));
    tools->addStretch(1);
    ButtonSetSelectedProfileActive = button("ButtonSetSelectedProfileActive", QStringLiteral("Set Selected Profile Active"));
    layout->addWidget(PanelTools);

    const bool wide = UltraHD4KMode;
    auto *keys = new QLabel(wide ? QStringLiteral("F2             F3                Space Bar             Enter/Double-click                      Esc")
                                 : QStringLiteral("F2            F3               Space Bar            Enter/Double-click                     Esc"),
                            this);
    auto *meanings = new QLabel(wide ? QStringLiteral("  :edit title    :edit filename           :set active                    :set active and exit     :exit")
                                     : QStringLiteral("  :edit title   :edit filename          :set active                   :set active and exit    :exit"),
                                this);
    for (QLabel *label : {keys, meanings}) {
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setFamily(ResolveFontFamily(QStringLiteral("Consolas")));
        label->setFont(font);
        layout->addWidget(label);
    }

    ListProfiles = new QTreeWidget(this);
    ListProfiles->setObjectName(QStringLiteral("ListProfiles"));
    ListProfiles->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Games"), QStringLiteral("Filename"),
                                   QStringLiteral("Date Modified")});
    ListProfiles->setRootIsDecorated(false);
    ListProfiles->setUniformRowHeights(true);
    // Editing starts from StartProfileEdit alone, which records the cell first; a double click is
    // taken by choosing the profile.
    ListProfiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListProfiles->setSortingEnabled(true);
    ListProfiles->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The filter sees the keys before the list does, so Space, Enter and F2 aren't used up by the
    // view's own handling.
    ListProfiles->installEventFilter(this);
    layout->addWidget(ListProfiles, 1);

    PopupFavoritesManagerSettings = new QMenu(this);
    PopupFavoritesManagerSettings->setObjectName(QStringLiteral("PopupFavoritesManagerSettings"));
    auto *fonts = new QActionGroup(this);
    const char *fontCaptions[] = {"Small Font (9 pixels)", "Medium Font (12 pixels)", "Large Font (14 pixels)"};
    for (int tag = 0; tag < 3; ++tag) {
        QAction *a = PopupFavoritesManagerSettings->addAction(QString::fromLatin1(fontCaptions[tag]));
        a->setCheckable(true);
        a->setProperty("Tag", tag);
        a->setEnabled(!UltraHD4KMode);
        fonts->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { SetListFontSize(tag); });
    }
    PopupFavoritesManagerSettings->addSeparator();
    QAction *center = PopupFavoritesManagerSettings->addAction(QStringLiteral("Center Window"));
    connect(center, &QAction::triggered, this, [this] { CenterFormOnScreen(this); });
    // The checks are set each time the menu opens, because the font can also be set by
    // LoadWindowSettings, which doesn't touch the menu. Centering makes no sense for a maximized
    // or minimized window.
    connect(PopupFavoritesManagerSettings, &QMenu::aboutToShow, this, [this, center, fonts] {
        center->setEnabled(!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
        for (QAction *a : fonts->actions())
            a->setChecked(a->property("Tag").toInt() == fontTag_);
    });
    connect(ButtonSettings, &QPushButton::clicked, this, [this] { PopupMenuBelowControl(ButtonSettings, PopupFavoritesManagerSettings); });

    const std::pair<QPushButton *, int> actions[] = {
        {ButtonNew, 0}, {ButtonRemoveInvalidEntries, 1}, {ButtonClearGames, 2}, {ButtonReplicate, 3}, {ButtonDelete, 4}};
    for (const auto &[b, tag] : actions) {
        b->setProperty("Tag", tag);
        // The init capture copies tag, since a structured binding can't be captured by its plain
        // name before C++20.
        connect(b, &QPushButton::clicked, this, [this, tag = tag] {
            RunProfileAction(tag);
            // The list's keys (F2, F3, Space, Enter, Delete) act on the profile the command left
            // selected, the new one after New, without a click into the list first.
            ListProfiles->setFocus();
        });
    }
    connect(ButtonSetSelectedProfileActive, &QPushButton::clicked, this, [this] { ButtonSetSelectedProfileActiveClick(); });
    // Choosing stays possible in this mode. Disabled buttons don't stop the keys, so
    // RunProfileAction and StartProfileEdit test SelectOnly themselves.
    if (context_.SelectOnly)
        for (QPushButton *b : {ButtonSettings, ButtonNew, ButtonClearGames, ButtonRemoveInvalidEntries, ButtonReplicate, ButtonDelete})
            b->setEnabled(false);
    // Closes only if a profile was really set; otherwise the user has seen a message and stays in
    // the window.
    connect(ListProfiles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ButtonSetSelectedProfileActiveClick())
            accept();
    });
    connect(ListProfiles, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) { ProfileEdited(item, column); });
    // The edited value is committed before the editor closes.
    connect(ListProfiles->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // An edit left with Esc commits nothing, so ProfileEdited doesn't get to clear editItem_.
        // Left set, it would make a later change of the same cell look like typed text.
        editItem_ = nullptr;
        SetListViewEditEnabled(ListProfiles, false);   // a double click chooses again
    });
    if (UltraHD4KMode)
        ApplyFavoritesManager4KLayout();
    LoadWindowSettings();
}

void TFormFavoritesManager::ApplyFavoritesManager4KLayout()
{
    // The window's size and the list's column widths come with the window settings (their "_4K"
    // keys); the font size items of the settings menu are disabled in this mode.
    SetWindowFontSize(this, FavoritesLargeFont);
    PanelTools->setFixedHeight(80);
    // Wider buttons, a long caption with room at its ends.
    for (QPushButton *b : PanelTools->findChildren<QPushButton *>())
        b->setMinimumSize(std::max(168, b->sizeHint().width() + 24), 45);
    SetListRowHeight(ListProfiles, FavoritesLargeRowHeight);
    ListProfiles->setIconSize(QSize(32, 32));
}

// The file name is the row's identity, since titles are only display text. A null item gives an
// empty name, which RunProfileAction relies on for New.
QString TFormFavoritesManager::FileOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(2, FileRole).toString() : QString();
}

void TFormFavoritesManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; a filled list keeps its rows and selection. If no
    // profile could be created the list is still empty, and the next showing tries again.
    if (ListProfiles->topLevelItemCount() > 0)
        return;
    // Newest profiles first. The column fit comes after the fill because it measures the dates in
    // the rows, and the highlight needs the rows to exist.
    ListProfiles->sortByColumn(3, Qt::DescendingOrder);
    FillProfilesList();
    FitDateModifiedColumn();
    CloseBusyBox();
    HighlightActiveProfile();
    ListProfiles->setFocus();
}

// The file name must be stored before RefreshItem, which finds the file through it. The row enters
// the list without texts and gets them afterwards, so a caller that wants to scroll to it has to
// sort first.
QTreeWidgetItem *TFormFavoritesManager::AddProfileItem(const QString &fileName)
{
    auto *item = new ProfileItem;
    item->setData(2, FileRole, fileName);
    // Items aren't editable by default, and without this flag F2 and F3 could open no editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    filling_ = true;
    ListProfiles->addTopLevelItem(item);
    filling_ = false;
    RefreshItem(item);
    return item;
}

// Rebuilds the row from the file named by FileRole, so call it after the file has been saved or
// renamed. It clears filling_ at its end; the flag is no counter, and a caller must not be inside
// its own filling_ section, which is why AddProfileItem ends its section first.
void TFormFavoritesManager::RefreshItem(QTreeWidgetItem *item)
{
    const QString fileName = FileOf(item);
    const bool isDefault = IsDefaultFavoritesFile(fileName);
    // Runs before the file is loaded and its date is read, so the row shows the state after the
    // repair. The default profile is left out, as its title is fixed to "Default" below.
    if (!isDefault)
        RepairProfileTitle(context_.Folder, fileName);
    FavoritesFile profile;
    profile.Load(AppendBackslash(context_.Folder) + fileName, !isDefault);
    qint32 dos = kNoDosDateTime;
    const QString date = FileDateText(profile.Path(), &dos);
    filling_ = true;
    item->setText(0, isDefault ? QStringLiteral("Default") : profile.Title());
    QFont font = item->font(0);
    font.setBold(isDefault);
    item->setFont(0, font);
    item->setText(1, QString::number(profile.GamesCount()));
    // The same count as a number, for sorting; the text beside it is for display.
    item->setData(1, NumberRole, profile.GamesCount());
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(2, fileName);
    item->setText(3, date);
    item->setData(3, NumberRole, qint64(dos));
    filling_ = false;
}

void TFormFavoritesManager::FillProfilesList()
{
    ListProfiles->clear();
    // clear() has deleted the items, so the old pointer would dangle and HighlightActiveProfile
    // would write an icon through it.
    activeItem_ = nullptr;
    QStringList names = ListFavoritesProfiles(context_.Folder);
    if (names.isEmpty()) {
        // An empty folder gets one new profile, so there is something to select. If that fails
        // too, the list stays empty after the message.
        const QString created = CreateFavoritesProfile(context_.Folder);
        if (created.isEmpty()) {
            Message(QStringLiteral("Error"), QStringLiteral("No files found."),
                    QStringLiteral("    No favorites files were found an failed to create the default profile \"favorites.txt\"."),
                    MessageIconError);
            return;
        }
        names << created;
    }
    for (const QString &name : names)
        AddProfileItem(name);
}

// Compares the stored names exactly, including case, and returns null when the profile isn't
// listed.
QTreeWidgetItem *TFormFavoritesManager::ItemOfFile(const QString &fileName) const
{
    for (int i = 0; i < ListProfiles->topLevelItemCount(); ++i)
        if (FileOf(ListProfiles->topLevelItem(i)) == fileName)
            return ListProfiles->topLevelItem(i);
    return nullptr;
}

// Moves the check mark to the row of the file in context_.FavoriteFile and selects it. The pointer
// must be up to date before the call. Without a pointer, or with a file that isn't listed, the old
// mark goes, no row gets one and the selection stays.
void TFormFavoritesManager::HighlightActiveProfile()
{
    if (activeItem_)
        activeItem_->setIcon(0, QIcon());
    activeItem_ = context_.FavoriteFile ? ItemOfFile(*context_.FavoriteFile) : nullptr;
    if (!activeItem_)
        return;
    activeItem_->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    ListProfiles->setCurrentItem(activeItem_);
    ListProfiles->scrollToItem(activeItem_);
}

// Reports the current row as the active profile and returns whether that happened; Enter and
// double click close the window only on true. More or fewer than one selected row is answered with
// a message and false.
bool TFormFavoritesManager::ButtonSetSelectedProfileActiveClick()
{
    QTreeWidgetItem *item = ListProfiles->currentItem();
    if (!item || !ListHasSingleSelection(ListProfiles)) {
        Message(QStringLiteral("Info"), QStringLiteral("No profile selected."),
                QStringLiteral("    You haven't selected a profile to set active. Please try again."));
        return false;
    }
    if (context_.FavoriteFile)
        *context_.FavoriteFile = FileOf(item);
    if (context_.ActiveTitle)
        *context_.ActiveTitle = item->text(0);
    // Comes after the file name is stored, because the highlight looks the row up by that name.
    HighlightActiveProfile();
    if (context_.TitleChanged)
        context_.TitleChanged(item->text(0));
    return true;
}

bool TFormFavoritesManager::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell is being edited the keys belong to the editor: Delete must remove a character,
    // not the profile. The handled keys return true even if their action was refused, so Enter
    // doesn't travel on to the dialog.
    if (watched == ListProfiles && event->type() == QEvent::KeyPress && !IsListViewEditing(ListProfiles)) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (ButtonSetSelectedProfileActiveClick())
                accept();
            return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Space: ButtonSetSelectedProfileActiveClick(); return true;
        case Qt::Key_Delete: RunProfileAction(4); return true;
        case Qt::Key_F2: StartProfileEdit(0); return true;
        case Qt::Key_F3: StartProfileEdit(2); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Column 0 edits the title and column 2 the file name. The old text and the expected cell are
// recorded before the editor opens, because ProfileEdited checks against both; if no editor opens,
// the expectation is withdrawn.
void TFormFavoritesManager::StartProfileEdit(int column)
{
    QTreeWidgetItem *item = ListProfiles->currentItem();
    if (context_.SelectOnly || !item)
        return;
    if (IsDefaultFavoritesFile(FileOf(item))) {
        Message(QStringLiteral("Info"), QStringLiteral("Edit profile."),
                QStringLiteral("Default profile cannot be edited, please select another."));
        return;
    }
    if (!CanStartListItemEdit(ListProfiles))
        return;
    // Storing the old text is itself an item change, which ProfileEdited must ignore.
    filling_ = true;
    item->setData(column, OldTextRole, item->text(column));
    filling_ = false;
    editItem_ = item;
    editColumn_ = column;
    if (!StartListItemEdit(ListProfiles, column))
        editItem_ = nullptr;
}

// Takes the typed text either as a new title, saved inside the file, or as a new file name. By now
// the cell already shows the typed text, so each refusal has to call restore(). On success the row
// is read again from disk and what context_ points to is updated if the active profile was edited.
void TFormFavoritesManager::ProfileEdited(QTreeWidgetItem *item, int column)
{
    // Only the value typed into the editor counts; icons and refreshed texts change items too.
    if (filling_ || item != editItem_ || column != editColumn_)
        return;
    // One typed value is handled once; changes made below, or while a message box is open, no
    // longer match the edited cell.
    editItem_ = nullptr;
    const QString old = item->data(column, OldTextRole).toString();
    const QString typed = item->text(column).trimmed();
    const auto restore = [&] {
        filling_ = true;
        item->setText(column, old);
        filling_ = false;
    };
    // Compared after trimming: typing "Arcade " over "Arcade" counts as no change, and restore()
    // also takes the stray space out of the cell.
    if (typed.isEmpty() || typed == old) {
        restore();
        return;
    }
    // The other rows' texts in the same column. The edited row is left out, or its own typed text
    // would count as a clash.
    QStringList listed;
    for (int i = 0; i < ListProfiles->topLevelItemCount(); ++i)
        if (ListProfiles->topLevelItem(i) != item)
            listed << ListProfiles->topLevelItem(i)->text(column);
    const QString fileName = FileOf(item);
    const QString path = AppendBackslash(context_.Folder) + fileName;
    if (column == 0) {
        if (!IsProfileNameFree(listed, old, typed)) {
            restore();
            return;
        }
        // The file is read afresh, so the title is saved together with the entries it holds now.
        FavoritesFile profile;
        if (!profile.Load(path, true)) {
            restore();
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    File "));
            Bold(fileName);
            AddMessageBoxText(QStringLiteral(" was not found. Cannot change title.\r\nAborting..."));
            ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Change favorite title."), -1, MessageIconError, 0, 2);
            return;
        }
        profile.SetTitle(typed);
        QString error;
        if (!profile.Save(&error)) {
            restore();
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    The title was not changed.\r\n") + error);
            ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Change favorite title."), -1, MessageIconError, 0, 2);
            return;
        }
        RefreshItem(item);
        // The main program shows the active title, so it is told only if the edited profile is the
        // active one. The text comes from the refreshed row, that is, from what was saved.
        if (context_.FavoriteFile && *context_.FavoriteFile == fileName) {
            if (context_.ActiveTitle)
                *context_.ActiveTitle = item->text(0);
            if (context_.TitleChanged)
                context_.TitleChanged(item->text(0));
        }
        return;
    }
    const QString newName = ProfileFileNameFor(typed);
    // The typed text is first turned into a file name, and the result is what gets tested: an
    // empty one, the default profile's name or a name already listed is refused without a message.
    if (newName.isEmpty() || IsDefaultFavoritesFile(newName) || !IsProfileNameFree(listed, old, newName)) {
        restore();
        return;
    }
    QString why;
    // The file is renamed before the row and the remembered names. On failure they still name the
    // old file, and only the cell's text has to be put back.
    if (!RenameProfileFile(context_.Folder, fileName, newName, &why)) {
        restore();
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Failed to rename a file.\r\nFrom "));
        Bold(path);
        AddMessageBoxText(QStringLiteral("\r\nto "));
        Bold(AppendBackslash(context_.Folder) + newName);
        AddMessageBoxText(QStringLiteral("\r\n\r\n") + (why.isEmpty() ? QStringLiteral("Please try again.") : why));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Rename file."), -1, MessageIconError, 0, 2);
        return;
    }
    filling_ = true;
    item->setData(2, FileRole, newName);
    filling_ = false;
    RefreshItem(item);
    // The active profile is known by its file name, so the name must follow, or done() would look
    // for a file that is gone and refuse to close.
    if (context_.FavoriteFile && *context_.FavoriteFile == fileName)
        *context_.FavoriteFile = newName;
    // Keeps later changes to the renamed file recognizable as changes to the profile active at
    // opening.
    if (fileAtOpening_ == fileName)
        fileAtOpening_ = newName;
}

// Runs the command of a tool button; the tags 0..4 are given in the constructor and also index
// words. The Delete key comes here directly with 4, past the disabled buttons, hence the
// SelectOnly test. Commands other than New need exactly one selected row.
void TFormFavoritesManager::RunProfileAction(int tag)
{
    if (context_.SelectOnly || tag < 0 || tag > 4)
        return;
    // Null unless a single row is selected. New goes on with the null item: its file name is then
    // empty and isn't used.
    QTreeWidgetItem *item = ListHasSingleSelection(ListProfiles) ? ListProfiles->currentItem() : nullptr;
    static const char *const words[] = {"create", "cleanse", "clear", "replicate", "exterminate"};
    if (tag != 0 && !item) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You haven't selected a profile to "));
        Bold(QString::fromLatin1(words[tag]));
        AddMessageBoxText(QStringLiteral(". Please select one and try again."));
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("No profile selected."), -1, MessageIconInfo, 0, 2);
        return;
    }
    const QString fileName = FileOf(item);
    const QString path = AppendBackslash(context_.Folder) + fileName;
    switch (tag) {
    case 0:
    case 3: {
        // Replicate names its source without the extension: "arcade.txt" is passed as "arcade",
        // and "my.list.txt" as "my.list", since completeBaseName cuts at the last dot. New passes
        // an empty source.
        const QString source = tag == 3 ? QFileInfo(fileName).completeBaseName() : QString();
        const QString created = CreateFavoritesProfile(context_.Folder, source);
        if (created.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    Failed to create a new profile... you have more than 1000 files named "));
            Bold(QStringLiteral("favorites????.txt"));
            AddMessageBoxText(QStringLiteral(" in your favorites folder! Rename or delete a few before creating new ones."));
            ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Create favorites profile."), -1, MessageIconError, 0, 2);
            return;
        }
        QTreeWidgetItem *added = AddProfileItem(created);
        // The row was added before it had its texts, so it may stand in the wrong place. Sorting
        // now, by the column and direction in use, lets the scroll below go to its final position.
        ListProfiles->sortItems(ListProfiles->sortColumn(), ListProfiles->header()->sortIndicatorOrder());
        ListProfiles->setCurrentItem(added);
        ListProfiles->scrollToItem(added);
        return;
    }
    case 1: CleanseProfile(item); return;
    case 2: {
        FavoritesFile profile;
        const bool exists = profile.Load(path, !IsDefaultFavoritesFile(fileName));
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    This task will delete all game entries from the file, except "));
        Bold(QStringLiteral("favorite_title"), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral(".\r\n\r\nTitle: "));
        Bold(item->text(0));
        AddMessageBoxText(QStringLiteral("\r\nFile: "));
        Bold(fileName);
        if (exists)
            AddMessageBoxText(QStringLiteral("\r\nDate Modified: ") + item->text(3));
        AddMessageBoxText(QStringLiteral("\r\n\r\nAre you sure ?"));
        if (ShowMessageBox(QStringLiteral("Purge"), QStringLiteral("Clear game entries."), -1, MessageIconQuestion, 0, 0)
                != MessageResultYes
            || !exists)
            return;
        profile.ClearGames();
        if (!profile.Save())
            return;
        RefreshItem(item);
        // Compared with the file active at opening, not the one active now: its name may be
        // unchanged while its contents are not.
        if (fileName == fileAtOpening_)
            ActiveProfileChanged = true;
        Message(QStringLiteral("Purge"), QStringLiteral("Clear game entries. "),
                QStringLiteral("All game entries were deleted. File ") + fileName + QStringLiteral(" is clear."));
        return;
    }
    case 4: {
        // Refused before the question is asked. Clear Games can empty this profile instead.
        if (IsDefaultFavoritesFile(fileName)) {
            Message(QStringLiteral("Error, Cannot Compute"), QStringLiteral("Delete profile."),
                    QStringLiteral("    You are trying to terminate the default favorites profile. Well... you can't.\r\nIf you want "
                                   "to empty this profile, please use \"Clear Games\", or select another profile.\r\n\r\n    There "
                                   "must be at least one custom favorites profile for this feature to work properly."),
                    MessageIconError);
            return;
        }
        // Looked up before the question, so the games count and date appear only for a file that
        // is there.
        const bool exists = QFileInfo::exists(path);
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You are about to delete a favorites profile.\r\n\r\nTitle: "));
        Bold(item->text(0), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral("\r\n"));
        AddMessageBoxText(fileName + QStringLiteral("\r\n"), -1, 1, QStringLiteral("Consolas"), 10, 0, MessageStyleBold);
        if (exists)
            AddMessageBoxText(QStringLiteral("\r\nGames Count: ") + item->text(1) + QStringLiteral("\r\nDate Modified: ") + item->text(3));
        AddMessageBoxText(QStringLiteral("\r\n\r\n    If this is the active profile, the previous listed profile will be set active.\r\n"
                                         "Are you sure ?"));
        if (ShowMessageBox(QStringLiteral("Delete File"), QStringLiteral("Delete favorites profile."), -1, MessageIconQuestion, 1, 0)
            != MessageResultYes)
            return;
        if (!exists || !RemoveFileUnderLinkRule(path).ok) {
            Message(QStringLiteral("Error"), QStringLiteral("Delete selected profile."),
                    QStringLiteral("Failed to delete file ") + fileName, MessageIconError);
            return;
        }
        // Both must be read before the item is deleted. activeItem_ is cleared as well, or the
        // highlight would later remove the icon from a deleted item.
        const bool wasActive = item == activeItem_;
        const int row = ListProfiles->indexOfTopLevelItem(item);
        if (wasActive)
            activeItem_ = nullptr;
        delete item;
        // The row before it, or the next one for the first row.
        QTreeWidgetItem *next = ListProfiles->topLevelItem(row > 0 ? row - 1 : 0);
        if (next) {
            ListProfiles->setCurrentItem(next);
            // The deleted file can't stay active, so the neighbour takes over, including its title
            // and the TitleChanged call.
            if (wasActive)
                ButtonSetSelectedProfileActiveClick();
        }
        if (fileName == fileAtOpening_)
            ActiveProfileChanged = true;
        return;
    }
    default: return;
    }
}

// Finds the entries that the current games list doesn't know, lets the user spare some, asks once
// more, then removes the rest and saves. The checks run from cheap to costly, and nothing is
// written before the last confirmation. Events are processed during the removal, so the window may
// be asked to close in the middle of it; done() and closeAfterCleanse_ handle that.
void TFormFavoritesManager::CleanseProfile(QTreeWidgetItem *item)
{
    const QString fileName = FileOf(item);
    const QString path = AppendBackslash(context_.Folder) + fileName;
    // With no games loaded there is nothing to validate against, and good entries would look
    // invalid. An unset callback counts as no games.
    if (!context_.HasGames || !context_.HasGames()) {
        Message(QStringLiteral("Error: Cleanse"), QStringLiteral("No games list found."),
                QStringLiteral("    Failed to parse games list to validate games. The main games list is empty.\r\nAborting..."),
                MessageIconError);
        return;
    }
    FavoritesFile profile;
    if (!profile.Load(path, !IsDefaultFavoritesFile(fileName))) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    File "));
        Bold(fileName);
        AddMessageBoxText(QStringLiteral(" was not found. The list cannot be cleansed. Aborting..."));
        ShowMessageBox(QStringLiteral("Error: Cleanse"), QStringLiteral("Could not access the file."), -1, MessageIconError, 0, 2);
        return;
    }
    // Tested before the search and the dialog, so the user doesn't pick entries for a file that
    // can't be saved.
    if (IsReadOnlyFileW(path)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    File "));
        Bold(path);
        AddMessageBoxText(QStringLiteral(" is marked read-only. Cannot continue..."));
        ShowMessageBox(QStringLiteral("Error: Cleanse"), QStringLiteral("A file that needs to be updated cannot be opened."), -1,
                       MessageIconError, 0, 2);
        return;
    }
    ShowBusyBox(QStringLiteral("Favorites Manager"), QStringLiteral("Generating list of impurities, please wait..."), false);
    const QSet<QString> valid = context_.ValidLines ? context_.ValidLines() : QSet<QString>();
    const std::vector<FavoriteImpurity> impurities = FindFavoriteImpurities(profile, valid);
    // The busy box goes before the next message or dialog opens, whichever way the search ended.
    CloseBusyBox();
    if (impurities.empty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    No impurities were found in file "));
        Bold(fileName);
        AddMessageBoxText(QStringLiteral("."));
        ShowMessageBox(QStringLiteral("Cleanse"), QStringLiteral("No changes have been made."), -1, MessageIconInfo, 0, 2);
        return;
    }
    QStringList names;
    QStringList systems;
    // names and systems run parallel to impurities, so index i means the same entry in all three.
    // A negative system number leaves the system column empty; otherwise Console decides which of
    // the two name tables is asked.
    for (const FavoriteImpurity &entry : impurities) {
        names << entry.Name;
        systems << (entry.System < 0 ? QString() : entry.Console ? SystemDisplayName(entry.System) : ArcadeSystemTitle(entry.System));
    }
    TFormFavoritesManagerCleanseProfile dialog(names, systems, profile.GamesCount(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Indexes into impurities, not positions in the dialog's sorted list. If the user took out
    // every row, nothing is left to remove and the profile stays as it is.
    const QList<int> rows = dialog.RemainingRows();
    if (rows.isEmpty())
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    File "));
    Bold(fileName);
    AddMessageBoxText(QStringLiteral(" will be cleansed of all impurities, based on current games list.\r\n"));
    Bold(QStringLiteral("(arcade/console/computer)"));
    AddMessageBoxText(QStringLiteral(".\r\nValid game entries of systems that are not available anymore will also be removed. Click "));
    Bold(QStringLiteral("No"));
    AddMessageBoxText(QStringLiteral(" button if you want to abort.\r\n\r\nContinue ?"));
    if (ShowMessageBox(QStringLiteral("Cleanse"), QStringLiteral("A file is about to be changed."), -1, MessageIconQuestion, 0, 0)
        != MessageResultYes)
        return;
    ShowBusyBox(QStringLiteral("Favorites Manager"), QStringLiteral("Cleansing profile of impure data, please wait..."), false);
    int deleted = 0;
    // Set while events are processed inside the loop: a close request arriving then is stored by
    // done() instead of ending the window while item and profile are still in use.
    cleansing_ = true;
    for (const int row : rows) {
        const QString &line = impurities[size_t(row)].Line;
        // The key is checked once more, so a line the games list knows stays, and deleted counts
        // only lines that Remove really took out.
        if (!valid.contains(FavoriteLineKey(line)) && profile.Remove(line))
            ++deleted;
        ProcessEventsDroppingInput();
    }
    cleansing_ = false;
    CloseBusyBox();
    // Without a removed line the file isn't written, and its date stays.
    const bool cleansed = deleted > 0 && profile.Save();
    if (cleansed) {
        RefreshItem(item);
        if (fileName == fileAtOpening_)
            ActiveProfileChanged = true;
    }
    // Closed meanwhile: the profile is cleansed as confirmed, and the window goes without telling
    // it over the windows left.
    if (const std::optional<int> result = std::exchange(closeAfterCleanse_, std::nullopt)) {
        done(*result);
        return;
    }
    if (!cleansed)
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    File "));
    Bold(path);
    AddMessageBoxText(QStringLiteral(" was successfully cleansed of "));
    Bold(QString::number(deleted), ThemePalette[2]);
    AddMessageBoxText(QStringLiteral(" impurities! "));
    ShowMessageBox(QStringLiteral("Cleanse"), QStringLiteral("The contents of a file have changed."), -1, MessageIconInfo, 0, 2);
}

// Sets font, row height and header together; tag 1, for example, gives 12 pixel text in 28 pixel
// rows. Out of range tags are ignored, as is the whole call in large-screen mode, which has its
// own fixed sizes.
void TFormFavoritesManager::SetListFontSize(int tag)
{
    if (UltraHD4KMode || tag < 0 || tag > 2)
        return;
    fontTag_ = tag;
    static constexpr int sizes[] = {9, 12, 14};
    static constexpr int rows[] = {22, 28, 32};
    static constexpr int headers[] = {9, 12, 12};
    QFont font = ListProfiles->font();
    font.setPixelSize(sizes[tag]);
    ListProfiles->setFont(font);
    ListProfiles->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(rows[tag]));
    QFont header = ListProfiles->header()->font();
    header.setPixelSize(headers[tag]);
    ListProfiles->header()->setFont(header);
    // Before the window is shown the list's width isn't final; showEvent does the fit then.
    if (isVisible())
        FitDateModifiedColumn();
}

void TFormFavoritesManager::FitDateModifiedColumn()
{
    // The dates and their caption (with the sort arrow) are never cut, whatever the font: the
    // column is at least as wide as they are, and where the row would then run past the list's
    // right edge, the title column gives up the difference.
    QHeaderView *header = ListProfiles->header();
    // QTreeView makes this method protected, while its base class has it public, hence the cast.
    const int dates = static_cast<const QAbstractItemView *>(ListProfiles)->sizeHintForColumn(3);
    ListProfiles->setColumnWidth(3, std::max({ListProfiles->columnWidth(3), header->sectionSizeHint(3), dates}));
    int row = 0;
    for (int c = 0; c < 4; ++c)
        row += ListProfiles->columnWidth(c);
    // With columns of 300, 70, 250 and 200 pixels in a list 780 wide, the row is 40 too long and
    // the title shrinks to 260. It doesn't go below the width of its own caption, even if the row
    // then still runs over.
    if (const int over = row - ListProfiles->viewport()->width(); over > 0)
        ListProfiles->setColumnWidth(0, std::max(header->sectionSizeHint(0), ListProfiles->columnWidth(0) - over));
}

// Restores size, columns, font and state. Numbers are read with a range; the keys found outside it
// are collected in outOfRange and reported in one message after the last read.
void TFormFavoritesManager::LoadWindowSettings()
{
    const IniFile ini(GetExtrasIniFile());
    const bool wide = UltraHD4KMode;
    constexpr int MaxPixels = 32767;
    QStringList outOfRange;
    const auto size = [&](const char *key, int def, int low) {
        return ReadIntegerInRange(ini, Section, Key(key), def, low, MaxPixels, &outOfRange);
    };
    resize(size("ScreenWidth", wide ? 1400 : 781, 1), size("ScreenHeight", wide ? 950 : 401, 1));
    const int widths[] = {size("ColumnTitleWidth", wide ? 634 : 300, 0), size("ColumnGamesCountWidth", wide ? 110 : 70, 0),
                          size("ColumnFileNameWidth", wide ? 400 : 250, 0),
                          size("ColumnDateModifiedWidth", wide ? 240 : 155, 0)};
    // A stored width of 0 is within the range, but a column that narrow couldn't be seen or
    // grabbed, so 20 pixels is the least.
    for (int c = 0; c < 4; ++c)
        ListProfiles->setColumnWidth(c, std::max(20, widths[c]));
    if (!wide)
        SetListFontSize(ReadIntegerInRange(ini, Section, QStringLiteral("FavoritesListFontSize"), 0, 0, 2, &outOfRange));
    ShowSettingsOutOfRange(windowTitle(), GetExtrasIniFile(), outOfRange);
    // The normal size was set above, so a maximized window has a sensible size to return to.
    if (ini.ReadString(Section, QStringLiteral("WindowState"), QStringLiteral("Normal")) == QLatin1String("Maximized"))
        setWindowState(Qt::WindowMaximized);
    else
        CenterFormOnScreen(this);
}

// Writes what LoadWindowSettings reads, under the same keys. Returns false if the file is
// read-only or the update fails.
bool TFormFavoritesManager::SaveWindowSettings()
{
    const QString file = GetExtrasIniFile();
    if (IsReadOnlyFileW(file))
        return false;
    IniFile ini(file);
    const bool maximized = windowState() & Qt::WindowMaximized;
    ini.WriteString(Section, QStringLiteral("WindowState"), maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // A maximized window's size isn't the user's chosen size, so the keys for width and height are
    // left as they were.
    if (!maximized) {
        ini.WriteInteger(Section, Key("ScreenWidth"), width());
        ini.WriteInteger(Section, Key("ScreenHeight"), height());
    }
    const char *columns[] = {"ColumnTitleWidth", "ColumnGamesCountWidth", "ColumnFileNameWidth", "ColumnDateModifiedWidth"};
    for (int c = 0; c < 4; ++c)
        ini.WriteInteger(Section, Key(columns[c]), ListProfiles->columnWidth(c));
    if (!UltraHD4KMode)
        ini.WriteInteger(Section, QStringLiteral("FavoritesListFontSize"), fontTag_);
    return ini.UpdateFile();
}

// Accepting and rejecting both end here, so the checks hold for Esc as well as for Enter.
// Returning without QDialog::done keeps the window open.
void TFormFavoritesManager::done(int result)
{
    // The removal loop is still on the stack; CleanseProfile calls done() again with this result
    // when it has finished.
    if (cleansing_) {
        closeAfterCleanse_ = result;
        return;
    }
    // An open cell editor has to be finished first, or its text would be neither saved nor
    // refused.
    if (IsListViewEditing(ListProfiles))
        return;
    // The active profile must exist before the window closes: a file the program reads, not one
    // another user put in a shared folder (that counts as absent, as everywhere).
    const QString active = context_.FavoriteFile ? *context_.FavoriteFile : DefaultFavoritesProfile;
    const QString activePath = AppendBackslash(context_.Folder) + active;
    if (!QFileInfo(activePath).isFile() || !ReachableForReading(activePath)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The .txt file for the active favorites profile was not found but is listed anyway. Please "
                                         "make sure to select a valid profile.\r\n\r\nTitle: "));
        Bold(context_.ActiveTitle ? *context_.ActiveTitle : QString());
        AddMessageBoxText(QStringLiteral("\r\nFile: "));
        Bold(active);
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File not found."), -1, MessageIconError, 0, 2);
        return;
    }
    SaveWindowSettings();
    QDialog::done(result);
}

// Shows the invalid entries, names and systems in parallel lists, for the user to take out those
// to be kept. It changes no file: the caller reads RemainingRows after Continue. entries is the
// profile's games count, used for the total line.
TFormFavoritesManagerCleanseProfile::TFormFavoritesManagerCleanseProfile(const QStringList &names, const QStringList &systems,
                                                                         int entries, QWidget *parent)
    : QDialog(parent), entries_(entries)
{
    setObjectName(QStringLiteral("FormFavoritesManagerCleanseProfile"));
    setWindowTitle(QStringLiteral("Cleanse Favorites Profile of Impurities"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Invalid entries from current games list. Remove the ones you wish to keep."), this);
    layout->addWidget(text);
    ListImpurities = new QTreeWidget(this);
    ListImpurities->setObjectName(QStringLiteral("ListImpurities"));
    ListImpurities->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("System")});
    ListImpurities->setRootIsDecorated(false);
    ListImpurities->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < names.size(); ++i) {
        // value(i) gives an empty text if systems is shorter than names, where an index would be
        // out of bounds.
        auto *item = new QTreeWidgetItem(ListImpurities, {names[i], systems.value(i)});
        // The entry's place in the caller's list. Sorting and removing rows change the visible
        // positions, but not this number.
        item->setData(0, Qt::UserRole, i);
    }
    // Switched on after the filling, so the rows are sorted once and not at each insertion.
    ListImpurities->setSortingEnabled(true);
    ListImpurities->sortByColumn(0, Qt::AscendingOrder);
    if (UltraHD4KMode) {
        SetWindowFontSize(this, FavoritesLargeFont);
        SetListRowHeight(ListImpurities, FavoritesLargeRowHeight);
        // The system column ends where a vertical scroll bar would begin.
        const int bar = ListImpurities->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListImpurities);
        ListImpurities->setColumnWidth(0, 620);
        ListImpurities->setColumnWidth(1, 537 - bar);
    } else {
        ListImpurities->setColumnWidth(0, 330);
        AutoSizeListColumn(ListImpurities, 1, 0);
    }
    layout->addWidget(ListImpurities, 1);
    auto *row = new QHBoxLayout;
    LabelTotal = new QLabel(this);
    row->addWidget(LabelTotal, 1);
    auto *remove = new QPushButton(QStringLiteral("Remove Selected [DEL]"), this);
    auto *ok = new QPushButton(QStringLiteral("Continue"), this);
    auto *abort = new QPushButton(QStringLiteral("Abort"), this);
    for (QPushButton *b : {remove, ok, abort}) {
        // Keeps Enter from pressing whichever button has the focus; Continue needs a deliberate
        // press.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelectedRows(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    resize(UltraHD4KMode ? QSize(1180, 750) : QSize(640, 420));
    UpdateCleanseTotal();
}

// Returns the original indexes in ascending order, whatever the sorting on screen. If entry 1 of
// 0..3 was taken out, the result is 0, 2, 3.
QList<int> TFormFavoritesManagerCleanseProfile::RemainingRows() const
{
    QList<int> rows;
    for (int i = 0; i < ListImpurities->topLevelItemCount(); ++i)
        rows << ListImpurities->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormFavoritesManagerCleanseProfile::RemoveSelectedRows()
{
    // Removing a row here spares the entry in the profile. selectedItems() returns a list of its
    // own, so deleting the items, which also takes them out of the tree, doesn't disturb the loop.
    qDeleteAll(ListImpurities->selectedItems());
    UpdateCleanseTotal();
}

void TFormFavoritesManagerCleanseProfile::keyPressEvent(QKeyEvent *event)
{
    // Delete works like the remove button; other keys, Esc among them, keep the dialog's usual
    // meaning.
    if (event->key() == Qt::Key_Delete) {
        RemoveSelectedRows();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Must follow each change of the rows. With 12 rows left from a profile of 340 games it reads
// "Total: 12 of 340".
void TFormFavoritesManagerCleanseProfile::UpdateCleanseTotal()
{
    LabelTotal->setText(QStringLiteral("Total: %1 of %2").arg(ListImpurities->topLevelItemCount()).arg(entries_));
}

#include "moc_uFavoritesManager.cpp"
