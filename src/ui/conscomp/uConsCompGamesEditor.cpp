#include "ui/conscomp/uConsCompGamesEditor.h"

#include "core/uCommonCustom.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { ColTitle, ColYear, ColManufacturer, ColPlayers, ColSize, ColFile };
constexpr int IndexRole = Qt::UserRole + 1;
}

TFormConsCompGamesEditor::TFormConsCompGamesEditor(std::vector<EditorGame> games, ExtraDataFileFor fileFor, QWidget *parent)
    : QDialog(parent), games_(std::move(games)), fileFor_(std::move(fileFor))
{
    setObjectName(QStringLiteral("FormConsCompGamesEditor"));
    setWindowTitle(QStringLiteral("Console/Computer/Handheld Games Editor"));
    resize(1100, 700);
    LoadEditorExtraData(games_, fileFor_);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *keys = new QLabel(QStringLiteral("F2        F3       F4               F5                    F6\n"
                                           "  :title    :year    :manufacturer    :number of players    :all"),
                            this);
    keys->setFont(QFont(QStringLiteral("monospace")));
    bar->addWidget(keys);
    bar->addStretch();
    FilterGameTitle = new QLineEdit(this);
    FilterGameTitle->setObjectName(QStringLiteral("FilterGameTitle"));
    FilterGameTitle->setToolTip(QStringLiteral("Search games by title"));
    FilterGameTitle->setPlaceholderText(QStringLiteral("Search games by title"));
    bar->addWidget(FilterGameTitle);
    auto *search = new QPushButton(QStringLiteral("Search"), this);
    auto *reset = new QPushButton(QStringLiteral("Reset"), this);
    bar->addWidget(search);
    bar->addWidget(reset);
    ButtonApplyChanges = new QPushButton(QStringLiteral("Apply Changes"), this);
    ButtonApplyChanges->setToolTip(QStringLiteral("Close and update main games list with current changes"));
    ButtonAbortChanges = new QPushButton(QStringLiteral("Abort Changes"), this);
    ButtonAbortChanges->setToolTip(QStringLiteral("Close and ignore any changes made to the games data"));
    for (QPushButton *b : {search, reset, ButtonApplyChanges, ButtonAbortChanges})
        b->setAutoDefault(false);
    bar->addWidget(ButtonApplyChanges);
    bar->addWidget(ButtonAbortChanges);
    layout->addLayout(bar);

    auto *splitter = new QSplitter(this);
    Systems = new QListWidget(splitter);
    Systems->setObjectName(QStringLiteral("Systems"));
    QSet<int> present;
    for (const EditorGame &g : games_)
        present.insert(g.System);
    auto *all = new QListWidgetItem(QStringLiteral("All Systems"), Systems);
    all->setData(Qt::UserRole, 0);
    for (int s = 1; s <= ConsoleSystemCount; ++s)
        if (present.contains(s)) {
            auto *item = new QListWidgetItem(SystemDisplayName(s), Systems);
            item->setData(Qt::UserRole, s);
        }
    Systems->sortItems();
    Systems->insertItem(0, Systems->takeItem(Systems->row(all)));
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    CustomGamesList = new QTreeWidget(right);
    CustomGamesList->setObjectName(QStringLiteral("CustomGamesList"));
    CustomGamesList->setRootIsDecorated(false);
    CustomGamesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CustomGamesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CustomGamesList->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Year"), QStringLiteral("Manufacturer"),
                                      QStringLiteral("Players"), QStringLiteral("Game Size"), QStringLiteral("Filename")});
    filling_ = true;
    for (size_t i = 0; i < games_.size(); ++i) {
        const EditorGame &g = games_[i];
        auto *item = new QTreeWidgetItem(CustomGamesList);
        item->setData(0, IndexRole, int(i));
        item->setText(ColTitle, g.ShortTitle.isEmpty() ? g.Title : g.ShortTitle);
        item->setText(ColYear, g.Year);
        item->setText(ColManufacturer, g.Manufacturer);
        item->setText(ColPlayers, g.Players);
        item->setText(ColSize, g.SizeText);
        item->setText(ColFile, g.FileName);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    filling_ = false;
    CustomGamesList->header()->resizeSection(ColTitle, 420);
    CustomGamesList->installEventFilter(this);
    rightLayout->addWidget(CustomGamesList, 1);
    LabelCustomGamesListTotal = new QLabel(right);
    rightLayout->addWidget(LabelCustomGamesListTotal);

    PanelEditSelected = new QFrame(right);
    PanelEditSelected->setObjectName(QStringLiteral("PanelEditSelected"));
    PanelEditSelected->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(PanelEditSelected);
    grid->addWidget(new QLabel(QStringLiteral("Edit info of multiple selected games at once, even if they are not from the same system.\r\n"
                                              "Make sure to tick checkboxes of all fields you want to change."),
                               PanelEditSelected),
                    0, 0, 1, 3);
    LabelEditSelected_Total = new QLabel(PanelEditSelected);
    grid->addWidget(LabelEditSelected_Total, 1, 0, 1, 3);
    const auto field = [&](int row, const QString &text, QCheckBox *&box, QLineEdit *&edit) {
        box = new QCheckBox(text, PanelEditSelected);
        edit = new QLineEdit(PanelEditSelected);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        connect(box, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(edit, &QLineEdit::returnPressed, this, &TFormConsCompGamesEditor::ConfirmMultiEdit);
    };
    field(2, QStringLiteral("Manufacturer"), LabelEditSelected_Manufacturer, EditSelected_Manufacturer);
    field(3, QStringLiteral("Year"), LabelEditSelected_Year, EditSelected_Year);
    field(4, QStringLiteral("# of Players"), LabelEditSelected_NumberPlayers, EditSelected_NumberPlayers);
    auto *confirm = new QPushButton(QStringLiteral("Confirm"), PanelEditSelected);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), PanelEditSelected);
    confirm->setAutoDefault(false);
    cancel->setAutoDefault(false);
    grid->addWidget(confirm, 5, 1);
    grid->addWidget(cancel, 5, 2);
    PanelEditSelected->hide();
    rightLayout->addWidget(PanelEditSelected);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    connect(Systems, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(item->data(Qt::UserRole).toInt());
    });
    connect(search, &QPushButton::clicked, this, &TFormConsCompGamesEditor::ApplyTitleFilter);
    connect(FilterGameTitle, &QLineEdit::returnPressed, this, &TFormConsCompGamesEditor::ApplyTitleFilter);
    connect(reset, &QPushButton::clicked, this, [this] {
        FilterGameTitle->clear();
        SelectSystem(system_);
    });
    connect(confirm, &QPushButton::clicked, this, &TFormConsCompGamesEditor::ConfirmMultiEdit);
    connect(cancel, &QPushButton::clicked, this, &TFormConsCompGamesEditor::CancelMultiEdit);
    connect(CustomGamesList, &QTreeWidget::itemChanged, this, &TFormConsCompGamesEditor::ItemEdited);
    connect(ButtonApplyChanges, &QPushButton::clicked, this, [this] {
        if (ApplyChanges() && !!PanelEditSelected->isHidden())
            accept();
    });
    connect(ButtonAbortChanges, &QPushButton::clicked, this, &QDialog::reject);
    Systems->setCurrentRow(0);
    SelectSystem(0);
}

