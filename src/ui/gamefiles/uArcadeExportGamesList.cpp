/*
 * Shows the window that exports the games list in a chosen format, and carries out the export.
 * Each format item holds a mode number, which decides the games taken, the text built and whether
 * the game info panel shows. The constructor builds the controls and fills them from the INI file;
 * from then on the controls hold the state, and CurrentOptions gathers it for exporting and
 * saving. ExportGamesList goes from mode to indexes, records, text, file name and written file,
 * and ends early without text or a file name. Closing the window saves the options in done unless
 * the INI file is read-only.
 */
#include "ui/gamefiles/uArcadeExportGamesList.h"

#include "appearance/ControlTheme.h"
#include "appearance/TPanelEx.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "catalogue/GamesListItems.h"
#include "core/AtomicFileWriter.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/UserMessages.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the window, the busy box and most of the message boxes, so that they carry the same
// title.
const QString WindowTitle = QStringLiteral("Export MAME and Arcade Games List");

// The mode number of a format item, or -1 on a group heading.
constexpr int ModeRole = Qt::UserRole + 1;
// The id of a game info row. It travels with the row when it is moved, so CurrentOptions can
// rebuild the list from the rows in their present order.
constexpr int IdRole = Qt::UserRole + 2;

// Modes runs parallel to FormatItems: index 0 is for all games, 1 for the visible and 2 for the
// selected ones.
struct FormatGroup {
    const char *Caption;
    int Modes[3];
};
// The numbers do not follow from group and row. Selected games are mode 4 in the full format but 5
// in the short one, so the mode has to be looked up here.
constexpr FormatGroup FormatGroups[] = {
    {"Full Format", {0, 1, 4}},
    {"Short Format: gamename=system", {2, 3, 5}},
    {"MAME Content Manager Plus", {6, 7, 8}},
};
// Has to keep three entries in the order of Modes, since one loop index reads both.
constexpr const char *FormatItems[] = {"Export All Games", "Export Visible Games", "Export Selected Games"};

// Index 0 is empty because the systems count from 1. The index is the system number that
// CheckSystems and the options' Systems also use.
constexpr const char *SystemCaptions[] = {nullptr, "MAME", "Supermodel 3", "Daphne", "Demul", "HBMAME", "DICE", "Sega Model 2", "ZiNc"};

// The button has no parent until a layout takes it. An empty hint leaves it without a tooltip.
QPushButton *Button(const QString &caption, const char *name, const QString &hint = QString())
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

QCheckBox *Check(const QString &caption, const char *name)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Appends a bold piece to the message box being put together, so PrepareMessageBox must have been
// called before.
void BoldRun(const QString &text)
{
    AddMessageBoxText(text, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
}

void Plain(const QString &text)
{
    AddMessageBoxText(text);
}

}   // namespace

