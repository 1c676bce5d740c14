/*
 * Builds the full MAME option editor as one dialog and carries option values between its controls
 * and State. The constructor makes eight pages whose controls are registered by name; those names
 * are also the keys of State's maps, so one loop per kind of control can fill or read the form.
 * The first show runs FormShow, which reads the option files into State and State into the
 * controls. Ok goes through done and SaveAndClose, which take the way back and write the files.
 * The opener has to fill State and the header texts before showing the dialog, since FormShow
 * reads them.
 */
#include "ui/mameopts/uMAMESettings.h"

#include "core/FileServices.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/arcade/SelectMAMEFile.h"
#include "core/ArcadeSystems.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/ThemeState.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/common/MameEditorParts.h"
#include "core/MameOptionFile.h"
#include "mameopts/MameValueSources.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Four lists run in parallel: these names, the button names, the captions and the builders in
// BuildForm. Entry i describes page i + 1 as ShowPage counts, so a page inserted in one list has
// to go to the same place in the others. ShowPage's limit of 8, its callers' fixed page numbers
// and the button index hidden in LayoutMameSettingsLarge follow the same order.
const char *const PageNames[] = {"Panel1_Folders", "Panel2_Video1", "Panel3_Video2", "Panel4_Video3a",
                                 "Panel5_LUA",     "Panel6_Input",  "Panel7_Miscellaneous", "Panel8_SDL"};
const char *const PageButtonNames[] = {"ButtonPageFolders", "ButtonPageVideo1", "ButtonPageVideo2", "ButtonPageVideo3",
                                       "ButtonPageLUA", "ButtonPageInput", "ButtonPageMiscellaneous", "ButtonPageSDLMAMEInput"};
const char *const PageCaptions[] = {"Folders", "Video", "Video 2", "Video 3", "LUA and Audio", "Input", "Miscellaneous", "SDL"};

// Indexed by the screen field number (ScreenFieldName and its fellows), the same index that picks
// Field in a MameScreenRow. The order here therefore decides which stored value a box shows and
// changes.
const char *const ScreenBoxes[] = {"ScreenName", "ScreenAspectRatio", "ScreenResolution", "ScreenRefreshRate", "ScreenView"};
// The first half of each box's tooltip; ScreensSelectorSelect appends the chosen screen. The
// refresh rate has no text here and is left out where those tooltips are set.
const char *const ScreenHints[] = {"Explicit name of", "Aspect ratio of", "Preferred resolution of", "", "Preferred view for"};

// Turns the plain char tables of this form into QString. The bytes are read as Latin-1, so names
// and captions passed through it should stay ASCII.
QString S(const char *text) { return QString::fromLatin1(text); }

// The cast is unchecked: it holds for groups whose layout is a QVBoxLayout, as those used here are
// expected to have. Giving a group another kind of layout would break the row makers that append
// through this.
QVBoxLayout *GroupLayout(QWidget *group) { return static_cast<QVBoxLayout *>(group->layout()); }

} // namespace

// Builds the whole form at once, before the opener has set State. What depends on State's mode,
// such as the custom file's hidden and disabled controls, therefore waits for FormShow, or is read
// at the moment of a click.
TFormMAMESettings::TFormMAMESettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMAMESettings"));
    setWindowTitle(QStringLiteral("Emulator Settings"));
    BuildForm();
}

// Adds a gauge to a group and gives it its design position and first label text. The label's
// tooltip doubles as the store for the label format: UpdateGaugeLabel falls back to it when
// State.Hint has no format for the gauge. Without a range entry the gauge keeps its own range and
// position.
TGaugeBar2 *TFormMAMESettings::Gauge(QWidget *group, const QString &name)
{
    const MameGaugeSpec *range = FindMameGauge(name);
    TGaugeBar2 *gauge = LabelledGauge(group, name, range);
    QLabel *label = gaugeLabels_.value(name);
    if (range) {
        // The format goes in before SetPosition, because moving the gauge can already call
        // UpdateGaugeLabel, which reads the format from this tooltip.
        label->setToolTip(QString::fromLatin1(range->labelFormat));
        gauge->SetPosition(float(range->design));
    }
    // Written directly as well, so that the label has a text even where no range was found or the
    // design position equals the one the gauge already had.
    label->setText(MameGaugeLabel(name, gauge->Position(), label->toolTip()));
    return gauge;
}

TEditEx *TFormMAMESettings::Edit(QWidget *group, const QString &name, const QString &caption)
{
    return EditRow(group, name, caption, {});
}

// Makes a stand-alone push button and registers it under its name. The group's layout is tested
// first, so a group without one still gets the button as its child, just not placed in a row.
TBitBtnEx *TFormMAMESettings::Button(QWidget *group, const QString &name, const QString &caption, std::function<void()> click)
{
    auto *button = new TBitBtnEx(group);
    button->setText(caption);
    Register(button, name);
    connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    if (group && group->layout())
        group->layout()->addWidget(button);
    return button;
}

// Makes an edit with an optional caption above it and small buttons to its right, and enters the
// edit in edits_, from which filling and saving reach it. Everything is named after the edit: the
// caption is name + "Label", and a button is the name plus a suffix chosen by its text. An empty
// caption leaves out the label and gives the edit an empty tooltip.
TEditEx *TFormMAMESettings::EditRow(QWidget *group, const QString &name, const QString &caption,
                                    std::initializer_list<std::pair<QString, std::function<void()>>> buttons)
{
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption);
        Register(label, name + QStringLiteral("Label"));
        GroupLayout(group)->addWidget(label);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    auto *edit = new TEditEx;
    Register(edit, name);
    edits_.insert(name, edit);
    edit->setToolTip(caption);
    row->addWidget(edit, 1);
    for (const auto &[text, click] : buttons) {
        // The button's text decides its registered name. "Select" on
        // SDLAlternativeLibGLToUseCustom gives SDLAlternativeLibGLToUseCustomButtonSelect, which
        // BuildSdlPage looks up again to enable it. A text other than "Select" or "Clear" counts
        // as a reset, so two such buttons in one row would share a name.
        const QString suffix = text == QLatin1String("Select") ? QStringLiteral("ButtonSelect")
            : text == QLatin1String("Clear")                   ? QStringLiteral("ButtonClear")
                                                               : QStringLiteral("ButtonReset");
        auto *button = new TBitBtnEx;
        button->setText(text);
        Register(button, name + suffix);
        button->setFixedWidth(70);
        // The handler is copied into the connection because the initializer list holding it ends
        // with the call, long before the button is clicked.
        connect(button, &QPushButton::clicked, this, [click = click] { click(); });
        row->addWidget(button);
    }
    GroupLayout(group)->addLayout(row);
    return edit;
}

// Makes a flat list of rows for the plugins, shader chains, BIOS sets and languages. Sorting is
// left off on purpose of use: ControlsToState takes a row's position as its index in State's list,
// so a reordered view would save the wrong row. A list with one column hides its header.
QTreeWidget *TFormMAMESettings::RowList(QWidget *group, const QString &name, const QStringList &headers)
{
    auto *list = new QTreeWidget;
    Register(list, name);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setHeaderHidden(headers.size() == 1);
    list->setRootIsDecorated(false);
    list->setMinimumHeight(120);
    GroupLayout(group)->addWidget(list, 1);
    return list;
}

// Makes eight numbered rows of a choice and a free text, named stem1 to stem8 with the edit called
// stem1Custom and so on. The boxes and edits are entered in combos_ and edits_ by hand here, as
// the row does not come from Combo or EditRow; without that they would be neither filled nor
// saved.
void TFormMAMESettings::MappingRows(QVBoxLayout *column, const QString &groupName, const QString &caption, const QString &stem)
{
    QWidget *group = Group(column, groupName, caption);
    for (int i = 1; i <= 8; ++i) {
        const QString name = stem + QString::number(i);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("#%1").arg(i));
        auto *combo = new TComboBox2Ex;
        Register(combo, name);
        combos_.insert(name, combo);
        combo->addItems(State.Items.value(name));
        auto *edit = new TEditEx;
        Register(edit, name + QStringLiteral("Custom"));
        edits_.insert(name + QStringLiteral("Custom"), edit);
        // EnableCustomNameEdit: the custom name is edited only with "Custom Name" chosen.
        connect(combo, &QComboBox::currentIndexChanged, edit, [edit](int index) { edit->setEnabled(index == 1); });
        row->addWidget(label);
        row->addWidget(combo);
        row->addWidget(edit, 1);
        GroupLayout(group)->addLayout(row);
    }
}

// Puts the window together from top to bottom: header, page buttons, the stack of pages and the
// bottom row. The pages are built here and not on first use, because StateToControls and
// ControlsToState walk over the controls of the whole form, whichever page is shown.
void TFormMAMESettings::BuildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);

    // The top bar.
    const Header header = MakeHeader();
    header.Panel->setAutoFillBackground(true);
    header.Status->setToolTip(QStringLiteral("Game Status"));
    outer->addWidget(header.Panel);

    // Page buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    pageButtons_ = PageButtons(buttons, {std::begin(PageButtonNames), std::end(PageButtonNames)},
                               {std::begin(PageCaptions), std::end(PageCaptions)}, this, [this](int page) { ShowPage(page); });
    outer->addLayout(buttons);

    pages_ = new QStackedWidget;
    // Member function pointers in page order. The assertion below compares their number with
    // PageNames only, so a swapped order would compile and put pages under the wrong names and
    // buttons.
    QWidget *(TFormMAMESettings::*builders[])() = {
        &TFormMAMESettings::BuildFoldersPage, &TFormMAMESettings::BuildVideoPage,  &TFormMAMESettings::BuildVideo2Page,
        &TFormMAMESettings::BuildVideo3Page,  &TFormMAMESettings::BuildLuaPage,    &TFormMAMESettings::BuildInputPage,
        &TFormMAMESettings::BuildMiscPage,    &TFormMAMESettings::BuildSdlPage};
    static_assert(std::size(builders) == std::size(PageNames));
    size_t index = 0;
    for (const auto builder : builders) {
        QWidget *page = (this->*builder)();
        Register(page, S(PageNames[index++]));
        // The stack holds the scrolling wrapper, not the page itself. Code that needs the page, as
        // LayoutMameSettingsLarge does for Panel2_Video1, has to fetch it by its registered name
        // and not through the stack.
        pages_->addWidget(ScrollingPage(page));
    }
    outer->addWidget(pages_, 1);

    // The bottom panel.
    auto *bottom = new QWidget;
    Register(bottom, QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(bottom);
    auto bottomButton = [this, row](const char *name, const char *caption, std::function<void()> click) {
        return BottomButton(row, name, caption, this, std::move(click));
    };
    bottomButton("ButtonReadFile", "Reload Settings", [this] { ButtonReadFileClick(); })->setToolTip(QStringLiteral("Reload configuration files"));
    bottomButton("ButtonResetToDefault", "Reset to Default", [this] { ButtonResetToDefaultClick(); });
    ReloadHelpButton(row, this);
    row->addSpacing(20);
    // Entering the box in checks_ lets it be found like the others, but its value lives in
    // State.ValidateAllCustomFiles. StateToControls and ControlsToState therefore each give it a
    // step of its own.
    checks_.insert(QStringLiteral("SaveValidateAllCustomFiles"), ValidateWithHelp(row, this));
    row->addStretch(1);
    // Ok and Cancel both end in done, which saves for Accepted alone. Closing with Escape comes
    // through the same place as Rejected, so there is one spot that decides about saving.
    bottomButton("ButtonOk", "Ok", [this] { done(QDialog::Accepted); })->setDefault(true);
    bottomButton("ButtonCancel", "Cancel", [this] { done(QDialog::Rejected); });
    outer->addWidget(bottom);
    resize(1200, 820);
}

