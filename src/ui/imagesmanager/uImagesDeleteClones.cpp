/*
 * Finds the clone games of one arcade system that have a picture of their own in one category, and
 * deletes those pictures or gives them the parent's name. A scan fills Items, FillList turns Items
 * into rows, and each row carries its index into Items, so a removal from Items must be followed
 * by FillList. Scan and delete pump events as they work; scanning_ keeps a second scan or delete
 * out meanwhile, and closeAfterWork_ holds a close back until the work has returned. The window's
 * size and splitter position go to the extras ini file in done().
 */
#include "ui/imagesmanager/uImagesDeleteClones.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/SharedTables.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "core/Globals.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "ui/iconsmanager/ManagerWindowParts.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"
#include "appearance/TSplitterEx.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/ProgramIcons.h"
#include "media/preview/PictureDecode.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The constructor reads this section and SaveSettings writes it; both must use the one name, or
// the saved sizes are not found again.
const QString Section = QStringLiteral("ImagesDeleteClones");
const QString Caption = QStringLiteral("Delete MAME and Arcade Clone Images");

// A sortable row: the columns compare with the natural title order.
class CloneRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this for the pairs it compares while sorting, in place of the base class's
    // comparison of the item data. It is a strict "less than": a result of 0 gives false.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree has no sort column to ask for, so it is compared by column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareTitles(text(column), other.text(column)) < 0;
    }
};

