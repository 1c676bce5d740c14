#include "core/ArcadeEmulatorRegistry.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/Globals.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TEditEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TPanelEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "ui/common/TFolderListEditor.h"
#include "common/StandInEmulators.h"
#include "common/TestFiles.h"
#include "ui/mameopts/MameOptionEditors.h"
#include "core/MameOptionFile.h"
#include "core/RefusedLinkWrites.h"
#include "platform/RegularFiles.h"
#include "mameopts/MameValueSources.h"
#include "mameopts/SimpleMameIni.h"
#include "ui/mameopts/uMAMESettings.h"
#include "ui/mameopts/uMAMESettings_SimpleMode.h"
#include "ui/common/uMessageBox.h"
#include "appearance/ThemeState.h"
#include "common/ModeScopes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

const QString DebianMame = QStringLiteral("/usr/games/mame");

QByteArray Lines(std::initializer_list<const char *> lines)
{
    QByteArray out;
    for (const char *l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

QString MameFixture(const char *name) { return QStringLiteral(ZV_TEST_DATA_DIR "/mame/") + QLatin1String(name); }

// An editor's state for a MAME in `folder` whose main option file is `main`; with `custom`, for
// pacman's custom file in that folder.
void EditOptionsOfMameIn(MameOptionsState &state, const QString &folder, const QString &main, bool custom)
{
    state.MainOptionFile = main;
    state.ExePath = folder + "/mame";
    if (!custom)
        return;
    state.Tag = 1;
    state.Level = CustomIniGame;
    state.IniFolder = folder + "/";
    state.Game.name = "pacman";
    state.CustomOptionFile = folder + "/pacman.ini";
}

// MAME's own reading of an ini folder: the values it shows and what it complained about.
struct ShowConfig {
    QHash<QString, QString> values;
    QString complaints;
};
// MAME's home in the test's folder, so that nothing of the user's is read or written.
QProcessEnvironment MameEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

ShowConfig RunShowConfig(const QString &iniFolder)
{
    QProcess mame;
    mame.setWorkingDirectory(iniFolder);
    mame.setProcessEnvironment(MameEnvironment(iniFolder));
    mame.start(DebianMame, {QStringLiteral("-inipath"), iniFolder, QStringLiteral("-showconfig")});
    mame.waitForFinished(60000);
    ShowConfig out;
    for (const QByteArray &line : mame.readAllStandardOutput().split('\n')) {
        const QByteArray name = MameIniLineName(line.trimmed());
        QString value = QString::fromUtf8(MameIniLineValue(line.trimmed()));
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);   // MAME quotes values with blanks
        if (!name.isEmpty())
            out.values.insert(QString::fromLatin1(name), value);
    }
    out.complaints = QString::fromUtf8(mame.readAllStandardError());
    return out;
}

struct GaugeCase {
    const char *name;
    float position;
    const char *label;
};

// An editor on a main file holding two ROM folders: the list shows them; "Ok" while a folder name
// is being edited keeps the window open and writes nothing; the gauges' labels follow them; "Ok"
// saves what the list holds.
template <class Editor>
void CheckFoldersAndGauges(const char *which, std::initializer_list<GaugeCase> gauges)
{
    SCOPED_TRACE(which);
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms;more"}));
    Editor editor;
    QStringList notes;
    editor.ShowNote = [&notes](const QString &, const QString &text) { notes << text; };
    editor.State.MainOptionFile = main;
    editor.State.ExePath = dir.path() + "/mame";   // no MAME to ask: the changed gauges are added
    editor.show();
    auto *roms = editor.template findChild<TFolderListEditor *>("FolderROMsEditor");
    ASSERT_TRUE(roms);
    EXPECT_EQ(roms->Folders(), QStringList({"roms", "more"}));

    editor.activateWindow();
    QApplication::processEvents();
    roms->List()->setCurrentItem(roms->List()->topLevelItem(0));
    roms->EditSelected();
    QApplication::processEvents();
    ASSERT_TRUE(roms->IsEditing());
    editor.done(QDialog::Accepted);
    EXPECT_TRUE(editor.isVisible()) << "a folder name being edited keeps the window open";
    EXPECT_EQ(ReadFile(main), Lines({"rompath roms;more"}));
    roms->List()->setFocus();

    for (const GaugeCase &g : gauges) {
        static_cast<TGaugeBar2 *>(editor.Control(g.name))->SetPosition(g.position);
        EXPECT_EQ(static_cast<QLabel *>(editor.Control(QString::fromLatin1(g.name) + "Label"))->text(), g.label) << g.name;
    }

    roms->SetFolders({"roms", "extra"});
    editor.done(QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(ReadFile(main).contains("roms;extra")) << ReadFile(main).constData();
    ASSERT_EQ(notes.size(), 1) << "each editor says that MAME could not be asked";
    EXPECT_TRUE(notes[0].endsWith("\r\n" + main)) << "and names the file written: " << notes[0].toStdString();
}

} // namespace

// Every control the option files feed has its widget, under the control's name.
TEST(MameOptionEditorWindow, EveryOptionHasItsControl)
{
    TFormMAMESettings editor;
    QStringList missing;
    for (const MameOptionEntry &entry : MameOptionVocabulary()) {
        const QString control = QString::fromLatin1(entry.control);
        if (control.isEmpty() || control == QLatin1String("ScreenSettings"))
            continue;
        if (!editor.Control(control))
            missing << control;
        if (entry.kind == OptionKind::AutoCustom && !editor.Control(control + QStringLiteral("Custom")))
            missing << control + QStringLiteral("Custom");
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    for (const char *name : {"Panel1_Folders", "Panel2_Video1", "Panel3_Video2", "Panel4_Video3a", "Panel4_Video3b",
                             "Panel4_Video3c", "Panel5_LUA", "Panel6_Input", "Panel7_Miscellaneous", "Panel8_SDL"})
        EXPECT_NE(editor.Control(QString::fromLatin1(name)), nullptr) << name;
}

namespace {

// The editor set up on pacman's own option file in `dir`, beside MAME's main one; its errors go to
// `errors`.
void EditPacmansOwnFile(TFormMAMESettings &editor, const QTemporaryDir &dir, QStringList &errors)
{
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, ReadFile(MameFixture("createconfig_mame.ini")));
    editor.ShowError = [&errors](const QString &, const QString &text) { errors << text; };
    MameOptionsState &s = editor.State;
    s.MainOptionFile = main;
    s.ExePath = dir.path() + "/mame";
    s.Tag = 1;
    s.Level = CustomIniGame;
    s.IniFolder = dir.path() + "/ini/";
    s.Game.name = "pacman";
    s.CustomOptionFile = s.IniFolder + "pacman.ini";
}

} // namespace

TEST(MameOptionEditorWindow, CustomFileOpensOnVideoAndSavesWhatChanged)
{
    QTemporaryDir dir;
    TFormMAMESettings editor;
    QStringList errors;
    EditPacmansOwnFile(editor, dir, errors);
    MameOptionsState &s = editor.State;
    WriteFile(s.CustomOptionFile, Lines({"keepaspect 0", "resolution0 800x600@60"}));
    editor.show();
    EXPECT_EQ(editor.CurrentPage(), 2) << "a custom file opens on the Video page";
    EXPECT_FALSE(editor.Control("ButtonPageFolders")->isEnabled());
    EXPECT_FALSE(editor.Control("SkipWarnings")->isEnabled());
    EXPECT_TRUE(editor.Control("SaveValidateAllCustomFiles")->isVisible());
    EXPECT_TRUE(editor.Control("ButtonResetToDefault")->isVisible());

    // The screen boxes follow the selector.
    auto *selector = static_cast<QComboBox *>(editor.Control("ScreensSelector"));
    selector->setCurrentIndex(1);
    EXPECT_EQ(static_cast<QComboBox *>(editor.Control("ScreenResolution"))->currentText(), "800x600");
    EXPECT_EQ(static_cast<QComboBox *>(editor.Control("ScreenRefreshRate"))->currentText(), "60");
    static_cast<QComboBox *>(editor.Control("ScreenRefreshRate"))->setCurrentText("75");

    editor.ShowPage(3);
    EXPECT_EQ(editor.CurrentPage(), 3);
    editor.done(QDialog::Accepted);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(ReadFile(s.CustomOptionFile), Lines({"keepaspect                0", "resolution0               800x600@75"}));
}

// A custom file whose read failed (an input/output error) is no file without options of its own:
// Ok with nothing changed leaves it as it is where it would remove it, and the error names the file
// and why, the user told of it once.
TEST(MameOptionEditorWindow, ACustomFileNotReadIsKeptAndToldOnceWithWhy)
{
    QTemporaryDir dir;
    TFormMAMESettings editor;
    QStringList errors;
    EditPacmansOwnFile(editor, dir, errors);
    MameOptionsState &s = editor.State;
    const QByteArray text = Lines({"keepaspect 0"});
    WriteFile(s.CustomOptionFile, text);
    TakeUntoldRefusedLinkWrites();
    {
        const FileReadFailsForTests failing(s.CustomOptionFile);
        editor.show();
    }
    editor.done(QDialog::Accepted);
    EXPECT_EQ(ReadFile(s.CustomOptionFile), text);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(s.CustomOptionFile)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("could not be read: Input/output error.")) << errors[0].toStdString();
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told again after the editor's error";
}