// Lays out the folders in three columns: three path lists that take several folders, then single
// edits from a table. Some of these are read elsewhere by name: FolderArtworks and FolderFontFiles
// in SelectMameFile, and FolderManualsPDF by ManualsFolder and SetManualsFolder. Renaming one here
// has to be followed there.
QWidget *TFormMAMESettings::BuildFoldersPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2);
    FolderList(c0, QStringLiteral("FolderROMs"), QStringLiteral("Path to ROM Sets and CHD Files"), false);
    FolderList(c0, QStringLiteral("FolderIniFiles"), QStringLiteral("Path to Ini Files"), false);
    FolderList(c0, QStringLiteral("FolderArtworks"), QStringLiteral("Path to Artwork Files / Effect Overlay Files"), false);
    struct F {
        QVBoxLayout *column;
        const char *name, *caption;
        int mode;
    };
    // One row per edit: its column, registered name, caption and the mode handed on to FolderEdit.
    // The edits of a column appear in the order of this table, and those of the first column below
    // the three lists.
    const F folders[] = {
        {c0, "FolderSamples", "Path to Audio Sample Sets", 1},
        {c1, "FolderHashFiles", "Path to Software Definition Files (Hash)", 0},
        {c1, "FolderCheatFiles", "Path to Cheat Files", 1},
        {c1, "FolderCrosshairFiles", "Path to Crosshair Files", 1},
        {c1, "FolderFontFiles", "Path to Font Files", 1},
        {c1, "FolderControllerDefinitions", "Path to Controller Definitions", 1},
        {c1, "FolderPluginFiles", "Path to LUA Plugin Files", 0},
        {c1, "FolderLanguageFiles", "Path to UI Translation Files", 0},
        {c1, "FolderHomePath", "Path For LUA Plugins To Store Data (Read/Write)", 0},
        {c1, "FolderLooseSoftware", "Path To Loose Software (Not Listed In Software Lists)", 0},
        {c2, "FolderGamesConfigurations", "Directory to Save Configurations", 0},
        {c2, "FolderNVRAM", "Directory to Save NVRAM Contents", 0},
        {c2, "FolderMemoryCards", "Directory to Save Memory Card Contents", 0},
        {c2, "FolderInputDeviceLogs", "Directory to Save Input Device Logs", 0},
        {c2, "FolderSaveStates", "Directory to Save States", 0},
        {c2, "FolderGameSnapshots", "Directory to Save Screenshots", 1},
        {c2, "FolderDiff", "Directory to Save CHD Difference Files", 0},
        {c2, "FolderDebuggerComments", "Directory to Save Debugger Comments", 0},
        {c2, "FolderShareEmulatedMachines", "Directory To Share With Emulated Machines", 0},
        {c2, "FolderManualsPDF", "Directory to Game Manual Files (PDF)", 0},
    };
    for (const F &f : folders)
        FolderEdit(f.column, S(f.name), S(f.caption), f.mode);
    for (QVBoxLayout *c : {c0, c1, c2})
        c->addStretch(1);
    return page;
}

// Lays out the picture options in four columns with the vector group across the foot. The page's
// layout has to remain a QGridLayout: LayoutMameSettingsLarge casts it to one without a check,
// empties it and places the same groups again by name.
QWidget *TFormMAMESettings::BuildVideoPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2), *c3 = AddColumn(grid, 3);
    QWidget *g = Group(c0, QStringLiteral("RenderOptionsGroupBox"), QStringLiteral("Render Options"));
    CheckBoxes(g, {
        {"WindowMode", "Window Mode"}, {"MaximizeWindow", "Maximize Window"}, {"KeepAspectRatio", "Keep Aspect Ratio"},
        {"WaitVerticalSync", "Wait Vertical Sync"}, {"BilinearFilter", "Use Bilinear Filter"}, {"UnevenStretch", "Uneven Stretch"},
        {"UnevenStretchX", "Uneven Stretch Hor"}, {"UnevenStretchY", "Uneven Stretch Vert"},
        {"AutoUnevenStretchXY", "Auto Uneven Stretch"}, {"IntegerScaleOverscan", "Integer Scale Overscan"},
        {"EnableMenuBar", "Enable Menu Bar"}});
    Edit(g, QStringLiteral("IntegerScaleFactorHorizontal"), QStringLiteral("Integer Scale Factor Hor"));
    Edit(g, QStringLiteral("IntegerScaleFactorVertical"), QStringLiteral("Integer Scale Factor Vert"));
    Combo(g, QStringLiteral("MonitorProvider"), QStringLiteral("Monitor Provider"));
    Edit(g, QStringLiteral("AttachWindow"), QStringLiteral("Attach To Arbitrary Window"));

    g = Group(c1, QStringLiteral("GameScreenGroupBox"), QStringLiteral("Game Screen"));
    for (const char *gauge : {"Prescale_ScaleScreen", "Brightness", "Contrast", "Gamma", "PauseBrightness"})
        Gauge(g, S(gauge));
    EditRow(g, QStringLiteral("EffectOverlay"), QStringLiteral("Visual Effects Overlay"),
            {{QStringLiteral("Select"), [this] { SelectMameFile(QStringLiteral("EffectOverlay"), 28); }}});
    g = Group(c1, QStringLiteral("ScreenRotationGroupBox"), QStringLiteral("Screen Rotation"));
    CheckBoxes(g, {
        {"FlipX", "Flip Left-Right"}, {"FlipY", "Flip Upside-Down"}, {"RotateRight", "Right"}, {"RotateLeft", "Left"},
        {"AutoRotateRight", "Auto Right"}, {"AutoRotateLeft", "Auto Left"}, {"Rotate", "Auto"}});

    g = Group(c2, QStringLiteral("FullScreenGroupBox"), QStringLiteral("Full Screen"));
    Check(g, QStringLiteral("TripleBuffer"), QStringLiteral("Triple Buffer"));
    Check(g, QStringLiteral("SwitchResolution"), QStringLiteral("Switch Resolution"));
    for (const char *gauge : {"FullScreenBrightness", "FullScreenContrast", "FullScreenGamma"})
        Gauge(g, S(gauge));

    g = Group(c3, QStringLiteral("ArtworkGroupBox"), QStringLiteral("Artwork"));
    CheckBoxes(g, {
        {"ArtworkBackdrops", "Backdrops"}, {"ArtworkBezels", "Bezels"}, {"ArtworkOverlays", "Overlays"},
        {"ArtworkCrop", "Crop"}, {"ArtworkControlPanels", "Control Panels"}, {"ArtworkMarquees", "Marquees"}});
    Edit(g, QStringLiteral("FallbackArtwork"), QStringLiteral("Fallback Artwork"));
    Edit(g, QStringLiteral("OverrideArtwork"), QStringLiteral("Override Artwork"));

    // The vector group gets row 1 of the grid and spans its four columns, which keeps its row of
    // gauges apart from the column stretches above.
    auto *vectorColumn = new QVBoxLayout;
    grid->addLayout(vectorColumn, 1, 0, 1, 4);
    g = Group(vectorColumn, QStringLiteral("VectorGroupBox"), QStringLiteral("Vector"));
    for (const char *gauge : {"VectorFlickerEffect", "VectorBeamWidthMin", "VectorBeamWidthMax", "VectorBeamIntensityWeight",
                              "VectorBeamDotSize"})
        Gauge(g, S(gauge));
    Check(g, QStringLiteral("Antialias"), QStringLiteral("Antialias"));
    for (QVBoxLayout *c : {c0, c1, c2, c3})
        c->addStretch(1);
    return page;
}

// Builds the screens, snapshot and performance groups. The five screen boxes are one view onto
// five stored rows: ScreensSelector picks the row, ScreensSelectorSelect loads it into the boxes
// and ScreenBoxSelect writes a change back at once. Saving therefore needs no further step for the
// rows that are not on view.
QWidget *TFormMAMESettings::BuildVideo2Page()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2);
    QWidget *g = Group(c0, QStringLiteral("ScreensGroupBox"), QStringLiteral("Screens"));
    TComboBox2Ex *selector = Combo(g, QStringLiteral("ScreensSelector"), QString());
    connect(selector, &QComboBox::currentIndexChanged, this, [this] { ScreensSelectorSelect(); });
    const char *const captions[] = {"Name", "Aspect Ratio", "Resolution", "Hz", "View"};
    for (int field = 0; field < 5; ++field) {
        TComboBox2Ex *box = Combo(g, S(ScreenBoxes[field]), S(captions[field]));
        // Name and resolution accept typed text beside the list; the other three boxes allow a
        // choice from their items only.
        box->setEditable(field == ScreenFieldName || field == ScreenFieldResolution);
        if (QLabel *label = qobject_cast<QLabel *>(Control(S(ScreenBoxes[field]) + QStringLiteral("Label"))))
            label->setToolTip(S(ScreenHints[field]));
        // The text signal is used rather than the index signal, so typing in an editable box
        // reaches State as well. The lambda takes a copy of field, since the loop variable is gone
        // when the signal comes.
        connect(box, &QComboBox::currentTextChanged, this, [this, field] { ScreenBoxSelect(field); });
    }
    // Resets the selected screen's row and leaves the other four rows alone. The refresh rate is
    // not among the fields it resets. ScreenBoxSelect is called explicitly because a box already
    // at its first item sends no change signal.
    Button(g, QStringLiteral("ScreenButtonDefaultSettings"), QStringLiteral("Reset"), [this] {
        for (int field : {ScreenFieldName, ScreenFieldAspect, ScreenFieldResolution, ScreenFieldView}) {
            combos_[S(ScreenBoxes[field])]->setCurrentIndex(0);
            ScreenBoxSelect(field);   // the row takes "Auto" too, so that the reset is saved
        }
    });
    Gauge(g, QStringLiteral("NumberScreens"));

    g = Group(c1, QStringLiteral("SnapshotsGroupBox"), QStringLiteral("Snapshots / Movies"));
    EditRow(g, QStringLiteral("SnapName"), QStringLiteral("Name Format"),
            {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("SnapName")]->setText(QStringLiteral("%g/%i")); }}});
    auto *viewRow = Combo(g, QStringLiteral("SnapView"), QStringLiteral("View"));
    Q_UNUSED(viewRow);
    Button(g, QStringLiteral("SnapViewButtonDefault"), QStringLiteral("Reset"), [this] { combos_[QStringLiteral("SnapView")]->setCurrentIndex(0); });
    TAdvOfficeCheckBoxEx *autoSize = Check(g, QStringLiteral("SnapSizeAuto"), QStringLiteral("Auto Resolution"));
    auto *sizeRow = new QHBoxLayout;
    auto *custom = new QLabel(QStringLiteral("Custom"));
    Register(custom, QStringLiteral("SnapSizeCustomLabel"));
    auto *width = new TEditEx;
    Register(width, QStringLiteral("SnapSizeWidth"));
    edits_.insert(QStringLiteral("SnapSizeWidth"), width);
    auto *x = new QLabel(QStringLiteral("X"));
    Register(x, QStringLiteral("SnapSizeXLabel"));
    auto *height = new TEditEx;
    Register(height, QStringLiteral("SnapSizeHeight"));
    edits_.insert(QStringLiteral("SnapSizeHeight"), height);
    for (QWidget *w : {static_cast<QWidget *>(custom), static_cast<QWidget *>(width), static_cast<QWidget *>(x), static_cast<QWidget *>(height)})
        sizeRow->addWidget(w);
    GroupLayout(g)->addLayout(sizeRow);
    // The custom size applies only without the automatic one, so the two edits and their labels
    // are enabled as a set in the opposite state of the check box. This runs on a change of state,
    // including one made while the form is filled.
    connect(autoSize, &TAdvOfficeCheckBoxEx::stateChanged, this, [=] {
        for (QWidget *w : {static_cast<QWidget *>(custom), static_cast<QWidget *>(width), static_cast<QWidget *>(x), static_cast<QWidget *>(height)})
            w->setEnabled(!autoSize->Checked());
    });
    Check(g, QStringLiteral("SnapBilinear"), QStringLiteral("Apply Bilinear Filter"));
    Check(g, QStringLiteral("SnapBurnIn"), QStringLiteral("Burn-in Snapshot"));

    g = Group(c2, QStringLiteral("PerformanceGroupBox"), QStringLiteral("Performance"));
    TGaugeBar2 *speed = Gauge(g, QStringLiteral("Speed"));
    // A right click on the speed gauge brings it back to 1.0. The custom policy makes Qt send the
    // request signal instead of opening a context menu.
    speed->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(speed, &QWidget::customContextMenuRequested, speed, [speed] { speed->SetPosition(1.0f); });
    Combo(g, QStringLiteral("Frameskip"), QStringLiteral("Frameskip"));
    Combo(g, QStringLiteral("ThreadPriority"), QStringLiteral("Thread Priority"));
    Combo(g, QStringLiteral("NumberProcessors"), QStringLiteral("# of CPUs"));
    Gauge(g, QStringLiteral("Benchmark"));
    Gauge(g, QStringLiteral("SecondsToRun"));
    CheckBoxes(g, {
        {"AutoFrameskip", "Auto Frameskip"}, {"Throttle", "Throttle"}, {"Sleep", "Sleep"}, {"Multithreading", "Multithreading"},
        {"RefreshSpeed", "Refresh Speed"}, {"SyncronizeRefreshRate", "Sync Refresh Rate"}, {"LowLatency", "Low Latency"}});
    for (QVBoxLayout *c : {c0, c1, c2})
        c->addStretch(1);
    return page;
}

