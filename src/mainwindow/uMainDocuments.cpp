// The main window's game documents panel and the arrangement of the screenshots area.
#include "mainwindow/uMainDocuments.h"
#include "ui/fonts/FontDialogs.h"
#include "core/MameIniPath.h"

#include "core/ArcadeSystems.h"
#include "core/ColorHelpers.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "ui/common/uStatus.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ShellHelpers.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainTheme.h"
#include "mainwindow/uMainToolBar.h"
#include "mainwindow/uMainWebPanel.h"
#include "catalogue/GamesListItems.h"
#include "ui/imagepanels/uImagePanels.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QTimer>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both Go To tables are indexed by document kind, which starts at 1, so slot 0 is a null filler.
// The same number indexes goToItems_ and Shown.HeadingLine. A new kind needs an entry in both
// tables at the same position; a missing one would still compile and leave a null pointer for
// BuildMenus.
const char *const GoToNames[GameDocumentKindCount + 1] = {nullptr,
                                                          "GameDocsGoToInformation",
                                                          "GameDocsGoToHistory",
                                                          "GameDocsGoToDriverInfo",
                                                          "GameDocsGoToStory",
                                                          "GameDocsGoToMarp",
                                                          "GameDocsGoToGameInit"};
const char *const GoToCaptions[GameDocumentKindCount + 1] = {nullptr,
                                                             "Go To Game Info",
                                                             "Go To History",
                                                             "Go To Driver Info",
                                                             "Go To Story",
                                                             "Go To Marp",
                                                             "Go To Game Initialization"};
// The position in this table is the value kept in LayoutIndex: 0 top, 1 bottom, 2 left, 3 right.
// ApplyGameDocumentsLayout and SplitterMoved rely on the same order, so it cannot be changed here
// alone.
const char *const LayoutNames[4] = {"GameDocumentsLayout1_Top", "GameDocumentsLayout2_Bottom", "GameDocumentsLayout3_Left",
                                    "GameDocumentsLayout4_Right"};
const char *const LayoutCaptions[4] = {"Top", "Bottom", "Left", "Right"};
// Pixels; the smallest size of the documents panel and also the floor for both sizes computed in
// ApplyGameDocumentsLayout.
constexpr int MinimumPanelSize = 50;

}   // namespace

// The form's Images must exist already, because BuildPanel moves its picture area. The form is the
// QObject parent and so deletes this object. The saved state is applied later, in StartUp.
TMainDocuments::TMainDocuments(TFormMain *form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("MainDocuments"));
    BuildPanel();
    BuildMenus();
}

