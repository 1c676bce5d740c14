#include "ui/conscomp/uConsCompSystemsEditor.h"

#include "catalogue/GamesListColumns.h"
#include "catalogue/SoftwareLists.h"
#include "conscomp/SystemSettings.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/uCommonCustom.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString AssignedHint = QStringLiteral(" MAME software lists assigned to ");
const QString NotAssignedHint = QStringLiteral(" MAME software lists not assigned to any system");

// Items of the two views compare their texts as titles do.
class SoftListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareTitles(text(column), other.text(column)) < 0;
    }
};

QTreeWidget *MakeView(QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    view->setColumnCount(3);
    view->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Software Name"), QStringLiteral("Media")});
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    return view;
}

}   // namespace

std::vector<TFormConsCompSystemsEditor::ScannedList> TFormConsCompSystemsEditor::ScanHashFolder(const QString &hashFolder)
{
    std::vector<ScannedList> lists;
    if (hashFolder.isEmpty())
        return lists;
    const QDir dir(hashFolder);
    QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (QString &file : files)
        file = dir.filePath(file);
    files.sort();
    files.removeDuplicates();
    for (const QString &file : files) {
        ScannedList list;
        list.Name = QFileInfo(file).fileName().chopped(4);
        ReadSoftwareListHeader(file, list.MediaKind, list.Description);
        if (list.Description == file)
            list.Description.clear();
        lists.push_back(list);
    }
    return lists;
}

