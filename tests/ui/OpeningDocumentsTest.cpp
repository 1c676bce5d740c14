#include "ui/common/TextDocumentWindow.h"

#include "appearance/ShellHelpers.h"
#include "core/RefusedLinkWrites.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// PATH leads to a desktop opener of the test's making for the life of the scope.
class OpenerScope {
public:
    explicit OpenerScope(const QByteArray &script) : saved_(qgetenv("PATH"))
    {
        const QString opener = dir_.path() + "/xdg-open";
        QFile file(opener);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n" + script);
        file.close();
        QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
        qputenv("PATH", dir_.path().toLocal8Bit() + ":/usr/bin:/bin");
    }
    ~OpenerScope() { qputenv("PATH", saved_); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

QList<TFormTextDocument *> DocumentWindows()
{
    QList<TFormTextDocument *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TFormTextDocument *>(w); d && d->isVisible())
            found << d;
    return found;
}

void CloseDocumentWindows()
{
    for (TFormTextDocument *d : DocumentWindows())
        d->close();
    QApplication::processEvents();
}

}   // namespace

// A document of the program that no viewer opens shows in a window of the program with the
// reason; one a viewer opens shows no window; a missing one is reported.
TEST(OpeningDocuments, ProgramDocumentShowsInItsOwnWindowWhenNoViewerOpensIt)
{
    QTemporaryDir tmp;
    const QString guide = tmp.path() + "/zv-quick-setup-quide.txt";
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Quick setup\r\n1. Choose MAME.\r\n");
    file.close();
    {
        OpenerScope opener("echo \"/usr/bin/xdg-open: 882: x-terminal-emulator: not found\" >&2\nexit 3\n");
        RecordedMessages messages;
        OpenProgramDocument(nullptr, guide);
        const QList<TFormTextDocument *> windows = DocumentWindows();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->DocumentText->toPlainText(), "Quick setup\n1. Choose MAME.\n");
        EXPECT_TRUE(windows[0]->LabelNote->text().contains("x-terminal-emulator: not found"));
        EXPECT_TRUE(messages.messages.isEmpty()) << "the window is the answer; no box on top";
        CloseDocumentWindows();
    }
    {
        OpenerScope opener("exit 0\n");
        RecordedMessages messages;
        OpenProgramDocument(nullptr, guide);
        EXPECT_TRUE(DocumentWindows().isEmpty());
        EXPECT_TRUE(messages.messages.isEmpty());
    }
    {
        RecordedMessages messages;
        OpenProgramDocument(nullptr, tmp.path() + "/zv-faq.txt");
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(RecordedMessages::Text(messages.messages[0]).contains("zv-faq.txt\": the file was not found."));
        EXPECT_TRUE(DocumentWindows().isEmpty());
    }
}

