#pragma once

class QAction;
class QObject;

// Whether something acts on the command when it is chosen: a slot on its triggered or toggled
// signal, or on its exclusive group's. The connections that menus, tool buttons and groups make
// to every action they hold do not count.
bool HasCommandHandler(const QAction *action);

// Whether the entry opens a sub-menu that holds a command something acts on (at any depth).
bool SubMenuHasCommand(const QAction *action);

// Whether choosing the entry leads anywhere: a command with a handler, or a sub-menu that holds
// one. Unlike QAction::isEnabled, which reads false while the action is hidden (whatever
// setEnabled said), this holds whether the entry shows or not.
bool OffersCommand(const QAction *action);

// Disables the commands of `owner` made without a handler that none was connected to since, so
// no menu item shows enabled and does nothing. An entry that opens a sub-menu of commands is
// the way to them: it stays enabled.
void DisableCommandsWithoutHandler(const QObject *owner);

// The dynamic property AddCommand sets on a command made without a handler.
inline constexpr char CommandAwaitsHandler[] = "zvAwaitsHandler";
