/*
 * Lets the user choose the arcade emulators and the two AlterMAME builds, working on copy_ and
 * handing it to the registry on Ok. A path that is typed, browsed or cleared goes through
 * TakeFile, which drops the version of the former file. The detect hook then supplies a version,
 * at once or later through EmulatorAnswered; TakeVersion stores it and ShowVersion displays it.
 * Entries are numbered: the systems from 1, then AlterMameEntry1 and AlterMameEntry2. original_
 * keeps the opening state for comparison, and closing_ and result_ stop late questions and answers
 * once the window is closing.
 */
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "ui/common/SmallDialogs.h"

#include "media/icons/ProgramIcons.h"
#include "ui/common/SettingsNotSaved.h"
#include "core/RefusedLinkWrites.h"
#include "ui/common/SystemListViews.h"

#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/MameIniPath.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/ThemeState.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Flashes a control three times, 300 ms apart, to show where something is missing.
void Blink(QWidget *w)
{
    // The steps fire at 0, 300, 600, 900, 1200 and 1500 ms: the even ones colour the control, the
    // odd ones clear it again, so it ends uncoloured. The control is the timers' context, so a
    // step still due is dropped when the control is destroyed.
    for (int i = 0; i < 6; ++i)
        QTimer::singleShot(300 * i, w, [w, i]() {
            w->setStyleSheet(i % 2 == 0 ? QStringLiteral("background-color: #ffb0b0;") : QString());
        });
}

struct Link {
    const char *caption;
    const char *url;
};
constexpr Link MameLinks[] = {
    {"MAME", "https://www.mamedev.org/"},
    {"HomeBrew MAME", "https://hbmame.1emulation.com/"},
    {"WolfMAME", "https://github.com/mahlemiller/wolfmame"},
    {"SDL", "https://www.libsdl.org/"},
};

} // namespace

TFormArcadeEmulatorsSetup::TFormArcadeEmulatorsSetup(const Environment &environment, QWidget *parent)
    : QDialog(parent), env_(environment)
{
    setWindowTitle(QStringLiteral("Arcade Emulators Setup"));
    if (env_.registry) {
        copy_ = ArcadeEmulatorsCopy::From(*env_.registry);
        // A newly chosen MAME-like emulator gets its option file made on Ok.
        if (!env_.saveHooks.ensureIni)
            env_.saveHooks.ensureIni = [registry = env_.registry](const QString &exe, int system) {
                EnsureEmulatorIniExists(*registry, exe, system);
            };
    }
    // The state at opening: TakeFile compares with it to bring back a version, and the save on Ok
    // receives it beside the edited copy.
    original_ = copy_;
    // An emulator that answers after its question was given up still fills its version in.
    const auto answered = [this](const EmulatorQuestion &question) { EmulatorAnswered(question); };
    answers_ = std::make_unique<EmulatorAnswerListener>(EmulatorAnswerNotices{answered, answered, {}});
    Build();
    // Build has already connected the boxes, so setChecked below raises toggled. While filling_ is
    // set, the handlers neither write to the caller's flags nor resize the icons.
    filling_ = true;
    if (env_.autoRunAlterMame1)
        AlterMAME1_Autorun->setChecked(*env_.autoRunAlterMame1);
    if (env_.autoRunAlterMame2)
        AlterMAME2_Autorun->setChecked(*env_.autoRunAlterMame2);
    const QString extras = ExtrasIniFile();
    if (QFileInfo(extras).isFile()) {
        QStringList outOfRange;
        UseLargeIcons->setChecked(ReadFlagInRange(IniFile(extras), QStringLiteral("UseLargeIcons"),
                                                  QStringLiteral("ArcadeEmulatorsSetup"), false, &outOfRange));
        ShowSettingsOutOfRange(windowTitle(), extras, outOfRange);
    }
    filling_ = false;
    // Comes after Build because selecting the first row runs the connected selection handler,
    // which sets current_ and fills the detail fields. The icon size is applied afterwards, when
    // the list has its items.
    FillSystemSelector();
    if (UltraHD4KMode)
        LayoutLargeScreen();   // sizes the icons itself, after its font
    else
        ApplyIconSize();
}

TFormArcadeEmulatorsSetup::~TFormArcadeEmulatorsSetup() = default;

void TFormArcadeEmulatorsSetup::LayoutLargeScreen()
{
    // The large screen always shows the large system icons: their box has nothing to choose there.
    ApplyLargeScreenMetrics(this, true);
    // Build has measured the captions already, but before the large metrics were applied, so the
    // widths are taken again here.
    AlignDetailColumns();
    QFont titleFont = LabelSystemTitle->font();
    // The title stays three points above the window's font: with a window font of 20 points it
    // gets 23. The font is copied from the label, so it stays bold.
    titleFont.setPointSize(font().pointSize() + 3);
    LabelSystemTitle->setFont(titleFont);
    UseLargeIcons->hide();
    layout()->setContentsMargins(6, 6, 6, 6);
    // The captions' cells follow the large font.
    ApplyIconSize();
    // The width is at least 1264 and grows with the contents: a minimum hint of 1300 gives 1300.
    resize(std::max(1264, minimumSizeHint().width()), 890);
}

