/*
 * Runs a modal window in which the user picks an input file, a save state, memory cards or a movie
 * for one arcade game, and turns the choices into emulator arguments. The four pages are numbered
 * 0 to 3, and that number indexes their buttons, covers and folder labels as well as their lists
 * and rows. A page reads its files from disk when its "Enabled" box is ticked; the rows are then
 * the data and the tree widget a copy of them, item by item in the same order. Selecting a row
 * travels through the list's selection signal to the name boxes. Confirm gathers everything into
 * one choice, has it checked and built into arguments, and only then lets the window close with
 * the accepted result.
 */
#include "ui/arcade/uArcadeRunExtraParameters.h"

#include "core/ArcadeSystems.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/TextHelpers.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/ThemeState.h"
#include "catalogue/GamesListItems.h"
#include "media/icons/ProgramIcons.h"
#include "ui/common/SmallDialogs.h"
#include "ui/common/uMessageBox.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position here is the page number used throughout: 0 input, 1 save state, 2 memory cards, 3
// movie. Changing the order means changing ListOfPage, KindOfPage and the order of the makePage
// calls too.
const char *PageCaptions[] = {"Playback/Record an Input File", "Load a Save State", "Insert Memory Card",
                              "Record Current Section to a Movie"};
// Indexed by movieKind_. The order must stay the same as in the kind captions, the switch names
// and the movie table in KindOfPage.
const char *MovieExtensions[] = {".avi", ".mng", ".wav"};

// The list gets a fourth column only when folderColumn is set, and ShowRows later looks at the
// column count to decide whether to write the folder.
QTreeWidget *NewList(QWidget *parent, const QString &name, bool folderColumn)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor by itself; a rename starts only through
    // StartExtraFileRename, which also locks the Confirm and Abort buttons.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers{QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date Modified")};
    if (folderColumn)
        headers << QStringLiteral("Folder");
    list->setHeaderLabels(headers);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    // This only draws the arrow. The widget never sorts its items itself: the rows are sorted by
    // SortExtraFileRows and then shown again, so that item and row numbers stay equal.
    list->header()->setSortIndicator(2, Qt::DescendingOrder);
    list->setColumnWidth(0, 300);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

// Name boxes refuse the characters a file name cannot hold, typed, pasted or dropped alike.
// Text put in by the window itself ("Reset to Title") is checked where it is used.
class NameValidator : public QValidator {
public:
    // With path set, the refused characters are those for a whole path, as the memory card slots
    // need; without it, those for a bare file name.
    NameValidator(QObject *parent, bool path) : QValidator(parent), path_(path) {}
    State validate(QString &input, int &) const override
    {
        // One refused character makes the whole input Invalid, which the line edit answers by not
        // taking the change. Empty text passes, because the loop finds nothing to refuse.
        for (QChar c : input)
            if (IsRefusedNameCharacter(c, path_))
                return Invalid;
        return Acceptable;
    }

private:
    bool path_;
};

// A picture of the standard icon layout the games list uses.
QPixmap StandardPicture(int index, int size)
{
    // An index below zero or past the end gives a null pixmap, so a label without a known icon
    // just stays blank.
    const std::vector<IconFileRef> files = StandardIconFiles();
    if (index < 0 || size_t(index) >= files.size())
        return QPixmap();
    return InterfaceIcon(files[size_t(index)].Name, size, files[size_t(index)].Folder);
}

} // namespace

