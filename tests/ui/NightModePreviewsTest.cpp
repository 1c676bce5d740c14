/*
 * Checks what the Night Mode editor's previews and samples show, by painting them into images or
 * driving the form's controls and reading back colours, sizes and positions. Most tests build an
 * Editor, which owns a temporary profile folder, a ThemeSettings and the TFormNightMode working on
 * both; changes go in through signals, clicks or the theme's fields and come out on the sample
 * widgets. The selection bar test needs no form: Bar makes the colours and Painted draws them.
 * Tests about overlay folders and pictures point the global ProgramFolder at a temporary folder
 * before the form is made, because the form looks there while it is built.
 */
#include "common/NamedPipes.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"
#include "core/Globals.h"
#include "ui/nightmode/NightModePreviews.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeHelpers.h"
#include "ui/nightmode/uNightMode.h"
#include "ui/imagepanels/uImagePanels.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Colours are stored blue-green-red.
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 Grey = 0x808080;

// The active bar gets distinct colours so that a pixel tells which field painted it. The inactive
// bar is the same grey throughout, so its pixels can be compared exactly even with the gradient
// on.
SelectionBarColors Bar(bool gradient, bool alpha, bool round)
{
    SelectionBarColors b;
    // The plain colour and the gradient's top share one red, so the tests do not tell which of the
    // two fills a bar without gradient.
    b.color = b.gradientTop = Red;
    b.gradientBottom = Blue;
    b.border = Yellow;
    b.inactiveColor = b.inactiveGradientTop = b.inactiveGradientBottom = Grey;
    b.inactiveBorder = Grey;
    b.gradient = gradient;
    b.alphaBlend = alpha;
    b.roundRect = round;
    return b;
}

// The bar covers the whole 60 by 24 image. Red and blue hold no green, so green inside an active
// bar can come from the background alone.
QImage Painted(const SelectionBarColors &bar, bool active)
{
    QImage image(60, 24, QImage::Format_RGB32);
    image.fill(QColor(0, 0xFF, 0));   // the list's background
    QPainter p(&image);
    PaintSelectionBar(p, image.rect(), bar, active);
    return image;
}

// The form is declared last and so destroyed first, while the theme it edits still exists.
struct Editor {
    QTemporaryDir dir;
    ThemeSettings theme;
    int useActive = 0;
    std::unique_ptr<TFormNightMode> form;
    Editor()
    {
        const QString folder = dir.path() + QStringLiteral("/nightmode/");
        // The folder must exist before the form is made, because the form writes the active
        // profile's file there at creation.
        QDir().mkpath(folder);
        form = std::make_unique<TFormNightMode>(theme, useActive, folder, false);
    }
};

}   // namespace

TEST(NightModePreviews, SelectionBarDrawsEachLook)
{
    {
        const QImage img = Painted(Bar(true, false, false), true);
        // Column 30 is the middle. Rows 2 and 21 of 24 lie near the ends but inside the frame,
        // where the blend is already slightly mixed, hence a comparison instead of an exact
        // colour.
        const QColor top = img.pixelColor(30, 2), bottom = img.pixelColor(30, 21);
        EXPECT_GT(top.red(), top.blue()) << "a gradient starts at the top colour";
        EXPECT_GT(bottom.blue(), bottom.red()) << "and ends at the bottom colour";
        EXPECT_EQ(img.pixelColor(30, 0), QColor(0xFF, 0xFF, 0)) << "framed";
        EXPECT_EQ(img.pixelColor(0, 0), QColor(0xFF, 0xFF, 0)) << "square corners are framed too";
    }
    {
        const QImage img = Painted(Bar(false, false, false), true);
        // Row 21 is where the gradient case was mostly blue, so pure red here shows that no
        // gradient was drawn.
        EXPECT_EQ(img.pixelColor(30, 21), QColor(0xFF, 0, 0)) << "without gradient the top colour fills the bar";
    }
    {
        const QImage img = Painted(Bar(true, false, false), false);
        // The gradient flag is on here as well; the grey at mid-height proves that the inactive
        // colours were taken and not a mix of red and blue.
        EXPECT_EQ(img.pixelColor(30, 12), QColor(0x80, 0x80, 0x80)) << "an unfocused list takes the inactive bar";
    }
    {
        const QImage img = Painted(Bar(false, false, true), true);
        // The same pixel was yellow with square corners; the green fill must survive here.
        EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0xFF, 0)) << "round corners leave the corner to the background";
    }
    {
        const QImage img = Painted(Bar(false, true, false), true);
        // An opaque red bar would give green 0 and red 255. With a bar share of a, a plain blend
        // gives red 255a and green 255(1-a), so the two bounds accept a share from about 0.47 to
        // 0.84 without fixing the exact strength.
        EXPECT_GT(img.pixelColor(30, 12).green(), 40) << "alpha blending lets the background show through";
        EXPECT_GT(img.pixelColor(30, 12).red(), 120);
    }
}

