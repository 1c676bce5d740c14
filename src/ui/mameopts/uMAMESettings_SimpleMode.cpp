/*
 * Builds and runs the two-page option dialog for old MAME builds. The constructor creates the
 * controls under fixed names, and those names are also the keys by which `State` holds check
 * marks, list indexes, gauge positions and texts. Loading runs from the option files into `State`
 * and from there to the controls; "Ok" runs the same way back and then writes the file. `State`
 * and the header's texts and pictures must be set before the window is first shown, because the
 * first show event runs FormShow, which reads them.
 */
#include "ui/mameopts/uMAMESettings_SimpleMode.h"

#include "core/Globals.h"
#include "ui/common/SmallDialogs.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/common/MameEditorParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The gauges of the old builds: ranges and label formats of their own.
const MameGaugeSpec SimpleGauges[] = {
    {"Frameskip", 0, 12, 1, 1, 0, false, ""},
    {"Volume", -32, 0, 1, 5, 0, false, "Volume [%ddB]"},
    {"VectorBeamWidth", 0.1, 10.0, 0.05, 0.1, 0, true, "Beam Width [%2.2f]"},
    {"VectorFlickerEffect", 0, 100.0, 0.5, 10.0, 0, true, "Flicker Effect [%3.2f]"},
};

// A linear search by control name, null when the table has no such row. UpdateGaugeLabel uses the
// result without a test for every gauge but Frameskip, so a gauge added to a page needs its row in
// the table first.
const MameGaugeSpec *FindSimpleGauge(const QString &name)
{
    for (const MameGaugeSpec &gauge : SimpleGauges)
        if (name == QLatin1String(gauge.control))
            return &gauge;
    return nullptr;
}

} // namespace

