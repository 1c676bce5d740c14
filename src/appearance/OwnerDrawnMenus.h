#pragma once

#include <QMenu>
#include <QProxyStyle>

class QAction;
class TImageList;
struct MainWindowColors;

// Colours of the program's menus, light then night.
struct MenuColorPair {
    quint32 Light;
    quint32 Night;
};
enum MenuColorRole {
    MenuBackground, MenuSeparatorLine, MenuSeparatorCaption, MenuText, MenuDisabledText, MenuShortcut,
    MenuShortcutSelected, MenuSelectedText, MenuHintLine, MenuHintLineSelected, MenuCheckedFrame,
    MenuCheckedFrameSelected, MenuHighlightOutline, MenuHighlightCorners, MenuHighlightFrame,
    MenuHighlightUpper1, MenuHighlightUpper2, MenuHighlightLower1, MenuHighlightLower2, MenuColorRoleCount
};
QColor MenuColor(MenuColorRole role, bool night);

// Gutter and text positions for a menu's image width (0: no images).
struct MenuGutter {
    int GutterRight;
    int TextLeft;           // unselected
    int SelectedIndent;     // from the item's left when selected
};
MenuGutter MenuGutterFor(int imageWidth, bool big);

// The second line of an item (and the caption of a separator) is its hint, kept in the action's
// status tip. A hint that equals the caption shows nothing.
void SetMenuItemHint(QAction *action, const QString &hint);
QString MenuItemHint(const QAction *action);
// Whether the item draws its hint itself: the second line of an owner-drawn item.
bool MenuItemDrawsHint(const QMenu *menu, const QAction *action);
// What a hover over a menu item shows: its hint unless the item draws it, and its own tool tip;
// empty when the item already shows all it has.
QString MenuItemHoverText(const QMenu *menu, const QAction *action);
// Every menu of the program shows its items' hover texts as tool tips, whatever its own tool-tip
// setting, so that no hint set on a menu item goes unseen. Once per program; later calls do nothing.
void ShowMenuHintsOnHover();

// What the height of a menu item depends on: the item, its menu, the menu's image list.
struct MenuItemFacts {
    QString ItemName;          // the action's object name
    QString MenuName;          // the menu's object name
    QString ParentItemName;    // the object name of the item that opens the menu, if any
    bool Radio = false;
    bool HasHint = false;      // a hint that differs from the caption
    int ImageWidth = 0;        // 0: the menu has no image list
    int ImageHeight = 0;
    bool Big = false;          // 4K mode with the large menu font
    int GivenHeight = 0;       // the height the style would give
};
// The item's height before the 2 pixels every pop-up item gets.
int MenuItemHeight(const MenuItemFacts &facts);
// The least height of an item showing its hint on a second line in the given menu font.
int TwoLineItemHeight(const QFont &font, bool big);

// A pop-up menu painted by the program: every item through MenuPaintStyle.
class TBcBarPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TBcBarPopupMenu(const QString &title = QString(), QWidget *parent = nullptr);
    TImageList *Images = nullptr;   // the menu's image list, or none

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    void PaintSubMenusAlike(QMenu *menu);
};

// Draws and measures the items of TBcBarPopupMenu: gutter, gradient highlight with rounded
// outline, two-line items with the hint below the caption, separators with a caption at the
// right and "[shortcut]" at the right edge.
class MenuPaintStyle : public QProxyStyle {
public:
    MenuPaintStyle();
    static MenuPaintStyle *Instance();
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    // The menu's frame: its "BorderColor" outside and "InnerBorderColor" inside, when it has them.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};

// The style of a plain menu headed by titled sections (a system's name over its commands): a
// section shows its picture before its caption, which the usual drawing leaves out, and is as
// wide as both, where the usual measure counts neither.
class SectionPictureMenuStyle : public QProxyStyle {
public:
    SectionPictureMenuStyle();
    static SectionPictureMenuStyle *Instance();
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
};

// Adds an item to a menu: unless duplicates are allowed, nothing (null) when the menu already has
// an item of that caption in any letter case. An item whose hint is "disabled" starts checked.
QAction *AddMenuItem(QMenu *parent, const QString &caption, int imageIndex, bool radio, bool autoCheck,
                     bool allowDuplicate, const QString &hint);

// Paints a two-part gradient: frame, upper part (80 % of the upper half) and lower part.
void DrawGradientRect(QPainter &painter, const QRect &rect, const QColor &frame, const QColor &lowerFrom,
                      const QColor &lowerTo, const QColor &upperFrom, const QColor &upperTo, bool twoPart);

// Pop-up menus: Flat (the night look) follows the mode; the border colours are kept on the menu
// for its painter.
void ApplyNightModeToPopupMenu(QMenu *menu, const MainWindowColors &colors);
// The base font size on a menu, when it differs.
void SetPopupMenuFontSize(QMenu *menu);
