/*
 * Asks the user to confirm deleting an image file or to give it a new name, showing the game, the
 * picture and the file's facts. Mode 1 builds the rename row and mode 0 the delete question; the
 * rest of the window is shared. The dialog does not touch the file itself: the caller learns the
 * decision from the dialog result and the name from NewName. In rename mode, done holds back an
 * accept while the name is blank.
 */
#include "ui/imagesmanager/uImageDeleteRename.h"

#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ThemeState.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "media/imagetools/ImageFileActions.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Most widgets are made without a parent and get one when their layout joins the dialog's layout.
// RenameImageEditBox is created in mode 1 only, and the code after it tells the two cases apart by
// that pointer.
TFormImageDeleteRename::TFormImageDeleteRename(int mode, const QString &path, const ImageDeleteRenameGame &game, QWidget *parent)
    : QDialog(parent), mode_(mode), path_(path)
{
    const bool large = UltraHD4KMode != 0;
    setObjectName(QStringLiteral("FormImageDeleteRename"));
    setWindowTitle(mode == 1 ? QStringLiteral("Rename Image File") : QStringLiteral("Delete Image File"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *gameIcon = new QLabel;
    gameIcon->setObjectName(QStringLiteral("GameIcon"));
    gameIcon->setPixmap(game.GameIcon);
    header->addWidget(gameIcon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(game.Title);
    title->setObjectName(QStringLiteral("LabelGameTitle"));
    // Starts from the label's own font, so the title follows the application font and is merely
    // bold and two points larger.
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    texts->addWidget(title);
    auto *name = new QLabel(game.NameLine);
    name->setObjectName(QStringLiteral("LabelGameName"));
    texts->addWidget(name);
    header->addLayout(texts, 1);
    // Without a status the label is not created at all, so no heading stands over an empty text.
    if (!game.StatusText.isEmpty()) {
        auto *status = new QLabel(QStringLiteral("Game Status\n") + game.StatusText);
        status->setObjectName(QStringLiteral("LabelGameStatus"));
        header->addWidget(status);
    }
    auto *media = new QLabel;
    media->setObjectName(QStringLiteral("MediaTypeIcon"));
    media->setPixmap(game.MediaTypeIcon);
    header->addWidget(media, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *body = new QHBoxLayout;
    ImagePreview = new QLabel;
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(large ? QSize(476, 476) : QSize(256, 256));
    ImagePreview->setAlignment(Qt::AlignCenter);
    ImagePreview->setFrameShape(QFrame::Box);
    body->addWidget(ImagePreview);
    auto *facts = new QVBoxLayout;
    // Adds one wrapping line to the facts column. Lines appear in the order of the calls, so
    // moving a call moves its line in the window.
    auto label = [&](const char *objectName, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(objectName));
        l->setWordWrap(true);
        facts->addWidget(l);
        return l;
    };
    label("LabelSystemTitle", game.SystemTitle);
    QLabel *list = label("LabelSoftwareListTitle", game.SoftwareListTitle);
    list->setVisible(!game.SoftwareListTitle.isEmpty());
    LabelFilename = label("LabelFilename", path);
    auto *categoryFrame = new QFrame;
    categoryFrame->setObjectName(QStringLiteral("FrameImageCategoryIcon"));
    categoryFrame->setFrameShape(QFrame::Box);
    categoryFrame->setFixedSize(large ? QSize(144, 144) : QSize(72, 72));
    auto *category = new QLabel(categoryFrame);
    category->setObjectName(QStringLiteral("ImageCategoryIcon"));
    category->setAlignment(Qt::AlignCenter);
    category->setPixmap(game.CategoryIcon);
    (new QVBoxLayout(categoryFrame))->addWidget(category);
    categoryFrame->layout()->setContentsMargins(0, 0, 0, 0);
    facts->addWidget(categoryFrame);

    // Uses the preview size fixed above, so that has to be set first. The picture is scaled to fit
    // with its proportions kept: 800x400 becomes 256x128 in the 256x256 box, and a smaller picture
    // is enlarged. When no image comes back, the reason takes its place.
    const ImageFileFacts info = ReadImageFileFacts(path, ImagePreview->size());
    if (!info.Image.isNull())
        ImagePreview->setPixmap(QPixmap::fromImage(info.Image.scaled(ImagePreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        ImagePreview->setText(info.NotShown);
    ImagePreview->setWordWrap(true);
    LabelDimensions = label("LabelDimensions", QStringLiteral("Dimensions: %1x%2").arg(info.Dimensions.width()).arg(info.Dimensions.height()));
    // A negative size is shown as 0.
    LabelFileSize = label("LabelFileSize", QStringLiteral("Size: ") + FormatByteSize(0, false, double(std::max<qint64>(0, info.Size))));
    LabelDateTime = label("LabelDateTime", QStringLiteral("Date/Time: ") + FormatFileDate(info.DosDate, 1, 0));
    LabelFileType = label("LabelFileType", info.TypeLine);
    LabelFileTypeMismatch = label("LabelFileTypeMismatch", QStringLiteral("file type does not match file extension"));
    // The label must exist by now. This first call sets the colour; later ones come from
    // changeEvent.
    ColorFileTypeMismatch();
    LabelFileTypeMismatch->setVisible(info.Mismatch);
    // Rows added to this column later land below the stretch, which puts the rename row of the
    // large layout at its bottom.
    facts->addStretch(1);
    body->addLayout(facts, 1);
    layout->addLayout(body);
    // The new name goes below the picture, or beside it where the picture is large.
    QBoxLayout *renameRows = large ? static_cast<QBoxLayout *>(facts) : layout;

    if (mode == 1) {
        auto *renameLabel = new QLabel(QStringLiteral("New Name (file extension not required)"));
        renameLabel->setObjectName(QStringLiteral("LabelRenameImage"));
        renameRows->addWidget(renameLabel);
        auto *row = new QHBoxLayout;
        RenameImageEditBox = new QLineEdit;
        RenameImageEditBox->setObjectName(QStringLiteral("RenameImageEditBox"));
        // Typing refuses what no file name may hold; the name is checked again as a whole.
        RenameImageEditBox->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"*/:;<>?\\\\|]*")), RenameImageEditBox));
        auto *reset = new QPushButton(QStringLiteral("Reset"));
        reset->setObjectName(QStringLiteral("RenameImageEditBoxButtonReset"));
        reset->setToolTip(QStringLiteral("Click here to reset name to game filename"));
        // An auto-default button becomes the default one when it gets the focus; switching that
        // off keeps Reset from taking this role over from the Rename button.
        reset->setAutoDefault(false);
        // Drops only the last extension: "game.v1.png" gives "game.v1". The button's handler keeps
        // its own copy, so Reset returns to this name whatever has been typed since.
        const QString stem = QFileInfo(path).completeBaseName();
        connect(reset, &QPushButton::clicked, this, [this, stem] { RenameImageEditBox->setText(stem); });
        row->addWidget(RenameImageEditBox, 1);
        row->addWidget(reset);
        renameRows->addLayout(row);
        RenameImageEditBox->setText(stem);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    ButtonOk = new QPushButton(mode == 1 ? QStringLiteral("Rename File") : QStringLiteral("Delete File"));
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter confirms a rename but cancels a deletion, so a file is not deleted by a stray key
    // press.
    ButtonCancel->setDefault(mode == 0);
    ButtonOk->setDefault(mode == 1);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);
    // Runs after all rows and buttons are in place, because it measures the layout. The height is
    // 645 or the layout's minimum if that is larger, so a minimum of 700 gives 700.
    if (large) {
        ApplyLargeScreenMetrics(this, true);
        LayoutDialogButtons(this, ButtonOk, ButtonCancel, false, 0, 0);
        resize(1360, std::max(645, layout->minimumSize().height()));
    }
    // Typing can start at once when renaming. When deleting, the focus goes to Cancel, in line
    // with the default button.
    if (RenameImageEditBox)
        RenameImageEditBox->setFocus();
    else
        ButtonCancel->setFocus();
}

// Works the colour out from the dialog's current window colour, so it has to run again whenever
// the palette changes. Only the label's text colour is replaced; the rest of its palette is kept.
void TFormImageDeleteRename::ColorFileTypeMismatch()
{
    // Dark red on a light window, a lighter red on the dark one of Night Mode.
    constexpr quint32 warningRed = 0x0000C0;
    const quint32 window = QColorToThemeColor(palette().color(QPalette::Window));
    QPalette pal = LabelFileTypeMismatch->palette();
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(ReadableTextColor(warningRed, window)));
    // This sends a palette change to the label, not to the dialog, so changeEvent is not entered
    // again from here.
    LabelFileTypeMismatch->setPalette(pal);
}

// The base class handles the event first. The pointer test covers a palette change that arrives
// before the constructor has made the label.
void TFormImageDeleteRename::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && LabelFileTypeMismatch)
        ColorFileTypeMismatch();
}

// Returns the text as typed, with outer blanks and with an extension if one was entered. In delete
// mode there is no edit and the result is empty.
QString TFormImageDeleteRename::NewName() const { return RenameImageEditBox ? RenameImageEditBox->text() : QString(); }

// Accepting and rejecting both end here, so this one check covers the button and the Enter key. A
// name of three spaces counts as blank, while Cancel always gets through. The mode test is needed
// because NewName is empty in delete mode and would otherwise block every deletion.
void TFormImageDeleteRename::done(int result)
{
    // A blank name keeps the rename window open.
    if (result == QDialog::Accepted && mode_ == 1 && NewName().trimmed().isEmpty())
        return;
    QDialog::done(result);
}

#include "moc_uImageDeleteRename.cpp"
