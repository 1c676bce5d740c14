/*
 * Checks the Night Mode colour profiles on two levels: the free functions that validate names and
 * list, load, save and reset colour sets, and the editor form that switches, creates, reloads and
 * deletes profiles. Tests of the form use ProfilesEditor, which writes the wanted profiles into a
 * temporary folder, builds the form over it and gathers its error reports. They act as a user
 * would and then compare the ini files, the colours in theme.night and the form's profile list.
 * Unsaved edits live in theme.night until leaving the profile writes them to its file, so the
 * order of saving, loading and copying is what many checks are about.
 */
#include "core/Globals.h"
#include "appearance/NightModeProfiles.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "ui/nightmode/uNightMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failed ASSERT here leaves just this function, which has to return void for it; the calling
// test is marked as failed but runs on.
void Touch(const QString &path, const QByteArray &data = QByteArray("[ToolBar]\r\n"))
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Members are initialised in the order declared, so dir has to precede folder, which uses its
// path. The form comes last and is destroyed first, while the theme it edits and the error list
// its hook fills still exist.
struct ProfilesEditor {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/nightmode/");
    ThemeSettings theme;
    int useActive = 0;
    QStringList errors;
    std::unique_ptr<TFormNightMode> form;
    explicit ProfilesEditor(const QStringList &profiles = {})
    {
        QDir().mkpath(folder);
        for (const QString &p : profiles) {
            NightModeColors colors;
            // A colour derived from the name, cut to 24 bits, tells the profiles apart. Qt may
            // seed its hash differently in each run, so tests read the value back from the file
            // instead of expecting a number.
            colors.NightModeImageBorderColor = quint32(qHash(p) & 0xFFFFFF);
            SaveNightModeProfile(colors, folder + p + QStringLiteral(".ini"));
        }
        // The files are written first so that the new form lists them. The error hook is set
        // afterwards and therefore does not collect reports made during construction.
        form = std::make_unique<TFormNightMode>(theme, useActive, folder, false);
        form->Hooks.ReportError = [this](const QString &text) { errors.append(text); };
    }
    // Changing the index is enough to make the form switch profiles. A name that is not listed
    // gives index -1.
    void Select(const QString &name) { form->NightModeProfiles->setCurrentIndex(form->ProfileNames().indexOf(name)); }
};

}   // namespace

TEST(NightModeProfiles, NamesThatStayInTheFolder)
{
    // This folder need not exist: the paths are only put together and taken apart as text.
    const QString folder = QStringLiteral("/opt/zv/nightmode/");
    // Blanks around a name are accepted but blanks alone are not. The 65 letters are harmless in
    // themselves, so that name is refused for its length.
    const std::pair<QString, bool> names[] = {
        {QStringLiteral("Blue Night"), true},   {QStringLiteral(" Dark (v2) "), true},
        {QStringLiteral("Ünïcode-Nacht"), true}, {QString(), false},
        {QStringLiteral("   "), false},         {QStringLiteral("../evil"), false},
        {QStringLiteral("a/b"), false},         {QStringLiteral("a\\b"), false},
        {QStringLiteral(".hidden"), false},     {QStringLiteral("tab\tname"), false},
        {QStringLiteral("x:y"), false},         {QString(65, QLatin1Char('a')), false},
    };
    for (const auto &[name, valid] : names) {
        EXPECT_EQ(IsValidProfileName(name), valid) << qPrintable(name);
        const QString path = ProfileFilePath(folder, name);
        // An invalid name gives an empty path, so a caller can test the path alone.
        EXPECT_EQ(path.isEmpty(), !valid) << qPrintable(name);
        if (valid) {
            // absolutePath drops the trailing slash, so it is added back before comparing. A name
            // that led elsewhere would show a different folder here.
            EXPECT_EQ(QFileInfo(path).absolutePath() + QLatin1Char('/'), folder) << qPrintable(path);
        }
    }
}

// "Default.ini" and "default.INI" are two files on a case-sensitive file system but one profile in
// the list, and the text file is left out: six files give four entries.
TEST(NightModeProfiles, ListHasDefaultFirstThenSortedStemsOnce)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    for (const char *name : {"Default.ini", "default.INI", "zeta.ini", "Alpha.ini", "notes.txt", "Beta.ini"})
        Touch(folder + QLatin1String(name));
    const QStringList list = ListNightModeProfiles(folder);
    EXPECT_EQ(list, (QStringList{"Default", "Alpha", "Beta", "zeta"}));
    EXPECT_EQ(ProfileListIndex(list, QStringLiteral("Beta")), 2);
    // The lookup ignores case, and an unknown name falls back to 0, the place of "Default".
    EXPECT_EQ(ProfileListIndex(list, QStringLiteral("DEFAULT")), 0);
    EXPECT_EQ(ProfileListIndex(list, QStringLiteral("gone")), 0);
    // A missing folder is no error: "Default" is still offered.
    EXPECT_EQ(ListNightModeProfiles(dir.path() + QStringLiteral("/missing/")), QStringList{"Default"});
}

