#include "src/shell/ui/CHtmlPrinting.h"

#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ui/CPagePreview.h"
#include "src/shell/ui/CPageSetupDialog.h"
#include "src/shell/ui/PagedPrintouts.h"

#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/generic/prntdlgg.h>
#include <wx/intl.h>
#include <wx/math.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/toplevel.h>

#include <memory>
#include <utility>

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


bool CPageSetupDialog::TransferDataToWindow()
{
    if (!wxGenericPageSetupDialog::TransferDataToWindow())
        return false;
    const wxPrintData& print = m_pageData.GetPrintData();
    const wxSize size = print.GetPaperSize();
    m_own = print.GetPaperId() == wxPAPER_NONE && size.x > 0 && size.y > 0 ? size : wxSize();
    if (!m_paperTypeChoice || m_own == wxSize())
        return true;
    const wxString label = wxString::Format(_("Own size, %d x %d mm"), m_own.x, m_own.y);
    int entry = m_paperTypeChoice->FindString(label);
    if (entry == wxNOT_FOUND)
        entry = m_paperTypeChoice->Append(label);
    m_paperTypeChoice->SetSelection(entry);
    return true;
}

bool CPageSetupDialog::TransferDataFromWindow()
{
    // The toolkit reads the entry chosen as its paper of that place.
    const int shown = m_paperTypeChoice ? m_paperTypeChoice->GetSelection() : wxNOT_FOUND;
    const bool own = m_own != wxSize() && shown >= static_cast<int>(wxThePrintPaperDatabase->GetCount());
    if (own)
        m_paperTypeChoice->SetSelection(0);
    const bool taken = wxGenericPageSetupDialog::TransferDataFromWindow();
    if (own)
    {
        m_paperTypeChoice->SetSelection(shown);
        m_pageData.SetPaperSize(m_own);
        m_pageData.GetPrintData().SetPaperId(wxPAPER_NONE);
        m_pageData.GetPrintData().SetPaperSize(m_own);
    }
    return taken;
}

std::unique_ptr<CPageSetupDialog> NewPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data)
{
    auto dialog = std::make_unique<CPageSetupDialog>(parent, data);
    // Its margins' labels stand in a column of their own beside the fields,
    // and its paper's in the frame's title: the toolkit names the fields by
    // none of them.
    NameToolkitControls(dialog.get(), {{wxPRINTID_PAPERSIZE, _("Paper size")},
                                       {wxPRINTID_LEFTMARGIN, _("Left margin (mm):")},
                                       {wxPRINTID_TOPMARGIN, _("Top margin (mm):")},
                                       {wxPRINTID_RIGHTMARGIN, _("Right margin (mm):")},
                                       {wxPRINTID_BOTTOMMARGIN, _("Bottom margin (mm):")}});
    return dialog;
}

wxPrintout* CHtmlPrinting::WholePrintout(wxHtmlPrintout* printout, bool owned)
{
    return new CWholePrintout(printout, owned);
}

bool CHtmlPrinting::DoPrint(wxHtmlPrintout* printout)
{
    // The caller deletes the HTML printout.
    std::unique_ptr<wxPrintout> whole(WholePrintout(printout, false));
    return Print(whole.get());
}

bool CHtmlPrinting::Print(wxPrintout* printout)
{
    wxPrintDialogData data(*GetPrintData());
    const wxSize sizeBefore = data.GetPrintData().GetPaperSize();
    if (!RunPrinter(printout, data))
        return false;
    wxPrintData& chosen = data.GetPrintData();
    // GTK's print window gives a paper of the user's own size in tenths of a
    // millimetre, where the toolkit keeps millimetres: the preview showed
    // such a paper as A4, and the next print window offered it ten times
    // larger.
    const wxSize size = chosen.GetPaperSize();
    if (chosen.GetPaperId() == wxPAPER_NONE && size != sizeBefore && size.x > 0 && size.y > 0)
        chosen.SetPaperSize(wxSize(wxRound(size.x / 10.0), wxRound(size.y / 10.0)));
    *GetPrintData() = chosen;
    return true;
}

