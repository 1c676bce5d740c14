#include "browser/uIconsManager.h"

#include "app/ArcadeSystems.h"
#include "app/FileLookup.h"
#include "app/uMessageBox.h"
#include "browser/GamesListModel.h"
#include "browser/MainIcons.h"
#include "browser/uMain.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/IcoFile.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QActionGroup>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Vexa_ Icons Manager (MAME and Arcade Only)");

QPushButton *Button(QHBoxLayout *row, const QString &text, QObject *owner, std::function<void()> run)
{
    auto *b = new QPushButton(text);
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, owner, std::move(run));
    return b;
}

QAction *Item(QMenu *menu, const QString &text, QObject *owner, std::function<void()> run, const QString &key = QString())
{
    QAction *a = menu->addAction(text);
    if (!key.isEmpty())
        a->setShortcut(QKeySequence(key));
    QObject::connect(a, &QAction::triggered, owner, std::move(run));
    return a;
}

QPointer<TFormArcadeVexa_IconsManager> &Instance()
{
    static QPointer<TFormArcadeVexa_IconsManager> instance;
    return instance;
}

}   // namespace

TFormArcadeVexa_IconsManager::TFormArcadeVexa_IconsManager(TFormMain *window) : QDialog(window), w_(window)
{
    setObjectName(QStringLiteral("FormArcadeVexa_IconsManager"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1200, 600);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SystemSelect = new QComboBox;
    SystemSelect->setObjectName(QStringLiteral("SystemSelectLabel"));
    SystemSelect->setToolTip(QStringLiteral("Click here to select a system"));
    for (int system = 1; system < ArcadeSystemCount; ++system)
        SystemSelect->addItem(QIcon(w_->Icons ? w_->Icons->StandardIcon(GetSystemIconIndex(system, false), 24) : QPixmap()),
                              ArcadeSystemTitle(system), system);
    top->addWidget(SystemSelect, 1);
    Button(top, QStringLiteral("Scan Missing"), this, [this] { ScanMissingIcons(); });
    Button(top, QStringLiteral("Scan Not Used"), this, [this] { ScanNotUsedIcons(); });
    Button(top, QStringLiteral("Scan Both"), this, [this] {
        ScanMissingIcons();
        ScanNotUsedIcons();
    });
    Button(top, QStringLiteral("Delete Not Used Icons"), this, [this] { DeleteNotUsedIcons(); });
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Horizontal);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    NotUsedCountLabel = new QLabel(QStringLiteral(" Not Used Icons: 0"));
    NotUsedIconsList = new QListWidget;
    NotUsedIconsList->setObjectName(QStringLiteral("NotUsedIconsList"));
    NotUsedIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NotUsedIconsList->setIconSize(QSize(32, 32));
    HistoryView = new QPlainTextEdit;
    HistoryView->setReadOnly(true);
    HistoryView->setMaximumHeight(140);
    leftLayout->addWidget(NotUsedCountLabel);
    leftLayout->addWidget(NotUsedIconsList, 1);
    leftLayout->addWidget(HistoryView);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    MissingCountLabel = new QLabel(QStringLiteral("Missing Game Icons: 0"));
    MissingIconsList = new QTreeWidget;
    MissingIconsList->setObjectName(QStringLiteral("MissingIconsList"));
    MissingIconsList->setRootIsDecorated(false);
    MissingIconsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissingIconsList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                                       QStringLiteral("Bios Name"), QStringLiteral("Driver Name"), QStringLiteral("Driver Status"),
                                       QStringLiteral("Manufacturer"), QStringLiteral("Version Added"), QStringLiteral("Mechanical")});
    const int widths[] = {270, 85, 85, 85, 90, 80, 170, 85};
    for (int c = 0; c < 8; ++c)
        MissingIconsList->setColumnWidth(c, widths[c]);
    rightLayout->addWidget(MissingCountLabel);
    rightLayout->addWidget(MissingIconsList, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({350, 850});
    layout->addWidget(split, 1);

    // Pop-up menus.
    auto *missingMenu = new QMenu(this);
    missingMenu->setObjectName(QStringLiteral("PopupMissingIcons"));
    Item(missingMenu, QStringLiteral("Play"), this, [this] { PlaySelectedGame(); });
    Item(missingMenu, QStringLiteral("Remove Selected"), this, [this] {
        for (QTreeWidgetItem *item : MissingIconsList->selectedItems())
            item->setHidden(true);
    });
    Item(missingMenu, QStringLiteral("Clear Games List"), this, [this] {
        Missing.clear();
        FillMissingList();
    });
    Item(missingMenu, QStringLiteral("Search for Game Title"), this, [this] {
        const QList<QTreeWidgetItem *> selected = MissingIconsList->selectedItems();
        if (selected.size() == 1) {
            QUrl url(QStringLiteral("https://duckduckgo.com/"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("q"), selected[0]->text(0));
            url.setQuery(query);
            QDesktopServices::openUrl(url);
        }
    });
    Item(missingMenu, QStringLiteral("Delete \"Not Working\" Icons"), this, [this] { DeleteNotWorkingIcons(); });
    auto *filterMenu = missingMenu->addMenu(QStringLiteral("Games Filter"));
    const std::pair<int, const char *> filters[] = {{0, "Show All Games"},        {1, "Show Parent Games Only"},
                                                    {2, "Show Clone Games Only"}, {3, "Show Bios Only"},
                                                    {4, "Show Mechanical Only"},  {7, "Show Devices Only"},
                                                    {5, "Show All Driver Status"}, {6, "Show Good/Imperfect Driver Status"}};
    auto *group = new QActionGroup(filterMenu);
    for (const auto &[tag, caption] : filters) {
        QAction *a = Item(filterMenu, QString::fromLatin1(caption), this, [this, tag] {
            MissingGamesFilter = tag;
            ApplyMissingGamesFilter();
        });
        a->setCheckable(true);
        a->setChecked(tag == 0);
        group->addAction(a);
    }
    QAction *clones = Item(missingMenu, QStringLiteral("Search Icons for Clone Games"), this, [this] { SearchCloneGames = !SearchCloneGames; });
    clones->setCheckable(true);
    QAction *devices = Item(missingMenu, QStringLiteral("Search Icons for Device Sets"), this, [this] { SearchDeviceSets = !SearchDeviceSets; });
    devices->setCheckable(true);
    Item(missingMenu, QStringLiteral("Save Games List To File"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Missing Vexa_ Icons List To a File"));
        if (!path.isEmpty() && WriteTextFileAtomically(path, MissingIconsListText(Missing, SystemSelect->currentText())))
            ShowMessageBox(Caption, QStringLiteral("Save games list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current games list, separated by system.").arg(path));
    });
    MissingIconsList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MissingIconsList, &QWidget::customContextMenuRequested, this,
            [this, missingMenu](const QPoint &at) { missingMenu->popup(MissingIconsList->viewport()->mapToGlobal(at)); });
    connect(MissingIconsList, &QTreeWidget::itemDoubleClicked, this, [this] { PlaySelectedGame(); });

    auto *notUsedMenu = new QMenu(this);
    notUsedMenu->setObjectName(QStringLiteral("PopupNotUsedIcons"));
    Item(notUsedMenu, QStringLiteral("Edit With Associated Editor"), this, [this] {
        const QList<int> rows = SelectedNotUsed();
        if (rows.size() == 1 && QFileInfo(NotUsed[rows[0]].Path()).isFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(NotUsed[rows[0]].Path()));
    });
    Item(notUsedMenu, QStringLiteral("Rename File"), this, [this] {
        const QList<int> rows = SelectedNotUsed();
        if (rows.size() != 1)
            return;
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Rename File"), QStringLiteral("New name:"),
                                                    QLineEdit::Normal, NotUsed[rows[0]].FileName, &ok);
        if (ok)
            RenameSelectedIcon(typed);
    }, QStringLiteral("F2"));
    Item(notUsedMenu, QStringLiteral("Remove Selected"), this, [this] {
        QList<int> rows = SelectedNotUsed();
        std::sort(rows.rbegin(), rows.rend());
        for (int r : rows)
            NotUsed.removeAt(r);
        FillNotUsedList();
    });
    Item(notUsedMenu, QStringLiteral("Move Selected to Folder"), this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Move Selected Files To Folder"));
        if (!folder.isEmpty())
            MoveSelectedToFolder(folder);
    });
    Item(notUsedMenu, QStringLiteral("Add Selected To Excluded List"), this, [this] { AddSelectedToExcludedList(); });
    Item(notUsedMenu, QStringLiteral("View/Edit Excluded List"), this, [this] { EditExcludedList(); });
    Item(notUsedMenu, QStringLiteral("Reload Excluded List"), this, [this] { ExcludeList = LoadIconExcludeList(); });
    Item(notUsedMenu, QStringLiteral("Save Not Used Icons List To File"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Not Used Vexa_ Icons List To a File"));
        if (!path.isEmpty() && WriteTextFileAtomically(path, NotUsedIconsListText(NotUsed, SystemSelect->currentText())))
            ShowMessageBox(Caption, QStringLiteral("Save files list to a text file."), -1, MessageIconInfo, 0, 2,
                           QStringLiteral("    File \"%1\" was created based on the current files list, separated by system.").arg(path));
    });
    NotUsedIconsList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NotUsedIconsList, &QWidget::customContextMenuRequested, this,
            [this, notUsedMenu](const QPoint &at) { notUsedMenu->popup(NotUsedIconsList->viewport()->mapToGlobal(at)); });
    connect(NotUsedIconsList, &QListWidget::itemSelectionChanged, this, [this] { ShowHistory(); });

    ExcludeList = LoadIconExcludeList();
    QDir().mkpath(IconHistoryFolder());
}

