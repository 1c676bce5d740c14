/*
 * Builds the Supermodel options window and carries its values between the controls, State and the
 * settings files. ButtonReadFileClick loads the defaults, then in per-game mode the game's file on
 * top, and shows the result through StateToControls. SaveSettings collects the controls with
 * ControlsToState and writes either the defaults or the game's file. The network values live apart
 * in Network and travel one way, from the emulator's configuration file to disabled controls.
 * Tables drive the checkboxes, level gauges and shader fields, and controls are found by their
 * registered names.
 */
#include "ui/arcade/uSupermodelSettings.h"

#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ShellHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The key names the value in State and can differ from the control name, as with ShowFPS and
// ShowFrameRate. The group must be exactly one of the four words the constructor compares with; a
// row with another word would get no checkbox, yet both transfer methods would still look for it.
struct SupermodelCheckKey {
    const char *control, *key, *caption, *group;
};
const SupermodelCheckKey SupermodelChecks[] = {
    {"Multithreading", "MultiThreaded", "Multithreading", "Emulation"},
    {"GPUMultithreading", "GPUMultiThreaded", "GPU Multithreading", "Emulation"},
    {"QuadRendering", "QuadRendering", "Quad Rendering", "Video"},
    {"FullScreen", "FullScreen", "Full Screen", "Video"},
    {"Widescreen", "WideScreen", "Widescreen", "Video"},
    {"Stretch", "Stretch", "Stretch", "Video"},
    {"MultiTexture", "MultiTexture", "Multi Texture", "Video"},
    {"DisableThrottle", "DisableThrottle", "Disable Throttle", "Video"},
    {"DisableVSync", "DisableVSync", "Disable V-Sync", "Video"},
    {"ShowFPS", "ShowFrameRate", "Show FPS", "Video"},
    {"DisableSound", "DisableSound", "Disable Sound", "Audio"},
    {"DisableMusic", "DisableMusic", "Disable Music", "Audio"},
    {"FlipStereo", "FlipStereo", "Flip Stereo", "Audio"},
    {"EnableForceFeedback", "ForceFeedback", "Enable Force Feedback", "Controls"},
};

// The level gauges: control, key, label hint (a format filled with the position), default.
struct LevelControl {
    // The range, neutral value and settings key of each gauge are not here; they come from the
    // SupermodelLevels entry at the same index.
    const char *control, *hint;
};
// Must keep the order of SupermodelLevels, since the constructor, UpdateLevelLabel and both
// transfer methods use one index for the two tables. Swapping rows in one of them would save a
// volume under another gauge's key.
const LevelControl Levels[] = {
    {"SoundVolume", "Volume of SCSP Generated Sound [%1 %]"},
    {"MusicVolume", "Music Volume, Digital Sound Board [%1 %]"},
    {"AudioBalanceFrontRear", "Front/Rear Balance [%1 %]"},
};

// The control names the edit field, the key names its value in State, the caption labels the field
// and the title heads the file dialog.
struct ShaderControl {
    const char *control, *key, *caption, *title;
};
const ShaderControl Shaders[] = {
    {"Real3DVertexShader", "VertexShader", "Real3D Vertex Shader", "Select a vertex shader file"},
    {"Real3DFragmentShader", "FragmentShader", "Real3D Fragment Shader", "Select a frament shader file"},
    {"LoadReal3DScrollFogVertexShader", "VertexShaderFog", "Real3D Scroll Fog Vertex Shader", "Select a scroll fog vertex shader file"},
    {"LoadReal3DScrollFogFragmentShader", "FragmentShaderFog", "Real3D Scroll Fog Fragment Shader", "Select a scroll fog frament shader file"},
    {"LoadTileMapVertexShader2D", "VertexShader2D", "Tile Map Vertex Shader (2D)", "Select a tile map vertex shader file"},
    {"LoadTileMapFragmentShader2D", "FragmentShader2D", "Tile Map Fragment Shader (2D)", "Select a tile map frament shader file"},
};

