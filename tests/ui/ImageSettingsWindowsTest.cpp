// The image settings windows: the selectors, the layout editor, the category settings, the
// thumbnail settings and the video preview settings.
#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/PixelContrast.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/TColorBoxEx.h"

#include "core/DisplaySettings.h"
#include "core/Globals.h"
#include "core/GamesFilterSettings.h"
#include "ui/imagesettings/uImageCategorySettings.h"
#include "ui/imagesettings/uImageLayoutSettings.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/imagesettings/uThumbnailViewSettings.h"
#include "ui/imagesettings/uVideoPreviewSettings.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/imagesmanager/uImageDeleteRename.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Opens the image tool windows without a running program and checks their choices, saved settings,
// sizes and drawing. The tests call a window's slots directly, answer its nested choosers through
// replaceable callbacks such as ChooseCategory and ChooseFolder, then read the result back from
// its getters. Display size and night mode are global state, so a test sets them before it builds
// a window and they have to be put back afterwards. Measurements are taken after show() and a
// round of events, once the layouts have settled. ItemLayout reads the layout number a list item
// carries in its data.
int ItemLayout(const QListWidgetItem *item) { return item->data(Qt::UserRole + 40).toInt(); }

}   // namespace

// Both selectors leave out or refuse what the appearance settings hide, and neither reports a
// choice unless a permitted one was confirmed.
TEST(ImageSelectors, LayoutsInSteppingAndGhostedCategories)
{
    ImageAppearance a;
    a.LayoutVisible[3] = 0;
    a.LayoutVisible[5] = 0;
    // The second argument is the layout selected at the start. With 3 and 5 left out, rows and
    // layout numbers no longer agree, so the checks read the number from each item's data and
    // never from its row.
    TFormImageLayoutSelector layouts(a, 6);
    QList<int> listed;
    for (int i = 0; i < layouts.LayoutsListView->count(); ++i)
        listed << ItemLayout(layouts.LayoutsListView->item(i));
    EXPECT_FALSE(listed.contains(3));
    EXPECT_FALSE(listed.contains(5));
    EXPECT_TRUE(listed.contains(0));
    ASSERT_EQ(layouts.LayoutsListView->selectedItems().size(), 1);
    EXPECT_EQ(ItemLayout(layouts.LayoutsListView->selectedItems().first()), 6);
    layouts.LayoutsListView->clearSelection();
    layouts.accept();
    // QDialog::accept() would set the result to Accepted. It stays at its starting value,
    // Rejected, only if the selector's own accept() returns early when nothing is selected.
    EXPECT_EQ(layouts.result(), QDialog::Rejected) << "OK without a selection keeps the window open";

    a.Enabled[4] = 0;
    // The selector opens on category 4, the very one just hidden, so the starting selection itself
    // has to be refused.
    TFormImageCategorySelector categories(a, 4);
    EXPECT_FALSE(categories.ButtonOk->isEnabled()) << "a hidden category cannot be chosen";
    // Calling accept() directly goes past the disabled button, so accept() has to refuse the
    // hidden category itself.
    categories.accept();
    EXPECT_FALSE(categories.Choice().has_value());
    // Row 3 stands for category 3 because the hidden category, 4, comes after it and cannot shift
    // the row.
    categories.CategoriesListView->setCurrentRow(3);
    EXPECT_TRUE(categories.ButtonOk->isEnabled());
    categories.accept();
    EXPECT_EQ(categories.Choice(), std::optional<int>(3));
    TFormImageCategorySelector cancelled(a, 2);
    // Category 2 was given at the start, yet reject() must not hand it back as if it had been
    // chosen.
    cancelled.reject();
    EXPECT_FALSE(cancelled.Choice().has_value()) << "cancel gives no category";
}