TEST(MameOptionEditorWindow, MainFileEditorAndCancel)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    const QByteArray original = Lines({"rompath roms", "keepaspect 1", "speed 1.0"});
    WriteFile(main, original);
    {
        TFormMAMESettings editor;
        editor.State.MainOptionFile = main;
        editor.State.ExePath = dir.path() + "/mame";
        editor.show();
        EXPECT_EQ(editor.CurrentPage(), 1);
        EXPECT_FALSE(editor.Control("ButtonResetToDefault")->isVisible());
        EXPECT_FALSE(editor.Control("SaveValidateAllCustomFiles")->isVisible());
        editor.done(QDialog::Rejected);
    }
    EXPECT_EQ(ReadFile(main), original) << "Cancel writes nothing";
}

// A MAME that gives no answer to -showconfig: the change of an option its file lacks is saved
// and the box after Ok says that this MAME could not be asked which options it knows.
TEST(MameOptionEditorWindow, SaveForAMameThatGivesNoAnswerSaysSo)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms", "window 0"}));
    QStringList errors, notes;
    {
        TFormMAMESettings editor;
        editor.ShowError = [&errors](const QString &, const QString &text) { errors << text; };
        editor.ShowNote = [&notes](const QString &title, const QString &text) { notes << title + "|" + text; };
        editor.State.MainOptionFile = main;
        editor.State.ExePath = dir.path() + "/mame";   // no MAME there to ask
        editor.show();
        static_cast<TAdvOfficeCheckBoxEx *>(editor.Control("WaitVerticalSync"))->SetChecked(true);
        editor.done(QDialog::Accepted);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith("Settings saved.|") && notes[0].contains("could not be asked which options it knows")
                && notes[0].contains(": waitvsync.\r\n" + main))
        << notes[0].toStdString();
    EXPECT_EQ(MameOptionFile(main).Value("waitvsync"), "1");
    EXPECT_EQ(MameOptionFile(main).LineCount(), 7) << "the two lines, then the one option under its heading";
}

TEST(MameOptionEditorWindow, LabelsAndSmallHelpers)
{
    const std::pair<double, const char *> bench[] = {{59, "Benchmark [00:59 sec]"}, {60, "Benchmark [01:00 min]"},
                                                     {900, "Benchmark [15:00 min]"}};
    for (const auto &[position, text] : bench)
        EXPECT_EQ(MameGaugeLabel("Benchmark", position), text);
    EXPECT_EQ(MameGaugeLabel("AutobootDelay", 75), "Delay Timer [01:15 min]");
    EXPECT_EQ(MameGaugeLabel("SaveStateRewindBufferSize", 2048), "Rewind Buffer Size [2048 MegaBytes]");
    EXPECT_EQ(MameGaugeLabel("DebuggerFontSize", -1), "Font Size [Auto]");
    EXPECT_EQ(MameGaugeLabel("DebuggerFontSize", 12), "Font Size 12");
    EXPECT_EQ(MameGaugeLabel("Prescale_ScaleScreen", 3), "Resolution Prescale [3x]");
    EXPECT_EQ(MameGaugeLabel("Volume", -12), "Volume Attenuation [-12dB]");
    EXPECT_EQ(MameGaugeLabel("VectorMinimumLengthAttenuation", 0.5), "Minimum Attenuation Length [0.500]");
    EXPECT_EQ(PutFolderIntoText("", "/a/", 1), "/a");
    EXPECT_EQ(PutFolderIntoText("x", "/a/", 1), "x;/a");
    EXPECT_EQ(PutFolderIntoText("x", "/a", 0), "/a");
    EXPECT_EQ(AddShaderChain("", "crt"), "crt");
    EXPECT_EQ(AddShaderChain("default", "crt"), "default,crt");
    EXPECT_EQ(MameChosenFileText("UI", true), "default");
    EXPECT_EQ(MameChosenFileText("my overlay", false), "\"my overlay\"");
}

TEST(MameOptionEditorWindow, FolderListsEditingGuardAndGaugeLabels)
{
    CheckFoldersAndGauges<TFormMAMESettings>("full editor", {{"Brightness", 1.5f, "Brightness Correction [1.50]"},
                                                             {"SecondsToRun", 75, "Time to Run Before Automatically Exiting [01:15 min]"}});
    CheckFoldersAndGauges<TFormMAMESettings_SimpleMode>("simple editor", {{"Volume", -12, "Volume [-12dB]"}, {"Frameskip", 3, "3"},
                                                                          {"VectorBeamWidth", 2.5f, "Beam Width [2.50]"}});
}

