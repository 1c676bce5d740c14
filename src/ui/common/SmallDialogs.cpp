#include "ui/common/SmallDialogs.h"
#include "ui/common/PictureFiles.h"

#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/SafeName.h"
#include "platform/PlatformServices.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ThemeState.h"
#include "platform/UserInputDuringWaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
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
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The chooser has painted, or the desktop shows it.
        const auto *chooser = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint || (event->type() == QEvent::Show && chooser->testAttribute(Qt::WA_DontShowOnScreen)))
            busy_.Release();
        return false;
    }

private:
    BusyCursor busy_;
};

// How long the typing in the folder chooser's path box pauses before the tree follows it.
constexpr int FolderChooserFollowPause = 300;   // ms

// The folder chooser's tree lists its folders in the background while the user already reads,
// clicks and scrolls it: rows come in and are sorted where the user looks. What the user saw holds:
// the row shown under the pointer (else the chosen row, else the first one shown) keeps its place
// on screen whatever comes in, and a click answers the row that was shown where it landed, not one
// that has moved there since the last paint. A row the user clicks or moves to with the keys is
// told to Picked; the current row changing for other reasons is not the user's choice.
class FolderChooserTree : public QTreeView {
public:
    std::function<void(const QModelIndex &folder)> Picked;

    FolderChooserTree() { setVerticalScrollMode(QAbstractItemView::ScrollPerPixel); }

    void setModel(QAbstractItemModel *model) override
    {
        QTreeView::setModel(model);
        // After the view's own handling, which lays out the rows anew.
        for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, changed, this, [this] { KeepShownRowsInPlace(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { KeepShownRowsInPlace(); });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTreeView::paintEvent(event);
        NoteShownRows();
    }

    // The user's scrolling moves what was shown; the tree's own keeping in place does not.
    void scrollContentsBy(int dx, int dy) override
    {
        QTreeView::scrollContentsBy(dx, dy);
        if (!keeping_)
            for (ShownRow &row : shown_)
                row.top += dy;
    }

    void showEvent(QShowEvent *event) override
    {
        QTreeView::showEvent(event);
        CentreCurrentRow();
    }

    bool viewportEvent(QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return QTreeView::viewportEvent(event);
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        QModelIndex clicked;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            clicked = ShownRowAt(at);
            swallowed_ = clicked != indexAt(at);
            if (swallowed_) {
                AnswerShownRow(clicked, at);
                return true;
            }
        } else if (swallowed_) {
            swallowed_ = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
            if (swallowed_ || type == QEvent::MouseButtonRelease)
                return true;
        }
        if (clicked.isValid() && !visualRect(clicked).contains(at))
            clicked = QModelIndex();   // its expanding mark, not the row
        const QPersistentModelIndex before = currentIndex();
        const bool done = QTreeView::viewportEvent(event);
        TellPicked(before, clicked);
        return done;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QPersistentModelIndex before = currentIndex();
        QTreeView::keyPressEvent(event);
        TellPicked(before, QModelIndex());
    }

private:
    struct ShownRow {
        QPersistentModelIndex index;
        int top = 0;
        int height = 0;
    };

    void NoteShownRows()
    {
        painted_ = true;
        shown_.clear();
        const int bottom = viewport()->height();
        for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
            const QRect rect = visualRect(row);
            if (!rect.isValid() || rect.top() >= bottom)
                break;
            shown_.append({row, rect.top(), rect.height()});
        }
    }

    QModelIndex ShownRowAt(QPoint at) const
    {
        for (const ShownRow &row : shown_)
            if (at.y() >= row.top && at.y() < row.top + row.height)
                return row.index;
        return QModelIndex();
    }

    // A click that lands where the rows have moved since they were shown: it picks the row shown
    // there, or opens or closes it when it hit the row's expanding mark.
    void AnswerShownRow(const QModelIndex &row, QPoint at)
    {
        if (!row.isValid())
            return;
        const QRect rect = visualRect(row);
        if (rect.isValid() && at.x() < rect.left()) {
            if (at.x() >= rect.left() - indentation())
                setExpanded(row, !isExpanded(row));
            return;
        }
        setCurrentIndex(row);
        if (Picked)
            Picked(row);
    }

    // The user's click or keys chose a row: a new current row, or a click on the current one.
    void TellPicked(const QPersistentModelIndex &before, const QModelIndex &clicked)
    {
        const QModelIndex now = currentIndex();
        if (Picked && now.isValid() && now != rootIndex() && (now != before || now == clicked))
            Picked(now);
    }

    // Until the tree has painted, the folder it starts in is what to show.
    void CentreCurrentRow()
    {
        if (currentIndex().isValid() && currentIndex() != rootIndex())
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    }

    void KeepShownRowsInPlace()
    {
        if (!isVisible())
            return;
        if (!painted_) {
            CentreCurrentRow();
            return;
        }
        const ShownRow *anchor = nullptr;
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        if (viewport()->rect().contains(pointer))
            for (const ShownRow &row : std::as_const(shown_))
                if (row.index.isValid() && pointer.y() >= row.top && pointer.y() < row.top + row.height)
                    anchor = &row;
        for (const ShownRow &row : std::as_const(shown_))
            if (!anchor && row.index.isValid() && row.index == currentIndex())
                anchor = &row;
        for (const ShownRow &row : std::as_const(shown_))
            if (!anchor && row.index.isValid())
                anchor = &row;
        if (!anchor)
            return;
        const QRect now = visualRect(anchor->index);   // lays the rows out as they are now
        if (!now.isValid() || now.top() == anchor->top)
            return;
        keeping_ = true;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + now.top() - anchor->top);
        keeping_ = false;
    }

    QList<ShownRow> shown_;   // as last painted
    bool keeping_ = false;
    bool swallowed_ = false;   // the press went to the row shown: its moves and release too
    bool painted_ = false;
};

