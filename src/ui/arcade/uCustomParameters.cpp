/*
 * Builds and runs the dialog that edits one game's custom MAME parameters, with a side panel that
 * lists compatible machines and their slots or media. Choosing a machine or the Slots/Media kind
 * loads the kept list for it, while running a command goes through request_.runCommand and
 * replaces that list with MAME's own answer. A command still unanswered is remembered in awaited_,
 * and the listener shows its answer when it arrives. While a command is waited for, closing is put
 * off: done() stores the result and the end of the wait closes the window. The parameters text is
 * read from and saved to its own file, and the panel's visibility is kept in the main settings.
 */
#include "ui/arcade/uCustomParameters.h"

#include "arcade/CustomParametersFiles.h"
#include "core/EmulatorProbe.h"
#include "core/Globals.h"
#include "core/ProcessRunner.h"
#include "core/UserMessages.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "platform/UserInputDuringWaits.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/ControlTheme.h"
#include "appearance/TPanelEx.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QFileInfo>
#include <QScreen>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both texts are plain UTF-8, not HTML: FillParameterSamples escapes them before they reach the
// box, so quotes, "<" and "&" can be written as they are. Four spaces in a row in a description
// become non-breaking ones there, which keeps the indent.
struct Sample {
    const char *description;
    const char *text;
};

// Backslashes are doubled so that they survive the C++ literal: "\\n" reaches the box as a
// backslash and an "n", and "\\\"" as a backslash and a quote. That is the form the user has to
// type, so a real line break must not be put here.
const Sample Samples[] = {
    {"    TI-99/4A cartridge game (ti99_cart.xml software) with arguments to attach the speech synthesizer",
     "-ioport peb -ioport:peb:slot3 speech"},
    {"    Intellivision cartridge game (intv.xml software) with arguments to attach the Intellivoice Voice Synthesis Module",
     "-cart1 voice -cart2"},
    {"    MSX cartridge game (msx1_cart.xml software) with arguments to overwrite selected MAME machine and insert the cartridge in slot #2",
     "fsa1wsx -cart2"},
    {"    MSX cartridge game (msx1_cart.xml software) with arguments to attach the MoonSound cartridge and insert the cartridge in slot #2",
     "-cartslot1 moonsound -cart2"},
    {"    Commodore 64 floppy game (c64_flop_misc.xml software) with arguments to load and run the game without typing commands",
     "-autoboot_delay \"2\" -autoboot_command \"LOAD\\\"ARTHUR\\\",8\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\nRUN\\n\""},
    {"    Atari 800 machine with arguments to attach a cassette tape player", "-sio cassette"},
};

} // namespace

