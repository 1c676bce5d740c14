#pragma once

#include "webbrowser/WebBrowserModule.h"

#include <QObject>

class QLabel;
class QToolButton;
class QWidget;
class TFormMain;

// "Internet Game Info": the selected game's page of an outside game database in an embedded
// browser, shown in place of the pictures and documents, with its own small tool bar (Refresh,
// Stop, Exit) and a status strip. The keyboard stays with the games list.
class TMainWebPanel : public QObject {
    Q_OBJECT
public:
    explicit TMainWebPanel(TFormMain *form);

    QWidget *PanelWebBrowser = nullptr;
    QWidget *PanelWebToolBarButtons = nullptr;
    QToolButton *WebButtonRefresh = nullptr;
    QToolButton *WebButtonStop = nullptr;
    QToolButton *WebButtonExit = nullptr;
    QToolButton *WebButtonVideoPreviewPlay = nullptr;
    QToolButton *ButtonInternetGameInfo = nullptr;   // on the images tool bar
    QWidget *WebBrowserStatusPanel = nullptr;
    QLabel *LabelWebBrowserStatus = nullptr;
    QWidget *WebBrowser = nullptr;                   // made when the panel is first shown
    // Where the browser's module is looked for: the executable's folder.
    QString ModuleFolder;
    QString LastAddress;                             // the last address navigated to

    bool IsShown() const;
    void StartUp();                                  // restores the saved state when asked
    void Close();
    void ButtonInternetGameInfoClick();
    void WebButtonExitClick();
    // Shows the game's page (the empty page for a console game).
    void NavigateGameInfo(const QString &setName, const QString &softwareList, bool console);
    void NavigateSelectedGame();

private Q_SLOTS:
    void BrowserLoadStarted();
    void BrowserLoadFinished(bool ok);
    void BrowserLinkHovered(const QString &url);

private:
    bool LoadBrowserModule();
    bool CreateBrowser();
    void Navigate(const QString &address);
    void SetStatusText(const QString &text);
    void PanelWebBrowserResize();

    TFormMain *form_;
    bool loading_ = false;
    // The browser module's functions, once it is loaded.
    struct BrowserFunctions {
        WebBrowserCreateFunction Create = nullptr;
        WebBrowserSetUrlFunction SetUrl = nullptr;
        WebBrowserUrlFunction Url = nullptr;
        WebBrowserActionFunction Stop = nullptr;
        WebBrowserActionFunction Reload = nullptr;
        WebBrowserActionFunction ClearHistory = nullptr;
        WebBrowserPageFunction Page = nullptr;
    } browser_;
};

// Sets what the embedded browser needs before the application object exists: shared OpenGL
// contexts, and (when the program runs as root, which the browser's sandbox refuses) no sandbox.
void PrepareWebEngine();