// A document of the program's that another user put in a program folder others may write to (their
// file, their link, or a file in their folder) is neither shown nor handed to the desktop's viewer,
// which would read it as this user: a box says which file and why. Root's own document there opens.
TEST(OpeningDocuments, AnotherUsersDocumentInASharedProgramFolderIsNotOpened)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    QTemporaryDir tmp, theirs;
    const QString program = tmp.path() + "/program";
    QDir().mkpath(program);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 01777), 0);
    WriteFile(theirs.filePath("theirs.txt"), "Their text\r\n");
    const QString record = tmp.path() + "/opened.txt";
    OpenerScope opener("echo \"$1\" >> '" + record.toLocal8Bit() + "'\nexit 0\n");
    const auto giveAway = [](const QString &path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
    };
    const struct {
        const char *what;
        QString document;
        std::function<void()> plant;
    } rows[] = {
        {"another user's file", program + "/zv-faq.txt",
         [&] {
             WriteFile(program + "/zv-faq.txt", "Their text\r\n");
             giveAway(program + "/zv-faq.txt");
         }},
        {"another user's link to their file", program + "/zv-readme.txt",
         [&] {
             ASSERT_TRUE(QFile::link(theirs.filePath("theirs.txt"), program + "/zv-readme.txt"));
             giveAway(program + "/zv-readme.txt");
         }},
        {"a file in another user's folder", program + "/docs/zv-quick-setup-quide.txt",
         [&] {
             WriteFile(program + "/docs/zv-quick-setup-quide.txt", "Their text\r\n");
             giveAway(program + "/docs");
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        TakeUntoldRefusedLinkWrites();
        RecordedMessages messages;
        OpenProgramDocument(nullptr, row.document);
        EXPECT_FALSE(QFile::exists(record)) << "handed to the viewer: " << ReadFile(record).constData();
        EXPECT_TRUE(DocumentWindows().isEmpty()) << "shown in the program's own window";
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = RecordedMessages::Text(messages.messages[0]);
        EXPECT_TRUE(text.contains(row.document)) << text.toStdString();
        EXPECT_TRUE(text.contains("another user")) << text.toStdString();
        EXPECT_FALSE(text.contains("Choose an application")) << "no desktop setting opens it";
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the box told it";
        CloseDocumentWindows();
    }

    // Root's own document there goes to the viewer; by the time it has, any refused one would have too.
    WriteFile(program + "/zv-history.txt", "Root's own\r\n");
    RecordedMessages messages;
    OpenProgramDocument(nullptr, program + "/zv-history.txt");
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 30000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(ReadFile(record), (program + "/zv-history.txt\n").toUtf8()) << "only root's own was handed over";
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Root's own document in a program folder shared with another user's group (or one anyone may
// write to) is not handed to the viewer either: the viewer opens it by its path, and another user
// could swap it before then. The box says which file and why, and the refusal counts as told.
TEST(OpeningDocuments, ADocumentAnotherUserCouldSwapIsNotHandedToTheViewer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user's group";
    QTemporaryDir tmp;
    const QString record = tmp.path() + "/opened.txt";
    OpenerScope opener("echo \"$1\" >> '" + record.toLocal8Bit() + "'\nexit 0\n");
    for (const auto &[group, mode] : {std::pair<gid_t, mode_t>{65534, 0775}, {0, 0777}}) {
        SCOPED_TRACE(mode);
        const QString docs = tmp.path() + QStringLiteral("/docs%1").arg(mode, 0, 8);
        const QString document = docs + "/zv-faq.txt";
        WriteFile(document, "Root's own\r\n");
        ASSERT_EQ(::chown(QFile::encodeName(docs).constData(), 0, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), mode), 0);
        TakeUntoldRefusedLinkWrites();
        RecordedMessages messages;
        OpenProgramDocument(nullptr, document);
        EXPECT_FALSE(QFile::exists(record)) << "handed to the viewer: " << ReadFile(record).constData();
        EXPECT_TRUE(DocumentWindows().isEmpty());
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = RecordedMessages::Text(messages.messages[0]);
        EXPECT_TRUE(text.contains(document) && text.contains(docs + "\", which others may write to without the sticky bit"))
            << text.toStdString();
        EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "the box told it";
    }
}

// A folder whose group may write to it, where the group is its owner's own (the private group a user
// gets, which holds no one else; a umask of 002 makes every folder the user makes so), lets no one
// else swap the document: it goes to the viewer as from a folder only its owner may write to.
TEST(OpeningDocuments, ADocumentInAFolderOnlyItsOwnersOwnGroupMayWriteToGoesToTheViewer)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder root's own group";
    QTemporaryDir tmp;
    const QString record = tmp.path() + "/opened.txt";
    OpenerScope opener("echo \"$1\" >> '" + record.toLocal8Bit() + "'\nexit 0\n");
    const QString docs = tmp.path() + "/docs";
    const QString document = docs + "/zv-faq.txt";
    WriteFile(document, "Root's own\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(docs).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0775), 0);
    TakeUntoldRefusedLinkWrites();
    RecordedMessages messages;
    OpenProgramDocument(nullptr, document);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 30000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(ReadFile(record), (document + "\n").toUtf8()) << "handed to the viewer";
    EXPECT_TRUE(messages.messages.isEmpty()) << (messages.messages.isEmpty() ? std::string()
                                                                            : RecordedMessages::Text(messages.messages[0]).toStdString());
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "nothing refused";
}

// Every other document or address that does not open is reported with the reason.
TEST(OpeningDocuments, FailureToOpenIsReportedWithItsReason)
{
    QTemporaryDir tmp;
    const QString manual = tmp.path() + "/manual.pdf";
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    OpenerScope opener("echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    RecordedMessages messages;
    EXPECT_FALSE(OpenInShell(manual));
    EXPECT_FALSE(OpenInShell("https://example.org/page"));
    EXPECT_FALSE(OpenInShell(QString())) << "nothing to open";
    ASSERT_EQ(messages.messages.size(), 2) << "an empty target says nothing";
    EXPECT_EQ(messages.messages[0].Title, "Open File");
    EXPECT_TRUE(RecordedMessages::Text(messages.messages[0]).contains("no method available for opening"));
    EXPECT_EQ(messages.messages[1].Title, "Open Web Address");
    EXPECT_EQ(messages.messages[1].IconKind, MessageIconError);
}