// Builds all four pages at once but reads no file list until a page is enabled. The folders are
// worked out first, since the pages and their signal handlers use them, and the signals are
// connected before the closing block that sets the first page and mode.
TFormArcadeRunGameExtraMAME::TFormArcadeRunGameExtraMAME(const RunExtraRequest &request, QWidget *parent)
    : QDialog(parent), request_(request)
{
    setObjectName(QStringLiteral("FormArcadeRunGameExtraMAME"));
    setWindowTitle(QStringLiteral("Run with Extra Parameters"));
    const GameRecord &game = request.game;
    const bool supermodel = request.arcadeSystem == ArcadeSystemSupermodel;
    const QString emulatorFolder = QFileInfo(request.executable).absolutePath();
    // Both path parts either stay empty or end with a slash, so they can be put in front of a name
    // without a test. A machine "abc" gives "abc/".
    if (!request.machine.isEmpty())
        machinePart_ = request.machine + QLatin1Char('/');
    if (!game.SoftwareList.isEmpty())
        listPart_ = game.SoftwareList + QLatin1Char('/');
    // Supermodel uses only the save state page: no option files are read, and the input, memory
    // card and snapshot roots stay empty.
    if (supermodel) {
        defaults_.stateFolder = QStringLiteral("Saves");
    } else {
        // When the executable is not an existing file, an empty list of option files is read, so
        // the values are those ReadRunExtraDefaults gives without any file.
        defaults_ = ReadRunExtraDefaults(QFileInfo(request.executable).isFile() ? request.optionFiles : QStringList());
        inputRoot_ = ResolveRunExtraFolder(defaults_.inputFolder, emulatorFolder);
        memcardRoot_ = ResolveRunExtraFolder(defaults_.memcardFolder, emulatorFolder);
        snapshotRoot_ = ResolveRunExtraFolder(defaults_.snapshotFolder, emulatorFolder);
        // The subfolder is appended directly, with no separator added, so snapshotRoot_ has to end
        // with a slash. listPart_ brings its own slash or is empty.
        movieRoot_ = snapshotRoot_ + QStringLiteral("record_video/") + listPart_;
        cards_ = ReadMemoryCardSupport(request.memcardSupportFile, request.memcardSection);
    }
    stateRoot_ = ResolveRunExtraFolder(defaults_.stateFolder, emulatorFolder);

    auto *root = new QVBoxLayout(this);
    // The header: the emulator's and the game's icons beside the title and the name lines.
    const int iconSide = UltraHD4KMode ? 68 : 32;
    SystemIcon = new QLabel(this);
    SystemIcon->setObjectName(QStringLiteral("SystemIcon"));
    SystemIcon->setFixedSize(iconSide, iconSide);
    SystemIcon->setPixmap(StandardPicture(GetSystemIconIndex(request.arcadeSystem, false), iconSide));
    GameIcon = new QLabel(this);
    GameIcon->setObjectName(QStringLiteral("GameIcon"));
    GameIcon->setFixedSize(iconSide, iconSide);
    // ShownIconType wins when it is zero or more; a negative value falls back to the game's
    // IconType.
    GameIcon->setPixmap(StandardPicture(GetStatusIconIndex(game.ShownIconType >= 0 ? game.ShownIconType : game.IconType,
                                                           game.SoftwareList, game.Availability, request.greyIcons),
                                        iconSide));
    LabelGameTitle = new QLabel(game.Title, this);
    LabelGameTitle->setObjectName(QStringLiteral("LabelGameTitle"));
    QFont big = LabelGameTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    LabelGameTitle->setFont(big);
    // A game from a software list gets two more lines, the list and the machine it runs with. The
    // list's Category is shown when there is one, otherwise its plain name.
    QString nameText = QStringLiteral("name: ") + request.gameNameLine + QStringLiteral("\n") + request.versionText;
    if (!game.SoftwareList.isEmpty())
        nameText += QStringLiteral("\nsoftware list: ") + (game.Category.isEmpty() ? game.SoftwareList : game.Category)
                  + QStringLiteral("\nrun with machine [") + request.machine + QStringLiteral("]: ") + request.machineTitle;
    LabelGameName = new QLabel(nameText, this);
    LabelGameName->setObjectName(QStringLiteral("LabelGameName"));
    auto *header = new QHBoxLayout;
    header->addWidget(SystemIcon, 0, Qt::AlignTop);
    header->addWidget(GameIcon, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->addWidget(LabelGameTitle);
    names->addWidget(LabelGameName);
    header->addLayout(names, 1);
    root->addLayout(header);

    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    NotebookPages = new QStackedWidget(this);
    for (int page = 0; page < 4; ++page) {
        // PageButtons is filled by page number, and the click handler captures page by value, so
        // each button keeps its own number after the loop ends.
        PageButtons[size_t(page)] = new QPushButton(QString::fromLatin1(PageCaptions[page]), this);
        PageButtons[size_t(page)]->setObjectName(QStringLiteral("PageButton%1").arg(page + 1));
        PageButtons[size_t(page)]->setCheckable(true);
        raisedPages_.Add(buttons, PageButtons[size_t(page)]);
        connect(PageButtons[size_t(page)], &QPushButton::clicked, this, [this, page] { ShowPage(page); });
    }
    buttons->addStretch(1);
    root->addWidget(NotebookPages, 1);

    // Makes one page: an "Enabled" box that stays visible, and below it a cover widget holding
    // everything else, hidden until the box is ticked. It returns the cover's layout for the
    // caller to fill. The calls must come in page order, because the stacked widget numbers its
    // pages by the order they are added.
    const auto makePage = [this](QCheckBox *&enabled, int page) {
        auto *pageWidget = new QWidget(NotebookPages);
        auto *layout = new QVBoxLayout(pageWidget);
        enabled = new QCheckBox(QStringLiteral("Enabled"), pageWidget);
        layout->addWidget(enabled);
        auto *cover = new QWidget(pageWidget);
        covers_[size_t(page)] = cover;
        cover->setVisible(false);
        // The cover's stretch of 100 against 1 for the spacer below gives it nearly all of the
        // height once it is shown.
        layout->addWidget(cover, 100);
        layout->addStretch(1);   // keeps "Enabled" at the top while the page is covered
        NotebookPages->addWidget(pageWidget);
        connect(enabled, &QCheckBox::toggled, this, [this, page] { PageEnabledChanged(page); });
        ApplyEnabledCheckColor(enabled);
        auto *content = new QVBoxLayout(cover);
        content->setContentsMargins(0, 0, 0, 0);
        return content;
    };

    // Input.
    QVBoxLayout *input = makePage(Enabled_PlaybackRecordInput, 0);
    auto *modes = new QHBoxLayout;
    InputPlayback = new QRadioButton(QStringLiteral("Playback"), this);
    InputRecord = new QRadioButton(QStringLiteral("Record"), this);
    InputPlayback->setChecked(true);
    modes->addWidget(InputPlayback);
    modes->addWidget(InputRecord);
    InputExitEmulatorAfterInputPlayback = new QCheckBox(QStringLiteral("Exit Emulator After Input Playback"), this);
    InputRecordTimecodeFile = new QCheckBox(QStringLiteral("Record an Input Timecode File"), this);
    InputExitEmulatorAfterInputPlayback->setChecked(defaults_.exitAfterPlayback);
    InputRecordTimecodeFile->setChecked(defaults_.recordTimecode);
    // Only the switches this MAME takes are offered.
    InputPlayback->setEnabled(request.switches.Offers(QStringLiteral("playback")));
    InputRecord->setEnabled(request.switches.Offers(QStringLiteral("record")));
    modes->addWidget(InputExitEmulatorAfterInputPlayback);
    modes->addWidget(InputRecordTimecodeFile);
    modes->addStretch(1);
    input->addLayout(modes);
    InputListView = NewList(this, QStringLiteral("InputListView"), true);
    input->addWidget(InputListView, 1);
    auto *inputName = new QHBoxLayout;
    auto *inputNameLabel = new QLabel(QStringLiteral("Selected File (file extension optional)"), this);
    inputNameLabel->setObjectName(QStringLiteral("LabelInputFileName"));
    InputFileName = new QLineEdit(this);
    InputFileName->setObjectName(QStringLiteral("InputFileName"));
    InputFileName->setValidator(new NameValidator(InputFileName, false));
    auto *inputReset = new QPushButton(QStringLiteral("Reset"), this);
    auto *inputResetTitle = new QPushButton(QStringLiteral("Reset to Title"), this);
    inputResetTitle->setObjectName(QStringLiteral("ButtonInputResetToTitle"));
    inputReset->setObjectName(QStringLiteral("ButtonInputReset"));
    // The order matters: LayoutRunExtraLarge gives the first button the wider minimum, for the
    // longer caption.
    inputResets_ = {inputResetTitle, inputReset};
    inputName->addWidget(inputNameLabel);
    inputName->addWidget(InputFileName, 1);
    inputName->addWidget(inputResetTitle);
    inputName->addWidget(inputReset);
    input->addLayout(inputName);
    connect(InputPlayback, &QRadioButton::clicked, this, [this] { InputModeChanged(); });
    connect(InputRecord, &QRadioButton::clicked, this, [this] { InputModeChanged(); });
    connect(inputReset, &QPushButton::clicked, this, [this] { InputFileName->setText(request_.game.SetName + QStringLiteral(".inp")); });
    connect(inputResetTitle, &QPushButton::clicked, this, [this] { InputFileName->setText(request_.game.Title + QStringLiteral(".inp")); });
    // textEdited comes only from the user's own editing, not from setText. With textChanged, a
    // playback file shown in the box would also become the name to record under.
    connect(InputFileName, &QLineEdit::textEdited, this, [this](const QString &t) { recordName_ = t; });
    // Playback is already checked here and the toggled signal is connected only below, so the
    // starting state has to be set by hand.
    for (QWidget *w : std::initializer_list<QWidget *>{InputFileName, inputReset, inputResetTitle})
        w->setEnabled(false);
    // This listens to toggled, not clicked, because the constructor may check Record by code
    // further down, and clicked is not sent for that.
    connect(InputRecord, &QRadioButton::toggled, this, [inputNameLabel, inputReset, inputResetTitle, this](bool record) {
        for (QWidget *w : std::initializer_list<QWidget *>{InputFileName, inputReset, inputResetTitle})
            w->setEnabled(record);
        inputNameLabel->setText(record ? QStringLiteral("New File (file extension optional)")
                                       : QStringLiteral("Selected File (file extension optional)"));
    });

    // Save state.
    QVBoxLayout *state = makePage(Enabled_LoadSaveState, 1);
    SaveStateListView = NewList(this, QStringLiteral("SaveStateListView"), false);
    state->addWidget(SaveStateListView, 1);
    AutoSaveState = new QCheckBox(QStringLiteral("Auto Save State"), this);
    AutoSaveState->setChecked(defaults_.autosave);
    // The box shows only when the option files have the autosave setting and the emulator takes
    // the switch; its checked state is set either way.
    AutoSaveState->setVisible(defaults_.mainHasAutosave && request.switches.Offers(QStringLiteral("autosave")));
    state->addWidget(AutoSaveState);
    LabelLoadSaveStateNotSupportedMsg = new QLabel(QStringLiteral("Save states are not officially supported by this machine!"), this);
    QFont fixed(QStringLiteral("Monospace"));
    LabelLoadSaveStateNotSupportedMsg->setFont(fixed);
    state->addWidget(LabelLoadSaveStateNotSupportedMsg);
    // For a software list game it is the machine that saves states, so the machine's flag counts,
    // not that of the software entry. Any value other than 1 shows the notice.
    const int saveStateFlag = game.SoftwareList.isEmpty() ? game.SaveState : request.machineSaveState;
    LabelLoadSaveStateNotSupportedMsg->setVisible(!supermodel && saveStateFlag != 1);

    // Memory cards.
    QVBoxLayout *cards = makePage(Enabled_InsertMemoryCard, 2);
    // The file has one section per set name, with the keys slot1 to slot4. SaveLastUsedMemoryCards
    // writes the same layout.
    IniFile lastUsed(request.memcardLastUsedFile);
    for (int slot = 0; slot < 4; ++slot) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Slot %1").arg(slot + 1), this);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("MemoryCardSlot%1").arg(slot + 1));
        box->setValidator(new NameValidator(box, true));
        auto *select = new QPushButton(QStringLiteral("Select"), this);
        auto *last = new QPushButton(QStringLiteral("Last Used"), this);
        auto *clear = new QPushButton(QStringLiteral("Clear"), this);
        SlotBoxes[size_t(slot)] = box;
        // A slot that was never remembered reads as an empty string, which leaves its box empty.
        const QString remembered = lastUsed.ReadString(game.SetName, QStringLiteral("slot%1").arg(slot + 1), QString());
        box->setText(remembered);
        // The tooltip is also the storage for "Last Used": that button copies it back into the
        // box. Changing the tooltip later would change what the button restores.
        box->setToolTip(remembered);
        for (QWidget *w : std::initializer_list<QWidget *>{label, box, select, last, clear}) {
            row->addWidget(w, w == box ? 1 : 0);
            // A slot without an option name is disabled and hidden, except slot 1, which stays
            // visible but disabled. SaveLastUsedMemoryCards later reads the enabled state to
            // decide which slots to write.
            w->setEnabled(!cards_.slotOption[size_t(slot)].isEmpty());
            w->setVisible(!cards_.slotOption[size_t(slot)].isEmpty() || slot == 0);
        }
        connect(clear, &QPushButton::clicked, box, &QLineEdit::clear);
        connect(last, &QPushButton::clicked, box, [box] { box->setText(box->toolTip()); });
        connect(select, &QPushButton::clicked, this, [this, box, slot] {
            // A card's extension may carry one more character ("neo", "neo1"): both are offered.
            QStringList patterns;
            for (const QString &e : cards_.extensions)
                patterns << QStringLiteral("*.") + e << QStringLiteral("*.") + e + QLatin1Char('?');
            // MAME makes its memory-card folder with the first card: until then the picker
            // opens in the nearest folder that exists.
            QString start = memcardRoot_.isEmpty() ? QString() : QDir::cleanPath(memcardRoot_);
            // With "/m/cards/x" where only "/m" exists, start goes to "/m/cards" and then to "/m",
            // where the loop ends. At the root the parent equals the folder itself, and the break
            // keeps the loop from running forever.
            while (!start.isEmpty() && !QFileInfo(start).isDir()) {
                const QString up = QFileInfo(start).absolutePath();
                if (up == start)
                    break;
                start = up;
            }
            // For the single extension "neo" this is "*.neo;*.neo?". It is used twice in the
            // filter, once in the caption and once as the pattern itself.
            const QString cards = patterns.join(QLatin1Char(';'));
            const QString file = OpenFileDialog(22, QStringLiteral("Select a memory card file for SLOT %1").arg(slot + 1),
                                                QStringLiteral("Memory Card Files (") + cards + QStringLiteral(")|") + cards
                                                    + QStringLiteral("|All Files (*.*)|*.*"),
                                                start, true);
            // A cancelled dialog returns an empty name, and the slot keeps what it had.
            if (!file.isEmpty())
                box->setText(file);
        });
        cards->addLayout(row);
    }
    MemoryCardListView = NewList(this, QStringLiteral("MemoryCardListView"), true);
    cards->addWidget(MemoryCardListView, 1);
    // The value -1 leaves the choice of slot to AssignMemoryCardToSlot, which goes by the file's
    // extension.
    connect(MemoryCardListView, &QTreeWidget::itemDoubleClicked, this, [this] { AssignMemoryCardToSlot(-1); });
    // A software list game needs a known machine before cards can be inserted. Confirm checks this
    // button's state again, so a disabled page adds no cards.
    if (!cards_.supported || (!game.SoftwareList.isEmpty() && request.machine.isEmpty()))
        PageButtons[2]->setEnabled(false);

    // Movie.
    QVBoxLayout *movie = makePage(Enabled_RecordMovie, 3);
    auto *kinds = new QHBoxLayout;
    const char *kindCaptions[] = {"AVI File", "MNG File", "WAV File"};
    for (int k = 0; k < 3; ++k) {
        MovieKinds[size_t(k)] = new QRadioButton(QString::fromLatin1(kindCaptions[k]), this);
        kinds->addWidget(MovieKinds[size_t(k)]);
        connect(MovieKinds[size_t(k)], &QRadioButton::clicked, this, [this, k] { SetMovieKind(k); });
        // Same order as the captions above and as MovieExtensions, since k indexes all three.
        static const char *switches[] = {"aviwrite", "mngwrite", "wavwrite"};
        MovieKinds[size_t(k)]->setEnabled(request.switches.Offers(QString::fromLatin1(switches[k])));
    }
    MovieKinds[0]->setToolTip(QStringLiteral("Uncompressed video/audio, huge space disk required!"));
    MovieKinds[0]->setChecked(true);
    kinds->addStretch(1);
    movie->addLayout(kinds);
    LabelRecordMovieRootFolder = new QLabel(QStringLiteral("Root folder:") + QLatin1Char(' ') + movieRoot_, this);
    movie->addWidget(LabelRecordMovieRootFolder);
    RecordMovieListView = NewList(this, QStringLiteral("RecordMovieListView"), true);
    movie->addWidget(RecordMovieListView, 1);
    auto *movieName = new QHBoxLayout;
    RecordMovieFileName = new QLineEdit(this);
    RecordMovieFileName->setObjectName(QStringLiteral("RecordMovieFileName"));
    RecordMovieFileName->setValidator(new NameValidator(RecordMovieFileName, false));
    auto *movieReset = new QPushButton(QStringLiteral("Reset"), this);
    auto *movieResetTitle = new QPushButton(QStringLiteral("Reset to Title"), this);
    movieResetTitle->setObjectName(QStringLiteral("ButtonMovieResetToTitle"));
    movieReset->setObjectName(QStringLiteral("ButtonMovieReset"));
    movieResets_ = {movieResetTitle, movieReset};
    movieName->addWidget(new QLabel(QStringLiteral("File Name"), this));
    movieName->addWidget(RecordMovieFileName, 1);
    movieName->addWidget(movieResetTitle);
    movieName->addWidget(movieReset);
    movie->addLayout(movieName);
    // Each kind of movie remembers its own name. textChanged also fires for setText, so names put
    // in by a selected row or a reset button are kept too; movieKind_ must therefore be right
    // before the text changes.
    connect(RecordMovieFileName, &QLineEdit::textChanged, this, [this](const QString &t) { movieNames_[size_t(movieKind_)] = t; });
    connect(movieReset, &QPushButton::clicked, this, [this] {
        RecordMovieFileName->setText(request_.game.SetName + QString::fromLatin1(MovieExtensions[movieKind_]));
    });
    connect(movieResetTitle, &QPushButton::clicked, this, [this] {
        RecordMovieFileName->setText(request_.game.Title + QString::fromLatin1(MovieExtensions[movieKind_]));
    });

    // Each page's folder label closes the page's controls.
    for (int page = 0; page < 4; ++page) {
        FolderLabels[size_t(page)] = new QLabel(covers_[size_t(page)]);
        FolderLabels[size_t(page)]->setObjectName(QStringLiteral("LabelFolder%1").arg(page + 1));
        FolderLabels[size_t(page)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        covers_[size_t(page)]->layout()->addWidget(FolderLabels[size_t(page)]);
    }

    // Lists: selection, sorting, keys and the pop-up menu.
    for (QTreeWidget *list : {InputListView, SaveStateListView, MemoryCardListView, RecordMovieListView}) {
        // Runs for clicks as well as for SelectRow. The folder label is emptied when nothing is
        // selected, while the name boxes are touched only when there is a row.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
            const int row = SelectedRow(list);
            for (int page = 0; page < 4; ++page)
                if (ListOfPage(page) == list)
                    FolderLabels[size_t(page)]->setText(row >= 0 ? QLatin1Char(' ') + RowsOf(list)[row].folder : QString());
            if (row >= 0)
                RowChosen(list, row);
        });
        // A second click on the same column turns the direction round; a click on another column
        // starts ascending. Column and direction are shared by the four lists, so all headers get
        // the same arrow.
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) {
            sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
            sortColumn_ = column;
            for (QTreeWidget *l : {InputListView, SaveStateListView, MemoryCardListView, RecordMovieListView})
                l->header()->setSortIndicator(sortColumn_, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
            const int row = SelectedRow(list);
            // Sorting moves the rows, so the selected file is remembered by its path and looked up
            // again afterwards; its row number would point to another file.
            const QString path = row >= 0 ? RowsOf(list)[row].Path() : QString();
            SortExtraFileRows(RowsOf(list), sortColumn_, sortDescending_);
            ShowRows(list);
            for (int i = 0; i < RowsOf(list).size(); ++i)
                if (RowsOf(list)[i].Path() == path)
                    SelectRow(list, i);
        });
        // The menu is built anew for each request, so its slot entries and enabled states fit the
        // list as it is now. Slot 1 is offered even without an option name, just as its box stays
        // visible.
        connect(list, &QTreeWidget::customContextMenuRequested, this, [this, list](const QPoint &at) {
            QMenu menu(this);
            SetPopupMenuFontSize(&menu);
            if (list == MemoryCardListView)
                for (int slot = 0; slot < 4; ++slot)
                    if (!cards_.slotOption[size_t(slot)].isEmpty() || slot == 0)
                        menu.addAction(QStringLiteral("Assign to Slot %1").arg(slot + 1), this, [this, slot] { AssignMemoryCardToSlot(slot); });
            QAction *rename = menu.addAction(QStringLiteral("Rename File"), this, [this, list] { StartExtraFileRename(list); });
            QAction *remove = menu.addAction(QStringLiteral("Delete File"), this, [this] { DeleteSelectedFile(); });
            // The test is for an empty list, not for a selection. With items but none selected,
            // both actions can be clicked and then return without doing anything.
            rename->setEnabled(list->topLevelItemCount() > 0);
            remove->setEnabled(list->topLevelItemCount() > 0);
            menu.exec(list->viewport()->mapToGlobal(at));
        });
        // Turns the end of a cell edit into a file rename. Only a changed name in column 0 counts;
        // an edit that leaves the name as it was returns here.
        connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem *item, int column) {
            const int row = list->indexOfTopLevelItem(item);
            if (column != 0 || row < 0 || row >= RowsOf(list).size() || item->text(0) == RowsOf(list)[row].name)
                return;
            const QString typed = item->text(0);
            {
                // The old name goes back into the cell until the file has really been renamed, so
                // a refused or failed rename leaves the list true to the disk. The blocker keeps
                // this change from calling the handler again.
                QSignalBlocker block(list);
                item->setText(0, RowsOf(list)[row].name);
            }
            // The file is renamed once the editor has gone: the rename may ask first, and it
            // rebuilds the list's rows.
            const QString path = RowsOf(list)[row].Path();
            QTimer::singleShot(0, this, [this, list, path, typed] {
                for (int i = 0; i < RowsOf(list).size(); ++i)
                    if (RowsOf(list)[i].Path() == path) {
                        SelectRow(list, i);
                        RenameListFile(list, typed);
                        return;
                    }
            });
        });
        // The delegate sends closeEditor both for a finished edit and for a cancelled one, so the
        // buttons locked by StartExtraFileRename come back in either case.
        connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { EndExtraFileRename(); });
        list->installEventFilter(this);
    }

    // Bottom.
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("Check features you want to use. Uncheck to disable."), PanelBottom), 1);
    ButtonYes = new QPushButton(QStringLiteral("Confirm"), PanelBottom);
    ButtonNo = new QPushButton(QStringLiteral("Abort"), PanelBottom);
    // As the default button, it also answers Enter pressed in the dialog. That is why eventFilter
    // takes Enter itself on the memory card list.
    ButtonYes->setDefault(true);
    bottom->addWidget(ButtonYes);
    bottom->addWidget(ButtonNo);
    root->addWidget(PanelBottom);
    // The result 6 is the only one AskExtraRunParametersWindow accepts. When Confirm returns
    // false, it has shown the problem and the window stays open for a correction.
    connect(ButtonYes, &QPushButton::clicked, this, [this] {
        if (Confirm())
            done(6);
    });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(7); });

    // An emulator that can record but not play back starts in record mode. The toggled signal from
    // this call enables the name box and its reset buttons.
    if (!InputPlayback->isEnabled() && InputRecord->isEnabled())
        InputRecord->setChecked(true);
    // No input rows are read yet, so this call sets only the option boxes, the fonts and, in
    // record mode, the suggested name.
    InputModeChanged();
    if (supermodel) {
        for (int page : {0, 2, 3})
            PageButtons[size_t(page)]->setVisible(false);
        ShowPage(1);
        // Ticking the box by code runs PageEnabledChanged, which reads the save states and selects
        // the first one, so the window opens ready to confirm.
        Enabled_LoadSaveState->setChecked(true);
    } else {
        ShowPage(0);
        if (!game.SoftwareList.isEmpty() && request.machine.isEmpty())
            PageButtons[1]->setEnabled(false);
        // A page whose switches this MAME does not take is not offered.
        if (!InputPlayback->isEnabled() && !InputRecord->isEnabled())
            PageButtons[0]->setEnabled(false);
        // These tests only ever disable a button. A page already turned off above, such as save
        // states without a machine, is not turned on again by a later test.
        if (!request.switches.Offers(QStringLiteral("state")))
            PageButtons[1]->setEnabled(false);
        if (!MovieKinds[0]->isEnabled() && !MovieKinds[1]->isEnabled() && !MovieKinds[2]->isEnabled())
            PageButtons[3]->setEnabled(false);
    }
    if (UltraHD4KMode)
        LayoutRunExtraLarge();
    else
        resize(1000, 640 + (game.SoftwareList.isEmpty() ? 0 : 26));
}

