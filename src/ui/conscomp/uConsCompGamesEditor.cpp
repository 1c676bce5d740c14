/*
 * Shows the user's games in one sortable table and lets title, year, manufacturer and player count
 * be changed before anything is written. The constructor takes its own copy of the games, loads
 * their extra data and creates a row per game that carries the game's index in that copy. Inline
 * edits reach the copy through ItemEdited, edits of several games through the floating panel and
 * ConfirmMultiEdit; filling_ keeps the two paths from triggering each other. SelectSystem and
 * ApplyTitleFilter hide rows without removing them, so ApplyChanges still writes the complete set.
 * Closing goes through done, which refuses while an edit is open.
 */
#include "ui/conscomp/uConsCompGamesEditor.h"

#include "ui/common/uStatus.h"
#include "ui/conscomp/ConsoleToolWindows.h"
#include "ui/gameslist/ListViewHelpers.h"

#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/ShellHelpers.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "catalogue/GamesListColumns.h"
#include "conscomp/SystemSettings.h"
#include "core/Globals.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order has to match the header labels, DefaultColumnWidths and the column widths kept in the
// settings, since all of them are matched to columns by position.
enum Column { ColTitle, ColYear, ColManufacturer, ColPlayers, ColSize, ColFile, ColumnCount };
// Index of the row's game in games_, stored in column 0. Rows move when sorted, so a row number
// can't stand in for it.
constexpr int IndexRole = Qt::UserRole + 1;
// The size as a number, kept beside the displayed text so that sorting doesn't depend on how the
// size is written.
constexpr int SizeRole = Qt::UserRole + 2;
// Width in pixels of the systems panel at normal screen size; also what ResetSystemsPanelSize goes
// back to.
constexpr int SystemsPanelDefault = 392;

// A row of the games list: text columns compare as titles do (column 0 the full title, not the
// short one shown), the size column by its 64-bit value.
class GameRow : public QTreeWidgetItem {
public:
    // Passing the view to the base class appends the row to the tree at once, and the tree then
    // owns it. plainCompare is handed on to CompareTitles and comes from the DisableNaturalSorting
    // option.
    GameRow(QTreeWidget *view, const QString &fullTitle, bool plainCompare)
        : QTreeWidgetItem(view), fullTitle_(fullTitle), plainCompare_(plainCompare) {}
    // Has to follow every change of the game's title, or the row would go on sorting under its old
    // one.
    void SetFullTitle(const QString &title) { fullTitle_ = title; }
    // Called by the tree while it sorts; the column compared is the tree's current sort column,
    // not an argument. A descending sort uses the same comparison, so this must stay a strict
    // "less than".
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == ColSize)
            return data(ColSize, SizeRole).toLongLong() < other.data(ColSize, SizeRole).toLongLong();
        if (column == ColTitle) {
            // A row of another type has no full title, so its shown text takes part in the
            // comparison instead.
            const auto *row = dynamic_cast<const GameRow *>(&other);
            return CompareTitles(fullTitle_, row ? row->fullTitle_ : other.text(ColTitle), plainCompare_) < 0;
        }
        return CompareTitles(text(column), other.text(column), plainCompare_) < 0;
    }

private:
    // A copy of the title rather than an index into games_, because a row has no access to the
    // window's list.
    QString fullTitle_;
    bool plainCompare_ = false;
};

// Turns the field numbers of the popup menu and the function keys into columns: 0 title, 1 year, 2
// manufacturer, anything else players. The "all fields" value -1 would come out as players, so
// EditField deals with it before calling this.
int FieldColumn(int field)
{
    return field == 0 ? ColTitle : field == 1 ? ColYear : field == 2 ? ColManufacturer : ColPlayers;
}

// Ends the status window that the constructor opens for its loading steps. The timer is stopped
// before the window is closed, and a null FormStatus means there is nothing to close.
void CloseOwnStatus()
{
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
}

}   // namespace

