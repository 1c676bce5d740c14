// The images manager window's category choice through the image category selector, and the
// files list: 48-pixel pictures, grouped by folder under captions.
#include "core/DisplaySettings.h"
#include "core/SharedTables.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/imagesmanager/uImagesManager.h"
#include "ui/iconsmanager/IconsManagerModels.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ImagesManagerWindow, CategoryComesFromTheSelectorAndFilesShowLargePictures)
{
    ImageAppearance appearance;
    appearance.Enabled[5] = 0;
    ImagesManagerHost host;
    host.Images = &appearance;
    TFormImagesManager manager(host);
    manager.SetCategory(1);

    // Each step answers the selector once it is up: what it opened on, whether a hidden
    // category could be taken, then the row to accept (-1: cancel).
    struct Step {
        int row;
        int expected;
    };
    for (const Step step : {Step{3, 3}, Step{-1, 3}, Step{5, 3}}) {
        int openedOn = -1;
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto *selector = qobject_cast<TFormImageCategorySelector *>(QApplication::activeModalWidget());
            ASSERT_NE(selector, nullptr);
            openedOn = selector->CategoriesListView->currentRow();
            if (step.row < 0) {
                selector->reject();
                return;
            }
            selector->CategoriesListView->setCurrentRow(step.row);
            offered = selector->ButtonOk->isEnabled();
            selector->accept();
            if (selector->isVisible())
                selector->reject();   // refused: a hidden category
        });
        // A click on the category's icon opens the choice as the label does.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(manager.ImageCategoryIcon, &release);
        EXPECT_EQ(openedOn, step.row == 3 ? 1 : 3);
        EXPECT_EQ(offered, step.row == 3) << step.row;
        EXPECT_EQ(manager.Category(), step.expected) << step.row;
        EXPECT_EQ(manager.ImageCategorySelectLabel->text(), GetImageCategoryCaption(step.expected));
    }

    // The files list's pictures are 48 pixels, tile and thumbnail alike.
    EXPECT_EQ(manager.NotUsedImagesList->iconSize(), QSize(48, 48));
    const auto *delegate = qobject_cast<IconTileDelegate *>(manager.NotUsedImagesList->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->PictureSize(), 48);

    // Files are grouped by folder: the first file of each folder opens a group captioned with the
    // folder, and its tile is taller by the caption; a removed group leaves no caption behind.
    auto file = [](const char *folder, const char *name) {
        ManagedFile f;
        f.Folder = QString::fromLatin1(folder);
        f.FileName = f.ScannedName = QString::fromLatin1(name);
        return f;
    };
    manager.Files = {file("/a/", "1.png"), file("/a/", "2.png"), file("/b/", "3.png"), file("/a/", "4.png")};
    manager.FilesModel->Reset();
    QStringList captions;
    for (int row = 0; row < manager.Files.size(); ++row)
        captions << manager.FilesModel->index(row).data(NotUsedIconsModel::GroupCaptionRole).toString();
    EXPECT_EQ(captions, (QStringList{"/a/", "", "/b/", "/a/"}));
    QStyleOptionViewItem option;
    option.font = manager.NotUsedImagesList->font();
    EXPECT_GT(delegate->sizeHint(option, manager.FilesModel->index(0)).height(),
              delegate->sizeHint(option, manager.FilesModel->index(1)).height());
    manager.Files.removeAt(2);
    manager.FilesModel->Reset();
    EXPECT_TRUE(manager.FilesModel->index(2).data(NotUsedIconsModel::GroupCaptionRole).toString().isEmpty());
}
