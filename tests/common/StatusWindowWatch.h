#pragma once

// A status window that stands in for the program's one while a test runs, and notes, each time it
// shows, which window it stands above: the one it names and its native window's transient parent.

#include "ui/common/uStatus.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>

class StatusWindowWatch : public QObject {
public:
    struct Shown {
        QWidget *StandsAbove = nullptr;
        QWindow *TransientParent = nullptr;
    };

    StatusWindowWatch() : saved_(FormStatus)
    {
        FormStatus = &Status;
        Status.installEventFilter(this);
    }
    ~StatusWindowWatch() override
    {
        Status.removeEventFilter(this);
        FormStatus = saved_;
    }
    StatusWindowWatch(const StatusWindowWatch &) = delete;
    StatusWindowWatch &operator=(const StatusWindowWatch &) = delete;

    TFormStatus Status;
    QList<Shown> Shows;

    QWindow *TransientParentNow() const { return Status.windowHandle() ? Status.windowHandle()->transientParent() : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &Status && event->type() == QEvent::Show)
            Shows.append({Status.StandsAbove(), TransientParentNow()});
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TFormStatus> saved_;
};
