#pragma once

#include <QString>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QWidget;

// The rows the per-system settings windows (video preview, image categories) build alike.

// The title row: the system's kind and title in bold, and the "THIS SYSTEM IS NOT AVAILABLE"
// warning.
QHBoxLayout *MakeSystemTitleRow(QWidget *owner, QLabel *&type, QLabel *&title, QLabel *&notAvailable);
// Every system (no "All" entries) as a grid of icons with their names: 48-pixel icons, or in the
// large-screen mode 128-pixel icons in cells of 156 by 243, the list 15 cells wide and 5 high.
void SetupSystemsIconGrid(QListWidget *systems, bool largeScreen);
// The large-screen finish of such a window: the mode's fonts, rows and Ok/Cancel pair, narrow
// margins, and as wide as the systems grid needs at the layout's height.
void LayoutSystemSettingsWindow4K(QWidget *window, QBoxLayout *main, QPushButton *ok, QPushButton *cancel);
// The folder edit writes what is typed into the folder of the current choice (none: nothing),
// except while the window fills its controls itself.
void BindFolderEdit(QLineEdit *edit, QObject *owner, std::function<QString *()> currentFolder, const bool &filling);
// The platform's folder chooser with a prompt.
std::function<QString(const QString &prompt)> PlatformFolderChooser(QWidget *parent);
