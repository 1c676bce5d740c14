/*
 * Finds the application the desktop associates with a game file and runs the game with it. A
 * desktop file id is resolved to a parsed entry, and one splitter cuts its Exec line both for
 * finding the program and for building the argument vector. AssociatedAppLookup puts the question
 * to its own worker threads, but its table of answers, keyed by extension, is touched on the
 * object's side alone and has no lock. A cancel flag shared with each question ties it to the
 * look-up function it was asked with. The run itself goes in a fixed order: association, game
 * file, command, confirmation, process, play record.
 */
#include "conscomp/AssociatedApp.h"

#include "conscomp/ConsoleGameFileSearch.h"
#include "conscomp/ConsoleListCreation.h"
#include "core/CommandLine.h"
#include "core/FileServices.h"
#include "core/uCommonCustom.h"
#include "platform/PlatformServices.h"
#include "platform/RegularFiles.h"
#include "platform/UserInputDuringWaits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The Exec value split into arguments: double quotes group, a backslash escapes inside them.
QStringList SplitExec(const QString &exec)
{
    QStringList out;
    QString current;
    // `any` remembers that the word had quotes, so an empty quoted word still counts: app "" x
    // gives three words, the second one empty.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // Inside quotes "a\"b" gives a"b. A backslash that ends the text has nothing to escape
            // and is kept as a plain character, as is one outside quotes.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c.isSpace()) {
            if (any || !current.isEmpty())
                out << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // The last word has no blank after it to push it out. A quote left open ends here too, so its
    // text up to the end of the line becomes one word.
    if (any || !current.isEmpty())
        out << current;
    return out;
}

void AddText(ArcadeMessage &m, const QString &text) { m.runs.append({text}); }
void AddHighlight(ArcadeMessage &m, const QString &text) { m.runs.append({text, 3, 1}); }
void AddAppLine(ArcadeMessage &m, const QString &name)
{
    m.runs.append({QStringLiteral("Associated Application   "), 1, 1, QStringLiteral("Trebuchet MS"), -1, 0, 2});
    m.runs.append({name + QStringLiteral("\r\n\r\n"), 2, 1, QStringLiteral("Trebuchet MS"), -1, 0, 2});
}

} // namespace

// The id is joined into a path, so one holding ".." is refused: it could step out of the
// "applications" folder. `entry` is written on success alone, and a caller's empty entry therefore
// stays empty when nothing is found.
bool ReadDesktopEntry(const QString &desktopId, const QStringList &dataFolders, DesktopEntry &entry)
{
    if (desktopId.isEmpty() || desktopId.contains(QLatin1String("..")))
        return false;
    // The order of the folders is their precedence: both spellings are tried in one folder before
    // the next folder is looked at.
    for (const QString &folder : dataFolders) {
        // "vendor-app.desktop" may stand for "applications/vendor/app.desktop".
        QStringList candidates = {QDir(folder).filePath(QStringLiteral("applications/") + desktopId)};
        // Every dash is replaced at once: "a-b-c.desktop" is tried as it stands and as
        // "a/b/c.desktop", but not as "a/b-c.desktop".
        if (desktopId.contains(QLatin1Char('-')))
            candidates << QDir(folder).filePath(QStringLiteral("applications/") + QString(desktopId).replace(QLatin1Char('-'), QLatin1Char('/')));
        for (const QString &path : candidates) {
            RegularFile file(path);
            if (!OpenRegularFile(file, QIODevice::ReadOnly))
                continue;
            DesktopEntry e;
            e.FileName = path;
            bool inEntry = false;
            for (const QByteArray &raw : file.readAll().split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.startsWith(QLatin1Char('['))) {
                    // Other groups, such as "[Desktop Action ...]", can hold Name and Exec lines
                    // of their own, which must not be taken for the entry's. Within the group the
                    // first value that is not empty wins, and a translated "Name[de]=" does not
                    // match the plain key.
                    inEntry = line == QLatin1String("[Desktop Entry]");
                    continue;
                }
                if (!inEntry)
                    continue;
                if (line.startsWith(QLatin1String("Name=")) && e.Name.isEmpty())
                    e.Name = line.mid(5);
                else if (line.startsWith(QLatin1String("Exec=")) && e.Exec.isEmpty())
                    e.Exec = line.mid(5);
                else if (line.startsWith(QLatin1String("Icon=")) && e.Icon.isEmpty())
                    e.Icon = line.mid(5);
            }
            // An entry without a command does not end the search; a later spelling or data folder
            // may still supply one.
            if (e.Exec.isEmpty())
                continue;
            entry = e;
            return true;
        }
    }
    return false;
}

