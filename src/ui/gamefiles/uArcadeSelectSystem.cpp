/*
 * Lets the user choose one or more arcade emulators for a task, together with the scan options
 * that belong to it. CollectSelectSystemFacts gathers what is known of the emulators,
 * SelectSystemOffers decides from it which rows are usable, and RunSelectSystemDialog runs the
 * window and hands the choices to TakeSelectSystemChoices. A scan mode meant for one task
 * overwrites the settings too, but the former values are parked, and RestoreParkedScanSettings has
 * to be called after the task to bring them back. MakeScanChoiceBoxes builds the option boxes for
 * this window and for the scan mode window.
 */
#include "ui/gamefiles/uArcadeSelectSystem.h"

#include "media/icons/ProgramIcons.h"
#include "appearance/LargeScreenLayouts.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "catalogue/GamesListCreation.h"
#include "appearance/LayoutHelpers.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by the purpose number, so the order must follow the purpose values. The empty entry at 0
// makes the window title go without its bracketed part.
constexpr const char *PurposeTexts[] = {
    "", "Create MAME/Arcade Games List", "Emulator Default Settings", "MAME/Arcade Games ROMs Paths",
    "Scan MAME/Arcade Games", "Scan MAME/Arcade Games With Missing ROMs/CHDs", "Create Software Games List",
};

constexpr int SystemRole = Qt::UserRole;
// Set on greyed rows. OkAllowed refuses a single row that carries it, and Items() passes it on to
// the evaluation of the result.
constexpr int GhostedRole = Qt::UserRole + 1;

// The tasks for which the chosen scan mode is taken over into the settings. For other purposes
// TakeSelectSystemChoices leaves the mode and the parking alone.
bool IsScanTask(int purpose)
{
    return purpose == SelectSystemCreateGamesLists || purpose == SelectSystemScanGames
           || purpose == SelectSystemScanMissing || purpose == SelectSystemSoftwareLists;
}
// This test and the next two serve twice: the constructor shows a box by them, and
// TakeSelectSystemChoices stores its value by them. Sharing them keeps the value of a hidden box
// out of the settings.
bool ShowsSoftwareListBox(int purpose)
{
    return purpose == SelectSystemCreateGamesLists || purpose == SelectSystemSoftwareLists;
}
bool ShowsMameSetsBox(int purpose)
{
    return purpose == SelectSystemCreateGamesLists || purpose == SelectSystemScanGames
           || purpose == SelectSystemScanMissing;
}
bool ShowsDeviceSetsBox(int purpose) { return purpose == SelectSystemCreateGamesLists; }

// No emulator pictures ship yet: each row gets a tile with the emulator's short name.
QPixmap SystemTile(int system, int size, bool ghosted)
{
    // The emulator's icon of the interface icon set; a drawn tile when it is missing.
    IconLoadOptions options;
    options.NightMode = NightModeEnabled != 0;
    QImage icon = LoadProgramIcon(GetArcadeSystemId(system, QStringLiteral(".ico")), QString(), {size, size}, OverlayNone, options);
    if (!icon.isNull()) {
        if (ghosted) {
            // The grey format has no transparency, so the loop below takes it from the original
            // icon and halves it: an opaque pixel of 255 becomes 127, and a fully transparent one
            // stays 0.
            QImage grey = icon.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    grey.setPixel(x, y, (grey.pixel(x, y) & 0xFFFFFF) | (uint(qAlpha(icon.pixel(x, y)) / 2) << 24));
            icon = grey;
        }
        return QPixmap::fromImage(icon);
    }
    QPixmap tile(size, size);
    // A new pixmap has undefined contents; without this the area outside the rounded corners could
    // show garbage.
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    static constexpr QRgb colors[] = {0x607d8b, 0xc62828, 0x1565c0, 0x6a1b9a, 0x2e7d32,
                                      0xef6c00, 0x00838f, 0x283593, 0x4e342e};
    // The modulo keeps the index inside the table as long as the table has at least
    // ArcadeSystemCount colours. A new emulator needs a colour of its own here.
    QColor color = QColor::fromRgb(colors[system % ArcadeSystemCount]);
    if (ghosted)
        color = QColor(160, 160, 160);
    p.setBrush(color);
    p.setPen(color.darker(130));
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), size / 6.0, size / 6.0);
    // The first word of the short name has to do, as the tile is small. System 0 stands for the
    // "All Systems" row.
    const QString text = system == 0 ? QStringLiteral("ALL") : GetArcadeSystemShortName(system).section(QLatin1Char(' '), 0, 0);
    QFont font = p.font();
    font.setBold(true);
    int pixels = std::max(8, size / 4);
    font.setPixelSize(pixels);
    // Shrinks the text until it leaves 8 pixels free in the width, but not below 7 pixels of
    // height. For a tile of 48 the size starts at 12 and goes down while the text is wider than
    // 40.
    while (pixels > 7 && QFontMetrics(font).horizontalAdvance(text) > size - 8)
        font.setPixelSize(--pixels);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(tile.rect(), Qt::AlignCenter, text);
    return tile;
}

}   // namespace

