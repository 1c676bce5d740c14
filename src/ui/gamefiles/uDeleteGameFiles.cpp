/*
 * Shows the files of one game in a tick list and deletes, copies or moves the ticked ones. The
 * constructor builds the window for the operation and the kind of game, sets the starting ticks
 * from the options and wires the controls, while the list's delegate calls back into the form to
 * paint its rows. The action button leads through validation, a confirmation and a separate
 * question for files other games need, then hands a job list to the modal progress window. List
 * items carry an index into the form's row vector, so that vector must keep its order while the
 * list exists.
 */
#include "ui/gamefiles/GameFileToolParts.h"
#include "ui/gamefiles/uDeleteGameFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"

#include "appearance/ControlTheme.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeState.h"
#include "arcade/ArcadeLauncher.h"
#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "core/uCommonCustom.h"
#include "gamefiles/SeveralGamesFiles.h"
#include "media/icons/ProgramIcons.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data role for the row's index in rows_. The delegate and the form find the file through it
// and not through the item's place in the list.
constexpr int RowIndexRole = Qt::UserRole + 1;

// A row as three lines: the file type in the list's info font (red), then the tagged path and
// the size and date in a fixed-width font; unchecked rows are ghosted.
class GameFileRowDelegate : public QStyledItemDelegate {
public:
    // The form is both the QObject parent, which deletes the delegate with it, and the source of
    // the rows, the game and the path width.
    explicit GameFileRowDelegate(TFormDeleteGameFiles *form) : QStyledItemDelegate(form), form_(form) {}

    // Paints in two passes: the style draws the item without its text, then the three lines are
    // drawn by hand, each with its own font and colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // With the text emptied the style still draws the background, check box and icon. Leaving
        // it in would put the item's own text under the three lines drawn below.
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(4, 2, -2, -2);
        const QStringList lines = Lines(index);
        // The check state alone decides the ghosting, so a change of a tick needs a repaint of the
        // row; UpdateCheckedCount asks for one.
        const bool ghosted = index.data(Qt::CheckStateRole).toInt() != Qt::Checked;
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor grey(NightModeEnabled ? 0x80 : 0x90, NightModeEnabled ? 0x80 : 0x90, NightModeEnabled ? 0x80 : 0x90);
        const QColor captionColour = ghosted ? grey : NightModeEnabled ? QColor(0xFF, 0x6E, 0x6E) : QColor(0x80, 0, 0);
        // The highlighted text colour is used for checked rows that are selected. An unchecked row
        // stays grey even when selected, and the caption keeps its own colour either way.
        const QColor textColour = ghosted ? grey
                                          : opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // The painter is shared with the other rows, so the font and pen set below must not leak
        // out of this one.
        painter->save();
        int y = text.top();
        for (int i = 0; i < lines.size(); ++i) {
            const QFont font = i == 0 ? CaptionFont(opt.font) : FixedFont(opt.font);
            const QFontMetrics metrics(font);
            painter->setFont(font);
            painter->setPen(i == 0 ? captionColour : textColour);
            // Text too wide for the row is cut with an ellipsis on the right, which keeps each
            // entry on one line and the height equal to what sizeHint allowed for.
            painter->drawText(QRect(text.left(), y, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(lines[i], Qt::ElideRight, text.width()));
            y += metrics.height();
        }
        painter->restore();
    }

    // The height has to match the fonts paint uses: one caption line, two fixed-width lines and 8
    // pixels of margin.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        const int height = QFontMetrics(CaptionFont(option.font)).height() + 2 * QFontMetrics(FixedFont(option.font)).height() + 8;
        // The icon sets the lower limit: 32 pixel icons give at least 40 pixels of height, 68
        // pixel icons at least 76. The width is left to the base class.
        return {base.width(), std::max(height, form_->ListFiles->iconSize().height() + 8)};
    }

private:
    // Builds the texts anew at each paint, because PathWidth changes with the screen and the
    // scroll bar. Their order matters: paint gives the first line the caption font and colour.
    QStringList Lines(const QModelIndex &index) const
    {
        const GameFileRow &row = form_->Row(index.data(RowIndexRole).toInt());
        const TEasyGameInfo &game = form_->Game();
        return {GameFileRowCaption(game.ArcadeSystem, row),
                GameFileRowPathText(row, GameFileRowTag(row, game.IconType), form_->PathWidth()),
                GameFileRowDetailText(row)};
    }

    static QFont CaptionFont(const QFont &base)
    {
        QFont f = base;
        f.setFamily(ResolveFontFamily(GetListFontName()));
        // pointSizeF is -1 for a font sized in pixels; 9 points then stand in, so the caption
        // comes out at 11 points.
        f.setPointSizeF((base.pointSizeF() > 0 ? base.pointSizeF() : 9) + 2);
        f.setBold(true);
        return f;
    }

    static QFont FixedFont(const QFont &base)
    {
        QFont f = base;
        f.setFamily(ResolveFontFamily(QStringLiteral("Consolas")));
        // If the named family is not installed, this hint steers Qt to another typewriter-style
        // font, so the columns still line up.
        f.setStyleHint(QFont::TypeWriter);
        return f;
    }

    TFormDeleteGameFiles *form_;
};

}   // namespace

