// Every check and choice of the Options menu survives Exit and a new start, at a full HD and at a
// 4K screen (whose defaults differ): changed in the running program, the window shows it, the
// main INI holds it after Exit, and the next start shows it again, both ways round. The checks run
// on a private X server with a window manager, where the window takes its real size.
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMain.h"

#include "common/MessageBoxAnswers.h"
#include "common/QtPrinters.h"
#include "common/StartedProgram.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

constexpr const char *OptionsChildMarker = "ZV_OPTIONS_KEPT_CHILD";

// One check item of the Options menu, or one group of choices (the items in their order, the
// INI value being the position of the chosen one), with where the main INI keeps it and what
// the window shows for it.
struct OptionToggle {
    QStringList items;
    const char *section;
    const char *key;
    std::function<QString(const TFormMain &)> screen;
};

QString Flag(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

const QList<OptionToggle> &Toggles()
{
    static const QList<OptionToggle> toggles = {
        {{QStringLiteral("MenuEnableNightMode")}, "Preferences", "NightModeEnabled",
         [](const TFormMain &m) {
             return Flag(NightModeEnabled != 0) + QStringLiteral(", window ")
                 + (m.palette().color(QPalette::Window).lightness() < 128 ? QStringLiteral("dark") : QStringLiteral("light"));
         }},
        {{QStringLiteral("MenuUseAlternateFrontendIcons")}, "Preferences", "UseAlternateFrontendIcons",
         [](const TFormMain &m) {
             // The MAME picture of the menus has an alternate one.
             const TImageList *menus = m.Icons->List(QStringLiteral("IL_MenuPopup"));
             const QImage mame = menus ? menus->Image(2).toImage() : QImage();
             return QString::number(qHashBits(mame.constBits(), size_t(mame.sizeInBytes())));
         }},
        {{QStringLiteral("MenuToolBarIconSizeExtraLarge"), QStringLiteral("MenuToolBarIconSizeLarge"),
          QStringLiteral("MenuToolBarIconSizeSmall")},
         "ToolBar", "GamesFilters_IconSize",
         [](const TFormMain &m) {
             const QWidget *button = m.GameFiltersUi->ButtonExtraFilters;
             return QStringLiteral("buttons %1 px high, icons %2 px").arg(button->height()).arg(m.GameFiltersUi->IL_ToolBarButtons->Width());
         }},
        {{QStringLiteral("MenuBoundToGamesPanel")}, "ToolBar", "GamesFilters_BoundToGamesPanel",
         [](const TFormMain &m) {
             // Bound, it stands over the games alone; else it spans the window.
             const QWidget *bar = m.PanelToolBar;
             QString where = QStringLiteral("in ") + bar->parentWidget()->objectName();
             if (bar->isVisible())
                 where += bar->width() >= m.centralWidget()->width() ? QStringLiteral(", the window wide")
                                                                     : QStringLiteral(", narrower than the window");
             return where;
         }},
        {{QStringLiteral("MenuEnableToolBar")}, "ToolBar", "GamesFilters_Visible",
         [](const TFormMain &m) { return QStringLiteral("tool bar ") + (m.PanelToolBar->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")); }},
        {{QStringLiteral("Menu4KModeDisable")}, "Preferences", "4KModeDisable",
         [](const TFormMain &m) {
             return QStringLiteral("large-screen mode %1, buttons %2 px high").arg(Flag(UltraHD4KMode != 0)).arg(m.GameFiltersUi->ButtonExtraFilters->height());
         }},
        {{QStringLiteral("MenuArcadeControlKeyboardMouse"), QStringLiteral("MenuArcadeControlDevastator2"),
          QStringLiteral("MenuArcadeControlHotRodSE"), QStringLiteral("MenuArcadeControlSlikStik"),
          QStringLiteral("MenuArcadeControlXArcade")},
         "Preferences", "BrowseGameWithArcadeControl", nullptr},
        {{QStringLiteral("MenuArcadeControlSlikStik_SwapStick")}, "Preferences", "ArcadeSlikStik_Swap2ndStick", nullptr},
    };
    return toggles;
}

// Every checkable item the Options menu offers (shown and enabled, in a shown sub-menu), with the
// checks the menus show as they open.
QList<QAction *> OptionsChecks(const TFormMain &main)
{
    QList<QAction *> checks;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        Q_EMIT menu->aboutToShow();   // some menus set their checks as they open
        for (QAction *a : menu->actions()) {
            if (!a->isVisible() || !a->isEnabled())
                continue;
            if (a->menu())
                walk(a->menu());
            else if (a->isCheckable())
                checks << a;
        }
        Q_EMIT menu->aboutToHide();
    };
    walk(main.findChild<QMenu *>(QStringLiteral("MainMenuOptions")));
    return checks;
}

// The position of the chosen item (0 or 1 for a check item); -1 when the menu does not offer it.
int Chosen(const TFormMain &main, const OptionToggle &t)
{
    const QList<QAction *> offered = OptionsChecks(main);
    int chosen = t.items.size() == 1 ? -1 : 0;
    for (int i = 0; i < t.items.size(); ++i) {
        QAction *a = main.findChild<QAction *>(t.items[i]);
        if (!a || !offered.contains(a))
            return -1;
        if (t.items.size() == 1)
            chosen = a->isChecked() ? 1 : 0;
        else if (a->isChecked())
            chosen = i;
    }
    return chosen;
}

// Changes the toggle as the user would: the check item clicked, or the next choice of a group.
void Change(TFormMain &main, const OptionToggle &t, int from)
{
    const QString name = t.items.size() == 1 ? t.items[0] : t.items[(from + 1) % t.items.size()];
    main.findChild<QAction *>(name)->trigger();
}

struct Seen {
    int chosen;
    QString screen;
};

std::map<int, Seen> Observe(const TFormMain &main)
{
    std::map<int, Seen> seen;
    for (int i = 0; i < Toggles().size(); ++i) {
        const OptionToggle &t = Toggles()[i];
        const int chosen = Chosen(main, t);
        if (chosen >= 0)
            seen[i] = {chosen, t.screen ? t.screen(main) : QString()};
    }
    return seen;
}

void CheckOptionsKept()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    SCOPED_TRACE(QStringLiteral("at %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    MessageBoxAnswers answers;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    PrepareProgramFolder(root, true);
    std::unique_ptr<TFormMain> main = StartProgram();

    // The table knows every check the Options menu has.
    for (QAction *a : OptionsChecks(*main)) {
        bool known = false;
        for (const OptionToggle &t : Toggles())
            known = known || t.items.contains(a->objectName());
        EXPECT_TRUE(known) << "an Options item the check does not know: " << a->objectName().toStdString() << " \""
                           << a->text().toStdString() << "\"";
    }
    const bool ultraHDScreen = screen.width() >= 3840 && screen.height() >= 2160;
    // A 4K screen offers "Disable 4K Mode" and, in its large-screen mode, no tool bar size.
    const auto offered = [&main](const char *key) {
        for (const OptionToggle &t : Toggles())
            if (t.key == QLatin1String(key))
                return Chosen(*main, t) >= 0;
        return false;
    };
    EXPECT_EQ(offered("4KModeDisable"), ultraHDScreen);
    EXPECT_EQ(offered("GamesFilters_IconSize"), !ultraHDScreen);

    // "Disable 4K Mode" changes the defaults of the others (a large screen binds the tool bar to
    // the games panel by default), so it goes alone. Each group twice: each toggle changed,
    // Exit, a new start; the second round changes them on from there.
    const auto largeScreenSwitch = [](int index) { return Toggles()[index].key == QLatin1String("4KModeDisable"); };
    for (const bool switchGroup : {false, true}) {
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(QStringLiteral("%1, %2 change")
                             .arg(switchGroup ? QStringLiteral("Disable 4K Mode") : QStringLiteral("the other toggles"),
                                  round == 1 ? QStringLiteral("first") : QStringLiteral("second"))
                             .toStdString());
            std::map<int, Seen> before = Observe(*main);
            std::erase_if(before, [&](const auto &entry) { return largeScreenSwitch(entry.first) != switchGroup; });
            if (switchGroup && before.empty())
                break;   // not offered on this screen
            for (const auto &[index, seen] : before)
                Change(*main, Toggles()[index], seen.chosen);
            SettleWindow(main.get());
            const std::map<int, Seen> changed = Observe(*main);
            CloseProgram(main);
            const IniFile ini(GetMainIniFile());
            main = StartProgram();
            const std::map<int, Seen> again = Observe(*main);
            for (const auto &[index, seen] : before) {
                const OptionToggle &t = Toggles()[index];
                const std::string name = t.items.join(QLatin1Char('/')).toStdString();
                ASSERT_TRUE(changed.count(index)) << name << " is no longer offered once changed";
                const Seen &now = changed.at(index);
                EXPECT_NE(now.chosen, seen.chosen) << name << " did not change";
                if (t.screen) {
                    EXPECT_NE(now.screen, seen.screen) << name << ": the window shows no change";
                }
                EXPECT_EQ(ini.ReadInteger(QString::fromLatin1(t.section), QString::fromLatin1(t.key), -1), now.chosen)
                    << name << ": the main INI after Exit";
                ASSERT_TRUE(again.count(index)) << name << " is not offered at the next start";
                EXPECT_EQ(again.at(index).chosen, now.chosen) << name << ": the menu at the next start";
                EXPECT_EQ(again.at(index).screen, now.screen) << name << ": the window at the next start";
            }
        }
    }
    CloseProgram(main);
}

}   // namespace

TEST(OptionsKept, EveryOptionsToggleSurvivesARestartAtFullHD)
{
    RunOnDesktopOfSize("OptionsKept.EveryOptionsToggleSurvivesARestartAtFullHD", OptionsChildMarker, QSize(1920, 1080),
                       CheckOptionsKept);
}

TEST(OptionsKept, EveryOptionsToggleSurvivesARestartAt4K)
{
    RunOnDesktopOfSize("OptionsKept.EveryOptionsToggleSurvivesARestartAt4K", OptionsChildMarker, QSize(3840, 2160),
                       CheckOptionsKept);
}
