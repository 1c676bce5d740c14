/*
 * Compares the MAME games with the pictures of one image category: games without a picture,
 * pictures of games the user does not have, and picture files that no game uses. The first two
 * scans fill Games, shown through MissingModel and MissingProxy; the third fills Files, shown
 * through FilesModel. The models only present these lists, so a change to a list has to be
 * followed by a Reset or RowChanged. All three scans go through RunScan, which pumps events,
 * refuses a second run and puts off a close until the scan has returned.
 */
#include "ui/imagesmanager/uImagesManager.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/MainIniSettings.h"
#include "core/SharedTables.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "ui/iconsmanager/IconsManagerModels.h"
#include "ui/iconsmanager/ManagerWindowParts.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ListTheme.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "appearance/TSplitterEx.h"
#include "core/Globals.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "appearance/ShellHelpers.h"
#include "catalogue/GamesListItems.h"
#include "media/preview/PictureDecode.h"
#include "platform/RegularFiles.h"
#include "platform/UserInputDuringWaits.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QString MameTitle() { return ArcadeSystemTitle(ArcadeSystemMame); }

// Shrinks but never enlarges: 640 x 480 in an area of 320 x 320 becomes 320 x 240, while 100 x 80
// stays as it is. A null image or an empty area gives a null pixmap.
QPixmap Fitted(const QImage &image, QSize area)
{
    if (image.isNull() || area.isEmpty())
        return {};
    const QImage scaled = image.size().width() > area.width() || image.size().height() > area.height()
                              ? image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    return QPixmap::fromImage(scaled);
}

// The picture fitted into the label; for what is no file (a named pipe put in a listed picture's
// place), why it is not shown.
void ShowPictureIn(QLabel *label, const QString &path, QSize area)
{
    int error = 0;
    const DecodedPicture picture = LoadPictureFile(path, area, &error);
    // The two texts are joined, and an empty result means that the picture can be shown. Text and
    // pixmap replace each other in a label, so nothing of the previous file stays.
    if (const QString why = NotRegularFileText(error) + PictureNotShownText(picture); !why.isEmpty())
        label->setText(why);
    else
        label->setPixmap(Fitted(picture.Image, area));
}

// Lists the paths, a line each, after the text of a failure message.
void ReportFailures(const QString &caption, const QString &title, const QString &text, const QStringList &paths)
{
    // Callers pass their list of failures without testing it; an empty list shows no message.
    if (paths.isEmpty())
        return;
    QString body = text;
    // At most 20 paths are named: with 23, the last line reads "... and 3 more".
    for (qsizetype i = 0; i < paths.size() && i < 20; ++i)
        body += QStringLiteral("\r\n    ") + paths[i];
    if (paths.size() > 20)
        body += QStringLiteral("\r\n    ... and %1 more").arg(paths.size() - 20);
    ShowMessageBox(caption, title, -1, MessageIconError, 0, 2, body);
}

}   // namespace

// ---- The games list's model ------------------------------------------------------------------

MissingImagesModel::MissingImagesModel(const QList<ImageGame> &games, QObject *parent) : QAbstractTableModel(parent), games_(games) {}

// The table is flat: a valid parent is a cell, and cells have no children. All games count here;
// hiding some of them is the proxy's work.
int MissingImagesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(games_.size()); }

// The six columns must agree with the cases in data() and with the captions in headerData().
int MissingImagesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 6; }

// Answers for text, icon, tool tip, font and colour. Any other role gets an empty value, which
// leaves the view to its defaults.
QVariant MissingImagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= games_.size())
        return {};
    const ImageGame &g = games_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return g.Title;
        case 1: return g.SetName;
        case 2: return g.CloneOf;
        case 3: return g.SoftwareListTitle;
        case 4: return g.Driver;
        // Column 5, the last one.
        default: return DriverStatusWord(g.DriverStatus);
        }
    }
    // The window sets StatusIcon after making the model and empties it again in its destructor, so
    // it has to be tested each time.
    if (role == Qt::DecorationRole && index.column() == 0 && StatusIcon)
        return StatusIcon(g);
    // Shows over every column of a game whose picture is known.
    if (role == Qt::ToolTipRole && !g.ImagePath.isEmpty())
        return g.ImagePath;
    // The games list's font of the game's state (parent, clone, preliminary, missing files) at 9
    // points, and its colour.
    if (role == Qt::FontRole || role == Qt::ForegroundRole) {
        const int kind = GameItemFontKind(0, g.CloneOf, g.DriverStatus, g.Availability, 0);
        if (role == Qt::FontRole)
            return DefaultGameFont(kind, false);
        return QBrush(DefaultGameFontColor(kind, NightModeEnabled != 0));
    }
    return {};
}

// The captions stand in the order of the columns in data(). The range is checked because the array
// is indexed with the view's number.
QVariant MissingImagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const captions[] = {"Title", "Name", "Clone of", "Software List", "Driver Name", "Driver Status"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
        return QString::fromLatin1(captions[section]);
    return {};
}

// The caller has already changed the list. The views then drop their rows and selection and read
// everything again, which is why selected row numbers must be collected before this call.
void MissingImagesModel::Reset()
{
    beginResetModel();
    endResetModel();
}

MissingImagesProxy::MissingImagesProxy(const QList<ImageGame> &games, QObject *parent) : QSortFilterProxyModel(parent), games_(games) {}

// Runs filterAcceptsRow again for the rows of the source; the games themselves are not touched.
void MissingImagesProxy::SetGamesFilter(int filter)
{
    filter_ = filter;
    invalidateFilter();
}

// The row is checked against the list before it is used, so a number the list no longer has is
// refused rather than read.
bool MissingImagesProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return sourceRow < games_.size() && ImageGameVisible(games_[sourceRow], filter_);
}

// Compares the games themselves, not the texts on show. NaturalSort is read at each comparison, so
// a changed setting counts from the next sort on.
bool MissingImagesProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return ImageGameLess(games_[left.row()], games_[right.row()], left.column(), NaturalSort);
}

// ---- The window --------------------------------------------------------------------------------

