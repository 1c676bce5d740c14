/*
 * Builds the two-page preferences dialog and keeps its controls and the settings in s_ in step.
 * Most controls are tied to one settings field through binder_; a change in one reaches Changed,
 * which uses the control's object name and page to choose the hooks to fire. The game documents
 * list, the two display mode radio buttons and the folder, link and default buttons have handlers
 * that write to s_ themselves. showEvent refills the controls from s_ through ReadSettings, and
 * closing passes through FormCloseQuery, which replaces blank links and a blank icon folder. There
 * is no separate apply step, so hooks see new values while the dialog is still open.
 */
#include "ui/preferences/uPreferences.h"

#include "core/Globals.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/ControlTheme.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/ThemeFormRows.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "appearance/ShellHelpers.h"
#include "media/icons/ProgramIcons.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using L = LightModeColors;

// The two outside game databases: the game and the software-list templates of each.
constexpr const char *GameInfoLinks[2][2] = {
    {MainIniSettings::DefaultGameInfoLink, MainIniSettings::DefaultSoftwareListInfoLink},
    {"https://www.progettosnaps.net/?mame=%s", "https://www.progettosnaps.net/?mess=%s&list=%s"},
};

// Indexed by document kind minus one: kind 1 is "Info" and kind 4 is "MAMEScore (Story)". The
// length has to agree with the 1 to 6 range that ResetGameDocs produces and FillGameDocs accepts,
// so a new kind means changing all three.
constexpr const char *GameDocKindNames[] = {"Info", "History", "Driver Info", "MAMEScore (Story)",
                                            "MAME Action Replay Page", "Game Initialization"};

// One row of the link grid under the game documents. The name becomes the label's object name, the
// caption is the visible text, and the address serves both as the link target and as the tool tip.
struct DocLink {
    const char *name;
    const char *caption;
    const char *address;
};
// The order here is the reading order of the grid, which BuildPage1 fills three to a row. The six
// entries therefore make two full rows.
constexpr DocLink DocLinks[] = {
    {"LabelGoToMAMEInfo", "mameinfo.dat", "https://www.mameworld.info/mameinfo/"},
    {"LabelGoToMESSInfo", "messinfo.dat", "https://www.progettosnaps.net/messinfo/"},
    {"LabelGoToGameInit", "gameinit.dat", "https://www.progettosnaps.net/gameinit/"},
    {"LabelGoToMARP", "marp.dat", "https://www.marp.org/"},
    {"LabelGoToMAMEHistory", "history.dat", "https://www.arcade-history.com/"},
    {"LabelGoToMAMEScore", "story.dat", "https://www.progettosnaps.net/story/"},
};

// Describes one check box of page 1, so that whole groups can be written as a list and built in a
// loop by AddPrefCheck.
struct PrefCheck {
    // Becomes the object name, which Changed compares with fixed strings. Renaming
    // "DisableNaturalSorting", "GameMultilineCaptions" or "DisableDeleteSelectedGames" in one
    // place only would silently stop its hook from firing.
    const char *name;
    const char *caption;
    // A pointer to member rather than a value: it names which int of MainIniSettings to use, and
    // AddPrefCheck applies it to the actual settings object.
    int MainIniSettings::*field;
};

// Creates the box, appends it to the given layout and binds it to the field picked by the pointer
// to member. The binder reads the field again at every later Read, so `main` has to outlive the
// binder's use of it; a temporary copy of the settings would not do.
TAdvOfficeCheckBoxEx *AddPrefCheck(QVBoxLayout *box, SettingsBinder &binder, MainIniSettings &main,
                                   const PrefCheck &c)
{
    auto *check = new TAdvOfficeCheckBoxEx(QString::fromLatin1(c.caption));
    check->setObjectName(QString::fromLatin1(c.name));
    check->SetWordWrap(true);   // long captions wrap in the narrow columns of the large-screen mode
    box->addWidget(check);
    binder.Bind(check, main.*c.field);
    return check;
}

// The caller connects the button and puts it into a layout, which also gives it its parent. With
// an empty hint no tool tip is set.
TBitBtnEx *NewButton(const QString &caption, const char *name, const QString &hint = QString())
{
    auto *button = new TBitBtnEx;
    button->SetCaption(caption);
    button->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// The new group's layout is handed back through `box`, overwriting what the caller's variable
// held. Rows added afterwards land in the newest group, so a caller that still needs the outer
// layout must pass a second variable, as BuildPage1 does with hideBox.
QGroupBox *NewGroup(const QString &title, QVBoxLayout *&box)
{
    auto *group = new QGroupBox(title);
    box = new QVBoxLayout(group);
    return group;
}

// Hooks are optional. Calling an empty std::function throws std::bad_function_call, so each hook
// goes through this test and an unset one simply does nothing.
void Fire(const std::function<void()> &f)
{
    if (f)
        f();
}

}   // namespace

// Only 1 selects the second database; 0 and every other number fall back to the first, so the
// table index stays within its two rows. The second index, 0, is the template for a game.
QString DefaultGameInfoLink(int database)
{
    return QString::fromLatin1(GameInfoLinks[database == 1 ? 1 : 0][0]);
}

// Chooses the database as DefaultGameInfoLink does, but takes column 1, the software list
// template. For the second database that template has two %s places, where the game template has
// one.
QString DefaultSoftwareListInfoLink(int database)
{
    return QString::fromLatin1(GameInfoLinks[database == 1 ? 1 : 0][1]);
}

// Fills in what must not stay blank once the dialog closes. The links are trimmed only for the
// test, so a link of three spaces becomes the first database's template, while one with a space at
// its end is kept exactly as typed.
void CorrectPreferencesOnClose(MainIniSettings &main, QString &iconsFolder)
{
    if (main.InternetGameInfoLink.trimmed().isEmpty())
        main.InternetGameInfoLink = DefaultGameInfoLink(0);
    if (main.InternetGameSoftwareListInfoLink.trimmed().isEmpty())
        main.InternetGameSoftwareListInfoLink = DefaultSoftwareListInfoLink(0);
    // Here the trimmed text is stored as well: "  myicons " becomes "myicons", and a folder of
    // spaces only becomes empty and then "icons".
    iconsFolder = iconsFolder.trimmed();
    if (iconsFolder.isEmpty())
        iconsFolder = QStringLiteral("icons");
}

