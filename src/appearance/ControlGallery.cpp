/*
 * Draws sample controls in their different states, in a light and a night set, and saves the
 * pictures as PNG files. A function per control builds a Row, adds a cell for each state with a
 * setup function, and may queue simulated mouse or focus input that runs once the hidden host is
 * shown. Row::Render then paints the host into an image. RenderRows gathers these images under the
 * controls' names, RenderOverview stacks them into one sheet, and WritePictures saves both forms
 * for both sets. It all works on real widgets, so a QApplication must exist and the calls belong
 * on its GUI thread.
 */
#include "appearance/ControlGallery.h"

#include "core/AtomicFileWriter.h"
#include "core/Globals.h"
#include "appearance/ControlTheme.h"
#include "appearance/TAdvGroupBoxEx.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"
#include "appearance/TBevelEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TColorBoxEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TGaugeBar2.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/TSpeedButtonEx.h"
#include "appearance/TSplitterEx.h"
#include "appearance/ThemeSettings.h"

#include <QStyleOptionViewItem>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace ControlGallery {

namespace {

// These are WinColor values, so they pass through ControlPaint::ResolveColor before going into a
// QPalette or a Qt fill, while the controls' own setters take them as they are.
constexpr WinColor kNightForm = 0x272727, kLightForm = 0xFAFAFA;
constexpr WinColor kNightText = 0xBFDFE0, kNightShadow = 0x404B4C;
constexpr WinColor kNightControl = 0x323232, kNightControlText = 0xF0FBFF;

// Starts from the application's palette, so any role not set here keeps the application's colour.
// The light set replaces only the window background; the night set also replaces text, button and
// bevel roles.
QPalette FormPalette(bool night)
{
    QPalette pal = QApplication::palette();
    if (!night) {
        pal.setColor(QPalette::Window, ControlPaint::ResolveColor(kLightForm));
        return pal;
    }
    const QColor form = ControlPaint::ResolveColor(kNightForm), control = ControlPaint::ResolveColor(kNightControl);
    const QColor text = ControlPaint::ResolveColor(kNightControlText);
    pal.setColor(QPalette::Window, form);
    pal.setColor(QPalette::WindowText, ControlPaint::ResolveColor(kNightText));
    pal.setColor(QPalette::Base, control);
    pal.setColor(QPalette::AlternateBase, form);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, control);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
    pal.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    pal.setColor(QPalette::Mid, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    // setColor without a group writes the active, inactive and disabled groups alike, so these
    // grey overrides have to come after the general text colours above or they would be lost.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return pal;
}

// A row of one control's states: each state a cell with the control above its name.
class Row {
public:
    // Only a reference to the options is kept, so they must outlive the row. Cell width and height
    // are fixed for the whole row; x_ starts at 0 and grows by one cell width with each Add.
    Row(const Options &o, int cellWidth, int cellHeight) : o_(o), w_(cellWidth), h_(cellHeight)
    {
        host_.setPalette(FormPalette(o.night));
        host_.setAutoFillBackground(true);
        // With this attribute show() makes Qt treat the host as visible without putting a window
        // on the screen.
        host_.setAttribute(Qt::WA_DontShowOnScreen);
    }
    // Adds a cell; the control is created on the row, sized to the cell, then set up.
    template <typename T> T *Add(const QString &state, const std::function<void(T *)> &setup = {})
    {
        // The host is the parent and deletes the control, so the returned pointer is good only as
        // long as the row lives.
        auto *c = new T(&host_);
        // With 150-pixel cells the second control starts at x = 156 and is 138 wide. Its name, 4
        // pixels below the control, is 142 wide and ends 2 pixels before the next cell.
        c->setGeometry(x_ + 6, 6, w_ - 12, h_);
        // The setup runs at once, after the geometry is set. It can therefore place children by
        // the control's size, as the group boxes do, and may capture the caller's locals by
        // reference.
        if (setup)
            setup(c);
        // The state's name, as wide as its cell so that a long name is read in full.
        auto *name = new TShadowLabel(state, &host_);
        name->SetTransparent(true);
        name->SetShadowEnabled(false);
        name->SetFontColor(o_.night ? kNightText : ControlPaint::clBlack);
        name->setGeometry(x_ + 6, h_ + 10, w_ - 8, 18);
        cells_.push_back(c);
        x_ += w_;
        return c;
    }
    // Call this after the last Add and AfterShow, since the host's width and the list of actions
    // are taken as they stand now. The order inside matters: theme, show, activate, simulate
    // input, paint, hide.
    QImage Render()
    {
        // x_ is now the sum of the cell widths. Five cells of 150 by 40, as for the labels, give a
        // 750 by 72 picture; the extra 32 pixels hold the top margin and the names.
        host_.resize(x_, h_ + 32);
        if (o_.night) {
            // The night set wears what the program gives its windows in Night Mode: the
            // built-in Night Mode profile's colours.
            const quint8 was = NightModeEnabled;
            // The global flag is forced on just for this call and then put back, so drawing a
            // night row leaves the mode as it was, whether that was on or off.
            NightModeEnabled = 1;
            const NightModeColors profile;
            ApplyNightModeToForm(&host_, &profile);
            NightModeEnabled = was;
            if (!o_.iconSetFolder.isEmpty())
                for (auto *box : host_.findChildren<TAdvOfficeButtonBase *>()) {
                    // findChildren searches through all levels, so this also reaches check boxes
                    // and radio buttons that sit inside a group box, not only those placed
                    // directly on the row.
                    box->SetCustomIconsDirectory(o_.iconSetFolder);
                    box->SetCustomIconsEnabled(true);
                }
        }
        host_.show();   // never on screen; lets the controls lay themselves out and take events
        // Active, so that a "focused" cell holds the real keyboard focus.
        QApplication::setActiveWindow(&host_);
        // These run in the order they were added and only now, because setting the keyboard focus
        // and asking for laid-out rectangles need a shown, active host.
        for (auto &after : afterShow_)
            after();
        // A new QImage holds undefined pixels; the host's automatically filled background covers
        // them when it is rendered.
        QImage img(host_.size(), QImage::Format_RGB32);
        host_.render(&img);
        host_.hide();
        return img;
    }
    // Takes an action that needs the host shown. It has no effect on the picture if it is added
    // after Render has run.
    void AfterShow(std::function<void()> f) { afterShow_.push_back(std::move(f)); }
    QWidget *Host() { return &host_; }

private:
    const Options &o_;
    int w_, h_, x_ = 0;
    QWidget host_;
    std::vector<QWidget *> cells_;
    std::vector<std::function<void()>> afterShow_;
};

// sendEvent delivers directly instead of queueing, so the control has handled the event before
// Render paints. No leave event is sent, which lets several cells in a row be hot together.
void Hover(QWidget *w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

// No release follows, so the control is still held down when the row is painted. The point is in
// the widget's own coordinates; the default lies near its top left corner.
void Press(QWidget *w, QPoint at = QPoint(4, 4))
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A move with no button held, for controls where only one part reacts to the mouse, so that
// entering the widget would not be enough.
void MoveTo(QWidget *w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A window has one focus widget at a time, so a row can show one focused cell. This belongs in an
// AfterShow action, when the host is active.
void Focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
}

// Fields not set here keep the defaults of TComboExColors, such as the new arrow style. The two
// bar colours differ, so once custom colours are on SelectionIsGradient holds and the selection is
// drawn as a gradient.
TComboExColors NightComboColors()
{
    TComboExColors c;
    c.SelectionBarCustomColor_Top = 0x3EA2FF;
    c.SelectionBarCustomColor_Bottom = 0x245EB4;
    c.SelectionFontCustomColor = 1;
    c.SelectionShowFrame = true;
    c.SelectionShowFrameColor = 0x00B6FF;
    c.CustomColorBk = kNightControl;
    c.CustomColorFont = kNightControlText;
    c.ButtonColorHover = 0x505050;
    return c;
}

QImage Labels(const Options &o)
{
    Row row(o, 150, 40);
    const WinColor text = o.night ? kNightText : ControlPaint::clBlack;
    const WinColor shadow = o.night ? kNightShadow : 0xC0C0C0;
    // Shared look of the cells. Variants call it first and then change what differs, because a
    // later call would undo their caption or shadow setting.
    auto base = [&](TShadowLabel *l) {
        l->SetAutoSize(false);
        l->SetTransparent(true);
        l->SetFontColor(text);
        l->SetShadowColor(shadow);
        l->SetCaption("Shadow label");
    };
    row.Add<TShadowLabel>("normal", base);
    row.Add<TShadowLabel>("frames", [&](TShadowLabel *l) {
        base(l);
        l->SetFrames(TShadowLabel::lfrLeft | TShadowLabel::lfrRight | TShadowLabel::lfrBottom);
        l->SetColorFrame(o.night ? 0x808080 : 0x404040);
        l->SetCaptionIndent(3);
    });
    row.Add<TShadowLabel>("inner frame", [&](TShadowLabel *l) {
        base(l);
        l->SetAlignment(taCenter);
        l->SetLayout(tlCenter);
        l->SetFrames(15);
        l->SetEnableInnerFrame(true);
        l->SetColorFrame(0x808080);
        l->SetColorInnerFrame(o.night ? 0x404040 : 0xE6E6E6);
    });
    // The long path is there to overrun the 138-pixel label; it has to be set after base, which
    // puts in the short caption.
    row.Add<TShadowLabel>("path ellipsis", [&](TShadowLabel *l) {
        base(l);
        l->SetShadowEnabled(false);
        l->SetEllipsType(TShadowLabel::etPathEllips);
        l->SetCaption("/home/player/roms/arcade/neogeo/mslug.zip");
    });
    row.Add<TShadowLabel>("disabled", [&](TShadowLabel *l) {
        base(l);
        l->SetUseCustomDisabledFontColor(o.night);
        l->setEnabled(false);
    });
    return row.Render();
}

QImage Panels(const Options &o)
{
    Row row(o, 110, 60);
    // Returns a setup function for one style. The style and the extra step are captured by value
    // because they are parameters of make and are gone when the returned function runs; the
    // options outlive the row and stay a reference.
    auto make = [&](TPanelEx::TvgStyle style, std::function<void(TPanelEx *)> more = {}) {
        return [style, more, &o](TPanelEx *p) {
            p->SetStyle(style);
            if (o.night) {
                p->SetColor1(0x404040);
                p->SetColor2(0x202020);
                p->SetColor3(0x505050);
                p->SetColor4(0x303030);
            }
            p->SetColorFrame(o.night ? 0x808080 : 0x808080);
            // The single border is only a starting point: the extra step runs last, so the
            // ecbDouble cell can replace it.
            p->SetEnableCustomBorder(TPanelEx::ecbSingle);
            if (more)
                more(p);
        };
    };
    row.Add<TPanelEx>("vgSolid", make(TPanelEx::vgSolid));
    row.Add<TPanelEx>("vgSimple", make(TPanelEx::vgSimple));
    row.Add<TPanelEx>("vgVista center", make(TPanelEx::vgVista, [](TPanelEx *p) { p->SetCenter(true); }));
    row.Add<TPanelEx>("vgGlass", make(TPanelEx::vgGlass));
    row.Add<TPanelEx>("vgMulti", make(TPanelEx::vgMulti));
    row.Add<TPanelEx>("vgDual", make(TPanelEx::vgDual, [](TPanelEx *p) { p->SetDualGradTopPercent(30); }));
    row.Add<TPanelEx>("vgWindowsTheme", make(TPanelEx::vgWindowsTheme));
    row.Add<TPanelEx>("ecbDouble", make(TPanelEx::vgSolid, [](TPanelEx *p) {
        p->SetEnableCustomBorder(TPanelEx::ecbDouble);
        p->SetColorInnerFrame(0x00B6FF);
    }));
    row.Add<TPanelEx>("opacity 128", make(TPanelEx::vgSolid, [](TPanelEx *p) {
        p->SetColor1(0xFF9933);
        p->SetOpacity(128);
    }));
    return row.Render();
}

// The seven shapes come from a table and an eighth cell shows the raised style, so the row is 8 *
// 80 = 640 pixels wide. A new shape needs only a new table entry.
QImage Bevels(const Options &o)
{
    Row row(o, 80, 40);
    const std::pair<TBevelEx::TBevelShapeEx, const char *> shapes[] = {
        {TBevelEx::bsBox, "bsBox"}, {TBevelEx::bsFrame, "bsFrame"}, {TBevelEx::bsTopLine, "bsTopLine"},
        {TBevelEx::bsBottomLine, "bsBottomLine"}, {TBevelEx::bsLeftLine, "bsLeftLine"},
        {TBevelEx::bsRightLine, "bsRightLine"}, {TBevelEx::bsDualFrame, "bsDualFrame"}};
    for (const auto &entry : shapes) {
        const TBevelEx::TBevelShapeEx shape = entry.first;
        row.Add<TBevelEx>(entry.second, [&, shape](TBevelEx *b) {
            b->SetShape(shape);
            if (o.night) {
                b->SetStyle(TBevelEx::bsCustomColors);
            }
        });
    }
    row.Add<TBevelEx>("bsRaised", [](TBevelEx *b) { b->SetStyle(TBevelEx::bsRaised); });
    return row.Render();
}

// A template so that check boxes and radio buttons share it; T needs only the setters called here.
// The icon folder is used at night only, and an empty one leaves the control's own icons in place.
template <typename T> void StyleOffice(T *c, const Options &o, const QString &caption)
{
    c->SetCaption(caption);
    c->SetThemed(true);
    if (o.night) {
        c->SetFontColor(kNightText);
        if (!o.iconSetFolder.isEmpty()) {
            c->SetCustomIconsDirectory(o.iconSetFolder);
            c->SetCustomIconsEnabled(true);
        }
    }
}

QImage CheckBoxes(const Options &o)
{
    Row row(o, 120, 20);
    using C = TAdvOfficeCheckBoxEx;
    row.Add<C>("unchecked", [&](C *c) { StyleOffice(c, o, "&Option"); });
    row.Add<C>("checked", [&](C *c) { StyleOffice(c, o, "&Option"); c->SetChecked(true); });
    row.Add<C>("grayed", [&](C *c) { StyleOffice(c, o, "&Option"); c->SetAllowGrayed(true); c->SetState(cbGrayed); });
    C *hot = row.Add<C>("hot", [&](C *c) { StyleOffice(c, o, "&Option"); c->SetChecked(true); });
    C *pressed = row.Add<C>("pressed", [&](C *c) { StyleOffice(c, o, "&Option"); });
    row.Add<C>("disabled", [&](C *c) { StyleOffice(c, o, "&Option"); c->SetChecked(true); c->setEnabled(false); });
    row.Add<C>("shadow", [&](C *c) { StyleOffice(c, o, "&Option"); c->SetShadowEnabled(true); });
    // The pointers are captured by value. They stay valid because the row still owns the controls
    // when Render calls this.
    row.AfterShow([=] { Hover(hot); Press(pressed); });
    return row.Render();
}

QImage RadioButtons(const Options &o)
{
    Row row(o, 120, 20);
    using R = TAdvOfficeRadioButtonEx;
    // Each on its own group, so that checking one leaves the others.
    int group = 0;
    // Setups run as the cells are added, so the counter gives the five buttons group indexes 1 to
    // 5 in order.
    auto add = [&](const char *state, std::function<void(R *)> more) {
        return row.Add<R>(state, [&, more](R *r) {
            StyleOffice(r, o, "&Choice");
            r->SetGroupIndex(++group);
            // Three of the cells pass an empty function, and calling an empty std::function throws
            // std::bad_function_call.
            if (more)
                more(r);
        });
    };
    add("unchecked", {});
    add("checked", [](R *r) { r->SetChecked(true); });
    R *hot = add("hot", {});
    R *pressed = add("pressed", {});
    add("disabled", [](R *r) { r->SetChecked(true); r->setEnabled(false); });
    row.AfterShow([=] { Hover(hot); Press(pressed); });
    return row.Render();
}

QImage GroupBoxes(const Options &o)
{
    Row row(o, 170, 96);
    using G = TAdvGroupBoxEx;
    // Sets the border and caption look only, apart from the contents, so that the check box and
    // the radio button forms can share it.
    auto frame = [&](G *g, const QString &caption) {
        g->SetCaption(caption);
        if (o.night) {
            g->SetBorderStyle(G::bsAdvDualColors);
            g->SetBorderColor(0x808080);
            g->SetBorderInnerColor(0x404040);
            g->SetFontColor(kNightText);
        } else {
            g->SetRoundEdges(true);
        }
    };
    auto base = [&](G *g, const QString &caption) {
        frame(g, caption);
        auto *child = new TAdvOfficeCheckBoxEx(g);
        StyleOffice(child, o, "Child");
        // The position is read after frame() has set caption and border, so the child starts 4
        // pixels inside the contents area those settings leave.
        child->setGeometry(g->contentsRect().left() + 4, g->contentsRect().top() + 4, 100, 20);
    };
    row.Add<G>("caption", [&](G *g) { base(g, "Scan Mode"); });
    row.Add<G>("check box on", [&](G *g) {
        base(g, "Options");
        g->CheckBox().SetVisible(true);
        g->CheckBox().SetChecked(true);
    });
    row.Add<G>("check box off", [&](G *g) {
        base(g, "Options");
        g->CheckBox().SetVisible(true);
    });
    G *hot = row.Add<G>("check box hot", [&](G *g) {
        base(g, "Options");
        g->CheckBox().SetVisible(true);
        g->CheckBox().SetChecked(true);
    });
    G *pressed = row.Add<G>("check box pressed", [&](G *g) {
        base(g, "Options");
        g->CheckBox().SetVisible(true);
    });
    // The radio button form: a choice of modes, enabled by the box's check box.
    auto radios = [&](G *g, bool on) {
        frame(g, "Scan Mode");
        const QRect inside = g->contentsRect();
        // The buttons are 20 pixels high and stacked without a gap, at 2, 22 and 42 pixels below
        // the top of the contents area.
        int y = inside.top() + 2;
        for (const char *caption : {"Full Scan", "Quick Scan", "Force"}) {
            auto *r = new TAdvOfficeRadioButtonEx(g);
            StyleOffice(r, o, caption);
            r->setGeometry(inside.left() + 4, y, 130, 20);
            y += 20;
        }
        // findChildren lists direct children in the order they were created, so index 1 is "Quick
        // Scan". Changing the caption list above may change which one is checked.
        g->findChildren<TAdvOfficeRadioButtonEx *>().value(1)->SetChecked(true);
        g->CheckBox().SetVisible(true);
        g->CheckBox().SetChecked(on);
    };
    row.Add<G>("radio buttons", [&](G *g) { radios(g, true); });
    row.Add<G>("radio buttons off", [&](G *g) { radios(g, false); });
    row.Add<G>("double 3-D", [&](G *g) {
        base(g, "Layout");
        g->SetBorderStyle(G::bsAdvDouble);
        g->SetCtl3D(true);
    });
    row.Add<G>("bottom centre", [&](G *g) {
        base(g, "Export");
        g->SetCaptionPosition(G::cpBottomCenter);
    });
    row.Add<G>("disabled", [&](G *g) {
        base(g, "Disabled");
        g->setEnabled(false);
    });
    // Only the check square should react here, not the whole box, so the events are aimed at its
    // centre. The square is asked for after show, when the box has its final layout.
    row.AfterShow([=] {
        MoveTo(hot, hot->CheckSquare().center());
        Press(pressed, pressed->CheckSquare().center());
    });
    return row.Render();
}

QImage Splitters(const Options &o)
{
    Row row(o, 100, 60);
    struct Cell {
        const char *name;
        TSplitterEx::TTMSStyle style;
        TSplitterEx::TSplitterGripStyle grip;
        bool hot;
    };
    const Cell cells[] = {
        {"silver", TSplitterEx::tsSilver, TSplitterEx::sgDots, false},
        {"silver hot", TSplitterEx::tsSilver, TSplitterEx::sgDots, true},
        {"Luna", TSplitterEx::tsOffice2007Luna, TSplitterEx::sgSingleLine, false},
        {"Luna hot", TSplitterEx::tsOffice2007Luna, TSplitterEx::sgDoubleLine, true},
        {"solid", TSplitterEx::tsSolidColor, TSplitterEx::sgFlatDots, false},
        {"solid hot", TSplitterEx::tsSolidColor, TSplitterEx::sgFlatDots, true},
    };
    // Hot and plain bars are set through SetHot rather than by mouse events, so this row needs no
    // AfterShow step.
    for (const Cell &cell : cells) {
        row.Add<TSplitterExArea>(cell.name, [&, cell](TSplitterExArea *a) {
            a->setOrientation(Qt::Vertical);
            a->setHandleWidth(10);
            // A bar needs a pane on either side, so two empty widgets are added, which the area
            // takes over. Vertical orientation stacks them, which makes the bar between them run
            // across the cell.
            a->addWidget(new QWidget);
            a->addWidget(new QWidget);
            TSplitterEx *bar = a->Bar(1);
            if (o.night) {
                bar->Appearance().SetSingleColor(kNightControl);
                bar->Appearance().SetSingleColorHot(0x505050);
            }
            bar->SetStyle(cell.style);
            bar->SetGripStyle(cell.grip);
            bar->SetHot(cell.hot);
        });
    }
    return row.Render();
}

QImage GaugeBars(const Options &o)
{
    Row row(o, 160, 17);
    auto base = [&](TGaugeBar2 *g) {
        // The range comes first so that position 1 already lies inside it. It then stands at (1 -
        // 0.1) / (2 - 0.1), about 47 percent of the way along.
        g->SetMin(0.1f);
        g->SetMax(2);
        g->SetPosition(1);
        // At night the button size equals the row's 17-pixel cell height.
        g->SetButtonSize(o.night ? 17 : 12);
        g->SetShowHandleGrip(true);
        if (o.night) {
            g->SetStyle(TGaugeBar2::rbsMac);
            g->SetBackgnd(TGaugeBar2::bgSolid);
            g->SetBorderColor(0x808080);
            g->SetArrowColor(0xF0FBFF);
            g->SetButtonColor(0x4C4C4C);
            g->SetColor(kNightControl);
            g->SetHandleColor(0x808080);
            g->SetHighLightColor(kNightControl);
            g->SetShadowColor(1);
            g->SetBkColorPushed(0x373737);
        }
    };
    row.Add<TGaugeBar2>("normal", base);
    row.Add<TGaugeBar2>("at the end", [&](TGaugeBar2 *g) { base(g); g->SetPosition(2); });
    TGaugeBar2 *pressed = row.Add<TGaugeBar2>("arrow pressed", base);
    TGaugeBar2 *dragged = row.Add<TGaugeBar2>("handle pressed", base);
    row.Add<TGaugeBar2>("disabled", [&](TGaugeBar2 *g) { base(g); g->setEnabled(false); });
    row.AfterShow([=] {
        // Two pixels from the left edge and about half way down the 17-pixel bar, which is within
        // the arrow button at either button size.
        Press(pressed, QPoint(2, 8));
        Press(dragged, dragged->HandleRect().center());
    });
    return row.Render();
}

// The drop-down list of a box: each entry drawn as the list draws it, the current one selected.
QImage DropDownList(const QComboBox &box)
{
    // Shows at most eight entries, starting three above the current one. With entry 10 of 20
    // current, entries 7 to 14 are drawn; with entry 18 current, the loop stops after 15 to 19.
    // Without a current entry (-1) it starts at 0 and selects none.
    const int rowH = 18, rows = std::min(8, box.count()), first = std::max(0, box.currentIndex() - 3);
    QImage drop(160, rows * rowH + 2, QImage::Format_RGB32);
    // The grey stays visible as a one-pixel frame round the rows, and also fills the rows left
    // over when the list ends early.
    drop.fill(QColor(0x80, 0x80, 0x80));
    QPainter dp(&drop);
    for (int i = 0; i < rows && first + i < box.count(); ++i) {
        // The option is filled by hand, as no view is involved: the delegate gets only a rectangle
        // and the state flags, and takes the rest from the box it paints for.
        QStyleOptionViewItem opt;
        opt.rect = QRect(1, 1 + i * rowH, drop.width() - 2, rowH);
        opt.state = QStyle::State_Enabled;
        if (first + i == box.currentIndex())
            opt.state |= QStyle::State_Selected | QStyle::State_HasFocus;
        box.itemDelegate()->paint(&dp, opt, box.model()->index(first + i, 0));
    }
    return drop;
}

// A row with the box's drop-down list beside it.
QImage BesideList(const Options &o, const QImage &row, const QComboBox &box)
{
    const QImage drop = DropDownList(box);
    // The 12 extra pixels are a 6-pixel gap on either side of the list. A combo box row of 6 * 130
    // = 780 pixels with the 160-pixel list gives 952; the taller of the two sets the height.
    QImage both(row.width() + drop.width() + 12, std::max(row.height(), drop.height()), QImage::Format_RGB32);
    both.fill(ControlPaint::ResolveColor(o.night ? kNightForm : kLightForm));
    QPainter p(&both);
    p.drawImage(0, 0, row);
    p.drawImage(row.width() + 6, 0, drop);
    return both;
}

template <typename B> void StyleButton(B *b, const Options &o, bool custom)
{
    // Night buttons take their colours from the profile when the row is themed.
    b->SetUseCustomDraw(custom);
    (void)o;
}

QImage SpeedButtons(const Options &o)
{
    Row row(o, 90, 26);
    using S = TSpeedButtonEx;
    // Custom drawing is on at night only; the "1-pixel border" cell turns it on again for itself
    // so that the light set shows it too.
    const bool custom = o.night;
    auto base = [&](S *s) {
        s->SetCaption("&Speed");
        StyleButton(s, o, custom);
    };
    row.Add<S>("normal", base);
    S *hot = row.Add<S>("hot", base);
    S *pressed = row.Add<S>("pressed", base);
    row.Add<S>("down", [&](S *s) { base(s); s->SetGroupIndex(1); s->SetDown(true); });
    row.Add<S>("disabled", [&](S *s) { base(s); s->setEnabled(false); });
    row.Add<S>("flat", [&](S *s) { base(s); s->SetFlat(true); });
    S *flatHot = row.Add<S>("flat hot", [&](S *s) { base(s); s->SetFlat(true); });
    row.Add<S>("1-pixel border", [&](S *s) { base(s); s->SetUseCustomDraw(true); s->SetCustomDraw1PixelBorder(true); });
    row.AfterShow([=] { Hover(hot); Press(pressed); Hover(flatHot); });
    return row.Render();
}

QImage BitButtons(const Options &o)
{
    Row row(o, 100, 28);
    using B = TBitBtnEx;
    const bool custom = o.night;
    // Cells begin as an OK button that is not the default. SetDefault comes after SetKind so that
    // it has the last word, and the "default" cell then turns it on.
    auto base = [&](B *b) {
        b->SetKind(B::bkOK);
        b->SetDefault(false);
        StyleButton(b, o, custom);
    };
    row.Add<B>("normal", base);
    B *hot = row.Add<B>("hot", base);
    // setDown keeps the button pressed without a mouse event, so this cell needs no AfterShow
    // step.
    row.Add<B>("pressed", [&](B *b) { base(b); b->setDown(true); });
    row.Add<B>("default", [&](B *b) { base(b); b->SetDefault(true); });
    row.Add<B>("disabled", [&](B *b) { base(b); b->setEnabled(false); });
    row.Add<B>("gradient", [&](B *b) { base(b); b->SetUseCustomDraw(true); b->SetKind(B::bkCancel); });
    row.AfterShow([=] { Hover(hot); });
    return row.Render();
}

QImage Edits(const Options &o)
{
    Row row(o, 120, 24);
    auto base = [&](TEditEx *e) {
        e->setText("Edit text");
        if (o.night) {
            e->SetColor(kNightControl);
            e->SetFontColor(kNightControlText);
        }
        e->SetUseCustomBorder(o.night);
    };
    row.Add<TEditEx>("normal", base);
    TEditEx *hot = row.Add<TEditEx>("hot", base);
    TEditEx *focused = row.Add<TEditEx>("focused", base);
    row.Add<TEditEx>("disabled", [&](TEditEx *e) { base(e); e->setEnabled(false); });
    // The setup takes a TEditEx pointer, to which a TTntEditEx pointer converts, so base serves
    // this cell as well. The custom border is switched on here in the light set too.
    row.Add<TTntEditEx>("custom frame", [&](TEditEx *e) { base(e); e->SetUseCustomBorder(true); });
    row.AfterShow([=] { Hover(hot); Focus(focused); });
    return row.Render();
}

QImage ColorBoxes(const Options &o)
{
    Row row(o, 150, 24);
    auto base = [&](TColorBoxEx *c) {
        c->SetSelected(0x0080FF);
        if (o.night) {
            c->SetColors(NightComboColors());
            c->SetCustomColorsEnabled(true);
        }
    };
    row.Add<TColorBoxEx>("custom colour", base);
    row.Add<TColorBoxEx>("named", [&](TColorBoxEx *c) { base(c); c->SetSelected(0x808000); });
    TColorBoxEx *hot = row.Add<TColorBoxEx>("hot", base);
    TColorBoxEx *focused = row.Add<TColorBoxEx>("focused", base);
    row.Add<TColorBoxEx>("disabled", [&](TColorBoxEx *c) { base(c); c->setEnabled(false); });
    row.AfterShow([=] { Hover(hot); Focus(focused); });
    QImage img = row.Render();

    // The drop-down list with its selection bar.
    TColorBoxEx list;
    // This box is not on the row's host, so Render's theming does not reach it: it needs its own
    // palette and night colours. It is never shown; only its delegate is used to draw the entries.
    list.setPalette(FormPalette(o.night));
    if (o.night)
        ApplyNightModeToColorBox(&list, true, true);
    list.SetSelected(0x0000FF);
    return BesideList(o, img, list);
}

// A window's own item drawing: a small coloured mark before the text.
void OwnerDrawnItem(TComboBox2Ex *box, int index, const QRect &r, QPainter &canvas, const TOwnerDrawState &)
{
    // The brush and pen are expected to be set by the caller for the item's state, so background
    // and text follow the selection.
    canvas.fillRect(r, canvas.brush());
    // The 8-pixel mark is centred by height, 5 pixels down in an 18-pixel row, and alternates in
    // colour between even and odd entries. It ends at x = 11, and the text starts at 15.
    canvas.fillRect(QRect(r.left() + 3, r.top() + (r.height() - 8) / 2, 8, 8), index % 2 ? QColor(0x33, 0x99, 0xFF)
                                                                                          : QColor(0xFF, 0x99, 0x33));
    canvas.drawText(r.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, box->itemText(index));
}

QImage ComboBoxes(const Options &o)
{
    Row row(o, 130, 24);
    auto base = [&](TComboBox2Ex *c) {
        c->addItems({"Horizontal", "Vertical"});
        c->SetStyle(TComboBox2Ex::csDropDownList);
        if (o.night) {
            c->SetColors(NightComboColors());
            c->SetCustomColorsEnabled(true);
        }
    };
    row.Add<TComboBox2Ex>("normal", base);
    TComboBox2Ex *hot = row.Add<TComboBox2Ex>("hot", base);
    TComboBox2Ex *focused = row.Add<TComboBox2Ex>("focused", base);
    row.Add<TComboBox2Ex>("disabled", [&](TComboBox2Ex *c) { base(c); c->setEnabled(false); });
    row.Add<TComboBox2Ex>("triangle arrow", [&](TComboBox2Ex *c) {
        base(c);
        // Colours are replaced as a whole set, so the current ones are copied and two fields
        // changed, which keeps the night colours. Custom colours are switched on afterwards
        // because base leaves them off in the light set.
        TComboExColors colors = c->Colors();
        colors.ButtonArrowNewStyle = false;
        colors.ButtonArrowShowHD = true;
        c->SetColors(colors);
        c->SetCustomColorsEnabled(true);
    });
    row.Add<TComboBox2Ex>("owner-drawn", [&](TComboBox2Ex *c) {
        base(c);
        // Replaces the drop-down list style that base has just set, so this must stay after the
        // call to base.
        c->SetStyle(TComboBox2Ex::csOwnerDrawFixed);
        c->OnDrawItem = OwnerDrawnItem;
    });
    row.AfterShow([=] { Hover(hot); Focus(focused); });
    const QImage img = row.Render();

    TComboBox2Ex list;
    list.setPalette(FormPalette(o.night));
    base(&list);
    if (o.night)
        ApplyNightModeToComboBox(&list, true, nullptr, true);
    // These follow the two entries from base, six in total, so index 2 below is "Left" and the
    // list picture is 6 * 18 + 2 = 110 pixels high.
    list.addItems({"Left", "Right", "Top", "Bottom"});
    list.setCurrentIndex(2);
    return BesideList(o, img, list);
}

} // namespace

// The names serve both as headings on the overview and as file names, so they must stay distinct
// and valid in a path. The order here is the order on the sheet.
std::vector<std::pair<QString, QImage>> RenderRows(const Options &options)
{
    std::vector<std::pair<QString, QImage>> rows;
    rows.emplace_back("TShadowLabel", Labels(options));
    rows.emplace_back("TPanelEx", Panels(options));
    rows.emplace_back("TBevelEx", Bevels(options));
    rows.emplace_back("TAdvOfficeCheckBoxEx", CheckBoxes(options));
    rows.emplace_back("TAdvOfficeRadioButtonEx", RadioButtons(options));
    rows.emplace_back("TAdvGroupBoxEx", GroupBoxes(options));
    rows.emplace_back("TSplitterEx", Splitters(options));
    rows.emplace_back("TGaugeBar2", GaugeBars(options));
    rows.emplace_back("TSpeedButtonEx", SpeedButtons(options));
    rows.emplace_back("TBitBtnEx", BitButtons(options));
    rows.emplace_back("TEditEx", Edits(options));
    rows.emplace_back("TColorBoxEx", ColorBoxes(options));
    rows.emplace_back("TComboBox2Ex", ComboBoxes(options));
    return rows;
}

QImage RenderOverview(const Options &options)
{
    const auto rows = RenderRows(options);
    int w = 0, h = 0;
    // The first pass only measures, since the sheet must have its final size before painting
    // starts: the widest row, and 24 pixels on top of the height of each.
    for (const auto &[name, img] : rows) {
        w = std::max(w, img.width());
        h += img.height() + 24;
    }
    QImage out(w + 12, h + 6, QImage::Format_RGB32);
    out.fill(ControlPaint::ResolveColor(options.night ? kNightForm : kLightForm));
    QPainter p(&out);
    int y = 6;
    for (const auto &[name, img] : rows) {
        p.setPen(options.night ? QColor(0xFF, 0x99, 0x33) : QColor(0x00, 0x15, 0x6E));
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        // The heading takes 20 pixels, the picture follows, and 4 pixels remain below it. A first
        // row 72 pixels high has its heading at 6 and its picture from 26 to 98, so the next
        // heading is at 102.
        p.drawText(QRect(6, y, w, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
        p.drawImage(6, y + 20, img);
        y += img.height() + 24;
    }
    return out;
}

namespace {
// Through the program's one writer of whole files (which never opens a named pipe or a device in
// the file's place), not QImage's own.
bool WriteGalleryPng(const QImage &image, const QString &file)
{
    // The PNG is encoded in memory first. If that fails, the && below stops before the writer is
    // called, so an existing file is not touched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && WriteFileAtomically(file, png);
}
}   // namespace

// Creates "light" and "night" folders with a file per control, and light.png and night.png beside
// them. A picture that cannot be written is left out of the returned list and the rest still go
// ahead, so callers compare the list with what they expect.
QStringList WritePictures(const QString &folder, const QString &iconSetFolder)
{
    QStringList written;
    for (bool night : {false, true}) {
        Options o;
        o.night = night;
        o.iconSetFolder = iconSetFolder;
        const QString set = night ? "night" : "light";
        // mkpath also creates missing parents, so the target folder itself exists by the time the
        // overview is written into it.
        QDir().mkpath(folder + "/" + set);
        for (const auto &[name, img] : RenderRows(o)) {
            const QString file = folder + "/" + set + "/" + name + ".png";
            if (WriteGalleryPng(img, file))
                written << file;
        }
        const QString overview = folder + "/" + set + ".png";
        // RenderOverview draws its rows afresh, so the controls are built and rendered a second
        // time for each set.
        if (WriteGalleryPng(RenderOverview(o), overview))
            written << overview;
    }
    return written;
}

} // namespace ControlGallery
