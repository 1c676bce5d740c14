#include "platform/PlatformServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <ctime>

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

bool OpenInDesktop(const QString &target)
{
    const QUrl url = TargetUrl(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString AssociatedApplication(const QString &fileNameOrExtension)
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
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime.name()});
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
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
