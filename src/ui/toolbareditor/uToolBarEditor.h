#pragma once

#include "ui/toolbareditor/ToolBarEditorHost.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// "Customize Tool Bar": one tile per tool bar button (and the search panel) whose check shows or
// hides it at once; the tool bar's place, visibility and icon size. There is no cancel.
class TFormToolBarEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFormToolBarEditor(ToolBarEditorHost host, QWidget *parent = nullptr);

    QListWidget *ToolBarListView = nullptr;
    QPushButton *ButtonDefault = nullptr;      // "All Visible"
    QPushButton *ButtonClose = nullptr;
    QCheckBox *BoundToGamesPanel = nullptr;
    QCheckBox *ShowHideToolBar = nullptr;
    QToolButton *IconSizeButtons[3] = {};      // "XL", "L", "S"
    QLabel *LabelIconSizeValue = nullptr;

    // The colour of a row's name: `text` for a shown button, ghosted grey for a hidden one.
    static QColor RowNameColor(bool shown, bool selected, const QColor &text);

private:
    void Fill();
    void FitTilesToTexts();
    void RowChanged(QListWidgetItem *item);
    void IconSizeClick(int tag);

    ToolBarEditorHost host_;
    bool filling_ = false;
};
