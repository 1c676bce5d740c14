/*
 * Builds the live samples that show night mode colours: a games list, a panel, a search panel, and
 * a picture with its hint box. Samples are made with fixed example contents, and their ApplyColors
 * can be called again whenever a colour changes. The two samples that have a Build method create
 * their widgets there, so Build must run before ApplyColors. A preview panel is the floating frame
 * around a sample; it starts hidden, and ShowBeside places it next to a group inside its parent.
 */
#include "ui/nightmode/NightModePreviews.h"

#include "core/Globals.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/ControlTheme.h"
#include "appearance/ListTheme.h"
#include "appearance/SelectionBarDelegate.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeSettings.h"
#include "appearance/ThemeState.h"
#include "ui/common/PictureFiles.h"
#include "ui/gameslist/ListViewHelpers.h"
#include "ui/imagepanels/uImagePanels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int StatusRole = Qt::UserRole + 1;   // 0 available, 1 missing ROMs/CHDs, -1 a group row

QColor Colour(quint32 value)
{
    return ThemeColorToQColor(value);
}

// Paints the sample's rows by their status: group rows as a caption with a line, games as text
// over an optional selection bar. The view is the delegate's parent and deletes it, so `view_`
// stays valid as long as the delegate is in use.
class GamesPreviewDelegate : public QStyledItemDelegate {
public:
    explicit GamesPreviewDelegate(TNightModeGamesListView *view) : QStyledItemDelegate(view), view_(view) {}

    // The font size comes from the program's default and not from the view's own font. sizeHint
    // sets the same size, and the two must agree or the text would not fit its row.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int status = index.data(StatusRole).toInt();
        QFont font = option.font;
        font.setPointSize(GetDefaultFontSize());
        if (status < 0) {
            // The group row: a caption and a line, as the grouped games list shows it.
            font.setBold(true);
            p->setFont(font);
            const QColor text = Colour(DarkControlColors::Text);
            p->setPen(text);
            const QRect r = option.rect.adjusted(4, 0, -4, 0);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
            // The line starts 6 pixels after the caption. In a row 300 pixels wide starting at x
            // 0, `r` runs from 4 to 295; a caption 100 pixels wide then gives a line from 110 to
            // 295.
            const int textRight = r.left() + QFontMetrics(font).horizontalAdvance(index.data().toString()) + 6;
            p->drawLine(textRight, r.center().y(), r.right(), r.center().y());
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        // Focus of the list chooses between the active and the inactive colours, for the bar and
        // for the text on it alike.
        const bool active = view_->hasFocus();
        const SelectionBarColors bar = ListViewSelectionColors(view_->Theme(), status, view_->objectName(), true);
        if (selected)
            PaintSelectionBar(*p, option.rect.adjusted(1, 0, -1, 0), bar, active);
        // Status 1, a game with missing files, asks for colour 3, and an available game for colour
        // 0. A selected row replaces this with the bar's text colour, so the two states look alike
        // in text once selected.
        QColor text = DefaultGameFontColor(status == 1 ? 3 : 0, true);
        if (selected)
            text = Colour(active ? bar.text : bar.inactiveText);
        p->setFont(font);
        p->setPen(text);
        // Drawn after the bar, which would otherwise cover it. The left margin of 16 against 4 in
        // group rows sets the games in under their caption.
        p->drawText(option.rect.adjusted(16, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    }

    // Takes the larger of the usual height and the font's height plus 6. With a usual height of 17
    // and a font 20 pixels high, the row becomes 26; the width is left alone.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QFont font = option.font;
        font.setPointSize(GetDefaultFontSize());
        size.setHeight(std::max(size.height(), QFontMetrics(font).height() + 6));
        return size;
    }

private:
    TNightModeGamesListView *view_;
};

}   // namespace

// ---- buttons sample ------------------------------------------------------------------------------

ButtonSamplePanelLook ButtonSamplePanelLookFor(int tag)
{
    static constexpr ButtonSamplePanelLook looks[] = {
        {0x505050, 0x505050, false}, {0x272727, 0x272727, false}, {0x272727, 0x505050, true},
        {0x000001, 0x323232, true},  {0x323232, 0x323232, false}, {0x272727, 0x323232, false}};
    // Tags count from 1 and the table from 0: tag 3 gives the third row, 0x272727 to 0x505050 with
    // `true`. Any tag outside 1 to 6, such as 0 or 7, falls back to the first row, so the index
    // stays within the table.
    return tag >= 1 && tag <= 6 ? looks[tag - 1] : looks[0];
}