std::optional<DesktopEntry> DefaultApplicationFor(const QString &fileName, const std::atomic<bool> *cancelled, int timeLimitMs)
{
    const std::optional<QString> id = AssociatedApplication(QFileInfo(fileName).fileName(), cancelled, timeLimitMs);
    if (!id)
        return std::nullopt;
    DesktopEntry entry;
    // The result can be ignored: when the id leads to no usable entry, `entry` keeps its empty
    // Exec, which callers read as "no application", unlike the nullopt above, which means "no
    // answer".
    if (!id->isEmpty())
        ReadDesktopEntry(*id, QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation), entry);
    return entry;
}

QString DesktopEntryProgram(const DesktopEntry &entry)
{
    const QStringList words = SplitExec(entry.Exec);
    // An Exec line starting with "" splits into a first word that is there but empty, so testing
    // the list alone is not enough.
    if (words.isEmpty() || words.first().isEmpty())
        return {};
    const QString program = words.first();
    // A word with a slash is a path and is not searched for on the PATH. A relative one is
    // resolved against the current folder of this process.
    if (program.contains(QLatin1Char('/')))
        return IsExecutable(program) ? QFileInfo(program).absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(program);
}

// The line is split before the codes are replaced, so blanks or quotes in the file name cannot
// break an argument apart. With the file "/g/My Game.a26", the line emu --rom=%f gives two
// arguments: "emu" and "--rom=/g/My Game.a26".
QStringList ExpandDesktopExec(const DesktopEntry &entry, const QString &file)
{
    QStringList out;
    for (const QString &argument : SplitExec(entry.Exec)) {
        if (argument == QLatin1String("%f") || argument == QLatin1String("%F")) {
            out << file;
            continue;
        }
        if (argument == QLatin1String("%u") || argument == QLatin1String("%U")) {
            out << QUrl::fromLocalFile(file).toString();
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // A percent sign at the very end has no code after it and stays as text, so "100%" is
            // passed on unchanged.
            if (argument.at(i) != QLatin1Char('%') || i + 1 >= argument.size()) {
                expanded += argument.at(i);
                continue;
            }
            const QChar code = argument.at(++i);
            if (code == QLatin1Char('%'))
                expanded += QLatin1Char('%');
            else if (code == QLatin1Char('f') || code == QLatin1Char('F'))
                expanded += file;
            else if (code == QLatin1Char('u') || code == QLatin1Char('U'))
                expanded += QUrl::fromLocalFile(file).toString();
            else if (code == QLatin1Char('c'))
                expanded += entry.Name;
            else if (code == QLatin1Char('k'))
                expanded += entry.FileName;
            else
                dropped = true;
        }
        // An argument made up of dropped codes alone vanishes instead of reaching the program as
        // an empty one: "%i" is left out, "-x%i" becomes "-x", and an argument written as "" is
        // kept.
        if (!expanded.isEmpty() || !dropped)
            out << expanded;
    }
    return out;
}

namespace {
// An answer is asked again after this long; a question that got none, sooner.
constexpr qint64 AssociatedAnswerKeptMs = 60000;
constexpr qint64 AssociatedAskAgainAfterGiveUpMs = 3000;
}

// The flag has to exist before the body runs, because SetLookup writes through it first. Passing
// an empty function selects the desktop's own look-up.
AssociatedAppLookup::AssociatedAppLookup(QObject *parent)
    : QObject(parent), cancelled_(std::make_shared<std::atomic<bool>>(false))
{
    // At most two questions run at a time; one about a third kind queues in the pool until a
    // worker is free.
    workers_.setMaxThreadCount(2);
    SetLookup({});
}

AssociatedAppLookup::~AssociatedAppLookup()
{
    // A look-up still running ends at once (the workers are waited for).
    *cancelled_ = true;
}

// Only the part after the last dot counts: "Game.v1.A26" gives "a26". Files without an extension
// share the empty key, and so one answer.
QString AssociatedAppLookup::KindOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

void AssociatedAppLookup::SetLookup(Lookup lookup)
{
    *cancelled_ = true;
    // A new flag is made instead of resetting the old one: questions still running hold the old
    // flag, which stays true, so their late results are thrown away. Clearing the table also drops
    // the Asking marks, and a kind can be asked the new way at once.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    kinds_.clear();
    lookup_ = lookup ? std::move(lookup)
                     : Lookup([](const QString &fileName, const std::atomic<bool> &cancelled) {
                           return DefaultApplicationFor(fileName, &cancelled);
                       });
}

