// Every open of the program's goes through one rule: it never waits (a named pipe with no writer
// would hold the thread for good) and keeps only a regular file; a pipe, a socket, a device or a
// folder is refused with a number of its own that says which.
#include "platform/RegularFiles.h"

#include "common/NamedPipes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void PutRegularFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

}   // namespace

TEST(RegularFiles, OnlyARegularFileIsOpenedAndNothingWaits)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Zorvane.ini");
    const QString pipe = tmp.filePath("zv_extras.ini");
    const QString socket = tmp.filePath("socket.ini");
    PutRegularFile(file, "[Main]\r\n");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    ASSERT_TRUE(QFile::link(pipe, tmp.filePath("pipe-link.ini")));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socket);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.cbegin(), socketName.cend(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_TRUE(QFile::link("made.ini", tmp.filePath("ahead.ini")));
    ASSERT_TRUE(QFile::link("kept-out.ini", tmp.filePath("not-followed.ini")));

    const struct {
        const char *what;
        QString path;
        int flags;
        int error;   // 0: opened
    } rows[] = {
        {"a file to read", file, O_RDONLY, 0},
        {"a file to write", file, O_WRONLY | O_APPEND, 0},
        {"a new file", tmp.filePath("new.txt"), O_WRONLY | O_CREAT | O_EXCL, 0},
        {"a new file where a link leads", tmp.filePath("ahead.ini"), O_WRONLY | O_CREAT, 0},
        {"a link where a new file is not to be followed", tmp.filePath("not-followed.ini"), O_WRONLY | O_CREAT | O_NOFOLLOW, ELOOP},
        {"a link where a new file is made only", tmp.filePath("not-followed.ini"), O_WRONLY | O_CREAT | O_EXCL, EEXIST},
        {"a named pipe to read", pipe, O_RDONLY, ErrorNamedPipe},
        {"a named pipe to write", pipe, O_WRONLY | O_CREAT | O_TRUNC, ErrorNamedPipe},
        {"a named pipe made only", pipe, O_WRONLY | O_CREAT | O_EXCL, ErrorNamedPipe},
        {"a link to a named pipe", tmp.filePath("pipe-link.ini"), O_RDONLY, ErrorNamedPipe},
        {"a link not to be followed", tmp.filePath("pipe-link.ini"), O_RDONLY | O_NOFOLLOW, ELOOP},
        {"a socket", socket, O_RDONLY, ErrorSocket},
        {"a device", QStringLiteral("/dev/null"), O_WRONLY, ErrorDevice},
        {"a folder", tmp.path(), O_RDONLY, EISDIR},
        {"nothing", tmp.filePath("missing.ini"), O_RDONLY, ENOENT},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int fd = CallBeside(QStringLiteral("the open of ") + row.path, {pipe}, [&] { return OpenRegularFile(row.path, row.flags); });
        if (row.error == 0) {
            ASSERT_GE(fd, 0) << std::strerror(-fd);
            EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_NONBLOCK) << "a file kept is used as any other";
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_APPEND, row.flags & O_APPEND) << "as it was asked for";
            EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -row.error);
        }
    }
    ::close(listener);
    EXPECT_TRUE(QFileInfo(tmp.filePath("made.ini")).isFile()) << "made where the link leads";
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("kept-out.ini")));

    // With a reader at the pipe's other end an open for writing would succeed: it is refused all
    // the same once it is seen to be a pipe.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(OpenRegularFile(pipe, O_WRONLY), -ErrorNamedPipe);
    ::close(reader);

    // The QFile form keeps the file's name and says why in words.
    RegularFile kept(file);
    ASSERT_TRUE(OpenRegularFile(kept, QIODevice::ReadOnly));
    EXPECT_EQ(kept.fileName(), file);
    EXPECT_EQ(QFileInfo(kept).filePath(), file);
    EXPECT_EQ(kept.size(), 8);
    EXPECT_EQ(kept.readAll(), "[Main]\r\n");
    RegularFile refused(pipe);
    QString why;
    EXPECT_FALSE(CallBeside("the QFile form's open", {pipe}, [&] { return OpenRegularFile(refused, QIODevice::ReadOnly, &why); }));
    EXPECT_FALSE(refused.isOpen());
    EXPECT_EQ(why, NotRegularFileText(ErrorNamedPipe));
    EXPECT_TRUE(why.contains("named pipe")) << why.toStdString();

    // Emptied only once it is known to be a file.
    const int emptied = OpenRegularFile(file, O_WRONLY | O_TRUNC);
    ASSERT_GE(emptied, 0);
    ::close(emptied);
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