// Builds the video effects page with its three sub-pages. The BGFX controls lie directly on the
// page, while the Direct3D and OpenGL effects each have a panel that ShowEffectsPage shows or
// hides. Sub-pages count from 1 in the order of the buttons: 1 BGFX, 2 Direct3D, 3 OpenGL.
QWidget *TFormMAMESettings::BuildVideo3Page()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    const char *const effects[] = {"ButtonPageVideoEffectsBGFX", "ButtonPageVideoEffectsHLSL", "ButtonPageVideoEffectsGLSL"};
    const char *const effectCaptions[] = {"BGFX Post-Processing Effects", "Direct3D Post-Processing Effects",
                                          "OpenGL Post-Processing Effects"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new TSpeedButtonEx;
        button->SetCaption(S(effectCaptions[i]));
        // The shared group index makes the three buttons exclude one another, apart from the page
        // buttons above, which are a set of their own.
        button->SetGroupIndex(2);
        button->setFixedHeight(28);
        button->setMinimumWidth(230);
        Register(button, S(effects[i]));
        connect(button, &TSpeedButtonEx::clicked, this, [this, i] { ShowEffectsPage(i + 1); });
        effectButtons_ << button;
        top->addWidget(button);
    }
    // The second button starts pressed to match the Direct3D panel, the one left visible at the
    // end of this method. StateToControls later chooses the sub-page that State names.
    effectButtons_[1]->SetDown(true);
    top->addStretch(1);
    auto *videoLabel = new QLabel(QStringLiteral("Video Output Mode"));
    Register(videoLabel, QStringLiteral("VideoOutputModeLabel"));
    top->addWidget(videoLabel);
    auto *video = new TComboBox2Ex;
    Register(video, QStringLiteral("VideoOutputMode"));
    combos_.insert(QStringLiteral("VideoOutputMode"), video);
    top->addWidget(video);
    auto *videoHelp = new TBitBtnEx;
    videoHelp->setText(QStringLiteral("?"));
    videoHelp->setFixedWidth(30);
    Register(videoHelp, QStringLiteral("VideoOutputModeButtonHelp"));
    connect(videoHelp, &QPushButton::clicked, this, [this] { VideoOutputModeHelp(); });
    top->addWidget(videoHelp);
    outer->addLayout(top);

    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1);
    QWidget *g = Group(c0, QStringLiteral("BGFXBackendGroupBox"), QStringLiteral("BGFX Backend to Use"));
    Combo(g, QStringLiteral("BGFXBackend"), QString());
    Check(g, QStringLiteral("BGFXDebug"), QStringLiteral("Debug"));
    g = Group(c1, QStringLiteral("BGFXPathGroupBox"), QStringLiteral("Path to BGFX Files"));
    // The folder is put into an empty text, so the selection replaces what the edit held instead
    // of adding to it. An empty answer from the folder dialog leaves the edit as it was.
    EditRow(g, QStringLiteral("BGFXPath"), QString(), {{QStringLiteral("Select"), [this] {
                const QString folder = SelectFolderPath(QStringLiteral("Path to BGFX Files"), false);
                if (!folder.isEmpty())
                    edits_[QStringLiteral("BGFXPath")]->setText(PutFolderIntoText(QString(), folder, 0));
            }}});
    g = Group(c0, QStringLiteral("BGFXShadowMaskGroupBox"), QStringLiteral("Shadow Mask Texture"));
    EditRow(g, QStringLiteral("BGFXShadowMaskTextureName"), QString(),
            {{QStringLiteral("Select"), [this] { SelectMameFile(QStringLiteral("BGFXShadowMaskTextureName"), 32); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("BGFXShadowMaskTextureName")]->setText(QStringLiteral("slot-mask.png")); }}});
    g = Group(c1, QStringLiteral("BGFXLUTGroupBox"), QStringLiteral("LUT Texture Name"));
    EditRow(g, QStringLiteral("BGFXLUTTextureName"), QString(),
            {{QStringLiteral("Select"), [this] { SelectFile(QStringLiteral("BGFXLUTTextureName"), QStringLiteral("PNG Image File (*.png)|*.png"), QStringLiteral("Select a LUT texture file"), 0); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("BGFXLUTTextureName")]->clear(); }}});
    auto *chainsColumn = new QVBoxLayout;
    outer->addLayout(chainsColumn, 1);
    g = Group(chainsColumn, QStringLiteral("BGFXScreenShaderChainsGroupBox"), QStringLiteral("Screen Shader Chains"));
    EditRow(g, QStringLiteral("BGFXScreenShaderChains"), QString(),
            {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("BGFXScreenShaderChains")]->setText(QStringLiteral("default")); }}});
    chains_ = RowList(g, QStringLiteral("BGFXScreenShaderChains_ListView"), {QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Author")});
    // Replaces the whole chain text with the current row's name, which is column 1; column 0 is
    // the title shown to the user. It serves both the double click and "Set Active", and does
    // nothing when no row is current.
    auto setActive = [this] {
        if (QTreeWidgetItem *item = chains_->currentItem())
            edits_[QStringLiteral("BGFXScreenShaderChains")]->setText(item->text(1));
    };
    connect(chains_, &QTreeWidget::itemDoubleClicked, this, setActive);
    auto *chainButtons = new QHBoxLayout;
    auto chainButton = [this, chainButtons](const char *name, const char *caption, std::function<void()> click) {
        auto *button = new TBitBtnEx;
        button->setText(S(caption));
        Register(button, S(name));
        connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
        chainButtons->addWidget(button);
    };
    // Goes back to the chain text kept by FormShow after its first reading, so this button undoes
    // changes to one option without reading the files again.
    chainButton("BGFXScreenShaderChainsButtonReload", "Reload", [this] { edits_[QStringLiteral("BGFXScreenShaderChains")]->setText(loadedChains_); });
    // Works on the text in the edit and not on the list, so chains that were typed by hand stay
    // part of what AddShaderChain receives.
    chainButton("BGFXScreenShaderChains_ListViewButtonAdd", "Add", [this] {
        if (QTreeWidgetItem *item = chains_->currentItem()) {
            TEditEx *edit = edits_[QStringLiteral("BGFXScreenShaderChains")];
            edit->setText(AddShaderChain(edit->text(), item->text(1)));
        }
    });
    chainButton("BGFXScreenShaderChains_ListViewButtonSelect", "Set Active", setActive);
    auto *link = new QLabel(QStringLiteral("<a href=\"https://docs.mamedev.org/advanced/bgfx.html\">(click here for usage details)</a>"));
    Register(link, QStringLiteral("BGFXScreenShaderChainsLinkLabel"));
    link->setOpenExternalLinks(true);
    chainButtons->addStretch(1);
    chainButtons->addWidget(link);
    GroupLayout(g)->addLayout(chainButtons);

    // Direct3D effects, over the BGFX controls.
    panelVideo3b_ = new QWidget;
    Register(panelVideo3b_, QStringLiteral("Panel4_Video3b"));
    auto *bGrid = new QGridLayout(panelVideo3b_);
    QVBoxLayout *b0 = AddColumn(bGrid, 0), *b1 = AddColumn(bGrid, 1), *b2 = AddColumn(bGrid, 2);
    g = Group(b0, QStringLiteral("HLSLGroupBox"), QStringLiteral("HLSL"));
    TAdvOfficeCheckBoxEx *hlsl = Check(g, QStringLiteral("HLSLEnable"), QStringLiteral("Enable HLSL"));
    Check(g, QStringLiteral("YIQEnable"), QStringLiteral("Enable YIQ Colorspace"));
    Check(g, QStringLiteral("HLSLOversampling"), QStringLiteral("Enable HLSL Oversampling"));
    EditRow(g, QStringLiteral("HLSLPath"), QStringLiteral("Path to HLSL Files"), {{QStringLiteral("Select"), [this] {
                const QString folder = SelectFolderPath(QStringLiteral("Path to HLSL Files"), false);
                if (!folder.isEmpty())
                    edits_[QStringLiteral("HLSLPath")]->setText(PutFolderIntoText(QString(), folder, 0));
            }}});
    EditRow(g, QStringLiteral("ShadowMaskTexture"), QStringLiteral("Shadow Mask Texture"),
            {{QStringLiteral("Select"), [this] { SelectMameFile(QStringLiteral("ShadowMaskTexture"), 31); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("ShadowMaskTexture")]->setText(QStringLiteral("shadow-mask.png")); }}});
    Combo(g, QStringLiteral("ShadowMaskTileMode"), QStringLiteral("Shadow Mask Tile Mode"));
    g = Group(b1, QStringLiteral("VectorPostProcessingGroupBox"), QStringLiteral("Vector Post-Processing"));
    for (const char *gauge : {"VectorBeamSmooth", "VectorMaximumAttenuation", "VectorMinimumLengthAttenuation"})
        Gauge(g, S(gauge));
    g = Group(b1, QStringLiteral("HLSLIniFileGroupBox"), QStringLiteral("HLSL Ini File Name For This Game"));
    EditRow(g, QStringLiteral("HLSLIniFile"), QString(), {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("HLSLIniFile")]->setText(QStringLiteral("%g")); }}});
    Check(g, QStringLiteral("ReadCustomHLSLFile"), QStringLiteral("Read"));
    Check(g, QStringLiteral("WriteCustomHLSLFile"), QStringLiteral("Write"));
    g = Group(b2, QStringLiteral("HLSLUpscaleSnapGroupBox"), QStringLiteral("Upscaled Snap Resolution"));
    Edit(g, QStringLiteral("HLSLUpscaleSnapX"), QStringLiteral("Width"));
    // The one Reset button stands beside the height but sets both edits, as width and height
    // belong together: 2048 by 1536.
    EditRow(g, QStringLiteral("HLSLUpscaleSnapY"), QStringLiteral("Height"), {{QStringLiteral("Reset"), [this] {
                edits_[QStringLiteral("HLSLUpscaleSnapX")]->setText(QStringLiteral("2048"));
                edits_[QStringLiteral("HLSLUpscaleSnapY")]->setText(QStringLiteral("1536"));
            }}});
    g = Group(b2, QStringLiteral("BloomGroupBox"), QStringLiteral("Bloom Post-Processing"));
    Combo(g, QStringLiteral("BloomBlendMode"), QStringLiteral("Blend Mode"));
    Check(g, QStringLiteral("BloomLUTEnabled"), QStringLiteral("Enable LUT (Screen)"));
    EditRow(g, QStringLiteral("BloomLUTTextureScreen"), QString(),
            {{QStringLiteral("Select"), [this] { SelectFile(QStringLiteral("BloomLUTTextureScreen"), QStringLiteral("PNG Image File (*.png)|*.png"), QStringLiteral("Select a LUT texture file"), 0); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("BloomLUTTextureScreen")]->clear(); }}});
    Check(g, QStringLiteral("BloomLOOTUIEnabled"), QStringLiteral("Enable LUT (UI)"));
    EditRow(g, QStringLiteral("BloomLUTTextureUI"), QString(),
            {{QStringLiteral("Select"), [this] { SelectFile(QStringLiteral("BloomLUTTextureUI"), QStringLiteral("PNG Image File (*.png)|*.png"), QStringLiteral("Select a LUT texture file"), 0); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("BloomLUTTextureUI")]->clear(); }}});
    for (QVBoxLayout *c : {b0, b1, b2})
        c->addStretch(1);

    // OpenGL effects.
    panelVideo3c_ = new QWidget;
    Register(panelVideo3c_, QStringLiteral("Panel4_Video3c"));
    auto *cGrid = new QGridLayout(panelVideo3c_);
    QVBoxLayout *o0 = AddColumn(cGrid, 0), *o1 = AddColumn(cGrid, 1), *o2 = AddColumn(cGrid, 2);
    g = Group(o0, QStringLiteral("OpenGLGroupBox"), QStringLiteral("OpenGL"));
    CheckBoxes(g, {
        {"OpenGLForcePowerTwoTextures", "Force Power of Two Textures"},
        {"OpenGLDisableUseGL_ARBTextureRectangle", "Don't Use GL_ARB Texture Rectangle"},
        {"EnableOpenGL_VBO", "Enable VBO"}, {"EnableOpenGL_PBO", "Enable PBO"}, {"EnableGLSL", "Enable GLSL"},
        {"EnableOpenGLFilterNotFF", "Use OpenGL Filter Instead of FF Filter"}});
    // Makes two columns of ten rows each, GLSL_Shader_MAME0 to 9 and GLSL_Shader_Screen0 to 9. The
    // digit serves as the caption and ends the name, so the names have to keep counting from 0 to
    // match their keys in State.
    for (int kind = 0; kind < 2; ++kind) {
        QVBoxLayout *column = kind == 0 ? o1 : o2;
        g = Group(column, kind == 0 ? QStringLiteral("GLSLShaderMAMEGroupBox") : QStringLiteral("GLSLShaderScreenGroupBox"),
                  kind == 0 ? QStringLiteral("Custom OpenGL GLSL Shader Set MAME") : QStringLiteral("Custom OpenGL GLSL Shader Screen"));
        for (int i = 0; i < 10; ++i) {
            const QString name = (kind == 0 ? QStringLiteral("GLSL_Shader_MAME") : QStringLiteral("GLSL_Shader_Screen")) + QString::number(i);
            const QString title = kind == 0 ? QStringLiteral("Select a GLSL shader MAME file") : QStringLiteral("Select a GLSL shader screen file");
            // Name and title are captured by value, because both are rebuilt on each turn of the
            // loop. Kind 1 makes SelectFile open at the current shader's folder and shorten the
            // chosen name before storing it.
            EditRow(g, name, QString::number(i), {{QStringLiteral("Select"), [this, name, title] {
                        SelectFile(name, QStringLiteral("All Files (*)|*"), title, 1);
                    }}});
        }
    }
    for (QVBoxLayout *c : {o0, o1, o2})
        c->addStretch(1);
    // Fetched from checks_ because CheckBoxes made it as one of a list. The lookup has to come
    // after that group is built: operator[] on a missing key would insert a null pointer.
    TAdvOfficeCheckBoxEx *glsl = checks_[QStringLiteral("EnableGLSL")];
    // HLSL and GLSL exclude each other: switching one on switches the other off. Switching one off
    // leaves the other alone, so both may be off together.
    connect(hlsl, &TAdvOfficeCheckBoxEx::clicked, this, [hlsl, glsl] { if (hlsl->Checked()) glsl->SetChecked(false); });
    connect(glsl, &TAdvOfficeCheckBoxEx::clicked, this, [hlsl, glsl] { if (glsl->Checked()) hlsl->SetChecked(false); });
    // Positions 1 and 2 put both panels right under the row of buttons and above the BGFX grid,
    // although they were built last.
    outer->insertWidget(1, panelVideo3b_);
    outer->insertWidget(2, panelVideo3c_);
    panelVideo3c_->hide();
    return page;
}