// The variant for 4K screens. The common font size is set on every child first and the title's own
// font after it, since the loop would otherwise bring the title back to 16 points.
void TFormArcadeRunGameExtraMAME::LayoutRunExtraLarge()
{
    SetControlFontSize(this, 16);
    for (QWidget *w : findChildren<QWidget *>())
        SetControlFontSize(w, 16);
    QFont title = LabelGameTitle->font();
    title.setPointSize(20);
    title.setBold(true);
    LabelGameTitle->setFont(title);
    LabelGameName->setFixedWidth(1500);
    PanelBottom->setFixedHeight(71);
    // The widths are the least a button takes: a wider font keeps its whole caption.
    static const int pageButtonWidths[] = {300, 182, 200, 335};
    for (size_t page = 0; page < 4; ++page)
        PageButtons[page]->setMinimumWidth(pageButtonWidths[page]);
    raisedPages_.SetLeastHeight(45);   // the current page's button 9 pixels taller
    LayoutDialogButtons(PanelBottom, ButtonYes, ButtonNo, false, -1, 0);
    // The four widths add up to 1778. The save state list has no folder column, so its name column
    // takes that width as well: 800 + 578 = 1378, and 1378 + 180 + 220 is 1778 again.
    static const int listColumns[] = {800, 180, 220, 578};
    for (QTreeWidget *list : {InputListView, SaveStateListView, MemoryCardListView, RecordMovieListView}) {
        list->setStyleSheet(QStringLiteral("QTreeView::item { height: 37px; }"));
        for (int c = 0; c < list->columnCount(); ++c)
            list->setColumnWidth(c, list == SaveStateListView && c == 0 ? 1378 : listColumns[c]);
    }
    for (const auto &resets : {inputResets_, movieResets_}) {
        resets[0]->setMinimumWidth(149);
        resets[1]->setMinimumWidth(89);
    }
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setFixedHeight(36);
    // The page buttons get their height from raisedPages_ and the two bottom buttons from
    // LayoutDialogButtons, so they are left out here.
    for (QPushButton *button : findChildren<QPushButton *>())
        if (!std::count(PageButtons.begin(), PageButtons.end(), button) && button != ButtonYes && button != ButtonNo)
            button->setFixedHeight(36);
    resize(1800, 1075 + (request_.game.SoftwareList.isEmpty() ? 0 : 46));
}