// The games are taken by value and moved in, so edits stay in this window until ApplyChanges
// writes them and "Abort Changes" has nothing to undo. The order of the steps matters: widgets,
// rows, default widths, kept settings, and the signal connections after those, so that filling and
// restoring don't run the handlers.
TFormConsCompGamesEditor::TFormConsCompGamesEditor(std::vector<EditorGame> games, ExtraDataFileFor fileFor,
                                                   const GamesEditorOptions &options, QWidget *parent)
    : QDialog(parent), games_(std::move(games)), fileFor_(std::move(fileFor)), options_(options)
{
    setObjectName(QStringLiteral("FormConsCompGamesEditor"));
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Games Editor"));
    const bool large = options_.LargeScreen;
    ShowStatusWithTimer();
    SetStatusType(QStringLiteral("Custom Games Editor"));
    SetStatusMessage(QStringLiteral("Loading systems icons."));
    // Set before any child is built: the children inherit this font, and BuildToolBar reads its
    // point size for the hotkey labels.
    if (large) {
        QFont f = font();
        f.setPointSize(16);
        setFont(f);
    }

    auto *layout = new QVBoxLayout(this);
    BuildToolBar(this);
    layout->addWidget(PanelToolBarGamesEditor);

    Splitter = new QSplitter(this);
    // Dragging the splitter can't shrink a panel to nothing, so neither side can vanish from the
    // window.
    Splitter->setChildrenCollapsible(false);
    auto *left = new QWidget(Splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Systems = new QListWidget(left);
    Systems->setObjectName(QStringLiteral("Systems"));
    leftLayout->addWidget(Systems, 1);
    SystemsHideScrollBarArea = new QCheckBox(QStringLiteral("Hide Systems Scroll Bar"), left);
    SystemsHideScrollBarArea->setObjectName(QStringLiteral("SystemsHideScrollBarArea"));
    SystemsHideScrollBarArea->setToolTip(
        QStringLiteral("Allow you to use the lost empty space on the right side\nwhen scroll bar is not visible"));
    ShowBiggerGamesListFont = new QCheckBox(QStringLiteral("Show Bigger Games List Font"), left);
    ShowBiggerGamesListFont->setObjectName(QStringLiteral("ShowBiggerGamesListFont"));
    leftLayout->addWidget(SystemsHideScrollBarArea);
    leftLayout->addWidget(ShowBiggerGamesListFont);

    auto *right = new QWidget(Splitter);
    right->setObjectName(QStringLiteral("PanelGames"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    CustomGamesList = new QTreeWidget(right);
    CustomGamesList->setObjectName(QStringLiteral("CustomGamesList"));
    CustomGamesList->setRootIsDecorated(false);
    CustomGamesList->setUniformRowHeights(true);
    CustomGamesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Clicks and typing don't open an inline editor; EditField opens it, after checking the
    // selection and the multi-edit panel.
    CustomGamesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CustomGamesList->setContextMenuPolicy(Qt::CustomContextMenu);
    CustomGamesList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Year"), QStringLiteral("Manufacturer"),
                                      QStringLiteral("Players"), QStringLiteral("Game Size"), QStringLiteral("Filename")});
    // Kept as a member because Editing() asks it whether an inline editor is open. The height of
    // 40 is for the large layout; the normal one passes 0.
    delegate_ = new FixedRowDelegate(large ? 40 : 0, CustomGamesList);
    CustomGamesList->setItemDelegate(delegate_);
    CustomGamesList->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    CustomGamesList->header()->setMinimumSectionSize(10);
    CustomGamesList->header()->setSectionsClickable(true);
    CustomGamesList->header()->setSortIndicatorShown(true);
    CustomGamesList->header()->setStretchLastSection(false);
    rightLayout->addWidget(CustomGamesList, 1);
    LabelCustomGamesListTotal = new QLabel(right);
    LabelCustomGamesListTotal->setObjectName(QStringLiteral("LabelCustomGamesListTotal"));
    rightLayout->addWidget(LabelCustomGamesListTotal);
    // The panel is a child of the games panel but is not put in its layout, which is what lets it
    // float over the list and be moved.
    BuildMultiEditPanel(right);
    // Extra width goes to the games side when the window grows; the systems side keeps a stretch
    // of 0.
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);

    PopupGamesList = new QMenu(this);
    PopupGamesList->setObjectName(QStringLiteral("PopupGamesList"));
    // Each entry pairs a caption with the field number EditField expects; -1 stands for all
    // fields.
    const std::pair<const char *, int> edits[] = {{"Edit Title", 0}, {"Edit Year", 1}, {"Edit Manufacturer", 2},
                                                  {"Edit Number of Players", 3}, {"Edit All", -1}};
    for (const auto &edit : edits) {
        QAction *action = PopupGamesList->addAction(QString::fromLatin1(edit.first));
        const int field = edit.second;
        // The menu can still be opened during an edit, so the check stops a second edit from
        // starting over the first. The field number is captured by value because the lambda
        // outlives the loop.
        connect(action, &QAction::triggered, this, [this, field] {
            if (!Editing())
                EditField(field);
        });
    }
    PopupGamesList->addSeparator();
    connect(PopupGamesList->addAction(QStringLiteral("Reset Columns Width")), &QAction::triggered, this,
            &TFormConsCompGamesEditor::ResetColumnsWidth);
    connect(PopupGamesList->addAction(QStringLiteral("Reset Systems Panel Size")), &QAction::triggered, this,
            &TFormConsCompGamesEditor::ResetSystemsPanelSize);

    // The games.
    SetStatusMessage(QStringLiteral("Loading console/computer games."));
    // Has to run before the rows are made, since they copy the year, manufacturer and players
    // texts from games_.
    LoadEditorExtraData(games_, fileFor_);
    // The systems that own at least one game, gathered while the rows are filled and used below to
    // decide which systems are listed.
    QSet<int> present;
    filling_ = true;
    for (size_t i = 0; i < games_.size(); ++i) {
        const EditorGame &g = games_[i];
        present.insert(g.System);
        auto *item = new GameRow(CustomGamesList, g.Title, options_.DisableNaturalSorting);
        // From here on games_ must not be reordered or resized: this index is the sole link
        // between a row and its game. With three games the rows carry 0, 1 and 2 and keep them
        // however the list is sorted.
        item->setData(0, IndexRole, int(i));
        // The short title is what the user sees, while the row was given the full one for sorting.
        item->setText(ColTitle, g.ShortTitle.isEmpty() ? g.Title : g.ShortTitle);
        item->setIcon(ColTitle, QIcon(ConsoleSystemIcon(g.System, large ? 32 : 16)));
        item->setText(ColYear, g.Year);
        item->setText(ColManufacturer, g.Manufacturer);
        item->setText(ColPlayers, g.Players);
        item->setText(ColSize, g.SizeText);
        item->setData(ColSize, SizeRole, g.Size);
        item->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColFile, g.FileName);
        if (g.Favorite)
            item->setIcon(ColFile, QIcon(InterfaceIcon(QStringLiteral("favorite_game.ico"), 16)));
        // editItem does nothing on an item without this flag. It applies to the whole row, so
        // FieldColumn is what keeps EditField away from the size and filename columns.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    filling_ = false;
    CustomGamesList->sortItems(ColTitle, Qt::AscendingOrder);
    CustomGamesList->header()->setSortIndicator(ColTitle, Qt::AscendingOrder);

    // The systems whose games list exists, "All Systems" first.
    const auto hasList = options_.SystemHasGamesList;
    // A system is listed if it has games here or if the option callback reports a games list, so
    // one with an empty list can still appear and show "0 games". The callback may be unset and is
    // tested before the call.
    FillConsoleToolSystemsList(Systems, 0, large, [&present, &hasList](int system) {
        return system == 0 || present.contains(system) || (hasList && hasList(system));
    });

    // Must come before LoadSettings, which reads the current widths back as its defaults.
    const std::vector<int> widths = DefaultColumnWidths();
    for (int c = 0; c < ColumnCount; ++c)
        CustomGamesList->setColumnWidth(c, widths[size_t(c)]);
    LoadSettings();
    if (NightModeEnabled)
        ApplyNightModeToForm(this);
    // The checkboxes start unticked and so send no toggled signal; these calls give the fields the
    // matching disabled state and colour.
    ColourMultiEdit(EditSelected_Manufacturer, false);
    ColourMultiEdit(EditSelected_Year, false);
    ColourMultiEdit(EditSelected_NumberPlayers, false);

    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    connect(ButtonFilterTitleApply, &QPushButton::clicked, this, &TFormConsCompGamesEditor::ApplyTitleFilter);
    connect(FilterGameTitle, &QLineEdit::returnPressed, this, &TFormConsCompGamesEditor::ApplyTitleFilter);
    // A search hides rows regardless of the system, so selecting the current system again is
    // enough to bring its full list back.
    connect(ButtonFilterTitleReset, &QPushButton::clicked, this, [this] {
        FilterGameTitle->clear();
        SelectSystem(system_);
    });
    connect(CustomGamesList, &QTreeWidget::itemChanged, this, &TFormConsCompGamesEditor::ItemEdited);
    connect(CustomGamesList->header(), &QHeaderView::sectionClicked, this, &TFormConsCompGamesEditor::SortByColumn);
    connect(CustomGamesList, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupGamesList->popup(CustomGamesList->viewport()->mapToGlobal(pos)); });
    // ApplyChanges stands first in the condition so that the files are written even when the panel
    // is open. If a write fails the window stays, with the files named in FailedFiles.
    connect(ButtonApplyChanges, &QPushButton::clicked, this, [this] {
        // With the multi-edit panel open the changes are written but the window stays.
        if (ApplyChanges() && PanelEditSelected->isHidden())
            accept();
    });
    connect(ButtonAbortChanges, &QPushButton::clicked, this, &QDialog::reject);
    connect(ShowBiggerGamesListFont, &QCheckBox::toggled, this, [this] { ApplyFont(); });
    connect(SystemsHideScrollBarArea, &QCheckBox::toggled, this, [this] { ApplyHideScrollBar(); });
    // The filter supplies the function keys on the list and the Escape handling of the search
    // field.
    CustomGamesList->installEventFilter(this);
    FilterGameTitle->installEventFilter(this);
    // LoadSettings ticked the checkboxes before their signals were connected, so their effects are
    // applied by hand once.
    ApplyFont();
    ApplyHideScrollBar();

    Systems->setCurrentRow(0);
    // The row change reports a system only if the current row really changes. The direct call
    // makes sure the rows and the total are set up even when row 0 was already current.
    SelectSystem(0);
    if (!options_.SelectTitle.isEmpty())
        FindListItemByCaption(CustomGamesList, 0, ColTitle, options_.SelectTitle);
    CloseOwnStatus();
}

