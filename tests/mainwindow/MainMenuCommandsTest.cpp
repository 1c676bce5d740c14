// Every command the menus show can be used: enabled means something acts on it, disabled means
// a rule of the program says why.
#include "core/BusyGuard.h"
#include "core/Globals.h"
#include "mainwindow/CommandHandlers.h"
#include "mainwindow/uMain.h"
#include "ui/gameslist/GamesListModel.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/MessageBoxAnswers.h"
#include "common/TestFiles.h"

namespace {

// The commands shown disabled on purpose in a window started on the fixture lists, and why.
struct DisablingRule {
    const char *command;
    const char *why;
};
constexpr DisablingRule DisablingRules[] = {
    {"PopupReloadVexa_Icons", "game icons are off: there is nothing to reload"},
    {"PopupRenameCurrentImage", "the panel shows no picture file of its own (none, or one from an archive)"},
    {"PopupDeleteCurrentImage", "the panel shows no picture file of its own (none, or one from an archive)"},
    {"PopupVideoPreviewPlay", "the selected game has no video clip"},
};

const char *WhyDisabled(const QString &name)
{
    for (const DisablingRule &rule : DisablingRules)
        if (name == QLatin1String(rule.command))
            return rule.why;
    return nullptr;
}

// What the user finds in the menu: separators and hidden items are not there to choose.
QString Describe(const QMenu *menu, const QAction *action)
{
    return menu->objectName() + QStringLiteral(" > ") + action->objectName() + QStringLiteral(" \"") + action->text() + QLatin1Char('"');
}

// An entry that opens a sub-menu leads somewhere when that menu, as it opens, shows at least one
// command the user can use (or a further sub-menu that does).
bool SubMenuLeadsSomewhere(QMenu *menu, int depth = 0)
{
    if (!menu || depth > 8)
        return false;
    Q_EMIT menu->aboutToShow();
    bool usable = false;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        if (action->menu() ? SubMenuLeadsSomewhere(action->menu(), depth + 1) : HasCommandHandler(action))
            usable = true;
    }
    Q_EMIT menu->aboutToHide();
    return usable;
}
}   // namespace

TEST(MainMenuCommands, HandlerDetectionIgnoresTheConnectionsOfMenusAndGroups)
{
    QMenu menu;
    QActionGroup group(&menu);
    QAction *plain = menu.addAction(QStringLiteral("plain"));
    QAction *grouped = menu.addAction(QStringLiteral("grouped"));
    group.addAction(grouped);
    EXPECT_FALSE(HasCommandHandler(plain));
    EXPECT_FALSE(HasCommandHandler(grouped));
    QObject::connect(plain, &QAction::triggered, &menu, [] {});
    QObject::connect(&group, &QActionGroup::triggered, &menu, [](QAction *) {});
    EXPECT_TRUE(HasCommandHandler(plain));
    EXPECT_TRUE(HasCommandHandler(grouped)) << "the group acts on its items";
}