TFormImagesManager::TFormImagesManager(ImagesManagerHost host) : QDialog(host.Window), host_(std::move(host))
{
    // Builds the widgets first, then loads the settings, then builds the menus, and picks a
    // category at the end; each of these steps needs what the one before it made.
    setObjectName(QStringLiteral("FormImagesManager"));
    setWindowTitle(ImagesManagerCaption());
    setMinimumWidth(931);
    auto *layout = new QVBoxLayout(this);

    PanelToolBarButtons = new QWidget;
    PanelToolBarButtons->setObjectName(QStringLiteral("PanelToolBarButtons"));
    auto *top = new QHBoxLayout(PanelToolBarButtons);
    top->setContentsMargins(4, 4, 4, 4);
    ImageCategoryIcon = new QLabel;
    ImageCategoryIcon->setObjectName(QStringLiteral("ImageCategoryIcon"));
    ImageCategoryIcon->setFixedSize(24, 24);
    ImageCategoryIcon->setToolTip(QStringLiteral("Click here to select an image category"));
    ImageCategoryIcon->installEventFilter(this);   // a click on the icon chooses too
    top->addWidget(ImageCategoryIcon);
    ImageCategorySelectLabel = new QPushButton;
    ImageCategorySelectLabel->setObjectName(QStringLiteral("ImageCategorySelectLabel"));
    ImageCategorySelectLabel->setFlat(true);
    // Keeps Enter in the dialog from pressing this button; the other buttons of the window do the
    // same, as Enter belongs to the lists and the rename field.
    ImageCategorySelectLabel->setAutoDefault(false);
    ImageCategorySelectLabel->setToolTip(QStringLiteral("Click here to select an image category"));
    connect(ImageCategorySelectLabel, &QPushButton::clicked, this, [this] { ChooseCategory(); });
    top->addWidget(ImageCategorySelectLabel);
    top->addStretch(1);
    // Buttons line up in the order of the calls. Three of the results are kept, because RunScan
    // disables those buttons while it works.
    auto button = [&](const char *name, const QString &text, std::function<void()> run) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(run));
        top->addWidget(b);
        return b;
    };
    ButtonScanMissing = button("ButtonScanMissing", QStringLiteral("Scan Missing Images"), [this] { ScanMissingImages(); });
    ButtonScanNotUsedImages =
        button("ButtonScanNotUsedImages", QStringLiteral("Scan Images of Missing Games"), [this] { ScanImagesOfMissingGames(); });
    ButtonScanInvalidImages = button("ButtonScanInvalidImages", QStringLiteral("Scan Invalid Images"), [this] { ScanInvalidImages(); });
    button("ButtonHelp", QStringLiteral("Help"), [this] { ShowHelp(); });
    layout->addWidget(PanelToolBarButtons);

    SplitterList = new TSplitterExArea(Qt::Horizontal);
    SplitterList->setObjectName(QStringLiteral("SplitterList"));
    // Model and proxy are given the same list, so a source row of the proxy is an index into
    // Games.
    MissingModel = new MissingImagesModel(Games, this);
    MissingModel->StatusIcon = [this](const ImageGame &g) -> QIcon {
        if (!host_.StandardIcon)
            return {};
        // Grey icons for games with missing files follow the main window's setting; without main
        // settings they stay in colour.
        const bool grey = host_.Main && host_.Main->ShowGrayscaleIconGamesMissROMsCHDs != 0;
        return QIcon(host_.StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, g.Availability, grey), 16));
    };
    MissingProxy = new MissingImagesProxy(Games, this);
    MissingProxy->setSourceModel(MissingModel);
    MissingImagesList = new QTreeView;
    MissingImagesList->setObjectName(QStringLiteral("MissingImagesList"));
    MissingImagesList->setModel(MissingProxy);
    MissingImagesList->setRootIsDecorated(false);
    MissingImagesList->setUniformRowHeights(true);
    MissingImagesList->setSortingEnabled(true);
    // Column -1 means no sorting: the rows keep the order the scan gave them until a header is
    // clicked.
    MissingImagesList->sortByColumn(-1, Qt::AscendingOrder);
    MissingImagesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissingImagesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MissingImagesList->header()->setStretchLastSection(false);
    // The two driver columns cannot be dragged. Accordingly only the first four widths are saved,
    // and these two are set from the defaults.
    MissingImagesList->header()->setSectionResizeMode(4, QHeaderView::Fixed);
    MissingImagesList->header()->setSectionResizeMode(5, QHeaderView::Fixed);
    MissingImagesList->setStyleSheet(QStringLiteral("QTreeView#MissingImagesList::item { height: 28px; }"));
    connect(MissingImagesList->header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // "Name" and "Clone of" keep one width.
        if (resizingColumns_ || (column != 1 && column != 2))
            return;
        // Setting the other column's width signals another resize. The flag makes that inner call
        // return at once, so the two columns do not call each other in turn.
        resizingColumns_ = true;
        MissingImagesList->setColumnWidth(column == 1 ? 2 : 1, size);
        resizingColumns_ = false;
    });
    // The selection bar of the games list, in the colours of the selected game's availability.
    auto *bars = new TSelectionBarDelegate(MissingImagesList);
    // Sorting and filtering move the rows, so the proxy's row is mapped back before it serves as
    // an index into Games. A row that maps to nothing gives 0.
    bars->StatusOf = [this](const QModelIndex &index) {
        const int row = MissingProxy->mapToSource(index).row();
        return row >= 0 && row < Games.size() ? Games[row].Availability : 0;
    };
    MissingImagesList->setItemDelegate(bars);
    connect(MissingImagesList, &QAbstractItemView::doubleClicked, this, [this] { PlaySelectedGame(); });
    // Has to come after setModel: a view gets a new selection model with its model, and a
    // connection to the earlier one would never fire.
    connect(MissingImagesList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowSelectedGameImage(); });

    PanelNotUsed = new QWidget;
    PanelNotUsed->setObjectName(QStringLiteral("PanelNotUsed"));
    PanelNotUsed->setMinimumWidth(305);
    auto *notUsedLayout = new QVBoxLayout(PanelNotUsed);
    notUsedLayout->setContentsMargins(0, 0, 0, 0);
    FilesModel = new NotUsedIconsModel(Files, this);
    // The model asks for a picture when a row needs one, and FileThumbnail reads and keeps it.
    FilesModel->Image = [this](int row) { return FileThumbnail(row); };
    FilesModel->SizeDateSeparator = QStringLiteral("  ");
    NotUsedImagesList = new QListView;
    NotUsedImagesList->setObjectName(QStringLiteral("NotUsedImagesList"));
    NotUsedImagesList->setModel(FilesModel);
    NotUsedImagesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NotUsedImagesList->setIconSize(QSize(FileThumbnailSize, FileThumbnailSize));
    // Tiles side by side, as many as the width takes, grouped by folder: each group opens with a
    // caption row across the list.
    FilesModel->GroupByFolder = true;
    NotUsedImagesList->setViewMode(QListView::ListMode);
    NotUsedImagesList->setFlow(QListView::LeftToRight);
    NotUsedImagesList->setWrapping(true);
    NotUsedImagesList->setResizeMode(QListView::Adjust);
    NotUsedImagesList->setSpacing(1);
    // Caption rows and file tiles differ in size, so the view may not take the first item's size
    // for all of them.
    NotUsedImagesList->setUniformItemSizes(false);
    // A scan may list 200,000 files: their rows are laid out a batch at a time, the window
    // answering between batches, rather than in one go that would hold it for seconds.
    NotUsedImagesList->setLayoutMode(QListView::Batched);
    NotUsedImagesList->setBatchSize(FilesLayoutBatch);
    NotUsedImagesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NotUsedImagesList->setItemDelegate(new NotUsedIconTileDelegate(NotUsedImagesList, FileThumbnailSize, FileTileWidth));
    connect(NotUsedImagesList, &QAbstractItemView::doubleClicked, this, [this] { ViewSelectedFile(); });
    // As with the games list, connected only once the model is set.
    connect(NotUsedImagesList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowSelectedFile(); });
    ImagePreview = new QLabel;
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setAlignment(Qt::AlignCenter);
    ImagePreview->setMinimumHeight(60);
    ImagePreview->setStyleSheet(QStringLiteral("background: black; color: silver;"));
    // The label also shows the reason why a picture cannot be shown, and that text may be longer
    // than the panel is wide.
    ImagePreview->setWordWrap(true);
    SplitterNotUsed = new TSplitterExArea(Qt::Vertical);
    SplitterNotUsed->setObjectName(QStringLiteral("SplitterNotUsed"));
    SplitterNotUsed->addWidget(NotUsedImagesList);
    SplitterNotUsed->addWidget(ImagePreview);
    SplitterNotUsed->setChildrenCollapsible(false);
    notUsedLayout->addWidget(SplitterNotUsed, 1);

    PanelRenameFile = new QWidget;
    PanelRenameFile->setObjectName(QStringLiteral("PanelRenameFile"));
    auto *renameLayout = new QGridLayout(PanelRenameFile);
    RenameFileTitleLabel = new QLabel(QStringLiteral("Rename File"));
    RenameFileTitleLabel->setObjectName(QStringLiteral("RenameFileTitleLabel"));
    RenameFileOldFileName = new QLabel;
    RenameFileOldFileName->setObjectName(QStringLiteral("RenameFileOldFileName"));
    RenameFileNewFileName = new QLineEdit;
    RenameFileNewFileName->setObjectName(QStringLiteral("RenameFileNewFileName"));
    // Typing refuses the characters no file name may hold; the name is checked again on "Ok".
    RenameFileNewFileName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*/:;<>?|]*")),
                                                                        RenameFileNewFileName));
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("RenameFileButtonOk"));
    auto *abort = new QPushButton(QStringLiteral("Abort"));
    abort->setObjectName(QStringLiteral("RenameFileButtonAbort"));
    ok->setAutoDefault(false);
    abort->setAutoDefault(false);
    renameLayout->addWidget(RenameFileTitleLabel, 0, 0, 1, 3);
    renameLayout->addWidget(RenameFileOldFileName, 1, 0, 1, 3);
    renameLayout->addWidget(RenameFileNewFileName, 2, 0);
    renameLayout->addWidget(ok, 2, 1);
    renameLayout->addWidget(abort, 2, 2);
    PanelRenameFile->hide();
    notUsedLayout->addWidget(PanelRenameFile);
    // Shared by "Ok" and "Abort": closes the panel, forgets the row and gives the focus back to
    // the files list, so that its keys work again.
    auto endRename = [this] {
        PanelRenameFile->hide();
        RenameFileNewFileName->clear();
        renameRow_ = -1;
        NotUsedImagesList->setFocus();
    };
    connect(ok, &QPushButton::clicked, this, [this, endRename] {
        // The typed name is read first, as endRename empties the field.
        const QString typed = RenameFileNewFileName->text();
        endRename();
        RenameSelectedFile(typed);
    });
    // Enter in the field goes the way of a click on "Ok", so both end in the same code.
    connect(RenameFileNewFileName, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(abort, &QPushButton::clicked, this, endRename);
    // Escape in the field presses "Abort". Without this shortcut the dialog would take the key
    // itself and close the whole window.
    auto *escape = new QAction(RenameFileNewFileName);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WidgetShortcut);
    RenameFileNewFileName->addAction(escape);
    connect(escape, &QAction::triggered, abort, &QPushButton::click);

    // The games list opens with its group's caption: the scan and the category's icon.
    auto *panelMissing = new QWidget;
    auto *missingLayout = new QVBoxLayout(panelMissing);
    missingLayout->setContentsMargins(0, 0, 0, 0);
    missingLayout->setSpacing(0);
    MissingImagesGroupCaption = new QWidget;
    MissingImagesGroupCaption->setObjectName(QStringLiteral("MissingImagesGroupCaption"));
    auto *captionLayout = new QHBoxLayout(MissingImagesGroupCaption);
    captionLayout->setContentsMargins(4, 2, 4, 2);
    missingGroupIcon_ = new QLabel;
    missingGroupIcon_->setFixedSize(16, 16);
    missingGroupText_ = new QLabel;
    QFont bold = missingGroupText_->font();
    bold.setBold(true);
    missingGroupText_->setFont(bold);
    captionLayout->addWidget(missingGroupIcon_);
    captionLayout->addWidget(missingGroupText_, 1);
    MissingImagesGroupCaption->hide();
    missingLayout->addWidget(MissingImagesGroupCaption);
    missingLayout->addWidget(MissingImagesList, 1);
    // Pane 0 holds the games and pane 1 the files; showEvent and SaveWindowSettings rely on this
    // order when they set and read the sizes.
    SplitterList->addWidget(panelMissing);
    SplitterList->addWidget(PanelNotUsed);
    SplitterList->setChildrenCollapsible(false);
    layout->addWidget(SplitterList, 1);

    // The bottom bar places its controls itself: the files count follows the files panel.
    BottomBar = new QWidget;
    BottomBar->setObjectName(QStringLiteral("BottomBar"));
    // The controls get the bar as their parent but no layout; PlaceBottomBar sets their geometry.
    LabelTotalItemsMissing = new QLabel(QStringLiteral("Missing Images: 0"), BottomBar);
    LabelTotalItemsMissing->setObjectName(QStringLiteral("LabelTotalItemsMissing"));
    ButtonNotUsedImagesDeleteFiles = new QPushButton(QStringLiteral("Delete Not Used Images"), BottomBar);
    ButtonNotUsedImagesDeleteFiles->setObjectName(QStringLiteral("ButtonNotUsedImagesDeleteFiles"));
    ButtonNotUsedImagesDeleteFiles->setAutoDefault(false);
    connect(ButtonNotUsedImagesDeleteFiles, &QPushButton::clicked, this, [this] { DeleteImagesOfMissingGames(); });
    LabelTotalItemsNotUsed = new QLabel(QStringLiteral("Invalid Images: 0"), BottomBar);
    LabelTotalItemsNotUsed->setObjectName(QStringLiteral("LabelTotalItemsNotUsed"));
    ButtonInvalidImagesDeleteFiles = new QPushButton(QStringLiteral("Delete Invalid Images"), BottomBar);
    ButtonInvalidImagesDeleteFiles->setObjectName(QStringLiteral("ButtonInvalidImagesDeleteFiles"));
    ButtonInvalidImagesDeleteFiles->setAutoDefault(false);
    connect(ButtonInvalidImagesDeleteFiles, &QPushButton::clicked, this, [this] { DeleteInvalidImages(); });
    // At least 30 high, or the button's own height with 3 to spare above and below.
    BottomBar->setFixedHeight(std::max(30, ButtonInvalidImagesDeleteFiles->sizeHint().height() + 6));
    // A resize, a count's new text or a button shown or hidden places the bar's controls again,
    // and so does every move of the files panel (the splitter, the window's size).
    BottomBar->installEventFilter(this);
    PanelNotUsed->installEventFilter(this);
    layout->addWidget(BottomBar);

    // Goes before BuildMenus, which sets the check marks of the scan options from the Options
    // loaded here.
    LoadWindowSettings();
    BuildMenus();
    SetCategory(1);
}

