#include "platform/ChildProcesses.h"
#include "platform/PeVersion.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstanceLock.h"
#include "platform/TerminationSignals.h"
#include "common/ChildProcessChecks.h"
#include "common/NamedPipes.h"
#include "common/RefusedSystemCalls.h"
#include "common/QtPrinters.h"
#include "common/SystemTreeFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSettings>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Builds a small but well-formed Windows executable image holding one version resource.
class PeBuilder {
public:
    static QByteArray Build(const QString &fileVersion, quint16 ma, quint16 mi, quint16 re, quint16 bu)
    {
        const QByteArray version = VersionBlock(fileVersion, ma, mi, re, bu);
        constexpr quint32 sectionRva = 0x1000, rawOffset = 0x200;
        QByteArray rsrc;
        // Root directory: one id entry, type 16 (version), pointing at the name directory.
        Dir(rsrc, 16, 0x80000000u | 0x18);
        Dir(rsrc, 1, 0x80000000u | 0x30);   // name directory
        Dir(rsrc, 0x409, 0x48);             // language directory -> data entry
        U32(rsrc, sectionRva + 0x58);
        U32(rsrc, quint32(version.size()));
        U32(rsrc, 0);
        U32(rsrc, 0);
        rsrc.append(version);

        QByteArray file(rawOffset, '\0');
        file[0] = 'M';
        file[1] = 'Z';
        Put32(file, 0x3C, 0x40);
        QByteArray pe("PE\0\0", 4);
        U16(pe, 0x14C);   // machine
        U16(pe, 1);       // one section
        U32(pe, 0);
        U32(pe, 0);
        U32(pe, 0);
        U16(pe, 224);     // optional header size
        U16(pe, 0x0102);
        QByteArray opt(224, '\0');
        Put16(opt, 0, 0x10B);
        Put32(opt, 92, 16);
        Put32(opt, 96 + 2 * 8, sectionRva);
        Put32(opt, 96 + 2 * 8 + 4, quint32(rsrc.size()));
        pe.append(opt);
        QByteArray section(".rsrc\0\0\0", 8);
        U32(section, quint32(rsrc.size()));
        U32(section, sectionRva);
        U32(section, quint32(rsrc.size()));
        U32(section, rawOffset);
        section.append(QByteArray(16, '\0'));
        pe.append(section);
        file.replace(0x40, pe.size(), pe);
        file.append(rsrc);
        return file;
    }

private:
    static void U16(QByteArray &b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void U32(QByteArray &b, quint32 v) { U16(b, quint16(v)); U16(b, quint16(v >> 16)); }
    static void Put16(QByteArray &b, int at, quint16 v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8); }
    static void Put32(QByteArray &b, int at, quint32 v) { Put16(b, at, quint16(v)); Put16(b, at + 2, quint16(v >> 16)); }
    static void Pad(QByteArray &b) { while (b.size() % 4) b.append('\0'); }
    static void Dir(QByteArray &b, quint32 id, quint32 target)
    {
        b.append(QByteArray(12, '\0'));
        U16(b, 0);
        U16(b, 1);
        U32(b, id);
        U32(b, target);
    }
    static QByteArray Wide(const QString &s)
    {
        QByteArray out;
        for (QChar c : s)
            U16(out, c.unicode());
        U16(out, 0);
        return out;
    }
    // One node of the version tree: header, key, value, children, each aligned to 4 bytes.
    static QByteArray Node(const QString &key, const QByteArray &value, quint16 valueLength, quint16 type,
                           const QList<QByteArray> &children = {})
    {
        QByteArray b;
        U16(b, 0);
        U16(b, valueLength);
        U16(b, type);
        b.append(Wide(key));
        Pad(b);
        b.append(value);
        for (const QByteArray &child : children) {
            Pad(b);
            b.append(child);
        }
        Put16(b, 0, quint16(b.size()));
        return b;
    }
    static QByteArray VersionBlock(const QString &fileVersion, quint16 ma, quint16 mi, quint16 re, quint16 bu)
    {
        QByteArray fixed;
        U32(fixed, 0xFEEF04BD);
        U32(fixed, 0x00010000);
        U32(fixed, quint32(ma) << 16 | mi);
        U32(fixed, quint32(re) << 16 | bu);
        fixed.append(QByteArray(36, '\0'));
        auto str = [](const QString &k, const QString &v) { return Node(k, Wide(v), quint16(v.size() + 1), 1); };
        const QByteArray table = Node("040904b0", {}, 0, 1,
                                      {str("FileDescription", "Test Emulator"), str("FileVersion", fileVersion)});
        const QByteArray strings = Node("StringFileInfo", {}, 0, 1, {table});
        QByteArray translation;
        U16(translation, 0x0409);
        U16(translation, 0x04B0);
        const QByteArray vars = Node("VarFileInfo", {}, 0, 1, {Node("Translation", translation, 4, 0)});
        QByteArray fixedPadded = fixed;
        return Node("VS_VERSION_INFO", fixedPadded, 52, 0, {strings, vars});
    }
};

// Writes a file, making the folders it stands in.
void WriteFile(const QString &path, const QByteArray &data = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(PeVersion, ReadsFixedAndStringVersions)
{
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/emulator.exe";
    const QByteArray image = PeBuilder::Build("8.9.3.0", 8, 9, 3, 0);
    WriteFile(exe, image);
    const std::optional<PeVersionInfo> info = ReadPeVersionInfo(exe);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->hasFixedInfo);
    EXPECT_EQ(info->major, 8);
    EXPECT_EQ(info->minor, 9);
    EXPECT_EQ(info->release, 3);
    EXPECT_EQ(info->build, 0);
    EXPECT_EQ(info->FirstTranslationString("FileVersion"), "8.9.3.0");
    EXPECT_EQ(info->FirstTranslationString("filedescription"), "Test Emulator");
    EXPECT_EQ(info->FirstTranslationString("ProductName"), QString());

    // Cut or damaged images answer "none" and never read out of bounds.
    for (const qsizetype cut : {qsizetype(2), qsizetype(0x60), qsizetype(0x210), image.size() - 40}) {
        WriteFile(exe, image.left(cut));
        EXPECT_FALSE(ReadPeVersionInfo(exe).has_value()) << "cut at " << cut;
    }
    EXPECT_FALSE(ReadPeVersionInfo(QCoreApplication::applicationFilePath()).has_value()) << "an ELF program";
    EXPECT_FALSE(ReadPeVersionInfo(tmp.path() + "/missing.exe").has_value());
}

TEST(PlatformServices, SingleInstanceLockRefusesASecondHolder)
{
    const QString name = "ZorvaneTest-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstanceLock first(name);
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_TRUE(first.TryAcquire()) << "asking again keeps it";
        SingleInstanceLock second(name);
        EXPECT_FALSE(second.TryAcquire());
    }
    SingleInstanceLock again(name);
    EXPECT_TRUE(again.TryAcquire()) << "released when the holder ends";
}

// A folder held by one copy is refused to every other hold (another copy's, or a second one in the
// same copy) until the holder lets go, and a program started while it was held does not keep it.
TEST(PlatformServices, AFolderInUseIsHeldByOneHolderAlone)
{
    QTemporaryDir dir;
    QProcess child;
    {
        FolderInUseLock first(dir.path());
        ASSERT_EQ(first.GetState(), FolderInUseLock::State::Held);
        FolderInUseLock second(dir.path());
        EXPECT_EQ(second.GetState(), FolderInUseLock::State::HeldElsewhere);
        EXPECT_EQ(second.TryAgain(), FolderInUseLock::State::HeldElsewhere);
        EXPECT_EQ(first.TryAgain(), FolderInUseLock::State::Held) << "asking again keeps it";
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(child.waitForStarted(10000));
    }
    FolderInUseLock after(dir.path());
    EXPECT_EQ(after.GetState(), FolderInUseLock::State::Held) << "let go, though a program it started still runs";
    child.kill();
    child.waitForFinished(10000);
    EXPECT_EQ(FolderInUseLock(dir.path() + "/missing").GetState(), FolderInUseLock::State::Unavailable);
}

