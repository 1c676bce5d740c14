/*
 * Finds arcade games whose sample set is on none of the emulator's sample folders, and lists them
 * in a dialog where they can be filtered, played, removed or saved as text. LoadSampleSources
 * builds one source per system from its sample list and folders, and FindMissingSamples collects
 * the files there and turns the unmatched games into rows. The dialog keeps those rows in rows_,
 * and each tree item stores only an index into that vector. Fill therefore has to run whenever
 * rows_ changes, because filtering, playing and saving all look rows up through that index.
 * Removing items touches the tree alone, so the remaining indexes stay valid.
 */
#include "ui/gamefiles/uArcadeScanAudioSamples.h"
#include "appearance/ShellHelpers.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/LinkRuleOperations.h"
#include "core/Globals.h"
#include "ui/common/SmallDialogs.h"
#include "core/TextCodec.h"
#include "ui/common/uMessageBox.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/ThemeState.h"
#include "catalogue/GamesListItems.h"
#include "platform/NaturalCompare.h"

#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Item data role holding the item's index in rows_. The tree is sorted by the user, so an item's
// position says nothing about its row.
constexpr int kRowRole = Qt::UserRole + 1;
const char *const kSamplesSite = "https://www.progettosnaps.net/samples/";

// A status outside 0 to 2 gives an empty string, which leaves the Driver cell blank.
QString SampleStatusWord(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Good");
    case 1: return QStringLiteral("Imperfect");
    case 2: return QStringLiteral("Preliminary");
    default: return QString();
    }
}

}  // namespace

// Yields at most one source per system, MAME before HBMAME. A system is left out when its samples
// list has no data or when no folder text comes back for it, so the result can be empty.
std::vector<SampleSource> LoadSampleSources(const ArcadeEmulatorRegistry &registry)
{
    std::vector<SampleSource> sources;
    for (int system : {ArcadeSystemMame, ArcadeSystemHbmame}) {
        const OwnFileContent list = ReadOwnFile(GetSamplesListFile(system));
        if (!list.Data)
            continue;
        const QString exe = registry.EmulatorFile[size_t(system)];
        SampleSource source;
        source.ArcadeSystem = system;
        source.FoldersText = GetMameIniDirectory(registry, system, exe, 2);
        if (source.FoldersText.isEmpty())
            continue;
        for (const QByteArray &line : list.Data->split('\n')) {
            const qsizetype eq = line.indexOf('=');
            // Skips lines without '=' and lines with nothing before it. A line "GameA = SetB" is
            // stored as key "gamea" with value "SetB": the key is lowered for lookup, the value
            // keeps its case for display, and trimming also drops a trailing carriage return.
            if (eq <= 0)
                continue;
            source.SampleSets.insert(DecodeText(line.left(eq)).trimmed().toLower(), DecodeText(line.mid(eq + 1)).trimmed());
        }
        source.Folders = BuildPathList(registry, system, source.FoldersText, exe, true);
        sources.push_back(source);
    }
    return sources;
}

// Gathers the names from all folders of the source into one lowercase set, so a sample set counts
// as present when any one folder holds it. The set is cleared first, which makes a repeated call
// start afresh.
void CollectSampleFiles(SampleSource &source)
{
    source.Files.clear();
    for (const QString &folder : std::as_const(source.Folders)) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.zip"), QStringLiteral("*.7z")}, QDir::Files))
            source.Files.insert(name.toLower());
        // MAME also plays a sample set kept as a folder of its name.
        for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            source.Files.insert(name.toLower());
    }
}

