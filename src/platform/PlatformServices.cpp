#include "platform/PlatformServices.h"

#include "platform/ChildProcesses.h"
#include "platform/UserInputDuringWaits.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <ctime>
#include <memory>

#include <unistd.h>

QSize PrimaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize();
    return screen->size() * screen->devicePixelRatio();
}

QString ProgramVersion()
{
    return QStringLiteral(ZV_VERSION);
}

QString ProgramFileVersion()
{
    QStringList parts = ProgramVersion().split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

std::optional<QString> RegistryReadString(RegistryRoot, const QString &, const QString &)
{
    return std::nullopt;
}

namespace {
QUrl TargetUrl(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url.host().isEmpty() ? QUrl() : url;
    const QString local = scheme == QLatin1String("file") ? url.toLocalFile() : target;
    // A drive letter ("C:") parses as a scheme: only a plain path counts as a local file here.
    if (local.isEmpty() || (!url.scheme().isEmpty() && scheme != QLatin1String("file")))
        return QUrl();
    const QFileInfo info(local);
    if (!info.exists())
        return QUrl();
    return QUrl::fromLocalFile(info.absoluteFilePath());
}
}

bool IsOpenableTarget(const QString &target)
{
    return TargetUrl(target).isValid();
}

namespace {
// What the desktop opener wrote before giving up, without the shell's "<script>: <line>: " prefix
// of its own messages; the reason its exit code stands for when it wrote nothing.
QString OpenerFailure(const QByteArray &errors, int code)
{
    QStringList lines;
    static const QRegularExpression shellPrefix(QStringLiteral("^\\S*xdg-open: \\d+: "));
    for (QString line : QString::fromLocal8Bit(errors).split(u'\n')) {
        line = line.trimmed().remove(shellPrefix);
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
    }
    if (lines.size() > 4)
        lines = lines.mid(lines.size() - 4);
    if (!lines.isEmpty())
        return lines.join(QStringLiteral("; "));
    switch (code) {
    case 2:
        return QStringLiteral("the file does not exist.");
    case 3:
        return QStringLiteral("no application to open it was found.");
    case 4:
        return QStringLiteral("the application failed to open it.");
    default:
        return QStringLiteral("the desktop's opener ended with code ") + QString::number(code) + u'.';
    }
}
}

namespace {
// The busy cursor from the user's request until the viewer shows (it takes the focus from the
// program), the opener ends, or ten seconds have passed: a viewer starting on a busy machine may
// take seconds, and the program shows meanwhile that it heard.
class OpeningSign : public QObject {
public:
    explicit OpeningSign(QProcess *opener)
    {
        QTimer::singleShot(10000, this, &OpeningSign::End);
        connect(opener, &QProcess::finished, this, &OpeningSign::End);
        connect(opener, &QProcess::errorOccurred, this, &OpeningSign::End);
        connect(opener, &QObject::destroyed, this, &OpeningSign::End);
        if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    End();
            });
    }

private:
    void End()
    {
        busy_.Release();
        deleteLater();
    }
    BusyCursor busy_;
};
}

bool OpenInDesktop(const QString &target, QString *reason, std::function<void(const QString &reason)> lateFailure)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QUrl url = TargetUrl(target);
    if (!url.isValid()) {
        const QUrl given(target, QUrl::StrictMode);
        const QString scheme = given.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return fail(QStringLiteral("the web address is not valid."));
        if (!given.scheme().isEmpty() && scheme != QLatin1String("file"))
            return fail(QStringLiteral("only web addresses (http, https) and files are opened."));
        return fail(QStringLiteral("the file was not found."));
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url) || fail(QStringLiteral("the desktop has no application to open it."));
    // The opener may run the viewer in its own place and end only when the viewer ends: a short
    // wait catches the opener that gives up, and a viewer that stays open is left running. The
    // viewer is the user's document or page, not a job of the program's: it is the one child that
    // outlives the program, in a group of its own (a terminal's Ctrl+C for the program misses it).
    // What the opener writes to its error output goes to a file the program reads, not to a pipe:
    // a viewer that stays open writes on there after the program has ended, where a pipe without
    // its reader would end the viewer.
    auto errors = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zv-opener-XXXXXX"));
    if (!errors->open())
        return fail(QStringLiteral("the desktop's opener could not be started (") + errors->errorString() + QStringLiteral(")."));
    auto *process = new QProcess;
    RunInGroupOfItsOwn(*process, false);
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->fileName());
    new OpeningSign(process);
    // The short wait hands events on (the window paints), and drops what the user does meanwhile
    // once it lasts.
    const DropUserInputScope drops;
    QElapsedTimer waited;
    waited.start();
    process->start();
    // The opener and the program hold the file open: out of its folder at once, it is never left
    // behind, however the program ends.
    errors->setAutoRemove(false);
    QFile::remove(errors->fileName());
    while (process->state() == QProcess::Starting && waited.elapsed() < 5000) {
        process->waitForStarted(50);
        ProcessEventsDroppingInput();
    }
    const bool started = process->state() == QProcess::Running
                      || (process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart);
    if (!started) {
        const QString why = process->errorString();
        delete process;
        return fail(QStringLiteral("the desktop's opener could not be started (") + why + QStringLiteral(")."));
    }
    // The last part of what it wrote (a viewer may write much).
    const auto written = [errors] {
        errors->seek(qMax<qint64>(0, errors->size() - 4096));
        return errors->readAll();
    };
    while (process->state() != QProcess::NotRunning && waited.elapsed() < 1500) {
        process->waitForFinished(50);
        ProcessEventsDroppingInput();
    }
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process,
                         [process, written, waited, lateFailure = std::move(lateFailure)](int code, QProcess::ExitStatus status) {
                             if (lateFailure && status == QProcess::NormalExit && code != 0 && waited.elapsed() < 60000)
                                 lateFailure(OpenerFailure(written(), code));
                             process->deleteLater();
                         });
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    const QString why = opened ? QString() : OpenerFailure(written(), process->exitCode());
    delete process;
    return opened || fail(why);
}

