#include "ui/common/TextDocumentWindow.h"

#include "appearance/ShellHelpers.h"
#include "common/RecordedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
