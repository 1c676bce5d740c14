#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

class QAbstractButton;
class QLabel;
struct ImageAppearance;
struct TEasyGameInfo;

// Lists of systems shown by several windows (systems filters, played games, console settings):
// filled the same way everywhere, drawn with the system's kind under its icon, and translated
// between items and system numbers. An item carries its system in two roles: the arcade role
// (0 "All Arcade Systems", 1..8 an arcade system, 9 + n a console system n, 9 "All Computer /
// Console Systems") and the console role (-1 for arcade items, 0 for the console "All" item,
// else the console system number).
namespace SystemItemRoles {
inline constexpr int Image = Qt::UserRole + 40;        // the arcade role above
inline constexpr int StateImage = Qt::UserRole + 41;   // the console role above
inline constexpr int Tag = Qt::UserRole + 42;          // -1: not available in a list with check boxes
inline constexpr int Ghosted = Qt::UserRole + 43;      // drawn faded
inline constexpr int KindText = Qt::UserRole + 44;     // "      arcade", "      console" ... (show-kind lists)
}

enum SystemAvailabilityTest {
    SystemHasGamesList = 1,     // the system's games list exists
    SystemHasPlayedGames = 2,   // its played-games file exists and is not empty
};

struct FillSystemsListOptions {
    int Availability = SystemHasGamesList;
    bool ShowKind = false;
    bool GhostInsteadOfHide = true;
    bool NoAllItems = false;
    bool CheckBoxes = false;   // items get check boxes; unavailable ones the tag -1
    bool UltraHD4K = false;
};

// The caption of an arcade system in a systems list ("HomeBrew MAME" for HBMAME ...).
QString SystemsListArcadeCaption(int arcadeSystem, bool uhd4k);
bool SystemItemAvailable(int test, bool arcade, int system);

