#include "src/shell/ui/DetailPanesWiring.h"

#include "src/internetads/CInternetAdController.h"
#include "src/internetads/InternetDropTargets.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/panes/ui/CEProofInfoPane.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/panes/ui/CScheduleInfoPane.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListRules.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/printlist/OpenAdPanes.h"
#include "src/printlist/ProofMails.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/layoutapps/OpenAdRequest.h"

namespace
{
int ShownDetailPage()
{
    const CMainPropertySheet* sheet = CMainPropertySheet::Instance();
    return sheet ? sheet->GetSelection() : -1;
}

/// The preview's questions to the print list.
class CPreviewSelection : public IPreviewSelection
{
public:
    AdReference SelectedPrintAd() override
    {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        IAdListView* list = catalog ? catalog->GetPrintPage() : nullptr;
        const std::vector<int> selected = list ? list->GetSelectedRows() : std::vector<int>();
        return selected.empty() ? AdReference() : list->GetAdReference(selected.front());
    }
    wxString OutputFolder(const AdReference& ad) override { return ::GetOutputFolder(ad.row); }
};

/// What opening an ad reads of the order, proofing and components pages.
class COpenAdPanes : public IOpenAdPanes
{
public:
    bool CopyOrderTexts(const AdReference& ad, COpenAdRequest& request) override
    {
        COrderInfoPanel* panel = COrderInfoPanel::Get();
        if (!panel)
            return true;
        // The panel holds the texts of the ad it shows, which must be this
        // one; a shown page whose load failed reads them again.
        if (ShownDetailPage() != kDetailOrderInfo || !panel->Model().OrderFactsRead())
        {
            if (CMainPropertySheet* sheet = CMainPropertySheet::Instance())
                sheet->LoadPage(kDetailOrderInfo, ad);
            else
                panel->LoadAd(ad);
        }
        return panel->CopyTextsToRecord(&request);
    }
    bool GetEProofLines(const AdReference& ad, std::vector<std::string>& lines) override
    {
        lines.clear();
        CEProofInfoPane* pane = CEProofInfoPane::Get();
        if (!pane || !ad.IsPrint() || !ad.IsAd())
            return true;
        long accountId = 0;
        ad.print.Field(PrintAdField::AccountId).ToLong(&accountId);
        return pane->GetDeliveryLines(ad, ShownDetailPage() == kDetailProofing, lines) &&
               pane->GetProofEmailList(accountId, lines);
    }
    void ReloadComponentsPane(const AdReference& ad) override
    {
        CComponentsPane* pane = CComponentsPane::Get();
        if (pane && ShownDetailPage() == kDetailComponents)
            pane->ShowForAd(ad);
    }
};

/// The proof mails read the "Proofing" page's addresses; without the page
/// (a list without the detail notebook) a model of its own answers.
class CProofingAddresses : public IProofAddresses
{
public:
    bool GetProofAddressLists(const AdReference& ad, std::vector<wxString>& emails,
                              std::vector<wxString>& addressIds) override
    {
        if (CEProofInfoPane* pane = CEProofInfoPane::Get())
            return pane->GetProofAddressLists(ad, emails, addressIds);
        CKvListData scratch;
        CEProofModel model(scratch, wxString());
        model.LoadForAd(ad);
        return model.GetProofAddressLists(emails, addressIds);
    }
    bool GetProofEmailAddresses(long customerId, std::vector<wxString>& to, std::vector<wxString>& bcc,
                                bool allContacts) override
    {
        if (CEProofInfoPane* pane = CEProofInfoPane::Get())
            return pane->GetProofEmailAddresses(customerId, to, bcc, allContacts);
        CKvListData scratch;
        return CEProofModel(scratch, wxString()).GetProofEmailAddresses(customerId, to, bcc, allContacts);
    }
};
} // namespace

void WireDetailPanes()
{
    SetProofAddresses(std::make_shared<CProofingAddresses>());
    CPreviewPane::SetSelection(std::make_shared<CPreviewSelection>());
    CScheduleInfoPane::SetCatalogKind([] {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        return catalog ? catalog->GetCurrentAdKind() : -1;
    });
    IOpenAdPanes::Replace(std::make_shared<COpenAdPanes>());
    KvShellPanes().detailPages[kDetailOrderInfo] = [](wxWindow* parent) -> IDetailPage* {
        return COrderInfoPanel::Instance(parent);
    };
    KvShellPanes().detailPages[kDetailSchedule] = [](wxWindow* parent) -> IDetailPage* {
        return CScheduleInfoPane::Instance(parent);
    };
    KvShellPanes().detailPages[kDetailProofing] = [](wxWindow* parent) -> IDetailPage* {
        return CEProofInfoPane::Instance(parent);
    };
    KvShellPanes().preview = [](wxWindow* parent) -> IPreviewPane* { return CPreviewPane::Instance(parent); };
    // Files dropped on the Components page go to the ads selected in the list
    // in view; "All Ads" mixes both kinds and takes none.
    DropTargetsOfCatalog() = [](CDropTargets& targets) {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        if (catalog && catalog->GetCurrentPage() == kCatalogAllAds)
            return DropTargetVerdict::Refused;
        if (catalog && catalog->GetCurrentAdKind() == kAdKindInternet)
            return CollectInternetDropTargets(*CInternetAdController::Instance(), targets);
        const CPrintAdView* print = CPrintAdView::Instance();
        return CollectPrintDropTargets(print ? print->SelectedAds() : std::vector<AdReference>(), targets);
    };
}
