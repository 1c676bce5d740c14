#pragma once

#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QListWidget;

// What the console tool windows (games editor, systems editor) share: their systems list and the
// window settings they keep in a section of misc_settings.ini.

// Fills the systems list: a tile per system with its icon (the kind picture at its corner) over its
// name; in the large-screen layout tiles of 156 by 243 pixels with 128-pixel
// icons, otherwise 32-pixel icons. A tile is
// shown when `shown` answers true for its system (every tile without it). The system number is in
// Qt::UserRole.
void FillConsoleToolSystemsList(QListWidget *list, int firstSystem, bool largeScreen, const std::function<bool(int)> &shown = {});

struct ConsoleToolWindowSettings {
    bool Maximized = false;
    QSize Size;                      // the size when not maximized
    int SystemsPanelWidth = 0;
    bool HideSystemsScrollBar = false;
    std::vector<int> ColumnWidths;   // "<column key>" + column number from 0
    bool BiggerFont = false;
};

// Reads the section over the values already in `settings` (the window's current ones, kept where
// a key is missing). False when the file does not exist.
bool ReadConsoleToolWindowSettings(const QString &file, const QString &section, const QString &columnKey,
                                   ConsoleToolWindowSettings &settings);
// Writes the section at once (erased first when asked); a read-only file is left alone. The
// reason of a failed write, else empty.
QString WriteConsoleToolWindowSettings(const QString &file, const QString &section, const QString &columnKey,
                                       const ConsoleToolWindowSettings &settings, bool eraseSection);

// Rows of a fixed height (the large-screen layout's 40 pixels) in a report view, and whether an
// in-place editor of the view is open.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    explicit FixedRowDelegate(int rowHeight, QObject *parent = nullptr) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    bool Editing() const { return editors_ > 0; }

private:
    int rowHeight_ = 0;   // 0: the style's height
    mutable int editors_ = 0;
};
