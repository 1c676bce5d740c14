/*
 * Shows one controller picture at a time, scaled to the window, and steps through the pictures by
 * key or click. Tag holds the layout index; the stepping methods change it and call
 * ShowControllerLayout, which loads the file into picture_ and sets the title. Resizing rescales
 * picture_ without reading the file again.
 */
#include "ui/controllerkeys/uControllerKeysLayout.h"
#include "ui/common/PictureFiles.h"

#include "core/ColorHelpers.h"
#include "core/Globals.h"
#include "appearance/ThemeState.h"
#include "ui/controllerkeys/ControllerKeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TFormControllerKeysLayout::TFormControllerKeysLayout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormControllerKeysLayout"));
    auto *layout = new QVBoxLayout(this);
    ControllerImage = new QLabel(this);
    ControllerImage->setObjectName(QStringLiteral("ControllerImage"));
    ControllerImage->setAlignment(Qt::AlignCenter);
    ControllerImage->setMinimumSize(320, 200);
    // Clicks land on the label and not on the dialog, so eventFilter has to watch it.
    ControllerImage->installEventFilter(this);
    layout->addWidget(ControllerImage, 1);
    LabelWarning = new QLabel(QStringLiteral("Press LEFT key /  to view previous layout or RIGHT key to view next layout"), this);
    LabelWarning->setObjectName(QStringLiteral("LabelWarning"));
    LabelWarning->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelWarning);
    resize(UltraHD4KMode ? QSize(1600, 1000) : QSize(800, 520));
}

QString TFormControllerKeysLayout::LayoutFile(int index)
{
    return ProgramFolder + QStringLiteral("resources/images/browse_controls/")
           + QString::fromLatin1(ControllerLayoutFiles[ShownControllerLayout(index)]);
}

// Tag may hold a value outside 0..3: title and file both go through ShownControllerLayout, so they
// agree on the X-Arcade layout.
void TFormControllerKeysLayout::ShowControllerLayout()
{
    const int shown = ShownControllerLayout(Tag);
    setWindowTitle(QStringLiteral("Keys Layout [") + QString::fromLatin1(ControllerLayoutNames[shown]) + QLatin1Char(']'));
    picture_ = QPixmap::fromImage(ReadOwnPicture(LayoutFile(Tag)));   // null (an empty image) when the file is missing
    ControllerImage->setPixmap(picture_.isNull() ? QPixmap()
                                                 : picture_.scaled(ControllerImage->size(), Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation));
}

void TFormControllerKeysLayout::PreviousControllerLayout()
{
    // The leading :: picks the free function; the member of the same name would hide it and takes
    // no argument.
    Tag = ::PreviousControllerLayout(Tag);
    ShowControllerLayout();
}

void TFormControllerKeysLayout::NextControllerLayout()
{
    Tag = ::NextControllerLayout(Tag);
    ShowControllerLayout();
}

void TFormControllerKeysLayout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (NightModeEnabled) {
        setStyleSheet(QStringLiteral("QDialog { background: %1; }").arg(TColorToQColor(ThemeFormColor[1]).name()));
        LabelWarning->setStyleSheet(QStringLiteral("color: #FFFBF0;"));
    }
    // Loaded on showing, so a Tag set by the opener beforehand takes effect, and the picture
    // cleared on closing comes back.
    ShowControllerLayout();
    setFocus();
}

void TFormControllerKeysLayout::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Scales from the full-size picture_, not from the pixmap on the label, so repeated resizing
    // doesn't blur it. Before the first load there is nothing to scale.
    if (!picture_.isNull())
        ControllerImage->setPixmap(picture_.scaled(ControllerImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormControllerKeysLayout::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: PreviousControllerLayout(); return;
    case Qt::Key_Right: NextControllerLayout(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Q:
    case Qt::Key_S:
        ControllerImage->clear();
        accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TFormControllerKeysLayout::eventFilter(QObject *watched, QEvent *event)
{
    // The button isn't checked, so a right click steps back too. Returning true keeps the release
    // from the label.
    if (watched == ControllerImage && event->type() == QEvent::MouseButtonRelease) {
        PreviousControllerLayout();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_uControllerKeysLayout.cpp"