TEST(MainMenuCommands, EveryShownCommandIsUsableOrDisabledByARule)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/"), root);
    ProgramFolderScope scope(root);
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    MessageBoxAnswers answers;
    {
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        ASSERT_FALSE(main.StartupInProgress);
        ASSERT_GT(main.GamesModel->rowCount(), 0) << "the fixture lists are loaded";
        // The pop-up is rebuilt for the selected game as it opens; its scan entries need the
        // game's emulator.
        const QString emulator = root + QStringLiteral("emu/mame");
        WriteFile(emulator, "#!/bin/sh\n");
        QFile::setPermissions(emulator, QFile::permissions(emulator) | QFileDevice::ExeOwner);
        main.State.Registry.EmulatorFile[1] = emulator;
        ASSERT_NE(main.SelectedGameItem(), nullptr) << "a game is selected";
        QStringList faults;
        int walked = 0;
        int subMenus = 0;
        for (QMenu *menu : main.findChildren<QMenu *>()) {
            Q_EMIT menu->aboutToShow();   // the items some menus fill or update as they open
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                ++walked;
                if (action->menu()) {
                    // An entry that opens a sub-menu: enabled exactly when the sub-menu offers something.
                    ++subMenus;
                    const bool leads = SubMenuLeadsSomewhere(action->menu());
                    Q_EMIT menu->aboutToShow();   // the sub-menu's own opening may have changed the entries
                    if (action->isEnabled() && !leads)
                        faults << QStringLiteral("enabled, its sub-menu offers nothing: ") + Describe(menu, action);
                    else if (!action->isEnabled() && leads && !WhyDisabled(action->objectName()))
                        faults << QStringLiteral("disabled with no rule, its sub-menu has commands: ") + Describe(menu, action);
                    continue;
                }
                const bool handled = HasCommandHandler(action);
                if (action->isEnabled() && !handled)
                    faults << QStringLiteral("enabled, nothing acts on it: ") + Describe(menu, action);
                else if (!action->isEnabled() && handled && !WhyDisabled(action->objectName()))
                    faults << QStringLiteral("disabled with no rule: ") + Describe(menu, action);
            }
            Q_EMIT menu->aboutToHide();
        }
        EXPECT_GT(subMenus, 10) << "the entries that open sub-menus were walked";
        // The scans of the whole list have no other way in than this sub-menu.
        Q_EMIT main.PopupMenuGamesList->aboutToShow();
        QAction *scan = main.ActionByName("PopupScanGames");
        ASSERT_NE(scan, nullptr);
        EXPECT_TRUE(scan->isVisible() && scan->isEnabled()) << "\"Scan Games (Audit ROMs)\" opens for the selected game";
        Q_EMIT main.PopupMenuGamesList->aboutToHide();
        EXPECT_GT(walked, 100) << "the menu bar's and the pop-ups' commands were walked";
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        main.QuitWithoutSaving = true;
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    SetBusyEndedHook(nullptr);
}

// The software-list creation commands show only where their emulator's games list and machines
// file exist; the columns commands only in the views with columns.
TEST(MainMenuCommands, MenusShowOnlyTheCommandsThatApply)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/"), root);
    ProgramFolderScope scope(root);
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    MessageBoxAnswers answers;
    {
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        ASSERT_FALSE(main.StartupInProgress);
        const QString machines = root + QStringLiteral("arcade/games/mame_machines.ini");
        auto shown = [&main](const char *name) {
            for (const char *menu : {"MenuArcade", "MainMenuOptions"})
                Q_EMIT main.findChild<QMenu *>(QString::fromLatin1(menu))->aboutToShow();
            const QAction *item = main.ActionByName(name);
            return item && item->isVisible();
        };
        const struct {
            bool machinesFile;
            int viewMode;
            bool mame, hbmame, columns;
        } cases[] = {
            {true, 0, true, false, true},     // Details; HBMAME has a list but no machines file
            {false, 1, false, false, true},   // Grouped; no MAME machines file
            {true, 3, true, false, false},    // Large Icons: no columns
        };
        for (const auto &c : cases) {
            if (c.machinesFile)
                WriteFile(machines, "[nes]\r\n");
            else
                QFile::remove(machines);
            main.State.Settings.Main.ViewMode = c.viewMode;
            EXPECT_EQ(shown("MenuCreateMAMESoftwareListGames"), c.mame) << "view " << c.viewMode;
            EXPECT_EQ(shown("MenuCreateHBMAMESoftwareListGames"), c.hbmame) << "view " << c.viewMode;
            EXPECT_EQ(shown("MenuCustomizeColumns"), c.columns) << "view " << c.viewMode;
            EXPECT_EQ(shown("MenuCustomizeColumnsHeaderFont"), c.columns) << "view " << c.viewMode;
        }
        main.QuitWithoutSaving = true;
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    SetBusyEndedHook(nullptr);
}

