/*
 * Lets the user choose which emulator a system runs when more than one is configured.
 * EmulatorChoiceGroups() picks and orders the systems, and the constructor turns each into a
 * heading with one checkable child per emulator slot. A click on a check box goes through
 * ItemChanged(), which holds a heading to one choice and records the slot in Working. The settings
 * stay untouched until done(Accepted) copies Working into them and saves. They are held by
 * reference, so they must outlive the window.
 */
#include "ui/conscomp/uConsCompSelectEmulator.h"

#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/SystemListViews.h"
#include "core/Globals.h"
#include "media/icons/ProgramIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Slots come out in rising order and may have gaps: paths in slots 1 and 4 give {1, 4}, so a
// position in Slots is not a slot number.
std::vector<EmulatorChoiceGroup> EmulatorChoiceGroups(const ConsoleSystemSettings &settings)
{
    std::vector<EmulatorChoiceGroup> groups;
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        EmulatorChoiceGroup g;
        g.System = system;
        for (int slot = 1; slot <= EmulatorSlotCount; ++slot)
            if (!settings.Emulators[size_t(system)].Path[size_t(slot)].isEmpty())
                g.Slots.push_back(slot);
        if (g.Slots.size() >= 2)
            groups.push_back(g);
    }
    // Case is ignored, and systems whose names compare equal stay in the order of their numbers.
    std::stable_sort(groups.begin(), groups.end(), [](const EmulatorChoiceGroup &a, const EmulatorChoiceGroup &b) {
        return SystemDisplayName(a.System).compare(SystemDisplayName(b.System), Qt::CaseInsensitive) < 0;
    });
    // Related systems stay together, each pair only when both are listed.
    const std::pair<int, int> swaps[] = {{39, 56}, {2, 31}, {5, 48}, {3, 65}, {29, 65}};
    // Each step exchanges the places of two systems, looked up afresh because an earlier swap may
    // have moved them. The order of the pairs matters, as 65 occurs twice. With 3, 29 and 65 all
    // listed, 65 first trades places with 3; then 29 takes the place 65 has just got, and 65 goes
    // to where 29 was.
    for (const auto &[a, b] : swaps) {
        auto ia = std::find_if(groups.begin(), groups.end(), [a = a](const EmulatorChoiceGroup &g) { return g.System == a; });
        auto ib = std::find_if(groups.begin(), groups.end(), [b = b](const EmulatorChoiceGroup &g) { return g.System == b; });
        if (ia != groups.end() && ib != groups.end())
            std::iter_swap(ia, ib);
    }
    return groups;
}

