// The embedded browser's module: a web engine view behind plain C-linkage functions.
#include "webbrowser/WebBrowserModule.h"

#include <QString>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <type_traits>

namespace {

// The cast checks nothing at run time, so the widget must be one that zv_web_create returned.
QWebEngineView *View(QWidget *view) { return static_cast<QWebEngineView *>(view); }

}   // namespace

extern "C" {

// A parent deletes the view along with itself; without one the caller has to delete it.
Q_DECL_EXPORT QWidget *zv_web_create(QWidget *parent) { return new QWebEngineView(parent); }

Q_DECL_EXPORT void zv_web_set_url(QWidget *view, const QString &address) { View(view)->setUrl(QUrl(address)); }

// The caller supplies the string to fill, which must not be null. The display form leaves out a
// password contained in the address.
Q_DECL_EXPORT void zv_web_url(QWidget *view, QString *address) { *address = View(view)->url().toDisplayString(); }

Q_DECL_EXPORT void zv_web_stop(QWidget *view) { View(view)->stop(); }

Q_DECL_EXPORT void zv_web_reload(QWidget *view) { View(view)->reload(); }

Q_DECL_EXPORT void zv_web_clear_history(QWidget *view) { View(view)->history()->clear(); }

// The page stays the view's own, so the caller must not delete it.
Q_DECL_EXPORT QObject *zv_web_page(QWidget *view) { return View(view)->page(); }

}

// The panel calls these through the types of the header.
static_assert(std::is_same_v<decltype(&zv_web_create), WebBrowserCreateFunction>);
// C linkage keeps parameter types out of the symbol names, so these checks catch a signature that
// drifts from the header.
static_assert(std::is_same_v<decltype(&zv_web_set_url), WebBrowserSetUrlFunction>);
static_assert(std::is_same_v<decltype(&zv_web_url), WebBrowserUrlFunction>);
static_assert(std::is_same_v<decltype(&zv_web_stop), WebBrowserActionFunction>);
static_assert(std::is_same_v<decltype(&zv_web_page), WebBrowserPageFunction>);