// Takes the picture area out of the PanelImages layout and puts a splitter holding documents and
// pictures in its place, then adds the tab buttons and the manual button to the images tool bar.
void TMainDocuments::BuildPanel()
{
    TImagePanelsArea *area = form_->Images->Area;
    auto *box = qobject_cast<QVBoxLayout *>(form_->PanelImages->layout());
    // Remembered before the removal so that the new container lands in the same place; indexOf
    // gives -1 if the area was not in this layout, and the container is then appended.
    const int at = box->indexOf(area);
    box->removeWidget(area);
    PanelImagesDocuments = new QWidget(form_->PanelImages);
    PanelImagesDocuments->setObjectName(QStringLiteral("PanelImagesDocuments"));
    auto *column = new QVBoxLayout(PanelImagesDocuments);
    column->setContentsMargins(0, 0, 0, 0);
    SplitterMAMEInfo = new QSplitter(Qt::Vertical, PanelImagesDocuments);
    SplitterMAMEInfo->setObjectName(QStringLiteral("SplitterMAMEInfo"));
    SplitterMAMEInfo->setChildrenCollapsible(false);
    SplitterMAMEInfo->setHandleWidth(7);
    column->addWidget(SplitterMAMEInfo);

    PanelGameDocuments = new QWidget(SplitterMAMEInfo);
    PanelGameDocuments->setObjectName(QStringLiteral("PanelGameDocuments"));
    PanelGameDocuments->setMinimumSize(MinimumPanelSize, MinimumPanelSize);
    auto *inner = new QVBoxLayout(PanelGameDocuments);
    inner->setContentsMargins(0, 0, 0, 0);
    MAMEDocsText = new QTextBrowser(PanelGameDocuments);
    MAMEDocsText->setObjectName(QStringLiteral("MAMEDocsText"));
    // With this off the browser does not follow a link itself, which would replace the game's
    // text; anchorClicked is still emitted and MAMEDocsTextURLClick handles it.
    MAMEDocsText->setOpenLinks(false);
    MAMEDocsText->setFocusPolicy(Qt::ClickFocus);
    MAMEDocsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MAMEDocsText->document()->setDocumentMargin(7);
    MAMEDocsText->setContextMenuPolicy(Qt::CustomContextMenu);
    inner->addWidget(MAMEDocsText);
    connect(MAMEDocsText, &QTextBrowser::anchorClicked, this, &TMainDocuments::MAMEDocsTextURLClick);
    // The menu pointer is read at the moment of the click, since BuildMenus creates
    // PopupGameDocuments after this connection is made.
    connect(MAMEDocsText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupGameDocuments->popup(MAMEDocsText->mapToGlobal(pos)); });

    SplitterMAMEInfo->addWidget(PanelGameDocuments);
    SplitterMAMEInfo->addWidget(area);
    // Index 1 is the picture area at this point: it takes the extra room when the window grows,
    // while the documents keep their size.
    SplitterMAMEInfo->setStretchFactor(1, 1);
    connect(SplitterMAMEInfo, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });
    // Stays hidden until LoadGameDocumentFiles or ArrangeImagesAndDocsPanels shows it.
    PanelGameDocuments->hide();
    box->insertWidget(at < 0 ? box->count() : at, PanelImagesDocuments, 1);

    // The tab buttons of the tabbed display mode, on the images tool bar.
    auto *bar = qobject_cast<QHBoxLayout *>(form_->Images->ToolBar->layout());
    // Each button is inserted at position 0, so the one made last stands leftmost: Docs is created
    // first and Images second, which reads "Images, Docs" on the bar.
    const auto tabButton = [&](const char *name, const QString &caption, int tag) {
        auto *b = new QToolButton(form_->Images->ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setProperty("Tag", tag);
        // The clicked signal is not emitted by setChecked, so StartUp and DisplayModeChanged can
        // set the buttons without running the tab change.
        connect(b, &QToolButton::clicked, this, [this, tag] { ButtonPanelToggleClick(tag); });
        bar->insertWidget(0, b);
        b->hide();
        return b;
    };
    ButtonDocsPanelToggle = tabButton("ButtonDocsPanelToggle", QStringLiteral("Docs"), 1);
    ButtonImagePanelToggle = tabButton("ButtonImagePanelToggle", QStringLiteral("Images"), 0);
    QToolButton *pdf = NewShrinkingToolButton(form_->Images->ToolBar);
    pdf->setObjectName(QStringLiteral("ButtonOpenManualPDF"));
    pdf->setText(QStringLiteral("PDF Manual"));
    pdf->setToolTip(QStringLiteral("View Game Manual (PDF)"));
    pdf->setAutoRaise(true);
    connect(pdf, &QToolButton::clicked, form_, [this] { form_->ViewGameManualPdf(); });
    // Goes in front of the bar's last four items: with 10 items the index is 6. Items appended to
    // the bar before this point shift the button. With fewer than four the index is negative and
    // Qt appends.
    bar->insertWidget(bar->count() - 4, pdf);
}