int TFormArcadeVexa_IconsManager::SelectedSystem() const { return SystemSelect->currentData().toInt(); }

QStringList TFormArcadeVexa_IconsManager::Folders() const
{
    return w_->Icons ? w_->Icons->GameIconFolders() : QStringList();
}

QList<IconGame> TFormArcadeVexa_IconsManager::GamesOfList() const
{
    QList<IconGame> games;
    if (!w_->Games)
        return games;
    for (const TEasyGameInfo &item : w_->Games->Items) {
        if (item.GameKind != 0)
            continue;
        IconGame g;
        g.IconType = item.IconType;
        g.ArcadeSystem = item.ArcadeSystem;
        g.Title = item.Title;
        g.Manufacturer = item.Manufacturer;
        g.SetName = item.SetName;
        g.Parent = item.CloneOf;
        g.Driver = item.DriverName;
        g.Bios = item.BiosName;
        g.SoftwareList = item.SoftwareList;
        g.DriverStatus = item.DriverStatus;
        g.VersionAdded = item.VersionAdded;
        g.Mechanical = item.Mechanical != 0;
        games << g;
    }
    return games;
}

bool TFormArcadeVexa_IconsManager::CheckIconFoldersReady()
{
    const QStringList folders = Folders();
    if (w_->State.Display.ImageFolders.IconsFolder.trimmed().isEmpty() || folders.isEmpty()) {
        ShowMessageBox(Caption, Caption, -1, MessageIconError, 0, 2,
                       QStringLiteral("No folder is selected for Vexa_ icons. Use \"Select a Folder\" of the Vexa_ icons menu."));
        return false;
    }
    for (const QString &folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty()
            || !QDir(folder + QStringLiteral("icons/")).entryList({QStringLiteral("*.ico")}, QDir::Files).isEmpty())
            return true;
    ShowMessageBox(Caption, QStringLiteral("Folder is empty."), -1, MessageIconWarning, 0, 2,
                   QStringLiteral("    No icons could be found in icons folder. Vexa_ icons manager only works with unzipped icons.\r\n"
                                  "    Please make sure the folder exists and there are .ico files in there."));
    return false;
}

