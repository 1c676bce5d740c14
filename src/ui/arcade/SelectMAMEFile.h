#pragma once

#include "arcade/MameFileChoice.h"

#include <QPixmap>
#include <QString>

class QWidget;

// The header of the chooser: the emulator's icon, the game's title and its status-bar name, or
// for the default options the emulator's title and executable.
struct MameFileChooserHeader {
    QPixmap icon;
    QString title;
    QString text;
};

// Shows the chooser of MAME run files for one kind and gives the confirmed name as the kind
// wants it (see MameFileChoiceResult). False, and `chosen` empty, when the kind may not open
// here, the user cancelled or gave no usable name.
bool SelectMAMEFile(QWidget *parent, const MameFileChoice &choice, const MameFileChooserHeader &header, QString &chosen);
