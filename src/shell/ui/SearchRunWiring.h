#pragma once
/// Connects the search worker to the main window: the database fetches, the
/// status field, the controls a running search disables, the commands to the
/// lists and the frame, and Stop Search. The lists install their own row
/// slots (take and clear) when they are built.
void WireSearchRun();
