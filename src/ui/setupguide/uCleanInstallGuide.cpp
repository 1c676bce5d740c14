/*
 * Shows a setup dialog with five step options, a link to a guide text and two look switches, and
 * reports by result code which way the user left it. The constructor builds one of two layouts,
 * chosen once from the screen mode, and the dialog does not act on the step options itself.
 * Showing it takes a copy of the global mode settings; the night switch then writes to the global
 * at once and recolours the open dialog, and Quit puts the copy back. Colours set on single labels
 * do not follow a new palette, so they are worked out again after each change of mode.
 */
#include "ui/setupguide/uCleanInstallGuide.h"
#include "ui/common/PictureFiles.h"
#include "ui/common/TextDocumentWindow.h"

#include "core/Globals.h"
#include "core/FileServices.h"
#include "ui/common/uMessageBox.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeState.h"
#include "appearance/ShellHelpers.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Box and status label are made without a parent; they become the dialog's children when the
// constructor adds the grid to its layout. The box starts checked, and a row without a status
// label leaves column 1 empty.
QCheckBox *AddOption(QGridLayout *grid, int row, const QString &text, QLabel *status = nullptr)
{
    auto *box = new QCheckBox(text);
    box->setChecked(true);
    grid->addWidget(box, row, 0);
    if (status)
        grid->addWidget(status, row, 1);
    return box;
}

// Folder and name are joined without a separator, so ProgramFolder has to end with one.
QString QuickSetupGuideFile() { return ProgramFolder + QStringLiteral("docs/zv-quick-setup-quide.txt"); }

}   // namespace

// One handler shared by all instances, kept in a function-local static and returned by reference
// so that it can be assigned. It starts empty, which Run() takes as "show the dialog normally".
std::function<int(TFormCleanInstallGuide &)> &TFormCleanInstallGuide::Runner()
{
    static std::function<int(TFormCleanInstallGuide &)> runner;
    return runner;
}

// A set handler replaces exec() entirely: its return value becomes the result, and it must show
// the dialog itself if it wants showEvent() to run.
int TFormCleanInstallGuide::Run()
{
    if (Runner())
        return Runner()(*this);
    return exec();
}