// The position ties each text to the SupermodelInputSystems entry of the same index, which is what
// gets saved. The checks for index 2 elsewhere refer to "Raw Input" here, so a new entry should
// not shift it.
const char *const InputSystemNames[] = {"DirectInput (default)", "XInput (for Xbox 360)", "Raw Input (multiple mice and keyboards)",
                                        "SDL (non-Windows builds)"};

// A right click on a level gauge puts it back to its neutral value.
class RightClickFilter : public QObject {
public:
    // The parent owns the filter, so giving it the watched gauge makes the two end together.
    RightClickFilter(QObject *parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            action_();
            // Returning true stops the press here, so the gauge does not also handle the right
            // click that has just reset it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

TFormSupermodelSettings::TFormSupermodelSettings(const EmulatorSettingsContext &context, QWidget *parent)
    : TEmulatorSettingsWindow(context, ArcadeSystemSupermodel, parent)
{
    setObjectName(QStringLiteral("FormSupermodelSettings"));
    QVBoxLayout *c0 = Column(0), *c1 = Column(1), *c2 = Column(2);
    FolderList(c0, QStringLiteral("ROMs Folders"), false);
    QGroupBox *emulation = Group(c0, QStringLiteral("EmulationGroupBox"), QStringLiteral("Emulation"));
    QGroupBox *video = Group(c1, QStringLiteral("VideoGroupBox"), QStringLiteral("Video"));
    QGroupBox *audio = Group(c2, QStringLiteral("AudioGroupBox"), QStringLiteral("Audio"));
    QGroupBox *controls = Group(c2, QStringLiteral("ControlsGroupBox"), QStringLiteral("Controls"));

    // The check table is walked once per group box, which lets the checkboxes keep the table's
    // order while other controls are placed between the passes.
    for (const SupermodelCheckKey &c : SupermodelChecks)
        if (QLatin1String(c.group) == QLatin1String("Emulation"))
            Check(emulation, QString::fromLatin1(c.control), QString::fromLatin1(c.caption));
    Label(emulation, QStringLiteral("PowerPCFrequencyLabel"));
    // The position is an index into PowerPCFrequencyTable, not a frequency: 0 to 8 selects one of
    // nine entries. The custom gauge below holds the frequency itself.
    Gauge(emulation, QStringLiteral("PowerPCFrequency"), 0, 8, 1);
    Check(emulation, QStringLiteral("PowerPCFrequencyUseCustom"), QStringLiteral("Use Custom"));
    Label(emulation, QStringLiteral("PowerPCFrequencyCustomLabel"));
    Gauge(emulation, QStringLiteral("PowerPCFrequencyCustom"), 1, 1000, 1);
    // Both gauges share one handler, which refreshes both labels whichever of them moved.
    for (const char *g : {"PowerPCFrequency", "PowerPCFrequencyCustom"})
        connect(static_cast<TGaugeBar2 *>(Control(QString::fromLatin1(g))), &TGaugeBar2::changed, this, [this] { UpdateFrequencyLabels(); });

    auto *resolution = Combo(video, QStringLiteral("ScreenResolution"), QStringLiteral("Resolution"), {});
    FillDisplayModesCombo(resolution, true);
    // The list position is the value stored as New3DEngine: 0 for the legacy engine, 1 for the new
    // one. The Reset button below returns to 1.
    Combo(video, QStringLiteral("Video3DEngine"), QStringLiteral("3D Engine"),
          {QStringLiteral("Legacy 3D Engine (faster but less accurate)"), QStringLiteral("New 3D Engine by Tovric (recommended)")})
        ->setCurrentIndex(1);
    auto *engineReset = new TBitBtnEx;
    engineReset->setText(QStringLiteral("Reset"));
    Register(engineReset, QStringLiteral("Video3DEngineButtonReset"));
    connect(engineReset, &QPushButton::clicked, this,
            [this] { static_cast<TComboBox2Ex *>(Control(QStringLiteral("Video3DEngine")))->setCurrentIndex(1); });
    // The button was created without a parent; adding it to the group's layout gives it one, which
    // also settles who deletes it.
    video->layout()->addWidget(engineReset);
    for (const SupermodelCheckKey &c : SupermodelChecks)
        if (QLatin1String(c.group) == QLatin1String("Video"))
            Check(video, QString::fromLatin1(c.control), QString::fromLatin1(c.caption));

    for (const SupermodelCheckKey &c : SupermodelChecks)
        if (QLatin1String(c.group) == QLatin1String("Audio"))
            Check(audio, QString::fromLatin1(c.control), QString::fromLatin1(c.caption));
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(Levels[i].control);
        const SupermodelLevel &range = SupermodelLevels[size_t(i)];
        // The tooltip keeps the text with its unfilled %1 and serves as the format that
        // UpdateLevelLabel reads back each time. Changing the tooltip therefore changes the label
        // too.
        Label(audio, name + QStringLiteral("Label"))->setToolTip(QString::fromLatin1(Levels[i].hint));
        TGaugeBar2 *gauge = Gauge(audio, name, range.min, range.max, 1);
        connect(gauge, &TGaugeBar2::changed, this, [this, i] { UpdateLevelLabel(i); });
        // The filter's action holds its own copy of the range, so it does not depend on this
        // loop's variables when a click arrives later.
        gauge->installEventFilter(new RightClickFilter(gauge, [gauge, range] { gauge->SetPosition(float(range.neutral)); }));
        auto *row = new QHBoxLayout;
        for (const char *which : {"Reset", "Last"}) {
            auto *b = new TBitBtnEx;
            b->setText(QString::fromLatin1(which));
            Register(b, name + QStringLiteral("Button") + QString::fromLatin1(which));
            const bool reset = QLatin1String(which) == QLatin1String("Reset");
            // State is read at the moment of the click, not while building, so both buttons follow
            // the levels of the latest load. Only the gauge moves; State receives the new position
            // in ControlsToState.
            connect(b, &QPushButton::clicked, this, [this, gauge, i, reset] {
                gauge->SetPosition(float(reset ? State.resetLevel[size_t(i)] : State.lastLevel[size_t(i)]));
            });
            row->addWidget(b);
        }
        row->addStretch(1);
        // The buttons get the group box as their parent here, when the row joins a layout that
        // already belongs to a widget.
        static_cast<QVBoxLayout *>(audio->layout())->addLayout(row);
    }

    QStringList inputs;
    for (const char *name : InputSystemNames)
        inputs << QString::fromLatin1(name);
    TComboBox2Ex *input = Combo(controls, QStringLiteral("InputSystem"), QStringLiteral("Input System"), inputs);
    auto *config = new TBitBtnEx;
    config->setText(QStringLiteral("Config"));
    Register(config, QStringLiteral("InputSystemConfigButton"));
    connect(config, &QPushButton::clicked, this, [this] { InputSystemConfigButtonClick(); });
    controls->layout()->addWidget(config);
    // The input configuration runs for the systems the emulator can configure from its own
    // window: DirectInput and XInput on Windows, SDL on the other systems.
    connect(input, &QComboBox::currentIndexChanged, config, [config](int index) { config->setEnabled(index == 0 || index == 1 || index == 3); });
    // The list position is the stored number, from 0 for none to 3 for both players.
    Combo(controls, QStringLiteral("Crosshairs"), QStringLiteral("Crosshairs"),
          {QStringLiteral("None"), QStringLiteral("Player 1 Only"), QStringLiteral("Player 2 Only"), QStringLiteral("Player 1 and Player 2")});
    for (const SupermodelCheckKey &c : SupermodelChecks)
        if (QLatin1String(c.group) == QLatin1String("Controls"))
            Check(controls, QString::fromLatin1(c.control), QString::fromLatin1(c.caption));

    QGroupBox *shaders = Group(c1, QStringLiteral("ShadersGroupBox"), QStringLiteral("Shaders"));
    for (const ShaderControl &sh : Shaders) {
        const QString name = QString::fromLatin1(sh.control), title = QString::fromLatin1(sh.title);
        // The name and title are captured by value because the loop's strings are gone by the time
        // the button is clicked. The chosen path goes to the edit field found under that name, and
        // reaches State on saving.
        EditWithButton(shaders, name, QString::fromLatin1(sh.caption), QStringLiteral("Select"), [this, name, title] {
            OpenFileDialog(12, title, QString(), QString(), true, 0, static_cast<TEditEx *>(Control(name)));
        });
    }

    QGroupBox *network = Group(c0, QStringLiteral("NetworkGroupBox"), QStringLiteral("Network (read from the emulator's configuration file)"));
    Check(network, QStringLiteral("NetworkEnable"), QStringLiteral("Enable Network"));
    Check(network, QStringLiteral("NetworkSimulateNetBoard"), QStringLiteral("Simulate Net Board"));
    // Created but kept hidden, and NetworkToControls does not fill it.
    Check(network, QStringLiteral("NetworkEmulateNetBoard"), QStringLiteral("Emulate Net Board"))->setVisible(false);
    for (const char *name : {"NetworkAddressOut", "NetworkPortIn", "NetworkPortOut"}) {
        const QString n = QString::fromLatin1(name);
        // Derives the caption from the control name: mid(7) drops "Network", then a space is put
        // before "Out" or "In". NetworkPortIn becomes "Port In" and NetworkAddressOut becomes
        // "Address Out". A new name in this list has to fit the same pattern.
        Label(network, n + QStringLiteral("Label"), n.mid(7).replace(QStringLiteral("Out"), QStringLiteral(" Out")).replace(QStringLiteral("In"), QStringLiteral(" In")));
        auto *edit = new TEditEx;
        Register(edit, n);
        // The two port fields accept digits only, and may also be empty, since the pattern allows
        // zero digits. The address is left unrestricted.
        if (n != QLatin1String("NetworkAddressOut"))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        network->layout()->addWidget(edit);
    }
    auto *row = new QHBoxLayout;
    auto *reset = new TBitBtnEx;
    reset->setText(QStringLiteral("Reset"));
    Register(reset, QStringLiteral("NetworkButtonReset"));
    // Changes Network and the fields shown, but no file; the next "Reload Settings" brings back
    // the values from the emulator's configuration.
    connect(reset, &QPushButton::clicked, this, [this] {
        Network.addressOut = QStringLiteral("127.0.0.1");
        Network.portIn = QStringLiteral("1970");
        Network.portOut = QStringLiteral("1971");
        NetworkToControls();
    });
    auto *help = new TBitBtnEx;
    help->setText(QStringLiteral("Help"));
    Register(help, QStringLiteral("NetworkButtonHelp"));
    connect(help, &QPushButton::clicked, this, [] {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    These settings come from the emulator's network source and are kept in its own configuration "
                                         "file (Config/Supermodel.ini). Set them there for each cabinet:\r\n\r\n"));
        // The ports form a ring: each cabinet sends to the port the next one listens on. With
        // three, the first sends to 1971, the second to 1972 and the third to 1970, back to the
        // first. An edit to one number must keep its partner equal.
        AddMessageBoxText(QStringLiteral("Master:  Network = 1  PortIn = 1970  PortOut = 1971  AddressOut = \"127.0.0.1\"\r\n"
                                         "Slave:   Network = 1  PortIn = 1971  PortOut = 1970  AddressOut = \"127.0.0.1\"\r\n\r\n"
                                         "Three cabinets:\r\n"
                                         "1:       Network = 1  PortIn = 1970  PortOut = 1971  AddressOut = \"127.0.0.1\"\r\n"
                                         "2:       Network = 1  PortIn = 1971  PortOut = 1972  AddressOut = \"127.0.0.1\"\r\n"
                                         "3:       Network = 1  PortIn = 1972  PortOut = 1970  AddressOut = \"127.0.0.1\""),
                          -1, 1, QStringLiteral("Consolas"));
        ShowMessageBox(QStringLiteral("Help"), QStringLiteral("How to setup multiple cabinets"), -1, MessageIconInfo, 0, 2);
    });
    row->addWidget(reset);
    row->addWidget(help);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(network->layout())->addLayout(row);
    // The group stays enabled and its fields are disabled one by one, because disabling the group
    // would also disable the Reset and Help buttons inside it.
    network->setEnabled(true);
    for (const char *name : {"NetworkEnable", "NetworkSimulateNetBoard", "NetworkAddressOut", "NetworkPortIn", "NetworkPortOut"})
        Control(QString::fromLatin1(name))->setEnabled(false);   // shown, never saved

    for (QVBoxLayout *c : {c0, c1, c2})
        c->addStretch(1);
    // These calls need every control above to be registered. They show the initial State and
    // Network; the files are read in ButtonReadFileClick.
    StateToControls();
    NetworkToControls();
    resize(1180, 860);
}