TFormConsCompSelectEmulator::TFormConsCompSelectEmulator(ConsoleSystemSettings &settings, int selectedGameSystem, bool smallIcons,
                                                         QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FormConsCompSelectEmulator"));
    setWindowTitle(QStringLiteral("Select Emulator To Be Used For Each System (Console/Computer/Handheld)"));
    resize(820, 700);
    // Covers all systems, not just the listed ones: done() writes the whole range back, and a
    // system left at 0 here would lose its slot.
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        Working[size_t(system)] = settings.Emulators[size_t(system)].UseEmulator;

    auto *layout = new QVBoxLayout(this);
    EmulatorsList = new QTreeWidget(this);
    EmulatorsList->setObjectName(QStringLiteral("EmulatorsList"));
    EmulatorsList->setColumnCount(2);
    EmulatorsList->setHeaderHidden(true);
    EmulatorsList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(EmulatorsList, 1);
    filling_ = true;
    QTreeWidgetItem *toSelect = nullptr;
    for (const EmulatorChoiceGroup &g : EmulatorChoiceGroups(settings)) {
        QString kind;
        GetSystemKindName(g.System, false, kind);
        auto *group = new QTreeWidgetItem(EmulatorsList, {SystemDisplayName(g.System), QStringLiteral("      ") + kind.toLower()});
        // The heading shows the system's picture, and its kind beside the kind name.
        group->setIcon(1, QIcon(SystemKindIcon(SystemItemKindImage(g.System, g.System), UltraHD4KMode ? 32 : 16)));
        QFont f = group->font(0);
        f.setBold(true);
        group->setFont(0, f);
        // The same role holds the system number on a heading and the slot number on a child, so
        // code reading it has to know the level it is on.
        group->setData(0, Qt::UserRole, g.System);
        // Without the selectable flag a heading cannot take the selection; only the emulators
        // below it can.
        group->setFlags(Qt::ItemIsEnabled);
        for (int slot : g.Slots) {
            const ConsoleEmulatorSettings &e = settings.Emulators[size_t(g.System)];
            auto *item = new QTreeWidgetItem(group, {e.Title[size_t(slot)], e.Path[size_t(slot)]});
            item->setData(0, Qt::UserRole, slot);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // When the stored slot has no path it is not among the children, and the group starts
            // with nothing checked.
            item->setCheckState(0, slot == Working[size_t(g.System)] ? Qt::Checked : Qt::Unchecked);
            if (g.System == selectedGameSystem && slot == Working[size_t(g.System)])
                toSelect = item;
        }
        group->setExpanded(true);
    }
    filling_ = false;
    ShowSystemPictures(smallIcons);
    if (toSelect) {
        EmulatorsList->setCurrentItem(toSelect);
        EmulatorsList->scrollToItem(toSelect);
    }
    // Connected after the fill and the first pictures, so neither of them calls ItemChanged().
    connect(EmulatorsList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { ItemChanged(item); });

    LabelTips = new QLabel(QStringLiteral("Enable/disable \"mount images on a virtual drive\" or select an emulator to play in games popup "
                                          "menu (mouse right-click)."),
                           this);
    LabelTips->setWordWrap(true);
    layout->addWidget(LabelTips);
    auto *bottom = new QHBoxLayout;
    UseSmallIcons = new QCheckBox(QStringLiteral("Small Icons"), this);
    UseSmallIcons->setToolTip(QStringLiteral("Use small system icons"));
    UseSmallIcons->setChecked(smallIcons);
    // The large-screen mode uses 128 pixels whatever the box says, so the box is hidden there.
    UseSmallIcons->setVisible(!UltraHD4KMode);
    connect(UseSmallIcons, &QCheckBox::toggled, this, [this](bool small) { ShowSystemPictures(small); });
    ButtonOk = new QPushButton(QStringLiteral("Apply"), this);
    ButtonOk->setToolTip(QStringLiteral("Close and update settings"));
    ButtonCancel = new QPushButton(QStringLiteral("Abort"), this);
    ButtonCancel->setToolTip(QStringLiteral("Abort changes"));
    bottom->addWidget(UseSmallIcons);
    bottom->addStretch();
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    layout->addLayout(bottom);
    // Only "Apply" saves: Enter must not press it.
    for (QPushButton *b : {ButtonOk, ButtonCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
}

void TFormConsCompSelectEmulator::ShowSystemPictures(bool small)
{
    // 128-pixel system pictures, 32 with "Small Icons" (only outside the large-screen mode).
    const int size = small && !UltraHD4KMode ? 32 : 128;
    // The tree has one icon size for all its columns, and it is an upper limit: the smaller kind
    // icons in the second column are not blown up to it.
    EmulatorsList->setIconSize(QSize(size, size));
    for (int i = 0; i < EmulatorsList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = EmulatorsList->topLevelItem(i);
        const QPixmap picture = ConsoleSystemIcon(group->data(0, Qt::UserRole).toInt(), size);
        // A null picture gives an empty icon, which also removes one set earlier at the other
        // size.
        group->setIcon(0, picture.isNull() ? QIcon() : QIcon(picture));
    }
}

// Returns nullptr when the system is not listed or the slot has no entry under it, so callers must
// check.
QTreeWidgetItem *TFormConsCompSelectEmulator::ItemOf(int system, int slot) const
{
    for (int i = 0; i < EmulatorsList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = EmulatorsList->topLevelItem(i);
        if (group->data(0, Qt::UserRole).toInt() != system)
            continue;
        for (int c = 0; c < group->childCount(); ++c)
            if (group->child(c)->data(0, Qt::UserRole).toInt() == slot)
                return group->child(c);
    }
    return nullptr;
}

// Makes the check boxes of a group act like radio buttons. With slot 1 in use, checking slot 3
// unchecks slot 1 and stores 3, while unchecking slot 1 only puts its check back.
void TFormConsCompSelectEmulator::ItemChanged(QTreeWidgetItem *item)
{
    // Headings have no parent and are skipped; ShowSystemPictures() raises this signal for them
    // when it sets their icons.
    if (filling_ || !item->parent())
        return;
    const int system = item->parent()->data(0, Qt::UserRole).toInt();
    const int slot = item->data(0, Qt::UserRole).toInt();
    // setCheckState() raises itemChanged again at once. Without the flag, unchecking the previous
    // slot below would enter the first branch, as Working still names that slot, and check it
    // again.
    filling_ = true;
    if (item->checkState(0) == Qt::Unchecked && slot == Working[size_t(system)]) {
        item->setCheckState(0, Qt::Checked);   // a group always keeps its choice
    } else if (item->checkState(0) == Qt::Checked) {
        // There is no previous item when the stored slot was not among the listed ones.
        if (QTreeWidgetItem *previous = ItemOf(system, Working[size_t(system)]); previous && previous != item)
            previous->setCheckState(0, Qt::Unchecked);
        Working[size_t(system)] = slot;
    }
    filling_ = false;
}

void TFormConsCompSelectEmulator::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the keypad. Both are caught before QDialog can
    // look for a button to press.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        done(Rejected);   // the same as "Abort"
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Both buttons and the closing keys end here, and only Accepted touches the settings. Memory is
// updated before the file is written, so after a failed save the settings object still holds the
// new choices; the user is told, SaveFailed is set for the caller, and the window closes all the
// same.
void TFormConsCompSelectEmulator::done(int r)
{
    if (r == Accepted) {
        for (int system = 1; system <= ConsoleSystemCount; ++system)
            settings_.Emulators[size_t(system)].UseEmulator = Working[size_t(system)];
        if (!SaveSystemEmulators(settings_, false, true)) {
            SaveFailed = true;
            ShowSettingsNotSaved(QStringLiteral("Select Emulators"), GetSysEmulatorsIniName(), QString(), true);
        }
    }
    QDialog::done(r);
}

#include "moc_uConsCompSelectEmulator.cpp"
