// The commands that open the preferences window at a page, as a user gives them.
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/preferences/uPreferences.h"
#include "ui/nightmode/uNightMode.h"
#include "mainwindow/MainIcons.h"
#include "mainwindow/uMain.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TColorBoxEx.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PreferencesWindow {
public:
    PreferencesWindow() : scope_(dir_.path() + QStringLiteral("/"))
    {
        SetLinuxMameConfigFolders({dir_.path() + QStringLiteral("/no-config/")});
        form = std::make_unique<TFormMain>();
        form->StartupInProgress = false;
    }
    ~PreferencesWindow()
    {
        form.reset();
        SetBusyEndedHook(nullptr);
        SetLinuxMameConfigFolders({});
    }
    // Runs the command; `whileOpen` sees the modal window it opened, then closes it.
    void Run(QAction *command, QDialog *window, const std::function<void()> &whileOpen)
    {
        bool seen = false;
        QTimer::singleShot(0, window, [&] {
            seen = window->isVisible();
            whileOpen();
            window->reject();
        });
        command->trigger();
        EXPECT_TRUE(seen) << qPrintable(command->objectName()) << " opens " << qPrintable(window->objectName());
    }
    bool PageShown(const char *page) const
    {
        QWidget *w = form->PreferencesForm()->findChild<QWidget *>(QString::fromLatin1(page));
        return w && w->isVisible();
    }
    QTemporaryDir dir_;
    ProgramFolderScope scope_;
    std::unique_ptr<TFormMain> form;
};

}   // namespace

// "Customize Panel" of the documents pop-up opens the general page; "Customize Splitters" of the
// images pop-up the light-mode page in light mode and the Night Mode editor at night.
TEST(MainPreferences, CommandsOpenTheirPage)
{
    PreferencesWindow w;
    TFormMain &f = *w.form;
    QAction *panel = f.ActionByName("GameDocumentsCustomizePanel");
    QAction *splitters = f.ActionByName("PopupImageCustomizeSplitters");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(splitters, nullptr);
    EXPECT_TRUE(panel->isEnabled());

    const quint8 night = NightModeEnabled;
    NightModeEnabled = 0;
    f.PreferencesForm()->ButtonPage1Click(2);
    w.Run(panel, f.PreferencesForm(), [&] { EXPECT_TRUE(w.PageShown("PanelPage1")); });
    w.Run(splitters, f.PreferencesForm(), [&] { EXPECT_TRUE(w.PageShown("PanelPage2")); });
    NightModeEnabled = 1;
    w.Run(splitters, f.NightModeForm(), [] {});
    NightModeEnabled = night;
}

// "Select a Folder" of the game icons opens the preferences at the icon set folder; a folder typed
// there is saved with the image folders and offers "Enable Vexa_ Icons".
TEST(MainPreferences, IconFolderCommandFocusesTheFolderAndKeepsIt)
{
    PreferencesWindow w;
    TFormMain &f = *w.form;
    QAction *folders = f.ActionByName("PopupSetFoldersVexa_");
    if (!folders)
        folders = f.findChild<QAction *>(QStringLiteral("PopupSetFoldersVexa_"));
    ASSERT_NE(folders, nullptr);
    ASSERT_FALSE(f.Icons->PopupEnableVexa_Icons->isChecked());
    f.Icons->PopupEnableVexa_Icons->setEnabled(false);
    f.PreferencesForm()->ButtonPage1Click(2);
    w.Run(folders, f.PreferencesForm(), [&] {
        EXPECT_TRUE(w.PageShown("PanelPage1"));
        QLineEdit *edit = f.PreferencesForm()->Vexa_IconsFolder;
        EXPECT_EQ(f.PreferencesForm()->focusWidget(), edit) << "the icon set folder has the focus";
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("myicons"));
    });
    EXPECT_EQ(f.State.Display.ImageFolders.IconsFolder, QStringLiteral("myicons"));
    EXPECT_TRUE(f.Icons->PopupEnableVexa_Icons->isEnabled()) << "a folder is set: the icons can be enabled";
    const IniFile ini(GetArcadeImageFoldersIniFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAME"), QStringLiteral("icons_directory"), QString()), QStringLiteral("myicons"))
        << "saved at once with the image folders";
}

// The preferences window and the Night Mode editor, first opened after the start-up has read the
// settings, show those settings and offer the colour boxes' copy and paste.
TEST(MainPreferences, WindowsOpenedLaterShowTheSettingsReadAtStart)
{
    PreferencesWindow w;
    TFormMain &f = *w.form;
    // What the start-up reads once the main window exists.
    f.State.Settings.Main.AllowOneInstance = 0;
    f.State.Display.ImageFolders.IconsFolder = QStringLiteral("read-at-start");
    f.ManualsFolderSetting = QStringLiteral("manuals-at-start");

    const quint8 night = NightModeEnabled;
    NightModeEnabled = 0;
    TFormPreferences *preferences = f.PreferencesForm();
    w.Run(f.ActionByName("MenuPreferences"), preferences, [&] {
        auto *check = preferences->findChild<TAdvOfficeCheckBoxEx *>(QStringLiteral("AllowOnlyOneInstance"));
        ASSERT_NE(check, nullptr);
        EXPECT_FALSE(check->Checked());
        EXPECT_EQ(preferences->Vexa_IconsFolder->text(), QStringLiteral("read-at-start"));
        const QList<TColorBoxEx *> boxes = preferences->findChildren<TColorBoxEx *>();
        ASSERT_FALSE(boxes.isEmpty());
        for (const TColorBoxEx *box : boxes)
            EXPECT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu) << qPrintable(box->objectName());
    });
    EXPECT_EQ(f.State.Settings.Main.AllowOneInstance, 0) << "closed unchanged, the setting stays";
    EXPECT_EQ(f.ManualsFolderSetting, QStringLiteral("manuals-at-start"));

    TFormNightMode *editor = f.NightModeForm();
    w.Run(f.ActionByName("MenuCustomizeNightModeColors"), editor, [&] {
        const QList<TColorBoxEx *> boxes = editor->findChildren<TColorBoxEx *>();
        ASSERT_FALSE(boxes.isEmpty());
        for (const TColorBoxEx *box : boxes)
            EXPECT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu) << qPrintable(box->objectName());
    });
    NightModeEnabled = night;
}