void TMainDocuments::BuildMenus()
{
    // "Show MAME Game Documents" of the games list's pop-up, also in the View menu.
    PopupAutomaticGameInformation = form_->ActionByName("PopupAutomaticGameInformation");
    // The games list's pop-up may already hold this command. It is created here otherwise, with an
    // empty handler, because the connection below serves both cases.
    if (!PopupAutomaticGameInformation)
        PopupAutomaticGameInformation = form_->AddCommand(form_->PopupMenuGamesList, "PopupAutomaticGameInformation", QString(), {});
    PopupAutomaticGameInformation->setText(QStringLiteral("Show MAME Game Documents"));
    PopupAutomaticGameInformation->setEnabled(true);
    PopupAutomaticGameInformation->setCheckable(true);
    PopupAutomaticGameInformation->setShortcut(QKeySequence(Qt::Key_F3));
    PopupAutomaticGameInformation->setShortcutContext(Qt::WindowShortcut);
    // A window-wide short cut works through a widget of that window, so the action is added to the
    // form as well as to the menus.
    form_->addAction(PopupAutomaticGameInformation);
    // Connected to triggered, which a click or F3 emits but setChecked does not; StartUp therefore
    // has to call the handler itself.
    connect(PopupAutomaticGameInformation, &QAction::triggered, this, [this] { PopupAutomaticGameInformationClick(); });
    if (QMenu *view = form_->findChild<QMenu *>(QStringLiteral("MenuView")))
        view->addAction(PopupAutomaticGameInformation);

    PopupGameDocuments = new TBcBarPopupMenu(QString(), form_);
    PopupGameDocuments->setObjectName(QStringLiteral("PopupGameDocuments"));
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind) {
        goToItems_[kind] = form_->AddCommand(PopupGameDocuments, GoToNames[kind], QString::fromLatin1(GoToCaptions[kind]),
                                             [this, kind] { GoToHeading(kind); });
        // Tag holds the text block number of the kind's heading, with -1 for "no such heading".
        // RenderText fills it in and GoToHeading reads it.
        goToItems_[kind]->setProperty("Tag", -1);
        goToItems_[kind]->setVisible(false);
    }
    PopupGameDocuments->addSeparator()->setStatusTip(QStringLiteral("Layout"));
    // An action group is exclusive by default, so checking one layout unchecks the other three.
    auto *group = new QActionGroup(PopupGameDocuments);
    for (int layout = 0; layout < 4; ++layout) {
        layoutItems_[layout] = form_->AddCommand(PopupGameDocuments, LayoutNames[layout], QString::fromLatin1(LayoutCaptions[layout]),
                                                 [this, layout] { GameDocumentsLayoutClick(layout); });
        layoutItems_[layout]->setCheckable(true);
        group->addAction(layoutItems_[layout]);
    }
    PopupGameDocuments->addSeparator();
    form_->AddCommand(PopupGameDocuments, "GameDocumentsFont", QStringLiteral("Text Font"), [this] { GameDocumentsFontClick(); });
    QAction *customize = form_->AddCommand(PopupGameDocuments, "GameDocumentsCustomizePanel", QStringLiteral("Customize Panel"), [this] {
        // Looked up and tested again on each click, because the enabled state copied to the item
        // below is taken just once, while the menu is built.
        if (QAction *preferences = form_->ActionByName("MenuPreferences"); preferences && preferences->isEnabled())
            preferences->trigger();
    });
    if (QAction *preferences = form_->ActionByName("MenuPreferences"))
        customize->setEnabled(preferences->isEnabled());
    PopupGameDocuments->addSeparator();
    disableItem_ = form_->AddCommand(PopupGameDocuments, "PopupDisableGameDocs", QStringLiteral("Disable"), [this] {
        // Triggering the main item flips its check mark and runs the same handler as F3, so
        // switching off has a single path.
        PopupAutomaticGameInformation->trigger();
        form_->FocusGamesList();
    });
    disableItem_->setShortcut(QKeySequence(Qt::Key_F3));
    disableItem_->setShortcutContext(Qt::WidgetShortcut);   // F3 itself is the main item's
    disableItem_->setVisible(false);
}

// The check mark of the menu item is the on/off state; there is no separate flag to keep in step.
bool TMainDocuments::DocumentsOn() const { return PopupAutomaticGameInformation && PopupAutomaticGameInformation->isChecked(); }

