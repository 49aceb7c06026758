#pragma once
/// Puts the print-ad list into the main window: its pane slot and the
/// search's print-list slots. Defined with the list's window; the
/// application calls it before it builds the frame (the shell cannot be
/// included by the list, so it hands in what the list asks of it).
#include <functional>

class IAdListView;
class IPrintListHost;
class wxWindow;
/// `paneSlot` is the main window's slot for the print list's pane.
void InstallPrintAdList(IPrintListHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot);
