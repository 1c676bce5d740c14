/*
 * Builds the Model 2 options window largely from two tables that pair a control with a settings
 * key, and moves values between the controls and State in both directions. ButtonReadFileClick
 * loads the file into a fresh State, which StateToControls then shows; SaveSettings runs the other
 * way, with ControlsToState first and the file write second. Frameskip and the full screen
 * resolution are handled outside the tables because their list positions do not map directly to
 * one stored value. Controls are looked up by name, so renaming one of those two means changing
 * the constructor and both transfer methods.
 */
#include "ui/arcade/uSEGAModel2EmulatorSettings.h"

#include "core/ArcadeSystems.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/ShellHelpers.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The control name finds the checkbox and the key finds its value in State. They can differ, as
// with BilinearFiltering and Bilinear. One new row is enough to create, load and save another
// checkbox.
struct Model2CheckKey {
    const char *control, *key, *caption;
    int group;   // 0 video, 1 sound and frames, 2 input
};
const Model2CheckKey Model2Checks[] = {
    {"SoftwareVertexProcessing", "SoftwareVertexProcessing", "Software Vertex Processing", 0},
    {"Wireframe", "Wireframe", "Wireframe", 0},
    {"FakeGouraud", "FakeGouraud", "Fake Gouraud", 0},
    {"BilinearFiltering", "Bilinear", "Bilinear Filtering", 0},
    {"TrilinearFiltering", "Trilinear", "Trilinear Filtering", 0},
    {"FilterTilemaps", "FilterTilemaps", "Filter Tilemaps", 0},
    {"ForceSync", "ForceSync", "Force Sync", 0},
    {"AutoMipMap", "AutoMip", "Auto Mip Map", 0},
    {"MeshTransparency", "MeshTransparency", "Mesh Transparency", 0},
    {"FSAA", "FSAA", "FSAA", 0},
    {"AutoSwitchFullScreen", "AutoFull", "Auto Switch to Full Screen", 0},
    {"EnableSound", "Sound", "Enable Sound", 1},
    {"Crosshair", "DrawCross", "Show Crosshair (Gun)", 2},
    {"XInput", "XInput", "XInput", 2},
    {"ForceFeedbackEnable", "EnableFF", "Enable Force Feedback", 2},
    {"ReturnToNeutral", "HoldGears", "Hold Gears (No Return to Neutral)", 2},
    {"UseRawInputEnable", "UseRawInput", "Use Raw Input", 2},
};

// The items are separated by '|' and their order matters, because the position in the list is the
// stored number: "16:9" is saved as 1 and "16:10" as 2. Reordering them would change the meaning
// of existing files.
struct Model2ComboKey {
    const char *control, *key, *caption, *items;
    int group;
};
const Model2ComboKey Model2Combos[] = {
    {"ForceManagedTextures", "ForceManaged", "Textures", "Dynamic (Default)|Force Managed textures", 0},
    {"WidescreenWindow", "WideScreenWindow", "Widescreen Window", "4:3|16:9|16:10", 0},
    {"RawDevicePlayer1", "RawDevP1", "Raw Device Player 1", "Mouse 1|Mouse 2|Mouse 3|Mouse 4", 2},
    {"RawDevicePlayer2", "RawDevP2", "Raw Device Player 2", "Mouse 1|Mouse 2|Mouse 3|Mouse 4", 2},
};

} // namespace

TFormSEGAModel2EmulatorSettings::TFormSEGAModel2EmulatorSettings(const EmulatorSettingsContext &context, QWidget *parent)
    : TEmulatorSettingsWindow(context, ArcadeSystemModel2, parent)
{
    setObjectName(QStringLiteral("FormSEGAModel2EmulatorSettings"));
    QVBoxLayout *c0 = Column(0), *c1 = Column(1);
    TFolderListEditor *folders =
        FolderList(c0, QStringLiteral("ROMs Folders (maximum 10 folders, optional: without them the emulator uses its \"ROMs\" folder)"), true);
    folders->MaxFolders = Model2MaxRomFolders;
    // Runs when the list refuses another folder, so the user learns why nothing was added.
    folders->OnLimitReached = [] {
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Info"), QStringLiteral("Folders limit reached."), -1, MessageIconInfo, 0, 2,
                       QStringLiteral("    SEGA Model 2 emulator support a maximum of 10 ROMs folders. Please remove some before adding more folders."));
    };
    // The array index is the group number used in both tables, so the order here must stay video,
    // sound, input. The groups are also created in this order, which puts sound above input in the
    // first column.
    QGroupBox *groups[] = {Group(c1, QStringLiteral("VideoGroupBox"), QStringLiteral("Video")),
                           Group(c0, QStringLiteral("SoundGroupBox"), QStringLiteral("Sound and Frames")),
                           Group(c0, QStringLiteral("InputGroupBox"), QStringLiteral("Input"))};
    FillDisplayModesCombo(Combo(groups[0], QStringLiteral("FullScreenResolution"), QStringLiteral("Full Screen Resolution"), {}), false);
    // "Auto" comes first, so each number sits one position after its own value: frameskip 0 is at
    // index 1 and 9 at index 10.
    QStringList frames{QStringLiteral("Auto (Default)")};
    for (int i = 0; i <= 9; ++i)
        frames << QString::number(i);
    Combo(groups[1], QStringLiteral("Frameskip"), QStringLiteral("Frameskip"), frames);
    for (const Model2ComboKey &c : Model2Combos)
        Combo(groups[c.group], QString::fromLatin1(c.control), QString::fromLatin1(c.caption), QString::fromLatin1(c.items).split(QLatin1Char('|')));
    for (const Model2CheckKey &c : Model2Checks)
        Check(groups[c.group], QString::fromLatin1(c.control), QString::fromLatin1(c.caption));
    c0->addStretch(1);
    c1->addStretch(1);
    // Needs every control above to exist already. It shows the initial State; the file itself is
    // read in ButtonReadFileClick.
    StateToControls();
    resize(1060, 760);
}