QString RunFileDialog(const QString &filter, const QString &extension, bool open, const QString &title,
                      const QString &folder, const QString &fileName, bool executables = false,
                      QWidget *parent = nullptr)
{
    ChooserBusySign busy;
    KeepQtSettingsOffNonRegularFiles();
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
        image->setPixmap(QPixmap::fromImage(ReadOwnPicture(file)));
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

FolderChooserIcons::FolderChooserIcons() : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)) {}

bool SelectDirectoryDialog(const QString &title, bool showSubFolders, QString &path, const QString &rootFolder,
                           bool &includeSubFolders)
{
    ChooserBusySign busy;
    FolderChooserIcons icons;   // outlives the tree's model, which asks it from its own thread
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FormSelectDirectory"));
    dialog.setWindowTitle(QStringLiteral("Browse for Folder"));
    busy.EndWhenPainted(&dialog);
    auto *layout = new QVBoxLayout(&dialog);
    // Titles written for the other platform break their lines with "\r\n": one line break each.
    QString titleText = title;
    titleText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *labelTitle = new QLabel(titleText);
    labelTitle->setObjectName(QStringLiteral("LabelTitle"));
    labelTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(labelTitle);
    auto *model = new QFileSystemModel(&dialog);
    model->setIconProvider(&icons);
    // What the tree shows is listed as each folder opens; a folder that changes all the time
    // (/tmp) would otherwise be listed again on every change.
    model->setOption(QFileSystemModel::DontWatchForChanges);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(rootFolder.isEmpty() ? QDir::rootPath() : rootFolder);
    auto *tree = new FolderChooserTree;
    tree->setObjectName(QStringLiteral("ShellTree"));
    // One height for every row: the tree lays out a folder of thousands without measuring each.
    tree->setUniformRowHeights(true);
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
    // The path box is the chooser's one answer: it starts with the starting folder, takes what
    // the user types or pastes, and the row the user clicks or moves to in the tree; the tree's
    // listing and sorting in the background never change it. The tree follows a typed path while
    // it names a folder.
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
    // The folder OK answers: the box's, when it names a folder inside the root.
    const auto answer = [typedFolder, inside] {
        const QString folder = typedFolder();
        return !folder.isEmpty() && QFileInfo(folder).isDir() && inside(folder) ? folder : QString();
    };
    // The label names it, nothing while the box names none.
    QObject::connect(typed, &QLineEdit::textChanged, selected, [selected, answer] { selected->setText(answer()); });
    tree->Picked = [typed, model](const QModelIndex &folder) { typed->setText(model->filePath(folder)); };
    // The tree follows once the typing pauses: following opens the folders on the way and lays the
    // tree out again, too slow on a busy machine to do for every key. It follows what the box shows
    // then, which a pick in the tree meanwhile has already made the tree's row.
    auto *follow = new QTimer(&dialog);
    follow->setSingleShot(true);
    follow->setInterval(FolderChooserFollowPause);
    QObject::connect(typed, &QLineEdit::textEdited, follow, qOverload<>(&QTimer::start));
    QObject::connect(follow, &QTimer::timeout, tree, [tree, model, typedFolder, inside] {
        const QString folder = typedFolder();
        if (folder.isEmpty() || !QFileInfo(folder).isDir() || !inside(folder))
            return;
        const QModelIndex index = model->index(folder);
        if (index.isValid() && index != tree->currentIndex()) {
            tree->setCurrentIndex(index);
            tree->scrollTo(index);
        }
    });
    if (tree->currentIndex().isValid())
        typed->setText(model->filePath(tree->currentIndex()));
    // Typing at once replaces the starting folder.
    typed->selectAll();
    typed->setFocus();
    auto *sub = new QCheckBox(QStringLiteral("Include Sub-Folders"));
    sub->setObjectName(QStringLiteral("AddSubFolders"));
    sub->setVisible(showSubFolders);
    layout->addWidget(sub);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);   // Enter in the path box is OK
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, typedFolder, inside, root] {
        const QString folder = typedFolder();
        QString header = QStringLiteral("Folder not found");
        QString refusal;
        if (folder.isEmpty()) {
            header = QStringLiteral("No folder chosen");
            refusal = QStringLiteral("    Type the path of a folder, or pick one in the tree.");
        } else if (!QFileInfo(folder).isDir()) {
            refusal = QStringLiteral("    The folder \"") + folder + QStringLiteral("\" was not found.");
        } else if (!inside(folder)) {
            // The folder is there: what refuses it is the chooser's rule, which the box says.
            const bool programFolder = root == QDir::cleanPath(ProgramFolder);
            header = programFolder ? QStringLiteral("Folder outside the program folder")
                                   : QStringLiteral("Folder outside the chooser's folder");
            refusal = QStringLiteral("    Only a folder inside ")
                      + (programFolder ? QStringLiteral("the program folder \"") : QStringLiteral("\"")) + root
                      + QStringLiteral("\" can be chosen here: the tree shows that folder and the folders in it. The folder \"")
                      + folder + QStringLiteral("\" lies outside it; a folder elsewhere can be typed into the setting itself.");
        }
        if (!refusal.isEmpty()) {
            PrepareMessageBox(false);
            AddMessageBoxText(refusal);
            ShowMessageBox(QStringLiteral("Browse for Folder"), header, -1, MessageIconError, 0, 2);
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(520, 560);
    const ChooserLargeLayout large(&dialog, QSize(1000, 1100));
    path.clear();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString folder = answer();
    if (folder.isEmpty())
        return false;
    path = folder;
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