// Builds of 124 and older get the simple editor, with its own rules.
TEST(SimpleOptionEditor, ResolutionsWidthsAndChain)
{
    EXPECT_EQ(MameEditorFor(124), MameEditorKind::Simple);
    EXPECT_EQ(MameEditorFor(125), MameEditorKind::Full);
    EXPECT_EQ(MameEditorFor(-1), MameEditorKind::Full);
    EXPECT_EQ(FormatSimpleIniLine("beam", "1.00", 106), QByteArray("beam").leftJustified(23, ' ') + " 1.00");
    EXPECT_EQ(FormatSimpleIniLine("beam", "1.00", 107), QByteArray("beam").leftJustified(25, ' ') + " 1.00");

    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"# old", "rp roms", "resolution 640x480@60", "samplerate 32000", "beam 1.0", "window 257"}));
    MameOptionsState s;
    ResetSimpleState(s);
    s.MainOptionFile = main;
    s.Build = 106;
    SimpleMameOptions options = DetectSimpleIniOptions(main);
    EXPECT_FALSE(options.SeparateRefreshOption);
    ReadSimpleMameIni(s, main, true, options);
    EXPECT_EQ(s.ItemText("Resolution"), "640x480");
    EXPECT_EQ(s.ItemText("RefreshRate"), "60");
    EXPECT_EQ(s.ItemText("SampleRate"), "48000 Hz");
    EXPECT_TRUE(s.Checked.value("WindowMode")) << "only the low byte counts";
    s.Index.insert("Resolution", 0);
    ASSERT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(main), Lines({"# old", "rp roms", "resolution              0x0@60", "samplerate 32000", "beam 1.0",
                                     "window 257"}))
        << "only the changed option gets a new line; the others keep their bytes";

    // With its own "refresh" option the resolution is taken whole.
    WriteFile(main, Lines({"resolution 640x480@60", "refresh 0"}));
    options = DetectSimpleIniOptions(main);
    EXPECT_TRUE(options.SeparateRefreshOption);
    ReadSimpleMameIni(s, main, true, options);
    EXPECT_EQ(s.ItemText("Resolution"), "auto");
    EXPECT_EQ(s.ItemText("RefreshRate"), "auto");

    // Custom level 8 of a vector game with validation: a value equal to debug.ini's is not written.
    // The editor reads the main option file, then the chain.
    WriteFile(main, Lines({"beam 1.0", "flicker 0"}));
    WriteFile(dir.path() + "/ini/debug.ini", Lines({"beam 2.0"}));
    s = MameOptionsState();
    ResetSimpleState(s);
    s.MainOptionFile = main;
    s.Build = 106;
    ReadSimpleMameIni(s, main, true, DetectSimpleIniOptions(main));
    s.Tag = 1;
    s.Level = CustomIniScreen;
    s.IniFolder = dir.path() + "/ini/";
    s.Game.screenType = 1;
    s.ValidateAllCustomFiles = true;
    s.CustomOptionFile = dir.path() + "/ini/vector.ini";
    options = DetectSimpleIniOptions(main);
    ReadSimpleCustomIniChain(s, options);
    EXPECT_DOUBLE_EQ(s.Position.value("VectorBeamWidth"), 2.0);
    EXPECT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::Removed);
    s.Position.insert("VectorFlickerEffect", 5);
    ASSERT_EQ(WriteSimpleMameIni(s, options), MameSaveResult::Saved);
    EXPECT_EQ(ReadFile(s.CustomOptionFile), Lines({"flicker                 5.00"}));
}

// A missing main option file is made by "-createconfig", run in the executable's folder.
TEST(MameOptionEditorOpen, CreatesTheMainFileWhenMissing)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + "/mame";
    WriteFile(exe, "#!/bin/sh\n[ \"$1\" = \"-createconfig\" ] && printf 'rompath roms\\n' > mame.ini\n");
    QFile(exe).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SetLinuxMameConfigFolders({dir.path() + "/none/"});
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[ArcadeSystemMame] = exe;
    EXPECT_EQ(FindOrCreateMainOptionFile(registry, ArcadeSystemMame, exe), dir.path() + "/mame.ini");
    EXPECT_EQ(ReadFile(dir.path() + "/mame.ini"), "rompath roms\n");
    SetLinuxMameConfigFolders({});
}

// Files saved by the editor, the main one and a custom level, are read by MAME without complaint
// and show the changed values.
TEST(MameOptionEditorPeer, MameAcceptsSavedFiles)
{
    if (!QFileInfo(DebianMame).isExecutable())
        GTEST_SKIP() << "no MAME";
    QTemporaryDir dir;
    const QString d = dir.path();
    // Everything MAME reads and writes stays in the test's folder: its own ini path, its home
    // there, and the executable seen through a link in the folder (the editor writes "plugin.ini"
    // beside an executable that has one). Debian's option file gives the data folders.
    if (QFileInfo(QStringLiteral("/etc/mame/mame.ini")).isFile()) {
        ASSERT_TRUE(QFile::copy(QStringLiteral("/etc/mame/mame.ini"), d + "/mame.ini"));
    }
    QDir().mkpath(d + "/bin");
    const QString exe = d + "/bin/mame";
    ASSERT_TRUE(QFile::link(DebianMame, exe));
    QProcess create;
    create.setWorkingDirectory(d);
    create.setProcessEnvironment(MameEnvironment(d));
    create.start(DebianMame, {QStringLiteral("-inipath"), d, QStringLiteral("-createconfig")});
    ASSERT_TRUE(create.waitForFinished(60000));
    ASSERT_TRUE(QFileInfo(d + "/mame.ini").isFile());

    MameOptionsState s;
    s.MainOptionFile = d + "/mame.ini";
    s.ExePath = exe;
    s.IniFolder = d + "/";
    FillMameValueSources(s);
    ReloadMameOptions(s);
    EXPECT_GT(s.Plugins.size(), 5u) << "plug-ins from MAME's plugin folder";
    EXPECT_GT(s.Languages.size(), 20u) << "languages from MAME's language folder";
    EXPECT_EQ(s.Languages[0].Caption, "English");
    EXPECT_GT(s.Chains.size(), 3u) << "bgfx chains";
    s.Folders.insert("FolderROMs", {d + "/roms", d + "/more roms"});
    s.ScreenSettings[0].Field[ScreenFieldResolution] = "1024x768";
    s.ScreenSettings[0].Field[ScreenFieldRefresh] = "60";
    s.Position.insert("Brightness", 0.75);
    s.Checked.insert("KeepAspectRatio", false);
    s.Index.insert("VideoOutputMode", 4);   // BGFX
    for (MamePluginRow &row : s.Plugins)
        row.Checked = row.Name == QLatin1String("hiscore");
    ASSERT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    ASSERT_TRUE(SavePluginIni(s));
    ShowConfig shown = RunShowConfig(d);
    EXPECT_FALSE(shown.complaints.contains("While parsing")) << shown.complaints.toStdString();
    EXPECT_EQ(shown.values.value("rompath"), d + "/roms;" + d + "/more roms");
    EXPECT_EQ(shown.values.value("resolution"), "1024x768@60");
    EXPECT_EQ(shown.values.value("brightness"), "0.75");
    EXPECT_EQ(shown.values.value("keepaspect"), "0");
    EXPECT_EQ(shown.values.value("video"), "bgfx");
    MameOptionFile plugins(d + "/plugin.ini");
    EXPECT_EQ(plugins.Value("hiscore").value_or(""), "1");

    // A custom level: read by MAME as an option file of its own.
    MameOptionsState c;
    c.MainOptionFile = d + "/mame.ini";
    c.ExePath = exe;
    c.Tag = 1;
    c.Level = CustomIniGame;
    c.IniFolder = d + "/";
    c.Game.name = "pacman";
    c.CustomOptionFile = d + "/custom/pacman.ini";
    FillMameValueSources(c);
    ReloadMameOptions(c);
    c.Position.insert("Gamma", 1.5);
    c.ScreenSettings[1].Field[ScreenFieldView] = "Cropped";
    for (MamePluginRow &row : c.Plugins)
        row.Checked = row.Name == QLatin1String("hiscore") || row.Name == QLatin1String("cheat");
    ASSERT_EQ(WriteMameIni(c), MameSaveResult::Saved);
    QDir().mkpath(d + "/check");
    QFile::copy(c.CustomOptionFile, d + "/check/mame.ini");
    shown = RunShowConfig(d + "/check");
    EXPECT_FALSE(shown.complaints.contains("While parsing")) << shown.complaints.toStdString();
    EXPECT_EQ(shown.values.value("gamma"), "1.50");
    EXPECT_EQ(shown.values.value("view0"), "Screen 0 Cropped");
    EXPECT_TRUE(shown.values.value("plugin") == "cheat,hiscore" || shown.values.value("plugin") == "hiscore,cheat");
    EXPECT_FALSE(ReadFile(c.CustomOptionFile).contains("rompath")) << "no folders in custom files";
}