// Returns kinds 1 to 6 in ascending order, all shown. It only builds the list;
// GameDocsButtonResetClick stores it and refills the control.
QList<GameDocumentEntry> ResetGameDocs()
{
    QList<GameDocumentEntry> docs;
    for (int kind = 1; kind <= 6; ++kind)
        docs.append({kind, true});
    return docs;
}

// Positions count from 1, row by row, and there is no entry for the centre: 4 is "Middle/Left" and
// 5, read from names[4], is "Middle/Right". Anything outside 1 to 8 gives an empty string instead
// of reading past the table.
QString HintBoxPositionName(int position)
{
    static const char *const names[] = {"Top/Left",    "Top/Middle",  "Top/Right",     "Middle/Left",
                                        "Middle/Right", "Bottom/Left", "Bottom/Middle", "Bottom/Right"};
    return position >= 1 && position <= 8 ? QString::fromLatin1(names[position - 1]) : QString();
}

// Shared by the games list and the image splitter selectors, so both offer the same styles in the
// same order. Each selector is bound to an int setting, so inserting or reordering names can
// change what a stored number shows.
QStringList SplitterStyleNames()
{
    return {QStringLiteral("Silver"), QStringLiteral("Single Color (Customizable)"), QStringLiteral("Office 2003 Blue"),
            QStringLiteral("Office 2003 Silver"), QStringLiteral("Office 2003 Olive"),
            QStringLiteral("Office 2003 Classic"), QStringLiteral("Office 2007 Luna (Default)"),
            QStringLiteral("Office 2007 Silver"), QStringLiteral("Office 2007 Obsidian"), QStringLiteral("Windows XP"),
            QStringLiteral("Whidbey"), QStringLiteral("Windows Vista"), QStringLiteral("Windows 7"),
            QStringLiteral("Terminal"), QStringLiteral("Office 2010 Blue"), QStringLiteral("Office 2010 Silver"),
            QStringLiteral("Office 2010 Black")};
}

// Only builds and connects; the controls get their values later, when showEvent calls
// ReadSettings. Hooks is a member the owner can fill in after construction, because the handlers
// look the hooks up when they run, not here.
TFormPreferences::TFormPreferences(PreferencesSettings settings, QWidget *parent) : QDialog(parent), s_(settings)
{
    setObjectName(QStringLiteral("FormPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QHBoxLayout;
    buttonPage1_ = NewButton(QStringLiteral("PAGE 1"), "ButtonPage1");
    buttonPage2_ = NewButton(QStringLiteral("PAGE 2 - Light Mode"), "ButtonPage2");
    for (TBitBtnEx *b : {buttonPage1_, buttonPage2_}) {
        b->setCheckable(true);
        // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter in
        // an edit box could trigger a page button and switch pages.
        b->setAutoDefault(false);
        tabs->addWidget(b);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);
    pages_ = new QStackedWidget;
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("PanelPage1"));
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("PanelPage2"));
    BuildPage1(page1);
    BuildPage2(page2);
    // The order fixes the page numbers: PanelPage1 is index 0 and PanelPage2 index 1.
    // ButtonPage1Click and the pages_->widget(1) test in Changed both depend on it.
    pages_->addWidget(page1);
    pages_->addWidget(page2);
    layout->addWidget(pages_, 1);
    buttonPage1_->setChecked(true);
    connect(buttonPage1_, &QPushButton::clicked, this, [this] { ButtonPage1Click(1); });
    connect(buttonPage2_, &QPushButton::clicked, this, [this] { ButtonPage1Click(2); });
    // Installed last, when both pages are in pages_. Changed asks for pages_->widget(1), which
    // would be null while the stack is still empty.
    binder_.SetOnChanged([this](QWidget *control) { Changed(control); });
}