bool TMainDocuments::TabbedMode() const { return form_->State.GameDocs.DisplayMode == 1; }

// Turns the saved settings into the state of menus, buttons and panels. It needs the objects made
// by the constructor and the theme colours already in the form.
void TMainDocuments::StartUp()
{
    GameDocumentsSettings &s = form_->State.GameDocs;
    // The index is used on arrays of four, so a stored value outside the range is corrected in the
    // settings themselves: 7 becomes 3 and -1 becomes 0.
    s.LayoutIndex = std::clamp(s.LayoutIndex, 0, 3);
    layoutItems_[s.LayoutIndex]->setChecked(true);
    ButtonImagePanelToggle->setVisible(TabbedMode());
    ButtonDocsPanelToggle->setVisible(TabbedMode());
    // A stored value other than 1 counts as the pictures tab, so exactly one of the two buttons
    // ends up checked.
    ButtonImagePanelToggle->setChecked(s.DisplayModeTabIndex != 1);
    ButtonDocsPanelToggle->setChecked(s.DisplayModeTabIndex == 1);
    ApplyFontAndColors();
    if (s.AutoGameDocs == 1) {
        if (FormStatus && FormStatus->isVisible())
            FormStatus->SetStatusMessage(QStringLiteral("Initializing external MAME game documents files."), true);
        PopupAutomaticGameInformation->setChecked(true);
        PopupAutomaticGameInformationClick();
    } else {
        // The other branch arranges the panels through LoadGameDocumentFiles, so the call is
        // needed here just for documents switched off.
        ArrangeImagesAndDocsPanels();
    }
}

// Brings the tab buttons in line with the new mode, rearranges the panels, and then loads the
// selected game again, since a panel that was hidden before may now be showing.
void TMainDocuments::DisplayModeChanged()
{
    const GameDocumentsSettings &s = form_->State.GameDocs;
    ButtonImagePanelToggle->setVisible(TabbedMode());
    ButtonDocsPanelToggle->setVisible(TabbedMode());
    ButtonImagePanelToggle->setChecked(s.DisplayModeTabIndex != 1);
    ButtonDocsPanelToggle->setChecked(s.DisplayModeTabIndex == 1);
    ArrangeImagesAndDocsPanels();
    form_->SelectedGameScreenshotsArea();
}

// Writes into the form's State and nowhere else, so it has to run before State is saved. The tab
// is stored just in tabbed mode; in the other mode the earlier choice is kept.
void TMainDocuments::Close()
{
    form_->State.GameDocs.AutoGameDocs = DocumentsOn() ? 1 : 0;
    if (TabbedMode())
        form_->State.GameDocs.DisplayModeTabIndex = ButtonDocsPanelToggle->isChecked() ? 1 : 0;
}

// Runs after the check mark has changed. The files are loaded before the refresh because the text
// is built from them.
void TMainDocuments::PopupAutomaticGameInformationClick()
{
    const bool on = DocumentsOn();
    LoadGameDocumentFiles(on);
    disableItem_->setVisible(on);
    if (on && ShouldRefreshGameDocuments())
        RefreshGameDocuments();
}

QString UsersMameFolder(const QString &mameExe)
{
    // The first of MAME's option folders the user may write into ("$HOME/.mame/" on Debian).
    if (mameExe.isEmpty())
        return QString();
    for (const QString &folder : MameIniFolders(mameExe))
        if (MayWriteIntoFolder(folder))
            return folder;
    return QString();
}

