/*
 * Builds the Daphne options on the shared settings window and moves their values between State and
 * the controls, which are found again by name through Control. Loading goes from the context's
 * defaults file to State and then to the controls; saving takes the same path backwards. The plain
 * check boxes come from one table that the constructor and both copying methods walk, so a row
 * there reaches all three. Control results are cast without a check, so a name must be spelled the
 * same where a control is made and where it is used.
 */
#include "ui/arcade/uDaphneSettings.h"

#include "core/ArcadeSystems.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ShellHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The control name finds the widget and the key finds its number in State; the two can differ, as
// with Daphne_NoLog and NoCreateLogFile. The column indexes the constructor's groups array, so it
// must stay within 0 to 2.
struct DaphneCheckKey {
    const char *control, *key, *caption;
    int column;   // 0 General, 1 Audio, 2 Video
};
// Row order is the order of the boxes within a group. IdleExit is not listed because its caption
// changes with a gauge, so it is handled by hand.
const DaphneCheckKey DaphneChecks[] = {
    {"Daphne_NoJoysticks", "NoJoysticks", "Disable Joysticks", 0},
    {"SRAMContinuousUpdate", "SRAMContinuousUpdate", "SRAM Continuous Update", 0},
    {"FastBoot", "FastBoot", "Fast Boot", 0},
    {"StopLaserdiscPlayer", "StopLaserdiscOnQuit", "Stop Laserdisc Player on Quit", 0},
    {"Daphne_NoLog", "NoCreateLogFile", "Don't Create a Log File", 0},
    {"Daphne_NoWarnings", "NoWarnings", "No Warnings", 0},
    {"SendUsageStatistics", "SendUsageStatistics", "Send Usage Statistics", 0},
    {"EnableCheat", "EnableCheat", "Enable Cheat", 0},
    {"NoSound", "NoSound", "No Sound", 1},
    {"Daphne_PreferSamples", "PreferSamples", "Prefer Samples", 1},
    {"Daphne_FullScreen", "FullScreen", "Full Screen", 2},
    {"FullScale", "FullScale", "Full Scale", 2},
    {"IgnoreAspectRatio", "IgnoreAspectRatio", "Ignore Aspect Ratio", 2},
    {"Daphne_OpenGL", "OpenGL", "OpenGL", 2},
    {"BlankSearches", "BlankSearches", "Blank Searches", 2},
    {"BlankSkips", "BlankSkips", "Blank Skips", 2},
};

} // namespace

QString TFormDaphneSettings::IdleExitCaption(int seconds)
{
    // Both parts are padded to two digits and the unit changes at one minute: 59 gives 00:59 sec,
    // 60 gives 01:00 min, 600 gives 10:00 min.
    return QStringLiteral("Idle Exit [%1:%2 %3]")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds > 59 ? QStringLiteral("min") : QStringLiteral("sec"));
}

QString TFormDaphneSettings::VolumeCaption(int volume)
{
    return QStringLiteral("Virtual Laser Disc Player Volume [%1]")
        .arg(volume == -1 ? QStringLiteral("Auto") : volume == 0 ? QStringLiteral("Muted") : QString::number(volume));
}

