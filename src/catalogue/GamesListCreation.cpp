#include "catalogue/GamesListCreation.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/ProcessRunner.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextLines.h"
#include "core/UserMessages.h"
#include "catalogue/ListFileText.h"
#include "catalogue/MameListInfoReader.h"
#include "catalogue/MameListXmlReader.h"
#include "catalogue/MameSlotsAndMedia.h"
#include "catalogue/SoftwareLists.h"
#include "catalogue/XmlText.h"
#include "platform/SingleInstanceLock.h"
#include "platform/UserInputDuringWaits.h"
#include "core/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

constexpr int ListXmlThreshold = 70;
constexpr int SlotsThreshold = 162;
constexpr int CollisionThreshold = 177;

QString ErrorCaption(int system)
{
    return u"Error: Create Games List ["_s + ArcadeSystemTitle(system) + u']';
}

void Show(const GamesListCreationContext &ctx, const ListCreationMessage &message)
{
    // Once the program's close was asked for, the creation only stops: a box would hold the close.
    if (IsCloseDeferred())
        return;
    if (ctx.Hooks.ShowMessage)
        ctx.Hooks.ShowMessage(message);
    else
        ShowListCreationMessage(message);
}

void Status(const GamesListCreationContext &ctx, const QString &message)
{
    if (ctx.Hooks.StatusMessage)
        ctx.Hooks.StatusMessage(message);
}

void StatusType(const GamesListCreationContext &ctx, const QString &type)
{
    if (ctx.Hooks.StatusType)
        ctx.Hooks.StatusType(type);
}

// Progress to the status window, and a chance for the window to repaint at most every 50 ms.
ListCreationProgress ProgressFor(const GamesListCreationContext &ctx)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    ListCreationProgress progress;
    progress.Message = [&ctx](const QString &message) { Status(ctx, message); };
    progress.Progress = [&ctx, timer](qint64 done, qint64 total) {
        if (timer->elapsed() < 50)
            return;
        timer->restart();
        if (ctx.Hooks.StatusProgress)
            ctx.Hooks.StatusProgress(done, total);
        ProcessEventsDroppingInput();
    };
    return progress;
}

// The last line of the file that is not blank, leading blanks removed.
QByteArray LastLine(QFile &file)
{
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - 4096);
    file.seek(from);
    const QByteArray tail = file.read(size - from);
    qsizetype end = tail.size();
    while (end > 0) {
        qsizetype start = tail.lastIndexOf('\n', end - 1);
        const QByteArray line = tail.mid(start + 1, end - start - 1).trimmed();
        if (!line.isEmpty())
            return line;
        if (start < 0)
            break;
        end = start;
    }
    return {};
}

// The name of the root element: the first element line after the XML declaration and the
// document type (whose internal lines begin with "<!" or "]").
QByteArray RootElement(QFile &file)
{
    file.seek(0);
    for (int i = 0; i < 100000 && !file.atEnd(); ++i) {
        const QByteArray line = file.readLine().trimmed();
        if (line.size() < 2 || line[0] != '<' || line[1] == '?' || line[1] == '!' || line[1] == '/')
            continue;
        qsizetype end = 1;
        while (end < line.size() && line[end] != ' ' && line[end] != '>' && line[end] != '\t')
            ++end;
        return line.mid(1, end - 1);
    }
    return {};
}

QString OutputFailureText(ListOutputState state, const QString &reason)
{
    switch (state) {
    case ListOutputState::Unreadable:
        return UnreadableListOutputText(reason);
    case ListOutputState::Missing:
        return u"File %1 was not found! Aborting..."_s;
    case ListOutputState::Empty:
        return u"File %1 is empty! Aborting..."_s;
    case ListOutputState::Incomplete:
        return u"File %1 is incomplete (the emulator's output ends before its last element is closed)! Aborting..."_s;
    case ListOutputState::DiskFull:
        return u"File %1 could not be written completely: the disk is full. Free some space and create the list again."_s;
    case ListOutputState::Good:
        break;
    }
    return {};
}

// The reason a list run gave no usable output, for the message box; empty for a good run.
QString RunFailureText(int code, ListOutputState state, const QString &reason)
{
    if (code == ProcessCrashed)
        return u"The emulator ended abnormally while writing file %1. The games list was not changed."_s;
    if (code != 0)
        return u"The emulator ended with exit code "_s + QString::number(code)
               + u" while writing file %1. The games list was not changed."_s;
    return OutputFailureText(state, reason);
}

// A run is good only when the emulator ended with exit code 0 and wrote a complete output;
// otherwise the reason is shown (none for a run ended because the program closes) and the output
// removed.
bool CheckListRun(GamesListCreationContext &ctx, int system, int code, const QString &output, ListOutputKind kind,
                  const QString &shownName, const QString &listSwitch)
{
    QString reason;
    const ListOutputState state = CheckListOutput(output, kind, FileOwner::Program, &reason);
    if (code == 0 && state == ListOutputState::Good)
        return true;
    RemoveFileUnderLinkRule(output);
    if (code == ProcessIdle)
        Show(ctx, ListRunIdleMessage(system, ctx.Registry.EmulatorFile[size_t(system)], listSwitch,
                                     QFileInfo(shownName).fileName()));
    else if (code != ProcessStopped) {
        Show(ctx, {ListCreationMessage::Error, ErrorCaption(system), u"Invalid file."_s,
                   RunFailureText(code, state, reason), shownName});
        if (code == 0 && !IsCloseDeferred())
            RefusedLinkWriteTold(output);   // the message said why it was not read
    }
    return false;
}