// Switching on reads the datafiles and shows the panel; switching off drops the files, the built
// text and the displayed text. Both end by rearranging the screenshots area.
void TMainDocuments::LoadGameDocumentFiles(bool enable)
{
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind) {
        // The block numbers are dropped in both directions, so no Go To command can jump by a
        // number from an earlier text.
        goToItems_[kind]->setProperty("Tag", -1);
        if (!enable)
            goToItems_[kind]->setVisible(false);
    }
    if (enable) {
        const ArcadeEmulatorRegistry &registry = form_->State.Registry;
        const QString exe = registry.EmulatorFile[ArcadeSystemMame];
        // Without a MAME program the ini path stays empty too. The leading :: on the next line is
        // needed: without it the name would resolve to this member function.
        const QString uiIni = exe.isEmpty() ? QString() : GetMameUiIniFile(registry, ArcadeSystemMame, exe);
        ::LoadGameDocumentFiles(Files, GameDocumentFolders(exe, uiIni, UsersMameFolder(exe)), exe);
        Files.UiIniFile = uiIni;
        PanelGameDocuments->show();
    } else {
        Files.Clear();
        // Shown has to match what the text widget holds, so both are emptied together.
        Shown = GameDocumentText();
        MAMEDocsText->clear();
        PanelGameDocuments->hide();
    }
    ArrangeImagesAndDocsPanels();
}

// RefreshGameDocuments does not test these conditions itself, so most callers ask here first. In
// tabbed mode the documents are not rebuilt while the pictures tab is in front.
bool TMainDocuments::ShouldRefreshGameDocuments() const
{
    return !Filling && DocumentsOn() && (!TabbedMode() || ButtonDocsPanelToggle->isChecked());
}

// With no game selected the query comes back with its default values.
GameDocumentQuery TMainDocuments::QueryForSelectedGame() const
{
    GameDocumentQuery q;
    if (const TEasyGameInfo *game = form_->SelectedGameItem()) {
        q.SetName = game->SetName;
        q.Parent = game->CloneOf;
        q.Driver = game->DriverName;
        q.SoftwareList = game->SoftwareList;
    }
    return q;
}

// Goes from the selected game to the displayed text: changed datafiles are reread,
// BuildGameDocuments makes the lines and heading positions, and RenderText writes them out.
void TMainDocuments::RefreshGameDocuments()
{
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind)
        goToItems_[kind]->setProperty("Tag", -1);
    const TEasyGameInfo *game = form_->SelectedGameItem();
    // During start-up nothing is written; StartUpScreenshotsAreaPanels queues a refresh for later.
    // With no selection the previous text stays in place.
    if (form_->StartupInProgress || !game)
        return;
    if (!IsMameLikeArcadeSystem(game->ArcadeSystem)) {
        // Has to come before Filling is set, because ClearGameDocumentsText returns at once while
        // Filling is true.
        ClearGameDocumentsText();
        return;
    }
    // While this is set, ShouldRefreshGameDocuments answers false and ClearGameDocumentsText does
    // nothing, so a nested call cannot disturb the text being built.
    Filling = true;
    // A datafile replaced while the program runs is read again.
    ReloadChangedDocumentFiles(Files);
    Shown = BuildGameDocuments(Files, form_->State.GameDocs.GameDocs, QueryForSelectedGame());
    RenderText();
    Filling = false;
}