void TFormConsCompGamesEditor::BuildToolBar(QWidget *parent)
{
    PanelToolBarGamesEditor = new QFrame(parent);
    PanelToolBarGamesEditor->setObjectName(QStringLiteral("PanelToolBarGamesEditor"));
    // Both the fixed height and the label font below depend on LargeScreen, as the hotkey texts
    // take the dialog's larger font there.
    if (options_.LargeScreen)
        PanelToolBarGamesEditor->setFixedHeight(75);
    auto *bar = new QHBoxLayout(PanelToolBarGamesEditor);
    bar->setContentsMargins(4, 2, 4, 2);
    auto *keys = new QVBoxLayout;
    keys->setSpacing(0);
    LabelHotkeyKeys = new QLabel(QStringLiteral("F2        F3       F4               F5                    F6"), PanelToolBarGamesEditor);
    LabelHotkeyText = new QLabel(QStringLiteral("  :title    :year    :manufacturer    :number of players    :all"), PanelToolBarGamesEditor);
    LabelHotkeyKeys->setObjectName(QStringLiteral("LabelHotkeyKeys"));
    LabelHotkeyText->setObjectName(QStringLiteral("LabelHotkeyText"));
    // A fixed-width face keeps the keys over their captions.
    for (QLabel *label : {LabelHotkeyKeys, LabelHotkeyText}) {
        QFont f(QStringLiteral("Lucida Console"));
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        f.setPointSize(options_.LargeScreen ? font().pointSize() : 7);
        label->setFont(f);
        keys->addWidget(label);
    }
    bar->addLayout(keys);
    bar->addStretch();
    FilterGameTitle = new QLineEdit(PanelToolBarGamesEditor);
    FilterGameTitle->setObjectName(QStringLiteral("FilterGameTitle"));
    FilterGameTitle->setToolTip(QStringLiteral("Search games by title"));
    FilterGameTitle->setPlaceholderText(QStringLiteral("Search games by title"));
    FilterGameTitle->setMinimumWidth(options_.LargeScreen ? 400 : 220);
    bar->addWidget(FilterGameTitle);
    ButtonFilterTitleApply = new QPushButton(QIcon(InterfaceIcon(QStringLiteral("search.ico"), 16)), QString(), PanelToolBarGamesEditor);
    ButtonFilterTitleApply->setObjectName(QStringLiteral("ButtonFilterTitleApply"));
    ButtonFilterTitleApply->setToolTip(QStringLiteral("Search games by title"));
    ButtonFilterTitleReset = new QPushButton(QIcon(InterfaceIcon(QStringLiteral("refresh.ico"), 16)), QString(), PanelToolBarGamesEditor);
    ButtonFilterTitleReset->setObjectName(QStringLiteral("ButtonFilterTitleReset"));
    bar->addWidget(ButtonFilterTitleApply);
    bar->addWidget(ButtonFilterTitleReset);
    bar->addSpacing(20);
    ButtonApplyChanges = new QPushButton(QStringLiteral("Apply Changes"), PanelToolBarGamesEditor);
    ButtonApplyChanges->setObjectName(QStringLiteral("ButtonApplyChanges"));
    ButtonApplyChanges->setToolTip(QStringLiteral("Close and update main games list with current changes"));
    ButtonAbortChanges = new QPushButton(QStringLiteral("Abort Changes"), PanelToolBarGamesEditor);
    ButtonAbortChanges->setObjectName(QStringLiteral("ButtonAbortChanges"));
    ButtonAbortChanges->setToolTip(QStringLiteral("Close and ignore any changes made to the games data"));
    // Inside a dialog, push buttons are auto-default and Enter in a line edit would press one of
    // them. Without this, Enter in the search field could do more than search.
    for (QPushButton *b : {ButtonFilterTitleApply, ButtonFilterTitleReset, ButtonApplyChanges, ButtonAbortChanges})
        b->setAutoDefault(false);
    bar->addWidget(ButtonApplyChanges);
    bar->addWidget(ButtonAbortChanges);
}