// Which files are the user's own, decided on the real path, its owner and the user alone: the
// system's trees are no one's, root's included; under /var, /opt and /srv, which hold homes and
// programs of users too, only what a user other than root owns is that user's. A HOME that is
// relative or leads elsewhere (here the real path it leads to and that path's owner are given)
// is no home at all.
TEST(PlatformServices, TheSystemsTreesAreNoUsersWhateverHomeSays)
{
    const struct {
        const char *home;
        const char *realHome;   // where HOME leads, links followed
        uint owner, user;       // of that path's nearest existing part; the user judged
        const char *expected;   // the home; "" none
    } homes[] = {
        {"/root", "/root", 0, 0, "/root"},
        {"/home/ann/", "/home/ann", 1000, 1000, "/home/ann"},
        {"/home/ann", "/data/ann", 1000, 1000, "/home/ann"},          // a link out to the user's own disk
        {"/home/ann", "/var/home/ann", 1000, 1000, "/home/ann"},      // an image-based system's /home
        {"/var/home/ann", "/var/home/ann", 1000, 1000, "/var/home/ann"},
        {"/var/home/ann/new", "/var/home/ann/new", 1000, 1000, "/var/home/ann/new"},
        {"/opt/ann", "/opt/ann", 1000, 1000, "/opt/ann"},
        {"/srv/ann", "/srv/ann", 1000, 1000, "/srv/ann"},
        {"/var/home/ann", "/var/home/ann", 1000, 0, ""},             // another user's, for root
        {"/var/home/ann", "/var/home/ann", 0, 1000, ""},             // root's, for ann
        {"/var/home/root", "/var/home/root", 0, 0, ""},              // root's own there is the system's
        {"/var/home/new", "/var/home/new", 0, 1000, ""},             // to be made in root's folder
        {"/var/lib/ann", "/var/lib/ann", 0, 0, ""},
        {"/opt/x", "/opt/x", 0, 0, ""},
        {"/srv/x", "/srv/x", 0, 0, ""},
        {"/var", "/var", 0, 0, ""},
        {"/var/tmp", "/var/tmp", 0, 0, ""},
        {"/var/tmp/ann", "/var/tmp/ann", 1000, 1000, "/var/tmp/ann"},
        {"/var/tmp/root", "/var/tmp/root", 0, 0, "/var/tmp/root"},
        {"/tmp/ann", "/tmp/ann", 1000, 1000, "/tmp/ann"},
        {"/tmp", "/tmp", 0, 0, "/tmp"},
        {"/etcetera/ann", "/etcetera/ann", 1000, 1000, "/etcetera/ann"},   // a name that only begins like a tree
        {"/library/ann", "/library/ann", 1000, 1000, "/library/ann"},
        {"/variable/ann", "/variable/ann", 0, 0, "/variable/ann"},
        {"/etc", "/etc", 0, 0, ""},
        {"/etc/mame", "/etc/mame", 0, 0, ""},
        {"/etc/ann", "/etc/ann", 1000, 1000, ""},                    // a system folder given to a user
        {"/usr/local/games", "/usr/local/games", 0, 0, ""},
        {"/usr/local/ann", "/usr/local/ann", 1000, 1000, ""},
        {"/bin", "/usr/bin", 0, 0, ""},
        {"/sbin/x", "/usr/sbin/x", 0, 0, ""},
        {"/lib/x", "/usr/lib/x", 0, 0, ""},
        {"/lib32/x", "/usr/lib32/x", 0, 0, ""},
        {"/lib64/x", "/usr/lib64/x", 0, 0, ""},
        {"/libx32/x", "/usr/libx32/x", 0, 0, ""},
        {"/boot", "/boot", 0, 0, ""},
        {"/proc/self/cwd", "/proc/1234/cwd", 0, 0, ""},
        {"/sys/x", "/sys/x", 0, 0, ""},
        {"/dev/shm", "/dev/shm", 0, 0, ""},
        {"/run/user/1000", "/run/user/1000", 1000, 1000, ""},
        {"/home/ann", "/etc", 0, 0, ""},                       // a link into a system tree
        {"/home/ann/../../etc", "/etc", 0, 0, ""},
        {"../../etc", "/etc", 0, 0, ""},                       // relative: from /root it is /etc
        {"etc", "/etc", 0, 0, ""},
        {"home/ann", "/root/home/ann", 0, 0, ""},
        {"~", "/root", 0, 0, ""},
        {".", "/root", 0, 0, ""},
        {"/", "/", 0, 0, ""},
        {"/home/ann", "", 1000, 1000, ""},                     // through a link that does not count
        {"", "", 0, 0, ""},
    };
    for (const auto &h : homes) {
        SCOPED_TRACE(std::string("HOME=") + h.home + " for " + std::to_string(h.user));
        EXPECT_EQ(HomeFolderFrom(QString::fromUtf8(h.home), QString::fromUtf8(h.realHome), h.owner, h.user),
                  QString::fromUtf8(h.expected));
    }

    const struct {
        const char *real;
        uint owner, user;
        bool own;
    } files[] = {
        {"/root/.mame/mame.ini", 0, 0, true},
        {"/home/ann/.mame/mame.ini", 1000, 1000, true},
        {"/home/ann/.mame/mame.ini", 1000, 0, false},     // another user's, even for root
        {"/home/ann/.mame/mame.ini", 0, 1000, false},
        {"/tmp/mame.ini", 0, 0, true},
        {"/var/tmp/mame.ini", 1000, 1000, true},
        {"/var/tmp/mame.ini", 0, 0, true},
        {"/etcetera/mame.ini", 0, 0, true},
        {"/var/home/ann/.mame/mame.ini", 1000, 1000, true},
        {"/var/home/ann/.mame/mame.ini", 1000, 0, false},
        {"/var/home/ann/.mame/mame.ini", 0, 1000, false},
        {"/opt/mame/ini/mame.ini", 1000, 1000, true},     // a MAME the user built into /opt
        {"/opt/mame/ini/mame.ini", 1000, 0, false},
        {"/opt/mame/ini/mame.ini", 0, 0, false},          // root's files there are the system's
        {"/opt/x/.mame/mame.ini", 0, 0, false},
        {"/srv/games/.mame/mame.ini", 0, 0, false},
        {"/srv/ann/mame.ini", 1000, 1000, true},
        {"/var/lib/mame/mame.ini", 0, 0, false},
        {"/var/lib/ann/mame.ini", 1000, 1000, true},
        {"/var/tmp", 0, 0, false},
        {"/var", 0, 0, false},
        {"/opt", 0, 0, false},
        {"/etc/mame/mame.ini", 0, 0, false},
        {"/etc/.mame/mame.ini", 0, 0, false},
        {"/etc/mame/mame.ini", 1000, 1000, false},        // a system file given to a user
        {"/usr/share/games/mame/mame.ini", 0, 0, false},
        {"/usr/local/share/mame/mame.ini", 1000, 1000, false},
        {"/boot/mame.ini", 0, 0, false},
        {"/run/user/0/mame.ini", 0, 0, false},
        {"/run/user/1000/mame.ini", 1000, 1000, false},
        {"/lib64/mame.ini", 0, 0, false},
        {"/dev/shm/mame.ini", 1000, 1000, false},
        {"/", 0, 0, false},
        {"", 0, 0, false},
        {"root/.mame/mame.ini", 0, 0, false},
    };
    for (const auto &f : files)
        EXPECT_EQ(IsUsersOwnRealPath(QString::fromUtf8(f.real), f.owner, f.user), f.own)
            << f.real << " of " << f.owner << " for " << f.user;
}

// The running program's own HOME decides the same way, links followed on the disk, each only where
// the folder holding it is the user's or root's.
TEST(PlatformServices, UsersHomeFolderFollowsHomeOnTheDisk)
{
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QDir().mkpath(base + "/home");
    ASSERT_TRUE(QFile::link("/etc", base + "/into-etc"));
    ASSERT_TRUE(QFile::link("/usr/share", base + "/into-usr"));
    ASSERT_TRUE(QFile::link(base + "/home", base + "/into-home"));
    ASSERT_TRUE(QFile::link("home", base + "/into-home-relative"));
    ASSERT_TRUE(QFile::link("../../../../../../../../../../../../../etc", base + "/up-to-etc"));
    ASSERT_TRUE(QFile::link(base + "/loop", base + "/loop"));
    ASSERT_TRUE(QFile::link("missing/../../..", base + "/home/up-past-a-gap"));
    const bool root = geteuid() == 0;
    if (root) {
        // Another user's folder, with a link in it to a folder of root's.
        QDir().mkpath(base + "/bobs");
        ASSERT_TRUE(QFile::link(base + "/home", base + "/bobs/home"));
        ASSERT_EQ(chown(QFile::encodeName(base + "/bobs").constData(), 4242, 4242), 0);
    }
    const QString toEtc = QDir::current().relativeFilePath("/etc");
    const struct {
        QString home;
        QString expected;
        bool rootOnly = false;
    } rows[] = {
        {base + "/home", base + "/home"},
        {base + "/into-home", base + "/into-home"},
        {base + "/into-home-relative/", base + "/into-home-relative"},
        {base + "/not-yet/made", base + "/not-yet/made"},
        {base + "/into-etc", ""},
        {base + "/into-etc/mame", ""},
        {base + "/into-usr/games", ""},
        {base + "/up-to-etc", ""},
        {base + "/loop", ""},
        {base + "/home/up-past-a-gap", ""},
        {base + "/bobs/home", "", true},
        {base + "/bobs/home/made-later", "", true},
        {"/etc", ""},
        {"/opt/x", ""},
        {"/var/lib/zv-no-such-home", ""},
        {toEtc, ""},
        {"", ""},
    };
    const QByteArray oldHome = qgetenv("HOME");
    for (const auto &r : rows) {
        if (r.rootOnly && !root)
            continue;
        qputenv("HOME", r.home.toUtf8());
        EXPECT_EQ(UsersHomeFolder(), r.expected) << r.home.toStdString();
        EXPECT_EQ(NoHomeReason().isEmpty(), !r.expected.isEmpty()) << r.home.toStdString();
    }
    if (root) {
        qputenv("HOME", (base + "/bobs/home").toUtf8());
        EXPECT_TRUE(NoHomeReason().contains(" leads through a link in a folder of another user's (" + base + "/bobs/home)"))
            << NoHomeReason().toStdString();
    }
    qunsetenv("HOME");
    EXPECT_EQ(UsersHomeFolder(), QString()) << "unset";
    qputenv("HOME", oldHome);
}

namespace {

constexpr uint LinksUser = 4242;
constexpr uint LinksOtherUser = 4343;

// Starts this test program again as another user than root, running one helper test with the
// environment given, and returns what it printed.
QString RunHelperAsUser(uint user, const char *helper, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([user] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(126);
    });
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(helper)});
    if (!process.waitForFinished(60000))
        process.kill();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

// The stand-in for the user in the test below: says which paths are its own.
TEST(PlatformServices, HelperJudgesPathsAsAnotherUser)
{
    const QString paths = qEnvironmentVariable("ZV_HELPER_JUDGE");
    if (paths.isEmpty())
        GTEST_SKIP() << "started only by ALinkCountsOnlyWhereNoOtherUserCouldHavePutIt";
    for (const QString &path : paths.split(QLatin1Char(';')))
        std::printf("[own %s=%d]\n", qPrintable(path), int(IsUsersOwnPath(path)));
}