// Serves both picture views. The old picture and file name go first, so an empty path or a path
// that is no file leaves an empty view under its plain caption. A picture that cannot be shown
// puts the reason in the view, and the file name joins the caption only when a picture is really
// there.
void ShowPicture(QLabel *view, QLabel *title, const QString &caption, const QString &path)
{
    view->clear();
    title->setText(caption);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A label that is very small still asks for a usable picture: 20 x 200 becomes 32 x 200.
    const QSize area = view->size().expandedTo(QSize(32, 32));
    const DecodedPicture picture = LoadPictureFile(path, area);
    if (picture.Image.isNull()) {
        view->setText(PictureNotShownText(picture));
        return;
    }
    // The aspect ratio is kept: 640 x 480 in an area of 300 x 300 becomes 300 x 225. Pictures
    // smaller than the area are enlarged.
    view->setPixmap(QPixmap::fromImage(picture.Image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    title->setText(caption + QStringLiteral(" -- ") + QFileInfo(path).fileName().toUpper());
}

}   // namespace

// The base class reads host.Window before host_ takes over the rest, because bases are initialised
// before members. SetSystem and SetCategory come last, as they write into the labels and icons
// made here.
TFormImagesDeleteClones::TFormImagesDeleteClones(ImagesManagerHost host) : QDialog(host.Window), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormImagesDeleteClones"));
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SystemIcon = new QLabel;
    SystemIcon->setObjectName(QStringLiteral("SystemIcon"));
    SystemIcon->setFixedSize(24, 24);
    SystemIcon->installEventFilter(this);   // a click on the icon chooses too
    top->addWidget(SystemIcon);
    LabelSystem = new QPushButton;
    LabelSystem->setObjectName(QStringLiteral("LabelSystem"));
    LabelSystem->setFlat(true);
    // In a dialog a push button is auto-default unless told otherwise, and Enter would press it;
    // the buttons of this window all turn that off.
    LabelSystem->setAutoDefault(false);
    connect(LabelSystem, &QPushButton::clicked, this, [this] { ChooseSystem(); });
    top->addWidget(LabelSystem);
    ImageCategoryIcon = new QLabel;
    ImageCategoryIcon->setObjectName(QStringLiteral("ImageCategoryIcon"));
    ImageCategoryIcon->setFixedSize(24, 24);
    ImageCategoryIcon->installEventFilter(this);   // a click on the icon chooses too
    top->addWidget(ImageCategoryIcon);
    LabelImageCategory = new QPushButton;
    LabelImageCategory->setObjectName(QStringLiteral("LabelImageCategory"));
    LabelImageCategory->setFlat(true);
    LabelImageCategory->setAutoDefault(false);
    connect(LabelImageCategory, &QPushButton::clicked, this, [this] { ChooseCategory(); });
    top->addWidget(LabelImageCategory);
    top->addStretch(1);
    // Buttons line up in the order of the calls. The references it captures are used only while
    // the constructor runs; each connection owns the function it was given.
    auto button = [&](const char *name, const QString &text, std::function<void()> run) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(run));
        top->addWidget(b);
        return b;
    };
    button("ButtonScan", QStringLiteral("Start Scan"), [this] { ScanCloneImages(); });
    button("ButtonDeleteImages", QStringLiteral("Delete All"), [this] { DeleteImages(false); });
    button("ButtonDeleteSelected", QStringLiteral("Delete Selected"), [this] { DeleteImages(true); });
    button("ButtonRemoveSelected", QStringLiteral("Remove Selected"), [this] { RemoveSelected(); });
    button("ButtonRenameToParent", QStringLiteral("Rename to Parent"), [this] { RenameToParent(); });
    button("ButtonHelp", QStringLiteral("Help"), [this] { ShowHelp(); });
    layout->addLayout(top);

    Splitter = new TSplitterExArea(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    DeleteClonesList = new QTreeWidget;
    DeleteClonesList->setObjectName(QStringLiteral("DeleteClonesList"));
    DeleteClonesList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of")});
    DeleteClonesList->setRootIsDecorated(false);
    DeleteClonesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DeleteClonesList->setSortingEnabled(true);
    DeleteClonesList->setStyleSheet(QStringLiteral("QTreeWidget#DeleteClonesList::item { height: 28px; }"));
    DeleteClonesList->header()->resizeSection(0, 300);
    // Otherwise "Clone of" would take the spare width that FitTitleColumn gives to "Title".
    DeleteClonesList->header()->setStretchLastSection(false);
    DeleteClonesList->header()->resizeSection(1, 100);
    DeleteClonesList->header()->resizeSection(2, 100);
    // The list's resize events reach eventFilter, which fits the title column again.
    DeleteClonesList->installEventFilter(this);
    // The selection bar in the colours of the selected game's availability.
    auto *bars = new TSelectionBarDelegate(DeleteClonesList);
    // Once the list is sorted, a row's place on screen is no longer its index into Items. The
    // index is kept in column 0 alone, hence the step to the sibling, whichever column is being
    // painted. An index outside Items gives 0.
    bars->StatusOf = [this](const QModelIndex &index) {
        const int row = index.sibling(index.row(), 0).data(Qt::UserRole).toInt();
        return row >= 0 && row < Items.size() ? Items[row].Game.Availability : 0;
    };
    DeleteClonesList->setItemDelegate(bars);
    // This fires for the user's clicks and also when FillList picks the first row.
    connect(DeleteClonesList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowCurrentImages(); });
    auto *remove = new QAction(DeleteClonesList);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    // The Delete key acts only while the list itself has the focus.
    remove->setShortcutContext(Qt::WidgetShortcut);
    DeleteClonesList->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { RemoveSelected(); });
    auto *images = new QWidget;
    images->setObjectName(QStringLiteral("PanelImages"));
    auto *imagesLayout = new QVBoxLayout(images);
    imagesLayout->setContentsMargins(0, 0, 0, 0);
    auto view = [&](QLabel *&picture, QLabel *&title, const char *name, const char *titleName, const QString &text) {
        title = new QLabel(text);
        title->setObjectName(QString::fromLatin1(titleName));
        picture = new QLabel;
        picture->setObjectName(QString::fromLatin1(name));
        picture->setAlignment(Qt::AlignCenter);
        picture->setMinimumSize(64, 64);
        // The pixmap's size must not drive the layout: a large picture would otherwise push the
        // splitter and the window wider. The layout gives each view its share instead.
        picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        imagesLayout->addWidget(title);
        imagesLayout->addWidget(picture, 1);
    };
    view(ImageScr1, LabelTextInfoScr1, "ImageScr1", "LabelTextInfoScr1", QStringLiteral("GAME"));
    view(ImageParentScr1, LabelTextInfoParentScr1, "ImageParentScr1", "LabelTextInfoParentScr1", QStringLiteral("PARENT GAME"));
    Splitter->addWidget(DeleteClonesList);
    Splitter->addWidget(images);
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    const IniFile ini(GetExtrasIniFile());
    constexpr int MaxPixels = 32767;
    QStringList outOfRange;
    // Accepts 0 to 32767. The keys found outside that range gather in outOfRange, so that one
    // message after the reads covers them all.
    const auto size = [&](const char *key, int def) {
        return ReadIntegerInRange(ini, Section, QString::fromLatin1(key), def, 0, MaxPixels, &outOfRange);
    };
    // A saved size of 400 x 200 opens at 600 x 300.
    resize(std::max(600, size("ScreenWidth", 1006)), std::max(300, size("ScreenHeight", 610)));
    const int pictures = std::max(120, size("SplitterPos", 352));
    // With the defaults the pictures get 352 and the list 1006 - 352 = 654. The floors of 120 and
    // 200 keep either side from vanishing after a very small saved value.
    Splitter->setSizes({std::max(200, width() - pictures), pictures});
    ShowSettingsOutOfRange(Caption, GetExtrasIniFile(), outOfRange);
    SetSystem(ArcadeSystemMame);
    SetCategory(1);
}