// Takes a snapshot of the emulators' state; the rows are judged by it and not by the disk, so
// collect it anew before opening the chooser. Entry 0 gets just a title, for the "All Systems"
// row.
SelectSystemFacts CollectSelectSystemFacts(const ArcadeEmulatorRegistry &registry)
{
    SelectSystemFacts facts;
    for (int system = 1; system < ArcadeSystemCount; ++system) {
        const auto s = size_t(system);
        facts.HasEmulator[s] = HasArcadeSystemEmulator(registry, system);
        facts.HasGamesList[s] = ArcadeGamesListExists(system);
        facts.HasMissFile[s] = FileExistsNotEmpty(GamesListFolder(0, system) + GetEmulatorListFileName(system, 3));
        facts.CanCreateList[s] = true;   // every arcade emulator has a list reader
        facts.Titles[s] = ArcadeSystemTitle(system, true, registry.EmulatorFile[s]);
    }
    facts.Titles[0] = ArcadeSystemTitle(0);
    return facts;
}

// A purpose outside the table gives an empty text instead of reading past its end.
QString SelectSystemPurposeText(int purpose)
{
    if (purpose < 0 || purpose >= int(std::size(PurposeTexts)))
        return QString();
    return QString::fromLatin1(PurposeTexts[purpose]);
}

// Decides in one place whether the window has an "All Systems" row, extended selection and the
// hint about Ctrl and Shift, and how Result() evaluates the rows.
bool SelectSystemAllowsSeveral(int purpose)
{
    return purpose == SelectSystemCreateGamesLists || purpose == SelectSystemScanGames
           || purpose == SelectSystemScanMissing;
}

// Tells whether a row is usable for the purpose. System 0 and numbers out of range are refused
// before the facts are indexed. For software lists the only usable row is the emulator the window
// was opened for, and the facts are not asked; the other purposes need at least an emulator that
// is set up. Scanning for missing files also needs a games list and a record of an earlier scan.
bool SelectSystemOffers(int purpose, int system, int opener, const SelectSystemFacts &facts)
{
    if (system < 1 || system >= ArcadeSystemCount)
        return false;
    const auto s = size_t(system);
    const bool setUp = facts.HasEmulator[s];
    switch (purpose) {
    case SelectSystemImageTools:
        return setUp && facts.HasGamesList[s];
    case SelectSystemCreateGamesLists:
        return setUp && facts.CanCreateList[s];
    case SelectSystemDefaultSettings:
        return setUp && system != ArcadeSystemDemul && system != ArcadeSystemDice;
    case SelectSystemRomsPaths:
        return setUp && system != ArcadeSystemDaphne && system != ArcadeSystemDice;
    case SelectSystemScanGames:
        return setUp && facts.HasGamesList[s];
    case SelectSystemScanMissing:
        return setUp && facts.HasGamesList[s] && facts.HasMissFile[s] && system != ArcadeSystemDaphne;
    case SelectSystemSoftwareLists:
        return system == opener;
    default:
        return false;
    }
}