ProcessCommand ListCommand(const QString &exe, const QString &listSwitch, const QString &output)
{
    ProcessCommand command;
    command.Program = exe;
    command.Arguments = QStringList{listSwitch};
    command.WorkingFolder = FolderOf(exe);
    command.OutputFile = output;
    command.EndWithProgram = true;   // a list nobody will read must not outlive a killed program
    return command;
}

// Runs the emulator with one list switch, its output written into `output` by the process. A run
// is good only when the emulator started, ended with exit code 0 and wrote a complete output.
bool RunListCommand(GamesListCreationContext &ctx, int system, const QString &exe, const QString &listSwitch,
                    const QString &output, ListOutputKind kind)
{
    Status(ctx, u"Creating \""_s + QFileInfo(output).fileName() + u"\" file."_s);
    RemoveFileUnderLinkRule(output);   // an output of an earlier run must not pass for this one
    const int code = ProcessBatch::RunAndWait(ctx.Runner, ListCommand(exe, listSwitch, output));
    if (code == ProcessStartFailed) {   // the runner has told the user
        RemoveFileUnderLinkRule(output);
        return false;
    }
    return CheckListRun(ctx, system, code, output, kind, output, listSwitch);
}

// The slot or media list as the program keeps it: the emulator's lines without those holding
// " (none)".
bool WriteSlotsOrMediaFile(const QString &output, const QString &target)
{
    const OwnFileContent read = ReadOwnFile(output);
    return read.Data && WriteListFile(target, KeptSlotsOrMediaLines(*read.Data));
}

// "-listslots" or "-listmedia" into `target`, through a temporary file that replaces it only after
// a good run; lines holding " (none)" are dropped.
bool MakeSlotsOrMediaFile(GamesListCreationContext &ctx, int system, int which, const QString &target)
{
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    const QString fileName = QFileInfo(target).fileName();
    const QString text = u"Generating \""_s + fileName + u"\" file."_s;
    const bool statusShown = ctx.Hooks.StatusWindowVisible && ctx.Hooks.StatusWindowVisible();
    if (statusShown)
        Status(ctx, text);
    else if (ctx.Hooks.ShowBusyBox)
        ctx.Hooks.ShowBusyBox(u"MAME Machine Slots and Media"_s, text);

    const QString temporary = target + u".new"_s;
    bool made = false;
    const bool fromListXml = GetMameVersionNumber(ctx.Registry, system) >= SlotsAndMediaFromListXmlVersion;
    const QString listSwitch = fromListXml ? u"-listxml"_s : which == 1 ? u"-listslots"_s : u"-listmedia"_s;
    const int code = ProcessBatch::RunAndWait(ctx.Runner, ListCommand(exe, listSwitch, temporary));
    if (fromListXml) {
        // Both lists come from one run of the machine list; the other one is kept too when it is
        // missing.
        MameSlotsAndMediaBuilder builder;
        if (code == 0 && CheckListOutput(temporary, ListOutputKind::Xml) == ListOutputState::Good
            && ReadSlotsAndMedia(temporary, builder)) {
            const QString other = which == 1 ? GetListMediaFile(system, true) : GetListSlotsFile(system, true);
            made = WriteListFile(target, KeptSlotsOrMediaLines(which == 1 ? builder.SlotsText() : builder.MediaText()));
            if (made && !QFile::exists(other))
                WriteListFile(other, KeptSlotsOrMediaLines(which == 1 ? builder.MediaText() : builder.SlotsText()));
        }
    } else {
        made = code == 0 && WriteSlotsOrMediaFile(temporary, target);
    }
    RemoveFileUnderLinkRule(temporary);
    if (!statusShown && ctx.Hooks.CloseBusyBox)
        ctx.Hooks.CloseBusyBox();
    if (code == ProcessIdle)
        Show(ctx, ListRunIdleMessage(system, exe, listSwitch, fileName,
                                     u"No \""_s + fileName + u"\" was made."_s, u"MAME Machine Slots and Media"_s));
    return made;
}

QString SecondsText(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 1) + u" s"_s; }

// The software-list job on a worker thread. Finish (or the end of the object) waits for it with
// the event loop running (RunWaitLoop), so its queued reports reach the status window, then runs
// the job's own finish on this thread.
class SoftwareListWorker {
public:
    explicit SoftwareListWorker(GamesListCreationContext &ctx) : ctx_(ctx) {}
    ~SoftwareListWorker() { Finish(); }
    SoftwareListWorker(const SoftwareListWorker &) = delete;
    SoftwareListWorker &operator=(const SoftwareListWorker &) = delete;

    // `ended` runs on this thread as soon as the work has ended, while this thread still waits
    // for other work (the emulator's outputs).
    void Start(SoftwareListGamesJob job, std::function<void()> ended = {})
    {
        Finish();
        job_ = std::move(job);
        if (!job_.Work)
            return;
        ms_ = 0;
        thread_.reset(QThread::create([this] {
            QElapsedTimer timer;
            timer.start();
            job_.Work();
            ms_ = timer.elapsed();
        }));
        if (ended)
            QObject::connect(thread_.get(), &QThread::finished, &receiver_, std::move(ended), Qt::QueuedConnection);
        thread_->start();
    }

    void Finish()
    {
        if (thread_) {
            QEventLoop loop;
            QObject::connect(thread_.get(), &QThread::finished, &loop, &QEventLoop::quit);
            if (!thread_->isFinished())
                RunWaitLoop(loop);
            thread_->wait();
            QObject::disconnect(thread_.get(), nullptr, &receiver_, nullptr);
            thread_.reset();
            ProcessEventsDroppingInput();   // its last reports
            ctx_.StepTimes.push_back({u"software lists"_s, ms_});
        }
        if (job_.Finish)
            std::exchange(job_.Finish, {})();
        job_ = {};
    }

private:
    GamesListCreationContext &ctx_;
    QObject receiver_;   // of the end of the work, on this thread
    SoftwareListGamesJob job_;
    std::unique_ptr<QThread> thread_;
    std::atomic<qint64> ms_ = 0;
};