// Builds the audio, auto-boot and plugin groups. The plugin list gets its rows and check marks in
// FillRowLists, and ControlsToState reads the marks back by row number.
QWidget *TFormMAMESettings::BuildLuaPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2);
    QWidget *g = Group(c0, QStringLiteral("AudioGroupBox"), QStringLiteral("Audio"));
    Check(g, QStringLiteral("Samples"), QStringLiteral("Use Samples"));
    Combo(g, QStringLiteral("AudioLatency"), QStringLiteral("Audio Latency"));
    Button(g, QStringLiteral("AudioLatencyButtonReset"), QStringLiteral("Reset"), [this] { combos_[QStringLiteral("AudioLatency")]->setCurrentIndex(1); });
    Combo(g, QStringLiteral("SampleRate"), QStringLiteral("Sample Rate"));
    Gauge(g, QStringLiteral("Volume"));
    Combo(g, QStringLiteral("SoundOutputMethod"), QStringLiteral("Sound Output Mode"));
    Combo(g, QStringLiteral("SpeakerReport"), QStringLiteral("Speaker Report"));
    Check(g, QStringLiteral("AudioUseCompressor"), QStringLiteral("Enable Compressor"));
    g = Group(c0, QStringLiteral("PortAudioGroupBox"), QStringLiteral("PortAudio Settings"));
    EditRow(g, QStringLiteral("PortAudioAPI"), QStringLiteral("API"), {{QStringLiteral("Clear"), [this] { edits_[QStringLiteral("PortAudioAPI")]->clear(); }}});
    EditRow(g, QStringLiteral("PortAudioDevice"), QStringLiteral("Device"), {{QStringLiteral("Clear"), [this] { edits_[QStringLiteral("PortAudioDevice")]->clear(); }}});
    EditRow(g, QStringLiteral("PortAudioLatency"), QStringLiteral("Latency, in seconds"), {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("PortAudioLatency")]->setText(QStringLiteral("0")); }}});
    // Lets the user type digits and points, such as 0.05, or leave the edit empty. It checks
    // characters and not the number, so 1.2.3 passes too. A validator limits typing only; texts
    // set by the program, as from State, do not go through it.
    edits_[QStringLiteral("PortAudioLatency")]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));

    g = Group(c1, QStringLiteral("AutobootGroupBox"), QStringLiteral("Auto-boot (LUA Scripts)"));
    EditRow(g, QStringLiteral("AutobootCommand"), QStringLiteral("Command"), {{QStringLiteral("Clear"), [this] { edits_[QStringLiteral("AutobootCommand")]->clear(); }}});
    Gauge(g, QStringLiteral("AutobootDelay"));
    EditRow(g, QStringLiteral("AutobootLuaScript"), QStringLiteral("Script"), {{QStringLiteral("Select"), [this] {
                SelectFile(QStringLiteral("AutobootLuaScript"), QStringLiteral("LUA Script Files (*.lua)|*.lua"), QStringLiteral("Select a LUA script file"), 0);
            }}});
    Check(g, QStringLiteral("EnableEmulatorLUAConsole"), QStringLiteral("Enable LUA Console"));

    g = Group(c2, QStringLiteral("LUAPluginsToEnableGroupBox"), QStringLiteral("(check plugins to use)"));
    Check(g, QStringLiteral("EnableLUAPluginSupport"), QStringLiteral("Enable LUA Plugin Support"));
    // The check mark sits in column 0, the description. This column number is repeated where the
    // marks are set and where they are read.
    plugins_ = RowList(g, QStringLiteral("LUAPluginsToEnable"),
                       {QStringLiteral("Description"), QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Author")});
    plugins_->setMinimumHeight(380);
    grid->setColumnStretch(2, 2);
    for (QVBoxLayout *c : {c0, c1})
        c->addStretch(1);
    return page;
}

// Builds the device, joystick, provider and network groups. Several Reset buttons here restore a
// pair of values: the one beside a port also resets the address above it, and the one beside the
// web path also resets the HTTP port.
QWidget *TFormMAMESettings::BuildInputPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2), *c3 = AddColumn(grid, 3);
    QWidget *g = Group(c0, QStringLiteral("InputDevicesGroupBox"), QStringLiteral("Devices"));
    CheckBoxes(g, {
        {"MultiKeyboard", "Mutli-Keyboard"}, {"Mouse", "Mouse"}, {"MultiMouse", "Multi-Mouse"}, {"LightGun", "Light Gun"},
        {"DualLightGun", "Dual Light Gun"}, {"LightGunOffScreenReload", "Off-Screen Reload"}, {"NaturalKeyboard", "Natural Keyboard"},
        {"SteadyKey", "Steady Key"}, {"UIMouse", "Display User Interface Mouse Cursor"},
        {"UIActive", "Enable Partial Keyboard Emulation (UI Enabled)"}, {"EnableGlobalInputs", "Enable Global Inputs"},
        {"RecordInputTimecodeFile", "Record an Input Timecode File"}, {"ExitAfterInputPlayback", "Exit Emulator After Input Playback"}});
    g = Group(c0, QStringLiteral("JoystickGroupBox"), QStringLiteral("Joystick"));
    Check(g, QStringLiteral("Joystick"), QStringLiteral("Enable Joystick"));
    Check(g, QStringLiteral("JoystickContradictory"), QStringLiteral("Joystick Contradictory"));
    Gauge(g, QStringLiteral("JoystickDeadzone"));
    Gauge(g, QStringLiteral("JoystickSaturation"));

    g = Group(c1, QStringLiteral("AnalogControlsGroupBox"), QStringLiteral("Automatic Device Selection [Analog Controls]"));
    const std::pair<const char *, const char *> analog[] = {
        {"Analog_Paddle", "Paddle"}, {"Analog_Joystick", "Analog Joystick"}, {"Analog_LightGun", "Light Gun"},
        {"Analog_Pedal", "Pedal"}, {"Analog_Dial", "Dial"}, {"Analog_Trackball", "Trackball"},
        {"Analog_Positional", "Positional"}, {"Analog_Mouse", "Mouse"}};
    for (const auto &[name, caption] : analog)
        Combo(g, S(name), S(caption));

    g = Group(c2, QStringLiteral("ControllerDefinitionsGroupBox"), QStringLiteral("Controller Definitions"));
    Combo(g, QStringLiteral("ControllerDefinitions"), QString());
    g = Group(c2, QStringLiteral("CoinImpulseGroupBox"), QStringLiteral("Coin Impulse Time"));
    Combo(g, QStringLiteral("CoinImpulse"), QString());
    Check(g, QStringLiteral("CoinLockout"), QStringLiteral("Coin Lockout"));
    g = Group(c2, QStringLiteral("OSDInputOptionsGroupBox"), QStringLiteral("OSD Input Options"));
    Combo(g, QStringLiteral("OSDInputKeyboardProvider"), QStringLiteral("Keyboard"));
    Combo(g, QStringLiteral("OSDInputMouseProvider"), QStringLiteral("Mouse"));
    Combo(g, QStringLiteral("OSDInputLightgunProvider"), QStringLiteral("Lightgun"));
    Combo(g, QStringLiteral("OSDInputJoystickProvider"), QStringLiteral("Joystick"));
    g = Group(c2, QStringLiteral("OSDOutputOptionsGroupBox"), QStringLiteral("OSD Output Options"));
    Combo(g, QStringLiteral("OSDOutputProvider"), QString());

    g = Group(c3, QStringLiteral("UIModeKeyGroupBox"), QStringLiteral("Full Keyboard Emulation (User Interface Disabled)"));
    EditRow(g, QStringLiteral("UIModeKeyCustom"), QString(), {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("UIModeKeyCustom")]->setText(QStringLiteral("SCRLOCK")); }}});
    g = Group(c3, QStringLiteral("CommGroupBox"), QStringLiteral("Comm Options"));
    const QRegularExpression hostKeys(QStringLiteral("[^\"*,/:<>?\\\\|]*"));
    const QRegularExpression portKeys(QStringLiteral("[^\"*./:<>?\\\\|]*"));
    Edit(g, QStringLiteral("CommLocalHost"), QStringLiteral("Local Address"))->setValidator(new QRegularExpressionValidator(hostKeys, this));
    EditRow(g, QStringLiteral("CommLocalPort"), QStringLiteral("Local Port"), {{QStringLiteral("Reset"), [this] {
                edits_[QStringLiteral("CommLocalHost")]->setText(QStringLiteral("0.0.0.0"));
                edits_[QStringLiteral("CommLocalPort")]->setText(QStringLiteral("15112"));
            }}})->setValidator(new QRegularExpressionValidator(portKeys, this));
    Edit(g, QStringLiteral("CommRemoteHost"), QStringLiteral("Remote Address"))->setValidator(new QRegularExpressionValidator(hostKeys, this));
    EditRow(g, QStringLiteral("CommRemotePort"), QStringLiteral("Remote Port"), {{QStringLiteral("Reset"), [this] {
                edits_[QStringLiteral("CommRemoteHost")]->setText(QStringLiteral("127.0.0.1"));
                edits_[QStringLiteral("CommRemotePort")]->setText(QStringLiteral("15112"));
            }}})->setValidator(new QRegularExpressionValidator(portKeys, this));
    Check(g, QStringLiteral("CommSyncFrame"), QStringLiteral("Syncronize Frames"));
    g = Group(c3, QStringLiteral("HTTPServerGroupBox"), QStringLiteral("HTTP Server"));
    Check(g, QStringLiteral("HTTPServer"), QStringLiteral("Enable HTTP Server"));
    Edit(g, QStringLiteral("HTTPPort"), QStringLiteral("Port"));
    EditRow(g, QStringLiteral("HTTPPath"), QStringLiteral("Root Path to Web Files"), {{QStringLiteral("Reset"), [this] {
                edits_[QStringLiteral("HTTPPort")]->setText(QStringLiteral("8080"));
                edits_[QStringLiteral("HTTPPath")]->setText(QStringLiteral("web"));
            }}});
    for (QVBoxLayout *c : {c0, c1, c2, c3})
        c->addStretch(1);
    return page;
}