// Writes the choices into the settings. "For This Task Only" covers the scan mode and the MAME
// sets mode; the software-list mode and the device sets option change for good in either case. The
// parking has room for one set of values, so it must be restored before the next choice is taken,
// or the temporary mode would be parked as the lasting one.
void TakeSelectSystemChoices(int purpose, const SelectSystemChoices &choices, MainIniSettings &settings,
                             ScanTaskParking &parking)
{
    // Read before the sets mode is overwritten below; read later, the parking would hold the new
    // value and nothing could be restored.
    const int oldSetsMode = settings.ScanSetsModeMAME;
    if (ShowsSoftwareListBox(purpose))
        settings.CreateMAMESoftwareListGames = choices.SoftwareListMode;
    if (ShowsMameSetsBox(purpose))
        settings.ScanSetsModeMAME = choices.ScanSetsModeMAME;
    if (ShowsDeviceSetsBox(purpose))
        settings.AddMAMEDeviceSetsWithNoROMs = choices.AddDeviceSets ? 1 : 0;
    if (!IsScanTask(purpose))
        return;
    // With a stored scan mode of 0 and quick scan (1) chosen for this task, 0 is parked and the
    // settings hold 1 while the task runs; restoring brings back 0.
    if (choices.ForThisTaskOnly) {
        parking.ScanMode = settings.ScanGamesMode;
        parking.ScanSetsModeMAME = oldSetsMode;
    } else {
        // A lasting choice drops what was parked before, so that a later restore does not undo it.
        parking = ScanTaskParking();
    }
    settings.ScanGamesMode = choices.ScanMode;
}

// Puts back the modes parked for a single task. A parked value of -1 means there is nothing to
// restore for that setting. The parking is reset at the end, so that later changes to the settings
// are not overwritten by old values.
void RestoreParkedScanSettings(MainIniSettings &settings, ScanTaskParking &parking)
{
    if (parking.ScanMode != -1)
        settings.ScanGamesMode = parking.ScanMode;
    if (parking.ScanSetsModeMAME != -1)
        settings.ScanSetsModeMAME = parking.ScanSetsModeMAME;
    parking = ScanTaskParking();
}

// The numbers are the button ids of the "Choose Scan Mode" group, which follow the order of its
// captions. An unknown mode gives an empty text.
QString ScanModeHint(int scanMode)
{
    switch (scanMode) {
    case 0:
        return QStringLiteral("Full Scan (Validate ROMs/CHDs)");
    case 1:
        return QStringLiteral("Quick Scan (Search Files Only)");
    case 2:
        return QStringLiteral("Force Games Available No Matter What!");
    default:
        return QString();
    }
}

