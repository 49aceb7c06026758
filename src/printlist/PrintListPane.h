#pragma once
/// Puts the print-ad list into the main window: its pane slot and the
/// search's print-list slots. Defined with the list's window; the
/// application calls it before it builds the frame (the shell cannot include
/// the list's window, which includes the shell's pane interface).
void InstallPrintAdList();
