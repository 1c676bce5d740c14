/*
 * Lets the user pick a file from a prepared list, sort the list, and delete files from disk. The
 * caller sets Tag and Paths before showing the dialog; the first show turns each path into a row
 * that keeps its file data. Selecting a row copies its name to the edit, and for Tag 27 to 32 its
 * folder to the folder label. Deleting uses the same Tag range to decide whether the folder comes
 * from the row or from the label.
 */
#include "ui/common/uSelectFile.h"

#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "ui/common/uMessageBox.h"
#include "platform/NaturalCompare.h"
#include "core/AtomicFileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPixmap>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int InfoRole = Qt::UserRole + 1;

// Keeps the file data beside the shown texts so that sorting can use the real values. As texts,
// 1200 bytes would sort before 900 bytes.
class FileRow : public QTreeWidgetItem {
public:
    explicit FileRow(const TFileInfo &info) : Info(info)
    {
        setText(0, info.Name);
        setText(1, info.SizeText);
        setText(2, info.DateText);
        setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    TFileInfo Info;

    // The cast requires that all items of the list are FileRow objects, as FillList creates them.
    // A row outside a tree compares by name.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto &o = static_cast<const FileRow &>(other).Info;
        switch (treeWidget() ? treeWidget()->sortColumn() : 0) {
        case 1: return Info.Size < o.Size;
        // Compared unsigned because years from 2044 set the top bit and would be negative as
        // signed numbers. The missing date, -1, becomes the largest value and sorts last in
        // ascending order.
        case 2: return quint32(Info.Date) < quint32(o.Date);
        default: return StrCmpLogical(Info.Name, o.Name) < 0;
        }
    }
};

// Unpacks year since 1980, month, day, hour, minute and half seconds from the bits. 0x586F73CA
// gives 44, 3, 15, 14, 30 and 10, so the text is 2024-03-15 14:30:20. Bits that form no valid date
// give an empty text.
QString DosDateText(qint32 date)
{
    if (date == -1)
        return QString();
    // Made unsigned so that the shift for the year brings in zeros, not copies of the sign bit.
    const quint32 d = quint32(date);
    const QDateTime t(QDate(1980 + int(d >> 25), int((d >> 21) & 0xF), int((d >> 16) & 0x1F)),
                      QTime(int((d >> 11) & 0x1F), int((d >> 5) & 0x3F), int(d & 0x1F) * 2));
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}   // namespace

TFileInfo MakeFileInfo(const QString &path)
{
    TFileInfo info;
    info.Name = ExtractFileNameW(path);
    info.Folder = ExtractFilePathW(path);
    // A negative size result is shown as 0 bytes.
    info.Size = qMax<qint64>(0, GetFileSizeW(path));
    info.SizeText = QLocale::c().toString(info.Size) + QStringLiteral(" bytes");
    info.Date = GetFileAgeW(path);
    info.DateText = DosDateText(info.Date);
    return info;
}

// Returns a reference to one function shared by all file choosers, so assigning to it replaces the
// question for the whole program. The default one accepts nothing but the Yes answer.
std::function<bool(const QString &)> &TFormSelectFile::ConfirmDelete()
{
    static std::function<bool(const QString &)> confirm = [](const QString &path) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("Delete the file \"") + path + QStringLiteral("\" from disk?"));
        return ShowMessageBox(QStringLiteral("Delete File"), QStringLiteral("Delete the selected file?"), -1,
                              MessageIconQuestion, 1, 0) == MessageResultYes;
    };
    return confirm;
}