TFormCleanInstallGuide::TFormCleanInstallGuide(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCleanInstallGuide"));
    setWindowTitle(QStringLiteral("Setup Guide"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel;
    const QString image = ProgramFolder + QStringLiteral("resources/images/")
                          + (UltraHD4KMode ? QStringLiteral("clean_install-4K.png") : QStringLiteral("clean_install.png"));
    // A missing file and an unreadable one both end as a null image, and the welcome text takes
    // the picture's place.
    if (const QImage shown = QFileInfo::exists(image) ? ReadOwnPicture(image) : QImage(); !shown.isNull())
        picture->setPixmap(QPixmap::fromImage(shown));
    else
        picture->setText(QStringLiteral("Welcome. Choose what to set up now:"));
    layout->addWidget(picture);

    auto *grid = new QGridLayout;
    // Both status labels start with the "found" wording; MarkFileNotFound() turns it round for a
    // file that is absent.
    LabelOption_SelectArcadeEmulators_FileStatus = new QLabel(QStringLiteral("config file found"));
    LabelOption_SelectConsoleComputerGamesFolders_FileStatus = new QLabel(QStringLiteral("folders config file found"));
    Option_SelectArcadeEmulators = AddOption(grid, 0, QStringLiteral("Select arcade emulators"),
                                             LabelOption_SelectArcadeEmulators_FileStatus);
    Option_CreateArcadeGamesList = AddOption(grid, 1, QStringLiteral("Create arcade games lists"));
    Option_SelectConsoleComputerEmulators = AddOption(grid, 2, QStringLiteral("Select console and computer emulators"));
    Option_SelectConsoleComputerGamesFolders = AddOption(grid, 3, QStringLiteral("Select console and computer games folders"),
                                                         LabelOption_SelectConsoleComputerGamesFolders_FileStatus);
    Option_CreateConsoleComputerGamesList = AddOption(grid, 4, QStringLiteral("Create console and computer games lists"));
    layout->addLayout(grid);

    LabelQuickSetupGuide = new QLabel(QStringLiteral("Click here to view the quick setup guide"));
    LabelQuickSetupGuide->setCursor(Qt::PointingHandCursor);
    LabelQuickSetupGuide->installEventFilter(this);
    if (UltraHD4KMode)
        layout->addSpacing(40);
    layout->addWidget(LabelQuickSetupGuide);
    if (UltraHD4KMode)
        layout->addStretch(1);   // the mode switches stand at the bottom, above the buttons

    NightMode = new QCheckBox(QStringLiteral("Night Mode"));
    NightMode->setToolTip(QStringLiteral("Check to use a dark theme"));
    // Only a starting value, set before the signal is connected; showEvent() replaces it with the
    // real mode.
    NightMode->setChecked(true);
    UseAlternateFrontendIcons = new QCheckBox(QStringLiteral("Use Alternate Frontend Icons"));
    UseAlternateFrontendIcons->setToolTip(QStringLiteral("Use frontend icons from the \"alternate\" folders"));
    layout->addWidget(NightMode);
    layout->addWidget(UseAlternateFrontendIcons);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonSkip = new QPushButton(QStringLiteral("Skip"));
    ButtonOk = new QPushButton(QStringLiteral("Continue"));
    ButtonCancel = new QPushButton(QStringLiteral("Quit"));
    ButtonCancel->setToolTip(QStringLiteral("Terminate the application"));
    ButtonOk->setDefault(true);
    buttons->addWidget(ButtonSkip);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(ButtonSkip, &QPushButton::clicked, this, [this] { done(GuideResultSkip); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(GuideResultContinue); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        // The settings are restored before done(), so they are already back when the caller gets
        // the result.
        ButtonCancelClick();
        done(GuideResultQuit);
    });
    connect(NightMode, &QCheckBox::toggled, this, [this] { NightModeClick(); });
    // Closing by the title bar ends the program like Quit (the dialog's reject gives 0).
    connect(this, &QDialog::rejected, this, [this] { setResult(GuideResultQuit); });
    // Kept as a member because SetQuickSetupGuideLook() must match the layout built here, even if
    // the global mode changes later.
    large_ = UltraHD4KMode != 0;
    // The normal size ends here. Anything needed in both sizes has to stand above this return.
    if (!large_) {
        resize(636, 392);
        return;
    }
    // The large-screen sizes: base font 16, option rows 36 high at font 18 and 58 apart, the
    // buttons 168 by 45.
    QFont base = font();
    base.setPointSize(16);
    // Child widgets inherit this font, except those given the larger one below.
    setFont(base);
    QFont large = base;
    large.setPointSize(18);
    // 36 for the row plus 22 between rows gives the distance of 58.
    grid->setVerticalSpacing(22);
    grid->setHorizontalSpacing(17);
    layout->setSpacing(12);
    for (QCheckBox *box : {Option_SelectArcadeEmulators, Option_CreateArcadeGamesList, Option_SelectConsoleComputerEmulators,
                           Option_SelectConsoleComputerGamesFolders, Option_CreateConsoleComputerGamesList, NightMode,
                           UseAlternateFrontendIcons}) {
        box->setFont(large);
        box->setFixedHeight(36);
        // This style sheet is also what makes ApplyModeLook() hand the box its palette directly.
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 23px; height: 23px; }"));
    }
    for (QLabel *label : {LabelOption_SelectArcadeEmulators_FileStatus, LabelOption_SelectConsoleComputerGamesFolders_FileStatus,
                          LabelQuickSetupGuide})
        label->setFont(large);
    // The link's text moves into its hint and shows only while the mouse is over it. The label
    // keeps the size of its text, so that it can be pointed at and clicked while empty and nothing
    // around it moves when the text appears.
    LabelQuickSetupGuide->setFixedSize(LabelQuickSetupGuide->sizeHint());
    layout->setAlignment(LabelQuickSetupGuide, Qt::AlignLeft);
    // The hint becomes the only store of the link text, so it must be filled before the next call
    // empties the label.
    LabelQuickSetupGuide->setToolTip(LabelQuickSetupGuide->text());
    SetQuickSetupGuideLook(false);
    for (QPushButton *button : {ButtonSkip, ButtonOk, ButtonCancel})
        button->setFixedSize(168, 45);
    buttons->setSpacing(18);
    resize(1265, 1000);
}

// Meant to be called once for a label, as the new text ends in " found" too. A text without that
// ending just gets " not found" added.
void TFormCleanInstallGuide::MarkFileNotFound(QLabel *label)
{
    // "config file found" becomes "config file not found".
    QString text = label->text();
    // The 6 characters are the space and "found": "folders config file found" is cut to "folders
    // config file".
    if (text.endsWith(QLatin1String(" found")))
        text.chop(6);
    label->setText(text + QStringLiteral(" not found"));
    // The mark lets ApplyModeLook() and changeEvent() find the label again and renew its colour.
    label->setProperty("zvFileNotFound", true);
    ColorNotFoundLabel(label);
}

// Lightness runs from 0 to 255 and is split at 128: a black background (0) picks entry 1 of the
// colour table, a white one (255) entry 0.
void TFormCleanInstallGuide::ColorNotFoundLabel(QLabel *label)
{
    // The warning colour of the background the label stands on, so it reads in both modes.
    const bool dark = label->palette().color(QPalette::Window).lightness() < 128;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ThemeColorToQColor(ThemeWarningTextColor[dark ? 1 : 0]));
    label->setPalette(pal);
}