// Confirm, Abort, Esc and closing the window all end here, so returning early during a rename
// keeps the dialog open and its event loop running.
void TFormArcadeRunGameExtraMAME::done(int result)
{
    // The edit of a file name ends first (Enter or Esc in the editor).
    if (IsRenaming())
        return;
    QDialog::done(result);
}

// Opens the editor on the current row's name. Nothing happens without a list, without a selected
// row or while another rename is going on.
void TFormArcadeRunGameExtraMAME::StartExtraFileRename(QTreeWidget *list)
{
    QTreeWidgetItem *item = list ? list->currentItem() : nullptr;
    if (!item || SelectedRow(list) < 0 || IsRenaming())
        return;
    list->editItem(item, 0);
    // The renaming state is set only after an editor is really there. Without one, closeEditor
    // would never come, the two buttons would stay disabled and done would refuse to close the
    // window.
    if (!list->indexWidget(list->currentIndex()))
        return;   // no editor opened
    renamingList_ = list;
    ButtonYes->setEnabled(false);
    ButtonNo->setEnabled(false);
}

// Called whenever an editor of one of the lists closes. Calling it with no rename going on changes
// nothing, as it only restores the normal state.
void TFormArcadeRunGameExtraMAME::EndExtraFileRename()
{
    renamingList_ = nullptr;
    ButtonYes->setEnabled(true);
    ButtonNo->setEnabled(true);
}

