#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TBitBtnEx;

// The folder list of the settings windows: a list of folders with the buttons Up, Down, Add,
// Edit, Delete and Clear below it (named <name>Button<caption>); F2 edits and the Delete key
// deletes. An edited name is taken only when it is not empty. With states, every folder has a
// check box and a second column "Active" or "Inactive"; inactive folders are drawn grey.
class TFolderListEditor : public QWidget {
    Q_OBJECT
public:
    TFolderListEditor(const QString &name, const QString &caption, bool withStates, QWidget *parent = nullptr);

    QTreeWidget *List() const { return list_; }
    // The buttons in their order: Up, Down, Add, Edit, Delete, Clear.
    const QList<TBitBtnEx *> &Buttons() const { return buttons_; }
    TBitBtnEx *Button(const QString &caption) const;

    QStringList Folders() const;
    void SetFolders(const QStringList &folders);
    // Folders with their state (true: active).
    QList<QPair<QString, bool>> Entries() const;
    void SetEntries(const QList<QPair<QString, bool>> &entries);

    // True while a folder name is being edited in place.
    bool IsEditing() const;
    // At most this many folders (0: no limit); Add beyond it calls the handler instead.
    int MaxFolders = 0;
    std::function<void()> OnLimitReached;

    void MoveSelected(int step);
    void AddFolder();
    void EditSelected();
    void DeleteSelected();
    void ClearFolders();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetState(QTreeWidgetItem *item, bool active);
    QTreeWidget *list_ = nullptr;
    QList<TBitBtnEx *> buttons_;
    bool withStates_ = false;
};