// Works in a fixed order: list and controls first, then the signal connections, then the first
// count, and the sizing last, since FitListToRows measures the finished layout. The rows parameter
// is moved from at once, so the body must read rows_.
TFormDeleteGameFiles::TFormDeleteGameFiles(GameFilesOperation operation, const QString &caption, const TEasyGameInfo &game,
                                           std::vector<GameFileRow> rows, const GameFileToolOptions &options, QWidget *parent)
    : QDialog(parent), operation_(operation), game_(game), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("FormDeleteGameFiles"));
    setWindowTitle(caption);
    const bool console = game.GameKind != 0;
    const bool deleting = operation == GameFilesOperation::Delete;
    // The free space lookup and the two questions are callable members, so they can be replaced
    // without touching the checks. Their callers treat an empty one as a refusal: no known free
    // space, or no consent.
    FreeSpace = FreeBytesAt;
    // Runs when the action button is pressed, not now, so it reads the ticks as they stand at that
    // moment. Any result other than Yes counts as a refusal.
    Confirm = [this] {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You are about to ") + GameFilesOperationWord(operation_).toLower()
                          + QStringLiteral(" the checked files of the selected game.\r\nClick "));
        AddMessageBoxText(QStringLiteral("No"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral(" button if you want to go back and review the files or click "));
        AddMessageBoxText(QStringLiteral("Yes"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral(" button to confirm.\r\n\r\n") + GameFilesOperationWord(operation_) + QStringLiteral(" files. "));
        AddMessageBoxText(QStringLiteral("Are you sure ?"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        // Adds a note for each ticked row that is a link; it is empty for a copy or when no such
        // row is ticked.
        const QString links = CheckedLinksNote();
        if (!links.isEmpty())
            AddMessageBoxText(QStringLiteral("\r\n\r\n") + links);
        return ShowMessageBox(windowTitle(), game_.Title, -1, MessageIconQuestion, 1, 0) == MessageResultYes;
    };
    // Takes ready-made lines, a path with its note on the other set, and lists them in one
    // question. The answer therefore covers all of them together, not file by file.
    ConfirmShared = [this](const QStringList &files) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    These files belong to another set and other games need them too. To ")
                          + GameFilesOperationWord(operation_).toLower()
                          + QStringLiteral(" them takes their ROMs away from those games as well:\r\n\r\n"));
        AddMessageBoxText(files.join(QStringLiteral("\r\n")), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral("\r\n\r\nClick Yes to ") + GameFilesOperationWord(operation_).toLower()
                          + QStringLiteral(" them too, or No to leave them where they are."));
        return ShowMessageBox(windowTitle(), QStringLiteral("Files other games need."), -1, MessageIconWarning, 1, 0)
               == MessageResultYes;
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    PanelTop = new TPanelEx(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->SetStyle(TPanelEx::vgSimple);
    auto *top = new QHBoxLayout(PanelTop);
    const int headerIcon = SeveralGamesTileIconSides(UltraHD4KMode != 0).Status;   // the standard picture sizes: 68 or 32
    ImageStatusIcon = new QLabel(PanelTop);
    ImageStatusIcon->setObjectName(QStringLiteral("ImageStatusIcon"));
    ImageStatusIcon->setFixedSize(headerIcon, headerIcon);
    ImageEmulatorIcon = new QLabel(PanelTop);
    ImageEmulatorIcon->setObjectName(QStringLiteral("ImageEmulatorIcon"));
    ImageEmulatorIcon->setFixedSize(headerIcon, headerIcon);
    LabelGameTitle = new QLabel(game.Title, PanelTop);
    LabelGameTitle->setObjectName(QStringLiteral("LabelGameTitle"));
    QFont titleFont = LabelGameTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 3);
    titleFont.setBold(true);
    LabelGameTitle->setFont(titleFont);
    LabelDetails = new QLabel(PanelTop);
    LabelDetails->setObjectName(QStringLiteral("LabelDetails"));
    LabelStatus = new QLabel(PanelTop);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setToolTip(QStringLiteral("Game Status"));
    LabelStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->addWidget(LabelGameTitle);
    titles->addWidget(LabelDetails);
    top->addWidget(ImageStatusIcon, 0, Qt::AlignTop);
    top->addWidget(ImageEmulatorIcon, 0, Qt::AlignTop);
    top->addLayout(titles, 1);
    top->addWidget(LabelStatus);
    layout->addWidget(PanelTop);
    // A console game gets its system and kind here once and for all, as SetHeader leaves its text
    // alone. An arcade game starts with an empty header, which already yields the set name and
    // software list lines.
    if (console) {
        LabelStatus->setVisible(false);
        QString kind;
        GetSystemKindName(game.ConsoleSystem, false, kind);
        LabelDetails->setText(SystemDisplayName(game.ConsoleSystem) + u'\n' + kind);
    } else {
        LabelStatus->setText(LabelStatus->toolTip() + u'\n' + GetGameAvailabilityName(game.Availability));
        SetHeader({});
    }

    ListFiles = new QListWidget;
    ListFiles->setObjectName(QStringLiteral("ListViewFiles"));
    ListFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListFiles->setItemDelegate(new GameFileRowDelegate(this));
    const int iconSide = UltraHD4KMode ? 68 : 32;
    ListFiles->setIconSize({iconSide, iconSide});
    const QStringList iconFiles = GameFileTypeIconFiles();
    const IconLoadOptions iconOptions = CurrentIconLoadOptions();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const GameFileRow &row = rows_[i];
        // The same three texts the delegate paints, here at the fixed width of 91. They serve as
        // the item's own text and are not what appears on screen.
        auto *item = new QListWidgetItem(GameFileRowCaption(game.ArcadeSystem, row)
                                         + u'\n' + GameFileRowPathText(row, GameFileRowTag(row, game.IconType), 91) + u'\n'
                                         + GameFileRowDetailText(row));
        item->setData(RowIndexRole, int(i));
        item->setToolTip(row.Path);
        // value gives an empty name for an index outside the icon list instead of failing.
        const QString iconFile = iconFiles.value(GameFileIconIndex(row));
        item->setIcon(QIcon(QPixmap::fromImage(
            LoadProgramIcon(iconFile, QString(), {iconSide, iconSide}, OverlayNone, iconOptions))));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A file other games need is only ever taken out of the ROM folders when ticked by hand.
        const bool checked = console                              ? options.DeleteGameFileFromDisk || !deleting
                             : WaitsForItsOwnYes(row, operation_) ? false
                             : row.Class == GameFileClass::Archive ? options.Rom
                             : row.Class == GameFileClass::Chd     ? options.Chd
                                                                   : options.Cfg && deleting;
        // A console file starts ticked for any copy or move, but for a delete it follows
        // DeleteGameFileFromDisk. An arcade settings file starts ticked just for a delete with Cfg
        // on. The state is set before itemChanged is connected, as its handler writes to
        // LabelChecked, which does not exist yet.
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        ListFiles->addItem(item);
    }
    layout->addWidget(ListFiles, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    GroupFileTypes = new QGroupBox(QStringLiteral(" Auto-Check Arcade File Types "));
    GroupFileTypes->setObjectName(QStringLiteral("GroupBoxFileTypes"));
    auto *types = new QHBoxLayout(GroupFileTypes);
    CheckRom = MakeToolCheckBox(QStringLiteral("ROM"), "CheckBoxROM", options.Rom);
    CheckChd = MakeToolCheckBox(QStringLiteral("CHD"), "CheckBoxCHD", options.Chd);
    // Settings files are not offered by type when copying or moving: the box is then cleared and
    // disabled, though such a row can still be ticked by hand in the list.
    CheckCfg = MakeToolCheckBox(QStringLiteral("CFG/NVRAM"), "CheckBoxCFG", options.Cfg && deleting);
    CheckCfg->setEnabled(deleting);
    for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg})
        types->addWidget(b);
    // The boxes inside are created for console games too and merely hidden, because Options and
    // ApplyColors read them without asking for the kind of game.
    GroupFileTypes->setVisible(!console);
    bottom->addWidget(GroupFileTypes);
    auto *consoleOptions = new QVBoxLayout;
    CheckDeleteFromGamesList = MakeToolCheckBox(QStringLiteral("Delete Game From Games List"), "CheckBoxDeleteFromGamesList",
                                     options.DeleteGameFromGamesList);
    CheckDeleteFileFromDisk = MakeToolCheckBox(QStringLiteral("Delete Game File From Disk"), "CheckBoxDeleteFileFromDisk",
                                    options.DeleteGameFileFromDisk);
    // They mean nothing to an arcade game's files.
    for (QCheckBox *b : {CheckDeleteFromGamesList, CheckDeleteFileFromDisk}) {
        // Shown for one case, deleting a console game. Elsewhere they are hidden and disabled but
        // keep the values they were opened with.
        b->setVisible(deleting && console);
        b->setEnabled(deleting && console);
        consoleOptions->addWidget(b);
    }
    bottom->addLayout(consoleOptions);
    bottom->addStretch(1);
    auto *totals = new QVBoxLayout;
    // The number is padded to two digits, so 7 files read "07 Total Files", while 120 stays "120".
    LabelTotal = new QLabel(QStringLiteral("%1 Total Files").arg(rows_.size(), 2, 10, QLatin1Char('0')));
    LabelTotal->setObjectName(QStringLiteral("LabelTotalFiles"));
    LabelChecked = new QLabel;
    LabelChecked->setObjectName(QStringLiteral("LabelCheckedFiles"));
    totals->addWidget(LabelTotal);
    totals->addWidget(LabelChecked);
    bottom->addLayout(totals);
    bottom->addSpacing(12);
    ButtonHelp = new QPushButton(QStringLiteral("Help"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonAction = new QPushButton(GameFilesOperationWord(operation) + QStringLiteral(" Files"));
    ButtonAction->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonAction->setToolTip(QStringLiteral("Click here to process all checked files"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setToolTip(QStringLiteral("Click here to cancel the operation"));
    for (QPushButton *b : {ButtonHelp, ButtonAction, cancel}) {
        // QDialog would otherwise let Enter press one of these buttons, for instance while the
        // user is typing the destination folder.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    auto *destination = new QWidget;
    destination->setObjectName(QStringLiteral("PanelDestination"));
    auto *dest = new QHBoxLayout(destination);
    dest->setContentsMargins(6, 0, 6, 0);
    dest->addWidget(new QLabel(QStringLiteral("Destination folder. Full path, no network path.")));
    EditDestination = new QLineEdit(options.DestinationFolder);
    EditDestination->setObjectName(QStringLiteral("DestinationFolder"));
    dest->addWidget(EditDestination, 1);
    auto *select = new QPushButton(QStringLiteral("Select"));
    select->setAutoDefault(false);
    dest->addWidget(select);
    CheckOverwrite = MakeToolCheckBox(QStringLiteral("Overwrite Files"), "CheckBoxOverwriteFiles", options.OverwriteFiles);
    CheckOverwrite->setToolTip(QStringLiteral("Check this option to ovewrite existing files in the destination folder"));
    CheckAddSystemFolder = MakeToolCheckBox(QStringLiteral("Add System Folder"), "CheckBoxAddSystemFolder", options.AddSystemFolder);
    dest->addWidget(CheckOverwrite);
    dest->addWidget(CheckAddSystemFolder);
    // A delete hides the whole panel, yet its fields exist and are still read when the run is set
    // up.
    destination->setVisible(!deleting);
    layout->addWidget(destination);

    // The clicked signal comes from the user's action and not from setChecked, so setting a box in
    // code does not overwrite ticks made by hand.
    connect(CheckRom, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Archive, on); });
    connect(CheckChd, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Chd, on); });
    connect(CheckCfg, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Settings, on); });
    // A console game has its one file: the box checks it whatever its class.
    connect(CheckDeleteFileFromDisk, &QCheckBox::clicked, this, [this](bool on) { CheckClass(-1, on); });
    // This box has no bearing on the ticks in the list; it needs just its new colour.
    connect(CheckDeleteFromGamesList, &QCheckBox::clicked, this, [this] { ApplyColors(); });
    connect(ListFiles, &QListWidget::itemChanged, this, [this] { UpdateCheckedCount(); });
    // An empty result leaves the folder that was entered before as it is.
    connect(select, &QPushButton::clicked, this, [this] {
        const QString folder = SelectFolderPath(QStringLiteral("Destination folder"), false);
        if (!folder.isEmpty())
            EditDestination->setText(folder);
    });
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormDeleteGameFiles::ShowHelp);
    // The window closes only after a run has taken place. After a refusal or a No it stays open
    // with its ticks, ready for another try.
    connect(ButtonAction, &QPushButton::clicked, this, [this] {
        if (ProcessCheckedFiles())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signals were connected after the rows were filled, so the first count has to be asked
    // for here.
    UpdateCheckedCount();
    if (UltraHD4KMode) {
        // The header, options and buttons at the mode's font, row and button sizes; the title
        // keeps its three points over the rest.
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        titleFont.setPointSize(m.baseFont + 3);
        LabelGameTitle->setFont(titleFont);
        for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg, CheckDeleteFromGamesList, CheckDeleteFileFromDisk})
            b->setMinimumHeight(m.checkRowHeight);
        for (QPushButton *b : {ButtonHelp, ButtonAction, cancel, select})
            b->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    }
    // Copy and move get 40 pixels more for the destination row. This must come before
    // FitListToRows, which keeps the width and, for a scrolling list, adds to or takes from this
    // height.
    resize(UltraHD4KMode ? QSize(1360, 1112) : QSize(824, deleting ? 500 : 540));
    FitListToRows();
}