// Gives the lists their keys: Delete, F2 and, on the memory card list, Enter. Returning true uses
// the key up; all others go on to the normal handling.
bool TFormArcadeRunGameExtraMAME::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QTreeWidget *>(watched);
    // While a row is renamed the keys go to its editor, never through here.
    if (list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteSelectedFile();
            return true;
        }
        if (key == Qt::Key_F2) {
            StartExtraFileRename(list);
            return true;
        }
        // Enter assigns the selected card here. If it were passed on, it could reach the dialog's
        // default button and confirm the window.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list == MemoryCardListView) {
            AssignMemoryCardToSlot(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QTreeWidget *TFormArcadeRunGameExtraMAME::ListOfPage(int page) const
{
    switch (page) {
    case 0: return InputListView;
    case 1: return SaveStateListView;
    case 2: return MemoryCardListView;
    default: return RecordMovieListView;
    }
}

// The movie page has three kinds, so its answer depends on movieKind_. Deleting and renaming use
// it, which fits because only files of the current kind are visible there.
ExtraFileKind TFormArcadeRunGameExtraMAME::KindOfPage(int page) const
{
    static const ExtraFileKind movie[] = {ExtraFileKind::Avi, ExtraFileKind::Mng, ExtraFileKind::Wav};
    switch (page) {
    case 0: return ExtraFileKind::Input;
    case 1: return ExtraFileKind::SaveState;
    case 2: return ExtraFileKind::MemoryCard;
    default: return movie[movieKind_];
    }
}

// Returns the live row list, not a copy: removing or sorting through it changes the window's data,
// and ShowRows must follow so that the items match again. Any list that is not one of the first
// three gets the movie rows.
QList<ExtraFileRow> &TFormArcadeRunGameExtraMAME::RowsOf(QTreeWidget *list)
{
    if (list == InputListView)
        return inputRows_;
    if (list == SaveStateListView)
        return stateRows_;
    if (list == MemoryCardListView)
        return cardRows_;
    return movieRows_;
}

// Rebuilds the items from the rows. The selection is lost and, with signals blocked, no handler
// hears of it, so callers that want a row selected have to call SelectRow afterwards.
void TFormArcadeRunGameExtraMAME::ShowRows(QTreeWidget *list)
{
    QSignalBlocker block(list);
    list->clear();
    const bool movie = list == RecordMovieListView;
    for (const ExtraFileRow &r : RowsOf(list)) {
        QStringList columns{r.name, FormatByteSize(0, false, double(r.size)),
                            QLocale().toString(r.modified, QLocale::ShortFormat)};
        if (list->columnCount() > 3)
            columns << r.relativeFolder;
        auto *item = new QTreeWidgetItem(list, columns);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Movies of the other kinds are hidden, not left out. Item number and row number stay
        // equal that way, which SelectedRow and the rename and delete code rely on.
        if (movie)
            item->setHidden(!r.name.endsWith(QString::fromLatin1(MovieExtensions[movieKind_]), Qt::CaseInsensitive));
    }
}

// Returns -1 when nothing is selected; callers test for that before they use it as an index into
// RowsOf.
int TFormArcadeRunGameExtraMAME::SelectedRow(QTreeWidget *list) const
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void TFormArcadeRunGameExtraMAME::SelectRow(QTreeWidget *list, int row)
{
    // Clearing first makes the selection change even when the same row is chosen again, so the
    // selection signal is sent and the name box is filled anew. A row outside the list leaves
    // nothing selected.
    list->clearSelection();
    if (QTreeWidgetItem *item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
    }
}

// Reads a page's files from disk the first time it is needed. Rows already present are kept, with
// any renames and deletions made here; an empty list is read again each time the page is enabled.
void TFormArcadeRunGameExtraMAME::FillPage(int page)
{
    QTreeWidget *list = ListOfPage(page);
    QList<ExtraFileRow> &rows = RowsOf(list);
    if (!rows.isEmpty())
        return;
    const GameRecord &g = request_.game;
    const bool supermodel = request_.arcadeSystem == ArcadeSystemSupermodel;
    switch (page) {
    case 0: FillExtraFileList(rows, ExtraFileKind::Input, {inputRoot_, machinePart_, listPart_, g.SetName, g.Title, false}); break;
    case 1: FillExtraFileList(rows, ExtraFileKind::SaveState, {stateRoot_, machinePart_, listPart_, g.SetName, g.Title, supermodel}); break;
    case 2: FillExtraFileList(rows, ExtraFileKind::MemoryCard, {memcardRoot_, machinePart_, listPart_, g.SetName, g.Title, false}); break;
    default:
        // The three kinds share one row list, so changing the kind later only needs ShowRows to
        // hide the others and no new read of the disk.
        for (ExtraFileKind k : {ExtraFileKind::Avi, ExtraFileKind::Mng, ExtraFileKind::Wav})
            FillExtraFileList(rows, k, {movieRoot_, QString(), listPart_, g.SetName, g.Title, false});
        break;
    }
    SortExtraFileRows(rows, sortColumn_, sortDescending_);
    ShowRows(list);
}

void TFormArcadeRunGameExtraMAME::ShowPage(int page)
{
    raisedPages_.SetCurrent(page);
    NotebookPages->setCurrentIndex(page);
}

void TFormArcadeRunGameExtraMAME::ApplyEnabledCheckColor(QCheckBox *box)
{
    // By day black, navy when checked; at night near white, orange when checked.
    const bool on = box->isChecked();
    const QColor text = NightModeEnabled ? (on ? QColor(0xFF, 0xA2, 0x3E) : QColor(0xFF, 0xFB, 0xF0))
                                         : (on ? QColor(0x00, 0x00, 0x80) : QColor(0x00, 0x00, 0x00));
    QPalette pal = box->palette();
    // Styles differ in which of the two roles they use for a check box's caption, so both get the
    // colour.
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::ButtonText, text);
    box->setPalette(pal);
}

