#pragma once

class QAction;
class QObject;

// Whether something acts on the command when it is chosen: a slot on its triggered or toggled
// signal, or on its exclusive group's. The connections that menus, tool buttons and groups make
// to every action they hold do not count.
bool HasCommandHandler(const QAction *action);

// Disables the commands of `owner` made without a handler that none was connected to since, so
// no menu item shows enabled and does nothing.
void DisableCommandsWithoutHandler(const QObject *owner);

// The dynamic property AddCommand sets on a command made without a handler.
inline constexpr char CommandAwaitsHandler[] = "zvAwaitsHandler";
