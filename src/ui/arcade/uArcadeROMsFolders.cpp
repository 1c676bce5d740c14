/*
 * Shows, for one arcade system at a time, the ROM folders the registry holds and a hint on where
 * they can be changed. Picking a system in the icon row runs SystemSelectorItemSelectionChanged,
 * which fills the title, the folders and the hint from the two free functions at the top. The
 * folders are read-only here; the one setting the window keeps is the "Large Icons" box, read in
 * the constructor and written back in done().
 */
#include "ui/arcade/uArcadeROMsFolders.h"

#include "media/icons/ProgramIcons.h"
#include "ui/common/SystemListViews.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/SettingsNotSaved.h"
#include "appearance/LargeScreenLayouts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Systems count from 1 to ArcadeSystemCount - 1. Any other number gives an empty list instead of
// an index outside RomFolderList, and empty entries are dropped so that no blank lines show.
QStringList ArcadeRomFoldersText(const ArcadeEmulatorRegistry &registry, int system)
{
    QStringList out;
    if (system < 1 || system >= ArcadeSystemCount)
        return out;
    for (const QString &f : registry.RomFolderList[size_t(system)])
        if (!f.isEmpty())
            out << f;
    return out;
}

QString ArcadeRomFoldersSourceText(int system)
{
    const QString name = GetArcadeSystemShortName(system);
    // Ends with the system's name and no full stop, as each case that uses it goes on with ", then
    // ...".
    const QString defaults = QStringLiteral("To change them: \"Arcade\" > \"Emulators Default Settings\", choose ") + name;
    switch (system) {
    case ArcadeSystemMame:
    case ArcadeSystemHbmame:
        return name + QStringLiteral(" reads these folders (its \"rompath\") from its option file. ") + defaults
               + QStringLiteral(", then \"Path to ROM Sets and CHD Files\" on the \"Folders\" page; \"Ok\" saves them in ")
               + QStringLiteral("your own option file, which ") + name + QStringLiteral(" then reads.");
    case ArcadeSystemSupermodel:
    case ArcadeSystemModel2:
    case ArcadeSystemZinc:
        return defaults + QStringLiteral(", then \"ROMs Folders\".");
    case ArcadeSystemDaphne:
    case ArcadeSystemDice:
        return name + QStringLiteral(" reads its games from the \"roms\" folder beside its executable; that folder is not a ")
               + QStringLiteral("setting of this program.");
    case ArcadeSystemDemul:
        return QStringLiteral("Demul's own settings file beside its executable names these folders: change them in Demul.");
    // A system without a hint of its own leaves the label empty.
    default:
        return {};
    }
}

