#include "core/Globals.h"
#include "ui/preferences/uPreferences.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TColorBoxEx.h"
#include "common/ModeScopes.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Fixture {
    MainIniSettings main;
    LightModeColors light;
    QString icons = QStringLiteral("icons");
    GameDocumentsSettings docs;
    QString manuals = QStringLiteral("manuals");
    TFormPreferences form{{main, light, icons, docs, manuals}};
    Fixture() { form.ReadSettings(); }
};

// The main INI as written: two settings are equal when they write the same file.
QByteArray IniText(const MainIniSettings &settings)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Zorvane.ini");
    if (!SaveMainIni(settings, file))
        return QByteArray();
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

// Each check box of the general page writes the main INI field other parts read.
TEST(Preferences, GeneralCheckBoxesWriteTheirOwnField)
{
    using M = MainIniSettings;
    const std::pair<const char *, int M::*> table[] = {
        {"DisableMinimize", &M::DisableMinimize},
        {"AllowOnlyOneInstance", &M::AllowOneInstance},
        {"IgnoreExitCode1InvalidFunction", &M::IgnoreExitCode1InvalidFunction},
        {"LeftAlignEmulatorGameTextMessageBox", &M::LeftAlignEmulatorGameTextMessageBox},
        {"HideDOSBoxEmuVersionCreateGames", &M::HideDOSBoxEmuVersionCreateGames},
        {"HideDOSBoxRunGame", &M::HideDOSBoxRunGame},
        {"DisableDeleteSelectedGames", &M::DisableDeleteSelectedGames},
        {"DisableNaturalSorting", &M::DisableNaturalSorting},
        {"GameMultilineCaptions", &M::GameMultilineCaptions},
        {"AddLeadingZeroVersionInfoMAME", &M::GameAddLeadingZeroVersionInfo},
        {"DisableCloneIndent", &M::DisableCloneIndent},
        {"DisableDriverStatusIcons", &M::DisableStatusIcons},
        {"HideDriverStatusTexts", &M::ShowHideStatusTexts},
        {"DriverStatusShowFirstLetterOnly", &M::ShowStatusFirstLetterOnly},
        {"ShortDriverColumnTitles", &M::ShortDriverStatusColumnTitles},
        {"LastPlayedHideSeconds", &M::HideSecondsLastPlayed},
        {"TotalPlayTimeHideSeconds", &M::HideSecondsTotalPlaytime},
        {"ShowGrayscaleIconGamesMissROMsCHDs", &M::ShowGrayscaleIconGamesMissROMsCHDs},
        {"FixRetroArchImageFileNames", &M::FixRetroArchImageFileNames},
        {"ImageDisableThreadedLoading", &M::DisableThreadedLoading},
        {"RestoreInternetGameInfoStartup", &M::RestoreInternetGameInfoStartup},
    };
    Fixture f;
    for (const auto &[name, field] : table) {
        auto *box = f.form.findChild<TAdvOfficeCheckBoxEx *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        const MainIniSettings before = f.main;
        const int was = before.*field;
        EXPECT_EQ(box->Checked(), was != 0) << name << " shows its field";
        box->UserClick();
        EXPECT_EQ(f.main.*field, was ? 0 : 1) << name;
        MainIniSettings expected = before;
        expected.*field = f.main.*field;
        EXPECT_EQ(IniText(expected), IniText(f.main)) << name << " changed another field too";
    }
    EXPECT_GE(f.form.findChildren<TAdvOfficeCheckBoxEx *>().size(), qsizetype(std::size(table)));
}