// Numbers from 1 to ArcadeSystemCount - 1 are taken; anything else, 0 included, leaves the current
// system as it is.
void TFormImagesDeleteClones::SetSystem(int system)
{
    if (system < 1 || system >= ArcadeSystemCount)
        return;
    system_ = system;
    LabelSystem->setText(GetArcadeSystemShortName(system));
    // The host's icon functions may be unset; the icon is then blank and the text alone names the
    // choice.
    SystemIcon->setPixmap(host_.StandardIcon ? host_.StandardIcon(SystemIconShownIndex(system, false), 24) : QPixmap());
}

// Locked during a scan, so that the system shown stays the one being scanned. An answer out of
// range is dropped by SetSystem.
void TFormImagesDeleteClones::ChooseSystem()
{
    if (scanning_ || !host_.SelectSystem)
        return;
    SetSystem(host_.SelectSystem(system_));
}

// Categories count from 0, unlike the systems. The picture views do not change colour here:
// ApplyCategoryBackground runs at the first show and at the start of a scan.
void TFormImagesDeleteClones::SetCategory(int category)
{
    if (category < 0 || category >= ImageCategoryCount)
        return;
    category_ = category;
    LabelImageCategory->setText(GetImageCategoryCaption(category));
    ImageCategoryIcon->setPixmap(host_.CategoryIcon ? host_.CategoryIcon(category, 24) : QPixmap());
}

void TFormImagesDeleteClones::ChooseCategory()
{
    if (scanning_)
        return;
    // Without the host's image settings the selector works with default ones.
    const ImageAppearance appearance = host_.Images ? *host_.Images : ImageAppearance();
    if (const std::optional<int> chosen = ChooseCategoryWithSelector(appearance, category_, nullptr, this))
        SetCategory(*chosen);
}

// The two icons are labels, which have no click signal, so the release of the left button stands
// for one and is consumed. The list's resize is only watched and still passed on.
bool TFormImagesDeleteClones::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageCategoryIcon && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ChooseCategory();
        return true;
    }
    if (watched == SystemIcon && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ChooseSystem();
        return true;
    }
    if (watched == DeleteClonesList && event->type() == QEvent::Resize)
        FitTitleColumn();
    return QDialog::eventFilter(watched, event);
}

// Example: a list 654 wide with two columns of 100 and a scroll bar of 17 gives the title 654 -
// 200 - 17 - 2 = 435. It never falls below 60, even if the row is then wider than the list. The
// scroll bar's room is kept free whether or not the bar shows.
void TFormImagesDeleteClones::FitTitleColumn()
{
    const int others = DeleteClonesList->columnWidth(1) + DeleteClonesList->columnWidth(2);
    const int scrollBar = DeleteClonesList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DeleteClonesList);
    DeleteClonesList->setColumnWidth(0, std::max(60, DeleteClonesList->width() - others - scrollBar - 2));
}

void TFormImagesDeleteClones::ApplyCategoryBackground()
{
    // The category is checked against the array's bounds before it is used as an index; without
    // image settings the colour is 0.
    const int color = host_.Images && category_ >= 0 && category_ < ImageCategoryCount ? host_.Images->BackgroundColor[size_t(category_)] : 0;
    for (QLabel *view : {ImageScr1, ImageParentScr1}) {
        QPalette pal = view->palette();
        pal.setColor(QPalette::Window, ThemeColorToQColor(quint32(color)));
        view->setPalette(pal);
        // A label does not paint its palette's Window colour by itself.
        view->setAutoFillBackground(true);
    }
}