namespace {

// Declared ahead because MakeScanChoiceBoxes comes before the definition.
QGroupBox *AddChoiceBox(const QString &title, const char *name, const QStringList &captions,
                        const QStringList &notes, int checked, QButtonGroup *&group);

// Under the software-list modes: the link to the list customiser and the "?" help button.
void AddSoftwareListBoxActions(QGroupBox *box)
{
    auto *row = new QHBoxLayout;
    auto *link = new QLabel(box);
    link->setObjectName(QStringLiteral("LabelCustomizeSoftwareLists"));
    const QString caption = QStringLiteral("customize, disable software lists you don't want");
    // Navy, blue while the mouse is over it; in Night Mode the theme's link colour.
    auto paint = [link, caption](bool hot) {
        const QString colour = NightModeEnabled ? link->palette().color(QPalette::Link).name()
                               : hot            ? QStringLiteral("#0000ff")
                                                : QStringLiteral("#000080");
        // The colour is part of the link's markup, so a change of colour means setting the whole
        // text again.
        link->setText(QStringLiteral("<a href=\"customize\" style=\"color:%1\">%2</a>").arg(colour, caption.toHtmlEscaped()));
    };
    paint(false);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setCursor(Qt::PointingHandCursor);
    // Qt sends the link's target when the mouse enters it and an empty string when the mouse
    // leaves, which switches the colour on and off.
    QObject::connect(link, &QLabel::linkHovered, link, [paint](const QString &href) { paint(!href.isEmpty()); });
    QObject::connect(link, &QLabel::linkActivated, link, [] {
        // The hook is looked up at the click, not when the box is built, so it may be set at any
        // time before; while it is not set, the click does nothing.
        if (SoftwareListBoxHooks().Customize)
            SoftwareListBoxHooks().Customize();
    });
    auto *help = new QPushButton(QStringLiteral("?"), box);
    help->setObjectName(QStringLiteral("ButtonSoftwareListHelp"));
    help->setToolTip(QStringLiteral("What is this ?"));
    // Without this the button could become the default one of the window and open the help on
    // Enter.
    help->setAutoDefault(false);
    const int side = help->fontMetrics().height() + 10;
    help->setFixedSize(side, side);
    QObject::connect(help, &QPushButton::clicked, help, [] {
        if (SoftwareListBoxHooks().ShowHelp)
            SoftwareListBoxHooks().ShowHelp();
    });
    row->addWidget(link, 1);
    row->addWidget(help);
    // The cast relies on AddChoiceBox giving its boxes a vertical layout; change both together.
    static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
}

}   // namespace

// One set of hooks is shared by all windows that show the software-list box. The reference is
// returned so that the program can assign its functions to it; the object lives until the program
// ends.
SoftwareListBoxActions &SoftwareListBoxHooks()
{
    static SoftwareListBoxActions actions;
    return actions;
}

// Builds the option boxes without a parent. The caller has to put ScanModeBox, MAMESoftwareListBox
// and AddMAMEDeviceSetWithNoROMs into a layout, which then owns them. The task-only check box and
// the MAME sets box are already inside ScanModeBox, so hiding that one hides them too.
ScanChoiceBoxes MakeScanChoiceBoxes(const SelectSystemChoices &start, bool withTaskOnly)
{
    ScanChoiceBoxes b;
    b.ScanModeBox = AddChoiceBox(QStringLiteral("Choose Scan Mode"), "ScanModeBox",
                                 {QStringLiteral("Full Scan"), QStringLiteral("Quick Scan"), QStringLiteral("Force Games Available")},
                                 {QStringLiteral("(validate all ROMs/CHDs, CRC32/SHA-1 checksum)"),
                                  QStringLiteral("(search .zip; .7z; .chd game/bios/device files only)"),
                                  QStringLiteral("(no validation or file search is done)")},
                                 start.ScanMode, b.ScanModes);
    if (withTaskOnly) {
        b.ScanModeCurrentTaskOnly = new QCheckBox(QStringLiteral("For This Task Only"));
        b.ScanModeCurrentTaskOnly->setObjectName(QStringLiteral("ScanModeCurrentTaskOnly"));
        b.ScanModeCurrentTaskOnly->setToolTip(QStringLiteral("The selected mode will be used only for the current task\n"
                                                             "Uncheck this option to change scan mode permanently"));
        b.ScanModeCurrentTaskOnly->setChecked(start.ForThisTaskOnly);
        if (UltraHD4KMode)
            b.ScanModeCurrentTaskOnly->setMinimumHeight(LargeScreenMetricsFor(true).checkRowHeight);
        b.ScanModeBox->layout()->addWidget(b.ScanModeCurrentTaskOnly);
    }
    b.ScanMAMESetsBox = AddChoiceBox(QStringLiteral("Scan MAME Sets (v0.162 or newer)"), "ScanMAMESetsBox",
                                     {QStringLiteral("All Sets"), QStringLiteral("Arcade/Machines"), QStringLiteral("Software List Games")},
                                     {}, start.ScanSetsModeMAME, b.SetModes);
    b.ScanModeBox->layout()->addWidget(b.ScanMAMESetsBox);
    b.MAMESoftwareListBox = AddChoiceBox(
        QStringLiteral("MAME Software List Games ") + (UltraHD4KMode ? QStringLiteral("(console/computer/handheld)")
                                                                      : QStringLiteral("(console/computer)")),
        "MAMESoftwareListBox",
        {QStringLiteral("Disable"), QStringLiteral("Enable: Update Mode"), QStringLiteral("Enable: Overwrite Mode")},
        {QStringLiteral("(do not create lists and delete files)"), QStringLiteral("(create new lists and update old lists)"),
         QStringLiteral("(delete all files and create new lists)")},
        start.SoftwareListMode, b.ListModes);
    AddSoftwareListBoxActions(b.MAMESoftwareListBox);
    b.AddMAMEDeviceSetWithNoROMs = new QCheckBox(QStringLiteral("Add MAME Device Sets With No ROMs"));
    b.AddMAMEDeviceSetWithNoROMs->setObjectName(QStringLiteral("AddMAMEDeviceSetWithNoROMs"));
    b.AddMAMEDeviceSetWithNoROMs->setChecked(start.AddDeviceSets);
    if (UltraHD4KMode)
        b.AddMAMEDeviceSetWithNoROMs->setMinimumHeight(LargeScreenMetricsFor(true).checkRowHeight);
    return b;
}

