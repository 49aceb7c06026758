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
/// What the catalog page on show selects, beside a reference a list sent.
enum class ShownSelection
{
    None,     ///< no row: the list on show is empty or selects nothing
    This,     ///< the one row it selects is the reference's ad
    Another,  ///< the one row it selects is another ad
    Several   ///< several rows: the detail pages load nothing
};

ShownSelection SelectionOnShow(const AdReference& ad)
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    IAdListView* list = catalog ? catalog->ListOfPage(catalog->GetCurrentPage()) : nullptr;
    if (!list)
        return ShownSelection::None;
    const std::vector<int> selected = list->GetSelectedRows();
    if (selected.empty())
        return ShownSelection::None;
    if (selected.size() > 1)
        return ShownSelection::Several;
    const AdReference shown = list->GetAdReference(selected.front());
    return shown.kind == ad.kind && shown.row == ad.row && shown.adNumber == ad.adNumber ? ShownSelection::This
                                                                                          : ShownSelection::Another;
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
        // The pages and the preview show the selection of the list on show
        // only: a list beside it (emptied or refilled by the same search or
        // refresh) changes nothing there.
        const ShownSelection onShow = SelectionOnShow(ad);
        if (ad.kind == kAdRefNone)
        {
            if (onShow == ShownSelection::This || onShow == ShownSelection::Another)
                return;
            if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
                if (IPreviewPane* preview = splitter->GetPreviewPane())
                    preview->ShowNoPreview();
            const AdReference none = CMainPropertySheet::NoAdOfShownList();
            for (int page = kDetailOrderInfo; page <= kDetailCustomerInfo; ++page)
                sheet->LoadPage(page, none);
            return;
        }
        if (onShow == ShownSelection::Another)
            return;
        // One click: the preview and the page on show fail with one box
        // between them.
        const CWebserviceWork click;
        const CWebserviceErrorScope oneReport(click);
        if (onShow != ShownSelection::None)
            if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
                if (IPreviewPane* preview = splitter->GetPreviewPane())
                    preview->ShowPreview(ad, click);
        // The page on show loads here, once: the selection of the list on
        // show (with several rows, nothing; with none, an empty page).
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