// The selector shows each layout as a picture of its own panels: one colour per panel, where the
// layout puts it (points given within the 4:3 images panel the picture draws).
TEST(ImageSelectors, EachLayoutIsPicturedByItsOwnPanels)
{
    ImageAppearance a;
    TFormImageLayoutSelector selector(a, 0);
    const int size = selector.LayoutsListView->iconSize().width();
    std::map<int, QImage> pictures;
    for (int i = 0; i < selector.LayoutsListView->count(); ++i) {
        const QListWidgetItem *item = selector.LayoutsListView->item(i);
        // QImage's comparison calls pictures of different formats unequal, so all are brought to
        // one format. Otherwise two identical drawings could pass as different.
        pictures[ItemLayout(item)] = item->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The map is keyed by layout number, so a number listed twice would collapse into one entry
    // and show up here as a count that is too small.
    ASSERT_EQ(pictures.size(), size_t(ScreenshotLayoutCount));
    for (const auto &[layout, picture] : pictures)
        for (const auto &[other, otherPicture] : pictures)
            if (layout < other) {
                // The test layout < other visits each pair once and skips a picture's comparison
                // with itself: 27 layouts give 27 * 26 / 2 = 351 comparisons.
                EXPECT_FALSE(picture == otherPicture) << "layouts " << layout << " and " << other << " look the same";
            }
    // Turns a point of the 4:3 panel into a pixel of the icon, where the panel lies centred with a
    // strip above and below. In a 128-pixel square icon the frame is 96 high and starts at 16, so
    // (0.06, 0.1) is read at x = 7, y = 16 + 9 = 25. A negative y lands in the strip above.
    const auto at = [&](int layout, double x, double y) {
        const QImage &picture = pictures[layout];
        const int frame = picture.width() * 3 / 4;
        return picture.pixelColor(int(x * picture.width()), (picture.height() - frame) / 2 + int(y * frame));
    };
    struct Point {
        double x, y;
    };
    // Each row names two points and whether they lie in one panel. A panel is filled with a single
    // colour, so equal colours mean the same panel and different colours mean two.
    const struct {
        int layout;
        Point a, b;
        bool samePanel;
    } cases[] = {
        {0, {0.06, 0.1}, {0.9, 0.9}, true},     // Single: one panel
        {1, {0.06, 0.1}, {0.06, 0.6}, false},   // Dual [Layout 1]: panel 1 on top of panel 2
        {1, {0.06, 0.1}, {0.9, 0.1}, true},
        {2, {0.06, 0.1}, {0.56, 0.1}, false},   // Dual [Layout 2]: side by side
        {2, {0.06, 0.1}, {0.06, 0.9}, true},
        {9, {0.06, 0.1}, {0.56, 0.1}, false},   // Quad [Layout 1 Hor]: four quarters
        {9, {0.06, 0.1}, {0.06, 0.6}, false},
        {9, {0.06, 0.6}, {0.56, 0.6}, false},
        {9, {0.56, 0.1}, {0.56, 0.6}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(at(c.layout, c.a.x, c.a.y) == at(c.layout, c.b.x, c.b.y), c.samePanel)
            << "layout " << c.layout << " at (" << c.a.x << ", " << c.a.y << ") and (" << c.b.x << ", " << c.b.y << ")";
    // An empty picture would also satisfy the Single row above, since its two points would match.
    // Comparing with y = -0.1, in the strip above the frame, shows that something was drawn.
    EXPECT_NE(at(0, 0.06, 0.1), at(0, 0.5, -0.1)) << "the panel is drawn, not the background";
}

// In the large-screen mode the selector's grid is seven tiles across and four down: all 27 layouts
// show without scrolling.
TEST(ImageSelectors, LargeScreenGridShowsSevenLayoutsAcross)
{
    // The mode is a global that other tests read as well, so its value is kept and written back at
    // the end.
    const quint8 was = UltraHD4KMode;
    UltraHD4KMode = 1;
    {
        // The inner block destroys the selector before the mode is changed back, so the window
        // never lives under a mode other than the one it was built for.
        ImageAppearance a;
        TFormImageLayoutSelector selector(a, 0);
        selector.show();
        QCoreApplication::processEvents();
        const QListWidget *list = selector.LayoutsListView;
        // Items of one row share their top edge, so counting the items level with the first gives
        // the number of columns. The rectangles are valid only after the events above have laid
        // the list out.
        const int firstRow = list->visualItemRect(list->item(0)).top();
        int across = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->visualItemRect(list->item(i)).top() == firstRow)
                ++across;
        EXPECT_EQ(across, 7);
        // The items run row by row, so if the last one is wholly in view the earlier ones are too.
        // 27 layouts in rows of seven fill three rows and put six in the fourth.
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))))
            << "the last layout needs scrolling";
    }
    // The checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    // An ASSERT in the block would return early and leave the large mode on for later tests.
    UltraHD4KMode = was;
}