// Every colour box of the light page reaches the light set, and the set survives its file.
TEST(Preferences, LightPageColoursReachTheSetAndItsFile)
{
    NightModeScope night(0);
    Fixture f;
    int applied = 0;
    f.form.Hooks.LightColorsChanged = [&applied] { ++applied; };
    const QList<TColorBoxEx *> boxes = f.form.findChild<QWidget *>(QStringLiteral("PanelPage2"))->findChildren<TColorBoxEx *>();
    ASSERT_GE(boxes.size(), 28);
    quint32 colour = 0x010203;
    for (TColorBoxEx *box : boxes) {
        const LightModeColors before = f.light;
        colour += 0x010101;
        box->SetSelected(colour);
        Q_EMIT box->colorSelected(colour);
        EXPECT_NE(before, f.light) << qPrintable(box->objectName()) << " is not bound";
    }
    EXPECT_EQ(applied, boxes.size()) << "light mode shows every change at once";
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/lightmode.ini");
    ASSERT_TRUE(SaveLightModeColors(f.light, file).Ok());
    LightModeColors back;
    ASSERT_TRUE(LoadLightModeColors(back, file));
    EXPECT_EQ(back, f.light);
}

// In Night Mode the light page changes only the light set; the window keeps its night colours.
TEST(Preferences, LightPageInNightModeChangesOnlyTheSet)
{
    NightModeScope night(1);
    Fixture f;
    int applied = 0;
    f.form.Hooks.LightColorsChanged = [&applied] { ++applied; };
    auto *box = f.form.findChild<TColorBoxEx *>(QStringLiteral("GamesBackgroundColor"));
    ASSERT_NE(box, nullptr);
    box->SetSelected(0x123456);
    Q_EMIT box->colorSelected(0x123456);
    EXPECT_EQ(f.light.GamesBackgroundColor, 0x123456u);
    EXPECT_EQ(applied, 0);
}

// A default button puts its group back, and the controls show it.
TEST(Preferences, DefaultButtonsResetTheirGroup)
{
    Fixture f;
    f.light.GamesSelectionTopColor = 1;
    f.light.GameSelectionRoundCorners = false;
    f.light.GamesListStatusBarTopColor = 2;
    f.form.ReadSettings();
    auto *reset = f.form.findChild<QAbstractButton *>(QStringLiteral("GameSelectionButtonDefault"));
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_EQ(f.light.GamesSelectionTopColor, 0xFCDBC1u);
    EXPECT_TRUE(f.light.GameSelectionRoundCorners);
    EXPECT_EQ(f.light.GamesListStatusBarTopColor, 2u) << "another group is left alone";
    EXPECT_EQ(f.form.findChild<TColorBoxEx *>(QStringLiteral("GamesSelectionTopColor"))->Selected(), 0xFCDBC1u);
}

// Closing mends empty links and a blank icon set folder; filled ones stay.
TEST(Preferences, ClosingMendsEmptyLinksAndIconFolder)
{
    Fixture f;
    f.form.InternetGameInfoLink->setText(QString());
    Q_EMIT f.form.InternetGameInfoLink->textEdited(QString());
    f.form.InternetMAMESoftwareListGameInfoLink->setText(QStringLiteral("  "));
    Q_EMIT f.form.InternetMAMESoftwareListGameInfoLink->textEdited(QStringLiteral("  "));
    f.form.Vexa_IconsFolder->setText(QStringLiteral("   "));
    Q_EMIT f.form.Vexa_IconsFolder->textEdited(QStringLiteral("   "));
    f.form.show();
    f.form.close();
    EXPECT_EQ(f.main.InternetGameInfoLink, DefaultGameInfoLink(0));
    EXPECT_EQ(f.main.InternetGameSoftwareListInfoLink, DefaultSoftwareListInfoLink(0));
    EXPECT_EQ(f.icons, QStringLiteral("icons"));

    MainIniSettings main;
    main.InternetGameInfoLink = QStringLiteral("https://example.org/?g=%s");
    QString icons = QStringLiteral(" my icons ");
    CorrectPreferencesOnClose(main, icons);
    EXPECT_EQ(main.InternetGameInfoLink, QStringLiteral("https://example.org/?g=%s"));
    EXPECT_EQ(icons, QStringLiteral("my icons"));
}