void TFormSEGAModel2EmulatorSettings::FormShow()
{
    ApplyLargeLayout(1377, 1096);
    TEmulatorSettingsWindow::FormShow();
}

void TFormSEGAModel2EmulatorSettings::StateToControls()
{
    QList<QPair<QString, bool>> entries;
    for (const Model2Folder &f : State.folders)
        entries.append({f.folder, f.active});
    folders_->SetEntries(entries);
    // Any nonzero value counts as checked, while saving writes only 0 or 1, so a stored 2 becomes
    // 1 after a save.
    for (const Model2CheckKey &c : Model2Checks)
        static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->SetChecked(State.Value(c.key) != 0);
    for (const Model2ComboKey &c : Model2Combos) {
        auto *combo = static_cast<TComboBox2Ex *>(Control(QString::fromLatin1(c.control)));
        const int index = State.Value(c.key);
        // A number outside the list, for instance 7 in a three-item list, selects the first item
        // instead of leaving the combo empty.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
    }
    const int frameskip = State.Value("Frameskip");
    // Shifts the value by one to make room for "Auto": -1 gives index 0 and 3 gives index 4.
    // Values outside -1 to 9 fall back to "Auto".
    static_cast<TComboBox2Ex *>(Control(QStringLiteral("Frameskip")))->setCurrentIndex(frameskip >= -1 && frameskip <= 9 ? frameskip + 1 : 0);
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("FullScreenResolution")));
    const int mode = State.Value("FullMode");
    // Mode 4 means an explicit size, so the entry is found by its text, such as "1920x1080". A
    // size that is not in the list selects the first entry.
    if (mode == 4) {
        const int found = resolution->findText(QStringLiteral("%1x%2").arg(State.Value("FullScreenWidth")).arg(State.Value("FullScreenHeight")));
        resolution->setCurrentIndex(found < 0 ? 0 : found);
    } else {
        resolution->setCurrentIndex(mode >= 0 && mode < resolution->count() ? mode : 0);
    }
}

void TFormSEGAModel2EmulatorSettings::ControlsToState()
{
    // The list is rebuilt from the editor in its displayed order; without the clear, each save
    // would append the folders again.
    State.folders.clear();
    for (const auto &[folder, active] : folders_->Entries())
        State.folders.append({folder, active});
    for (const Model2CheckKey &c : Model2Checks)
        State.SetValue(c.key, static_cast<TAdvOfficeCheckBoxEx *>(Control(QString::fromLatin1(c.control)))->Checked() ? 1 : 0);
    for (const Model2ComboKey &c : Model2Combos)
        State.SetValue(c.key, qMax(0, static_cast<TComboBox2Ex *>(Control(QString::fromLatin1(c.control)))->currentIndex()));
    // Reverses the shift made in StateToControls: index 0 is saved as -1 and index 4 as 3. With no
    // selection, qMax turns -1 into 0, so "Auto" is saved.
    State.SetValue("Frameskip", qMax(0, static_cast<TComboBox2Ex *>(Control(QStringLiteral("Frameskip")))->currentIndex()) - 1);
    auto *resolution = static_cast<TComboBox2Ex *>(Control(QStringLiteral("FullScreenResolution")));
    const int index = qMax(0, resolution->currentIndex());
    // The first four entries are stored by position, and the width and height in State keep their
    // earlier values. From index 4 on, the entry's text is split at the "x": "1920x1080" gives
    // 1920 and 1080.
    if (index < 4) {
        State.SetValue("FullMode", index);
    } else {
        const QString text = resolution->currentText();
        State.SetValue("FullMode", 4);
        State.SetValue("FullScreenWidth", text.section(QLatin1Char('x'), 0, 0).toInt());
        State.SetValue("FullScreenHeight", text.section(QLatin1Char('x'), 1).toInt());
    }
}

void TFormSEGAModel2EmulatorSettings::ButtonReadFileClick()
{
    // Starts from a new State so that nothing from an earlier load or unsaved edit remains where
    // the file has no value.
    State = Model2SettingsState();
    LoadModel2Settings(Context().defaultsFile, State);
    StateToControls();
}

SettingsSaveResult TFormSEGAModel2EmulatorSettings::SaveSettings()
{
    // State still holds the values from the last load or save until this call, so it has to come
    // before the write.
    ControlsToState();
    return SaveModel2Settings(Context().defaultsFile, State);
}

#include "moc_uSEGAModel2EmulatorSettings.cpp"
