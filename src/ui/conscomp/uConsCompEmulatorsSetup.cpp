/*
 * Lets the user set up to EmulatorSlotCount emulators for each system, with their titles and
 * parameters, and one virtual drive tool for all systems. Choosing a system leads through
 * SelectSystem and ShowPage to ShowSlot, which copies the model's slot for the current system and
 * page into the edit boxes; typing goes the other way, straight into that slot. Edits thus survive
 * a change of page or system, but they are saved only when the dialog is accepted. The current
 * system and page are shared by nearly all handlers, which do nothing to a slot while no system is
 * chosen.
 */
#include "ui/conscomp/uConsCompEmulatorsSetup.h"
#include "ui/common/SmallDialogs.h"

#include "ui/common/uMessageBox.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/conscomp/ConsoleSystemsList.h"
#include "core/Globals.h"
#include "appearance/ThemeState.h"
#include "appearance/ShellHelpers.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/LargeScreenLayouts.h"
#include "core/uCommonCustom.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption and the object names of one parameter row. The second edit box has no entry of its
// own: its name is `edit` with a 2 added, such as EmuCartridgeParameter2.
struct RowText {
    const char *caption;
    const char *edit;
    const char *reset;
    const char *media;
};
// The position in this table is the row number that ParameterRowMediaKind takes, so the order here
// has to match that function, or captions would stand over the parameters of another medium.
constexpr RowText RowTexts[ParameterRowCount] = {
    {"Cartridge Parameter (\"%s\" tag required for filename)", "EmuCartridgeParameter", "IconCartridgeReset", "IconCartridge"},
    {"Disc Image Parameter (\"%s\" tag required for filename)", "EmuDiscImageParameter", "IconDiscImageReset", "IconDiscImage"},
    {"Boot Disc Parameter (load disc from virtual drive)", "EmuBootDiscParameter", "IconBootDiscReset", "IconBootDisc"},
    {"Floppy Disk Parameter (\"%s\" tag required for filename)", "EmuFloppyDiskParameter", "IconFloppyDiskReset", "IconFloppyDisk"},
    {"Cassette Tape Parameter (\"%s\" tag required for filename)", "EmuCassetteTapeParameter", "IconCassetteTapeReset", "IconCassetteTape"},
    {"Hard Disk Drive Parameter (\"%s\" tag required for filename)", "EmuHardDiskDriveParameter", "IconHardDiskDriveReset", "IconHardDiskDrive"},
};

// A folder does not count as existing, and an empty path gives false. Callers that want no warning
// for an empty path test for that themselves.
bool Exists(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

} // namespace