// The models and views are children and are deleted by the base class, after this class's own
// members are gone. Their callbacks reach into those members through the window, so they are
// emptied while the members still exist.
TFormImagesManager::~TFormImagesManager()
{
    MissingModel->StatusIcon = nullptr;
    FilesModel->Image = nullptr;
    delete SnapPreview;
}

// Builds the context menus of both lists. Enter and Delete mean one thing in the games list and
// another in the files list, so each key is tied to the view whose command it runs.
void TFormImagesManager::BuildMenus()
{
    auto *games = PopupMissingImages = new TBcBarPopupMenu(QString(), this);
    games->setObjectName(QStringLiteral("PopupMissingImages"));
    QAction *play = AddPopupItem(games, QStringLiteral("Play"), this, [this] { PlaySelectedGame(); }, QStringLiteral("PopupPlayGame"));
    KeysOnViews(play, EnterKeys, {MissingImagesList});
    games->addSeparator();
    QAction *remove = AddPopupItem(games, QStringLiteral("Remove Selected"), this, [this] { RemoveSelectedGames(); }, QStringLiteral("PopupMissingRemoveSelected"));
    KeysOnViews(remove, {QKeySequence(Qt::Key_Delete)}, {MissingImagesList});
    AddPopupItem(games, QStringLiteral("Clear List"), this, [this] { ClearGamesList(); }, QStringLiteral("PopupMissingClearList"));
    games->addSeparator();
    auto *filter = new QActionGroup(games);
    const char *const filters[] = {"Show All Games", "Show Parent Games Only", "Show Clone Games Only"};
    const char *const filterNames[] = {"PopupShowAllGames", "PopupShowParentGames", "PopupShowCloneGames"};
    for (int f = 0; f < 3; ++f) {
        QAction *a = AddPopupItem(games, QString::fromLatin1(filters[f]), this, [this, f] { SetGamesFilter(f); },
                                   QString::fromLatin1(filterNames[f]));
        a->setCheckable(true);
        // "Show All Games" is the filter the window starts with. The action group is exclusive, so
        // checking one entry unchecks the others.
        a->setChecked(f == 0);
        filter->addAction(a);
    }
    games->addSeparator();
    AddPopupItem(games, QStringLiteral("Restore Columns Sizes"), this, [this] { RestoreColumnsSizes(); }, QStringLiteral("PopupRestoreColumnsSizes"));
    AddPopupItem(games, QStringLiteral("Save List To a Text File"), this, [this] { SaveGamesList(QString()); }, QStringLiteral("PopupMissingSaveToFile"));
    games->addSeparator();
    // Ties a menu entry to its field in ImageScanOptions through a member pointer, so one loop
    // serves all the options. A new option needs a line in the table and a field, no further code.
    struct Option {
        const char *Caption;
        const char *Name;
        bool ImageScanOptions::*Field;
    };
    static const Option options[] = {
        {"Search Clone Images", "PopupSearchCloneImages", &ImageScanOptions::SearchCloneImages},
        {"Scan Missing Games", "PopupScanMissingGames", &ImageScanOptions::ScanMissingGames},
        {"Scan Bios Sets", "PopupScanBiosGames", &ImageScanOptions::ScanBiosSets},
        {"Scan Device Sets", "PopupScanDeviceSets", &ImageScanOptions::ScanDeviceSets},
        {"Scan Arcade Games", "PopupScanArcadeMachines", &ImageScanOptions::ScanArcadeMachines},
        {"Scan Software List Games", "PopupScanSoftwareListGames", &ImageScanOptions::ScanSoftwareListGames},
        {"Scan Non-Arcade Machines", "PopupScanNonArcadeMachines", &ImageScanOptions::ScanNonArcadeMachines},
    };
    for (const Option &o : options) {
        QAction *a = games->addAction(QString::fromLatin1(o.Caption));
        a->setObjectName(QString::fromLatin1(o.Name));
        a->setCheckable(true);
        // Set before the signal is connected, so that showing the loaded state does not count as a
        // change by the user.
        a->setChecked(Options.*o.Field);
        bool ImageScanOptions::*field = o.Field;
        // Only stores the new value. The lists on show do not change; a scan started afterwards
        // works with it.
        connect(a, &QAction::toggled, this, [this, field](bool on) { Options.*field = on; });
    }
    PopupOnView(MissingImagesList, games);

    auto *files = PopupNotUsedImages = new TBcBarPopupMenu(QString(), this);
    files->setObjectName(QStringLiteral("PopupNotUsedIcons"));
    QAction *view = AddPopupItem(files, QStringLiteral("View with Associated App"), this, [this] { ViewSelectedFile(); }, QStringLiteral("PopupNotUsedViewFullScreen"));
    KeysOnViews(view, EnterKeys, {NotUsedImagesList});
    QAction *rename = AddPopupItem(files, QStringLiteral("Rename File"), this, [this] { StartRenameFile(); }, QStringLiteral("PopupNotUsedRenameFile"));
    KeysOnViews(rename, {QKeySequence(Qt::Key_F2)}, {NotUsedImagesList});
    AddPopupItem(files, QStringLiteral("Move Selected to Folder"), this, [this] { MoveSelectedToFolder(QString()); }, QStringLiteral("PopupMoveSelectedToFolder"));
    files->addSeparator();
    AddPopupItem(files, QStringLiteral("Update Selected Image Info"), this, [this] { UpdateFilesInfo(true); }, QStringLiteral("PopupNotUsedUpdateIconInfoSelectedIcons"));
    AddPopupItem(files, QStringLiteral("Update All Images Info"), this, [this] { UpdateFilesInfo(false); }, QStringLiteral("PopupNotUsedUpdateIconInfoAllIcons"));
    files->addSeparator();
    QAction *removeFiles = AddPopupItem(files, QStringLiteral("Remove Selected"), this, [this] { RemoveSelectedFiles(); }, QStringLiteral("PopupNotUsedRemoveSelected"));
    KeysOnViews(removeFiles, {QKeySequence(Qt::Key_Delete)}, {NotUsedImagesList});
    AddPopupItem(files, QStringLiteral("Clear Files List"), this, [this] { ClearFilesList(); }, QStringLiteral("PopupNotUsedClearFilesList"));
    files->addSeparator();
    AddPopupItem(files, QStringLiteral("Save List To a Text File"), this, [this] { SaveFilesList(QString()); }, QStringLiteral("PopupNotUsedSaveIconsListToFile"));
    PopupOnView(NotUsedImagesList, files);
}

void TFormImagesManager::LoadWindowSettings()
{
    QStringList outOfRange;
    // Keys with values out of range gather in outOfRange and are reported in one message.
    settings_ = LoadImagesManagerSettings(IniFile(GetExtrasIniFile()), &outOfRange);
    ShowSettingsOutOfRange(windowTitle(), GetExtrasIniFile(), outOfRange);
    Options = settings_.Options;
    RestoreManagerWindowPlace(this, settings_, QSize(931, 300));
    // A saved width under 20 is raised, so a column can still be seen and dragged. Columns 1 and 2
    // pull each other along as they are set, so both end at the width saved for column 2: 100 and
    // 120 give 120 twice.
    for (int c = 0; c < 4; ++c)
        MissingImagesList->setColumnWidth(c, std::max(20, settings_.ColumnWidths[size_t(c)]));
    MissingImagesList->setColumnWidth(4, DefaultImageGameColumnWidths[4]);
    MissingImagesList->setColumnWidth(5, DefaultImageGameColumnWidths[5]);
}

