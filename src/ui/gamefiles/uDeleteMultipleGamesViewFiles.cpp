/*
 * Shows the files of several games in one list, grey where a file is not part of the pending run.
 * The constructor does nearly all the work: it builds a heading for each game and a row for each
 * file, then sizes the window to the result. Each row keeps its caption, path and detail texts in
 * three columns plus a flag saying whether the file is chosen, and the delegate paints the three
 * as stacked lines. The toggle button works from those flags alone, so the choice is fixed once
 * the window has opened.
 */
#include "ui/gamefiles/uDeleteMultipleGamesViewFiles.h"
#include "ui/gameslist/ListViewHelpers.h"

#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "catalogue/GamesListItems.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "gamefiles/ArchiveListing.h"
#include "media/icons/ProgramIcons.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept on column 0 of each file row: true when the run takes the file. The constructor writes it
// and ToggleGhostedFiles reads it back, so the choice is not worked out twice.
constexpr int ChosenRole = Qt::UserRole + 1;

// The path column's width in characters by the screen's width (the large-screen mode has its own).
int PathWidth()
{
    if (UltraHD4KMode)
        return 124;
    // Without a primary screen the width counts as 1024, which gives 81 characters. A screen 1366
    // wide also gives 81, and one 1920 wide gives 181.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->size().width() : 1024;
    if (width >= 1920)
        return 181;
    if (width >= 1024)
        return 81;
    return 90;
}

// The CHD's header version, 0 when the header cannot be read as one.
int ChdVersion(const QString &path)
{
    int version = 0;
    QString hash;
    // Only the version matters here, so a hash mismatch counts as a header that was read; any
    // other result gives 0. The hash that comes back is dropped.
    const ChdHeaderResult result = ReadChdHeader(path, QString(), version, hash);
    return result == ChdHeaderResult::Match || result == ChdHeaderResult::Mismatch ? version : 0;
}

// A file row as three lines under its icon, as the one-game tool shows a file: the type caption,
// the path and the size and date. The three texts are the row's columns 0 to 2; the other two
// columns stay hidden, so the window is as wide as the longest line, not as the three together.
class FileRowDelegate : public QStyledItemDelegate {
public:
    // A tile height of 0 sets no minimum: the texts and the icon alone then decide how high a row
    // is.
    FileRowDelegate(int tileHeight, QObject *parent) : QStyledItemDelegate(parent), tileHeight_(tileHeight) {}

    // The tree has two levels, so an index with a parent is a file and one without is a game's
    // heading.
    static bool IsFileRow(const QModelIndex &index) { return index.parent().isValid(); }

    // Columns 1 and 2 are hidden in the view but still hold their data in the model, so they can
    // be read through the siblings of column 0.
    static QStringList Lines(const QModelIndex &index)
    {
        return {index.data().toString(), index.siblingAtColumn(1).data().toString(),
                index.siblingAtColumn(2).data().toString()};
    }
    // Each line has the font the constructor set on its column. Measuring and painting both take
    // it from here, so a row's height fits what is drawn in it.
    static QFont LineFont(const QModelIndex &index, int line)
    {
        return qvariant_cast<QFont>(index.siblingAtColumn(line).data(Qt::FontRole));
    }