// Builds the controls first and connects the systems list near the end, so that the first
// selection finds every widget it fills. The model is opened before anything else because the
// drive boxes and the slots are filled from it.
TFormConsCompEmulatorsSetup::TFormConsCompEmulatorsSetup(ConsoleSystemSettings &settings, int firstSystem, QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FormConsCompEmulatorsSetup"));
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Emulators Setup"));
    // In the large-screen mode this size is replaced at the end by the size of the grid and the
    // panel.
    resize(1200, 720);
    // The old titles section of the user's parameter file is dropped on opening; a file that
    // cannot take the change keeps it, and the user hears why.
    const QString openError = Model.Open(settings);
    if (!openError.isEmpty())
        ShowSettingsNotSaved(windowTitle(), Model.User.FileName(), openError);

    auto *columns = new QHBoxLayout(this);
    // The system to select comes first and the first system to list second: the list starts at 1,
    // which leaves out "All Systems".
    const ConsoleSystemsColumn column = AddConsoleSystemsColumn(this, columns, firstSystem, 1);
    Systems = column.Systems;
    LabelSystemTitle = column.Title;
    LabelSystemType = column.Kind;
    IconSystemType = column.KindIcon;
    QVBoxLayout *right = column.Right;

    auto *pages = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    // Pages count from 1, as button ids and as indexes of PageButtons, while raisedPages_ counts
    // its buttons from 0. ShowPage converts between the two.
    for (int page = 1; page <= EmulatorSlotCount; ++page) {
        auto *b = new QPushButton(QStringLiteral("Emulator %1").arg(page), this);
        b->setObjectName(QStringLiteral("Emulator%1PageButton").arg(page));
        b->setCheckable(true);
        group->addButton(b, page);
        raisedPages_.Add(pages, b);
        PageButtons[size_t(page)] = b;
    }
    pages->addStretch();
    right->addLayout(pages);
    // idClicked comes from clicks only, so a page that the code itself changes does not lead back
    // into ShowPage.
    connect(group, &QButtonGroup::idClicked, this, [this](int page) { ShowPage(page); });

    auto *emu = new QGridLayout;
    right->addLayout(emu);
    EmulatorFile = new QLineEdit(this);
    EmulatorFile->setObjectName(QStringLiteral("EmulatorFile"));
    // The path cannot be typed: it changes through ChooseEmulatorFile or the Clear button, which
    // update the model and then the whole page.
    EmulatorFile->setReadOnly(true);
    EmuFileNotFoundIcon = new QLabel(QStringLiteral("\u26A0"), this);
    EmuFileNotFoundIcon->setToolTip(QStringLiteral("Warning: file not found!"));
    ButtonSelectEmulator = new QPushButton(QStringLiteral("Select"), this);
    EmuDescription = new QLineEdit(this);
    EmuDescription->setObjectName(QStringLiteral("EmuDescription"));
    ButtonClearEmulator = new QPushButton(QStringLiteral("Clear"), this);
    emu->addWidget(new QLabel(QStringLiteral("Emulator Executable"), this), 0, 0);
    emu->addWidget(EmulatorFile, 0, 1);
    emu->addWidget(EmuFileNotFoundIcon, 0, 2);
    emu->addWidget(ButtonSelectEmulator, 0, 3);
    emu->addWidget(new QLabel(QStringLiteral("Emulator Title"), this), 1, 0);
    emu->addWidget(EmuDescription, 1, 1);
    emu->addWidget(ButtonClearEmulator, 1, 3);
    // The emulator's and the virtual drive tool's pictures, at the mode's emulator icon size.
    const int iconSide = UltraHD4KMode ? 48 : 32;
    EmuIcon = new QLabel(this);
    EmuIcon->setObjectName(QStringLiteral("EmuIcon"));
    EmuIcon->setFixedSize(iconSide, iconSide);
    emu->addWidget(EmuIcon, 0, 4, 2, 1, Qt::AlignCenter);

    auto *params = new QGridLayout;
    right->addLayout(params);
    params->addWidget(new QLabel(QStringLiteral("Param1"), this), 0, 1);
    params->addWidget(new QLabel(QStringLiteral("Param2"), this), 0, 2);
    const int mediaSide = UltraHD4KMode ? 32 : 16;
    // Each parameter takes two grid rows, the caption above its edit boxes, below the Param1 and
    // Param2 headings in grid row 0. Row 2, for example, uses grid rows 5 and 6.
    for (int row = 0; row < ParameterRowCount; ++row) {
        RowLabels[size_t(row)] = new QLabel(QString::fromLatin1(RowTexts[row].caption), this);
        Param1[size_t(row)] = new QLineEdit(this);
        Param1[size_t(row)]->setObjectName(QString::fromLatin1(RowTexts[row].edit));
        Param2[size_t(row)] = new QLineEdit(this);
        Param2[size_t(row)]->setObjectName(QString::fromLatin1(RowTexts[row].edit) + QLatin1Char('2'));
        ResetIcons[size_t(row)] = new QPushButton(QStringLiteral("\u21BA"), this);
        ResetIcons[size_t(row)]->setObjectName(QString::fromLatin1(RowTexts[row].reset));
        ResetIcons[size_t(row)]->setToolTip(QStringLiteral("Reload default parameter from \"emulator_parameters[default].ini\""));
        ResetIcons[size_t(row)]->setFixedWidth(UltraHD4KMode ? 48 : 32);
        // The row's media beside its reset icon, so that a row is known at a glance.
        const int mediaKind = ParameterRowMediaKind(row);
        MediaIcons[size_t(row)] = new QLabel(this);
        MediaIcons[size_t(row)]->setObjectName(QString::fromLatin1(RowTexts[row].media));
        MediaIcons[size_t(row)]->setFixedSize(mediaSide, mediaSide);
        // The icon name is passed with its length, so it does not have to end in a null character.
        MediaIcons[size_t(row)]->setPixmap(
            InterfaceIcon(QString::fromLatin1(MediaKindTable[size_t(mediaKind)].IconFile.data(),
                                              qsizetype(MediaKindTable[size_t(mediaKind)].IconFile.size())),
                          mediaSide));
        MediaIcons[size_t(row)]->setToolTip(MediaKindCaption(mediaKind));
        params->addWidget(RowLabels[size_t(row)], row * 2 + 1, 0, 1, 3);
        params->addWidget(Param1[size_t(row)], row * 2 + 2, 1);
        params->addWidget(Param2[size_t(row)], row * 2 + 2, 2);
        params->addWidget(MediaIcons[size_t(row)], row * 2 + 2, 3, Qt::AlignCenter);
        params->addWidget(ResetIcons[size_t(row)], row * 2 + 2, 4);
        // The handler captures the row by value because the loop variable is gone when it runs.
        // Slot() is looked up at each keystroke, so the text goes to the system and page shown at
        // that moment.
        connect(Param1[size_t(row)], &QLineEdit::textEdited, this, [this, row](const QString &t) {
            if (!filling_ && system_ > 0)
                Slot().Param1[size_t(row)] = t;
        });
        connect(Param2[size_t(row)], &QLineEdit::textEdited, this, [this, row](const QString &t) {
            if (!filling_ && system_ > 0)
                Slot().Param2[size_t(row)] = t;
        });
        // A reset concerns this row of the current page only; ResetRow adds the media kind and the
        // page to the row number.
        connect(ResetIcons[size_t(row)], &QPushButton::clicked, this, [this, row] { ResetRow(row); });
    }
    params->setColumnStretch(1, 1);
    params->setColumnStretch(2, 1);

    auto *drive = new QGroupBox(QStringLiteral("Virtual Drive"), this);
    auto *driveGrid = new QGridLayout(drive);
    DaemonToolsFile = new QLineEdit(drive);
    DaemonToolsFile->setObjectName(QStringLiteral("DaemonToolsFile"));
    DaemonToolsFile->setReadOnly(true);
    VirtualDriveFileNotFoundIcon = new QLabel(QStringLiteral("\u26A0"), drive);
    VirtualDriveFileNotFoundIcon->setToolTip(QStringLiteral("Warning: file not found!"));
    ButtonSelectDaemonTools = new QPushButton(QStringLiteral("Select"), drive);
    DaemonToolsMount = new QLineEdit(drive);
    DaemonToolsMount->setObjectName(QStringLiteral("DaemonToolsMount"));
    DaemonToolsUnmount = new QLineEdit(drive);
    DaemonToolsUnmount->setObjectName(QStringLiteral("DaemonToolsUnmount"));
    ButtonDaemonToolsHelp = new QPushButton(QStringLiteral("?"), drive);
    driveGrid->addWidget(new QLabel(QStringLiteral("Executable"), drive), 0, 0);
    driveGrid->addWidget(DaemonToolsFile, 0, 1);
    driveGrid->addWidget(VirtualDriveFileNotFoundIcon, 0, 2);
    driveGrid->addWidget(ButtonSelectDaemonTools, 0, 3);
    VirtualDriveIcon = new QLabel(drive);
    VirtualDriveIcon->setObjectName(QStringLiteral("VirtualDriveIcon"));
    VirtualDriveIcon->setFixedSize(iconSide, iconSide);
    driveGrid->addWidget(VirtualDriveIcon, 0, 4, 2, 1, Qt::AlignCenter);
    driveGrid->addWidget(new QLabel(QStringLiteral("Mount"), drive), 1, 0);
    driveGrid->addWidget(DaemonToolsMount, 1, 1);
    driveGrid->addWidget(new QLabel(QStringLiteral("Unmount"), drive), 2, 0);
    driveGrid->addWidget(DaemonToolsUnmount, 2, 1);
    driveGrid->addWidget(ButtonDaemonToolsHelp, 2, 3);
    right->addWidget(drive);
    right->addStretch();

    auto *bottom = new QHBoxLayout;
    ButtonSelectFolders = new QPushButton(QStringLiteral("Select Games Folders"), this);
    ButtonInstructions = new QPushButton(QStringLiteral("Help"), this);
    ButtonOk = new QPushButton(QStringLiteral("Apply"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Abort"), this);
    bottom->addWidget(ButtonSelectFolders);
    bottom->addWidget(ButtonInstructions);
    bottom->addStretch();
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    right->addLayout(bottom);

    // An empty answer means that nothing was chosen and leaves the slot as it is.
    connect(ButtonSelectEmulator, &QPushButton::clicked, this, [this] {
        const QString file = Choose(QStringLiteral("Select an emulator file for ") + SystemDisplayName(system_));
        if (!file.isEmpty())
            ChooseEmulatorFile(file);
    });
    connect(ButtonClearEmulator, &QPushButton::clicked, this, &TFormConsCompEmulatorsSetup::ButtonClearEmulatorClick);
    connect(EmuDescription, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!filling_ && system_ > 0)
            Slot().Title = t;
    });
    connect(ButtonSelectDaemonTools, &QPushButton::clicked, this, [this] {
        const QString file = Choose(QStringLiteral("Select an application to mount/unmount disc images"));
        if (file.isEmpty())
            return;
        // The settings loaded for the chosen tool replace the whole drive record, including mount
        // and unmount parameters typed before. Like the other edits this stays in the model until
        // the dialog is accepted.
        const VirtualDriveSettings v = LoadVirtualDriveSettings(file);
        Model.Drive = v;
        filling_ = true;
        DaemonToolsFile->setText(file);
        DaemonToolsMount->setText(v.Mount);
        DaemonToolsUnmount->setText(v.Unmount);
        filling_ = false;
        VirtualDriveFileNotFoundIcon->setVisible(!Exists(file));
        ShowFileIcon(VirtualDriveIcon, file);
    });
    // The drive settings are a single record for all systems, so unlike the slot handlers these
    // two need no chosen system.
    connect(DaemonToolsMount, &QLineEdit::textEdited, this, [this](const QString &t) { Model.Drive.Mount = t; });
    connect(DaemonToolsUnmount, &QLineEdit::textEdited, this, [this](const QString &t) { Model.Drive.Unmount = t; });
    connect(ButtonDaemonToolsHelp, &QPushButton::clicked, this, &TFormConsCompEmulatorsSetup::ShowDaemonToolsHelp);
    connect(ButtonInstructions, &QPushButton::clicked, this, &TFormConsCompEmulatorsSetup::ShowHelp);
    connect(ButtonSelectFolders, &QPushButton::clicked, this, [this] {
        // The games folders window is opened through a function set by the owner of the dialog;
        // without one the button does nothing.
        if (OpenGamesFolders)
            OpenGamesFolders(system_);
    });
    // Both buttons go through the overridden done(), which does the saving, so nothing has to be
    // saved here.
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(Rejected); });

    DaemonToolsFile->setText(Model.Drive.Tool);
    DaemonToolsMount->setText(Model.Drive.Mount);
    DaemonToolsUnmount->setText(Model.Drive.Unmount);
    // No tool at all is a normal state and gets no warning; only a path whose file is missing
    // does.
    VirtualDriveFileNotFoundIcon->setVisible(!Model.Drive.Tool.isEmpty() && !Exists(Model.Drive.Tool));
    ShowFileIcon(VirtualDriveIcon, Model.Drive.Tool);

    // The item is null when the list loses its current row; the page then keeps showing the last
    // system.
    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    // With the handler connected just above, this call fills the dialog for the first time: it
    // selects the system, shows page 1 and loads its slot. Before the connection it would leave
    // the page empty.
    Systems->setCurrentRow(column.RowToSelect);
    // Has to follow the creation of all buttons, since it sets the height of those it finds in the
    // window.
    LayoutConsoleSystemsWindow4K(this, column, ButtonOk, ButtonCancel);
    // The first page was shown before the large arrangement gave the buttons their font and
    // height: its button is raised again above them.
    if (UltraHD4KMode)
        raisedPages_.SetLeastHeight(LargeScreenMetricsFor(true).checkRowHeight);
}