// Builds the general, user interface, debugger and BIOS groups. The debugger font has three parts
// that change together: its name in State.DebuggerFontName, the label's tooltip that shows the
// name, and the size gauge, where 0 stands for the automatic size.
QWidget *TFormMAMESettings::BuildMiscPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2), *c3 = AddColumn(grid, 3);
    QWidget *g = Group(c0, QStringLiteral("MiscellaneousGroupBox"), QStringLiteral("Miscellaneous"));
    CheckBoxes(g, {
        {"SkipGameInfo", "Skip Game Info"}, {"ReadConfigFiles", "Read Config Files"}, {"WriteConfigFiles", "Write Config Files"},
        {"Cheat", "Cheats Enabled"}, {"ConfirmQuit", "Confirm Quit"}, {"DRC", "Enable DRC CPU Core"},
        {"DRCUseC", "Force DRC To Use C Backend"}, {"DRCLogUML", "Write DRC UML Disassembly Log"},
        {"DRCLogNative", "Write DRC Native Disassembly Log"}, {"SaveNVRAMOnExit", "Save NVRAM on Exit"},
        {"AutoSave", "Auto Save State"}, {"EnableSaveStateRewind", "Enable Save State Rewind"},
        {"SkipMandatoryFileMan", "Skip Mandatory Images at Startup"}, {"SkipWarnings", "Skip Warnings"}});
    Gauge(g, QStringLiteral("SaveStateRewindBufferSize"));
    EditRow(g, QStringLiteral("SaveStateName"), QStringLiteral("Save State Name"),
            {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("SaveStateName")]->setText(QStringLiteral("%g")); }}});

    g = Group(c1, QStringLiteral("UserInterfaceGroupBox"), QStringLiteral("User Interface"));
    // State.Tag is read when the button is clicked. At build time the opener has not yet said
    // whether this is the main file (0) or a custom one, so a value taken here would be too early.
    EditRow(g, QStringLiteral("UIFont"), QStringLiteral("Font"), {{QStringLiteral("Select"), [this] { SelectMameFile(QStringLiteral("UIFont"), State.Tag == 0 ? 29 : 30); }}});
    Combo(g, QStringLiteral("TypeUserInterface"), QStringLiteral("Type"));
    Combo(g, QStringLiteral("UIFontProvider"), QStringLiteral("Font Provider"));
    auto *languageLabel = new QLabel(QStringLiteral("Display Language"));
    Register(languageLabel, QStringLiteral("DisplayLanguageLabel"));
    GroupLayout(g)->addWidget(languageLabel);
    languages_ = RowList(g, QStringLiteral("DisplayLanguageList"), {QStringLiteral("Language")});
    g = Group(c1, QStringLiteral("RAMSizeGroupBox"), QStringLiteral("RAM Size"));
    Combo(g, QStringLiteral("RAMSize"), QString());

    g = Group(c2, QStringLiteral("DebugGroupBox"), QStringLiteral("Debug"));
    CheckBoxes(g, {
        {"DebuggerEnable", "Enable Debugger"}, {"Log", "Log"}, {"OSLog", "OS Log"}, {"Verbose", "Verbose"},
        {"UpdateInPause", "Update In Pause"}, {"DebugLogConsole", "Console"}});
    EditRow(g, QStringLiteral("DebuggerScript"), QStringLiteral("Debugger Script"), {{QStringLiteral("Select"), [this] {
                SelectFile(QStringLiteral("DebuggerScript"), QStringLiteral("All Files (*)|*"), QStringLiteral("Select a debugger script file"), 2);
            }}});
    Edit(g, QStringLiteral("Watchdog"), QStringLiteral("Watchdog (seconds)"));
    Combo(g, QStringLiteral("Debugger"), QStringLiteral("Debugger To Use"));
    EditRow(g, QStringLiteral("DebuggerPort"), QStringLiteral("GDB Port"), {{QStringLiteral("Reset"), [this] { edits_[QStringLiteral("DebuggerPort")]->setText(QStringLiteral("23946")); }}});
    // The label is the sample as well as the button for the font: eventFilter opens the font
    // dialog on a click, and UpdateGaugeLabel gives the label the size of the gauge. It is made
    // before the gauge below, so that moving the gauge finds it.
    debuggerFont_ = new QLabel(QStringLiteral("Font"));
    Register(debuggerFont_, QStringLiteral("DebuggerFont"));
    debuggerFont_->setCursor(Qt::PointingHandCursor);
    debuggerFont_->installEventFilter(this);
    GroupLayout(g)->addWidget(debuggerFont_);
    Gauge(g, QStringLiteral("DebuggerFontSize"));
    // Restores name, tooltip and size together. The name has to be written to State here, because
    // no control holds it for ControlsToState to collect.
    Button(g, QStringLiteral("DebuggerFontButtonReset"), QStringLiteral("Reset"), [this] {
        State.DebuggerFontName = QStringLiteral("Lucida Console");
        debuggerFont_->setToolTip(QStringLiteral("Lucida Console\n[Auto]"));
        gauges_[QStringLiteral("DebuggerFontSize")]->SetPosition(0);
    });

    g = Group(c3, QStringLiteral("BiosSetsGroupBox"), QStringLiteral("Select the System BIOS to Use"));
    bios_ = RowList(g, QStringLiteral("BiosSetsListView"), {QStringLiteral("Description"), QStringLiteral("Set")});
    for (QVBoxLayout *c : {c0, c1, c2, c3})
        c->addStretch(1);
    return page;
}