// ---- preview panel -------------------------------------------------------------------------------

TNightModePreviewPanel::TNightModePreviewPanel(const QString &name, const QString &title, QWidget *content,
                                               QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    // The panel floats over other controls of its parent. Without a filled background they would
    // show through between its contents.
    setAutoFillBackground(true);
    SetWidgetColors(this, 0x323232, DarkControlColors::Text);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 6);
    auto *top = new QHBoxLayout;
    Title = new TShadowLabel(title, this);
    Title->SetTransparent(true);
    Title->SetFontColor(DarkControlColors::Text);
    top->addWidget(Title, 1);
    CloseLabel = new TShadowLabel(QStringLiteral(" X "), this);
    CloseLabel->setObjectName(name + QStringLiteral("CloseLabel"));
    CloseLabel->SetAutoSize(true);
    CloseLabel->setCursor(Qt::PointingHandCursor);
    CloseLabel->setToolTip(QStringLiteral("Close"));
    SetCloseLabelColors(CloseLabel, true);
    // The label is turned into a close button by the event filter below, which handles hovering
    // and the click.
    CloseLabel->installEventFilter(this);
    top->addWidget(CloseLabel);
    v->addLayout(top);
    // Adding the content to the layout makes it a child of this panel, which from then on deletes
    // it.
    v->addWidget(content, 1);
    // An explicit hide keeps the panel from appearing together with its parent; it waits for
    // ShowBeside.
    hide();
}

// Entering and leaving only change the colours, and the label still gets those events. Releasing a
// mouse button over the label hides the panel and ends the event there. The panel is only hidden,
// not deleted, so ShowBeside can bring it back.
bool TNightModePreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CloseLabel) {
        if (event->type() == QEvent::Enter)
            SetCloseLabelHoverColors(CloseLabel, true);
        else if (event->type() == QEvent::Leave)
            SetCloseLabelColors(CloseLabel, true);
        else if (event->type() == QEvent::MouseButtonRelease) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Prefers the right side of the group, takes the left if the right has no room, and finally moves
// the panel inside the parent. With no group it goes to the upper left corner, and with no parent
// it does nothing.
void TNightModePreviewPanel::ShowBeside(QWidget *group)
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    adjustSize();
    // Limited to the parent's size, so that the clamping below has a valid range.
    const QSize size = sizeHint().boundedTo(host->size());
    resize(size);
    QPoint at(8, 8);
    if (group) {
        // mapTo needs `host` to be an ancestor of `group`; a group from another window must not be
        // passed.
        const QRect g(group->mapTo(host, QPoint(0, 0)), group->size());
        const int right = g.right() + 8;
        const int left = g.left() - size.width() - 8;
        // In a parent 1000 pixels wide, a panel of 320 beside a group from x 600 to 799 would
        // start at 807 and end beyond the edge, so it goes to 600 - 320 - 8 = 272. A left position
        // below 0 is brought back to 0 by the clamp.
        at = QPoint(right + size.width() <= host->width() ? right : left, g.top() + 8);
    }
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - size.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, host->height() - size.height())));
    move(at);
    show();
    // Siblings created later would otherwise lie above the panel.
    raise();
}

// ---- selection bar sample ------------------------------------------------------------------------