// The order matters. The widgets exist before the connections, and the connections before the
// filling, because preselecting a machine fires the selection handler, which loads the command
// line and the slots list.
TFormCustomParameters::TFormCustomParameters(const CustomParametersRequest &request, QWidget *parent)
    : QDialog(parent), request_(request)
{
    setObjectName(QStringLiteral("FormCustomParameters"));
    // The answer of a command that came too late is shown when it comes, while its machine and
    // command are still the ones chosen; one that never comes is told here, where it was awaited,
    // not once the window has closed.
    const auto isAwaited = [this](const EmulatorQuestion &question) {
        // An empty awaited_ means that no command is open, so it is tested first; otherwise a
        // question without arguments could pass for the awaited one. Program and arguments must
        // both match, since the listener's notices can concern other questions.
        return !awaited_.isEmpty() && question.Program == request_.executable && question.Arguments == awaited_;
    };
    // The callbacks capture this window, so the listener is owned by it and must not outlive it.
    answers_ = std::make_unique<EmulatorAnswerListener>(EmulatorAnswerNotices{
        [this, isAwaited](const EmulatorQuestion &question) {
            if (!isAwaited(question))
                return;
            const QString machine = SelectedMachine();
            // The arguments are built again from the machine and command as they stand now. If the
            // user has meanwhile selected another row or typed another command, the two lists
            // differ and the late answer does not overwrite what is on view. The false keeps this
            // unasked-for update from opening message boxes.
            if (!machine.isEmpty() && SlotsMediaCommandArguments(machine, MachineSlotsRunCommand->text()) == awaited_)
                ShowSlotsCommandAnswer(awaited_, false);
        },
        [this, isAwaited](const EmulatorQuestion &question) {
            if (!isAwaited(question))
                return;
            // Cleared before the message is reported, so that nothing handled while the message
            // shows still takes this command for an open one. The claim decides whether this
            // window is the one to tell the user.
            awaited_.clear();
            if (ClaimEmulatorNoAnswerNotice(question.Program))
                ReportUserMessage(EmulatorNoAnswerMessage(question));
        },
        {}});
    setWindowTitle(request.captionPrefix + QStringLiteral("Custom Parameters"));
    auto *root = new QVBoxLayout(this);
    topBar_ = new TPanelEx(this);
    topBar_->setObjectName(QStringLiteral("PanelTopBar"));
    topBar_->SetStyle(TPanelEx::vgSimple);
    auto *bar = new QHBoxLayout(topBar_);
    SystemIcon = new QLabel(topBar_);
    SystemIcon->setObjectName(QStringLiteral("SystemIcon"));
    SystemIcon->setPixmap(request.systemIcon);
    SystemIcon->setProperty("Tag", request.scope);
    GameIcon = new QLabel(topBar_);
    GameIcon->setObjectName(QStringLiteral("GameIcon"));
    GameIcon->setPixmap(request.gameIcon);
    GameIcon->setToolTip(request.relativeName);
    auto *top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(SystemIcon, 0, Qt::AlignVCenter);
    bar->addLayout(top, 1);
    bar->addWidget(GameIcon, 0, Qt::AlignVCenter);
    LabelGameTitle = new QLabel(request.title, topBar_);
    QFont bold = LabelGameTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LabelGameTitle->setFont(bold);
    LabelEmulatorVersion = new QLabel(request.headerText, this);
    LabelEmulatorVersion->setObjectName(QStringLiteral("LabelEmulatorVersion"));
    top->addWidget(LabelGameTitle);
    top->addWidget(LabelEmulatorVersion);
    root->addWidget(topBar_);

    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);
    parametersBox_ = new QWidget(this);
    parametersBox_->setObjectName(QStringLiteral("CustomParametersGroupBox"));
    auto *left = new QVBoxLayout(parametersBox_);
    left->setContentsMargins(0, 0, 0, 0);
    body->addWidget(parametersBox_, 1);
    LabelCustomParamFile = new QLabel(FullPath(), this);
    LabelCustomParamFile->setObjectName(QStringLiteral("LabelCustomParamFile"));
    LabelCustomParamFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(LabelCustomParamFile);
    left->addWidget(new QLabel(QStringLiteral("Samples:"), this));
    SamplesBox = new QTextEdit(this);
    SamplesBox->setObjectName(QStringLiteral("SamplesBox"));
    left->addWidget(SamplesBox, 1);
    left->addWidget(new QLabel(QStringLiteral("Custom parameters (\"<game>\" is replaced by the game's set name):"), this));
    CustomParameters_Edit = new QLineEdit(this);
    CustomParameters_Edit->setObjectName(QStringLiteral("CustomParameters_Edit"));
    left->addWidget(CustomParameters_Edit);
    bottomPanel_ = new QWidget(parametersBox_);
    bottomPanel_->setObjectName(QStringLiteral("PanelBottom"));
    auto *buttons = new QHBoxLayout(bottomPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    ButtonMachinesPanelShowHide = new QPushButton(QStringLiteral("Machines <<"), this);
    ButtonReload = new QPushButton(QStringLiteral("Reload"), this);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonOk->setDefault(true);
    buttons->addWidget(ButtonReload);
    buttons->addStretch(1);
    buttons->addWidget(ButtonMachinesPanelShowHide);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    left->addWidget(bottomPanel_);

    PanelMachineSlotsGroupBox = new QWidget(this);
    PanelMachineSlotsGroupBox->setObjectName(QStringLiteral("PanelMachineSlotsGroupBox"));
    auto *right = new QVBoxLayout(PanelMachineSlotsGroupBox);
    right->setContentsMargins(0, 0, 0, 0);
    body->addWidget(PanelMachineSlotsGroupBox, 1);
    MachinesListView = new QTreeWidget(PanelMachineSlotsGroupBox);
    MachinesListView->setObjectName(QStringLiteral("MachinesListView"));
    MachinesListView->setRootIsDecorated(false);
    MachinesListView->setHeaderLabels({QStringLiteral("Machine"), QStringLiteral("Name"), QStringLiteral("Hz"),
                                       QStringLiteral("Clone of"), QStringLiteral("Save State")});
    MachinesListView->setSortingEnabled(true);
    right->addWidget(MachinesListView, 1);
    auto *kind = new QHBoxLayout;
    MachinesSlotsRadioButton = new QRadioButton(QStringLiteral("Slots"), PanelMachineSlotsGroupBox);
    MachinesMediaRadioButton = new QRadioButton(QStringLiteral("Media"), PanelMachineSlotsGroupBox);
    MachinesSlotsRadioButton->setChecked(true);
    kind->addWidget(MachinesSlotsRadioButton);
    kind->addWidget(MachinesMediaRadioButton);
    kind->addWidget(new QLabel(QStringLiteral("Edit Command:"), PanelMachineSlotsGroupBox));
    MachineSlotsRunCommand = new QLineEdit(PanelMachineSlotsGroupBox);
    MachineSlotsRunCommand->setObjectName(QStringLiteral("MachineSlotsRunCommand"));
    kind->addWidget(MachineSlotsRunCommand, 1);
    MachineSlotsRunCommandButtonRun = new QPushButton(QStringLiteral("Run Command"), PanelMachineSlotsGroupBox);
    kind->addWidget(MachineSlotsRunCommandButtonRun);
    right->addLayout(kind);
    MachineSlotsInfoTitleLabel = new QLabel(PanelMachineSlotsGroupBox);
    right->addWidget(MachineSlotsInfoTitleLabel);
    MachineSlotsInfo = new QTextEdit(PanelMachineSlotsGroupBox);
    MachineSlotsInfo->setObjectName(QStringLiteral("MachineSlotsInfo"));
    MachineSlotsInfo->setReadOnly(true);
    MachineSlotsInfo->setLineWrapMode(QTextEdit::NoWrap);
    MachineSlotsInfo->setFont(QFont(QStringLiteral("Monospace")));
    right->addWidget(MachineSlotsInfo, 1);

    connect(ButtonReload, &QPushButton::clicked, this, [this] { ButtonReloadClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonMachinesPanelShowHide, &QPushButton::clicked, this, [this] { ButtonMachinesPanelShowHideClick(); });
    connect(MachineSlotsRunCommandButtonRun, &QPushButton::clicked, this, [this] { MachineSlotsRunCommandButtonRunClick(); });
    connect(MachineSlotsRunCommand, &QLineEdit::returnPressed, this, [this] { MachineSlotsRunCommandButtonRunClick(); });
    // Selecting the machine already shown does nothing, so a typed command and its answer stay in
    // place. shownMachine_ is not reset when the selection becomes empty, so coming back to the
    // same row keeps them too.
    connect(MachinesListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QString machine = SelectedMachine();
        if (machine.isEmpty() || machine == shownMachine_)
            return;
        shownMachine_ = machine;
        UpdateSlotsRunCommand();
        ShowSlotsMediaInfo(machine);
    });
    // The clicked signal is used, not toggled: clicking the button that is already checked also
    // acts, which brings back the default command and the kept list after another command's answer
    // was shown.
    for (QRadioButton *b : {MachinesSlotsRadioButton, MachinesMediaRadioButton})
        connect(b, &QRadioButton::clicked, this, [this] {
            if (SelectedMachine().isEmpty())
                return;
            UpdateSlotsRunCommand();
            ShowSlotsMediaInfo(SelectedMachine());
        });

    FillParameterSamples();
    ButtonReloadClick();
    FillCompatibleMachines();
    // Runs after the machines are filled, because FillCompatibleMachines fits the columns to their
    // texts and would undo the widths set by either arrangement.
    if (UltraHD4KMode)
        LayoutCustomParametersLarge();
    else {
        // The size is set first because FitCustomParametersToScreen measures the excess from the
        // current width.
        resize(1280, 620);
        if (const QScreen *screen = this->screen())
            FitCustomParametersToScreen(screen->availableGeometry().width());
    }
}

