#pragma once

#include <QFrame>
#include <QListWidget>

class QPainter;
class QLabel;
class TEditEx;
class TImageHintBox;
class TPanelEx;
class TShadowLabel;
struct NightModeColors;
struct SelectionBarColors;
struct ThemeSettings;

// A preview panel of the Night Mode editor: a framed box over the editor with a title and a close
// label "X", hidden until its group's "Preview" button shows it.
class TNightModePreviewPanel : public QFrame {
    Q_OBJECT
public:
    TNightModePreviewPanel(const QString &name, const QString &title, QWidget *content, QWidget *parent);
    // Shows the panel beside the group: right of it when there is room, else left of it, always
    // inside the editor.
    void ShowBeside(QWidget *group);
    TShadowLabel *CloseLabel = nullptr;
    TShadowLabel *Title = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The small games list of the selection bar preview: a group row "Available Games", available
// games and games with missing ROMs/CHDs, drawn with the night selection bar of each item's status.
class TNightModeGamesListView : public QListWidget {
    Q_OBJECT
public:
    explicit TNightModeGamesListView(const ThemeSettings &theme, QWidget *parent = nullptr);
    // Background and selection of the night set.
    void ApplyColors();
    const ThemeSettings &Theme() const { return theme_; }

private:
    const ThemeSettings &theme_;
};

// The sample of the message panels ("Initializing Zipped Images Contents Array") with its four
// labels, in the night panel colours.
struct NightModePanelSample {
    TPanelEx *PanelInitZipFile = nullptr;
    QLabel *Icon = nullptr;
    TShadowLabel *LabelInitZipTitle = nullptr;
    TShadowLabel *LabelInitZipSystemTitle = nullptr;
    TShadowLabel *LabelInitZipImageCategory = nullptr;
    TShadowLabel *LabelInitZipFile = nullptr;
    QWidget *Build();
    void ApplyColors(const NightModeColors &n);
};

// The sample of the tool bar search panel: the panel, its field label and the title edit.
struct NightModeSearchPanelSample {
    TPanelEx *NightModePanelSearchGames = nullptr;
    QLabel *NightModeLabelSearchGamesBy = nullptr;
    TEditEx *NightModeFilterGameTitle = nullptr;
    QWidget *Build();
    void ApplyColors(const NightModeColors &n);
};

// The sample of the image hint box: a picture with the hint box over it at the chosen position.
class TNightModeHintBoxSample : public QWidget {
    Q_OBJECT
public:
    explicit TNightModeHintBoxSample(QWidget *parent = nullptr);
    // "View Snap 1" (horizontal) or "View Snap 2" (vertical): the shipped sample picture when it
    // exists, otherwise a drawn one of that shape.
    void ViewSnap(int snap);
    void ApplyColors(const NightModeColors &n);
    TImageHintBox *ImageHintPanel = nullptr;
    QSize PictureSize() const { return picture_.size(); }
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceHint();
    QImage picture_;
    int position_ = 4;
};

// The looks "Click me!" steps through on the buttons sample panel, by the button's Tag 1..6:
// solid or gradient from the first colour to the second.
struct ButtonSamplePanelLook {
    quint32 color1 = 0;
    quint32 color2 = 0;
    bool gradient = false;
};
ButtonSamplePanelLook ButtonSamplePanelLookFor(int tag);
// The Tag after a click: 1..6, round again.
inline int NextButtonSampleTag(int tag) { return tag >= 1 && tag < 6 ? tag + 1 : 1; }
