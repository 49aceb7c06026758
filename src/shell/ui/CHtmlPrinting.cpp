#include "src/shell/ui/CHtmlPrinting.h"

#include "Common/DialogCommon/ToolkitSizes.h"
#include "platform/WallTime.h"
#include "platform/Clock.h"

#include <wx/datetime.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>
#include <wx/infobar.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// As the toolkit's HTML printout has them: a layout pixel is a 96th of an
// inch, the text's base size is 12 points, and the header and the footer
// stand 5 mm from the text.
constexpr double kLayoutDpi = 96.0;
constexpr int kPrintFontSize = 12;
constexpr float kHeaderSpace = 5;

/// The children of a container of many (a long table's cells), which a page
/// needs only a few of: for a page, the container is given only those that
/// reach into it (and its first, which it starts from), so that finding the
/// page's end and drawing it take the page's cells, not the document's. The
/// toolkit lays out, finds page breaks and draws as ever on what it is given.
/// Only where the children come in order down the page and none changes the
/// font or colour: the toolkit applies such a change even in a child off the
/// page, for the children after it.
class CPageWindow
{
public:
    /// The windows of the containers of many children in `root`.
    static std::vector<CPageWindow> Find(wxHtmlContainerCell* root)
    {
        std::vector<CPageWindow> windows;
        Collect(root, windows);
        return windows;
    }

    /// Hands the container the children reaching into `top`..`bottom`
    /// (positions as the root's parent has them) until Restore.
    void Narrow(int top, int bottom)
    {
        const size_t count = m_children.size();
        // The first child that reaches `top`, and the first below `bottom`.
        const size_t from = static_cast<size_t>(std::lower_bound(m_reach.begin(), m_reach.end(), top) - m_reach.begin());
        const size_t to = static_cast<size_t>(std::upper_bound(m_tops.begin(), m_tops.end(), bottom) - m_tops.begin());
        const size_t first = std::max<size_t>(from, 1);
        if (first >= to)
        {
            if (count > 1)
                Link(m_children[0], nullptr);
            return;
        }
        if (first > 1)
            Link(m_children[0], m_children[first]);
        if (to < count)
            Link(m_children[to - 1], nullptr);
    }
    void Restore()
    {
        for (auto it = m_changed.rbegin(); it != m_changed.rend(); ++it)
            it->first->SetNext(it->second);
        m_changed.clear();
    }

private:
    explicit CPageWindow(wxHtmlContainerCell* container) : m_container(container) {}

    static void Collect(wxHtmlCell* cell, std::vector<CPageWindow>& windows)
    {
        auto* container = dynamic_cast<wxHtmlContainerCell*>(cell);
        if (!container)
            return;
        size_t count = 0;
        for (wxHtmlCell* child = container->GetFirstChild(); child; child = child->GetNext())
        {
            Collect(child, windows);
            ++count;
        }
        if (count < kMany)
            return;
        CPageWindow window(container);
        if (window.Measure())
            windows.push_back(std::move(window));
    }

    /// Notes where each child is; false where they are not in order down the
    /// page or one changes the font or colour.
    bool Measure()
    {
        int origin = 0;
        for (const wxHtmlCell* cell = m_container; cell; cell = cell->GetParent())
            origin += cell->GetPosY();
        int reach = INT_MIN;
        for (wxHtmlCell* child = m_container->GetFirstChild(); child; child = child->GetNext())
        {
            const int top = origin + child->GetPosY();
            if ((!m_tops.empty() && top < m_tops.back()) || ChangesDrawing(child))
                return false;
            reach = std::max(reach, top + child->GetHeight());
            m_children.push_back(child);
            m_tops.push_back(top);
            m_reach.push_back(reach);
        }
        return true;
    }

    static bool ChangesDrawing(const wxHtmlCell* cell)
    {
        if (dynamic_cast<const wxHtmlFontCell*>(cell) || dynamic_cast<const wxHtmlColourCell*>(cell))
            return true;
        for (const wxHtmlCell* child = cell->GetFirstChild(); child; child = child->GetNext())
            if (ChangesDrawing(child))
                return true;
        return false;
    }

