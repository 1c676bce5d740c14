/*
 * Shows the floppy disks of one game in a dialog where the user sets their order, and gives back
 * the paths in that order. The constructor sorts its own copy of the rows and puts them in the
 * tree, which from then on is the only record of the order: moving and removing change its items
 * directly, and Disks() reads the paths back from a hidden column. Both changes end in Renumber(),
 * which rewrites the drive numbers and the total. Disks() does not tell whether the user
 * confirmed, so the dialog's result has to be checked as well.
 */
#include "ui/conscomp/uConsCompMultiFloppyGames.h"

#include "appearance/ShellHelpers.h"
#include "catalogue/GamesListColumns.h"
#include "core/Globals.h"
#include "core/uCommonCustom.h"
#include "media/icons/ProgramIcons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Column indexes of the tree. The header labels are given as a plain list in this same order, so a
// new column goes into both. FloppyColumnCount has to stay last, as it gives the number of
// columns.
enum FloppyColumn { FloppyColDrive, FloppyColTitle, FloppyColYear, FloppyColManufacturer, FloppyColFile, FloppyColPlayed, FloppyColPath, FloppyColumnCount };
}

TFormConsCompMultiFloppyGames::TFormConsCompMultiFloppyGames(int system, const QString &emulatorTitle, const QString &emulatorPath,
                                                             QList<FloppyDiskRow> rows, bool descending, bool disableNaturalSorting,
                                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConsCompMultiFloppyGames"));
    setWindowTitle(QStringLiteral("Load Multi Floppy Disks Game"));
    auto *layout = new QVBoxLayout(this);
    // The top bar: the system's icon and name, the emulator's icon, title and path.
    const bool large = UltraHD4KMode != 0;
    const int iconSize = large ? 64 : 32;
    auto *topBar = new QHBoxLayout;
    auto *systemIcon = new QLabel(this);
    systemIcon->setObjectName(QStringLiteral("SystemIcon"));
    systemIcon->setPixmap(ConsoleSystemIcon(system, iconSize));
    topBar->addWidget(systemIcon);
    // The name is escaped because the bold tags make this label rich text. The emulator label
    // below is set to plain text instead, so an ampersand or angle bracket in a path shows as it
    // is.
    auto *systemName = new QLabel(QStringLiteral("<b>") + SystemDisplayName(system).toHtmlEscaped() + QStringLiteral("</b>"), this);
    systemName->setObjectName(QStringLiteral("LabelSystem"));
    topBar->addWidget(systemName);
    topBar->addSpacing(20);
    auto *emulatorIcon = new QLabel(this);
    emulatorIcon->setObjectName(QStringLiteral("EmulatorIcon"));
    emulatorIcon->setPixmap(EmulatorFileIcon(emulatorPath, iconSize));
    topBar->addWidget(emulatorIcon);
    auto *top = new QLabel(QStringLiteral("emulator: ") + emulatorTitle + QStringLiteral("\nfilename: ") + emulatorPath, this);
    top->setTextFormat(Qt::PlainText);
    top->setObjectName(QStringLiteral("LabelEmulator"));
    topBar->addWidget(top, 1);
    layout->addLayout(topBar);

    // Disks with equal titles stay in the order they came in, for both directions, since neither
    // comparison holds when c is 0.
    std::stable_sort(rows.begin(), rows.end(), [&](const FloppyDiskRow &a, const FloppyDiskRow &b) {
        const int c = CompareTitles(a.Title, b.Title, disableNaturalSorting);
        return descending ? c > 0 : c < 0;
    });

    GamesList = new QTreeWidget(this);
    GamesList->setObjectName(QStringLiteral("GamesList"));
    GamesList->setRootIsDecorated(false);
    GamesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GamesList->setColumnCount(FloppyColumnCount);
    GamesList->setHeaderLabels({large ? QStringLiteral("Drive") : QStringLiteral("D"), QStringLiteral("Title"), QStringLiteral("Year"), QStringLiteral("Manufacturer"),
                                QStringLiteral("File"), QStringLiteral("Played"), QStringLiteral("FileFullPath")});
    const QIcon floppyIcon(InterfaceIcon(QStringLiteral("media_floppydisk.ico"), large ? 32 : 16));
    const QIcon favoriteIcon(InterfaceIcon(QStringLiteral("favorite_game.ico"), large ? 32 : 16));
    GamesList->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    // The year and manufacturer columns show only when at least one row has a value, the played
    // column only when at least one row has a count.
    bool years = false, makers = false, played = false;
    for (const FloppyDiskRow &r : rows) {
        auto *item = new QTreeWidgetItem(GamesList);
        item->setText(FloppyColTitle, r.Title);
        item->setText(FloppyColYear, r.Year);
        item->setText(FloppyColManufacturer, r.Manufacturer);
        item->setText(FloppyColFile, QFileInfo(r.Path).suffix().toLower());
        item->setIcon(FloppyColFile, floppyIcon);
        if (r.Favorite)
            item->setIcon(FloppyColTitle, favoriteIcon);
        // A count of 3 with a last-played text gives "3x", a space and that text; a count of 0
        // leaves out both the "0x" and the space.
        QString play = r.PlayCount ? QString::number(r.PlayCount) + QLatin1Char('x') : QString();
        if (!r.LastPlayed.isEmpty())
            play += (play.isEmpty() ? QString() : QStringLiteral(" ")) + r.LastPlayed;
        item->setText(FloppyColPlayed, play);
        item->setText(FloppyColPath, r.Path);
        years = years || !r.Year.isEmpty();
        makers = makers || !r.Manufacturer.isEmpty();
        played = played || r.PlayCount != 0;
    }
    GamesList->setColumnHidden(FloppyColYear, !years);
    GamesList->setColumnHidden(FloppyColManufacturer, !makers);
    GamesList->setColumnHidden(FloppyColPlayed, !played);
    // The path travels with its item when the item moves, which is how Disks() gets the paths in
    // the user's order.
    GamesList->setColumnHidden(FloppyColPath, true);
    GamesList->header()->setSectionResizeMode(FloppyColTitle, QHeaderView::Stretch);
    // A tree's header stretches its last section by default, which would take room from the title
    // column, the one meant to fill the width.
    GamesList->header()->setStretchLastSection(false);
    for (int c : {FloppyColDrive, FloppyColYear, FloppyColManufacturer, FloppyColFile, FloppyColPlayed})
        GamesList->resizeColumnToContents(c);
    // The move and remove buttons act on the selection, so starting on the first row lets them
    // work at once.
    if (GamesList->topLevelItemCount() > 0)
        GamesList->setCurrentItem(GamesList->topLevelItem(0));
    layout->addWidget(GamesList, 1);

    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    layout->addWidget(LabelTotal);
    if (descending) {
        auto *note = new QLabel(QStringLiteral("WinVICE disks must be in descending order (last to first)!"), this);
        note->setObjectName(QStringLiteral("LabelWinViceNote"));
        note->setStyleSheet(QStringLiteral("color: red;"));
        layout->addWidget(note);
    }

    auto *buttons = new QHBoxLayout;
    // Makes a button and adds it at the end of the row, so the order of the calls is the order on
    // screen. Auto-default is off because a button in a dialog otherwise becomes the default while
    // it has the focus, and Enter would then move or remove a disk instead of confirming. The
    // shortcut goes through click(), so key and mouse take the same path.
    const auto button = [&](const char *name, const QString &text, const QKeySequence &key) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        if (!key.isEmpty()) {
            auto *s = new QShortcut(key, this);
            connect(s, &QShortcut::activated, b, &QPushButton::click);
            b->setToolTip(key.toString(QKeySequence::NativeText));
        }
        buttons->addWidget(b);
        return b;
    };
    ButtonUp = button("ButtonUp", QStringLiteral("Move To Upper Drive"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    ButtonDown = button("ButtonDown", QStringLiteral("Move To Lower Drive"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    ButtonRemove = button("ButtonRemove", QStringLiteral("Remove From List"), QKeySequence(Qt::Key_Delete));
    buttons->addStretch();
    ButtonConfirm = button("ButtonConfirm", QStringLiteral("Confirm"), QKeySequence());
    ButtonConfirm->setDefault(true);
    ButtonAbort = button("ButtonAbort", QStringLiteral("Abort"), QKeySequence());
    layout->addLayout(buttons);
    connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(ButtonConfirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbort, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the filled tree and LabelTotal, so it has to come after both.
    Renumber();

    // Every row shows, but the window stays within the desktop.
    const int rowHeight = qMax(18, GamesList->sizeHintForRow(0));
    // Three rows of 18 pixels give 18 * (3 + 2) + 160 = 250, the extra being room for the rest of
    // the window. With no rows sizeHintForRow() returns -1 and the lower bound of 18 takes over.
    int height = rowHeight * (int(rows.size()) + 2) + 160;
    if (const QScreen *screen = parent ? parent->screen() : this->screen())
        height = qMin(height, screen->availableGeometry().height() - (large ? 150 : 100));
    resize(qMax(640, width()), height);
}

void TFormConsCompMultiFloppyGames::Renumber()
{
    // The number comes from the position alone, padded to two digits: the first row is 01, the
    // tenth 10.
    for (int i = 0; i < GamesList->topLevelItemCount(); ++i)
        GamesList->topLevelItem(i)->setText(FloppyColDrive, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    LabelTotal->setText(QString::number(GamesList->topLevelItemCount()) + QStringLiteral(" Floppy Disks"));
}

// Moves the one selected disk by delta places, -1 for up and 1 for down. With nothing or several
// disks selected, or a target beyond either end, the list stays as it is.
void TFormConsCompMultiFloppyGames::MoveSelected(int delta)
{
    const QList<QTreeWidgetItem *> selected = GamesList->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem *item = selected.first();
    const int from = GamesList->indexOfTopLevelItem(item);
    const int to = from + delta;
    if (to < 0 || to >= GamesList->topLevelItemCount())
        return;
    // Taking the item out does not delete it, and the insert gives it back to the tree. The target
    // needs no correction for the removal: when row 1 moves to 2, the gap closes first, so the
    // insert at 2 lands behind the disk that was at 2.
    GamesList->takeTopLevelItem(from);
    GamesList->insertTopLevelItem(to, item);
    // Taking the item out can leave a neighbour selected. Clearing first makes the moved disk the
    // only selected one, so the next key press moves it on.
    GamesList->clearSelection();
    GamesList->setCurrentItem(item);
    item->setSelected(true);
    Renumber();
    GamesList->setFocus();
}

void TFormConsCompMultiFloppyGames::RemoveSelected()
{
    // selectedItems() returns a separate list, so items can be deleted while walking it, and a
    // deleted item takes itself out of the tree. All disks may go, after which Disks() returns an
    // empty list.
    const QList<QTreeWidgetItem *> selected = GamesList->selectedItems();
    for (QTreeWidgetItem *item : selected)
        delete item;
    Renumber();
}

QStringList TFormConsCompMultiFloppyGames::Disks() const
{
    QStringList out;
    for (int i = 0; i < GamesList->topLevelItemCount(); ++i)
        out << GamesList->topLevelItem(i)->text(FloppyColPath);
    return out;
}

#include "moc_uConsCompMultiFloppyGames.cpp"