// Needs the two grids and all the buttons to exist, so Build calls it after creating them. Widths
// are measured from the current fonts; after a font change it has to run again.
void TFormArcadeEmulatorsSetup::AlignDetailColumns()
{
    // The emulator's rows and the AlterMAME rows are two grids: they share the widths of the
    // caption column and of the two button columns, so that the edits line up and every "Select"
    // and "Clear" is as wide as the others, each holding its caption with room on both sides.
    const int padding = UltraHD4KMode ? 16 : 8;
    const QList<QPushButton *> rowButtons{ButtonBrowseArcade_exec, ButtonClearArcade_exec, ButtonBrowseAlterMAME1,
                                          ButtonClearAlterMAME1, ButtonBrowseAlterMAME2, ButtonClearAlterMAME2};
    int buttonWidth = 0;
    // The widest need of the six buttons wins. With a padding of 8, a caption 40 pixels wide asks
    // for 40 + 16 = 56, so a size hint of 75 would decide instead.
    for (QPushButton *b : rowButtons)
        buttonWidth = std::max({buttonWidth, b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + 2 * padding});
    // In the ordinary arrangement this is 0, which as a minimum height sets no limit.
    const int rowHeight = UltraHD4KMode ? LargeScreenMetricsFor(true).checkRowHeight : 0;
    for (QPushButton *b : rowButtons) {
        b->setMinimumWidth(buttonWidth);
        b->setMinimumHeight(rowHeight);
    }
    ButtonHelpAlterMAME->setMinimumWidth(
        std::max(buttonWidth, ButtonHelpAlterMAME->fontMetrics().horizontalAdvance(ButtonHelpAlterMAME->text()) + 2 * padding));
    ButtonHelpAlterMAME->setMinimumHeight(rowHeight);
    int captionWidth = 0;
    // Not every row has a caption in column 0: the autorun lines and the help button start in
    // column 1. itemAtPosition gives null for such a cell, hence the test before the widget is
    // used.
    for (QGridLayout *grid : {detailsGrid_, alterGrid_})
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QLayoutItem *item = grid->itemAtPosition(row, 0); item && item->widget())
                captionWidth = std::max(captionWidth, item->widget()->sizeHint().width());
    for (QGridLayout *grid : {detailsGrid_, alterGrid_})
        grid->setColumnMinimumWidth(0, captionWidth);
    // The bottom buttons: in the large arrangement 45 high and at least 168 wide, wider for a
    // longer caption.
    for (QPushButton *b : {ButtonSetOptions, ButtonUpdateSystem, ButtonClearSystem, ButtonOk, ButtonCancel}) {
        // The large arrangement fixes both sizes; the ordinary one sets just a minimum width and
        // leaves the height to the style.
        if (UltraHD4KMode) {
            const LargeScreenMetrics m = LargeScreenMetricsFor(true);
            b->setFixedSize(std::max(m.dialogButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 2 * padding),
                            m.dialogButtonHeight);
        } else {
            b->setMinimumWidth(std::max(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + 2 * padding));
        }
    }
}

QString TFormArcadeEmulatorsSetup::ExtrasIniFile() const
{
    return env_.extrasIniFile.isEmpty() ? GetExtrasIniFile() : env_.extrasIniFile;
}