// Lays out three columns of equal width from the general, games list and document settings. `box`
// is reused for each group and means the most recently created one, so the statements that fill a
// group have to stay between its NewGroup call and the next call that takes `box`.
void TFormPreferences::BuildPage1(QWidget *page)
{
    auto *columns = new QHBoxLayout(page);
    MainIniSettings &m = s_.Main;
    using M = MainIniSettings;

    QVBoxLayout *box = nullptr;
    auto *column1 = new QVBoxLayout;
    QGroupBox *general = NewGroup(QStringLiteral("General Settings"), box);
    general->setObjectName(QStringLiteral("GeneralSettingsBox"));
    for (const PrefCheck &c : {PrefCheck{"DisableMinimize", "Don't Minimize Frontend When Running Games", &M::DisableMinimize},
                               PrefCheck{"AllowOnlyOneInstance", "Allow Only One Instance", &M::AllowOneInstance},
                               PrefCheck{"IgnoreExitCode1InvalidFunction", "Ignore \"Exit Code 1: Invalid Function\"",
                                         &M::IgnoreExitCode1InvalidFunction},
                               PrefCheck{"LeftAlignEmulatorGameTextMessageBox", "Left Align Emulators Info and Games Info",
                                         &M::LeftAlignEmulatorGameTextMessageBox},
                               PrefCheck{"DisableDeleteSelectedGames", "Disable \"Delete/Copy/Move Games Files\"",
                                         &M::DisableDeleteSelectedGames}})
        AddPrefCheck(box, binder_, m, c);
    // A separate variable, because `box` must keep pointing at the General Settings layout: the
    // hide group is nested into it a few lines below.
    QVBoxLayout *hideBox = nullptr;
    QGroupBox *hide = NewGroup(QStringLiteral("Hide Command Prompt Box"), hideBox);
    AddPrefCheck(hideBox, binder_, m,
                 {"HideDOSBoxEmuVersionCreateGames", "Create Games List / Detect Emulator Version",
                  &M::HideDOSBoxEmuVersionCreateGames});
    AddPrefCheck(hideBox, binder_, m, {"HideDOSBoxRunGame", "Run Game (Only Works In Full Screen)", &M::HideDOSBoxRunGame});
    box->addWidget(hide);
    box->addStretch(1);
    column1->addWidget(general, 1);
    QGroupBox *images = NewGroup(QStringLiteral("Special Image Settings"), box);
    AddPrefCheck(box, binder_, m,
                 {"FixRetroArchImageFileNames", "Fix Image File Name for RetroArch Frontend", &M::FixRetroArchImageFileNames});
    AddPrefCheck(box, binder_, m,
                 {"ImageDisableThreadedLoading", "Disable Threaded Preview Images Loading", &M::DisableThreadedLoading});
    column1->addWidget(images);
    columns->addLayout(column1, 1);

    auto *column2 = new QVBoxLayout;
    QGroupBox *list = NewGroup(QStringLiteral("Games List"), box);
    list->setObjectName(QStringLiteral("GamesListSettingsBox"));
    for (const PrefCheck &c :
         {PrefCheck{"DisableNaturalSorting", "Disable Natural Sorting (1, 2, 3, 10, 11, 20)", &M::DisableNaturalSorting},
          PrefCheck{"GameMultilineCaptions", "Multiline Captions (Details/Grouped View)", &M::GameMultilineCaptions},
          PrefCheck{"AddLeadingZeroVersionInfoMAME", "Add Leading Zero to Version Info (MAME)",
                    &M::GameAddLeadingZeroVersionInfo},
          PrefCheck{"DisableCloneIndent", "Disable Clone Indent (grouped)", &M::DisableCloneIndent},
          PrefCheck{"DisableDriverStatusIcons", "Hide Driver Status Icons", &M::DisableStatusIcons},
          PrefCheck{"HideDriverStatusTexts", "Hide Driver Status Texts", &M::ShowHideStatusTexts},
          PrefCheck{"DriverStatusShowFirstLetterOnly", "Show Status Texts First Letter Only", &M::ShowStatusFirstLetterOnly},
          PrefCheck{"ShortDriverColumnTitles", "Short Driver Status Column Titles", &M::ShortDriverStatusColumnTitles},
          PrefCheck{"LastPlayedHideSeconds", "Hide Seconds in Last Played", &M::HideSecondsLastPlayed},
          PrefCheck{"TotalPlayTimeHideSeconds", "Hide Seconds in Playtime", &M::HideSecondsTotalPlaytime},
          PrefCheck{"ShowGrayscaleIconGamesMissROMsCHDs", "Show Grayscale Icon In Game With Missing ROMs/CHDs",
                    &M::ShowGrayscaleIconGamesMissROMsCHDs}})
        AddPrefCheck(box, binder_, m, c);
    box->addStretch(1);
    column2->addWidget(list, 1);

    QGroupBox *icons = NewGroup(QStringLiteral("Arcade Icon Set Folder"), box);
    icons->setObjectName(QStringLiteral("Vexa_IconsFolderBox"));
    auto *iconsRow = new QHBoxLayout;
    Vexa_IconsFolder = new QLineEdit;
    Vexa_IconsFolder->setObjectName(QStringLiteral("Vexa_IconsFolder"));
    Vexa_IconsFolder->setToolTip(QStringLiteral("Select the arcade icon set folder"));
    binder_.Bind(Vexa_IconsFolder, s_.IconsFolder);
    TBitBtnEx *iconsSelect = NewButton(QStringLiteral("Select"), "Vexa_IconsFolderButtonSelect");
    // The box's text is copied to the setting after the folder picker returns, whether or not a
    // folder was picked. The box itself is the source of the value, so an unchanged box just
    // stores the same text again.
    connect(iconsSelect, &QPushButton::clicked, this, [this] {
        SelectFolderIntoEdit(Vexa_IconsFolder, 0, ProgramFolder, Vexa_IconsFolder->toolTip());
        s_.IconsFolder = Vexa_IconsFolder->text();
    });
    auto *iconsPicture = new QLabel;
    iconsPicture->setObjectName(QStringLiteral("Vexa_IconsFolderImage"));
    // Chosen once, while the page is built: 32 pixels in the 4K mode, otherwise 24. The same
    // number sets the label's fixed size and the requested icon size, so the picture fits its
    // label without scaling.
    const int pictureSize = UltraHD4KMode ? 32 : 24;
    iconsPicture->setFixedSize(pictureSize, pictureSize);
    iconsPicture->setPixmap(InterfaceIcon(QStringLiteral("vexa_.ico"), pictureSize));
    iconsRow->addWidget(iconsPicture);
    iconsRow->addWidget(Vexa_IconsFolder, 1);
    iconsRow->addWidget(iconsSelect);
    box->addLayout(iconsRow);
    column2->addWidget(icons);
    columns->addLayout(column2, 1);

    auto *column3 = new QVBoxLayout;
    QGroupBox *docs = NewGroup(QStringLiteral("Game Documents"), box);
    docs->setObjectName(QStringLiteral("GameDocsBox"));
    GameDocs = new QListWidget;
    GameDocs->setObjectName(QStringLiteral("GameDocs"));
    // Runs when an item's data changes, including its check mark. Setting the colour is itself
    // such a change, so the handler is entered again; that ends because setting an equal value a
    // second time emits nothing. StoreGameDocs rebuilds the whole list each time, so running it
    // more than once gives the same result.
    connect(GameDocs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        item->setForeground(item->checkState() == Qt::Checked ? QBrush() : QBrush(ThemeColorToQColor(0x808080)));
        StoreGameDocs();
    });
    auto *docsRow = new QHBoxLayout;
    docsRow->addWidget(GameDocs, 1);
    auto *docsButtons = new QVBoxLayout;
    TBitBtnEx *up = NewButton(QStringLiteral("Up"), "GameDocsButtonUp");
    TBitBtnEx *down = NewButton(QStringLiteral("Down"), "GameDocsButtonDown");
    TBitBtnEx *reset = NewButton(QStringLiteral("Reset"), "GameDocsButtonReset");
    connect(up, &QPushButton::clicked, this, [this] { GameDocsButtonUpClick(1); });
    connect(down, &QPushButton::clicked, this, [this] { GameDocsButtonUpClick(0); });
    connect(reset, &QPushButton::clicked, this, [this] { GameDocsButtonResetClick(); });
    for (TBitBtnEx *b : {up, down, reset})
        docsButtons->addWidget(b);
    docsButtons->addStretch(1);
    docsRow->addLayout(docsButtons);
    box->addLayout(docsRow);
    docsSinglePanel_ = new TAdvOfficeRadioButtonEx(QStringLiteral("Images and Game Docs Single Panel"));
    docsSinglePanel_->setObjectName(QStringLiteral("GameDocsDisplayModeSinglePanel"));
    docsTabs_ = new TAdvOfficeRadioButtonEx(QStringLiteral("Images and Game Docs Tabbed Panels"));
    docsTabs_->setObjectName(QStringLiteral("GameDocsDisplayModeTabs"));
    // Both buttons share one handler that tells them apart by the captured pointer: tabs store 1,
    // the single panel 0. `radio` is captured by value because the loop variable is gone when the
    // click arrives.
    for (auto *radio : {docsSinglePanel_, docsTabs_}) {
        radio->SetWordWrap(true);
        box->addWidget(radio);
        connect(radio, &TAdvOfficeButtonBase::clicked, this, [this, radio] {
            // Clicking the mode already in use returns early, so the hook fires only on a real
            // switch. The new mode is stored first, so the hook can read it from the settings.
            const int mode = radio == docsTabs_ ? 1 : 0;
            if (s_.GameDocs.DisplayMode == mode)
                return;
            s_.GameDocs.DisplayMode = mode;
            Fire(Hooks.DocsDisplayModeChanged);
        });
    }
    box->addWidget(new QLabel(QStringLiteral("Directory for Game Manual PDF Files")));
    auto *manualsRow = new QHBoxLayout;
    MAMEGameManualsPDFFolder = new QLineEdit;
    MAMEGameManualsPDFFolder->setObjectName(QStringLiteral("MAMEGameManualsPDFFolder"));
    MAMEGameManualsPDFFolder->setToolTip(QStringLiteral("Relative folder name supported"));
    binder_.Bind(MAMEGameManualsPDFFolder, s_.ManualsFolder);
    TBitBtnEx *manualsSelect = NewButton(QStringLiteral("Select"), "MAMEGameManualsPDFFolderButtonSelect");
    connect(manualsSelect, &QPushButton::clicked, this, [this] {
        SelectFolderIntoEdit(MAMEGameManualsPDFFolder, 0, ProgramFolder, MAMEGameManualsPDFFolder->toolTip());
        s_.ManualsFolder = MAMEGameManualsPDFFolder->text();
    });
    TBitBtnEx *manualsDefault = NewButton(QStringLiteral("Default"), "MAMEGameManualsPDFFolderButtonDefault");
    // Writes the setting first and then shows it in the box, so the two agree whatever was typed
    // before.
    connect(manualsDefault, &QPushButton::clicked, this, [this] {
        s_.ManualsFolder = QStringLiteral("manuals");
        MAMEGameManualsPDFFolder->setText(s_.ManualsFolder);
    });
    manualsRow->addWidget(MAMEGameManualsPDFFolder, 1);
    manualsRow->addWidget(manualsSelect);
    manualsRow->addWidget(manualsDefault);
    box->addLayout(manualsRow);
    auto *linksGrid = new QGridLayout;
    int n = 0;
    for (const DocLink &link : DocLinks) {
        auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(QString::fromLatin1(link.address), QString::fromLatin1(link.caption)));
        label->setObjectName(QString::fromLatin1(link.name));
        label->setToolTip(QString::fromLatin1(link.address));
        // The label makes its link clickable but does not open it itself. QLabel emits
        // linkActivated only while openExternalLinks is off, which is its initial state, and the
        // connection below then passes the address to OpenInShell.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(label, &QLabel::linkActivated, this, [](const QString &address) { OpenInShell(address); });
        AttachLinkHoverColors(label);
        // Fills row by row with three columns: the fifth link has n = 4 and goes to row 1, column
        // 1.
        linksGrid->addWidget(label, n / 3, n % 3);
        ++n;
    }
    box->addLayout(linksGrid);
    column3->addWidget(docs, 1);

    QGroupBox *web = NewGroup(QStringLiteral("Internet Game Information"), box);
    web->setObjectName(QStringLiteral("InternetGameInfoBox"));
    // Adds a caption, an edit box and the two template buttons for one link. `box` is copied into
    // the lambda, so it stays the Internet group's layout. `field` is a reference to a member of
    // the main settings, and the button handlers keep using that member long after BuildPage1 has
    // returned, so callers must not pass a local string.
    auto addLink = [this, box](const QString &caption, const char *name, QString &field, bool softwareList) {
        box->addWidget(new QLabel(caption));
        auto *row = new QHBoxLayout;
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        binder_.Bind(edit, field);
        row->addWidget(edit, 1);
        // The buttons are captioned "1" and "2" but pass 0 and 1, the database numbers that
        // DefaultGameInfoLink expects. A click replaces the whole link, including one the user
        // typed.
        for (int database = 0; database < 2; ++database) {
            TBitBtnEx *b = NewButton(QString::number(database + 1), "", QStringLiteral("Default template"));
            connect(b, &QPushButton::clicked, this, [edit, &field, database, softwareList] {
                field = softwareList ? DefaultSoftwareListInfoLink(database) : DefaultGameInfoLink(database);
                edit->setText(field);
            });
            row->addWidget(b);
        }
        box->addLayout(row);
        return edit;
    };
    InternetGameInfoLink = addLink(QStringLiteral("Game Info Link"), "InternetGameInfoLink", m.InternetGameInfoLink, false);
    InternetMAMESoftwareListGameInfoLink = addLink(QStringLiteral("MAME Software Game Info Link"),
                                                   "InternetMAMESoftwareListGameInfoLink",
                                                   m.InternetGameSoftwareListInfoLink, true);
    AddPrefCheck(box, binder_, m, {"RestoreInternetGameInfoStartup", "Restore at Startup", &M::RestoreInternetGameInfoStartup});
    column3->addWidget(web);
    columns->addLayout(column3, 1);
}