// Every sample shows the edited colours as soon as they change, without another showing.
TEST(NightModePreviews, SamplesFollowTheEdits)
{
    Editor e;
    TFormNightMode &f = *e.form;
    // Stops the test before the loop below dereferences the previews.
    ASSERT_NE(f.PreviewPanelsColors, nullptr);
    for (TNightModePreviewPanel *p : {f.PreviewGamesSelectionBar, f.PreviewPanelsColors, f.PreviewImageHintBox,
                                      f.PreviewSearchGamesPanel})
        EXPECT_FALSE(p->isVisible()) << qPrintable(p->objectName()) << " hidden until its Preview button";

    // The tag picks one of the group's two default sets. The samples are read straight after the
    // call, with no events processed, so the update has to happen inside it.
    f.DefaultButtonClick(QStringLiteral("NightModePanelsBackgroundColorsDefaultButton"), 0);
    EXPECT_EQ(f.PanelSample.PanelInitZipFile->Color1(), 0x590000u);
    EXPECT_EQ(f.PanelSample.LabelInitZipTitle->FontColor(), 0x00FFFFu);
    EXPECT_TRUE(f.PanelSample.LabelInitZipTitle->ShadowEnabled());
    EXPECT_EQ(f.PanelSample.LabelInitZipSystemTitle->ShadowColor(), 0xC83232u);
    f.DefaultButtonClick(QStringLiteral("NightModePanelsBackgroundColorsDefaultButton"), 1);
    EXPECT_FALSE(f.PanelSample.LabelInitZipTitle->ShadowEnabled()) << "\"2\" turns the title shadows off";

    auto *edit = f.findChild<TColorBoxEx *>(QStringLiteral("NightModeSearchGamesPanelEditBoxBackgroundColor"));
    ASSERT_NE(edit, nullptr);
    // The box is set first and the signal then sent by hand, as a user's pick would do; the form
    // reacts to the signal.
    edit->SetSelected(0x123456);
    Q_EMIT edit->colorSelected(0x123456);
    EXPECT_EQ(f.SearchPanelSample.NightModeFilterGameTitle->Color(), 0x123456u);
    EXPECT_EQ(f.SearchPanelSample.NightModeFilterGameTitle->text(), QStringLiteral("Game Title Is My Name"));

    // The hint box goes where the position gauge says, over the picture.
    f.HintBoxSample->resize(400, 300);
    for (int tag : {0, 1}) {
        f.DefaultButtonClick(QStringLiteral("NightModeHintBoxtColorsButtonDefault"), tag);
        const QRect picture = f.HintBoxSample->PictureRect();
        // geometry() is relative to the panel's parent, so this works as long as PictureRect uses
        // the same coordinates.
        const QRect hint = f.HintBoxSample->ImageHintPanel->geometry();
        // Once the hint lies inside the picture all four gaps are non-negative, and comparing
        // opposite gaps tells which side the hint leans to: the smaller gap is the nearer edge.
        ASSERT_TRUE(picture.contains(hint)) << "tag " << tag;
        if (tag == 0)   // position 4, middle left
            EXPECT_LT(hint.left() - picture.left(), picture.right() - hint.right());
        else            // position 8, bottom right
            EXPECT_LT(picture.bottom() - hint.bottom(), hint.top() - picture.top());
    }
    f.HintBoxSample->ViewSnap(2);
    EXPECT_GT(f.HintBoxSample->PictureSize().height(), f.HintBoxSample->PictureSize().width()) << "snap 2 is upright";
    EXPECT_TRUE(f.HintBoxSample->ImageHintPanel->Details().endsWith(QStringLiteral(" (PNG)")));
}