void TFormArcadeVexa_IconsManager::ScanMissingIcons()
{
    if (!w_->Games || w_->Games->Items.empty() || !CheckIconFoldersReady())
        return;
    const GameIconSources sources(Folders(), false, {});
    MissingIconScanOptions options;
    options.ArcadeSystem = SelectedSystem();
    options.Clones = SearchCloneGames;
    options.DeviceSets = SearchDeviceSets;
    Missing = ::ScanMissingIcons(GamesOfList(), sources, options, LoadNotWorkingIconHashes(Folders()));
    FillMissingList();
    if (Missing.isEmpty())
        ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    Scan complete, but it seems that all games have icons. If you want to scan clone icons, "
                                      "make sure to select the \"Search Icons for Clone Games\" option."));
}

void TFormArcadeVexa_IconsManager::FillMissingList()
{
    MissingIconsList->clear();
    for (int i = 0; i < Missing.size(); ++i) {
        const IconGame &g = Missing[i];
        auto *item = new QTreeWidgetItem(MissingIconsList,
                                         {g.Title, g.SetName, g.Parent, g.Bios.compare(g.SetName, Qt::CaseInsensitive) ? g.Bios : QString(),
                                          g.Driver, DriverStatusWord(g.DriverStatus), g.Manufacturer, g.VersionAdded,
                                          g.Mechanical ? QStringLiteral("Yes") : QString()});
        item->setData(0, Qt::UserRole, i);
        if (w_->Icons)
            item->setIcon(0, w_->Icons->StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, 0, false), 16));
        if (g.NotWorking) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        }
    }
    ApplyMissingGamesFilter();
}