void TFormSupermodelSettings::FormShow()
{
    ApplyLargeLayout(1677, 1551);
    TEmulatorSettingsWindow::FormShow();
}

// Runs on each change of either frequency gauge and at the end of StateToControls.
void TFormSupermodelSettings::UpdateFrequencyLabels()
{
    auto *gauge = static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequency")));
    // The gauge position is a float, so it is rounded to the nearest entry, 4.6 giving 5, and then
    // limited to 0 through 8 to stay within the range the table is indexed with.
    const int index = std::clamp(qRound(gauge->Position()), 0, 8);
    auto *label = static_cast<QLabel *>(Control(QStringLiteral("PowerPCFrequencyLabel")));
    label->setText(QStringLiteral("%1 Mhz").arg(PowerPCFrequencyTable[size_t(index)]));
    QPalette p = label->palette();
    // Entry 5 is drawn in the window's ordinary text colour and every other one in red, with a
    // lighter red in night mode. If the table is reordered, this 5 has to move with its entry.
    p.setColor(QPalette::WindowText, index == 5 ? palette().color(QPalette::WindowText)
                                                : (NightModeEnabled ? QColor(250, 80, 80) : QColor(255, 0, 0)));
    label->setPalette(p);
    const int custom = qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequencyCustom")))->Position());
    static_cast<QLabel *>(Control(QStringLiteral("PowerPCFrequencyCustomLabel")))->setText(QStringLiteral("%1 MHz").arg(custom));
}