// Writes each entry of Shown.Lines as one text block, so a line's index is also its block number;
// HeadingLine depends on this. It holds as long as no line contains a line break, since insertText
// would start another block there.
void TMainDocuments::RenderText()
{
    MAMEDocsText->setUpdatesEnabled(false);
    QTextDocument *doc = MAMEDocsText->document();
    doc->clear();
    QTextCursor cursor(doc);
    // Groups the insertions into one edit, so the document is not laid out again after each line.
    cursor.beginEditBlock();
    QTextBlockFormat plain;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat normal;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setFontUnderline(true);
    link.setForeground(QColor(0x33, 0x99, 0xFF));
    // A cleared QTextDocument still has one empty block, and the first line must use it. Inserting
    // a block for that line too would shift the numbering by one, and each heading jump would land
    // on the line before.
    bool first = true;
    for (const GameDocumentLine &line : Shown.Lines) {
        if (!first)
            cursor.insertBlock(line.Heading ? centred : plain, normal);
        else
            cursor.setBlockFormat(line.Heading ? centred : plain);
        first = false;
        if (line.Heading) {
            cursor.insertText(line.Text, bold);
        } else if (!line.Link.isEmpty() && line.Text.endsWith(line.Link)) {
            // The link is the tail of the line, so the text is split by length: for "Source: abc"
            // with link "abc", 11 - 3 leaves the 8 characters "Source: " as normal text.
            cursor.insertText(line.Text.left(line.Text.size() - line.Link.size()), normal);
            // One format object serves all links, so its target has to be replaced before each
            // insertion.
            link.setAnchorHref(line.Link);
            cursor.insertText(line.Link, link);
        } else {
            cursor.insertText(line.Text, normal);
        }
    }
    cursor.endEditBlock();
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind) {
        // A kind without a heading in this text has -1 here, which hides its Go To item.
        goToItems_[kind]->setProperty("Tag", Shown.HeadingLine[size_t(kind)]);
        goToItems_[kind]->setVisible(Shown.HeadingLine[size_t(kind)] != -1);
    }
    MAMEDocsText->moveCursor(QTextCursor::Start);
    MAMEDocsText->verticalScrollBar()->setValue(0);
    MAMEDocsText->setUpdatesEnabled(true);
}

// Empties the panel for a game that has no documents here. The datafiles stay loaded, so the next
// suitable game needs no new load.
void TMainDocuments::ClearGameDocumentsText()
{
    if (Filling || !DocumentsOn())
        return;
    Shown = GameDocumentText();
    MAMEDocsText->clear();
    for (int kind = 1; kind <= GameDocumentKindCount; ++kind) {
        goToItems_[kind]->setProperty("Tag", -1);
        goToItems_[kind]->setVisible(false);
    }
}

void TMainDocuments::GoToHeading(int kind)
{
    const int line = goToItems_[kind]->property("Tag").toInt();
    if (line < 0)
        return;
    const QTextBlock block = MAMEDocsText->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    // The rectangle is in document coordinates, the same pixels the scroll bar counts, so its top
    // is the scroll value that puts the heading at the upper edge. For a heading near the end the
    // bar stops at its maximum and the heading appears lower.
    const QRectF rect = MAMEDocsText->document()->documentLayout()->blockBoundingRect(block);
    MAMEDocsText->verticalScrollBar()->setValue(int(rect.top()));
}

void TMainDocuments::GameDocumentsLayoutClick(int layout)
{
    GameDocumentsSettings &s = form_->State.GameDocs;
    layoutItems_[layout]->setChecked(true);
    // Choosing the current layout again leaves the splitter as it is.
    if (layout == s.LayoutIndex)
        return;
    s.LayoutIndex = layout;
    ApplyGameDocumentsLayout();
}

// Sets direction, order and sizes of the two panels from the saved layout. It applies to the
// side-by-side mode with both panels showing; a lone panel needs no division.
void TMainDocuments::ApplyGameDocumentsLayout()
{
    if (TabbedMode() || !form_->Images)
        return;
    const GameDocumentsSettings &s = form_->State.GameDocs;
    QWidget *images = form_->Images->Area;
    // isVisibleTo asks whether a widget would show once PanelImages does, so the test also works
    // while the window itself is still hidden.
    if (!images->isVisibleTo(form_->PanelImages) || !PanelGameDocuments->isVisibleTo(form_->PanelImages))
        return;
    // Stops SplitterMoved from saving sizes that come from this code and not from the user.
    arranging_ = true;
    const int layout = std::clamp(s.LayoutIndex, 0, 3);
    const bool vertical = layout < 2;
    const bool documentsFirst = layout == 0 || layout == 2;
    SplitterMAMEInfo->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Inserting a widget the splitter already holds moves it, so this line alone sets the order;
    // the pictures take the other place.
    SplitterMAMEInfo->insertWidget(documentsFirst ? 0 : 1, PanelGameDocuments);
    SplitterMAMEInfo->setStretchFactor(SplitterMAMEInfo->indexOf(images), 1);
    SplitterMAMEInfo->setStretchFactor(SplitterMAMEInfo->indexOf(PanelGameDocuments), 0);
    const int sizes[4] = {s.LayoutTop_Height, s.LayoutBottom_Height, s.LayoutLeft_Width, s.LayoutRight_Width};
    const int total = vertical ? SplitterMAMEInfo->height() : SplitterMAMEInfo->width();
    // For the top layout with a splitter 600 high, a 7 pixel handle and a saved height of 200, the
    // documents get 200 and the pictures 393. A saved 20 is raised to 50, leaving 543.
    const int docs = std::max(MinimumPanelSize, sizes[layout]);
    const int rest = std::max(MinimumPanelSize, total - docs - SplitterMAMEInfo->handleWidth());
    SplitterMAMEInfo->setSizes(documentsFirst ? QList<int>{docs, rest} : QList<int>{rest, docs});
    arranging_ = false;
}