// The preview list draws the bar of the selected game's status: the missing-ROMs colours for a
// game with missing ROMs, the normal ones otherwise.
TEST(NightModePreviews, GamesListTakesTheBarOfTheSelectedGamesStatus)
{
    Editor e;
    // A reference into the theme the form works on: ApplyColors below picks these values up
    // without an edit signal.
    NightModeColors &n = e.theme.night;
    // With gradient, blending and round corners off the bar is one flat colour, so a pixel can be
    // compared exactly and setting the top colours is enough.
    n.NightModeGameSelectionGradientBar = n.NightModeGameSelectionAlphaBlend = n.NightModeGameSelectionRoundCorners = false;
    n.NightModeGamesSelectionTopColor = Red;
    n.NightModeGamesSelectionMissROMsTopColor = Blue;
    n.NightModeGamesSelectionInactiveTopColor = Grey;
    TNightModeGamesListView *list = e.form->NightModeGamesListView;
    list->ApplyColors();
    list->resize(320, 220);
    list->show();
    // A widget gets keyboard focus only in the active window. Without focus the list would paint
    // the grey inactive bar and neither row could match, so the ASSERT below ends the test early.
    QApplication::setActiveWindow(list);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    struct Case {
        int row;
        QColor bar;
    };
    for (const Case &c : {Case{1, QColor(0xFF, 0, 0)}, Case{5, QColor(0, 0, 0xFF)}}) {
        list->setCurrentRow(c.row);
        // visualItemRect answers in viewport coordinates, which is why the viewport is grabbed and
        // not the list with its frame.
        const QRect r = list->visualItemRect(list->item(c.row));
        const QImage shot = list->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(r.left() + 6, r.center().y()), c.bar) << "row " << c.row;
    }
}

// Choosing another overlay folder reloads the tool bar icons once; choosing the one shown does not.
TEST(NightModePreviews, OverlayFolderChoiceReloadsTheIconsOnce)
{
    QTemporaryDir program;
    // Kept to be put back on the last line. The checks in between are EXPECTs, which do not return
    // early and skip that line.
    const QString old = ProgramFolder;
    ProgramFolder = program.path() + QStringLiteral("/");
    for (const char *folder : {"Blue", "img_dark", "Red"})
        QDir().mkpath(ProgramFolder + QStringLiteral("resources/main_icons/overlay/") + QString::fromLatin1(folder));
    {
        // The inner block destroys the form before ProgramFolder changes back. The form fills its
        // folder list while it is built, so the folders above had to exist first.
        Editor e;
        QComboBox *list = e.form->ToolBarOverlayIconsFolder;
        EXPECT_EQ(list->count(), 3) << "Default, Blue and Red; img_dark is not offered";
        int reloads = 0;
        e.form->Hooks.OverlayFolderChanged = [&reloads] { ++reloads; };
        // QComboBox sends activated for a user's choice but not for setCurrentIndex, so it is sent
        // by hand. It is also sent when the same name is chosen again, which leaves it to the form
        // to notice that nothing changed.
        auto choose = [list](const QString &name) {
            const int i = list->findText(name);
            list->setCurrentIndex(i);
            Q_EMIT list->activated(i);
        };
        choose(QStringLiteral("Red"));
        EXPECT_EQ(e.theme.night.ToolBarOverlayIconsFolder, QStringLiteral("Red"));
        EXPECT_EQ(reloads, 1);
        choose(QStringLiteral("Red"));
        EXPECT_EQ(reloads, 1) << "the same folder again reloads nothing";
        choose(QStringLiteral("Default"));
        EXPECT_EQ(reloads, 2);
    }
    ProgramFolder = old;
}

// "Click me!" steps the panel behind the sample buttons through its six looks and round again.
TEST(NightModePreviews, ClickMeStepsTheButtonsSamplePanel)
{
    // Indexed by tag minus one. The second colour is compared for gradient looks alone, as a solid
    // panel does not show it.
    const struct {
        quint32 color1;
        quint32 color2;
        bool gradient;
    } looks[] = {{0x505050, 0x505050, false}, {0x272727, 0x272727, false}, {0x272727, 0x505050, true},
                 {0x000001, 0x323232, true},  {0x323232, 0x323232, false}, {0x272727, 0x323232, false}};
    Editor e;
    TPanelEx *panel = e.form->NightModeButtonColorsSamplePanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(e.form->ButtonSampleTag, 1) << "the first look from the start";
    // Seven clicks pass the wrap: the tags run 2, 3, 4, 5, 6, 1, 2. For click 5, (5 + 1) % 6 + 1
    // gives 1 again.
    for (int click = 0; click < 7; ++click) {
        e.form->NightModeButtonColorsSampleButton1->click();
        const int tag = (click + 1) % 6 + 1;
        ASSERT_EQ(e.form->ButtonSampleTag, tag);
        const auto &look = looks[tag - 1];
        EXPECT_EQ(panel->Color1(), look.color1) << "look " << tag;
        // Accepts any style other than solid as a gradient, so the direction is left open.
        EXPECT_EQ(panel->Style() != TPanelEx::vgSolid, look.gradient) << "look " << tag;
        if (look.gradient) {
            EXPECT_EQ(panel->Color2(), look.color2) << "look " << tag;
        }
    }
}

