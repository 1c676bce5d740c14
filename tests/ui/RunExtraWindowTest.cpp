#include "ui/arcade/uArcadeRunExtraParameters.h"
#include "ui/arcade/uCustomParameters.h"
#include "ui/common/uMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

void Write(const QString &path, const QByteArray &text = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Answers each program message box with the next answer (then No) and keeps the titles.
class Answers {
public:
    explicit Answers(QList<int> answers) : answers_(std::move(answers))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->LabelMessageW->toPlainText();
                box->done(answers_.isEmpty() ? MessageResultNo : answers_.takeFirst());
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QList<int> answers_;
    QTimer timer_;
};

QStringList Names(QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

} // namespace

TEST(RunExtraWindow, PlaybackRecordAndTheFileManager)
{
    QTemporaryDir dir;
    Write(dir.filePath("mame/mame"), "#!/bin/sh\n");
    Write(dir.filePath("mame/mame.ini"), "input_directory          " + dir.filePath("inp").toUtf8() + "\n");
    Write(dir.filePath("inp/pacman/best.inp"));
    Write(dir.filePath("inp/pacman/best.timecode"));
    Write(dir.filePath("inp/pacman/other.inp"));
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.optionFiles = {dir.filePath("mame/mame.ini")};
    request.game.SetName = "pacman";
    request.game.Title = "Pac-Man";
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.Enabled_PlaybackRecordInput->setChecked(true);
    ASSERT_EQ(window.InputListView->topLevelItemCount(), 2);

    // Playback of the chosen row, as a name below the input folder.
    const int best = int(Names(window.InputListView).indexOf("best.inp"));
    window.InputListView->setCurrentItem(window.InputListView->topLevelItem(best));
    ASSERT_TRUE(window.Confirm());
    EXPECT_EQ(window.ExtraRunParameters(), " -playback \"pacman/best.inp\"");

    // Only an explicit Yes deletes, and only the chosen file (with its companion).
    {
        Answers no({MessageResultClosed});
        window.DeleteSelectedFile();
        EXPECT_EQ(no.texts.size(), 1);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("inp/pacman/best.inp")));
    {
        Answers yes({MessageResultYes});
        window.DeleteSelectedFile();
    }
    EXPECT_EQ(QDir(dir.filePath("inp/pacman")).entryList(QDir::Files), QStringList{"other.inp"});
    EXPECT_EQ(Names(window.InputListView), QStringList{"other.inp"});

    // Recording under a typed name.
    window.InputRecord->click();
    window.InputFileName->setText("take two");
    ASSERT_TRUE(window.Confirm());
    EXPECT_EQ(window.ExtraRunParameters(), " -record \"pacman/take two.inp\"");

    // A missing record name keeps the window open with the message.
    window.InputFileName->clear();
    Answers message({MessageResultYes});
    EXPECT_FALSE(window.Confirm());
    ASSERT_EQ(message.texts.size(), 1);
    EXPECT_TRUE(message.texts[0].contains("Record input filename is empty.")) << message.texts[0].toStdString();
}

TEST(CustomParametersWindow, SavesTheTrimmedText)
{
    QTemporaryDir dir;
    CustomParametersRequest r;
    r.folder = dir.filePath("custom_params/mame/");
    r.relativeName = "c64_flop/arthur.txt";
    MachineChoice c64;
    c64.title = "Commodore 64 (NTSC)";
    c64.name = "c64";
    c64.refresh = "60 Hz";
    c64.saveState = "Supported";
    r.machines = {c64};
    r.preselectedMachine = "c64";
    Write(dir.filePath("games/mame_listmedia.txt"), "SYSTEM      MEDIA NAME\n----------\nc64         cassette         (cass)     .wav\nc64p        x\n");
    r.mediaFile = dir.filePath("games/mame_listmedia.txt");
    TFormCustomParameters window(r);
    EXPECT_EQ(window.CustomParameters_Edit->text(), "");
    EXPECT_EQ(window.SelectedMachine(), "c64");
    window.MachinesMediaRadioButton->click();
    EXPECT_EQ(window.MachineSlotsInfo->toPlainText(), "c64         cassette         (cass)     .wav");
    window.CustomParameters_Edit->setText("  -autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"  ");
    window.ButtonOkClick();
    QFile saved(dir.filePath("custom_params/mame/c64_flop/arthur.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "custom_params=-autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n RUN\\n\"\r\n");
}

TEST(CustomParametersWindow, MachinesPanelStateLivesInTheMainIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Zorvane.ini");
    Write(ini, "[Preferences]\r\nNightModeEnabled=0\r\nCustomParameters_ShowMachinesPanel=0\r\n");
    int setting = 0;
    CustomParametersRequest r;
    r.folder = dir.filePath("custom_params/mame/");
    r.relativeName = "pacman.txt";
    r.mainIniFile = ini;
    r.machinesPanelSetting = &setting;
    {
        TFormCustomParameters window(r);
        window.show();
        EXPECT_FALSE(window.MachinesPanelShown()) << "stored as hidden";
        EXPECT_FALSE(window.PanelMachineSlotsGroupBox->isVisible());
        const int narrow = window.width();
        window.ButtonMachinesPanelShowHideClick();
        EXPECT_TRUE(window.PanelMachineSlotsGroupBox->isVisible());
        EXPECT_GT(window.width(), narrow) << "the window widens by the panel";
        window.reject();
    }
    EXPECT_EQ(setting, 1);
    QFile saved(ini);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("CustomParameters_ShowMachinesPanel=1")) << text.constData();
    EXPECT_TRUE(text.contains("NightModeEnabled=0")) << "the other keys stay";

    // Without a main INI the panel shows and nothing is written.
    r.mainIniFile = dir.filePath("missing/Zorvane.ini");
    TFormCustomParameters fresh(r);
    fresh.show();
    EXPECT_TRUE(fresh.MachinesPanelShown());
    fresh.reject();
    EXPECT_FALSE(QFile::exists(r.mainIniFile));
}