// The largest number of rows shown without scrolling. A 2160-line screen gives 9 in the 4K mode
// and 7 outside it; 1080 gives 7, 768 gives 5 and 480 gives 3.
int OneGameToolFittedRows(int screenHeight, bool uhd4k)
{
    if (uhd4k && screenHeight == 2160)
        return 9;
    if (screenHeight >= 801)
        return 7;
    return screenHeight <= 480 ? 3 : 5;
}

// Rows to add to the window's height, or to take away when negative, once the list scrolls. At 480
// lines five rows give -2 but four give 0; 768 gives 0, 1080 gives 2, and 2160 in the 4K mode
// gives 0.
int OneGameToolScrolledExtraRows(int screenHeight, bool uhd4k, int rows)
{
    if (screenHeight <= 480)
        return rows > 4 ? -2 : 0;
    return screenHeight >= 801 && !(uhd4k && screenHeight == 2160) ? 2 : 0;
}

// Needs the filled list, its icon size and the delegate in place, because the row heights come
// from the delegate's sizeHint.
void TFormDeleteGameFiles::FitListToRows()
{
    // A few files: the list is as high as its rows and the window shrinks with it.
    const int rows = ListFiles->count();
    const QScreen *s = screen();
    // Without a screen to ask, 1080 lines are assumed, which allows 7 rows before scrolling.
    const int screenHeight = s ? s->geometry().height() : 1080;
    if (rows > OneGameToolFittedRows(screenHeight, UltraHD4KMode != 0)) {
        // More files than that: the list scrolls, two rows taller on a tall screen and two shorter
        // on a 480-line one, and a row under the mouse is not lit up while the list scrolls.
        ListFiles->viewport()->setAttribute(Qt::WA_Hover, false);
        ListFiles->setMouseTracking(false);
        const int extra = OneGameToolScrolledExtraRows(screenHeight, UltraHD4KMode != 0, rows);
        // The first row's height stands for all of them. Row 0 exists here, since the row count is
        // above a limit of at least 3.
        resize(width(), height() + extra * ListFiles->sizeHintForRow(0));
        return;
    }
    // With no rows there is nothing to measure, and the window keeps the size the constructor gave
    // it.
    if (rows < 1)
        return;
    // The frame counts twice, for its top and bottom edge; without it the last row would not quite
    // fit and a scroll bar would appear.
    int wanted = 2 * ListFiles->frameWidth();
    for (int row = 0; row < rows; ++row)
        wanted += ListFiles->sizeHintForRow(row);
    // The height the layout wants for everything but the list: taking the list's own hint out of
    // the total leaves the header, options, buttons and, if shown, the destination row.
    const int others = layout()->sizeHint().height() - ListFiles->sizeHint().height();
    // A fixed height keeps the layout from stretching the list past its last row when the window
    // has to stay taller than needed.
    ListFiles->setFixedHeight(wanted);
    resize(width(), std::max(others + wanted, minimumSizeHint().height()));
}