// The ids are the positions of the captions, which are the numbers kept in the settings.
// AddChoiceBox leaves one button checked in each exclusive group, so -1 does not occur. The
// task-only box is missing when the boxes were made without it, hence the pointer test before it
// is read.
SelectSystemChoices ScanChoiceBoxes::Choices() const
{
    SelectSystemChoices choices;
    choices.ScanMode = ScanModes->checkedId();
    choices.ForThisTaskOnly = ScanModeCurrentTaskOnly && ScanModeCurrentTaskOnly->isChecked();
    choices.ScanSetsModeMAME = SetModes->checkedId();
    choices.SoftwareListMode = ListModes->checkedId();
    choices.AddDeviceSets = AddMAMEDeviceSetWithNoROMs->isChecked();
    return choices;
}

namespace {

QGroupBox *AddChoiceBox(const QString &title, const char *name, const QStringList &captions,
                                                 const QStringList &notes, int checked, QButtonGroup *&group)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(box);
    // The group belongs to the box and goes with it. It is handed back through the reference
    // parameter so that Choices() can ask it for the checked button.
    group = new QButtonGroup(box);
    // The large arrangement: each choice a check row of the mode's height with its note right
    // under its caption.
    const int rowHeight = UltraHD4KMode ? LargeScreenMetricsFor(true).checkRowHeight : 0;
    // The position of the caption becomes the button's id, so reordering the captions changes the
    // meaning of stored settings. There may be fewer notes than captions, or none; the buttons
    // beyond them get no note.
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i]);
        group->addButton(radio, i);
        radio->setMinimumHeight(rowHeight);
        QVBoxLayout *choice = layout;
        if (rowHeight > 0 && i < notes.size()) {
            choice = new QVBoxLayout;
            choice->setSpacing(0);
            layout->addLayout(choice);
        }
        choice->addWidget(radio);
        if (i < notes.size()) {
            auto *note = new QLabel(notes[i]);
            note->setIndent(UltraHD4KMode ? 29 : 22);
            choice->addWidget(note);
        }
    }
    // The chosen mode is shown bold.
    auto embolden = [group] {
        for (QAbstractButton *button : group->buttons()) {
            QFont font = button->font();
            font.setBold(button->isChecked());
            button->setFont(font);
        }
    };
    // The function object holds its own copy of the group pointer, not the reference parameter, so
    // it stays valid after this function has returned and the caller's structure has been copied.
    QObject::connect(group, &QButtonGroup::idToggled, box, embolden);
    // A stored value out of range falls back to the first choice: with three captions, 5 or -1
    // checks button 0.
    if (QAbstractButton *button = group->button(checked >= 0 && checked < captions.size() ? checked : 0))
        button->setChecked(true);
    embolden();
    return box;
}

}   // namespace