// In the large-screen layout the page buttons grow with the font: no caption is cut.
TEST(MameOptionEditorWindow, LargeLayoutPageButtonsHoldTheirCaptions)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms"}));
    const int old = UltraHD4KMode;
    UltraHD4KMode = 1;
    auto captionsFit = [](QWidget &editor, const QStringList &names) {
        for (const QString &name : names) {
            auto *button = editor.findChild<TSpeedButtonEx *>(name);
            EXPECT_TRUE(button) << name.toStdString();
            if (button && button->isVisible()) {
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->Caption()) + 8)
                    << name.toStdString() << " is cut";
            }
        }
    };
    {
        TFormMAMESettings editor;
        editor.State.MainOptionFile = main;
        editor.State.ExePath = dir.path() + "/mame";
        editor.show();
        QApplication::processEvents();
        captionsFit(editor, {"ButtonPageFolders", "ButtonPageVideo1", "ButtonPageVideo3", "ButtonPageLUA", "ButtonPageInput",
                             "ButtonPageMiscellaneous", "ButtonPageSDLMAMEInput"});
        editor.done(QDialog::Rejected);
    }
    {
        TFormMAMESettings_SimpleMode editor;
        editor.State.MainOptionFile = main;
        editor.show();
        QApplication::processEvents();
        captionsFit(editor, {"ButtonPageFolders", "ButtonPageVideoAudioInput"});
        editor.done(QDialog::Rejected);
    }
    UltraHD4KMode = old;
}

namespace {

// Debian's MAME as a new user has it: its own option file read-only in a system folder of the
// test's, behind the user's folder on the inipath (given to MAME by a wrapper, so that the
// machine's own folders stay untouched), and HOME in the test's folder.
struct DebianMameWrapper {
    QTemporaryDir dir;
    QString d = dir.path();
    QByteArray oldHome = qgetenv("HOME");
    QString system = d + "/etc/mame.ini";
    QString exe = d + "/bin/mame";
    ArcadeEmulatorRegistry registry;
    DebianMameWrapper()
    {
        qputenv("HOME", (d + "/home").toUtf8());
        QDir().mkpath(d + "/home");
        WriteFile(system, ReadFile("/etc/mame/mame.ini"));
        QFile::setPermissions(system, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // MAME expands no "$HOME" given on its command line.
        const QString inipath = d + "/home/.mame;" + d + "/etc";
        WriteFile(exe, ("#!/bin/sh\nexec " + DebianMame + " -inipath '" + inipath + "' \"$@\"\n").toUtf8());
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ForgetMameIniFolders();
        registry.EmulatorFile[ArcadeSystemMame] = exe;
    }
    ~DebianMameWrapper()
    {
        qputenv("HOME", oldHome);
        ForgetMameIniFolders();
    }
    static bool Available() { return QFileInfo(DebianMame).isExecutable() && QFileInfo("/etc/mame/mame.ini").isFile(); }
};

} // namespace

// Debian's MAME with its system-wide option file read-only and the user's folder ahead of it on
// the inipath (given to MAME by a wrapper, so that the machine's own folders stay untouched):
// opening the editor and saving no change make no file; a changed ROM folder goes into the user's
// copy alone (the system file with that line changed), and it is the one MAME reports.
TEST(MameOptionEditorPeer, SavedRomFolderIsTheOneMameReports)
{
    if (!DebianMameWrapper::Available())
        GTEST_SKIP() << "no Debian MAME";
    DebianMameWrapper debian;
    const QString &d = debian.d, &system = debian.system, &exe = debian.exe;
    ArcadeEmulatorRegistry &registry = debian.registry;

    const QString mainFile = FindOrCreateMainOptionFile(registry, ArcadeSystemMame, exe);
    EXPECT_EQ(mainFile, system) << "the file MAME reads";
    MameOptionsState s;
    s.MainOptionFile = mainFile;
    s.ExePath = exe;
    FillMameValueSources(s);
    ReloadMameOptions(s);
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_TRUE(SavePluginIni(s));
    EXPECT_FALSE(QFileInfo::exists(d + "/home/.mame")) << "no change, no file of the user's";
    s.Folders.insert("FolderROMs", {d + "/roms"});
    EXPECT_EQ(WriteMameIni(s), MameSaveResult::Saved);
    EXPECT_EQ(s.MainOptionFile, d + "/home/.mame/mame.ini") << "the editor goes on with the user's copy";
    EXPECT_EQ(QDir(d + "/home/.mame").entryList(QDir::Files), QStringList{"mame.ini"});
    QByteArray expected = ReadFile(system);
    const qsizetype rompath = expected.indexOf("\nrompath ") + 1;
    ASSERT_GT(rompath, 0);
    expected.replace(rompath, expected.indexOf('\n', rompath) - rompath, FormatMameIniLine("rompath", (d + "/roms").toUtf8()));
    EXPECT_EQ(ReadFile(d + "/home/.mame/mame.ini"), expected) << "only the changed line differs";

    QProcess mame;
    mame.start(exe, {QStringLiteral("-showconfig")});
    ASSERT_TRUE(mame.waitForFinished(60000));
    QString reported;
    for (const QByteArray &line : mame.readAllStandardOutput().split('\n'))
        if (MameIniLineName(line) == "rompath")
            reported = QString::fromUtf8(MameIniLineValue(line));
    EXPECT_EQ(reported, d + "/roms");
    ReadEmulatorPaths(registry, ArcadeSystemMame);
    EXPECT_EQ(registry.RomFolderList[ArcadeSystemMame], QStringList{d + "/roms"}) << "the audit's folders agree";
    EXPECT_EQ(ReadFile(system), ReadFile("/etc/mame/mame.ini")) << "the read-only file stays as it was";
}

// Debian's MAME as a new user has it (read-only system file, no folder of the user's): opening the
// option editor and closing it, by Cancel or by Ok with nothing changed, makes no option file.
TEST(MameOptionEditorPeer, OpeningTheEditorMakesNoFile)
{
    if (!QFileInfo(DebianMame).isExecutable() || !QFileInfo("/etc/mame/mame.ini").isFile())
        GTEST_SKIP() << "no Debian MAME";
    for (const int close : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(close == QDialog::Accepted ? "Ok" : "Cancel");
        DebianMameWrapper debian;
        const QString &d = debian.d, &system = debian.system, &exe = debian.exe;
        ArcadeEmulatorRegistry &registry = debian.registry;
        MameEditorContext context;
        context.registry = &registry;
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *editor = qobject_cast<TFormMAMESettings *>(w); editor && editor->isVisible()) {
                    seen = true;
                    EXPECT_EQ(editor->State.MainOptionFile, system);
                    editor->done(close);
                }
        });
        poll.start(50);
        OpenEmulatorOptionsEditor(context, exe, QString(), QStringLiteral("0.251"), ArcadeSystemMame);
        poll.stop();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(QFileInfo::exists(d + "/home/.mame"))
            << QDir(d + "/home/.mame").entryList(QDir::Files).join(' ').toStdString();
        EXPECT_EQ(ReadFile(system), ReadFile("/etc/mame/mame.ini"));
    }
}