// Saves the size the user dragged to. Each of the four layouts has its own field, so going back to
// a layout restores its own size.
void TMainDocuments::SplitterMoved()
{
    if (arranging_ || TabbedMode() || !PanelGameDocuments->isVisible() || !form_->Images->Area->isVisible())
        return;
    GameDocumentsSettings &s = form_->State.GameDocs;
    const int size = SplitterMAMEInfo->orientation() == Qt::Vertical ? PanelGameDocuments->height() : PanelGameDocuments->width();
    // Same order as the sizes array in ApplyGameDocumentsLayout; both are indexed by LayoutIndex.
    int *fields[4] = {&s.LayoutTop_Height, &s.LayoutBottom_Height, &s.LayoutLeft_Width, &s.LayoutRight_Width};
    *fields[std::clamp(s.LayoutIndex, 0, 3)] = size;
}

// Decides which of the pictures, the documents and their common panel are visible, from the
// ShowImages setting, the documents' check mark and the display mode. Code that changes one of
// these has to call it afterwards.
void TMainDocuments::ArrangeImagesAndDocsPanels()
{
    if (!form_->Images)
        return;
    const bool images = form_->State.Settings.Main.ShowImages != 0;
    const bool docs = DocumentsOn();
    QWidget *area = form_->PanelImages;
    QWidget *pictures = form_->Images->Area;
    if (TabbedMode()) {
        const bool docsTab = ButtonDocsPanelToggle->isChecked();
        // In tabbed mode the tab in front picks the panel. ShowImages merely helps decide whether
        // the whole area is open, so the pictures tab works with that setting off as long as the
        // documents are on.
        area->setVisible(images || docs);
        pictures->setVisible(!docsTab);
        PanelGameDocuments->setVisible(docs && docsTab);
        return;
    }
    if (!images && !docs) {
        area->hide();
        return;
    }
    pictures->setVisible(images);
    PanelGameDocuments->setVisible(docs);
    area->show();
    // Two visible panels need a division of the space. Documents on their own fill the splitter
    // and are written again, except during start-up.
    if (images && docs)
        ApplyGameDocumentsLayout();
    else if (docs && !form_->StartupInProgress)
        RefreshGameDocuments();
}

void TMainDocuments::ButtonPanelToggleClick(int tab)
{
    GameDocumentsSettings &s = form_->State.GameDocs;
    // Both buttons are set explicitly because they are independent check buttons: a click on the
    // one already checked would otherwise leave neither checked.
    ButtonImagePanelToggle->setChecked(tab == 0);
    ButtonDocsPanelToggle->setChecked(tab == 1);
    if (s.DisplayModeTabIndex == tab)
        return;
    s.DisplayModeTabIndex = tab;
    form_->ResetImagePanels();
    ArrangeImagesAndDocsPanels();
    // Just the tab now in front is loaded. ShouldRefreshGameDocuments reads the Docs button, which
    // is why the buttons are set first.
    if (tab == 0)
        form_->RefreshGameImages(true);
    else if (ShouldRefreshGameDocuments())
        RefreshGameDocuments();
}