    void Link(wxHtmlCell* cell, wxHtmlCell* next)
    {
        m_changed.emplace_back(cell, cell->GetNext());
        cell->SetNext(next);
    }

    static constexpr size_t kMany = 64;
    wxHtmlContainerCell* m_container;
    std::vector<wxHtmlCell*> m_children;
    std::vector<int> m_tops;   // where each child starts
    std::vector<int> m_reach;  // how far down any child up to this one reaches
    std::vector<std::pair<wxHtmlCell*, wxHtmlCell*>> m_changed;  // cells and their own next
};

/// Narrows the windows to the lines `top`..`bottom` while it lives.
class CNarrowed
{
public:
    CNarrowed(std::vector<CPageWindow>& windows, int top, int bottom) : m_windows(windows)
    {
        for (CPageWindow& window : m_windows)
            window.Narrow(top, bottom);
    }
    ~CNarrowed()
    {
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            it->Restore();
    }
    CNarrowed(const CNarrowed&) = delete;
    CNarrowed& operator=(const CNarrowed&) = delete;

private:
    std::vector<CPageWindow>& m_windows;
};

/// An HTML text's pages, a text that reads no files (no pictures): laid out, broken into pages and drawn as the
/// toolkit's HTML printout does, its header and footer too; and as the
/// printer is given a printout: before its pages are counted (they are
/// counted on the printer's page, known only once the print window is
/// answered), it asks for every page.
class CHtmlTextPrintout : public wxPrintout
{
public:
    CHtmlTextPrintout(const wxString& title, const wxString& html, const wxString (&headers)[2], const wxString (&footers)[2],
                      const wxPageSetupDialogData& setup)
        : wxPrintout(title), m_html(html), m_headers{headers[0], headers[1]},
          m_footers{footers[0], footers[1]}, m_marginTop(setup.GetMarginTopLeft().y),
          m_marginBottom(setup.GetMarginBottomRight().y), m_marginLeft(setup.GetMarginTopLeft().x),
          m_marginRight(setup.GetMarginBottomRight().x)
    {
        m_parser.SetStandardFonts(kPrintFontSize);
    }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = 1;
        *maxPage = m_breaks.empty() ? INT_MAX : static_cast<int>(m_breaks.size()) - 1;
        *pageFrom = 1;
        // Not counted yet: no range at all is every page, where a last page
        // before the first would be the first page alone.
        *pageTo = m_breaks.empty() ? 0 : static_cast<int>(m_breaks.size()) - 1;
    }
    bool HasPage(int page) override { return page > 0 && static_cast<size_t>(page) < m_breaks.size(); }

    void OnPreparePrinting() override
    {
        const Scale scale = PageScale();
        int dcWidth = 0;
        int dcHeight = 0;
        GetDC()->GetSize(&dcWidth, &dcHeight);
        GetDC()->SetUserScale(static_cast<double>(dcWidth) / scale.pageWidth,
                              static_cast<double>(dcHeight) / scale.pageHeight);

        m_headerRenderer.SetDC(GetDC(), scale.pixels, scale.fonts);
        m_headerRenderer.SetSize(static_cast<int>(scale.ppmmH * (scale.mmWidth - m_marginLeft - m_marginRight)),
                                 static_cast<int>(scale.ppmmV * (scale.mmHeight - m_marginTop - m_marginBottom)));
        m_headerHeight = MeasuredHeight(m_headers, m_headerHeight);
        m_footerHeight = MeasuredHeight(m_footers, m_footerHeight);

        m_renderer.SetDC(GetDC(), scale.pixels, scale.fonts);
        const int areaWidth = static_cast<int>(scale.ppmmH * (scale.mmWidth - m_marginLeft - m_marginRight));
        int areaHeight = static_cast<int>(scale.ppmmV * (scale.mmHeight - m_marginTop - m_marginBottom));
        if (m_headerHeight)
            areaHeight -= static_cast<int>(m_headerHeight + kHeaderSpace * scale.ppmmV);
        if (m_footerHeight)
            areaHeight -= static_cast<int>(m_footerHeight + kHeaderSpace * scale.ppmmV);
        m_renderer.SetSize(areaWidth, areaHeight);
        m_areaHeight = areaHeight;

        m_windows.clear();
        m_parser.SetDC(GetDC(), scale.pixels, scale.fonts);
        m_cells.reset(static_cast<wxHtmlContainerCell*>(m_parser.Parse(m_html)));
        if (!m_cells)
            return;
        m_renderer.SetHtmlCell(*m_cells);
        m_windows = CPageWindow::Find(m_cells.get());

        if (CheckFit(wxSize(areaWidth, areaHeight),
                     wxSize(m_renderer.GetTotalWidth(), m_renderer.GetTotalHeight())) ||
            IsPreview())
            CountPages();
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (!dc || !dc->IsOk())
            return false;
        if (HasPage(page))
            RenderPage(dc, page);
        return true;
    }