// Without /proc no file is opened through what was looked at, and no other way is taken: the open
// fails and says why.
TEST(RegularFiles, WithoutProcNoFileIsOpenedAndTheReasonSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to take /proc away in a mount namespace of its own";
    QTemporaryDir tmp;
    PutRegularFile(tmp.filePath("Zorvane.ini"), "[Main]\r\n");
    const QByteArray path = QFile::encodeName(tmp.filePath("Zorvane.ini"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::umount2("/proc", MNT_DETACH) != 0)
            ::_exit(2);
        ::_exit(OpenRegularFileAt(AT_FDCWD, path.constData(), O_RDONLY) == -ErrorNoProcessFiles ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount namespace of its own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file was opened, or failed for another reason";
    EXPECT_TRUE(OwnErrorNumberText(ErrorNoProcessFiles).contains("/proc is not mounted"));
}

TEST(RegularFiles, OpenModesBecomeTheFlagsQtWouldUse)
{
    const struct {
        QIODevice::OpenMode mode;
        int flags;
    } rows[] = {
        {QIODevice::ReadOnly, O_RDONLY},
        {QIODevice::WriteOnly, O_WRONLY | O_CREAT | O_TRUNC},
        {QIODevice::WriteOnly | QIODevice::Append, O_WRONLY | O_CREAT | O_APPEND},
        {QIODevice::ReadWrite, O_RDWR | O_CREAT},
        {QIODevice::ReadWrite | QIODevice::Truncate, O_RDWR | O_CREAT | O_TRUNC},
        {QIODevice::WriteOnly | QIODevice::ExistingOnly, O_WRONLY | O_TRUNC},
        {QIODevice::WriteOnly | QIODevice::NewOnly, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC},
    };
    for (const auto &row : rows)
        EXPECT_EQ(OpenFlagsFor(row.mode), row.flags) << int(row.mode);
}

TEST(RegularFiles, TheUmaskIsReadWithoutChangingIt)
{
    const mode_t before = ::umask(027);
    EXPECT_EQ(ProcessUmask(), mode_t(027));
    EXPECT_EQ(::umask(before), mode_t(027));
}

namespace {

// IN_OPEN events reported on the watch so far.
int OpensReported(int watch)
{
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (const char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    return opens;
}

}   // namespace

// A name that another process flips, again and again, between a regular file and something that is
// none (a link to a named pipe, a device node put in its place) while it is opened: nothing but the
// regular file is ever opened, not even for a moment (a device's open can act, as a tape's rewinds),
// and no descriptor of anything else comes back.
TEST(RegularFiles, ANameFlippedWhileItIsOpenedNeverOpensWhatIsNoFile)
{
    QTemporaryDir tmp;
    const QByteArray folderName = QFile::encodeName(tmp.path());
    const int folder = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::mkfifo((folderName + "/pipe").constData(), 0666), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod((folderName + "/device").constData(), S_IFCHR | 0666, makedev(1, 3)), 0) << "as /dev/null";
    }

    const struct {
        const char *what;
        const char *watched;   // what must never be opened
        bool asLink;           // the name becomes a link to it, or the thing itself
        int flags;
    } rows[] = {
        {"a link to a named pipe, to read", "pipe", true, O_RDONLY},
        {"a link to a named pipe, to write", "pipe", true, O_WRONLY | O_CREAT | O_TRUNC},
        {"a device node, to read", "device", false, O_RDONLY},
        {"a device node, to write", "device", false, O_WRONLY | O_APPEND},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (QByteArrayView(row.watched) == "device" && !root) {
            std::cout << "No device node without root: " << row.what << " is left out.\n";
            continue;
        }
        const QByteArray watched = folderName + '/' + row.watched;
        for (const char *name : {"name", "other"})
            ::unlinkat(folder, name, 0);
        PutRegularFile(tmp.filePath("name"), "[Main]\r\n");
        if (row.asLink)
            ASSERT_EQ(::symlinkat(watched.constData(), folder, "other"), 0);
        else
            ASSERT_EQ(::linkat(AT_FDCWD, watched.constData(), folder, "other", 0), 0);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, watched.constData(), IN_OPEN), 0);
        // Whether this kernel tells a mere look (O_PATH) from an open: before 6.5 it reported both.
        const int look = ::open(watched.constData(), O_PATH | O_CLOEXEC);
        ::close(look);
        const bool opensTold = OpensReported(watch) == 0;

        std::atomic<bool> stop = false;
        std::thread flipper([&] {
            while (!stop)
                ::renameat2(folder, "name", folder, "other", RENAME_EXCHANGE);
        });
        int files = 0, refused = 0, others = 0;
        // Bounded; long enough for the flips to fall between a look and an open many times.
        for (int tries = 0; tries < 2'000'000 && (tries < 50'000 || files == 0 || refused == 0); ++tries) {
            const int fd = OpenRegularFileAt(folder, "name", row.flags);
            struct stat st;
            if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
                ++files;
            else if (fd >= 0)
                ++others;
            else if (fd == -ErrorNamedPipe || fd == -ErrorDevice)
                ++refused;
            if (fd >= 0)
                ::close(fd);
        }
        stop = true;
        flipper.join();
        EXPECT_EQ(others, 0) << "descriptors of what is no regular file";
        EXPECT_GT(files, 0) << "the file itself was opened";
        EXPECT_GT(refused, 0) << "the other was met";
        if (opensTold) {
            EXPECT_EQ(OpensReported(watch), 0) << "times " << row.watched << " was opened, in " << files + refused << " opens";
        } else {
            std::cout << "This kernel reports a look as an open: whether " << row.watched << " was opened is not told.\n";
        }
        ::close(watch);
    }
    ::close(folder);
}
