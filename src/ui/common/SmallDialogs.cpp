#include "ui/common/SmallDialogs.h"

#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/SafeName.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ThemeState.h"
#include "platform/UserInputDuringWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include <unistd.h>

namespace {

struct FilterSet {
    const char *filter;
    const char *extension;
    bool executables = false;   // lists the files that may be run (a program needs no extension here)
};

constexpr FilterSet SaveFilters[] = {
    {"MAME Input Files (*.inp)|*.inp", "inp"},
    {"MAME Save State Files (*.sta)|*.sta", "sta"},
    {"Data Files (*.dat; *.zv)|*.dat; *.zv", ""},
    {"Initialization Files (*.ini)|*.ini", "ini"},
    {"Text Files (*.txt)|*.txt", "txt"},
    {"All Files (*)|*", ""},
    {"CSV Files (*.csv)|*.csv", "csv"},
};

constexpr FilterSet OpenFilters[] = {
    {"Executable Files: programs and scripts|*|All Files (*)|*", "", true},
    {"MAME Input Files (*.inp)|*.inp", "inp"},
    {"Executable Files/Batch Files: programs and scripts|*|All Files (*)|*", "", true},
    {"Data Files (*.dat; *.zv)|*.dat; *.zv", ""},
    {"JPEG Image File (*.jpg; *.jpeg)|*.jpg; *.jpeg", "jpg"},
    {"PNG Image File (*.png)|*.png", "png"},
    {"Initialization Files (*.ini)|*.ini", "ini"},
    {"Zip Files (*.zip)|*.zip", "zip"},
    {"All Image Formats (*.png;*.gif;*.jpg;*.bmp)|*.png;*.gif;*.jpg;*.bmp", ""},
    {"ZiNc Files (*.znc)|*.znc", "znc"},
    {"Config Files (*.cfg)|*.cfg", "cfg"},
    {"Text Files (*.txt)|*.txt", "txt"},
    {"All Files (*)|*", ""},
    {"MAME Save State Files (*.sta)|*.sta", "sta"},
    {"Icon Files (*.ico)|*.ico", "ico"},
    {"Icon Files (zzz*.ico)|zzz*.ico", "ico"},
    {"LUA Script Files (*.lua)|*.lua", "lua"},
    {"7-Zip Files (*.7z)|*.7z", "7z"},
    {"MAME Font Files (*.bdf)|*.bdf", "bdf"},
    {"Data Files (*.dat)|*.dat", "dat"},
    {"C++ Files (*.cpp)|*.cpp", "cpp"},
    {"JavaScript Object Notation (*.json)|*.json", "json"},
};

QString Pick(const FilterSet *sets, int count, int kind, QString *extension)
{
    if (kind < 0 || kind >= count)
        return QString();
    if (extension)
        *extension = QString::fromLatin1(sets[kind].extension);
    return QString::fromLatin1(sets[kind].filter);
}

// Folders, and the files that may be run (a program needs no extension on this system); with
// executablesOnly off, every file.
class ExecutablesFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    bool executablesOnly = true;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!executablesOnly || !files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

// The folder of the last file or folder the user chose in any chooser, as the desktop's own
// dialogs remember it for a program.
QString &LastFolder()
{
    static QString folder;
    return folder;
}

// The choosers are made per call: on a large screen they take its base font, as the windows
// that open them do, a size that shows their lists' columns whole at that font, the large icons
// on their tool buttons, a places list wide enough for its names and the large dialogs' buttons.
// The file chooser keeps its columns and the width of its places in the desktop's settings: the
// ones given here are put back when it closes, so that the normal screen finds its own again.
class ChooserLargeLayout {
public:
    ChooserLargeLayout(QWidget *chooser, QSize size)
    {
        if (!UltraHD4KMode)
            return;
        const LargeScreenMetrics large = LargeScreenMetricsFor(true);
        SetControlFontSize(chooser, GetDefaultFontSize());
        for (QToolButton *tool : chooser->findChildren<QToolButton *>())
            tool->setIconSize(QSize(large.iconSize, large.iconSize));
        for (QDialogButtonBox *box : chooser->findChildren<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                button->setMinimumSize(large.dialogButtonWidth, large.dialogButtonHeight);
        // The places beside the files keep the width the desktop gave them, but never less than
        // their longest name needs.
        if (auto *places = chooser->findChild<QListView *>(QStringLiteral("sidebar"))) {
            if (auto *splitter = qobject_cast<QSplitter *>(places->parentWidget())) {
                splitter_ = splitter;
                splitterSizes_ = splitter->sizes();
            }
            places_ = places;
            places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth()
                                    + places->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, places));
        }
        // The names take two fifths of the width; size, type and date follow what they show.
        for (QHeaderView *header : chooser->findChildren<QHeaderView *>()) {
            kept_.append({header, header->saveState()});
            if (header->count() > 0)
                header->resizeSection(0, size.width() * 2 / 5);
            for (int section = 1; section < header->count(); ++section)
                header->setSectionResizeMode(section, QHeaderView::ResizeToContents);
        }
        chooser->resize(size);
    }
    ~ChooserLargeLayout()
    {
        for (const auto &[header, state] : std::as_const(kept_))
            if (header)
                header->restoreState(state);
        if (places_)
            places_->setMinimumWidth(0);
        if (splitter_)
            splitter_->setSizes(splitterSizes_);
    }
    ChooserLargeLayout(const ChooserLargeLayout &) = delete;
    ChooserLargeLayout &operator=(const ChooserLargeLayout &) = delete;

private:
    QList<std::pair<QPointer<QHeaderView>, QByteArray>> kept_;
    QPointer<QListView> places_;
    QPointer<QSplitter> splitter_;
    QList<int> splitterSizes_;
};