void TFormConsCompGamesEditor::BuildMultiEditPanel(QWidget *parent)
{
    // Floats over the games panel; the user drags it out of the way by its texts or its frame.
    PanelEditSelected = new QFrame(parent);
    PanelEditSelected->setObjectName(QStringLiteral("PanelEditSelected"));
    PanelEditSelected->setFrameShape(QFrame::Box);
    PanelEditSelected->setAutoFillBackground(true);
    PanelEditSelected->setCursor(Qt::SizeAllCursor);
    auto *grid = new QGridLayout(PanelEditSelected);
    LabelEditSelected = new QLabel(QStringLiteral("Edit info of multiple selected games at once, even if they are not from the same system.\r\n"
                                                  "Make sure to tick checkboxes of all fields you want to change."),
                                   PanelEditSelected);
    LabelEditSelected->setObjectName(QStringLiteral("LabelEditSelected"));
    grid->addWidget(LabelEditSelected, 0, 0, 1, 3);
    LabelEditSelected_Total = new QLabel(PanelEditSelected);
    LabelEditSelected_Total->setObjectName(QStringLiteral("LabelEditSelected_Total"));
    grid->addWidget(LabelEditSelected_Total, 1, 0, 1, 2);
    LabelEditSelectedDrag = new QLabel(QStringLiteral("drag this panel around to get it out of of way!"), PanelEditSelected);
    LabelEditSelectedDrag->setObjectName(QStringLiteral("LabelEditSelectedDrag"));
    LabelEditSelectedDrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(LabelEditSelectedDrag, 1, 2);
    // Builds one line of the panel: a checkbox that says whether the field is to be changed, and
    // its text. The two reference parameters hand the new widgets back to the class members.
    const auto field = [&](int row, const QString &text, QCheckBox *&box, QLineEdit *&edit) {
        box = new QCheckBox(text, PanelEditSelected);
        box->setCursor(Qt::ArrowCursor);
        edit = new QLineEdit(PanelEditSelected);
        edit->setCursor(Qt::IBeamCursor);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        // The lambda needs its own copy of the pointer, because edit is a reference parameter of
        // this helper and the signal comes long after it has returned.
        QLineEdit *e = edit;
        connect(box, &QCheckBox::toggled, this, [this, e](bool on) { ColourMultiEdit(e, on); });
        connect(edit, &QLineEdit::returnPressed, this, &TFormConsCompGamesEditor::ConfirmMultiEdit);
        edit->installEventFilter(this);
    };
    field(2, QStringLiteral("Manufacturer"), LabelEditSelected_Manufacturer, EditSelected_Manufacturer);
    field(3, QStringLiteral("Year"), LabelEditSelected_Year, EditSelected_Year);
    field(4, QStringLiteral("# of Players"), LabelEditSelected_NumberPlayers, EditSelected_NumberPlayers);
    LabelEditSelected_Manufacturer->setObjectName(QStringLiteral("LabelEditSelected_Manufacturer"));
    LabelEditSelected_Year->setObjectName(QStringLiteral("LabelEditSelected_Year"));
    LabelEditSelected_NumberPlayers->setObjectName(QStringLiteral("LabelEditSelected_NumberPlayers"));
    auto *confirm = new QPushButton(QStringLiteral("Confirm"), PanelEditSelected);
    confirm->setObjectName(QStringLiteral("ButtonMultiSelectedInfo_Confirm"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), PanelEditSelected);
    cancel->setObjectName(QStringLiteral("MultiSelectedInfo_Cancel"));
    // As in the tool bar, Enter must not press a button by itself: the fields already confirm
    // through returnPressed, and a second route would act twice.
    for (QPushButton *b : {confirm, cancel}) {
        b->setAutoDefault(false);
        b->setCursor(Qt::ArrowCursor);
    }
    grid->addWidget(confirm, 5, 1);
    grid->addWidget(cancel, 5, 2);
    connect(confirm, &QPushButton::clicked, this, &TFormConsCompGamesEditor::ConfirmMultiEdit);
    connect(cancel, &QPushButton::clicked, this, &TFormConsCompGamesEditor::CancelMultiEdit);
    // The two labels cover much of the frame and receive the mouse themselves, so they are watched
    // along with it to make them usable as drag handles.
    for (QWidget *w : {static_cast<QWidget *>(PanelEditSelected), static_cast<QWidget *>(LabelEditSelected),
                       static_cast<QWidget *>(LabelEditSelectedDrag)})
        w->installEventFilter(this);
    if (options_.LargeScreen)
        PanelEditSelected->setFixedWidth(927);
    PanelEditSelected->hide();
}