// The level is an index into both Levels and SupermodelLevels, so it must be 0, 1 or 2.
void TFormSupermodelSettings::UpdateLevelLabel(int level)
{
    const QString name = QString::fromLatin1(Levels[level].control);
    const int position = qRound(static_cast<TGaugeBar2 *>(Control(name))->Position());
    auto *label = static_cast<QLabel *>(Control(name + QStringLiteral("Label")));
    // Fills a copy of the tooltip's text and leaves the tooltip as it is, so the %1 is there for
    // the next call. With position 20 the balance label reads "Front/Rear Balance [20 %]".
    label->setText(label->toolTip().arg(position));
    QPalette p = label->palette();
    // Compares the rounded position, so a gauge resting a fraction away from neutral still gets
    // the ordinary colour. Any other whole value turns the label red.
    p.setColor(QPalette::WindowText, position == SupermodelLevels[size_t(level)].neutral
                                         ? palette().color(QPalette::WindowText)
                                         : (NightModeEnabled ? QColor(250, 80, 80) : QColor(255, 0, 0)));
    label->setPalette(p);
}

// There is no method for the opposite direction: the fields are for display, and ControlsToState
// does not read them.
void TFormSupermodelSettings::NetworkToControls()
{
    static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("NetworkEnable")))->SetChecked(Network.network);
    static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("NetworkSimulateNetBoard")))->SetChecked(Network.simulateNet);
    static_cast<TEditEx *>(Control(QStringLiteral("NetworkAddressOut")))->setText(Network.addressOut);
    static_cast<TEditEx *>(Control(QStringLiteral("NetworkPortIn")))->setText(Network.portIn);
    static_cast<TEditEx *>(Control(QStringLiteral("NetworkPortOut")))->setText(Network.portOut);
}