// Builds the rows from the facts and the option boxes from the start values, then shows the boxes
// that suit the purpose. The emulator the window was opened for is preselected, even when its row
// is greyed, provided the row can be selected; Ok then stays off until another row is chosen.
TFormArcadeSelectSystem::TFormArcadeSelectSystem(int purpose, int opener, const SelectSystemFacts &facts,
                                                 const SelectSystemChoices &start, QWidget *parent)
    : QDialog(parent), purpose_(purpose), facts_(facts)
{
    setObjectName(QStringLiteral("FormArcadeSelectSystem"));
    const bool several = SelectSystemAllowsSeveral(purpose);
    QString caption = QStringLiteral("Select One or More Systems");
    if (purpose == SelectSystemSoftwareLists)
        caption = QStringLiteral("Select a Scan Mode and a Software List Mode");
    else if (!several)
        caption = QStringLiteral("Select a System");
    const QString purposeText = SelectSystemPurposeText(purpose);
    if (!purposeText.isEmpty())
        caption += QStringLiteral(" [") + purposeText + QLatin1Char(']');
    setWindowTitle(caption);

    auto *columns = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 1);
    LabelSystemTitle = new QLabel(QStringLiteral("SYSTEM TITLE"));
    LabelSystemTitle->setObjectName(QStringLiteral("LabelSystemTitle"));
    QFont bold = LabelSystemTitle->font();
    bold.setBold(true);
    LabelSystemTitle->setFont(bold);
    left->addWidget(LabelSystemTitle);

    // Three cells a row and three rows show every emulator; the large-screen mode gives them the
    // large system tiles of its other arcade emulator selectors.
    const int iconSize = UltraHD4KMode ? LargeScreenSystemIconSize : 48;
    const QSize cell = UltraHD4KMode ? LargeScreenArcadeSystemTile : QSize(96, 84);
    SystemsListView = new QListWidget;
    SystemsListView->setObjectName(QStringLiteral("SystemsListView"));
    SetUpIconTiles(SystemsListView, iconSize, cell);
    SystemsListView->setSelectionMode(several ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    // Room for three by three cells plus a margin: with cells of 96 by 84 that is at least 312 by
    // 260 pixels.
    SystemsListView->setMinimumSize(cell.width() * 3 + 24, cell.height() * 3 + 8);
    // The list usually has the focus, so Enter and Escape are caught in eventFilter before it sees
    // them.
    SystemsListView->installEventFilter(this);
    left->addWidget(SystemsListView, 1);
    LabelMultiSelect = new QLabel(QStringLiteral("Hold Ctrl or Shift for multiple selections"));
    LabelMultiSelect->setObjectName(QStringLiteral("LabelMultiSelect"));
    LabelMultiSelect->setVisible(several);
    left->addWidget(LabelMultiSelect);

    // The rows: "All Systems" first when several can be chosen; rows the purpose does not offer
    // are greyed (for software lists also disabled).
    bool anyOffered = false;
    QListWidgetItem *preselected = nullptr;
    auto addRow = [&](int system, bool ghosted) {
        auto *item = new QListWidgetItem(QIcon(SystemTile(system, iconSize, ghosted)), GetArcadeSystemShortName(system));
        item->setData(SystemRole, system);
        item->setData(GhostedRole, ghosted);
        if (ghosted)
            item->setForeground(QColor(150, 150, 150));
        // For software lists a greyed row cannot even be selected. For other purposes it can,
        // which shows its title, but chosen alone it keeps Ok disabled.
        if (ghosted && purpose == SelectSystemSoftwareLists)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        SystemsListView->addItem(item);
        return item;
    };
    QListWidgetItem *allRow = several ? addRow(0, false) : nullptr;
    for (int system = 1; system < ArcadeSystemCount; ++system) {
        const bool offered = SelectSystemOffers(purpose, system, opener, facts);
        anyOffered = anyOffered || offered;
        QListWidgetItem *item = addRow(system, !offered);
        if (system == opener)
            preselected = item;
    }
    // When no emulator is usable there is nothing "All Systems" could stand for, so its row is
    // greyed afterwards; OkAllowed then refuses it through the role.
    if (allRow && !anyOffered) {
        allRow->setData(GhostedRole, true);
        allRow->setForeground(QColor(150, 150, 150));
        allRow->setIcon(QIcon(SystemTile(0, iconSize, true)));
    }

    auto *right = new QVBoxLayout;
    columns->addLayout(right);
    ScanChoiceBoxes boxes = MakeScanChoiceBoxes(start, true);
    ScanModeBox = boxes.ScanModeBox;
    ScanModeCurrentTaskOnly = boxes.ScanModeCurrentTaskOnly;
    ScanMAMESetsBox = boxes.ScanMAMESetsBox;
    MAMESoftwareListBox = boxes.MAMESoftwareListBox;
    AddMAMEDeviceSetWithNoROMs = boxes.AddMAMEDeviceSetWithNoROMs;
    // The copy also keeps the button groups, which Choices(), OkAllowed() and the connection below
    // need. It has to be set before they are used.
    boxes_ = boxes;
    right->addWidget(ScanModeBox);
    right->addWidget(MAMESoftwareListBox);
    right->addWidget(AddMAMEDeviceSetWithNoROMs);
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("Ok"));
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setToolTip(QStringLiteral("Close and continue"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Close and cancel operation"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    right->addLayout(buttons);

    // Done after the boxes have been added to the layouts and so have a parent; a widget without
    // one would open as a window of its own when made visible.
    MAMESoftwareListBox->setVisible(ShowsSoftwareListBox(purpose));
    AddMAMEDeviceSetWithNoROMs->setVisible(ShowsDeviceSetsBox(purpose));
    ScanMAMESetsBox->setVisible(ShowsMameSetsBox(purpose));
    ScanModeBox->setVisible(purpose != SelectSystemDefaultSettings);

    connect(ButtonOk, &QPushButton::clicked, this, &TFormArcadeSelectSystem::PressOk);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SystemsListView, &QListWidget::itemSelectionChanged, this, &TFormArcadeSelectSystem::SelectionChanged);
    connect(SystemsListView, &QListWidget::itemDoubleClicked, this, [this] {
        if (ButtonOk->isEnabled())
            PressOk();
    });
    // For software lists the mode takes part in enabling Ok: with "Disable" chosen there is
    // nothing to create.
    connect(boxes_.ListModes, &QButtonGroup::idClicked, this, &TFormArcadeSelectSystem::SelectionChanged);
    if (UltraHD4KMode) {
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        for (QPushButton *b : {ButtonOk, ButtonCancel})
            b->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    }

    // A chooser of one system without a system to start from chooses the first one offered: the
    // row that shows as current is the one Ok takes.
    for (int row = 0; !several && !preselected && row < SystemsListView->count(); ++row) {
        QListWidgetItem *item = SystemsListView->item(row);
        if (!item->data(GhostedRole).toBool() && (item->flags() & Qt::ItemIsSelectable))
            preselected = item;
    }
    if (preselected && (preselected->flags() & Qt::ItemIsSelectable))
        preselected->setSelected(true);
    // Moves the keyboard position without touching the selection. When nothing is preselected, the
    // first row becomes current but not selected, and Ok stays disabled.
    SystemsListView->setCurrentItem(preselected ? preselected : SystemsListView->item(0),
                                    QItemSelectionModel::NoUpdate);
    // Sets the title and the Ok button for the starting state, since no selection signal comes
    // when no row was preselected, and the current row was set after the selection.
    SelectionChanged();
}

