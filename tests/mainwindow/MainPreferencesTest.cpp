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
#include "common/XvfbRun.h"

#include <QAction>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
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

namespace {

constexpr const char *ColourWindowsMarker = "ZV_COLOUR_WINDOWS_CHILD";

// The Night Mode editor and the preferences window show every colour box wide enough for its
// texts (a custom colour's "Custom RGB(255, 255, 255)" included) with no column cut off at the
// right edge: at the large font on a 4K screen, where the windows keep at least their designed
// width, and on a full HD screen, where the editor's five columns stand side by side.
void CheckColourWindowsShowTheirBoxesWhole()
{
    const bool large = QGuiApplication::primaryScreen()->size().width() >= 3840;
    const quint8 wasLarge = UltraHD4KMode;
    const quint8 wasNight = NightModeEnabled;
    UltraHD4KMode = large ? 1 : 0;
    NightModeEnabled = 1;
    {
        PreferencesWindow w;
        TFormMain &f = *w.form;
        // Opened by their menu commands, which give them the colours they show with.
        const struct {
            const char *command;
            QDialog *window;
            int designed;
        } windows[] = {{"MenuCustomizeNightModeColors", f.NightModeForm(), 2083}, {"MenuPreferences", f.PreferencesForm(), 1561}};
        for (const auto &c : windows) {
            SCOPED_TRACE(c.command);
            QAction *command = f.ActionByName(c.command);
            ASSERT_NE(command, nullptr);
            w.Run(command, c.window, [&] {
                QDialog *window = c.window;
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
                const QList<TColorBoxEx *> boxes = window->findChildren<TColorBoxEx *>();
                ASSERT_FALSE(boxes.isEmpty());
                // The widest text a box shows: a custom colour with three-digit parts.
                const QString widest = ColorBoxEx::ItemDisplayText(QStringLiteral("Custom..."), 0xFFFFFF);
                for (TColorBoxEx *box : boxes) {
                    if (!box->isVisibleTo(window))
                        continue;
                    const int room = TColorBoxEx::ItemTextRect(box->FaceRect(box->size())).width();
                    const int needed = int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(widest)));
                    EXPECT_GE(room, needed) << qPrintable(box->objectName()) << " has " << room << " pixels for its text, "
                                            << qPrintable(widest) << " needs " << needed;
                }
                if (auto *scroll = window->findChild<QScrollArea *>()) {
                    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "no column is cut off at the right";
                }
                if (large) {
                    EXPECT_GE(window->width(), c.designed) << "never narrower than the designed window";
                }
                const QRect screen = window->screen()->availableGeometry();
                EXPECT_TRUE(screen.contains(window->frameGeometry())) << "the window is whole on the screen";
            });
        }
    }
    NightModeEnabled = wasNight;
    UltraHD4KMode = wasLarge;
}

}   // namespace

TEST(MainPreferences, ColourWindowsShowTheirBoxesWhole)
{
    for (const QSize screen : {QSize(3840, 2160), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        XvfbOptions options;
        options.Screen = screen;
        options.WindowManager = true;
        RunOnPrivateDesktop("MainPreferences.ColourWindowsShowTheirBoxesWhole", ColourWindowsMarker, options,
                            CheckColourWindowsShowTheirBoxesWhole);
        if (qEnvironmentVariableIsSet(ColourWindowsMarker))
            return;   // the child checks the screen it was started on
    }
}
