/*
 * Turns the text of a MAME filters file into groups of entries and lets the user pick one entry in
 * a modal window. The parsed tree goes into a single list widget where group heads and entries are
 * both rows, told apart by item data roles, and a second list of icon file names runs parallel to
 * the entry rows. The constructor sets up the empty window, and LoadArcadeFiltersTree then fills
 * it and marks it built, which switches on icon loading for later size changes. Selecting an entry
 * stores its key in ChosenKey, and closing the window either keeps that key or replaces it with
 * "cancel".
 */
#include "ui/filters/uArcadeGamesFilter.h"

#include "core/TextLines.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/LinkRuleOperations.h"
#include "core/TextCodec.h"
#include "ui/common/uMessageBox.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TSpeedButtonEx.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Holds the filter key of an entry row. Heads do not carry it, so test HeadRole before reading it.
constexpr int KeyRole = Qt::UserRole + 1;
// Set on a group's head row: the group is folded.
constexpr int FoldedRole = Qt::UserRole + 2;
// True on head rows and unset on entries, where toBool() then gives false.
constexpr int HeadRole = Qt::UserRole + 3;

// One [name] block. A header repeated in the text makes a second Section of the same name, and
// FindSection returns only the first.
struct Section {
    QString name;
    std::vector<MameFilterEntry> lines;
};

// Sections in file order with their key=caption lines, repeated keys kept.
std::vector<Section> ReadSections(const QByteArray &data)
{
    std::vector<Section> sections;
    const QString text = DecodeText(data);
    for (const QString &full : SplitTextLines(text)) {
        const QStringView line = QStringView(full).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // "[main]" has 6 characters, so mid(1, 4) leaves "main"; "[]" gives a section with an
        // empty name.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed().toString(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops lines before the first header, where back() would have no section to return, and
        // lines with no "=" (eq is -1) or an empty key (eq is 0).
        if (sections.empty() || eq <= 0)
            continue;
        // Only the first "=" splits the line: "a=b=c" gives the key "a" and the caption "b=c". A
        // key can therefore never contain "=", which the EmptyFamilies strings rely on.
        sections.back().lines.push_back(
            {line.left(eq).trimmed().toString(), line.mid(eq + 1).trimmed().toString()});
    }
    return sections;
}

