#pragma once

#include "ui/toolbareditor/ToolBarButtons.h"

#include <QObject>

class QAction;
class QWidget;
class TFormMain;
class TSpeedButtonEx;
struct ToolBarEditorHost;

// The main tool bar as a whole: the buttons that are not filters (menu, view mode, icons, console
// commands, last played games), showing and hiding single buttons and the whole bar, the icon size
// and the tool bar editor.
class TMainToolBar : public QObject {
    Q_OBJECT
public:
    explicit TMainToolBar(TFormMain *form);

    TSpeedButtonEx *ButtonMainMenuOptions = nullptr;
    TSpeedButtonEx *ButtonViewMode = nullptr;
    TSpeedButtonEx *ButtonVexa_Icons = nullptr;
    TSpeedButtonEx *ButtonImageCUE = nullptr;
    TSpeedButtonEx *ButtonCustomEmuParameterToUse = nullptr;
    TSpeedButtonEx *ButtonGamesMRU = nullptr;
    TSpeedButtonEx *ButtonCustomSelectDefaultEmulators = nullptr;
    QAction *MenuEnableToolBar = nullptr;             // "Show Tool Bar"
    QAction *MenuCustomizeToolBar = nullptr;          // "Customize"
    QAction *MenuToolBarIconSizeItems[3] = {};
    QAction *PopupShowToolBar = nullptr;
    QAction *PopupMainMenu = nullptr;

    // The button of a tool bar position (0..14), or the search panel (15).
    QWidget *ButtonAt(int index) const;
    void SetButtonShown(int index, bool shown);       // also kept in GamesFilters_Buttons
    void ApplySettings();                             // the main INI's tool bar keys onto the bar
    void MenuToolBarIconSizeLargeClick(int tag);
    // The large-screen mode has one tool bar size, Extra Large (68x68): "Tool Bar Icon Size" is
    // hidden there and shown otherwise. The user's size stays chosen through the mode, for the
    // normal mode, and shows again once the mode is left.
    void UpdateToolBarIconSizeMenu();
    void MenuEnableToolBarClick(bool shown);
    void MenuCustomizeToolBarClick();
    ToolBarEditorHost EditorHost();                   // the editor's changes land on this bar
    void PopupMainMenuClick();
    // The icons of the buttons above, the view mode and metadata buttons by their state.
    void UpdateButtonIcons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TSpeedButtonEx *NewButton(int index, const QString &caption);
    void UpdateOwnButtons();
    void BuildMenus();
    void ShowIconSize();   // the size of the user's choice, or the large-screen mode's

    TFormMain *form_;
    bool editorOpen_ = false;
};
