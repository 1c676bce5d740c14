/*
 * Gives color boxes a context menu for copying, pasting and quickly editing a color. One menu
 * object serves all the boxes, which is how a color copied at one box can be pasted at another.
 * The attach functions connect a box through a getter and a setter; on a request the menu is
 * prepared for that box, run, and the chosen entry carried out. Boxes that already have a custom
 * menu policy are passed over by the functions that go through a whole window.
 */
#include "ui/common/ColorCopyPastePopup.h"

#include "core/Globals.h"
#include "ui/common/uStatus.h"
#include "appearance/ListTheme.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeState.h"
#include "ui/common/uNightModeRGBQuickEdit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>

QString PasteColorCaption(quint32 copiedColor)
{
    return QStringLiteral("Paste Color ") + ColorToRGBText(copiedColor, true) + QStringLiteral(" - ")
           + ColorToHexText(copiedColor);
}

QString CopyColorCaption(quint32 color)
{
    return QStringLiteral("Copy Color  ") + ColorToRGBText(color, true) + QStringLiteral(" - ")
           + ColorToHexText(color);
}

// The border is drawn at size - 1 because a one pixel outline covers one pixel more than the
// rectangle's size: for 16 it runs from 0 to 15, inside the pixmap.
QPixmap ColorSwatch(quint32 color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(ThemeColorToQColor(color));
    QPainter p(&pixmap);
    p.setPen(ThemeColorToQColor(0x808080));
    p.drawRect(0, 0, size - 1, size - 1);
    return pixmap;
}

// Both colors start as ThemeNoColor, which keeps the paste entry hidden until there is a copied
// color. Just the copy action is connected here; the other two depend on the box and are handled
// by the code that runs the menu.
TColorCopyPastePopup::TColorCopyPastePopup(QWidget *parent)
    : QMenu(parent), copied_(ThemeNoColor), underPopup_(ThemeNoColor)
{
    setObjectName(QStringLiteral("PopupNightModeCopyPasteColor"));
    title_ = addAction(QString());
    title_->setObjectName(QStringLiteral("PopupNightModeTitle"));
    // Disabled, as it serves as a heading and not as a command.
    title_->setEnabled(false);
    titleSeparator_ = addSeparator();
    titleSeparator_->setObjectName(QStringLiteral("PopupNightModeTitleSeparator"));
    quickEdit_ = addAction(QStringLiteral("RGB Quick Edit"));
    quickEdit_->setObjectName(QStringLiteral("PopupNightModeRGBQuickEdit"));
    paste_ = addAction(QStringLiteral("Paste Color"));
    paste_->setObjectName(QStringLiteral("PopupNightModePasteColor"));
    copy_ = addAction(QStringLiteral("Copy Color"));
    copy_->setObjectName(QStringLiteral("PopupNightModeCopyColor"));
    connect(copy_, &QAction::triggered, this, &TColorCopyPastePopup::CopyColor);
}

// Has to run before the menu is shown, because the menu still carries the texts, swatches and
// color of the box it was last used for. Without a hint the heading and its separator are both
// hidden.
void TColorCopyPastePopup::PrepareFor(quint32 boxColor, const QString &hint)
{
    const bool hasHint = !hint.isEmpty();
    title_->setVisible(hasHint);
    titleSeparator_->setVisible(hasHint);
    title_->setText(QStringLiteral("  ") + hint);
    const int swatchSize = UltraHD4KMode ? 32 : 16;
    paste_->setVisible(copied_ != ThemeNoColor);
    if (copied_ != ThemeNoColor) {
        paste_->setText(PasteColorCaption(copied_));
        paste_->setIcon(ColorSwatch(copied_, swatchSize));
    }
    underPopup_ = boxColor;
    copy_->setText(CopyColorCaption(boxColor));
    copy_->setIcon(ColorSwatch(boxColor, swatchSize));
}

TColorCopyPastePopup &ColorCopyPastePopup()
{
    static TColorCopyPastePopup *popup = new TColorCopyPastePopup;   // lives as long as the program
    return *popup;
}

namespace {
// The caption of the box's group title label: the box's parent's name + "Label" in its window.
QString GroupTitle(QWidget *box)
{
    if (!box->parentWidget())
        return QString();
    // A box inside a parent named "Border" looks for "BorderLabel" anywhere in its window. With no
    // such widget, or one of another type, the title is empty.
    const QString name = box->parentWidget()->objectName() + QStringLiteral("Label");
    QWidget *w = box->window()->findChild<QWidget *>(name);
    if (auto *label = qobject_cast<TShadowLabel *>(w))
        return label->Caption();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return QString();
}
}  // namespace

// The getter and setter are copied into the connection, which ends with the box, so whatever they
// refer to has to live as long as the box does.
void AttachColorCopyPastePopup(QWidget *box, std::function<quint32()> getColor,
                               std::function<void(quint32)> setColor)
{
    if (!box)
        return;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [box, getColor, setColor](const QPoint &pos) {
        TColorCopyPastePopup &popup = ColorCopyPastePopup();
        // The color is read at each opening, so the menu shows the box's present color and not the
        // one it had when attached.
        popup.PrepareFor(getColor(), box->toolTip());
        // The pop-up wears the mode of the window it opens in (the Night Mode editor and the
        // status window are dark in both modes) and the program's base font size.
        const QString form = box->window()->objectName();
        ApplyNightModeToStandardControl(&popup, NightModeEnabled || form == QLatin1String("FormNightMode")
                                                    || form == QLatin1String("FormStatus"));
        QFont font = popup.font();
        font.setPointSize(GetDefaultFontSize());
        popup.setFont(font);
        QAction *chosen = popup.exec(box->mapToGlobal(pos));
        // A menu closed without a choice matches neither branch. The copy entry needs none, as its
        // own signal deals with it.
        if (chosen == popup.PasteItem()) {
            setColor(popup.CopiedColor());
        } else if (chosen == popup.QuickEditItem()) {
            QWidget *form = box->window();
            if (const auto c = RunRGBQuickEdit(form, getColor(), box->toolTip(), GroupTitle(box),
                                               form->objectName(), form->windowTitle()))
                setColor(*c);
        }
    });
}

void AttachColorCopyPastePopups(QWidget *form)
{
    if (!form)
        return;
    for (TColorBoxEx *box : form->findChildren<TColorBoxEx *>()) {
        // The policy set by AttachColorCopyPastePopup doubles as a mark. Without this test a
        // second call for the same window would connect the box twice and open the menu twice.
        if (box->contextMenuPolicy() == Qt::CustomContextMenu)
            continue;
        AttachColorCopyPastePopup(
            box, [box] { return quint32(box->Selected()); },
            [box](quint32 color) { SetColorBoxSelected(box, color, true); });
    }
}

// Adds the color menu to the status window's boxes and gives its standard input controls the dark
// look. The look is applied whether or not night mode is on, and calling this again adds no second
// menu.
void ApplyDarkStyleToStatusForm(TFormStatus *status)
{
    if (!status)
        return;
    for (TSplashColorBox *box : status->findChildren<TSplashColorBox *>()) {
        if (box->contextMenuPolicy() == Qt::CustomContextMenu)
            continue;   // already has the pop-up
        AttachColorCopyPastePopup(
            box, [box] { return box->Selected(); }, [box](quint32 color) { box->SetSelected(color, true); });
    }
    for (QWidget *w : status->findChildren<QWidget *>())
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QAbstractSpinBox *>(w))
            ApplyNightModeToStandardControl(w, true);
}

#include "moc_ColorCopyPastePopup.cpp"