// Creates the widgets, then the connections. The edits are connected through textEdited, which a
// user's typing raises and setText does not, so filling the fields from copy_ is never taken for a
// change and does not wipe a version.
void TFormArcadeEmulatorsSetup::Build()
{
    auto *root = new QVBoxLayout(this);
    SystemSelector = new QListWidget(this);
    SystemSelector->setViewMode(QListView::IconMode);
    SystemSelector->setFlow(QListView::LeftToRight);
    SystemSelector->setWrapping(false);
    SystemSelector->setMovement(QListView::Static);
    SystemSelector->setSelectionMode(QAbstractItemView::SingleSelection);
    root->addWidget(SystemSelector);

    LabelSystemTitle = new QLabel(this);
    QFont titleFont = LabelSystemTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 3);
    LabelSystemTitle->setFont(titleFont);
    root->addWidget(LabelSystemTitle);

    auto *details = new QGridLayout;
    Arcade_exec = new QLineEdit(this);
    ButtonBrowseArcade_exec = new QPushButton(QStringLiteral("Select"), this);
    ButtonClearArcade_exec = new QPushButton(QStringLiteral("Clear"), this);
    Arcade_versioninfo = new QLineEdit(this);
    details->addWidget(new QLabel(QStringLiteral("Emulator File"), this), 0, 0);
    details->addWidget(Arcade_exec, 0, 1);
    details->addWidget(ButtonBrowseArcade_exec, 0, 2);
    details->addWidget(ButtonClearArcade_exec, 0, 3);
    details->addWidget(new QLabel(QStringLiteral("Version Info"), this), 1, 0);
    details->addWidget(Arcade_versioninfo, 1, 1, 1, 3);
    root->addLayout(details);

    PanelAlterMAME = new QWidget(this);
    auto *alter = new QGridLayout(PanelAlterMAME);
    alter->setContentsMargins(0, 0, 0, 0);
    // Takes the member pointers by reference, because it creates the widgets and stores them
    // there.
    const auto alterRow = [&](int n, QLineEdit *&exe, QLineEdit *&version, QPushButton *&browse, QPushButton *&clear,
                              QCheckBox *&autorun) {
        // Each build uses three rows, for the file, the version and the autorun line: build 1 has
        // rows 0 to 2, build 2 has rows 3 to 5. The help button below therefore goes into row 6.
        const int row = (n - 1) * 3;
        exe = new QLineEdit(PanelAlterMAME);
        version = new QLineEdit(PanelAlterMAME);
        browse = new QPushButton(QStringLiteral("Select"), PanelAlterMAME);
        clear = new QPushButton(QStringLiteral("Clear"), PanelAlterMAME);
        autorun = new QCheckBox(n == 1 ? QStringLiteral("Autorun Game With AlterMAME 1") : QStringLiteral("Autorun Game With AlterMAME 2"),
                                PanelAlterMAME);
        alter->addWidget(new QLabel(n == 1 ? QStringLiteral("AlterMAME 1") : QStringLiteral("AlterMAME 2"), PanelAlterMAME), row, 0);
        alter->addWidget(exe, row, 1);
        alter->addWidget(browse, row, 2);
        alter->addWidget(clear, row, 3);
        alter->addWidget(new QLabel(QStringLiteral("Version Info"), PanelAlterMAME), row + 1, 0);
        alter->addWidget(version, row + 1, 1, 1, 3);
        // The explanation follows its box on the box's line, so that it never widens the
        // buttons' columns.
        auto *autorunLine = new QHBoxLayout;
        autorunLine->addWidget(autorun);
        autorunLine->addStretch(1);
        autorunLine->addWidget(new QLabel(n == 1 ? QStringLiteral("Run game with AlterMAME 1 if fails with primary MAME")
                                                 : QStringLiteral("Run game with AlterMAME 2 if fails with AlterMAME 1"),
                                          PanelAlterMAME));
        alter->addLayout(autorunLine, row + 2, 1, 1, 3);
    };
    alterRow(1, AlterMAME1_exec, AlterMAME1_versioninfo, ButtonBrowseAlterMAME1, ButtonClearAlterMAME1, AlterMAME1_Autorun);
    alterRow(2, AlterMAME2_exec, AlterMAME2_versioninfo, ButtonBrowseAlterMAME2, ButtonClearAlterMAME2, AlterMAME2_Autorun);
    ButtonHelpAlterMAME = new QPushButton(QStringLiteral("AlterMAME ?"), PanelAlterMAME);
    alter->addWidget(ButtonHelpAlterMAME, 6, 1, 1, 3, Qt::AlignRight);
    detailsGrid_ = details;
    alterGrid_ = alter;
    root->addWidget(PanelAlterMAME);

    PanelMAMEEmulatorsText = new QWidget(this);
    auto *links = new QHBoxLayout(PanelMAMEEmulatorsText);
    links->setContentsMargins(0, 0, 0, 0);
    for (const Link &l : MameLinks) {
        auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(l.url), QLatin1String(l.caption)),
                                 PanelMAMEEmulatorsText);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        label->setOpenExternalLinks(true);
        links->addWidget(label);
    }
    links->addStretch();
    root->addWidget(PanelMAMEEmulatorsText);
    root->addStretch();

    auto *bottom = new QHBoxLayout;
    UseLargeIcons = new QCheckBox(QStringLiteral("Large Icons"), this);
    ButtonSetOptions = new QPushButton(QStringLiteral("Default Settings"), this);
    ButtonUpdateSystem = new QPushButton(QStringLiteral("Reset System"), this);
    ButtonClearSystem = new QPushButton(QStringLiteral("Clear System"), this);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bottom->addWidget(UseLargeIcons);
    bottom->addStretch();
    for (QPushButton *b : {ButtonSetOptions, ButtonUpdateSystem, ButtonClearSystem, ButtonOk, ButtonCancel})
        bottom->addWidget(b);
    root->addLayout(bottom);
    ButtonOk->setDefault(true);
    AlignDetailColumns();

    connect(SystemSelector, &QListWidget::itemSelectionChanged, this, &TFormArcadeEmulatorsSetup::SystemSelectorItemSelectionChanged);
    connect(Arcade_exec, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Until a system is selected there is no entry to write to; 0 is not a system offered in
        // the list.
        if (current_ > 0)
            TakeFile(current_, t);
    });
    connect(Arcade_versioninfo, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (current_ > 0)
            copy_.version[size_t(current_)] = t;
    });
    connect(AlterMAME1_exec, &QLineEdit::textEdited, this, [this](const QString &t) { TakeFile(AlterMameEntry1, t); });
    connect(AlterMAME2_exec, &QLineEdit::textEdited, this, [this](const QString &t) { TakeFile(AlterMameEntry2, t); });
    // Raised on Return and when the focus leaves the edit, so an emulator is asked about a
    // finished path and not at each typed character.
    for (QLineEdit *edit : {Arcade_exec, AlterMAME1_exec, AlterMAME2_exec})
        connect(edit, &QLineEdit::editingFinished, this, &TFormArcadeEmulatorsSetup::AskTypedExecutables);
    // The AlterMAME arrays are indexed by the build's number, 1 or 2, without a shift.
    connect(AlterMAME1_versioninfo, &QLineEdit::textEdited, this, [this](const QString &t) { copy_.alterVersion[1] = t; });
    connect(AlterMAME2_versioninfo, &QLineEdit::textEdited, this, [this](const QString &t) { copy_.alterVersion[2] = t; });
    connect(ButtonBrowseArcade_exec, &QPushButton::clicked, this, [this]() {
        if (current_ <= 0)
            return;
        const QString file = BrowseExecutable(QStringLiteral("Select an emulator file for ") + ArcadeSystemTitle(current_));
        if (!file.isEmpty())
            SelectExecutable(file);
    });
    connect(ButtonBrowseAlterMAME1, &QPushButton::clicked, this, [this]() {
        const QString file = BrowseExecutable(QStringLiteral("Select an emulator file for AlterMAME"));
        if (!file.isEmpty())
            SelectAlterMame(1, file);
    });
    connect(ButtonBrowseAlterMAME2, &QPushButton::clicked, this, [this]() {
        const QString file = BrowseExecutable(QStringLiteral("Select an emulator file for AlterMAME 2"));
        if (!file.isEmpty())
            SelectAlterMame(2, file);
    });
    connect(ButtonClearArcade_exec, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonClearArcade_execClick);
    connect(ButtonClearAlterMAME1, &QPushButton::clicked, this, [this]() { ButtonClearAlterMAMEClick(1); });
    connect(ButtonClearAlterMAME2, &QPushButton::clicked, this, [this]() { ButtonClearAlterMAMEClick(2); });
    connect(ButtonClearSystem, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonClearSystemClick);
    connect(ButtonUpdateSystem, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonUpdateSystemClick);
    connect(ButtonSetOptions, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonSetOptionsClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonCancelClick);
    connect(ButtonHelpAlterMAME, &QPushButton::clicked, this, &TFormArcadeEmulatorsSetup::ButtonHelpAlterMAMEClick);
    connect(UseLargeIcons, &QCheckBox::toggled, this, &TFormArcadeEmulatorsSetup::UseLargeIconsClick);
    // The flag belongs to the caller and is changed at the click; it does not pass through copy_
    // and does not wait for Ok. Without a pointer the box has nothing to write to.
    connect(AlterMAME1_Autorun, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && env_.autoRunAlterMame1)
            *env_.autoRunAlterMame1 = on;
    });
    connect(AlterMAME2_Autorun, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && env_.autoRunAlterMame2)
            *env_.autoRunAlterMame2 = on;
    });
    resize(900, 560);
}