std::optional<QString> AssociatedApplication(const QString &fileNameOrExtension, const std::atomic<bool> *cancelled,
                                             int timeLimitMs)
{
    QString name = fileNameOrExtension;
    if (name.startsWith(u'.'))
        name.prepend(QLatin1String("file"));
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return QString();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QString();
    QProcess process;
    EndWithThisProgram(process);
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime.name()});
    QElapsedTimer waited;
    waited.start();
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            return QString();
        if (waited.elapsed() >= timeLimitMs || (cancelled && *cancelled)) {
            // xdg-mime is a script: what it started goes with it.
            SignalRun(RunTokenOf(process), SIGKILL);
            process.kill();
            process.waitForFinished(1000);
            return std::nullopt;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {

// The path with every link resolved; for a path that does not exist yet, the real path of its
// nearest existing folder followed by the rest.
QString RealPathOf(const QString &path, QFileInfo *existing)
{
    QString probe = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (true) {
        const QFileInfo info(probe);
        if (info.exists()) {
            *existing = info;
            const QString real = info.canonicalFilePath();
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        }
        const QString parent = info.path();
        if (parent == probe)
            return {};
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        probe = parent;
    }
}

} // namespace

QString HomeFolderFrom(const QString &home, const QString &realHome)
{
    // A relative HOME would mean whatever folder the program happens to run in.
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        return {};
    const QString clean = QDir::cleanPath(home);
    if (clean == QLatin1String("/") || realHome.isEmpty() || !realHome.startsWith(QLatin1Char('/'))
        || QDir::cleanPath(realHome) == QLatin1String("/") || IsInSystemTree(QDir::cleanPath(realHome)))
        return {};
    return clean;
}

QString UsersHomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        return {};
    QFileInfo existing;
    return HomeFolderFrom(home, RealPathOf(home, &existing));
}

QString NoHomeReason()
{
    if (!UsersHomeFolder().isEmpty())
        return {};
    const QString home = qEnvironmentVariable("HOME");
    const QString tail = QStringLiteral(", so there is no home folder for a copy of your own.");
    if (home.isEmpty())
        return QStringLiteral("HOME is not set") + tail;
    const QString named = QStringLiteral("HOME (\"") + home + QStringLiteral("\")");
    if (!home.startsWith(QLatin1Char('/')))
        return named + QStringLiteral(" is not an absolute path") + tail;
    QFileInfo existing;
    const QString real = RealPathOf(home, &existing);
    if (QDir::cleanPath(home) == QLatin1String("/") || real == QLatin1String("/"))
        return named + QStringLiteral(" names the top folder") + tail;
    return named + QStringLiteral(" leads into the system's files (") + real + QLatin1Char(')') + tail;
}

void KeepNoCacheWithoutAHome()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    QFileInfo existing;
    const bool usersCache = cache.isEmpty() ? !UsersHomeFolder().isEmpty()
                                            : cache.startsWith(QLatin1Char('/')) && !IsInSystemTree(RealPathOf(cache, &existing));
    if (!usersCache)
        QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}

bool IsInSystemTree(const QString &real)
{
    static const char *const systemTrees[] = {"etc",  "usr", "bin", "sbin", "lib",  "lib32", "lib64", "libx32",
                                              "boot", "opt", "srv", "var",  "proc", "sys",   "dev",   "run"};
    if (!real.startsWith(QLatin1Char('/')))
        return false;
    const qsizetype slash = real.indexOf(QLatin1Char('/'), 1);
    const QStringView top = QStringView(real).mid(1, slash < 0 ? -1 : slash - 1);
    for (const char *tree : systemTrees)
        if (top == QLatin1String(tree))
            return !(top == QLatin1String("var") && real.startsWith(QLatin1String("/var/tmp/")));
    return false;
}

bool IsUsersOwnRealPath(const QString &real, uint owner, uint user)
{
    // Root owns the system's files as it owns its own: the trees decide, whatever HOME says.
    return real.startsWith(QLatin1Char('/')) && real != QLatin1String("/") && owner == user && !IsInSystemTree(real);
}

bool IsUsersOwnRealPath(const QString &real, uint owner)
{
    return IsUsersOwnRealPath(real, owner, uint(geteuid()));
}

UsersOwnPathCheck CheckUsersOwnPath(const QString &path)
{
    UsersOwnPathCheck check;
    if (path.isEmpty())
        return check;
    QFileInfo existing;
    check.RealPath = RealPathOf(path, &existing);
    if (check.RealPath.isEmpty())
        return check;
    check.ExistingRealPath = existing.canonicalFilePath();
    // A new folder at the top of the tree is not the user's to make.
    if (check.ExistingRealPath == QLatin1String("/") && check.RealPath != QLatin1String("/"))
        return check;
    check.Own = IsUsersOwnRealPath(check.RealPath, existing.ownerId());
    return check;
}

bool IsUsersOwnPath(const QString &path)
{
    return CheckUsersOwnPath(path).Own;
}

bool IsExecutable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

void PinLocalTimeZone()
{
    // ":/etc/localtime" is the C library's own default named outright; Qt reads it as the system
    // zone too.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    tzset();
}