// A link counts only where no other user may have put it: in a folder of the user's or root's that
// no one else may write to, whoever's link it is; in one that others (its group or anyone) may
// write to, sticky as /tmp or not, only the user's own link or root's; in another user's folder,
// none. A link that does not count leads nowhere the user may write, though it leads to a folder
// of the user's own.
TEST(PlatformServices, ALinkCountsOnlyWhereNoOtherUserCouldHavePutIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make folders and links of other users";
    QTemporaryDir tmp;
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    ::chmod(QFile::encodeName(base).constData(), 0755);   // the user passes through
    const auto give = [](const QString &path, uint owner) {
        return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
    };
    // Where every link leads: a folder of the user's with a file of the user's.
    WriteFile(base + "/target/mame.ini", "rompath roms\n");
    ASSERT_TRUE(give(base + "/target", LinksUser));
    ASSERT_TRUE(give(base + "/target/mame.ini", LinksUser));
    const struct {
        const char *folder;
        uint owner;
        gid_t group;
        mode_t mode;
        bool byUser, byRoot, byOther;   // whether a link of the user's, root's, another user's counts
    } rows[] = {
        {"root-0777", 0, 0, 0777, true, true, false},         // anyone may write, no sticky bit
        {"root-1777", 0, 0, 01777, true, true, false},        // as /tmp
        {"root-0775", 0, 65534, 0775, true, true, false},     // its group, which holds other users, may write
        {"root-0775-own", 0, 0, 0775, true, true, true},      // only root's own group may: as 0755
        {"root-0755", 0, 0, 0755, true, true, true},
        {"user-0755", LinksUser, LinksUser, 0755, true, true, true},
        {"user-0777", LinksUser, LinksUser, 0777, true, true, false},
        {"user-1777", LinksUser, LinksUser, 01777, true, true, false},
        {"other-0755", LinksOtherUser, LinksOtherUser, 0755, false, false, false},
    };
    const struct {
        const char *name;
        uint owner;
    } linkOwners[] = {{"users", LinksUser}, {"roots", 0}, {"others", LinksOtherUser}};
    QStringList judged;
    for (const auto &r : rows) {
        const QString folder = base + '/' + r.folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto &owner : linkOwners) {
            const QString link = folder + '/' + owner.name;
            ASSERT_TRUE(QFile::link(base + "/target", link));
            ASSERT_TRUE(give(link, owner.owner));
            judged << link + "/mame.ini" << link + "/new.ini";
        }
        ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), r.owner, r.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), r.mode), 0);
    }
    judged << base + "/target/mame.ini";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_JUDGE", judged.join(';'));
    env.insert("HOME", base + "/target");
    env.remove("XDG_RUNTIME_DIR");
    const QString said = RunHelperAsUser(LinksUser, "PlatformServices.HelperJudgesPathsAsAnotherUser", env);
    const auto own = [&said](const QString &path) {
        const qsizetype at = said.indexOf("[own " + path + '=');
        return at < 0 ? QStringLiteral("?") : said.mid(at + path.size() + 6, 1);
    };
    ASSERT_EQ(own(base + "/target/mame.ini"), "1") << "the folder the links lead to is the user's: " << said.toStdString();
    for (const auto &r : rows) {
        for (const auto &owner : linkOwners) {
            const bool counts = owner.owner == LinksUser ? r.byUser : owner.owner == 0 ? r.byRoot : r.byOther;
            const QString link = base + '/' + r.folder + '/' + owner.name;
            const QString expected = counts ? QStringLiteral("1") : QStringLiteral("0");
            EXPECT_EQ(own(link + "/mame.ini"), expected)
                << owner.name << " link in " << r.folder << (counts ? " counts" : " does not count");
            EXPECT_EQ(own(link + "/new.ini"), expected) << "a file to be made behind " << owner.name << " link in "
                                                        << r.folder;
        }
    }
}

// The same rule for what is no link: in a folder that others may write to, another user's file or
// folder may have been put there in the place of the program's own, and is not gone into, read or
// written; root's and the user's own stay, and in a folder no one else may write to, anyone's does.
TEST(PlatformServices, AnotherUsersFileOrFolderCountsOnlyWhereNoOtherUserMayWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make files and folders of other users";
    QTemporaryDir tmp;
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    const struct {
        const char *folder;
        uint owner;
        gid_t group;
        mode_t mode;
        bool othersCount;   // whether another user's file or folder in it counts
    } rows[] = {
        {"root-1777", 0, 0, 01777, false},
        {"root-0777", 0, 0, 0777, false},
        {"root-0775", 0, 65534, 0775, false},   // its group holds other users
        {"root-0775-own", 0, 0, 0775, true},    // root's own group holds no one else
        {"root-0755", 0, 0, 0755, true},
        {"other-0755", LinksOtherUser, LinksOtherUser, 0755, true},
        {"other-1777", LinksOtherUser, LinksOtherUser, 01777, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.folder);
        const QString folder = base + '/' + r.folder;
        WriteFile(folder + "/others.ini");
        WriteFile(folder + "/roots.ini");
        WriteFile(folder + "/arcade/emulators.ini");
        WriteFile(folder + "/roots/emulators.ini");
        for (const char *name : {"/others.ini", "/arcade", "/arcade/emulators.ini"})
            ASSERT_EQ(::lchown(QFile::encodeName(folder + name).constData(), LinksOtherUser, LinksOtherUser), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), r.owner, r.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), r.mode), 0);
        for (const QString &path : {folder + "/others.ini", folder + "/arcade", folder + "/arcade/emulators.ini",
                                    folder + "/arcade/new.ini"}) {
            const LinkRulePath resolved = ResolveUnderLinkRule(path);
            if (r.othersCount) {
                EXPECT_EQ(resolved.RealPath, path);
                EXPECT_TRUE(resolved.RefusedLink.isEmpty()) << path.toStdString();
            } else {
                EXPECT_TRUE(resolved.RealPath.isEmpty()) << path.toStdString();
                EXPECT_EQ(resolved.RefusedLink, path.contains("/arcade") ? folder + "/arcade" : path);
            }
        }
        for (const QString &path : {folder + "/roots.ini", folder + "/roots/emulators.ini"})
            EXPECT_EQ(ResolveUnderLinkRule(path).RealPath, path) << "root's own stay";
    }
}

namespace {
constexpr const char *QtFileVariables[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
}

// The stand-in for the program in the test below: started as the program starts (the tests' main
// keeps Qt's files as the program's does), it saves a file chooser's state as Qt does and starts a
// child, and says where each went.
TEST(PlatformServices, HelperSaysWhereQtKeepsItsFiles)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_QT_FILES"))
        GTEST_SKIP() << "started only by QtFilesStayInTheUsersFolders";
    {
        QSettings state(QSettings::UserScope, QStringLiteral("QtProject"));
        state.setValue(QStringLiteral("FileDialog/shortcuts"), QStringLiteral("file:///"));
        state.sync();
        std::printf("[settings %s]\n", qPrintable(state.fileName()));
    }
    for (const char *name : QtFileVariables)
        std::printf("[own %s=%s]\n", name, qEnvironmentVariableIsSet(name) ? qgetenv(name).constData() : "-");
    QProcess child;
    child.setProgram(QStringLiteral("/usr/bin/env"));
    RunInGroupOfItsOwn(child, false);
    child.start();
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray childs = child.readAllStandardOutput();
    for (const char *name : QtFileVariables) {
        QByteArray value = "-";
        for (const QByteArray &line : childs.split('\n'))
            if (line.startsWith(QByteArray(name) + '='))
                value = line.mid(qstrlen(name) + 1);
        std::printf("[child %s=%s]\n", name, value.constData());
    }
}

// Qt and the libraries it loads keep a file chooser's state and their caches under HOME or the
// XDG folders: each of those that is no folder of the user's own (no home: HOME relative or in the
// system's trees; an XDG folder that is relative or the system's) is replaced, for the program
// alone, by a private folder that goes with the program; its children get the values as they were.
TEST(PlatformServices, QtFilesStayInTheUsersFolders)
{
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QDir().mkpath(base + "/home");
    const bool root = geteuid() == 0;
    const QString tag = QStringLiteral("zv-test-%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<FolderInSystemTree> etcHome;
    if (root)
        etcHome = std::make_unique<FolderInSystemTree>("/etc/" + tag);
    const QString etcFolder = "/etc/" + tag;
    const struct {
        const char *what;
        QString home;
        QStringList given;      // the four XDG values, "-" unset
        QStringList replaced;   // which of them the program keeps privately
        QString settings;       // where the chooser's state goes ("private" the private folder)
        bool rootOnly;
    } rows[] = {
        {"a home of the user's", base + "/home", {"-", "-", "-", "-"}, {}, base + "/home/.config/QtProject.conf", false},
        {"the user's own XDG folders", base + "/home", {base + "/config", base + "/cache", "-", "-"}, {}, base + "/config/QtProject.conf", false},
        {"HOME relative", "home", {"-", "-", "-", "-"}, {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}, "private", false},
        {"HOME in /etc", etcFolder, {"-", "-", "-", "-"}, {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}, "private", true},
        {"HOME unset", "-", {"-", "-", "-", "-"}, {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}, "private", false},
        {"XDG folders relative or the system's, with a home", base + "/home", {"config", etcFolder, "-", base + "/state"},
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}, "private", true},
        {"a home of the user's in a folder shared with another user's group", base + "/shared/home", {"-", "-", "-", "-"},
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}, "private", true},
        {"the user's XDG folder in a folder shared with another user's group", base + "/home", {"-", base + "/shared/cache", "-", "-"},
         {"XDG_CACHE_HOME"}, base + "/home/.config/QtProject.conf", true},
    };
    if (root) {
        // Another user could swap the home, or a folder of it, for one of theirs there.
        QDir().mkpath(base + "/shared/home");
        QDir().mkpath(base + "/shared/cache");
        ASSERT_EQ(::chown(QFile::encodeName(base + "/shared").constData(), 0, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(base + "/shared").constData(), 0775), 0);
    }
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.rootOnly && !root)
            continue;
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_QT_FILES", "1");
        if (r.home == "-")
            env.remove("HOME");
        else
            env.insert("HOME", r.home);
        for (int i = 0; i < 4; ++i) {
            if (r.given[i] == "-")
                env.remove(QtFileVariables[i]);
            else
                env.insert(QtFileVariables[i], r.given[i]);
        }
        helper.setProcessEnvironment(env);
        helper.setWorkingDirectory(base);
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlatformServices.HelperSaysWhereQtKeepsItsFiles"});
        ASSERT_TRUE(helper.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput());
        const auto value = [&](const QString &key) {
            const qsizetype at = said.indexOf('[' + key + (key.contains(' ') ? "=" : " "));
            return at < 0 ? QStringLiteral("?") : said.mid(at + key.size() + 2).section(']', 0, 0);
        };
        ASSERT_NE(value("settings"), "?") << said.toStdString();
        QString folder;
        for (int i = 0; i < 4; ++i) {
            const QString name = QString::fromLatin1(QtFileVariables[i]);
            const QString own = value("own " + name);
            EXPECT_EQ(value("child " + name), r.given[i]) << "the child's " << name.toStdString() << " as the program got it";
            if (!r.replaced.contains(name)) {
                EXPECT_EQ(own, r.given[i]) << name.toStdString() << " kept";
                continue;
            }
            EXPECT_TRUE(own.startsWith("/tmp/zorvane-")) << name.toStdString() << " is " << own.toStdString();
            if (folder.isEmpty())
                folder = QFileInfo(own).path();
            EXPECT_EQ(QFileInfo(own).path(), folder) << "one private folder";
        }
        if (r.settings == "private") {
            EXPECT_EQ(value("settings"), folder + "/config/QtProject.conf");
            EXPECT_FALSE(QFileInfo::exists(folder)) << "the private folder goes with the program";
        } else {
            EXPECT_EQ(value("settings"), r.settings);
            EXPECT_TRUE(QFileInfo::exists(r.settings));
        }
        if (r.settings == "private") {
            EXPECT_FALSE(QFileInfo::exists(base + "/home/.config")) << "nothing follows a relative HOME";
            EXPECT_FALSE(QFileInfo::exists(base + "/shared/home/.config")) << "nothing goes into a home another user could swap";
        }
        if (root) {
            EXPECT_TRUE(QDir(etcFolder).isEmpty()) << "nothing under /etc";
        }
        QDir(base + "/home").removeRecursively();
        QDir().mkpath(base + "/home");
    }
}