// The INI file named here is read below and by the "Reset" button, and written in done. The
// signals are connected before the options are loaded and a mode is chosen, so the first fill
// already runs through the handlers.
TFormArcadeExportGamesList::TFormArcadeExportGamesList(ExportGamesSource source, const QString &extrasIniFile,
                                                       QWidget *parent)
    : QDialog(parent), source_(std::move(source)), iniFile_(extrasIniFile)
{
    setObjectName(QStringLiteral("FormArcadeExportGamesList"));
    setWindowTitle(WindowTitle);
    // Kept in a replaceable function member, which receives the start folder and whether a CSV
    // file is written. ExportGamesList takes an empty result as a cancelled choice.
    AskFileName = [](const QString &folder, bool csv) {
        return SaveFileDialog(csv ? SaveDialogCsvFiles : SaveDialogTextFiles, QStringLiteral("Save Games List To a File"),
                              folder, QString());
    };

    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral(
        "Choose the output format below. MAME software list games need MAME version 0.162 or higher; non-arcade "
        "machines need the \"mess.ini\" category file. The game info to export can be customized for the "
        "\"Full Format\" only."));
    header->setWordWrap(true);
    layout->addWidget(header);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    ListFormats = new QTreeWidget;
    ListFormats->setObjectName(QStringLiteral("ListViewFormats"));
    ListFormats->setHeaderHidden(true);
    ListFormats->setRootIsDecorated(false);
    for (const FormatGroup &group : FormatGroups) {
        auto *top = new QTreeWidgetItem(ListFormats, QStringList{QString::fromLatin1(group.Caption)});
        // A heading is enabled but cannot be selected. Should it still become the current item,
        // its mode of -1 makes ChosenMode report that no format is chosen.
        top->setFlags(Qt::ItemIsEnabled);
        top->setData(0, ModeRole, -1);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        for (int i = 0; i < 3; ++i) {
            auto *item = new QTreeWidgetItem(top, QStringList{QString::fromLatin1(FormatItems[i])});
            item->setData(0, ModeRole, group.Modes[i]);
        }
    }
    // The root items have no arrows to open them with, so the groups are opened here.
    ListFormats->expandAll();
    // The format list sits on a framed panel (the search panel's frame colours at night).
    PanelFormats = new TPanelEx;
    PanelFormats->setObjectName(QStringLiteral("PanelFormats"));
    PanelFormats->SetStyle(TPanelEx::vgSolid);
    PanelFormats->SetFrames(TPanelEx::frLeft | TPanelEx::frTop | TPanelEx::frRight | TPanelEx::frBottom);
    PanelFormats->SetEnableInnerFrame(true);
    auto *formats = new QVBoxLayout(PanelFormats);
    // Leaves room for the panel's frames. FitFormatsPanel adds these margins to the width it asks
    // for.
    formats->setContentsMargins(2, 2, 2, 2);
    formats->addWidget(ListFormats);
    body->addWidget(PanelFormats, 1);

    auto *options = new QVBoxLayout;
    body->addLayout(options, 1);
    GroupExportAll = new QGroupBox(QStringLiteral("Export All Games"));
    GroupExportAll->setObjectName(QStringLiteral("GroupBoxExportAllGames"));
    auto *all = new QGridLayout(GroupExportAll);
    CheckArcadeGames = Check(QStringLiteral("Arcade Games (All Emulators)"), "CheckBoxArcadeGames");
    CheckNonArcade = Check(QStringLiteral("Non-Arcade MAME Machines"), "CheckBoxNonArcadeMAMEMachines");
    CheckSoftwareList = Check(QStringLiteral("MAME Software List Games"), "CheckBoxMAMESoftwareListGames");
    all->addWidget(CheckArcadeGames, 0, 0, 1, 2);
    all->addWidget(CheckNonArcade, 1, 0, 1, 2);
    all->addWidget(CheckSoftwareList, 2, 0);
    all->addWidget(new QLabel(QStringLiteral("(console/computer games)")), 2, 1);
    // An empty entry at index 0 lets a system number be used as the index directly. Loops over
    // this list must therefore start at 1.
    CheckSystems.assign(1, nullptr);
    for (int s = 1; s < 9; ++s) {
        QCheckBox *box = Check(QString::fromLatin1(SystemCaptions[s]), "CheckBoxSystem");
        // Replaces the common name given above with a numbered one, such as CheckBoxSystem3, so
        // that each box can be found by name.
        box->setObjectName(QStringLiteral("CheckBoxSystem%1").arg(s));
        CheckSystems.push_back(box);
        // Two boxes to a row below the three rows above: system 1 goes to row 3, column 0, system
        // 2 beside it, and system 8 to row 3 + 7 / 2 = 6, column 1.
        all->addWidget(box, 3 + (s - 1) / 2, (s - 1) % 2);
    }
    options->addWidget(GroupExportAll);

    auto *mcm = new QGroupBox(QStringLiteral("MAME Content Manager Plus"));
    mcm->setObjectName(QStringLiteral("GroupBoxMCMPlus"));
    auto *mcmLayout = new QHBoxLayout(mcm);
    CheckMcmMAME = Check(QStringLiteral("MAME"), "CheckBoxMCMPlusMAME");
    CheckMcmHBMAME = Check(QStringLiteral("HBMAME"), "CheckBoxMCMPlusHBMAME");
    mcmLayout->addWidget(CheckMcmMAME);
    mcmLayout->addWidget(CheckMcmHBMAME);
    options->addWidget(mcm);
    options->addStretch(1);

    GroupGameInfo = new QGroupBox(QStringLiteral("Game Info To Export"));
    GroupGameInfo->setObjectName(QStringLiteral("GroupBoxGameInfoToExport"));
    auto *info = new QVBoxLayout(GroupGameInfo);
    ListGameInfo = new QTreeWidget;
    ListGameInfo->setObjectName(QStringLiteral("ListViewGameInfo"));
    ListGameInfo->setHeaderHidden(true);
    ListGameInfo->setRootIsDecorated(false);
    info->addWidget(ListGameInfo, 1);
    auto *infoButtons = new QHBoxLayout;
    QPushButton *up = Button(QStringLiteral("Up"), "ButtonUp");
    QPushButton *down = Button(QStringLiteral("Down"), "ButtonDown");
    QPushButton *reset = Button(QStringLiteral("Reset"), "ButtonReset", QStringLiteral("Reset info columns to last settings used"));
    QPushButton *defaults = Button(QStringLiteral("Default"), "ButtonDefault", QStringLiteral("Reset info columns to default"));
    for (QPushButton *b : {up, down, reset, defaults})
        infoButtons->addWidget(b);
    info->addLayout(infoButtons);
    CheckUseGamesListColumns = Check(QStringLiteral("Use Games List Columns"), "CheckBoxUseGamesListColumns");
    CheckUseGamesListColumns->setToolTip(QStringLiteral("Use main games list visible columns instead of columns above"));
    info->addWidget(CheckUseGamesListColumns);
    auto *excelRow = new QHBoxLayout;
    CheckExcelFormat = Check(QStringLiteral("Microsoft Excel Format"), "CheckBoxMicrosoftExcelFormat");
    QPushButton *excelHelp = Button(QStringLiteral("?"), "ButtonExcelHelp");
    excelHelp->setMaximumWidth(30);
    excelRow->addWidget(CheckExcelFormat);
    excelRow->addWidget(excelHelp);
    excelRow->addStretch(1);
    info->addLayout(excelRow);
    body->addWidget(GroupGameInfo, 1);

    auto *bottom = new QHBoxLayout;
    QPushButton *help = Button(QStringLiteral("Help"), "ButtonHelp");
    ButtonApplyExit = Button(QStringLiteral("Apply and Exit"), "ButtonApplyExit");
    ButtonApply = Button(QStringLiteral("Apply"), "ButtonApply");
    QPushButton *exitButton = Button(QStringLiteral("Exit"), "ButtonExit");
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(ButtonApplyExit);
    bottom->addWidget(ButtonApply);
    bottom->addWidget(exitButton);
    layout->addLayout(bottom);

    // Connected before ChooseMode is called below, whose change of the current item thereby sets
    // the first bold caption and the panel's visibility.
    connect(ListFormats, &QTreeWidget::currentItemChanged, this, [this] { FormatChanged(); });
    // Setting the colour changes the item and emits itemChanged once more. The second pass sets an
    // equal brush, for which Qt emits nothing, so it ends there. An empty brush gives the row the
    // view's own text colour.
    connect(ListGameInfo, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem *item) {
        item->setForeground(0, item->checkState(0) == Qt::Checked ? QBrush() : QBrush(Qt::gray));
    });
    connect(up, &QPushButton::clicked, this, [this] { MoveInfoItem(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveInfoItem(1); });
    connect(reset, &QPushButton::clicked, this, [this] {
        // Just the Items of the loaded options are put back, so the other check boxes keep what
        // the user has set.
        ExportGamesOptions o = CurrentOptions();
        LoadExportOptions(o, iniFile_, true);
        FillInfoList(o.Items);
    });
    connect(defaults, &QPushButton::clicked, this, [this] { FillInfoList(ExportGamesOptions::DefaultExportInfoItems()); });
    connect(excelHelp, &QPushButton::clicked, this, [this] { ShowExcelHelp(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(ButtonApply, &QPushButton::clicked, this, [this] { ExportGamesList(); });
    connect(ButtonApplyExit, &QPushButton::clicked, this, [this] {
        // Without a chosen format the window stays open. Otherwise accept leads to done, which
        // also saves the folder that the export has just remembered.
        if (ChosenMode() < 0)
            return;
        ExportGamesList();
        accept();
    });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);

    ExportGamesOptions start;
    // Collects the settings found out of range while loading, so they can be reported together
    // afterwards.
    QStringList outOfRange;
    LoadExportOptions(start, iniFile_, false, &outOfRange);
    ShowSettingsOutOfRange(WindowTitle, iniFile_, outOfRange);
    // No control shows this folder, so it is kept in a member until CurrentOptions puts it back
    // among the options.
    lastFolder_ = start.LastFolder;
    ShowOptions(start);
    // The window starts on this format each time, whatever was chosen when it was last open.
    ChooseMode(ExportFormatMode::FullAll);
    ListFormats->setFocus();
    if (UltraHD4KMode) {
        // The large-screen mode: larger text, icons and rows in a 1057 by 730 client.
        QFont big = font();
        big.setPointSize(12);
        setFont(big);
        for (QTreeWidget *list : {ListFormats, ListGameInfo})
            list->setIconSize(QSize(32, 32));
        layout->setSpacing(10);
        bottom->setSpacing(10);
        // Has to follow setFont, because the captions are measured in the list's font.
        FitFormatsPanel();
        resize(1057, 730);
    } else {
        FitFormatsPanel();
        resize(860, 540);
    }
}

void TFormArcadeExportGamesList::FitFormatsPanel()
{
    // Every caption whole, measured in bold as the chosen one is drawn.
    const int margins = 2 * (ListFormats->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListFormats) + 1);
    int widest = 0;
    // The iterator walks through the headings as well as the formats below them, so the widest
    // caption of either kind counts.
    for (QTreeWidgetItemIterator it(ListFormats); *it; ++it) {
        // An item's font is drawn resolved against the list's: its size is the list's.
        QFont font = (*it)->font(0).resolve(ListFormats->font());
        font.setBold(true);
        // A format starts one indentation further right than a heading, which begins at the edge
        // because the root is not decorated.
        const int indent = (*it)->parent() ? ListFormats->indentation() : 0;
        // The view elides a text whose exact width is over its room by any fraction.
        const int text = int(std::ceil(QFontMetricsF(font).horizontalAdvance((*it)->text(0))));
        // Takes the running maximum, so the panel need not change its width when another caption
        // turns bold.
        widest = std::max(widest, indent + text + margins);
    }
    const QMargins panel = PanelFormats->layout()->contentsMargins();
    // With a widest caption of 250, a frame of 1 and panel margins of 2, the sum is 250 + 2 + 4 =
    // 256. That exceeds the normal minimum of 220, but in the large-screen mode 320 would win.
    PanelFormats->setMinimumWidth(
        std::max(UltraHD4KMode ? 320 : 220, widest + 2 * ListFormats->frameWidth() + panel.left() + panel.right()));
}

void TFormArcadeExportGamesList::showEvent(QShowEvent *event)
{
    // Restyled each time it shows: Night Mode may have changed since the last time.
    ApplyNightModeToForm(this);
    // The panel's colours are set after the form has been styled, so that they have the last word
    // on the panel.
    if (NightModeEnabled) {
        // Stands in when no night colours were supplied. The reference below may point to it, so
        // it must live as long as that reference is used.
        const NightModeColors fallback;
        const NightModeColors &n = Night ? *Night : fallback;
        SetPanelColors(PanelFormats, n.NightModeSearchGamesPanelTopColor, n.NightModeSearchGamesPanelTopColor, true);
        SetPanelFrameColors(PanelFormats, n.NightModeSearchGamesPanelOuterFrameColor,
                            n.NightModeSearchGamesPanelInnerFrameColor);
    } else {
        SetPanelColors(PanelFormats, ThemeWindowColor, ThemeWindowColor, true);
        SetPanelFrameColors(PanelFormats, 0xA0A0A0, 0xFFFFFF);
    }
    QDialog::showEvent(event);
}

// The counterpart of CurrentOptions. An option added to one needs its line in the other too, or it
// would not survive loading and saving. LastFolder is left out, as it has no control.
void TFormArcadeExportGamesList::ShowOptions(const ExportGamesOptions &options)
{
    CheckArcadeGames->setChecked(options.ArcadeGames);
    CheckNonArcade->setChecked(options.NonArcadeMAMEMachines);
    CheckSoftwareList->setChecked(options.MAMESoftwareListGames);
    // Starts at 1 because entry 0 is null, and needs the options' Systems to reach as far as
    // CheckSystems.
    for (size_t s = 1; s < CheckSystems.size(); ++s)
        CheckSystems[s]->setChecked(options.Systems[s]);
    CheckMcmMAME->setChecked(options.McmMAME);
    CheckMcmHBMAME->setChecked(options.McmHBMAME);
    CheckUseGamesListColumns->setChecked(options.UseGamesListVisibleColumns);
    CheckExcelFormat->setChecked(options.MicrosoftExcelFormat);
    FillInfoList(options.Items);
}

// Replaces the rows entirely. Their order is the order of the given items, and CurrentOptions
// returns them in row order for the export.
void TFormArcadeExportGamesList::FillInfoList(const std::vector<ExportInfoItem> &items)
{
    ListGameInfo->clear();
    for (const ExportInfoItem &info : items) {
        auto *item = new QTreeWidgetItem(ListGameInfo, QStringList{ExportInfoCaption(info.Id)});
        // The rows can be neither edited nor dragged, so the user moves them with "Up" and "Down".
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(0, IdRole, info.Id);
        item->setCheckState(0, info.Checked ? Qt::Checked : Qt::Unchecked);
        // Follows the same rule as the itemChanged handler: unchecked rows are grey, checked ones
        // have the view's own colour.
        item->setForeground(0, info.Checked ? QBrush() : QBrush(Qt::gray));
    }
}

// Reads the controls afresh on each call, so exporting, resetting and saving work with what the
// window shows at that moment.
ExportGamesOptions TFormArcadeExportGamesList::CurrentOptions() const
{
    ExportGamesOptions o;
    o.ArcadeGames = CheckArcadeGames->isChecked();
    o.NonArcadeMAMEMachines = CheckNonArcade->isChecked();
    o.MAMESoftwareListGames = CheckSoftwareList->isChecked();
    for (size_t s = 1; s < CheckSystems.size(); ++s)
        o.Systems[s] = CheckSystems[s]->isChecked();
    o.McmMAME = CheckMcmMAME->isChecked();
    o.McmHBMAME = CheckMcmHBMAME->isChecked();
    o.UseGamesListVisibleColumns = CheckUseGamesListColumns->isChecked();
    o.MicrosoftExcelFormat = CheckExcelFormat->isChecked();
    o.LastFolder = lastFolder_;
    // A new options object may already hold items. Without the clear, the rows would be added
    // after them and an id could appear twice.
    o.Items.clear();
    // Unchecked rows are included with their flag, so their place in the order is not lost when
    // the options are saved.
    for (int i = 0; i < ListGameInfo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListGameInfo->topLevelItem(i);
        o.Items.push_back({item->data(0, IdRole).toInt(), item->checkState(0) == Qt::Checked});
    }
    return o;
}

// Moves the current row one place, with -1 for up and 1 for down, and does nothing without a
// current row.
void TFormArcadeExportGamesList::MoveInfoItem(int step)
{
    QTreeWidgetItem *item = ListGameInfo->currentItem();
    if (!item)
        return;
    const int from = ListGameInfo->indexOfTopLevelItem(item);
    const int to = from + step;
    // Stops at both ends: row 0 with step -1 gives -1, and the last of five rows with step 1 gives
    // 5.
    if (to < 0 || to >= ListGameInfo->topLevelItemCount())
        return;
    // Taking the item out does not delete it, so its id and check state stay with it. The target
    // counts in the shortened list: row 2 moved to 3 lands just after the row that was 3.
    ListGameInfo->takeTopLevelItem(from);
    ListGameInfo->insertTopLevelItem(to, item);
    // Taking the item out made another one current. Without this, a second press of the button
    // would move the wrong row.
    ListGameInfo->setCurrentItem(item);
}

// Gives -1 both when nothing is current and when a heading is, so callers need a single test for
// below zero.
int TFormArcadeExportGamesList::ChosenMode() const
{
    const QTreeWidgetItem *item = ListFormats->currentItem();
    return item ? item->data(0, ModeRole).toInt() : -1;
}

// Finds the item by its stored mode. A mode that no item holds leaves the current item as it is,
// while a change of item runs FormatChanged through the signal.
void TFormArcadeExportGamesList::ChooseMode(int mode)
{
    for (int g = 0; g < ListFormats->topLevelItemCount(); ++g) {
        QTreeWidgetItem *top = ListFormats->topLevelItem(g);
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->data(0, ModeRole).toInt() == mode)
                ListFormats->setCurrentItem(top->child(i));
    }
}