// Refills rows with one entry per missing sample set and system. The order of the early returns
// matters: with no games or sources nothing is looked up on disk, and with no files in any folder
// the result is NoSampleFiles instead of a row for every game. In both cases rows is left empty.
SamplesScanOutcome FindMissingSamples(const GamesListData &games, std::vector<SampleSource> &sources,
                                      std::vector<MissingSampleRow> &rows)
{
    rows.clear();
    if (games.Items.empty() || sources.empty())
        return SamplesScanOutcome::NothingToScan;
    bool anyFiles = false;
    for (SampleSource &s : sources) {
        CollectSampleFiles(s);
        anyFiles = anyFiles || !s.Files.isEmpty();
    }
    if (!anyFiles)
        return SamplesScanOutcome::NoSampleFiles;
    QSet<QString> reported[ArcadeSystemCount];
    for (int i = 0; i < int(games.Items.size()); ++i) {
        const TEasyGameInfo &item = games.Items[size_t(i)];
        if (item.GameKind != 0 || item.AudioType != 2 || !IsMameLikeArcadeSystem(item.ArcadeSystem))
            continue;
        // Keeps games with an available icon or with Availability 1. The dialog's filters 1 and 2
        // later split the rows by these same two tests.
        if (!IsAvailableIconType(item.IconType) && item.Availability != 1)
            continue;
        // A source without files is passed over, so when only MAME has sample files, HBMAME games
        // produce no rows at all.
        const SampleSource *source = nullptr;
        for (const SampleSource &s : sources)
            if (s.ArcadeSystem == item.ArcadeSystem && !s.Files.isEmpty())
                source = &s;
        if (!source)
            continue;
        // Looks the game up by its lowercase name. An empty result means the list names no sample
        // set for it, so there is nothing to miss.
        const QString set = source->SampleSets.value(item.SetName.toLower());
        if (set.isEmpty())
            continue;
        // For the set "SetB" this accepts "setb.zip", "setb.7z" or a folder "setb". Both sides are
        // lowercase, so the case used on disk does not matter.
        const QString lower = set.toLower();
        if (source->Files.contains(lower + QStringLiteral(".zip")) || source->Files.contains(lower + QStringLiteral(".7z"))
            || source->Files.contains(lower))
            continue;
        // Games often share a set, for example a parent and its clones. Only the first one in list
        // order is reported, while the same set name under the other system still gets its own
        // row.
        if (reported[item.ArcadeSystem].contains(lower))
            continue;
        reported[item.ArcadeSystem].insert(lower);
        MissingSampleRow row;
        // The index ties the row to the games list as it was during the scan. PlaySelected checks
        // it against the name before using it.
        row.ItemIndex = i;
        row.ArcadeSystem = item.ArcadeSystem;
        row.IconType = item.IconType;
        row.Title = item.Title;
        row.Name = item.SetName;
        row.CloneOf = item.CloneOf;
        row.SampleSet = set;
        row.SoftwareList = item.SoftwareList;
        row.DriverStatus = item.DriverStatus;
        row.Availability = item.Availability;
        rows.push_back(row);
    }
    return rows.empty() ? SamplesScanOutcome::AllPresent : SamplesScanOutcome::Missing;
}

// Builds the text with CRLF line ends in UTF-8. A clone "b" of "a" using set "a" gives the line
// "name: b [clone of: a], sample name: a [Missing]" under its title. The texts go into one arg
// call together, so a percent sign in a name is not taken for a placeholder.
QByteArray MissingSamplesListText(const QString &groupCaption, const std::vector<MissingSampleRow> &rows)
{
    QString out = QStringLiteral(" -> Samples Folder: ");
    out += QStringLiteral("\r\n\r\n -> ") + groupCaption;
    out += QStringLiteral("\r\n    Total Files: ") + QString::number(rows.size());
    for (const MissingSampleRow &r : rows) {
        out += QStringLiteral("\r\n\r\n > ") + r.Title + QStringLiteral("\r\n");
        if (r.CloneOf.isEmpty())
            out += QStringLiteral("name: %1, sample name: %2").arg(r.Name, r.SampleSet);
        else
            out += QStringLiteral("name: %1 [clone of: %2], sample name: %3").arg(r.Name, r.CloneOf, r.SampleSet);
        out += QStringLiteral(" [Missing]");
    }
    out += QStringLiteral("\r\n");
    return out.toUtf8();
}