// Ignores case in the name. The result points into the vector, so the vector must outlive it and
// must not grow while it is in use.
const Section *FindSection(const std::vector<Section> &sections, const QString &name)
{
    for (const Section &s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The filters file is one of the program's own, read as its own files are.
QByteArray ReadAll(const QString &path) { return ReadOwnFile(path).Data.value_or(QByteArray()); }

// Ends with a slash, so callers append the bare file name.
QString IconFolder() { return ProgramFolder + QStringLiteral("resources/main_icons/arcade_filters/"); }

// Per icon size: the icon, the tile (an entry's row) and the window height; 0 keeps a value.
struct SizeRow {
    // The width also goes to LoadSizedIcon as the size to load; the height only shapes the view's
    // icon area, as in 30 by 24 for Small.
    int icon;
    int iconHeight;
    int tileWidth;
    int rowHeight;
    int windowHeight;
};
// The index is the size number used throughout: 0 is 4K, 1 Extra Large, 2 Large, 3 Small. The
// captions, the button arrays and the range checks depend on this order and on there being four
// rows. Row heights are the icon height plus 10.
constexpr SizeRow Sizes[] = {{128, 128, 0, 138, 0}, {68, 68, 214, 78, 600}, {48, 48, 194, 58, 516}, {30, 24, 184, 34, 516}};
// The large-screen mode: tiles 380 by 78, three tiles wide, 900 pixels high.
constexpr int Tile4KWidth = 380;
constexpr int Tile4KHeight = 78;
constexpr int Window4KHeight = 900;
// The design: the Large size's tiles and window.
constexpr int DesignSize = 2;

}   // namespace

QString MameFiltersFile() { return GetArcadeFolder() + QStringLiteral("filters/mame_filters.ini"); }

// Builds the groups from the [main] lines. A line whose key names another section becomes a group
// of its own, and the others gather in "General". With "allgames=All" and "x=X Games" in [main]
// and "x1=First" in [x], the result is General with allgames, then X Games with x ("List All") and
// x1.
MameFiltersLoadResult ParseMameFiltersTree(const QByteArray &text, MameFiltersTree &tree)
{
    tree = MameFiltersTree();
    const std::vector<Section> sections = ReadSections(text);
    const Section *main = FindSection(sections, QStringLiteral("main"));
    if (!main || main->lines.empty())
        return MameFiltersLoadResult::EmptyMain;
    // General is added first and stays even if no line lands in it, so Groups.front() below is
    // always this group.
    tree.Groups.push_back({QStringLiteral("General"), QString(), {}});
    for (const MameFilterEntry &line : main->lines) {
        const Section *family = FindSection(sections, line.Key);
        // The second test keeps a line with the key "main" from turning [main] into a sub-group of
        // itself; it becomes a plain General entry.
        if (!family || family == main) {
            tree.Groups.front().Entries.push_back(line);
            continue;
        }
        // The group starts with the family's own key, so the family as a whole can be chosen as
        // well as its parts.
        MameFilterGroup group{line.Caption, line.Key, {{line.Key, QStringLiteral("List All")}}};
        // An empty family still gets its group with the "List All" entry. It is recorded as
        // key=caption so the window can name both in its message.
        if (family->lines.empty())
            tree.EmptyFamilies << line.Key + QLatin1Char('=') + line.Caption;
        for (const MameFilterEntry &entry : family->lines)
            group.Entries.push_back(entry);
        tree.Groups.push_back(std::move(group));
    }
    return MameFiltersLoadResult::Ok;
}

// A missing file leaves the tree as it was. A file that exists but yields no data is parsed as
// empty text and so reports EmptyMain.
MameFiltersLoadResult LoadMameFiltersTree(const QString &path, MameFiltersTree &tree)
{
    if (!QFileInfo(path).isFile())
        return MameFiltersLoadResult::MissingFile;
    return ParseMameFiltersTree(ReadAll(path), tree);
}

// Returns the caption of the first line with this key in file order, whatever its section. Keys
// are compared with case, unlike section names. An unknown key gives an empty string.
QString MameFilterCaption(const QByteArray &text, const QString &key)
{
    for (const Section &s : ReadSections(text))
        for (const MameFilterEntry &line : s.lines)
            if (line.Key == key)
                return line.Caption;
    return {};
}

QString ArcadeFiltersButtonHint(const QString &path, const QString &key)
{
    // Favorites and a missing file give no hint at all, while a key the file does not list still
    // gets the general first line.
    if (key == QLatin1String("favorites") || !QFileInfo(path).isFile())
        return {};
    const QString caption = MameFilterCaption(ReadAll(path), key);
    const QString hint = QStringLiteral("Selected MAME and arcade games filter");
    return caption.isEmpty() ? hint : hint + QStringLiteral("\n -> ") + caption;
}

QString ArcadeFiltersIconSizeCaption(int size)
{
    static const char *const captions[] = {"> 4K UltraHD (128x128)", "> Extra Large (68x68)", "> Large (48x48)",
                                           "> Small (30x24)"};
    return size >= 0 && size < 4 ? QString::fromLatin1(captions[size]) : QString();
}

// Resolves a size number and the screen mode into final measures. Small in the large-screen mode,
// for example, becomes size 1: 68 by 68 icons, rows of max(78, 78) = 78, tiles 380 wide and a
// window 900 high. Size 0 there has rows of max(78, 138) = 138, since the taller icon needs them.
ArcadeFiltersSizeLayout ArcadeFiltersLayoutForSize(int size, bool uhd4k)
{
    ArcadeFiltersSizeLayout l;
    // The large-screen mode offers the 4K and XL sizes only.
    l.Size = size < 0 || size > 3 ? 2 : size;
    if (uhd4k && l.Size > 1)
        l.Size = 1;
    const SizeRow &row = Sizes[l.Size];
    l.Icon = QSize(row.icon, row.iconHeight);
    l.RowHeight = uhd4k ? std::max(Tile4KHeight, row.rowHeight) : row.rowHeight;
    l.TileWidth = uhd4k ? Tile4KWidth : row.tileWidth;
    l.WindowHeight = uhd4k ? Window4KHeight : row.windowHeight;
    l.ListFontSize = uhd4k ? 16 : l.Size == 3 ? 8 : 9;
    l.GroupFontSize = uhd4k ? 14 : l.ListFontSize;
    return l;
}

// The size is passed through ArcadeFiltersLayoutForSize first, so IconSizeTag is in 0..3 and can
// index the buttons. The tile width and window height start from the Large row because size 0 has
// none of its own outside the large-screen mode.
TFormArcadeGamesFilter::TFormArcadeGamesFilter(const QString &currentKey, int iconSize, QWidget *parent)
    : QDialog(parent), ListFilterKey(currentKey), IconSizeTag(ArcadeFiltersLayoutForSize(iconSize, UltraHD4KMode).Size),
      tileWidth_(Sizes[DesignSize].tileWidth), windowHeight_(Sizes[DesignSize].windowHeight)
{
    setObjectName(QStringLiteral("FormArcadeGamesFilter"));
    setWindowTitle(QStringLiteral("Arcade Games Filters"));
    setModal(true);
    auto *main = new QVBoxLayout(this);
    FiltersListView = new QListWidget(this);
    FiltersListView->setObjectName(QStringLiteral("FiltersListView"));
    // Tiles flow from left to right and wrap; a group's head is as wide as the list, so each
    // group starts a row of its own.
    FiltersListView->setViewMode(QListView::ListMode);
    FiltersListView->setFlow(QListView::LeftToRight);
    FiltersListView->setWrapping(true);
    FiltersListView->setResizeMode(QListView::Adjust);
    FiltersListView->setMovement(QListView::Static);
    // Heads and entries have different size hints; with uniform sizes the view would assume one
    // size for all rows.
    FiltersListView->setUniformItemSizes(false);
    FiltersListView->setSpacing(0);
    FiltersListView->setWordWrap(true);
    FiltersListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FiltersListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Heads must be as wide as the viewport, so its resizes are watched in eventFilter.
    FiltersListView->viewport()->installEventFilter(this);
    main->addWidget(FiltersListView, 1);
    if (UltraHD4KMode) {
        QFont large = font();
        large.setPointSize(16);
        setFont(large);
    }

    auto *bottom = new QHBoxLayout;
    auto *sizeLabel = new QLabel(QStringLiteral("View Icon Size"), this);
    sizeLabel->setObjectName(QStringLiteral("LabelToolBarIconSize"));
    bottom->addWidget(sizeLabel);
    const char *sizeNames[] = {"IconSize4KUltraHD", "IconSizeExtraLarge", "IconSizeLarge", "IconSizeSmall"};
    const char *sizeCaptions[] = {"4K", "XL", "L", "S"};
    for (int s = 0; s < 4; ++s) {
        auto *button = new TSpeedButtonEx(this);
        button->setObjectName(QString::fromLatin1(sizeNames[s]));
        button->SetCaption(QString::fromLatin1(sizeCaptions[s]));
        button->SetGroupIndex(1);
        button->setFixedSize(UltraHD4KMode ? QSize(56, 45) : QSize(28, 22));
        IconSizeButtons[size_t(s)] = button;
        bottom->addWidget(button);
        connect(button, &TSpeedButtonEx::clicked, this, [this, s] { IconSizeClick(s); });
    }
    if (UltraHD4KMode) {
        // ArcadeFiltersLayoutForSize would turn these two sizes into Extra Large in this mode, so
        // they are not offered.
        IconSizeButtons[2]->setEnabled(false);
        IconSizeButtons[3]->setEnabled(false);
    }
    LabelIconSizeValue = new QLabel(this);
    LabelIconSizeValue->setObjectName(QStringLiteral("LabelIconSizeValue"));
    bottom->addWidget(LabelIconSizeValue);
    bottom->addStretch(1);
    ButtonGoToCurrentFilter = new TBitBtnEx(this);
    ButtonGoToCurrentFilter->setObjectName(QStringLiteral("ButtonGoToCurrentFilter"));
    ButtonGoToCurrentFilter->SetCaption(QStringLiteral("Go to Current"));
    ButtonGoToCurrentFilter->setToolTip(QStringLiteral("Select current filter"));
    ButtonOk = new TBitBtnEx(this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->SetCaption(QStringLiteral("Apply"));
    ButtonOk->SetModalResult(TBitBtnEx::mrOk);
    ButtonOk->setDefault(true);
    ButtonCancel = new TBitBtnEx(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->SetCaption(QStringLiteral("Cancel"));
    ButtonCancel->SetModalResult(TBitBtnEx::mrCancel);
    bottom->addWidget(ButtonGoToCurrentFilter);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    main->addLayout(bottom);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonGoToCurrentFilter, &QPushButton::clicked, this, [this] { ButtonGoToCurrentFilterClick(); });
    connect(FiltersListView, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // Heads are not selectable but still report clicks, which fold or unfold their group.
    connect(FiltersListView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->data(HeadRole).toBool())
            ToggleGroup(item);
    });
    connect(FiltersListView, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (!item->data(HeadRole).toBool())
            ButtonOk->click();
    });
    IconSizeButtons[size_t(IconSizeTag)]->SetDown(true);
    // Built is still false, so this passes the same-size check and only sets the tag and the
    // caption; the next call does the sizing.
    IconSizeClick(IconSizeTag);
    ApplyIconSize();
}

