#pragma once

#include <QList>
#include <QString>

#include <functional>

class QHBoxLayout;
class QObject;
class QVBoxLayout;
class QWidget;
class TBitBtnEx;
class TEditEx;
class TSpeedButtonEx;

// Pieces the full and the simple MAME option editor build the same way.

// The row of page buttons: one grouped button per caption (object names from names), the
// first one down; a click shows its page (1-based). The buttons are sized to their captions.
QList<TSpeedButtonEx *> AddPageButtons(QHBoxLayout *row, const QList<const char *> &names, const QList<const char *> &captions,
                                       QObject *context, const std::function<void(int page)> &show);
// Sizes the page buttons for their captions in the font they now have (the large-screen
// layout changes it): never narrower than the caption.
void FitPageButtons(const QList<TSpeedButtonEx *> &buttons, int height);
// A button of the bottom row.
TBitBtnEx *AddBottomButton(QHBoxLayout *row, const char *name, const char *caption, QObject *context,
                           std::function<void()> click);
// A folder option: a group titled caption holding the edit and its "Select" button, which puts
// the chosen folder into the edit by mode (0 replaces, 1 appends). Returns the edit; the group
// is named <name>GroupBox and the button <name>ButtonSelect.
TEditEx *AddFolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode);
