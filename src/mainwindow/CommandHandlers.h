#pragma once

class QAction;
class QObject;

// Whether something acts on the command when it is chosen: a slot on its triggered or toggled
// signal, or on its exclusive group's. The connections that menus, tool buttons and groups make
// to every action they hold do not count.
bool HasCommandHandler(const QAction *action);

// Whether the entry opens a sub-menu that holds a command something acts on (at any depth).
bool SubMenuHasCommand(const QAction *action);

// Disables the commands of `owner` made without a handler that none was connected to since, so
// no menu item shows enabled and does nothing. An entry that opens a sub-menu of commands is
// the way to them: it stays enabled.
void DisableCommandsWithoutHandler(const QObject *owner);

// The dynamic property AddCommand sets on a command made without a handler.
inline constexpr char CommandAwaitsHandler[] = "zvAwaitsHandler";
