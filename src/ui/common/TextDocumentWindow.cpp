#include "ui/common/TextDocumentWindow.h"

#include "appearance/ShellHelpers.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextCodec.h"
#include "platform/PlatformServices.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TFormTextDocument::TFormTextDocument(QWidget *parent, const QString &file, const QString &note) : QDialog(parent)
{
    setWindowTitle(QFileInfo(file).fileName());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    LabelNote = new QLabel(note, this);
    LabelNote->setWordWrap(true);
    LabelNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelNote);
    DocumentText = new QPlainTextEdit(this);
    DocumentText->setReadOnly(true);
    DocumentText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One of the program's own documents, read as its own files are; what kept it from being read
    // shows in its place.
    const OwnFileContent content = ReadOwnFile(file);
    DocumentText->setPlainText(content.Data ? DecodeText(*content.Data) : content.ErrorText);
    layout->addWidget(DocumentText, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 650);
}

void OpenProgramDocument(QWidget *parent, const QString &file)
{
    if (!QFileInfo(file).isFile()) {
        ReportNotOpened(file, QStringLiteral("the file was not found."));
        return;
    }
    // A document the program holds is one of its own files: what another user put in its place, or
    // in a folder on its way, is neither opened here nor handed to a viewer (which would read it
    // as this user), nor one that another user could swap before the viewer opens it. The box says
    // why, and the refusal counts as told.
    if (!ReachableForReading(file) || !StableForHandingOn(file)) {
        QString reason = RefusedLinkWriteReason(file);
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        ReportNotOpened(file, reason);
        RefusedLinkWriteTold(file);
        return;
    }
    const QPointer<QWidget> owner(parent);
    const auto showHere = [owner, hadOwner = parent != nullptr, file](const QString &reason) {
        auto *window = new TFormTextDocument(hadOwner ? owner.data() : nullptr, file,
                                             QStringLiteral("No application of the desktop opened this file (") + reason
                                                 + QStringLiteral("), so it is shown here."));
        window->show();
        window->raise();
        window->activateWindow();
    };
    QString reason;
    const auto lateFailure = [showHere](const QString &why) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [showHere, why] { showHere(why); }, Qt::QueuedConnection);
    };
    if (!OpenInDesktop(file, &reason, lateFailure))
        showHere(reason);
}