namespace {

// Takes the addresses the desktop would open.
// The targets the desktop's opener was given since the last Clear: the tests' own opener notes
// them in its log.
class OpenedAddresses {
public:
    OpenedAddresses() { Clear(); }
    void Clear() { seen_ = Lines().size(); }
    QStringList Opened() const { return Lines().mid(seen_); }

private:
    static QStringList Lines()
    {
        QFile log(QString::fromLocal8Bit(qgetenv("ZV_TEST_OPENED_LOG")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    qsizetype seen_ = 0;
};

void CollectActions(const QMenu *menu, QList<QAction *> &into)
{
    for (QAction *action : menu->actions()) {
        if (action->menu())
            CollectActions(action->menu(), into);
        else if (!action->isSeparator())
            into << action;
    }
}

}   // namespace

// The help menu's web links: the program's own page, the eight arcade emulators' homepages, MAME's
// documentation, arcade resource sites and controller makers; each opens the address it keeps as
// its hint, and only that.
TEST(MainMenuCommands, HelpMenuWebLinksOpenTheAddressTheyKeep)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    OpenedAddresses opened;
    QList<QAction *> items;
    CollectActions(main.findChild<QMenu *>(QStringLiteral("MenuHelp")), items);
    QList<QAction *> links;
    for (QAction *item : items)
        if (item->objectName() == QLatin1String("MenuVisitZorvaneHomepage") || item->statusTip().startsWith(QLatin1String("http")))
            links << item;
    EXPECT_EQ(links.size(), 24) << "the help menu's web links";
    for (const char *name : {"MenuVisitZorvaneHomepage", "MenuVisitMAMEHomepage", "MenuVisitSupermodelHomepage",
                             "MenuVisitDaphneHomepage", "MenuVisitDemulHomepage", "MenuVisitHBMAMEHomepage",
                             "MenuVisitDICEHomepage", "MenuVisitSEGAModel2Homepage", "MenuVisitZiNcHomepage",
                             "MenuHelpMAMEDocsWiki"}) {
        const QAction *item = main.ActionByName(name);
        EXPECT_TRUE(item && links.contains(item)) << name;
    }
    QStringList addresses;
    for (QAction *link : links) {
        if (link->objectName() == QLatin1String("MenuVisitZorvaneHomepage"))
            continue;   // the program has no web page of its own: its readme opens
        const QString address = link->statusTip();
        EXPECT_FALSE(addresses.contains(address)) << "one address per item: " << address.toStdString();
        addresses << address;
        EXPECT_TRUE(link->isEnabled()) << link->objectName().toStdString();
        opened.Clear();
        link->trigger();
        EXPECT_EQ(opened.Opened(), QStringList{QUrl(address).toString(QUrl::FullyEncoded)}) << link->objectName().toStdString();
    }
}

// The shipped documents lead the user through this program's own menus: every "Menu" > "Item"
// they name is there, and the guide describes no part of the window the program does not have.
TEST(MainMenuCommands, ShippedDocumentsNameTheMenusTheWindowHas)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormMain main;
    auto plain = [](QString text) { return text.remove(QLatin1Char('&')).trimmed(); };
    // "Options" > "Night Mode": a menu of the bar, then an item of it or of one of its sub-menus.
    static const QRegularExpression path(QStringLiteral("\"([^\"]+)\"\\s*>\\s*\"([^\"]+)\""));
    int paths = 0;
    for (const char *name : {"zv-quick-setup-quide.txt", "zv-faq.txt", "zv-readme.txt"}) {
        const QString document = QString::fromUtf8(ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/../../data/docs/") + QLatin1String(name)));
        ASSERT_FALSE(document.isEmpty()) << name;
        for (auto it = path.globalMatch(document); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++paths;
            const QMenu *menu = nullptr;
            for (QAction *top : main.MainMenu->actions())
                if (top->menu() && plain(top->text()) == m.captured(1))
                    menu = top->menu();
            ASSERT_NE(menu, nullptr) << name << ": no menu \"" << m.captured(1).toStdString() << "\"";
            QList<QAction *> items;
            CollectActions(menu, items);
            bool found = false;
            for (const QAction *item : items)
                found = found || plain(item->text()) == m.captured(2);
            EXPECT_TRUE(found) << name << ": no item \"" << m.captured(2).toStdString() << "\" in \""
                               << m.captured(1).toStdString() << "\"";
        }
    }
    EXPECT_GE(paths, 10) << "the documents lead through the menus";
    const QString guide = QString::fromUtf8(ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/../../data/docs/zv-quick-setup-quide.txt")));
    EXPECT_FALSE(guide.contains(QLatin1String("systems list at the left"), Qt::CaseInsensitive))
        << "the window has no systems list at the left";
}