// Widths in the order of the Column enum. In the large layout the title gives up the width of a
// scroll bar: with one of 20 pixels it gets 760 instead of 780.
std::vector<int> TFormConsCompGamesEditor::DefaultColumnWidths() const
{
    if (options_.LargeScreen)
        return {780 - style()->pixelMetric(QStyle::PM_ScrollBarExtent), 90, 450, 120, 150, 432};
    return {420, 50, 220, 60, 90, 300};
}

// Shows the games of one system, or all of them for 0. An open multi-edit panel is cancelled
// first, which drops what was typed in it. Since the hidden state of every row is set anew, this
// also ends a title search.
void TFormConsCompGamesEditor::SelectSystem(int system)
{
    if (!PanelEditSelected->isHidden())
        CancelMultiEdit();
    system_ = system;
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = CustomGamesList->topLevelItem(i);
        const EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
        item->setHidden(system != 0 && g.System != system);
    }
    UpdateTotal(false);
}

// Matches the text anywhere in the full title, ignoring case, even where the row shows a short
// title. The search spans all systems whichever one is selected, and system_ is left alone so that
// the reset button can return to it.
void TFormConsCompGamesEditor::ApplyTitleFilter()
{
    const QString text = FilterGameTitle->text().toLower();
    // An empty text would match every title, so the field blinks as a hint and the list stays as
    // it is.
    if (text.isEmpty()) {
        BlinkControl(FilterGameTitle, NightModeEnabled != 0);
        return;
    }
    ShowBusyBox(QStringLiteral("Search Bar"), QStringLiteral("Applying filters, please wait..."), true);
    const int scroll = CustomGamesList->horizontalScrollBar()->value();
    // Rows that are about to be hidden should not stay selected, where an edit of the selection
    // could still reach them.
    CustomGamesList->clearSelection();
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = CustomGamesList->topLevelItem(i);
        const EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
        item->setHidden(!g.Title.toLower().contains(text));
    }
    CloseBusyBox();
    UpdateTotal(true);
    CustomGamesList->horizontalScrollBar()->setValue(scroll);
    CustomGamesList->setFocus();
}

// Counts the rows not hidden, so it has to be called after the hiding is done. The flag changes
// the caption alone: one hit of a search reads "1 game - Search bar results", and the same row
// under system 0 "1 game - All Systems".
void TFormConsCompGamesEditor::UpdateTotal(bool search)
{
    int visible = 0;
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i)
        visible += CustomGamesList->topLevelItem(i)->isHidden() ? 0 : 1;
    LabelCustomGamesListTotal->setText(QStringLiteral("  ") + QString::number(visible) + (visible == 1 ? QStringLiteral(" game") : QStringLiteral(" games"))
                                       + QStringLiteral(" - ")
                                       + (search ? QStringLiteral("Search bar results") : system_ == 0 ? QStringLiteral("All Systems")
                                                                                                       : SystemDisplayName(system_)));
}