void TFormArcadeVexa_IconsManager::ApplyMissingGamesFilter()
{
    int shown = 0;
    for (int row = 0; row < MissingIconsList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = MissingIconsList->topLevelItem(row);
        const bool visible = MissingGameVisible(Missing[item->data(0, Qt::UserRole).toInt()], MissingGamesFilter);
        item->setHidden(!visible);
        shown += visible ? 1 : 0;
    }
    MissingCountLabel->setText((MissingGamesFilter == 5 || MissingGamesFilter == 6 ? QStringLiteral("Games With \"Not Working\" Icons")
                                                                                    : QStringLiteral("Missing Game Icons"))
                               + QStringLiteral(": ") + QString::number(shown));
}

void TFormArcadeVexa_IconsManager::ScanNotUsedIcons()
{
    if (!w_->Games || w_->Games->Items.empty() || !CheckIconFoldersReady())
        return;
    NotUsed = ::ScanNotUsedIcons(GamesOfList(), Folders(), SelectedSystem(), LowerCaseSet(ExcludeList));
    if (NotUsed.isEmpty())
        ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("Scanning complete but nothing was found."));
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::FillNotUsedList()
{
    NotUsedIconsList->clear();
    for (const NotUsedIcon &icon : NotUsed) {
        auto *item = new QListWidgetItem(QStringLiteral("%1\n%2   %3\n%4")
                                             .arg(icon.FileName, QLocale().formattedDataSize(icon.Size),
                                                  QLocale().toString(icon.Date, QLocale::ShortFormat), icon.Folder),
                                         NotUsedIconsList);
        item->setIcon(QPixmap::fromImage(LoadGameIconFile(icon.Path(), 32)));
        if (icon.FileName.compare(icon.ScannedName, Qt::CaseInsensitive) != 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setForeground(QColor(128, 0, 0));
        }
    }
    NotUsedCountLabel->setText(QStringLiteral(" Not Used Icons: ") + QString::number(NotUsed.size()));
}

QList<int> TFormArcadeVexa_IconsManager::SelectedNotUsed() const
{
    QList<int> rows;
    for (QListWidgetItem *item : NotUsedIconsList->selectedItems())
        rows << NotUsedIconsList->row(item);
    return rows;
}

void TFormArcadeVexa_IconsManager::ShowHistory()
{
    const QList<int> rows = SelectedNotUsed();
    HistoryView->setPlainText(rows.size() == 1 ? LoadIconHistory(NotUsed[rows[0]].FileName).join(QLatin1Char('\n')) : QString());
}