void TFormConsCompGamesEditor::SelectSystem(int system)
{
    if (!PanelEditSelected->isHidden())
        CancelMultiEdit();
    system_ = system;
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = CustomGamesList->topLevelItem(i);
        const EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
        item->setHidden(system != 0 && g.System != system);
    }
    UpdateTotal(false);
}

void TFormConsCompGamesEditor::ApplyTitleFilter()
{
    const QString text = FilterGameTitle->text().toLower();
    if (text.isEmpty())
        return;
    CustomGamesList->clearSelection();
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = CustomGamesList->topLevelItem(i);
        const EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
        item->setHidden(!g.Title.toLower().contains(text));
    }
    UpdateTotal(true);
}

void TFormConsCompGamesEditor::UpdateTotal(bool search)
{
    int visible = 0;
    for (int i = 0; i < CustomGamesList->topLevelItemCount(); ++i)
        visible += CustomGamesList->topLevelItem(i)->isHidden() ? 0 : 1;
    LabelCustomGamesListTotal->setText(QStringLiteral("  ") + QString::number(visible) + (visible == 1 ? QStringLiteral(" game") : QStringLiteral(" games"))
                                       + QStringLiteral(" - ")
                                       + (search ? QStringLiteral("Search bar results") : system_ == 0 ? QStringLiteral("All Systems")
                                                                                                       : SystemDisplayName(system_)));
}

