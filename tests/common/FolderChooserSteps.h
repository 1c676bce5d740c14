#pragma once

// Drives the program's folder chooser, which runs modally: a step runs on it as it shows, before
// its event loop has delivered any folder listing; more steps follow from the chooser's own
// events (a listing that came in, a click).

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <utility>

struct FolderChooserParts {
    QDialog *Dialog = nullptr;
    QTreeView *Tree = nullptr;
    QFileSystemModel *Model = nullptr;
    QLineEdit *Path = nullptr;

    // What the user types into the path box as it comes up (replacing the starting folder).
    void Type(const QString &text) const
    {
        Path->selectAll();
        if (text.isEmpty())
            QTest::keyClick(Path, Qt::Key_Delete);
        else
            QTest::keyClicks(Path, text);
    }
    // A click on a row as the window system hands it on: to the window, where the row shows.
    void Click(const QModelIndex &row) const { ClickAt(Tree->visualRect(row).center()); }
    void ClickAt(QPoint inTree) const
    {
        QTest::mouseClick(Dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          Tree->viewport()->mapTo(Dialog, inTree));
    }
    void PressOk() const
    {
        Dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }
};

// Calls back each time the chooser's tree has painted its rows (what a click then answers).
class FolderChooserTreePainted : public QObject {
public:
    FolderChooserTreePainted(const FolderChooserParts &chooser, std::function<void()> then)
        : QObject(chooser.Dialog), then_(std::move(then))
    {
        chooser.Tree->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, then_);   // once the tree has noted what it painted
        return false;
    }

private:
    std::function<void()> then_;
};

class FolderChooserShown : public QObject {
public:
    explicit FolderChooserShown(std::function<void(const FolderChooserParts &)> step) : step_(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~FolderChooserShown() override { qApp->removeEventFilter(this); }
    FolderChooserShown(const FolderChooserShown &) = delete;
    FolderChooserShown &operator=(const FolderChooserShown &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !step_ || watched->objectName() != QStringLiteral("FormSelectDirectory"))
            return false;
        auto *dialog = static_cast<QDialog *>(watched);
        const FolderChooserParts parts{dialog, dialog->findChild<QTreeView *>(QStringLiteral("ShellTree")),
                                       dialog->findChild<QFileSystemModel *>(),
                                       dialog->findChild<QLineEdit *>(QStringLiteral("EditFolderPath"))};
        const auto step = std::exchange(step_, nullptr);
        if (parts.Tree && parts.Model && parts.Path)
            step(parts);
        else
            dialog->reject();
        return false;
    }

private:
    std::function<void(const FolderChooserParts &)> step_;
};
