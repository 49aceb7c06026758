#include "src/printlist/ui/PrintListDrops.h"

#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/DropGate.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/components/ui/CCLDropHandlerDlg.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CImportDlg.h"
#include "src/printlist/ComponentDrops.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ProofMails.h"
#include "src/printlist/ui/CPrintAdView.h"

#include <wx/dnd.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// The list's drop target: components dragged from the components pane.
class CDnDCompDrop : public CGatedDropTarget<wxTextDropTarget>
{
public:
    explicit CDnDCompDrop(CPrintAdView* view) : m_view(view) {}
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override
    {
        const int row = m_view->YToRow(m_view->CalcUnscrolledPosition(wxPoint(x, y)).y);
        return RunDropWork([&] { DropComponentsOnRow(text, row); });
    }

private:
    CPrintAdView* m_view;
};

// The dialogs behind the mails, the plug-ins' imports and the dropped
// components, over the list.
}  // namespace

void InstallMailImportAndDropDialogs()
{
    ProofMailDialogRunner() = [](const ProofMailArgs& args) {
        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
        if (args.stayOnTop)
            style |= wxSTAY_ON_TOP;
        CEProofMailDlg dialog(CPrintAdView::Instance(), style, args.appKind);
        return dialog.Run(args.adNumber, args.preprint ? 1 : 0, JoinMailAddresses(args.to), args.toCustomer,
                          args.toSalesRep, args.sides, args.accountNumber, JoinMailAddresses(args.bcc),
                          args.cameraReady ? 1 : 0, args.last ? 1 : 0);
    };
    ComponentDropDialogRunner() = [](const wxString& entry, const AdReference& ad, bool several, int& cameraReady) {
        CPrintAdView* view = CPrintAdView::Instance();
        CCLDropHandlerDlg dialog(view ? view->GetParent() : nullptr, ShowDropAdAlone);
        return dialog.Init(entry, ad, several, cameraReady);
    };
    ImportFileDialogRunner() = [](const CImportRequest& request, const wxString& path) {
        std::vector<wxEvtHandler*> listeners;
        if (CComponentsPane* pane = CComponentsPane::Get())
            listeners.push_back(pane);
        CImportDlg dialog(CPrintAdView::Instance(), listeners, 2, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP);
        ImportFileResult result;
        // Without the ad's group and customer the component would be made
        // for no ad: the file is left out of the answer, as a cancelled one.
        if (!dialog.LoadAdContext(request))
        {
            result.code = -1;
            return result;
        }
        std::vector<CAssociatedAdInfo> adContexts;
        result.code = dialog.LoadFile(path, result.componentId, result.fileServerPath, LoggedInUserId.load(),
                                      adContexts, 0);
        result.gone = result.code == -99 && dialog.SourceGone();
        return result;
    };
}

void ShowDropAdAlone(const AdReference& ad)
{
    if (CPrintAdView* list = CPrintAdView::Instance())
        list->SelectOnly(ad.row);
}

wxDropTarget* MakeComponentDropTarget(CPrintAdView* view)
{
    return new CDnDCompDrop(view);
}

// ---- Dragging ads out -----------------------------------------------------------

void CPrintAdView::OnGridMouse(wxMouseEvent& event)
{
    event.Skip();
    if (event.LeftDown())
    {
        int row = YToRow(CalcUnscrolledPosition(event.GetPosition()).y);
        const std::vector<int> selected = GetSelectedItems();
        m_dragArmed = row >= 0 && std::find(selected.begin(), selected.end(), row) != selected.end();
        m_dragStart = event.GetPosition();
        return;
    }
    if (event.LeftUp())
    {
        m_dragArmed = false;
        return;
    }
    if (!m_dragArmed || !event.Dragging() || !event.LeftIsDown())
        return;
    const wxPoint moved = event.GetPosition() - m_dragStart;
    if (std::abs(moved.x) + std::abs(moved.y) < 8)
        return;
    m_dragArmed = false;
    const std::vector<int32_t> selected = Selection();
    if (!CheckNoLockOut(selected))
        return;
    wxFileDataObject files;
    for (int32_t row : selected)
        files.AddFile(AdDescriptor(row));
    wxDropSource source(files, this);
    DragOut(source, wxDrag_AllowMove);
}
