#pragma once

// The embedded browser lives in a module of its own (zv_webbrowser.so beside the executable), loaded
// the first time the web panel is shown, so that a start of the program does not load the web
// engine. The module exports these C-linkage functions; the panel looks them up by these names.

class QObject;
class QString;
class QWidget;

extern "C" {
// A new browser view as a child of parent.
using WebBrowserCreateFunction = QWidget *(*)(QWidget *parent);
// Navigates the view to address.
using WebBrowserSetUrlFunction = void (*)(QWidget *view, const QString &address);
// The view's current address, as displayed.
using WebBrowserUrlFunction = void (*)(QWidget *view, QString *address);
// Stops loading, reloads the page, empties the history.
using WebBrowserActionFunction = void (*)(QWidget *view);
// The view's page (its linkHovered(QString) signal tells the hovered link).
using WebBrowserPageFunction = QObject *(*)(QWidget *view);
}

inline constexpr char WebBrowserModuleName[] = "zv_webbrowser.so";
inline constexpr char WebBrowserCreateName[] = "zv_web_create";
inline constexpr char WebBrowserSetUrlName[] = "zv_web_set_url";
inline constexpr char WebBrowserUrlName[] = "zv_web_url";
inline constexpr char WebBrowserStopName[] = "zv_web_stop";
inline constexpr char WebBrowserReloadName[] = "zv_web_reload";
inline constexpr char WebBrowserClearHistoryName[] = "zv_web_clear_history";
inline constexpr char WebBrowserPageName[] = "zv_web_page";