// In a program folder shared with another user's group, what that user put in the profiles'
// folder or the overlay icons' folder is no profile or folder of the program's: neither is offered.
TEST(NightModeProfiles, AnotherUsersProfileOrOverlayFolderIsNotOffered)
{
    // Changing a file's owner needs root. The skip returns from the test, so none of the steps
    // below run without it.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    constexpr uid_t other = 65534;
    QTemporaryDir program;
    const QString old = ProgramFolder;
    ProgramFolder = program.path() + QStringLiteral("/");
    // The guard restores the global also when an ASSERT returns early.
    const auto restore = qScopeGuard([&old] { ProgramFolder = old; });
    const QString overlay = ProgramFolder + QStringLiteral("resources/main_icons/overlay/");
    for (const char *folder : {"Blue", "Theirs"})
        QDir().mkpath(overlay + QString::fromLatin1(folder));
    // This editor's own form is built before the owners change, so it has already listed
    // everything; the second form below does the check.
    ProfilesEditor e({QStringLiteral("Mine"), QStringLiteral("Theirs")});
    // The folders keep root as owner but get the other id as their group. With the mode set below,
    // that group may add entries, so the folder's owner alone no longer vouches for what is
    // inside.
    for (const QString &shared : {overlay, e.folder})
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, other), 0);
    // One entry in each folder now belongs to the other user. "Mine" and "Blue" stay with root,
    // who runs the test, and must remain in the lists.
    for (const QString &theirs : {overlay + QStringLiteral("Theirs"), e.folder + QStringLiteral("Theirs.ini")})
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), other, other), 0);
    for (const QString &shared : {overlay, e.folder})
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0775), 0);

    EXPECT_EQ(ListNightModeProfiles(e.folder), (QStringList{"Default", "Mine"}));
    TFormNightMode form(e.theme, e.useActive, e.folder, false);
    EXPECT_EQ(form.ProfileNames(), (QStringList{"Default", "Mine"}));
    QStringList offered;
    for (int i = 0; i < form.ToolBarOverlayIconsFolder->count(); ++i)
        offered << form.ToolBarOverlayIconsFolder->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Default", "Blue"}));
}

// The editor writes the active profile at creation and lists it.
TEST(NightModeProfiles, EditorStartsWithTheActiveProfile)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    // "Default" was not among the profiles written beforehand, so this file can only come from
    // making the form.
    EXPECT_TRUE(QFileInfo::exists(e.folder + QStringLiteral("Default.ini"))) << "written from the built-in values";
    EXPECT_EQ(e.form->ProfileNames(), (QStringList{"Default", "Blue"}));
    EXPECT_EQ(e.form->NightModeProfiles->currentIndex(), 0);
}

// The start-up names the active profile after the editor was made: the shown editor lists that
// profile without loading it again over the colours in use.
TEST(NightModeProfiles, ShownEditorListsTheProfileNamedAtStartUp)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    int loaded = 0;
    e.form->Hooks.ProfileLoaded = [&loaded] { ++loaded; };
    // Changed behind the form's back: its list still stands on "Default" until the form is shown.
    e.theme.NightModeProfile = QStringLiteral("Blue");
    e.theme.night.NightModeGamesBackgroundColor = 0x0A0B0C;   // the colours in use
    e.form->show();
    EXPECT_EQ(e.form->NightModeProfiles->currentText(), QStringLiteral("Blue"));
    // Moving the list to "Blue" must not run the normal switch, which would load Blue.ini over the
    // colour set above.
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(e.theme.night.NightModeGamesBackgroundColor, 0x0A0B0Cu);
    e.form->hide();
}

