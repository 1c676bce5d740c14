#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

// A window of the program that shows one of its own text documents (the quick setup guide, the
// readme, the F.A.Q.) when the desktop has no viewer that opens it.
class TFormTextDocument : public QDialog {
public:
    TFormTextDocument(QWidget *parent, const QString &file, const QString &note);

    QLabel *LabelNote = nullptr;
    QPlainTextEdit *DocumentText = nullptr;
};

// Opens a document of the program with the desktop's viewer; when none opens it, the document
// shows in a window of the program that says why. A missing file is reported.
void OpenProgramDocument(QWidget *parent, const QString &file);