// Fills the list from the file and selects the entry of ListFilterKey. On a missing file or an
// empty [main] it shows a message and returns false, with the list untouched and Built not set.
// Empty families are only reported, and loading goes on.
bool TFormArcadeGamesFilter::LoadArcadeFiltersTree(const QString &path)
{
    MameFiltersTree tree;
    const MameFiltersLoadResult result = LoadMameFiltersTree(path, tree);
    if (result == MameFiltersLoadResult::MissingFile) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    File "));
        AddMessageBoxText(path, 0x993300);
        AddMessageBoxText(QStringLiteral(" was not found. The filters list cannot be loaded.\r\nAborting..."));
        ShowMessageBox(QStringLiteral("Arcade Games Filters"), QStringLiteral("File access failed."), -1,
                       MessageIconError, 0, 2);
        return false;
    }
    if (result == MameFiltersLoadResult::EmptyMain) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The [main] section is empty or was not be found. This section is required "
                                         "for the filters to work correctly.\r\nFile "));
        AddMessageBoxText(path, 0x993300);
        AddMessageBoxText(QStringLiteral(" is not valid. Aborting..."));
        ShowMessageBox(QStringLiteral("Games Filters"), QStringLiteral("Failed to read filters list."), -1,
                       MessageIconError, 0, 2);
        return false;
    }
    FiltersListView->setUpdatesEnabled(false);
    FiltersListView->clear();
    // Must be cleared together with the list, since its positions match the entry rows.
    iconFiles_.clear();
    QListWidgetItem *current = nullptr;
    QString currentGroup;
    for (const MameFilterGroup &group : tree.Groups) {
        auto *header = new QListWidgetItem(group.Caption, FiltersListView);
        // Leaving out the selectable flag keeps a head from being chosen as a filter, while the
        // enabled flag keeps it clickable for folding.
        header->setFlags(Qt::ItemIsEnabled);
        header->setData(HeadRole, true);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        for (const MameFilterEntry &entry : group.Entries) {
            auto *item = new QListWidgetItem(entry.Caption, FiltersListView);
            item->setData(KeyRole, entry.Key);
            item->setToolTip(entry.Key);
            if (entry.Key == QLatin1String("allgames"))
                item->setFont(bold);
            // A key that IsSafeName refuses as a file name adds an empty string instead of being
            // skipped. Skipping it would shift the icons of the entries that follow.
            iconFiles_ << (IsSafeName(entry.Key + QStringLiteral(".ico")) ? entry.Key + QStringLiteral(".ico")
                                                                               : QString());
            // A key can stand in more than one group; the first one in the list becomes the
            // current entry.
            if (!current && entry.Key == ListFilterKey) {
                current = item;
                currentGroup = group.Caption;
            }
        }
    }
    LoadIcons();
    FiltersListView->setUpdatesEnabled(true);
    for (const QString &family : std::as_const(tree.EmptyFamilies)) {
        // Undoes the key=caption join made by ParseMameFiltersTree.
        const qsizetype eq = family.indexOf(QLatin1Char('='));
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("Section [") + family.left(eq) + QStringLiteral("] but there is nothing in it. "
            "No sub-filters will be added for ") + family.mid(eq + 1) +
            QStringLiteral(". Either remove this section or replace the file ") + path + QStringLiteral(" with a proper copy."));
        ShowMessageBox(QStringLiteral("Arcade Games Filters"), QStringLiteral("A main filter was found with empty sub-filters."),
                       -1, MessageIconInfo, 0, 2);
    }
    if (current) {
        // Selecting the entry runs SelectionChanged, which puts the current key in ChosenKey, so
        // Apply without another choice returns the filter already in use.
        FiltersListView->setCurrentItem(current);
        ScrollToEntry(current);
        QString caption = MameFilterCaption(ReadAll(path), ListFilterKey);
        if (caption.isEmpty())
            caption = current->text().trimmed();
        else if (ListFilterKey != QLatin1String("allgames"))
            caption += QStringLiteral(" - List All");
        ButtonGoToCurrentFilter->setToolTip(QStringLiteral("Select current filter\n") + currentGroup +
                                            QStringLiteral(" -> ") + caption);
    }
    // Either the current entry is now selected or it is not in the list, so there is nowhere to go
    // yet.
    ButtonGoToCurrentFilter->setEnabled(false);
    FiltersListView->setFocus();
    // Must be set before ApplyIconSize, which loads icons only in a built window. From here on
    // IconSizeClick ignores a click on the size in use.
    Built = true;
    ApplyIconSize();
    return true;
}