// The busy cursor from the user's request until the chooser has painted: a chooser makes many
// controls and lists its folder, and on a busy machine that takes seconds in which its frame would
// show empty. A chooser the desktop shows itself ends the sign when it is asked to show.
class ChooserBusySign : public QObject {
public:
    void EndWhenPainted(QWidget *chooser) { chooser->installEventFilter(this); }

protected:
    // The chooser has painted, or the desktop shows it.
    virtual void Painted() { busy_.Release(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *chooser = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint || (event->type() == QEvent::Show && chooser->testAttribute(Qt::WA_DontShowOnScreen)))
            Painted();
        return false;
    }

    BusyCursor busy_;
};

// A folder chooser coming up is a wait of the window thread under the program's input rule: until
// it has painted and its tree has listed and sorted the folders down to where it starts, rows come
// in and move under the pointer, so a click would pick whatever row lies there by the time it is
// answered. Input made until then is typed ahead when that took under a second and dropped after;
// the busy cursor shows from the user's request. A folder that gives no listing ends the wait
// after a while.
class FolderChooserOpening : public ChooserBusySign {
public:
    static constexpr int LongestMs = 15000;

    void WaitForFolders(const QStringList &folders)
    {
        for (const QString &folder : folders)
            if (QFileInfo(folder).isDir())   // no listing comes for a folder that is not there
                pending_ << QDir::cleanPath(folder);
    }
    // The tree has shown what it listed of the folder.
    void FolderListed(const QString &folder)
    {
        pending_.removeAll(QDir::cleanPath(folder));
        EndWhenDrawn();
    }
    // Shows the chooser modal and waits until it has drawn or was closed meanwhile.
    void ShowAndWait(QDialog &chooser)
    {
        EndWhenPainted(&chooser);
        chooser.setWindowModality(Qt::ApplicationModal);
        chooser.show();
        if (chooser.isVisible() && !Drawn()) {
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &loop_, &QEventLoop::quit);
            limit.start(LongestMs);
            const QMetaObject::Connection closed = QObject::connect(&chooser, &QDialog::finished, &loop_, &QEventLoop::quit);
            RunWaitLoop(loop_);
            QObject::disconnect(closed);
        }
        chooser.removeEventFilter(this);
        busy_.Release();
    }

protected:
    // The busy cursor stays until the folders are listed too.
    void Painted() override
    {
        painted_ = true;
        EndWhenDrawn();
    }

private:
    bool Drawn() const { return painted_ && pending_.isEmpty(); }
    void EndWhenDrawn()
    {
        if (Drawn() && loop_.isRunning())
            loop_.quit();
    }
    QStringList pending_;
    bool painted_ = false;
    QEventLoop loop_;
};

