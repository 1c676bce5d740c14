#pragma once

#include "media/preview/PreviewLoader.h"
#include "media/preview/ScreenshotLayouts.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QMenu;
class TSplitterExArea;

// The state of one preview panel: what it shows and what its layout asks of it.
struct ImagePanelState {
    QString FileName;              // the shown file's path or archive entry; empty when none
    QString ShownKey;              // the shown picture's file or archive entry
    bool NoImage = true;
    bool MissingShown = false;
    int ShownArcadeSystem = -1;
    int ShownConsoleSystem = 0;
    QString SoftwareList;
    int Category = -1;             // shown now, 0..16
    int LayoutCategory = -1;
    int LayoutConsoleCategory = -1;
    QString ImageType;
    bool FromArchive = false;
    bool FromParent = false;       // the parent's picture, which the parent and its clones use
    bool Found = false;
    int LastImageNumber = 1;
    // The found picture was not shown (damaged, or too large: its size valid): told again each
    // time the panel is asked for it and keeps it.
    QString FailedName;
    QSize FailedTooLarge;
};

// How the hint boxes and splitter bars look (light mode or Night Mode values).
struct ImagePanelLooks {
    QColor HintColor{0x33, 0x99, 0xFF};
    QColor HintFrameColor{0x33, 0x99, 0xFF};
    bool HintFrame = true;
    int HintOpacity = 200;
    QColor HintTextColor{Qt::white};
    QColor HintShadowColor{Qt::black};
    bool HintShadow = true;
    bool HintItalic = false;
    int HintPosition = 4;
    quint32 SplitterColor = 0;          // Windows colour values
    quint32 SplitterColorHot = 0x808080;
    bool SplitterGrip = true;
    QColor AreaColor{Qt::black};        // the 7-pixel border around the panels
};

// The hint box and splitter looks of the Night Mode and of the light mode colour sets.
struct NightModeColors;
struct LightModeColors;
ImagePanelLooks NightModeImagePanelLooks(const NightModeColors &night);
ImagePanelLooks LightModeImagePanelLooks(const LightModeColors &light);

// Where a hint box of that size goes over an image, 20 pixels from the edges: 1 top left,
// 2 top centre, 3 top right, 4 middle left, 5 middle right, 6 bottom left, 7 bottom centre,
// 8 bottom right; any other position gives (0, 0). On an image too small for that the box stays
// inside it, its left edge in view.
QPoint PlaceHintBox(QSize box, QSize image, int position);
// Where a hint box goes over a panel at `panel` of a widget of size `host` that holds both: as
// PlaceHintBox puts it when it fits in the panel; a box wider (higher) than the panel lines up
// with the panel's side or middle that the position names and reaches over the panels beside it,
// kept inside the host, its left (top) edge in view first.
QPoint PlaceHintBoxOver(QSize box, const QRect &panel, QSize host, int position);

// The hint box's arrangement: its mark (icon) at (IconLeft, IconLeft), the two lines 4 pixels
// right of it.
struct HintBoxLayout {
    int IconSize;
    int IconLeft;
    int NameTop;
    int NameFontSize;
    int DetailsTop;
    int DetailsFontSize;
    int Height;
};
HintBoxLayout HintBoxLayoutFor(bool largeScreen);

class TImageHintBox : public QWidget {
public:
    explicit TImageHintBox(QWidget *parent);
    void SetTexts(const QString &name, const QString &details, bool fromArchive);
    void SetLooks(const ImagePanelLooks &looks);
    QString Name() const { return name_; }
    QString Details() const { return details_; }
    QFont NameFont() const;
    QFont DetailsFont() const;
    const HintBoxLayout &Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString name_, details_;
    bool fromArchive_ = false;
    ImagePanelLooks looks_;
    HintBoxLayout layout_;
};

// One preview panel: its picture fitted into it on its category's background colour.
class TImagePanel : public QWidget {
    Q_OBJECT
public:
    TImagePanel(int panel, QWidget *parent);
    const int Panel;
    int ImageNumber = 1;           // 1..30
    // The picture as decoded (at most the panel's bound when stretched) and its own size.
    void SetPicture(const QImage &picture, const QImage &scaled, QSize ownSize = {});
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull(); }
    QSize PictureSize() const { return ownSize_; }
    // Held smaller than its own size: another fit needs it decoded anew.
    bool PictureDecodedSmaller() const { return HasPicture() && picture_.size() != ownSize_; }
    void SetFit(const PictureFit &fit);
    const PictureFit &Fit() const { return fit_; }
    void SetBackground(const QColor &colour);
    TImageHintBox *Hint = nullptr;
    std::function<void(TImagePanel *, bool entered)> OnHover;