// The stand-in for the test below: where Qt keeps its settings once a chooser is about to open, and
// whether a save there came back, in a fresh process (Qt fixes its own path at its first settings).
TEST(PlatformServices, HelperSavesQtSettings)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_QT_SETTINGS"))
        GTEST_SKIP() << "started only by QtSettingsWaitOnNoPipeOrDevice";
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    KeepQtSettingsOffNonRegularFiles();
    const QString where = CallBeside("Qt's settings", {folder + "/QtProject.conf", folder + "/QtProject.conf.lock"}, [] {
        QSettings state(QSettings::UserScope, QStringLiteral("QtProject"));
        const QString before = state.value(QStringLiteral("FileDialog/lastVisited")).toString();
        state.setValue(QStringLiteral("FileDialog/shortcuts"), QStringLiteral("file:///"));
        state.sync();
        return state.fileName() + QLatin1Char('|') + before;
    });
    std::printf("[settings %s]\n", qPrintable(where));
}

// Qt's choosers open their settings file by path and wait on what is there: a named pipe, socket or
// device at it or at its lock file sends Qt's settings to the private folder; the user's own file
// keeps them.
TEST(PlatformServices, QtSettingsWaitOnNoPipeOrDevice)
{
    QTemporaryDir dir;
    const QString config = QFileInfo(dir.path()).canonicalFilePath() + "/config";
    const QString file = config + "/QtProject.conf";
    const struct {
        const char *what;
        std::function<bool()> plant;
        bool kept;
    } rows[] = {
        {"the user's own file", [&] {
             WriteFile(file, "[FileDialog]\nlastVisited=file:///srv\n");
             return QFileInfo(file).isFile();
         }, true},
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }, false},
        {"a named pipe at its lock file", [&] { return ::mkfifo(QFile::encodeName(file + ".lock").constData(), 0600) == 0; }, false},
        // A device of the test's own (the zero device's numbers), never the system's: a save that
        // followed the link would put a file in its place.
        {"a link to a device",
         [&] {
             return ::mknod(QFile::encodeName(dir.path() + "/zero").constData(), S_IFCHR | 0666, makedev(1, 5)) == 0
                 && QFile::link(dir.path() + "/zero", file);
         },
         false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        if (QByteArrayView(r.what) == "a link to a device" && geteuid() != 0)
            continue;   // only root makes a device
        QDir(config).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(config));
        ASSERT_TRUE(r.plant());
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_QT_SETTINGS", "1");
        env.insert("XDG_CONFIG_HOME", config);
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlatformServices.HelperSavesQtSettings"});
        ASSERT_TRUE(helper.waitForFinished(180000));
        const QString said = QString::fromLocal8Bit(helper.readAllStandardOutput());
        EXPECT_EQ(helper.exitCode(), 0) << said.toStdString();
        const qsizetype at = said.indexOf("[settings ");
        ASSERT_GE(at, 0) << said.toStdString();
        const QStringList settings = said.mid(at + 10).section(']', 0, 0).split('|');
        if (r.kept) {
            EXPECT_EQ(settings.value(0), file);
            EXPECT_EQ(settings.value(1), "file:///srv") << "the chooser's history is read";
        } else {
            EXPECT_TRUE(settings.value(0).startsWith("/tmp/zorvane-")) << settings.value(0).toStdString();
            EXPECT_FALSE(QFileInfo(settings.value(0)).exists()) << "the private folder goes with the program";
            EXPECT_FALSE(QFileInfo(file).isFile()) << "what was there stays";
        }
    }
}

namespace {

// Starts this test program again as the stand-in below, with no home and no XDG folders of its
// own, and waits until it says where its private folder is ("" when it did not).
QString StartWithNoHome(QProcess &copy, const char *how)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_PRIVATE", how);
    env.remove("HOME");
    for (const char *name : QtFileVariables)
        env.remove(name);
    copy.setProcessEnvironment(env);
    copy.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlatformServices.HelperKeepsItsPrivateFolder"});
    QByteArray said;
    const auto told = [&said] {
        const qsizetype at = said.indexOf("[private ");
        return at >= 0 && said.indexOf("]\n", at) >= 0;
    };
    const QDeadlineTimer deadline(60000);
    while (!told() && !deadline.hasExpired() && copy.waitForReadyRead(int(deadline.remainingTime())))
        said += copy.readAllStandardOutput();
    return told() ? QString::fromLocal8Bit(said.mid(said.indexOf("[private ") + 9)).section(']', 0, 0) : QString();
}

// A folder named as the program names its private folders, made here; empty when none could be.
QString MadeLikeAPrivateFolder()
{
    QByteArray folder = "/tmp/zorvane-XXXXXX";
    return ::mkdtemp(folder.data()) ? QString::fromLocal8Bit(folder) : QString();
}

// A link named as the program names its private folders, made here in one step (a folder made
// first and then replaced by the link could be taken meanwhile: every start beside this test
// removes the user's empty private folders that hold no lock); empty when none could be made.
QString LinkedLikeAPrivateFolder(const QString &target)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray name = "/tmp/zorvane-";
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        if (::symlink(QFile::encodeName(target).constData(), name.constData()) == 0)
            return QString::fromLocal8Bit(name);
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

// The stand-in for the program in the test below: started with no home, it keeps a file where Qt
// keeps its settings, says where its private folder is and waits to be killed, or ends at once.
TEST(PlatformServices, HelperKeepsItsPrivateFolder)
{
    const QByteArray how = qgetenv("ZV_HELPER_PRIVATE");
    if (how.isEmpty())
        GTEST_SKIP() << "started only by APrivateFolderAKilledCopyLeftGoesAtTheNextStart";
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    WriteFile(config + "/QtProject.conf", "[FileDialog]\n");
    std::printf("[private %s]\n", qPrintable(QFileInfo(config).path()));
    std::fflush(stdout);
    if (how == "wait")
        QThread::sleep(120);
}

// Without a home each copy keeps Qt's files in a private folder of its own under /tmp, which a
// kill leaves behind; the next start removes such left-overs of the user's, and only those: not
// the folder of a copy still running, nor another user's, nor one the program did not make (0755),
// nor a link named like one, and nothing a left-over's links lead to. The empty folder of a copy
// stopped before it made its lock goes too; one with things in it and no lock was never a copy's.
TEST(PlatformServices, APrivateFolderAKilledCopyLeftGoesAtTheNextStart)
{
    QProcess killed, running;
    const QString left = StartWithNoHome(killed, "wait");
    const QString kept = StartWithNoHome(running, "wait");
    ASSERT_TRUE(left.startsWith("/tmp/zorvane-")) << left.toStdString();
    ASSERT_TRUE(kept.startsWith("/tmp/zorvane-")) << kept.toStdString();
    // What the left-over holds: Qt's files, a folder, links out to a folder and a file of the user's.
    QTemporaryDir outside;
    WriteFile(outside.path() + "/keep.txt", "kept\n");
    WriteFile(left + "/cache/fonts/cache.bin", "cache\n");
    ASSERT_TRUE(QFile::link(outside.path(), left + "/cache/outside"));
    ASSERT_TRUE(QFile::link(outside.path() + "/keep.txt", left + "/keep.txt"));
    // Folders named like the program's beside them.
    const QString stopped = MadeLikeAPrivateFolder();    // a copy stopped before it held its lock
    const QString notMade = MadeLikeAPrivateFolder();    // one of the user's own making
    ASSERT_FALSE(stopped.isEmpty() || notMade.isEmpty());
    const QString unlocked = MadeLikeAPrivateFolder();   // the user's, with no lock, as a copy's never is once used
    ASSERT_FALSE(unlocked.isEmpty());
    WriteFile(unlocked + "/notes.txt", "mine\n");
    WriteFile(notMade + "/notes.txt", "mine\n");
    ::chmod(QFile::encodeName(notMade).constData(), 0755);
    QTemporaryDir linkedTo;
    WriteFile(linkedTo.path() + "/in-use.lock");
    WriteFile(linkedTo.path() + "/keep.txt", "kept\n");
    const QString linked = LinkedLikeAPrivateFolder(linkedTo.path());   // a link to a private folder of the user's
    ASSERT_FALSE(linked.isEmpty());
    const bool root = geteuid() == 0;
    const QString others = root ? MadeLikeAPrivateFolder() : QString();
    if (root) {
        WriteFile(others + "/config/QtProject.conf", "[FileDialog]\n");
        for (const QString &path : {others + "/config/QtProject.conf", others + "/config", others})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), LinksUser, LinksUser), 0);
    }

    // Other starts of the tests' programs beside this one may remove the killed copy's folder too
    // as soon as the kernel lets go of its lock, before a busy machine lets this test take it: until
    // the folder has been looked at, it has a mode no private folder of the program's has, which
    // every start leaves alone.
    const QByteArray leftName = QFile::encodeName(left);
    ASSERT_EQ(::chmod(leftName.constData(), 0750), 0);
    const int lock = ::open(QFile::encodeName(left + "/in-use.lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0) << "the copy holds a lock in its folder";
    EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0) << "held by the running copy";
    ::kill(pid_t(killed.processId()), SIGKILL);
    const QDeadlineTimer deadline(30000);
    bool taken = false;
    while (!(taken = ::flock(lock, LOCK_EX | LOCK_NB) == 0) && !deadline.hasExpired())
        QThread::usleep(200);
    killed.waitForFinished(30000);
    EXPECT_TRUE(taken) << "the kill let go of the lock";
    EXPECT_EQ(ReadFile(left + "/config/QtProject.conf"), "[FileDialog]\n") << "a kill leaves the private folder";
    ASSERT_EQ(::chmod(leftName.constData(), 0700), 0);
    ::close(lock);

    QProcess next;
    const QString own = StartWithNoHome(next, "end");
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_TRUE(own.startsWith("/tmp/zorvane-")) << own.toStdString();
    EXPECT_FALSE(QFileInfo::exists(own)) << "the next start's own folder goes at its end";
    EXPECT_FALSE(QFileInfo::exists(left)) << "the killed copy's folder goes at the next start";
    EXPECT_FALSE(QFileInfo::exists(stopped)) << "so does one whose copy was stopped before its lock";
    EXPECT_EQ(ReadFile(unlocked + "/notes.txt"), "mine\n") << "a folder with no lock but things in it was never a copy's";
    EXPECT_EQ(ReadFile(kept + "/config/QtProject.conf"), "[FileDialog]\n") << "a running copy's folder stays";
    EXPECT_EQ(ReadFile(outside.path() + "/keep.txt"), "kept\n") << "no link of the left-over is followed";
    EXPECT_EQ(ReadFile(notMade + "/notes.txt"), "mine\n") << "a folder the program did not make stays";
    EXPECT_TRUE(QFileInfo(linked).isSymLink()) << "a link named like a private folder stays";
    EXPECT_EQ(ReadFile(linkedTo.path() + "/keep.txt"), "kept\n") << "and so does what it leads to";
    if (root) {
        EXPECT_EQ(ReadFile(others + "/config/QtProject.conf"), "[FileDialog]\n") << "another user's folder stays";
    }

    running.kill();
    running.waitForFinished(30000);
    for (const QString &folder : {kept, notMade, unlocked, others})
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    QFile::remove(linked);
}

