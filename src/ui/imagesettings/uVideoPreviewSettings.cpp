/*
 * Lets the user edit where each system's preview videos lie and how the media player is started.
 * Two copies of the given settings are kept: saved_ stays as it was and feeds the Reset buttons,
 * while work_ receives the folder edits. Picking a row in the system list runs SelectSystem, which
 * points CurrentFolder at that system's entry and loads it into the single folder edit. The
 * player, parameter and switch widgets hold their own state until Result lays them over work_. The
 * flag settingUp_ marks the times when the code, not the user, fills the folder edit.
 */
#include "ui/imagesettings/uVideoPreviewSettings.h"
#include "ui/common/SmallDialogs.h"

#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "core/uCommonCustom.h"
#include "ui/common/SystemListViews.h"
#include "ui/common/uMessageBox.h"
#include "ui/imagesettings/SystemSettingsRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows one information box. The calls pass no box object between them, so their order matters:
// the box is prepared, then given its text, then shown.
void Help(const QString &caption, const QString &title, const QString &text)
{
    PrepareMessageBox(false);
    AddMessageBoxText(text);
    ShowMessageBox(caption, title, -1, MessageIconInfo, 0, 2);
}

// Clamps the number before indexing the table, so -1 reads entry 0 and 70 reads entry 66. The
// length is passed along with the data, so the name need not end in a null character.
QString ConsoleName(int system)
{
    const auto name = SystemTable[size_t(std::clamp(system, 0, 66))].DisplayName;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}   // namespace