// The machine list's run, started in `batch` before the emulator's version was known (Index is
// ProcessStartFailed when it could not start then), and the time since that start.
struct EarlyListXmlRun {
    int Index = ProcessStartFailed;
    QElapsedTimer Since;
};

// Starts the machine list's run at once, without telling the user of a failure: the run is
// started again, and a failure reported, where it would have started without this head start.
void StartListXmlEarly(GamesListCreationContext &ctx, ProcessBatch &batch, const QString &exe,
                       const QString &xmlOutput, EarlyListXmlRun &early)
{
    auto report = std::exchange(ctx.Runner.ReportFailure, {});
    early.Since.start();
    early.Index = batch.Start(ListCommand(exe, u"-listxml"_s, xmlOutput));
    ctx.Runner.ReportFailure = std::move(report);
}

// MAME's machine list and, from 0.162 to 0.250, its slot and media lists, run side by side, each
// into its own output file (the machine list's run may have started already, as `early` says).
// The machine list is read into `staging` while MAME writes it, and `machineListRead` gets its
// software-list names as soon as the reading has seen every machine of a good run; the slot and
// media lists are kept there once they are complete. Any run that fails stops the others and is
// reported; nothing outside `staging` changes.
bool RunAndReadListXml(GamesListCreationContext &ctx, int system, const QString &exe, bool slotsAndMedia,
                       ProcessBatch &batch, EarlyListXmlRun &early, const QString &xmlOutput,
                       const QString &staging, const MameListReaderSettings &settings, MameListReaderResult &result,
                       const std::function<void(const QStringList &softwareLists)> &machineListRead,
                       QString &waitingText)
{
    struct Output {
        QString Switch;
        QString File;     // where the emulator writes
        QString Target;   // the kept list (slots and media); empty for the machine list
        ListOutputKind Kind;
        int Index = -1;
    };
    std::vector<Output> outputs{{u"-listxml"_s, xmlOutput, QString(), ListOutputKind::Xml}};
    if (slotsAndMedia)
        for (const QString &name : {GetListSlotsFile(system, false), GetListMediaFile(system, false)})
            outputs.push_back({name == GetListSlotsFile(system, false) ? u"-listslots"_s : u"-listmedia"_s,
                               staging + name + u".out"_s, staging + name, ListOutputKind::Plain});
    QStringList names;
    for (const Output &o : outputs)
        names += u'"' + QFileInfo(o.Target.isEmpty() ? o.File : o.Target).fileName() + u'"';
    Status(ctx, u"Creating "_s + (names.size() == 1 ? names[0] + u" file."_s
                                                     : names.mid(0, names.size() - 1).join(u", "_s) + u" and "_s
                                                           + names.last() + u" files."_s));

    auto removeOutputs = [&] {
        batch.KillAll();
        for (const Output &o : outputs)
            RemoveFileUnderLinkRule(o.File);
    };
    outputs.front().Index = early.Index;
    for (Output &o : outputs) {
        if (o.Index >= 0)
            continue;
        RemoveFileUnderLinkRule(o.File);   // an output of an earlier run must not pass for this one
        if (o.Target.isEmpty())
            early.Since.start();
        o.Index = batch.Start(ListCommand(exe, o.Switch, o.File));
        if (o.Index == ProcessStartFailed) {   // the runner has told the user
            removeOutputs();
            return false;
        }
    }
    auto stillRunning = [&] {
        QStringList running;
        for (const Output &o : outputs)
            if (o.Index >= 0)
                running += o.Switch;
        return running;
    };
    // The machine list is read while the emulator writes it: each machine is read as it comes,
    // so the reading ends soon after the emulator does. What was read counts only once the
    // run has ended well and its output is complete.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    MameListReaderSettings following = settings;
    following.OutputStillWritten = [&batch, &sinceEvents, &outputs] {
        if (sinceEvents.elapsed() >= 50) {
            ProcessEventsDroppingInput();
            sinceEvents.restart();
        }
        // Another output that failed ends the whole creation: no use reading on.
        for (size_t i = 1; i < outputs.size(); ++i)
            if (batch.WaitForEnd(outputs[i].Index, 0) && batch.ExitValue(outputs[i].Index) != 0)
                return false;
        return !batch.WaitForEnd(outputs.front().Index, 20);
    };
    // The software-list names are known once the reading has seen every machine: work that
    // needs only them starts then, provided the emulator's run has ended well.
    bool softwareListsHandedOver = false;
    following.SoftwareListNamesKnown = [&](const QStringList &names) {
        const int xml = outputs.front().Index;
        if (machineListRead && batch.WaitForEnd(xml, 0) && batch.ExitValue(xml) == 0
            && CheckListOutput(xmlOutput, ListOutputKind::Xml) == ListOutputState::Good) {
            softwareListsHandedOver = true;
            machineListRead(names);
        }
    };
    StatusType(ctx, u"Create Games List: "_s + settings.EmulatorVersion);
    // The outputs are watched while the reading keeps up with them too, not only at their end.
    ListCreationProgress progress = ProgressFor(ctx);
    progress.Progress = [shown = std::move(progress.Progress), &batch](qint64 done, qint64 total) {
        shown(done, total);
        batch.WatchRuns();
    };
    MameListReaderResult parsed = ParseListXml(xmlOutput, following, progress);
    const qint64 readEnd = early.Since.elapsed();

    for (int index; (index = batch.WaitForNext()) >= 0;) {
        Output &o = *std::find_if(outputs.begin(), outputs.end(), [index](const Output &x) { return x.Index == index; });
        o.Index = -1;
        const qint64 ms = batch.ElapsedMs(index);
        ctx.StepTimes.push_back({u"mame "_s + o.Switch, ms});
        const QString shown = o.Target.isEmpty() ? o.File : settings.ListFolder + QFileInfo(o.Target).fileName();
        if (!CheckListRun(ctx, system, batch.ExitValue(index), o.File, o.Kind, shown, o.Switch)) {
            removeOutputs();
            return false;
        }
        Status(ctx, u"MAME "_s + o.Switch + u" done in "_s + SecondsText(ms) + u'.');
        if (o.Target.isEmpty()) {
            result = std::move(parsed);
            RemoveFileUnderLinkRule(xmlOutput);
            // What the reading added after the emulator's end.
            ctx.StepTimes.push_back({u"read -listxml"_s, std::max<qint64>(0, readEnd - ms)});
            for (const ListCreationMessage &m : result.Messages)
                Show(ctx, m);
            result.Messages.clear();
            if (!result.Ok) {
                removeOutputs();
                return false;
            }
            if (machineListRead && !softwareListsHandedOver)
                machineListRead(result.SoftwareListNames);
        } else {
            const bool written = WriteSlotsOrMediaFile(o.File, o.Target);
            RemoveFileUnderLinkRule(o.File);
            if (!written) {
                Show(ctx, {ListCreationMessage::Error, ErrorCaption(system), u"File error."_s,
                           u"File %1 could not be written."_s, shown});
                removeOutputs();
                return false;
            }
        }
        const QStringList running = stillRunning();
        waitingText = running.isEmpty() ? QString() : u"Waiting for MAME "_s + running.join(u" and "_s) + u'.';
        if (!running.isEmpty())
            Status(ctx, waitingText);
    }
    return true;
}

