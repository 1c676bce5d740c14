// The main window's pop-ups, filter window and images tool bar show the pictures of their icon
// lists; a picture whose file is missing leaves its control with its caption or arrow.
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "appearance/TImageList.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/MainIcons.h"
#include "appearance/OwnerDrawnMenus.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "common/TestFiles.h"
#include "media/icons/IcoFile.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Writes an icon file with a single plain 32 x 32 picture, enough for the tests to tell a loaded
// picture from an empty one.
void WriteIcon(const QString &path)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    WriteFile(path, BuildIcoData({image}, {IcoStorage::Bitmap32}));
    // The folder's listing is dropped so that a lookup made after this finds the new file. The + 1
    // keeps the trailing slash on the folder name.
    InvalidateFolderListing(path.left(path.lastIndexOf('/') + 1));
}

}   // namespace

TEST(MainIconsWiring, PopupsFilterWindowAndImagesToolBarTakeTheirPictures)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/");
    // The folder must be switched before the form is built. dir is declared earlier, so it
    // outlives both the scope and the form.
    ProgramFolderScope scope(root);
    const QString main = root + QStringLiteral("resources/main_icons/");
    const QString filters = main + QStringLiteral("toolbar_filters/");
    // All six view modes get a picture, but the two filter lists get only some of theirs, so
    // filled and empty slots can be compared within one list.
    for (const char *name : {"viewmode_01_details", "viewmode_02_grouped", "viewmode_03_small", "viewmode_04_large",
                             "viewmode_05_tile", "viewmode_06_thumbnail", "filter3_01_listall", "filter3_02_have",
                             "filter4_01_all", "filter4_05_preliminary"})
        WriteIcon(filters + QString::fromLatin1(name) + QStringLiteral(".ico"));
    // No "image_next.ico" and no picture of the title snapshot category.
    for (const char *name : {"image_prev", "image_01_gamesnap", "img1_layout1"})
        WriteIcon(main + QString::fromLatin1(name) + QStringLiteral(".ico"));

    TFormMain form;
    form.StartupInProgress = false;
    // Runs after the files are written, since the pictures are read from the folder filled above.
    form.LoadInterfaceIcons();

    auto *modes = form.findChild<TBcBarPopupMenu *>(QStringLiteral("PopupMenuViewMode"));
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->Images, form.Icons->List(QStringLiteral("IL_ViewMode_Small")));
    for (int mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(modes->actions()[mode]->property("imageIndex").toInt(), mode);
        EXPECT_FALSE(modes->Images->Image(mode).isNull()) << mode;
    }
    // The entries after the six modes carry no picture, so the property is not set at all, which
    // reads back as an invalid QVariant.
    for (QAction *a : modes->actions().mid(6))
        EXPECT_FALSE(a->property("imageIndex").isValid()) << qPrintable(a->text());
    auto *haveMiss = form.findChild<TBcBarPopupMenu *>(QStringLiteral("PopupGameFilterHaveMiss"));
    ASSERT_NE(haveMiss, nullptr);
    EXPECT_EQ(haveMiss->Images, form.Icons->List(QStringLiteral("IL_FilterHaveMiss_Small")));
    EXPECT_EQ(haveMiss->actions()[5]->property("imageIndex").toInt(), 5);
    EXPECT_FALSE(haveMiss->Images->Image(1).isNull());
    // File numbers start at 1 and slots at 0: filter3_02_have fills slot 1, and with no third file
    // slot 2 stays empty.
    EXPECT_TRUE(haveMiss->Images->Image(2).isNull()) << "a missing file empties its own slot only";

    const auto &statusImages = form.GameFiltersUi->FormArcadeFiltersDriverStatus->StatusImages;
    // The same shift applies here: filter4_01_all belongs to label 0 and filter4_05_preliminary to
    // label 4, while label 1 has no file.
    EXPECT_FALSE(statusImages[0]->pixmap().isNull());
    EXPECT_TRUE(statusImages[1]->pixmap().isNull());
    EXPECT_FALSE(statusImages[4]->pixmap().isNull());

    // Finds a tool button by its object name and gives null when there is none.
    auto button = [&](const char *name) { return form.Images->ToolBar->findChild<QToolButton *>(QString::fromLatin1(name)); };
    ASSERT_NE(button("ButtonPreviousImage"), nullptr);
    EXPECT_FALSE(button("ButtonPreviousImage")->icon().isNull());
    EXPECT_TRUE(button("ButtonPreviousImage")->text().isEmpty());
    EXPECT_TRUE(button("ButtonNextImage")->icon().isNull());
    // Without image_next.ico the button shows an arrow character as its text, whereas the previous
    // button has its picture and no text.
    EXPECT_EQ(button("ButtonNextImage")->text(), QStringLiteral("\u25B6"));
    EXPECT_FALSE(button("ButtonScreenshotLayouts")->icon().isNull());
    // The category button's picture follows the category.
    form.Images->SelectImageCategory(1);
    EXPECT_FALSE(button("ButtonImageCategory")->icon().isNull());
    EXPECT_EQ(button("ButtonImageCategory")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Going back to a category without a picture must also clear the one just shown, and the
    // button falls back to its caption alone.
    form.Images->SelectImageCategory(0);
    EXPECT_TRUE(button("ButtonImageCategory")->icon().isNull());
    EXPECT_EQ(button("ButtonImageCategory")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_FALSE(button("ButtonImageCategory")->text().isEmpty());
}