// Builds the editors of the light colour set in three columns. `grid` is reused like `box` on page
// 1: NewColorGroup points it at the new group's grid, and the rows that follow go there. `l` is a
// reference to s_.Light, so the reset handlers that capture it work on the settings themselves
// when they are clicked later.
void TFormPreferences::BuildPage2(QWidget *page)
{
    auto *columns = new QHBoxLayout(page);
    LightModeColors &l = s_.Light;
    QGridLayout *grid = nullptr;
    // Adds a "Default" button in a new last row of the grid. The order in its handler matters:
    // reset changes the set, binder_.Read then carries the values to the controls, and
    // UpdateHintBoxLabels reads the refreshed bars. Changed comes last with the button as its
    // control; as the button stands on page 2, that reports the light colours when night mode is
    // off.
    auto addDefault = [this](QGridLayout *g, const char *name, std::function<void()> reset) {
        TBitBtnEx *b = NewButton(QStringLiteral("Default"), name, QStringLiteral("Reset colors to default"));
        connect(b, &QPushButton::clicked, this, [this, b, reset = std::move(reset)] {
            reset();
            binder_.Read();
            UpdateHintBoxLabels();
            Changed(b);
        });
        g->addWidget(b, g->rowCount(), 1, Qt::AlignRight);
    };

    auto *column1 = new QVBoxLayout;
    QGroupBox *selection = NewColorGroup(QStringLiteral("GamesSelectionBarColorsBox"), QStringLiteral("Games List Selection Bar"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"GamesSelectionTopColor", "Top", &L::GamesSelectionTopColor},
                     {"GamesSelectionBottomColor", "Bottom", &L::GamesSelectionBottomColor},
                     {"GamesSelectionFrameColor", "Frame", &L::GamesSelectionFrameColor},
                     {"GamesSelectionFontColor", "Text", &L::GamesSelectionFontColor}});
    // A heading across both columns. rowCount() is one past the last row, so the heading and the
    // rows after it continue below what the grid already holds.
    grid->addWidget(new QLabel(QStringLiteral("Games With Missing ROMs/CHDs")), grid->rowCount(), 0, 1, 2);
    AddColorRows<L>(grid, binder_, l,
                    {{"GamesSelectionMissROMsTopColor", "Top", &L::GamesSelectionMissROMsTopColor},
                     {"GamesSelectionMissROMsBottomColor", "Bottom", &L::GamesSelectionMissROMsBottomColor},
                     {"GamesSelectionMissROMsFrameColor", "Frame", &L::GamesSelectionMissROMsFrameColor},
                     {"GamesSelectionMissROMsFontColor", "Text", &L::GamesSelectionMissROMsFontColor}});
    grid->addWidget(new QLabel(QStringLiteral("Inactive Colors")), grid->rowCount(), 0, 1, 2);
    AddColorRows<L>(grid, binder_, l,
                    {{"GamesSelectionInactiveTopColor", "Top", &L::GamesSelectionInactiveTopColor},
                     {"GamesSelectionInactiveBottomColor", "Bottom", &L::GamesSelectionInactiveBottomColor},
                     {"GamesSelectionInactiveFrameColor", "Frame", &L::GamesSelectionInactiveFrameColor},
                     {"GamesSelectionInactiveFontColor", "Text", &L::GamesSelectionInactiveFontColor}});
    AddCheckRows<L>(grid, binder_, l,
                    {{"GameSelectionGradientBar", "Gradient", &L::GameSelectionGradientBar},
                     {"GameSelectionAlphaBlend", "Alpha Blending", &L::GameSelectionAlphaBlend},
                     {"GameSelectionRoundCorners", "Round Corners", &L::GameSelectionRoundCorners}});
    // Resets the named members only; a colour added to this group later must also be listed here,
    // or the button will leave it alone. The three check settings are not passed to ResetToBuiltIn
    // but switched on directly.
    addDefault(grid, "GameSelectionButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::GamesSelectionTopColor, &L::GamesSelectionBottomColor, &L::GamesSelectionFrameColor,
                       &L::GamesSelectionFontColor, &L::GamesSelectionMissROMsTopColor,
                       &L::GamesSelectionMissROMsBottomColor, &L::GamesSelectionMissROMsFrameColor,
                       &L::GamesSelectionMissROMsFontColor, &L::GamesSelectionInactiveTopColor,
                       &L::GamesSelectionInactiveBottomColor, &L::GamesSelectionInactiveFrameColor,
                       &L::GamesSelectionInactiveFontColor);
        l.GameSelectionGradientBar = l.GameSelectionAlphaBlend = l.GameSelectionRoundCorners = true;
    });
    column1->addWidget(selection);
    QGroupBox *status = NewColorGroup(QStringLiteral("GamesListStatusBarColorsBox"), QStringLiteral("Games List Status Bar Colors"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"GamesListStatusBarTopColor", "Top", &L::GamesListStatusBarTopColor},
                     {"GamesListStatusBarBottomColor", "Bottom", &L::GamesListStatusBarBottomColor},
                     {"GamesListStatusBarFontColor", "Text", &L::GamesListStatusBarFontColor}});
    AddCheckRow<L>(grid, binder_, l, {"GamesListStatusBarGradientBar", "Gradient", &L::GamesListStatusBarGradientBar});
    addDefault(grid, "GamesListStatusBarButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::GamesListStatusBarTopColor, &L::GamesListStatusBarBottomColor,
                       &L::GamesListStatusBarFontColor);
        l.GamesListStatusBarGradientBar = true;
    });
    column1->addWidget(status);
    column1->addStretch(1);
    columns->addLayout(column1, 1);

    auto *column2 = new QVBoxLayout;
    QGroupBox *toolBar = NewColorGroup(QStringLiteral("ToolBarBackgroundColorsBox"), QStringLiteral("Tool Bar Background Colors"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"ToolBarBkTopColor", "Top", &L::ToolBarBkTopColor},
                     {"ToolBarBkBottomColor", "Bottom", &L::ToolBarBkBottomColor}});
    AddCheckRows<L>(grid, binder_, l,
                    {{"ToolBarGradientBar", "Gradient", &L::ToolBarGradientBar},
                     {"ToolBarWindowsTheme", "Windows Theme", &L::ToolBarWindowsTheme}});
    addDefault(grid, "ToolBarBkColorsDefaultButton", [&l] {
        ResetToBuiltIn(l, &L::ToolBarBkTopColor, &L::ToolBarBkBottomColor);
        l.ToolBarWindowsTheme = l.ToolBarGradientBar = true;
    });
    column2->addWidget(toolBar);
    QGroupBox *search = NewColorGroup(QStringLiteral("SearchGamesPanelColorsBox"), QStringLiteral("Tool Bar Search Games Panel Colors"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"SearchGamesPanelFilterFontColor", "Filter Text", &L::SearchGamesPanelFilterFontColor},
                     {"SearchGamesPanelFieldFontColor", "Field Text", &L::SearchGamesPanelFieldFontColor},
                     {"SearchGamesPanelEditBoxFontColor", "Edit Box Text", &L::SearchGamesPanelEditBoxFontColor},
                     {"SearchGamesPanelEditBoxBackgroundColor", "Edit Box Background",
                      &L::SearchGamesPanelEditBoxBackgroundColor}});
    column2->addWidget(search);
    QGroupBox *splitters = NewColorGroup(QStringLiteral("GamesListSplittersBox"), QStringLiteral("Games List / Machines List Splitters"), grid);
    // The label opens a new row, which raises rowCount() by one, so the list has to use rowCount()
    // - 1 to stand beside it. With 5 rows the label goes to row 5, the count becomes 6, and the
    // list also lands in row 5.
    auto addStyleSelector = [this](QGridLayout *g, const char *name, int &field) {
        auto *list = new QComboBox;
        list->setObjectName(QString::fromLatin1(name));
        list->addItems(SplitterStyleNames());
        g->addWidget(new QLabel(QStringLiteral("Style")), g->rowCount(), 0);
        g->addWidget(list, g->rowCount() - 1, 1);
        binder_.Bind(list, field);
    };
    addStyleSelector(grid, "GamesListSplitterStyleSelector", l.GamesListSplitterStyleSelector);
    AddColorRows<L>(grid, binder_, l,
                    {{"GamesListSplitterSingleColor", "Single Color", &L::GamesListSplitterSingleColor},
                     {"GamesListSplitterSingleColorHot", "Single Color (Hot)", &L::GamesListSplitterSingleColorHot}});
    AddCheckRow<L>(grid, binder_, l, {"GamesListSplitterShowGripIcon", "Show Grip Icon", &L::GamesListSplitterShowGripIcon});
    // Resets the style and both single colours; "Show Grip Icon" keeps the user's choice. The
    // image splitter group's button works the same way.
    addDefault(grid, "GamesListSplitterStyleSelectorButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::GamesListSplitterStyleSelector, &L::GamesListSplitterSingleColor,
                       &L::GamesListSplitterSingleColorHot);
    });
    column2->addWidget(splitters);
    QGroupBox *background = NewColorGroup(QStringLiteral("GamesListBackgroundBox"), QStringLiteral("Games List Background"), grid);
    AddColorRow<L>(grid, binder_, l, {"GamesBackgroundColor", "Background", &L::GamesBackgroundColor});
    TAdvOfficeCheckBoxEx *enable =
        AddCheckRow<L>(grid, binder_, l, {"GamesBackgroundImageEnable", "Use Image as Background [.png]", &L::GamesBackgroundImageEnable});
    GamesBackgroundImage = new QLineEdit;
    GamesBackgroundImage->setObjectName(QStringLiteral("GamesBackgroundImage"));
    binder_.Bind(GamesBackgroundImage, l.GamesBackgroundImage);
    grid->addWidget(GamesBackgroundImage, grid->rowCount(), 0, 1, 2);
    auto *imageButtons = new QHBoxLayout;
    TBitBtnEx *select = NewButton(QStringLiteral("Select"), "GamesBackgroundImageButtonSelect");
    TBitBtnEx *update = NewButton(QStringLiteral("Update"), "GamesBackgroundImageButtonUpdate");
    // An empty result leaves the stored picture path alone. Otherwise the path is taken from the
    // edit box, which was handed to the dialog, and not from the returned name.
    connect(select, &QPushButton::clicked, this, [this, enable] {
        const QString file = OpenFileDialog(5, enable->Caption(), QString(), QString(), true, 0, GamesBackgroundImage);
        if (!file.isEmpty())
            s_.Light.GamesBackgroundImage = GamesBackgroundImage->text();
        Fire(Hooks.BackgroundImageChanged);
    });
    connect(update, &QPushButton::clicked, this, [this] { Fire(Hooks.BackgroundImageChanged); });
    imageButtons->addWidget(select);
    imageButtons->addWidget(update);
    imageButtons->addStretch(1);
    grid->addLayout(imageButtons, grid->rowCount(), 0, 1, 2);
    AddCheckRow<L>(grid, binder_, l, {"GamesTileBackground", "Tile", &L::GamesTileBackground});
    // Affects the background colour only. The picture path, its enable box and "Tile" are left as
    // they are.
    addDefault(grid, "GamesBackgroundColorButtonDefault", [&l] { ResetToBuiltIn(l, &L::GamesBackgroundColor); });
    column2->addWidget(background);
    column2->addStretch(1);
    columns->addLayout(column2, 1);

    auto *column3 = new QVBoxLayout;
    QGroupBox *hint = NewColorGroup(QStringLiteral("ImagesHintBox"), QStringLiteral("Image Hint Box"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"HintBox_Color", "Background", &L::HintBox_Color},
                     {"HintBox_FrameColor", "Frame", &L::HintBox_FrameColor},
                     {"HintBox_TextColor", "Text", &L::HintBox_TextColor},
                     {"HintBox_TextShadowColor", "Text Shadow", &L::HintBox_TextShadowColor}});
    AddCheckRows<L>(grid, binder_, l,
                    {{"HintBox_FrameEnabled", "Frame", &L::HintBox_FrameEnabled},
                     {"HintBox_TextShadowEnabled", "Shadow", &L::HintBox_TextShadowEnabled},
                     {"HintBox_FontItalicStyle", "Italic", &L::HintBox_FontItalicStyle}});
    HintBox_OpacityLabel = new QLabel;
    HintBox_Opacity = new TGaugeBar2;
    HintBox_Opacity->setObjectName(QStringLiteral("HintBox_Opacity"));
    HintBox_Opacity->SetMin(0);
    HintBox_Opacity->SetMax(255);
    binder_.Bind(HintBox_Opacity, l.HintBox_Opacity);
    grid->addWidget(HintBox_OpacityLabel, grid->rowCount(), 0);
    grid->addWidget(HintBox_Opacity, grid->rowCount() - 1, 1);
    HintBox_PositionLabel = new QLabel;
    HintBox_Position = new TGaugeBar2;
    HintBox_Position->setObjectName(QStringLiteral("HintBox_Position"));
    // The range 1 to 8 is exactly what HintBoxPositionName can name, so the label beside the bar
    // has text for each position the bar can take.
    HintBox_Position->SetMin(1);
    HintBox_Position->SetMax(8);
    binder_.Bind(HintBox_Position, l.HintBox_Position);
    grid->addWidget(HintBox_PositionLabel, grid->rowCount(), 0);
    grid->addWidget(HintBox_Position, grid->rowCount() - 1, 1);
    // The captions show the current bar values, so they follow each movement of a bar;
    // ReadSettings and the default buttons also refresh them.
    for (TGaugeBar2 *bar : {HintBox_Opacity, HintBox_Position})
        connect(bar, &TGaugeBar2::changed, this, [this] { UpdateHintBoxLabels(); });
    // The hint box has three separate default buttons: this one for opacity alone, the next for
    // position, background and frame, and the last for the text colours, shadow and italic style.
    // Each leaves the settings of the other two untouched.
    addDefault(grid, "HintBox_OpacityButtonDefault", [&l] { ResetToBuiltIn(l, &L::HintBox_Opacity); });
    addDefault(grid, "HintBoxtColorsButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::HintBox_Position, &L::HintBox_Color, &L::HintBox_FrameColor);
        l.HintBox_FrameEnabled = true;
    });
    addDefault(grid, "HintTextDefaultColorsButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::HintBox_TextColor, &L::HintBox_TextShadowColor);
        l.HintBox_TextShadowEnabled = true;
        l.HintBox_FontItalicStyle = false;
    });
    column3->addWidget(hint);
    QGroupBox *imageSplitters = NewColorGroup(QStringLiteral("ImageSplittersBox"), QStringLiteral("Image Splitters"), grid);
    addStyleSelector(grid, "ImageSplitterStyleSelector", l.ImageSplitterStyleSelector);
    AddColorRows<L>(grid, binder_, l,
                    {{"ImageSplitterSingleColor", "Single Color", &L::ImageSplitterSingleColor},
                     {"ImageSplitterSingleColorHot", "Single Color (Hot)", &L::ImageSplitterSingleColorHot}});
    AddCheckRow<L>(grid, binder_, l, {"ImageSplitterShowGripIcon", "Show Grip Icon", &L::ImageSplitterShowGripIcon});
    addDefault(grid, "ImageSplitterStyleSelectorButtonDefault", [&l] {
        ResetToBuiltIn(l, &L::ImageSplitterStyleSelector, &L::ImageSplitterSingleColor, &L::ImageSplitterSingleColorHot);
    });
    column3->addWidget(imageSplitters);
    QGroupBox *border = NewColorGroup(QStringLiteral("ImageBorderColorBox"), QStringLiteral("Image 7 Pixels Border Color"), grid);
    AddColorRow<L>(grid, binder_, l, {"ImageBorderColor", "Border", &L::ImageBorderColor});
    addDefault(grid, "ImageBorderColorButtonDefault", [&l] { ResetToBuiltIn(l, &L::ImageBorderColor); });
    column3->addWidget(border);
    QGroupBox *docs = NewColorGroup(QStringLiteral("GameDocsColorsBox"), QStringLiteral("MAME Game Docs Colors"), grid);
    AddColorRows<L>(grid, binder_, l,
                    {{"GameDocumentsBackgroundColor", "Background", &L::GameDocumentsBackgroundColor},
                     {"GameDocsBorderColor", "7 Pixels Border Color", &L::GameDocsBorderColor}});
    GameDocsFont_Setting = new QLabel;
    GameDocsFont_Setting->setObjectName(QStringLiteral("GameDocsFont_Setting"));
    GameDocsFont_Setting->setCursor(Qt::PointingHandCursor);
    GameDocsFont_Setting->setToolTip(QStringLiteral("Select Font"));
    auto *fontButton = NewButton(QStringLiteral("Select Font"), "GameDocsFont_SettingButton");
    // The label is refreshed as soon as the hook returns, so the hook has to finish choosing and
    // store the font in the light set before it returns; a font stored later would not show here
    // until the next refresh.
    connect(fontButton, &QPushButton::clicked, this, [this] {
        Fire(Hooks.GameDocsFontClicked);
        UpdateGameDocsFontLabel();
    });
    grid->addWidget(GameDocsFont_Setting, grid->rowCount(), 0);
    grid->addWidget(fontButton, grid->rowCount() - 1, 1);
    AddCheckRow<L>(grid, binder_, l, {"GameDocsShowStatusBar", "Show Status Bar", &L::GameDocsShowStatusBar});
    addDefault(grid, "GameDocumentsButtonDefault", [&l] {
        // The font is taken from a freshly constructed LightModeColors, so the built-in font is
        // defined in one place only.
        l.GameDocsFont_Setting = LightModeColors().GameDocsFont_Setting;
        ResetToBuiltIn(l, &L::GameDocumentsBackgroundColor);
    });
    addDefault(grid, "GameDocsBorderColorButtonDefault", [&l] { ResetToBuiltIn(l, &L::GameDocsBorderColor); });
    column3->addWidget(docs);
    column3->addStretch(1);
    columns->addLayout(column3, 1);
}