private:
    struct Scale
    {
        int pageWidth = 0;
        int pageHeight = 0;
        int mmWidth = 0;
        int mmHeight = 0;
        float ppmmH = 0;
        float ppmmV = 0;
        double pixels = 1;
        double fonts = 1;
    };

    Scale PageScale()
    {
        Scale scale;
        GetPageSizePixels(&scale.pageWidth, &scale.pageHeight);
        GetPageSizeMM(&scale.mmWidth, &scale.mmHeight);
        scale.ppmmH = static_cast<float>(scale.pageWidth) / scale.mmWidth;
        scale.ppmmV = static_cast<float>(scale.pageHeight) / scale.mmHeight;
        int x = 0;
        int printerY = 0;
        int screenY = 0;
        GetPPIPrinter(&x, &printerY);
        GetPPIScreen(&x, &screenY);
        scale.pixels = printerY / kLayoutDpi;
        scale.fonts = static_cast<double>(printerY) / screenY;
        return scale;
    }

    /// The height of the even pages' text, else the odd pages', laid out for
    /// the first page; `otherwise` without either.
    int MeasuredHeight(const wxString (&texts)[2], int otherwise)
    {
        const wxString& text = !texts[0].empty() ? texts[0] : texts[1];
        if (text.empty())
            return otherwise;
        m_headerRenderer.SetHtmlText(Translated(text, 1));
        return m_headerRenderer.GetTotalHeight();
    }

    /// A text wider than the page is cut at its edge: the preview says so
    /// above its pages; a print asks first, and prints nothing if cancelled.
    bool CheckFit(const wxSize& pageArea, const wxSize& docArea) const
    {
        if (docArea.x <= pageArea.x)
            return true;
        if (wxPrintPreview* const preview = GetPreview())
        {
            wxFrame* const parent = preview->GetFrame();
            wxSizer* const sizer = parent ? parent->GetSizer() : nullptr;
            if (!sizer)
                return false;
            auto* const bar = new wxInfoBar(parent);
            sizer->Add(bar, wxSizerFlags().Expand());
            bar->ShowMessage(_("This document doesn't fit on the page horizontally and "
                               "will be truncated when it is printed."),
                             wxICON_WARNING);
            return true;
        }
        wxMessageDialog dialog(nullptr,
                               wxString::Format(_("The document \"%s\" doesn't fit on the page "
                                                  "horizontally and will be truncated if printed.\n"
                                                  "\n"
                                                  "Would you like to proceed with printing it nevertheless?"),
                                                GetTitle()),
                               _("Printing"), wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
        dialog.SetExtendedMessage(_("If possible, try changing the layout parameters to "
                                    "make the printout more narrow."));
        dialog.SetOKLabel(wxID_PRINT);
        return dialog.ShowModal() != wxID_CANCEL;
    }

    void CountPages()
    {
        wxBusyCursor wait;
        m_breaks.clear();
        for (int at = 0; at != wxNOT_FOUND;)
        {
            m_breaks.push_back(at);
            // The break is found among the cells of the page from `at`.
            const CNarrowed narrowed(m_windows, at, at + m_areaHeight);
            at = m_renderer.FindNextPageBreak(at);
        }
    }

    void RenderPage(wxDC* dc, int page)
    {
        wxBusyCursor wait;
        const Scale scale = PageScale();
        int dcWidth = 0;
        int dcHeight = 0;
        dc->GetSize(&dcWidth, &dcHeight);
        dc->SetUserScale(static_cast<double>(dcWidth) / scale.pageWidth,
                         static_cast<double>(dcHeight) / scale.pageHeight);
        m_renderer.SetDC(dc, scale.pixels, scale.fonts);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const int from = m_breaks[static_cast<size_t>(page) - 1];
        const int to = m_breaks[static_cast<size_t>(page)];
        {
            const CNarrowed narrowed(m_windows, from, from + (to == INT_MAX ? m_areaHeight : to - from));
            m_renderer.Render(static_cast<int>(scale.ppmmH * m_marginLeft),
                              static_cast<int>(scale.ppmmV * (m_marginTop + (m_headerHeight == 0 ? 0 : kHeaderSpace)) +
                                               m_headerHeight),
                              from, to);
        }
        m_headerRenderer.SetDC(dc, scale.pixels, scale.fonts);
        if (!m_headers[page % 2].empty())
        {
            m_headerRenderer.SetHtmlText(Translated(m_headers[page % 2], page));
            m_headerRenderer.Render(static_cast<int>(scale.ppmmH * m_marginLeft),
                                    static_cast<int>(scale.ppmmV * m_marginTop));
        }
        if (!m_footers[page % 2].empty())
        {
            m_headerRenderer.SetHtmlText(Translated(m_footers[page % 2], page));
            m_headerRenderer.Render(static_cast<int>(scale.ppmmH * m_marginLeft),
                                    static_cast<int>(scale.pageHeight - scale.ppmmV * m_marginBottom - m_footerHeight));
        }
    }

    /// The header's or footer's fields filled in for `page`. Before the
    /// pages are counted, the count is as the toolkit's printout has it then.
    wxString Translated(const wxString& text, int page) const
    {
        wxString r = text;
        r.Replace("@PAGENUM@", wxString::Format("%i", page));
        r.Replace("@PAGESCNT@", wxString::Format("%lu", static_cast<unsigned long>(m_breaks.size() - 1)));
        const wxDateTime now = CClock::Now();
        r.Replace("@DATE@", WallTime::Format(now, "%x"));
        r.Replace("@TIME@", WallTime::Format(now, "%X"));
        r.Replace("@TITLE@", GetTitle());
        return r;
    }

    wxString m_html;
    wxString m_headers[2];
    wxString m_footers[2];
    float m_marginTop;
    float m_marginBottom;
    float m_marginLeft;
    float m_marginRight;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    int m_areaHeight = 0;
    wxHtmlWinParser m_parser;
    std::unique_ptr<wxHtmlContainerCell> m_cells;
    wxHtmlDCRenderer m_renderer;
    wxHtmlDCRenderer m_headerRenderer;
    std::vector<CPageWindow> m_windows;
    std::vector<int> m_breaks;  // where each page starts, and where the last ends
};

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
    return Print(whole.get());
}

bool CHtmlPrinting::Print(wxPrintout* printout)
{
    wxPrintDialogData data(*GetPrintData());
    if (!RunPrinter(printout, data))
        return false;
    *GetPrintData() = data.GetPrintData();
    return true;
}

wxPrintout* CHtmlPrinting::NewPrintout(const wxString& html) const
{
    return new CHtmlTextPrintout(GetName(), html, m_headers, m_footers,
                                 *const_cast<CHtmlPrinting*>(this)->GetPageSetupData());
}

bool CHtmlPrinting::PrintText(const wxString& html, const wxString& basePath)
{
    if (!basePath.empty())
        return wxHtmlEasyPrinting::PrintText(html, basePath);
    std::unique_ptr<wxPrintout> printout(NewPrintout(html));
    return Print(printout.get());
}

bool CHtmlPrinting::PreviewText(const wxString& html, const wxString& basePath)
{
    if (!basePath.empty())
        return wxHtmlEasyPrinting::PreviewText(html, basePath);
    return Preview(NewPrintout(html), NewPrintout(html));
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
    wxPrintDialogData data(*GetPrintData());
    auto* preview = new wxPrintPreview(shown, forPrinting, &data);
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