TFormSelectFile::TFormSelectFile(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSelectFile"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    HeaderIcon = new QLabel;
    HeaderTitle = new QLabel;
    HeaderText = new QLabel;
    QFont bold = HeaderTitle->font();
    bold.setBold(true);
    HeaderTitle->setFont(bold);
    auto *headerLines = new QVBoxLayout;
    headerLines->addWidget(HeaderTitle);
    headerLines->addWidget(HeaderText);
    header->addWidget(HeaderIcon);
    header->addLayout(headerLines, 1);
    layout->addLayout(header);
    for (QLabel *label : {HeaderIcon, HeaderTitle, HeaderText})
        label->hide();
    FilesFolder = new QLabel;
    layout->addWidget(FilesFolder);
    SelectFile_FilesListView = new QTreeWidget;
    SelectFile_FilesListView->setRootIsDecorated(false);
    SelectFile_FilesListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date / Time")});
    SelectFile_FilesListView->setColumnWidth(0, 360);
    SelectFile_FilesListView->setColumnWidth(1, 120);
    SelectFile_FilesListView->setColumnWidth(2, 125);
    SelectFile_FilesListView->setSortingEnabled(true);
    // The filter sees Enter and Delete before the list itself handles them.
    SelectFile_FilesListView->installEventFilter(this);
    layout->addWidget(SelectFile_FilesListView);
    auto *bottom = new QHBoxLayout;
    LabelNewFilename = new QLabel(QStringLiteral("File name:"));
    NewFilename = new QLineEdit;
    // Characters no file name may hold are refused as they are typed.
    NewFilename->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\\\/:*?\"<>|]*")), NewFilename));
    ButtonOk = new QPushButton(QStringLiteral("OK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    bottom->addWidget(LabelNewFilename);
    bottom->addWidget(NewFilename, 1);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectFile_FilesListView, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // There is no current row when the list becomes empty; the name in the edit then stays as it
    // was.
    connect(SelectFile_FilesListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!current)
            return;
        const auto *row = static_cast<FileRow *>(current);
        NewFilename->setText(row->Info.Name);
        // For these tags the rows may come from different folders, so the label follows the
        // selected row. FolderOfSelected tests the same range and must change with it.
        if (Tag >= 27 && Tag <= 32)
            FilesFolder->setText(row->Info.Folder);
    });
    resize(660, 420);
}

// Each part is hidden when its value is empty, so a later call with empty values takes the header
// away again.
void TFormSelectFile::SetHeader(const QPixmap &icon, const QString &title, const QString &text)
{
    HeaderIcon->setPixmap(icon);
    HeaderTitle->setText(title);
    HeaderText->setText(text);
    HeaderIcon->setVisible(!icon.isNull());
    HeaderTitle->setVisible(!title.isEmpty());
    HeaderText->setVisible(!text.isEmpty());
}

// Adds to the rows already there, as the list is not cleared first. Setting filled_ keeps
// showEvent from filling again when the caller has already done so.
void TFormSelectFile::FillList()
{
    for (const QString &path : std::as_const(Paths))
        SelectFile_FilesListView->addTopLevelItem(new FileRow(MakeFileInfo(path)));
    Paths.clear();
    SelectFile_FilesListView->sortByColumn(0, Qt::AscendingOrder);
    filled_ = true;
}

// Filling waits for the first show, which gives the caller time to set Paths after construction.
void TFormSelectFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!filled_)
        FillList();
}

// Outside the tag range the label's text is used as a real path, so the caller must put the plain
// folder there. A separator is added because DeleteSelectedFile appends the name directly.
QString TFormSelectFile::FolderOfSelected() const
{
    const auto *row = static_cast<const FileRow *>(SelectFile_FilesListView->currentItem());
    if (!row)
        return QString();
    if (Tag >= 27 && Tag <= 32)
        return row->Info.Folder;
    return AppendBackslash(FilesFolder->text());
}

bool TFormSelectFile::DeleteSelectedFile()
{
    auto *row = static_cast<FileRow *>(SelectFile_FilesListView->currentItem());
    if (!row)
        return false;
    const QString path = FolderOfSelected() + row->Info.Name;
    // Existence is checked first, so the user is not asked about a file that is already gone. An
    // empty confirm function counts as a refusal.
    if (!IsExistingFile(path) || !ConfirmDelete() || !ConfirmDelete()(path))
        return false;
    if (!RemoveFileUnderLinkRule(path).ok)
        return false;   // the row stays for a file that could not be deleted
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete row;
    return true;
}

// Both keys are consumed here; Delete is consumed even when the user declines or the file stays.
bool TFormSelectFile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SelectFile_FilesListView && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return true;
        case Qt::Key_Delete: DeleteSelectedFile(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_uSelectFile.cpp"