QString RunFileDialog(const QString &filter, const QString &extension, bool open, const QString &title,
                      const QString &folder, const QString &fileName, bool executables = false,
                      QWidget *parent = nullptr)
{
    ChooserBusySign busy;
    QFileDialog dialog(parent, title, ChooserStartFolder(folder));
    busy.EndWhenPainted(&dialog);
    const QStringList filters = ToQtFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (executables) {
        // Programs carry no extension here: the first filter lists what may be run, the second all.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        auto *runnable = new ExecutablesFilter(&dialog);
        dialog.setProxyModel(runnable);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [runnable, first = filters.value(0)](const QString &chosen) {
            runnable->executablesOnly = chosen == first;
            runnable->invalidate();
        });
    }
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    // Once the chooser has all its parts: the accept mode makes its buttons anew.
    const ChooserLargeLayout large(&dialog, QSize(1400, 900));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    RememberChooserFolder(chosen);
    return chosen;
}

}   // namespace

bool IsUsersOwnFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path == home || path.startsWith(home + QLatin1Char('/')))
        return true;
    // Root may write everywhere, so for root only its home counts.
    return geteuid() != 0 && info.isWritable();
}

QString ChooserStartFolder(const QString &requested)
{
    // A folder the user cannot write to (the emulator's system folder, "/usr/games") is no place
    // to start: the last folder chosen is, else the home folder.
    if (IsUsersOwnFolder(requested))
        return QFileInfo(requested).absoluteFilePath();
    if (IsUsersOwnFolder(LastFolder()))
        return LastFolder();
    return QDir::homePath();
}

void RememberChooserFolder(const QString &chosen)
{
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    LastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString ChooseExecutableFile(QWidget *parent, const QString &title, const QString &current)
{
    QString extension;
    const QString filter = OpenDialogFilter(2, QString(), &extension);
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    return RunFileDialog(filter, extension, true, title, folder, QString(), true, parent);
}

TFormAbout::TFormAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setFixedSize(640, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("ImageAbout"));
    image->setStyleSheet(QStringLiteral("background: black;"));
    const QString file = ProgramFolder + QStringLiteral("resources/images/about.png");
    if (QFileInfo(file).isFile())
        image->setPixmap(QPixmap(file));
    layout->addWidget(image);
}

void TFormAbout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}

void TFormAbout::mousePressEvent(QMouseEvent *) { accept(); }

QString OpenDialogFilter(int kind, const QString &ownFilter, QString *defaultExtension)
{
    if (kind == 22) {
        if (defaultExtension)
            defaultExtension->clear();
        return ownFilter;
    }
    return Pick(OpenFilters, int(std::size(OpenFilters)), kind, defaultExtension);
}

QString SaveDialogFilter(int kind, QString *defaultExtension)
{
    return Pick(SaveFilters, int(std::size(SaveFilters)), kind, defaultExtension);
}

QString ToQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" would hide the files without an extension (most programs here).
        QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &pattern : list)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        patterns = list.join(QLatin1Char(' '));
        // A description that already shows its patterns ("CSV Files (*.csv)") takes the ones Qt
        // filters by in their place, so that the chooser shows the list once.
        static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString description = parts[i];
        description.remove(shownPatterns);
        out << description + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

void PutPathIntoEdit(QLineEdit *edit, const QString &path, int mode)
{
    if (!edit || path.isEmpty())
        return;
    if (mode == 1 && !edit->text().isEmpty())
        edit->setText(edit->text() + QLatin1Char(';') + path);
    else
        edit->setText(path);
}

QString SaveFileDialog(int kind, const QString &title, const QString &folder, const QString &fileName)
{
    QString extension;
    const QString filter = SaveDialogFilter(kind, &extension);
    return RunFileDialog(filter, extension, false, title, folder, fileName);
}

QString OpenFileDialog(int kind, const QString &title, const QString &ownFilter, const QString &folder, bool open,
                       int editMode, QLineEdit *edit)
{
    QString extension;
    const QString filter = OpenDialogFilter(kind, ownFilter, &extension);
    const bool executables = kind >= 0 && kind < int(std::size(OpenFilters)) && kind != 22 && OpenFilters[kind].executables;
    const QString path = RunFileDialog(filter, extension, open, title, folder, QString(), executables);
    PutPathIntoEdit(edit, path, editMode);
    return path;
}

