#include "mainwindow/CommandHandlers.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// QObject::receivers is protected; a pointer to it named through a derived class is not.
struct SignalReceivers : QObject {
    static int Count(const QObject *sender, const char *signal) { return (sender->*(&SignalReceivers::receivers))(signal); }
};

}   // namespace

bool SubMenuHasCommand(const QAction *action)
{
    // A few levels are enough for any menu the program makes; the bound keeps a menu that
    // (wrongly) holds itself from looping.
    const auto leads = [](const auto &self, const QMenu *menu, int depth) -> bool {
        if (!menu || depth > 8)
            return false;
        for (const QAction *item : menu->actions())
            if (!item->isSeparator() && (item->menu() ? self(self, item->menu(), depth + 1) : HasCommandHandler(item)))
                return true;
        return false;
    };
    return action && leads(leads, action->menu(), 0);
}

bool HasCommandHandler(const QAction *action)
{
    if (!action)
        return false;
    // Menus and tool buttons connect to each action they show, a group to each it holds.
    int own = action->actionGroup() ? 1 : 0;
    for (const QObject *holder : action->associatedObjects())
        if (qobject_cast<const QMenu *>(holder) || qobject_cast<const QMenuBar *>(holder) || qobject_cast<const QToolButton *>(holder))
            ++own;
    if (SignalReceivers::Count(action, SIGNAL(triggered(bool))) > own || SignalReceivers::Count(action, SIGNAL(toggled(bool))) > 0)
        return true;
    const QActionGroup *group = action->actionGroup();
    return group && SignalReceivers::Count(group, SIGNAL(triggered(QAction *))) > 0;
}

bool OffersCommand(const QAction *action)
{
    return HasCommandHandler(action) || SubMenuHasCommand(action);
}

void DisableCommandsWithoutHandler(const QObject *owner)
{
    for (QAction *action : owner->findChildren<QAction *>())
        if (action->property(CommandAwaitsHandler).toBool() && !OffersCommand(action))
            action->setEnabled(false);
}