// Both editors show the emulator's pictures in a header bar of its colours; in the large-screen
// mode the layout runs before the values are read, so the frameskip label keeps the file's value.
TEST(MameOptionEditorWindow, HeaderLookAndLargeLayoutKeepTheReadValues)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms", "frameskip 3"}));
    const int oldUhd = UltraHD4KMode, oldNight = NightModeEnabled;
    NightModeEnabled = 0;
    QPixmap red(48, 48), blue(48, 48);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    auto check = [&](auto &editor, bool simple, int uhd) {
        SCOPED_TRACE(std::string(simple ? "simple" : "full") + (uhd ? " 4K" : ""));
        editor.State.MainOptionFile = main;
        editor.State.ExePath = dir.path() + "/mame";
        editor.State.ArcadeSystem = 1;
        editor.HeaderSystemPicture = red;
        editor.HeaderGamePicture = blue;
        editor.show();
        QApplication::processEvents();
        auto *bar = qobject_cast<TPanelEx *>(editor.Control("PanelTop"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->Color1(), 0xF0CAA6u) << "MAME's light bar colour";
        EXPECT_FALSE(static_cast<QLabel *>(editor.Control("SystemIcon"))->pixmap().isNull());
        EXPECT_FALSE(static_cast<QLabel *>(editor.Control("GameIcon"))->pixmap().isNull());
        EXPECT_FALSE(editor.Control("LabelGameStatus")->isVisible()) << "no game status for the main file";
        if (simple) {
            const QString frameskip = static_cast<QLabel *>(editor.Control("FrameskipLabel"))->text();
            EXPECT_TRUE(frameskip == "3" || frameskip == "Frameskip 3") << frameskip.toStdString();
        }
        editor.done(QDialog::Rejected);
    };
    for (int uhd : {0, 1}) {
        UltraHD4KMode = quint8(uhd);
        {
            TFormMAMESettings editor;
            check(editor, false, uhd);
        }
        {
            TFormMAMESettings_SimpleMode editor;
            check(editor, true, uhd);
        }
    }
    UltraHD4KMode = quint8(oldUhd);
    NightModeEnabled = quint8(oldNight);
}

namespace {

// A change made in a control of the editor window, and the value MAME then reports.
struct WindowChange {
    const char *control;
    std::function<void(TFormMAMESettings &)> set;
    std::function<bool(TFormMAMESettings &)> shown;
    const char *option;
    const char *reported;
};

WindowChange CheckChange(const char *control, bool on, const char *option)
{
    return {control, [=](TFormMAMESettings &e) { static_cast<TAdvOfficeCheckBoxEx *>(e.Control(control))->SetChecked(on); },
            [=](TFormMAMESettings &e) { return static_cast<TAdvOfficeCheckBoxEx *>(e.Control(control))->Checked() == on; },
            option, on ? "1" : "0"};
}
WindowChange EditChange(const char *control, const char *text, const char *option)
{
    return {control, [=](TFormMAMESettings &e) { static_cast<TEditEx *>(e.Control(control))->setText(text); },
            [=](TFormMAMESettings &e) { return static_cast<TEditEx *>(e.Control(control))->text() == text; }, option, text};
}
WindowChange GaugeChange(const char *control, float position, const char *option, const char *reported)
{
    return {control, [=](TFormMAMESettings &e) { static_cast<TGaugeBar2 *>(e.Control(control))->SetPosition(position); },
            [=](TFormMAMESettings &e) { return static_cast<TGaugeBar2 *>(e.Control(control))->Position() == position; },
            option, reported};
}
WindowChange ListChange(const char *control, int index, const char *option, const char *reported)
{
    return {control, [=](TFormMAMESettings &e) { static_cast<QComboBox *>(e.Control(control))->setCurrentIndex(index); },
            [=](TFormMAMESettings &e) { return static_cast<QComboBox *>(e.Control(control))->currentIndex() == index; },
            option, reported};
}

// Runs `act` on the editor window once it shows, then closes it with Ok.
void WhenEditorShows(const std::function<void(TFormMAMESettings &)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *editor = qobject_cast<TFormMAMESettings *>(w); editor && editor->isVisible()) {
                poll->stop();
                act(*editor);
                editor->done(QDialog::Accepted);
                poll->deleteLater();
                return;
            }
    });
    poll->start(50);
}

} // namespace