// Builds the SDL options. The mapping groups come from MappingRows, and the remaining groups fill
// the first and last columns by hand.
QWidget *TFormMAMESettings::BuildSdlPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    QVBoxLayout *c0 = AddColumn(grid, 0), *c1 = AddColumn(grid, 1), *c2 = AddColumn(grid, 2);
    QWidget *g = Group(c0, QStringLiteral("SDLVideoGroupBox"), QStringLiteral("SDL"));
    Check(g, QStringLiteral("SDLVideoPerformance"), QStringLiteral("Show SDL Video Performance"));
    Check(g, QStringLiteral("SDLSplitFullScreenMonitors"), QStringLiteral("Split Full Screen Image Across Monitors"));
    MappingRows(c0, QStringLiteral("SDLLightgunMappingGroupBox"), QStringLiteral("Lightgun Mapping (XInput)"), QStringLiteral("SDLLightgunMapping"));
    MappingRows(c0, QStringLiteral("SDL2MouseMappingGroupBox"), QStringLiteral("Mouse Mapping (SDL 2)"), QStringLiteral("SDL2MouseMapping"));
    MappingRows(c1, QStringLiteral("SDLJoystickMappingGroupBox"), QStringLiteral("Joystick Mapping"), QStringLiteral("SDLJoystickMapping"));
    // MappingRows returns nothing, so the group it has just made is fetched by its registered name
    // to add this check box under the eight rows. The order of the two calls matters.
    Check(static_cast<QWidget *>(Control(QStringLiteral("SDLJoystickMappingGroupBox"))), QStringLiteral("PS3SixaxisControllers"),
          QStringLiteral("PS3 Sixaxis Controller"));
    MappingRows(c1, QStringLiteral("SDL2KeyboardMappingGroupBox"), QStringLiteral("Keyboard Mapping (SDL 2)"), QStringLiteral("SDL2KeyboardMapping"));
    g = Group(c2, QStringLiteral("SDLLowLevelDriverGroupBox"), QStringLiteral("SDL Low Level Driver"));
    Combo(g, QStringLiteral("SDLVideoDriverToUse"), QStringLiteral("Video Driver"));
    Combo(g, QStringLiteral("SDL2RenderDriverToUse"), QStringLiteral("Render Driver"));
    Combo(g, QStringLiteral("SDLAudioDriverToUse"), QStringLiteral("Audio Driver"));
    TComboBox2Ex *libGL = Combo(g, QStringLiteral("SDLAlternativeLibGLToUse"), QStringLiteral("Alternative libGL"));
    EditRow(g, QStringLiteral("SDLAlternativeLibGLToUseCustom"), QString(), {{QStringLiteral("Select"), [this] {
                SelectFile(QStringLiteral("SDLAlternativeLibGLToUseCustom"), QStringLiteral("All Files (*)|*"),
                           QStringLiteral("Select an alternative libGL.so file to use"), 0);
            }}});
    // The custom library's edit and its Select button are usable only while the second item, index
    // 1, is chosen. Both have to be switched, as the button would otherwise still write into the
    // disabled edit.
    connect(libGL, &QComboBox::currentIndexChanged, this, [this](int index) {
        edits_[QStringLiteral("SDLAlternativeLibGLToUseCustom")]->setEnabled(index == 1);
        Control(QStringLiteral("SDLAlternativeLibGLToUseCustomButtonSelect"))->setEnabled(index == 1);
    });
    g = Group(c2, QStringLiteral("SDLAttachWindowGroupBox"), QStringLiteral("Attach To Arbitrary Window"));
    EditRow(g, QStringLiteral("SDLAttachWindow"), QString(), {{QStringLiteral("Clear"), [this] { edits_[QStringLiteral("SDLAttachWindow")]->clear(); }}});
    g = Group(c2, QStringLiteral("SDLKeyboardMappingGroupBox"), QStringLiteral("Keyboard Mapping"));
    Check(g, QStringLiteral("SDKKeyboardMapping"), QStringLiteral("Enable SDL Keyboard Mapping"));
    EditRow(g, QStringLiteral("SDLKeymapFilename"), QStringLiteral("Keymap Filename"),
            {{QStringLiteral("Select"), [this] { SelectFile(QStringLiteral("SDLKeymapFilename"), QStringLiteral("Data Files (*.dat)|*.dat"), QStringLiteral("Select a keymap file"), 0); }},
             {QStringLiteral("Reset"), [this] { edits_[QStringLiteral("SDLKeymapFilename")]->setText(QStringLiteral("keymap.dat")); }}});
    g = Group(c2, QStringLiteral("SDLOutputModeGroupBox"), QStringLiteral("Output Mode"));
    Check(g, QStringLiteral("SDLCenterHorizontally"), QStringLiteral("Center Horizontally"));
    Check(g, QStringLiteral("SDLCenterVertically"), QStringLiteral("Center Vertically"));
    Combo(g, QStringLiteral("SDLScaleMode"), QStringLiteral("Scale Mode"));
    for (QVBoxLayout *c : {c0, c1, c2})
        c->addStretch(1);
    return page;
}

// Shows page 1 to 8 and presses its button; other numbers are ignored. Page n is entry n - 1 of
// the stack, so page 2, on which a custom file opens, is the Video page.
void TFormMAMESettings::ShowPage(int page)
{
    if (page < 1 || page > 8)
        return;
    // The buttons are set before the test for the same page, so a click on the current page's
    // button cannot leave it released.
    for (int i = 0; i < pageButtons_.size(); ++i)
        pageButtons_[i]->SetDown(i + 1 == page);
    if (page == page_)
        return;
    page_ = page;
    pages_->setCurrentIndex(page - 1);
}

// Shows effects sub-page 1 to 3 and records it in State, from where StateToControls restores it.
// For sub-page 1 both panels are hidden and the BGFX controls remain. A number outside the range
// changes neither the view nor the stored value.
void TFormMAMESettings::ShowEffectsPage(int subPage)
{
    if (subPage < 1 || subPage > 3)
        return;
    for (int i = 0; i < effectButtons_.size(); ++i)
        effectButtons_[i]->SetDown(i + 1 == subPage);
    panelVideo3b_->setVisible(subPage == 2);
    panelVideo3c_->setVisible(subPage == 3);
    State.EffectsSubPage = subPage;
}

// These two let the opener read and set the manuals folder through its edit on the Folders page.
// They depend on the edit made in BuildFoldersPage and therefore work from construction on, but
// FormShow's reading may replace a text set before it.
QString TFormMAMESettings::ManualsFolder() const { return edits_.value(QStringLiteral("FolderManualsPDF"))->text(); }
void TFormMAMESettings::SetManualsFolder(const QString &folder) { edits_.value(QStringLiteral("FolderManualsPDF"))->setText(folder); }

// Rewrites the text beside a gauge from its position. A format in State.Hint under name + "Label"
// goes before the design format kept in the label's tooltip, so the text can follow the option
// file's own limits. It returns quietly when the label or the gauge is not there.
void TFormMAMESettings::UpdateGaugeLabel(const QString &control)
{
    QLabel *label = gaugeLabels_.value(control);
    TGaugeBar2 *gauge = gauges_.value(control);
    if (!label || !gauge)
        return;
    const QString format = State.Hint.value(control + QStringLiteral("Label"), label->toolTip());
    label->setText(MameGaugeLabel(control, gauge->Position(), format));
    if (control == QLatin1String("DebuggerFontSize") && debuggerFont_) {
        QFont f = debuggerFont_->font();
        // The label shows the chosen size as a sample. Position 0 stands for automatic and is
        // shown as 9 points, since a font cannot have size 0; 12.4 is rounded to 12.
        f.setPointSize(gauge->Position() < 1 ? 9 : qRound(gauge->Position()));
        debuggerFont_->setFont(f);
    }
}

// Loads the row of the chosen screen into the five boxes and renews their tooltips.
// StateToControls calls it at its end, because it skips these boxes in its own loop.
void TFormMAMESettings::ScreensSelectorSelect()
{
    TComboBox2Ex *selector = combos_.value(QStringLiteral("ScreensSelector"));
    // Five rows are stored, 0 to 4. An empty selector reports index -1, which becomes row 0 and
    // keeps the array access inside its bounds.
    const int row = qBound(0, selector->currentIndex(), 4);
    const MameScreenRow &values = State.ScreenSettings[size_t(row)];
    // Setting a box sends its text signal, which leads to ScreenBoxSelect. The flag holds those
    // calls back until the five boxes belong to the same row.
    filling_ = true;
    for (int field = 0; field < 5; ++field) {
        TComboBox2Ex *box = combos_.value(S(ScreenBoxes[field]));
        // MatchFixedString compares the whole text without regard to case, so a stored "auto"
        // finds an item "Auto".
        const int index = box->findText(values.Field[size_t(field)], Qt::MatchFixedString);
        box->setCurrentIndex(index < 0 ? 0 : index);
    }
    filling_ = false;
    for (int field = 0; field < 5; ++field)
        ScreenBoxSelect(field);
    // Completes the tooltip with the screen's name. With an item text "Screen 2" in row 2, the
    // aspect box reads "Aspect ratio of the screen 2"; row 0 goes without the article.
    const QString which = row == 0 ? selector->currentText().toLower() : QStringLiteral("the ") + selector->currentText().toLower();
    for (int field : {ScreenFieldName, ScreenFieldAspect, ScreenFieldResolution, ScreenFieldView})
        combos_.value(S(ScreenBoxes[field]))->setToolTip(S(ScreenHints[field]) + QLatin1Char(' ') + which);
}

// Writes the text of one box into the row of the chosen screen. It is the way by which the screen
// settings get into State, so the row stays right when the user turns to another screen.
void TFormMAMESettings::ScreenBoxSelect(int field)
{
    if (filling_)
        return;
    const int row = qBound(0, combos_.value(QStringLiteral("ScreensSelector"))->currentIndex(), 4);
    const QString text = combos_.value(S(ScreenBoxes[field]))->currentText();
    QString &stored = State.ScreenSettings[size_t(row)].Field[size_t(field)];
    // A difference in case alone keeps the stored spelling: with "auto" stored and "Auto" in the
    // box nothing changes, and the option file's own wording survives a save.
    if (stored.compare(text, Qt::CaseInsensitive) != 0)
        stored = text;
}