// The document list: moved, unticked and reset; the settings follow the list.
TEST(Preferences, GameDocumentsOrderAndReset)
{
    Fixture f;
    f.form.GameDocs->setCurrentRow(2);
    f.form.GameDocsButtonUpClick(1);
    EXPECT_EQ(f.docs.GameDocs[1].Kind, 3);
    EXPECT_EQ(f.docs.GameDocs[2].Kind, 2);
    f.form.GameDocs->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.docs.GameDocs[0].Shown);
    f.form.GameDocs->setCurrentRow(0);
    f.form.GameDocsButtonUpClick(1);   // already first: nothing
    EXPECT_EQ(f.docs.GameDocs[0].Kind, 1);
    f.form.GameDocsButtonResetClick();
    ASSERT_EQ(f.docs.GameDocs.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.docs.GameDocs[i].Kind, i + 1);
        EXPECT_TRUE(f.docs.GameDocs[i].Shown);
    }
}

// In the large-screen mode the window takes its large size, both pages fit in it, and its fonts
// and rows grow.
TEST(Preferences, LargeScreenWindowKeepsItsSize)
{
    const quint8 was = UltraHD4KMode;
    UltraHD4KMode = 1;
    {
        Fixture f;
        ASSERT_TRUE(LayoutPreferencesForm4K(&f.form));
        for (int page : {1, 2}) {
            f.form.ButtonPage1Click(page);
            f.form.show();
            QCoreApplication::processEvents();
            // Wider only by the few pixels its colour boxes need to show a custom colour whole
            // at the large font.
            EXPECT_GE(f.form.width(), 1561) << "page " << page;
            EXPECT_LE(f.form.width(), 1561 + 40) << "page " << page;
            EXPECT_LE(f.form.height(), 1244) << "page " << page;
            EXPECT_LE(f.form.minimumSizeHint().width(), f.form.width()) << "page " << page;
            for (QLabel *label : f.form.findChildren<QLabel *>()) {
                if (label->isVisible() && label->wordWrap()) {
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                        << qPrintable(label->text()) << " is cut on page " << page;
                }
            }
            // A check box caption shows whole: on one line, or wrapped within the box's height.
            for (TAdvOfficeButtonBase *box : f.form.findChildren<TAdvOfficeButtonBase *>()) {
                if (!box->isVisible() || box->width() >= box->sizeHint().width())
                    continue;
                EXPECT_TRUE(box->WordWrap()) << qPrintable(box->Caption()) << " is cut on page " << page;
                EXPECT_GE(box->height(), box->heightForWidth(box->width()))
                    << qPrintable(box->Caption()) << " is cut on page " << page;
            }
        }
        EXPECT_EQ(f.form.font().pointSize(), 16);
        auto *check = f.form.findChild<TAdvOfficeCheckBoxEx *>(QStringLiteral("DisableMinimize"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->minimumHeight(), 36);
        EXPECT_TRUE(check->CustomEnableIconHD()) << "the large check images";
    }
    UltraHD4KMode = was;
}

TEST(Preferences, EveryCheckBoxKeepsItsLineAtTheSmallestSize)
{
    // The window shown as small as its layout allows: no check box of either page may be
    // squeezed out of sight ("Show Status Bar" of the documents colours was).
    Fixture f;
    f.form.show();
    f.form.resize(f.form.minimumSizeHint());
    for (int page : {1, 2}) {
        f.form.ButtonPage1Click(page);
        QTest::qWait(20);
        for (TAdvOfficeCheckBoxEx *box : f.form.findChildren<TAdvOfficeCheckBoxEx *>()) {
            if (box->isVisible()) {
                EXPECT_GE(box->height(), box->sizeHint().height()) << "page " << page << ": " << box->objectName().toStdString();
            }
        }
    }
    EXPECT_TRUE(f.form.findChild<QWidget *>("GameDocsShowStatusBar")->isVisible());
}
