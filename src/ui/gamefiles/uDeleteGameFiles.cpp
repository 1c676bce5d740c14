#include "ui/gamefiles/uDeleteGameFiles.h"

#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

constexpr int RowIndexRole = Qt::UserRole + 1;

QString Word(GameFilesOperation operation)
{
    switch (operation) {
    case GameFilesOperation::Delete: return QStringLiteral("Delete");
    case GameFilesOperation::Copy: return QStringLiteral("Copy");
    default: return QStringLiteral("Move");
    }
}

// The free bytes of the file system holding the folder, or of its nearest existing parent.
std::optional<qint64> FreeBytesAt(const QString &folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot())
        if (!dir.cdUp())
            break;
    const QStorageInfo storage(dir.absolutePath());
    if (!storage.isValid())
        return std::nullopt;
    return storage.bytesAvailable();
}

QCheckBox *Check(const QString &caption, const char *name, bool checked)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

}   // namespace

TFormDeleteGameFiles::TFormDeleteGameFiles(GameFilesOperation operation, const QString &caption, const TEasyGameInfo &game,
                                           std::vector<GameFileRow> rows, const GameFileToolOptions &options, QWidget *parent)
    : QDialog(parent), operation_(operation), game_(game), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("FormDeleteGameFiles"));
    setWindowTitle(caption);
    FreeSpace = FreeBytesAt;
    Confirm = [this] {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    You are about to ") + Word(operation_).toLower()
                          + QStringLiteral(" the checked files of the selected game.\r\nClick "));
        AddMessageBoxText(QStringLiteral("No"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral(" button if you want to go back and review the files or click "));
        AddMessageBoxText(QStringLiteral("Yes"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QStringLiteral(" button to confirm.\r\n\r\n") + Word(operation_) + QStringLiteral(" files. "));
        AddMessageBoxText(QStringLiteral("Are you sure ?"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        return ShowMessageBox(windowTitle(), game_.Title, -1, MessageIconQuestion, 1, 0) == MessageResultYes;
    };

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(game.Title + QStringLiteral("\nname: ") + game.SetName
                             + (game.SoftwareList.isEmpty() ? QString() : QStringLiteral("\nsoftware list: ") + game.SoftwareList));
    title->setObjectName(QStringLiteral("LabelGameTitle"));
    layout->addWidget(title);

    ListFiles = new QListWidget;
    ListFiles->setObjectName(QStringLiteral("ListViewFiles"));
    ListFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const GameFileRow &row = rows_[i];
        const QString tag = GameFileRowTag(row, game.IconType);
        const QFileInfo info(row.Path);
        QString detail = QStringLiteral("Size: ") + FormatByteSize(0, false, double(row.Size)) + QStringLiteral("  Date Modified: ")
                         + info.lastModified().toString(QStringLiteral("MMM/dd/yyyy hh:mm:ss"));
        auto *item = new QListWidgetItem(GetGameFileTypeCaption(game.ArcadeSystem, row.Class, row.MediaKind, row.Console, row.Kind)
                                         + u'\n' + (tag.isEmpty() ? QString() : u'[' + tag + QStringLiteral("] ")) + row.Path
                                         + u'\n' + detail);
        item->setFont(mono);
        item->setData(RowIndexRole, int(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool checked = row.Class == GameFileClass::Archive ? options.Rom
                             : row.Class == GameFileClass::Chd   ? options.Chd
                                                                 : options.Cfg && operation == GameFilesOperation::Delete;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        item->setForeground(checked ? QBrush() : QBrush(Qt::gray));
        ListFiles->addItem(item);
    }
    layout->addWidget(ListFiles, 1);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral(" Auto-Check Arcade File Types ")));
    CheckRom = Check(QStringLiteral("ROM"), "CheckBoxROM", options.Rom);
    CheckChd = Check(QStringLiteral("CHD"), "CheckBoxCHD", options.Chd);
    CheckCfg = Check(QStringLiteral("CFG/NVRAM"), "CheckBoxCFG", options.Cfg && operation == GameFilesOperation::Delete);
    CheckCfg->setEnabled(operation == GameFilesOperation::Delete);
    for (QCheckBox *b : {CheckRom, CheckChd, CheckCfg})
        boxes->addWidget(b);
    boxes->addStretch(1);
    LabelTotal = new QLabel(QStringLiteral("%1 Total Files").arg(rows_.size(), 2, 10, QLatin1Char('0')));
    LabelChecked = new QLabel;
    boxes->addWidget(LabelTotal);
    boxes->addWidget(LabelChecked);
    layout->addLayout(boxes);

    auto *destination = new QWidget;
    destination->setObjectName(QStringLiteral("PanelDestination"));
    auto *dest = new QHBoxLayout(destination);
    dest->setContentsMargins(0, 0, 0, 0);
    dest->addWidget(new QLabel(QStringLiteral("Destination folder. Full path, no network path.")));
    EditDestination = new QLineEdit(options.DestinationFolder);
    EditDestination->setObjectName(QStringLiteral("DestinationFolder"));
    dest->addWidget(EditDestination, 1);
    auto *select = new QPushButton(QStringLiteral("Select"));
    dest->addWidget(select);
    CheckOverwrite = Check(QStringLiteral("Overwrite Files"), "CheckBoxOverwriteFiles", options.OverwriteFiles);
    CheckOverwrite->setToolTip(QStringLiteral("Check this option to ovewrite existing files in the destination folder"));
    CheckAddSystemFolder = Check(QStringLiteral("Add System Folder"), "CheckBoxAddSystemFolder", options.AddSystemFolder);
    dest->addWidget(CheckOverwrite);
    dest->addWidget(CheckAddSystemFolder);
    destination->setVisible(operation != GameFilesOperation::Delete);
    layout->addWidget(destination);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonAction = new QPushButton(Word(operation) + QStringLiteral(" Files"));
    ButtonAction->setObjectName(QStringLiteral("ButtonDelete"));
    ButtonAction->setToolTip(QStringLiteral("Click here to process all checked files"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setToolTip(QStringLiteral("Click here to cancel the operation"));
    buttons->addWidget(ButtonAction);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(CheckRom, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Archive, on); });
    connect(CheckChd, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Chd, on); });
    connect(CheckCfg, &QCheckBox::clicked, this, [this](bool on) { CheckClass(GameFileClass::Settings, on); });
    connect(ListFiles, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        item->setForeground(item->checkState() == Qt::Checked ? QBrush() : QBrush(Qt::gray));
        UpdateCheckedCount();
    });
    connect(select, &QPushButton::clicked, this, [this] {
        const QString folder = SelectFolderPath(QStringLiteral("Destination folder"), false);
        if (!folder.isEmpty())
            EditDestination->setText(folder);
    });
    connect(ButtonAction, &QPushButton::clicked, this, [this] {
        if (ProcessCheckedFiles())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateCheckedCount();
    resize(824, 540);
}

void TFormDeleteGameFiles::CheckClass(int fileClass, bool checked)
{
    for (int i = 0; i < ListFiles->count(); ++i) {
        QListWidgetItem *item = ListFiles->item(i);
        if (rows_[size_t(item->data(RowIndexRole).toInt())].Class == fileClass)
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    ListFiles->setFocus();
}

void TFormDeleteGameFiles::UpdateCheckedCount()
{
    int checked = 0;
    for (int i = 0; i < ListFiles->count(); ++i)
        checked += ListFiles->item(i)->checkState() == Qt::Checked ? 1 : 0;
    LabelChecked->setText(QStringLiteral("%1 Files Checked").arg(checked, 2, 10, QLatin1Char('0')));
}

GameFileToolOptions TFormDeleteGameFiles::Options() const
{
    GameFileToolOptions o;
    o.Rom = CheckRom->isChecked();
    o.Chd = CheckChd->isChecked();
    o.Cfg = CheckCfg->isChecked();
    o.DestinationFolder = EditDestination->text();
    o.OverwriteFiles = CheckOverwrite->isChecked();
    o.AddSystemFolder = CheckAddSystemFolder->isChecked();
    return o;
}

QString TFormDeleteGameFiles::ValidationMessage() const
{
    qint64 bytes = 0;
    int checked = 0;
    for (int i = 0; i < ListFiles->count(); ++i)
        if (ListFiles->item(i)->checkState() == Qt::Checked) {
            ++checked;
            bytes += rows_[size_t(ListFiles->item(i)->data(RowIndexRole).toInt())].Size;
        }
    if (checked == 0)
        return QStringLiteral("    You haven't checked any files. Please select at least one.");
    if (operation_ == GameFilesOperation::Delete)
        return {};
    const QString destination = EditDestination->text().trimmed();
    if (destination.isEmpty())
        return QStringLiteral("    You haven't selected a destination folder, cannot continue.");
    if (!QDir::isAbsolutePath(destination))
        return QStringLiteral("    Could not detect the destination drive letter. Please make sure you enter a full "
                              "destination path.");
    const std::optional<qint64> free = FreeSpace ? FreeSpace(destination) : std::nullopt;
    if (!free)
        return QStringLiteral("    There was an error trying to detect the required free space in destination path (")
               + destination + u'.';
    if (*free <= bytes)
        return QStringLiteral("    Can't ") + Word(operation_).toLower()
               + QStringLiteral(" files. There is not enough free space in drive ") + destination
               + QStringLiteral("\r\nThe drive letter might also be invalid. Please select another destination, and make "
                                "sure to enter a full path, including the drive letter.");
    return {};
}

bool TFormDeleteGameFiles::ProcessCheckedFiles()
{
    if (rows_.empty())
        return false;
    const QString refusal = ValidationMessage();
    if (!refusal.isEmpty()) {
        PrepareMessageBox(false);
        AddMessageBoxText(refusal);
        ShowMessageBox(windowTitle(), game_.Title, -1, MessageIconWarning);
        return false;
    }
    // Only an explicit Yes starts the run: Escape or closing the question changes nothing.
    if (!Confirm || !Confirm())
        return false;
    std::vector<GameFilesJob> jobs;
    for (int i = 0; i < ListFiles->count(); ++i) {
        const QListWidgetItem *item = ListFiles->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const GameFileRow &row = rows_[size_t(item->data(RowIndexRole).toInt())];
        GameFilesJob job;
        job.Path = row.Path;
        job.Size = row.Size;
        job.TypeCaption = GetGameFileTypeCaption(game_.ArcadeSystem, row.Class, row.MediaKind, row.Console, row.Kind);
        job.Target.SystemFolder = ArcadeSystemKey(game_.ArcadeSystem);
        job.Target.SoftwareList = game_.SoftwareList;
        job.Target.Chd = row.Class == GameFileClass::Chd;
        job.CountsAsChange = row.Class != GameFileClass::Settings;
        jobs.push_back(job);
    }
    TFormCopyMoveGameFiles run(operation_, windowTitle(), std::move(jobs), EditDestination->text().trimmed(),
                               CheckOverwrite->isChecked(), CheckAddSystemFolder->isChecked(), this);
    run.exec();
    changed_ = run.ChangeFlag();
    return true;
}