// True for either kind of edit, the inline editor or the multi-edit panel. The menu, the list's
// keys and done all rely on it to keep a second edit or a close from cutting in.
bool TFormConsCompGamesEditor::Editing() const
{
    return delegate_->Editing() || !PanelEditSelected->isHidden();
}

// Chooses between the two ways of editing. Field -1 opens the panel even for a single game; fields
// 1 to 3 open it when several games are selected. The title, field 0, is edited inline for one row
// even then, because the panel has no title field.
void TFormConsCompGamesEditor::EditField(int field)
{
    if (!PanelEditSelected->isHidden())
        return;
    const QList<QTreeWidgetItem *> selected = CustomGamesList->selectedItems();
    if (selected.isEmpty())
        return;
    if (field == -1 || (selected.size() > 1 && field >= 1)) {
        LabelEditSelected_Total->setText(selected.size() == 1 ? QStringLiteral("1 game selected")
                                                              : QString::number(selected.size()) + QStringLiteral(" games selected"));
        const EditorGame &first = games_[size_t(selected.first()->data(0, IndexRole).toInt())];
        // All three boxes are set on each opening, as closing the panel leaves them as they were.
        // With F3 on four selected games, field is 1 and just Year is ticked; with F6 all three
        // are.
        LabelEditSelected_Manufacturer->setChecked(field == -1 || field == 2);
        LabelEditSelected_Year->setChecked(field == -1 || field == 1);
        LabelEditSelected_NumberPlayers->setChecked(field == -1 || field == 3);
        // The first selected game supplies the starting texts, also for the fields whose box is
        // not ticked, so ticking one later offers a value.
        EditSelected_Manufacturer->setText(first.Manufacturer);
        EditSelected_Year->setText(first.Year);
        EditSelected_NumberPlayers->setText(first.Players);
        // Confirm edits the games selected now, whatever the list's selection becomes meanwhile.
        multiEditGames_.clear();
        for (const QTreeWidgetItem *item : selected)
            multiEditGames_.insert(item->data(0, IndexRole).toInt());
        // Centred over the games panel.
        QWidget *games = PanelEditSelected->parentWidget();
        // The size has to be settled first, since the position is worked out from it. A panel 500
        // wide in a 900 wide area lands at x = 200; one wider than the area is held at 0 rather
        // than a negative position.
        PanelEditSelected->adjustSize();
        PanelEditSelected->move(std::max(0, (games->width() - PanelEditSelected->width()) / 2),
                                std::max(0, (games->height() - PanelEditSelected->height()) / 2));
        PanelEditSelected->show();
        PanelEditSelected->raise();
        // Puts the cursor in the first field that can be typed in, which the setChecked calls
        // above have already enabled through ColourMultiEdit.
        for (QLineEdit *e : {EditSelected_Manufacturer, EditSelected_Year, EditSelected_NumberPlayers})
            if (e->isEnabled()) {
                e->setFocus();
                break;
            }
        return;
    }
    // The current row can lie outside the selection, for instance after Ctrl+click has deselected
    // it, so the first selected row is used in that case.
    QTreeWidgetItem *item = CustomGamesList->currentItem();
    if (!item || !item->isSelected())
        item = selected.first();
    // NoUpdate makes the cell current without touching the selection, so a group of selected games
    // stays selected while one title is edited.
    CustomGamesList->setCurrentItem(item, FieldColumn(field), QItemSelectionModel::NoUpdate);
    CustomGamesList->editItem(item, FieldColumn(field));
}

// Keeps the enabled state and the background in step, so a field whose box is not ticked looks
// inactive. By day that is white against light grey; in night mode an enabled field gets a dark
// grey.
void TFormConsCompGamesEditor::ColourMultiEdit(QLineEdit *edit, bool enabled)
{
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    if (NightModeEnabled) {
        if (enabled)
            palette.setColor(QPalette::Base, QColor(0x32, 0x32, 0x32));
        else
            palette.setColor(QPalette::Base, palette.color(QPalette::Disabled, QPalette::Base));
    } else {
        palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : QColor(0xF1, 0xF1, 0xF1));
    }
    edit->setPalette(palette);
}

// Runs on each itemChanged signal and copies the new cell text into games_; no file is written
// here. Changes made by the code itself are kept out by filling_.
void TFormConsCompGamesEditor::ItemEdited(QTreeWidgetItem *item, int column)
{
    if (filling_)
        return;
    EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
    const QString text = item->text(column);
    // Restoring a refused title below calls setText, which sends itemChanged again; the flag stops
    // that from re-entering.
    filling_ = true;
    switch (column) {
    case ColTitle:
        if (text.isEmpty()) {
            item->setText(ColTitle, g.ShortTitle.isEmpty() ? g.Title : g.ShortTitle);   // an empty title is refused
        } else {
            // The new text becomes the full title and the short one is dropped, since the row
            // would otherwise be described by both. With title "Game (Europe)" and short title
            // "Game", typing "Game 2" leaves "Game 2" and an empty short title.
            g.Title = text;
            g.ShortTitle.clear();
            // The cast relies on the constructor adding nothing but GameRow items to this list.
            static_cast<GameRow *>(item)->SetFullTitle(text);
        }
        break;
    case ColYear: g.Year = text; break;
    case ColManufacturer: g.Manufacturer = text; break;
    case ColPlayers: g.Players = text; break;
    default: break;
    }
    filling_ = false;
}