// Sets the pictures for either kind of game, but the text for arcade games alone. It may be called
// again, as the details are rebuilt from scratch each time.
void TFormDeleteGameFiles::SetHeader(const GameFilesToolHeader &header)
{
    ImageStatusIcon->setPixmap(header.StatusIcon);
    ImageEmulatorIcon->setPixmap(header.EmulatorIcon);
    if (game_.GameKind != 0)
        return;
    // Each missing part has its own fallback: the name line is made from the set name, the
    // emulator version is left out, and the software list shows its short name in place of a
    // title.
    QString details = header.NameLine.isEmpty() ? QStringLiteral("name: ") + game_.SetName : header.NameLine;
    if (!header.EmulatorVersion.isEmpty())
        details += u'\n' + header.EmulatorVersion;
    if (!game_.SoftwareList.isEmpty())
        details += QStringLiteral("\nsoftware list: ")
                   + (header.SoftwareListTitle.isEmpty() ? game_.SoftwareList : header.SoftwareListTitle);
    LabelDetails->setText(details);
}

// The width passed to GameFileRowPathText: 71 on screens up to 720 pixels wide and 91 on wider
// ones, less 2 while the scroll bar takes up room, so 69 or 89.
int TFormDeleteGameFiles::PathWidth() const
{
    const QScreen *s = screen();
    const int width = s && s->geometry().width() < 721 ? 71 : 91;
    return ListFiles->verticalScrollBar()->isVisible() ? width - 2 : width;
}