void TFormArcadeEmulatorsSetup::FillSystemSelector()
{
    // The list starts at 1, so system 0 is left out and the methods can treat a current_ of 0 or
    // less as no selection.
    FillArcadeSystemsList(SystemSelector, 1, ArcadeSystemCount - 1);
    for (int row = 0; row < SystemSelector->count(); ++row) {
        QListWidgetItem *item = SystemSelector->item(row);
        // The system's number is kept in the item, and the selection handler reads it from there
        // instead of deriving it from the row.
        item->setData(Qt::UserRole, ArcadeSystemOfItem(item));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    SystemSelector->setCurrentRow(0);
}

void TFormArcadeEmulatorsSetup::ApplyIconSize()
{
    ApplyArcadeSystemsRowIconSize(SystemSelector, UseLargeIcons);
}

void TFormArcadeEmulatorsSetup::SystemSelectorItemSelectionChanged()
{
    const QListWidgetItem *item = SystemSelector->currentItem();
    // The selection can also become empty while an item stays current. current_ then keeps the
    // last system, and the fields go on showing its entry.
    if (!item || !item->isSelected())
        return;
    current_ = item->data(Qt::UserRole).toInt();
    ShowSystemEmulatorDetails(current_);
}

// Fills the fields from copy_, so edits made to a system earlier in this session reappear when it
// is selected again. The AlterMAME fields are filled for every system but can be used with MAME
// alone.
void TFormArcadeEmulatorsSetup::ShowSystemEmulatorDetails(int system)
{
    if (system <= 0 || system >= ArcadeSystemCount)
        return;
    Arcade_exec->setText(copy_.file[size_t(system)]);
    ShowVersion(system);
    const bool mame = system == ArcadeSystemMame;
    // ButtonClearSystemClick reads this state to decide whether the AlterMAME entries are cleared
    // too.
    PanelAlterMAME->setEnabled(mame);
    AlterMAME1_exec->setText(copy_.alterFile[1]);
    AlterMAME2_exec->setText(copy_.alterFile[2]);
    ShowVersion(AlterMameEntry1);
    ShowVersion(AlterMameEntry2);
    // Demul and Dice get no default settings here, and for the others the button needs the editor
    // hook.
    ButtonSetOptions->setEnabled(system != ArcadeSystemDemul && system != ArcadeSystemDice && bool(env_.openOptionsEditor));
    LabelSystemTitle->setText(ArcadeSystemTitle(system).toUpper());
    PanelMAMEEmulatorsText->setVisible(mame);
}

// Asks the system's emulator again and waits for it within the limit, so callers show a wait
// cursor. The old version is wiped before the question: if no answer comes, the entry is left
// without one. Returns whether the version became known.
bool TFormArcadeEmulatorsSetup::DetectSystemEmulatorVersion(int system, bool show)
{
    // An Entry refers into copy_, so writing through this local value changes the copy itself.
    // build is null for an entry that keeps no build text.
    const ArcadeEmulatorsCopy::Entry entry = copy_.EntryOf(system);
    entry.version.clear();
    if (entry.build)
        entry.build->clear();
    notKnown_[size_t(system)].clear();
    // What was shown goes while the emulator is asked, which may take up to the time limit.
    if (show)
        ShowVersion(system);
    // Stays so when there is no detect hook, and TakeVersion then stores an empty version.
    EmulatorVersionInfo info = EmulatorVersionInfo::NotKnown();
    if (env_.saveHooks.detect)
        info = env_.saveHooks.detect(system, copy_.file[size_t(system)], EmulatorWait::WithinLimit);
    TakeVersion(system, info);
    if (show)
        ShowVersion(system);
    return info.Known;
}

// Stores the outcome of a question, known or not. A known version brings its text, build and file
// date; otherwise the texts are emptied and the date becomes -1. The probe's own wording for a
// missing version is kept in notKnown_ when the question is settled; while the answer is awaited
// it stays empty and ShowVersion says "Not known yet".
void TFormArcadeEmulatorsSetup::TakeVersion(int entry, const EmulatorVersionInfo &info)
{
    const ArcadeEmulatorsCopy::Entry e = copy_.EntryOf(entry);
    e.version = info.Known ? info.VersionText : QString();
    if (e.build)
        *e.build = info.Known ? info.Build : QString();
    if (env_.saveHooks.fileDate)
        e.date = info.Known ? env_.saveHooks.fileDate(e.file) : -1;
    // Marks this path as asked, even when no version came, so that AskTypedExecutables passes over
    // it until the path changes.
    e.versionFile = e.file;
    // An answer still to come is not known yet, whatever the probe calls its missing version.
    notKnown_[size_t(entry)] = info.Known || info.Awaited || info.VersionText.isEmpty() ? QString() : info.VersionText;
}

void TFormArcadeEmulatorsSetup::ShowVersion(int entry)
{
    QLineEdit *edit = entry == AlterMameEntry1 ? AlterMAME1_versioninfo
                    : entry == AlterMameEntry2 ? AlterMAME2_versioninfo
                    : entry == current_        ? Arcade_versioninfo
                                               : nullptr;
    // A system that is not on display has no edit. Its version waits in copy_ until the system is
    // selected.
    if (!edit)
        return;
    const ArcadeEmulatorsCopy::Entry e = copy_.EntryOf(entry);
    edit->setText(e.version);
    // A version the emulator has not given is shown as such, greyed, and is no value of the edit.
    const QString &notKnown = notKnown_[size_t(entry)];
    // Three cases: with a version such as "1.0", or without an existing file, the placeholder is
    // empty; with a file and no version it carries the probe's wording, or "Not known yet" when
    // there is none. Being a placeholder, it is not part of the edit's text and cannot end up in
    // copy_.
    edit->setPlaceholderText(!e.version.isEmpty() || !IsExistingFile(e.file) ? QString()
                             : notKnown.isEmpty()                           ? QStringLiteral("Not known yet")
                                                                            : notKnown);
}

// Puts a path into an entry and settles what is still known about it. It does not touch the path's
// edit, which the user is typing in or the caller sets, and it asks no emulator; that is left to
// the callers and to AskTypedExecutables.
void TFormArcadeEmulatorsSetup::TakeFile(int entry, const QString &path)
{
    const ArcadeEmulatorsCopy::Entry e = copy_.EntryOf(entry);
    e.file = path;
    // Back at the file the window opened with, the same path with the same date, the entry is that
    // one again; any other file is a new one, known once it answers.
    const ArcadeEmulatorsCopy::Entry was = original_.EntryOf(entry);
    const qint32 date = env_.saveHooks.fileDate && IsExistingFile(path) ? env_.saveHooks.fileDate(path) : -1;
    // A date of -1 means that none could be read, so it must not count as a match. Opened with a
    // file dated 100, typing a letter and deleting it brings the old version back; if the file has
    // been replaced and is now dated 200, the entry stays without a version until it is asked.
    const bool same = !path.isEmpty() && path == was.file && date != -1 && date == was.date;
    e.version = same ? was.version : QString();
    if (e.build)
        *e.build = same ? *was.build : QString();
    e.date = same ? was.date : -1;
    e.versionFile = same ? was.versionFile : QString();
    notKnown_[size_t(entry)].clear();
    ShowVersion(entry);
}

// Goes through all entries, whichever edit was finished, and asks those whose path has changed
// since it was last asked. It does not wait: an answer that is not in yet arrives through
// EmulatorAnswered.
void TFormArcadeEmulatorsSetup::AskTypedExecutables()
{
    // Hiding the window on Ok can take the focus from an edit and so end its editing; closing_ is
    // set before that, and no new question is started.
    if (closing_ || !env_.saveHooks.detect)
        return;
    for (int entry = 1; entry <= AlterMameEntry2; ++entry) {
        const ArcadeEmulatorsCopy::Entry e = copy_.EntryOf(entry);
        if (e.versionFile == e.file || !IsExistingFile(e.file))
            continue;
        // Asked once: a file that is no program is said so once, as "Select" says it.
        e.versionFile = e.file;
        // A message box shown here takes the focus and can end the editing once more. The mark is
        // set before it, so a nested call skips this entry.
        if (!AcceptExecutable(e.file))
            continue;
        AskOptionFoldersAhead(entry);
        // With NotAtAll the call returns at once, and an answer still to come leaves the entry
        // showing "Not known yet".
        TakeVersion(entry, env_.saveHooks.detect(ArcadeEmulatorsCopy::SystemOf(entry), e.file, EmulatorWait::NotAtAll));
        ShowVersion(entry);
    }
}

// Fills in each entry that uses the answered program, as the same file may be chosen for several
// systems and for an AlterMAME build. The answer is fetched through the detect hook again, without
// waiting.
void TFormArcadeEmulatorsSetup::EmulatorAnswered(const EmulatorQuestion &question)
{
    // Once Ok stores the entries, they are left as they are.
    if (result_ == 0 || !env_.saveHooks.detect)
        return;
    // Both sides are compared as absolute paths, so a relative path matches the full path of the
    // same file.
    const QString program = QFileInfo(question.Program).absoluteFilePath();
    const auto isProgram = [&program](const QString &exe) {
        return !exe.isEmpty() && QFileInfo(exe).absoluteFilePath() == program;
    };
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        const bool mameLike = IsMameLikeArcadeSystem(s);
        // An entry whose version is already known is left alone. For a MAME-like system the build
        // text is part of that test; the others pass an empty one.
        if (!isProgram(copy_.file[size_t(s)])
            || IsKnownStoredVersion(copy_.version[size_t(s)], mameLike ? copy_.Build(s) : QString(), mameLike))
            continue;
        TakeVersion(s, env_.saveHooks.detect(s, copy_.file[size_t(s)], EmulatorWait::NotAtAll));
        ShowVersion(s);
    }
    for (int a = 1; a <= 2; ++a) {
        if (!isProgram(copy_.alterFile[size_t(a)])
            || IsKnownStoredVersion(copy_.alterVersion[size_t(a)], copy_.alterBuild[size_t(a)], true))
            continue;
        // Relies on the two AlterMAME entry numbers following each other: a = 2 gives
        // AlterMameEntry1 + 1.
        const int entry = AlterMameEntry1 + a - 1;
        TakeVersion(entry, env_.saveHooks.detect(ArcadeSystemMame, copy_.alterFile[size_t(a)], EmulatorWait::NotAtAll));
        ShowVersion(entry);
    }
}