// Returns at once with whatever is kept, even when it has just started a new question. An answer
// 70 seconds old is handed out while its replacement is fetched; one second after a give-up
// nothing is asked.
std::optional<AssociatedAppAnswer> AssociatedAppLookup::Known(const QString &fileName)
{
    const QString kind = KindOf(fileName);
    // This inserts the kind when it is new. Ask looks up the same key, so it inserts nothing more
    // and the reference is still good for the return; inserting another key in between could
    // invalidate it.
    Kind &known = kinds_[kind];
    const bool gaveUpLately = known.SinceGiveUp.isValid() && known.SinceGiveUp.elapsed() < AssociatedAskAgainAfterGiveUpMs;
    if (!known.Asking && !gaveUpLately && (!known.Answer || known.Age.elapsed() >= AssociatedAnswerKeptMs))
        Ask(kind, fileName);
    return known.Answer;
}

// An outdated answer is returned without waiting, since Known has one to give. Otherwise Known has
// usually started the question already, and the Asking test keeps it from being put twice.
std::optional<AssociatedAppAnswer> AssociatedAppLookup::Wait(const QString &fileName)
{
    if (std::optional<AssociatedAppAnswer> known = Known(fileName))
        return known;
    const QString kind = KindOf(fileName);
    // The pause after a give-up spares a menu opened again and again; a game about to run needs
    // the answer, and its item says the desktop is asked again then.
    if (!kinds_.value(kind).Asking)
        Ask(kind, fileName);
    // The answer comes through the event loop, never before it runs.
    const BusyCursor busy;
    QEventLoop loop;
    // Answers for other kinds can arrive meanwhile and must not end this wait. The loop is the
    // connection's context, so the connection goes when the loop does.
    connect(this, &AssociatedAppLookup::Answered, &loop, [&loop, kind](const QString &answered) {
        if (answered == kind)
            loop.quit();
    });
    RunWaitLoop(loop);
    // The table is read afresh, as the event loop may have run code that changed it. After a
    // give-up the value is still empty.
    return kinds_.value(kind).Answer;
}

// The worker gets copies of the function, the file name and the flag, and touches no member. The
// finished handler runs in the thread of this object and is what updates the table. Callers test
// Asking first, as this method does not.
void AssociatedAppLookup::Ask(const QString &kind, const QString &fileName)
{
    kinds_[kind].Asking = true;
    using Result = std::optional<AssociatedAppAnswer>;
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, kind, cancelled = cancelled_] {
        watcher->deleteLater();
        if (*cancelled)
            return;   // asked of a way no longer in use
        Kind &known = kinds_[kind];
        const Result result = watcher->result();
        if (result) {
            known.Answer = result;
            known.Age.start();
            known.SinceGiveUp.invalidate();
        } else {
            // An answer known before stands; the kind is asked again soon.
            known.SinceGiveUp.start();
        }
        // Asking is cleared and the clocks are set before the signal goes out, so a slot that
        // calls Known right away sees the final state and does not start the same question again.
        known.Asking = false;
        Q_EMIT Answered(kind);
    });
    // The future is set after the connection is made, so a quick finish is not missed. The program
    // is searched for on the worker as well, which keeps that disk access off the window thread.
    watcher->setFuture(QtConcurrent::run(&workers_, [lookup = lookup_, fileName, cancelled = cancelled_]() -> Result {
        const std::optional<DesktopEntry> entry = lookup(fileName, *cancelled);
        if (!entry)
            return std::nullopt;
        return AssociatedAppAnswer{*entry, DesktopEntryProgram(*entry)};
    }));
}

