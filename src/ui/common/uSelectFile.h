#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPixmap;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// One row of the file chooser: name, folder (with "/"), size and date with their texts.
struct TFileInfo {
    QString Name;
    QString Folder;
    qint64 Size = 0;
    QString SizeText;
    qint32 Date = -1;   // DOS date-time
    QString DateText;
};
TFileInfo MakeFileInfo(const QString &path);

// The program's own file chooser over a list of files the caller prepares. The caller sets Tag
// (the kind of choice), the folder label and Paths, shows it and reads NewFilename or the
// selected row.
class TFormSelectFile : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectFile(QWidget *parent = nullptr);

    int Tag = 0;
    QStringList Paths;
    QTreeWidget *SelectFile_FilesListView = nullptr;
    QLabel *FilesFolder = nullptr;
    // The header: a picture, a title and a line under it; hidden until SetHeader.
    QLabel *HeaderIcon = nullptr;
    QLabel *HeaderTitle = nullptr;
    QLabel *HeaderText = nullptr;
    void SetHeader(const QPixmap &icon, const QString &title, const QString &text);
    QLabel *LabelNewFilename = nullptr;
    QLineEdit *NewFilename = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // Fills the list from Paths (then released), sorted by name.
    void FillList();
    // The Delete key: asks first, then removes the selected file from disk and, when that
    // worked, its row. True when a file was deleted.
    bool DeleteSelectedFile();
    // Asks whether to delete the file; tests answer for the user.
    static std::function<bool(const QString &path)> &ConfirmDelete();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString FolderOfSelected() const;
    bool filled_ = false;
};