void TFormConsCompGamesEditor::EditField(int field)
{
    if (!PanelEditSelected->isHidden())
        return;
    const QList<QTreeWidgetItem *> selected = CustomGamesList->selectedItems();
    if (selected.isEmpty())
        return;
    if (field == -1 || (selected.size() > 1 && field >= 1)) {
        LabelEditSelected_Total->setText(selected.size() == 1 ? QStringLiteral("1 game selected")
                                                              : QString::number(selected.size()) + QStringLiteral(" games selected"));
        const EditorGame &first = games_[size_t(selected.first()->data(0, IndexRole).toInt())];
        LabelEditSelected_Manufacturer->setChecked(field == -1 || field == 2);
        LabelEditSelected_Year->setChecked(field == -1 || field == 1);
        LabelEditSelected_NumberPlayers->setChecked(field == -1 || field == 3);
        EditSelected_Manufacturer->setEnabled(LabelEditSelected_Manufacturer->isChecked());
        EditSelected_Year->setEnabled(LabelEditSelected_Year->isChecked());
        EditSelected_NumberPlayers->setEnabled(LabelEditSelected_NumberPlayers->isChecked());
        EditSelected_Manufacturer->setText(first.Manufacturer);
        EditSelected_Year->setText(first.Year);
        EditSelected_NumberPlayers->setText(first.Players);
        PanelEditSelected->show();
        for (QLineEdit *e : {EditSelected_Manufacturer, EditSelected_Year, EditSelected_NumberPlayers})
            if (e->isEnabled()) {
                e->setFocus();
                break;
            }
        return;
    }
    QTreeWidgetItem *item = CustomGamesList->currentItem();
    if (!item || !item->isSelected())
        item = selected.first();
    CustomGamesList->editItem(item, field == 0 ? ColTitle : field == 1 ? ColYear : field == 2 ? ColManufacturer : ColPlayers);
}

void TFormConsCompGamesEditor::ItemEdited(QTreeWidgetItem *item, int column)
{
    if (filling_)
        return;
    EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
    const QString text = item->text(column);
    filling_ = true;
    switch (column) {
    case ColTitle:
        if (text.isEmpty())
            item->setText(ColTitle, g.ShortTitle.isEmpty() ? g.Title : g.ShortTitle);   // an empty title is refused
        else {
            g.Title = text;
            g.ShortTitle.clear();
        }
        break;
    case ColYear: g.Year = text; break;
    case ColManufacturer: g.Manufacturer = text; break;
    case ColPlayers: g.Players = text; break;
    default: break;
    }
    filling_ = false;
}

void TFormConsCompGamesEditor::ConfirmMultiEdit()
{
    if (!!PanelEditSelected->isHidden())
        return;
    const bool maker = LabelEditSelected_Manufacturer->isChecked();
    const bool year = LabelEditSelected_Year->isChecked();
    const bool players = LabelEditSelected_NumberPlayers->isChecked();
    if (!maker && !year && !players)
        return;
    filling_ = true;
    for (QTreeWidgetItem *item : CustomGamesList->selectedItems()) {
        EditorGame &g = games_[size_t(item->data(0, IndexRole).toInt())];
        if (maker)
            item->setText(ColManufacturer, g.Manufacturer = EditSelected_Manufacturer->text());
        if (year)
            item->setText(ColYear, g.Year = EditSelected_Year->text());
        if (players)
            item->setText(ColPlayers, g.Players = EditSelected_NumberPlayers->text());
    }
    filling_ = false;
    CancelMultiEdit();
}

void TFormConsCompGamesEditor::CancelMultiEdit()
{
    for (QLineEdit *e : {EditSelected_Manufacturer, EditSelected_Year, EditSelected_NumberPlayers})
        e->clear();
    PanelEditSelected->hide();
    CustomGamesList->setFocus();
}

bool TFormConsCompGamesEditor::ApplyChanges()
{
    FailedFiles.clear();
    const bool ok = SaveEditorExtraData(games_, fileFor_, &FailedFiles);
    applied_ = true;   // whatever closes the window now, the games list is reloaded
    return ok;
}

bool TFormConsCompGamesEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CustomGamesList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!PanelEditSelected->isHidden())
            return true;
        const int field = key == Qt::Key_F2 ? 0 : key == Qt::Key_F3 ? 1 : key == Qt::Key_F4 ? 2 : key == Qt::Key_F5 ? 3 : key == Qt::Key_F6 ? -1 : -2;
        if (field != -2) {
            EditField(field);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