    // A game's heading shows its two pictures side by side: the place of its picture is as wide
    // as the picture itself, not the list's square icon size.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class has to run first: it fills in the icon that is tested and measured below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (IsFileRow(index) || option->icon.isNull())
            return;
        const QList<QSize> sizes = option->icon.availableSizes();
        if (!sizes.isEmpty())
            option->decorationSize = sizes.first();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!IsFileRow(index))
            return QStyledItemDelegate::sizeHint(option, index);
        // The 6 pixels are the 3 above and 3 below the text that paint() leaves free. With three
        // lines of 16 pixels, a 32-pixel icon and no minimum height, the row is max(54, 38, 0) =
        // 54 high.
        int width = 0, height = 6;
        const QStringList lines = Lines(index);
        for (int i = 0; i < lines.size(); ++i) {
            const QFontMetrics metrics(LineFont(index, i));
            width = std::max(width, metrics.horizontalAdvance(lines[i]));
            height += metrics.height();
        }
        // Width is the icon, the widest line and 8 pixels beside each. The constructor's
        // resizeColumnToContents gets the column's width from this.
        const int icon = option.decorationSize.width() + 8;
        return {icon + width + 8, std::max({height, option.decorationSize.height() + 6, tileHeight_})};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!IsFileRow(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the background, the selection and the icon. The caption is cleared
        // first, or it would appear a second time beneath the three lines drawn by hand.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 3, -2, -3);
        const bool selected = opt.state & QStyle::State_Selected;
        const QStringList lines = Lines(index);
        // The view uses the same painter for the rows that follow, so the font and pen set here
        // are put back at the end.
        painter->save();
        int y = text.top();
        for (int i = 0; i < lines.size(); ++i) {
            const QFont font = LineFont(index, i);
            const QFontMetrics metrics(font);
            // A colour set on the column wins, with one exception: in a selected row the path and
            // detail lines take the highlight text colour, so grey does not sit on the selection
            // bar. The caption keeps its own colour even then.
            QColor colour = index.siblingAtColumn(i).data(Qt::ForegroundRole).value<QBrush>().color();
            // The list's own text colour (the style option's carries the caption's colour).
            if (!index.siblingAtColumn(i).data(Qt::ForegroundRole).isValid() || (selected && i > 0))
                colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            painter->setFont(font);
            painter->setPen(colour);
            painter->drawText(QRect(text.left(), y, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines[i], Qt::ElideRight, text.width()));
            y += metrics.height();
        }
        painter->restore();
    }

private:
    int tileHeight_ = 0;   // the least height of a file row
};

}   // namespace

// With a width of 81, a path of 81 characters comes back unchanged, while one of 100 is shortened
// to 77 plus the 4 of the mark. The width must be above 4 to leave characters to keep.
QString FitPath(const QString &path, int width)
{
    // A shortened path gains ".../" besides the characters it keeps.
    return path.size() <= width ? path : ShortenPathW(path, width - 4);
}

// Builds the three lines of one file row. The CHD version comes from the caller, so the header is
// not read here; the modification date is looked up on disk.
GameFileRowTexts MakeGameFileRowTexts(const TEasyGameInfo &game, const GameFileRow &row, int pathWidth, int chdVersion)
{
    GameFileRowTexts texts;
    texts.Caption = GameFileRowCaption(game.ArcadeSystem, row);
    const QString native = QDir::toNativeSeparators(row.Path);
    if (row.Console) {
        texts.Path = FitPath(native, pathWidth).leftJustified(pathWidth);
    } else {
        // The tag takes its room from the path: a prefix of 6 characters in a width of 81 leaves
        // 75. The path still gets at least 12 after a very long tag, and the line may then pass
        // the width. Shorter lines are padded with spaces to the full width.
        const QString tag = GameFileRowTag(row, game.IconType);
        const QString prefix = tag.isEmpty() ? QString() : u'[' + tag + QStringLiteral("] ");
        texts.Path = (prefix + FitPath(native, std::max(12, pathWidth - int(prefix.size())))).leftJustified(pathWidth);
    }
    // The size is the one stored in the row, while the date is read now. The C locale keeps the
    // month names in English whatever the system's language, and hh without an AM/PM mark counts
    // from 00 to 23.
    const QFileInfo info(row.Path);
    texts.Detail = QStringLiteral("Size: ") + FormatByteSize(0, false, double(row.Size)) + QStringLiteral("  Date Modified: ")
                   + QLocale::c().toString(info.lastModified(), QStringLiteral("MMM/dd/yyyy hh:mm:ss"));
    // The constructor does not read the version of a console game's CHD and passes 0 for it, so
    // without the console test such a file would be labelled as having an invalid header.
    if (!row.Console && row.Class == GameFileClass::Chd)
        texts.Detail += chdVersion > 0 ? QStringLiteral("  [Header v") + QString::number(chdVersion) + u']'
                                       : QStringLiteral("  [Invalid Header]");
    if (!row.LinkTarget.isEmpty())
        texts.Detail += QStringLiteral("  [link to ") + QDir::toNativeSeparators(row.LinkTarget) + u']';
    return texts;
}