// Gives the entry rows their icons at the current size. An icon that is absent or fails to load is
// replaced by no_icon.ico, and if that is null too the row gets an empty icon.
void TFormArcadeGamesFilter::LoadIcons()
{
    const ArcadeFiltersSizeLayout l = ArcadeFiltersLayoutForSize(IconSizeTag, UltraHD4KMode);
    FiltersListView->setIconSize(l.Icon);
    const QPixmap noIcon = LoadSizedIcon(IconFolder() + QStringLiteral("no_icon.ico"), l.Icon.width());
    // Counts entry rows only and indexes iconFiles_. For the rows head, A, B, head, C the entries
    // use positions 0, 1 and 2, so heads must be skipped without counting.
    int n = 0;
    for (int row = 0; row < FiltersListView->count(); ++row) {
        QListWidgetItem *item = FiltersListView->item(row);
        if (item->data(HeadRole).toBool())
            continue;
        QPixmap icon;
        if (n < iconFiles_.size() && !iconFiles_[n].isEmpty() && QFileInfo(IconFolder() + iconFiles_[n]).isFile())
            icon = LoadSizedIcon(IconFolder() + iconFiles_[n], l.Icon.width());
        if (icon.isNull())
            icon = noIcon;
        item->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
        ++n;
    }
}