TFormArcadeScanAudioSamples::TFormArcadeScanAudioSamples(const GamesListData &games, const ArcadeEmulatorRegistry &registry,
                                                         QWidget *parent)
    : QDialog(parent), games_(games), registry_(registry)
{
    setObjectName(QStringLiteral("FormArcadeScanAudioSamples"));
    setWindowTitle(QStringLiteral("Scan Missing Audio Samples"));
    resize(UltraHD4KMode ? QSize(1800, 1000) : QSize(884, 515));
    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Clone of"),
                               QStringLiteral("Driver"), QStringLiteral("Sample Set (.zip; .7z)")});
    ListView->setSortingEnabled(true);
    ListView->sortByColumn(0, Qt::AscendingOrder);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    LabelTotalItems = new QLabel(this);
    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("LinkDownloadSamples"));
    // Navy, blue under the mouse; in Night Mode white and the theme's link colour.
    auto colorLink = [link](bool hover) {
        // The literal colours carry blue in the high byte, so 0xFF0000 is blue and 0x800000 navy.
        // ThemeColorToQColor converts them before name() writes the form the style attribute
        // needs.
        const quint32 color = NightModeEnabled ? (hover ? ThemePalette[0] : 0xFFFFFF) : (hover ? 0xFF0000 : 0x800000);
        link->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2\">Click here to download samples (Progetto-SNAPS)</a>")
                          .arg(QLatin1String(kSamplesSite), ThemeColorToQColor(color).name()));
    };
    colorLink(false);
    // Qt reports an empty link when the mouse leaves it, which restores the normal colour.
    connect(link, &QLabel::linkHovered, this, [colorLink](const QString &url) { colorLink(!url.isEmpty()); });
    link->setToolTip(QLatin1String(kSamplesSite));
    // With external links opened by the label itself, linkActivated would not be emitted and
    // OpenInShell would never run.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [](const QString &url) { OpenInShell(url); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LabelTotalItems);
    bottom->addStretch();
    bottom->addWidget(link);
    layout->addLayout(bottom);

    PopupAudioSamples = new QMenu(this);
    PopupAudioSamples->addAction(QStringLiteral("Play"), this, [this] { PlaySelected(); });
    PopupAudioSamples->addAction(QStringLiteral("Remove Selected"), this, [this] { RemoveSelected(); });
    PopupAudioSamples->addAction(QStringLiteral("Clear List"), this, [this] {
        rows_.clear();
        Fill();
    });
    PopupAudioSamples->addAction(QStringLiteral("Rebuild List"), this, [this] {
        // The tree is emptied before the scan because a scan that finds nothing missing returns
        // without calling Fill. Old items would then stay on screen with indexes into an emptied
        // rows_.
        rows_.clear();
        Fill();
        ScanMissingAudioSamples();
    });
    PopupAudioSamples->addSeparator();
    // The group is exclusive, so one view is checked at a time. The position of each caption is
    // the filter number ApplyViewFilter expects.
    auto *views = new QActionGroup(this);
    const char *const captions[] = {"Show All Games", "Show Available Games Only", "Show Missing ROMs/CHDs Only"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = PopupAudioSamples->addAction(QString::fromLatin1(captions[i]), this, [this, i] { ApplyViewFilter(i); });
        a->setCheckable(true);
        a->setChecked(i == 0);
        views->addAction(a);
    }
    PopupAudioSamples->addSeparator();
    PopupAudioSamples->addAction(QStringLiteral("Save List To File"), this, [this] {
        const QString file = SaveFileDialog(4, QStringLiteral("Save Audio Samples List to a Text File"), QString(),
                                            QStringLiteral("missing_samples.txt"));
        // An empty name means no file was chosen, and nothing is written.
        if (!file.isEmpty())
            SaveListToFile(file);
    });
    // The position arrives in viewport coordinates, so it is mapped through the viewport and not
    // through the tree, whose header would shift it.
    connect(ListView, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupAudioSamples->popup(ListView->viewport()->mapToGlobal(p)); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { PlaySelected(); });
    if (UltraHD4KMode) {
        ApplyLargeScreenMetrics(this, true);
        const int widths[] = {880, 250, 250, 120, 300};
        for (int c = 0; c < 5; ++c)
            ListView->setColumnWidth(c, widths[c]);
    }
}

// Returns true only when missing sets were found and the list was filled. Having nothing to scan
// returns false silently, while the other two outcomes tell the user first.
bool TFormArcadeScanAudioSamples::ScanMissingAudioSamples()
{
    std::vector<SampleSource> sources = LoadSampleSources(registry_);
    const SamplesScanOutcome outcome = FindMissingSamples(games_, sources, rows_);
    switch (outcome) {
    case SamplesScanOutcome::NothingToScan:
        return false;
    case SamplesScanOutcome::NoSampleFiles: {
        PrepareMessageBox(false);
        QString text = QStringLiteral("    No files were found for MAME and/or HBMAME. All games are missing samples. "
                                      "Zorvane only support zipped / 7-zipped sample sets (no .wav; .flac). Aborting...");
        for (const SampleSource &s : sources)
            text += QStringLiteral("\r\n\r\n") + (s.ArcadeSystem == ArcadeSystemMame ? QStringLiteral("MAME") : QStringLiteral("HBMAME"))
                    + QStringLiteral(" samples folders:\r\n") + s.FoldersText;
        AddMessageBoxText(text);
        ShowMessageBox(QStringLiteral("Info"), windowTitle(), -1, MessageIconInfo);
        return false;
    }
    case SamplesScanOutcome::AllPresent:
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Found samples for all available games. Exiting..."));
        ShowMessageBox(QStringLiteral("Info"), windowTitle(), -1, MessageIconInfo);
        return false;
    case SamplesScanOutcome::Missing: break;
    }
    Fill();
    return true;
}

// Rebuilds the tree from rows_. Sorting is off while items are added so that they are not
// rearranged on each insertion, and turning it on again sorts them once. The current filter is
// then applied again, since new items start out visible.
void TFormArcadeScanAudioSamples::Fill()
{
    ListView->setSortingEnabled(false);
    ListView->clear();
    for (int i = 0; i < int(rows_.size()); ++i) {
        const MissingSampleRow &r = rows_[size_t(i)];
        auto *item = new QTreeWidgetItem(ListView, {r.Title, r.Name, r.CloneOf, SampleStatusWord(r.DriverStatus), r.SampleSet});
        item->setData(0, kRowRole, i);
        if (UltraHD4KMode)
            item->setSizeHint(0, {-1, 37});
    }
    ListView->setSortingEnabled(true);
    ApplyViewFilter(filter_);
}