// Where the file system keeps no locks (flock answers ENOLCK) a copy still keeps Qt's files in a
// private folder, and removes it whole at its end, its lock file included: starts one after the
// other, or two at once, leave nothing behind. A folder a killed copy left there stays, as no
// start can tell it from a running copy's; where locks are kept, the next start removes it.
TEST(PlatformServices, APrivateFolderGoesWholeWhereTheFileSystemKeepsNoLocks)
{
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    const auto entries = [&dir] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    {
        const FileLocksUnkeptForTests unkept;
        for (int start = 0; start < 3; ++start) {
            const PrivateFolderForTests first = StartPrivateFolderForTests(base);
            ASSERT_FALSE(first.Folder.isEmpty()) << "a folder is made without a lock";
            WriteFile(QFile::decodeName(first.Folder) + "/config/QtProject.conf", "[FileDialog]\n");
            const PrivateFolderForTests second = StartPrivateFolderForTests(base);
            ASSERT_FALSE(second.Folder.isEmpty());
            EXPECT_EQ(ReadFile(QFile::decodeName(first.Folder) + "/config/QtProject.conf"), "[FileDialog]\n")
                << "a running copy's folder stays";
            EXPECT_EQ(entries().size(), 2) << entries().join(' ').toStdString();
            EndPrivateFolderForTests(second);
            EndPrivateFolderForTests(first);
            EXPECT_TRUE(entries().isEmpty()) << "each copy's folder goes whole: " << entries().join(' ').toStdString();
        }
        PrivateFolderForTests killed = StartPrivateFolderForTests(base);
        ::close(killed.Lock);   // as a kill lets go of it
        const PrivateFolderForTests next = StartPrivateFolderForTests(base);
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(killed.Folder))) << "it cannot be told from a running copy's";
        EndPrivateFolderForTests(next);
        EXPECT_EQ(entries(), QStringList{QFileInfo(QFile::decodeName(killed.Folder)).fileName()});
    }
    const PrivateFolderForTests next = StartPrivateFolderForTests(base);
    EXPECT_EQ(entries(), QStringList{QFileInfo(QFile::decodeName(next.Folder)).fileName()}) << "with locks kept it is gone";
    EndPrivateFolderForTests(next);
    EXPECT_TRUE(entries().isEmpty());
}

TEST(PlatformServices, OnlyWebAddressesAndExistingFilesOpen)
{
    QTemporaryDir tmp;
    const QString doc = tmp.path() + "/manual.pdf";
    WriteFile(doc, "%PDF");
    struct Case { QString target; bool openable; };
    const Case cases[] = {
        {"https://example.org/page?x=1", true},
        {"http://example.org", true},
        {doc, true},
        {QUrl::fromLocalFile(doc).toString(), true},
        {tmp.path() + "/missing.pdf", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"file:///nonexistent/x.pdf", false},
        {"smb://host/share", false},
        {"http://", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsOpenableTarget(c.target), c.openable) << c.target.toStdString();
}

TEST(PlatformServices, SmallFacts)
{
    QTemporaryDir tmp;
    const QString script = tmp.path() + "/run.sh";
    WriteFile(script, "#!/bin/sh\n");
    EXPECT_FALSE(IsExecutable(script));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    EXPECT_TRUE(IsExecutable(script));
    EXPECT_FALSE(IsExecutable(tmp.path())) << "a folder is not run";
    EXPECT_TRUE(IsExecutable(QCoreApplication::applicationFilePath()));

    EXPECT_EQ(ProgramVersion(), QStringLiteral(ZV_VERSION));
    EXPECT_EQ(ProgramFileVersion().count('.'), 3);
    EXPECT_TRUE(ProgramFileVersion().startsWith(ProgramVersion()));
    EXPECT_FALSE(RegistryReadString(RegistryRoot::ClassesRoot, ".pdf", "").has_value());
    EXPECT_EQ(AssociatedApplication(".no-such-kind-of-file"), QString());
}

// The desktop's opener is replaced by a script on PATH that acts as the real one does: gives up
// with a message and an exit code, succeeds, or stays while its viewer is open.
TEST(PlatformServices, OpenInDesktopReportsWhyNothingOpened)
{
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString document = tmp.path() + "/guide.txt";
    WriteFile(document, "text\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    struct Case {
        const char *script;
        QString target;
        bool opened;
        const char *reasonHolds;
    };
    const Case cases[] = {
        {"echo \"/usr/bin/xdg-open: 882: x-terminal-emulator: not found\" >&2\n"
         "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         document, false, "x-terminal-emulator: not found; xdg-open: no method available"},
        {"exit 4\n", document, false, "the application failed to open it"},
        {"exit 0\n", document, true, ""},
        {"sleep 5\n", document, true, ""},   // the viewer stays open
        {"exit 0\n", tmp.path() + "/missing.txt", false, "the file was not found"},
        {"exit 0\n", "ftp://example.com/file", false, "only web addresses"},
        {"exit 0\n", "https://", false, "not valid"},
    };
    for (const Case &c : cases) {
        const QString opener = bin + "/xdg-open";
        QFile::remove(opener);
        WriteFile(opener, QByteArray("#!/bin/sh\n") + c.script);
        QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
        QString reason = "untouched";
        EXPECT_EQ(OpenInDesktop(c.target, &reason), c.opened) << c.script;
        if (c.opened)
            EXPECT_EQ(reason, "untouched") << c.script;
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHolds))) << reason.toStdString();
    }
    qputenv("PATH", oldPath);
}

// xdg-mime (here a stand-in on PATH) names the application for a kind of file, or none; one that
// does not answer within the time limit gives no answer, and what it started ends with it.
TEST(PlatformServices, TheAssociatedApplicationIsAskedWithinATimeLimit)
{
    using namespace ChildProcessChecks;
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString pidFile = tmp.path() + "/helper.pid";
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    const struct {
        QByteArray script;
        std::optional<QString> answer;
    } cases[] = {
        {"echo org.example.Viewer.desktop\n", QString("org.example.Viewer.desktop")},
        {"exit 0\n", QString()},
        {"sleep 600 &\necho $! > '" + pidFile.toLocal8Bit() + "'\nwait\n", std::nullopt},
    };
    for (const auto &c : cases) {
        const QString xdgMime = bin + "/xdg-mime";
        QFile::remove(xdgMime);
        WriteFile(xdgMime, "#!/bin/sh\n" + c.script);
        QFile::setPermissions(xdgMime, QFile::permissions(xdgMime) | QFileDevice::ExeOwner);
        // Far longer than the stand-in takes to start, however busy the machine.
        EXPECT_EQ(AssociatedApplication("guide.pdf", nullptr, 5000), c.answer) << c.script.constData();
    }
    const qint64 helper = PidIn(pidFile);
    ASSERT_GT(helper, 0) << "the silent stand-in had started its helper";
    EXPECT_TRUE(WaitFor([helper] { return !Alive(helper); })) << "the helper ended with the question";
    qputenv("PATH", oldPath);
}

// The desktop's opener and xdg-mime are judged as every program the program starts: one another
// user put in a folder of PATH that others may write to is not run (the opener's refusal says why);
// root's own there, which another user could swap, runs from the file judged (its $0 is then
// "/dev/fd/<n>"). A document in a folder others may write to without the sticky bit is not handed to
// the viewer, which would open whatever stands there by then; in a sticky folder it is.
TEST(PlatformServices, TheDesktopsOpenerAndXdgMimeRunOnlyAsJudged)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files";
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString record = tmp.path() + "/ran.txt";
    const QString sticky = tmp.path() + "/sticky", open = tmp.path() + "/open", documents = tmp.path() + "/documents";
    const QByteArray script = "#!/bin/sh\nprintf '%s %s\\n' \"$0\" \"$1\" >> '" + QFile::encodeName(record) + "'\n";
    for (const QString &folder : {sticky, open}) {
        for (const char *name : {"/xdg-open", "/xdg-mime"}) {
            WriteFile(folder + name, script + (QByteArrayView(name) == "/xdg-mime" ? "echo viewer.desktop\n" : ""));
            ASSERT_EQ(::chmod(QFile::encodeName(folder + name).constData(), 0755), 0);
            // In the sticky folder they are another user's; in the open one root's, which others may swap.
            if (folder == sticky) {
                ASSERT_EQ(::chown(QFile::encodeName(folder + name).constData(), 65534, 65534), 0);
            }
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    WriteFile(documents + "/guide.txt", "text\n");
    ASSERT_EQ(::chown(QFile::encodeName(documents).constData(), 0, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(documents).constData(), 0775), 0);
    WriteFile(sticky + "/faq.txt", "text\n");
    const QByteArray oldPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&oldPath] { qputenv("PATH", oldPath); });

    qputenv("PATH", sticky.toLocal8Bit() + ":/usr/bin:/bin");
    QString reason;
    EXPECT_FALSE(OpenInDesktop(sticky + "/faq.txt", &reason));
    EXPECT_TRUE(reason.contains(sticky + "/xdg-open") && reason.contains("another user's")) << reason.toStdString();
    EXPECT_EQ(AssociatedApplication("guide.pdf", nullptr, 20000), QString());
    EXPECT_FALSE(QFile::exists(record)) << "another user's program ran: " << ReadFile(record).constData();

    qputenv("PATH", open.toLocal8Bit() + ":/usr/bin:/bin");
    EXPECT_EQ(AssociatedApplication("guide.pdf", nullptr, 20000), QString("viewer.desktop"));
    EXPECT_TRUE(OpenInDesktop(sticky + "/faq.txt", &reason)) << reason.toStdString();
    reason.clear();
    EXPECT_FALSE(OpenInDesktop(documents + "/guide.txt", &reason));
    EXPECT_TRUE(reason.contains(documents) && reason.contains("without the sticky bit")) << reason.toStdString();
    const QStringList ran = QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(ran.size(), 2) << ReadFile(record).constData();
    EXPECT_TRUE(ran[0].startsWith("/dev/fd/") && ran[0].endsWith(" query")) << ran[0].toStdString();
    EXPECT_TRUE(ran[1].startsWith("/dev/fd/") && ran[1].endsWith(" " + sticky + "/faq.txt")) << ran[1].toStdString();
}