void TFormArcadeExportGamesList::FormatChanged()
{
    const int mode = ChosenMode();
    // The hidden panel keeps its rows and checks, and CurrentOptions still reads them, so they are
    // saved in the other formats too.
    GroupGameInfo->setVisible(IsFullExportMode(mode));
    for (int g = 0; g < ListFormats->topLevelItemCount(); ++g) {
        QTreeWidgetItem *top = ListFormats->topLevelItem(g);
        for (int i = 0; i < top->childCount(); ++i) {
            QTreeWidgetItem *child = top->child(i);
            QFont f = child->font(0);
            // Set on every format and not just the new one, so that the one chosen before loses
            // its bold face.
            f.setBold(child == ListFormats->currentItem());
            child->setFont(0, f);
        }
    }
}

// Returns true only once the file has been written. No format, no games source, an empty text, no
// file name or a failed write each give false.
bool TFormArcadeExportGamesList::ExportGamesList()
{
    const int mode = ChosenMode();
    if (mode < 0 || !source_.Games)
        return false;
    // One snapshot serves both the text and the choice of file type, so the two agree.
    const ExportGamesOptions options = CurrentOptions();
    // The busy box stays up until CloseBusyBox below. A return added between the two would have to
    // close it first.
    ShowBusyBox(WindowTitle, QStringLiteral("Parsing games list to generate file, please wait..."), true);
    const std::vector<int> indexes =
        ExportItemIndexes(mode, source_.VisibleOrder, source_.Selected, source_.Games->Items.size());
    // These point into the source's Items and copy nothing, so that list must not change before
    // BuildExportText is done.
    std::vector<const GameRecord *> games;
    games.reserve(indexes.size());
    for (int i : indexes)
        games.push_back(&source_.Games->Items[size_t(i)]);
    const QByteArray text = BuildExportText(mode, games, source_.VisibleColumns, options);
    // Closed before the test for an empty text and before the file dialog opens, so it remains on
    // neither path.
    CloseBusyBox();
    // With nothing to write, the export ends here and no file name is asked for.
    if (text.isEmpty())
        return false;
    // Without a function to ask, the name is empty and the export ends as if the choice had been
    // cancelled.
    const QString fileName = AskFileName ? AskFileName(StartFolder(), ExportWritesCsv(mode, options)) : QString();
    if (fileName.isEmpty())
        return false;
    QString error;
    // On failure the reason is shown and the remembered folder stays as it was.
    if (!WriteFileAtomically(fileName, text, &error)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    ") + error);
        ShowMessageBox(QStringLiteral("Error"), WindowTitle, -1, MessageIconError);
        RefusedLinkWriteTold(fileName);   // the writer's reason was in the box
        return false;
    }
    // Remembered only after a successful write. StartFolder offers it for the next export, and
    // done stores it in the INI file.
    lastFolder_ = QFileInfo(fileName).absolutePath();
    // One line per game, after the header line of the full format.
    const qsizetype written = text.count('\n') - (IsFullExportMode(mode) ? 1 : 0);
    PrepareMessageBox(false);
    // A full export of 3 games has 4 line ends, one of them from the header, so 3 games are
    // reported. A short export has no header and counts its lines as they are.
    AddMessageBoxText(QStringLiteral("    The games list was exported: ") + QString::number(written)
                      + (written == 1 ? QStringLiteral(" game") : QStringLiteral(" games")) + QStringLiteral(" written to\r\n"));
    AddMessageBoxText(QDir::toNativeSeparators(fileName), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    ShowMessageBox(QStringLiteral("Info"), WindowTitle, -1, MessageIconInfo);
    return true;
}

QString TFormArcadeExportGamesList::StartFolder() const
{
    // The folder may have been removed since the last export, so it is used only if it is still a
    // directory.
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir())
        return lastFolder_;
    // Qt may return an empty path or a folder that does not exist, so both are tested before
    // falling back to the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// accept and reject both end here, and closing the window by its frame counts as reject, so "Exit"
// keeps the choices as well.
void TFormArcadeExportGamesList::done(int result)
{
    // The choices are kept whenever the window closes; a read-only file keeps its content.
    if (!IniFile::IsReadOnly(iniFile_)) {
        QString error;
        // A failed save is reported but does not hold the window open, since QDialog::done runs in
        // any case.
        if (!SaveExportOptions(CurrentOptions(), iniFile_, &error)) {
            PrepareMessageBox(false);
            AddMessageBoxText(QStringLiteral("    ") + error);
            ShowMessageBox(QStringLiteral("Error"), WindowTitle, -1, MessageIconError);
        }
    }
    QDialog::done(result);
}

void TFormArcadeExportGamesList::ShowHelp()
{
    // The pieces are joined exactly as given. The spaces and line breaks at their edges separate
    // the bold words from the plain text and must be kept when the wording changes.
    PrepareMessageBox(false);
    Plain(QStringLiteral("    Use this feature to create a "));
    BoldRun(QStringLiteral(".txt"));
    Plain(QStringLiteral(" file of the current games list. There are three output formats to choose from:\r\n\r\n"));
    BoldRun(QStringLiteral("  Full Format"));
    Plain(QStringLiteral(": this mode is suitable to use with an external app like a file viewer or Microsoft Excel.\r\n"));
    BoldRun(QStringLiteral("Game Info to Export"));
    Plain(QStringLiteral(" settings are only used in this output format. You can change what game info will be inluded, "
                         "their order and visibility. Optionally, you can create the .txt file in a format that can be "
                         "imported in "));
    BoldRun(QStringLiteral("Excel"));
    Plain(QStringLiteral(" by checking the "));
    BoldRun(QStringLiteral("Microsoft Excel Format"));
    Plain(QStringLiteral(" option.\r\n\r\n"));
    BoldRun(QStringLiteral("  Short Format"));
    Plain(QStringLiteral(": this output mode can be used to quickly create favorites profiles for MAME and arcade systems, "
                         "or for another reason.\r\n\r\n"));
    BoldRun(QStringLiteral("  MAME Content Manager Plus"));
    Plain(QStringLiteral(": use this mode if you want to create a .txt file compatible with "));
    BoldRun(QStringLiteral("MCM+"));
    Plain(QStringLiteral(" application. Only MAME and HBMAME games will be added even if you have other systems selected.\r\n\r\n"
                         "    Each output more have three options to choose:\r\n\r\n"));
    BoldRun(QStringLiteral("  Export All Games"));
    Plain(QStringLiteral(": this option will export all visible/invisible games in main games list.\r\nYou can customize "
                         "what systems will be inluded in the "));
    BoldRun(QStringLiteral("Export All Games"));
    Plain(QStringLiteral(" options panel.\r\n\r\n"));
    BoldRun(QStringLiteral("  Export Visible Games"));
    Plain(QStringLiteral(": use this one to export only visible games in main games list. First, change the main games "
                         "filters the way you like. "));
    BoldRun(QStringLiteral("Game Info to Export"));
    Plain(QStringLiteral(" settings are applied to the list.\r\n\r\n"));
    BoldRun(QStringLiteral("  Export Selected Games"));
    Plain(QStringLiteral(": You can export only the games you manually selected in main games list. "));
    BoldRun(QStringLiteral("Game Info to Export"));
    Plain(QStringLiteral(" settings are applied to the list.\r\n\r\n    All settings are saved in "));
    // Shows the path of the INI file actually in use, so the text stays right wherever the caller
    // keeps it.
    BoldRun(QDir::toNativeSeparators(iniFile_));
    Plain(QStringLiteral(" file and are restored later so you won't have to customize this feature all over again."));
    ShowMessageBox(QStringLiteral("Help"), WindowTitle, -1, MessageIconInfo, 0, 2);
}

void TFormArcadeExportGamesList::ShowExcelHelp()
{
    // Puts its text together like ShowHelp, in alternating plain and bold pieces that begin after
    // this call.
    PrepareMessageBox(false);
    Plain(QStringLiteral("    You can use this setting to create a games list compatible with the "));
    BoldRun(QStringLiteral("Import"));
    Plain(QStringLiteral(" feature in "));
    BoldRun(QStringLiteral("Microsoft Excel"));
    Plain(QStringLiteral(".\r\n\r\nMake sure you select the following parameters in Excel:\r\n"));
    BoldRun(QStringLiteral("1."));
    Plain(QStringLiteral(" Select "));
    BoldRun(QStringLiteral("Comma"));
    Plain(QStringLiteral(" as "));
    BoldRun(QStringLiteral("delimiter"));
    Plain(QStringLiteral("\r\n"));
    BoldRun(QStringLiteral("2."));
    Plain(QStringLiteral(" Select "));
    BoldRun(QStringLiteral("Double Quote"));
    Plain(QStringLiteral(" as "));
    BoldRun(QStringLiteral(" text qualifier"));
    Plain(QStringLiteral("\r\n\r\n  Double quotes for each game info is required because you can have the comma char in a "
                         "text or a number. Here's a sample of the output:\r\n\r\n"));
    // The sample is one piece in a fixed-width face, with the header line first and each value in
    // its own quotes, so a comma inside a value does not start a new column.
    AddMessageBoxText(QStringLiteral("\"Title\",\"Year\",\"Game Name\",\"Manufacturer\"\r\n"
                                     "\"Pac-Man (Midway)\",\"1980\",\"pacman\",\"Namco (Midway license)\"\r\n"
                                     "\"Galaga (Namco rev. B)\",\"1981\",\"galaga\",\"Namco\""),
                      -1, 1, QStringLiteral("Consolas"));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("Microsoft Excel Format."), -1, MessageIconInfo, 0, 2);
}

#include "moc_uArcadeExportGamesList.cpp"