void TFormDeleteGameFiles::showEvent(QShowEvent *event)
{
    // Restyled each time it shows: Night Mode may have changed since the last time.
    ApplyNightModeToForm(this);
    // A console game has no availability to show, so -1 is passed in its place.
    SetTopBarStatusColors(game_.GameKind != 0 ? -1 : int(game_.Availability), PanelTop, false);
    // Comes after the restyling, so that the colours of the single boxes are laid over the new
    // style and not replaced by it.
    ApplyColors();
    QDialog::showEvent(event);
}

// Called on showing and after clicks on the option boxes, as the colours do not follow the check
// state by themselves.
void TFormDeleteGameFiles::ApplyColors()
{
    // Each option box in its checked or unchecked colour.
    const QColor on = palette().color(QPalette::WindowText);
    // The checked colour is taken from the form's palette, not from the box's. A box that was
    // unchecked has grey in its own palette and would otherwise stay grey once checked.
    const QColor off(0x80, 0x80, 0x80);
    for (QCheckBox *box : {CheckRom, CheckChd, CheckCfg, CheckDeleteFromGamesList, CheckDeleteFileFromDisk}) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, box->isChecked() ? on : off);
        box->setPalette(p);
    }
    ListFiles->viewport()->update();
}

// Covers ticked rows that have a link target, one line for each, for a delete or a move. It gives
// an empty string when there are none, and Confirm then adds nothing to its question.
QString TFormDeleteGameFiles::CheckedLinksNote() const
{
    if (operation_ == GameFilesOperation::Copy)
        return {};
    QStringList notes;
    for (int i = 0; i < ListFiles->count(); ++i) {
        const QListWidgetItem *item = ListFiles->item(i);
        const GameFileRow &row = rows_[size_t(item->data(RowIndexRole).toInt())];
        if (item->checkState() != Qt::Checked || row.LinkTarget.isEmpty())
            continue;
        notes << LinkedSetNote(row, operation_ == GameFilesOperation::Delete);
    }
    return notes.join(QStringLiteral("\r\n"));
}

