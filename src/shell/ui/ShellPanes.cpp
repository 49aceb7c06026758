#include "src/shell/ui/ShellPanes.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/Base/SessionState.h"
#include "src/shell/ShellRules.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

KvShellPaneFactories& KvShellPanes()
{
    static KvShellPaneFactories factories;
    return factories;
}

void ResetShellPanes()
{
    KvShellPanes() = KvShellPaneFactories();
}

namespace
{
// The wiring belongs to the session that installed it.
const bool g_panesReset = (RegisterSessionReset(ResetShellPanes), true);
}

CPlaceholderPane::CPlaceholderPane(wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, name)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new CPlainText(this, wxID_ANY, name);
    label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    sizer->AddStretchSpacer();
    sizer->Add(label, 0, wxALIGN_CENTER);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
}

namespace
{
template <class Made, class Factory>
Made* MakeOr(const Factory& factory, wxWindow* parent, const char* name)
{
    if (factory)
        if (Made* made = factory(parent))
            return made;
    return new CPlaceholderPane(parent, name);
}
}  // namespace

IAdListView* CreateAllAdsPane(wxWindow* parent)
{
    return MakeOr<IAdListView>(KvShellPanes().allAds, parent, "All Ads");
}

IAdListView* CreatePrintAdsPane(wxWindow* parent)
{
    return MakeOr<IAdListView>(KvShellPanes().printAds, parent, "Print Ads");
}

IAdListView* CreateInternetAdsPane(wxWindow* parent)
{
    return MakeOr<IAdListView>(KvShellPanes().internetAds, parent, "Internet Ads");
}

IDetailPage* CreateDetailPage(int page, wxWindow* parent)
{
    return MakeOr<IDetailPage>(KvShellPanes().detailPages[page], parent, DetailPageTitle(page));
}

wxWindow* CreateSavedSearchTree(wxWindow* parent)
{
    if (KvShellPanes().savedSearchTree)
        if (wxWindow* tree = KvShellPanes().savedSearchTree(parent))
            return tree;
    return new CPlaceholderPane(parent, "Saved Searches");
}

IPreviewPane* CreatePreviewPane(wxWindow* parent)
{
    return MakeOr<IPreviewPane>(KvShellPanes().preview, parent, "Preview");
}