// Debian's MAME as a new user has it: a change on any page of the editor, to an option Debian's
// option file names or not, is saved in the user's copy and MAME reads it; the editor shows it
// when opened again. A game's own file takes every option ticked for it.
TEST(MameOptionEditorPeer, EveryPageIsSavedAndMameReadsIt)
{
    if (!DebianMameWrapper::Available())
        GTEST_SKIP() << "no Debian MAME";
    DebianMameWrapper debian;
    const QString &d = debian.d, &system = debian.system, &exe = debian.exe;
    ArcadeEmulatorRegistry &registry = debian.registry;
    MameEditorContext context;
    context.registry = &registry;

    // A game's own file: both boxes ticked for it are saved, and MAME reads them.
    ReadEmulatorPaths(registry, ArcadeSystemMame, exe);
    ASSERT_EQ(registry.IniFolder[ArcadeSystemMame], d + "/home/.mame/");
    context.hasGame = true;
    context.gameSystem = ArcadeSystemMame;
    context.game.name = "mslug";
    WhenEditorShows([&](TFormMAMESettings &editor) {
        CheckChange("WindowMode", true, "window").set(editor);
        CheckChange("WaitVerticalSync", true, "waitvsync").set(editor);
    });
    EditCustomOptionsFile(context, "mslug", false);
    EXPECT_EQ(ReadFile(d + "/home/.mame/mslug.ini"), "window                    1\r\nwaitvsync                 1\r\n");
    QDir().mkpath(d + "/check");
    QFile::copy(d + "/home/.mame/mslug.ini", d + "/check/mame.ini");
    const ShowConfig game = RunShowConfig(d + "/check");
    EXPECT_EQ(game.values.value("window"), "1");
    EXPECT_EQ(game.values.value("waitvsync"), "1");
    context.hasGame = false;

    const std::vector<WindowChange> changes = {
        EditChange("FolderShareEmulatedMachines", "/srv/share", "share_directory"),
        EditChange("FolderLooseSoftware", "/srv/software", "swpath"),
        CheckChange("WaitVerticalSync", true, "waitvsync"),
        CheckChange("WindowMode", true, "window"),
        CheckChange("KeepAspectRatio", false, "keepaspect"),
        GaugeChange("Brightness", 0.75f, "brightness", "0.75"),
        CheckChange("ArtworkCrop", true, "artwork_crop"),
        EditChange("BGFXScreenShaderChains", "crt-geom", "bgfx_screen_chains"),
        CheckChange("EnableLUAPluginSupport", false, "plugins"),
        CheckChange("Mouse", false, "mouse"),
        GaugeChange("JoystickDeadzone", 0.5f, "joystick_deadzone", "0.50"),
        GaugeChange("Volume", -10, "volume", "-10"),
        ListChange("SampleRate", 2, "samplerate", "44100"),
        CheckChange("Cheat", true, "cheat"),
        CheckChange("Throttle", false, "throttle"),
        CheckChange("SDLCenterHorizontally", false, "centerh"),
        CheckChange("SDKKeyboardMapping", true, "keymap"),
    };
    QStringList unknownHint;
    WhenEditorShows([&](TFormMAMESettings &editor) {
        for (const WindowChange &c : changes) {
            ASSERT_TRUE(editor.Control(c.control)) << c.control;
            EXPECT_TRUE(editor.Control(c.control)->isEnabled()) << c.control;
            c.set(editor);
        }
        static_cast<TAdvOfficeCheckBoxEx *>(editor.Control("SkipWarnings"))->SetChecked(true);   // ui.ini's
        QWidget *cards = editor.Control("FolderMemoryCards");
        EXPECT_FALSE(cards->isEnabled()) << "MAME 0.251 has no memory card folder";
        unknownHint << cards->toolTip();
    });
    OpenEmulatorOptionsEditor(context, exe, QString(), QStringLiteral("0.251"), ArcadeSystemMame);
    EXPECT_EQ(unknownHint, QStringList{"This MAME does not know the option \"memcard_directory\": it is not saved."});
    EXPECT_EQ(ReadFile(system), ReadFile("/etc/mame/mame.ini")) << "the system file stays as it was";
    // No ui.ini anywhere: the user's one is MAME's own with the box's value.
    MameOptionFile ui(d + "/home/.mame/ui.ini");
    EXPECT_EQ(ui.Value("skip_warnings").value_or(""), "1");
    EXPECT_GE(ui.FindOption("historypath"), 0) << "MAME's own ui.ini";
    EXPECT_EQ(QDir(d + "/home/.mame").entryList(QDir::Files), QStringList({"mame.ini", "mslug.ini", "ui.ini"}));

    QProcess mame;
    mame.setProcessEnvironment(MameEnvironment(d + "/home"));
    mame.start(exe, {QStringLiteral("-showconfig")});
    ASSERT_TRUE(mame.waitForFinished(60000));
    const QString complaints = QString::fromUtf8(mame.readAllStandardError());
    QHash<QString, QString> reported;
    for (const QByteArray &line : mame.readAllStandardOutput().split('\n'))
        if (const QByteArray name = MameIniLineName(line); !name.isEmpty())
            reported.insert(QString::fromLatin1(name), QString::fromUtf8(MameIniLineValue(line)));
    EXPECT_FALSE(complaints.contains("While parsing")) << complaints.toStdString();
    for (const WindowChange &c : changes)
        EXPECT_EQ(reported.value(c.option), c.reported) << c.control;

    // Opened again: every change shows.
    WhenEditorShows([&](TFormMAMESettings &editor) {
        for (const WindowChange &c : changes)
            EXPECT_TRUE(c.shown(editor)) << c.control << " after opening again";
    });
    OpenEmulatorOptionsEditor(context, exe, QString(), QStringLiteral("0.251"), ArcadeSystemMame);

}

namespace {

// What the message boxes that open while act runs say (caption, heading and text), each closed;
// runs, when given, gets each box's runs of text as "text|colour|bold".
QStringList BoxesOpenedBy(const std::function<void()> &act, QList<QStringList> *runs = nullptr)
{
    QStringList boxes;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&boxes, runs] {
        if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + " | " + box->TitleText + " | " + box->LabelMessageW->toPlainText();
            if (runs) {
                QStringList seen;
                for (QTextBlock block = box->LabelMessageW->document()->firstBlock(); block.isValid(); block = block.next())
                    for (auto it = block.begin(); !it.atEnd(); ++it) {
                        const QTextCharFormat format = it.fragment().charFormat();
                        seen << it.fragment().text() + "|" + format.foreground().color().name() + "|"
                                    + (format.fontWeight() >= QFont::Bold ? "bold" : "");
                    }
                *runs << seen;
            }
            box->done(MessageResultClosed);
        }
    });
    close.start(20);
    act();
    return boxes;
}

}   // namespace