// Fills the plugin, chain, BIOS and language lists anew from State, in State's order. Row i has to
// stay entry i, since ControlsToState reads check marks and selections back by position.
void TFormMAMESettings::FillRowLists()
{
    plugins_->clear();
    for (const MamePluginRow &row : State.Plugins) {
        auto *item = new QTreeWidgetItem(plugins_, {row.Description, row.Name, row.Version, row.Author});
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    chains_->clear();
    for (const MameChainRow &row : State.Chains) {
        auto *item = new QTreeWidgetItem(chains_, {row.Title, row.Name, row.Author});
        // The bold font marks the chain named exactly "default"; the comparison respects case.
        if (row.Name == QLatin1String("default")) {
            QFont f = item->font(0);
            f.setBold(true);
            for (int c = 0; c < 3; ++c)
                item->setFont(c, f);
        }
    }
    bios_->clear();
    for (const MameBiosRow &row : State.BiosSets) {
        auto *item = new QTreeWidgetItem(bios_, {row.Description, row.SetName});
        QFont f = item->font(0);
        f.setBold(row.Bold);
        item->setFont(0, f);
    }
    // The selection is tested against the list before use, so -1 or an index left from a longer
    // list leaves no row current, which ControlsToState then reads back as -1.
    if (State.BiosSelected >= 0 && State.BiosSelected < bios_->topLevelItemCount()) {
        bios_->setCurrentItem(bios_->topLevelItem(State.BiosSelected));
        bios_->scrollToItem(bios_->currentItem());
    }
    languages_->clear();
    for (const MameLanguageRow &row : State.Languages) {
        auto *item = new QTreeWidgetItem(languages_, {row.Caption});
        QFont f = item->font(0);
        f.setBold(row.Bold);
        item->setFont(0, f);
    }
    if (State.LanguageSelected >= 0 && State.LanguageSelected < languages_->topLevelItemCount())
        languages_->setCurrentItem(languages_->topLevelItem(State.LanguageSelected));
    // A heading in State.Hint replaces the designed title of the group. Without one the title
    // stays as it is, also where an earlier filling had changed it.
    if (const QString label = State.Hint.value(QStringLiteral("BiosSetsGroupBoxLabel")); !label.isEmpty())
        static_cast<QGroupBox *>(Control(QStringLiteral("BiosSetsGroupBox")))->setTitle(label);
    if (const QString label = State.Hint.value(QStringLiteral("RAMSizeGroupBoxLabel")); !label.isEmpty())
        static_cast<QGroupBox *>(Control(QStringLiteral("RAMSizeGroupBox")))->setTitle(label);
}

// Copies State into the controls after each reading. The order matters: plain values first, then
// the screen boxes from the chosen row, then the effects sub-page, and the enabled states last,
// because handlers that run during the filling switch controls on and off themselves.
void TFormMAMESettings::StateToControls()
{
    filling_ = true;
    // A check box without a value in State keeps its present mark; the edits below follow the same
    // rule.
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        if (State.Checked.contains(it.key()))
            it.value()->SetChecked(State.Checked.value(it.key()));
    checks_.value(QStringLiteral("SaveValidateAllCustomFiles"))->SetChecked(State.ValidateAllCustomFiles);
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it) {
        // "ScreensSelector" starts with "Screen" as well and is let through, as it has items and
        // an index in State. ScreenName and the other four have neither an index of their own nor
        // one value, but one per screen.
        if (it.key().startsWith(QLatin1String("Screen")) && it.key() != QLatin1String("ScreensSelector"))
            continue;   // filled from the selected row below
        const QStringList items = State.Items.value(it.key());
        QStringList current;
        for (int i = 0; i < it.value()->count(); ++i)
            current << it.value()->itemText(i);
        // The items are exchanged only when they differ, which spares the box a needless clearing
        // and the change signals that come with it.
        if (current != items) {
            it.value()->clear();
            it.value()->addItems(items);
        }
        // A name without an index gets -1, which leaves the box with nothing chosen.
        it.value()->setCurrentIndex(State.Index.value(it.key(), -1));
    }
    for (auto it = gauges_.cbegin(); it != gauges_.cend(); ++it) {
        it.value()->SetPosition(float(State.Position.value(it.key(), it.value()->Position())));
        // Called even when the position did not move, because a reading may have brought another
        // label format in State.Hint.
        UpdateGaugeLabel(it.key());
    }
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        if (State.Text.contains(it.key()))
            it.value()->setText(State.Text.value(it.key()));
    StateToFolderLists(State);
    debuggerFont_->setToolTip(State.Hint.value(QStringLiteral("DebuggerFont"), QStringLiteral("Lucida Console\n[Auto]")));
    FillRowLists();
    filling_ = false;
    // Has to follow the clearing of filling_: it ends in ScreenBoxSelect, which returns at once
    // while the flag is set.
    ScreensSelectorSelect();
    ShowEffectsPage(State.EffectsSubPage);
    ApplyEnabledStates();
}

// Collects the controls' values into State before a save. The screen rows, the debugger font name
// and the effects sub-page are missing here, since their handlers write to State as they change.
void TFormMAMESettings::ControlsToState()
{
    ControlValuesToState(State);
    // The shared collecting step may enter this box among the options by its name. It is taken out
    // again because it is a setting of the program, kept in its own field, and not an option of
    // MAME.
    State.Checked.remove(QStringLiteral("SaveValidateAllCustomFiles"));
    State.ValidateAllCustomFiles = checks_.value(QStringLiteral("SaveValidateAllCustomFiles"))->Checked();
    // Bounded by both the list and State.Plugins, so neither is read past its end if their lengths
    // differ.
    for (int i = 0; i < plugins_->topLevelItemCount() && i < int(State.Plugins.size()); ++i)
        State.Plugins[size_t(i)].Checked = plugins_->topLevelItem(i)->checkState(0) == Qt::Checked;
    State.BiosSelected = bios_->currentItem() ? bios_->indexOfTopLevelItem(bios_->currentItem()) : -1;
    State.LanguageSelected = languages_->currentItem() ? languages_->indexOfTopLevelItem(languages_->currentItem()) : -1;
    // The combo boxes keep their item text; the screen rows were updated as the user chose.
}

// Disables what State.Disabled names and gives options unknown to this MAME their explaining
// tooltip. The groups listed here and the effect buttons are switched both ways, so a later
// reading can enable them again; for other controls this method only switches off.
void TFormMAMESettings::ApplyEnabledStates()
{
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it)
        if (State.Disabled.contains(it.key()))
            it.value()->setEnabled(false);
    // An option this MAME does not know: its control says so (a disabled control shows its hint).
    for (auto it = State.Unknown.cbegin(); it != State.Unknown.cend(); ++it)
        if (QWidget *w = Control(it.key()))
            w->setToolTip(UnknownOptionHint(it.value()));
    for (const QString &group : {QStringLiteral("OSDInputOptionsGroupBox"), QStringLiteral("AutobootGroupBox"),
                                 QStringLiteral("RAMSizeGroupBox"), QStringLiteral("VectorPostProcessingGroupBox"),
                                 QStringLiteral("SDLAttachWindowGroupBox"), QStringLiteral("LUAPluginsToEnableGroupBox")})
        if (QWidget *w = Control(group))
            w->setEnabled(!State.Disabled.contains(group));
    for (TSpeedButtonEx *button : effectButtons_)
        button->setEnabled(!State.Disabled.contains(button->objectName()));
}

// Prepares the form once, called by showEvent before the window appears. The lists of values have
// to be in State before the options are read, and the large layout comes before the header and the
// values. State.Tag 1 stands for a custom file: its Folders button is disabled and the two reset
// controls are shown.
void TFormMAMESettings::FormShow()
{
    FillMameValueSources(State);
    // The SDL build knows the QT debugger and the SDL video modes.
    combos_.value(QStringLiteral("Debugger"))->clear();
    // The large-screen arrangement first: the values read below keep their texts.
    if (UltraHD4KMode)
        LayoutMameSettingsLarge();
    SetHeaderTexts(GameTitle, EmulatorLine, GameStatusLine);
    Control(QStringLiteral("LabelGameStatus"))->setVisible(State.Tag == 1);
    const bool custom = State.Tag == 1;
    SetHeaderLook(custom, HeaderStatusKind, State.ArcadeSystem, HeaderSystemPicture, HeaderGamePicture);
    // showEvent later takes this button's disabled state as the sign of a custom file, so the two
    // places have to agree.
    Control(QStringLiteral("ButtonPageFolders"))->setEnabled(!custom);
    Control(QStringLiteral("ButtonResetToDefault"))->setVisible(custom);
    Control(QStringLiteral("ButtonReadFileHelp"))->setVisible(custom);
    ButtonReadFileClick();
    // Kept for the chain group's own Reload button, after the first reading. A file without the
    // option counts as "default", so that Reload does not empty the edit.
    loadedChains_ = State.Text.value(QStringLiteral("BGFXScreenShaderChains"));
    if (loadedChains_.isEmpty())
        loadedChains_ = QStringLiteral("default");
}

// Reads the option files again and shows the result, which replaces changes not yet saved. It also
// does the first reading for FormShow. Problems are reported after the controls are filled, one
// message at a time, and an empty ShowError is skipped because calling an empty std::function
// throws.
void TFormMAMESettings::ButtonReadFileClick()
{
    ReloadMameOptions(State);
    StateToControls();
    if (!State.ReaderMessages.isEmpty() && ShowError)
        for (const QString &message : std::as_const(State.ReaderMessages))
            ShowError(QStringLiteral("Read emulator settings"), message);
}

// Puts the main option file's values into a custom file's editor. Old reader messages are dropped
// first so that they cannot be taken for messages of this reading. The custom file itself is
// written later, when Ok leads to SaveAndClose.
void TFormMAMESettings::ButtonResetToDefaultClick()
{
    State.ReaderMessages.clear();
    ReadMainOptionFile(State);
    StateToControls();
}

// Does the one-time work of the first showing in two steps: FormShow before the base class handles
// the event, then the choice of page. The activated_ flag keeps a later show, as after hiding the
// window, from throwing the user back to the Video page.
void TFormMAMESettings::showEvent(QShowEvent *event)
{
    if (FirstShowing())
        FormShow();
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        // FormActivate: a custom file has no folders to edit and opens on the Video page.
        const bool custom = !Control(QStringLiteral("ButtonPageFolders"))->isEnabled();
        // Validating the custom files on save is offered in a custom file's editor alone, so the
        // box and its help button are hidden for the main file. The box keeps its value while
        // hidden, and ControlsToState still reads it.
        Control(QStringLiteral("SaveValidateAllCustomFiles"))->setVisible(custom);
        Control(QStringLiteral("ButtonHelpSaveValidateAllCustomFiles"))->setVisible(custom);
        if (custom)
            ShowPage(2);
    }
}

// Collects the controls, writes the option file and reports the outcome. It returns false only
// while EditingRomFolder() holds, which keeps the dialog open. A failed write is reported by
// ReportSave and still returns true, so the dialog closes after the message.
bool TFormMAMESettings::SaveAndClose()
{
    if (EditingRomFolder())
        return false;
    ControlsToState();
    const MameSaveResult result = WriteMameIni(State);
    // The plugin file is written along with the main options (Tag 0) and not with a custom file.
    // The test order matters: SavePluginIni runs whether or not ShowError is set, which only
    // decides about the message.
    if (State.Tag == 0 && !SavePluginIni(State) && ShowError)
        ShowError(QStringLiteral("Failed to update settings."), QStringLiteral("    \"plugin.ini\" is read-only or cannot be written: ")
                                                                     + PluginIniFileOf(State));
    ReportSave(result, false);
    return true;
}

// Every way out of the dialog passes here. For Accepted the save comes first and can stop the
// closing by returning false; for Rejected nothing is collected or written.
void TFormMAMESettings::done(int result)
{
    if (result == QDialog::Accepted && !SaveAndClose())
        return;
    QDialog::done(result);
}

