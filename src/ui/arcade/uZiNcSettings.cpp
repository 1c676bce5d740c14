/*
 * Builds the ZiNc settings window and carries its values between the controls, one shared
 * ZiNcSettingsState and the settings files. Static tables describe most of the controls; the
 * constructor creates them under the names in the tables, and StateToControls and ControlsToState
 * find them again by those names. Reading fills State from the files, one laid over the other, and
 * then shows it. Saving goes the other way: the controls are collected into State first and State
 * is then written out.
 */
#include "ui/arcade/uZiNcSettings.h"

#include "core/ArcadeSystems.h"
#include "ui/common/SmallDialogs.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ShellHelpers.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Check boxes and the state fields they edit.
struct ZincCheckField {
    // The control name is used twice: to create the check box and to look it up in both transfer
    // methods. The lookups cast without a check, so a name must be unique in the window and belong
    // to a control of the expected type.
    const char *control, *caption;
    bool ZiNcSettingsState::*field;
    // Used directly as the index into the constructor's groups array, so a value outside 0 to 2
    // would read past that array.
    int group;   // 0 renderer, 1 emulation, 2 sound
};
const ZincCheckField ZincChecks[] = {
    {"FullScreen", "Full Screen", &ZiNcSettingsState::fullScreen, 0},
    {"Dithering", "Dithering", &ZiNcSettingsState::dithering, 0},
    {"ShowFPS", "Show FPS", &ZiNcSettingsState::showFps, 0},
    {"FrameLimitation", "Frame Limitation", &ZiNcSettingsState::frameLimitation, 0},
    {"FrameSkip", "Frame Skip", &ZiNcSettingsState::frameSkip, 0},
    {"FramerateDetection", "Auto Framerate Detection", &ZiNcSettingsState::framerateDetection, 0},
    {"EnableKeys", "Enable Renderer Keys", &ZiNcSettingsState::enableKeys, 0},
    {"SlowGeometry", "Slow Geometry", &ZiNcSettingsState::slowGeometry, 1},
    {"MemoryPrediction", "Memory Prediction", &ZiNcSettingsState::memoryPrediction, 1},
    {"StackInRAMHack", "Stack In RAM Hack", &ZiNcSettingsState::stackInRamHack, 1},
    {"NetGameServer", "Net Game Server", &ZiNcSettingsState::netGameServer, 1},
    {"SoundEnableSound", "Enable Sound", &ZiNcSettingsState::sound, 2},
    {"SoundStereoExciter", "Stereo Exciter", &ZiNcSettingsState::stereoExciter, 2},
    {"SoundLiteSurround", "Lite Surround", &ZiNcSettingsState::liteSurround, 2},
    {"SoundFilter", "Sound Filter", &ZiNcSettingsState::soundFilter, 2},
};

// Combo boxes whose state field holds the index of the chosen item. The order of the texts in
// items therefore gives the number its meaning: colorDepth 1 shows "32-bit" and scanlines 2 shows
// "Bright". Putting a new text anywhere but at the end shifts the meaning of the values after it.
struct ZincComboField {
    const char *control, *caption;
    int ZiNcSettingsState::*field;
    const char *items;   // "|"-separated
};
const ZincComboField ZincCombos[] = {
    {"ColorDepth", "Color Depth", &ZiNcSettingsState::colorDepth, "16-bit|32-bit"},
    {"Scanlines", "Scanlines", &ZiNcSettingsState::scanlines, "None|Black|Bright"},
    {"Blending", "Blending", &ZiNcSettingsState::blending, "OpenGL / Direct3D|OpenGL|Direct3D"},
    {"TextureType", "Texture Type", &ZiNcSettingsState::textureType, "Auto|4-bit|5-bit|8-bit"},
    {"TextureCache", "Texture Cache", &ZiNcSettingsState::textureCache, "0|1|2"},
    {"TextureFilter", "Texture Filter", &ZiNcSettingsState::textureFilter, "0|1|2|3"},
    {"TurnDisplay", "Turn Display", &ZiNcSettingsState::turnDisplay, "0|1|2"},
};

