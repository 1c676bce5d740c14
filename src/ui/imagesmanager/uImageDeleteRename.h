#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;

// What the confirmation shows of the selected game.
struct ImageDeleteRenameGame {
    QPixmap GameIcon;
    QString Title;
    QString NameLine;        // "name: ..." or "filename: ...", with the usage line when there is one
    QString SystemTitle;
    QString SoftwareListTitle;
    QString StatusText;      // the availability name; empty for console games (no status shown)
    QPixmap CategoryIcon;
    QPixmap MediaTypeIcon;
};

// The confirmation before a preview panel's picture is renamed (mode 1) or deleted (mode 0): the
// game, the picture and its facts, and in rename mode the new name.
class TFormImageDeleteRename : public QDialog {
    Q_OBJECT
public:
    TFormImageDeleteRename(int mode, const QString &path, const ImageDeleteRenameGame &game, QWidget *parent);
    QString NewName() const;

    QLabel *ImagePreview = nullptr;
    QLabel *LabelFilename = nullptr;
    QLabel *LabelDimensions = nullptr;
    QLabel *LabelFileSize = nullptr;
    QLabel *LabelDateTime = nullptr;
    QLabel *LabelFileType = nullptr;
    QLabel *LabelFileTypeMismatch = nullptr;
    QLineEdit *RenameImageEditBox = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

protected:
    void done(int result) override;
    void changeEvent(QEvent *event) override;

private:
    void ColorFileTypeMismatch();   // the warning's red, made readable on the window's colour
    int mode_;
    QString path_;
};
