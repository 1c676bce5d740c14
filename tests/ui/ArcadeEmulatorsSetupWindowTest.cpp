/*
 * Drives the arcade emulators setup window without a user and checks both what its controls show
 * and what Ok stores. Each test fills an ArcadeEmulatorRegistry, points an Environment at it and
 * at ini files in a temporary folder, and builds the window from that. Edits are read back through
 * Copy() while the window works, and from the registry and the emulators ini file after
 * ButtonOkClick. Where a test replaces saveHooks, versions and dates come from lambdas, so the
 * empty files that stand for emulators are enough. The two layout tests set the global
 * UltraHD4KMode around the constructor instead and measure the widgets.
 */
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "common/QtPrinters.h"

#include "core/Globals.h"
#include "core/IniFile.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// An emulator program: a file with its run bit.
void TouchProgram(const QString &path)
{
    // QFile::open creates a file but not its folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE needs a void function and leaves only this helper: after a failed open the test
    // is marked failed, but the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The window refuses a file without the run bit, as RefusesAFileThatIsNotAProgram shows, so
    // SelectExecutable(demul) depends on this line.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

// Follows one session from opening to Ok. The order matters: the executable is cleared alone
// before the whole system is, since after Clear System there would be no AlterMAME files left to
// show that the smaller Clear keeps them.
TEST(ArcadeEmulatorsSetupWindow, ClearAndSelect)
{
    QTemporaryDir dir;
    const QString mame = dir.filePath("mame/mame"), alt = dir.filePath("alt/mame0200"), demul = dir.filePath("demul/demul");
    for (const QString &f : {mame, alt, demul})
        TouchProgram(f);
    ArcadeEmulatorRegistry reg;
    // EmulatorFile is indexed by system number, with MAME as 1, while AlterMameFile is indexed by
    // the slot of the alternative build, 1 or 2.
    reg.EmulatorFile[1] = mame;
    reg.EmulatorVersion[1] = "MAME v0.251";
    reg.AlterMameFile[1] = alt;
    reg.AlterMameFile[2] = alt;
    bool auto1 = true, auto2 = false;
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &reg;
    // The window writes through these pointers as soon as a box is ticked: auto2 is already true
    // below, before Ok. Both flags therefore have to outlive the window.
    env.autoRunAlterMame1 = &auto1;
    env.autoRunAlterMame2 = &auto2;
    env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    // The answer carries the system number, so the text "Version of 4" later proves that the probe
    // was made for Demul and not for the system shown before it.
    env.saveHooks.detect = [](int system, const QString &, EmulatorWait) {
        return EmulatorVersionInfo{QStringLiteral("Version of %1").arg(system), system == 1 ? "0.251" : ""};
    };
    // One fixed date for whatever file is asked about, so the stored date can be compared with 42.
    env.saveHooks.fileDate = [](const QString &) { return qint32(42); };
    env.openOptionsEditor = [](int, const QString &, const QString &, const QString &) {};
    TFormArcadeEmulatorsSetup w(env);
    EXPECT_EQ(w.CurrentSystem(), 1);
    EXPECT_EQ(w.Arcade_exec->text(), mame);
    EXPECT_TRUE(w.PanelAlterMAME->isEnabled());
    EXPECT_TRUE(w.AlterMAME1_Autorun->isChecked());
    EXPECT_FALSE(w.AlterMAME2_Autorun->isChecked());
    w.AlterMAME2_Autorun->setChecked(true);
    EXPECT_TRUE(auto2) << "the box checks the pop-up item";

    w.ButtonClearArcade_execClick();
    EXPECT_TRUE(w.Copy().file[1].isEmpty());
    EXPECT_EQ(w.Copy().alterFile[1], alt) << "Clear beside the executable keeps the AlterMAME builds";
    w.ButtonClearSystemClick();
    EXPECT_TRUE(w.Copy().alterFile[1].isEmpty() && w.Copy().alterFile[2].isEmpty()) << "Clear System clears them too";

    // Rows count from 0 and system numbers from 1, so row 3 is system 4. MAME's AlterMAME panel
    // goes off with the change of system.
    w.SystemSelector->setCurrentRow(3);   // Demul
    EXPECT_EQ(w.CurrentSystem(), 4);
    EXPECT_FALSE(w.ButtonSetOptions->isEnabled());
    EXPECT_FALSE(w.PanelAlterMAME->isEnabled());
    // Takes the path directly, without a file dialog. The version text comes from the detect hook
    // and the date from the fileDate hook, and both land in the entry of the current system, 4.
    w.SelectExecutable(demul);
    EXPECT_EQ(w.Arcade_versioninfo->text(), "Version of 4");
    EXPECT_EQ(w.Copy().date[4], 42);
    // System 2 has no emulator file here, just as Demul had none when its button was found
    // disabled, so the options button follows the system and not whether a file is set.
    w.SystemSelector->setCurrentRow(1);   // Supermodel
    EXPECT_TRUE(w.ButtonSetOptions->isEnabled());

    // Supermodel is the current row now, yet the changes checked below belong to systems 4 and 1:
    // Ok saves edits made on rows that were left since.
    w.ButtonOkClick();
    EXPECT_EQ(w.SetupResult(), 0);
    EXPECT_TRUE(w.SaveResult().written);
    EXPECT_EQ(reg.EmulatorFile[4], demul);
    EXPECT_TRUE(reg.EmulatorFile[1].isEmpty());
    EXPECT_TRUE(reg.AlterMameFile[1].isEmpty());
    const IniFile ini(env.emulatorsIniFile);
    EXPECT_EQ(ini.ReadString("Demul", "emu_FileName", ""), demul);
    EXPECT_EQ(ini.ReadString("Demul", "emu_VersionInfo", ""), "Version of 4");
    // A cleared emulator has no file name key at all, which is stricter than an empty value;
    // ReadString with an empty default could not tell the two apart.
    EXPECT_FALSE(ini.ValueExists("MAME", "emu_FileName"));
}

// A refusal has to come before anything else happens: the old file stays in the copy, the
// AlterMAME slot stays empty and the detect hook is not called.
TEST(ArcadeEmulatorsSetupWindow, RefusesAFileThatIsNotAProgram)
{
    QTemporaryDir dir;
    const QString mame = dir.filePath("mame/mame"), notes = dir.filePath("mame/notes.txt");
    TouchProgram(mame);
    {
        // The inner block closes the file, so its text is on disk before the window looks at it.
        // Unlike TouchProgram, it sets no run bit.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an emulator");
    }
    ArcadeEmulatorRegistry reg;
    reg.EmulatorFile[1] = mame;
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &reg;
    env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    int detected = 0;
    env.saveHooks.detect = [&detected](int, const QString &, EmulatorWait) {
        ++detected;
        return EmulatorVersionInfo{QStringLiteral("MAME (date)"), ""};
    };
    TFormArcadeEmulatorsSetup w(env);
    // Has to be alive before the two selections, because the messages they raise are collected in
    // its texts.
    MessageBoxAnswers answers;
    w.SelectExecutable(notes);
    w.SelectAlterMame(1, notes);
    EXPECT_EQ(answers.texts.size(), 2) << "each refusal says why";
    // The size check above does not stop the test, so the list is tested for being empty before
    // its first entry is read.
    EXPECT_TRUE(!answers.texts.isEmpty() && answers.texts[0].contains("no run permission"));
    EXPECT_EQ(w.Copy().file[1], mame) << "the text file is not taken as the emulator";
    EXPECT_TRUE(w.Copy().alterFile[1].isEmpty());
    EXPECT_EQ(detected, 0) << "nothing is run to probe it";

}

// Typed back to the file the window opened with, the same path with the same date, an edit shows
// that file's version again and Ok leaves its keys as they were; the same path with another date
// (the file replaced meanwhile) is a new file, asked for its version.
TEST(ArcadeEmulatorsSetupWindow, TypingBackTheFileItOpenedWithGivesItsVersionBack)
{
    // The two passes differ only in the date the fileDate hook reports: 42 equals the stored date,
    // 44 does not. The path is the same in both.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced meanwhile" : "the same file");
        QTemporaryDir dir;
        const QString mame = dir.filePath("mame/mame");
        TouchProgram(mame);
        ArcadeEmulatorRegistry reg;
        // The main emulator and AlterMAME slot 1 get the same file, version, build and date, so
        // one loop can check both rows against the same expectations.
        reg.EmulatorFile[1] = reg.AlterMameFile[1] = mame;
        reg.EmulatorVersion[1] = reg.AlterMameVersion[1] = "MAME v0.250 (stored)";
        reg.MameBuild = reg.AlterMameBuild[1] = "0.250";
        reg.EmulatorDate[1] = reg.AlterMameDate[1] = 42;
        // Must agree with the registry values above and with the key order and CRLF line ends the
        // program writes, because the file is compared byte for byte after Ok.
        const QByteArray stored = "[MAME]\r\nemu_FileName=" + mame.toUtf8() + "\r\nemu_VersionInfo=MAME v0.250 (stored)\r\n"
                                  "emu_DateTime=42\r\nemu_Build=0.250\r\nemu_AlterMAMEFile=" + mame.toUtf8()
                                  + "\r\nemu_AlterMAMEVersion=MAME v0.250 (stored)\r\nemu_AlterMAMEDateTime=42\r\n"
                                    "emu_AlterMAMEBuild=0.250\r\n";
        TFormArcadeEmulatorsSetup::Environment env;
        env.registry = &reg;
        env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
        env.extrasIniFile = dir.filePath("zv_extras.ini");
        WriteFile(env.emulatorsIniFile, stored);
        int asked = 0;
        // Counts the probes and answers that the version is not known, which is why the replaced
        // file ends with an empty version text and an empty MameBuild.
        env.saveHooks.detect = [&asked](int, const QString &, EmulatorWait) {
            ++asked;
            return EmulatorVersionInfo::NotKnown();
        };
        env.saveHooks.fileDate = [replaced](const QString &) { return qint32(replaced ? 44 : 42); };
        env.saveHooks.ensureIni = [](const QString &, int) {};
        TFormArcadeEmulatorsSetup w(env);
        for (QLineEdit *edit : {w.Arcade_exec, w.AlterMAME1_exec}) {
            // Typing a letter and deleting it leaves the same path but makes the field count as
            // edited; Return then finishes the edit, which is when the window has to judge the
            // file.
            QTest::keyClicks(edit, "x");
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        for (QLineEdit *shown : {w.Arcade_versioninfo, w.AlterMAME1_versioninfo})
            EXPECT_EQ(shown->text(), replaced ? "" : "MAME v0.250 (stored)");
        // One probe for each of the two edits when the date differs, and none when path and date
        // both match.
        EXPECT_EQ(asked, replaced ? 2 : 0);
        w.ButtonOkClick();
        // Compares two truths: the same file must leave the ini bytes untouched, and the replaced
        // one must change them.
        EXPECT_EQ(ReadFile(env.emulatorsIniFile) == stored, !replaced) << ReadFile(env.emulatorsIniFile).constData();
        EXPECT_EQ(reg.MameBuild, replaced ? "" : "0.250");
    }
}

TEST(ArcadeEmulatorsSetupWindow, LargeScreenShowsTheLargeSizes)
{
    QTemporaryDir dir;
    ArcadeEmulatorRegistry reg;
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &reg;
    env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    // The mode is a global that other tests read too, so it is put back right after construction.
    // The window keeps its large sizes, as the checks below run with the old mode restored.
    const quint8 was = UltraHD4KMode;
    UltraHD4KMode = 1;
    TFormArcadeEmulatorsSetup w(env);
    UltraHD4KMode = was;
    EXPECT_EQ(w.font().pointSize(), 16);
    EXPECT_EQ(w.ButtonOk->font().pointSize(), 16);
    EXPECT_EQ(w.Arcade_exec->font().pointSize(), 16);
    EXPECT_GT(w.LabelSystemTitle->font().pointSize(), 16) << "the system's title stands above its rows";
    EXPECT_EQ(w.SystemSelector->iconSize(), QSize(128, 128));
    EXPECT_TRUE(w.UseLargeIcons->isHidden()) << "the large screen has no small icons to choose";
    EXPECT_GE(w.width(), 1264);
    EXPECT_GE(w.height(), 890);
    // Scroll bars and item rectangles are settled only once the window is shown and its pending
    // layout events have run.
    w.show();
    QApplication::processEvents();
    const QListWidget *list = w.SystemSelector;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "the eight systems fit their row";
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_LE(last.right(), list->viewport()->width()) << "the last system is whole";
    EXPECT_LE(last.bottom(), list->viewport()->height());
    for (QPushButton *b : {w.ButtonSetOptions, w.ButtonUpdateSystem, w.ButtonClearSystem, w.ButtonOk, w.ButtonCancel}) {
        EXPECT_EQ(b->height(), 45) << b->text().toStdString();
        EXPECT_GE(b->width(), 168) << b->text().toStdString();
    }
    for (QPushButton *b : {w.ButtonBrowseArcade_exec, w.ButtonClearArcade_exec, w.ButtonBrowseAlterMAME1})
        EXPECT_EQ(b->height(), w.Arcade_exec->height()) << "a row's buttons are as high as its edit";
}

// In both arrangements: every button holds its caption with room on both sides; the emulator's
// "Select" and "Clear" are as wide as the AlterMAME ones and stand in the same columns, so the
// three file edits end at one line; the AlterMAME explanations do not widen the button columns.
TEST(ArcadeEmulatorsSetupWindow, RowButtonsLineUpAndHoldTheirCaptions)
{
    QTemporaryDir dir;
    ArcadeEmulatorRegistry reg;
    TFormArcadeEmulatorsSetup::Environment env;
    env.registry = &reg;
    env.emulatorsIniFile = dir.filePath("arcade/emulators.ini");
    env.extrasIniFile = dir.filePath("zv_extras.ini");
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large" : "normal");
        const quint8 was = UltraHD4KMode;
        UltraHD4KMode = quint8(large);
        TFormArcadeEmulatorsSetup w(env);
        UltraHD4KMode = was;
        w.show();
        QApplication::processEvents();
        // Free pixels wanted on each side of a caption. A caption 50 pixels wide needs a button of
        // at least 62 in the normal arrangement and 74 in the large one.
        const int room = large ? 12 : 6;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            // isHidden() tells whether the button itself was hidden, and such a button gets no
            // place in the layout, so its width means nothing.
            if (b->isHidden())
                continue;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 2 * room)
                << b->text().toStdString() << " touches its edges";
        }
        // Positions are mapped to the window because x() counts from a widget's own parent, and
        // widgets in different panels could not be compared by it. The right edge is one past the
        // last pixel.
        const auto left = [&w](QWidget *c) { return c->mapTo(&w, QPoint(0, 0)).x(); };
        const auto right = [&w](QWidget *c) { return c->mapTo(&w, QPoint(c->width(), 0)).x(); };
        const std::pair<QPushButton *, QPushButton *> rows[] = {{w.ButtonBrowseAlterMAME1, w.ButtonClearAlterMAME1},
                                                                {w.ButtonBrowseAlterMAME2, w.ButtonClearAlterMAME2}};
        for (const auto &[browse, clear] : rows) {
            EXPECT_EQ(browse->width(), w.ButtonBrowseArcade_exec->width());
            EXPECT_EQ(clear->width(), w.ButtonClearArcade_exec->width());
            EXPECT_EQ(left(browse), left(w.ButtonBrowseArcade_exec));
            EXPECT_EQ(left(clear), left(w.ButtonClearArcade_exec));
        }
        EXPECT_EQ(w.ButtonBrowseArcade_exec->width(), w.ButtonClearArcade_exec->width());
        for (QLineEdit *edit : {w.AlterMAME1_exec, w.AlterMAME2_exec}) {
            EXPECT_EQ(left(edit), left(w.Arcade_exec));
            EXPECT_EQ(right(edit), right(w.Arcade_exec));
        }
        // An upper bound against stretched columns: if "Select" measures 40 pixels, the button may
        // be at most 120 wide.
        EXPECT_LE(w.ButtonBrowseArcade_exec->width(), w.ButtonBrowseArcade_exec->fontMetrics().horizontalAdvance("Select") * 3)
            << "the buttons keep to their captions' size";
    }
}