TFormArcadeROMsFolders::TFormArcadeROMsFolders(const ArcadeEmulatorRegistry &registry, QWidget *parent, const QString &extrasIniFile)
    : QDialog(parent), registry_(registry), extrasIniFile_(extrasIniFile.isEmpty() ? GetExtrasIniFile() : extrasIniFile)
{
    setWindowTitle(QStringLiteral("MAME and Arcade ROMs Folders"));
    auto *root = new QVBoxLayout(this);
    SystemSelector = new QListWidget(this);
    SystemSelector->setViewMode(QListView::IconMode);
    SystemSelector->setWrapping(false);
    SystemSelector->setMovement(QListView::Static);
    root->addWidget(SystemSelector);
    LabelSystemTitle = new QLabel(this);
    QFont f = LabelSystemTitle->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LabelSystemTitle->setFont(f);
    root->addWidget(LabelSystemTitle);
    FoldersList = new QPlainTextEdit(this);
    FoldersList->setReadOnly(true);
    root->addWidget(FoldersList, 1);
    LabelWhereChanged = new QLabel(this);
    LabelWhereChanged->setObjectName(QStringLiteral("LabelWhereChanged"));
    LabelWhereChanged->setWordWrap(true);
    root->addWidget(LabelWhereChanged);
    auto *bottom = new QHBoxLayout;
    UseLargeIcons = new QCheckBox(QStringLiteral("Large Icons"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Close"), this);
    bottom->addWidget(UseLargeIcons);
    bottom->addStretch();
    bottom->addWidget(ButtonCancel);
    root->addLayout(bottom);

    // Without the file the box stays unchecked, and done() does not create one.
    if (QFileInfo(extrasIniFile_).isFile()) {
        QStringList outOfRange;
        // A value out of range is collected and reported to the user. The box is set before its
        // signal is connected, so reading the setting does not yet resize the icons of an empty
        // list.
        UseLargeIcons->setChecked(ReadFlagInRange(IniFile(extrasIniFile_), QStringLiteral("UseLargeIcons"),
                                                  QStringLiteral("ArcadeROMsFolders"), false, &outOfRange));
        ShowSettingsOutOfRange(windowTitle(), extrasIniFile_, outOfRange);
    }
    FillArcadeSystemsList(SystemSelector, 1, ArcadeSystemCount - 1);
    for (int row = 0; row < SystemSelector->count(); ++row) {
        QListWidgetItem *item = SystemSelector->item(row);
        const int s = ArcadeSystemOfItem(item);
        // The number is kept with the item, so the selection handler does not have to work it out
        // from the row.
        item->setData(Qt::UserRole, s);
        // A system without its emulator is shown ghosted but can still be looked at.
        if (!HasArcadeSystemEmulator(registry_, s))
            item->setForeground(QColor(0xA0, 0xA0, 0xA4));
    }
    if (UltraHD4KMode) {
        LayoutLargeScreen();   // sizes the icons itself, after its font
    } else {
        ApplyIconSize();
        resize(std::max(900, minimumSizeHint().width()), 520);
    }
    // The handlers are connected before row 0 is selected, so that this first selection already
    // fills the title, the folders and the hint.
    connect(SystemSelector, &QListWidget::currentRowChanged, this, &TFormArcadeROMsFolders::SystemSelectorItemSelectionChanged);
    connect(UseLargeIcons, &QCheckBox::toggled, this, &TFormArcadeROMsFolders::ApplyIconSize);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    SystemSelector->setCurrentRow(0);
}

void TFormArcadeROMsFolders::LayoutLargeScreen()
{
    // The large screen always shows the large system icons: their box has nothing to choose there.
    ApplyLargeScreenMetrics(this, true);
    // The title is set again from the window's font, three points larger: a 16 point window gives
    // a 19 point title.
    QFont titleFont = LabelSystemTitle->font();
    titleFont.setPointSize(font().pointSize() + 3);
    LabelSystemTitle->setFont(titleFont);
    // Hidden, the box keeps its state, so done() finds no change and leaves the stored choice for
    // the normal layout.
    UseLargeIcons->hide();
    const LargeScreenMetrics m = LargeScreenMetricsFor(true);
    ButtonCancel->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    layout()->setContentsMargins(6, 6, 6, 6);
    // The captions' cells follow the large font.
    ApplyIconSize();
    resize(std::max(1264, minimumSizeHint().width()), 890);
}

// Hands over the box itself rather than its state. It runs at the start, at each toggle and, on
// the large screen, after the font is set.
void TFormArcadeROMsFolders::ApplyIconSize()
{
    ApplyArcadeSystemsRowIconSize(SystemSelector, UseLargeIcons);
}

void TFormArcadeROMsFolders::SystemSelectorItemSelectionChanged()
{
    const QListWidgetItem *item = SystemSelector->currentItem();
    // An empty list has no current item, and the texts then stay as they are.
    if (!item)
        return;
    const int system = item->data(Qt::UserRole).toInt();
    LabelSystemTitle->setText(ArcadeSystemTitle(system).toUpper());
    FoldersList->setPlainText(ArcadeRomFoldersText(registry_, system).join(QLatin1Char('\n')));
    LabelWhereChanged->setText(ArcadeRomFoldersSourceText(system));
}

// "Close", Escape and the window's own close button all pass through here by way of reject(), so
// the setting is saved however the window is left.
void TFormArcadeROMsFolders::done(int result)
{
    if (QFileInfo(extrasIniFile_).isFile()) {
        IniFile ini(extrasIniFile_);
        // Writes only on a difference. The default false is the one the constructor uses, so a
        // missing entry and an unchecked box leave the file untouched.
        if (ini.ReadBool(QStringLiteral("UseLargeIcons"), QStringLiteral("ArcadeROMsFolders"), false) != UseLargeIcons->isChecked()) {
            ini.WriteBool(QStringLiteral("UseLargeIcons"), QStringLiteral("ArcadeROMsFolders"), UseLargeIcons->isChecked());
            QString error;
            // A failed write is reported, but the window closes all the same.
            if (!ini.UpdateFile(&error))
                ShowSettingsNotSaved(windowTitle(), extrasIniFile_, error);
        }
    }
    QDialog::done(result);
}

#include "moc_uArcadeROMsFolders.cpp"
