// Every open of the program's goes through one rule: it never waits (a named pipe with no writer
// would hold the thread for good) and keeps only a regular file; a pipe, a socket, a device or a
// folder is refused with a number of its own that says which.
#include "platform/RegularFiles.h"

#include "common/NamedPipes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

    const struct {
        const char *what;
        QString path;
        int flags;
        int error;   // 0: opened
    } rows[] = {
        {"a file to read", file, O_RDONLY, 0},
        {"a file to write", file, O_WRONLY | O_APPEND, 0},
        {"a new file", tmp.filePath("new.txt"), O_WRONLY | O_CREAT | O_EXCL, 0},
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