// An empty path clears the picture, so the icon of the slot shown before does not remain. The
// label's fixed width, 48 or 32 pixels, gives the icon size.
void TFormConsCompEmulatorsSetup::ShowFileIcon(QLabel *icon, const QString &path)
{
    icon->setPixmap(path.isEmpty() ? QPixmap() : EmulatorFileIcon(path, icon->width()));
}

// ChooseFile, when set, answers in place of the file dialog. Both callers take an empty result as
// a cancelled choice.
QString TFormConsCompEmulatorsSetup::Choose(const QString &title)
{
    if (ChooseFile)
        return ChooseFile(title);
    return ChooseExecutableFile(this, title, EmulatorFile ? EmulatorFile->text() : QString());
}

// Reached from the systems list and open to direct calls as well. In a direct call
// ShowConsoleSystem moves the list to the system, which runs this method a second time inside the
// first; both runs set the same values, and the nested one finds the row already current and goes
// no deeper.
void TFormConsCompEmulatorsSetup::SelectSystem(int system)
{
    if (!IsConsoleSystemNumber(system))
        return;
    // Set before any call below, because ShowConsoleSystem may come back here through the list and
    // ShowPage loads the slot of this system.
    system_ = system;
    ShowConsoleSystem(Systems, LabelSystemTitle, LabelSystemType, IconSystemType, system);
    // Rows for media that the system does not take stay in place with their text greyed, so the
    // layout does not jump between systems. Only their icons vanish, and with the reset icon the
    // way to reset such a row.
    for (int row = 0; row < ParameterRowCount; ++row) {
        const bool enabled = SystemTakesMediaKind(system, ParameterRowMediaKind(row));
        RowLabels[size_t(row)]->setEnabled(enabled);
        Param1[size_t(row)]->setEnabled(enabled);
        Param2[size_t(row)]->setEnabled(enabled);
        MediaIcons[size_t(row)]->setVisible(enabled);
        ResetIcons[size_t(row)]->setVisible(enabled);
    }
    // Each change of system starts again at the first emulator, whichever page was open before.
    ShowPage(1);
}