bool SelectDirectoryDialog(const QString &title, bool showSubFolders, QString &path, const QString &rootFolder,
                           bool &includeSubFolders)
{
    FolderChooserOpening opening;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FormSelectDirectory"));
    dialog.setWindowTitle(QStringLiteral("Browse for Folder"));
    auto *layout = new QVBoxLayout(&dialog);
    // Titles written for the other platform break their lines with "\r\n": one line break each.
    QString titleText = title;
    titleText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *labelTitle = new QLabel(titleText);
    labelTitle->setObjectName(QStringLiteral("LabelTitle"));
    labelTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(labelTitle);
    auto *model = new QFileSystemModel(&dialog);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(rootFolder.isEmpty() ? QDir::rootPath() : rootFolder);
    auto *tree = new QTreeView;
    tree->setObjectName(QStringLiteral("ShellTree"));
    tree->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    tree->setHeaderHidden(true);
    const QString root = QDir::cleanPath(rootFolder.isEmpty() ? QDir::rootPath() : rootFolder);
    const auto inside = [&root](const QString &folder) {
        const QString clean = QDir::cleanPath(folder);
        return root == QLatin1String("/") || clean == root || clean.startsWith(root + QLatin1Char('/'));
    };
    tree->setRootIndex(model->index(root));
    // The chooser starts in the folder last chosen, else in the home folder, when the root holds
    // it, else at the root itself: OK pressed at once never answers a folder outside the root.
    const QString start = ChooserStartFolder(QString());
    const QModelIndex home = model->index(start);
    if (home.isValid() && inside(start))
        tree->setCurrentIndex(home);
    else if (!rootFolder.isEmpty())
        tree->setCurrentIndex(model->index(root));
    layout->addWidget(tree);
    auto *selected = new QLabel(QStringLiteral("Full path of the selected item is shown here..."));
    selected->setObjectName(QStringLiteral("LabelSelectedPath"));
    layout->addWidget(selected);
    // A path may be typed or pasted too: the tree follows it while it names a folder, and OK
    // takes what the box holds.
    auto *typed = new QLineEdit;
    typed->setObjectName(QStringLiteral("EditFolderPath"));
    typed->setPlaceholderText(QStringLiteral("Type or paste a folder path"));
    typed->setClearButtonEnabled(true);
    layout->addWidget(typed);
    const auto typedFolder = [typed] {
        QString text = typed->text().trimmed();
        if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
            text = QDir::homePath() + text.mid(1);
        return text.isEmpty() ? QString() : QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(text));
    };
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, selected,
                     [model, selected, typed, typedFolder](const QModelIndex &current) {
                         selected->setText(model->filePath(current));
                         if (typedFolder() != QDir::cleanPath(model->filePath(current)))
                             typed->setText(model->filePath(current));
                     });
    QObject::connect(typed, &QLineEdit::textEdited, tree, [tree, model, typedFolder, inside] {
        const QString folder = typedFolder();
        if (folder.isEmpty() || !QFileInfo(folder).isDir() || !inside(folder))
            return;
        const QModelIndex index = model->index(folder);
        if (index.isValid()) {
            tree->setCurrentIndex(index);
            tree->scrollTo(index);
        }
    });
    // The starting folder is what OK answers: its path shows at once, and the tree keeps it in
    // view while the folders around it are still being listed and sorted in the background,
    // until the user picks another one. The chooser has drawn once the folders from the root down
    // to it are listed.
    QStringList toList{root};
    const QPersistentModelIndex startIndex(tree->currentIndex());
    if (startIndex.isValid()) {
        selected->setText(model->filePath(startIndex));
        typed->setText(model->filePath(startIndex));
        for (QString folder = QFileInfo(model->filePath(startIndex)).path(); folder != root && inside(folder);
             folder = QFileInfo(folder).path())
            toList << folder;
    }
    opening.WaitForFolders(toList);
    auto follow = std::make_shared<bool>(startIndex.isValid());
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, tree,
                     [follow, startIndex](const QModelIndex &current) {
                         if (current != startIndex)
                             *follow = false;
                     });
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree, startIndex, follow, &opening](const QString &folder) {
        // After the model's own sort of what came in.
        QTimer::singleShot(100, tree, [tree, startIndex, follow, &opening, folder] {
            if (*follow && startIndex.isValid() && tree->currentIndex() == startIndex)
                tree->scrollTo(startIndex, QAbstractItemView::PositionAtCenter);
            opening.FolderListed(folder);
        });
    });
    auto *sub = new QCheckBox(QStringLiteral("Include Sub-Folders"));
    sub->setObjectName(QStringLiteral("AddSubFolders"));
    sub->setVisible(showSubFolders);
    layout->addWidget(sub);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);   // Enter in the path box is OK
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, typedFolder, inside, root] {
        const QString folder = typedFolder();
        QString refusal;
        if (!folder.isEmpty() && !QFileInfo(folder).isDir())
            refusal = QStringLiteral("    The folder \"") + folder + QStringLiteral("\" was not found.");
        else if (!folder.isEmpty() && !inside(folder))
            refusal = QStringLiteral("    The folder \"") + folder + QStringLiteral("\" is outside \"") + root + QStringLiteral("\".");
        if (!refusal.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(refusal);
            ShowMessageBox(QStringLiteral("Browse for Folder"), QStringLiteral("Folder not found"), -1, MessageIconError, 0, 2);
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(520, 560);
    const ChooserLargeLayout large(&dialog, QSize(1000, 1100));
    path.clear();
    opening.ShowAndWait(dialog);
    const int answer = dialog.isVisible() ? dialog.exec() : dialog.result();
    if (answer != QDialog::Accepted)
        return false;
    const QString folder = typedFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        path = folder;
    else if (tree->currentIndex().isValid())
        path = model->filePath(tree->currentIndex());
    else
        return false;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!inside(path)) {
        path.clear();
        return false;
    }
    includeSubFolders = sub->isChecked();
    RememberChooserFolder(path);
    return true;
}