void TFormCustomParameters::showEvent(QShowEvent *event)
{
    // The bar in the colours of the game's availability, by day or at night.
    SetTopBarStatusColors(request_.availability, topBar_, false);
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimized. Loading the stored
    // state a second time could hide a panel the user has opened since, as the setting is written
    // only on closing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Done at the first showing and not in the constructor: hiding the panel records its width,
    // which is meaningful only once the layout has placed it.
    LoadSaveMachinesPanelState(false);
    if (panelShown_)
        MachinesListView->setFocus();
    else
        SamplesBox->setFocus();
}

// Ok, Cancel and the window's close button all end here, so the panel state is saved whatever the
// result.
void TFormCustomParameters::done(int result)
{
    // The waiting command's frames are still on the stack, so the window is not closed under them.
    // Storing the result also makes the wait's stop test true; ShowSlotsCommandAnswer then calls
    // done() again with waiting_ cleared. If several closes come during one wait, the last result
    // counts.
    if (waiting_) {
        closeAfterWait_ = result;
        return;
    }
    LoadSaveMachinesPanelState(true);
    QDialog::done(result);
}

// Loads the panel's visibility (write false) or stores it (write true). A missing key counts as 1,
// meaning shown, in both directions, so the two defaults must stay equal.
void TFormCustomParameters::LoadSaveMachinesPanelState(bool write)
{
    static const QString section = QStringLiteral("Preferences");
    static const QString key = QStringLiteral("CustomParameters_ShowMachinesPanel");
    const bool hasIni = !request_.mainIniFile.isEmpty() && QFileInfo(request_.mainIniFile).isFile();
    if (!write) {
        // Just a stored 0 changes anything; with no settings file the window keeps its initial
        // arrangement.
        if (!hasIni || IniFile(request_.mainIniFile).ReadInteger(section, key, 1) != 0)
            return;
        if (panelShown_)
            ButtonMachinesPanelShowHideClick();
        // Without the panel the window is narrower, so it is centred again across the screen; its
        // height on the screen is kept.
        if (const QScreen *screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.left() + (area.width() - frameGeometry().width()) / 2, y());
        }
        return;
    }
    // The caller's copy is updated before the file is looked at, so the choice holds for the
    // running program even when the settings file is absent or read-only.
    if (request_.machinesPanelSetting)
        *request_.machinesPanelSetting = panelShown_ ? 1 : 0;
    if (!hasIni || IsReadOnlyFileW(request_.mainIniFile))
        return;   // a read-only settings file is left as it is
    IniFile ini(request_.mainIniFile);
    // An unchanged value is not written. Since a missing key reads as 1, closing with the panel
    // shown does not add the key to a file that lacks it.
    if (ini.ReadInteger(section, key, 1) == (panelShown_ ? 1 : 0))
        return;
    ini.WriteInteger(section, key, panelShown_ ? 1 : 0);
    QString error;
    if (!ini.UpdateFile(&error) && request_.reportError)
        request_.reportError(error);
}

