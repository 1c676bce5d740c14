// Every file the program loads from its own folder is laid out in the program folder by the
// build: a missing picture or document shows as an empty window or a Help item that does nothing.
#include "core/DisplaySettings.h"
#include "core/IniFile.h"
#include "core/MameIniPath.h"
#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString ProgramDir() { return QString::fromUtf8(ZV_PROGRAM_DIR) + QLatin1Char('/'); }
QString ShippedDocument(const char *name)
{
    QFile file(QString::fromUtf8(ZV_TEST_DATA_DIR) + QStringLiteral("/../../data/docs/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                          : QString();
}

QString SourceDir() { return QFileInfo(QString::fromUtf8(ZV_TEST_DATA_DIR) + QStringLiteral("/../../src")).canonicalFilePath(); }

// The first captures of a pattern over every source file.
QSet<QString> CapturedInSources(const QRegularExpression &pattern, const QStringList &files = {QStringLiteral("*.cpp")})
{
    QSet<QString> found;
    QDirIterator it(SourceDir(), files, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = pattern.globalMatch(text); m.hasNext();)
            found.insert(m.next().captured(1));
    }
    return found;
}

// Whole relative paths written as one literal in the sources ("resources/images/about.png").
QSet<QString> LiteralPathsInSources()
{
    static const QRegularExpression literal(
        QStringLiteral("\"((?:resources|docs|nightmode|ini_files)/[^\"\\\\]*\\.(?:ico|png|svg|txt|ini|jpg))\""));
    // Settings name some in the Windows form, with (escaped) backslashes, as defaults in their
    // headers: "resources\\images\\x.png".
    static const QRegularExpression backslashed(QStringLiteral(
        "\"((?:resources|docs|nightmode|ini_files)(?:\\\\\\\\[^\"\\\\]+)+\\.(?:ico|png|svg|txt|ini|jpg))\""));
    QSet<QString> paths = CapturedInSources(literal);
    for (const QString &path : CapturedInSources(backslashed, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
        paths.insert(QString(path).replace(QStringLiteral("\\\\"), QStringLiteral("/")));
    return paths;
}

// The interface icons the sources ask for by name from the main icons folder.
QSet<QString> InterfaceIconsInSources()
{
    static const QRegularExpression call(QStringLiteral("InterfaceIcon\\(QStringLiteral\\(\"([^\"/\\\\]+\\.ico)\"\\)"));
    return CapturedInSources(call);
}

} // namespace

// A window that shows an interface icon by name finds it: a missing one leaves an empty place
// where the picture belongs.
TEST(ShippedFiles, EveryInterfaceIconAskedForByNameIsThere)
{
    const QSet<QString> names = InterfaceIconsInSources();
    EXPECT_TRUE(names.contains(QStringLiteral("info.ico"))) << "the scan finds the sources' icon names";
    for (const QString &name : names) {
        const QFileInfo file(ProgramDir() + QStringLiteral("resources/main_icons/") + name);
        EXPECT_TRUE(file.isFile() && file.size() > 0) << name.toStdString() << " is not shipped";
    }
}

TEST(ShippedFiles, EveryFileLoadedFromTheProgramFolderIsThere)
{
    ASSERT_TRUE(QFileInfo(SourceDir()).isDir());
    const QSet<QString> literal = LiteralPathsInSources();
    EXPECT_TRUE(literal.contains(QStringLiteral("resources/images/about.png"))) << "the scan finds the sources' paths";
    EXPECT_TRUE(literal.contains(QStringLiteral("resources/images/bkgrd_dark.png"))) << "and the backslashed ones";
    QStringList wanted(literal.begin(), literal.end());
    // Names the code puts together from a folder and a table of names.
    wanted << QStringLiteral("docs/zv-quick-setup-quide.txt") << QStringLiteral("docs/zv-readme.txt")
           << QStringLiteral("docs/zv-faq.txt")
           << QStringLiteral("docs/console_computer/special_rules/systemsfolders.txt");
    for (const char *icon : {"info", "error", "question", "cmdline", "warning"})
        wanted << QStringLiteral("resources/main_icons/msgbox_icons/%1.ico").arg(QLatin1String(icon));
    for (const char *logo : {"logo", "logo2"})
        for (const char *size : {"", "-4K", "-4K_extra"})
            wanted << QStringLiteral("resources/images/%1%2.png").arg(QLatin1String(logo), QLatin1String(size));
    wanted << QStringLiteral("resources/images/clean_install.png") << QStringLiteral("resources/images/clean_install-4K.png");
    for (const char *controller : {"Devastator2", "HotRodSE", "SlikStik", "X-Arcade"})
        wanted << QStringLiteral("resources/images/browse_controls/%1.png").arg(QLatin1String(controller));

    for (const QString &name : wanted) {
        const QFileInfo file(ProgramDir() + name);
        EXPECT_TRUE(file.isFile() && file.size() > 0) << name.toStdString() << " is not shipped";
    }
}

// The video settings a first start copies into place: they read as the program's defaults, with
// no value out of range, and hold every key the program itself writes for them.
TEST(ShippedFiles, VideoPreviewDefaultsReadAsTheDefaults)
{
    const QString twin = ProgramDir() + QStringLiteral("ini_files/videopreview[default].ini");
    ASSERT_TRUE(QFileInfo(twin).isFile()) << "videopreview[default].ini is not shipped";
    VideoPreviewSettings read;
    QStringList outOfRange;
    LoadVideoPreviewSettings(read, twin, true, true, true, &outOfRange);
    EXPECT_EQ(read, VideoPreviewSettings());
    EXPECT_TRUE(outOfRange.isEmpty()) << outOfRange.join(QLatin1Char(' ')).toStdString();

    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("videopreview.ini"));
    ASSERT_TRUE(SaveVideoPreviewSettings(VideoPreviewSettings(), written));
    const IniFile shipped(twin);
    const IniFile own(written);
    for (const QString &section : own.ReadSections())
        for (const QString &key : own.ReadSection(section))
            EXPECT_EQ(shipped.ReadString(section, key, QStringLiteral("<missing>")), own.ReadString(section, key, QString()))
                << "[" << section.toStdString() << "] " << key.toStdString();
}

// What the documents tell the user about files outside the program folder holds: a saved MAME
// option goes into the user's own copy under the home, which the guide and the readme name, and
// a document that shows where the ROM folders are listed also says where they are changed.
TEST(ShippedFiles, DocumentsSayWhereMameOptionsAndRomFoldersAreChanged)
{
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    const QString system = dir.filePath(QStringLiteral("etc-mame")) + QLatin1Char('/');
    QDir().mkpath(system);
    QFile ini(system + QStringLiteral("mame.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("rompath roms\n");
    ini.close();
    const MameOptionFileTarget save =
        MameOptionFileForChange(QStringList{QDir::homePath() + QStringLiteral("/.mame/"), system}, QStringLiteral("mame.ini"));
    qputenv("HOME", oldHome);
    EXPECT_EQ(save.Source, system + QStringLiteral("mame.ini"));
    ASSERT_FALSE(save.Target.isEmpty());
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(save.Target.startsWith(home)) << save.Target.toStdString();
    const QString written = QStringLiteral("$HOME") + QFileInfo(save.Target).path().mid(home.size()) + QLatin1Char('/');

    for (const char *name : {"zv-quick-setup-quide.txt", "zv-readme.txt", "zv-faq.txt"}) {
        const QString text = ShippedDocument(name);
        ASSERT_FALSE(text.isEmpty()) << name;
        const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        EXPECT_TRUE(flat.contains(written)) << name << " does not name " << written.toStdString();
        for (const char *claim : {"Everything Zorvane writes", "stays inside its own program folder"})
            EXPECT_FALSE(flat.contains(QLatin1String(claim), Qt::CaseInsensitive)) << name << ": " << claim;
        if (flat.contains(QLatin1String("\"Arcade ROMs Folders\""))) {
            EXPECT_TRUE(flat.contains(QLatin1String("\"Emulators Default Settings\""))
                        && flat.contains(QLatin1String("\"Path to ROM Sets and CHD Files\"")))
                << name << " shows where the ROM folders are listed but not where they are changed";
        }
    }
}

// The quick guide's account of what the program writes outside its folder names the lock file of
// a running copy and the file the desktop's opener writes its errors to.
TEST(ShippedFiles, TheQuickGuideNamesWhatARunWritesOutsideTheProgramFolder)
{
    const QString flat = ShippedDocument("zv-quick-setup-quide.txt").simplified();
    const QString lock = QFileInfo(SingleInstanceLock(QStringLiteral("Zorvane")).LockFilePath()).fileName();
    for (const QString &name : {lock, QStringLiteral("/tmp/zv-opener-*")})
        EXPECT_TRUE(flat.contains(name)) << name.toStdString();
    EXPECT_TRUE(flat.contains(QLatin1String("(also at the very first start)")));
}