// The last scan's verdicts (icon, availability, scan mode) of the games the old list shares with
// the new one go into the new status file before it replaces the old one, so the availability a
// user had stays whether or not the swap and the scan after it finish. A verdict counts only where
// the game's icon stayed of the same kind: the new list writes each game's "not available" icon,
// and the scan may have turned it into its "available" twin four types lower.
// False only when the new status file could not be rewritten (it is then left as it was made).
bool CarryScanVerdicts(const QString &oldStatus, const QString &newStatus)
{
    const OwnFileContent oldRead = ReadOwnFile(oldStatus);
    const OwnFileContent newRead = ReadOwnFile(newStatus);
    if (!oldRead.Data || !newRead.Data)
        return true;
    const QByteArray &oldText = *oldRead.Data;
    const QByteArray &newText = *newRead.Data;
    auto split = [](QByteArrayView line, QByteArrayView &name, QByteArrayView &digits) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || line.size() - eq - 1 != 5)
            return false;
        name = line.first(eq);
        digits = line.sliced(eq + 1);
        for (const char c : digits)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    QHash<QByteArrayView, QByteArrayView> verdicts;
    LineSplitter oldLines(oldText);
    QByteArrayView line, name, digits;
    while (oldLines.Next(line))
        if (split(line, name, digits))
            verdicts.insert(name, digits);
    if (verdicts.isEmpty())
        return true;
    ListFileText carried;
    bool changed = false;
    LineSplitter newLines(newText);
    while (newLines.Next(line)) {
        const auto it = split(line, name, digits) ? verdicts.constFind(name) : verdicts.constEnd();
        if (it == verdicts.constEnd()) {
            carried.Add(line);
            continue;
        }
        const int icon = digits.first(2).toInt(), oldIcon = it->first(2).toInt();
        if (oldIcon != icon && oldIcon != icon - 4) {
            carried.Add(line);
            continue;
        }
        const QByteArray kept = name.toByteArray() + '=' + it->first(4).toByteArray() + digits.sliced(4).toByteArray();
        changed = changed || kept != line;
        carried.Add(kept);
    }
    return !changed || WriteListFile(newStatus, carried.Text());
}

// A list an earlier swap could not put in place is superseded by the one about to be made: that
// swap is finished, or what it moved put back, before the folder is used again. False (and said)
// when files of it could not be put back: the list folder is a mix that a new swap would only
// make worse.
bool SettleEarlierSwap(GamesListCreationContext &ctx, int system, const QString &staging, const QString &folder)
{
    // Another user's folder in its place is none of the program's: nothing of it is swapped in or
    // removed (the refusal is noted, and writing the new list there fails with its reason).
    if (!QFileInfo::exists(staging) || !ReachableForReading(staging))
        return true;
    const ListSwapResult earlier = SwapInStagedList(staging, folder, system);
    if (earlier.Outcome == ListSwapOutcome::Mixed) {
        for (const ListCreationMessage &message : ListSwapMessages(system, earlier, false))
            Show(ctx, message);
        return false;
    }
    RemoveFolderUnderLinkRule(staging);   // a list still waiting: the old one is whole again
    return true;
}