void TFormImagesDeleteClones::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The styling is done once, at the first show; later shows leave fonts, colours and column
    // widths alone.
    if (shown_)
        return;
    shown_ = true;
    // The list looks like the games list; the picture views take the category's colour; in Night
    // Mode the splitter takes the image splitters' colours.
    if (host_.StyleGamesList)
        host_.StyleGamesList(DeleteClonesList);
    QFont font = DeleteClonesList->font();
    // A font set in pixels reports -1 here and keeps its size.
    if (font.pointSize() > 9) {
        font.setPointSize(9);
        DeleteClonesList->setFont(font);
    }
    ApplyCategoryBackground();
    if (host_.Colors && NightModeEnabled) {
        const MainWindowColors &c = *host_.Colors;
        StyleManagerSplitter(Splitter->Bar(1), c.imageSplitterStyle, c.imageSplitterSingleColor, c.imageSplitterSingleColorHot,
                             c.imageSplitterShowGrip);
        SetWidgetColors(this, c.formColor, c.textColor);
    }
    FitTitleColumn();
}

void TFormImagesDeleteClones::SaveSettings()
{
    const QString file = GetExtrasIniFile();
    if (IsReadOnlyFileW(file))
        return;
    IniFile ini(file);
    // The section is written anew, so it holds nothing but the three keys below.
    ini.EraseSection(Section);
    ini.WriteInteger(Section, QStringLiteral("ScreenWidth"), width());
    ini.WriteInteger(Section, QStringLiteral("ScreenHeight"), height());
    // Pane 1 is the pictures' panel, the second widget added to the splitter. The constructor
    // reads the value back as that panel's width.
    ini.WriteInteger(Section, QStringLiteral("SplitterPos"), Splitter->sizes().value(1, 352));
    QString error;
    if (!ini.UpdateFile(&error))
        ShowSettingsNotSaved(Caption, file, error);
}

// Accepting, rejecting and Escape all end here. While a scan or delete runs the request is only
// noted and the window stays open; the running method calls done() again with the kept result.
// Only the scan looks at stopScan_.
void TFormImagesDeleteClones::done(int result)
{
    if (scanning_) {
        stopScan_ = true;
        closeAfterWork_ = result;
        return;
    }
    // A window that was never shown has no size of the user's to keep.
    if (isVisible())
        SaveSettings();
    ImageScr1->clear();
    ImageParentScr1->clear();
    // Items goes before the rows: should clearing the rows signal a change of selection,
    // ShowCurrentImages finds no item and leaves the views empty.
    Items.clear();
    DeleteClonesList->clear();
    QDialog::done(result);
}

// Empties the list before anything else, so that a missing games list, a missing folder or a
// stopped scan leaves no results of an earlier system or category on show.
void TFormImagesDeleteClones::ScanCloneImages()
{
    if (scanning_ || IsBusy())
        return;
    Items.clear();
    DeleteClonesList->clear();
    ApplyCategoryBackground();
    ShowCurrentImages();
    if (!host_.Games || !*host_.Games || (*host_.Games)->Items.empty())
        return;
    const int system = system_;
    const QStringList folders = host_.CategoryFolders(system, category_);
    bool haveFolder = false;
    // One existing folder is enough for a scan; with none of them there the method ends silently.
    for (const QString &f : folders)
        haveFolder = haveFolder || QFileInfo(f).isDir();
    if (!haveFolder)
        return;
    QList<ImageGame> games;
    // Works on copies of the matching records, so the scan does not depend on the loaded list
    // while events are pumped.
    for (const TEasyGameInfo &item : (*host_.Games)->Items)
        if (item.GameKind == 0 && item.ArcadeSystem == system)
            games << ImageGameFromRecord(item);
    {
        // The guard lives for this block only: the program is free again before the list is filled
        // or the window closes.
        const BusyGuard busy;
        scanning_ = true;
        stopScan_ = false;
        ShowStatusWithTimer(this);
        SetStatusType(QStringLiteral("Scan Games Images"));
        SetStatusMessage(QStringLiteral("Validating images of clone games."));
        auto pump = ThrottledEventPump();
        // The leading :: reaches the free function; without it the name would mean this method.
        // Events are pumped at every 256th step, and that is where a close can set stopScan_; the
        // answer false then asks the scan to end.
        QList<CloneImageItem> found = ::ScanCloneImages(games, system, folders, category_, [this, pump](qsizetype done, qsizetype total) {
            if (done % 256 == 0) {
                SetStatusProgressCount(done, total);
                pump();
            }
            return !stopScan_;
        });
        if (FormStatus) {
            FormStatus->StopStatusTimer(true);
            FormStatus->CloseStatus();
        }
        scanning_ = false;
        // A stopped scan's partial result is dropped and Items stays empty.
        if (!stopScan_)
            Items = std::move(found);
    }
    // The request is taken out before it is served, so it counts once. scanning_ is false by now,
    // so done() goes through.
    if (const std::optional<int> result = std::exchange(closeAfterWork_, std::nullopt)) {
        done(*result);
        return;
    }
    FillList();
}

