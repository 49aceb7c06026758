#pragma once
/// Files dropped on the Components page: which ads they go to, and the
/// import of one file without the dialog (after "Import All", with the
/// remembered settings; or with its own name and the current selection).
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CComponentImportSettings.h"
#include "Common/Session/CUtilsDb.h"
#include "src/components/ImportIntake.h"
#include "src/lists/AdReference.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

/// The selected ads a drop goes to, as the import dialog takes them.
struct CDropTargets
{
    wxArrayString adNumbers;
    /// The customer name of each ad.
    wxArrayString customerNames;
    wxString productionGroupId;
    std::vector<CAssociatedAdInfo> ads;
    /// Each ad's customer account id.
    wxArrayString customerAccountIds;
};

enum class DropTargetVerdict
{
    Ready,
    /// Nothing selected: the drop is done, nothing happens.
    NothingSelected,
    /// Refused (several groups, a group not the user's, no rights).
    Refused
};

/// The selected print ads (the print list's references) as drop targets; a
/// selection over several production groups is refused with its message.
DropTargetVerdict CollectPrintDropTargets(const std::vector<AdReference>& selected, CDropTargets& targets);

/// The road of a drop: the ads of the list in view, which only the program's
/// shell knows (the internet list's selection, the print list's, or none on
/// "All Ads"). Set by the shell when it wires the pages.
std::function<DropTargetVerdict(CDropTargets& targets)>& DropTargetsOfCatalog();
/// The targets through that road; nothing selected where no shell set one
/// (the Components page on its own has no list).
DropTargetVerdict CollectDropTargets(CDropTargets& targets);

/// Where a drop of files on the Components page begins: refused, naming
/// the part, when a start-up part the import writes by did not come (before
/// any dialog); else the targets as CollectDropTargets takes them.
DropTargetVerdict CollectFileDropTargets(CDropTargets& targets);

/// Replaces the ads of `settings` by the selected ones, each with its own
/// number, id, colour and kind, its customer once, not camera-ready.
void TakeSelectedAds(CComponentImportSettings& settings, const CDropTargets& current);

/// What the import of one dropped file needs from outside.
struct CDroppedFileOps
{
    /// Width and depth of the file (and the supplied preview JPEG, when one
    /// is made); else why not (CImportDlg::MeasureWithPreview).
    std::function<ImportMeasure(const wxString& path, const wxString& extension, int colourContent,
                                CComponentFileInfo& record, wxString& previewPath)>
        measure;
    /// A known checksum: offers the existing component for the ads (the import dialog's question).
    std::function<void(const wxString& id, const wxString& type, const wxString& group, const wxString& description,
                       const std::vector<CAssociatedAdInfo>& ads)>
        offerDuplicate;
    /// After the import: the new component shown on the page, with its picture's source.
    std::function<void(const CComponentFileInfo& record, const wxString& pictureSource)> showImported;
    /// The files of one "Import All" share one answer about their preflight.
    PreflightSkipAnswer* preflightAnswer = nullptr;
};

/// Imports one file. `useDialogSettings`: the dialog has just described it
/// (name, notes and ads from `settings`, no colour questions); otherwise the
/// file's own name and `current` (the selection now) are used.
/// True when a component was stored.
bool ImportDroppedFile(const wxString& path, bool useDialogSettings, const CComponentImportSettings& settings,
                       const CDropTargets& current, const CDroppedFileOps& ops);