// Walks one editor window through its rules in sequence. Later steps build on earlier ones: the
// category 9 set for layout 4 is what the cancelled choice at the end has to preserve.
TEST(ImageLayoutEditor, SingleQuadHideAllAndCopy)
{
    LayoutCategorySet set;
    ImageAppearance a;
    TFormImageLayoutSettings w(set, 12, a);
    int next = 3;   // the category the selector "chooses"
    // Stands in for the selector window. It captures next by reference, so assigning next later
    // changes what the following clicks choose. An empty optional means the user cancelled.
    w.ChooseCategory = [&](int) { return std::optional<int>(next); };

    w.SelectLayout(0);
    // The first argument is the panel, counted from 1. With false the click goes to the Category
    // set, not to ConsoleCategory.
    w.SlotClicked(1, false);
    EXPECT_EQ(w.Settings().Layouts[0].Category[1], 3);
    EXPECT_EQ(w.Settings().Layouts[0].ConsoleCategory[1], 3) << "Single has one category for both sets";

    w.SelectLayout(1);
    w.PanelBoxClicked(2, false);
    // One flag serves both sets, so a click in the first group also disables the panel's slot in
    // the console group.
    EXPECT_FALSE(w.Settings().Layouts[1].Image2Enabled);
    EXPECT_FALSE(w.ConsoleSlot[2]->isEnabled()) << "a hidden panel is hidden in both groups";
    w.SelectLayout(12);
    w.PanelBoxClicked(2, false);
    EXPECT_TRUE(w.Settings().Layouts[12].Image2Enabled) << "quad layouts show every panel";

    // The first call hides and the second shows again. Layout 0 stays visible, and so does 12,
    // which is both the layout the window was opened with and the one now selected.
    w.ToggleAllLayouts();
    for (int l = 0; l < ScreenshotLayoutCount; ++l)
        EXPECT_EQ(w.Settings().Layouts[size_t(l)].Visible, l == 0 || l == 12) << l;
    w.ToggleAllLayouts();
    EXPECT_TRUE(w.Settings().Layouts[5].Visible);

    w.SelectLayout(4);   // triple
    next = 9;
    for (int p = 1; p <= 3; ++p)
        w.SlotClicked(p, false);
    w.SlotClicked(4, false);   // no such panel: nothing happens
    // Copies the Category set of the selected layout into its ConsoleCategory set. Only the three
    // panels of a triple layout take part, so slot 4 still reads -1, the value for no category.
    w.CopyAllSystemsToConsole();
    const LayoutCategoryRecord &r = w.Settings().Layouts[4];
    EXPECT_EQ(r.ConsoleCategory[1], 9);
    EXPECT_EQ(r.ConsoleCategory[3], 9);
    EXPECT_EQ(r.ConsoleCategory[4], -1) << "nothing for a panel the layout lacks";

    w.ChooseCategory = [](int) { return std::optional<int>(); };
    w.SlotClicked(1, false);
    EXPECT_EQ(w.Settings().Layouts[4].Category[1], 9) << "a cancelled choice keeps the category";
}