void TFormArcadeVexa_IconsManager::DeleteNotUsedIcons()
{
    if (NotUsed.isEmpty())
        return;
    const int answer = ShowMessageBox(
        Caption, QStringLiteral("Delete not used files."), -1, MessageIconQuestion, 1, 0,
        QStringLiteral("    You are about to delete all files on the list. Recycled bin is not supported. If for any reason a file cannot "
                       "be deleted, it will not be removed from the list. History files will not be deleted. Click No button to "
                       "cancel this operation.\r\n"));
    if (answer != MessageResultYes)
        return;
    QList<NotUsedIcon> kept;
    for (const NotUsedIcon &icon : NotUsed) {
        if (!QFile::remove(icon.Path()))
            kept << icon;
        InvalidateFolderListing(icon.Folder);
    }
    NotUsed = kept;
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::DeleteNotWorkingIcons()
{
    QList<int> checked;
    for (int row = 0; row < MissingIconsList->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = MissingIconsList->topLevelItem(row);
        const int index = item->data(0, Qt::UserRole).toInt();
        if (Missing[index].NotWorking && Missing[index].DriverStatus != 2 && item->checkState(0) == Qt::Checked)
            checked << index;
    }
    if (checked.isEmpty())
        return;
    const int answer = ShowMessageBox(Caption, QStringLiteral("Delete \"Not Working\" Icons"), -1, MessageIconQuestion, 1, 0,
                                      QStringLiteral("    Delete the \"not working\" icon files of %1 checked games?").arg(checked.size()));
    if (answer != MessageResultYes)
        return;
    // The file the scan found for the game, wherever it was.
    for (int index : checked) {
        IconGame &g = Missing[index];
        if (!g.FoundPath.isEmpty() && QFile::remove(g.FoundPath)) {
            InvalidateFolderListing(QFileInfo(g.FoundPath).absolutePath() + QLatin1Char('/'));
            g.NotWorking = false;
            g.FoundPath.clear();
        }
    }
    FillMissingList();
}

void TFormArcadeVexa_IconsManager::RenameSelectedIcon(const QString &typed)
{
    const QList<int> rows = SelectedNotUsed();
    if (rows.size() != 1)
        return;
    NotUsedIcon &icon = NotUsed[rows[0]];
    const QString name = CheckedIconRename(typed, icon.FileName);
    if (name.isEmpty())
        return;
    QString text = QStringLiteral("    Rename file\r\nFrom %1\r\nTo      %2").arg(icon.Path(), icon.Folder + name);
    if (QFileInfo::exists(icon.Folder + name))
        text += QStringLiteral("\r\n\r\n    File %1 already exists. Both .ico and .txt history will be overwritten.").arg(icon.Folder + name);
    text += QStringLiteral("\r\n\r\nAre you sure you want to continue ?");
    if (ShowMessageBox(QStringLiteral("Rename File"), QStringLiteral("A filename is about to be changed."), -1, MessageIconQuestion, 1,
                       0, text) != MessageResultYes)
        return;
    const QString oldName = icon.FileName;
    QStringList history = LoadIconHistory(oldName);
    if (MoveIconFile(icon.Path(), icon.Folder + name)) {
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (ok)").arg(oldName, name));
        icon.FileName = name;
        SaveIconHistory(name, history, oldName);
    } else {
        history << IconHistoryLine(QStringLiteral("Rename from \"%1\" to \"%2\" (failed)").arg(oldName, name));
        SaveIconHistory(oldName, history);
        ShowMessageBox(Caption, QStringLiteral("Failed to rename file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file could not be renamed. Make sure the file is not being used by another application."));
    }
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::MoveSelectedToFolder(const QString &folderIn)
{
    const QString folder = folderIn.endsWith(QLatin1Char('/')) ? folderIn : folderIn + QLatin1Char('/');
    QList<int> rows = SelectedNotUsed();
    std::sort(rows.rbegin(), rows.rend());
    for (int r : rows) {
        NotUsedIcon &icon = NotUsed[r];
        if (!MoveIconFile(icon.Path(), folder + icon.FileName))
            continue;
        QStringList history = LoadIconHistory(icon.FileName);
        history << IconHistoryLine(QStringLiteral("File moved from \"%1\" to \"%2\" folder").arg(icon.Folder, folder));
        SaveIconHistory(icon.FileName, history);
        NotUsed.removeAt(r);
    }
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::AddSelectedToExcludedList()
{
    QList<int> rows = SelectedNotUsed();
    std::sort(rows.rbegin(), rows.rend());
    const QSet<QString> present = LowerCaseSet(ExcludeList);
    for (int r : rows) {
        if (!present.contains(NotUsed[r].FileName.toLower()))
            ExcludeList << NotUsed[r].FileName;
        NotUsed.removeAt(r);
    }
    SaveIconExcludeList(ExcludeList);
    FillNotUsedList();
}

void TFormArcadeVexa_IconsManager::EditExcludedList()
{
    TFormArcadeVexa_ExcludedList dialog(ExcludeList, this);
    if (dialog.exec() == QDialog::Accepted) {
        ExcludeList = dialog.Names();
        SaveIconExcludeList(ExcludeList);
    }
}

void TFormArcadeVexa_IconsManager::PlaySelectedGame()
{
    const QList<QTreeWidgetItem *> selected = MissingIconsList->selectedItems();
    if (selected.size() != 1 || !w_->Games)
        return;
    const IconGame &g = Missing[selected[0]->data(0, Qt::UserRole).toInt()];
    for (size_t i = 0; i < w_->Games->Items.size(); ++i) {
        const TEasyGameInfo &item = w_->Games->Items[i];
        if (item.SetName == g.SetName && item.ArcadeSystem == g.ArcadeSystem && item.SoftwareList == g.SoftwareList) {
            if (!w_->GamesModel->IsItemShown(int(i))) {
                ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                               QStringLiteral("    The game is not visible in main games list, probably due to selected games filters."));
                return;
            }
            w_->SelectGameItem(int(i));
            w_->RunSelectedGame();
            return;
        }
    }
    ShowMessageBox(Caption, SystemSelect->currentText(), -1, MessageIconError, 0, 2,
                   QStringLiteral("    Could not find the game in main games list. For this feature to work, the game must be valid "
                                  "and visible on the main screen. Make sure that the games list for this system is loaded."));
}

void ShowIconsManager(TFormMain *window)
{
    QPointer<TFormArcadeVexa_IconsManager> &instance = Instance();
    if (!instance)
        instance = new TFormArcadeVexa_IconsManager(window);
    instance->show();
    instance->raise();
    instance->activateWindow();
}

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
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!Names().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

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