// The new list's files replace the old ones, each by a rename, only now that all are complete:
// the note that names what the list brings and takes away is written first, so that a swap cut
// short is finished or undone whole by the next start. A list without software lists takes away
// every software list of the system and their requirements file; `droppedLists` are the software
// lists whose files go though others are made.
bool SwapInNewList(GamesListCreationContext &ctx, int system, const QString &staging, const QString &folder,
                   bool withoutSoftwareLists, const QStringList &droppedLists)
{
    const QString status = GetEmulatorListFileName(system, ListKindStatus);
    if (!CarryScanVerdicts(folder + status, staging + status))
        Show(ctx, {ListCreationMessage::Warning, ErrorCaption(system), u"File error."_s,
                   u"File %1 could not be written: the games' availability of the last scan was not kept."_s,
                   staging + status});
    Status(ctx, u"Deleting games list files."_s);
    ListSwapPlan plan;
    for (const QString &name : MameListFileNames(system))
        if (QFileInfo(staging + name).isFile())
            plan.NewFiles += name;
    for (const QString &name : OwnFolderEntries(StagedSoftwareListFolder(staging), QDir::Files | QDir::Hidden))
        if (!SoftwareListFileStem(name).isEmpty())
            plan.NewSoftwareListFiles += name;
    plan.RemovedSoftwareLists = withoutSoftwareLists ? SoftwareListStems(system) : droppedLists;
    const QString requirements = GetEmulatorListFileName(system, ListKindSoftlistReq);
    if (withoutSoftwareLists && !plan.NewFiles.contains(requirements))
        plan.RemovedFiles += requirements;
    QString error;
    if (!WriteListSwapNote(staging, plan, &error)) {
        Show(ctx, {ListCreationMessage::Error, ErrorCaption(system), u"File error."_s,
                   u"File %1 could not be written: the games list stays as it was."_s, ListSwapNoteFile(staging)});
        RemoveFolderUnderLinkRule(staging);
        return false;
    }
    const ListSwapResult swapped = SwapInStagedList(staging, folder, system, ctx.SwapStopAfter);
    for (const ListCreationMessage &message : ListSwapMessages(system, swapped, false))
        Show(ctx, message);
    return swapped.Outcome == ListSwapOutcome::Finished;
}

}   // namespace

MameListRoute MameListRouteFor(int version)
{
    MameListRoute route;
    route.ListXml = version == -1 || version >= ListXmlThreshold;
    route.SlotsAndMedia = version >= SlotsThreshold;
    route.SlotsAndMediaFromListXml = version >= SlotsAndMediaFromListXmlVersion;
    route.CollisionCheck = version >= CollisionThreshold;
    return route;
}

static ListOutputState CheckListOutputText(const QString &fileName, ListOutputKind kind, FileOwner owner, QString *reason)
{
    RegularFile file(fileName);
    int code = 0;
    if (!OpenFileForReading(file, owner, reason, &code))
        return code == ENOENT ? ListOutputState::Missing : ListOutputState::Unreadable;
    if (file.size() == 0)
        return ListOutputState::Empty;
    if (kind == ListOutputKind::Plain)
        return ListOutputState::Good;
    const QByteArray last = LastLine(file);
    if (kind == ListOutputKind::ListInfo)
        return last == ")" ? ListOutputState::Good : ListOutputState::Incomplete;
    const QByteArray root = RootElement(file);
    return !root.isEmpty() && last == "</" + root + '>' ? ListOutputState::Good : ListOutputState::Incomplete;
}

QString UnreadableListOutputText(const QString &reason)
{
    return u"File %1 could not be read: "_s + reason + u" The games list was not changed."_s;
}

ListOutputState CheckListOutput(const QString &fileName, ListOutputKind kind, FileOwner owner, QString *reason)
{
    const ListOutputState state = CheckListOutputText(fileName, kind, owner, reason);
    if ((state == ListOutputState::Empty || state == ListOutputState::Incomplete) && IsFileSystemFull(fileName))
        return ListOutputState::DiskFull;
    return state;
}

void SetGamesListUpdating(GamesListCreationContext &ctx, int state)
{
    if (state == ctx.GamesListUpdating)
        return;
    ctx.GamesListUpdating = state;
    if ((state == 0 || state == 1) && ctx.Hooks.SetGamesListUpdating)
        ctx.Hooks.SetGamesListUpdating(state);
}

bool CreateSlotsAndMediaLists(GamesListCreationContext &ctx, int system, int which, bool skipIfPresent)
{
    if (GetMameVersionNumber(ctx.Registry, system) < SlotsThreshold)
        return false;
    const QString target = which == 1 ? GetListSlotsFile(system, true) : GetListMediaFile(system, true);
    if (skipIfPresent && QFile::exists(target))
        return false;
    return MakeSlotsOrMediaFile(ctx, system, which, target);
}

