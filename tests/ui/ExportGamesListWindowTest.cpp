#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/IniFile.h"
#include "ui/gamefiles/uArcadeExportGamesList.h"

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEasyGameInfo Item(const QString &set, int system, const QString &title, int gameKind = 0)
{
    TEasyGameInfo item;
    item.SetName = set;
    item.ArcadeSystem = quint8(system);
    item.Title = title;
    item.GameKind = quint8(gameKind);
    return item;
}

}   // namespace

// The window walks the shown order, asks for the file only when there is something to write,
// writes the chosen format and keeps its options when it closes.
TEST(ExportGamesListWindow, ExportsTheShownOrderAndKeepsItsOptions)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zv_extras.ini"));
    GamesListData data;
    data.Items = {Item("galaga", ArcadeSystemMame, "Galaga"), Item("sonic.bin", 255, "Sonic", 1),
                  Item("scud", ArcadeSystemSupermodel, "Scud Race"), Item("pacman", ArcadeSystemMame, "Pac-Man, \"Plus\"")};
    ExportGamesSource source;
    source.Games = &data;
    source.VisibleOrder = {3, 1, 0};

    MessageBoxAnswers answers;
    int asked = 0;
    const QString out = dir.filePath(QStringLiteral("list.txt"));
    {
        TFormArcadeExportGamesList window(source, ini);
        window.AskFileName = [&] {
            ++asked;
            return out;
        };
        EXPECT_TRUE(window.GroupGameInfo->isVisibleTo(&window)) << "full format shows the info list";

        window.ChooseMode(ExportFormatMode::FullSelected);
        EXPECT_FALSE(window.ExportGamesList());
        EXPECT_EQ(asked, 0) << "nothing selected: no dialog, no file";

        window.ChooseMode(ExportFormatMode::ShortVisible);
        EXPECT_FALSE(window.GroupGameInfo->isVisibleTo(&window));
        ASSERT_TRUE(window.ExportGamesList());
        EXPECT_EQ(ReadFile(out), QByteArray("pacman=mame\r\ngalaga=mame\r\n")) << "console game skipped, shown order kept";

        window.ChooseMode(ExportFormatMode::FullVisible);
        window.CheckExcelFormat->setChecked(true);
        for (int i = 0; i < window.ListGameInfo->topLevelItemCount(); ++i) {
            QTreeWidgetItem *info = window.ListGameInfo->topLevelItem(i);
            const int id = info->data(0, Qt::UserRole + 2).toInt();
            info->setCheckState(0, id == 0 || id == 8 ? Qt::Checked : Qt::Unchecked);
        }
        ASSERT_TRUE(window.ExportGamesList());
        EXPECT_EQ(ReadFile(out), QByteArray("\"Title\",\"Game Name\"\r\n\"Pac-Man, \"\"Plus\"\"\",\"pacman\"\r\n"
                                            "\"Galaga\",\"galaga\"\r\n"));

        window.CheckSystems[ArcadeSystemDaphne]->setChecked(false);
        window.reject();
    }
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('\n').toStdString();
    const IniFile saved(ini);
    EXPECT_EQ(saved.ReadInteger("ExportArcadeGames", "ExportAllGamesOption_Daphne", 1), 0);
    EXPECT_EQ(saved.ReadInteger("ExportArcadeGames", "GameInfoToExport_CheckedItem03", 1), 0);

    TFormArcadeExportGamesList again(source, ini);
    EXPECT_FALSE(again.CheckSystems[ArcadeSystemDaphne]->isChecked()) << "options come back at the next opening";
    EXPECT_EQ(again.ChosenMode(), ExportFormatMode::FullAll);
}
