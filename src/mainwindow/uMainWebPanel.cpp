// The web panel of the screenshots area.
#include "mainwindow/uMainWebPanel.h"

#include "media/documents/WebPanel.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainDocuments.h"
#include "mainwindow/uMainImages.h"
#include "catalogue/GamesListItems.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/common/uMessageBox.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

#include <unistd.h>

namespace {

constexpr int StatusStripHeight = 20;

// Calls back when the panel changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject *parent, std::function<void()> resized) : QObject(parent), resized_(std::move(resized)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

// Whether the main window can be composed through OpenGL: a window system with OpenGL contexts
// (the browser's shared context was made). The offscreen platform of the tests paints no window.
bool CanComposeWithOpenGL()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    return shared && shared->isValid();
}

}   // namespace

TMainWebPanel::TMainWebPanel(TFormMain *form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("MainWebPanel"));
    ModuleFolder = QCoreApplication::applicationDirPath();
    PanelWebBrowser = new QWidget(form_->PanelImages);
    PanelWebBrowser->setObjectName(QStringLiteral("PanelWebBrowser"));
    auto *column = new QVBoxLayout(PanelWebBrowser);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PanelWebToolBarButtons = new QWidget(PanelWebBrowser);
    PanelWebToolBarButtons->setObjectName(QStringLiteral("PanelWebToolBarButtons"));
    PanelWebToolBarButtons->setFixedHeight(31);
    auto *row = new QHBoxLayout(PanelWebToolBarButtons);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(PanelWebToolBarButtons);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    WebButtonRefresh = button("WebButtonRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh current web page"));
    WebButtonStop = button("WebButtonStop", QStringLiteral("Stop"), QStringLiteral("Stop loading web page"));
    row->addStretch(1);
    WebButtonVideoPreviewPlay = button("WebButtonVideoPreviewPlay", QStringLiteral("Video"), QStringLiteral("Play video preview"));
    WebButtonVideoPreviewPlay->setEnabled(false);   // enabled when the game has a video
    WebButtonExit = button("WebButtonExit", QStringLiteral("Exit"),
                           QStringLiteral("Close internet game info and show images/game documents"));
    column->addWidget(PanelWebToolBarButtons);
    connect(WebButtonRefresh, &QToolButton::clicked, this, [this] {
        if (WebBrowser)
            browser_.Reload(WebBrowser);
    });
    connect(WebButtonStop, &QToolButton::clicked, this, [this] {
        if (WebBrowser)
            browser_.Stop(WebBrowser);
    });
    connect(WebButtonExit, &QToolButton::clicked, this, [this] { WebButtonExitClick(); });

    WebBrowserStatusPanel = new QWidget(PanelWebBrowser);
    WebBrowserStatusPanel->setObjectName(QStringLiteral("WebBrowserStatusPanel"));
    WebBrowserStatusPanel->setAutoFillBackground(true);
    WebBrowserStatusPanel->setFixedHeight(StatusStripHeight);
    auto *strip = new QHBoxLayout(WebBrowserStatusPanel);
    strip->setContentsMargins(6, 0, 6, 0);
    LabelWebBrowserStatus = new QLabel(WebBrowserStatusPanel);
    LabelWebBrowserStatus->setObjectName(QStringLiteral("LabelWebBrowserStatus"));
    strip->addWidget(LabelWebBrowserStatus);
    WebBrowserStatusPanel->hide();
    PanelWebBrowser->installEventFilter(new ResizeWatcher(this, [this] { PanelWebBrowserResize(); }));
    // The browser draws through OpenGL, and Qt composes a window that holds such a widget through
    // OpenGL too. A window already shown when the browser first joins it is torn down and made
    // anew: on X11 it comes back black, and stays so wherever a native child window (the video
    // preview's) made raster windows of the panels around it. This hidden OpenGL widget, never
    // initialised, makes the main window an OpenGL one from its first show, so the browser joins
    // it as it is; the web engine itself is still loaded on first use only.
    if (CanComposeWithOpenGL()) {
        auto *readiness = new QOpenGLWidget(PanelWebBrowser);
        readiness->setObjectName(QStringLiteral("BrowserCompositionReadiness"));
        readiness->hide();
    }
    PanelWebBrowser->hide();
    auto *box = qobject_cast<QVBoxLayout *>(form_->PanelImages->layout());
    box->addWidget(PanelWebBrowser, 1);

    ButtonInternetGameInfo = NewShrinkingToolButton(form_->Images->ToolBar);
    ButtonInternetGameInfo->setObjectName(QStringLiteral("ButtonInternetGameInfo"));
    ButtonInternetGameInfo->setText(QStringLiteral("Internet Game Info"));
    ButtonInternetGameInfo->setToolTip(QStringLiteral("Show online MAME game details and screenshots (internet access required)"));
    ButtonInternetGameInfo->setCheckable(true);
    ButtonInternetGameInfo->setAutoRaise(true);
    qobject_cast<QHBoxLayout *>(form_->Images->ToolBar->layout())->addWidget(ButtonInternetGameInfo);
    connect(ButtonInternetGameInfo, &QToolButton::clicked, this, [this] { ButtonInternetGameInfoClick(); });

    // A click into the page gives the keyboard back to the games list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (WebBrowser && now && (now == WebBrowser || WebBrowser->isAncestorOf(now)))
            QMetaObject::invokeMethod(form_, [this] { form_->FocusGamesList(); }, Qt::QueuedConnection);
    });
}

