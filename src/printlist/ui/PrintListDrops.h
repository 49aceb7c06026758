#pragma once
/// What the print list takes in and gives out by drag and drop: components
/// dropped from the components pane on a row, and the selected ads dragged
/// out as files; with the dialogs behind the mails, the plug-ins' imports and
/// the dropped components, over the list.
class CPrintAdView;
class wxDropTarget;

/// The drop target of `view`'s rows.
wxDropTarget* MakeComponentDropTarget(CPrintAdView* view);
/// Installs the mail, import and drop dialogs over the print list.
void InstallMailImportAndDropDialogs();