bool CreateMAMEGamesList(GamesListCreationContext &ctx, int system, QStringList &softwareLists)
{
    const auto &hooks = ctx.Hooks;
    const QString caption = ErrorCaption(system);
    const QString exe = ctx.Registry.EmulatorFile[size_t(system)];
    if (!QFileInfo(exe).isFile()) {
        Show(ctx, {ListCreationMessage::Error, caption, u"Invalid file."_s,
                   u"File %1 was not found. This task will be terminated."_s, exe});
        return false;
    }
    if (hooks.StatusProgress)
        hooks.StatusProgress(0, 1);
    const QString folder = GamesListFolder(0, system);
    ForceFolders(folder);
    // The list folder is this copy's from before its staging folder is settled or made to the end
    // of the swap: another copy's start leaves both alone meanwhile, and no two copies make lists
    // there at once.
    const FolderInUseLock inUse(folder);
    if (inUse.GetState() == FolderInUseLock::State::HeldElsewhere) {
        Show(ctx, {ListCreationMessage::Error, caption, u"Games list not updated."_s,
                   u"Another running copy of the program is creating or putting in place a games list in %1: the "
                   u"games list stays as it was. Create the games list again once it has ended."_s,
                   QDir::cleanPath(folder)});
        return false;
    }
    const QString key = ArcadeSystemKey(system, true);
    // The new files go to a folder of their own; the old list stays in use until they are done.
    // The emulator's outputs are written there too, so a run killed half-way leaves nothing
    // beside the list that the next start's removal of the folder would not take.
    const QString staging = folder + QLatin1String(StagingFolderPrefix) + key + u'/';
    // Without a lock (a file system that keeps none) an unfinished list there may be another
    // copy's, still being made: it is neither finished nor removed.
    if (inUse.GetState() == FolderInUseLock::State::Unavailable && QFileInfo::exists(staging)) {
        Show(ctx, {ListCreationMessage::Error, caption, u"Games list not updated."_s,
                   u"An unfinished games list is in %1 and its folder cannot be locked, so the program cannot tell "
                   u"whether another running copy is still creating it: the games list stays as it was. Once no "
                   u"other copy of the program runs, remove that folder and create the games list again."_s,
                   QDir::cleanPath(staging)});
        return false;
    }
    StatusType(ctx, u"Create Games List: "_s + ArcadeSystemTitle(system));
    if (hooks.ShowStatusWindow)
        hooks.ShowStatusWindow();
    Status(ctx, u"Extracting emulator version."_s);

    const QString xmlOutput = staging + key + u"_listxml.xml"_s;
    const QString infoOutput = staging + key + u"_listinfo.txt"_s;
    const QString detailsOutput = staging + key + u"_listdetails.txt"_s;
    if (!SettleEarlierSwap(ctx, system, staging, folder))
        return false;
    ForceFolders(staging);
    // Every build from 0.70 on lists its machines with -listxml, so that run starts before the
    // version is read, beside it; a build that needs other commands has it ended and removed.
    ProcessBatch batch(ctx.Runner);
    EarlyListXmlRun early;
    StartListXmlEarly(ctx, batch, exe, xmlOutput, early);

    // The start-up check reads an executable's version again only when its date changed or what
    // was stored is no version it gave, so a date stored here without the version would keep a
    // replaced MAME's old text (in the list's header too) for good: both are taken from the
    // executable that makes the list. A MAME that has not answered (yet), failed or gave no version
    // leaves everything as it was known: nothing of it is stored, and it is asked again.
    const qint32 date = FileDosDateTime(exe);
    const EmulatorVersionInfo detected = DetectEmulatorVersion(system, exe);
    QString &versionText = ctx.Registry.EmulatorVersion[size_t(system)];
    QString &build = system == ArcadeSystemHbmame ? ctx.Registry.HbmameBuild : ctx.Registry.MameBuild;
    const bool replaced = date != ctx.Registry.EmulatorDate[size_t(system)];
    if (detected.Known && (replaced || !IsKnownStoredVersion(versionText, build, true))) {
        ctx.Registry.EmulatorDate[size_t(system)] = date;
        versionText = detected.VersionText;
        build = detected.Build;
        if (QFile::exists(GetEmulatorsIniFile()))
            SaveEmulatorVersions(ctx.Registry, {system}, GetEmulatorsIniFile());
    } else if (detected.Known) {
        build = detected.Build;
    }
    const int version = GetMameVersionNumber(ctx.Registry, system);
    const MameListRoute route = MameListRouteFor(version);
    if (!route.ListXml) {
        batch.KillAll();
        RemoveFileUnderLinkRule(xmlOutput);
    }

    MameListReaderSettings settings;
    settings.ArcadeSystem = system;
    settings.Version = version;
    settings.Title = ArcadeSystemTitle(system);
    // The list's header names only a version the emulator gave: this answer, or the one stored for
    // this very file; what is stored of another (or no version) is none of this list's.
    const bool storedIsThisFiles = !replaced && IsKnownStoredVersion(versionText, build, true);
    settings.EmulatorVersion = detected.Known || storedIsThisFiles ? versionText : QString();
    settings.AddDeviceSetsWithNoRoms = hooks.AddDeviceSetsWithNoRoms && hooks.AddDeviceSetsWithNoRoms();
    settings.OutputFolder = staging;
    settings.ListFolder = folder;
    settings.SlotsAndMediaFromListXml = route.SlotsAndMediaFromListXml;
    MameListReaderResult result;
    // The software lists are made from the hash files and the list names the machine list gives,
    // nothing else of the emulator's output: in Update Mode and in Overwrite Mode alike they are
    // made into the staging folder while the slot and media lists are still being written.
    const int mode = hooks.SoftwareListCreationMode ? hooks.SoftwareListCreationMode() : 0;
    QString waitingText;   // what the status window says while the emulator's outputs are awaited
    // The hash files are read while the emulator runs; only the writing waits for the list names.
    std::shared_ptr<SoftwareListPreparation> prepared;
    if (route.ListXml && (mode == 1 || mode == 2) && hooks.CreateSoftwareListGames) {
        if (ctx.Registry.HashFolderList[size_t(system)].isEmpty())
            ReadEmulatorPaths(ctx.Registry, system);
        prepared = std::make_shared<SoftwareListPreparation>(system, GetHashFolder(ctx.Registry, system), mode);
    }
    SoftwareListWorker worker(ctx);
    std::shared_ptr<const QStringList> droppedLists;
    // The lists and their requirements file are made into the staging folder, to come with the
    // new list.
    auto startSoftwareLists = [&](const QStringList &names) {
        if (!hooks.CreateSoftwareListGames)
            return;
        SoftwareListGamesJob job = hooks.CreateSoftwareListGames(system, names, mode, std::exchange(prepared, {}), staging);
        droppedLists = job.DroppedLists;
        // The status window goes back to the outputs still awaited, if any.
        worker.Start(std::move(job), [&ctx, &settings, &waitingText] {
            if (waitingText.isEmpty())
                return;
            StatusType(ctx, u"Create Games List: "_s + settings.EmulatorVersion);
            Status(ctx, waitingText);
        });
    };
    if (route.ListXml) {
        std::function<void(const QStringList &)> namesKnown;
        if (mode == 1 || mode == 2)
            namesKnown = [&](const QStringList &names) { startSoftwareLists(names); };
        const bool slotsAndMedia = route.SlotsAndMedia && !route.SlotsAndMediaFromListXml;
        if (!RunAndReadListXml(ctx, system, exe, slotsAndMedia, batch, early, xmlOutput, staging, settings, result,
                               namesKnown, waitingText)) {
            worker.Finish();
            RemoveFolderUnderLinkRule(staging);
            return false;
        }
    } else {
        const bool ran = RunListCommand(ctx, system, exe, u"-listinfo"_s, infoOutput, ListOutputKind::ListInfo)
                         && RunListCommand(ctx, system, exe, u"-listdetails"_s, detailsOutput, ListOutputKind::Plain);
        if (ran) {
            StatusType(ctx, u"Create Games List: "_s + settings.EmulatorVersion);
            result = ParseListInfo(infoOutput, detailsOutput, settings, ProgressFor(ctx));
        }
        RemoveFileUnderLinkRule(infoOutput);
        RemoveFileUnderLinkRule(detailsOutput);
        for (const ListCreationMessage &m : result.Messages)
            Show(ctx, m);
        if (!ran || !result.Ok) {
            RemoveFolderUnderLinkRule(staging);
            return false;
        }
    }

    // The software lists end first: they and their requirements file are part of the new list.
    // So are the multi-cartridge lists, made into the staging folder too.
    worker.Finish();
    if (route.ListXml && hooks.CreateMultiCartridgeList) {
        StatusType(ctx, u"Create Multi-Slot Software List: "_s + ArcadeSystemTitle(system));
        hooks.CreateMultiCartridgeList(system, u"neogeo"_s, staging);
        hooks.CreateMultiCartridgeList(system, u"stv"_s, staging);
    }
    // A close asked for meanwhile keeps the old list: the program ends, the new one would never
    // be read.
    if (IsCloseDeferred()) {
        RemoveFolderUnderLinkRule(staging);
        return false;
    }
    // The -listinfo route and a creation with the software lists turned off leave none.
    const bool withoutSoftwareLists = !route.ListXml || mode == 0;
    if (!SwapInNewList(ctx, system, staging, folder, withoutSoftwareLists, droppedLists ? *droppedLists : QStringList()))
        return false;
    if (route.ListXml)
        softwareLists = result.SoftwareListNames;
    return true;
}

