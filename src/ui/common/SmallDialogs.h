#pragma once

#include <QAbstractFileIconProvider>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QList>
#include <QString>

class QLineEdit;

// The About box: a borderless picture ("resources/images/about.png"); Enter, Escape or a click
// closes it.
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The filter text ("description|pattern|...") and default extension of the numbered sets of the
// open (0..22, 22 = ownFilter) and save (0..6) dialogs; empty for other kinds.
QString OpenDialogFilter(int kind, const QString &ownFilter, QString *defaultExtension = nullptr);
QString SaveDialogFilter(int kind, QString *defaultExtension = nullptr);
// "a|b|c|d" as the desktop dialog's "a (b);;c (d)" form.
QString ToQtFilter(const QString &filter);

// Mode 0 replaces the edit's text with the path; mode 1 appends ";" and the path, or sets it
// when the edit is empty.
void PutPathIntoEdit(QLineEdit *edit, const QString &path, int mode);

// Save dialog kinds with a name of their own (the rest are numbered as their callers use them).
enum : int { SaveDialogTextFiles = 4, SaveDialogCsvFiles = 6 };

// A folder of the user's own: inside the home folder, or one the user (not root) may write to.
bool IsUsersOwnFolder(const QString &folder);
// Where a chooser opens: the requested folder when it is the user's own, else the folder of the
// last file or folder chosen in any chooser of this run, else the home folder.
QString ChooserStartFolder(const QString &requested);
void RememberChooserFolder(const QString &chosen);   // a file's folder, or the folder itself
// An emulator, player or script: the files that may be run (they need no extension), or all.
QString ChooseExecutableFile(QWidget *parent, const QString &title, const QString &current);

// The desktop's save dialog (no overwrite question) with the kind's filter; empty when cancelled.
QString SaveFileDialog(int kind, const QString &title, const QString &folder, const QString &fileName);
// The open dialog (file must exist) or, with open false, a save dialog without the overwrite
// question; the chosen path goes into the edit (when given) by mode.
QString OpenFileDialog(int kind, const QString &title, const QString &ownFilter, const QString &folder, bool open,
                       int editMode = 0, QLineEdit *edit = nullptr);
// The folder chooser's icons: its tree shows folders only, each with one icon made once. Neither
// the icon theme nor the type database is asked about every row, as the model's own provider does
// for each row the tree lays out and for each entry of every folder listed, again whenever one
// changes.
class FolderChooserIcons : public QAbstractFileIconProvider {
public:
    FolderChooserIcons();
    QIcon icon(IconType) const override { return folder_; }
    QIcon icon(const QFileInfo &) const override { return folder_; }
    // Never empty: with an empty type the model at times never shows a folder it has listed.
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }

private:
    const QIcon folder_;
};

// The folder chooser, optionally with "Include Sub-Folders". True on OK with the folder its path
// box shows (cleaned, no trailing "/") and the check's state.
bool SelectDirectoryDialog(const QString &title, bool showSubFolders, QString &path, const QString &rootFolder,
                           bool &includeSubFolders);
void SelectFolderIntoEdit(QLineEdit *edit, int mode, const QString &rootFolder, const QString &title);
QString SelectFolderPath(const QString &title, bool showSubFolders);   // with a trailing "/", or empty

// One row of the arcade-system chooser: the system number (0 is "all systems") and whether it
// is greyed out as unavailable.
struct SystemChoiceItem {
    int System = 0;
    bool Ghosted = false;
    bool Selected = false;
};
// The chooser's answer: single choice, the selected number; multiple choice, the digits of the
// chosen systems joined into one number (after "all systems": every available one). -1 when
// nothing is chosen.
int SystemChoiceResult(const QList<SystemChoiceItem> &items, bool multiple);

// The PDF manual of a game in the manuals folder (ending with "/"), inside the software list's
// sub-folder for a software-list game: "<set>.pdf", then "manuals/<set>.pdf", then the same for
// the parent of a clone. Names are matched without regard to case; unsafe names find nothing.
// Empty when there is none.
QString LocateGameManual(const QString &manualsFolder, const QString &setName, const QString &cloneOf,
                         const QString &softwareList);

// The "Add" of a folder list: asks for a folder (with "Include Sub-Folders") titled by the
// list's tooltip, then adds it, or it and every folder below it in sorted order, each with
// "Active" or "Inactive" in column 1 when the list has that column. Nothing while an item is being
// edited. True when the user confirmed.
class QTreeWidget;
bool AddFolderToListView(QTreeWidget *list, bool active);

// The room a column's widest item needs: its text in the item's own font (the list's when it has
// none), and its picture when it has one; cell padding and the header are the caller's. Every row
// is measured: the view's own measure looks only at the rows it would show, none before it is.
int ColumnTextsWidth(const QTreeWidget *list, int column);
