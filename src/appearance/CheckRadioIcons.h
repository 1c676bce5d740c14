#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>

// Icon sets for the check boxes and radio buttons drawn in Night Mode: each immediate sub-folder of
// "resources/checkbox_radiobutton/" is one set of 20 icon files. The first entry of the set list,
// "Windows Theme", means no set (the controls draw themselves).

inline constexpr int CheckRadioIconCount = 20;
// The file of each slot; the slot is the image index every control uses.
inline constexpr std::array<const char *, CheckRadioIconCount> CheckRadioIconFiles{
    "checkbox_checked.ico",          "checkbox_checked_hot.ico",
    "checkbox_checked_down.ico",     "checkbox_checked_disabled.ico",
    "checkbox_grayed.ico",           "checkbox_grayed_hot.ico",
    "checkbox_grayed_down.ico",      "checkbox_grayed_disabled.ico",
    "checkbox_unchecked.ico",        "checkbox_unchecked_hot.ico",
    "checkbox_unchecked_down.ico",   "checkbox_unchecked_disabled.ico",
    "radiobutton_checked.ico",       "radiobutton_checked_hot.ico",
    "radiobutton_checked_down.ico",  "radiobutton_checked_disabled.ico",
    "radiobutton_unchecked.ico",     "radiobutton_unchecked_hot.ico",
    "radiobutton_unchecked_down.ico", "radiobutton_unchecked_disabled.ico",
};
inline constexpr int CheckRadioIconSize = 13;
inline constexpr int CheckRadioIconSizeHD = 23;

QString WindowsThemeIconSet();    // "Windows Theme"
QString DefaultCheckIconSet();    // "Night Mode 1 Black"
QString GetCheckRadioIconsFolder();   // ProgramFolder + "resources/checkbox_radiobutton/"

// The set list and its selection: "Windows Theme", then the sub-folders of the icon folder
// (sorted, each name once, a folder named "Windows Theme" in any letter case left out).
// Selected: wanted, else "Night Mode 1 Black", else 0; -1 when there is no sub-folder at all.
struct CheckIconProfileList {
    QStringList items;
    int selected = -1;
};
CheckIconProfileList CheckIconsProfile(const QString &iconsFolder, const QString &wanted);

// Custom icons are in use when a set after "Windows Theme" is selected.
inline bool IsCustomCheckIconsProfile(int selectedIndex) { return selectedIndex > 0; }

// The folder of a named set, with a trailing "/"; empty for "Windows Theme" or a name that is not
// a plain folder name.
QString CheckIconSetFolder(const QString &setName);
// The chosen set's folder when custom icons are in use (the set exists and is not "Windows
// Theme"), else empty.
QString ChosenCheckIconsFolder(const QString &setName);

// The loaded set: every slot keeps its index; a file that cannot be read leaves its slot empty.
struct CheckRadioIconImages {
    std::array<QPixmap, CheckRadioIconCount> normal;   // 13 by 13
    std::array<QPixmap, CheckRadioIconCount> hd;       // 23 by 23
    QString folder;
    QStringList missingFiles;   // full paths of the files that could not be read
    bool IsEmpty() const { return folder.isEmpty(); }
};
CheckRadioIconImages LoadCheckIcons(const QString &setFolder);

// The loaded shared set, and the two shared image lists (13 and 23 pixels, 20 slots each, empty in
// light mode) that every office-style check box and radio button names as its icon images.
const CheckRadioIconImages &SharedCheckRadioIcons();
class TImageList;
TImageList *SharedCheckIconsList(bool hd);
// Night Mode: the shared lists take the chosen set (when the folder changed); light mode empties
// them. Returns the files that could not be read, for one "File not found." report.
QStringList LoadCheckIconsForMode(bool night, const QString &setFolder);

// One icon of an .ico file at the given size: the image of that size when the file holds one,
// else the nearest larger (or the largest) scaled down.
QPixmap LoadSizedIcon(const QString &fileName, int size);

// Writes an .ico file holding the given images (as PNG entries); used to lay out the shipped sets.
bool SaveIconFile(const QString &fileName, const QList<QImage> &images);