// Reads the colours in use from ThemeColors, so a changed theme or font has to be stored there
// before this is called.
void TMainDocuments::ApplyFontAndColors()
{
    const MainWindowColors &c = form_->ThemeColors;
    MAMEDocsText->setFont(GamesListHeaderFont(c.documentsFont));
    QPalette p = MAMEDocsText->palette();
    p.setColor(QPalette::Base, TColorToQColor(qint64(c.documentsBackgroundColor)));
    p.setColor(QPalette::Text, TColorToQColor(qint64(c.documentsFont.color)));
    MAMEDocsText->setPalette(p);
}

void TMainDocuments::GameDocumentsFontClick()
{
    // A reference into the night or light theme, so the dialog's choice is stored in the theme
    // itself and the other theme keeps its own font.
    ThemeFont &setting = NightModeEnabled ? form_->Theme.night.NightModeGameDocsFont_Setting
                                          : form_->Theme.light.GameDocsFont_Setting;
    if (!ChooseThemeFont(form_, 6, setting))
        return;
    // ThemeColors holds its own copy of the font, and ApplyFontAndColors reads that copy.
    form_->ThemeColors.documentsFont = setting;
    ApplyFontAndColors();
}

void TMainDocuments::MAMEDocsTextURLClick(const QUrl &url)
{
    // Links come from datafiles: only web addresses and existing local files open.
    OpenInShell(url.toString());
    form_->FocusGamesList();
}

// ---- The main window's part --------------------------------------------------------------------

void TFormMain::SetupScreenshotsAreaPanels()
{
    // The constructor uses Images, so the pictures part of the window must be set up before this.
    Documents = new TMainDocuments(this);
    WebPanel = new TMainWebPanel(this);
    // "Show Images" arranges pictures and documents again.
    if (QAction *show = ActionByName("MenuShowImages"))
        connect(show, &QAction::triggered, Documents, [this] { Documents->ArrangeImagesAndDocsPanels(); });
}

void TFormMain::StartUpScreenshotsAreaPanels()
{
    ToolBarUi->ApplySettings();
    Documents->StartUp();
    WebPanel->StartUp();
    // The documents of the game selected at start-up are written once the start-up is over.
    QTimer::singleShot(0, Documents, [this] {
        // The zero timer fires once control is back in the event loop. The conditions are tested
        // then and not when it is queued, because the web panel or the tab may have changed in
        // between.
        if (!StartupInProgress && !WebPanel->IsShown() && Documents->ShouldRefreshGameDocuments())
            Documents->RefreshGameDocuments();
    });
}

void TFormMain::CloseScreenshotsAreaPanels()
{
    Documents->Close();
    WebPanel->Close();
}

// Passes a change of selection to what the screenshots area shows: the web panel if it is open,
// otherwise pictures and documents together, or just the tab in front.
void TFormMain::SelectedGameScreenshotsArea()
{
    const TEasyGameInfo *game = SelectedGameItem();
    if (game && game->ArcadeSystem == 255)
        Documents->ClearGameDocumentsText();
    // isHidden is true when the panel itself was hidden, and not merely because the window is not
    // showing yet.
    if (PanelImages->isHidden()) {
        SelectedGameImages();
        return;
    }
    // The web panel comes first: while it is shown, neither pictures nor documents are loaded for
    // the new selection.
    if (WebPanel->IsShown()) {
        if (game)
            WebPanel->NavigateGameInfo(game->SetName, game->SoftwareList, game->ArcadeSystem == 255);
        return;
    }
    if (!Documents->TabbedMode()) {
        if (Documents->ShouldRefreshGameDocuments())
            Documents->RefreshGameDocuments();
        SelectedGameImages();
    } else if (Documents->ButtonImagePanelToggle->isChecked()) {
        SelectedGameImages();
    } else if (Documents->ShouldRefreshGameDocuments()) {
        Documents->RefreshGameDocuments();
    }
}

#include "moc_uMainDocuments.cpp"