// Decides which parts of the main window hear about a change. The name chain picks at most one
// hook, while the page test after it stands on its own: in light mode, changing
// "GamesTileBackground" fires BackgroundImageChanged and then LightColorsChanged, but in night
// mode only the first. Page 1 controls never reach the second hook.
void TFormPreferences::Changed(QWidget *control)
{
    // A null control gives an empty name, which matches none of the comparisons below.
    const QString name = control ? control->objectName() : QString();
    if (name == QLatin1String("DisableNaturalSorting"))
        Fire(Hooks.NaturalSortingChanged);
    else if (name == QLatin1String("GameMultilineCaptions"))
        Fire(Hooks.MultilineCaptionsChanged);
    else if (name == QLatin1String("DisableDeleteSelectedGames"))
        Fire(Hooks.DeleteSelectedGamesChanged);
    else if (name.startsWith(QLatin1String("GamesBackgroundImage")) || name == QLatin1String("GamesTileBackground"))
        Fire(Hooks.BackgroundImageChanged);
    // Page 2 is the light set: the main window shows it only in light mode.
    if (control && pages_->widget(1)->isAncestorOf(control) && NightModeEnabled == 0)
        Fire(Hooks.LightColorsChanged);
    // The font label shows its sample on the documents background colour, so a new background has
    // to be painted there too.
    if (control == GameDocumentsBackgroundColorBox())
        UpdateGameDocsFontLabel();
}