bool CreateGamesListForArcadeSystem(GamesListCreationContext &ctx, int system, QStringList &softwareLists)
{
    if (ctx.Hooks.StatusProgress)
        ctx.Hooks.StatusProgress(0, 1);
    ProcessEventsDroppingInput();
    if (IsMameLikeArcadeSystem(system))
        return CreateMAMEGamesList(ctx, system, softwareLists);
    return ctx.Hooks.CreateOtherArcadeGamesList && ctx.Hooks.CreateOtherArcadeGamesList(system);
}

bool CreateArcadeGamesList(GamesListCreationContext &ctx, int system, const QString &digits)
{
    if (system == -1 || IsBusy() || IsCloseDeferred())
        return false;
    const BusyGuard busy;
    const auto &hooks = ctx.Hooks;
    const bool several = system == SeveralArcadeSystems;
    std::array<bool, ArcadeSystemCount> selected{};
    std::array<QStringList, ArcadeSystemCount> softwareLists;
    QStringList failures;

    if (several) {
        if (digits.isEmpty())
            return false;
        QStringList invalid;
        for (const QChar c : digits) {
            // Only the systems 1 to 8 can be chosen; any other character stands for none.
            if (c < u'1' || c > u'8')
                continue;
            const int s = c.unicode() - u'0';
            if (HasArcadeSystemEmulator(ctx.Registry, s))
                selected[size_t(s)] = true;
            else if (!invalid.contains(GetArcadeSystemShortName(s) + u": Emulator file invalid."_s))
                invalid += GetArcadeSystemShortName(s) + u": Emulator file invalid."_s;
        }
        const bool any = std::find(selected.begin(), selected.end(), true) != selected.end();
        if (!any) {
            Show(ctx, {ListCreationMessage::Error, u"Error"_s, u"Create games list for multiple systems."_s,
                       u"    Validation failed for all selected systems.\r\n\r\n"_s + invalid.join(u"\r\n"_s)
                           + u"\r\n\r\nCannot continue, aborting..."_s,
                       QString()});
            return false;
        }
        if (!invalid.isEmpty())
            Show(ctx, {ListCreationMessage::Error, u"Error"_s, u"Create games list for multiple systems."_s,
                       u"    One or more emulator files failed to be valited. The games list will not be created for "
                       u"the following systems:\r\n\r\n"_s
                           + invalid.join(u"\r\n"_s) + u"\r\n\r\n"_s,
                       QString()});
    } else {
        if (system < 1 || system > 8 || !HasArcadeSystemEmulator(ctx.Registry, system))
            return false;
        selected[size_t(system)] = true;
    }

    if (hooks.ShowStatusWindow)
        hooks.ShowStatusWindow();
    bool created = false;
    for (int s = 1; s <= 8; ++s) {
        if (!selected[size_t(s)])
            continue;
        if (IsCloseDeferred()) {   // the program closes: no further list is begun
            selected[size_t(s)] = false;
            continue;
        }
        if (CreateGamesListForArcadeSystem(ctx, s, softwareLists[size_t(s)])) {
            created = true;
        } else {
            selected[size_t(s)] = false;
            failures += GetArcadeSystemShortName(s) + u": Failed to create games list."_s;
        }
    }

    const bool startup = hooks.StartupInProgress && hooks.StartupInProgress();
    // A list put in place before the close was asked for is read at the next start.
    if (created && !IsCloseDeferred()) {
        ProcessEventsDroppingInput();
        if (!startup) {
            const int mode = hooks.SoftwareListCreationMode ? hooks.SoftwareListCreationMode() : 0;
            ctx.CreatingGamesLists = 1;
            if (hooks.RefreshGamesList)
                hooks.RefreshGamesList(true);
            if (several)
                SetGamesListUpdating(ctx, 1);
            for (int s = 1; s <= 8; ++s)
                if (selected[size_t(s)] && hooks.ScanGames)
                    hooks.ScanGames(s);
            if (several)
                SetGamesListUpdating(ctx, 0);
            if (mode > 0 && hooks.ScanSoftwareListGames)
                for (int s : {ArcadeSystemMame, ArcadeSystemHbmame})
                    if (selected[size_t(s)])
                        hooks.ScanSoftwareListGames(s, softwareLists[size_t(s)]);
            SetGamesListUpdating(ctx, 0);
            ctx.CreatingGamesLists = 0;
            if (hooks.RefreshGamesList)
                hooks.RefreshGamesList(false);
        }
        if (hooks.FillCPUFilterList)
            hooks.FillCPUFilterList();
        if (hooks.ResetImagePanels)
            hooks.ResetImagePanels();
        ProcessEventsDroppingInput();
    }
    // Every system that failed is named, also when none succeeded.
    if (several && !failures.isEmpty())
        Show(ctx, {ListCreationMessage::Error, u"Error"_s, u"Create games list for multiple systems."_s,
                   u"    Failed to create games list for the following systems:\r\n\r\n"_s + failures.join(u"\r\n"_s),
                   QString()});
    if (!startup) {
        if (hooks.CloseStatusWindow)
            hooks.CloseStatusWindow();
        if (hooks.FocusGamesList)
            hooks.FocusGamesList();
    }
    return created;
}