ConsoleRunResult RunWithAssociatedApp(const ConsoleRunRequest &request, const ConsoleSystemSettings &settings,
                                      const ConsoleRunSettings &runSettings, ConsoleLaunchHost &host,
                                      const std::function<std::optional<DesktopEntry>(const QString &)> &lookup)
{
    ConsoleRunResult result;
    const ConsoleRunGame &game = request.game;
    const int system = game.ConsoleSystem;
    // Nothing has been shown or started yet, so the host is not told. Each return after this one
    // is preceded by FinishConsoleRun, and a new way out has to keep to that.
    if (!IsConsoleSystemNumber(system) || game.FileName.isEmpty())
        return result;
    QString kind = QStringLiteral("Console");
    GetSystemKindName(system, false, kind);
    const QString display = SystemDisplayName(system);
    const auto message = [&](const QString &appName) {
        ArcadeMessage m;
        m.caption = QStringLiteral("Error: Run ") + kind + QStringLiteral(" Game [") + display + QLatin1Char(']');
        m.title = game.Title.isEmpty() ? game.FileName : game.Title;
        m.gameHeader = true;
        const QString media = MediaKindCaption(game.MediaKind);
        m.gameHeaderText = media.isEmpty() ? game.FileName : media + QStringLiteral("\r\n") + game.FileName;
        m.iconKind = 1;
        AddAppLine(m, appName);
        return m;
    };
    const auto stop = [&](ArcadeMessage &m) {
        result.stopText = m.PlainText();
        host.ShowMessage(m);
        host.FinishConsoleRun();
        return result;
    };

    // The association depends on the name alone, so it is asked before the file is looked for; a
    // missing application is reported ahead of a missing file.
    const std::optional<DesktopEntry> answer = lookup(game.FileName);
    if (!answer) {
        ArcadeMessage m = message(QStringLiteral("no answer"));
        AddText(m, QStringLiteral("    The desktop gave no answer in time about the application for the file extension"));
        AddHighlight(m, QStringLiteral(" ") + ExtractFileExtW(game.FileName).toLower() + QStringLiteral(" "));
        AddText(m, QStringLiteral("(xdg-mime was stopped after %1 seconds). The game was not run.\r\n\r\n    Run it again to "
                                  "ask the desktop again.")
                       .arg(AssociatedApplicationTimeLimitMs / 1000));
        return stop(m);
    }
    const DesktopEntry &entry = *answer;
    if (entry.Exec.isEmpty()) {
        ArcadeMessage m = message(QStringLiteral("error"));
        AddText(m, QStringLiteral("File extension"));
        AddHighlight(m, QStringLiteral(" ") + ExtractFileExtW(game.FileName).toLower() + QStringLiteral(" "));
        AddText(m, QStringLiteral("is not associated with any application!\r\n\r\n    Please choose the emulator of your choice for your games files "
                                  "in the desktop's settings (unzipped only).\r\n\r\n    You can disable the"));
        AddHighlight(m, QStringLiteral(" Play With Associated Emulator "));
        AddText(m, QStringLiteral("setting in games popup menu (mouse right-click)."));
        return stop(m);
    }
    const QString appName = entry.Name.isEmpty() ? entry.Exec : entry.Name;
    const QString path = host.FindGameFile(settings.Folders(system, game.MediaKind), game.FileName,
                                           runSettings.useDiscSheet && game.MediaKind == MediaDiscImage, game.MediaKind);
    if (path.isEmpty()) {
        ArcadeMessage m = message(appName);
        AddText(m, QStringLiteral("    File "));
        AddHighlight(m, game.FileName);
        AddText(m, QStringLiteral(" was not found! If game is located on a removable media, insert it and try again...\r\nFolders list might "
                                  "also be blank. Select at least one folder to point the location of your games."));
        return stop(m);
    }
    const QStringList argv = ExpandDesktopExec(entry, path);
    // An Exec line holding nothing but dropped codes, such as "%i", is not empty but still leaves
    // no arguments, and argv.first() below needs one.
    if (argv.isEmpty()) {
        ArcadeMessage m = message(appName);
        AddText(m, QStringLiteral("    The associated application has no command to run. Aborting..."));
        return stop(m);
    }
    ProcessCommand command;
    command.Program = argv.first();
    command.Arguments = argv.mid(1);
    command.WorkingFolder = QFileInfo(path).absolutePath();
    if (runSettings.confirmRun) {
        ArcadeMessage m = message(appName);
        m.caption = QStringLiteral("Run ") + kind + QStringLiteral(" Game [") + display + QLatin1Char(']');
        m.iconKind = -1;
        m.yesNo = true;
        m.offerDontShowAgain = true;
        AddText(m, QStringLiteral("    You have chosen to run a game with the associated application.\r\nThe application executable was read "
                                  "from the desktop's file associations.\r\n\r\n"));
        m.runs.append({QStringLiteral("run>"), -1, 0, QStringLiteral("Consolas"), -1, 2, 0});
        // The joined command line is for display; the process is started from the separate
        // arguments in `command`.
        m.runs.append({FormatCommandLine(command) + QStringLiteral("\r\n"), 6, 0, QStringLiteral("Consolas"), -1, 2, 0});
        // Only an explicit "Yes" runs the game; closing the box does not.
        if (host.ShowMessage(m) != 6) {
            host.FinishConsoleRun();
            return result;
        }
    }
    QElapsedTimer timer;
    timer.start();
    result.runs.append(command);
    const int code = host.RunProcess(command, false);
    result.exitCode = code;
    // Any code other than the start failure counts as a played game, even when the program ended
    // with an error. The command was added to the result beforehand, so it is there after a failed
    // start too.
    result.ran = code != ProcessStartFailed;
    if (result.ran) {
        host.RecordPlay(game, quint64(timer.elapsed()));
        result.playRecorded = true;
    }
    host.FinishConsoleRun();
    return result;
}

#include "moc_AssociatedApp.cpp"