// Looks the box up by object name on each call instead of keeping a member. The string must stay
// the same as the row name used in BuildPage2; if they differ, findChild returns null and the
// label no longer follows the colour.
TColorBoxEx *TFormPreferences::GameDocumentsBackgroundColorBox() const
{
    return findChild<TColorBoxEx *>(QStringLiteral("GameDocumentsBackgroundColor"));
}

// Takes its values from the bars, not from the settings, so the bars must be up to date first.
// Positions are rounded to whole numbers: 127.6 shows as "Opacity [128]".
void TFormPreferences::UpdateHintBoxLabels()
{
    HintBox_OpacityLabel->setText(QStringLiteral("Opacity [%1]").arg(qRound(HintBox_Opacity->Position())));
    HintBox_PositionLabel->setText(HintBoxPositionName(qRound(HintBox_Position->Position())));
}

// Turns the label into a sample of the stored font, drawn in its own text colour on the documents
// background.
void TFormPreferences::UpdateGameDocsFontLabel()
{
    const ThemeFont &f = s_.Light.GameDocsFont_Setting;
    QFont font(ResolveFontFamily(f.name));
    // QFont needs a point size above zero, so a stored size of 0 or less is drawn at 9 points.
    font.setPointSize(f.size > 0 ? f.size : 9);
    // The style is a set of bits: 1 is bold and 2 is italic, so 3 gives both and 0 a plain font.
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    GameDocsFont_Setting->setFont(font);
    GameDocsFont_Setting->setText(QStringLiteral("%1, %2").arg(f.name).arg(f.size));
    // A QLabel normally lets its parent show through; without this the Window colour set below
    // would not be painted.
    GameDocsFont_Setting->setAutoFillBackground(true);
    QPalette pal = GameDocsFont_Setting->palette();
    pal.setColor(QPalette::Window, ThemeColorToQColor(s_.Light.GameDocumentsBackgroundColor));
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(f.color));
    GameDocsFont_Setting->setPalette(pal);
}