void TFormCustomParameters::LayoutCustomParametersLarge()
{
    // The large arrangement's window, font, bar, row, column and button sizes.
    SetWindowFontSize(this, 16);
    QFont title = LabelGameTitle->font();
    title.setPointSize(20);
    title.setBold(true);
    LabelGameTitle->setFont(title);
    topBar_->setFixedHeight(168);
    bottomPanel_->setFixedHeight(71);
    MachinesListView->setStyleSheet(QStringLiteral("QTreeView::item { height: 37px; }"));
    MachinesListView->setIconSize(QSize(32, 32));
    // One width for each column, in the order of the header labels. They add up to 1361, which
    // fits in half of the 2874-pixel window set below (1437), as the two halves share the width
    // with equal stretch.
    static const int columns[] = {651, 205, 160, 205, 140};
    for (int c = 0; c < 5; ++c)
        MachinesListView->setColumnWidth(c, columns[c]);
    ButtonReload->setFixedSize(100, 45);
    for (QPushButton *b : {ButtonOk, ButtonCancel})
        b->setFixedSize(168, 45);
    ButtonMachinesPanelShowHide->setFixedHeight(45);
    MachineSlotsRunCommandButtonRun->setFixedSize(168, 36);
    MachineSlotsRunCommand->setFixedHeight(36);
    CustomParameters_Edit->setFixedHeight(36);
    QFont sample = SamplesBox->font();
    sample.setPointSize(16);
    SamplesBox->setFont(sample);
    FillParameterSamples();
    resize(2874, 1191);
}