// Lists the rows in the order shown, "All Systems" first where it exists, as plain values that
// Result() can evaluate without the widgets.
QList<SystemChoiceItem> TFormArcadeSelectSystem::Items() const
{
    QList<SystemChoiceItem> items;
    for (int row = 0; row < SystemsListView->count(); ++row) {
        const QListWidgetItem *item = SystemsListView->item(row);
        items.append({item->data(SystemRole).toInt(), item->data(GhostedRole).toBool(), item->isSelected()});
    }
    return items;
}

SelectSystemChoices TFormArcadeSelectSystem::Choices() const { return boxes_.Choices(); }

int TFormArcadeSelectSystem::Result() const
{
    return SystemChoiceResult(Items(), SelectSystemAllowsSeveral(purpose_));
}

// Software lists need one selected row and a mode other than "Disable" (id 0). Otherwise a single
// row must not be greyed, while two or more are accepted even if some are: the greyed flags go
// along in Items(). An empty selection is refused.
bool TFormArcadeSelectSystem::OkAllowed() const
{
    const QList<QListWidgetItem *> selected = SystemsListView->selectedItems();
    if (purpose_ == SelectSystemSoftwareLists)
        return selected.size() == 1 && boxes_.ListModes->checkedId() != 0;
    if (selected.size() > 1)
        return true;
    return selected.size() == 1 && !selected.first()->data(GhostedRole).toBool();
}