// Writes the ticked fields to each game noted when the panel opened. A ticked field with empty
// text clears that value in all of them. With no box ticked nothing happens and the panel stays
// open.
void TFormConsCompGamesEditor::ConfirmMultiEdit()
{
    if (PanelEditSelected->isHidden())
        return;
    const bool maker = LabelEditSelected_Manufacturer->isChecked();
    const bool year = LabelEditSelected_Year->isChecked();
    const bool players = LabelEditSelected_NumberPlayers->isChecked();
    if (!maker && !year && !players)
        return;
    // The loop updates games_ and the cells together, so ItemEdited has nothing left to do for
    // these changes.
    filling_ = true;
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = CustomGamesList->topLevelItem(i);
        const int index = item->data(0, IndexRole).toInt();
        if (!multiEditGames_.contains(index))
            continue;
        EditorGame &g = games_[size_t(index)];
        // The assignment stores the text in the game, and its result is what the cell is given, so
        // the two can't differ.
        if (maker)
            item->setText(ColManufacturer, g.Manufacturer = EditSelected_Manufacturer->text());
        if (year)
            item->setText(ColYear, g.Year = EditSelected_Year->text());
        if (players)
            item->setText(ColPlayers, g.Players = EditSelected_NumberPlayers->text());
    }
    filling_ = false;
    CancelMultiEdit();
}

// Also the last step of a successful confirm, as it does no more than empty and hide the panel.
// Clearing the set leaves no old indexes behind for the next opening.
void TFormConsCompGamesEditor::CancelMultiEdit()
{
    for (QLineEdit *e : {EditSelected_Manufacturer, EditSelected_Year, EditSelected_NumberPlayers})
        e->clear();
    PanelEditSelected->hide();
    multiEditGames_.clear();
    CustomGamesList->setFocus();
}

// Returns whether the save succeeded, with the failures in FailedFiles, which is emptied first so
// that a second attempt doesn't report old ones. It can run several times in one session, because
// the window may stay open afterwards.
bool TFormConsCompGamesEditor::ApplyChanges()
{
    FailedFiles.clear();
    // Lines are written in the order the list shows.
    std::vector<EditorGame> ordered;
    ordered.reserve(games_.size());
    // Goes through every row, hidden ones included, so a system filter or a search doesn't leave
    // games out of the files.
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i)
        ordered.push_back(games_[size_t(CustomGamesList->topLevelItem(i)->data(0, IndexRole).toInt())]);
    const bool ok = SaveEditorExtraData(ordered, fileFor_, &FailedFiles);
    applied_ = true;   // whatever closes the window now, the games list is reloaded
    return ok;
}

// A click on the column already sorted ascending turns it to descending; any other click sorts
// ascending. Year clicked three times after another column gives ascending, descending, ascending.
void TFormConsCompGamesEditor::SortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    CustomGamesList->sortItems(column, sortOrder_);
    CustomGamesList->header()->setSortIndicator(column, sortOrder_);
    // Sorting can carry the current row far from view, so the list follows it.
    if (QTreeWidgetItem *item = CustomGamesList->currentItem())
        CustomGamesList->scrollToItem(item);
}

void TFormConsCompGamesEditor::ResetColumnsWidth()
{
    const std::vector<int> widths = DefaultColumnWidths();
    for (int c = 0; c < ColumnCount; ++c)
        CustomGamesList->setColumnWidth(c, widths[size_t(c)]);
}

// The games side gets what remains after the panel and the handle, but no less than 100. A
// splitter 1200 wide with a handle of 5 gives 392 and 803.
void TFormConsCompGamesEditor::ResetSystemsPanelSize()
{
    const int total = Splitter->width();
    Splitter->setSizes({SystemsPanelDefault, std::max(100, total - SystemsPanelDefault - Splitter->handleWidth())});
}

// Starts from the dialog's font each time, so clearing the checkbox brings back the normal size
// without having to remember it.
void TFormConsCompGamesEditor::ApplyFont()
{
    QFont f = font();
    if (ShowBiggerGamesListFont->isChecked())
        f.setPointSize(options_.LargeScreen ? 20 : 12);
    CustomGamesList->setFont(f);
}