// Makes a page current and loads its slot before showing it; the other way round, the boxes would
// miss what the load fills in. A page outside 1 to EmulatorSlotCount is ignored and the current
// one stays.
void TFormConsCompEmulatorsSetup::ShowPage(int page)
{
    if (page < 1 || page > EmulatorSlotCount)
        return;
    page_ = page;
    raisedPages_.SetCurrent(page - 1);
    ButtonClearEmulator->setToolTip(QStringLiteral("Clear emulator %1 settings (emulator and parameters)").arg(page));
    if (system_ > 0)
        Model.LoadEmulatorSlot(system_, page_);   // empty Param1 rows are filled again
    ShowSlot();
}

// Copies the current slot into the widgets and changes nothing in the model. Whatever alters a
// slot other than by typing has to call this afterwards, or the boxes keep the old text.
void TFormConsCompEmulatorsSetup::ShowSlot()
{
    if (system_ < 1)
        return;
    // While this is set, the edit handlers write nothing back, so filling the boxes cannot alter
    // the slot that is being read through the reference below.
    filling_ = true;
    const EmulatorSetupSlot &s = Slot();
    EmulatorFile->setText(s.Path);
    EmulatorFile->setToolTip(QStringLiteral("Emulator %1 Executable").arg(page_));
    EmuDescription->setText(s.Title);
    for (int row = 0; row < ParameterRowCount; ++row) {
        Param1[size_t(row)]->setText(s.Param1[size_t(row)]);
        Param2[size_t(row)]->setText(s.Param2[size_t(row)]);
    }
    // An unused slot has an empty path and shows no warning; a path that names a folder or a
    // missing file does.
    EmuFileNotFoundIcon->setVisible(!s.Path.isEmpty() && !Exists(s.Path));
    ShowFileIcon(EmuIcon, s.Path);
    filling_ = false;
}

