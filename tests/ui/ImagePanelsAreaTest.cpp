// The images panel as the main window drives it: layouts rebuilt one after another, pictures
// loaded into the panels of the current layout, image numbers and the missing picture.
#include "media/MediaFixtures.h"
#include "common/ModeScopes.h"
#include "appearance/TSplitterEx.h"
#include "ui/imagepanels/uImagePanels.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMouseEvent>

// A namespace of this file's own, so that its fixtures, which the tests derive from, are no
// private types when the folder's tests are compiled together.
namespace image_panels_area_test {

class ImagePanelsAreaFixture : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root;
    TImagePanelsArea area;

    void SetUp() override
    {
        root = tmp.path() + "/";
        auto tables = std::make_shared<PreviewSearchTables>();
        for (int c = 0; c < ImageCategoryCount; ++c)
            tables->ArcadeFolders[1][size_t(c)] = {root + ImageCategoryTable[c].DefaultFolder + "/"};
        area.Tables = tables;
        area.Threaded = false;
        area.resize(600, 400);
        area.show();
    }
    void Build(int layout)
    {
        ScreenshotLayoutSettings settings;
        for (int p = 1; p <= 4; ++p) {
            settings.Category[size_t(p)] = GetLayoutDefaultCategory(layout, p);
            area.States[size_t(p)].LayoutCategory = settings.Category[size_t(p)];
        }
        area.BuildLayout(layout, settings);
        if (layout == 0)
            area.SetPanelCategory(1, 1);   // the Single layout shows the category chosen for it
        QCoreApplication::processEvents();
    }
    void Show(const QString &name)
    {
        PreviewGame game;
        game.SetName = name;
        game.ArcadeSystem = 1;
        area.ShowGameImages(game);
    }
};

// The hint box shows while the pointer moves over a panel and goes when it leaves, also when a
// pop-up menu takes the pointer away (the panel then hears no leave). A pointer that merely rests
// where a window appears brings none.
TEST_F(ImagePanelsAreaFixture, HintBoxFollowsThePointersMovesOverThePanel)
{
    Build(0);
    TImagePanel *panel = area.Panels[1];
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(panel, &enter);
    EXPECT_FALSE(panel->Hint->isVisible()) << "the panel appeared under a resting pointer";
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 10), panel->mapToGlobal(QPointF(12, 10)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    EXPECT_TRUE(panel->Hint->isVisible()) << "the pointer moved onto the panel";
    EXPECT_GE(panel->Hint->x(), 0);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), panel->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(panel, &menu);
    EXPECT_FALSE(panel->Hint->isVisible()) << "the menu took the pointer";
    // A narrow panel keeps the whole box's start in view.
    area.resize(150, 400);
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(panel, &move);
    EXPECT_TRUE(panel->Hint->isVisible());
    EXPECT_GE(panel->Hint->x(), 0) << "the box begins inside the panel";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel, &leave);
    EXPECT_FALSE(panel->Hint->isVisible()) << "the pointer left";
}

// A hint box wider than its panel (a narrow panel of three side by side) is shown whole, at the
// size its mode gives it, over the panels beside it, for a panel at either side or in the middle
// and for the positions of either side: in the images panel, or in the window when the images
// panel too is narrower than the box. It goes with its panel when the pointer leaves.
TEST(ImagePanelsHint, AHintWiderThanItsPanelShowsWhole)
{
    for (const int mode : {0, 1}) {
        UltraHDModeScope scope(mode);
        SCOPED_TRACE(mode ? "4K" : "1080p");
        QWidget window;
        window.resize(mode ? 900 : 700, 500);
        auto *area = new TImagePanelsArea(&window);
        // The images panel at the window's right edge; at 4K narrower than the box.
        const int areaWidth = mode ? 170 : 280;
        area->setGeometry(window.width() - areaWidth, 0, areaWidth, 500);
        area->Threaded = false;
        window.show();
        area->BuildLayout(4, ScreenshotLayoutSettings());   // three panels side by side
        for (int p = 1; p <= 4; ++p)
            area->SetPanelCategory(p, p == 2 ? 5 : 0);   // "Title Snapshot", "Control Panel"
        QCoreApplication::processEvents();
        for (const int position : {1, 5, 7}) {
            ImagePanelLooks looks = area->Looks();
            looks.HintPosition = position;
            area->SetLooks(looks);
            for (int p : area->ShownPanels()) {
                SCOPED_TRACE(testing::Message() << "position " << position << ", panel " << p);
                TImagePanel *panel = area->Panels[size_t(p)];
                QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(panel, &move);
                TImageHintBox *hint = panel->Hint;
                ASSERT_TRUE(hint->isVisible());
                const HintBoxLayout &l = hint->Layout();
                const int text = QFontMetrics(hint->NameFont()).horizontalAdvance(hint->Name());
                EXPECT_FALSE(hint->Name().isEmpty());
                EXPECT_GE(hint->width(), text + 2 * l.IconSize + 4) << "the box was made smaller than its text";
                EXPECT_EQ(hint->height(), l.Height);
                EXPECT_GT(hint->width(), panel->width()) << "the case a narrow panel makes";
                // Nothing of the box is cut by a widget it lies in.
                for (QWidget *w = hint->parentWidget(); w; w = w->parentWidget())
                    EXPECT_TRUE(w->rect().contains(QRect(hint->mapTo(w, QPoint(0, 0)), hint->size())))
                        << "cut by " << qPrintable(w->objectName()) << " at "
                        << hint->mapTo(&window, QPoint(0, 0)).x() << " (" << hint->width() << " wide)";
                // It is shown over its own panel.
                const QRect box(hint->mapTo(&window, QPoint(0, 0)), hint->size());
                EXPECT_TRUE(box.intersects(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())));
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(panel, &leave);
                EXPECT_FALSE(hint->isVisible());
                EXPECT_EQ(hint->parentWidget(), panel) << "the box goes with its panel";
            }
        }
    }
}