void TFormConsCompGamesEditor::ApplyHideScrollBar()
{
    Systems->setVerticalScrollBarPolicy(SystemsHideScrollBarArea->isChecked() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// The two layouts use separate sections, so sizes set on a large screen don't carry over to the
// normal window.
QString TFormConsCompGamesEditor::SettingsSection() const
{
    return options_.LargeScreen ? QStringLiteral("Games Editor 4K") : QStringLiteral("Games Editor");
}

// Sets the defaults first, then reads the kept values over them and applies the result within
// lower limits. It needs the splitter, the checkboxes and the default column widths to be in
// place.
void TFormConsCompGamesEditor::LoadSettings()
{
    if (options_.LargeScreen)
        resize(4 * 156 + 20 + 1990, 1400);
    else
        resize(1200, 720);
    ConsoleToolWindowSettings s;
    s.Size = size();
    // For the large layout this comes to 644, the same sum that is part of the window width of
    // 2634 above.
    s.SystemsPanelWidth = options_.LargeScreen ? 4 * 156 + 20 : SystemsPanelDefault;
    for (int c = 0; c < ColumnCount; ++c)
        s.ColumnWidths.push_back(CustomGamesList->columnWidth(c));
    ReadConsoleToolWindowSettings(GetMiscSettingsIniName(), SettingsSection(), QStringLiteral("GamesListColumnWidth"), s);
    // A kept size of 350 by 900 opens as 400 by 900, so a very small value can't produce an
    // unusable window.
    resize(std::max(400, s.Size.width()), std::max(300, s.Size.height()));
    KeepWindowOnScreen(this);   // a size kept on a larger screen comes back whole
    const int panel = std::max(80, s.SystemsPanelWidth);
    // Uses width() as it stands after the window was fitted to the screen. At 1200 wide with a
    // panel of 392 the games side gets 808.
    Splitter->setSizes({panel, std::max(200, width() - panel)});
    // Widths under 10, the header's minimum section size, are passed over and the default stays.
    // The loop needs ColumnWidths to hold an entry for each column still.
    for (int c = 0; c < ColumnCount; ++c)
        if (s.ColumnWidths[size_t(c)] >= 10)
            CustomGamesList->setColumnWidth(c, s.ColumnWidths[size_t(c)]);
    SystemsHideScrollBarArea->setChecked(s.HideSystemsScrollBar);
    ShowBiggerGamesListFont->setChecked(s.BiggerFont);
    // Done last, after the normal size has been set, and added to the window state so that other
    // state flags survive.
    if (s.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Collects the same values LoadSettings applies and returns what the write reports; done passes
// that on in SettingsError.
QString TFormConsCompGamesEditor::SaveSettings()
{
    ConsoleToolWindowSettings s;
    s.Maximized = isMaximized();
    s.Size = size();
    s.SystemsPanelWidth = Splitter->sizes().value(0);
    s.HideSystemsScrollBar = SystemsHideScrollBarArea->isChecked();
    for (int c = 0; c < ColumnCount; ++c)
        s.ColumnWidths.push_back(CustomGamesList->columnWidth(c));
    s.BiggerFont = ShowBiggerGamesListFont->isChecked();
    return WriteConsoleToolWindowSettings(GetMiscSettingsIniName(), SettingsSection(), QStringLiteral("GamesListColumnWidth"), s, true);
}

// Accepting and rejecting both end here, so the window's layout is saved even when the changes to
// the games are abandoned.
void TFormConsCompGamesEditor::done(int result)
{
    // Not while an edit is open: the user finishes or cancels it first.
    if (Editing())
        return;
    SettingsError = SaveSettings();
    QDialog::done(result);
}

bool TFormConsCompGamesEditor::eventFilter(QObject *watched, QEvent *event)
{
    // During an edit the list swallows its key presses, Escape included, so a key can't move the
    // current row or close the window under the open edit.
    if (watched == CustomGamesList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (Editing())
            return true;
        // -2 means "not one of our keys", because -1 is already taken by "all fields". F4 gives 2,
        // the manufacturer; an arrow key gives -2 and goes on to the list.
        const int field = key == Qt::Key_F2 ? 0 : key == Qt::Key_F3 ? 1 : key == Qt::Key_F4 ? 2 : key == Qt::Key_F5 ? 3 : key == Qt::Key_F6 ? -1 : -2;
        if (field != -2) {
            EditField(field);
            return true;
        }
    }
    // The dialog would take Escape as a reject. Consuming it here makes it act on the field alone.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (watched == FilterGameTitle) {
            // Empties the text without showing the hidden rows again; that is left to the reset
            // button or the choice of a system.
            FilterGameTitle->clear();
            return true;
        }
        if (watched == EditSelected_Manufacturer || watched == EditSelected_Year || watched == EditSelected_NumberPlayers) {
            CancelMultiEdit();
            return true;
        }
    }
    // Dragging the multi-edit panel by its frame or its two texts.
    if (watched == PanelEditSelected || watched == LabelEditSelected || watched == LabelEditSelectedDrag) {
        auto *mouse = dynamic_cast<QMouseEvent *>(event);   // null for the other events, which need none
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                dragging_ = PanelEditSelected;
                // The distance from the panel's corner to the cursor, kept for the whole drag.
                // Global positions are used because the press may land on the frame or on either
                // label, whose local coordinates differ and move with the panel.
                dragOffset_ = mouse->globalPosition().toPoint() - PanelEditSelected->pos();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (dragging_ && (mouse->buttons() & Qt::LeftButton)) {
                const QWidget *games = PanelEditSelected->parentWidget();
                // With the panel at (200, 100) and a press at (500, 300) the offset is (300, 200);
                // moving the cursor to (520, 310) then puts the panel at (220, 110).
                const QPoint to = mouse->globalPosition().toPoint() - dragOffset_;
                // Keeps the panel wholly inside the games area. The inner maximum makes the upper
                // limit 0 when the panel is larger than the area, as clamp needs a limit that is
                // not below 0.
                PanelEditSelected->move(std::clamp(to.x(), 0, std::max(0, games->width() - PanelEditSelected->width())),
                                        std::clamp(to.y(), 0, std::max(0, games->height() - PanelEditSelected->height())));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Only a release that ends a drag is consumed; others go on to the normal handling.
            if (dragging_) {
                dragging_ = nullptr;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_uConsCompGamesEditor.cpp"