bool TMainWebPanel::IsShown() const { return ButtonInternetGameInfo->isChecked(); }

bool TMainWebPanel::LoadBrowserModule()
{
    if (browser_.Create)
        return true;
    const QString path = QDir(ModuleFolder).filePath(QString::fromLatin1(WebBrowserModuleName));
    // The module is one of the program's own files: it is loaded only as the link rule reads such a
    // file, from the file opened so (never a named pipe, nor what another user put in a folder
    // others may write to), and never looked up again by its name.
    RegularFile module(path);
    QString problem;
    auto *library = new QLibrary(this);
    if (!OpenOwnFile(module, &problem)) {
        RefusedLinkWriteTold(path);   // told here, with the panel
    } else {
        // Kept loaded for the rest of the run: the web engine cannot be unloaded.
        library->setFileName(QStringLiteral("/proc/self/fd/") + QString::number(module.handle()));
        if (!library->load())
            problem = library->errorString();
    }
    if (problem.isEmpty()) {
        BrowserFunctions found;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library->resolve(name));
            if (!function && problem.isEmpty())
                problem = library->errorString();
        };
        resolve(found.Create, WebBrowserCreateName);
        resolve(found.SetUrl, WebBrowserSetUrlName);
        resolve(found.Url, WebBrowserUrlName);
        resolve(found.Stop, WebBrowserStopName);
        resolve(found.Reload, WebBrowserReloadName);
        resolve(found.ClearHistory, WebBrowserClearHistoryName);
        resolve(found.Page, WebBrowserPageName);
        if (problem.isEmpty()) {
            browser_ = found;
            return true;
        }
    }
    delete library;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    The internet game info browser could not be loaded from "));
    AddMessageBoxText(QDir::toNativeSeparators(path), 0x993300);
    AddMessageBoxText(QStringLiteral(".\r\n    ") + problem +
                      QStringLiteral("\r\n    Reinstall the program with its file zv_webbrowser.so beside it."));
    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Internet Game Info."), -1, MessageIconError, 0, 2);
    return false;
}

bool TMainWebPanel::CreateBrowser()
{
    if (WebBrowser)
        return true;
    if (!LoadBrowserModule())
        return false;
    WebBrowser = browser_.Create(PanelWebBrowser);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    qobject_cast<QVBoxLayout *>(PanelWebBrowser->layout())->addWidget(WebBrowser, 1);
    WebBrowserStatusPanel->raise();
    connect(WebBrowser, SIGNAL(loadStarted()), this, SLOT(BrowserLoadStarted()));
    connect(WebBrowser, SIGNAL(loadFinished(bool)), this, SLOT(BrowserLoadFinished(bool)));
    connect(browser_.Page(WebBrowser), SIGNAL(linkHovered(QString)), this, SLOT(BrowserLinkHovered(QString)));
    return true;
}

void TMainWebPanel::BrowserLoadStarted()
{
    loading_ = true;
    WebBrowserStatusPanel->show();
    QString address;
    browser_.Url(WebBrowser, &address);
    SetStatusText(QStringLiteral("Loading ") + address);
}