// Hides items instead of deleting them, so switching back needs no new scan. The number is
// remembered for Fill and RemoveSelected, and the label counts visible items only.
void TFormArcadeScanAudioSamples::ApplyViewFilter(int filter)
{
    filter_ = filter;
    int shown = 0;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView->topLevelItem(i);
        const MissingSampleRow &r = rows_[size_t(item->data(0, kRowRole).toInt())];
        const bool visible = filter == 0 || (filter == 1 && IsAvailableIconType(r.IconType)) || (filter == 2 && r.Availability == 1);
        item->setHidden(!visible);
        shown += visible ? 1 : 0;
    }
    LabelTotalItems->setText(QString::number(shown) + QStringLiteral(" Missing Samples"));
    ListView->setFocus();
}

// Writes what is on screen: items in their sorted order, without those hidden by the filter or
// removed. Returns whether the write succeeded, after telling the user either way.
bool TFormArcadeScanAudioSamples::SaveListToFile(const QString &fileName)
{
    std::vector<MissingSampleRow> shown;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (!ListView->topLevelItem(i)->isHidden())
            shown.push_back(rows_[size_t(ListView->topLevelItem(i)->data(0, kRowRole).toInt())]);
    const QByteArray text = MissingSamplesListText(QStringLiteral("MAME/HBMAME"), shown);
    QString error;
    const bool ok = WriteFileAtomically(fileName, text, &error);
    PrepareMessageBox(false);
    if (ok) {
        AddMessageBoxText(QStringLiteral("    File \"%1\" was created based on the current list.").arg(fileName));
        ShowMessageBox(windowTitle(), QStringLiteral("Save audio samples list to a text file."), -1, MessageIconInfo);
    } else {
        AddMessageBoxText(QStringLiteral("    File \"%1\" could not be written: %2").arg(fileName, error));
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Save audio samples list to a text file."), -1, MessageIconError);
        RefusedLinkWriteTold(fileName);   // the writer's reason was in the box
    }
    return ok;
}

void TFormArcadeScanAudioSamples::PlaySelected()
{
    // Does nothing unless exactly one item is selected and a RunGame callback has been set.
    const QList<QTreeWidgetItem *> selected = ListView->selectedItems();
    if (selected.size() != 1 || !RunGame)
        return;
    const MissingSampleRow &r = rows_[size_t(selected.front()->data(0, kRowRole).toInt())];
    // The bounds are tested before the name, so a stale index is never used to read the list. A
    // different name at that index means the row no longer matches the game it was made from.
    const bool valid = r.ItemIndex >= 0 && r.ItemIndex < int(games_.Items.size())
                       && games_.Items[size_t(r.ItemIndex)].SetName == r.Name;
    if (!valid) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    Could not find the game in main games list. For this feature to work, the game "
                                         "must be valid and visible on the main screen. Make sure that the games list for "
                                         "this system is loaded."));
        ShowMessageBox(QStringLiteral("Error"), ArcadeSystemTitle(r.ArcadeSystem), -1, MessageIconError);
        return;
    }
    // Without an IsItemShown callback the question is skipped and the game starts directly.
    if (IsItemShown && !IsItemShown(r.ItemIndex)) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("    The game is not visible in main games list, either because is set as missing or "
                                         "due to selected games filters.\r\nThe game might not run properly. Would you like "
                                         "to try it anyway ?"));
        if (ShowMessageBox(QStringLiteral("Warning"), QStringLiteral("Run selected game."), -1, MessageIconWarning, 0, 0) != 6)
            return;
    }
    RunGame(r.ItemIndex);
    ListView->setFocus();
}

void TFormArcadeScanAudioSamples::RemoveSelected()
{
    // selectedItems returns a separate list, so deleting items, which take themselves out of the
    // tree, does not disturb the loop. Their rows stay in rows_: erasing them would shift the
    // indexes held by the other items.
    for (QTreeWidgetItem *item : ListView->selectedItems())
        delete item;
    ApplyViewFilter(filter_);
}

// Enter and Return are handled here and not passed on, so QDialog's own default button handling
// does not see them.
void TFormArcadeScanAudioSamples::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: PlaySelected(); return;
    case Qt::Key_Delete: RemoveSelected(); return;
    default: QDialog::keyPressEvent(event);
    }
}

#include "moc_uArcadeScanAudioSamples.cpp"