// Gathers the present state into settings_ and writes it out. A read-only ini file is taken as a
// wish to keep it as it is: nothing is written and no message appears.
void TFormImagesManager::SaveWindowSettings()
{
    const QString file = GetExtrasIniFile();
    if (IsReadOnlyFileW(file))
        return;
    KeepManagerWindowPlace(this, settings_);
    // Pane 1 is the files panel, and in the other splitter the picture below the files. The value
    // held so far stays if the splitter has no such pane.
    settings_.MainSplitterPos = SplitterList->sizes().value(1, settings_.MainSplitterPos);
    settings_.ImageSplitterPos = SplitterNotUsed->sizes().value(1, settings_.ImageSplitterPos);
    settings_.Options = Options;
    for (int c = 0; c < 4; ++c)
        settings_.ColumnWidths[size_t(c)] = MissingImagesList->columnWidth(c);
    // An open preview window is asked for its place directly. One that was closed earlier left its
    // place in settings_ when it closed.
    if (SnapPreview) {
        settings_.PreviewWidth = SnapPreview->width();
        settings_.PreviewHeight = SnapPreview->height();
        settings_.PreviewLeft = SnapPreview->x();
        settings_.PreviewTop = SnapPreview->y();
    }
    IniFile ini(file);
    SaveImagesManagerSettings(ini, settings_);
    QString error;
    if (!ini.UpdateFile(&error))
        ShowSettingsNotSaved(ImagesManagerCaption(), file, error);
}

// The work below runs at the first show only. The splitters are set here rather than in the
// constructor because the limits are worked out from their real width and height.
void TFormImagesManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ApplyTheme();
    // The files panel gets at least 305 and leaves the games 200: with a splitter 1000 wide, a
    // saved 900 becomes 800. The inner maximum keeps the upper limit from falling below the lower
    // one, which std::clamp does not allow.
    const int files = std::clamp(settings_.MainSplitterPos, 305, std::max(305, SplitterList->width() - 200));
    SplitterList->setSizes({std::max(100, SplitterList->width() - SplitterList->handleWidth() - files), files});
    // The same for the height: the picture gets at least 60 and the files list above it keeps 80.
    const int image = std::clamp(settings_.ImageSplitterPos, 60, std::max(60, SplitterNotUsed->height() - 80));
    SplitterNotUsed->setSizes({std::max(80, SplitterNotUsed->height() - SplitterNotUsed->handleWidth() - image), image});
    // Maximised last, so that the saved splitter positions are applied to the normal window first.
    if (settings_.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

namespace {

// A bar's background from top to bottom colour, and its text colour.
void PaintBar(QWidget *bar, quint32 top, quint32 bottom, quint32 text)
{
    // The gradient runs from 0 to 1 over the widget's own height, so it needs no update when the
    // bar is resized.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, ThemeColorToQColor(top));
    gradient.setColorAt(1, ThemeColorToQColor(bottom));
    QPalette pal = bar->palette();
    pal.setBrush(QPalette::Window, QBrush(gradient));
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(text));
    bar->setPalette(pal);
    // A plain child widget does not paint its Window brush unless told to.
    bar->setAutoFillBackground(true);
}

void SetTextColor(QWidget *label, quint32 color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(color));
    label->setPalette(pal);
}

}   // namespace

// Works in layers: fonts and list style in any case, then the selected text's colour if there is a
// theme, then menus and splitter if there are window colours, and the rest in Night Mode only. The
// host may leave out any of these, so each is tested before use.
void TFormImagesManager::ApplyTheme()
{
    const bool night = NightModeEnabled != 0;
    // Both lists look like the games list, in its font at 9 points at most.
    for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(MissingImagesList), static_cast<QAbstractItemView *>(NotUsedImagesList)}) {
        if (host_.StyleGamesList)
            host_.StyleGamesList(list);
        QFont font = list->font();
        // A font set in pixels reports -1 and keeps its size.
        if (font.pointSize() > 9) {
            font.setPointSize(9);
            list->setFont(font);
        }
    }
    if (host_.Theme) {
        const ThemeSettings &theme = *host_.Theme;
        // The function kept by the delegate refers to the host's theme, which must therefore
        // outlive this window. Night Mode is copied as it was at the first show.
        if (auto *bars = dynamic_cast<TSelectionBarDelegate *>(MissingImagesList->itemDelegate()))
            bars->SelectedTextColor = [&theme, night](int status, bool active) {
                ListItemPaintState state;
                state.Selected = true;
                state.ListFocused = active;
                state.Availability = status;
                return SelectedItemFontColor(theme, state, night).value_or(QColor());
            };
    }
    if (!host_.Colors)
        return;
    const MainWindowColors &c = *host_.Colors;
    StylePopupMenus({PopupMissingImages, PopupNotUsedImages}, c);
    // The files panel's splitter looks like the games list's; in Night Mode both splitters take
    // the image splitters' colours.
    StyleManagerSplitter(SplitterNotUsed->Bar(1), c.gamesListSplitterStyle, c.gamesListSplitterSingleColor,
                         c.gamesListSplitterSingleColorHot, c.gamesListSplitterShowGrip);
    if (!night)
        return;
    // Replaces the style given to the files panel's splitter just above.
    for (TSplitterExArea *splitter : {SplitterList, SplitterNotUsed})
        StyleManagerSplitter(splitter->Bar(1), c.imageSplitterStyle, c.imageSplitterSingleColor, c.imageSplitterSingleColorHot,
                             c.imageSplitterShowGrip);
    // The general colours go first and the bars' own gradients and text colours after them, so
    // that the special ones are the ones that stay.
    SetWidgetColors(this, c.formColor, c.textColor);
    PaintBar(PanelToolBarButtons, c.toolBarTopColor, c.toolBarBottomColor, c.textColor);
    PaintBar(BottomBar, c.statusBarTopColor, c.statusBarBottomColor, c.statusBarFontColor);
    PaintBar(MissingImagesGroupCaption, c.panelsTopColor, c.panelsBottomColor, c.textColor);
    // The rename panel in the search panel's colours: its title in the panels' title colour and
    // the old name in the image category colour.
    PaintBar(PanelRenameFile, c.panelsTopColor, c.panelsBottomColor, c.searchFieldFontColor);
    if (host_.Theme) {
        SetTextColor(RenameFileTitleLabel, host_.Theme->night.NightModePanelColorsTitleFontColor);
        SetTextColor(RenameFileOldFileName, host_.Theme->night.NightModePanelColorsImageCategoryTextFontColor);
    }
    // A line edit paints with Base and Text rather than with the Window colours that PaintBar
    // sets.
    QPalette edit = RenameFileNewFileName->palette();
    edit.setColor(QPalette::Base, ThemeColorToQColor(c.searchEditBackgroundColor));
    edit.setColor(QPalette::Text, ThemeColorToQColor(c.searchEditFontColor));
    RenameFileNewFileName->setPalette(edit);
    ApplyDarkThemeToControl(MissingImagesList, false);
    ApplyDarkThemeToControl(NotUsedImagesList, false);
}