// Unticking only hides the controls: rows, selection and names stay for the next tick, and Confirm
// reads the box itself. The page is filled before anything is selected, because the steps below
// look for their file among the rows.
void TFormArcadeRunGameExtraMAME::PageEnabledChanged(int page)
{
    QCheckBox *boxes[] = {Enabled_PlaybackRecordInput, Enabled_LoadSaveState, Enabled_InsertMemoryCard, Enabled_RecordMovie};
    const bool on = boxes[page]->isChecked();
    ApplyEnabledCheckColor(boxes[page]);
    covers_[size_t(page)]->setVisible(on);
    if (!on)
        return;
    FillPage(page);
    QTreeWidget *list = ListOfPage(page);
    const QList<ExtraFileRow> &rows = RowsOf(list);
    if (page == 0)
        InputModeChanged();
    else if (page == 1 && !rows.isEmpty())
        SelectRow(list, 0);
    else if (page == 3)
        SetMovieKind(movieKind_);
}

// Brings the input page in line with Playback or Record: which option box shows, which caption is
// bold and which file is selected. Each mode remembers its own file, so switching back and forth
// loses neither.
void TFormArcadeRunGameExtraMAME::InputModeChanged()
{
    const bool record = InputRecord->isChecked();
    InputExitEmulatorAfterInputPlayback->setVisible(defaults_.optionFlag && !record
                                                    && request_.switches.Offers(QStringLiteral("exit_after_playback")));
    InputRecordTimecodeFile->setVisible(defaults_.optionFlag && record && request_.switches.Offers(QStringLiteral("record_timecode")));
    QFont bold = InputRecord->font();
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    InputRecord->setFont(record ? bold : plain);
    InputPlayback->setFont(record ? plain : bold);
    // Without any file there is nothing to select. Record still gets a name, the remembered one or
    // the set name with ".inp"; in playback the box is left as it is.
    if (inputRows_.isEmpty()) {
        if (record)
            InputFileName->setText(recordName_.isEmpty() ? request_.game.SetName + QStringLiteral(".inp") : recordName_);
        return;
    }
    const QString wanted = record ? recordName_ : playbackPath_;
    InputListView->clearSelection();
    // With nothing remembered the first row is taken at once and the loop does not run. Otherwise
    // -1 means not found yet.
    int match = wanted.isEmpty() ? 0 : -1;
    for (int i = 0; match < 0 && i < inputRows_.size(); ++i) {
        // A remembered name with a slash came from a row and is compared with its folder, so
        // "a/x.inp" does not match "b/x.inp". A typed name such as "x.inp" has no folder and
        // matches the first row with that name.
        const QString name = wanted.contains(QLatin1Char('/')) ? inputRows_[i].relativeFolder + inputRows_[i].name : inputRows_[i].name;
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            match = i;
    }
    if (match >= 0)
        SelectRow(InputListView, match);
    else if (record)
        InputFileName->setText(wanted.mid(wanted.lastIndexOf(QLatin1Char('/')) + 1));   // the file is gone: its name
}

