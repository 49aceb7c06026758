#pragma once
/// What the print list takes in and gives out by drag and drop: components
/// dropped from the components pane on a row, and the selected ads dragged
/// out as files; with the dialogs behind the mails, the plug-ins' imports and
/// the dropped components, over the list.
#include "src/lists/AdReference.h"

class CPrintAdView;
class wxDropTarget;

/// The drop target of `view`'s rows.
wxDropTarget* MakeComponentDropTarget(CPrintAdView* view);
/// Shows the ad a drop dialog asks about as the list's only selected row.
void ShowDropAdAlone(const AdReference& ad);
/// Installs the mail, import and drop dialogs over the print list.
void InstallMailImportAndDropDialogs();