// Switching keeps the edits of the profile being left and loads the chosen one.
TEST(NightModeProfiles, SwitchingSavesTheProfileBeingLeft)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    NightModeColors blue;
    // Read before the switch, so that the comparison below is with what the file held at the
    // start.
    ASSERT_TRUE(LoadNightModeProfile(blue, e.folder + QStringLiteral("Blue.ini")));
    int loaded = 0;
    e.form->Hooks.ProfileLoaded = [&loaded] { ++loaded; };
    e.theme.night.NightModeGamesBackgroundColor = 0x0A0B0C;   // an unsaved edit of "Default"
    // The old profile has to be written before the new one is loaded: both use theme.night, and
    // the reverse order would put Blue's colours into Default.ini.
    e.Select(QStringLiteral("Blue"));
    EXPECT_EQ(e.theme.NightModeProfile, QStringLiteral("Blue"));
    EXPECT_EQ(e.theme.night, blue);
    EXPECT_EQ(loaded, 1);
    NightModeColors saved;
    ASSERT_TRUE(LoadNightModeProfile(saved, e.folder + QStringLiteral("Default.ini")));
    EXPECT_EQ(saved.NightModeGamesBackgroundColor, 0x0A0B0Cu);
    // "Reload" drops unsaved edits.
    e.theme.night.NightModeImageBorderColor = 0x111111;
    // Blue.ini never received the 0x111111 edit, so reading it again restores the loaded colours.
    e.form->ButtonReloadClick();
    EXPECT_EQ(e.theme.night, blue);
    // This also saves "Blue" on leaving. The colour expected for "Default" is the one written to
    // its file by the first switch.
    e.Select(QStringLiteral("Default"));
    EXPECT_EQ(e.theme.night.NightModeGamesBackgroundColor, 0x0A0B0Cu) << "a saved profile comes back";
}

// New profiles: unsafe, empty and duplicate names are refused; a good one copies the source as
// last saved and becomes active.
TEST(NightModeProfiles, CreatingRefusesUnsafeNamesAndCopiesTheSavedSource)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    e.form->ButtonNewClick();
    // "default" and "BLUE" are refused because names that differ only in case count as the same
    // profile.
    for (const char *bad : {"../escape", "", "default", "BLUE", "a/b"}) {
        e.form->NightModeNewProfileProfileName->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(e.form->ButtonConfirmClick()) << bad;
    }
    // "../escape" would have ended up one level above the profile folder, which is this path.
    EXPECT_FALSE(QFileInfo::exists(e.dir.path() + QStringLiteral("/escape.ini")));
    // Still just Default.ini and Blue.ini, so no refused name left a file behind.
    EXPECT_EQ(QDir(e.folder).entryList(QDir::Files).size(), 2);

    e.theme.night.NightModeMenuPopupMenuFrameColor = 0x445566;   // unsaved edit of the active profile
    // Blanks at both ends are cut off before the name is used: the profile becomes "My Night".
    e.form->NightModeNewProfileProfileName->setText(QStringLiteral("  My Night "));
    ASSERT_TRUE(e.form->ButtonConfirmClick());
    EXPECT_TRUE(e.errors.isEmpty());
    EXPECT_EQ(e.theme.NightModeProfile, QStringLiteral("My Night"));
    EXPECT_TRUE(e.form->ProfileNames().contains(QStringLiteral("My Night")));
    // Confirming also switches profiles, so the edit has to go into the file of the profile being
    // left and must not reach the copy.
    EXPECT_NE(e.theme.night.NightModeMenuPopupMenuFrameColor, 0x445566u) << "the copy is the file as last saved";
    NightModeColors active;
    ASSERT_TRUE(LoadNightModeProfile(active, e.folder + QStringLiteral("Default.ini")));
    EXPECT_EQ(active.NightModeMenuPopupMenuFrameColor, 0x445566u) << "the edits went into the profile left";
    // The form is never shown here, so isVisible would be false in either case; isHidden tells
    // that the box itself was hidden.
    EXPECT_TRUE(e.form->NightModeNewProfileBox->isHidden());
    EXPECT_TRUE(e.form->PanelBottom->isEnabled());
}

// A copy that fails is reported, and no profile of that name appears.
TEST(NightModeProfiles, FailedCopyIsReported)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    e.form->ButtonNewClick();
    QListWidget *list = e.form->NightModeNewProfileProfilesList;
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);   // "Blue"
    // Removed after the list was filled, so "Blue" can still be chosen but there is nothing left
    // to copy.
    ASSERT_TRUE(QFile::remove(e.folder + QStringLiteral("Blue.ini")));
    e.form->NightModeNewProfileProfileName->setText(QStringLiteral("Copy"));
    EXPECT_FALSE(e.form->ButtonConfirmClick());
    EXPECT_EQ(e.errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(e.folder + QStringLiteral("Copy.ini")));
    EXPECT_FALSE(e.form->ProfileNames().contains(QStringLiteral("Copy")));
}