void TFormPreferences::FillGameDocs()
{
    // Each item joins the list in its constructor, so the setters after it would emit itemChanged.
    // That handler calls StoreGameDocs, which would replace s_.GameDocs.GameDocs with the
    // half-filled list while this loop is still walking through it.
    const QSignalBlocker blocker(GameDocs);
    GameDocs->clear();
    for (const GameDocumentEntry &entry : s_.GameDocs.GameDocs) {
        // Guards the table lookup below, which uses Kind - 1 as its index. A skipped entry is not
        // in the control, so the next StoreGameDocs writes the list without it.
        if (entry.Kind < 1 || entry.Kind > 6)
            continue;
        auto *item = new QListWidgetItem(QString::fromLatin1(GameDocKindNames[entry.Kind - 1]), GameDocs);
        // The kind travels with the item, because after moves the row number no longer tells which
        // document it is. StoreGameDocs reads it back from the same role.
        item->setData(Qt::UserRole, entry.Kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Shown ? Qt::Checked : Qt::Unchecked);
        // Signals are blocked here, so the itemChanged handler cannot grey the hidden entries;
        // they need their colour set directly.
        if (!entry.Shown)
            item->setForeground(ThemeColorToQColor(0x808080));
    }
}

// Rebuilds the setting from the control: row order becomes display order and the check mark
// becomes Shown. Hidden documents stay in the list, so they keep their place for when they are
// ticked again.
void TFormPreferences::StoreGameDocs()
{
    QList<GameDocumentEntry> docs;
    for (int i = 0; i < GameDocs->count(); ++i) {
        const QListWidgetItem *item = GameDocs->item(i);
        docs.append({item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked});
    }
    s_.GameDocs.GameDocs = docs;
}

