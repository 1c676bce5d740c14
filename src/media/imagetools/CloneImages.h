#pragma once

#include "media/imagetools/ImagesManager.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pictures of clone games: which clones of one arcade system have a picture of their own of
// one category (shown beside the parent's), and deleting those pictures or giving them the
// parent's name. Only the clones' pictures are ever deleted or renamed, and a rename never
// replaces a picture that exists already.

struct CloneImageItem {
    ImageGame Game;
    QString ClonePath;    // the clone's picture; empty once it was renamed to the parent
    QString ParentPath;   // the parent's picture; empty when it has none
};

// The clones of the system (never BIOS or device sets) with a picture of their own in the
// folders (absolute, trailing "/"; MAME and HBMAME: the category's folder list, others: the one
// category folder). Each folder is tried in order for the name and for the name inside the
// category's default sub-folder, ".png" first. Empty when stopped.
QList<CloneImageItem> ScanCloneImages(const QList<ImageGame> &games, int arcadeSystem, const QStringList &folders,
                                      int category, const ScanProgress &progress = {});

// The clone's numbered pictures in the folder of its picture: image 1 (its own path) and images
// 2 to 99 by name, ".png" and for the categories that take it ".jpg"; existing files only.
QStringList CloneImageFiles(const CloneImageItem &item, int category);
// Deletes them; answers how many went and names those that could not be deleted.
int DeleteCloneImages(const CloneImageItem &item, int category, QStringList *failed);

// Renames the clone's picture to the parent's name (image 1, and for the categories that take
// only ".png" images 2 to 30 too) in the same folder. A picture whose target exists already is
// left alone and named in skipped; one that cannot be renamed in failed. After the first rename
// the item's clone path is emptied and its parent path is that target. False when nothing was
// renamed.
bool RenameCloneImagesToParent(CloneImageItem &item, int category, QStringList *skipped, QStringList *failed);