// What the desktop's opener writes to its error output goes to the file made for it, never to
// whatever stands at that file's name when the opener starts: with the temporary folder in a folder
// shared with another user's group, that user puts a link to a file of root's in the place of each
// such file as soon as it appears, again and again while documents are opened. Root's file keeps
// its bytes.
TEST(PlatformServices, TheOpenersErrorOutputGoesToTheFileMadeForIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    constexpr int Tries = 1000;
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString shared = tmp.path() + "/shared", bin = tmp.path() + "/bin", precious = tmp.path() + "/precious.txt";
    WriteFile(bin + "/xdg-open", "#!/bin/sh\necho 'the opener spoke' >&2\n");
    ASSERT_EQ(::chmod(QFile::encodeName(bin + "/xdg-open").constData(), 0755), 0);
    WriteFile(precious, "root's\n");
    WriteFile(tmp.path() + "/faq.txt", "text\n");
    QDir().mkpath(shared);
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0775), 0);
    const QByteArray oldPath = qgetenv("PATH"), oldTemp = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", oldPath);
        if (oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    qputenv("TMPDIR", QFile::encodeName(shared));

    const QByteArray folder = QFile::encodeName(shared), target = QFile::encodeName(precious);
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        // Only system calls between the fork and the end.
        if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setresgid, 65534, 65534, 65534) != 0
            || ::syscall(SYS_setresuid, 65534, 65534, 65534) != 0)
            ::_exit(1);
        const int dir = int(::syscall(SYS_openat, AT_FDCWD, folder.constData(), O_RDONLY | O_DIRECTORY));
        if (dir < 0)
            ::_exit(2);
        alignas(8) char entries[4096];
        for (;;) {
            ::syscall(SYS_lseek, dir, 0, SEEK_SET);
            const long n = ::syscall(SYS_getdents64, dir, entries, sizeof entries);
            for (long at = 0; at < n;) {
                // struct linux_dirent64: inode, offset, record length, type, name.
                const char *record = entries + at;
                unsigned short length;
                std::memcpy(&length, record + 16, sizeof length);
                const char *name = record + 19;
                if (std::strncmp(name, "zv-opener-", 10) == 0 && record[18] == DT_REG) {
                    ::syscall(SYS_unlinkat, dir, "bait", 0);
                    if (::syscall(SYS_symlinkat, target.constData(), dir, "bait") == 0)
                        ::syscall(SYS_renameat2, dir, "bait", dir, name, RENAME_EXCHANGE);
                }
                at += length;
            }
        }
    }
    ASSERT_GT(swapper, 0);
    for (int i = 0; i < Tries; ++i)
        OpenInDesktop(tmp.path() + "/faq.txt");
    int status = 0;
    EXPECT_EQ(::waitpid(swapper, &status, WNOHANG), 0) << "the other user's swaps went on all along";
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(ReadFile(precious), QByteArray("root's\n"));
}

// An opener slower than the short wait that gives up afterwards still has its reason heard. It
// gives up once the test releases it, after the short wait.
TEST(PlatformServices, OpenInDesktopHearsALateFailure)
{
    QTemporaryDir tmp;
    const QString document = tmp.path() + "/faq.txt";
    WriteFile(document, "text\n");
    const QString release = tmp.path() + "/release";
    const QString opener = tmp.path() + "/xdg-open";
    WriteFile(opener, "#!/bin/sh\nwhile [ ! -e '" + release.toUtf8()
                          + "' ]; do sleep 0.05; done\necho \"/usr/bin/xdg-open: 811: x-terminal-emulator: Permission denied\" >&2\nexit 4\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tmp.path().toLocal8Bit() + ":/usr/bin:/bin");
    QString late;
    EXPECT_TRUE(OpenInDesktop(document, nullptr, [&late](const QString &why) { late = why; }));
    WriteFile(release, "");
    QElapsedTimer waited;
    waited.start();
    while (late.isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(late, "x-terminal-emulator: Permission denied");
    qputenv("PATH", oldPath);
}

// A viewer may take seconds to show on a busy machine: the busy cursor shows from the request
// until the opener has ended (or the viewer takes the focus), not longer.
TEST(PlatformServices, OpeningADocumentShowsTheBusyCursorUntilTheOpenerEnds)
{
    QTemporaryDir tmp;
    const QString document = tmp.path() + "/readme.txt";
    WriteFile(document, "text\n");
    // It works until the test releases it, after the program's short wait.
    const QString release = tmp.path() + "/release";
    const QString opener = tmp.path() + "/xdg-open";
    WriteFile(opener, "#!/bin/sh\nwhile [ ! -e '" + release.toUtf8() + "' ]; do sleep 0.05; done\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tmp.path().toLocal8Bit() + ":/usr/bin:/bin");
    const auto busy = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    };
    // The signs of documents opened before (by the tests above) end first.
    QElapsedTimer earlier;
    earlier.start();
    while (busy() && earlier.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(busy());
    // The last resort ends the sign ten seconds after the request.
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    EXPECT_TRUE(OpenInDesktop(document));
    EXPECT_TRUE(busy()) << "the opener still works, and nothing shows it";
    WriteFile(release, "");
    QElapsedTimer waited;
    waited.start();
    while (busy() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(busy()) << "the busy cursor outlived the opener";
    EXPECT_LT(sinceRequest.elapsed(), 6500) << "it ended with the opener, not at the last resort";
    qputenv("PATH", oldPath);
}

// The stand-in for the program in the test below: it opens a document, then waits to be killed.
TEST(PlatformServices, HelperOpensADocumentAndWaitsToBeKilled)
{
    const QString document = qEnvironmentVariable("ZV_HELPER_DOCUMENT");
    if (document.isEmpty())
        GTEST_SKIP() << "started only by TheDesktopOpenersViewerOutlivesTheProgram";
    qputenv("PATH", qgetenv("ZV_HELPER_PATH"));   // the tests' own opener stands first otherwise
    EXPECT_TRUE(OpenInDesktop(document));
    QThread::sleep(60);
}

// A document opened with the desktop's opener is the user's: its viewer (the opener runs it and
// stays while it is open) keeps running when the program is killed, in a group of its own, and
// what it writes to its error output after the program's end does not end it.
TEST(PlatformServices, TheDesktopOpenersViewerOutlivesTheProgram)
{
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin";
    const QString document = tmp.path() + "/manual.txt";
    const QString pidFile = tmp.path() + "/viewer.pid";
    const QString lines = tmp.path() + "/lines";
    ASSERT_TRUE(QDir().mkpath(bin));
    WriteFile(document, "text\n");
    WriteFile(bin + "/xdg-open", "#!/bin/sh\necho $$ > \"$ZV_VIEWER_PID.part\"; mv \"$ZV_VIEWER_PID.part\" \"$ZV_VIEWER_PID\"\n"
                                 "while :; do echo 'viewer: a warning' >&2; echo line >> \"$ZV_VIEWER_LINES\"; sleep 0.02; done\n");
    QFile::setPermissions(bin + "/xdg-open", QFile::permissions(bin + "/xdg-open") | QFileDevice::ExeOwner);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_PATH", bin + ":/usr/bin:/bin");
    env.insert("ZV_VIEWER_PID", pidFile);
    env.insert("ZV_VIEWER_LINES", lines);
    env.insert("ZV_HELPER_DOCUMENT", document);
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PlatformServices.HelperOpensADocumentAndWaitsToBeKilled"});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(pidFile) && waited.elapsed() < 20000)
        QThread::msleep(20);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 viewer = file.readAll().trimmed().toLongLong();
    const std::optional<quint64> start = ProcessStartTime(viewer);
    ASSERT_TRUE(start.has_value());
    EXPECT_TRUE(RunsInGroup({viewer, *start}, viewer)) << "in a group of its own";

    program.kill();   // SIGKILL
    program.waitForFinished();
    // The viewer writes on meanwhile, forty lines more.
    const auto written = [&lines] { return ReadFile(lines).count('\n'); };
    const qsizetype before = written();
    EXPECT_TRUE(ChildProcessChecks::WaitFor([&] { return written() >= before + 40 || !RunsInGroup({viewer, *start}, viewer); }));
    EXPECT_TRUE(RunsInGroup({viewer, *start}, viewer)) << "the viewer outlives the program";
    ::kill(pid_t(viewer), SIGKILL);
}

// A run's processes are found wherever they went (a launcher that hands its emulator over and
// ends, an emulator that detached itself into a session of its own), by a mark that the
// environment carries, wherever it stands among the other entries; a process with another run's
// mark, or none, is never one of them, nor is a service the run started for the desktop session
// (Wine's server, a session bus) with what that starts; only the run's own processes are
// signalled.
TEST(ChildProcesses, ARunsProcessesAreFoundWhereverTheyWentAndNothingElse)
{
    using namespace ChildProcessChecks;
    QTemporaryDir dir;
    const QString left = dir.path() + "/left.pid";
    const QString detached = dir.path() + "/detached.pid";
    const QString wineserver = SessionServiceStandIn(dir.path(), "wineserver", "/bin/sleep");
    const QString bus = SessionServiceStandIn(dir.path(), "dbus-daemon", "/bin/sh");
    const QString services = dir.path() + "/service";
    // A long environment before the mark, and names and values that look like it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AAA_LONG", QString(9000, 'x'));
    environment.insert("AAB", "ZV_RUN=" + QString(32, 'a'));
    environment.insert("ZV_RUNX", QString(32, 'b'));
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    const QByteArray token = RunInGroupOfItsOwn(launcher, false);
    ASSERT_TRUE(IsRunToken(token));
    // The server in a session of its own, the bus detached with what it started for the session.
    launcher.start("sh", {"-c", "sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$0\" &\n"
                                "( setsid sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$1\" & )\n"
                                "setsid \"$2\" 30 & echo $! > \"$4.server\"\n"
                                "( \"$3\" -c 'echo $$ > \"$0.bus\"; sleep 30 & echo $! > \"$0.started\"; wait' \"$4\" & )\nexit 3",
                          left, detached, wineserver, bus, services});
    ASSERT_TRUE(launcher.waitForFinished());
    // Another run, and a process without a mark.
    QProcess other;
    const QByteArray otherToken = RunInGroupOfItsOwn(other, false);
    other.start("sleep", {"30"});
    QProcess unmarked;
    unmarked.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted() && unmarked.waitForStarted());
    const QList<qint64> expected = {WaitForPidIn(left), WaitForPidIn(detached)};
    ASSERT_TRUE(WaitFor([&] { return Alive(expected[0]) && Alive(expected[1]); }));
    const qint64 server = WaitForPidIn(services + ".server");
    const QList<qint64> serviceProcesses = {server, WaitForPidIn(services + ".bus"), WaitForPidIn(services + ".started")};
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(server)).symLinkTarget().endsWith("/wineserver"); }))
        << "the server runs its own executable";
    for (const qint64 pid : serviceProcesses)
        ASSERT_TRUE(WaitFor([pid, &token] { return RunOfProcess(pid) == token; })) << pid << ": the services carry the run's mark";

    QList<qint64> found;
    for (const ProcessIdentity &process : RunningProcessesOfRun(token))
        found << process.Id;
    std::sort(found.begin(), found.end());
    QList<qint64> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(found, sorted) << "the emulator the launcher left and the one that detached itself, nothing else";
    EXPECT_NE(StatField(expected[1], 5), launcher.processId()) << "one left the launcher's group";
    const QList<ProcessIdentity> otherRun = {{other.processId(), *ProcessStartTime(other.processId())}};
    EXPECT_EQ(RunningProcessesOfRun(otherToken), otherRun);
    EXPECT_FALSE(RunStillRuns(NewRunToken()));

    EXPECT_EQ(SignalRun(token, SIGKILL), 2);
    EXPECT_TRUE(WaitFor([&token] { return !RunStillRuns(token); }));
    EXPECT_TRUE(other.state() == QProcess::Running && unmarked.state() == QProcess::Running) << "nothing else was hit";
    for (const qint64 pid : serviceProcesses) {
        EXPECT_TRUE(Alive(pid)) << pid << ": a session service the run started stays";
        ::kill(pid_t(pid), SIGKILL);
    }
    other.kill();
    unmarked.kill();
    EXPECT_TRUE(other.waitForFinished() && unmarked.waitForFinished());
}