void TFormArcadeRunGameExtraMAME::SetMovieKind(int kind)
{
    // This has to come first: ShowRows hides rows by movieKind_, and any change of the name box is
    // stored under it.
    movieKind_ = kind;
    for (int k = 0; k < 3; ++k) {
        MovieKinds[size_t(k)]->setChecked(k == kind);
        QFont f = MovieKinds[size_t(k)]->font();
        f.setBold(k == kind);
        MovieKinds[size_t(k)]->setFont(f);
    }
    // A copy is taken, because selecting a row below changes the name box and so overwrites the
    // stored name.
    const QString remembered = movieNames_[size_t(kind)];
    ShowRows(RecordMovieListView);
    const QString extension = QString::fromLatin1(MovieExtensions[kind]);
    // With the rows a.avi, b.mng, c.mng and the MNG kind, first becomes 1. A remembered "c.mng"
    // gives match 2 and selects that row; a remembered "new.mng" gives no match and is put into
    // the name box as a new file.
    int first = -1, match = -1;
    for (int i = 0; i < movieRows_.size(); ++i) {
        if (!movieRows_[i].name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        if (first < 0)
            first = i;
        if (match < 0 && !remembered.isEmpty() && movieRows_[i].name.compare(remembered, Qt::CaseInsensitive) == 0)
            match = i;
    }
    // No file of this kind exists, so only the name box is filled, with the remembered name or the
    // set name plus the extension.
    if (first < 0) {
        RecordMovieFileName->setText(remembered.isEmpty() ? request_.game.SetName + extension : remembered);
        return;
    }
    if (match >= 0 || remembered.isEmpty())
        SelectRow(RecordMovieListView, match >= 0 ? match : first);
    else
        RecordMovieFileName->setText(remembered);
}

// Puts the selected card's full path into a slot box. A negative slot means choose by extension:
// "x.mc2" goes to index 1, shown as "Slot 2", if the machine has that slot; every other card goes
// to index 0.
void TFormArcadeRunGameExtraMAME::AssignMemoryCardToSlot(int slot)
{
    const int row = SelectedRow(MemoryCardListView);
    if (row < 0)
        return;
    const ExtraFileRow &card = cardRows_[row];
    if (slot < 0)
        slot = !cards_.slotOption[1].isEmpty() && card.name.endsWith(QStringLiteral(".mc2"), Qt::CaseInsensitive) ? 1 : 0;
    // A slot the machine does not have is ignored. Index 0 is let through, in line with its box
    // and menu entry always being there.
    if (slot > 0 && cards_.slotOption[size_t(slot)].isEmpty())
        return;
    SlotBoxes[size_t(slot)]->setText(card.Path());
}

void TFormArcadeRunGameExtraMAME::ShowProblem(const QString &title, const QString &text)
{
    // The icon depends on this exact title, so a caller reporting a failed file operation has to
    // pass the same text or it gets the information icon.
    const bool failure = title == QLatin1String("File operation failed.");
    ShowUserMessage(UserMessage{.Caption = QStringLiteral("Error"), .Title = title,
                                .IconKind = failure ? MessageIconError : MessageIconInfo,
                                .Mode = MessageModeClose, .ExtraText = text});
}

// Carries a selected row into the name box. The input page also stores the relative path for the
// current mode, so InputModeChanged can find the same file again; a movie's name is stored by the
// text box's own signal. The other two lists have no name box.
void TFormArcadeRunGameExtraMAME::RowChosen(QTreeWidget *list, int row)
{
    const ExtraFileRow &r = RowsOf(list)[row];
    if (list == InputListView) {
        InputFileName->setText(r.name);
        // This follows setText on purpose of order: the stored value includes the folder, while
        // the box shows only the name.
        if (InputRecord->isChecked())
            recordName_ = r.relativeFolder + r.name;
        else
            playbackPath_ = r.relativeFolder + r.name;
    } else if (list == RecordMovieListView) {
        RecordMovieFileName->setText(r.name);
    }
}

// Deletes the selected file of the page now showing, after a question. The list is changed only
// once the file is gone from disk, so a failure leaves the row in place.
void TFormArcadeRunGameExtraMAME::DeleteSelectedFile()
{
    const int page = NotebookPages->currentIndex();
    QTreeWidget *list = ListOfPage(page);
    const int row = SelectedRow(list);
    if (row < 0)
        return;
    // A copy, because the row is taken out of the list further down.
    const ExtraFileRow r = RowsOf(list)[row];
    static const char *kinds[] = {"an input", "a save state", "a memory card", "a movie"};
    PrepareMessageBox(false);
    // The emulator's and the software list's info lines, as the run boxes show them.
    const auto infoLine = [this](const QString &label, const QString &value) {
        AddMessageBoxText(label, qint64(ThemePalette[0]), 1, QStringLiteral("Trebuchet MS"), -1, request_.infoAlignment,
                          MessageStyleBold);
        AddMessageBoxText(value + QStringLiteral("\r\n"), qint64(ThemePalette[1]), 1, QStringLiteral("Trebuchet MS"), -1,
                          request_.infoAlignment, MessageStyleBold);
    };
    infoLine(QStringLiteral("Emulator   "), request_.versionText);
    if (!request_.game.SoftwareList.isEmpty())
        infoLine(QStringLiteral("Software List   "),
                 request_.game.Category.isEmpty() ? request_.game.SoftwareList : request_.game.Category);
    AddMessageBoxText(QStringLiteral("\r\n"));
    AddMessageBoxText(QStringLiteral("run>"), NightModeEnabled ? qint64(ThemePalette[1]) : 0, 1, QStringLiteral("Consolas"),
                      -1, 0);
    AddMessageBoxText(r.Path() + QStringLiteral("\r\n"), qint64(ThemePalette[5]), 1, QStringLiteral("Consolas"), -1, 0);
    AddMessageBoxText(QStringLiteral("Size: "), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(FormatByteSize(0, false, double(r.size)) + QStringLiteral("\r\n"));
    AddMessageBoxText(QStringLiteral("Date modified: "), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
    AddMessageBoxText(QLocale().toString(r.modified, QLocale::ShortFormat) + QStringLiteral("\r\n"));
    AddMessageBoxText(QStringLiteral("\r\n   Are you sure you want to delete this file ? Recycle bin is not supported..."));
    // Only an explicit Yes deletes: closing the box keeps the file.
    if (ShowMessageBox(QStringLiteral("Delete File"),
                       QStringLiteral("You're about to delete ") + QString::fromLatin1(kinds[page]) + QStringLiteral(" file."), -1,
                       MessageIconQuestion, 0, 0) != MessageResultYes)
        return;
    QString error;
    if (!DeleteExtraFile(r.Path(), KindOfPage(page), &error)) {
        ShowProblem(QStringLiteral("File operation failed."), error);
        return;
    }
    RowsOf(list).removeAt(row);
    ShowRows(list);
    // The row above the deleted one is selected: after row 3 it is row 2, and after row 0 the new
    // row 0. An emptied list selects nothing.
    if (!RowsOf(list).isEmpty())
        SelectRow(list, row > 0 ? row - 1 : 0);
}

void TFormArcadeRunGameExtraMAME::RenameSelectedFile(const QString &newName)
{
    RenameListFile(ListOfPage(NotebookPages->currentIndex()), newName);
}

// Renames the selected file of a list on disk and then brings the rows, the remembered names and
// the selection in line. Each early return comes before any of these is changed.
void TFormArcadeRunGameExtraMAME::RenameListFile(QTreeWidget *list, const QString &newName)
{
    int page = 0;
    // The search stops at page 3 without testing it, so a list that is none of the first three
    // counts as the movie list.
    while (page < 3 && ListOfPage(page) != list)
        ++page;
    const int row = SelectedRow(list);
    if (row < 0)
        return;
    // A copy with the old name and folder, needed after rows[row] has been changed to find the
    // names remembered under the old one.
    const ExtraFileRow r = RowsOf(list)[row];
    const ExtraFileKind kind = KindOfPage(page);
    const ExtraRenamePlan plan = PlanExtraFileRename(r, newName, kind);
    // A refused name gets an explanation, but an empty or blank one is dropped without a word,
    // like a cancelled edit.
    if (!plan.valid && !newName.trimmed().isEmpty()) {
        ShowProblem(QStringLiteral("Filename is not valid."),
                    QStringLiteral("\"") + newName.trimmed() + QStringLiteral("\" cannot be a file name. A file name cannot hold a folder, control characters or any of \" * / : ; < > ? \\ |."));
        return;
    }
    if (!plan.valid || plan.unchanged)
        return;
    // The size and dates of the file that would be lost are shown before the question, and any
    // answer but Yes ends the rename with nothing touched.
    if (plan.overwrites) {
        const QFileInfo existing(plan.newPath);
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The destination file already exists.\r\n") + plan.newPath);
        AddMessageBoxText(QStringLiteral("\r\nSize: "), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(FormatByteSize(0, false, double(existing.size())) + QStringLiteral("\r\n"));
        AddMessageBoxText(QStringLiteral("\r\nDate modified: "), -1, 1, QStringLiteral("default"), -1, 0, MessageStyleBold);
        AddMessageBoxText(QLocale().toString(existing.lastModified(), QLocale::ShortFormat) + QLatin1Char(' '));
        AddMessageBoxText(CompareFileDates(existing.lastModified(), r.modified), 0x0053A6);
        AddMessageBoxText(QStringLiteral("\r\n\r\n    Do you want to rename ") + r.name + QStringLiteral(" and overwrite the file above ?"));
        if (ShowMessageBox(QStringLiteral("Rename File"),
                           QStringLiteral("Rename file from \"") + r.name + QStringLiteral("\" to \"") + plan.newName + QStringLiteral("\"."),
                           -1, MessageIconQuestion, 0, 0) != MessageResultYes)
            return;
    }
    QString error;
    if (!RenameExtraFile(r, plan, kind, &error)) {
        ShowProblem(QStringLiteral("File operation failed."), error);
        return;
    }
    QList<ExtraFileRow> &rows = RowsOf(list);
    rows[row].name = plan.newName;
    rows[row].modified = QFileInfo(plan.newPath).lastModified();
    // If another file was overwritten, its row is removed, or the list would show the same path
    // twice. The test i != row spares the renamed row itself, which now has that path too.
    for (int i = 0; i < rows.size(); ++i)
        if (i != row && rows[i].Path().compare(plan.newPath, Qt::CaseInsensitive) == 0) {
            // From here on row may be wrong: when row 4 takes over the name of row 1, the renamed
            // file ends up at row 3. The last loop therefore finds it by name and folder.
            rows.removeAt(i);
            break;
        }
    // Names remembered under the old name follow the file.
    const QString oldRelative = r.relativeFolder + r.name;
    // The two input names are stored with their relative folder and the movie names without, so
    // each is compared in its own form.
    for (QString *remembered : {&recordName_, &playbackPath_})
        if (remembered->compare(oldRelative, Qt::CaseInsensitive) == 0)
            *remembered = r.relativeFolder + plan.newName;
    for (QString &remembered : movieNames_)
        if (remembered.compare(r.name, Qt::CaseInsensitive) == 0)
            remembered = plan.newName;
    ShowRows(list);
    // Selecting the row fills the name box through the list's selection signal.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == plan.newName && rows[i].folder == r.folder)
            SelectRow(list, i);
}

// Collects the state of all pages, enabled or not, and leaves it to BuildExtraRunParameters to
// check it and build the arguments. On a problem it shows the message and returns false, with
// result_ unchanged.
bool TFormArcadeRunGameExtraMAME::Confirm()
{
    RunExtraChoice c;
    c.setName = request_.game.SetName;
    c.machinePart = machinePart_;
    c.listPart = listPart_;
    c.mameVersion = request_.mameVersion;
    c.inputEnabled = Enabled_PlaybackRecordInput->isChecked();
    c.record = InputRecord->isChecked();
    c.inputFolder = inputRoot_;
    c.inputRows = inputRows_;
    c.inputSelected = SelectedRow(InputListView);
    c.inputFileName = InputFileName->text();
    c.recordTimecode = InputRecordTimecodeFile->isChecked();
    c.recordTimecodeBaseline = defaults_.recordTimecodeBaseline;
    c.exitAfterPlayback = InputExitEmulatorAfterInputPlayback->isChecked();
    c.exitAfterPlaybackBaseline = defaults_.exitAfterPlaybackBaseline;
    c.stateEnabled = Enabled_LoadSaveState->isChecked();
    c.stateRows = stateRows_;
    c.stateSelected = SelectedRow(SaveStateListView);
    c.autosave = AutoSaveState->isChecked();
    c.autosaveBaseline = defaults_.autosaveBaseline;
    // Both conditions are needed: the box may be ticked while the page itself is not available for
    // this machine.
    c.memcardEnabled = Enabled_InsertMemoryCard->isChecked() && PageButtons[2]->isEnabled();
    c.slotOption = cards_.slotOption;
    for (size_t s = 0; s < 4; ++s)
        c.slotText[s] = SlotBoxes[s]->text();
    c.movieEnabled = Enabled_RecordMovie->isChecked();
    c.movieKind = movieKind_;
    c.movieRoot = movieRoot_;
    c.snapshotFolder = snapshotRoot_;
    c.movieRows = movieRows_;
    c.movieSelected = SelectedRow(RecordMovieListView);
    c.movieFileName = RecordMovieFileName->text();
    c.switches = request_.switches;
    const RunExtraResult r = BuildExtraRunParameters(c);
    if (!r.ok()) {
        ShowProblem(RunExtraProblemTitle(r.problem), RunExtraProblemText(r.problem));
        return false;
    }
    if (request_.arcadeSystem == ArcadeSystemSupermodel) {
        // Supermodel takes the state file itself.
        const int row = SelectedRow(SaveStateListView);
        // The builder's arguments are not used here; its check above still applies. Without a
        // selected state, or with the page unticked, the list is empty and the game starts
        // normally.
        result_ = row >= 0 && c.stateEnabled ? QStringList{QStringLiteral("-load-state=") + stateRows_[row].Path()} : QStringList();
    } else {
        result_ = r.arguments;
    }
    // Reached only once the choice was accepted, so rejected slot texts are never remembered.
    SaveLastUsedMemoryCards();
    return true;
}

// Writes nothing when the page is off, no file is given or every slot is empty, so the cards
// remembered earlier stay.
void TFormArcadeRunGameExtraMAME::SaveLastUsedMemoryCards()
{
    if (!Enabled_InsertMemoryCard->isChecked() || request_.memcardLastUsedFile.isEmpty())
        return;
    bool any = false;
    for (QLineEdit *box : SlotBoxes)
        any = any || !box->text().isEmpty();
    if (!any)
        return;
    IniFile file(request_.memcardLastUsedFile);
    file.WriteString(request_.game.SetName, QStringLiteral("slot1"), SlotBoxes[0]->text());
    // Slot 1 is written in any case, but the others only when enabled, so values stored for slots
    // this machine lacks are not overwritten. An enabled but empty box is written too and clears
    // its entry.
    for (size_t s = 1; s < 4; ++s)
        if (SlotBoxes[s]->isEnabled())
            file.WriteString(request_.game.SetName, QStringLiteral("slot%1").arg(s + 1), SlotBoxes[s]->text());
    ForceFileFolder(request_.memcardLastUsedFile);
    QString error;
    // A failed write is only reported. Confirm still returns true, so the game can start without
    // the cards being remembered.
    if (!file.UpdateFile(&error))
        ShowProblem(QStringLiteral("File operation failed."), error);
}

// No value means the user left without confirming, whether by Abort, Esc or closing the window.
// That differs from an empty list, which means confirmed with no extra parameters.
std::optional<QStringList> AskExtraRunParametersWindow(QWidget *parent, const RunExtraRequest &request)
{
    TFormArcadeRunGameExtraMAME window(request, parent);
    if (window.exec() != 6)
        return std::nullopt;
    return window.ExtraRunParameters();
}

#include "moc_uArcadeRunExtraParameters.cpp"