// Builds the widgets, then connects them, and only then selects a system. The order matters
// because the first selection runs through the connected list signal and writes to the labels and
// the folder edit.
TFormVideoPreviewSettings::TFormVideoPreviewSettings(const VideoPreviewSettings &settings, const TEasyGameInfo *selectedGame,
                                                     QWidget *parent)
    : QDialog(parent), saved_(settings), work_(settings)
{
    setObjectName(QStringLiteral("FormVideoPreviewSettings"));
    setWindowTitle(QStringLiteral("Video Preview Settings: Watch Game Videos With a Media Player"));
    // Both choosers are public function objects, so an opener can replace them after construction.
    // The click handlers call whatever is stored at that time and treat an empty one as a
    // cancelled choice.
    ChooseFolder = PlatformFolderChooser(this);
    // Reads the player edit when called, not now: that edit is created further down, so the
    // chooser must not run before then.
    ChoosePlayer = [this] {
        return ChooseExecutableFile(this, QStringLiteral("Select a media player executable"), VideoPreviewMediaPlayerExecutable->text());
    };
    auto *main = new QVBoxLayout(this);
    // Fills in the three label pointers that SelectSystem later writes to.
    main->addLayout(MakeSystemTitleRow(this, LabelSystemType, LabelSystemTitle, LabelSystemNotAvailable));
    SystemsVideoPreview = new QListWidget(this);
    SystemsVideoPreview->setObjectName(QStringLiteral("SystemsVideoPreview"));
    SetupSystemsIconGrid(SystemsVideoPreview, UltraHD4KMode != 0);
    // The stretch of 1 gives the list the spare height when the window grows.
    main->addWidget(SystemsVideoPreview, 1);

    auto *grid = new QGridLayout;
    // Only the last widget of a line advances the row. The folder caption takes row 0, its edit
    // and two buttons share row 1, the search hint takes row 2, and the dummy parameters end up in
    // row 8.
    int row = 0;
    // The folder is relative to the program's folder unless absolute.
    grid->addWidget(new QLabel(QStringLiteral("Folder (program relative path support, no network path)"), this), row++, 0, 1, 3);
    // Created empty, unlike the other edits, because its text depends on the selected system and
    // SelectSystem supplies it.
    VideoPreviewFolder = new QLineEdit(this);
    VideoPreviewFolder->setObjectName(QStringLiteral("VideoPreviewFolder"));
    auto *selectFolder = new QPushButton(QStringLiteral("Select"), this);
    selectFolder->setObjectName(QStringLiteral("ButtonSelectVideoPreviewFolder"));
    auto *resetFolder = new QPushButton(QStringLiteral("Reset"), this);
    resetFolder->setObjectName(QStringLiteral("ButtonResetVideoPreviewFolder"));
    grid->addWidget(VideoPreviewFolder, row, 0);
    grid->addWidget(selectFolder, row, 1);
    grid->addWidget(resetFolder, row++, 2);
    auto *snapRow = new QHBoxLayout;
    snapRow->addWidget(new QLabel(QStringLiteral("Snap Dir Auto-Search: emudir/videosnaps/; snap_dir/videosnaps/; snap_dir"), this));
    auto *snapHelp = new QPushButton(QStringLiteral("?"), this);
    snapHelp->setObjectName(QStringLiteral("ButtonSnaplDirAutoSearchHelp"));
    snapRow->addWidget(snapHelp);
    snapRow->addStretch(1);
    grid->addLayout(snapRow, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Media Player File (a program or a script)"), this), row++, 0, 1, 3);
    VideoPreviewMediaPlayerExecutable = new QLineEdit(settings.MediaPlayerFile, this);
    VideoPreviewMediaPlayerExecutable->setObjectName(QStringLiteral("VideoPreviewMediaPlayerExecutable"));
    // The placeholder is only drawn while the edit is empty. It is not part of text(), so Result
    // then returns an empty player file and not this wording.
    VideoPreviewMediaPlayerExecutable->setPlaceholderText(QStringLiteral("mpv (when empty)"));
    auto *selectPlayer = new QPushButton(QStringLiteral("Select"), this);
    selectPlayer->setObjectName(QStringLiteral("ButtonSelectVideoPreviewMediaPlayer"));
    auto *resetPlayer = new QPushButton(QStringLiteral("Reset"), this);
    resetPlayer->setObjectName(QStringLiteral("ButtonResetVideoPreviewMediaPlayer"));
    resetPlayer->setToolTip(QStringLiteral("Reset filename to current"));
    grid->addWidget(VideoPreviewMediaPlayerExecutable, row, 0);
    grid->addWidget(selectPlayer, row, 1);
    grid->addWidget(resetPlayer, row++, 2);
    // The %1 here is meant to be read by the user. It stays in the text because arg() is not
    // called on this string.
    grid->addWidget(new QLabel(QStringLiteral("Media Player Parameters          (%1 tag required for filename)"), this), row++, 0, 1, 3);
    VideoPreviewMediaPlayerParameters = new QLineEdit(settings.MediaPlayerParameters, this);
    VideoPreviewMediaPlayerParameters->setObjectName(QStringLiteral("VideoPreviewMediaPlayerParameters"));
    auto *resetParameters = new QPushButton(QStringLiteral("Reset"), this);
    auto *parametersHelp = new QPushButton(QStringLiteral("?"), this);
    grid->addWidget(VideoPreviewMediaPlayerParameters, row, 0);
    grid->addWidget(resetParameters, row, 1);
    grid->addWidget(parametersHelp, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dummy Video Media Player Parameters (%1 tag optional)"), this), row++, 0, 1, 3);
    VideoPreviewDummyVideoParameters = new QLineEdit(settings.DummyVideoParameters, this);
    VideoPreviewDummyVideoParameters->setObjectName(QStringLiteral("VideoPreviewDummyVideoParameters"));
    auto *resetDummy = new QPushButton(QStringLiteral("Reset"), this);
    grid->addWidget(VideoPreviewDummyVideoParameters, row, 0);
    grid->addWidget(resetDummy, row++, 1);
    main->addLayout(grid);

    auto *switches = new QGridLayout;
    VideoPreviewEnabled = new QCheckBox(QStringLiteral("Enabled"), this);
    VideoPreviewParentGameVideo = new QCheckBox(QStringLiteral("Parent Game Video"), this);
    VideoPreviewAutoPlay = new QCheckBox(QStringLiteral("AutoPlay"), this);
    VideoPreviewPlayDummyVideo = new QCheckBox(QStringLiteral("Play Dummy Video to Stop Current Playback"), this);
    // The switches have no handlers of their own; Result reads their state when the opener asks
    // for it.
    VideoPreviewEnabled->setChecked(settings.VideoPreviewEnabled);
    VideoPreviewParentGameVideo->setChecked(settings.VideoParentGame);
    VideoPreviewAutoPlay->setChecked(settings.VideoAutoPlay);
    VideoPreviewPlayDummyVideo->setChecked(settings.PlayDummyVideo);
    auto *autoPlayHelp = new QPushButton(QStringLiteral("?"), this);
    auto *dummyHelp = new QPushButton(QStringLiteral("?"), this);
    switches->addWidget(VideoPreviewEnabled, 0, 0);
    switches->addWidget(VideoPreviewParentGameVideo, 0, 1);
    switches->addWidget(VideoPreviewAutoPlay, 1, 0);
    switches->addWidget(new QLabel(QStringLiteral("(use with extreme caution!)"), this), 1, 1);
    switches->addWidget(autoPlayHelp, 1, 2);
    switches->addWidget(VideoPreviewPlayDummyVideo, 2, 0, 1, 2);
    switches->addWidget(dummyHelp, 2, 2);
    switches->setColumnStretch(3, 1);   // the help buttons keep their size
    main->addLayout(switches);
    auto *bottom = new QHBoxLayout;
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("ButtonVideoPreviewHelp"));
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    main->addLayout(bottom);
    // The 4K layout is given the finished main layout and both buttons, so it has to come after
    // they are built. Otherwise the window just starts at 960 by 720.
    if (UltraHD4KMode) {
        LayoutSystemSettingsWindow4K(this, main, ButtonOk, ButtonCancel);
    } else {
        resize(960, 720);
    }

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Passes a function and not a fixed pointer, because the string being edited changes with each
    // selected system. CurrentFolder looks it up anew and gives null when the system has no folder
    // entry.
    BindFolderEdit(VideoPreviewFolder, this, [this] { return CurrentFolder(); }, settingUp_);
    // Does nothing for a system without a folder entry. The chosen folder goes into the edit and
    // not straight into work_, so it takes the same way as typed text and the window shows what is
    // stored.
    connect(selectFolder, &QPushButton::clicked, this, [this] {
        if (!CurrentFolder())
            return;
        const QString chosen = ChooseFolder ? ChooseFolder(QStringLiteral("Select a folder for video preview\r\n") + LabelSystemTitle->text())
                                            : QString();
        if (!chosen.isEmpty())
            VideoPreviewFolder->setText(chosen);
    });
    // Restores the selected system's folder as it was when the window opened; other systems keep
    // their edits.
    connect(resetFolder, &QPushButton::clicked, this, [this] {
        // This test also guards the indexing below: a non-null result proves that system_ is at
        // least 1 and within the array chosen by arcade_.
        if (!CurrentFolder())
            return;
        VideoPreviewFolder->setText(arcade_ ? saved_.ArcadeVideoFolders[size_t(system_)] : saved_.ConsoleVideoFolders[size_t(system_)]);
    });
    // An empty choice leaves both the player and its parameters alone. SavedParameters is
    // optional: when the opener has not set it, only the file name changes.
    connect(selectPlayer, &QPushButton::clicked, this, [this] {
        const QString chosen = ChoosePlayer ? ChoosePlayer() : QString();
        if (chosen.isEmpty())
            return;
        VideoPreviewMediaPlayerExecutable->setText(chosen);
        // Each player keeps its own parameters: show the ones saved for the new player.
        if (SavedParameters)
            VideoPreviewMediaPlayerParameters->setText(SavedParameters(chosen));
    });
    // Restores the file name alone. The parameters have their own Reset, so text typed for them
    // survives this one.
    connect(resetPlayer, &QPushButton::clicked, this, [this] { VideoPreviewMediaPlayerExecutable->setText(saved_.MediaPlayerFile); });
    // Goes back to the parameters the window was opened with, whichever player is in the edit by
    // now; SavedParameters is not asked here.
    connect(resetParameters, &QPushButton::clicked, this,
            [this] { VideoPreviewMediaPlayerParameters->setText(saved_.MediaPlayerParameters); });
    connect(resetDummy, &QPushButton::clicked, this, [this] { VideoPreviewDummyVideoParameters->setText(saved_.DummyVideoParameters); });
    // The help handlers capture nothing, yet they still name this window as context, so the
    // connections end with it.
    connect(snapHelp, &QPushButton::clicked, this, [] {
        Help(QStringLiteral("Help"), QStringLiteral("What is Snap Dir Auto-Search ?"),
             QStringLiteral("    Without a custom folder, videos are looked for in a \"videosnaps\" sub-folder of the emulator's "
                            "folder, in a \"videosnaps\" sub-folder of the snapshot folder, and in the snapshot folder itself "
                            "mixed with the images (not recommended).\r\n\r\n    These places are searched also when a custom "
                            "folder is set."));
    });
    connect(parametersHelp, &QPushButton::clicked, this, [] {
        Help(QStringLiteral("Info"), QStringLiteral("Required parameter."),
             QStringLiteral("    The %1 tag is replaced by the video file name. Some players need their switches before the "
                            "file, others accept them before or after it. The tag is also required for scripts; extra tags are "
                            "not supported. The program quotes the file itself.\r\n\r\n    An auto-close parameter is "
                            "recommended, for example mpv's --keep-open=no."));
    });
    connect(dummyHelp, &QPushButton::clicked, this, [] {
        Help(QStringLiteral("Help"), QStringLiteral("Play Dummy Video to Stop Current Playback"),
             QStringLiteral("    The video preview runs until the player ends it. With this switch the player is started "
                            "on a dummy video when a game without a video is selected. The %1 tag is optional here; empty "
                            "dummy parameters mean the player parameters.\r\n\r\n    The video also stops when a game starts "
                            "or the program closes. The file \"resources/images/novideo.avi\" must exist."));
    });
    connect(autoPlayHelp, &QPushButton::clicked, this, [] {
        Help(QStringLiteral("Info"), QStringLiteral("AutoPlay video previews."),
             QStringLiteral("    Auto-play may overload the system when games are changed quickly.\r\n\r\n    Play manually with "
                            "the \"Shift-V\" shortcut, the \"Play Video Preview\" tool button or pop-up item, or an arcade "
                            "controller button."));
    });
    connect(help, &QPushButton::clicked, this, [] {
        Help(QStringLiteral("Help"), QStringLiteral("How to watch game video previews."),
             QStringLiteral("    1. Choose a media player executable (or a script). Without one, mpv is used when it is "
                            "installed.\r\n    2. Give its parameters with the %1 tag for the video file.\r\n    3. Set a "
                            "folder per system (sub-folders are not searched).\r\n    4. \"Enabled\" turns the preview on; "
                            "\"Parent Game Video\" lets a clone use its parent's video; \"AutoPlay\" plays the video as soon as "
                            "a game is selected; \"Play Dummy Video\" stops playback with the dummy video."));
    });
    // The item is null when the list loses its current row, and the last system then stays
    // selected. An arcade row carries its system number in the Image role, a console row in the
    // StateImage role, so the kind must be known before the number is read.
    connect(SystemsVideoPreview, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            SelectSystem(IsArcadeSystemItem(item), IsArcadeSystemItem(item) ? item->data(SystemItemRoles::Image).toInt()
                                                                           : item->data(SystemItemRoles::StateImage).toInt());
    });
    // Starts on the selected game's system. If that finds no row, the first one is used, provided
    // the list is not empty.
    if (!SelectGameSystemItem(SystemsVideoPreview, selectedGame, true) && SystemsVideoPreview->count() > 0)
        SystemsVideoPreview->setCurrentRow(0);
    // Emits the signal by hand, since Qt stays silent when the row was already current, and the
    // labels and folder would then stay blank. If the signal has already run, SelectSystem merely
    // loads the same values again.
    if (QListWidgetItem *item = SystemsVideoPreview->currentItem())
        SystemsVideoPreview->currentItemChanged(item, nullptr);
    // Cleared only after the first system is loaded, so that filling the edit for the first time
    // still counts as setting up.
    settingUp_ = false;
    SystemsVideoPreview->setFocus();
}