// Text fields that hold a file name, built as an edit with a "Select" button. The kind and title
// are handed on to the file dialog that the button opens.
struct EditField {
    const char *control, *caption;
    QString ZiNcSettingsState::*field;
    int kind;   // file dialog filter set; 0: a plain edit
    const char *title;
};
const EditField Edits[] = {
    {"ControllerZNC", "Controller Plugin", &ZiNcSettingsState::controller, 9, "Select a controller plugin"},
    {"ControllerConfigFile", "Controller Config File", &ZiNcSettingsState::controllerConfig, 10, "Select a controller config file"},
    {"RendererZNC", "Video Renderer Plugin", &ZiNcSettingsState::renderer, 9, "Select a video renderer plugin"},
    {"RendererConfigFile", "Video Renderer Config File", &ZiNcSettingsState::rendererConfig, 10, "Select a video renderer config file"},
};

} // namespace

// Creates the controls column by column and ends by showing the newly constructed State. The body
// reads no settings file; that is the work of ButtonReadFileClick.
TFormZiNcSettings::TFormZiNcSettings(const EmulatorSettingsContext &context, QWidget *parent)
    : TEmulatorSettingsWindow(context, ArcadeSystemZinc, parent)
{
    setObjectName(QStringLiteral("FormZiNcSettings"));
    QVBoxLayout *c0 = Column(0), *c1 = Column(1), *c2 = Column(2);
    FolderList(c0, QStringLiteral("ROMs Folders"), false);
    QGroupBox *plugins = Group(c0, QStringLiteral("PluginsGroupBox"), QStringLiteral("Plugins"));
    // The handler copies name, kind and title, because the click comes long after these loop
    // variables are gone.
    for (const EditField &e : Edits) {
        const QString name = QString::fromLatin1(e.control), title = QString::fromLatin1(e.title);
        const int kind = e.kind;
        EditWithButton(plugins, name, QString::fromLatin1(e.caption), QStringLiteral("Select"), [this, name, kind, title] { SelectPluginFile(name, kind, title); });
    }
    // The order must match the group numbers in ZincChecks: 0 renderer, 1 emulation, 2 sound.
    QGroupBox *groups[] = {Group(c1, QStringLiteral("RendererGroupBox"), QStringLiteral("Video Renderer")),
                           Group(c2, QStringLiteral("EmulationGroupBox"), QStringLiteral("Emulation")),
                           Group(c2, QStringLiteral("SoundGroupBox"), QStringLiteral("Sound"))};
    // Created empty and then filled with the display's modes. StateToControls searches this list
    // by text, so it has to be filled before that call.
    auto *resolution = Combo(groups[0], QStringLiteral("Resolution"), QStringLiteral("Resolution"), {});
    FillDisplayModesCombo(resolution, false);
    for (const ZincComboField &c : ZincCombos)
        Combo(groups[0], QString::fromLatin1(c.control), QString::fromLatin1(c.caption), QString::fromLatin1(c.items).split(QLatin1Char('|')));
    QLabel *framerate = Label(groups[0], QStringLiteral("FramerateManualLabel"));
    TGaugeBar2 *manual = Gauge(groups[0], QStringLiteral("FramerateManual"), 0, 1000, 1);
    // The label follows the gauge and rounds as ControlsToState does, so the number shown is the
    // number saved: a position of 59.6 reads "Manual Framerate [60 fps]" and is stored as 60.
    connect(manual, &TGaugeBar2::changed, this,
            [framerate](float p) { framerate->setText(QStringLiteral("Manual Framerate [%1 fps]").arg(qRound(p))); });
    for (const ZincCheckField &c : ZincChecks)
        Check(groups[c.group], QString::fromLatin1(c.control), QString::fromLatin1(c.caption));
    Combo(groups[1], QStringLiteral("Rotate"), QStringLiteral("Rotate"),
          {QStringLiteral("No Rotation"), QStringLiteral("90 Degrees"), QStringLiteral("180 Degrees"), QStringLiteral("280 Degrees")});
    Label(groups[1], QStringLiteral("NetGameConnectLabel"), QStringLiteral("Net Game Connect"));
    auto *connectEdit = new TEditEx;
    // Registers the hand-made edit under the name by which both transfer methods ask for it.
    Register(connectEdit, QStringLiteral("NetGameConnect"));
    groups[1]->layout()->addWidget(connectEdit);
    QLabel *multiplier = Label(groups[2], QStringLiteral("LabelSoundLiteSurroundMultiplier"));
    TGaugeBar2 *gauge = Gauge(groups[2], QStringLiteral("SoundLiteSurroundMultiplier"), 0, 100, 1);
    connect(gauge, &TGaugeBar2::changed, this,
            [multiplier](float p) { multiplier->setText(QStringLiteral("Lite Surround Multiplier [%1]").arg(qRound(p))); });
    // The state keeps the index and not the frequency: soundFilterCutoff 2 stands for "44100 Hz".
    Combo(groups[2], QStringLiteral("SoundFilterCutoff"), QStringLiteral("Sound Filter Cutoff"),
          {QStringLiteral("11025 Hz"), QStringLiteral("22050 Hz"), QStringLiteral("44100 Hz"), QStringLiteral("48000 Hz")});
    for (QVBoxLayout *c : {c0, c1, c2})
        c->addStretch(1);
    // Has to follow the creation of all the controls, since it casts and uses the looked-up
    // controls without testing them.
    StateToControls();
    resize(1180, 760);
}