KvPageFrame CHtmlPrinting::PageFrame() const
{
    const wxPageSetupDialogData& setup = *const_cast<CHtmlPrinting*>(this)->GetPageSetupData();
    KvPageFrame frame;
    for (int i = 0; i < 2; ++i)
    {
        frame.headers[i] = m_headers[i];
        frame.footers[i] = m_footers[i];
    }
    frame.marginTop = setup.GetMarginTopLeft().y;
    frame.marginBottom = setup.GetMarginBottomRight().y;
    frame.marginLeft = setup.GetMarginTopLeft().x;
    frame.marginRight = setup.GetMarginBottomRight().x;
    return frame;
}

bool CHtmlPrinting::PrintText(const wxString& html, const wxString& basePath)
{
    if (!basePath.empty())
        return wxHtmlEasyPrinting::PrintText(html, basePath);
    CHtmlTextPrintout printout(GetName(), PageFrame(), std::make_shared<const wxString>(html));
    return Print(&printout);
}

bool CHtmlPrinting::PreviewText(const wxString& html, const wxString& basePath)
{
    if (!basePath.empty())
        return wxHtmlEasyPrinting::PreviewText(html, basePath);
    // One text for the page shown and the page printed.
    const auto text = std::make_shared<const wxString>(html);
    return Preview(new CHtmlTextPrintout(GetName(), PageFrame(), text),
                   new CHtmlTextPrintout(GetName(), PageFrame(), text));
}

bool CHtmlPrinting::PrintResults(const std::shared_ptr<const CPrintedResults>& results)
{
    CResultsPrintout printout(GetName(), PageFrame(), results);
    return Print(&printout);
}

bool CHtmlPrinting::PreviewResults(const std::shared_ptr<const CPrintedResults>& results)
{
    return Preview(new CResultsPrintout(GetName(), PageFrame(), results),
                   new CResultsPrintout(GetName(), PageFrame(), results));
}

void CHtmlPrinting::SetHeader(const wxString& header, int pages)
{
    wxHtmlEasyPrinting::SetHeader(header, pages);
    if (pages == wxPAGE_ALL || pages == wxPAGE_EVEN)
        m_headers[0] = header;
    if (pages == wxPAGE_ALL || pages == wxPAGE_ODD)
        m_headers[1] = header;
}

void CHtmlPrinting::SetFooter(const wxString& footer, int pages)
{
    wxHtmlEasyPrinting::SetFooter(footer, pages);
    if (pages == wxPAGE_ALL || pages == wxPAGE_EVEN)
        m_footers[0] = footer;
    if (pages == wxPAGE_ALL || pages == wxPAGE_ODD)
        m_footers[1] = footer;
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
    // Its pictures are read by the toolkit's own printout.
    return preview ? wxHtmlEasyPrinting::PreviewText(html, basePath) : wxHtmlEasyPrinting::PrintText(html, basePath);
}

bool CHtmlPrinting::DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2)
{
    // One printout is shown, the other printed from the preview's Print
    // button: that one is handed to the printer as the menu's print is.
    return Preview(printout1, WholePrintout(printout2, true));
}

bool CHtmlPrinting::Preview(wxPrintout* shown, wxPrintout* forPrinting)
{
    // Its Print button prints as File > Print does.
    auto* preview = new CPagePreview(shown, forPrinting, *GetPrintData(),
                                     [this](wxPrintout* printout) { return Print(printout); });
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    wxWindow* owner = GetParentWindow() ? wxGetTopLevelParent(GetParentWindow()) : nullptr;
    wxPreviewFrame* frame = CPagePreview::NewWindow(preview, GetParentWindow(), GetName() + _(" Preview"));
    // Most of the main window, at least the toolkit's own preview size, within the screen.
    wxSize size = owner ? owner->GetSize() * 4 / 5 : wxSize();
    size.IncTo(wxSize(650, 500));
    size.DecTo(wxDisplay(owner ? owner : static_cast<wxWindow*>(frame)).GetClientArea().GetSize());
    SetInsideSize(frame, size - FrameOf(frame));
    frame->CentreOnParent();
    frame->Show(true);
    // The keys (Escape closes, the arrows turn pages) reach the preview only
    // through its page; without the focus they went to the main window.
    frame->Raise();
    if (preview->GetCanvas())
        preview->GetCanvas()->SetFocus();
    return true;
}