// Checks the visibility rules first, then the folder edits per system. Folder edits are read back
// from Folders() without closing the window, so each one must be stored at once.
TEST(ImageCategorySettings, GameSnapshotStaysAndFolderChoices)
{
    ImageCategoryFolders folders;
    // The first index is the system and the second the category, here category 1 of systems 1 and
    // 2.
    folders.Arcade[1][1] = "snap";
    folders.Arcade[2][1] = "old";   // Supermodel
    ImageAppearance a;
    TFormImageCategorySettings w(folders, a, nullptr, 1);
    w.ToggleAllCategories();
    EXPECT_EQ(w.Appearance().Enabled[1], 1) << "Game Snapshot is never hidden";
    EXPECT_EQ(w.Appearance().Enabled[0], 0);
    // The label names what the next click will do, so it offers to show the categories once they
    // are hidden.
    EXPECT_EQ(w.LabelShowHideCategories->text(), "SHOW ALL CATEGORIES");
    // Hiding category 1 on its own is refused just as it is in the hide-all step.
    w.SetCategoryVisible(1, false);
    EXPECT_EQ(w.Appearance().Enabled[1], 1);
    w.ToggleAllCategories();
    EXPECT_EQ(w.Appearance().Enabled[0], 1);

    QStringList chosen{"/pics/a", "/pics/b/"};
    // Each call takes the next folder off the list, and an empty string stands for a cancelled
    // choice once the list is used up. The list is captured by reference, so it can be refilled
    // for the next system.
    w.ChooseFolder = [&](const QString &) { return chosen.isEmpty() ? QString() : chosen.takeFirst(); };
    w.SelectSystem(true, 1);
    w.SelectCategory(1);
    w.SelectFolderClick();
    w.SelectFolderClick();
    // System 1 appends to what is there: "snap", then "/pics/a", then "/pics/b/" with its trailing
    // slash removed, joined by semicolons.
    EXPECT_EQ(w.Folders().Arcade[1][1], "snap;/pics/a;/pics/b") << "MAME keeps a list";
    chosen = {"/x", "/y"};
    w.SelectSystem(true, 2);
    // The category chosen before the system change still applies, since the result lands in
    // Arcade[2][1]. Here a choice replaces the folder: "old" becomes "/x", then "/y".
    w.SelectFolderClick();
    w.SelectFolderClick();
    EXPECT_EQ(w.Folders().Arcade[2][1], "/y") << "other emulators have one folder";
    w.SelectSystem(false, 3);
    w.ImageCategoryFolder->setText("console/snaps");
    EXPECT_EQ(w.Folders().Console[3][1], "console/snaps");
    EXPECT_EQ(w.Folders().Arcade[2][1], "/y") << "each system keeps its own edit";
}

// The list hears from the window only through ApplyToList, so recording those calls shows exactly
// when settings leave it.
TEST(ThumbnailSettings, UpdateThenAbortPutsEverythingBack)
{
    MessageBoxAnswers answers;   // the sample pictures are not in the test's program folder
    ThumbnailSettings current;
    std::vector<std::pair<ThumbnailSettings, bool>> applied;
    TFormThumbnailViewSettings w(current, true, true);
    // The settings are stored by value, so later edits in the window cannot change an earlier
    // record. The flag tells whether the screenshots panel is shown.
    w.ApplyToList = [&](const ThumbnailSettings &s, bool images) { applied.emplace_back(s, images); };
    w.GridWidthSize->setValue(300);
    w.ShowPreviewScreenshotsPanel->setChecked(false);
    w.ShowSystemIcon->setChecked(false);
    EXPECT_TRUE(applied.empty()) << "nothing reaches the list before Update";
    w.Update();
    // An ASSERT, because the next lines index the first record and would read past the end of an
    // empty vector.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].first.WidthSize, 300);
    EXPECT_EQ(applied[0].first.SystemIconVisible, 0);
    EXPECT_FALSE(applied[0].second);
    // After an Update, Abort sends the settings the window was opened with through the same
    // callback, which makes a second record.
    w.Abort();
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].first.WidthSize, current.WidthSize);
    EXPECT_EQ(applied[1].first.SystemIconVisible, 1);
    EXPECT_TRUE(applied[1].second) << "the screenshots panel comes back too";

    // Only the third argument differs from the window above, and it is what disables the Update
    // button.
    TFormThumbnailViewSettings untouched(current, true, false);
    untouched.ApplyToList = [&](const ThumbnailSettings &s, bool images) { applied.emplace_back(s, images); };
    EXPECT_FALSE(untouched.ButtonApply->isEnabled()) << "Update only in the Thumbnails view";
    // Nothing was applied from this window, so Abort must stay silent. Both windows write to the
    // same vector, so the count remains 2.
    untouched.Abort();
    EXPECT_EQ(applied.size(), 2u) << "nothing to put back";
}

