#include "src/shell/ui/FramePrintListHost.h"

#include "Common/Db/WebserviceErrors.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/printlist/PrintListHost.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

#include <vector>

namespace
{
/// Whether `ad` is what the catalog page on show selects (a list of several
/// rows selected counts: the page itself then loads nothing).
bool IsSelectedOnShow(const AdReference& ad)
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    IAdListView* list = catalog ? catalog->ListOfPage(catalog->GetCurrentPage()) : nullptr;
    if (!list)
        return false;
    const std::vector<int> selected = list->GetSelectedRows();
    if (selected.size() != 1)
        return true;
    const AdReference shown = list->GetAdReference(selected.front());
    return shown.kind == ad.kind && shown.row == ad.row && shown.adNumber == ad.adNumber;
}

class CFramePrintListHost : public IPrintListHost
{
public:
    int GetAdKindSelection() const override
    {
        const CFrame* frame = CFrame::Get();
        return frame ? frame->GetAdKindSelection() : -1;
    }
    bool IsSearchRunning() const override { return MainFrameHost::IsSearchRunning(); }
    void ShowAdDetails(const AdReference& ad) override
    {
        CMainPropertySheet* sheet = CMainPropertySheet::Instance();
        if (!sheet)
            return;
        if (ad.kind == kAdRefNone)
        {
            if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
                if (IPreviewPane* preview = splitter->GetPreviewPane())
                    preview->ShowNoPreview();
            for (int page = kDetailOrderInfo; page <= kDetailCustomerInfo; ++page)
                if (IDetailPage* detail = sheet->GetDetailPage(page))
                    detail->LoadAd(AdReference());
            return;
        }
        // One click: the preview and the page on show fail with one box
        // between them.
        const CWebserviceWork click;
        const CWebserviceErrorScope oneReport(click);
        if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
            if (IPreviewPane* preview = splitter->GetPreviewPane())
                preview->ShowPreview(ad, click);
        // The page on show loads here, once. A list that is not on show (refreshed beside the one that is)
        // loads nothing: the page shows the selection of the list on show.
        if (IsSelectedOnShow(ad))
            sheet->UpdateScheduleTabTitle(-1);
    }
    void ShowStatusInOrderInfo(const wxString& statusName) override
    {
        const CMainPropertySheet* sheet = CMainPropertySheet::Instance();
        COrderInfoPanel* panel = COrderInfoPanel::Get();
        if (panel && sheet && sheet->GetSelection() == kDetailOrderInfo)
            panel->SetStatusColour(statusName);
    }
};
}  // namespace

IPrintListHost& MainFramePrintListHost()
{
    static CFramePrintListHost host;
    return host;
}
