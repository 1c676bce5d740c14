/*
 * Runs the file chooser modally for one kind of MAME run file: the MameFileChoice helpers supply
 * the permission, the candidates and the caption, and turn the confirmed name into the result. The
 * kind decides whether a new name may be typed, only a listed file picked, or the name field is
 * hidden.
 */
#include "ui/arcade/SelectMAMEFile.h"

#include "ui/common/uSelectFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

bool SelectMAMEFile(QWidget *parent, const MameFileChoice &choice, const MameFileChooserHeader &header, QString &chosen)
{
    chosen.clear();
    if (!MameFileChoiceAllowed(choice))
        return false;
    TFormSelectFile chooser(parent);
    chooser.Tag = choice.kind;
    chooser.Paths = MameFileChoiceCandidates(choice);
    chooser.setWindowTitle(MameFileChoiceCaption(choice.kind));
    chooser.SetHeader(header.icon, header.title, header.text);
    if (choice.kind == MameFilePlaybackInput) {
        // Only a file of the list can be played back.
        chooser.LabelNewFilename->setText(QStringLiteral("Filename To Use (file extension not required)"));
        chooser.NewFilename->setEnabled(false);
    }
    if (choice.kind >= MameFileRunEffectOverlay) {
        // These kinds list several folders: the label shows the selected file's own folder.
        chooser.LabelNewFilename->hide();
        chooser.NewFilename->hide();
        chooser.resize(chooser.width(), chooser.height() - 24);
    } else {
        chooser.FilesFolder->setText(MameFileChoiceFolder(choice));
    }
    if (chooser.exec() != QDialog::Accepted)
        return false;
    QString name = chooser.NewFilename->text();
    // Without a typed name the selected row counts. isHidden() is asked because the closed dialog
    // makes isVisible() false for its children, while isHidden() is true just for a field hidden
    // on purpose.
    if (name.isEmpty() || chooser.NewFilename->isHidden()) {
        const QTreeWidgetItem *row = chooser.SelectFile_FilesListView->currentItem();
        name = row ? row->text(0) : QString();
    }
    chosen = MameFileChoiceResult(choice, name);
    return !chosen.isEmpty();
}
