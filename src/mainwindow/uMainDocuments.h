#pragma once

#include "media/documents/GameDocuments.h"

#include <QObject>

class QAction;
class QMenu;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QUrl;
class QWidget;
class TFormMain;

// The game documents panel of the screenshots area: the selected MAME or HBMAME game's history,
// information, story, replay scores and initialization notes, placed beside the pictures (top,
// bottom, left or right) or on a tab of its own, and the area's arrangement of pictures and
// documents.
// The user's own MAME folder: the first of MAME's option folders the user may write into
// ("$HOME/.mame/" on Debian); empty when there is none.
QString UsersMameFolder(const QString &mameExe);

class TMainDocuments : public QObject {
    Q_OBJECT
public:
    explicit TMainDocuments(TFormMain *form);

    QWidget *PanelImagesDocuments = nullptr;     // the pictures and the documents
    QSplitter *SplitterMAMEInfo = nullptr;
    QWidget *PanelGameDocuments = nullptr;
    QTextBrowser *MAMEDocsText = nullptr;
    QMenu *PopupGameDocuments = nullptr;
    QAction *PopupAutomaticGameInformation = nullptr;   // "Show MAME Game Documents"
    QToolButton *ButtonImagePanelToggle = nullptr;
    QToolButton *ButtonDocsPanelToggle = nullptr;
    GameDocumentFiles Files;
    GameDocumentText Shown;                      // what the text holds now
    bool Filling = false;

    void StartUp();                              // first activation: the saved layout and state
    void Close();                                // the state to save
    bool DocumentsOn() const;
    void LoadGameDocumentFiles(bool enable);
    void RefreshGameDocuments();
    bool ShouldRefreshGameDocuments() const;
    void ClearGameDocumentsText();
    void ApplyGameDocumentsLayout();
    void ArrangeImagesAndDocsPanels();
    void DisplayModeChanged();                   // tabbed or single panel chosen in the preferences
    bool TabbedMode() const;
    void GoToHeading(int kind);
    void ApplyFontAndColors();
    GameDocumentQuery QueryForSelectedGame() const;

private:
    void BuildPanel();
    void BuildMenus();
    void PopupAutomaticGameInformationClick();
    void GameDocumentsLayoutClick(int layout);
    void ButtonPanelToggleClick(int tab);
    void GameDocumentsFontClick();
    void SplitterMoved();
    void RenderText();
    void MAMEDocsTextURLClick(const QUrl &url);

    TFormMain *form_;
    QAction *layoutItems_[4] = {};
    QAction *goToItems_[GameDocumentKindCount + 1] = {};
    QAction *disableItem_ = nullptr;
    bool arranging_ = false;
};