namespace {

// Starts this test program with the filter and the environment entries, in a user and process
// namespace of its own when `alone` (its processes are the only ones it sees); its output, or
// nothing when it could not run.
std::optional<QByteArray> RunHelper(const QString &filter, const QList<QPair<QString, QString>> &entries, bool alone)
{
    const QStringList isolated = {"--user", "--map-root-user", "--pid", "--fork", "--mount", "--mount-proc"};
    if (alone) {
        QProcess probe;
        probe.start("unshare", isolated + QStringList{"true"});
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return std::nullopt;
    }
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : entries)
        environment.insert(name, value);
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments = {QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter};
    if (alone)
        helper.start("unshare", isolated + arguments);
    else
        helper.start(arguments[0], arguments.mid(1));
    if (!helper.waitForFinished(180000))
        helper.kill();
    return helper.readAll() + "\nexit code " + QByteArray::number(helper.exitCode());
}

// Processes started with an empty environment, as "env -i" starts them, once each runs its sleep.
std::vector<std::unique_ptr<QProcess>> StartWithoutEnvironment(int count)
{
    std::vector<std::unique_ptr<QProcess>> started;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start("env", {"-i", "/bin/sleep", "60"});
        if (process->waitForStarted())
            started.push_back(std::move(process));
    }
    for (const auto &process : started) {
        const qint64 pid = process->processId();
        ChildProcessChecks::WaitFor(
            [pid] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/sleep"); });
    }
    return started;
}

void StopAll(const std::vector<std::unique_ptr<QProcess>> &processes)
{
    for (const auto &process : processes)
        process->kill();
    for (const auto &process : processes)
        process->waitForFinished();
}

} // namespace

// The stand-in for the program in the test below, alone with its processes: twenty with an empty
// environment, and a run with a process that settles and one that replaces its program five
// hundred times.
TEST(ChildProcesses, HelperLooksAtARunAmongProcessesWithoutEnvironment)
{
    using namespace ChildProcessChecks;
    if (qEnvironmentVariable("ZV_HELPER_LOOKS").isEmpty())
        GTEST_SKIP() << "started only by AnEmptyEnvironmentIsReadOnceAndAProgramBeingReplacedIsNeverMissed";
    const auto withoutEnvironment = StartWithoutEnvironment(20);
    ASSERT_EQ(withoutEnvironment.size(), 20u);
    QTemporaryDir dir;
    const QString done = dir.path() + "/done";
    const QString chain = dir.path() + "/chain.sh";
    WriteFile(chain, "#!/bin/sh\n[ \"$1\" -gt 0 ] && exec \"$0\" $(($1 - 1)) \"$2\"\n: > \"$2\"\nexec sleep 60\n");
    QFile::setPermissions(chain, QFile::permissions(chain) | QFileDevice::ExeOwner);
    const QByteArray token = NewRunToken();
    QProcess settled;
    RunInGroupOfItsOwn(settled, false, token);
    settled.start("sleep", {"60"});
    QProcess replacing;
    RunInGroupOfItsOwn(replacing, false, token);
    replacing.start(chain, {"500", done});
    ASSERT_TRUE(settled.waitForStarted() && replacing.waitForStarted());

    // A look while the program is being replaced finds it all the same.
    int looks = 0;
    int missed = 0;
    while (!QFile::exists(done)) {
        QList<qint64> found;
        for (const ProcessIdentity &process : RunningProcessesOfRun(token))
            found << process.Id;
        ++looks;
        missed += found.contains(replacing.processId()) ? 0 : 1;
    }
    EXPECT_EQ(missed, 0) << "looks that passed by the process being replaced, of " << looks;

    // A process whose environment is empty is read once, not waited for as if it were being
    // replaced: a look costs a few reads a process.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(QStringLiteral("/proc/%1/exe").arg(replacing.processId())).symLinkTarget().endsWith("/sleep"); }));
    const qsizetype processes = QDir("/proc").entryList({"[1-9]*"}, QDir::Dirs).size();
    const qint64 before = ReadCallsOfThisThread();
    const QList<ProcessIdentity> found = RunningProcessesOfRun(token);
    const qint64 reads = ReadCallsOfThisThread() - before;
    EXPECT_EQ(found.size(), 2);
    EXPECT_LE(reads, 4 * processes + 16) << processes << " processes";
    settled.kill();
    replacing.kill();
    EXPECT_TRUE(settled.waitForFinished() && replacing.waitForFinished());
    StopAll(withoutEnvironment);
}

// A look at a run reads a process whose environment is empty (started with "env -i", or the
// system's first process as root sees it) once; it reads again only a process in the middle of
// replacing its program, whose new environment is not in place yet, and never passes that one by.
TEST(ChildProcesses, AnEmptyEnvironmentIsReadOnceAndAProgramBeingReplacedIsNeverMissed)
{
    const std::optional<QByteArray> output =
        RunHelper("ChildProcesses.HelperLooksAtARunAmongProcessesWithoutEnvironment", {{"ZV_HELPER_LOOKS", "1"}}, true);
    if (!output)
        GTEST_SKIP() << "the system gives no namespaces of their own to an ordinary process here";
    EXPECT_TRUE(output->contains("[  PASSED  ] 1 test") && output->endsWith("exit code 0")) << output->toStdString();
}

namespace {

// A chain of processes of a run, each of which, once told through its fifo, starts the next and
// ends: a look is made to meet it at its worst, the process it is about to read handing over and
// ending first.
struct HandOvers {
    QString Folder;
    qint64 Current = 0;   // the chain's process that runs
    int Place = 0;        // its place in the chain
    int Last = 0;         // the last place
    QList<qint64> Ids;
};
HandOvers *handOvers = nullptr;

bool SetLastIdGiven(qint64 id)
{
    QFile file("/proc/sys/kernel/ns_last_pid");
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(id)) > 0;
}

void Tell(const QString &fifo)
{
    QFile file(fifo);
    if (file.open(QIODevice::WriteOnly))
        file.write("go\n");
}

void HandOverBeforeTheRead(qint64 pid)
{
    using namespace ChildProcessChecks;
    HandOvers &chain = *handOvers;
    if (pid != chain.Current || chain.Place >= chain.Last)
        return;
    Tell(chain.Folder + "/go" + QString::number(chain.Place));
    const QString next = chain.Folder + "/at" + QString::number(chain.Place + 1);
    const QDeadlineTimer deadline(60000);
    while (!(Alive(PidIn(next)) && !Alive(pid)) && !deadline.hasExpired())
        ::usleep(1000);
    chain.Current = PidIn(next);
    chain.Ids << chain.Current;
    ++chain.Place;
}

} // namespace

// The stand-in for the program in the test below, alone with its processes, so that a pass over
// them is read at once and the ids the system gives are the test's to choose.
TEST(ChildProcesses, HelperLooksAtARunThatHandsOver)
{
    using namespace ChildProcessChecks;
    if (qEnvironmentVariable("ZV_HELPER_HAND_OVERS").isEmpty())
        GTEST_SKIP() << "started only by ALookMissesNoProcessThatARunHandsOverTo";
    const struct {
        const char *what;
        int handOvers;
        bool idsComeRound;   // the chain starts at the highest ids
    } cases[] = {
        {"a process hands over to one of its own, which does the same", 2, false},
        {"six hand-overs in a row", 6, false},
        {"the ids come round meanwhile", 3, true},
    };
    QFile limit("/proc/sys/kernel/pid_max");
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    const qint64 highest = limit.readAll().trimmed().toLongLong() - 1;
    for (const auto &c : cases)
        for (const bool waited : {false, true}) {
            const std::string what = std::string(c.what) + (waited ? ", a wait for the run's end" : ", a look");
            QTemporaryDir dir;
            const QString chain = dir.path() + "/chain.sh";
            // $1: the folder, $2: its place, $3: the last place.
            WriteFile(chain, "#!/bin/sh\necho $$ > \"$1/at$2\"\nread told < \"$1/go$2\"\n"
                             "if [ \"$2\" -lt \"$3\" ]; then \"$0\" \"$1\" $(($2 + 1)) \"$3\" & fi\nexit 0\n");
            QFile::setPermissions(chain, QFile::permissions(chain) | QFileDevice::ExeOwner);
            for (int place = 0; place <= c.handOvers; ++place)
                ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path() + "/go" + QString::number(place)).constData(), 0600), 0);
            // The chain's processes that ended are this one's to collect, as the first process here.
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            if (c.idsComeRound) {
                ASSERT_TRUE(SetLastIdGiven(highest - 2));
            }
            QProcess first;
            const QByteArray token = RunInGroupOfItsOwn(first, false);
            first.start(chain, {dir.path(), "0", QString::number(c.handOvers)});
            ASSERT_TRUE(first.waitForStarted()) << what;
            HandOvers state{dir.path(), WaitForPidIn(dir.path() + "/at0"), 0, c.handOvers, {}};
            state.Ids << state.Current;
            handOvers = &state;
            SetProcessLookHookForTests(HandOverBeforeTheRead);
            QList<ProcessIdentity> found;
            if (!waited) {
                found = RunningProcessesOfRun(token);
                ::kill(pid_t(state.Current), SIGKILL);
            } else {
                bool ended = false;
                const RunEndWatch watch(token, [&found](const QList<ProcessIdentity> &running) { found = running; },
                                        [&ended] { ended = true; });
                WaitFor([&] { return ended || !found.isEmpty(); });
                EXPECT_FALSE(ended) << what << ": the end came while the chain's last process ran";
                ::kill(pid_t(state.Current), SIGKILL);
                EXPECT_TRUE(WaitFor([&ended] { return ended; })) << what << ": the end once it ended";
            }
            SetProcessLookHookForTests(nullptr);
            handOvers = nullptr;
            EXPECT_EQ(state.Place, c.handOvers) << what << ": every hand-over came while the look ran";
            const QList<ProcessIdentity> last = {{state.Current, ProcessStartTime(state.Current).value_or(0)}};
            EXPECT_EQ(found, last) << what << ": the chain's last process";
            if (c.idsComeRound) {
                EXPECT_TRUE(std::adjacent_find(state.Ids.cbegin(), state.Ids.cend(), std::greater<qint64>()) != state.Ids.cend())
                    << what << ": one took a lower id than the one that started it";
            }
            EXPECT_TRUE(WaitFor([&] { return !Alive(state.Current); })) << what;
        }
}