TEST_F(ImagePanelsAreaFixture, LayoutsCanBeRebuiltInAnyOrderAndShowTheirPanels)
{
    WriteFile(root + "snap/pacman.png", MakePicture(64, 48, Qt::green));
    WriteFile(root + "titles/pacman.png", MakePicture(48, 64, Qt::blue));
    for (int layout : {0, 25, 0, 1, 9, 5, 0, 26}) {
        Build(layout);
        area.ResetImagePanels();
        Show("pacman");
        const std::vector<int> panels = area.ShownPanels();
        for (int p : panels) {
            const bool own = area.States[size_t(p)].Category <= 1;
            EXPECT_EQ(area.Panels[size_t(p)]->HasPicture(), own) << "layout " << layout << " panel " << p;
            EXPECT_TRUE(area.Panels[size_t(p)]->isVisible()) << "layout " << layout << " panel " << p;
        }
        for (int p = 1; p <= 4; ++p) {
            if (std::find(panels.begin(), panels.end(), p) == panels.end()) {
                EXPECT_FALSE(area.Panels[size_t(p)]->isVisible()) << "layout " << layout << " panel " << p;
            }
        }
    }
    // Centring all splitters of Dual [Layout 1] gives panel 1 half the inner height.
    Build(1);
    area.CenterAllSplitters();
    EXPECT_EQ(area.CurrentSizes().at("height1"), (400 - 14 - 7) / 2);
}

// A window that opens small and is maximised afterwards: the stored sizes show once the area is
// large enough, and what the layout keeps (and saves) is never the size squeezed into the first,
// smaller area. A bar the user moves gives the sizes from then on.
TEST_F(ImagePanelsAreaFixture, StoredSizesOutliveAFirstSmallSize)
{
    int reads = 0;
    const auto stored = [&reads](int, int) {
        ++reads;
        return std::map<QString, int>{{"width1", 300}, {"height4", 476}, {"width2", 250}};
    };
    area.resize(500, 360);   // too small for 476
    QCoreApplication::processEvents();
    area.BuildLayout(17, ScreenshotLayoutSettings(), stored);
    QCoreApplication::processEvents();
    auto *bar = area.findChild<TSplitterExArea *>("Splitter3");
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->sizes().value(0), 476) << "shown smaller in the small area";
    EXPECT_EQ(area.LayoutSizes().at("height4"), 476) << "the layout keeps what was stored";
    EXPECT_TRUE(area.SizesApplied());

    area.resize(1600, 1000);   // maximised
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->sizes().value(0), 476) << "panel 4 of Quad [Layout 17], 476 high";
    EXPECT_EQ(area.LayoutSizes().at("height4"), 476);
    EXPECT_EQ(area.LayoutSizes().at("width1"), 300);

    // The user drags the bar: the sizes follow the bar and no longer the stored ones.
    bar->setSizes({bar->sizes().value(0) - 150, bar->sizes().value(1) + 150});
    Q_EMIT area.SplittersMoved();
    EXPECT_EQ(area.LayoutSizes().at("height4"), 326);
    const int readsBefore = reads;
    area.resize(1500, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, readsBefore) << "the stored sizes are not taken again after a drag";
    EXPECT_EQ(area.LayoutSizes().at("height4"), 326);
}

TEST_F(ImagePanelsAreaFixture, ImageNumbersFallBackAndTheMissingPictureStays)
{
    for (const char *file : {"snap/galaga.png", "snap/galaga0000.png", "snap/galaga0001.png"})
        WriteFile(root + file, MakePicture(32, 32));
    Build(0);
    area.SetPanelCategory(1, 1);
    TImagePanel *panel = area.Panels[1];
    Show("galaga");
    panel->ImageNumber = 3;
    Show("galaga");
    EXPECT_TRUE(area.States[1].FileName.endsWith("galaga0001.png"));
    panel->ImageNumber = 4;   // one past the last picture: the panel stays on image 3
    Show("galaga");
    EXPECT_EQ(panel->ImageNumber, 3);
    EXPECT_TRUE(panel->HasPicture());

    area.ResetImageNumbers();
    Show("nothing");
    EXPECT_FALSE(panel->HasPicture()) << "no missing picture in this program folder";
    EXPECT_TRUE(area.States[1].NoImage);
    EXPECT_FALSE(area.States[1].Found);
}

}  // namespace image_panels_area_test