// Only an explicit Yes deletes, and "Default" is never deleted.
TEST(NightModeProfiles, DeletingNeedsAnExplicitYes)
{
    ProfilesEditor e({QStringLiteral("Blue")});
    QStringList asked;
    bool answer = false;
    // Stands in for the question to the user. It captures answer by reference, so setting that to
    // true later changes the reply without a new function.
    e.form->ConfirmDelete = [&](const QString &file) {
        asked.append(file);
        return answer;
    };
    // "Default" is active at this point, and the request has to end before the question is asked.
    e.form->ButtonDeleteClick();
    EXPECT_TRUE(asked.isEmpty()) << "Default is not offered";
    e.Select(QStringLiteral("Blue"));
    e.form->ButtonDeleteClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(e.folder + QStringLiteral("Blue.ini"))) << "No keeps the file";
    answer = true;
    e.form->ButtonDeleteClick();
    EXPECT_FALSE(QFileInfo::exists(e.folder + QStringLiteral("Blue.ini")));
    EXPECT_EQ(e.form->ProfileNames(), QStringList{"Default"});
    EXPECT_EQ(e.theme.NightModeProfile, QStringLiteral("Default"));
    // Deleting switches to "Default", and a switch normally saves the profile being left, which
    // would bring the deleted file back.
    EXPECT_FALSE(QFileInfo::exists(e.folder + QStringLiteral("Blue.ini"))) << "not saved again after deleting";
}

// The default buttons: Tag 0 the first set, Tag 1 the built-in values; "Default All" leaves the
// games-list splitter colours, picture and overlay folder alone.
TEST(NightModeProfiles, DefaultButtonsAndDefaultAll)
{
    NightModeColors n;
    // Set to false first, so that true after the call shows that the defaults wrote it.
    n.NightModeToolBarGradientBar = false;
    ASSERT_TRUE(ApplyNightModeDefaults(n, QStringLiteral("NightModeToolBarBkColorsButtonDefault"), 0));
    EXPECT_EQ(n.NightModeToolBarBkTopColor, 0x590000u);
    EXPECT_TRUE(n.NightModeToolBarGradientBar);
    ASSERT_TRUE(ApplyNightModeDefaults(n, QStringLiteral("NightModeToolBarBkColorsButtonDefault"), 1));
    // A freshly made NightModeColors holds the built-in values and serves as the reference.
    EXPECT_EQ(n.NightModeToolBarBkTopColor, NightModeColors().NightModeToolBarBkTopColor);
    ASSERT_TRUE(ApplyNightModeDefaults(n, QStringLiteral("NightModeColorsBoxButtonDefault"), 0));
    EXPECT_EQ(n.NightModeButtonColorGradientTopSelected, 0xA66632u);
    EXPECT_EQ(n.NightModeButtonColorFontColor, NightModeColors().NightModeButtonColorFontColor);
    // An unknown button name returns false, so a misspelt name can be noticed by the caller.
    EXPECT_FALSE(ApplyNightModeDefaults(n, QStringLiteral("NoSuchButton"), 0));

    // Each field is moved off its built-in value first, so that kept and reset fields can be told
    // apart: the opacity goes from 10 back to 190, while the splitter colour, picture and folder
    // keep what is set here.
    NightModeColors all;
    all.NightModeGamesListSplitterSingleColor = 0x010101;
    all.NightModeGamesBackgroundImage = QStringLiteral("mine.png");
    all.ToolBarOverlayIconsFolder = QStringLiteral("Neon");
    all.NightModeImageBorderColor = 0x020202;
    all.NightModeHintBox_Opacity = 10;
    ApplyNightModeDefaultAll(all);
    EXPECT_EQ(all.NightModeGamesListSplitterSingleColor, 0x010101u);
    EXPECT_EQ(all.NightModeGamesBackgroundImage, QStringLiteral("mine.png"));
    EXPECT_EQ(all.ToolBarOverlayIconsFolder, QStringLiteral("Neon"));
    EXPECT_EQ(all.NightModeImageBorderColor, NightModeColors().NightModeImageBorderColor);
    EXPECT_EQ(all.NightModeHintBox_Opacity, 190);
}

// A colour changed in the editor is stored in the set and shown live.
TEST(NightModeProfiles, EditorColourChangesAreLive)
{
    ProfilesEditor e;
    int live = 0;
    e.form->Hooks.ColorsChanged = [&live] { ++live; };
    auto *box = e.form->findChild<TColorBoxEx *>(QStringLiteral("NightModeGamesBackgroundColor"));
    ASSERT_NE(box, nullptr);
    box->SetSelected(0x203040);
    Q_EMIT box->colorSelected(0x203040);
    EXPECT_EQ(e.theme.night.NightModeGamesBackgroundColor, 0x203040u);
    // Setting the box and sending its signal must count as one change together, not two.
    EXPECT_EQ(live, 1);
    // Too little width or too little height is enough for two pages: 1279 and 899 each miss by
    // one, while exactly 1280 by 900 fits on one page.
    EXPECT_TRUE(NightModeEditorUsesTwoPages(1279, 1024));
    EXPECT_TRUE(NightModeEditorUsesTwoPages(1920, 899));
    EXPECT_FALSE(NightModeEditorUsesTwoPages(1280, 900));
}
