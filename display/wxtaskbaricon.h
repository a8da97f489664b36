// The tray icon's right-click menu.
#pragma once

class wxMenu;

// The application's context menu (the wxMenu of its ContextMenu attribute),
// NULL without an application or without such a menu. It stays the
// application's.
wxMenu *TrayPopupMenu();