// Narrows the list and the window for screens under 1600 pixels; an unknown width (zero or less)
// changes nothing. At 1366 the "Save State" column stays; at 1280 or below it is hidden.
void TFormCustomParameters::FitCustomParametersToScreen(int screenWidth)
{
    if (screenWidth <= 0 || screenWidth >= 1600)
        return;
    const bool wide = screenWidth > 1280;
    MachinesListView->setColumnWidth(0, wide ? 231 : 227);
    MachinesListView->setColumnHidden(4, !wide);
    MachinesListView->setColumnWidth(1, 70);
    MachinesListView->setColumnWidth(3, 70);
    // Leaves 26 pixels of the screen's width free. On a 1280 screen a 1280-wide window has an
    // excess of 1280 + 26 - 1280 = 26 and shrinks to 1254; on a 1366 screen the excess is -60 and
    // the size stays.
    const int excess = width() + 26 - screenWidth;
    if (excess > 0)
        resize(width() - excess, height());
}

// Returns the machine's set name from column 1, not the title in column 0, because the name is
// what commands and list lookups need. Empty when no row is selected, which callers test before
// they act.
QString TFormCustomParameters::SelectedMachine() const
{
    const QList<QTreeWidgetItem *> rows = MachinesListView->selectedItems();
    return rows.isEmpty() ? QString() : rows.first()->text(1);
}