// Catches the close button and close(). Escape goes straight to done() without a close event, so
// the test for a running scan stands there as well.
void TFormImagesManager::closeEvent(QCloseEvent *event)
{
    // A scan running stops first; the window closes when it has ended.
    if (scanning_) {
        stopScan_ = true;
        closeAfterScan_ = true;
        event->ignore();
        return;
    }
    // A minimised window ignores the request and stays open.
    if (isMinimized()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The end of every accepted way out. During a scan it only asks the scan to stop and leaves the
// window open; RunScan closes it later.
void TFormImagesManager::done(int result)
{
    if (scanning_) {
        stopScan_ = true;
        closeAfterScan_ = true;
        return;
    }
    // A window that was never shown has no place of the user's to save. Saving goes before
    // CloseSnapPreview, while an open preview can still be measured.
    if (isVisible())
        SaveWindowSettings();
    CloseSnapPreview();
    // Both lists are emptied before their models are reset, so that the views read empty lists.
    Games.clear();
    Files.clear();
    MissingModel->Reset();
    FilesModel->Reset();
    QDialog::done(result);
}

// A number outside the categories changes nothing, so category_ can be used as an index later on.
// The lists keep their results, which belong to the category they were scanned for.
void TFormImagesManager::SetCategory(int category)
{
    if (category < 0 || category >= ImageCategoryCount)
        return;
    category_ = category;
    ImageCategorySelectLabel->setText(GetImageCategoryCaption(category));
    const QPixmap icon = host_.CategoryIcon ? host_.CategoryIcon(category, 24) : QPixmap();
    ImageCategoryIcon->setPixmap(icon);
}

// Placing the bar only watches events and lets them go on; the click on the icon is consumed. The
// bar's LayoutRequest arrives when one of its controls wants another size, for example after a new
// text.
bool TFormImagesManager::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == BottomBar && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        || (watched == PanelNotUsed && (event->type() == QEvent::Move || event->type() == QEvent::Resize)))
        PlaceBottomBar();
    if (watched == ImageCategoryIcon && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ChooseCategory();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormImagesManager::ChooseCategory()
{
    // The category stays put during a scan, so that the caption matches what is being scanned.
    if (scanning_)
        return;
    // The category selector, centred on the screen; a cancelled choice changes nothing.
    const ImageAppearance appearance = host_.Images ? *host_.Images : ImageAppearance();
    if (const std::optional<int> chosen = ChooseCategoryWithSelector(appearance, category_, nullptr, this))
        SetCategory(*chosen);
}

// Copies the MAME games out of the loaded list. Without a loaded list the result is empty.
QList<ImageGame> TFormImagesManager::GamesOfList(bool shownOnly) const
{
    QList<ImageGame> games;
    if (!host_.Games || !*host_.Games)
        return games;
    const std::vector<TEasyGameInfo> &items = (*host_.Games)->Items;
    games.reserve(qsizetype(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const TEasyGameInfo &item = items[i];
        if (item.GameKind != 0 || item.ArcadeSystem != ArcadeSystemMame)
            continue;
        // The host knows games by their place in the full list, so the loop's index is passed, not
        // the place in the result. Without IsGameShown every game counts as shown.
        if (shownOnly && host_.IsGameShown && !host_.IsGameShown(int(i)))
            continue;
        games << ImageGameFromRecord(item);
    }
    return games;
}

// Asks until the category has a folder. After the settings were opened the loop looks again, so
// leaving them without a choice brings the question back; "No" ends it with false, and the scan
// does not start.
bool TFormImagesManager::CheckCategoryFolder()
{
    while (host_.CategoryFolders(ArcadeSystemMame, category_).isEmpty()) {
        if (ShowMessageBox(QStringLiteral("Error"), MameTitle(), -1, MessageIconError, 0, 1,
                           QStringLiteral("No folder is selected for ") + GetImageCategoryCaption(category_)
                               + QStringLiteral(". Would you like to select one now ?"))
                != MessageResultYes
            || !host_.OpenCategorySettings)
            return false;
        host_.OpenCategorySettings();
    }
    return true;
}

// The frame around all three scans. It returns true only when the scan ran to its end; a busy
// program, a stopped scan or a close all give false, and callers must then drop what was found.
// Results therefore go to a local list first and to Games or Files afterwards.
bool TFormImagesManager::RunScan(const QString &status, const std::function<void(const ScanProgress &)> &scan)
{
    if (scanning_ || IsBusy())
        return false;
    {
        // Guard and status window live in this block, so both are gone before the close or the
        // caller's messages come.
        const BusyGuard busy;
        scanning_ = true;
        stopScan_ = false;
        // Events are handled during the scan, so the buttons would otherwise still answer to
        // clicks.
        for (QPushButton *b : {ButtonScanMissing, ButtonScanNotUsedImages, ButtonScanInvalidImages})
            b->setEnabled(false);
        const ManagerScanStatus statusWindow(this, true, ImagesManagerCaption());
        if (!status.isEmpty())
            SetStatusMessage(status);
        auto pump = ThrottledEventPump();
        // A call without a total comes seldom (between the folders and the entries of a large one
        // as it is read): each may let the window breathe.
        const ScanProgress progress = [this, pump](qsizetype done, qsizetype total) {
            // Of 600 steps, numbers 256, 512 and 600 update the count and pump events, which costs
            // far less than doing so at each step. With a total of 0 there is no count to show,
            // only events to handle.
            if (total == 0 || done % 256 == 0 || done == total) {
                if (total > 0)
                    SetStatusProgressCount(done, total);
                pump();
            }
            // False asks the scan to end. stopScan_ is set by closeEvent or done(), which run
            // inside the pump above.
            return !stopScan_;
        };
        scan(progress);
        for (QPushButton *b : {ButtonScanMissing, ButtonScanNotUsedImages, ButtonScanInvalidImages})
            b->setEnabled(true);
        scanning_ = false;
    }
    // The flag is taken back before the close, so it does not fire again after another scan.
    if (closeAfterScan_) {
        closeAfterScan_ = false;
        // The close is queued: the scan method that called RunScan returns first, and only then
        // does done() empty the lists.
        QTimer::singleShot(0, this, [this] { close(); });
        return false;
    }
    return !stopScan_;
}

// Lists the games that have no picture of the category. The tests at the top come before the
// question about a folder, so that nobody is asked for the sake of a scan that cannot run.
void TFormImagesManager::ScanMissingImages()
{
    if (scanning_ || IsBusy() || !host_.Games || !*host_.Games || (*host_.Games)->Items.empty())
        return;
    CloseSnapPreview();
    if (!CheckCategoryFolder())
        return;
    // The button deletes the pictures of listed games, and this scan lists games without any. It
    // comes back only after a scan that found pictures of missing games.
    ButtonNotUsedImagesDeleteFiles->hide();
    // The old rows go before the scan, so a stopped scan leaves an empty list and not the earlier
    // result.
    Games.clear();
    MissingModel->Reset();
    MissingImagesGroupCaption->hide();
    QList<ImageGame> found;
    const QStringList folders = host_.CategoryFolders(ArcadeSystemMame, category_);
    // Only games the main list shows are looked at, so its filters narrow this scan.
    const QList<ImageGame> games = GamesOfList(true);
    if (!RunScan(QStringLiteral("Scanning for games with missing images"), [&](const ScanProgress &p) {
            // Building the finder reads the folders, which can take long, so it gets a callback
            // that keeps the window answering. p(0, 0) reports no count, and its answer is not
            // used here; a stop shows in the next answer the scan gets from p.
            const CategoryImageFinder finder(folders, category_, [&p] { p(0, 0); });
            // The leading :: names the free function and not this method, which has the same name.
            found = ::ScanMissingImages(games, finder, Options, p);
        }))
        return;
    Games = found;
    FillGamesList(QStringLiteral(" [Scan Missing Images]"));
    LabelTotalItemsMissing->setText(QStringLiteral("Missing Images: ") + QString::number(Games.size()));
    // Remembers which scan filled the list: 0 for missing pictures, 1 for pictures found.
    // RemoveSelectedGames reads it to choose the right words for the count.
    LabelTotalItemsMissing->setProperty("ScanKind", 0);
    if (Games.isEmpty())
        ShowMessageBox(ImagesManagerCaption(), MameTitle(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    Scan complete, but it seems that all games have images. If you want to more scan options, "
                                      "open the popup menu (mouse right-click)."));
}

// The reverse of the scan for missing images: games the user does not have, but with a picture on
// disk. It shares the list, the model and the count label with that scan, so one result replaces
// the other.
void TFormImagesManager::ScanImagesOfMissingGames()
{
    if (scanning_ || IsBusy() || !host_.Games || !*host_.Games || (*host_.Games)->Items.empty())
        return;
    if (!CheckCategoryFolder())
        return;
    ButtonNotUsedImagesDeleteFiles->hide();
    // Cleared first for the same reason as in the other scan: a stopped run must not leave old
    // rows behind.
    Games.clear();
    MissingModel->Reset();
    MissingImagesGroupCaption->hide();
    QList<ImageGame> found;
    const QStringList folders = host_.CategoryFolders(ArcadeSystemMame, category_);
    const QList<ImageGame> games = GamesOfList(true);
    if (!RunScan(QStringLiteral("Scanning available images on missing games"), [&](const ScanProgress &p) {
            const CategoryImageFinder finder(folders, category_, [&p] { p(0, 0); });
            found = ::ScanImagesOfMissingGames(games, finder, Options, p);
        }))
        return;
    Games = found;
    FillGamesList(QStringLiteral(" [Scan Images of Missing Games]"));
    LabelTotalItemsMissing->setText(QStringLiteral("Images Found: ") + QString::number(Games.size()));
    LabelTotalItemsMissing->setProperty("ScanKind", 1);
    if (Games.isEmpty()) {
        // A preview left from an earlier run would show a picture that is no longer on the list.
        CloseSnapPreview();
        ShowMessageBox(ImagesManagerCaption(), MameTitle(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    Scan complete, but no images were found for missing games. If you want to more scan "
                                      "options, open the popup menu (mouse right-click)."));
        return;
    }
    ButtonNotUsedImagesDeleteFiles->show();
    // The preview has to exist before a row becomes current: ShowSelectedGameImage does nothing
    // without it, and the first picture would not appear.
    OpenSnapPreview();
    // Row 0 of the proxy is the first row on screen, which after sorting need not be the first
    // game of the list.
    MissingImagesList->setCurrentIndex(MissingProxy->index(0, 0));
    MissingImagesList->setFocus();
}

// Looks from the files' side: picture files in the category's folders that no game accounts for.
// The result goes to Files, so the games list on the left stays as it is.
void TFormImagesManager::ScanInvalidImages()
{
    if (scanning_ || IsBusy() || !host_.Games || !*host_.Games || (*host_.Games)->Items.empty())
        return;
    if (!CheckCategoryFolder())
        return;
    // The old results go first, so that what this scan reports never stands over them.
    ClearFilesList();
    const QStringList folders = host_.CategoryFolders(ArcadeSystemMame, category_);
    // Every MAME game of the loaded list counts, whatever the games list's filters hide: a picture
    // of a hidden game is still in use.
    const QList<ImageGame> games = GamesOfList(false);
    QList<ManagedFile> found;
    qsizetype files = 0;
    // A copy, so that the functions below work with one fixed category for the whole scan.
    const int category = category_;
    const InvalidImagesSteps steps = [category](InvalidImagesStep step, qsizetype gameCount) {
        SetStatusMessage(InvalidImagesStepText(step, gameCount, category));
    };
    // The scan tells the status window its steps itself.
    if (!RunScan(QString(), [&](const ScanProgress &p) { found = ::ScanInvalidImages(games, folders, category, p, &files, steps); }))
        return;
    // No files at all is a different answer from files that are all in use, so it gets its own
    // message with the folder's name. Only the last folder is named; there is at least one, as
    // CheckCategoryFolder returned true.
    if (files == 0) {
        const QString last = folders.value(folders.size() - 1);
        QString text = QStringLiteral("    No files were found in ") + last;
        // Tells a wrong path from an empty folder.
        if (!QFileInfo(last).isDir())
            text += QStringLiteral("\r\nFolder does not exist.");
        ShowMessageBox(ImagesManagerCaption(), QStringLiteral("Search for not used images.\r\n") + MameTitle(), -1, MessageIconInfo, 0,
                       2, text);
        return;
    }
    Files = found;
    // Set before FillFilesList resets the model, so that the group captions are painted with it at
    // once.
    FilesModel->GroupIcon = host_.CategoryIcon ? QIcon(host_.CategoryIcon(category_, 16)) : QIcon();
    FillFilesList();
    if (Files.isEmpty())
        ShowMessageBox(ImagesManagerCaption(), MameTitle(), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("Scanning complete but nothing was found."));
}

// Shows a new Games list. The caption takes its category from the first game and not from
// category_, as the list belongs to the scan that made it. An empty list has no first game, so its
// caption is hidden instead.
void TFormImagesManager::FillGamesList(const QString &scanCaption)
{
    MissingModel->Reset();
    // Makes the proxy filter and sort again, so that the chosen filter and column hold for the new
    // games too.
    MissingProxy->invalidate();
    if (!Games.isEmpty()) {
        const int category = Games[0].Category;
        missingGroupText_->setText(GetImageCategoryCaption(category) + scanCaption);
        missingGroupIcon_->setPixmap(host_.CategoryIcon ? host_.CategoryIcon(category, 16) : QPixmap());
    }
    MissingImagesGroupCaption->setVisible(!Games.isEmpty());
}

// Lays out the bar by hand, because the files count has to stand under the files panel wherever
// the splitter puts it. Runs from eventFilter at each change of the bar or the panel.
void TFormImagesManager::PlaceBottomBar()
{
    const int height = BottomBar->height();
    // Centres a control in the bar and returns its right edge. In a bar 34 high, a control of 26
    // starts at 4. The default width of -1 stands for the control's own preferred width.
    auto place = [height](QWidget *control, int left, int width = -1) {
        const QSize hint = control->sizeHint();
        control->setGeometry(left, (height - hint.height()) / 2, width < 0 ? hint.width() : std::max(0, width), hint.height());
        return left + control->width();
    };
    const int missingEnd = place(LabelTotalItemsMissing, 4);
    // A hidden button takes no place and keeps its old geometry; showing it places the bar's
    // controls again.
    if (!ButtonNotUsedImagesDeleteFiles->isHidden())
        place(ButtonNotUsedImagesDeleteFiles, missingEnd + 8);
    const int buttonLeft = BottomBar->width() - 2 - ButtonInvalidImagesDeleteFiles->sizeHint().width();
    place(ButtonInvalidImagesDeleteFiles, buttonLeft);
    // Panel and bar have different parents, so both positions are taken in the window's
    // coordinates and subtracted. The result is the panel's left edge as the bar sees it.
    const int panelLeft = PanelNotUsed->mapTo(this, QPoint(0, 0)).x() - BottomBar->mapTo(this, QPoint(0, 0)).x();
    const int labelLeft = panelLeft + 4;
    // The count is cut short 4 before the delete button at the right, so a long number does not
    // run under it.
    place(LabelTotalItemsNotUsed, labelLeft,
          std::min(LabelTotalItemsNotUsed->sizeHint().width(), buttonLeft - 4 - labelLeft));
}

// To be called after each change of the number of files. The thumbnails are dropped with the old
// rows, so a picture is read again the next time its tile is painted.
void TFormImagesManager::FillFilesList()
{
    thumbnails_.clear();
    ImagePreview->clear();
    FilesModel->Reset();
    LabelTotalItemsNotUsed->setText(QStringLiteral("Invalid Images: ") + QString::number(Files.size()));
}

// Gives the tile picture of a file, centred on a transparent square so that all tiles line up
// whatever the picture's shape. Unlike Fitted, this enlarges small pictures too.
QIcon TFormImagesManager::FileThumbnail(int row)
{
    if (row < 0 || row >= Files.size())
        return {};
    const QString path = Files[row].Path();
    // Kept by path and not by row, as rows move when files leave the list.
    auto it = thumbnails_.constFind(path);
    if (it != thumbnails_.cend())
        return *it;
    // Made when the row is first painted: only the rows on screen are ever read.
    constexpr int size = FileThumbnailSize;
    const QImage image = LoadPictureFile(path, QSize(size, size)).Image;
    QIcon icon;
    if (!image.isNull()) {
        QPixmap square(size, size);
        square.fill(Qt::transparent);
        const QPixmap fitted = QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPainter painter(&square);
        // Half the free space goes to each side: a picture 20 lower than the square starts 10
        // down.
        painter.drawPixmap((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
        painter.end();
        icon = QIcon(square);
    }
    // An empty icon is kept as well, so a file that cannot be read is not tried again at each
    // repaint. UpdateFilesInfo drops the entry when the user asks for a new look.
    thumbnails_.insert(path, icon);
    return icon;
}

// Indexes into Games, not rows on screen: the selection is mapped back through the proxy.
QList<int> TFormImagesManager::SelectedGames() const { return SelectedSourceRows(MissingImagesList, MissingProxy); }

// Indexes into Files in ascending order. The list also has caption rows for the folders; those
// give a negative number and are left out, so a result may be shorter than the selection.
QList<int> TFormImagesManager::SelectedFiles() const
{
    QList<int> rows;
    for (const QModelIndex &index : NotUsedImagesList->selectionModel()->selectedRows())
        if (const int file = FilesModel->FileOfRow(index.row()); file >= 0)
            rows << file;
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Shows a picture for exactly one selected file. With several selected the last picture stays;
// with none the view is emptied.
void TFormImagesManager::ShowSelectedFile()
{
    const QList<int> rows = SelectedFiles();
    if (rows.size() != 1) {
        if (rows.isEmpty())
            ImagePreview->clear();
        return;
    }
    // A renamed file's selection bar has colours of its own (the missing files' bar).
    if (host_.Colors) {
        // The colours belong to the whole list, which is enough as they are set anew whenever a
        // single file is selected. The text colour is worked out from the bar's colour to stay
        // readable.
        const SelectionBarColors &bar = Files[rows[0]].Renamed() ? host_.Colors->selectionMissing : host_.Colors->selection;
        QPalette pal = NotUsedImagesList->palette();
        pal.setColor(QPalette::Active, QPalette::Highlight, ThemeColorToQColor(bar.gradientTop));
        pal.setColor(QPalette::Active, QPalette::HighlightedText, ThemeColorToQColor(GetContrastTextColor(bar.gradientTop)));
        pal.setColor(QPalette::Inactive, QPalette::Highlight, ThemeColorToQColor(bar.inactiveGradientTop));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, ThemeColorToQColor(GetContrastTextColor(bar.inactiveGradientTop)));
        NotUsedImagesList->setPalette(pal);
    }
    ShowPictureIn(ImagePreview, Files[rows[0]].Path(), ImagePreview->size());
}

// Fills the floating preview for exactly one selected game. Without the preview window, or with
// another number of games selected, nothing changes.
void TFormImagesManager::ShowSelectedGameImage()
{
    if (!SnapPreview || !snapImage_)
        return;
    const QList<int> rows = SelectedGames();
    if (rows.size() != 1)
        return;
    const QString path = Games[rows[0]].ImagePath;
    // The window takes the picture's size (up to 1600x1200) where the settings say so.
    const QSize area = settings_.AdjustWindowToSnapSize ? QSize(1600, 1200) : snapImage_->size();
    DecodedPicture picture;
    int error = 0;
    // A game without a path skips the reading; its picture stays null and takes the branch below,
    // which shows a text.
    if (!path.isEmpty())
        picture = LoadPictureFile(path, area, &error);
    if (picture.Image.isNull()) {
        snapImage_->setText(NotRegularFileText(error) + PictureNotShownText(picture));
        return;
    }
    if (settings_.AdjustWindowToSnapSize) {
        // Each side is limited on its own: a full size of 640 x 480 gives that window, 2000 x 1000
        // gives 1600 x 1000. The picture is then fitted in without being stretched.
        SnapPreview->resize(picture.FullSize.boundedTo(area));
        snapImage_->setPixmap(Fitted(picture.Image, SnapPreview->size()));
    } else {
        snapImage_->setPixmap(Fitted(picture.Image, area));
    }
}

// Makes the window once and afterwards only shows it again. As a tool window of this dialog it
// stays above it while the dialog remains usable.
void TFormImagesManager::OpenSnapPreview()
{
    if (!SnapPreview) {
        auto *window = new QWidget(this, Qt::Tool | Qt::WindowStaysOnTopHint);
        window->setObjectName(QStringLiteral("SnapPreview"));
        window->setWindowTitle(QStringLiteral("Not Used Image"));
        auto *box = new QVBoxLayout(window);
        box->setContentsMargins(0, 0, 0, 0);
        snapImage_ = new QLabel;
        snapImage_->setAlignment(Qt::AlignCenter);
        snapImage_->setStyleSheet(QStringLiteral("background: black; color: silver;"));
        snapImage_->setWordWrap(true);
        snapImage_->setMinimumSize(32, 32);
        box->addWidget(snapImage_);
        window->resize(std::max(64, settings_.PreviewWidth), std::max(48, settings_.PreviewHeight));
        // Without a saved position it opens in the middle of this window. A saved one may lie on a
        // screen that is no longer there, so it is brought back into view.
        if (settings_.PreviewLeft != ImagesManagerSettings::Unset && settings_.PreviewTop != ImagesManagerSettings::Unset) {
            window->move(settings_.PreviewLeft, settings_.PreviewTop);
            KeepWindowOnScreen(window);
        } else
            window->move(geometry().center() - QPoint(window->width() / 2, window->height() / 2));
        SnapPreview = window;
    }
    if (SnapPreview->isHidden())
        SnapPreview->show();
}

// Keeps size and position in settings_, from where the next OpenSnapPreview takes them, then
// deletes the window. The label inside goes with it, so its pointer has to be cleared too.
void TFormImagesManager::CloseSnapPreview()
{
    if (!SnapPreview)
        return;
    settings_.PreviewWidth = SnapPreview->width();
    settings_.PreviewHeight = SnapPreview->height();
    settings_.PreviewLeft = SnapPreview->x();
    settings_.PreviewTop = SnapPreview->y();
    delete SnapPreview;
    snapImage_ = nullptr;
}

// Runs the game through the main window: finds it in the loaded list, selects it there and starts
// it. Only a single selected game is taken.
void TFormImagesManager::PlaySelectedGame()
{
    const QList<int> rows = SelectedGames();
    if (rows.size() != 1 || !host_.Games || !*host_.Games || IsBusy())
        return;
    const ImageGame &g = Games[rows[0]];
    const std::vector<TEasyGameInfo> &items = (*host_.Games)->Items;
    int found = -1;
    // The rows here are copies without a place in the main list, so the game is looked up by
    // system, set name and software list. The set name alone would not do, as a software list may
    // use the same one. The first match ends the loop.
    for (size_t i = 0; i < items.size() && found < 0; ++i)
        if (items[i].ArcadeSystem == ArcadeSystemMame && items[i].SetName == g.SetName && items[i].SoftwareList == g.SoftwareList)
            found = int(i);
    // The preview stays on top of other windows and would cover the messages and the game; it
    // comes back at the end.
    if (SnapPreview)
        SnapPreview->hide();
    if (found < 0) {
        ShowMessageBox(QStringLiteral("Error"), MameTitle(), -1, MessageIconError, 0, 2,
                       QStringLiteral("    Could not find the game in main games list. For this feature to work, the game must be "
                                      "valid and visible on the main screen. Make sure the games list for this system is loaded."));
    } else {
        bool run = true;
        // A game hidden in the main list may still be started, but only after a question.
        if (host_.IsGameShown && !host_.IsGameShown(found))
            run = ShowMessageBox(QStringLiteral("WARNING"), QStringLiteral("Run selected game."), -1, MessageIconWarning, 1, 1,
                                 QStringLiteral("    The game is not visible in main games list, either because is set as missing or due "
                                                "to selected games filters.\r\nThe game might not run properly. Would you like to try "
                                                "it anyway ?"))
                  == MessageResultYes;
        if (run && host_.SelectGame && host_.RunSelectedGame) {
            host_.SelectGame(found);
            // Lets the main window deal with its new selection before the start. Keys and clicks
            // that arrive meanwhile are dropped, so that they cannot move the selection to another
            // game.
            ProcessEventsDroppingInput();
            host_.RunSelectedGame();
        }
    }
    if (SnapPreview)
        SnapPreview->show();
    MissingImagesList->setFocus();
}

// Takes games off the list only; no file is touched. A picture of a game removed here is spared by
// the delete button.
void TFormImagesManager::RemoveSelectedGames()
{
    const QList<int> rows = SelectedGames();
    // Backwards, so that a removal does not shift the indexes still to come: with 2 and 5,
    // removing 5 first leaves 2 valid. This counts on ascending rows.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        Games.removeAt(*it);
    MissingModel->Reset();
    MissingImagesGroupCaption->setVisible(!Games.isEmpty());
    // ScanKind was set by the scan that filled the list; a label without it reads as 0, the
    // missing images.
    const bool found = LabelTotalItemsMissing->property("ScanKind").toInt() == 1;
    LabelTotalItemsMissing->setText((found ? QStringLiteral("Images Found: ") : QStringLiteral("Missing Images: "))
                                    + QString::number(Games.size()));
}

void TFormImagesManager::ClearGamesList()
{
    Games.clear();
    MissingModel->Reset();
    MissingImagesGroupCaption->hide();
}

void TFormImagesManager::SetGamesFilter(int filter)
{
    if (filter == MissingProxy->GamesFilter() || Games.isEmpty())
        return;
    MissingProxy->SetGamesFilter(filter);
}

void TFormImagesManager::RestoreColumnsSizes()
{
    // With the flag raised, the handler that keeps "Name" and "Clone of" equal stays out, and each
    // column gets its own default.
    resizingColumns_ = true;
    for (int c = 0; c < 6; ++c)
        MissingImagesList->setColumnWidth(c, DefaultImageGameColumnWidths[size_t(c)]);
    resizingColumns_ = false;
}

// An empty path asks the user for a file and confirms the result. With a path given, a success is
// silent; a failure is reported in both cases.
void TFormImagesManager::SaveGamesList(const QString &pathIn)
{
    if (Games.isEmpty())
        return;
    const QString path = pathIn.isEmpty() ? SaveFileDialog(4, QStringLiteral("Save Missing Images List To a File"), QString(), QString())
                                          : pathIn;
    // Still empty means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The category comes from the listed games, since another one may have been chosen after the
    // scan.
    if (!WriteTextFileAtomically(path, MissingImagesListText(Games, MameTitle(), GetImageCategoryCaption(Games[0].Category)))) {
        ReportFailures(ImagesManagerCaption(), QStringLiteral("Save games list to a text file."),
                       QStringLiteral("    The file could not be written:"), {path});
        return;
    }
    if (pathIn.isEmpty())
        ShowMessageBox(ImagesManagerCaption(), QStringLiteral("Save games list to a text file."), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("The file \"") + path + QStringLiteral("\" was created based on the current games list."));
}

// The counterpart for the files list, with the same rule: an empty path asks and confirms, a given
// one reports failures only.
void TFormImagesManager::SaveFilesList(const QString &pathIn)
{
    if (Files.isEmpty())
        return;
    const QString path = pathIn.isEmpty()
                             ? SaveFileDialog(4, QStringLiteral("Save Images List of Missing Games To a File"), QString(), QString())
                             : pathIn;
    if (path.isEmpty())
        return;
    if (!WriteTextFileAtomically(path, InvalidImagesListText(Files, MameTitle(), GetImageCategoryCaption(category_)))) {
        ReportFailures(ImagesManagerCaption(), QStringLiteral("Save games list to a text file."),
                       QStringLiteral("    The file could not be written:"), {path});
        return;
    }
    if (pathIn.isEmpty())
        ShowMessageBox(ImagesManagerCaption(), QStringLiteral("Save games list to a text file."), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("The file \"") + path + QStringLiteral("\" was created based on the current files list."));
}

void TFormImagesManager::ViewSelectedFile()
{
    // The file may have gone since the scan, so it is looked for again before it is handed to the
    // shell.
    const QList<int> rows = SelectedFiles();
    if (rows.size() == 1 && QFileInfo(Files[rows[0]].Path()).isFile())
        OpenInShell(Files[rows[0]].Path());
    NotUsedImagesList->setFocus();
}

// Opens the rename panel for exactly one file, with the present name filled in and selected.
// Nothing is renamed until "Ok" calls RenameSelectedFile.
void TFormImagesManager::StartRenameFile()
{
    const QList<int> rows = SelectedFiles();
    if (rows.size() != 1)
        return;
    renameRow_ = rows[0];
    RenameFileOldFileName->setText(Files[renameRow_].FileName);
    RenameFileNewFileName->setText(Files[renameRow_].FileName);
    PanelRenameFile->show();
    RenameFileNewFileName->selectAll();
    // The panel is shown first, as a hidden field cannot take the focus at once.
    RenameFileNewFileName->setFocus();
}

// Works on the file selected at this moment, and the question names both full paths before
// anything happens. An unsuitable selection, a refused name or any answer but "Yes" leaves the
// file alone.
void TFormImagesManager::RenameSelectedFile(const QString &typed)
{
    const QList<int> rows = SelectedFiles();
    if (rows.size() != 1)
        return;
    const int row = rows[0];
    ManagedFile &file = Files[row];
    // An empty result means that there is nothing to rename to. The present extension is handed
    // over along with the present name.
    const QString name = CheckedFileRename(typed, file.FileName, ExtractFileExtW(file.FileName), true);
    if (name.isEmpty())
        return;
    const QString target = file.Folder + name;
    QString text = QStringLiteral("    Rename file\r\nFrom ") + file.Path() + QStringLiteral("\r\nTo      ") + target;
    // Looked up once and used twice: for the warning in the question and as the leave to overwrite
    // in the move. A target that was not announced is thus not approved for replacement.
    const bool exists = QFileInfo::exists(target);
    if (exists)
        text += QStringLiteral("\r\n\r\n    File ") + target + QStringLiteral(" already exists and will be overwritten.");
    text += QStringLiteral("\r\n\r\nAre you sure you want to continue ?");
    if (ShowMessageBox(QStringLiteral("Rename File"), QStringLiteral("A filename is about to be changed."), -1, MessageIconQuestion, 1, 0,
                       text)
        != MessageResultYes)
        return;
    // The thumbnail is stored under the old path, which no row will ask for after the rename.
    thumbnails_.remove(file.Path());
    if (!MoveManagedFile(file.Path(), target, exists)) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to rename file."), -1, MessageIconError, 0, 2,
                       QStringLiteral("    The file could not be renamed. Make sure the file is not being used by another application "
                                      "and is not locked by Windows."));
        return;
    }
    // A file the rename replaced leaves the list too; otherwise the row alone changes, and the list
    // keeps its place (a list laid out anew would start at its top).
    const qsizetype before = Files.size();
    for (int r = int(Files.size()) - 1; r >= 0; --r)
        if (r != row && Files[r].Path() == target)
            Files.removeAt(r);
    const int at = int(std::find_if(Files.cbegin(), Files.cend(), [&](const ManagedFile &f) { return f.Folder == file.Folder && f.FileName == file.FileName; }) - Files.cbegin());
    if (at < Files.size())
        Files[at].FileName = name;
    if (Files.size() != before)
        FilesModel->Reset();
    else if (at < Files.size())
        FilesModel->RowChanged(at);
    if (at < Files.size())
        NotUsedImagesList->setCurrentIndex(FilesModel->IndexOfFile(at));
    NotUsedImagesList->setFocus();
}

// Reads the files' facts again without changing the list's length, so RowChanged is enough and the
// list keeps its place and selection.
void TFormImagesManager::UpdateFilesInfo(bool selectedOnly)
{
    const QList<int> rows = SelectedFiles();
    if (selectedOnly && rows.isEmpty())
        return;
    for (int row = 0; row < Files.size(); ++row) {
        if (selectedOnly && !rows.contains(row))
            continue;
        RefreshManagedFile(Files[row]);
        // Dropped before the row is announced as changed, so that the repaint reads the picture
        // anew.
        thumbnails_.remove(Files[row].Path());
        FilesModel->RowChanged(row);
    }
}

// The files stay on disk; a file taken off here is spared by "Delete Invalid Images". The rows are
// removed from the highest down, so the smaller indexes stay valid.
void TFormImagesManager::RemoveSelectedFiles()
{
    ImagePreview->clear();
    const QList<int> rows = SelectedFiles();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        Files.removeAt(*it);
    FillFilesList();
}

// Also the first step of a scan for invalid images, where it empties the view before the new
// results.
void TFormImagesManager::ClearFilesList()
{
    Files.clear();
    FillFilesList();
}

// Moves files and takes the moved ones off the list; those that stay behind are reported in two
// groups, by reason. An empty folder argument asks the user, and a cancelled dialog moves nothing.
void TFormImagesManager::MoveSelectedToFolder(const QString &folderIn)
{
    const QList<int> rows = SelectedFiles();
    if (rows.isEmpty())
        return;
    QString folder = folderIn.isEmpty() ? SelectFolderPath(QStringLiteral("Move Selected Files To Folder"), false) : folderIn;
    if (folder.isEmpty()) {
        NotUsedImagesList->setFocus();
        return;
    }
    // File names are appended directly below, so the folder has to end in a separator.
    folder = AppendBackslash(folder);
    QStringList failed, present;
    // Backwards because successful moves remove rows as the loop goes. A file skipped or failed
    // keeps its row.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const ManagedFile &file = Files[*it];
        // A file of that name in the folder is never replaced by a move.
        if (QFileInfo::exists(folder + file.FileName)) {
            present << file.Path();
            continue;
        }
        // The last argument refuses to overwrite, which covers a file that appears in the folder
        // after the test above.
        if (MoveManagedFile(file.Path(), folder + file.FileName, false))
            Files.removeAt(*it);
        else
            failed << file.Path();
    }
    FillFilesList();
    ReportFailures(ImagesManagerCaption(), QStringLiteral("Move files."),
                   QStringLiteral("    These files stay where they are: the folder holds a file of the same name."), present);
    ReportFailures(ImagesManagerCaption(), QStringLiteral("Move files."),
                   QStringLiteral("    These files could not be moved and stay on the list:"), failed);
}

// Deletes every file on the list, selected or not, after a question. The paths are collected
// first, and the list is changed only when the results are known.
void TFormImagesManager::DeleteInvalidImages()
{
    if (Files.isEmpty())
        return;
    if (ShowMessageBox(ImagesManagerCaption().toUpper(), QStringLiteral("Delete invalid image files."), -1, MessageIconQuestion, 1, 0,
                       QStringLiteral("    You are about to delete all files on the list. Recycled bin is not supported. If for any "
                                      "reason a file cannot be deleted, it will not be removed from the list. Click No to cancel this "
                                      "operation.\r\nContinue ?"))
        != MessageResultYes) {
        NotUsedImagesList->setFocus();
        return;
    }
    QStringList paths;
    for (const ManagedFile &f : std::as_const(Files))
        paths << f.Path();
    const QStringList failed = DeleteImageFiles(paths);
    // The files that could not be deleted, as a set, so that each row is tested quickly even in a
    // long list. With 5 files and 1 failure, that one row stays.
    const QSet<QString> kept(failed.cbegin(), failed.cend());
    Files.removeIf([&](const ManagedFile &f) { return !kept.contains(f.Path()); });
    FillFilesList();
    NotUsedImagesList->setFocus();
    ReportFailures(ImagesManagerCaption(), QStringLiteral("Delete invalid image files."),
                   QStringLiteral("    These files could not be deleted and stay on the list:"), failed);
}

// Deletes the pictures of the listed games after a question. A game leaves the list only when its
// picture is gone, so the failures can be tried again.
void TFormImagesManager::DeleteImagesOfMissingGames()
{
    // The button is hidden while the list holds games with missing images; the method then refuses
    // as well, whoever calls it.
    if (Games.isEmpty() || ButtonNotUsedImagesDeleteFiles->isHidden())
        return;
    if (ShowMessageBox(ImagesManagerCaption().toUpper(), QStringLiteral("Delete image files of missing games."), -1, MessageIconQuestion, 1,
                       0,
                       QStringLiteral("    You are about to delete all files on the list. Recycled bin is not supported. If for any "
                                      "reason a file cannot be deleted, it will not be removed from the list. Click No to cancel this "
                                      "operation.\r\nContinue ?"))
        != MessageResultYes) {
        MissingImagesList->setFocus();
        return;
    }
    // The picture on show may be about to go, so the preview is emptied first.
    if (SnapPreview && snapImage_)
        snapImage_->clear();
    QStringList failed;
    // From the last row down, since removals happen inside the loop. Games without a path have
    // nothing to delete and stay.
    for (int r = int(Games.size()) - 1; r >= 0; --r) {
        if (Games[r].ImagePath.isEmpty())
            continue;
        if (DeleteManagedFile(Games[r].ImagePath))
            Games.removeAt(r);
        else
            failed << Games[r].ImagePath;
    }
    MissingModel->Reset();
    MissingImagesGroupCaption->setVisible(!Games.isEmpty());
    LabelTotalItemsMissing->setText(QStringLiteral("Images Found: ") + QString::number(Games.size()));
    ReportFailures(ImagesManagerCaption(), QStringLiteral("Delete image files of missing games."),
                   QStringLiteral("    These files could not be deleted and stay on the list:"), failed);
}

// The message is put together from pieces: PrepareMessageBox starts it, AddMessageBoxText adds to
// it in order, and ShowMessageBox at the end shows the whole. That order has to be kept.
void TFormImagesManager::ShowHelp()
{
    PrepareMessageBox(false);
    const qint64 highlight = 0x800000;
    // Three helpers for the three kinds of text: a heading that ends its own line, plain text, and
    // the name of a command in the highlight colour.
    auto title = [&](const QString &text) { AddMessageBoxText(text + QStringLiteral("\r\n"), -1, 1, QStringLiteral("default"), -1, 0, 1); };
    auto body = [&](const QString &text) { AddMessageBoxText(text); };
    auto key = [&](const QString &text) { AddMessageBoxText(text, highlight); };
    title(QStringLiteral("Games With Missing Images"));
    body(QStringLiteral("    Select an image category and click "));
    key(QStringLiteral("Scan Missing Images"));
    body(QStringLiteral(" to list the games that have no image of it. "));
    key(QStringLiteral("Play"));
    body(QStringLiteral(" a game (double click or Enter) to take a snapshot, "));
    key(QStringLiteral("Remove Selected"));
    body(QStringLiteral(" (Delete key) the games you do not care about, or save the list to a text file. "));
    key(QStringLiteral("Scan Device Sets"));
    body(QStringLiteral(" also lists device sets and games without ROM files; "));
    key(QStringLiteral("Scan Non-Arcade Machines"));
    body(QStringLiteral(" lists computers, consoles and other machines that are not arcade games.\r\n\r\n"));
    title(QStringLiteral("Invalid Images Filenames"));
    body(QStringLiteral("    "));
    key(QStringLiteral("Scan Invalid Images"));
    body(QStringLiteral(" lists the image files of the category's folders that no MAME game of the loaded list uses. "));
    key(QStringLiteral("Delete Invalid Images"));
    body(QStringLiteral(" deletes every listed file for good; remove a file from the list to keep it. The list can be saved to a "
                        "text file.\r\n\r\n"));
    title(QStringLiteral("Available Images for Missing Games"));
    body(QStringLiteral("    "));
    key(QStringLiteral("Scan Images of Missing Games"));
    body(QStringLiteral(" lists the games you do not have that have an image; the selected game's image shows in a floating "
                        "window. "));
    key(QStringLiteral("Delete Not Used Images"));
    body(QStringLiteral(" deletes those images for good; remove a game from the list to keep its image."));
    ShowMessageBox(QStringLiteral("Images Manager"), QStringLiteral("Usage tips.\r\nNote: a minimum resolution of 1024x768 is required!"),
                   -1, MessageIconInfo, 0, 2);
}

// Returns once the window has closed; the host's pointers and functions have to stay valid until
// then. While other work holds the busy state nothing opens.
void ShowImagesManager(const ImagesManagerHost &host)
{
    if (IsBusy())
        return;
    TFormImagesManager window(host);
    window.exec();
}

#include "moc_uImagesManager.cpp"