bool ArcadeGamesListExists(int system, const QString &softwareList)
{
    const QString folder = GamesListFolder(softwareList.isEmpty() ? 0 : 1, system);
    // A file the program does not read (another user's where others may write) is no list of its own.
    auto filled = [&](int kind) {
        const QString path = folder + GetEmulatorListFileName(system, kind, softwareList);
        const QFileInfo info(path);
        return info.isFile() && info.size() > 0 && ReachableForReading(path);
    };
    // A software list whose items need no ROMs (their cartridges were never dumped) has no ROMs
    // list: list creation writes none for it.
    return filled(ListKindGames) && (system == ArcadeSystemDaphne || !softwareList.isEmpty() || filled(ListKindRoms))
        && filled(ListKindStatus);
}

bool SoftwareListGamesListsExist(int system)
{
    for (const char *pattern : {"*.zv", "*.zvrom", "*.zvstatus"})
        if (OwnFolderEntries(GamesListFolder(1, system), QStringList{QLatin1String(pattern)}, QDir::Files).isEmpty())
            return false;
    return true;
}

QString LocateFileInFolder(const QString &name, const QString &subfolder, const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString base = AppendBackslash(folder);
    if (QFileInfo(base + name).isFile())
        return base + name;
    const QString inSub = base + subfolder + u'/' + name;
    return QFileInfo(inSub).isFile() ? inSub : QString();
}

std::array<bool, 3> CheckAlterMAMEExecutables(const ArcadeEmulatorRegistry &registry)
{
    std::array<bool, 3> isMame{};
    for (int i = 1; i <= 2; ++i) {
        const QString path = registry.AlterMameFile[size_t(i)].toLower();
        isMame[size_t(i)] = !path.isEmpty() && (path.contains(u"mame"_s) || path.contains(u"ume"_s));
    }
    return isMame;
}

namespace {

UserMessage ListCreationBox(const ListCreationMessage &message, int icon, int mode)
{
    UserMessage box{.Caption = message.Caption, .Title = message.Heading, .IconKind = icon, .Mode = mode};
    const qsizetype at = message.Highlight.isEmpty() ? -1 : message.Text.indexOf(u"%1"_s);
    if (at < 0) {
        box.Add(message.Text);
    } else {
        box.Add(message.Text.left(at));
        box.Add(message.Highlight, 3, MessageStyleBold);
        box.Add(message.Text.mid(at + 2));
    }
    return box;
}

}   // namespace

ListCreationMessage ListRunIdleMessage(int system, const QString &exe, const QString &listSwitch, const QString &fileName,
                                       const QString &outcome, const QString &caption)
{
    const QString seconds = QString::number(ListOutputIdleLimit() / 1000.0, 'g', 4);
    return {ListCreationMessage::Error, caption.isEmpty() ? ErrorCaption(system) : caption,
            u"No list from the emulator."_s,
            u"    "_s + GetArcadeSystemShortName(system) + u" (%1) wrote nothing to \""_s + fileName + u"\" (its "_s
                + listSwitch + u" output) for "_s + seconds + u" seconds and was ended: it gave no list. "_s + outcome,
            exe};
}

void ShowListCreationMessage(const ListCreationMessage &message)
{
    const int icon = message.Icon == ListCreationMessage::Error     ? MessageIconError
                     : message.Icon == ListCreationMessage::Warning ? MessageIconWarning
                                                                    : MessageIconInfo;
    ReportUserMessage(ListCreationBox(message, icon, MessageModeClose));
}

bool AskListCreationQuestion(const ListCreationMessage &message)
{
    return ReportUserMessage(ListCreationBox(message, MessageIconQuestion, 0)) == MessageResultYes;
}