// Both editors' bottom rows: "Reset to Default" with its "?" after it and the Validate check box
// with its "?" before it, for a custom file only; each "?" opens the same help in both editors,
// its runs highlighted as the help's own styles say. On a large screen each editor's row holds
// every caption whole in the window's designed width (the bold Validate caption folds rather than
// widening the window).
TEST(MameOptionEditorWindow, HelpButtonsShowWithTheirNeighboursAndTellTheSame)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms", "frameskip 3"}));
    QHash<QString, QString> helpOf;   // a "?" -> its box, as the first editor shows it
    QHash<QString, QStringList> runsOf;   // a "?" -> its box's runs of text
    const auto open = [&](auto &editor, bool custom) {
        EditOptionsOfMameIn(editor.State, dir.path(), main, custom);
        editor.show();
        QApplication::processEvents();
    };
    // The visible controls of the bottom row from left to right.
    const auto bottomRow = [](QWidget *panel) {
        QList<QWidget *> row;
        for (QWidget *w : panel->findChildren<QWidget *>())
            if (w->isVisible() && w->parentWidget() == panel)
                row << w;
        std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        return row;
    };
    const auto helpOpenedBy = [&](const char *name, QWidget *button) {
        ASSERT_NE(button, nullptr) << name;
        QList<QStringList> runs;
        const QStringList boxes = BoxesOpenedBy([button] { static_cast<QAbstractButton *>(button)->click(); }, &runs);
        ASSERT_EQ(boxes.size(), 1) << name;
        if (!helpOf.contains(name)) {
            helpOf.insert(name, boxes[0]);
            runsOf.insert(name, runs[0]);
        }
        EXPECT_EQ(boxes[0], helpOf.value(name)) << name;
        EXPECT_EQ(runs[0], runsOf.value(name)) << name;
    };
    auto check = [&](auto &editor, const char *kind, bool custom) {
        SCOPED_TRACE(std::string(kind) + (custom ? " custom file" : " main file"));
        open(editor, custom);
        const QList<QWidget *> row = bottomRow(editor.Control("PanelBottom"));
        // Each pair left to right, side by side: a "?" and what it explains.
        const std::pair<const char *, const char *> pairs[] = {{"ButtonResetToDefault", "ButtonReadFileHelp"},
                                                               {"ButtonHelpSaveValidateAllCustomFiles", "SaveValidateAllCustomFiles"}};
        for (const auto &[left, right] : pairs) {
            for (const char *name : {left, right}) {
                ASSERT_NE(editor.Control(name), nullptr) << name;
                EXPECT_EQ(editor.Control(name)->isVisible(), custom) << name;
            }
            if (!custom)
                continue;
            EXPECT_EQ(row.indexOf(editor.Control(right)) - row.indexOf(editor.Control(left)), 1) << left << " just before " << right;
        }
        if (custom)
            for (const char *help : {"ButtonReadFileHelp", "ButtonHelpSaveValidateAllCustomFiles"})
                helpOpenedBy(help, editor.Control(help));
        editor.done(QDialog::Rejected);
    };
    for (const bool custom : {false, true}) {
        {
            TFormMAMESettings editor;
            check(editor, "full", custom);
            if (custom)
                helpOpenedBy("VideoOutputModeButtonHelp", editor.Control("VideoOutputModeButtonHelp"));
        }
        {
            TFormMAMESettings_SimpleMode editor;
            check(editor, "simple", custom);
        }
    }
    // The large-screen arrangement of each editor: the whole row in the window at its designed
    // width, each "?" square, the check box in bold, no caption cut, nothing
    // overlapping and nothing past the row's end.
    {
        const UltraHDModeScope mode(1);
        const auto checkLarge = [&](auto &editor, const char *kind, int width, int validateHelpSide) {
            SCOPED_TRACE(std::string(kind) + " editor on a large screen");
            open(editor, true);
            EXPECT_EQ(editor.width(), width) << "the designed width, the Validate check box shown";
            EXPECT_EQ(editor.Control("ButtonReadFileHelp")->size(), QSize(45, 45));
            EXPECT_EQ(editor.Control("ButtonHelpSaveValidateAllCustomFiles")->size(), QSize(validateHelpSide, validateHelpSide));
            EXPECT_TRUE(editor.Control("SaveValidateAllCustomFiles")->font().bold());
            QWidget *panel = editor.Control("PanelBottom");
            const QList<QWidget *> row = bottomRow(panel);
            EXPECT_EQ(row.size(), 7);
            for (qsizetype i = 0; i < row.size(); ++i) {
                const QString name = row[i]->objectName();
                if (auto *button = qobject_cast<QAbstractButton *>(row[i])) {
                    EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << name.toStdString() << " is cut";
                }
                if (auto *box = qobject_cast<TAdvOfficeCheckBoxEx *>(row[i])) {
                    // Whole on one line, or folded onto lines that the box is high enough for.
                    EXPECT_GE(box->width(), box->WordWrap() ? box->minimumSizeHint().width() : box->sizeHint().width())
                        << name.toStdString() << " is cut";
                    EXPECT_GE(box->height(), box->heightForWidth(box->width())) << name.toStdString() << " is cut";
                    EXPECT_LE(box->geometry().bottom(), panel->height()) << name.toStdString() << " is cut";
                }
                if (i + 1 < row.size()) {
                    EXPECT_LT(row[i]->geometry().right(), row[i + 1]->x()) << name.toStdString();
                }
            }
            EXPECT_LE(row.last()->geometry().right(), panel->width());
            editor.done(QDialog::Rejected);
        };
        {
            TFormMAMESettings editor;
            checkLarge(editor, "full", 1677, 45);
            // The page and effect buttons above the pages hold their captions whole too.
            for (TSpeedButtonEx *button : editor.findChildren<TSpeedButtonEx *>())
                if (!button->Caption().isEmpty()) {
                    EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->Caption()))
                        << button->Caption().toStdString() << " is cut";
                }
        }
        {
            TFormMAMESettings_SimpleMode editor;
            checkLarge(editor, "simple", 1121, 35);
        }
    }
    EXPECT_TRUE(helpOf.value("ButtonReadFileHelp").startsWith("Help | What each button does ? |     Button Reload Settings will load"))
        << helpOf.value("ButtonReadFileHelp").toStdString();
    EXPECT_TRUE(helpOf.value("ButtonHelpSaveValidateAllCustomFiles")
                    .startsWith("Help | Validate All Custom Files on Save |     This feature is used only when saving custom settings."))
        << helpOf.value("ButtonHelpSaveValidateAllCustomFiles").toStdString();
    EXPECT_TRUE(helpOf.value("VideoOutputModeButtonHelp").startsWith("Info | Video output mode. | OpenGL video mode is only supported"))
        << helpOf.value("VideoOutputModeButtonHelp").toStdString();
    // The runs' looks: an accent in slot 0 and bold, a name in slot 2, a chosen value named in
    // slot 2 and bold, a note in slot 1, the body neither.
    const auto look = [](int slot, bool bold) {
        return "|" + (slot < 0 ? QString() : ThemeColorToQColor(ThemePalette[size_t(slot)]).name()) + "|" + (bold ? "bold" : "");
    };
    const struct {
        const char *help, *text;
        int slot;
        bool bold;
    } styles[] = {
        {"ButtonReadFileHelp", "Reload Settings", 0, true},
        {"ButtonReadFileHelp", "Reset to Default", 0, true},
        {"ButtonReadFileHelp", "gamename.ini", 2, false},
        {"ButtonHelpSaveValidateAllCustomFiles", "Disabled / Unchecked", 0, true},
        {"ButtonHelpSaveValidateAllCustomFiles", "(mame.ini; hbmame.ini; ume.ini; emufilename.ini)", 2, false},
        {"ButtonHelpSaveValidateAllCustomFiles", "disabled/unchecked.", 1, false},
        {"VideoOutputModeButtonHelp", "OpenGL", 0, true},
        {"VideoOutputModeButtonHelp", "DirectDraw", 0, true},
        {"VideoOutputModeButtonHelp", "Auto", 2, true},
    };
    for (const auto &s : styles) {
        const QStringList &runs = runsOf.value(s.help);
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const QString &r) { return r.startsWith(QString::fromLatin1(s.text) + "|"); });
        ASSERT_NE(run, runs.end()) << s.help << ": no run " << s.text << " in " << runs.join(" / ").toStdString();
        EXPECT_EQ(run->mid(QString::fromLatin1(s.text).size()), look(s.slot, s.bold)) << s.help << ": " << s.text;
    }
    // The body's runs are plain: neither bold nor in a palette colour.
    for (const char *help : {"ButtonReadFileHelp", "VideoOutputModeButtonHelp"}) {
        const QStringList &runs = runsOf.value(help);
        const auto body = std::find_if(runs.begin(), runs.end(), [](const QString &r) { return r.startsWith(" video mode") || r.startsWith(" will load"); });
        ASSERT_NE(body, runs.end()) << help;
        EXPECT_FALSE(body->endsWith("|bold")) << body->toStdString();
    }
}