// Shows State in the controls without changing State. The constructor and ButtonReadFileClick both
// call it, so it must work with initial values as well as loaded ones.
void TFormSupermodelSettings::StateToControls()
{
    for (const SupermodelCheckKey &c : SupermodelChecks)
        static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->SetChecked(State.Flag(c.key));
    static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("PowerPCFrequencyUseCustom")))
        ->SetChecked(State.Flag("PowerPCFrequencyEnableCustom"));
    // Values are kept as text; one that cannot be read as a number converts to 0 before it reaches
    // the gauge.
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequency")))->SetPosition(State.Value("PowerPCFrequency").toFloat());
    static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequencyCustom")))
        ->SetPosition(State.Value("PowerPCFrequencyCustom").toFloat());
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("ScreenResolution")));
    // The whole text must match, but upper and lower case are treated alike. A resolution that is
    // not in the list selects the first entry, the one ControlsToState saves as "Auto".
    const int found = resolution->findText(State.Value("Resolution"), Qt::MatchFixedString);
    resolution->setCurrentIndex(found < 0 ? 0 : found);
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("Video3DEngine")))->setCurrentIndex(State.Value("New3DEngine").toInt());
    for (int i = 0; i < 3; ++i)
        static_cast<TGaugeBar2 *>(Control(QString::fromLatin1(Levels[i].control)))->SetPosition(State.Value(SupermodelLevels[size_t(i)].key).toFloat());
    // Stays at 0, DirectInput, when the stored name matches none of the known systems.
    int input = 0;
    for (size_t i = 0; i < SupermodelInputSystems.size(); ++i)
        if (State.Value("InputSystem") == QLatin1String(SupermodelInputSystems[i]))
            input = int(i);
    auto *inputs = static_cast<TComboBox2Ex *>(Control(QStringLiteral("InputSystem")));
    inputs->setCurrentIndex(input);
    // Set directly because currentIndexChanged is not sent when the index stays the same, so the
    // handler connected in the constructor cannot be relied on here. Both places must exclude the
    // same index, 2.
    Control(QStringLiteral("InputSystemConfigButton"))->setEnabled(input != 2);
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("Crosshairs")))->setCurrentIndex(State.Value("Crosshairs").toInt());
    for (const ShaderControl &sh : Shaders)
        static_cast<TEditEx *>(Control(QString::fromLatin1(sh.control)))->setText(State.Value(sh.key));
    // Refreshes the labels once all gauges are set, so the texts and colours are right even for a
    // gauge whose position did not change.
    UpdateFrequencyLabels();
    for (int i = 0; i < 3; ++i)
        UpdateLevelLabel(i);
}

