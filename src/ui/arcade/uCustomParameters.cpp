#include "ui/arcade/uCustomParameters.h"

#include "arcade/CustomParametersFiles.h"
#include "core/Globals.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"
#include "ui/gameslist/ListViewHelpers.h"

#include <QFile>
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

namespace {

struct Sample {
    const char *description;
    const char *text;
};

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

QStringList ReadLines(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return SplitTextLines(DecodeText(f.readAll()));
}

} // namespace

TFormCustomParameters::TFormCustomParameters(const CustomParametersRequest &request, QWidget *parent)
    : QDialog(parent), request_(request)
{
    setObjectName(QStringLiteral("FormCustomParameters"));
    setWindowTitle(request.captionPrefix + QStringLiteral("Custom Parameters"));
    auto *root = new QVBoxLayout(this);
    LabelGameTitle = new QLabel(request.title, this);
    QFont bold = LabelGameTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LabelGameTitle->setFont(bold);
    LabelEmulatorVersion = new QLabel(request.headerText, this);
    LabelEmulatorVersion->setObjectName(QStringLiteral("LabelEmulatorVersion"));
    root->addWidget(LabelGameTitle);
    root->addWidget(LabelEmulatorVersion);

    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto *left = new QVBoxLayout;
    body->addLayout(left, 1);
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
    auto *buttons = new QHBoxLayout;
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
    left->addLayout(buttons);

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
    connect(MachinesListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QString machine = SelectedMachine();
        if (machine.isEmpty() || machine == shownMachine_)
            return;
        shownMachine_ = machine;
        UpdateSlotsRunCommand();
        ShowSlotsMediaInfo(machine);
    });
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
    if (!request.showMachinesPanel)
        ButtonMachinesPanelShowHideClick();
    resize(panelShown_ ? 1280 : 640, 620);
}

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
        html += QString::fromUtf8(s.description).toHtmlEscaped().replace(QStringLiteral("    "), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"))
              + QStringLiteral("<br><span style=\"font-family:monospace\">") + QString::fromUtf8(s.text).toHtmlEscaped()
              + QStringLiteral("</span><br>");
    }
    SamplesBox->setHtml(html);
    SamplesBox->setReadOnly(true);
}

void TFormCustomParameters::FillCompatibleMachines()
{
    MachinesListView->clear();
    QTreeWidgetItem *preselected = nullptr;
    for (const MachineChoice &m : request_.machines) {
        auto *row = new QTreeWidgetItem(MachinesListView, {m.title, m.name, m.refresh, m.cloneOf, m.saveState});
        row->setIcon(0, m.icon);
        if (m.name.compare(request_.preselectedMachine, Qt::CaseInsensitive) == 0) {
            preselected = row;
            QFont f = row->font(0);
            f.setBold(true);
            for (int c = 0; c < 5; ++c)
                row->setFont(c, f);
        }
    }
    MachinesListView->sortItems(0, Qt::AscendingOrder);
    MachinesListView->resizeColumnToContents(1);
    if (preselected) {
        MachinesListView->setCurrentItem(preselected);
        MachinesListView->scrollToItem(preselected);
        MachineSlotsRunCommand->setText(QStringLiteral("-listslots"));
    }
    if (request_.machines.isEmpty())
        MachineSlotsInfo->setPlainText(
            QStringLiteral("    No machine sets were found. Make sure you have a MAME games list.\r\nSoftware List: ")
            + request_.softwareListTitle + QStringLiteral(" [") + request_.softwareList + QLatin1Char(']'));
}

void TFormCustomParameters::UpdateSlotsRunCommand()
{
    const QString wanted = SelectedMachine().isEmpty() ? QString()
                         : MachinesSlotsRadioButton->isChecked() ? QStringLiteral("-listslots")
                                                                 : QStringLiteral("-listmedia");
    if (MachineSlotsRunCommand->text().compare(wanted, Qt::CaseInsensitive) != 0)
        MachineSlotsRunCommand->setText(wanted);
}

void TFormCustomParameters::ShowSlotsMediaInfo(const QString &machine)
{
    const bool media = MachinesMediaRadioButton->isChecked();
    const QStringList lines = ReadLines(media ? request_.mediaFile : request_.slotsFile);
    if (lines.isEmpty())
        return;
    const SlotsMediaSection section = FindSlotsMediaSection(lines, machine, media);
    MachineSlotsInfoTitleLabel->setText(section.title);
    MachineSlotsInfo->setPlainText(section.lines.join(QLatin1Char('\n')));
}

void TFormCustomParameters::MachineSlotsRunCommandButtonRunClick()
{
    const QString machine = SelectedMachine();
    if (machine.isEmpty() || !request_.runCommand)
        return;
    const QString output = request_.runCommand(request_.executable, SlotsMediaCommandArguments(machine, MachineSlotsRunCommand->text()));
    QStringList lines = SplitTextLines(output);
    MachineSlotsInfoTitleLabel->clear();
    if (lines.size() >= 2 && lines[1].startsWith(QLatin1Char('-'))) {
        MachineSlotsInfoTitleLabel->setText(lines[0]);
        lines.remove(0, 2);
    }
    MachineSlotsInfo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormCustomParameters::ButtonMachinesPanelShowHideClick()
{
    panelShown_ = !panelShown_;
    PanelMachineSlotsGroupBox->setVisible(panelShown_);
    ButtonMachinesPanelShowHide->setText(panelShown_ ? QStringLiteral("Machines <<") : QStringLiteral("Machines >>"));
    if (isVisible())
        resize(panelShown_ ? width() * 2 : width() / 2, height());
}

void TFormCustomParameters::ButtonReloadClick()
{
    CustomParameters_Edit->setText(ReadCustomParamsValue(FullPath()));
}

void TFormCustomParameters::ButtonOkClick()
{
    if (CustomParameters_Edit->text().trimmed().isEmpty()) {
        BlinkControl(CustomParameters_Edit, NightModeEnabled != 0);
        return;
    }
    QString error;
    if (!SaveCustomParametersFile(FullPath(), CustomParameters_Edit->text(), &error)) {
        if (request_.reportError)
            request_.reportError(error);
        return;
    }
    accept();
}

bool ShowCustomParametersWindow(QWidget *parent, CustomParametersRequest &request)
{
    TFormCustomParameters window(request, parent);
    const bool saved = window.exec() == QDialog::Accepted;
    request.showMachinesPanel = window.MachinesPanelShown();
    return saved;
}