void TFormImagesDeleteClones::FillList()
{
    // With sorting on, the tree would put each new row in its place as it is added; the rows are
    // sorted once at the end instead.
    DeleteClonesList->setSortingEnabled(false);
    DeleteClonesList->clear();
    for (int i = 0; i < Items.size(); ++i) {
        const ImageGame &g = Items[i].Game;
        auto *row = new CloneRow(DeleteClonesList, {g.Title, g.SetName, g.CloneOf});
        // The link from row to Items. It holds only until Items changes, which is why the removals
        // rebuild the whole list.
        row->setData(0, Qt::UserRole, i);
        // The games list's font of the clone's state at 9 points.
        const int kind = GameItemFontKind(0, g.CloneOf, g.DriverStatus, g.Availability, 0);
        for (int c = 0; c < 3; ++c) {
            row->setFont(c, DefaultGameFont(kind, false));
            row->setForeground(c, DefaultGameFontColor(kind, NightModeEnabled != 0));
        }
        if (host_.StandardIcon)
            row->setIcon(0, QIcon(host_.StandardIcon(GetStatusIconIndex(g.IconType, g.SoftwareList, g.Availability, false), 16)));
    }
    DeleteClonesList->setSortingEnabled(true);
    // Each fill starts sorted by title, whichever column the user had chosen before.
    DeleteClonesList->sortByColumn(0, Qt::AscendingOrder);
    // Making the first row current also selects it, and that shows its pictures.
    if (DeleteClonesList->topLevelItemCount() > 0)
        DeleteClonesList->setCurrentItem(DeleteClonesList->topLevelItem(0));
    DeleteClonesList->setFocus();
}

// Indexes into Items in ascending order, whatever order the rows show. The removals rely on this
// when they walk the result backwards.
QList<int> TFormImagesDeleteClones::SelectedRows() const
{
    QList<int> rows;
    for (const QTreeWidgetItem *item : DeleteClonesList->selectedItems())
        rows << item->data(0, Qt::UserRole).toInt();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Follows the current row, not the selection, so with several rows selected one pair of pictures
// shows. Without a current row, or with an index Items no longer has, both views are emptied.
void TFormImagesDeleteClones::ShowCurrentImages()
{
    const QTreeWidgetItem *current = DeleteClonesList->currentItem();
    const int row = current ? current->data(0, Qt::UserRole).toInt() : -1;
    const CloneImageItem *item = row >= 0 && row < Items.size() ? &Items[row] : nullptr;
    ShowPicture(ImageScr1, LabelTextInfoScr1, QStringLiteral("GAME"), item ? item->ClonePath : QString());
    ShowPicture(ImageParentScr1, LabelTextInfoParentScr1, QStringLiteral("PARENT GAME"), item ? item->ParentPath : QString());
}

// Both delete buttons end here. All rows are taken from Items directly, the selected ones through
// SelectedRows, so either way the indexes are ascending.
void TFormImagesDeleteClones::DeleteImages(bool selectedOnly)
{
    if (Items.isEmpty() || scanning_ || IsBusy())
        return;
    if (!selectedOnly
        && ShowMessageBox(QStringLiteral("Delete Files"), QStringLiteral("Delete clone images."), -1, MessageIconQuestion, 1, 0,
                          QStringLiteral("    You are about to delete all files in the list. Images of parent games will not be "
                                         "deleted.\r\n    Recycle bin is not supported. Are you sure ? Click No button to cancel."))
               != MessageResultYes)
        return;
    QList<int> rows = selectedOnly ? SelectedRows() : QList<int>();
    if (!selectedOnly)
        for (int i = 0; i < Items.size(); ++i)
            rows << i;
    QStringList failed;
    QList<int> gone;
    {
        const BusyGuard busy;
        scanning_ = true;
        stopScan_ = false;
        ShowStatusWithTimer(this);
        SetStatusType(QStringLiteral("Delete Clone Images"));
        SetStatusMessage(selectedOnly ? QStringLiteral("Deleting all images (.png; .jpg) for the selected games...")
                                      : QStringLiteral("Deleting all images (.png; .jpg)..."));
        auto pump = ThrottledEventPump();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // A result above zero takes the clone off the list; with zero it stays. The loop does
            // not look at stopScan_, so a close asked for meanwhile waits for the last row.
            if (DeleteCloneImages(Items[rows[i]], category_, &failed) > 0)
                gone << rows[i];
            SetStatusProgressCount(i + 1, rows.size());
            pump();
        }
        if (FormStatus) {
            FormStatus->StopStatusTimer(true);
            FormStatus->CloseStatus();
        }
        scanning_ = false;
    }
    // From the highest index down: with 1 and 3 gone, removing 3 first leaves 1 where it was.
    for (auto it = gone.crbegin(); it != gone.crend(); ++it)
        Items.removeAt(*it);
    FillList();
    if (!failed.isEmpty()) {
        QString text = QStringLiteral("    These files could not be deleted:");
        // At most 20 paths are named, to keep the message on the screen.
        for (qsizetype i = 0; i < failed.size() && i < 20; ++i)
            text += QStringLiteral("\r\n    ") + failed[i];
        ShowMessageBox(QStringLiteral("Delete Files"), QStringLiteral("Delete clone images."), -1, MessageIconError, 0, 2, text);
    }
    // Comes last, after the failures were shown, because done() empties and closes the window.
    if (const std::optional<int> result = std::exchange(closeAfterWork_, std::nullopt))
        done(*result);
}