// Hands the path to the model for the current system and page, then shows the slot as a whole and
// not just the path, so that anything else the model changed with it is seen as well.
void TFormConsCompEmulatorsSetup::ChooseEmulatorFile(const QString &path)
{
    if (system_ < 1)
        return;
    Model.SetEmulatorFile(system_, page_, path);
    ShowSlot();
}

// Clears the slot of the current page alone. There is no question first, but the cleared slot is
// saved only when the dialog is accepted.
void TFormConsCompEmulatorsSetup::ButtonClearEmulatorClick()
{
    if (system_ < 1)
        return;
    Model.ClearSlot(system_, page_);
    ShowSlot();
}

// Reloads one parameter row from the defaults, or explains why nothing changed. Defaults are
// looked up for an emulator, so a slot without a path is left alone without a message.
void TFormConsCompEmulatorsSetup::ResetRow(int row)
{
    if (system_ < 1 || Slot().Path.isEmpty())
        return;
    // The media kind limits the reload to the clicked row, and the result tells whether a default
    // was found. Only then do the boxes need filling again.
    if (Model.LoadEmulatorParameters(system_, ConsoleEmulatorsSetupModel::LoadMode::Reset, ParameterRowMediaKind(row), page_)) {
        ShowSlot();
        return;
    }
    // A click that changes nothing says why, so the user knows to write the parameter.
    const qint64 highlight = qint64(ThemePalette[2]);
    // Puts the names that differ from case to case, the emulator's file and the parameter file, in
    // bold and in a theme colour within the plain sentence.
    const auto bold = [highlight](const QString &text) {
        AddMessageBoxText(text, highlight, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    };
    // The message is put together from pieces: it is prepared first, the pieces are added in
    // reading order, and only ShowMessageBox displays it.
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    There is no default parameter for "));
    bold(QFileInfo(Slot().Path).fileName());
    AddMessageBoxText(QStringLiteral(" and ") + SystemDisplayName(system_) + QStringLiteral(" (") + ParameterRowMediaName(row)
                      + QStringLiteral(") in "));
    bold(GetEmulatorParametersIniName(false, 1));
    AddMessageBoxText(QStringLiteral(".\r\n\r\n    The parameters stay as they are: type them in the edit boxes."));
    ShowMessageBox(QStringLiteral("Emulators Setup"), QStringLiteral("Reload Default Parameter"), -1, MessageIconInfo, 0, 2);
}

// Every way of closing passes through here: the two buttons, and also the Escape key and the
// window's close button, which Qt turns into a rejection. Saving in this place alone means that no
// other way out writes the edits.
void TFormConsCompEmulatorsSetup::done(int r)
{
    if (r == Accepted) {
        // The dialog closes even when saving fails. The failures are kept in SaveFailures, where
        // they can still be read after the dialog has ended.
        SaveFailures = Model.Save(settings_);
        ShowSettingsNotSaved(QStringLiteral("Emulators Setup"), SaveFailures, QString(), true);
    }
    QDialog::done(r);
}

// The name of the parameter file is fetched when the text is built, while the number of emulators
// is written out in it and has to be changed by hand together with EmulatorSlotCount.
void TFormConsCompEmulatorsSetup::ShowHelp()
{
    PrepareMessageBox(false);
    // The pieces are joined and not formatted, so the %s reaches the user as it stands, as the tag
    // to type.
    AddMessageBoxText(QStringLiteral("    Set emulators filenames, titles, emulator command line parameters and games folders.\r\n\r\n"
                                     "Remember to insert a %s tag in the parameter so it can be replaced by the game filename.\r\n\r\n"
                                     "    Emulator parameters are read from ")
                      + GetEmulatorParametersIniName(false, 0)
                      + QStringLiteral(" file. Arguments are separated by blanks; double quotes keep an argument with blanks "
                                       "together, and the game file always stays one argument.\r\n\r\n"
                                       "    You can use four (4) emulators per system. Do not use the same emulator filename more "
                                       "than once in the same system.\r\n\r\n    The Boot Disc Parameter setting is used for CD/DVD "
                                       "images mounted on a virtual drive.\r\n\r\n    Parameter 2 is optional. You can use it to launch "
                                       "a game with different parameters. Most emulators don't need this.\r\n\r\n    Want to reset "
                                       "emulator title to default ? Clear the title edit box, select another system and back or click "
                                       "\"Apply\" button to exit."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Emulators Setup\r\nUsage Instructions"), -1, MessageIconInfo, 0, 2);
}

// Built like ShowHelp, but with true as the first argument, which names the file for the virtual
// drive parameters and not the one for the emulators.
void TFormConsCompEmulatorsSetup::ShowDaemonToolsHelp()
{
    PrepareMessageBox(false);
    // The section names and file name patterns are plain text here, so they have to be kept in
    // step by hand with the way a tool's settings are looked up.
    AddMessageBoxText(QStringLiteral("    Some emulators require a real CD/DVD for proper emulation instead of loading an image file. Only disc "
                                     "images mounted on a virtual drive can be used.\r\n\r\n    The mount and unmount parameters are kept in ")
                      + GetEmulatorParametersIniName(true, 0)
                      + QStringLiteral(", in a section named after the tool: Daemon Tools (DTLite*, Daemon*), Virtual CloneDrive "
                                       "(VCDMount*), Alcohol 120% (AxCmd) or [Custom Virtual Drive] for any other program, for "
                                       "example udisksctl with the mount parameters loop-setup -f \"%s\".\r\n\r\n    To enable/disable "
                                       "mounting images on virtual drive, select a game in main games list and open the popup menu "
                                       "(mouse right-click). Choose Play +mount image in virtual drive option."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Mouting Disc Images on a Virtual Drive"), -1, MessageIconInfo, 0, 2);
}

#include "moc_uConsCompEmulatorsSetup.cpp"