// Passes the main emulator's path as the present file, for the AlterMAME buttons too. The callers
// take an empty result as nothing chosen and leave the entry as it was.
QString TFormArcadeEmulatorsSetup::BrowseExecutable(const QString &title)
{
    return ChooseExecutableFile(this, title, Arcade_exec->text());
}

bool TFormArcadeEmulatorsSetup::AcceptExecutable(const QString &path)
{
    const QFileInfo info(path);
    // Only an existing file without run permission is refused. A path that is no file passes here,
    // and the callers check for existence themselves before they ask for a version.
    if (!info.isFile() || info.isExecutable())
        return true;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("The file "));
    AddMessageBoxText(path, ThemePalette[2]);
    AddMessageBoxText(QStringLiteral(" cannot be run: it is not marked as a program (no run permission).\r\n"
                                     "Choose the emulator's program file, or give this file its run permission "
                                     "(chmod +x) first."));
    ShowMessageBox(QStringLiteral("Arcade Emulators Setup"), QStringLiteral("Not a program file."), -1, MessageIconError, 0, 2);
    return false;
}

void TFormArcadeEmulatorsSetup::SelectExecutable(const QString &path)
{
    if (current_ <= 0 || !AcceptExecutable(path))
        return;
    // The entry is changed here because setText below does not raise textEdited. TakeFile also
    // empties the version field, so the former emulator's version is gone before the new one is
    // asked.
    TakeFile(current_, path);
    Arcade_exec->setText(path);
    // A path that does not exist is still kept in the entry, just without a version.
    if (!IsExistingFile(path))
        return;
    AskOptionFoldersAhead(current_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DetectSystemEmulatorVersion(current_, true);
    QApplication::restoreOverrideCursor();
}

void TFormArcadeEmulatorsSetup::AskOptionFoldersAhead(int entry)
{
    // Ok makes sure a MAME's option file exists, which needs its option folders: asked now, beside
    // its version, their answer is in by then and Ok holds nothing.
    if (entry < ArcadeSystemCount && IsMameLikeArcadeSystem(entry))
        AskMameIniFoldersAhead(copy_.file[size_t(entry)]);
}

// Does for AlterMAME build 1 or 2 what SelectExecutable does for a system. The file is in
// alterFile, so the question is put here directly, with MAME as the system.
void TFormArcadeEmulatorsSetup::SelectAlterMame(int n, const QString &path)
{
    if (!AcceptExecutable(path))
        return;
    const int entry = n == 1 ? AlterMameEntry1 : AlterMameEntry2;
    TakeFile(entry, path);
    (n == 1 ? AlterMAME1_exec : AlterMAME2_exec)->setText(path);
    if (!IsExistingFile(path))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TakeVersion(entry, env_.saveHooks.detect ? env_.saveHooks.detect(ArcadeSystemMame, path, EmulatorWait::WithinLimit)
                                             : EmulatorVersionInfo::NotKnown());
    ShowVersion(entry);
    QApplication::restoreOverrideCursor();
}

void TFormArcadeEmulatorsSetup::ButtonClearArcade_execClick()
{
    if (current_ <= 0)
        return;
    // An empty path also clears the version, the build and the date of the entry.
    TakeFile(current_, QString());
    ShowSystemEmulatorDetails(current_);
}

void TFormArcadeEmulatorsSetup::ButtonClearSystemClick()
{
    if (current_ <= 0)
        return;
    ButtonClearArcade_execClick();
    // The panel is enabled for MAME alone, so clearing another system leaves the AlterMAME builds
    // in place.
    if (PanelAlterMAME->isEnabled()) {
        ButtonClearAlterMAMEClick(1);
        ButtonClearAlterMAMEClick(2);
    }
}

void TFormArcadeEmulatorsSetup::ButtonClearAlterMAMEClick(int n)
{
    (n == 1 ? AlterMAME1_exec : AlterMAME2_exec)->clear();
    // clear() does not raise textEdited, so the entry has to be emptied explicitly.
    TakeFile(n == 1 ? AlterMameEntry1 : AlterMameEntry2, QString());
}

void TFormArcadeEmulatorsSetup::ButtonUpdateSystemClick()
{
    if (current_ <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString exe = copy_.file[size_t(current_)];
    // DetectSystemEmulatorVersion wipes the version before it asks, so it is not called for a
    // missing file and the entry then keeps what it has.
    if (IsExistingFile(exe))
        DetectSystemEmulatorVersion(current_, true);
    QApplication::restoreOverrideCursor();
    // Each AlterMAME build is selected again with its present path, which asks for its version
    // anew. This comes after the cursor is restored, since SelectAlterMame sets its own and may
    // show a message box first.
    if (current_ == ArcadeSystemMame)
        for (int n = 1; n <= 2; ++n)
            if (IsExistingFile(copy_.alterFile[size_t(n)]))
                SelectAlterMame(n, copy_.alterFile[size_t(n)]);
}

void TFormArcadeEmulatorsSetup::ButtonSetOptionsClick()
{
    if (current_ <= 0)
        return;
    const QString exe = copy_.file[size_t(current_)];
    if (!IsExistingFile(exe) || !env_.openOptionsEditor) {
        Blink(Arcade_exec);
        return;
    }
    // The editor gets the file and version from copy_, so it works with a choice that Ok has not
    // stored yet.
    env_.openOptionsEditor(current_, exe, copy_.version[size_t(current_)],
                           IsMameLikeArcadeSystem(current_) ? copy_.Build(current_) : QString());
}

void TFormArcadeEmulatorsSetup::ButtonOkClick()
{
    // Returns before result_ and closing_ are touched, so the window stays open and goes on taking
    // answers.
    if (HasNoEmulatorSelected(copy_)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    No emulator filenames were selected. Please select at least one emulator or hit cancel "
                                         "button to terminate the application..."));
        ShowMessageBox(QStringLiteral("Error"), windowTitle(), -1, MessageIconError, 0, 2);
        return;
    }
    // Set before the save: from here on EmulatorAnswered leaves copy_ alone, so an answer that
    // comes during the save cannot change what is being stored.
    result_ = 0;
    closing_ = true;
    hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString iniFile = env_.emulatorsIniFile.isEmpty() ? GetEmulatorsIniFile() : env_.emulatorsIniFile;
    saveResult_ = SaveArcadeEmulatorsSetup(copy_, original_, iniFile, env_.saveHooks);
    // Done whatever became of the file, so the choices hold for this session even when they could
    // not be written.
    if (env_.registry)
        copy_.ApplyTo(*env_.registry);
    QApplication::restoreOverrideCursor();
    // An unchanged setup that was not written is no failure and gives no message; changed but not
    // written does, and so does a read-only file.
    if (saveResult_.readOnly || (saveResult_.changed && !saveResult_.written)) {
        // The choices still apply for this session; the user must know they were not kept.
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The emulator settings could not be saved to "));
        AddMessageBoxText(iniFile, -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        if (saveResult_.readOnly) {
            AddMessageBoxText(QStringLiteral(" because the file is read-only."));
        } else {
            // Why: the system's reason, or the refusal (another user's link on its way, a read
            // that failed), which this box tells in place of the main window's.
            const QString reason = UnwrittenFileReason(iniFile);
            AddMessageBoxText(reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(". ") + reason);
            RefusedLinkWriteTold(iniFile);
        }
        AddMessageBoxText(QStringLiteral("\r\nThey are used until the program ends."));
        ShowMessageBox(QStringLiteral("Warning"), windowTitle(), -1, MessageIconWarning, 0, 2);
    }
    SaveLargeIconsOption();
    accept();
}

// Drops copy_ without touching the registry or the emulators file. The icon size is a display
// choice of its own and is saved on Cancel as well.
void TFormArcadeEmulatorsSetup::ButtonCancelClick()
{
    result_ = 1;
    closing_ = true;
    SaveLargeIconsOption();
    reject();
}

void TFormArcadeEmulatorsSetup::ButtonHelpAlterMAMEClick()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    AlterMAME is a second (and third) MAME build kept beside your main MAME, for example an "
                                     "older version or a build with other features.\r\n\r\n"));
    AddMessageBoxText(QStringLiteral("There are two ways to use them:\r\n"), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QStringLiteral("1. Automatically: when a game fails to run with the primary MAME, it is run again with "
                                     "AlterMAME 1 and, if that fails too, with AlterMAME 2 (the \"Autorun\" options).\r\n"
                                     "2. Directly: \"Run Game With AlterMAME\" and \"Run Game With AlterMAME 2\" in the games "
                                     "list pop-up menu.\r\n\r\n"));
    AddMessageBoxText(QStringLiteral("ROM sets are not validated against the AlterMAME builds: the games list and its audit "
                                     "always come from the primary MAME."));
    ShowMessageBox(QStringLiteral("Help"), QStringLiteral("What is AlterMAME ?"), -1, MessageIconQuestion, 0, 2);
}