// The border colour's text is whole in its box, the default colour's "Custom RGB(...)" as a
// custom colour at its widest, in both sizes.
TEST(ThumbnailSettings, BorderColourTextIsWhole)
{
    MessageBoxAnswers answers;   // the sample pictures are not in the test's program folder
    for (const int large : {0, 1}) {
        const UltraHDModeScope mode(large);
        // 0xFEFEFE is 254 in each of its three parts, so every number in the text takes three
        // digits.
        for (const int colour : {10902593, 0xFEFEFE}) {
            SCOPED_TRACE(QStringLiteral("%1, colour %2").arg(large ? "large" : "normal").arg(colour).toStdString());
            ThumbnailSettings current;
            current.BorderColor = colour;
            TFormThumbnailViewSettings w(current, true, true);
            w.show();
            QCoreApplication::processEvents();
            const TColorBoxEx *box = w.BorderColor;
            const QString text = box->ItemText(box->currentIndex());
            // A colour matched to a named entry would have a different text, and the width check
            // would then measure the wrong string.
            ASSERT_TRUE(text.startsWith(QLatin1String("Custom RGB("))) << text.toStdString();
            // Only the part of the face that the box leaves for its text counts, not the full
            // width of the control.
            const QRect room = TColorBoxEx::ItemTextRect(box->FaceRect(box->size()));
            EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(text), room.width())
                << "\"" << text.toStdString() << "\" is cut in " << room.width() << " pixels";
            w.close();
        }
    }
}

// Edits stay in the window's own copy, one per system, until Result() is read, and Reset goes back
// to the settings given at the start.
TEST(VideoPreviewSettings, WorkingCopyAndResets)
{
    VideoPreviewSettings saved;
    saved.ArcadeVideoFolders[1] = "videos/mame";
    saved.MediaPlayerParameters = "%1 --fs";
    TFormVideoPreviewSettings w(saved, nullptr);
    w.SelectSystem(true, 1);
    EXPECT_EQ(w.VideoPreviewFolder->text(), "videos/mame");
    w.VideoPreviewFolder->setText("edited");
    w.SelectSystem(false, 5);
    w.VideoPreviewFolder->setText("console five");
    // Coming back to system 1 reloads the field from the working copy. Reading it from the saved
    // settings would bring "videos/mame" back and lose the edit.
    w.SelectSystem(true, 1);
    EXPECT_EQ(w.VideoPreviewFolder->text(), "edited") << "the edit survives a system change";
    w.VideoPreviewMediaPlayerParameters->setText("-x");
    const VideoPreviewSettings r = w.Result();
    EXPECT_EQ(r.ArcadeVideoFolders[1], "edited");
    EXPECT_EQ(r.ConsoleVideoFolders[5], "console five");
    EXPECT_EQ(r.MediaPlayerParameters, "-x");
    // The button is found by its object name. If none matched, nothing would be clicked and the
    // field would still read "edited", so the check below would fail.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->objectName() == "ButtonResetVideoPreviewFolder")
            b->click();
    EXPECT_EQ(w.VideoPreviewFolder->text(), "videos/mame") << "Reset gives the saved folder, not the typed one";
}