TFormMAMESettings_SimpleMode::TFormMAMESettings_SimpleMode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMAMESettings_SimpleMode"));
    setWindowTitle(QStringLiteral("Emulator Settings (Basic Mode)"));
    ResetSimpleState(State);
    auto *outer = new QVBoxLayout(this);
    const Header header = MakeHeader();
    header.Status->setToolTip(QStringLiteral("Game Status"));
    outer->addWidget(header.Panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons stand in the order of the pages in the stack: button 0 opens page 1 and button 1
    // opens page 2. ShowPage relies on that order, so a new page has to be added at the same place
    // in both.
    pageButtons_ = PageButtons(buttons, {"ButtonPageFolders", "ButtonPageVideoAudioInput"}, {"Folders", "Video / Audio / Input"},
                               this, [this](int page) { ShowPage(page); });
    outer->addLayout(buttons);
    pages_ = new QStackedWidget;
    outer->addWidget(pages_, 1);

    auto *folders = new QWidget;
    Register(folders, QStringLiteral("Panel1_Folders"));
    auto *fGrid = new QGridLayout(folders);
    auto *f0 = new QVBoxLayout, *f1 = new QVBoxLayout;
    fGrid->addLayout(f0, 0, 0);
    fGrid->addLayout(f1, 0, 1);
    FolderList(f0, QStringLiteral("FolderROMs"), QStringLiteral("Path to ROM Sets and CHD Files"), false);
    FolderList(f0, QStringLiteral("FolderIniFiles"), QStringLiteral("Path to Ini Files"), false);
    FolderList(f1, QStringLiteral("FolderArtworks"), QStringLiteral("Path to Artwork Files / Effect Overlay Files"), false);
    FolderEdit(f1, QStringLiteral("FolderSamples"), QStringLiteral("Path to Sample Sets"), 1);
    FolderEdit(f1, QStringLiteral("FolderNVRAM"), QStringLiteral("Directory to Save NVRAM Contents"), 0);
    FolderEdit(f1, QStringLiteral("FolderInputDeviceLogs"), QStringLiteral("Directory to Save Input Device Logs"), 0);
    FolderEdit(f1, QStringLiteral("FolderGameSnapshots"), QStringLiteral("Directory to Save Screenshots"), 0);
    f0->addStretch(1);
    f1->addStretch(1);
    pages_->addWidget(folders);

    auto *video = new QWidget;
    Register(video, QStringLiteral("Panel2_VideoAudioInput"));
    auto *vGrid = new QGridLayout(video);
    QVBoxLayout *c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = new QVBoxLayout;
        vGrid->addLayout(c[i], 0, i);
    }
    QWidget *g = Group(c[0], QStringLiteral("GeneralGroupBox"), QString());
    CheckBoxes(g, {{"Mouse", "Enable Mouse"}, {"Joystick", "Enable Joystick"}, {"SkipGameInfo", "Skip Game Info"},
                   {"Cheat", "Cheats Enabled"}, {"ReadConfigFiles", "Read Config Files"}});
    g = Group(c[0], QStringLiteral("VideoOptionsGroupBox"), QStringLiteral("Video Options"));
    CheckBoxes(g, {{"WindowMode", "Window Mode"}, {"MaximizeWindow", "Maximize Window"}, {"KeepAspectRatio", "Keep Aspect Ratio"},
                   {"WaitVerticalSync", "Wait Vertical Sync"}, {"HardwareStretch", "Hardware Stretch"}});
    Combo(g, QStringLiteral("Resolution"), QStringLiteral("Resolution"));
    Combo(g, QStringLiteral("RefreshRate"), QStringLiteral("Hz"));
    g = Group(c[1], QStringLiteral("PerformanceGroupBox"), QStringLiteral("Performance"));
    CheckBoxes(g, {{"AutoFrameskip", "Auto Frameskip"}, {"SyncronizeRefreshRate", "Sync Refresh Rate"}, {"Throttle", "Throttle"}});
    Gauge(g, QStringLiteral("Frameskip"));
    g = Group(c[1], QStringLiteral("ScreenRotationGroupBox"), QStringLiteral("Screen Rotation"));
    CheckBoxes(g, {{"RotateLeft", "Left"}, {"RotateRight", "Right"}, {"FlipX", "Flip Left-Right"}, {"FlipY", "Flip Upside-Down"}});
    g = Group(c[2], QStringLiteral("FullScreenGroupBox"), QStringLiteral("Full Screen"));
    CheckBoxes(g, {{"TripleBuffer", "Triple Buffer"}, {"SwitchResolution", "Switch Resolution"}});
    g = Group(c[2], QStringLiteral("AudioGroupBox"), QStringLiteral("Audio"));
    CheckBoxes(g, {{"Sound", "Sound"}, {"Samples", "Use Samples"}});
    Combo(g, QStringLiteral("SampleRate"), QStringLiteral("Sample Rate"));
    Gauge(g, QStringLiteral("Volume"));
    g = Group(c[3], QStringLiteral("VectorGroupBox"), QStringLiteral("Vector"));
    Check(g, QStringLiteral("Antialias"), QStringLiteral("Antialias"));
    Gauge(g, QStringLiteral("VectorBeamWidth"));
    Gauge(g, QStringLiteral("VectorFlickerEffect"));
    // The stretch goes in after the last group of each column, so spare height collects at the
    // bottom; added earlier it would push the groups below it downwards.
    for (QVBoxLayout *col : c)
        col->addStretch(1);
    pages_->addWidget(video);

    auto *bottom = new QWidget;
    Register(bottom, QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(bottom);
    // Hands back the button it makes, so that a caller can go on with it, as "Ok" does to become
    // the default button that Enter presses.
    auto button = [this, row](const char *name, const char *caption, std::function<void()> click) {
        return BottomButton(row, name, caption, this, std::move(click));
    };
    button("ButtonReadFile", "Reload Settings", [this] { ButtonReadFileClick(); });
    // Reads only the main option file into `State`, without the custom chain that
    // ButtonReadFileClick reads after it. The values are merely shown; the option file is not
    // written until "Ok".
    button("ButtonResetToDefault", "Reset to Default", [this] {
        ReadSimpleMameIni(State, State.MainOptionFile, true, Options);
        StateToControls();
    });
    ReloadHelpButton(row, this);
    ValidateWithHelp(row, this);
    row->addStretch(1);
    button("ButtonOk", "Ok", [this] { done(QDialog::Accepted); })->setDefault(true);
    button("ButtonCancel", "Cancel", [this] { done(QDialog::Rejected); });
    outer->addWidget(bottom);
    resize(900, 640);
}

