#include "src/shell/ui/DetailPanesWiring.h"

#include "Common/Session/IAdListAccess.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/InternetDropTargets.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/panes/PaneRows.h"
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
#include "src/components/ui/CComponentsPane.h"
#include "src/layoutapps/OpenAdRequest.h"

namespace
{
/// The print and internet rows as the detail pages read them.
class CListPaneRows : public IPaneRows
{
public:
    bool GetPrintRow(int row, CPrintRowFacts& facts) override
    {
        const CPrintAdController& print = *CPrintAdController::Instance();
        if (!print.IsInside(row))
            return false;
        static const int kFields[] = {1, 2, 4, 6, 7, 9, 12, 13, 17, 20, 21, 22, 25, 26, 30, 36, 49, 51, 52};
        for (int field : kFields)
            facts.fields[field] = print.GetColumnText(row, field);
        const CPrintAdSearch& ad = print.GetRow(row);
        facts.preprint = print.IsPreprint(row);
        facts.standby = ad.m_bStandby;
        facts.salesRepId = ad.m_nSalesRepId;
        facts.orderTakerId = ad.m_nOrderTakerId;
        facts.prodGroupId = ad.m_nProdGroupId;
        facts.pageCount = facts.preprint ? ::GetPageCount(row) : 1;
        return true;
    }
    bool GetInternetRow(int row, CInternetRowFacts& facts) override
    {
        const CInternetAdController& net = *CInternetAdController::Instance();
        if (!net.IsInside(row))
            return false;
        facts.orderNumber = net.GetOrderNumber(row);
        facts.firstRun = net.GetFirstRun(row);
        facts.customerName = net.GetCustomerName(row);
        facts.campaignNumber = net.GetCampaignNumber(row);
        facts.campaignTypeId = net.GetCampaignTypeId(row);
        facts.internetUnitId = net.GetInternetUnitId(row);
        facts.unitWidth = net.GetUnitWidth(row);
        facts.unitHeight = net.GetUnitHeight(row);
        facts.statusId = net.GetStatusId(row);
        facts.productId = net.GetProductId(row);
        facts.salesRepId = net.GetSalesRepId(row);
        facts.orderTakerId = net.GetOrderTakerId(row);
        facts.customerAccountId = net.GetCustomerAccountId(row);
        facts.campaignId = net.GetCampaignId(row);
        facts.orderKey = net.GetOrderKey(row);
        facts.campaignUnitId = net.GetCampaignUnitId(row);
        facts.rowDate = net.GetRowDate(row);
        facts.createDate = net.GetCreateDate(row);
        return true;
    }
    wxString GetOutputFolder(int row) override { return ::GetOutputFolder(row); }
    int GetFirstSelectedPrintRow(wxString& adNumber) override
    {
        adNumber.clear();
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        IAdListView* list = catalog ? catalog->GetPrintPage() : nullptr;
        const std::vector<int> selected = list ? list->GetSelectedRows() : std::vector<int>();
        if (selected.empty())
            return -1;
        const AdReference ad = list->GetAdReference(selected.front());
        adNumber = CPrintAdController::Instance()->GetAdNumber(ad.row);
        return ad.row;
    }
    int GetCurrentAdKind() override
    {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        return catalog ? catalog->GetCurrentAdKind() : -1;
    }
    int GetDetailPage() override
    {
        const CMainPropertySheet* sheet = CMainPropertySheet::Instance();
        return sheet ? sheet->GetSelection() : -1;
    }
};
/// The print list's ad reference of a controller row; not an ad without the list.
AdReference PrintAdReference(int row)
{
    const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    IAdListView* list = catalog ? catalog->GetPrintPage() : nullptr;
    return list ? list->GetAdReference(row) : AdReference();
}

int ShownDetailPage()
{
    const CMainPropertySheet* sheet = CMainPropertySheet::Instance();
    return sheet ? sheet->GetSelection() : -1;
}

/// What opening an ad reads of the order, proofing and components pages.
class COpenAdPanes : public IOpenAdPanes
{
public:
    void CopyOrderTexts(int row, COpenAdRequest& request) override
    {
        COrderInfoPanel* panel = COrderInfoPanel::Get();
        if (!panel)
            return;
        // The panel holds the texts of the ad it shows, which must be this one.
        if (ShownDetailPage() != kDetailOrderInfo)
            panel->LoadAd(PrintAdReference(row));
        panel->CopyTextsToRecord(&request);
    }
    void GetEProofLines(int row, std::vector<std::string>& lines) override
    {
        lines.clear();
        CEProofInfoPane* pane = CEProofInfoPane::Get();
        const CPrintAdController& print = *CPrintAdController::Instance();
        if (!pane || !print.IsInside(row))
            return;
        pane->GetDeliveryLines(row, lines);
        pane->GetProofEmailList(print.GetRow(row).m_nAccountId, lines);
    }
    void ReloadComponentsPane(int row) override
    {
        CComponentsPane* pane = CComponentsPane::Get();
        if (pane && ShownDetailPage() == kDetailComponents)
            pane->ShowForAd(PrintAdReference(row));
    }
};

/// The proof mails read the "Proofing" page's addresses; without the page
/// (a list without the detail notebook) a model of its own answers.
class CProofingAccess : public CAdListAccessLink
{
public:
    using CAdListAccessLink::CAdListAccessLink;

    void GetProofAddressLists(int row, std::vector<wxString>& emails, std::vector<wxString>& addressIds) override
    {
        if (CEProofInfoPane* pane = CEProofInfoPane::Get())
            return pane->GetProofAddressLists(row, emails, addressIds);
        CKvListData scratch;
        CEProofModel model(scratch, wxString());
        model.LoadForAd(row, 0);
        model.GetProofAddressLists(emails, addressIds);
    }
    void GetProofEmailAddresses(long customerId, std::vector<wxString>& to, std::vector<wxString>& bcc,
                                bool allContacts) override
    {
        if (CEProofInfoPane* pane = CEProofInfoPane::Get())
            return pane->GetProofEmailAddresses(customerId, to, bcc, allContacts);
        CKvListData scratch;
        CEProofModel(scratch, wxString()).GetProofEmailAddresses(customerId, to, bcc, allContacts);
    }
};
} // namespace

void WireDetailPanes()
{
    IAdListAccess::Replace(std::make_shared<CProofingAccess>(IAdListAccess::Instance()));
    IPaneRows::Replace(std::make_shared<CListPaneRows>());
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
    // An action that changed the shown internet ad's status shows it in its
    // colour, while the order information is the page in view.
    CInternetAdView::StatusColourHook() = [](const wxString& status) {
        COrderInfoPanel* panel = COrderInfoPanel::Get();
        if (panel && ShownDetailPage() == kDetailOrderInfo)
            panel->SetStatusColour(status);
    };
    // Files dropped on the Components page go to the ads selected in the list
    // in view; "All Ads" mixes both kinds and takes none.
    DropTargetsOfCatalog() = [](CDropTargets& targets) {
        const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        if (catalog && catalog->GetCurrentPage() == kCatalogAllAds)
            return DropTargetVerdict::Refused;
        if (catalog && catalog->GetCurrentAdKind() == kAdKindInternet)
            return CollectInternetDropTargets(*CInternetAdController::Instance(), targets);
        return CollectPrintDropTargets(targets);
    };
}