void TFormArcadeSelectSystem::SelectionChanged()
{
    const QListWidgetItem *current = SystemsListView->currentItem();
    const QList<QListWidgetItem *> selected = SystemsListView->selectedItems();
    // The current row can lie outside the selection, for instance after it was deselected with
    // Ctrl. The title then comes from the first selected row. With nothing selected the title
    // stays as it was.
    if (!selected.isEmpty())
        current = selected.contains(SystemsListView->currentItem()) ? SystemsListView->currentItem() : selected.first();
    if (current && !selected.isEmpty())
        LabelSystemTitle->setText(facts_.Titles[size_t(current->data(SystemRole).toInt())].toUpper());
    ButtonOk->setEnabled(OkAllowed());
}

void TFormArcadeSelectSystem::PressOk()
{
    // Nothing chosen yet: the chooser stays open.
    if (!OkAllowed() || SystemsListView->selectedItems().isEmpty())
        return;
    accept();
}

// Enter confirms when Ok is enabled and is swallowed otherwise. Left to QDialog, it could click
// whichever push button is the default at that moment, Cancel included.
void TFormArcadeSelectSystem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ButtonOk->isEnabled())
            PressOk();
        return;
    }
    QDialog::keyPressEvent(event);   // Escape cancels
}

// Sends Enter and Escape from the list straight to the window's own key handling; returning true
// keeps the list from handling them as well. Other keys, such as the arrows, go on to the list.
bool TFormArcadeSelectSystem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SystemsListView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns the chosen result, or -1 when the window was cancelled or the rows gave no result; in
// both of those cases the settings and the parking stay untouched. After a choice for one task the
// caller has to run RestoreParkedScanSettings with the same parking once the task has ended.
int RunSelectSystemDialog(int purpose, int opener, const SelectSystemFacts &facts, MainIniSettings &settings,
                          ScanTaskParking &parking, QWidget *parent)
{
    SelectSystemChoices start;
    start.ScanMode = settings.ScanGamesMode;
    start.ScanSetsModeMAME = settings.ScanSetsModeMAME;
    start.SoftwareListMode = settings.CreateMAMESoftwareListGames;
    start.AddDeviceSets = settings.AddMAMEDeviceSetsWithNoROMs != 0;
    TFormArcadeSelectSystem form(purpose, opener, facts, start, parent);
    if (form.exec() != QDialog::Accepted)
        return -1;
    const int result = form.Result();
    if (result != -1)
        TakeSelectSystemChoices(purpose, form.Choices(), settings, parking);
    return result;
}

#include "moc_uArcadeSelectSystem.cpp"