// The setting is replaced before the control is filled, because FillGameDocs reads from it and,
// with signals blocked, stores nothing back.
void TFormPreferences::GameDocsButtonResetClick()
{
    s_.GameDocs.GameDocs = ResetGameDocs();
    FillGameDocs();
}

// Moves the current document one row up for direction 1 and one row down for any other value. With
// no selection currentRow is -1, and that case, like a move past either end, leaves everything
// unchanged.
void TFormPreferences::GameDocsButtonUpClick(int direction)
{
    const int row = GameDocs->currentRow();
    const int target = direction == 1 ? row - 1 : row + 1;
    if (row < 0 || target < 0 || target >= GameDocs->count())
        return;
    const QSignalBlocker blocker(GameDocs);
    // takeItem hands the item to this method and insertItem gives it back to the list. The target
    // needs no correction after the removal: moving B down in A B C D takes it from row 1, leaving
    // A C D, and inserting at 2 gives A C B D.
    QListWidgetItem *item = GameDocs->takeItem(row);
    GameDocs->insertItem(target, item);
    GameDocs->setCurrentRow(target);
    // Taking and inserting an item emits no itemChanged, so the new order has to be stored
    // explicitly.
    StoreGameDocs();
}

// Tag 2 opens the second page and any other value the first.
void TFormPreferences::ButtonPage1Click(int tag)
{
    const int index = tag == 2 ? 1 : 0;
    // Both buttons are checkable, so clicking the one already pressed has just unchecked it.
    // Setting both states every time puts that right and keeps exactly one pressed.
    buttonPage1_->setChecked(index == 0);
    buttonPage2_->setChecked(index == 1);
    if (pages_->currentIndex() != index)
        pages_->setCurrentIndex(index);
}

// Copies the settings into all controls. The binder goes first because UpdateHintBoxLabels reads
// the bars it fills. The document list, radio buttons and font label are not bound, so each needs
// its own step; a display mode other than 1 counts as the single panel, which keeps one radio
// button chosen.
void TFormPreferences::ReadSettings()
{
    binder_.Read();
    FillGameDocs();
    docsSinglePanel_->SetChecked(s_.GameDocs.DisplayMode != 1);
    docsTabs_->SetChecked(s_.GameDocs.DisplayMode == 1);
    UpdateHintBoxLabels();
    UpdateGameDocsFontLabel();
}

// Reads the settings again at each showing, so the dialog picks up values changed while it was
// hidden, including those that CorrectPreferencesOnClose filled in. Clearing closing_ lets the
// next close run its corrections again.
void TFormPreferences::showEvent(QShowEvent *event)
{
    closing_ = false;
    ReadSettings();
    WidenToLargeColumns(this);
    QDialog::showEvent(event);
    // Tag 2, set before showing, asks for the icon folder: page 1 opens with the focus in that
    // box. Tag is cleared afterwards, so the request counts once and a later showing keeps the
    // page last used.
    if (Tag == 2) {
        ButtonPage1Click(1);
        Vexa_IconsFolder->setFocus();
        Tag = 0;
    }
}

// One closing can arrive here twice, because QDialog::closeEvent calls the virtual reject for a
// visible dialog. closing_ lets the corrections run only the first time, and showEvent clears it
// again.
void TFormPreferences::FormCloseQuery()
{
    if (closing_)
        return;
    closing_ = true;
    CorrectPreferencesOnClose(s_.Main, s_.IconsFolder);
}

// Reached through the window's close button or close(). The settings are corrected before the base
// class hides the dialog, so they are already complete when the caller carries on.
void TFormPreferences::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
}

// Escape comes straight here without a close event, so the corrections have to be started from
// this path as well.
void TFormPreferences::reject()
{
    FormCloseQuery();
    QDialog::reject();
}

#include "moc_uPreferences.cpp"