// Changes the list only; the pictures stay on disk and come back with the next scan. Going
// backwards keeps the smaller indexes valid.
void TFormImagesDeleteClones::RemoveSelected()
{
    const QList<int> rows = SelectedRows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        Items.removeAt(*it);
    FillList();
}

// The rows stay on the list whatever the outcome. Both views are loaded again afterwards, as the
// files behind them may have new names.
void TFormImagesDeleteClones::RenameToParent()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    QStringList skipped, failed;
    for (int row : rows)
        RenameCloneImagesToParent(Items[row], category_, &skipped, &failed);
    ShowCurrentImages();
    DeleteClonesList->setFocus();
    if (!skipped.isEmpty() || !failed.isEmpty()) {
        QString text;
        if (!skipped.isEmpty())
            text += QStringLiteral("    These images were not renamed: the parent game has an image of that name already.");
        for (qsizetype i = 0; i < skipped.size() && i < 20; ++i)
            text += QStringLiteral("\r\n    ") + skipped[i];
        if (!failed.isEmpty())
            text += QStringLiteral("\r\n    These images could not be renamed:");
        for (qsizetype i = 0; i < failed.size() && i < 20; ++i)
            text += QStringLiteral("\r\n    ") + failed[i];
        // Images that were only skipped make this a notice; a single failure makes it an error.
        ShowMessageBox(Caption, QStringLiteral("Rename to parent."), -1, failed.isEmpty() ? MessageIconInfo : MessageIconError, 0, 2, text);
    }
}

void TFormImagesDeleteClones::ShowHelp()
{
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("How to use this feature ?"), -1, MessageIconInfo, 0, 2,
                   QStringLiteral("    Select an image category and a system, then click \"Start Scan\". Only unzipped images are "
                                  "scanned and the list is cleaned on each new scan. Games you do not have are scanned too.\r\n"
                                  "    Remove from the list (\"Remove Selected\" or the Delete key) the games whose image you want "
                                  "to keep. \"Rename to Parent\" gives a clone's image the parent's name when the parent has none. "
                                  "\"Delete All\" deletes the images of every listed clone (no recycle bin); images of parent games "
                                  "are never deleted.\r\n"
                                  "    Change the category or the system and repeat. Type a title in the list to find it. The "
                                  "parent's image shows in the lower picture."));
}

// Returns once the window has closed. While other work holds the busy state no window opens.
void ShowImagesDeleteClones(const ImagesManagerHost &host)
{
    if (IsBusy())
        return;
    TFormImagesDeleteClones window(host);
    window.exec();
}

#include "moc_uImagesDeleteClones.cpp"