// A full HD screen holds the editor's groups in five columns (nothing to scroll); narrower
// screens and the large-screen arrangement keep four.
TEST(NightModePreviews, ColumnsByScreenWidth)
{
    struct Case {
        int width;
        bool uhd4k;
        int columns;
    };
    // 1900 and 1899 pin both sides of the limit. The two 3840 rows differ in the flag alone, which
    // shows that it overrides the width.
    const Case cases[] = {{1920, false, 5}, {1900, false, 5}, {1899, false, 4}, {1280, false, 4}, {3840, true, 4},
                          {3840, false, 5}};
    for (const Case &c : cases)
        EXPECT_EQ(NightModeEditorColumns(c.width, c.uhd4k), c.columns) << c.width << (c.uhd4k ? " in 4K mode" : "");
}

// An open preview stays beside its group when the editor's groups are scrolled.
TEST(NightModePreviews, OpenPreviewScrollsWithItsGroup)
{
    Editor e;
    TFormNightMode &f = *e.form;
    f.show();
    f.resize(900, 360);   // too low for the groups: they scroll
    // Lets the layout run, so that the scroll bar's range below is up to date.
    QApplication::processEvents();
    auto *scroll = f.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the test needs a scrolling editor";
    QWidget *group = f.findChild<QWidget *>(QStringLiteral("NightModeGamesSelectionBarColorsBox"));
    auto *button = f.findChild<QPushButton *>(QStringLiteral("NightModeGamesSelectionBarColorsBoxButtonPreview"));
    ASSERT_TRUE(group && button);
    button->click();
    QApplication::processEvents();
    ASSERT_TRUE(f.PreviewGamesSelectionBar->isVisible());
    // Both positions are mapped to the form, since the two widgets may have different parents. An
    // unchanged difference means that they moved together.
    const auto offset = [&] {
        return f.PreviewGamesSelectionBar->mapTo(&f, QPoint(0, 0)) - group->mapTo(&f, QPoint(0, 0));
    };
    const QPoint before = offset();
    // The maximum was checked to be above 0, so the group really moves.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(offset(), before) << "the preview moved apart from its group";
}

// The editor's samples show the user's games list background and the program's sample snap: a
// named pipe in either place shows no picture (the drawn snap in the sample's place) at once,
// never holding the window; real pictures still show.
TEST(NightModePreviews, PicturesThatArePipesAreNotWaitedOn)
{
    QTemporaryDir tmp;
    // Has to come before the next line and before the form, which both depend on ProgramFolder.
    const ProgramFolderScope program(tmp.path() + QStringLiteral("/"));
    const QString snap = ProgramFolder + QStringLiteral("resources/images/thumbnail_preview-hor.png");
    const QString background = tmp.path() + QStringLiteral("/mine/background.png");
    const auto png = [](QSize size) { return PngBytes(size, Qt::darkCyan); };
    // The written picture is 300 by 200 and the drawn snap 320 by 240, so the size alone tells
    // which one the sample shows.
    const struct {
        const char *what;
        bool pipes;
        QSize snapShown;        // the sample snap's size
        bool backgroundShown;   // the list's background a picture
    } cases[] = {
        {"pictures", false, QSize(300, 200), true},
        {"named pipes", true, QSize(320, 240), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The second round reuses both names: a pipe cannot be created where the first round's
        // picture still lies.
        QFile::remove(snap);
        QFile::remove(background);
        if (c.pipes) {
            ASSERT_TRUE(MakeNamedPipe(snap));
            ASSERT_TRUE(MakeNamedPipe(background));
        } else {
            WriteFile(snap, png(QSize(300, 200)));
            WriteFile(background, png(QSize(16, 16)));
        }
        ThemeSettings theme;
        theme.night.NightModeGamesBackgroundImageEnable = true;
        theme.night.NightModeGamesTileBackground = true;
        theme.night.NightModeGamesBackgroundImage = background;
        int useActive = 0;
        QDir().mkpath(tmp.path() + QStringLiteral("/nightmode"));
        std::unique_ptr<TFormNightMode> form;
        // Opening a pipe for reading normally blocks until a writer comes, so both steps that may
        // load the pictures run inside the helper. A fatal failure there would only leave the
        // helper; the macro ends the test before a form that may be null is used.
        ASSERT_NO_FATAL_FAILURE(CallOnThisThread("the Night Mode editor", {snap, background}, [&] {
            form = std::make_unique<TFormNightMode>(theme, useActive, tmp.path() + QStringLiteral("/nightmode/"), false);
            form->NightModeGamesListView->ApplyColors();
        }));
        EXPECT_EQ(form->HintBoxSample->PictureSize(), c.snapShown);
        const QBrush base = form->NightModeGamesListView->palette().brush(QPalette::Active, QPalette::Base);
        // A brush without a picture returns a null texture, so this tells a background picture
        // from a plain colour.
        EXPECT_EQ(!base.texture().isNull(), c.backgroundShown);
    }
}