// The Validate caption is painted in the colour of its state, by day and at night, in both
// editors and both arrangements: 0xFF0000 / 0xFF9933 ticked, 0x323232 / 0xC0C0C0 unticked
// (Windows colour values).
TEST(MameOptionEditorWindow, ValidateCaptionTakesTheColourOfItsState)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms"}));
    struct Row {
        bool night, ticked;
        QColor colour;
    };
    const Row rows[] = {
        {false, false, QColor(0x32, 0x32, 0x32)},
        {false, true, QColor(0x00, 0x00, 0xFF)},
        {true, false, QColor(0xC0, 0xC0, 0xC0)},
        {true, true, QColor(0x33, 0x99, 0xFF)},
    };
    const quint8 oldNight = NightModeEnabled;
    // How many of the caption's pixels have exactly the colour.
    const auto paintedIn = [](QWidget *box, const QColor &colour) {
        const QImage image = box->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += QColor(image.pixel(x, y)).rgb() == colour.rgb();
        return count;
    };
    const auto check = [&](auto &editor, const char *kind, const Row &r) {
        SCOPED_TRACE(std::string(kind) + (r.night ? " at night" : " by day") + (r.ticked ? ", ticked" : ", unticked")
                     + (UltraHD4KMode ? ", large screen" : ""));
        EditOptionsOfMameIn(editor.State, dir.path(), main, true);
        editor.State.ValidateAllCustomFiles = !r.ticked;
        editor.show();
        QApplication::processEvents();
        auto *validate = static_cast<TAdvOfficeCheckBoxEx *>(editor.Control("SaveValidateAllCustomFiles"));
        ASSERT_TRUE(validate && validate->isVisible());
        validate->UserClick();   // as the user ticks or unticks it
        ASSERT_EQ(validate->Checked(), r.ticked);
        QApplication::processEvents();
        EXPECT_GT(paintedIn(validate, r.colour), 8) << "the caption is not painted in " << r.colour.name().toStdString();
        editor.done(QDialog::Rejected);
    };
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        for (const Row &r : rows) {
            NightModeEnabled = r.night ? 1 : 0;
            {
                TFormMAMESettings editor;
                check(editor, "full", r);
            }
            {
                TFormMAMESettings_SimpleMode editor;
                check(editor, "simple", r);
            }
        }
    }
    NightModeEnabled = oldNight;
}

// A MAME that gives no answer (a launcher script in the user's home that outlasts the time limit),
// in both editors: the header names the file that Ok writes, Ok writes that one (the user's own
// file, or a new copy in the user's MAME folder, never a file beside the script) and the box after
// the save says that MAME could not be asked and names it.
TEST(MameOptionEditorOpen, AMameThatGivesNoAnswerHasTheFileOkWritesNamed)
{
    struct Row {
        const char *what;
        bool usersFile;   // the user's own mame.ini in $HOME/.mame
        const char *build;
    };
    const Row rows[] = {
        {"the user's own file, full editor", true, "0.251"},
        {"the user's own file, basic editor", true, "0.124"},
        {"only the system's file, full editor", false, "0.251"},
        {"only the system's file, basic editor", false, "0.124"},
    };
    const AskTimeLimitScope limits(300, 1000);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir dir;
        const QString d = dir.path();
        const SilentMameInHome mame(d);
        const QString &exe = mame.Exe;
        const QString system = d + "/etc/mame.ini", users = d + "/home/.mame/mame.ini";
        const QByteArray original = Lines({"rompath roms", "window 0"});
        WriteFile(system, original);
        QFile::setPermissions(system, QFileDevice::ReadOwner);
        if (r.usersFile)
            WriteFile(users, original);
        ArcadeEmulatorRegistry registry;
        registry.EmulatorFile[ArcadeSystemMame] = exe;
        MameEditorContext context;
        context.registry = &registry;
        QString header;
        QStringList notes, errors;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *editor = dynamic_cast<MameEditorControls *>(w);
                auto *dialog = qobject_cast<QDialog *>(w);
                if (!editor || !dialog || !dialog->isVisible() || !header.isEmpty())
                    continue;
                header = static_cast<QLabel *>(editor->Control("LabelEmulatorVersion"))->text();
                editor->ShowNote = [&notes](const QString &, const QString &text) { notes << text; };
                editor->ShowError = [&errors](const QString &, const QString &text) { errors << text; };
                static_cast<TAdvOfficeCheckBoxEx *>(editor->Control("WindowMode"))->SetChecked(true);
                dialog->done(QDialog::Accepted);
            }
        });
        poll.start(50);
        OpenEmulatorOptionsEditor(context, exe, QString(), QString::fromLatin1(r.build), ArcadeSystemMame);
        poll.stop();
        ASSERT_FALSE(header.isEmpty()) << "no editor showed";
        EXPECT_EQ(header, exe + "\r\n" + (r.usersFile ? users : users + " (new: a copy of " + system + ")"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(MameOptionFile(users).Value("window"), "1");
        EXPECT_FALSE(QFileInfo::exists(d + "/home/bin/mame.ini")) << "a file beside the script";
        EXPECT_EQ(ReadFile(system), original);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains("This MAME could not be asked") && notes[0].endsWith("\r\n" + users)) << notes[0].toStdString();
    }
    ForgetMameIniFolders();
}

// The basic editor on a large screen, on the main file and on a custom file (whose bottom row holds
// the Validate check box): the window keeps its designed 1121 pixels, and the check boxes of each
// group stand at one pitch, none taller than a row where its caption fits on one line.
TEST(SimpleOptionEditor, LargeScreenRowsKeepTheirPitchAndWidth)
{
    QTemporaryDir dir;
    const QString main = dir.path() + "/mame.ini";
    WriteFile(main, Lines({"rompath roms"}));
    const UltraHDModeScope mode(1);
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "a custom file" : "the main file");
        TFormMAMESettings_SimpleMode editor;
        EditOptionsOfMameIn(editor.State, dir.path(), main, custom);
        editor.show();
        editor.ShowPage(2);
        QApplication::processEvents();
        EXPECT_EQ(editor.size(), QSize(1121, 1105));
        for (QGroupBox *group : editor.Control("Panel2_VideoAudioInput")->findChildren<QGroupBox *>()) {
            QList<TAdvOfficeCheckBoxEx *> boxes = group->findChildren<TAdvOfficeCheckBoxEx *>();
            std::sort(boxes.begin(), boxes.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                const std::string caption = boxes[i]->Caption().toStdString();
                if (boxes[i]->sizeHint().width() <= boxes[i]->width()) {
                    EXPECT_EQ(boxes[i]->height(), 36) << caption << " fits on one line";
                }
                if (i > 0) {
                    EXPECT_EQ(boxes[i]->y() - boxes[i - 1]->y(), boxes[1]->y() - boxes[0]->y()) << "a gap above " << caption;
                }
            }
        }
        editor.done(QDialog::Rejected);
    }
}
