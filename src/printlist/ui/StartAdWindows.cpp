// Start Ad from the print list, with the windows its steps need.
#include "src/printlist/ui/CPrintAdView.h"

#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/actions/ui/CAdLockStatusDlg.h"
#include "src/actions/ui/CGutterSizeDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/StartAdFlow.h"

#include <wx/choicdlg.h>

namespace
{
/// Start Ad's windows, over the print list.
class CStartAdWindows : public IStartAdUi
{
public:
    explicit CStartAdWindows(CPrintAdView* view) : m_view(view) {}

    int PickGutterSize(int& id, wxString& sizeText, wxString& name) override
    {
        CGutterSizeDlg dialog(m_view);
        return dialog.Run(id, sizeText, name);
    }
    int ChooseApplication() override
    {
        const wxString choices[] = {_("Quark Xpress"), _("InDesign Application")};
        wxSingleChoiceDialog dialog(m_view, _("Application :- "), _("Select Launch Application"), 2, choices,
                                    nullptr, wxCHOICEDLG_STYLE);
        FitListBoxesToToolkit(dialog);
        // The result is an index into the choices above, so reordering them changes what the
        // number means to the flow. -1 stands for a dialog that was not confirmed.
        return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
    }
    bool ShowLockDialogs(const wxString& userName, const wxString& phone, const CAdLock& shown, CAdLock& taken) override
    {
        // The lock is taken over or the preflight ended only for one selected ad.
        const std::vector<int> selected = m_view->GetSelectedItems();
        CAdRowChanges changes;
        // With no row or several rows selected, an empty AdReference goes in instead of the ad.
        const bool mayOpen = ShowAdLockDialogs(
            m_view, userName, phone, shown,
            selected.size() == 1 ? CPrintAdController::Instance()->AdReferenceOf(selected.front()) : AdReference(),
            taken, &changes);
        // Applied for both outcomes, so changes the dialogs recorded reach the list even when the
        // ad may not open.
        m_view->ApplyRowChanges(changes);
        return mayOpen;
    }
    bool ApplyOpeningStatus(int32_t row) override { return m_view->ChangeStatusOnOpen(row); }

private:
    // Not owned; StartAd creates these windows on its stack during a call on this same view.
    CPrintAdView* m_view;
};
}  // namespace

void CPrintAdView::StartAd()
{
    CStartAdWindows windows(this);
    // The leading :: selects the flow's free function; inside this class the plain name would find
    // the member, which takes no arguments.
    ApplyRowNotice(::StartAd(Selection(), windows, CLayoutAppLauncher::System()));
}

void CPrintAdView::OnStartAd(wxCommandEvent&)
{
    StartAd();
}