// A look for a run's processes finds the process that the one it was about to read started before
// ending, though the look had read its list of processes before that id was given out (or had gone
// by the id, the ids having come round), however often in a row that happens (a launcher that hands
// its emulator over to a process of its own, which does the same); a wait for the run's end waits
// for that one.
TEST(ChildProcesses, ALookMissesNoProcessThatARunHandsOverTo)
{
    const std::optional<QByteArray> output =
        RunHelper("ChildProcesses.HelperLooksAtARunThatHandsOver", {{"ZV_HELPER_HAND_OVERS", "1"}}, true);
    if (!output)
        GTEST_SKIP() << "the system gives no namespaces of their own to an ordinary process here";
    EXPECT_TRUE(output->contains("[  PASSED  ] 1 test") && output->endsWith("exit code 0")) << output->toStdString();
}

// A child's end (the watch is told once nothing of its run is left) and a wait for a run's end
// look for the run's processes on a thread of their own: the window's thread reads nothing of the
// other processes, however many run (a hundred here, with an empty environment, which a look
// reads too).
TEST(ChildProcesses, NoLookForARunsProcessesRunsOnTheWindowThread)
{
    using namespace ChildProcessChecks;
    const auto withoutEnvironment = StartWithoutEnvironment(100);
    ASSERT_EQ(withoutEnvironment.size(), 100u);
    ASSERT_TRUE(StartRunWatch());
    const qint64 before = ReadCallsOfThisThread();
    QProcess child;
    const QByteArray token = RunInGroupOfItsOwn(child, true);
    child.start("true", {});
    ASSERT_TRUE(child.waitForStarted());
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    if (child.state() != QProcess::NotRunning)
        loop.exec();
    bool ended = false;
    const RunEndWatch watch(token, nullptr, [&ended] { ended = true; });
    EXPECT_TRUE(WaitFor([&ended] { return ended; })) << "the wait learns that the run has ended";
    const qint64 reads = ReadCallsOfThisThread() - before;
    EXPECT_LT(reads, 100) << "the window thread read the other processes";
    StopAll(withoutEnvironment);
}


// The stand-in for the program on an older system (the test below starts it): without process
// handles (pidfd_open came with Linux 5.3) and, when asked, without signals through one
// (pidfd_send_signal came with 5.1).
TEST(ChildProcesses, HelperSignalsARunWithoutProcessHandles)
{
    using namespace ChildProcessChecks;
    const QString refused = qEnvironmentVariable("ZV_HELPER_REFUSE");
    if (refused.isEmpty())
        GTEST_SKIP() << "started only by WithoutProcessHandlesOnlyTheRunIsSignalledAndItsEndIsLearnt";
    std::vector<long> calls = {SYS_pidfd_open};
    if (refused == "both")
        calls.push_back(SYS_pidfd_send_signal);
    if (!RefuseSystemCalls(calls))
        GTEST_SKIP() << "the system filters no calls for an ordinary process here";
    ASSERT_LT(::syscall(SYS_pidfd_open, ::getpid(), 0), 0);
    ASSERT_EQ(errno, ENOSYS);

    QTemporaryDir dir;
    const QString left = dir.path() + "/left.pid";
    const QString detached = dir.path() + "/detached.pid";
    QProcess launcher;
    const QByteArray token = RunInGroupOfItsOwn(launcher, false);
    launcher.start("sh", {"-c", "sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$0\" &\n"
                                "( setsid sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$1\" & )\nexit 0",
                          left, detached});
    ASSERT_TRUE(launcher.waitForFinished());
    QProcess other;
    RunInGroupOfItsOwn(other, false);
    other.start("sleep", {"30"});
    QProcess unmarked;
    unmarked.start("sleep", {"30"});
    ASSERT_TRUE(other.waitForStarted() && unmarked.waitForStarted());
    const QList<qint64> run = {WaitForPidIn(left), WaitForPidIn(detached)};
    ASSERT_TRUE(WaitFor([&] { return Alive(run[0]) && Alive(run[1]) && RunningProcessesOfRun(token).size() == 2; }));

    bool ended = false;
    QList<ProcessIdentity> seen;
    const RunEndWatch watch(token, [&seen](const QList<ProcessIdentity> &running) { seen = running; }, [&ended] { ended = true; });
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 2; })) << "the wait found the run";
    EXPECT_EQ(SignalRun(token, SIGKILL), 2);
    EXPECT_TRUE(WaitFor([&ended] { return ended; })) << "the wait learnt the run's end without handles";
    EXPECT_FALSE(Alive(run[0]) || Alive(run[1]));
    EXPECT_TRUE(other.state() == QProcess::Running && unmarked.state() == QProcess::Running) << "nothing else was hit";
    other.kill();
    unmarked.kill();
    EXPECT_TRUE(other.waitForFinished() && unmarked.waitForFinished());
}

// On a system without process handles the run's processes are signalled all the same, through the
// process's folder in /proc where the system takes it, by its id after its start time was checked
// where not; nothing else is hit, and a wait learns the run's end.
TEST(ChildProcesses, WithoutProcessHandlesOnlyTheRunIsSignalledAndItsEndIsLearnt)
{
    for (const char *refused : {"pidfd_open", "both"}) {
        const std::optional<QByteArray> output =
            RunHelper("ChildProcesses.HelperSignalsARunWithoutProcessHandles", {{"ZV_HELPER_REFUSE", refused}}, false);
        ASSERT_TRUE(output.has_value());
        if (output->contains("[  SKIPPED ] 1 test"))
            GTEST_SKIP() << output->toStdString();
        EXPECT_TRUE(output->contains("[  PASSED  ] 1 test") && output->endsWith("exit code 0")) << refused << ": " << output->toStdString();
    }
}

// The stand-in for the program in the test below: termination signals come in a burst while its
// event loop does not run, far more than the way to the loop holds.
TEST(TerminationSignals, HelperTakesABurstOfSignals)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_SIGNAL_BURST"))
        GTEST_SKIP() << "started only by ASignalLeavesErrnoAsItWasAndComesAsACloseRequest";
    int requests = 0;
    InstallTerminationSignals([&requests] { ++requests; });
    for (int i = 0; i < 20000; ++i) {
        errno = EDOM;
        ::raise(i % 2 == 0 ? SIGHUP : SIGTERM);
        if (errno != EDOM)
            ::_exit(4);   // the interrupted code found errno changed
    }
    QCoreApplication::processEvents();
    ::_exit(requests >= 1 ? 0 : 5);
}

// The stand-in for the program in the test below, started with some termination signals ignored.
TEST(TerminationSignals, HelperStartedWithSignalsIgnored)
{
    if (!qEnvironmentVariableIsSet("ZV_HELPER_IGNORED_AT_START"))
        GTEST_SKIP() << "started only by ASignalIgnoredAtTheStartStaysIgnored";
    int requests = 0;
    InstallTerminationSignals([&requests] { ++requests; });
    const int sig = qEnvironmentVariableIntValue("ZV_HELPER_IGNORED_AT_START");
    ::raise(sig);
    QCoreApplication::processEvents();
    // Still here: it was not ended by the signal; a request means the signal was taken.
    std::printf("requests after the ignored signal: %d\n", requests);
    ::raise(sig == SIGHUP ? SIGTERM : SIGHUP);
    QCoreApplication::processEvents();
    std::printf("requests after the other signal: %d\n", requests);
    std::fflush(stdout);
    ::_exit(0);
}

// Started under nohup (a hang-up ignored before the program ran) the program goes on when the
// terminal goes: the ignored signal stays ignored, the others still close it.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (const int sig : {SIGHUP, SIGINT, SIGTERM}) {
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_HELPER_IGNORED_AT_START", QString::number(sig));
        helper.setProcessEnvironment(env);
        helper.setChildProcessModifier([sig] { ::signal(sig, SIG_IGN); });
        helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TerminationSignals.HelperStartedWithSignalsIgnored"});
        ASSERT_TRUE(helper.waitForFinished(60000));
        const QByteArray output = helper.readAllStandardOutput();
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << sigabbrev_np(sig) << ": ended by the ignored signal";
        EXPECT_TRUE(output.contains("requests after the ignored signal: 0")) << sigabbrev_np(sig) << ": " << output.constData();
        EXPECT_TRUE(output.contains("requests after the other signal: 1")) << sigabbrev_np(sig) << ": " << output.constData();
    }
}

// A termination signal (a hang-up among them) interrupts whatever runs: that code finds errno as
// it left it, even once the signals come faster than the event loop takes them, and the program
// is not ended by them but asked to close.
TEST(TerminationSignals, ASignalLeavesErrnoAsItWasAndComesAsACloseRequest)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_HELPER_SIGNAL_BURST", "1");
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TerminationSignals.HelperTakesABurstOfSignals"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(helper.exitCode(), 0) << (helper.exitCode() == 4 ? "errno changed" : "no close request") << "\n"
                                    << helper.readAll().constData();
}