// Ticks or unticks the rows of one file class, or of all classes when fileClass is negative. Rows
// of other classes keep their state, including ticks made by hand.
void TFormDeleteGameFiles::CheckClass(int fileClass, bool checked)
{
    for (int i = 0; i < ListFiles->count(); ++i) {
        QListWidgetItem *item = ListFiles->item(i);
        const GameFileRow &row = rows_[size_t(item->data(RowIndexRole).toInt())];
        // The boxes never tick a file other games need; they may untick it.
        if (checked && WaitsForItsOwnYes(row, operation_))
            continue;
        // Every state that really changes emits itemChanged, so UpdateCheckedCount keeps the label
        // right without a call from here.
        if (fileClass < 0 || row.Class == fileClass)
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    ApplyColors();
    ListFiles->setFocus();
}

// Counts afresh instead of adding or subtracting one, so it stays correct however many items a
// change touched. The repaint brings the ghosting of the rows up to date.
void TFormDeleteGameFiles::UpdateCheckedCount()
{
    int checked = 0;
    for (int i = 0; i < ListFiles->count(); ++i)
        checked += ListFiles->item(i)->checkState() == Qt::Checked ? 1 : 0;
    LabelChecked->setText(QStringLiteral("%1 Files Checked").arg(checked, 2, 10, QLatin1Char('0')));
    ListFiles->viewport()->update();
}

// Gathers the settings as they stand in the controls, hidden ones included. The folder is returned
// as typed, while the check and the run use it trimmed.
GameFileToolOptions TFormDeleteGameFiles::Options() const
{
    GameFileToolOptions o;
    o.Rom = CheckRom->isChecked();
    o.Chd = CheckChd->isChecked();
    o.Cfg = CheckCfg->isChecked();
    o.DeleteGameFromGamesList = CheckDeleteFromGamesList->isChecked();
    o.DeleteGameFileFromDisk = CheckDeleteFileFromDisk->isChecked();
    o.DestinationFolder = EditDestination->text();
    o.OverwriteFiles = CheckOverwrite->isChecked();
    o.AddSystemFolder = CheckAddSystemFolder->isChecked();
    return o;
}

// Puts the text together from pieces, since each piece carries its own style: PrepareMessageBox
// starts the box, the pieces are added in reading order, and ShowMessageBox displays them.
void TFormDeleteGameFiles::ShowHelp()
{
    const QString word = GameFilesOperationWord(operation_);
    const QString lower = word.toLower();
    PrepareMessageBox(false);
    auto plain = [](const QString &text) { AddMessageBoxText(text); };
    // Bold and in a theme colour, for the names of controls, folders and systems within the plain
    // text.
    auto name = [](const QString &text) {
        AddMessageBoxText(text, qint64(ThemePalette[2]), 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    };
    plain(QStringLiteral("    You can choose what files will be processed in the "));
    name(QStringLiteral("Check Arcade File Types To ") + word);
    plain(QStringLiteral(" group box. These settings are for "));
    name(QStringLiteral("MAME and arcade"));
    plain(QStringLiteral(" systems only!\r\n    You can manually check of uncheck each listed file to be "));
    name(lower);
    plain(QStringLiteral(". Doing so, settings from the file type panel are ignored.\r\n    To delete game files of "));
    name(QStringLiteral("console/computer/handheld"));
    plain(QStringLiteral(" systems, check "));
    name(QStringLiteral("Delete Game File From Disk"));
    plain(QStringLiteral(" option (not compatible with MAME and arcade games).\r\n\r\n    If you want to delete "));
    name(QStringLiteral("console/computer/handheld"));
    plain(QStringLiteral(" games from main games list (why wouldn't you ?), check "));
    name(QStringLiteral("Delete Game From Games List"));
    plain(QStringLiteral(". This option is not compatible with MAME and arcade games.\r\n\r\n    To "));
    name(lower);
    plain(QStringLiteral(" files, click "));
    name(word + QStringLiteral(" Files"));
    plain(QStringLiteral(" button. You can follow the progress in a detailed dialog box. If there are errors, they will "
                         "be listed in the log panel.\r\n\r\n"));
    // A delete explains that files cannot be recovered; copy and move explain the sub-folders the
    // files are sent to.
    if (operation_ == GameFilesOperation::Delete) {
        plain(QStringLiteral("    When deleting files, if there are changes in arcade games, you will be prompted to update "
                             "the main games list. Be aware that recycle bin is not supported. Files cannot be recovered "
                             "afterwards.\r\n\r\n"));
    } else {
        plain(QStringLiteral("    When copying/moving files, MAME and arcade CHD files are sent to a "));
        name(QStringLiteral("\\chd_files\\"));
        plain(QStringLiteral(" sub-folder and MAME software list game files are sent to a "));
        name(QStringLiteral("\\softlistname\\"));
        plain(QStringLiteral(" sub-folder.\r\n\r\n    Console/computer/handheld games files are sent to a "));
        name(QStringLiteral("\\system_name\\media_type_name\\"));
        plain(QStringLiteral(" sub-folder. You can find more details in "));
        name(QDir::toNativeSeparators(SystemsFoldersDocument()));
        plain(QStringLiteral(" file."));
    }
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Things you can do here."), -1, MessageIconInfo);
}

// Returns the first reason not to start, or an empty string when the run may go ahead. The order
// counts: free space can be looked up only once there is an absolute destination.
QString TFormDeleteGameFiles::ValidationMessage() const
{
    qint64 bytes = 0;
    int checked = 0;
    for (int i = 0; i < ListFiles->count(); ++i)
        if (ListFiles->item(i)->checkState() == Qt::Checked) {
            ++checked;
            // Adds up the ticked files' recorded sizes, to be compared with the free space below.
            bytes += rows_[size_t(ListFiles->item(i)->data(RowIndexRole).toInt())].Size;
        }
    if (checked == 0)
        return QStringLiteral("    You haven't checked any files. Please select at least one.");
    // A delete needs neither a destination nor free space, so a single ticked file is enough.
    if (operation_ == GameFilesOperation::Delete)
        return {};
    const QString destination = EditDestination->text().trimmed();
    if (destination.isEmpty())
        return QStringLiteral("    You haven't selected a destination folder, cannot continue.");
    if (!QDir::isAbsolutePath(destination))
        return QStringLiteral("    Could not detect the destination drive letter. Please make sure you enter a full "
                              "destination path.");
    // A missing lookup function is treated like a failed one: unknown free space refuses the run.
    const std::optional<qint64> free = FreeSpace ? FreeSpace(destination) : std::nullopt;
    if (!free)
        return QStringLiteral("    There was an error trying to detect the required free space in destination path (")
               + destination + u'.';
    // There must be more room than the files take: for 1000 bytes of ticked files, 1000 free bytes
    // are refused and 1001 are accepted. The same rule holds for copy and move.
    if (*free <= bytes)
        return QStringLiteral("    Can't ") + GameFilesOperationWord(operation_).toLower()
               + QStringLiteral(" files. There is not enough free space in drive ") + destination
               + QStringLiteral("\r\nThe drive letter might also be invalid. Please select another destination, and make "
                                "sure to enter a full path, including the drive letter.");
    return {};
}

// Returns false when nothing was run, so the window stays open, and true once the progress window
// has closed, even if some files failed or the run was cancelled. The results for the caller are
// stored in changed_ and sharedSetsGone_.
bool TFormDeleteGameFiles::ProcessCheckedFiles()
{
    if (rows_.empty())
        return false;
    const QString refusal = ValidationMessage();
    if (!refusal.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(refusal);
        ShowMessageBox(windowTitle(), game_.Title, -1, MessageIconWarning);
        return false;
    }
    // Only an explicit Yes starts the run: Escape or closing the question changes nothing.
    if (!Confirm || !Confirm())
        return false;
    // Holds indexes into rows_ in list order, so that files can be dropped from this run without
    // altering the rows or their ticks.
    std::vector<size_t> chosen;
    QStringList shared;
    for (int i = 0; i < ListFiles->count(); ++i) {
        const QListWidgetItem *item = ListFiles->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const size_t index = size_t(item->data(RowIndexRole).toInt());
        chosen.push_back(index);
        if (WaitsForItsOwnYes(rows_[index], operation_))
            shared << QDir::toNativeSeparators(rows_[index].Path) + SharedGameFileNote(rows_[index]);
    }
    // Files other games need go only after their own Yes; without it the others still go.
    if (!shared.isEmpty() && !(ConfirmShared && ConfirmShared(shared))) {
        // Takes the shared files out of this run; their ticks in the list remain. If nothing else
        // was chosen, the run is called off and the window stays open.
        chosen.erase(std::remove_if(chosen.begin(), chosen.end(), [this](size_t i) { return IsSharedGameFile(rows_[i]); }),
                     chosen.end());
        if (chosen.empty())
            return false;
    }
    std::vector<GameFilesJob> jobs;
    for (size_t index : chosen) {
        const GameFileRow &row = rows_[index];
        GameFilesJob job;
        job.Path = row.Path;
        job.Size = row.Size;
        job.TypeCaption = GameFileRowCaption(game_.ArcadeSystem, row);
        job.TypeIcon = GameFileTypeIconFile(row);
        job.SharedWith = row.SharedWith;
        job.GameHeader = GameFilesRunHeader(game_);
        job.SystemIcon = GameFilesRunSystemIcon(game_);
        // The target describes where a copied or moved file belongs: system name and media kind
        // for a console file; system key, software list and the CHD mark for an arcade one.
        if (row.Console) {
            job.Target.Console = true;
            job.Target.SystemFolder = SystemDisplayName(game_.ConsoleSystem);
            job.Target.MediaKind = row.MediaKind;
        } else {
            job.Target.SystemFolder = ArcadeSystemKey(game_.ArcadeSystem);
            job.Target.SoftwareList = game_.SoftwareList;
            job.Target.Chd = row.Class == GameFileClass::Chd;
        }
        // Settings files have no effect on the audit result, so deleting them alone does not set
        // the change flag.
        job.CountsAsChange = row.Class != GameFileClass::Settings;
        jobs.push_back(job);
    }
    // Copied out first because jobs is moved into the progress window below and can't be read
    // afterwards. The order is the same as in Done, so one index serves both.
    std::vector<QString> jobsShared;
    for (const GameFilesJob &job : jobs)
        jobsShared.push_back(job.SharedWith);
    TFormCopyMoveGameFiles run(operation_, windowTitle(), std::move(jobs), EditDestination->text().trimmed(),
                               CheckOverwrite->isChecked(), CheckAddSystemFolder->isChecked(), this);
    // Blocks until the progress window closes; it starts the files itself on its first showing.
    // The flag and the list of finished jobs are final only after this call.
    run.exec();
    changed_ = run.ChangeFlag();
    // Notes the other set of each shared file that was really processed, once per set: two
    // finished files of the same set add one entry, and a failed or skipped file adds none.
    for (size_t i = 0; i < run.Done().size(); ++i)
        if (run.Done()[i] && !jobsShared[i].isEmpty() && !sharedSetsGone_.contains(jobsShared[i]))
            sharedSetsGone_ << jobsShared[i];
    return true;
}

#include "moc_uDeleteGameFiles.cpp"
