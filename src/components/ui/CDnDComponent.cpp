#include "src/components/ui/CDnDComponent.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/BoxText.h"
#include "Common/Files/ShareFiles.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/SharedLookups.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportIntake.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CImportDlg.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/progdlg.h>

#include <memory>


bool CDnDComponent::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    bool taken = false;
    return RunDropWork([&] { taken = ImportDroppedFiles(files); }) && taken;
}

bool CDnDComponent::ImportDroppedFiles(const wxArrayString& files)
{
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyAd())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Import Component"), _("Import Error"),
                    wxOK | wxICON_INFORMATION);
        return false;
    }
    if (CKvProdGroupUsersTbl::Instance()->GetGroupIds().empty())
        return false;
    CDropTargets targets;
    switch (CollectFileDropTargets(targets))
    {
    case DropTargetVerdict::NothingSelected: return true;
    case DropTargetVerdict::Refused: return false;
    case DropTargetVerdict::Ready: break;
    }

    bool importAll = false;
    // "Import All" asks about the preflight once for all its files, and
    // shows how far it got, with a Cancel that ends it before the next file.
    PreflightSkipAnswer preflight;
    std::unique_ptr<wxProgressDialog> progress;
    for (size_t index = 0; index < files.size(); ++index)
    {
        const wxString& path = files[index];
        if (ShareFolderExists(path))
            continue;
        // A Cancel in a wait of one file ends the whole drop there.
        if (CWsSettlingCalls::WorkCancelled())
            break;
        if (importAll)
        {
            if (!progress)
                progress = std::make_unique<wxProgressDialog>(
                    _("Import All"), FitBoxText(path, m_pane), int(files.size()), m_pane,
                    wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            // A dropped file's name may be as wide as several screens.
            if (!progress->Update(int(index), FitBoxText(path.AfterLast('/'), m_pane)))
                break;
            m_pane->ImportDroppedFile(path, false, &preflight);
            continue;
        }
        CImportDlg dialog(m_pane, {m_pane}, kImportModeDrop, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        dialog.SetupForDrop(targets);
        wxString id = "-1", serverPath;
        std::vector<CAssociatedAdInfo> ads = targets.ads;
        const int result = dialog.LoadFile(path, id, serverPath, LoggedInUserId.load(), ads, files.size() > 1);
        switch (result)
        {
        case 1:
        case 2: return true;
        case 3:
            m_pane->ImportDroppedFile(path, true, &preflight);
            importAll = true;
            break;
        case 5: ShowMessage("CRC Check Failed!\nComponent Already Exists.\n\n", "Message", wxOK); break;
        case -99:
            // Ended by the user in a wait of the file (its copy, its drawing):
            // nothing to tell, and the drop ends there.
            if (CWsSettlingCalls::WorkCancelled())
                return true;
            // A file gone before its turn is named, and the others still come.
            if (dialog.SourceGone())
            {
                ShowMessage(ImportGoneText(path), _("Import Error"), wxOK);
                break;
            }
            // A link that failed told its cause already: one box per failure.
            if (!dialog.LinkFailureTold())
                ShowMessage("Unable to associate with existing component? ComponentID: " +
                                (id == "-1" ? wxString() : id),
                            "Message", wxOK);
            return true;
        default: break;
        }
    }
    return true;
}