void TFormZiNcSettings::FormShow()
{
    ApplyLargeLayout(1677, 1206);
    TEmulatorSettingsWindow::FormShow();
}

// Compares the chosen file's folder with the emulator's own as text. With the emulator in C:/zinc,
// C:/zinc/a.znc becomes a.znc, while C:/zinc/plugins/a.znc stays a full path, because a subfolder
// is not the same folder.
QString TFormZiNcSettings::PluginName(const QString &chosen) const
{
    const QString folder = QFileInfo(Context().exePath).absolutePath();
    const QFileInfo file(chosen);
    return file.absolutePath() == folder ? file.fileName() : chosen;
}

// The dialog starts in the emulator's folder. An empty answer leaves the edit as it was, and a
// chosen file changes just the edit: State receives it when ControlsToState runs.
void TFormZiNcSettings::SelectPluginFile(const QString &edit, int kind, const QString &title)
{
    const QString chosen = OpenFileDialog(kind, title, QString(), QFileInfo(Context().exePath).absolutePath(), true);
    if (!chosen.isEmpty())
        static_cast<TEditEx *>(Control(edit))->setText(PluginName(chosen));
}

void TFormZiNcSettings::StateToControls()
{
    for (const ZincCheckField &c : ZincChecks)
        static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->SetChecked(State.*c.field);
    for (const ZincComboField &c : ZincCombos)
        static_cast<TComboBox2Ex *>(Control(QString::fromLatin1(c.control)))->setCurrentIndex(State.*c.field);
    for (const EditField &e : Edits)
        static_cast<TEditEx *>(Control(QString::fromLatin1(e.control)))->setText(State.*e.field);
    static_cast<TEditEx *>(Control(QStringLiteral("NetGameConnect")))->setText(State.netGameConnect);
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("Rotate")))->setCurrentIndex(State.rotate);
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("SoundFilterCutoff")))->setCurrentIndex(State.soundFilterCutoff);
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("SoundLiteSurroundMultiplier")))->SetPosition(float(State.liteSurroundMultiplier));
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("FramerateManual")))->SetPosition(float(State.framerateManual));
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("Resolution")));
    // An empty resolution leaves the combo box at its present choice.
    if (!State.resolution.isEmpty()) {
        // A size the display does not list stays the file's value.
        if (resolution->findText(State.resolution) < 0)
            resolution->addItem(State.resolution);
        // Searched a second time because the text may have been added just now: the first search
        // then gave -1, and this one finds the new entry.
        resolution->setCurrentIndex(resolution->findText(State.resolution));
    }
}