Q_SIGNALS:
    void MenuRequested(int panel, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage picture_;
    QImage scaled_;
    QSize ownSize_;
    PictureFit fit_;
    QColor background_{Qt::black};
};

// The images panel: one to four preview panels arranged by a screenshot layout, with the
// splitter bars between them, and the loading of the selected game's pictures into them.
class TImagePanelsArea : public QWidget {
    Q_OBJECT
public:
    explicit TImagePanelsArea(QWidget *parent = nullptr);

    std::array<TImagePanel *, 5> Panels{};        // [1..4]
    std::array<ImagePanelState, 5> States;        // [1..4]
    PreviewLoader *Loader = nullptr;

    // Builds the layout's panels and splitters. The sizes come from `sizesAt`(width, height) of
    // the area (the defaults are shares of it), taken again at every size the area gets until
    // a bar is moved: a window that opens small and is maximised afterwards shows and keeps the
    // sizes stored, not the ones squeezed into its first size.
    using SizesSource = std::function<std::map<QString, int>(int width, int height)>;
    void BuildLayout(int layout, const ScreenshotLayoutSettings &settings, SizesSource sizesAt = {});
    bool SizesApplied() const { return sizesPlaced_ && pendingSizes_.empty(); }
    // The sizes the layout keeps: as stored, or as the user last set them by a bar, never cut
    // down to an area too small to show them.
    const std::map<QString, int> &LayoutSizes() const { return settings_.Sizes; }
    int Layout() const { return layout_; }
    const ScreenshotLayoutSettings &LayoutSettings() const { return settings_; }
    bool HasPanel(int panel) const;
    std::vector<int> ShownPanels() const;
    std::map<QString, int> CurrentSizes() const;   // every key of the layout: the sized part's size
    void ApplySizes(const std::map<QString, int> &sizes);
    QSize InnerSize() const;                       // the area less its 7-pixel border
    void CenterAllSplitters();
    void CenterSplitter(int splitter);
    void SetLooks(const ImagePanelLooks &looks);
    const ImagePanelLooks &Looks() const { return looks_; }
    std::function<QColor(int category)> CategoryBackground;
    // The splitter bars' pop-up menu; MenuSplitter is the bar (1..3) it was last opened on.
    void SetSplitterMenu(QMenu *menu);
    int MenuSplitter = 0;

    // Loading. The caller sets what a load reads before ShowGameImages.
    std::shared_ptr<const PreviewSearchTables> Tables;
    PreviewOptions Options;
    bool Threaded = true;
    void ShowGameImages(const PreviewGame &game);
    void ApplyPanelCategories(bool useConsoleSet);
    void ResetImagePanelState(int panel);
    void ResetImagePanels();
    void ClearImagePanel(int panel);
    void ClearImagePanels();
    void ResetImageNumbers();
    void SetPanelCategory(int panel, int category);   // shown category and its background
    void ApplyFit(const PictureFit &fit);
    QStringList PlaceholderFiles(int category) const;

Q_SIGNALS:
    // A damaged picture or archive entry, or one too large to show (its size then given).
    void PictureFailed(const QString &name, QSize tooLarge);
    void PanelMenuRequested(int panel, const QPoint &globalPos);
    void SplittersMoved();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildNode(const LayoutNode &node, QWidget *parent);
    void ApplyResult(const PreviewResult &result);
    void UpdateHint(int panel);
    void ShowHint(TImagePanel *panel);
    void PlaceHint(TImagePanel *panel);
    void HideHint(TImagePanel *panel);
    void ApplyPendingSizes();
    TSplitterExArea *SplitterOf(int splitter) const;

    int layout_ = 0;
    ScreenshotLayoutSettings settings_;
    std::unique_ptr<LayoutNode> tree_;
    QWidget *root_ = nullptr;
    std::map<int, TSplitterExArea *> splitters_;   // by splitter number
    std::map<QString, int> pendingSizes_;
    SizesSource sizesAt_;
    bool sizesPlaced_ = false;
    ImagePanelLooks looks_;
    PreviewGame game_;
    QMenu *splitterMenu_ = nullptr;
};