TNightModeGamesListView::TNightModeGamesListView(const ThemeSettings &theme, QWidget *parent)
    : QListWidget(parent), theme_(theme)
{
    setObjectName(QStringLiteral("NightModeGamesListView"));
    // setItemDelegate does not take ownership; the delegate is deleted with the list because the
    // list is its parent.
    setItemDelegate(new GamesPreviewDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    struct Row {
        const char *text;
        int status;
    };
    static const Row rows[] = {{"Available Games", -1},
                               {"Galaxy Raiders (set 1)", 0},
                               {"Moon Patrol Deluxe", 0},
                               {"Space Duel Arena (rev 2)", 0},
                               {"Games With Missing ROMs/CHDs", -1},
                               {"Cosmic Chase (prototype)", 1},
                               {"Dragon Quest Arcade", 1}};
    for (const Row &r : rows) {
        // Passing the list as the parent also appends the item, so the rows appear in the order of
        // the table.
        auto *item = new QListWidgetItem(QString::fromLatin1(r.text), this);
        item->setData(StatusRole, r.status);
        // Without the selectable flag a group row can't take the selection bar, while staying
        // enabled keeps it from counting as a disabled item.
        if (r.status < 0)
            item->setFlags(Qt::ItemIsEnabled);
    }
    // Row 0 is a group caption, so the first game is made current and the sample shows a selection
    // bar from the start.
    setCurrentRow(1);
    setMinimumSize(300, 190);
    // Repaints the whole list, so both the row that lost the bar and the row that got it are drawn
    // anew.
    connect(this, &QListWidget::currentRowChanged, viewport(), [this] { viewport()->update(); });
}

// Starts from the plain background colour and replaces it only when a picture is enabled and can
// be read, so a missing file leaves the colour. A tiled picture keeps its own size; otherwise it
// is stretched to the size the viewport has at this call, without regard to its proportions.
void TNightModeGamesListView::ApplyColors()
{
    const NightModeColors &n = theme_.night;
    const QColor background = Colour(n.NightModeGamesBackgroundColor);
    QBrush base(background);
    if (n.NightModeGamesBackgroundImageEnable) {
        // The user's picture, read as the program reads every file: a named pipe or a device in
        // its place shows no picture instead of holding the window.
        const QPixmap picture = QPixmap::fromImage(ReadPictureFile(ResolveThemePicturePath(n.NightModeGamesBackgroundImage)));
        if (!picture.isNull())
            base = n.NightModeGamesTileBackground ? QBrush(background, picture)
                                                  : QBrush(picture.scaled(viewport()->size(), Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation));
    }
    // Both colour groups get the brush, so the background stays the same when the window loses
    // focus.
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setBrush(group, QPalette::Base, base);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

// ---- panels sample -------------------------------------------------------------------------------

QWidget *NightModePanelSample::Build()
{
    // Made without a parent: the caller takes over the returned panel, and the icon and labels go
    // with it as its children.
    PanelInitZipFile = new TPanelEx;
    PanelInitZipFile->setObjectName(QStringLiteral("PanelInitZipFile"));
    PanelInitZipFile->SetEnableCustomBorder(TPanelEx::ecbDouble);
    PanelInitZipFile->setMinimumSize(420, 96);
    auto *row = new QHBoxLayout(PanelInitZipFile);
    row->setContentsMargins(12, 8, 12, 8);
    Icon = new QLabel(PanelInitZipFile);
    Icon->setObjectName(QStringLiteral("ImageInitZipIcon"));
    Icon->setFixedSize(UltraHD4KMode ? 68 : 32, UltraHD4KMode ? 68 : 32);
    // The width read here is the fixed size set just above, so the icon is loaded at 68 pixels in
    // 4K mode and at 32 otherwise; the size must be set first.
    Icon->setPixmap(LoadSizedIcon(ProgramFolder + QStringLiteral("resources/main_icons/Zorvane_Orb.ico"), Icon->width()));
    row->addWidget(Icon, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Adds one line of text below the previous one, so the order of the calls is the order on the
    // panel. The given point size counts only outside 4K mode; there 11 becomes 18, while 10 and 9
    // both become 16.
    auto line = [&](const char *name, const QString &text, int size, bool bold) {
        auto *label = new TShadowLabel(text, PanelInitZipFile);
        label->setObjectName(QString::fromLatin1(name));
        label->SetTransparent(true);
        QFont f = label->font();
        f.setPointSize(UltraHD4KMode ? (size > 10 ? 18 : 16) : size);
        f.setBold(bold);
        label->setFont(f);
        lines->addWidget(label);
        return label;
    };
    LabelInitZipTitle = line("LabelInitZipTitle", QStringLiteral("Initializing Zipped Images Contents Array"), 11, true);
    LabelInitZipSystemTitle = line("LabelInitZipSystemTitle", QStringLiteral("MAME"), 10, true);
    LabelInitZipImageCategory = line("LabelInitZipImageCategory", QStringLiteral("Game Snapshots"), 9, false);
    LabelInitZipFile = line("LabelInitZipFile", QStringLiteral("snap.zip"), 9, false);
    row->addLayout(lines, 1);
    return PanelInitZipFile;
}

void NightModePanelSample::ApplyColors(const NightModeColors &n)
{
    // The last argument is the reverse of the gradient setting: with the gradient bar switched on,
    // `false` is passed.
    SetPanelColors(PanelInitZipFile, n.NightModeSearchGamesPanelTopColor, n.NightModeSearchGamesPanelBottomColor,
                   !n.NightModeSearchGamesPanelGradientBar);
    SetPanelFrameColors(PanelInitZipFile, n.NightModeSearchGamesPanelOuterFrameColor,
                        n.NightModeSearchGamesPanelInnerFrameColor);
    SetShadowLabelColors(LabelInitZipTitle, n.NightModePanelColorsTitleFontColor,
                         n.NightModePanelColorsTitleShadowFontColor, n.NightModePanelColorsTitleShadowEnabled);
    SetShadowLabelColors(LabelInitZipSystemTitle, n.NightModePanelColorsTitle2FontColor,
                         n.NightModePanelColorsTitle2ShadowFontColor, n.NightModePanelColorsTitle2ShadowEnabled);
    // The two lower lines have no shadow setting, so the shadow is switched off and -1 stands in
    // place of its colour.
    SetShadowLabelColors(LabelInitZipImageCategory, n.NightModePanelColorsImageCategoryTextFontColor, -1, false);
    SetShadowLabelColors(LabelInitZipFile, n.NightModePanelColorsImageZipTextFontColor, -1, false);
}

// ---- search panel sample -------------------------------------------------------------------------

QWidget *NightModeSearchPanelSample::Build()
{
    // Handed to the caller without a parent, like the panels sample; the label and the edit belong
    // to the panel.
    NightModePanelSearchGames = new TPanelEx;
    NightModePanelSearchGames->setObjectName(QStringLiteral("NightModePanelSearchGames"));
    NightModePanelSearchGames->SetEnableCustomBorder(TPanelEx::ecbDouble);
    auto *column = new QVBoxLayout(NightModePanelSearchGames);
    column->setContentsMargins(10, 6, 10, 8);
    NightModeLabelSearchGamesBy = new QLabel(QStringLiteral("Title"), NightModePanelSearchGames);
    NightModeLabelSearchGamesBy->setObjectName(QStringLiteral("NightModeLabelSearchGamesBy"));
    column->addWidget(NightModeLabelSearchGamesBy);
    NightModeFilterGameTitle = new TEditEx(NightModePanelSearchGames);
    NightModeFilterGameTitle->setObjectName(QStringLiteral("NightModeFilterGameTitle"));
    NightModeFilterGameTitle->setText(QStringLiteral("Game Title Is My Name"));
    NightModeFilterGameTitle->setMinimumWidth(UltraHD4KMode ? 420 : 260);
    column->addWidget(NightModeFilterGameTitle);
    return NightModePanelSearchGames;
}

void NightModeSearchPanelSample::ApplyColors(const NightModeColors &n)
{
    // The tool bar colours behind, the panels' frame around, the search colours inside.
    SetPanelColors(NightModePanelSearchGames, n.NightModeToolBarBkTopColor, n.NightModeToolBarBkBottomColor,
                   !n.NightModeToolBarGradientBar);
    SetPanelFrameColors(NightModePanelSearchGames, n.NightModeSearchGamesPanelOuterFrameColor,
                        n.NightModeSearchGamesPanelInnerFrameColor);
    // A plain QLabel draws its text with WindowText. Changing a copy of its palette leaves the
    // other roles as they were.
    QPalette pal = NightModeLabelSearchGamesBy->palette();
    pal.setColor(QPalette::WindowText, Colour(n.NightModeSearchGamesPanelFieldFontColor));
    NightModeLabelSearchGamesBy->setPalette(pal);
    TEditEx *edit = NightModeFilterGameTitle;
    edit->SetColor(n.NightModeSearchGamesPanelEditBoxBackgroundColor);
    edit->SetFontColor(n.NightModeSearchGamesPanelEditBoxFontColor);
    edit->SetColorFrame(n.NightModeSearchGamesPanelEditBoxCustomFrameColor);
    edit->SetColorFrameFocused(n.NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor);
    edit->SetUseCustomBorder(true);
}

// ---- hint box sample -----------------------------------------------------------------------------

TNightModeHintBoxSample::TNightModeHintBoxSample(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NightModeHintBoxPreviewImage"));
    // Must exist before the ViewSnap call below, which sets its texts and places it.
    ImageHintPanel = new TImageHintBox(this);
    ImageHintPanel->setObjectName(QStringLiteral("ImageHintPanel"));
    setMinimumSize(UltraHD4KMode ? QSize(657, 420) : QSize(360, 240));
    ViewSnap(1);
}

// Snap 2 is the upright picture, and any other number gives the wide one. The picture is stored
// before the texts and the placing, as both work from its size.
void TNightModeHintBoxSample::ViewSnap(int snap)
{
    const QString name = snap == 2 ? QStringLiteral("thumbnail_preview-vert.png") : QStringLiteral("thumbnail_preview-hor.png");
    const QString file = ProgramFolder + QStringLiteral("resources/images/") + name;
    QImage picture = ReadOwnPicture(file);
    if (picture.isNull()) {
        // A drawn picture of the snap's shape: sky, ground and a sun.
        picture = QImage(snap == 2 ? QSize(240, 320) : QSize(320, 240), QImage::Format_RGB32);
        QPainter p(&picture);
        QLinearGradient sky(0, 0, 0, picture.height());
        // The stops at 0.65 and 0.66 lie so close together that the sky turns to ground in a sharp
        // horizon, at about 156 of 240 pixels in the wide picture.
        sky.setColorAt(0, QColor(0x20, 0x30, 0x70));
        sky.setColorAt(0.65, QColor(0xC0, 0x70, 0x40));
        sky.setColorAt(0.66, QColor(0x30, 0x50, 0x30));
        sky.setColorAt(1, QColor(0x10, 0x20, 0x10));
        p.fillRect(picture.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xFF, 0xD0, 0x60));
        p.setPen(Qt::NoPen);
        // Both radii come from the width, which keeps the sun round in either shape. In the wide
        // picture it is centred at 224, 108 with radius 32, so it ends at 140, above the horizon.
        p.drawEllipse(QPointF(picture.width() * 0.7, picture.height() * 0.45), picture.width() * 0.1,
                      picture.width() * 0.1);
    }
    picture_ = picture;
    ImageHintPanel->SetTexts(QStringLiteral("Game Snapshots"),
                             QStringLiteral("%1x%2 (PNG)").arg(picture_.width()).arg(picture_.height()), false);
    PlaceHint();
    update();
}

// The largest centred area with the picture's proportions. A 240 x 320 picture in a sample of 360
// x 240 becomes 180 x 240 and starts at x 90. With no picture the whole widget is returned.
QRect TNightModeHintBoxSample::PictureRect() const
{
    if (picture_.isNull())
        return rect();
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

// Looks and texts come before the placing, since PlaceHint works with the size the box has by
// then.
void TNightModeHintBoxSample::ApplyColors(const NightModeColors &n)
{
    ImageHintPanel->SetLooks(NightModeImagePanelLooks(n));
    position_ = n.NightModeHintBox_Position;
    // The texts again: the box's width follows the italic name.
    ImageHintPanel->SetTexts(ImageHintPanel->Name(), ImageHintPanel->Details(), false);
    PlaceHint();
}

void TNightModeHintBoxSample::PlaceHint()
{
    const QRect picture = PictureRect();
    // PlaceHintBox gets only the two sizes and gives a point within the picture; adding the
    // picture's corner turns it into a point of this widget.
    ImageHintPanel->move(picture.topLeft() + PlaceHintBox(ImageHintPanel->size(), picture.size(), position_));
    ImageHintPanel->show();
    ImageHintPanel->raise();
}

void TNightModeHintBoxSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The black shows wherever the fitted picture leaves bars at the sides or above and below.
    p.fillRect(rect(), Qt::black);
    if (!picture_.isNull())
        p.drawImage(PictureRect(), picture_);
}

// A new size moves and scales the picture's area, so the hint box has to follow it.
void TNightModeHintBoxSample::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceHint();
}

#include "moc_NightModePreviews.cpp"