void TFormArcadeGamesFilter::SelectionChanged()
{
    const auto selected = FiltersListView->selectedItems();
    // With nothing selected the last ChosenKey stays; done() checks the selection again before the
    // key is kept.
    if (selected.isEmpty() || selected.first()->data(HeadRole).toBool())
        return;
    ChosenKey = selected.first()->data(KeyRole).toString();
    ButtonGoToCurrentFilter->setEnabled(ChosenKey != ListFilterKey);
}

// Returns the entries in row order, more than one if the key stands in several groups.
QList<QListWidgetItem *> TFormArcadeGamesFilter::EntriesOfKey(const QString &key) const
{
    QList<QListWidgetItem *> entries;
    for (int row = 0; row < FiltersListView->count(); ++row) {
        QListWidgetItem *item = FiltersListView->item(row);
        if (!item->data(HeadRole).toBool() && item->data(KeyRole).toString() == key)
            entries << item;
    }
    return entries;
}

QList<QListWidgetItem *> TFormArcadeGamesFilter::GroupHeads() const
{
    QList<QListWidgetItem *> heads;
    for (int row = 0; row < FiltersListView->count(); ++row)
        if (FiltersListView->item(row)->data(HeadRole).toBool())
            heads << FiltersListView->item(row);
    return heads;
}