void TFormCleanInstallGuide::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // These copies are what ButtonCancelClick() restores, so they are taken before the user can
    // touch the switch.
    keptNightMode_ = NightModeEnabled;
    keptUltraHD4K_ = UltraHD4KMode;
    // setChecked() emits toggled when the state changes. With the mode off, the box goes from
    // checked to unchecked, and without this flag NightModeClick() would treat that as the user's
    // choice.
    programChange_ = true;
    NightMode->setChecked(NightModeEnabled != 0);
    programChange_ = false;
    ApplyModeLook();
    CenterFormOnScreen(this);
}

// A plain label has no click signal, so the link's left button release is caught here and
// consumed. Enter and Leave only change the look and still go on to the base class.
bool TFormCleanInstallGuide::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LabelQuickSetupGuide && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LabelQuickSetupGuideClick();
        return true;
    }
    if (watched == LabelQuickSetupGuide && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        SetQuickSetupGuideLook(event->type() == QEvent::Enter);
    return QDialog::eventFilter(watched, event);
}

void TFormCleanInstallGuide::NightModeClick()
{
    if (programChange_)
        return;
    NightModeEnabled = NightMode->isChecked() ? 1 : 0;
    // The shared theme colours are renewed first, then the dialog is redrawn from the new mode.
    UpdateThemePalette();
    ApplyModeLook();
}

void TFormCleanInstallGuide::ApplyModeLook()
{
    // The guide shows the mode its box chooses at once; the main window follows when it closes.
    const QPalette mode = ModePalette(NightModeEnabled != 0);
    setPalette(mode);
    // A widget with a style sheet of its own (the large-screen option boxes, for their larger
    // marks) takes the application's palette rather than the guide's: it is given the mode's.
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->styleSheet().isEmpty())
            w->setPalette(mode);
    // The warning colour is set in the label's own palette, which the dialog's new palette does
    // not override, so it has to be chosen again for the new background.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->property("zvFileNotFound").toBool())
            ColorNotFoundLabel(label);
    // The link's colour depends on the mode as well; passing the real mouse position keeps a
    // hovered link in its hovered look.
    SetQuickSetupGuideLook(LabelQuickSetupGuide->underMouse());
}

// Covers palette changes that do not come through ApplyModeLook(). Recolouring sets the labels'
// palettes only, so it does not trigger this event for the dialog again.
void TFormCleanInstallGuide::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        for (QLabel *label : findChildren<QLabel *>())
            if (label->property("zvFileNotFound").toBool())
                ColorNotFoundLabel(label);
}

// Puts back the values only; neither the theme colours nor the dialog's look is rebuilt.
void TFormCleanInstallGuide::ButtonCancelClick()
{
    NightModeEnabled = keptNightMode_;
    UltraHD4KMode = keptUltraHD4K_;
}

void TFormCleanInstallGuide::LabelQuickSetupGuideClick()
{
    const QString file = QuickSetupGuideFile();
    if (IsExistingFile(file)) {
        OpenProgramDocument(this, file);
        return;
    }
    // The message is built in steps: prepare, add the text with the full path, then show.
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("File \"") + file + QStringLiteral("\" was not found. "));
    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("File access error."), -1, MessageIconError, 0, 2);
}

void TFormCleanInstallGuide::SetQuickSetupGuideLook(bool hovered)
{
    if (large_) {
        LabelQuickSetupGuide->setText(hovered ? LabelQuickSetupGuide->toolTip() : QString());
        hovered = false;   // the text itself is the large link's sign; it is not underlined
    }
    // Bright green reads on a dark window only; a light one keeps its link colour.
    QPalette pal = LabelQuickSetupGuide->palette();
    // Brightness and link colour are read from the dialog's palette, since the label's own was
    // altered by earlier calls.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    pal.setColor(QPalette::WindowText, dark ? QColor(0x00, 0xFF, 0x00) : palette().color(QPalette::Link));
    LabelQuickSetupGuide->setPalette(pal);
    QFont font = LabelQuickSetupGuide->font();
    font.setUnderline(hovered);
    LabelQuickSetupGuide->setFont(font);
}

#include "moc_uCleanInstallGuide.cpp"