// Lets the user choose a file for an edit; a cancelled dialog leaves the text alone. The kind sets
// the starting folder and the stored form: 0 starts without a folder, 1 starts beside the present
// file and stores the name through RemoveFileExtW, and 2 hands over the edit's whole text as the
// start.
void TFormMAMESettings::SelectFile(const QString &editName, const QString &filter, const QString &title, int kind)
{
    TEditEx *edit = edits_.value(editName);
    QString folder;
    if (kind == 2)
        folder = edit->text();
    else if (kind == 1 && !edit->text().isEmpty()) {
        folder = QFileInfo(edit->text()).absolutePath();
        // A stored shader may point to a folder that no longer exists. The dialog then starts in
        // the emulator's folder.
        if (!QFileInfo(folder).isDir())
            folder = QFileInfo(State.ExePath).absolutePath();
    }
    const QString chosen = OpenFileDialog(22, title, filter, folder, true);
    if (chosen.isEmpty())
        return;
    if (kind == 1) {
        edit->setText(RemoveFileExtW(chosen));
    } else
        edit->setText(chosen);
}

// Chooses a file through MAME's own selection window, for fonts and for pictures from the artwork
// folders. It takes the folders from the edits and lists on the Folders page, so changes there
// count at once, before they are saved.
void TFormMAMESettings::SelectMameFile(const QString &editName, int kind)
{
    const bool font = kind == MameFileFontMain || kind == MameFileFontCustom;
    MameFileChoice choice;
    choice.kind = kind;
    choice.exePath = State.ExePath;
    choice.hasGame = State.Tag != 0;
    choice.setName = State.Game.name;
    if (font) {
        const QString fonts = edits_.value(QStringLiteral("FolderFontFiles"))->text();
        // Fonts are looked for in the font path on the Folders page; with that edit empty, the
        // emulator's own folder is used instead.
        choice.optionText = fonts.isEmpty() ? QFileInfo(State.ExePath).absolutePath() : fonts;
    } else {
        choice.artworkFolders = folderLists_.value(QStringLiteral("FolderArtworks"))->Folders();
        if (choice.artworkFolders.isEmpty())
            return;   // nothing to choose from without artwork folders
    }
    // A custom file's editor names the game; the default options' editor the emulator.
    MameFileChooserHeader header;
    header.icon = ArcadeSystemIcon(State.ArcadeSystem, 48);
    header.title = State.Tag != 0 ? GameTitle : ArcadeSystemTitle(State.ArcadeSystem);
    // EmulatorLine may hold several lines parted by "\r\n", and the header takes the first:
    // "A\r\nB" gives "A".
    header.text = State.Tag != 0 ? EmulatorLine.section(QStringLiteral("\r\n"), 0, 0) : State.ExePath;
    QString chosen;
    if (!SelectMAMEFile(this, choice, header, chosen))
        return;
    // An overlay is stored by name, without folder and last extension: "/art/scan.v2.png" becomes
    // "scan.v2". Other kinds keep the full choice and leave its form to MameChosenFileText.
    if (kind == MameFileEffectOverlay)
        chosen = QFileInfo(chosen).completeBaseName();
    edits_.value(editName)->setText(MameChosenFileText(chosen, font));
}

// Turns the debugger font label into a button: releasing the mouse on it opens the font dialog.
// True is returned even after a cancelled dialog, so the label does not handle the release as
// well; other events go on to the base class.
bool TFormMAMESettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == debuggerFont_ && event->type() == QEvent::MouseButtonRelease) {
        bool ok = false;
        // The dialog starts with the size the sample shows: gauge position 0 gives 9 points,
        // position 14 gives 14.
        QFont initial(State.DebuggerFontName, qMax(9, qRound(gauges_.value(QStringLiteral("DebuggerFontSize"))->Position())));
        const QFont chosen = QFontDialog::getFont(&ok, initial, this,
                                                  QStringLiteral("Select a Font: MAME Debugger") + (NightModeEnabled ? QStringLiteral(" (Night Mode)") : QString()));
        if (ok) {
            State.DebuggerFontName = chosen.family();
            debuggerFont_->setToolTip(chosen.family() == QLatin1String("Lucida Console") ? chosen.family() + QStringLiteral("\n[Auto]")
                                                                                         : chosen.family());
            const int size = chosen.pointSize();
            // The way back of the same rule: 9 points are stored as 0, the automatic size, and 14
            // as 14. Moving the gauge also renews the label's sample through UpdateGaugeLabel.
            gauges_.value(QStringLiteral("DebuggerFontSize"))->SetPosition(size == 9 ? 0 : size);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Builds the help text run by run. The message box has to be prepared before the first run and
// shown after the last, because AddHelpRun appends to that one prepared box.
void TFormMAMESettings::VideoOutputModeHelp()
{
    using enum HelpRunStyle;
    PrepareMessageBox(false);
    AddHelpRun(Accent, QStringLiteral("OpenGL"));
    AddHelpRun(Plain, QStringLiteral(" video mode is only supported in SDLMAME and starting from MAME v0.159."), 1);
    AddHelpRun(Accent, QStringLiteral("DirectDraw"));
    AddHelpRun(Plain, QStringLiteral(" video mode is only supported in MAME v0.170 and lower versions.\r\n\r\nIn doubt, leave this setting in "));
    AddHelpRun(NameBold, QStringLiteral("Auto"));
    AddHelpRun(Plain, QStringLiteral("."));
    ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Video output mode."), -1, MessageIconInfo, 0, 2);
}

namespace {

// The controls of a group laid out in `columns` columns side by side, in their order, the columns
// about equally high; a caption stays with the control under it. The large arrangement's wide
// groups (performance, vector) are lower this way.
void FlowGroupIntoColumns(QWidget *group, int columns)
{
    // A missing group, a group without a box layout or fewer than two columns leaves everything as
    // it is.
    auto *box = group ? qobject_cast<QBoxLayout *>(group->layout()) : nullptr;
    if (!box || columns < 2)
        return;
    QList<QLayoutItem *> items;
    int total = 0;
    // Empties the group first and adds up its height with spacing, since the column breaks depend
    // on the total. Spacers are thrown away; each new column gets its own stretch at the foot.
    while (QLayoutItem *item = box->takeAt(0)) {
        if (item->spacerItem()) {
            delete item;
            continue;
        }
        items << item;
        total += item->sizeHint().height() + box->spacing();
    }
    auto *row = new QHBoxLayout;
    box->addLayout(row);
    auto *column = new QVBoxLayout;
    column->setSpacing(box->spacing());
    row->addLayout(column);
    int height = 0;
    int made = 1;
    for (QLayoutItem *item : std::as_const(items)) {
        height += item->sizeHint().height() + box->spacing();
        const bool caption = qobject_cast<QLabel *>(item->widget()) != nullptr;
        // A row that is itself a layout is moved as it is and must not be deleted, for here the
        // item is the layout. For a widget the old item was only a wrapper and is deleted, while
        // the widget goes on in the new column.
        if (QLayout *inner = item->layout()) {
            column->addLayout(inner);
        } else if (QWidget *widget = item->widget()) {
            column->addWidget(widget);
            delete item;
        }
        // Starts the next column once the height so far reaches its share of the total. With
        // heights 30, 20 (a caption), 30 and 20 in two columns, the caption reaches 50 of 100, but
        // the break waits for the control below it: the first column gets 80, the second 20. The
        // last column takes whatever is left.
        if (made < columns && !caption && height * columns >= total * made) {
            column->addStretch(1);
            column = new QVBoxLayout;
            column->setSpacing(box->spacing());
            row->addLayout(column);
            ++made;
        }
    }
    column->addStretch(1);
}

}   // namespace

// Rearranges the built form for the large-screen mode. FormShow calls it once, before the values
// are read. It moves existing groups and makes no new controls, so the names and maps used for
// filling and saving stay valid.
void TFormMAMESettings::LayoutMameSettingsLarge()
{
    if (!UltraHD4KMode)
        return;
    // Comes first because the widths below are measured with the font that this call sets.
    const QFont f = SetLargeLayoutMetrics(this);
    FitPageButtons(pageButtons_, 36);
    // The effect buttons 325 wide, or wider where a caption needs more at the large font.
    for (TSpeedButtonEx *button : effectButtons_)
        button->setFixedSize(std::max(325, button->fontMetrics().horizontalAdvance(button->Caption()) + 36), 36);
    Control(QStringLiteral("PanelTop"))->setFixedHeight(150);
    LayoutBottomRowLarge(168, 45);
    // The Video 2 page is not used: its three groups join the Video page, which becomes a grid of
    // five columns: the screens and snapshots groups in the fifth, performance under the full
    // screen and artwork groups, and the vector group across the foot.
    QWidget *video = Control(QStringLiteral("Panel2_Video1"));
    auto *grid = static_cast<QGridLayout *>(video->layout());
    // Deleting the layout items leaves the group boxes alive, since widgets belong to their parent
    // widget and not to the layout.
    while (QLayoutItem *item = grid->takeAt(0))
        delete item;   // the designed columns; their groups are placed again below
    // Stacks the named groups in a new column with a stretch below. The groups from the Video 2
    // page become children of the Video page when the column is added to its grid.
    const auto column = [this](std::initializer_list<const char *> groups) {
        auto *box = new QVBoxLayout;
        box->setSpacing(6);
        for (const char *group : groups)
            box->addWidget(Control(S(group)));
        box->addStretch(1);
        return box;
    };
    // The grid has three rows. The first, second and fifth columns span rows 0 and 1, full screen
    // and artwork share row 0 above the performance group in row 1, and the vector group takes row
    // 2 over the five columns.
    grid->addLayout(column({"RenderOptionsGroupBox"}), 0, 0, 2, 1);
    grid->addLayout(column({"GameScreenGroupBox", "ScreenRotationGroupBox"}), 0, 1, 2, 1);
    grid->addWidget(Control(S("FullScreenGroupBox")), 0, 2, Qt::AlignTop);
    grid->addWidget(Control(S("ArtworkGroupBox")), 0, 3, Qt::AlignTop);
    grid->addWidget(Control(S("PerformanceGroupBox")), 1, 2, 1, 2, Qt::AlignTop);
    grid->addLayout(column({"ScreensGroupBox", "SnapshotsGroupBox"}), 0, 4, 2, 1);
    grid->addWidget(Control(S("VectorGroupBox")), 2, 0, 1, 5);
    // These two groups are wider than one column here, so their controls are spread side by side.
    // It has to happen once only per group, as the controls end up in nested columns.
    FlowGroupIntoColumns(Control(S("PerformanceGroupBox")), 2);
    FlowGroupIntoColumns(Control(S("VectorGroupBox")), 3);
    // Spare height goes to row 1, so the groups in row 0 and the vector group at the foot do not
    // drift apart.
    grid->setRowStretch(1, 1);
    for (int c = 0; c < 5; ++c) {
        grid->setColumnMinimumWidth(c, 309);
        grid->setColumnStretch(c, 1);
    }
    // Only the button goes; the emptied Video 2 page stays in the stack, so the numbers of the
    // later pages still fit ShowPage.
    pageButtons_[2]->hide();
    for (QTreeWidget *list : {plugins_, bios_, chains_, languages_})
        list->header()->setFont(f);
    plugins_->setColumnWidth(0, 687);
    plugins_->setColumnWidth(1, 250);
    plugins_->setColumnWidth(2, 150);
    plugins_->setColumnWidth(3, 530);
    bios_->setColumnWidth(0, 417);
    bios_->setColumnWidth(1, 200);
    checks_.value(QStringLiteral("BGFXDebug"))->SetCaption(QStringLiteral("Enable Debugging Statistics"));
    resize(1677, 1459);
}

#include "moc_uMAMESettings.cpp"
