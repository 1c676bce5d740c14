#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// One disk of a game on several floppies, as the disk window lists it.
struct FloppyDiskRow {
    QString Title;
    QString Year;
    QString Manufacturer;
    QString Path;          // the disk's full path
    int PlayCount = 0;
    QString LastPlayed;    // with seconds; empty when never played
    bool Favorite = false;
};

// "Load Multi Floppy Disks Game": the user orders the disks of a game (the first is drive 1) and
// confirms or aborts. The rows start sorted by title, descending for WinVICE, which swaps disks
// from the last one.
class TFormConsCompMultiFloppyGames : public QDialog {
    Q_OBJECT
public:
    TFormConsCompMultiFloppyGames(int system, const QString &emulatorTitle, const QString &emulatorPath, QList<FloppyDiskRow> rows,
                                  bool descending, bool disableNaturalSorting, QWidget *parent = nullptr);

    // The disks in the window's order.
    QStringList Disks() const;

    QTreeWidget *GamesList = nullptr;
    QLabel *LabelTotal = nullptr;
    QPushButton *ButtonUp = nullptr;
    QPushButton *ButtonDown = nullptr;
    QPushButton *ButtonRemove = nullptr;
    QPushButton *ButtonConfirm = nullptr;
    QPushButton *ButtonAbort = nullptr;

    void MoveSelected(int delta);
    void RemoveSelected();

private:
    void Renumber();
};