// The entries, the choice and the icon function are used only while the list is built. The order
// matters towards the end: rows are filled, expanded and the column fitted before the window's
// size is worked out from them.
TFormDeleteMultipleGamesViewFiles::TFormDeleteMultipleGamesViewFiles(const std::vector<SeveralGamesEntry> &entries,
                                                                     const std::vector<int> &games,
                                                                     GameFilesOperation operation,
                                                                     const SeveralGamesChoice &choice,
                                                                     const std::function<QPixmap(int, int)> &standardIcon,
                                                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDeleteMultipleGamesViewFiles"));
    setWindowTitle(QStringLiteral("Delete Multiple Games [Viewing Files Details]"));
    auto *layout = new QVBoxLayout(this);
    TreeFiles = new QTreeWidget;
    TreeFiles->setObjectName(QStringLiteral("ListViewFiles"));
    TreeFiles->setColumnCount(3);
    TreeFiles->setHeaderHidden(true);
    TreeFiles->setRootIsDecorated(false);
    TreeFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The large-screen mode: 68-pixel pictures on rows 98 high, the list at 16 points, the captions
    // and headings at 18 and the path lines at 14.
    const bool large = UltraHD4KMode != 0;
    const int iconSide = large ? 68 : 32;
    // The heading and caption fonts below are copied from the list's font, so its size has to be
    // set before them.
    if (large)
        SetControlFontSize(TreeFiles, LargeScreenMetricsFor(true).baseFont);
    TreeFiles->setIconSize(QSize(iconSide, iconSide));
    // The list does not take ownership of a delegate it is given; passing the list as the parent
    // is what gets it deleted.
    TreeFiles->setItemDelegate(new FileRowDelegate(large ? 98 : 0, TreeFiles));
    // Headings and three-line file rows differ in height. Uniform heights would apply one row's
    // height to all of them.
    TreeFiles->setUniformRowHeights(false);
    // A fixed-width font makes the path width, which is counted in characters, correspond to a
    // width in pixels.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (large)
        mono.setPointSize(14);
    QFont groupFont = TreeFiles->font();
    groupFont.setBold(true);
    groupFont.setPointSize(large ? 18 : 10);
    QFont captionFont = TreeFiles->font();
    // Two points above the list: 16 becomes 18 in the large-screen mode.
    captionFont.setPointSize(captionFont.pointSize() + 2);
    const int pathWidth = PathWidth();
    const QColor grey(Qt::gray);
    const QColor captionColour = NightModeEnabled ? QColor(0xFF, 0x80, 0x80) : QColor(0x80, 0, 0);

    // Indexes outside the entries are skipped. The negative test comes first because the cast to
    // size_t would turn -1 into a huge number.
    for (int index : games) {
        if (index < 0 || size_t(index) >= entries.size())
            continue;
        const SeveralGamesEntry &entry = entries[size_t(index)];
        const TEasyGameInfo &game = entry.Game;
        auto *group = new QTreeWidgetItem(TreeFiles);
        group->setText(0, game.Title);
        group->setFont(0, groupFont);
        // The caption in the games list's font colour of the game's kind.
        const int kind = GameItemFontKind(game.ConsoleSystem, game.CloneOf, game.DriverStatus, game.Availability,
                                          game.GameKind);
        group->setForeground(0, DefaultGameFontColor(kind, NightModeEnabled != 0));
        group->setFirstColumnSpanned(true);
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // An arcade game: its emulator's picture, then its status icon; a console game: the
        // console front end's picture, then its system's.
        const QPixmap emulator = standardIcon ? standardIcon(GameEmulatorIconIndex(game.GameKind, game.SoftwareList, game.ArcadeSystem),
                                                             iconSide)
                                              : QPixmap();
        const QPixmap second = entry.IsConsole() ? ConsoleSystemIcon(game.ConsoleSystem, iconSide)
                             : standardIcon
                                 ? standardIcon(GetStatusIconIndex(game.IconType, game.SoftwareList, game.Availability, false), iconSide)
                                 : QPixmap();
        if (!emulator.isNull() || !second.isNull())
            group->setIcon(0, QIcon(PicturesSideBySide(emulator, second, iconSide, 4)));
        for (const GameFileRow &row : entry.Files) {
            // A file other games need waits for its own question: it is not in the run as it stands.
            const bool chosen = IsSeveralGamesFileChosen(entry, row, operation, choice) && !WaitsForItsOwnYes(row, operation);
            // Only an arcade CHD has its header read, once while the list is built. Other rows
            // pass 0, which MakeGameFileRowTexts ignores for them.
            const int version = !row.Console && row.Class == GameFileClass::Chd ? ChdVersion(row.Path) : 0;
            const GameFileRowTexts texts = MakeGameFileRowTexts(game, row, pathWidth, version);
            auto *item = new QTreeWidgetItem(group);
            item->setText(0, texts.Caption);
            item->setText(1, texts.Path);
            item->setText(2, texts.Detail);
            item->setFont(0, captionFont);
            const QPixmap rowIcon = InterfaceIcon(GameFileTypeIconFile(row), large ? iconSide : 24);
            if (!rowIcon.isNull())
                item->setIcon(0, QIcon(rowIcon));
            item->setFont(1, mono);
            item->setFont(2, mono);
            // A chosen row sets a colour for its caption only; its path and detail lines have
            // none, and the delegate draws them in the list's text colour. A row that is not
            // chosen is grey on all three.
            item->setForeground(0, chosen ? QBrush(captionColour) : QBrush(grey));
            if (!chosen) {
                item->setForeground(1, grey);
                item->setForeground(2, grey);
            }
            // The path drawn in the row may be shortened, so the tooltip gives it in full.
            item->setToolTip(0, QDir::toNativeSeparators(row.Path));
            item->setData(0, ChosenRole, chosen);
            item->setToolTip(1, QDir::toNativeSeparators(row.Path));
        }
    }
    // The headings have no expand arrows, so the rows are opened here.
    TreeFiles->expandAll();
    // The path and the size and date lines are drawn under the caption (see FileRowDelegate).
    TreeFiles->setColumnHidden(1, true);
    TreeFiles->setColumnHidden(2, true);
    // Runs after the rows are filled, since it measures them through the delegate. The window's
    // width below is taken from this column.
    TreeFiles->resizeColumnToContents(0);
    if (TreeFiles->topLevelItemCount() > 0) {
        TreeFiles->setCurrentItem(TreeFiles->topLevelItem(0));
        TreeFiles->scrollToItem(TreeFiles->topLevelItem(0));
    }
    layout->addWidget(TreeFiles, 1);

    auto *bottom = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("NOTE: Ghosted files will not be deleted. They are shown here just for information."));
    note->setObjectName(QStringLiteral("LabelNote"));
    note->setWordWrap(UltraHD4KMode != 0);
    LabelGames = new QLabel;
    LabelGames->setObjectName(QStringLiteral("LabelGames"));
    ButtonToggle = new QPushButton(QStringLiteral("Show Only Files to Delete"));
    ButtonToggle->setObjectName(QStringLiteral("ButtonShowFiles"));
    ButtonToggle->setToolTip(QStringLiteral("Show all files or only the ones that will be deleted, based on file types selection"));
    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setToolTip(QStringLiteral("Close this window"));
    bottom->addWidget(LabelGames);
    bottom->addWidget(note, 1);
    bottom->addWidget(ButtonToggle);
    bottom->addWidget(ButtonClose);
    layout->addLayout(bottom);
    connect(ButtonToggle, &QPushButton::clicked, this, &TFormDeleteMultipleGamesViewFiles::ToggleGhostedFiles);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // Needs both the filled tree and the label, so it comes after they are created.
    UpdateGamesLabel();

    // As high as its rows, at most the screen less a margin; as wide as the texts.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Stands in for the screen when there is none, so that the limits below still have a size to
    // work with.
    const QSize avail = screen ? screen->availableSize() : QSize(1024, 768);
    int height = 0;
    const QAbstractItemModel *model = TreeFiles->model();
    // Adds up the height of every heading and row, none of them hidden yet. Toggling later does
    // not resize the window.
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        height += TreeFiles->sizeHintForIndex(group).height();
        for (int r = 0; r < model->rowCount(group); ++r)
            height += TreeFiles->sizeHintForIndex(model->index(r, 0, group)).height();
    }
    // On an available area of 1920 by 1080 the window is at most 1880 wide and 980 high. Rows
    // totalling 600 pixels give a height of 690, the extra 90 being for what surrounds the list.
    // The large-screen mode has a fixed width instead.
    const int width = large ? 1400 : std::min(TreeFiles->columnWidth(0) + TreeFiles->indentation() + 60, avail.width() - 40);
    if (large) {
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        for (QPushButton *b : {ButtonToggle, ButtonClose}) {
            b->setMinimumWidth(m.dialogButtonWidth);   // "Show Only Files to Delete" takes more
            b->setFixedHeight(m.dialogButtonHeight);
        }
    }
    resize(width, std::min(height + (large ? 140 : 90), avail.height() - 100));
}