// Gives the entry in work_ that the folder edit stands for, so writing through the pointer changes
// the result. Number 0 has no folder in either array: arcade systems run from 1 to
// ArcadeSystemCount - 1 and consoles from 1 to 66. Before the first selection system_ is -1, which
// gives null, so callers must test the pointer.
QString *TFormVideoPreviewSettings::CurrentFolder()
{
    if (arcade_ && system_ >= 1 && system_ < ArcadeSystemCount)
        return &work_.ArcadeVideoFolders[size_t(system_)];
    if (!arcade_ && system_ >= 1 && system_ < 67)
        return &work_.ConsoleVideoFolders[size_t(system_)];
    return nullptr;
}

// Makes a system current and shows its names and folder. It stores nothing from the edit first, so
// the previous system's folder must already be in work_.
void TFormVideoPreviewSettings::SelectSystem(bool arcade, int system)
{
    // The old value is put back at the end and not simply cleared: during construction the flag is
    // already true and has to stay so after this call.
    const bool was = settingUp_;
    settingUp_ = true;
    // Both must be set before CurrentFolder is called below, as it reads them to choose the array
    // and the index.
    arcade_ = arcade;
    system_ = system;
    QString kind;
    GetSystemKindName(system, arcade, kind);
    // The kind name is used for consoles only; arcade systems show a fixed word.
    LabelSystemType->setText(arcade ? QStringLiteral("ARCADE") : kind.toUpper());
    LabelSystemTitle->setText((arcade ? ArcadeSystemTitle(system) : ConsoleName(system)).toUpper());
    const QListWidgetItem *item = SystemsVideoPreview->currentItem();
    // Looks at the list's current row and not at the arguments, so a direct call for another
    // system would still show the state of the selected row. Without a row the label is hidden.
    LabelSystemNotAvailable->setVisible(item && item->data(SystemItemRoles::Ghosted).toBool());
    const QString *folder = CurrentFolder();
    // A system without a folder entry shows an empty edit, not the previous system's folder.
    VideoPreviewFolder->setText(folder ? *folder : QString());
    settingUp_ = was;
}

// Starts from work_ because only it holds the folders of all systems, then takes the rest from the
// widgets. It changes nothing in the window, so it can be called repeatedly.
VideoPreviewSettings TFormVideoPreviewSettings::Result() const
{
    VideoPreviewSettings r = work_;
    // Only the file name is trimmed, so blanks around a pasted path do not become part of it; both
    // parameter texts are returned exactly as typed.
    r.MediaPlayerFile = VideoPreviewMediaPlayerExecutable->text().trimmed();
    r.MediaPlayerParameters = VideoPreviewMediaPlayerParameters->text();
    r.DummyVideoParameters = VideoPreviewDummyVideoParameters->text();
    r.VideoPreviewEnabled = VideoPreviewEnabled->isChecked();
    r.VideoParentGame = VideoPreviewParentGameVideo->isChecked();
    r.VideoAutoPlay = VideoPreviewAutoPlay->isChecked();
    r.PlayDummyVideo = VideoPreviewPlayDummyVideo->isChecked();
    return r;
}

#include "moc_uVideoPreviewSettings.cpp"