// The label text is set after LabelledGauge, since UpdateGaugeLabel looks up both the gauge and
// its label by name and needs them to exist.
void TFormMAMESettings_SimpleMode::Gauge(QWidget *group, const QString &name)
{
    LabelledGauge(group, name, FindSimpleGauge(name));
    UpdateGaugeLabel(name);
}

// Expects the name of a gauge already made by Gauge; the label and the gauge found under it are
// used without a test.
void TFormMAMESettings_SimpleMode::UpdateGaugeLabel(const QString &name)
{
    QLabel *label = gaugeLabels_.value(name);
    const double pos = gauges_.value(name)->Position();
    // Frameskip makes its text here, as its label format in the table is empty. At position 3 the
    // label reads "Frameskip 3" in 4K mode and just "3" otherwise; at 0 in 4K mode it reads
    // "Frameskip 0 (Default)".
    if (name == QLatin1String("Frameskip"))
        label->setText(UltraHD4KMode ? QStringLiteral("Frameskip %1%2").arg(qRound(pos)).arg(qRound(pos) == 0 ? QStringLiteral(" (Default)") : QString())
                                     : QString::number(qRound(pos)));
    else
        label->setText(MameGaugeLabel(name, pos, QString::fromLatin1(FindSimpleGauge(name)->labelFormat)));
}

// Pages count from 1 while the buttons and the stack count from 0, hence the shifts by one. Any
// number but 1 and 2 is ignored and leaves the current page as it is.
void TFormMAMESettings_SimpleMode::ShowPage(int page)
{
    if (page < 1 || page > 2)
        return;
    for (int i = 0; i < 2; ++i)
        pageButtons_[i]->SetDown(i + 1 == page);
    page_ = page;
    pages_->setCurrentIndex(page - 1);
}

// Walks the controls rather than the entries of `State`, so a control whose name has no entry
// still gets a definite value: unchecked, the first list item, position 0 or an empty text.
void TFormMAMESettings_SimpleMode::StateToControls()
{
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        it.value()->SetChecked(State.Checked.value(it.key()));
    // `State` keeps this box in a field of its own and not in `Checked`, so it is copied by hand
    // here and again in ControlsToState.
    static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("SaveValidateAllCustomFiles")))->SetChecked(State.ValidateAllCustomFiles);
    for (auto it = combos_.cbegin(); it != combos_.cend(); ++it)
        it.value()->setCurrentIndex(State.Index.value(it.key(), 0));
    for (auto it = gauges_.cbegin(); it != gauges_.cend(); ++it)
        it.value()->SetPosition(float(State.Position.value(it.key())));
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        it.value()->setText(State.Text.value(it.key()));
    StateToFolderLists(State);
}

// The way back from StateToControls. It has to run before a save, because what the user changes in
// these controls is gathered into `State` here.
void TFormMAMESettings_SimpleMode::ControlsToState()
{
    ControlValuesToState(State);
    State.ValidateAllCustomFiles = static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("SaveValidateAllCustomFiles")))->Checked();
}

// The main option file is read first and the custom chain second, so the chain works on a state
// that already holds the main values. Afterwards the controls are overwritten, and changes made in
// them since the last load are lost.
void TFormMAMESettings_SimpleMode::ButtonReadFileClick()
{
    ReadSimpleMameIni(State, State.MainOptionFile, true, Options);
    ReadSimpleCustomIniChain(State, Options);
    StateToControls();
}