// Collects the controls into State and writes no file. The ROM folders and the network fields are
// not part of it: SaveSettings takes the folders straight from their editor.
void TFormSupermodelSettings::ControlsToState()
{
    for (const SupermodelCheckKey &c : SupermodelChecks)
        State.SetFlag(c.key, static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->Checked());
    State.SetFlag("PowerPCFrequencyEnableCustom",
                  static_cast<TAdvOfficeCheckBoxEx *>(Control(QStringLiteral("PowerPCFrequencyUseCustom")))->Checked());
    // Gauge positions are saved as whole numbers, rounded as in the labels, so the file gets the
    // number the user saw.
    State.SetValue("PowerPCFrequency",
                   QString::number(qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequency")))->Position())));
    State.SetValue("PowerPCFrequencyCustom",
                   QString::number(qRound(static_cast<TGaugeBar2 *>(Control(QStringLiteral("PowerPCFrequencyCustom")))->Position())));
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("ScreenResolution")));
    // Index 0 and -1, no selection, are both saved as the word "Auto" instead of the entry's
    // displayed text.
    State.SetValue("Resolution", resolution->currentIndex() <= 0 ? QStringLiteral("Auto") : resolution->currentText());
    const int engine = static_cast<TComboBox2Ex *>(Control(QStringLiteral("Video3DEngine")))->currentIndex();
    // With no selection the new engine, 1, is saved, the same choice the Reset button makes.
    State.SetValue("New3DEngine", QString::number(engine < 0 ? 1 : engine));
    for (int i = 0; i < 3; ++i)
        State.SetValue(SupermodelLevels[size_t(i)].key,
                       QString::number(qRound(static_cast<TGaugeBar2 *>(Control(QString::fromLatin1(Levels[i].control)))->Position())));
    const int input = static_cast<TComboBox2Ex *>(Control(QStringLiteral("InputSystem")))->currentIndex();
    // The bounds check keeps -1 from being used as an array index; "dinput" is saved in that case.
    State.SetValue("InputSystem", QLatin1String(input >= 0 && input < 4 ? SupermodelInputSystems[size_t(input)] : "dinput"));
    const int cross = static_cast<TComboBox2Ex *>(Control(QStringLiteral("Crosshairs")))->currentIndex();
    State.SetValue("Crosshairs", QString::number(qMax(0, cross)));
    for (const ShaderControl &sh : Shaders)
        State.SetValue(sh.key, static_cast<TEditEx *>(Control(QString::fromLatin1(sh.control)))->text());
}