TFormDaphneSettings::TFormDaphneSettings(const EmulatorSettingsContext &context, QWidget *parent)
    : TEmulatorSettingsWindow(context, ArcadeSystemDaphne, parent)
{
    setObjectName(QStringLiteral("FormDaphneSettings"));
    // The order here must match the column numbers in DaphneChecks.
    QGroupBox *groups[] = {Group(Column(0), QStringLiteral("GeneralGroupBox"), QStringLiteral("General")),
                           Group(Column(1), QStringLiteral("AudioGroupBox"), QStringLiteral("Audio")),
                           Group(Column(2), QStringLiteral("VideoGroupBox"), QStringLiteral("Video"))};
    QStringList players;
    // List position equals table row, and that position is what State.laserdiscType holds, so the
    // names must be added unsorted and without gaps.
    for (const LaserdiscTypeInfo &t : LaserdiscTypeTable)
        players << QString::fromLatin1(t.name.data(), qsizetype(t.name.size()));
    Combo(groups[0], QStringLiteral("LaserDiscType"), QStringLiteral("Laserdisc Player"), players);
    Check(groups[0], QStringLiteral("IdleExit"), IdleExitCaption(30));
    TGaugeBar2 *idle = Gauge(groups[0], QStringLiteral("IdleExitValue"), 30, 600, 1);
    // Rounds as ControlsToState does, so the caption shows the very number of seconds that a save
    // would store.
    connect(idle, &TGaugeBar2::changed, this, [this](float position) {
        static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("IdleExit")))->SetCaption(IdleExitCaption(qRound(position)));
    });
    QLabel *volume = Label(groups[1], QStringLiteral("AudioVolumeVLDPLabel"), VolumeCaption(-1));
    // The range starts at -1 to give Auto a position of its own below Muted at 0.
    TGaugeBar2 *vldp = Gauge(groups[1], QStringLiteral("AudioVolumeVLDP"), -1, 64, 1);
    connect(vldp, &TGaugeBar2::changed, this, [volume](float position) { volume->setText(VolumeCaption(qRound(position))); });
    // The automatic entry has to stay first: both copying methods treat index 0 as "auto", and the
    // display modes follow from index 1.
    auto *resolution = Combo(groups[2], QStringLiteral("ScreenResolution"), QStringLiteral("Resolution"), {QStringLiteral("Auto (Default)")});
    QStringList modes;
    ListDisplayModes(modes, true);
    resolution->addItems(modes);
    for (const DaphneCheckKey &c : DaphneChecks)
        Check(groups[c.column], QString::fromLatin1(c.control), QString::fromLatin1(c.caption));
    // The stretch goes in after the groups, so spare height collects below them.
    for (int i = 0; i < 3; ++i)
        Column(i)->addStretch(1);
    // Shows State's initial values until FormShow has the file read.
    StateToControls();
    resize(980, 560);
}

void TFormDaphneSettings::FormShow()
{
    ApplyLargeLayout(1300, 760);
    TEmulatorSettingsWindow::FormShow();
}

void TFormDaphneSettings::StateToControls()
{
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("LaserDiscType")))->setCurrentIndex(State.laserdiscType);
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("ScreenResolution")));
    // A stored mode that is not in the list gives -1 from findText and falls back to index 0, so
    // the next save stores "auto" in its place.
    const int found = State.resolution == QLatin1String("auto") ? 0 : resolution->findText(State.resolution, Qt::MatchExactly);
    resolution->setCurrentIndex(found < 0 ? 0 : found);
    static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("IdleExit")))->SetChecked(State.Number("IdleExit") != 0);
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("IdleExitValue")))->SetPosition(float(State.Number("IdleExitSeconds")));
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("AudioVolumeVLDP")))->SetPosition(float(State.Number("VolumeVLDP")));
    for (const DaphneCheckKey &c : DaphneChecks)
        static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->SetChecked(State.Number(c.key) != 0);
}

void TFormDaphneSettings::ControlsToState()
{
    // An empty selection is -1, which would be no valid table row, so it becomes 0.
    State.laserdiscType = qMax(0, static_cast<TComboBox2Ex *>(Control(QStringLiteral("LaserDiscType")))->currentIndex());
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("ScreenResolution")));
    // Covers no selection as well as the first entry, and keeps the display text "Auto (Default)"
    // out of the file.
    State.resolution = resolution->currentIndex() <= 0 ? QStringLiteral("auto") : resolution->currentText();
    State.SetNumber("IdleExit", static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("IdleExit")))->Checked() ? 1 : 0);
    State.SetNumber("IdleExitSeconds", qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("IdleExitValue")))->Position()));
    State.SetNumber("VolumeVLDP", qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("AudioVolumeVLDP")))->Position()));
    for (const DaphneCheckKey &c : DaphneChecks)
        State.SetNumber(c.key, static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->Checked() ? 1 : 0);
}

void TFormDaphneSettings::ButtonReadFileClick()
{
    // Replaces State as a whole, so edits not yet saved are dropped. The base FormShow also calls
    // this for the first load.
    State = LoadDaphneSettings(Context().defaultsFile);
    StateToControls();
}

SettingsSaveResult TFormDaphneSettings::SaveSettings()
{
    // Must come first, or the values of the last load would be written instead of the user's
    // edits.
    ControlsToState();
    return SaveDaphneSettings(Context().defaultsFile, State);
}

#include "moc_uDaphneSettings.cpp"