// Switches between all files and the chosen ones by hiding rows, not removing them, so switching
// back needs no rebuild.
void TFormDeleteMultipleGamesViewFiles::ToggleGhostedFiles()
{
    onlyChosen_ = !onlyChosen_;
    for (int g = 0; g < TreeFiles->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = TreeFiles->topLevelItem(g);
        int shown = 0;
        for (int r = 0; r < group->childCount(); ++r) {
            QTreeWidgetItem *row = group->child(r);
            const bool hide = onlyChosen_ && !row->data(0, ChosenRole).toBool();
            row->setHidden(hide);
            shown += hide ? 0 : 1;
        }
        // A heading goes with its last visible row: a game with three files, one of them chosen,
        // stays in the short view, and one with none chosen disappears.
        group->setHidden(shown == 0);
    }
    // The button names what the next click will do, not what is shown now.
    ButtonToggle->setText(onlyChosen_ ? QStringLiteral("Show All Files") : QStringLiteral("Show Only Files to Delete"));
    UpdateGamesLabel();
}

// Counts headings not hidden by the toggle; scrolling or collapsing makes no difference.
int TFormDeleteMultipleGamesViewFiles::VisibleGames() const
{
    int n = 0;
    for (int g = 0; g < TreeFiles->topLevelItemCount(); ++g)
        n += TreeFiles->topLevelItem(g)->isHidden() ? 0 : 1;
    return n;
}

int TFormDeleteMultipleGamesViewFiles::VisibleFiles() const
{
    int n = 0;
    for (int g = 0; g < TreeFiles->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = TreeFiles->topLevelItem(g);
        // Rows under a hidden heading cannot be seen whatever their own flag says, so they are not
        // counted.
        if (group->isHidden())
            continue;
        for (int r = 0; r < group->childCount(); ++r)
            n += group->child(r)->isHidden() ? 0 : 1;
    }
    return n;
}

// Has to be called again whenever headings are hidden or shown, as the label does not follow the
// tree by itself.
void TFormDeleteMultipleGamesViewFiles::UpdateGamesLabel()
{
    LabelGames->setText(QString::number(VisibleGames()) + QStringLiteral(" Games"));
}

#include "moc_uDeleteMultipleGamesViewFiles.cpp"