// Folds or unfolds by hiding the rows from the head to the next head, or to the end of the list
// for the last group. FoldedRole is unset at first and reads as false, so the first click folds.
void TFormArcadeGamesFilter::ToggleGroup(QListWidgetItem *head)
{
    const bool fold = !head->data(FoldedRole).toBool();
    head->setData(FoldedRole, fold);
    for (int row = FiltersListView->row(head) + 1; row < FiltersListView->count(); ++row) {
        QListWidgetItem *item = FiltersListView->item(row);
        if (item->data(HeadRole).toBool())
            break;
        item->setHidden(fold);
    }
}

// Gives the heads the full viewport width, so in the wrapping flow no tile fits beside them.
void TFormArcadeGamesFilter::FitGroupHeads()
{
    const int width = std::max(1, FiltersListView->viewport()->width());
    const int height = UltraHD4KMode ? 60 : FiltersListView->fontMetrics().height() + 12;   // the group top margin
    for (QListWidgetItem *head : GroupHeads())
        if (head->sizeHint() != QSize(width, height))
            head->setSizeHint(QSize(width, height));
}

bool TFormArcadeGamesFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (FiltersListView && watched == FiltersListView->viewport() && event->type() == QEvent::Resize)
        FitGroupHeads();
    // The event is passed on, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

// Selects the first entry of the applied key; SelectionChanged then disables the button again. An
// applied key that is not in the list changes nothing but the focus.
void TFormArcadeGamesFilter::ButtonGoToCurrentFilterClick()
{
    const auto entries = EntriesOfKey(ListFilterKey);
    if (!entries.isEmpty()) {
        FiltersListView->setCurrentItem(entries.first());
        ScrollToEntry(entries.first());
    }
    FiltersListView->setFocus();
}

void TFormArcadeGamesFilter::IconSizeClick(int size)
{
    // The same-size test counts only once the window is built, because the constructor calls this
    // with the tag already set.
    if (size < 0 || size > 3 || (Built && size == IconSizeTag))
        return;
    if (UltraHD4KMode && size > 1)
        return;   // L and S are off in the large-screen mode
    IconSizeTag = size;
    LabelIconSizeValue->setText(ArcadeFiltersIconSizeCaption(size));
    if (Built)
        ApplyIconSize();
}

