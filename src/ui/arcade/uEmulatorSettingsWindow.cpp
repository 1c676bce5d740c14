/*
 * Supplies the frame that emulator settings windows share: a header, a scrolling body of columns
 * and a bottom row of buttons. Derived constructors fill the columns through helpers that register
 * widgets by name, and later code fetches them with Control. On showing, the header is coloured
 * and FormShow fills its texts, then loads the values through the virtual ButtonReadFileClick; Ok
 * passes through done to the virtual SaveSettings. The context's mode selects between one game's
 * settings (1) and the emulator's defaults.
 */
#include "ui/arcade/uEmulatorSettingsWindow.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "media/icons/ProgramIcons.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "ui/common/TFolderListEditor.h"
#include "appearance/TGaugeBar2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

TEmulatorSettingsWindow::TEmulatorSettingsWindow(const EmulatorSettingsContext &context, int system, QWidget *parent)
    : QDialog(parent), context_(context), system_(system)
{
    setWindowTitle(QStringLiteral("Emulator Settings"));
    // Kept as a replaceable function; done skips the report when it is empty.
    ShowSaveErrors = [](const QStringList &errors) {
        ShowSettingsError(QStringLiteral("Failed to update settings."), errors.join(QStringLiteral("\r\n")));
    };
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(4);

    const Header header = MakeHeader();
    auto *file = new QLabel;
    Register(file, QStringLiteral("LabelReadFileIni"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header.Grid->addWidget(file, 2, 1, 1, 2);
    // A plain two-colour bar: the emulator's tint fading to the bottom colour.
    if (auto *panel = qobject_cast<TPanelEx *>(header.Panel))
        panel->SetStyle(TPanelEx::vgSimple);
    outer->addWidget(header.Panel);

    auto *bodyWidget = new QWidget;
    body_ = new QGridLayout(bodyWidget);
    // The stretch of 1 gives the body the extra height, while the header and button row keep
    // theirs.
    outer->addWidget(ScrollingPage(bodyWidget), 1);

    auto *bottom = new QWidget;
    Register(bottom, QStringLiteral("PanelBottom"));
    auto *row = new QHBoxLayout(bottom);
    auto button = [this, row](const char *name, const char *caption, std::function<void()> click) {
        TBitBtnEx *b = BottomButton(row, name, caption, this, std::move(click));
        // Measured from the caption in the button's own font, so a longer caption is not cut: a
        // text 100 pixels wide gives a minimum of 132.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32);
        return b;
    };
    // The virtual call is resolved at the click, so the derived window's reload runs although the
    // button is made in the base constructor.
    button("ButtonReadFile", "Reload Settings", [this] { ButtonReadFileClick(); });
    row->addStretch(1);
    // Ok and Cancel differ only in the result given to done, which saves for Accepted alone.
    button("ButtonOk", "Ok", [this] { done(QDialog::Accepted); })->setDefault(true);
    button("ButtonCancel", "Cancel", [this] { done(QDialog::Rejected); });
    outer->addWidget(bottom);
}

QVBoxLayout *TEmulatorSettingsWindow::Column(int column)
{
    // value gives null for a column not made yet, so a column is created on first request and
    // later calls share its layout.
    if (QVBoxLayout *existing = columns_.value(column))
        return existing;
    QVBoxLayout *box = AddColumn(body_, column);
    columns_.insert(column, box);
    return box;
}

TEditEx *TEmulatorSettingsWindow::EditWithButton(QGroupBox *group, const QString &name, const QString &caption,
                                                 const QString &buttonCaption, std::function<void()> click)
{
    if (!caption.isEmpty())
        Label(group, name + QStringLiteral("Label"), caption);
    auto *row = new QHBoxLayout;
    auto *edit = new TEditEx;
    Register(edit, name);
    row->addWidget(edit, 1);
    auto *b = new TBitBtnEx;
    b->setText(buttonCaption);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(buttonCaption) + 24);
    // The caption is part of the registered name, so changing it also changes the name to look up:
    // "Exe" with caption "Find" becomes "ExeButtonFind".
    Register(b, name + QStringLiteral("Button") + buttonCaption);
    // Having the window as context ends the connection when the window goes, so the callback may
    // capture it.
    connect(b, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    row->addWidget(b);
    // Relies on the group having a vertical layout. The row and its widgets get their parent here,
    // and with it their owner.
    static_cast<QVBoxLayout *>(group->layout())->addLayout(row);
    return edit;
}

TFolderListEditor *TEmulatorSettingsWindow::FolderList(QVBoxLayout *column, const QString &caption, bool withStates)
{
    // Qualified because the plain name would find this method, which takes other parameters. The
    // pointer is kept for later use, and a second call replaces it.
    folders_ = EditorControls::FolderList(column, QStringLiteral("FolderROMs"), caption, withStates);
    return folders_;
}

void TEmulatorSettingsWindow::SetHeader(const QString &title, const QString &versionLine, const QString &fileLine,
                                        const QString &statusLine)
{
    SetHeaderTexts(title, versionLine, statusLine);
    static_cast<QLabel *>(Control(QStringLiteral("LabelReadFileIni")))->setText(fileLine);
}

void TEmulatorSettingsWindow::ApplyLargeLayout(int width, int height)
{
    // Outside the large mode the size set by the derived constructor stands.
    if (!UltraHD4KMode)
        return;
    SetLargeLayoutMetrics(this);
    // The file line reads as the version line above it.
    SetControlFontSize(Control(QStringLiteral("LabelReadFileIni")), 14);
    resize(width, height);
}

void TEmulatorSettingsWindow::FormShow()
{
    const EmulatorSettingsContext &c = context_;
    // A version the probe did not find is no title: the emulator's name is.
    const bool knownVersion = IsKnownVersionText(c.versionText);
    auto *fileLine = static_cast<QLabel *>(Control(QStringLiteral("LabelReadFileIni")));
    // For one game the title falls back to the system's title when the game has none, and a known
    // version moves to a second line below the name.
    if (c.mode == 1) {
        SetHeader(c.gameTitle.isEmpty() ? ArcadeSystemTitle(system_) : c.gameTitle,
                  QStringLiteral("name: ") + c.gameNameLine + (knownVersion ? QStringLiteral("\n") + c.versionText : QString()),
                  c.gameFile, QStringLiteral("Game Status\n") + c.availabilityName);
        // Not every window has a folder list, so a missing group is accepted. The folders stay
        // visible for a game but cannot be edited.
        if (QWidget *group = Control(QStringLiteral("FolderROMsGroupBox")))
            group->setEnabled(false);
    } else {
        SetHeader(knownVersion ? c.versionText : ArcadeSystemTitle(system_), c.exePath + QStringLiteral("\n") + c.defaultsFile,
                  c.defaultsFile, QString());
    }
    // The defaults file is named on the version line already; a game's file has a line of its own.
    fileLine->setVisible(c.mode == 1);
    // Loads last, once the header is filled; a derived FormShow that calls this one finds the
    // values loaded on return.
    ButtonReadFileClick();
}

void TEmulatorSettingsWindow::ColorHeader()
{
    const int side = HeaderPictureSize();
    const QPixmap emulator = ArcadeSystemIcon(system_, side);
    // A game puts its status icon first and the emulator second; otherwise the emulator leads and
    // the information icon follows.
    if (context_.mode == 1)
        SetHeaderLook(false, 0, system_, context_.gameStatusIcon, emulator);
    else
        SetHeaderLook(false, 0, system_, emulator, InterfaceIcon(QStringLiteral("info.ico"), side));
    // The tint is light by day and dark at night: the header's texts take the opposite.
    const QColor text = NightModeEnabled ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
    for (const char *name : {"SystemIcon", "LabelGameTitle", "LabelEmulatorVersion", "LabelGameStatus", "LabelReadFileIni"})
        if (QWidget *label = Control(QString::fromLatin1(name))) {
            // The palette is copied, changed in one role and set back, so the label's other
            // colours are kept.
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, text);
            label->setPalette(pal);
        }
}

void TEmulatorSettingsWindow::showEvent(QShowEvent *event)
{
    // Colours are applied at each showing, but FormShow sits behind FirstShowing because it
    // reloads the file and would overwrite edits. Both run before the base handler.
    ColorHeader();
    if (FirstShowing())
        FormShow();
    QDialog::showEvent(event);
}

void TEmulatorSettingsWindow::done(int result)
{
    // QDialog also sends Escape here, as Rejected, so it closes without saving just as Cancel
    // does.
    if (result == QDialog::Accepted) {
        // Returning before the base call keeps the window open with nothing saved.
        if (EditingRomFolder())
            return;
        const SettingsSaveResult saved = SaveSettings();
        // A failed save is reported, and the window then closes with Accepted all the same.
        if (!saved.Ok() && ShowSaveErrors)
            ShowSaveErrors(saved.errors);
    }
    QDialog::done(result);
}

#include "moc_uEmulatorSettingsWindow.cpp"
