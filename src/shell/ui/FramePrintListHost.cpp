#include "src/shell/ui/FramePrintListHost.h"

#include "src/panes/ui/COrderInfoPanel.h"
#include "src/printlist/PrintListHost.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

namespace
{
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
            ClearPendingDetailAd();
            return;
        }
        // One click: the preview, the shown page now and the pages at idle
        // time fail with one box between them.
        const CWebserviceWork click;
        const CWebserviceErrorScope oneReport(click);
        if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
            if (IPreviewPane* preview = splitter->GetPreviewPane())
                preview->ShowPreview(ad, click);
        // The page on show loads once, at the next idle time: loading it here
        // too read everything twice per click, and a failed read told twice.
        sheet->RetitleSchedulePage();
        SetPendingDetailAd(ad, click);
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