void SelectFolderIntoEdit(QLineEdit *edit, int mode, const QString &rootFolder, const QString &title)
{
    QString path;
    bool sub = false;
    if (SelectDirectoryDialog(title.isEmpty() && edit ? edit->toolTip() : title, false, path, rootFolder, sub))
        PutPathIntoEdit(edit, path, mode);
}

QString SelectFolderPath(const QString &title, bool showSubFolders)
{
    QString path;
    bool sub = false;
    if (!SelectDirectoryDialog(title, showSubFolders, path, QString(), sub))
        return QString();
    return AppendBackslash(path);
}

int SystemChoiceResult(const QList<SystemChoiceItem> &items, bool multiple)
{
    QList<int> selected;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].Selected)
            selected << i;
    if (selected.isEmpty())
        return -1;
    if (!multiple)
        return items[selected.first()].System;
    QString digits;
    if (items[selected.first()].System == 0) {
        for (int i = selected.first() + 1; i < items.size(); ++i)
            if (!items[i].Ghosted)
                digits += QString::number(items[i].System);
    } else if (selected.size() == 1) {
        return items[selected.first()].System;
    } else {
        for (int i : selected)
            if (!items[i].Ghosted)
                digits += QString::number(items[i].System);
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}

QString LocateGameManual(const QString &manualsFolder, const QString &setName, const QString &cloneOf,
                         const QString &softwareList)
{
    if (manualsFolder.isEmpty() || !IsSafeName(setName))
        return QString();
    QString folder = manualsFolder;
    if (!softwareList.isEmpty()) {
        if (!IsSafeName(softwareList))
            return QString();
        folder += softwareList + QLatin1Char('/');
    }
    QStringList names{setName};
    if (!cloneOf.isEmpty() && IsSafeName(cloneOf))
        names << cloneOf;
    for (const QString &name : names)
        for (const QString &place : {folder, folder + QStringLiteral("manuals/")}) {
            const QString found = FindFileCaseInsensitive(place + name + QStringLiteral(".pdf"));
            if (!found.isEmpty() && QFileInfo(found).isFile())
                return found;
        }
    return QString();
}

int ColumnTextsWidth(const QTreeWidget *list, int column)
{
    // A list without an icon size of its own draws its pictures at the style's small icon size.
    const int icon = list->iconSize().isValid() ? list->iconSize().width()
                                                : list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int iconRoom = icon + list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 4;
    int widest = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        const QFont font = item->data(column, Qt::FontRole).isValid() ? item->font(column) : list->font();
        const int icon = item->icon(column).isNull() ? 0 : iconRoom;
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(item->text(column)) + icon);
    }
    return widest;
}

bool AddFolderToListView(QTreeWidget *list, bool active)
{
    if (!list)
        return false;
    // An open item editor has the focus inside the list.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != list && list->isAncestorOf(focus))
        return false;
    list->setFocus();
    QString path;
    bool subFolders = false;
    if (!SelectDirectoryDialog(list->toolTip(), true, path, QString(), subFolders))
        return false;
    QStringList folders;
    ListFolderTree(path, folders, true, subFolders);
    if (folders.isEmpty())
        folders << path;
    folders.sort(Qt::CaseInsensitive);
    for (const QString &folder : folders) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, folder);
        if (list->columnCount() > 1)
            item->setText(1, active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    }
    return true;
}

#include "moc_SmallDialogs.cpp"
