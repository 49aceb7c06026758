#pragma once
/// Hands the preferences dialog the windows it refreshes after OK: the
/// searches tree and the print-ad list. The application calls it once while
/// it wires its services; the automatic-refresh slots are the application's.
void WirePreferencesToWindows();
