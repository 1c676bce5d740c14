/*
 * Lets the user change the stored MAME and arcade scan settings in a modal window. The radio
 * groups and check boxes come from MakeScanChoiceBoxes, which the system chooser uses too; the
 * window adds a note and the Ok and Cancel buttons. RunScanGamesModeDialog copies the settings in,
 * runs the window and copies the choices back after Ok.
 */
#include "ui/gamefiles/uArcadeScanGamesMode.h"

#include "core/Globals.h"
#include "core/MainIniSettings.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/LayoutHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TFormArcadeScanGamesMode::TFormArcadeScanGamesMode(const SelectSystemChoices &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArcadeScanGamesMode"));
    setWindowTitle(QStringLiteral("Scan Games Mode (MAME and Arcade only)"));
    auto *layout = new QVBoxLayout(this);
    // With false there is no "For This Task Only" box, so Choices() reports that flag as off. The
    // boxes have no parent until the layout adopts them; the MAME sets box already sits inside
    // ScanModeBox and needs no line of its own.
    Boxes = MakeScanChoiceBoxes(start, false);
    layout->addWidget(Boxes.ScanModeBox);
    layout->addWidget(Boxes.MAMESoftwareListBox);
    layout->addWidget(Boxes.AddMAMEDeviceSetWithNoROMs);
    auto *note = new QLabel(QStringLiteral("Important: bios/device sets included; parent sets are ignored; merged sets are not supported."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("Ok"));
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (UltraHD4KMode) {
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        for (QPushButton *b : {ButtonOk, ButtonCancel})
            b->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
    }
    // The client size of the design, wider when the title bar would cut the title off.
    const QSize designed = UltraHD4KMode ? QSize(710, 811) : QSize(380, 432);
    resize(std::max(designed.width(), WidthForWholeTitle(this)), designed.height());
}

bool RunScanGamesModeDialog(MainIniSettings &settings, QWidget *parent)
{
    SelectSystemChoices start;
    start.ScanMode = settings.ScanGamesMode;
    start.ScanSetsModeMAME = settings.ScanSetsModeMAME;
    start.SoftwareListMode = settings.CreateMAMESoftwareListGames;
    start.AddDeviceSets = settings.AddMAMEDeviceSetsWithNoROMs != 0;
    TFormArcadeScanGamesMode form(start, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    const SelectSystemChoices chosen = form.Boxes.Choices();
    // The settings change in memory, and only after Ok. A stored mode outside its group's range
    // was shown as the first choice, so Ok replaces it: a ScanGamesMode of 7 comes back as 0.
    settings.ScanGamesMode = chosen.ScanMode;
    settings.ScanSetsModeMAME = chosen.ScanSetsModeMAME;
    settings.CreateMAMESoftwareListGames = chosen.SoftwareListMode;
    // Any non-zero value was shown as ticked and is stored as 1.
    settings.AddMAMEDeviceSetsWithNoROMs = chosen.AddDeviceSets ? 1 : 0;
    return true;
}

#include "moc_uArcadeScanGamesMode.cpp"