void TMainWebPanel::BrowserLoadFinished(bool)
{
    loading_ = false;
    // The pages are only shown: none is kept in the browser's history.
    browser_.ClearHistory(WebBrowser);
    SetStatusText(QString());
}

void TMainWebPanel::BrowserLinkHovered(const QString &url) { SetStatusText(url); }

void TMainWebPanel::SetStatusText(const QString &text)
{
    LabelWebBrowserStatus->setText(text);
    WebBrowserStatusPanel->setFixedWidth(std::min(LabelWebBrowserStatus->sizeHint().width() + 12,
                                                  std::max(0, PanelWebBrowser->width() - 55)));
    if (!text.isEmpty())
        WebBrowserStatusPanel->show();
    else if (!loading_)
        WebBrowserStatusPanel->hide();
    PanelWebBrowserResize();
}

void TMainWebPanel::PanelWebBrowserResize()
{
    WebBrowserStatusPanel->move(0, PanelWebBrowser->height() - WebBrowserStatusPanel->height() - 1);
    WebBrowserStatusPanel->setMaximumWidth(std::max(0, PanelWebBrowser->width() - 55));
    LabelWebBrowserStatus->setMaximumWidth(std::max(0, WebBrowserStatusPanel->maximumWidth() - 12));
}

void TMainWebPanel::Navigate(const QString &address)
{
    LastAddress = address;
    if (!WebBrowser)
        return;
    if (loading_)
        browser_.Stop(WebBrowser);
    browser_.SetUrl(WebBrowser, address);
}

void TMainWebPanel::NavigateGameInfo(const QString &setName, const QString &softwareList, bool console)
{
    const MainIniSettings &m = form_->State.Settings.Main;
    Navigate(GameInfoAddress(m.InternetGameInfoLink, m.InternetGameSoftwareListInfoLink, setName, softwareList, console));
}

void TMainWebPanel::NavigateSelectedGame()
{
    if (const TEasyGameInfo *game = form_->SelectedGameItem())
        NavigateGameInfo(game->SetName, game->SoftwareList, game->ArcadeSystem == 255);
}

void TMainWebPanel::ButtonInternetGameInfoClick()
{
    TMainImages *images = form_->Images;
    if (ButtonInternetGameInfo->isChecked()) {
        // Without the browser the pictures and documents stay as they are.
        if (!CreateBrowser()) {
            ButtonInternetGameInfo->setChecked(false);
            form_->FocusGamesList();
            return;
        }
        if (!form_->StartupInProgress && images->LayoutBuilt && images->Area->Layout() != 0)
            images->SaveScreenshotLayout(images->Area->Layout());
        form_->Documents->PanelImagesDocuments->hide();
        images->Area->ResetImagePanels();
        images->Area->ClearImagePanels();
        form_->Documents->ClearGameDocumentsText();
        PanelWebBrowser->show();
        NavigateSelectedGame();
        form_->FocusGamesList();
        return;
    }
    if (WebBrowser) {
        browser_.Stop(WebBrowser);
        loading_ = false;
        Navigate(QStringLiteral("about:blank"));
    }
    form_->activateWindow();
    PanelWebBrowser->hide();
    form_->Documents->PanelImagesDocuments->show();
    form_->RefreshGameImages(true);
    if (form_->Documents->ShouldRefreshGameDocuments())
        form_->Documents->RefreshGameDocuments();
    form_->FocusGamesList();
}

void TMainWebPanel::WebButtonExitClick()
{
    ButtonInternetGameInfo->setChecked(false);
    ButtonInternetGameInfoClick();
}

void TMainWebPanel::StartUp()
{
    const MainIniSettings &m = form_->State.Settings.Main;
    if (m.RestoreInternetGameInfoStartup && m.InternetGameInfoStartup && !IsShown()) {
        ButtonInternetGameInfo->setChecked(true);
        ButtonInternetGameInfoClick();
    }
}

void TMainWebPanel::Close()
{
    form_->State.Settings.Main.InternetGameInfoStartup = IsShown() ? 1 : 0;
    if (WebBrowser)
        browser_.Stop(WebBrowser);
}

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

#include "moc_uMainWebPanel.cpp"
