#pragma once
/// The print list's ad commands in the command table (src/lists/AdCommands.h):
/// what each does from the main window's menus and toolbar, and the rule
/// that enables it for the selection, the one the popup menu reads too.
class CPrintAdView;

/// Adds the commands of `view`'s list; `view` takes them out when it goes.
void AddPrintAdCommands(CPrintAdView& view);
