#include "src/shell/ui/CHtmlPrinting.h"

#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/print.h>
#include <wx/toplevel.h>

#include <memory>

namespace
{
/// An HTML printout as the printer is given it: the same pages, laid out on
/// the printer's page as the HTML printout lays them out.
class CWholePrintout : public wxPrintout
{
public:
    CWholePrintout(wxHtmlPrintout* pages, bool owned) : wxPrintout(pages->GetTitle()), m_pages(pages), m_owned(owned)
    {
    }
    ~CWholePrintout() override
    {
        if (m_owned)
            delete m_pages;
    }

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        m_pages->GetPageInfo(minPage, maxPage, pageFrom, pageTo);
        // Not counted yet, the HTML printout gives no last page (-1), which
        // the printer takes for a range of the first page alone; no range
        // at all is every page.
        if (*pageTo < *pageFrom)
        {
            *pageFrom = *minPage;
            *pageTo = 0;
        }
    }
    void OnPreparePrinting() override
    {
        // The page the printer measured, for the HTML printout to lay out on.
        m_pages->SetDC(GetDC());
        int x = 0;
        int y = 0;
        GetPPIScreen(&x, &y);
        m_pages->SetPPIScreen(x, y);
        GetPPIPrinter(&x, &y);
        m_pages->SetPPIPrinter(x, y);
        GetPageSizePixels(&x, &y);
        m_pages->SetPageSizePixels(x, y);
        GetPageSizeMM(&x, &y);
        m_pages->SetPageSizeMM(x, y);
        m_pages->SetPaperRectPixels(GetPaperRectPixels());
        m_pages->OnPreparePrinting();
    }
    void SetPreview(wxPrintPreview* preview) override
    {
        wxPrintout::SetPreview(preview);
        m_pages->SetPreview(preview);
    }
    bool OnBeginDocument(int startPage, int endPage) override
    {
        m_pages->SetDC(GetDC());
        return m_pages->OnBeginDocument(startPage, endPage);
    }
    void OnEndDocument() override { m_pages->OnEndDocument(); }
    void OnBeginPrinting() override { m_pages->OnBeginPrinting(); }
    void OnEndPrinting() override { m_pages->OnEndPrinting(); }
    bool HasPage(int page) override { return m_pages->HasPage(page); }
    bool OnPrintPage(int page) override
    {
        m_pages->SetDC(GetDC());
        return m_pages->OnPrintPage(page);
    }

private:
    wxHtmlPrintout* m_pages;
    bool m_owned;
};
}  // namespace

wxPrintout* CHtmlPrinting::WholePrintout(wxHtmlPrintout* printout, bool owned)
{
    return new CWholePrintout(printout, owned);
}

bool CHtmlPrinting::DoPrint(wxHtmlPrintout* printout)
{
    // The caller deletes the HTML printout.
    std::unique_ptr<wxPrintout> whole(WholePrintout(printout, false));
    wxPrintDialogData data(*GetPrintData());
    if (!RunPrinter(whole.get(), data))
        return false;
    *GetPrintData() = data.GetPrintData();
    return true;
}

bool CHtmlPrinting::RunPrinter(wxPrintout* printout, wxPrintDialogData& data)
{
    wxPrinter printer(&data);
    if (!printer.Print(GetParentWindow(), printout, true))
        return false;
    data = printer.GetPrintDialogData();
    return true;
}

bool CHtmlPrinting::PrintProof(const wxString& html, const wxString& basePath, bool preview)
{
    // The printing object keeps the results' header (their date and page
    // count) from an earlier Print Ads: it is no part of a proof.
    SetHeader(wxString(), wxPAGE_ALL);
    return preview ? PreviewText(html, basePath) : PrintText(html, basePath);
}

bool CHtmlPrinting::DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2)
{
    // One printout is shown, the other printed from the preview's Print
    // button: that one is handed to the printer as the menu's print is.
    wxPrintDialogData data(*GetPrintData());
    auto* preview = new wxPrintPreview(printout1, WholePrintout(printout2, true), &data);
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    wxWindow* owner = GetParentWindow() ? wxGetTopLevelParent(GetParentWindow()) : nullptr;
    auto* frame = new wxPreviewFrame(preview, GetParentWindow(), GetName() + _(" Preview"));
    frame->Initialize();
    // Most of the main window, at least the toolkit's own preview size, within the screen.
    wxSize size = owner ? owner->GetSize() * 4 / 5 : wxSize();
    size.IncTo(wxSize(650, 500));
    size.DecTo(wxDisplay(owner ? owner : static_cast<wxWindow*>(frame)).GetClientArea().GetSize());
    frame->SetClientSize(size - FrameOf(frame));
    frame->CentreOnParent();
    frame->Show(true);
    // The keys (Escape closes, the arrows turn pages) reach the preview only
    // through its page; without the focus they went to the main window.
    frame->Raise();
    if (preview->GetCanvas())
        preview->GetCanvas()->SetFocus();
    return true;
}

/// A column's width as the printout lays it out: the printout scales its
/// layout from 96 pixels an inch to the printer's and its fonts from the
/// screen's to the printer's, so the screen, taken as the printer, gives the
/// same proportions. Laid out as narrow as it goes, the table is as wide as
/// its stated width or its widest unbreakable text: the printout wraps the
/// rest (a header of two words, a name) where the page has no more room, so
/// that is the room the column needs on the page.
long CHtmlPrinting::ColumnWidth(const wxString& columnTable)
{
    wxBitmap canvas(8, 8);
    wxMemoryDC dc(canvas);
    const double pixelScale = dc.GetPPI().y / 96.0;
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc, pixelScale, 1.0);
    renderer.SetSize(1, 1 << 20);
    renderer.SetHtmlText("<html><body>" + columnTable + "</body></html>");
    // A pixel to spare for the rounding of each scale.
    return static_cast<long>(renderer.GetTotalWidth() / pixelScale) + 2;
}
