/*
 * Runs a dialog button from its kind: SetKind copies a table row into caption, default, cancel and
 * result. A click, also one made by the Esc shortcut, arrives in Clicked, which closes the window,
 * asks for help or ends the dialog. Kind() compares the live values with the row, so a button
 * changed afterwards loses its Close or Help action. Painting uses either the custom look, chosen
 * by DrawState and ShowsFocusRing, or the platform style.
 */
#include "appearance/TBitBtnEx.h"

#include "appearance/TImageList.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>

#include <array>

using namespace ControlPaint;

namespace {
struct KindRow {
    const char *caption;
    bool isDefault;
    bool cancel;
    int result;
};
// Indexed by TBitBtnKind, so the rows must keep the order of that enum: bkYes is 4 and finds the
// "&Yes" row. The first row only holds the place of bkCustom, for which SetKind and Kind return
// before they look here.
constexpr std::array<KindRow, 11> kKinds = {{
    {nullptr, false, false, 0},
    {"OK", true, false, TBitBtnEx::mrOk},
    {"Cancel", false, true, TBitBtnEx::mrCancel},
    {"&Help", false, false, TBitBtnEx::mrNone},
    {"&Yes", true, false, TBitBtnEx::mrYes},
    {"&No", false, true, TBitBtnEx::mrNo},
    {"&Close", false, false, TBitBtnEx::mrNone},
    {"Abort", false, false, TBitBtnEx::mrAbort},
    {"&Retry", false, false, TBitBtnEx::mrRetry},
    {"&Ignore", false, false, TBitBtnEx::mrIgnore},
    {"&All", false, false, TBitBtnEx::mrAll},
}};
}

TBitBtnEx::~TBitBtnEx()
{
    // The base destructor clears the focus, which signals focusChanged while this button is
    // no longer a button: the ring update must not run then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

TBitBtnEx::TBitBtnEx(QWidget *parent) : QPushButton(parent), TButtonExSettings(this)
{
    setAttribute(Qt::WA_Hover);
    // In a QDialog a push button is auto-default unless told otherwise and can become the default
    // when it gets the focus. That would change isDefault(), which Kind() compares and the focus
    // ring depends on.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TBitBtnEx::Clicked);
    // A default button's ring depends on where the focus is in its window.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isDefault())
            update();
    });
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WindowShortcut);
    // Off until SetCancel(true), so that a button without Cancel does not claim Esc for the whole
    // window.
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, [this] {
        if (isEnabled())
            click();
    });
}

void TBitBtnEx::SetCancel(bool on)
{
    cancel_ = on;
    escape_->setEnabled(on);
}

TBitBtnEx::TBitBtnEx(TBitBtnKind kind, QWidget *parent) : TBitBtnEx(parent)
{
    SetKind(kind);
}

void TBitBtnEx::SetKind(TBitBtnKind kind, bool keepCaption)
{
    kind_ = kind;
    // Custom keeps the caption, default, cancel and result the button has now.
    if (kind == bkCustom)
        return;
    const KindRow &row = kKinds[size_t(kind)];
    // An empty caption is filled in even with keepCaption.
    if (!(keepCaption && !text().isEmpty()))
        setText(QString::fromLatin1(row.caption));
    setDefault(row.isDefault);
    SetCancel(row.cancel);
    modalResult_ = row.result;
}

TBitBtnEx::TBitBtnKind TBitBtnEx::Kind() const
{
    if (kind_ == bkCustom)
        return bkCustom;
    const KindRow &row = kKinds[size_t(kind_)];
    // The caption is not compared, so a renamed OK button is still bkOK. Give that button
    // ModalResult mrYes, 6 instead of 1, and it reports bkCustom.
    if (isDefault() != row.isDefault || cancel_ != row.cancel || modalResult_ != row.result)
        return bkCustom;
    return kind_;
}

int TBitBtnEx::HelpContextOf(const QWidget *w)
{
    // A widget without the property yields an invalid QVariant, whose toInt() is 0, the value for
    // no context.
    return w ? w->property("HelpContext").toInt() : 0;
}

void TBitBtnEx::SetHelpContextOf(QWidget *w, int context)
{
    w->setProperty("HelpContext", context);
}

int TBitBtnEx::NearestHelpContext(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (const int context = HelpContextOf(w))
            return context;
    return 0;
}

void TBitBtnEx::Clicked()
{
    QWidget *w = window();
    if (kind_ == bkClose && Kind() == bkClose) {
        w->close();
        return;
    }
    if (kind_ == bkHelp && Kind() == bkHelp) {
        if (const int context = NearestHelpContext(this))
            Q_EMIT helpRequested(context);
        return;
    }
    // A Close button that was given mrOk reports bkCustom, passes both branches above and ends its
    // dialog with 1 here. In a window that is not a QDialog the result has no effect.
    if (modalResult_ != mrNone)
        if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->done(modalResult_);
}

ButtonsEx::DrawState TBitBtnEx::DrawState() const
{
    // The order ranks the states: disabled before pressed, pressed before hover.
    if (!isEnabled())
        return ButtonsEx::Disabled;
    if (isDown())
        return ButtonsEx::Down;
    return mouseInside_ ? ButtonsEx::Hover : ButtonsEx::Normal;
}

bool TBitBtnEx::ShowsFocusRing() const
{
    if (isDown() || mouseInside_ || !isEnabled())
        return false;
    if (hasFocus())
        return true;
    // The default button shows the ring only while no other button of its window has the
    // focus: one ring at a time.
    if (!isDefault())
        return false;
    // The window remembers its focus child even while it is inactive, so hasFocus() must confirm
    // that the child really has the focus now. Focus in a text field leaves the ring on the
    // default button; focus on another button takes it away.
    const QWidget *focus = window()->focusWidget();
    return !(focus && focus != this && qobject_cast<const QAbstractButton *>(focus) && focus->hasFocus());
}

void TBitBtnEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ButtonsEx::Face f = MakeFace(text(), isEnabled(), false);
    if (UseCustomDraw()) {
        ButtonsEx::DrawCustom(p, this, f, DrawState(), ShowsFocusRing(), CustomDraw1PixelBorder());
        return;
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Caption and image are left out of the style's option because DrawImageAndCaption draws them
    // below, shifted by one pixel while the button is down.
    opt.text.clear();
    opt.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    const bool sunken = isDown();
    ButtonsEx::DrawImageAndCaption(p, this, rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), f);
    if (hasFocus() && isDefault()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TBitBtnEx::enterEvent(QEnterEvent *e)
{
    mouseInside_ = true;
    update();
    QPushButton::enterEvent(e);
}

void TBitBtnEx::leaveEvent(QEvent *e)
{
    mouseInside_ = false;
    update();
    QPushButton::leaveEvent(e);
}

void TBitBtnEx::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
    QPushButton::changeEvent(e);
}

#include "moc_TBitBtnEx.cpp"