void TFormSupermodelSettings::ButtonReadFileClick()
{
    const EmulatorSettingsContext &c = Context();
    // The folders come from the program's own list for this system, in both modes, and not from
    // the emulator's settings files.
    folders_->SetFolders(ReadArcadeRomFolders(ArcadeSystemSupermodel));
    // A new State drops unsaved edits and the previous load. The defaults must be loaded before
    // the game's file, since both go into the same State and the later load has to win where the
    // game sets its own value.
    State = SupermodelEditorState();
    LoadSupermodelSettings(c.defaultsFile, false, State);
    // Also starts afresh, so the values set by the network Reset button do not remain after a
    // reload. The file is located from the emulator's path.
    Network = SupermodelNetworkSettings();
    LoadSupermodelNetworkSettings(SupermodelConfigFile(c.exePath), Network);
    if (c.mode == 1)
        LoadSupermodelSettings(c.gameFile, true, State);
    StateToControls();
    NetworkToControls();
}

SettingsSaveResult TFormSupermodelSettings::SaveSettings()
{
    const EmulatorSettingsContext &c = Context();
    ControlsToState();
    SettingsSaveResult result;
    // The folder list is shared by all the system's games, so it is written only when the defaults
    // are being edited; a game's window leaves it alone.
    if (c.mode == 0)
        result.Add(WriteArcadeRomFolders(ArcadeSystemSupermodel, folders_->Folders()));
    // Runs even if writing the folders failed; both outcomes are gathered in one result. In
    // per-game mode the target is the game's file, and the defaults file is passed along as well.
    result.Add(SaveSupermodelSettings(c.mode == 1 ? c.gameFile : c.defaultsFile, c.mode == 1, c.defaultsFile, State));
    return result;
}

void TFormSupermodelSettings::InputSystemConfigButtonClick()
{
    const int input = static_cast<TComboBox2Ex *>(Control(QStringLiteral("InputSystem")))->currentIndex();
    // Repeats the rule that enables the button: only indexes 0, 1 and 3 go on. It also covers -1,
    // when nothing is selected.
    if (input < 0 || input == 2 || input > 3)
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Supermodel emulator will be executed so you can configure inputs.\r\nContinue ?"));
    // Only the answer No stops here; the dialog asks first because the next step starts the
    // emulator.
    if (ShowMessageBox(QStringLiteral("INFO"), QStringLiteral("Configure Supermodel Inputs"), -1, MessageIconQuestion, 0, 1)
        == MessageResultNo)
        return;
    // Uses the input system now chosen in the combo, even if it has not been saved yet. An empty
    // program means there is no command to run, so nothing is started.
    const ProcessCommand command = SupermodelInputConfigCommand(Context().exePath, input);
    if (command.Program.isEmpty())
        return;
    ProcessRunner runner;
    runner.RunProcess(command, false);
}

#include "moc_uSupermodelSettings.cpp"