// Resizes the icons at the click; the choice reaches the file when the window closes.
void TFormArcadeEmulatorsSetup::UseLargeIconsClick()
{
    if (filling_)
        return;
    ApplyIconSize();
}

// Returns true when there is nothing to write: the extras file is missing, in which case none is
// created, or it already holds this value. A second call while closing therefore finds the value
// stored by the first and leaves the file alone.
bool TFormArcadeEmulatorsSetup::SaveLargeIconsOption()
{
    const QString extras = ExtrasIniFile();
    if (!QFileInfo(extras).isFile())
        return true;
    IniFile ini(extras);
    if (ini.ReadBool(QStringLiteral("UseLargeIcons"), QStringLiteral("ArcadeEmulatorsSetup"), false) == UseLargeIcons->isChecked())
        return true;
    ini.WriteBool(QStringLiteral("UseLargeIcons"), QStringLiteral("ArcadeEmulatorsSetup"), UseLargeIcons->isChecked());
    return ini.UpdateFile();
}

void TFormArcadeEmulatorsSetup::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject() alone; going through ButtonCancelClick also sets
    // result_ and closing_ and saves the icon size.
    if (event->key() == Qt::Key_Escape) {
        ButtonCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormArcadeEmulatorsSetup::closeEvent(QCloseEvent *event)
{
    // result() is QDialog's own code, where Accepted is 1, while result_ uses 0 for Ok and 1 for
    // Cancel. The test keeps the 0 set by Ok; closing the window in another way counts as Cancel.
    if (result() != QDialog::Accepted)
        result_ = 1;
    closing_ = true;
    SaveLargeIconsOption();
    QDialog::closeEvent(event);
}

#include "moc_uArcadeEmulatorsSetup.cpp"