// Applies the current size to icons, fonts, tiles and the window. Size 0 outside the large-screen
// mode takes over the tile width and height in use: coming from Small it keeps 184 and 516, from
// Extra Large 214 and 600.
void TFormArcadeGamesFilter::ApplyIconSize()
{
    const ArcadeFiltersSizeLayout l = ArcadeFiltersLayoutForSize(IconSizeTag, UltraHD4KMode);
    // A size without a tile width or a window height keeps the ones in use, the design's in a
    // window not yet shown.
    if (l.TileWidth > 0)
        tileWidth_ = l.TileWidth;
    if (l.WindowHeight > 0)
        windowHeight_ = l.WindowHeight;
    // Icons are loaded anew at the new width rather than scaled from the old ones.
    if (Built)
        LoadIcons();
    FiltersListView->setIconSize(l.Icon);
    QFont font = FiltersListView->font();
    font.setPointSize(l.ListFontSize);
    FiltersListView->setFont(font);
    for (int row = 0; row < FiltersListView->count(); ++row) {
        QListWidgetItem *item = FiltersListView->item(row);
        if (item->data(HeadRole).toBool()) {
            QFont head = item->font();
            head.setPointSize(l.GroupFontSize);
            head.setBold(true);
            item->setFont(head);
            continue;
        }
        QFont entry = font;
        // The new font replaces the item's own, so the bold mark of allgames has to be set again.
        entry.setBold(item->data(KeyRole).toString() == QLatin1String("allgames"));
        item->setFont(entry);
        // Only entries get the tile size here; the heads depend on the viewport width and follow
        // in FitGroupHeads.
        item->setSizeHint(QSize(tileWidth_, l.RowHeight));
    }
    // Three tiles wide, with the list's frame and scroll bar.
    const int frame = 2 * FiltersListView->frameWidth();
    const int scrollBar = FiltersListView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int margins = layout() ? layout()->contentsMargins().left() + layout()->contentsMargins().right() : 0;
    // For Large the tiles take 3 * 194 = 582 pixels. The frame, scroll bar and layout margins are
    // added because the result is the width of the whole window, not of the list.
    const int w = 3 * tileWidth_ + frame + scrollBar + 1 + margins;
    resize(std::max(w, minimumSizeHint().width()), windowHeight_);
    if (const QScreen *screen = this->screen()) {
        // Never taller or wider than the desktop.
        const QSize room = screen->availableGeometry().size();
        // Height keeps 45 pixels free: with 768 available, a window of 900 is cut to 723.
        resize(std::min(width(), room.width()), std::min(height(), room.height() - 45));
    }
    // Runs after the resize, since the heads take their width from the viewport. Later viewport
    // changes come through eventFilter.
    FitGroupHeads();
    if (!FiltersListView->selectedItems().isEmpty())
        ScrollToEntry(FiltersListView->selectedItems().first());
}

void TFormArcadeGamesFilter::ScrollToEntry(QListWidgetItem *entry)
{
    // The head of the entry's group first, so an entry of the group's first row shows under it.
    for (int row = FiltersListView->row(entry); row >= 0; --row)
        if (FiltersListView->item(row)->data(HeadRole).toBool()) {
            FiltersListView->scrollToItem(FiltersListView->item(row), QAbstractItemView::EnsureVisible);
            break;
        }
    // The entry is scrolled to last, so it ends up visible even when its group is taller than the
    // view and the head moves out again.
    FiltersListView->scrollToItem(entry, QAbstractItemView::EnsureVisible);
}

// Accept and reject both end here. ChosenKey becomes "cancel" on any result but Accepted, and also
// when Apply is pressed with no entry selected, so callers must treat that word as no choice.
void TFormArcadeGamesFilter::done(int result)
{
    const auto selected = FiltersListView->selectedItems();
    if (result != QDialog::Accepted || selected.isEmpty() || selected.first()->data(HeadRole).toBool())
        ChosenKey = QStringLiteral("cancel");
    // ChosenKey must be final before this call, which closes the window and emits the finished
    // signal.
    QDialog::done(result);
}

#include "moc_uArcadeGamesFilter.cpp"