// Every window of the image tools in the large-screen mode, against the sizes a user sees: the
// window's client size (0 where none is given), its base font, and the sizes of named controls
// (an icon size for lists and buttons, the control's own size otherwise).
TEST(ImageWindowsLargeScreen, WindowsTakeTheirLargeSizes)
{
    // Has to come before the windows are built, since they take their sizes from the mode.
    UltraHDModeScope large(1);
    MessageBoxAnswers answers;   // the thumbnail samples are not in the test's program folder
    // Says which property of the control an expected size is compared with.
    enum class Measure { Icon, Grid, Widget, FontSize };
    struct Expect {
        const char *control;
        Measure measure;
        QSize size;   // for FontSize: the width holds the point size
    };
    struct Case {
        const char *window;
        // A function and not a finished window, so that each window is built only when its turn
        // comes and is gone before the next one opens.
        std::function<std::unique_ptr<QWidget>()> open;
        QSize client;
        int baseFont;
        std::vector<Expect> expects;
    };
    // Two of the cases capture this by reference, so it must outlive the table.
    const ImageAppearance appearance;
    const std::vector<Case> cases = {
        {"Thumbnail Settings",
         [] { return std::make_unique<TFormThumbnailViewSettings>(ThumbnailSettings(), true, true); },
         {840, 1075},
         16,
         {{"GridWidthSizeScale", Measure::FontSize, {16, 0}}, {"ButtonConfirm", Measure::FontSize, {16, 0}}}},
        {"Video Preview Settings",
         [] { return std::make_unique<TFormVideoPreviewSettings>(VideoPreviewSettings(), nullptr); },
         {2356, 0},
         16,
         {{"SystemsVideoPreview", Measure::Icon, {128, 128}},
          {"SystemsVideoPreview", Measure::Grid, {156, 243}},
          {"ButtonOk", Measure::Widget, {168, 45}}}},
        {"Image Layout Settings",
         [&] { return std::make_unique<TFormImageLayoutSettings>(LayoutCategorySet(), 0, appearance); },
         {0, 0},
         16,
         {{"LayoutListView", Measure::Icon, {128, 128}},
          {"ImageScrLayout", Measure::Widget, {530, 330}},
          {"IconLayScr1", Measure::Icon, {128, 128}},
          {"ButtonClose", Measure::Widget, {168, 45}},
          {"ButtonAbort", Measure::Widget, {168, 45}}}},
        {"Image Category Settings",
         [&] { return std::make_unique<TFormImageCategorySettings>(ImageCategoryFolders(), appearance, nullptr, 1); },
         {2356, 0},
         16,
         {{"Systems", Measure::Icon, {128, 128}},
          {"Systems", Measure::Grid, {156, 243}},
          {"ImageCategory_Selector", Measure::Icon, {128, 128}},
          {"ButtonCancel", Measure::Widget, {168, 45}}}},
        {"Rename Image File",
         [] { return std::make_unique<TFormImageDeleteRename>(1, QStringLiteral("/nowhere/pacman.png"), ImageDeleteRenameGame(), nullptr); },
         {1360, 645},
         16,
         {{"ImagePreview", Measure::Widget, {476, 476}},
          {"FrameImageCategoryIcon", Measure::Widget, {144, 144}},
          {"ButtonOk", Measure::Widget, {168, 45}}}},
        {"Layout Dimensions",
         [] { return std::make_unique<TFormImageLayoutDimensions>(); },
         {550, 655},
         0,
         {{"ImageScrLayout", Measure::Widget, {530, 330}},
          {"LabelImagesPanel", Measure::FontSize, {18, 0}},
          {"LabelImage1", Measure::FontSize, {18, 0}},
          {"LabelImage4Dimensions", Measure::FontSize, {18, 0}},
          {"LabelLayoutTitle", Measure::FontSize, {18, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<QWidget> window = c.open();
        window->show();
        QCoreApplication::processEvents();
        if (c.client.width() > 0) {
            EXPECT_EQ(window->width(), c.client.width());
        }
        if (c.client.height() > 0) {
            EXPECT_EQ(window->height(), c.client.height());
        }
        if (c.baseFont > 0) {
            EXPECT_EQ(window->font().pointSize(), c.baseFont);
        }
        for (const Expect &e : c.expects) {
            SCOPED_TRACE(e.control);
            auto *w = window->findChild<QWidget *>(QString::fromLatin1(e.control));
            // A control that is not found ends the whole test, so the windows later in the table
            // are then not checked.
            ASSERT_NE(w, nullptr);
            switch (e.measure) {
            // Lists and buttons have separate iconSize() functions with no common base, so both
            // types are tried. Any other control counts as a failure instead of passing unchecked.
            case Measure::Icon:
                if (auto *view = qobject_cast<QAbstractItemView *>(w))
                    EXPECT_EQ(view->iconSize(), e.size);
                else if (auto *button = qobject_cast<QAbstractButton *>(w))
                    EXPECT_EQ(button->iconSize(), e.size);
                else
                    ADD_FAILURE() << "no icon size";
                break;
            case Measure::Grid:
                ASSERT_NE(qobject_cast<QListView *>(w), nullptr);
                EXPECT_EQ(qobject_cast<QListView *>(w)->gridSize(), e.size);
                break;
            case Measure::Widget: EXPECT_EQ(w->size(), e.size); break;
            // pointSize() is -1 for a font set in pixels, so this also requires the font to be
            // given in points.
            case Measure::FontSize: EXPECT_EQ(w->font().pointSize(), e.size.width()); break;
            }
        }
    }
}

// The systems lists of the two per-system windows show fifteen systems across and all of them in
// five rows; the category settings show the seventeen categories in two rows of nine, with the
// system's name beside the category's in place of the title panel.
TEST(ImageWindowsLargeScreen, SystemsAndCategoryGrids)
{
    UltraHDModeScope large(1);
    const ImageAppearance appearance;
    TFormImageCategorySettings categories(ImageCategoryFolders(), appearance, nullptr, 1);
    TFormVideoPreviewSettings videos(VideoPreviewSettings(), nullptr);
    // Counts the rows as the number of different top edges, and reports through across how many
    // items are level with the first. Seventeen items in rows of nine give two tops and across =
    // 9, with eight in the second row.
    const auto rows = [](const QListWidget *list, int &across) {
        QList<int> tops;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden() && !tops.contains(list->visualItemRect(list->item(i)).top()))
                tops << list->visualItemRect(list->item(i)).top();
        across = 0;
        for (int i = 0; i < list->count(); ++i)
            across += list->visualItemRect(list->item(i)).top() == tops.value(0) ? 1 : 0;
        return int(tops.size());
    };
    for (QDialog *window : {static_cast<QDialog *>(&categories), static_cast<QDialog *>(&videos)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        QCoreApplication::processEvents();
        auto *systems = window->findChild<QListWidget *>(window == &videos ? "SystemsVideoPreview" : "Systems");
        ASSERT_NE(systems, nullptr);
        int across = 0;
        // Five rows of fifteen hold between 61 and 75 systems, so a list that outgrows 75 will
        // fail here.
        EXPECT_EQ(rows(systems, across), 5);
        EXPECT_EQ(across, 15);
        EXPECT_TRUE(systems->viewport()->rect().contains(systems->visualItemRect(systems->item(systems->count() - 1))))
            << "every system without scrolling";
    }
    int across = 0;
    // The category window was shown and laid out in the loop above, so its second list can be
    // measured straight away.
    EXPECT_EQ(rows(categories.ImageCategory_Selector, across), 2);
    EXPECT_EQ(across, 9);
    EXPECT_EQ(categories.ImageCategory_Selector->gridSize().height(), 156);
    EXPECT_FALSE(categories.LabelSystemType->isVisible()) << "no title panel";
    EXPECT_TRUE(categories.LabelSystemTitle->isVisible());
    EXPECT_EQ(categories.LabelSystemTitle->text(), categories.Systems->currentItem()->text().toUpper());
    EXPECT_TRUE(categories.LabelImageCategoryFolder->text().startsWith("Image Folder [")) << categories.LabelImageCategoryFolder->text().toStdString();
    auto *help = categories.findChild<QPushButton *>("ButtonZippedImages");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "Help");
}

// The hint box over a panel: a 32-pixel mark, the name at 16 and the details at 14 points in a
// box 80 high in the large-screen mode; 16, 10, 9 and 48 otherwise. It is as wide as the wider
// line plus twice the mark and 4.
TEST(ImageWindowsLargeScreen, HintBoxBothWays)
{
    const struct {
        int mode;
        int icon, name, details, height;
    } cases[] = {{1, 32, 16, 14, 80}, {0, 16, 10, 9, 48}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        UltraHDModeScope mode(c.mode);
        TImagePanel panel(1, nullptr);
        TImageHintBox *box = panel.Hint;
        // SetTexts also sizes the box, so the panel never has to be shown for the measurements
        // below.
        box->SetTexts(QStringLiteral("Game Snapshot"), QStringLiteral("640x480 (PNG)"), false);
        EXPECT_EQ(box->Layout().IconSize, c.icon);
        EXPECT_EQ(box->NameFont().pointSize(), c.name);
        EXPECT_EQ(box->DetailsFont().pointSize(), c.details);
        EXPECT_EQ(box->height(), c.height);
        // Each line is measured in its own font, because the longer text need not be the wider
        // one.
        const int wider = std::max(QFontMetrics(box->NameFont()).horizontalAdvance(QStringLiteral("Game Snapshot")),
                                   QFontMetrics(box->DetailsFont()).horizontalAdvance(QStringLiteral("640x480 (PNG)")));
        // With a wider line of 120 pixels the box would be 120 + 64 + 4 = 188 wide in the large
        // mode and 120 + 32 + 4 = 156 otherwise.
        EXPECT_EQ(box->width(), wider + 2 * c.icon + 4);
    }
}

// The dimensions window has a row for each image the layout has: image 2 from the dual layouts
// on, image 3 from the triple ones, image 4 in the quads; an image the layout has switched off
// reads "Disabled".
TEST(LayoutDimensions, RowsOfTheLayoutsImagesAndDisabledOnes)
{
    const struct {
        int layout;
        // Entry 0 is unused, so that the index is the image number. An empty QSize means switched
        // off where the layout has that image. In layout 1, image 2 reads "Disabled", while images
        // 3 and 4 have no row at all.
        std::array<QSize, 5> images;
        std::array<const char *, 5> texts;   // nullptr: the row is hidden
    } cases[] = {
        {0, {QSize(), QSize(300, 200)}, {nullptr, "300x200 pixels", nullptr, nullptr, nullptr}},
        {1, {QSize(), QSize(300, 200)}, {nullptr, "300x200 pixels", "Disabled", nullptr, nullptr}},
        {5, {QSize(), QSize(300, 200), QSize(300, 100), QSize()}, {nullptr, "300x200 pixels", "300x100 pixels", "Disabled", nullptr}},
        {17, {QSize(), QSize(1, 2), QSize(3, 4), QSize(5, 6), QSize(7, 8)}, {nullptr, "1x2 pixels", "3x4 pixels", "5x6 pixels", "7x8 pixels"}},
    };
    // One window serves all the cases, so a row hidden for one layout must come back for a later
    // one, as image 4 does at layout 17.
    TFormImageLayoutDimensions window;
    window.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        // The layout is set first, because it decides which rows the sizes passed next belong to.
        window.ShowLayoutPicture(c.layout);
        window.UpdateLayoutDimensions(QSize(600, 400), c.images);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(window.LabelImage[size_t(n)]->isVisible(), c.texts[size_t(n)] != nullptr);
            EXPECT_EQ(window.LabelImageDimensions[size_t(n)]->isVisible(), c.texts[size_t(n)] != nullptr);
            if (c.texts[size_t(n)]) {
                EXPECT_EQ(window.LabelImageDimensions[size_t(n)]->text(), QString::fromLatin1(c.texts[size_t(n)]));
            }
        }
    }
}

// A ".png" file that holds a JPEG picture: the rename window says the type does not match, in a
// red that reads on the window's colour, light or Night Mode's dark grey.
TEST(ImageDeleteRename, TypeMismatchWarningReadsInBothModes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pacman.png"));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // The explicit format overrides the file's extension, which gives JPEG data under a ".png"
    // name. Without a successful save there would be no mismatch to find.
    ASSERT_TRUE(picture.save(path, "JPG"));
    for (const int night : {1, 0}) {
        SCOPED_TRACE(night ? "Night Mode" : "light mode");
        NightModeScope mode(night);
        // The flag alone does not recolour anything, so the palette is applied too, before the
        // window is created.
        ApplyApplicationPalette(night != 0);
        TFormImageDeleteRename window(1, path, ImageDeleteRenameGame(), nullptr);
        window.show();
        QCoreApplication::processEvents();
        QLabel *warning = window.LabelFileTypeMismatch;
        ASSERT_TRUE(warning->isVisible()) << "the mismatch is found";
        // The contrast is taken from the pixels actually drawn, so a style that ignores the
        // palette colour would be noticed.
        const QImage shot = warning->grab().toImage();
        const QRgb background = window.palette().color(QPalette::Window).rgb();
        // Confirms that the background really changed with the mode. Otherwise both rounds could
        // test the same colours.
        EXPECT_EQ(Luminance(background) < 128, night != 0);
        EXPECT_GT(MaxContrast(shot, shot.rect(), background), 80) << "the warning on the window's colour";
        // White or grey text could pass the contrast check, but its red and blue are equal. Asking
        // for a lead of more than 60 keeps the warning red.
        EXPECT_GT(qRed(warning->palette().color(QPalette::WindowText).rgb()),
                  qBlue(warning->palette().color(QPalette::WindowText).rgb()) + 60) << "still a red";
    }
    // The application's palette outlives the windows and the mode scopes, so it is set once more
    // from the mode now in force for the tests that follow.
    ApplyApplicationPalette(NightModeEnabled != 0);
}