// Items get the system's icon at the list's icon size.
void FillSystemsList(QListWidget *list, const FillSystemsListOptions &options);
// The icon of an item's arcade role (0..8 arcade, 9 all console systems, 9 + n console system n).
QPixmap SystemItemIcon(int image, int size);
// Gives an item of a console systems list (system 0 "All Systems", else 1..66) the roles of the
// lists above and its system icon, so SystemItemDelegate draws it with its kind picture.
void SetConsoleSystemItem(QListWidgetItem *item, int system, int iconSize);
// The kind picture of an item (4 arcade, 5 console, 6 computer, 7 handheld); -1 for the "All" items.
int SystemItemKindImage(int image, int stateImage);
// One item per arcade system first..last, captioned with its short name ("All Systems" for 0).
void FillArcadeSystemsList(QListWidget *list, int first, int last);
// The icons of a single row of arcade systems with a "Large Icons" choice: 128 in cells of 156 by
// 166 (the list 174 high) when the choice is checked and the screen is at least 720 pixels high
// and wide enough for the large row, else 68 in 78 by 92 (100 high); a smaller screen disables
// the choice. A cell widens where a caption needs more at the list's font, the list is at least
// as wide as its row, and a shown window follows the row's new size and is centred vertically.
void ApplyArcadeSystemsRowIconSize(QListWidget *list, QAbstractButton *largeIcons);
// The arcade system of an item of such a list.
inline int ArcadeSystemOfItem(const QListWidgetItem *item) { return item ? item->data(SystemItemRoles::Image).toInt() : -1; }
// One item per image category 0..16 without captions: the arcade role is the category, the tag
// its background colour. A disabled category is faded, and hidden too with hide in a list without
// check boxes; with check boxes every enabled category is checked.
void FillImageCategoriesList(QListWidget *list, const ImageAppearance &appearance, bool hide, bool checkBoxes);
// Layout 0 and every enabled layout of 1..26, the arcade role being the layout number.
void FillScreenshotLayoutsList(QListWidget *list, const ImageAppearance &appearance);
// Pads every caption with blanks to 38 characters.
void FormatSystemsListCaptions(QListWidget *list);
bool IsArcadeSystemItem(const QListWidgetItem *item);
bool IsArcadeSystemSelected(const QListWidget *list);
// -1 without a selection; the arcade system of an arcade item, the console system of another.
int GetSelectedSystemNumber(const QListWidget *list);
// The first item (in list order) whose console role (matchConsole) or arcade role equals number,
// among all items or only the visible ones; the first item of the list when none matches;
// nullptr when there is nothing to search.
QListWidgetItem *FindSystemItem(QListWidget *list, int number, bool allItems, bool matchConsole);
// Selects the item of the game's system; false without a game or when no item is found.
bool SelectGameSystemItem(QListWidget *list, const TEasyGameInfo *game, bool allItems);
// The system name of the item; kindLabel shows "ARCADE" or the system kind, nameLabel the name,
// both in upper case. listTag is the system the caller keeps for the list (the selected one).
QString DescribeSystemItem(const QListWidgetItem *item, int listTag, QLabel *kindLabel, QLabel *nameLabel);
// The colour of a system item's kind name (its second line).
QColor SystemKindTextColor(bool night, bool selected, bool listFocused, bool ghosted);
// The text of a ghosted system item (an unticked or unusable one): dimmed, yet readable on the
// list's own background in both modes.
QColor GhostedSystemItemColor(bool night);
// Faded items at a quarter strength with grey text; the kind line under the icon for show-kind
// lists.
// Where a system's kind picture goes: on the icon's lower right corner, or by the icon as the
// shared systems views draw it: under a tile's icon at 32 pixels with the kind's name beside it
// (then the tile's kind line is that name), beside a row's icon at 16 pixels.
enum class KindPicturePlace { Corner, ByIcon };
class SystemItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SystemItemDelegate(QObject *parent = nullptr, KindPicturePlace place = KindPicturePlace::Corner)
        : QStyledItemDelegate(parent), place_(place) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Room for the kind line under the caption.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A caption that does not show whole has its full text as tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // The kind line drawn under a caption: none in a tile whose kind row names the kind.
    QString ShownKindLine(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // A row's decoration widened for the kind picture beside its icon.
    void MakeRoomBesideIcon(QStyleOptionViewItem &option) const;
    // Where the delegate draws a caption (and its kind line), and the lines a tile's caption may
    // take; `kindPicture`: the item shows a kind picture.
    QRect OwnTextArea(const QStyleOptionViewItem &option, const QString &kind, bool kindPicture, int *captionLines) const;
    KindPicturePlace place_;
};
// The kind picture by a tile's icon, its row under the icon, and by a row's icon.
inline constexpr int TileKindPictureSize = 32;
inline constexpr int TileKindRowHeight = TileKindPictureSize + 4;
inline constexpr int RowKindPictureSize = 16;
// A tile's caption as it shows under the icon: wrapped at word ends into at most maxLines lines
// of `width`; a word wider than a line, or the text past the last line, ends in an ellipsis, and
// `whole` (may be null) tells whether the caption shows whole.
QStringList WrapTileCaption(const QFont &font, const QString &caption, int width, int maxLines, bool *whole);
// The width a tile of the list gives its caption.
int TileCaptionWidth(const QListView *list);
// A tile list's font, from its own size down to `smallest` points, takes the largest size at which
// every caption, shown or hidden, fits whole into two lines of its tile. False when some caption is still cut
// at the smallest size (it then shows elided, its full text as tool tip).
bool FitTileCaptionsFont(QListWidget *list, int smallest);
// The wide-screen system tiles' names: `base` in the stand-in for "Verdana".
void SetSystemTileNamesFont(QListWidget *list, QFont base);
// Where a system item's caption and its kind line go inside the item's text area: one block, the
// kind line under the caption, centred beside the icon in a list row, under the icon in a tile.
struct SystemItemTextLayout {
    QRect Caption;
    QRect Kind;   // empty without a kind line
};
// `maxLines`: the most lines a wrapping caption takes.
SystemItemTextLayout LayoutSystemItemText(const QStyleOptionViewItem &option, const QRect &textArea, const QString &caption,
                                          const QString &kind, int maxLines = 2);
// The cell of a show-kind systems list in icon mode: the icon, a caption of up to two lines and
// the kind line, at the list's font and icon size.
QSize SystemsTileGridSize(const QListWidget *list, int width);