void TFormCustomParameters::FillParameterSamples()
{
    SamplesBox->clear();
    QString html;
    bool first = true;
    for (const Sample &s : Samples) {
        if (!first)
            html += QStringLiteral("<br>");
        first = false;
        // Escaping has to come before the spaces are replaced: the other way round, the "&" of
        // each "&nbsp;" would itself be escaped and the entity would show as text. HTML would
        // otherwise collapse the leading spaces into one.
        html += QString::fromUtf8(s.description).toHtmlEscaped().replace(QStringLiteral("    "), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"))
              + QStringLiteral("<br><span style=\"font-family:monospace\">") + QString::fromUtf8(s.text).toHtmlEscaped()
              + QStringLiteral("</span><br>");
    }
    SamplesBox->setHtml(html);
    SamplesBox->setReadOnly(true);
}

// Fills the list, marks the preselected machine bold and selects it. Without a match nothing is
// selected, and the command line stays empty until the user picks a row.
void TFormCustomParameters::FillCompatibleMachines()
{
    MachinesListView->clear();
    QTreeWidgetItem *preselected = nullptr;
    for (const MachineChoice &m : request_.machines) {
        auto *row = new QTreeWidgetItem(MachinesListView, {m.title, m.name, m.refresh, m.cloneOf, m.saveState});
        row->setIcon(0, m.icon);
        // Case is ignored in the comparison. Bold is applied here, before the columns are
        // measured, so that the wider letters of this row are counted.
        if (m.name.compare(request_.preselectedMachine, Qt::CaseInsensitive) == 0) {
            preselected = row;
            QFont f = row->font(0);
            f.setBold(true);
            for (int c = 0; c < 5; ++c)
                row->setFont(c, f);
        }
    }
    // Sorting moves the items without recreating them, so the preselected pointer is still valid
    // afterwards.
    MachinesListView->sortItems(0, Qt::AscendingOrder);
    // Every column as wide as its texts (the machine's with its icon); the large-screen
    // arrangement and a small screen set widths of their own.
    for (int c = 0; c < MachinesListView->columnCount(); ++c)
        MachinesListView->resizeColumnToContents(c);
    if (preselected) {
        // This fires the selection handler connected in the constructor, which also loads the kept
        // list for the machine.
        MachinesListView->setCurrentItem(preselected);
        MachinesListView->scrollToItem(preselected);
        MachineSlotsRunCommand->setText(QStringLiteral("-listslots"));
    }
    if (request_.machines.isEmpty())
        MachineSlotsInfo->setPlainText(
            QStringLiteral("    No machine sets were found. Make sure you have a MAME games list.\r\nSoftware List: ")
            + request_.softwareListTitle + QStringLiteral(" [") + request_.softwareList + QLatin1Char(']'));
}

// Puts the default command of the chosen kind into the edit line, or empties it when no machine is
// selected. Text that differs only in case is left as typed; anything else the user entered is
// replaced.
void TFormCustomParameters::UpdateSlotsRunCommand()
{
    const QString wanted = SelectedMachine().isEmpty() ? QString()
                         : MachinesSlotsRadioButton->isChecked() ? QStringLiteral("-listslots")
                                                                 : QStringLiteral("-listmedia");
    if (MachineSlotsRunCommand->text().compare(wanted, Qt::CaseInsensitive) != 0)
        MachineSlotsRunCommand->setText(wanted);
}

// Shows the kept list for a machine without running MAME. When that list is empty the method
// returns before touching anything, so the title, the text and shownInfo_ still agree; whoever
// changes the text must update shownInfo_ with it.
void TFormCustomParameters::ShowSlotsMediaInfo(const QString &machine)
{
    const bool media = MachinesMediaRadioButton->isChecked();
    const SlotsMediaList &list = SharedSlotsMediaListFiles().List(media ? request_.mediaFile : request_.slotsFile);
    if (list.IsEmpty())
        return;
    const SlotsMediaSection section = list.Section(machine, media);
    MachineSlotsInfoTitleLabel->setText(section.title);
    MachineSlotsInfo->setPlainText(section.lines.join(QLatin1Char('\n')));
    shownInfo_ = {ShownSlotsInfo::KeptList, machine, media, {}};
}

// Runs one command and sorts the outcome into a kind that the window can explain. It takes the
// same arguments as request_.runCommand. On success kind keeps its initial value, and the decoded
// output is filled in.
SlotsCommandAnswer AskMameSlotsCommand(const QString &program, const QStringList &arguments, const std::function<bool()> &stopped)
{
    SlotsCommandAnswer answer;
    // A program already recorded as not answering is not started again, which spares the user
    // another full wait.
    if (EmulatorGaveNoAnswer(program)) {
        answer.kind = SlotsCommandAnswer::NoAnswerBefore;
        return answer;
    }
    // In MAME's folder, its error output joined to the answer as a console shows it.
    const EmulatorQuestion question{program, arguments, FolderOf(program), QString(), true};
    // Asked by an earlier press and still unanswered, or held back behind another late question.
    const bool askedBefore = EmulatorQuestionIsUnderWay(question);
    // This and askedBefore must be read before AskEmulator is called: asking changes the state
    // they report, and a first question that runs late could then no longer be told from one asked
    // earlier.
    const bool earlierAwaited = !askedBefore && EmulatorAnswerIsLate(program);
    // The wait shows as every question's does: the busy notice, naming MAME and the command, once it
    // lasts a second. What the user typed in the window before that notice is answered once the
    // wait ends (the next command, the parameters); what comes later is dropped.
    const TypeAheadFirstSecondScope typedAhead;
    const std::optional<EmulatorAnswer> asked = AskEmulator(question, EmulatorWait::WithinLimit, stopped);
    // No value means that the limit passed or the wait was stopped. For a stopped wait the kind
    // chosen here has no effect, because ShowSlotsCommandAnswer returns for a closing window
    // before it looks at the kind.
    if (!asked)
        answer.kind = askedBefore      ? SlotsCommandAnswer::StillAwaited
                    : earlierAwaited   ? SlotsCommandAnswer::EarlierQuestionOpen
                                       : SlotsCommandAnswer::NotAnsweredYet;
    else if (asked->ExitCode == ProcessStartFailed) {
        answer.kind = SlotsCommandAnswer::NotStarted;
        answer.startError = asked->StartError;
        // Its box says why, with the command: the main window does not say it again.
        TakeEmulatorNotStarted(program);
    }
    else
        answer.output = DecodeText(asked->Output);
    return answer;
}

// Needs a selected machine and a runCommand set by the caller; without either the press does
// nothing. Enter in the command line takes the same path.
void TFormCustomParameters::MachineSlotsRunCommandButtonRunClick()
{
    const QString machine = SelectedMachine();
    if (machine.isEmpty() || !request_.runCommand)
        return;
    ShowSlotsCommandAnswer(SlotsMediaCommandArguments(machine, MachineSlotsRunCommand->text()), true);
}

// The arguments are taken by value on purpose: the listener passes awaited_ itself, and this
// method clears or reassigns awaited_ while it still needs the list. With tell false, an outcome
// without an answer stays silent.
void TFormCustomParameters::ShowSlotsCommandAnswer(QStringList arguments, bool tell)
{
    // Calls can nest, since a late answer's notice may come in during another command's wait. The
    // former value is kept so that an inner call does not end the outer one's waiting state.
    const bool withinAWait = std::exchange(waiting_, true);
    const SlotsCommandAnswer answer =
        request_.runCommand(request_.executable, arguments, [this] { return closeAfterWait_.has_value(); });
    waiting_ = withinAWait;
    // Closed meanwhile: the answer has no window to show in, and nothing is told over the windows
    // left. One that comes later is kept for the next press, as any late answer is.
    if (closeAfterWait_) {
        awaited_.clear();
        // Only the outermost call closes the window. An inner one returns with closeAfterWait_
        // still set, which stops the outer wait as well. waiting_ is already false here; were it
        // true, done() would merely store the result again.
        if (!withinAWait)
            done(*std::exchange(closeAfterWait_, std::nullopt));
        return;
    }
    const bool awaited = answer.kind == SlotsCommandAnswer::NotAnsweredYet || answer.kind == SlotsCommandAnswer::StillAwaited
        || answer.kind == SlotsCommandAnswer::EarlierQuestionOpen;
    // Any other outcome empties the list, and the listener then ignores further notices. A new
    // command that is left waiting takes the place of the one before, as one command at a time is
    // remembered.
    awaited_ = awaited ? arguments : QStringList();
    // Without an answer the list and its headings stay as they were, and the user is told why
    // nothing new shows.
    if (answer.kind != SlotsCommandAnswer::Answered) {
        if (!tell)
            return;
        // A failed start has its own error box with the system's reason and the full command line,
        // and returns before the warning about a missing answer is built.
        if (answer.kind == SlotsCommandAnswer::NotStarted) {
            UserMessage failed{.Caption = QStringLiteral("Error"), .Title = QStringLiteral("Run Process and capture console output text"),
                               .IconKind = MessageIconError};
            const StartErrorLine error = StartErrorLineOf(answer.startError);
            failed.Add(QStringLiteral("    Failed to create the process.\r\n"))
                .Add(FormatCommandLine(request_.executable, arguments), 2, MessageStyleBold)
                .Add(error.Lead)
                .Add(error.Text, 7, MessageStyleBold);
            ReportUserMessage(failed);
            return;
        }
        UserMessage message{.Caption = QStringLiteral("View Slots / Media Options"),
                            .Title = awaited ? QStringLiteral("MAME's answer is still awaited.") : QStringLiteral("MAME gave no answer."),
                            .IconKind = MessageIconWarning, .Mode = MessageModeClose};
        const QString awaitedText = QStringLiteral("Its answer is still awaited: it is shown when it comes, or at the next run "
                                                   "of the command:\r\n");
        // The limit is in milliseconds and is divided by 1000.0, not 1000, to keep fractions: 2500
        // would read as "2.5 seconds". The final else of this chain serves the program that gave
        // no answer before.
        if (answer.kind == SlotsCommandAnswer::NotAnsweredYet)
            message.Add(QStringLiteral("    MAME did not answer within %1 seconds. ").arg(EmulatorAskTimeLimit() / 1000.0) + awaitedText)
                .Add(FormatCommandLine(request_.executable, arguments), MessageColorBody, MessageStyleBold);
        else if (answer.kind == SlotsCommandAnswer::StillAwaited)
            message.Add(QStringLiteral("    MAME has not answered this command yet. ") + awaitedText)
                .Add(FormatCommandLine(request_.executable, arguments), MessageColorBody, MessageStyleBold);
        else if (answer.kind == SlotsCommandAnswer::EarlierQuestionOpen)
            message.Add(QStringLiteral("    MAME has not answered an earlier question yet, so this command is run once it has "
                                       "answered: its answer is shown when it comes, or at the next run of the command.\r\n"))
                .Add(request_.executable, MessageColorBody, MessageStyleBold);
        else
            message.Add(QStringLiteral("    MAME gave no answer to an earlier question, so it is not asked again until its file "
                                       "changes:\r\n"))
                .Add(request_.executable, MessageColorBody, MessageStyleBold);
        const QString shown = ShownInfoText();
        if (!shown.isEmpty())
            message.Add(QStringLiteral("\r\n\r\n    ") + shown);
        ReportUserMessage(message);
        return;
    }
    QStringList lines = SplitTextLines(answer.output);
    MachineSlotsInfoTitleLabel->clear();
    // A second line that starts with "-" marks the first as the column headings. From a heading, a
    // dashed line and three rows, the heading goes to the label and the three rows to the text.
    // Other output, such as an error of one line, is shown whole under an empty title.
    if (lines.size() >= 2 && lines[1].startsWith(QLatin1Char('-'))) {
        MachineSlotsInfoTitleLabel->setText(lines[0]);
        lines.remove(0, 2);
    }
    MachineSlotsInfo->setPlainText(lines.join(QLatin1Char('\n')));
    // Recorded so that a later message can name the command whose answer is still on view.
    shownInfo_ = {ShownSlotsInfo::Answer, QString(), false, arguments};
}

// Describes what the list holds, for the messages shown when a command brings nothing new. Empty
// while nothing has been loaded, and the caller then leaves the sentence out.
QString TFormCustomParameters::ShownInfoText() const
{
    switch (shownInfo_.source) {
    case ShownSlotsInfo::Nothing: break;
    case ShownSlotsInfo::KeptList:
        return QStringLiteral("What the window shows now: the %1 of %2, from the list the program keeps of MAME's %3 output.")
            .arg(shownInfo_.media ? QStringLiteral("media") : QStringLiteral("slots"), shownInfo_.machine,
                 shownInfo_.media ? QStringLiteral("-listmedia") : QStringLiteral("-listslots"));
    case ShownSlotsInfo::Answer:
        // The stored command has no program name, so its first argument takes the program's place
        // in FormatCommandLine and the rest follow. value(0) gives an empty string for an empty
        // list, where plain indexing would be invalid.
        return QStringLiteral("What the window shows now: MAME's answer to ")
             + FormatCommandLine(shownInfo_.command.value(0), shownInfo_.command.mid(1)) + QLatin1Char('.');
    }
    return QString();
}

void TFormCustomParameters::ButtonMachinesPanelShowHideClick()
{
    panelShown_ = !panelShown_;
    const int spacing = layout() ? qMax(0, layout()->spacing()) : 0;
    // The width must be read before the panel is hidden, so that showing it again widens the
    // window by the same amount.
    if (!panelShown_)
        panelWidth_ = PanelMachineSlotsGroupBox->width();
    PanelMachineSlotsGroupBox->setVisible(panelShown_);
    ButtonMachinesPanelShowHide->setText(panelShown_ ? QStringLiteral("Machines <<") : QStringLiteral("Machines >>"));
    // The window ends at the right edge of what shows.
    const int panel = panelWidth_ > 0 ? panelWidth_ : parametersBox_->width();
    // Hiding takes the panel and the gap off the window, and showing adds them back. With a width
    // of 1280, a panel of 620 and a spacing of 6, hiding gives 654 and showing gives 1280 again.
    // The minimum size hint is the lower bound.
    resize(qMax(panelShown_ ? width() + panel + spacing : width() - panel - spacing, minimumSizeHint().width()), height());
    // Widened, it stays on its screen.
    if (const QScreen *screen = this->screen(); screen && isVisible()) {
        const QRect area = screen->availableGeometry();
        // The window moves left by just the part that sticks out, but not past the screen's left
        // edge: a frame ending at 1400 on an area ending at 1365 moves by 35.
        if (frameGeometry().right() > area.right())
            move(qMax(area.left(), x() - (frameGeometry().right() - area.right())), y());
    }
}

// Reads the stored parameters into the edit line, dropping unsaved typing. The constructor uses it
// for the first filling too.
void TFormCustomParameters::ButtonReloadClick()
{
    CustomParameters_Edit->setText(ReadCustomParamsValue(FullPath()));
}

// Closes the window only after a successful save. A blank text blinks the field, and a failed save
// is reported through the caller's callback; in both cases the window stays open with the text as
// typed.
void TFormCustomParameters::ButtonOkClick()
{
    if (CustomParameters_Edit->text().trimmed().isEmpty()) {
        BlinkControl(CustomParameters_Edit, NightModeEnabled != 0);
        return;
    }
    QString error;
    // The text is saved as typed; trimming is used just for the blank test above.
    if (!SaveCustomParametersFile(FullPath(), CustomParameters_Edit->text(), &error)) {
        if (request_.reportError)
            request_.reportError(error);
        return;
    }
    accept();
}

// Runs the dialog modally and returns true only when the parameters were saved. The window and its
// answer listener end with this call, so an answer that comes later no longer has this window to
// show in.
bool ShowCustomParametersWindow(QWidget *parent, CustomParametersRequest &request)
{
    TFormCustomParameters window(request, parent);
    return window.exec() == QDialog::Accepted;
}

#include "moc_uCustomParameters.cpp"