// The reverse of StateToControls. It assigns the fields that have a control here; whatever else
// State holds stays as it was loaded.
void TFormZiNcSettings::ControlsToState()
{
    for (const ZincCheckField &c : ZincChecks)
        State.*c.field = static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->Checked();
    // A combo box without a selection reports -1, which becomes 0, the first item, so that no
    // negative index reaches State.
    for (const ZincComboField &c : ZincCombos)
        State.*c.field = qMax(0, static_cast<TComboBox2Ex *>(Control(QString::fromLatin1(c.control)))->currentIndex());
    // Trimming turns a field of blanks into an empty text, which matters for rendererConfig:
    // SaveSettings skips the renderer file when it is empty.
    for (const EditField &e : Edits)
        State.*e.field = static_cast<TEditEx *>(Control(QString::fromLatin1(e.control)))->text().trimmed();
    State.netGameConnect = static_cast<TEditEx *>(Control(QStringLiteral("NetGameConnect")))->text().trimmed();
    State.rotate = qMax(0, static_cast<TComboBox2Ex *>(Control(QStringLiteral("Rotate")))->currentIndex());
    State.soundFilterCutoff = qMax(0, static_cast<TComboBox2Ex *>(Control(QStringLiteral("SoundFilterCutoff")))->currentIndex());
    State.liteSurroundMultiplier = qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("SoundLiteSurroundMultiplier")))->Position());
    State.framerateManual = qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("FramerateManual")))->Position());
    // Kept as text and not as an index, because the list of sizes depends on the display.
    State.resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("Resolution")))->currentText();
}

void TFormZiNcSettings::ButtonReadFileClick()
{
    const EmulatorSettingsContext &c = Context();
    folders_->SetFolders(ReadArcadeRomFolders(ArcadeSystemZinc));
    // Starts again from the built-in values, so that a setting absent from the files does not keep
    // what an earlier read or edit left behind.
    State = ZiNcSettingsState();
    // The renderer file is read whether or not an argument file exists yet, so that a first
    // "Ok" keeps the plug-in's own values.
    LoadZiNcArgumentFile(c.defaultsFile, State);
    // Read second, so that the game's values replace the defaults just loaded.
    if (c.mode == 1)
        LoadZiNcArgumentFile(c.gameFile, State);
    // Comes after both argument files because either of them can set rendererConfig, from which
    // this path is made.
    LoadZiNcRendererConfig(ZiNcRendererConfigPath(c.exePath, State.rendererConfig), State);
    StateToControls();
}

// The controls are collected before anything is written, and the outcome of each write is added to
// one result. The ROM folders are shown in both modes but written in mode 0 alone.
SettingsSaveResult TFormZiNcSettings::SaveSettings()
{
    const EmulatorSettingsContext &c = Context();
    ControlsToState();
    SettingsSaveResult result;
    if (c.mode == 0)
        result.Add(WriteArcadeRomFolders(ArcadeSystemZinc, folders_->Folders()));
    const SettingsSaveResult arguments = SaveZiNcArgumentFile(c.mode == 1 ? c.gameFile : c.defaultsFile, State);
    result.Add(arguments);
    // The renderer file is written after the argument file that names it, and is left untouched if
    // that write failed or no name is given. This happens in both modes, so a game's settings can
    // change a renderer file that other games name too.
    if (arguments.Ok() && !State.rendererConfig.isEmpty())
        result.Add(SaveZiNcRendererConfig(ZiNcRendererConfigPath(c.exePath, State.rendererConfig), State));
    return result;
}

#include "moc_uZiNcSettings.cpp"