TFormConsCompSystemsEditor::TFormConsCompSystemsEditor(const QString &hashFolder, bool largeScreen,
                                                       std::function<QIcon(int)> mediaIcon, QWidget *parent)
    : QDialog(parent), large_(largeScreen), mediaIcon_(std::move(mediaIcon))
{
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Systems Editor - Assign MAME software lists"));
    setObjectName(QStringLiteral("FormConsCompSystemsEditor"));
    auto *layout = new QVBoxLayout(this);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Systems = new QListWidget(Splitter);
    Systems->setObjectName(QStringLiteral("Systems"));
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        auto *row = new QListWidgetItem(SystemDisplayName(system), Systems);
        row->setData(Qt::UserRole, system);
    }
    auto *right = new QWidget(Splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    LabelSoftListAssignedToSystem = new QLabel(right);
    SoftListAssignedToSystem = MakeView(right);
    SoftListAssignedToSystem->setObjectName(QStringLiteral("SoftListAssignedToSystem"));
    LabelSoftListFilesNotAssigned = new QLabel(right);
    SoftListFilesNotAssigned = MakeView(right);
    SoftListFilesNotAssigned->setObjectName(QStringLiteral("SoftListFilesNotAssigned"));
    rightLayout->addWidget(LabelSoftListAssignedToSystem);
    rightLayout->addWidget(SoftListAssignedToSystem, 1);
    rightLayout->addWidget(LabelSoftListFilesNotAssigned);
    rightLayout->addWidget(SoftListFilesNotAssigned, 1);
    Splitter->addWidget(Systems);
    Splitter->addWidget(right);
    Splitter->setStretchFactor(1, 1);
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    auto *bottom = new QHBoxLayout;
    ShowBiggerGamesListFont = new QCheckBox(QStringLiteral("Show Bigger Games List Font"), this);
    SystemsHideScrollBarArea = new QCheckBox(QStringLiteral("Hide Systems Scroll Bar"), this);
    SystemsHideScrollBarArea->setToolTip(
        QStringLiteral("Allow you to use the lost empty space on the right side\nwhen scroll bar is not visible"));
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setToolTip(QStringLiteral("Close and update settings"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setToolTip(QStringLiteral("Close without updating"));
    bottom->addWidget(ShowBiggerGamesListFont);
    bottom->addWidget(SystemsHideScrollBarArea);
    bottom->addStretch(1);
    bottom->addWidget(ButtonOk);
    bottom->addSpacing(10);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);

    PopupSoftList = new QMenu(this);
    PopupMoveSelectedToDestination = PopupSoftList->addAction(QString());
    PopupMoveSelectedToDestination->setObjectName(QStringLiteral("PopupMoveSelectedToDestination"));

    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    connect(SoftListFilesNotAssigned, &QTreeWidget::itemDoubleClicked, this, [this] { AssignSelected(); });
    connect(SoftListAssignedToSystem, &QTreeWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    connect(SoftListFilesNotAssigned, &QTreeWidget::itemSelectionChanged, this, [this] { popupAssigns_ = true; });
    connect(SoftListAssignedToSystem, &QTreeWidget::itemSelectionChanged, this, [this] { popupAssigns_ = false; });
    connect(SoftListFilesNotAssigned, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(SoftListFilesNotAssigned, pos); });
    connect(SoftListAssignedToSystem, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(SoftListAssignedToSystem, pos); });
    connect(PopupMoveSelectedToDestination, &QAction::triggered, this, [this] {
        if (popupAssigns_)
            AssignSelected();
        else
            RemoveSelected();
    });
    SoftListAssignedToSystem->installEventFilter(this);
    // A column width changed in one view is given to the other.
    auto follow = [](QTreeWidget *from, QTreeWidget *to) {
        connect(from->header(), &QHeaderView::sectionResized, to, [to](int column, int, int size) {
            if (to->columnWidth(column) != size)
                to->setColumnWidth(column, size);
        });
    };
    follow(SoftListAssignedToSystem, SoftListFilesNotAssigned);
    follow(SoftListFilesNotAssigned, SoftListAssignedToSystem);
    connect(ShowBiggerGamesListFont, &QCheckBox::toggled, this, [this] { ApplyFont(); });
    connect(SystemsHideScrollBarArea, &QCheckBox::toggled, this, [this](bool hide) {
        Systems->setVerticalScrollBarPolicy(hide ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });

    // The lists of the hash folder, the assignment file, then what is left to assign.
    scanned_ = ScanHashFolder(hashFolder);
    QStringList candidates;
    for (const ScannedList &list : scanned_)
        if (list.MediaKind != -1)
            candidates << list.Name;
    lists_ = LoadSoftwareListAssignment();
    for (const QStringList &assigned : lists_)
        for (const QString &name : assigned)
            candidates.removeAll(name);
    SoftListFilesNotAssigned->setSortingEnabled(false);
    for (const ScannedList &list : scanned_)
        if (candidates.contains(list.Name))
            SoftListFilesNotAssigned->addTopLevelItem(MakeItem(list));
    SoftListFilesNotAssigned->setSortingEnabled(true);
    LoadSettings();
    Systems->setCurrentRow(0);
    UpdateLabels();
}

QTreeWidgetItem *TFormConsCompSystemsEditor::MakeItem(const ScannedList &list) const
{
    auto *item = new SoftListItem(QStringList{list.Description, list.Name, MediaKindCaption(list.MediaKind)});
    if (mediaIcon_ && list.MediaKind != -1)
        item->setIcon(0, mediaIcon_(list.MediaKind));
    return item;
}

void TFormConsCompSystemsEditor::SelectSystem(int system)
{
    if (system < 1 || system > ConsoleSystemCount || system == current_)
        return;
    current_ = system;
    if (Systems->currentRow() != system - 1)
        Systems->setCurrentRow(system - 1);
    SoftListAssignedToSystem->clear();
    SoftListAssignedToSystem->setSortingEnabled(false);
    // Names that are not in the hash folder stay assigned but are not shown.
    for (const QString &name : lists_[size_t(system)]) {
        const auto it = std::find_if(scanned_.begin(), scanned_.end(), [&name](const ScannedList &l) { return l.Name == name; });
        if (it != scanned_.end())
            SoftListAssignedToSystem->addTopLevelItem(MakeItem(*it));
    }
    SoftListAssignedToSystem->setSortingEnabled(true);
    UpdateLabels();
}

void TFormConsCompSystemsEditor::AssignSelected()
{
    const QList<QTreeWidgetItem *> selected = SoftListFilesNotAssigned->selectedItems();
    if (current_ < 1 || selected.isEmpty())
        return;
    SoftListAssignedToSystem->setSortingEnabled(false);
    for (QTreeWidgetItem *item : selected) {
        lists_[size_t(current_)] << item->text(1);
        SoftListAssignedToSystem->addTopLevelItem(item->clone());
    }
    SoftListAssignedToSystem->setSortingEnabled(true);
    qDeleteAll(selected);
    UpdateLabels();
    SoftListFilesNotAssigned->setFocus();
}

void TFormConsCompSystemsEditor::RemoveSelected()
{
    const QList<QTreeWidgetItem *> selected = SoftListAssignedToSystem->selectedItems();
    if (current_ < 1 || selected.isEmpty())
        return;
    SoftListFilesNotAssigned->setSortingEnabled(false);
    for (QTreeWidgetItem *item : selected) {
        lists_[size_t(current_)].removeOne(item->text(1));
        SoftListFilesNotAssigned->addTopLevelItem(item->clone());
    }
    SoftListFilesNotAssigned->setSortingEnabled(true);
    qDeleteAll(selected);
    UpdateLabels();
    SoftListAssignedToSystem->setFocus();
}

void TFormConsCompSystemsEditor::UpdateLabels()
{
    LabelSoftListAssignedToSystem->setText(QStringLiteral("  %1").arg(SoftListAssignedToSystem->topLevelItemCount()) + AssignedHint
                                           + (current_ >= 1 ? SystemDisplayName(current_) : QString()));
    LabelSoftListFilesNotAssigned->setText(QStringLiteral("  %1").arg(SoftListFilesNotAssigned->topLevelItemCount()) + NotAssignedHint);
}

void TFormConsCompSystemsEditor::ShowPopup(QTreeWidget *view, const QPoint &pos)
{
    if (current_ < 1)
        return;
    const QString name = QLatin1Char('"') + SystemDisplayName(current_) + QLatin1Char('"');
    popupAssigns_ = view == SoftListFilesNotAssigned;
    if (popupAssigns_) {
        PopupMoveSelectedToDestination->setText(QStringLiteral("Assign Selected to ") + name);
        PopupMoveSelectedToDestination->setShortcut(QKeySequence());
    } else {
        PopupMoveSelectedToDestination->setText(QStringLiteral("Remove Selected from ") + name);
        PopupMoveSelectedToDestination->setShortcut(QKeySequence(Qt::Key_Delete));
    }
    PopupSoftList->popup(view->viewport()->mapToGlobal(pos));
}

bool TFormConsCompSystemsEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SoftListAssignedToSystem && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormConsCompSystemsEditor::ApplyFont()
{
    QFont font = QApplication::font();
    if (ShowBiggerGamesListFont->isChecked())
        font.setPointSize(large_ ? 20 : 12);
    SoftListAssignedToSystem->setFont(font);
    SoftListFilesNotAssigned->setFont(font);
}

QString TFormConsCompSystemsEditor::SettingsSection() const
{
    return large_ ? QStringLiteral("Systems Editor 4K") : QStringLiteral("Systems Editor");
}

void TFormConsCompSystemsEditor::LoadSettings()
{
    resize(large_ ? 2000 : 1100, large_ ? 1200 : 700);
    Splitter->setSizes({large_ ? 640 : 300, width() - (large_ ? 640 : 300)});
    const QString file = GetMiscSettingsIniName();
    if (!IsExistingFile(file))
        return;
    const IniFile ini(file);
    const QString section = SettingsSection();
    resize(std::max(400, ini.ReadInteger(section, QStringLiteral("ScreenWidth"), width())),
           std::max(300, ini.ReadInteger(section, QStringLiteral("ScreenHeight"), height())));
    const int panel = std::max(80, ini.ReadInteger(section, QStringLiteral("SystemsPanelWidth"), Splitter->sizes().value(0)));
    Splitter->setSizes({panel, std::max(200, width() - panel)});
    SystemsHideScrollBarArea->setChecked(ini.ReadInteger(section, QStringLiteral("SystemsHideScrollBarArea"), 0) == 1);
    for (int column = 0; column < 3; ++column) {
        const int size = ini.ReadInteger(section, QStringLiteral("SoftListColumnWidth%1").arg(column),
                                         SoftListAssignedToSystem->columnWidth(column));
        if (size > 0)
            SoftListAssignedToSystem->setColumnWidth(column, size);
    }
    ShowBiggerGamesListFont->setChecked(ini.ReadInteger(section, QStringLiteral("ShowBiggerGamesListFont"), 0) == 1);
    if (ini.ReadString(section, QStringLiteral("WindowState"), QStringLiteral("Normal")) == QStringLiteral("Maximized"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

QString TFormConsCompSystemsEditor::SaveSettings()
{
    const QString file = GetMiscSettingsIniName();
    if (IsReadOnlyFileW(file))
        return {};
    IniFile ini(file);
    const QString section = SettingsSection();
    const bool maximized = isMaximized();
    ini.WriteString(section, QStringLiteral("WindowState"), maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    if (!maximized) {
        ini.WriteInteger(section, QStringLiteral("ScreenWidth"), width());
        ini.WriteInteger(section, QStringLiteral("ScreenHeight"), height());
    }
    ini.WriteInteger(section, QStringLiteral("SystemsPanelWidth"), Splitter->sizes().value(0));
    ini.WriteInteger(section, QStringLiteral("SystemsHideScrollBarArea"), SystemsHideScrollBarArea->isChecked() ? 1 : 0);
    for (int column = 0; column < 3; ++column)
        ini.WriteInteger(section, QStringLiteral("SoftListColumnWidth%1").arg(column), SoftListAssignedToSystem->columnWidth(column));
    ini.WriteInteger(section, QStringLiteral("ShowBiggerGamesListFont"), ShowBiggerGamesListFont->isChecked() ? 1 : 0);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString error;
    return ini.UpdateFile(&error) ? QString() : error;
}

void TFormConsCompSystemsEditor::done(int result)
{
    if (result == 1) {
        const FileWriteResult written = SaveSoftwareListAssignment(lists_);
        SaveError = written.ok ? QString() : written.errorText;
    }
    const QString settingsError = SaveSettings();
    if (!settingsError.isEmpty())
        SaveError += (SaveError.isEmpty() ? QString() : QStringLiteral("\n")) + settingsError;
    QDialog::done(result);
}