// Prepares the window in a fixed order: the visible rows, the large layout, the header, the
// options this MAME knows, and the values last. Tag 1 means a custom option file is edited; then
// the Folders page is out of reach.
void TFormMAMESettings_SimpleMode::FormShow()
{
    const bool custom = State.Tag == 1;
    // The bottom row as the file edited wants it before the large-screen arrangement sizes the
    // window: "Reset to Default" and its "?", and the Validate check box and its "?", only where
    // the folders are not edited.
    Control(QStringLiteral("ButtonPageFolders"))->setVisible(!custom);
    Control(QStringLiteral("ButtonResetToDefault"))->setVisible(custom);
    Control(QStringLiteral("ButtonReadFileHelp"))->setVisible(custom);
    // isHidden tells what the setVisible call above asked for, whether or not the window itself is
    // on screen; isVisible would also depend on the parents. The result therefore equals `custom`.
    const bool offerValidate = Control(QStringLiteral("ButtonPageFolders"))->isHidden();
    Control(QStringLiteral("SaveValidateAllCustomFiles"))->setVisible(offerValidate);
    Control(QStringLiteral("ButtonHelpSaveValidateAllCustomFiles"))->setVisible(offerValidate);
    // The large-screen arrangement next: the values read below keep their texts (the
    // frameskip label among them).
    if (UltraHD4KMode)
        LayoutSimpleModeLarge();
    SetHeaderTexts(GameTitle, EmulatorLine, GameStatusLine);
    Control(QStringLiteral("LabelGameStatus"))->setVisible(custom);
    SetHeaderLook(custom, HeaderStatusKind, State.ArcadeSystem, HeaderSystemPicture, HeaderGamePicture);
    // Has to come before ButtonReadFileClick below, which passes `Options` to both readers. The
    // next lines also use it, to grey the ini folder list when the main file is edited and there
    // is no ini path option.
    Options = DetectSimpleIniOptions(State.MainOptionFile);
    if (!custom && !Options.HasIniPath)
        Control(QStringLiteral("FolderIniFilesGroupBox"))->setEnabled(false);
    // An option this MAME does not list is never saved: its control is greyed and says so.
    LoadReportedOptions(State);
    DetectSimpleUnknownOptions(State);
    // An unknown option may have no control in this editor; Control then gives null and the entry
    // is passed over.
    for (auto it = State.Unknown.cbegin(); it != State.Unknown.cend(); ++it)
        if (QWidget *w = Control(it.key())) {
            w->setEnabled(false);
            w->setToolTip(UnknownOptionHint(it.value()));
        }
    ButtonReadFileClick();
    // With the Folders button hidden, the window must not stay on page 1, where it starts.
    if (custom)
        ShowPage(2);
}

// A show event comes again when a minimized window is restored. Loading only at the first one
// keeps the user's unsaved changes from being overwritten.
void TFormMAMESettings_SimpleMode::showEvent(QShowEvent *event)
{
    if (FirstShowing())
        FormShow();
    QDialog::showEvent(event);
}

// "Ok", "Cancel", Esc and the window's close button all end up here, but only an accepted result
// saves.
void TFormMAMESettings_SimpleMode::done(int result)
{
    if (result == QDialog::Accepted) {
        // Returning without the call to QDialog::done keeps the window open while a ROM folder row
        // is still being edited, and nothing has been saved at that point.
        if (EditingRomFolder())
            return;
        ControlsToState();
        ReportSave(WriteSimpleMameIni(State, Options), true);
    }
    QDialog::done(result);
}

// Public, so it tests for 4K mode itself although FormShow has already done so.
void TFormMAMESettings_SimpleMode::LayoutSimpleModeLarge()
{
    if (!UltraHD4KMode)
        return;
    SetLargeLayoutMetrics(this);
    FitPageButtons(pageButtons_, 36);
    LayoutBottomRowLarge(128, 35);
    // The same text UpdateGaugeLabel gives for position 0 in 4K mode; the two must be changed
    // together.
    if (QLabel *label = static_cast<QLabel *>(Control(QStringLiteral("FrameskipLabel"))))
        label->setText(QStringLiteral("Frameskip 0 (Default)"));
    resize(1121, 1105);
}

#include "moc_uMAMESettings_SimpleMode.cpp"
