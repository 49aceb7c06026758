#include "src/shell/ui/PagedPrintouts.h"

#include "platform/Clock.h"
#include "platform/WallTime.h"

#include <wx/datetime.h>
#include <wx/dcclient.h>
#include <wx/html/htmlcell.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>
#include <wx/gtk/print.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace
{
// As the toolkit's HTML printout has them: a layout pixel is a 96th of an
// inch, the text's base size is 12 points, and the header and the footer
// stand 5 mm from the text.
constexpr double kLayoutDpi = 96.0;
constexpr int kPrintFontSize = 12;
constexpr float kHeaderSpace = 5;
}  // namespace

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

namespace
{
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

/// The print data of the toolkit's printer device, which keeps it to itself.
struct CPrinterData : wxGtkPrinterDCImpl
{
    static wxPrintData& Of(wxGtkPrinterDCImpl& printer)
    {
        return (printer.*(&CPrinterData::GetPrintData))();
    }
};

/// Ends the toolkit's print job that draws on `dc`, if one does: after its
/// print window, only the job can decide that nothing is printed.
void CancelPrintJob(wxDC* dc)
{
    auto* printer = dc ? dynamic_cast<wxGtkPrinterDCImpl*>(dc->GetImpl()) : nullptr;
    auto* native = printer ? dynamic_cast<wxGtkPrintNativeData*>(CPrinterData::Of(*printer).GetNativeData()) : nullptr;
    if (native && native->GetPrintJob())
        gtk_print_operation_cancel(native->GetPrintJob());
}
}  // namespace

// ---- CPagedPrintout -----------------------------------------------------------------

struct CPagedPrintout::Scale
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

CPagedPrintout::CPagedPrintout(const wxString& title, const KvPageFrame& frame) : wxPrintout(title), m_frame(frame)
{
    m_parser.SetStandardFonts(kPrintFontSize);
}

void CPagedPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *pageFrom = 1;
    if (!m_prepared)
    {
        // Not counted yet: no range at all is every page, where a last page
        // before the first would be the first page alone.
        *maxPage = INT_MAX;
        *pageTo = 0;
        return;
    }
    // A printer is never handed no page at all: it takes that for an error.
    *maxPage = std::max(1, m_pages);
    *pageTo = *maxPage;
}

bool CPagedPrintout::HasPage(int page)
{
    return !m_abandoned && page > 0 && page <= m_pages;
}

CPagedPrintout::Scale CPagedPrintout::PageScale()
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

int CPagedPrintout::MeasuredHeight(const wxString (&texts)[2])
{
    // The even pages' text, else the odd pages', laid out for the first page.
    const wxString& text = !texts[0].empty() ? texts[0] : texts[1];
    if (text.empty())
        return 0;
    m_headerRenderer.SetHtmlText(Translated(text, 1));
    return m_headerRenderer.GetTotalHeight();
}

void CPagedPrintout::OnPreparePrinting()
{
    m_pages = 0;
    m_prepared = m_counted = m_stopped = m_abandoned = m_cut = false;
    const Scale scale = PageScale();
    m_pixelScale = scale.pixels;
    m_fontScale = scale.fonts;
    const int areaWidth = static_cast<int>(scale.ppmmH * (scale.mmWidth - m_frame.marginLeft - m_frame.marginRight));
    int areaHeight = static_cast<int>(scale.ppmmV * (scale.mmHeight - m_frame.marginTop - m_frame.marginBottom));

    m_headerRenderer.SetDC(&m_layoutDC, scale.pixels, scale.fonts);
    m_headerRenderer.SetSize(areaWidth, areaHeight);
    m_headerHeight = MeasuredHeight(m_frame.headers);
    m_footerHeight = MeasuredHeight(m_frame.footers);
    if (m_headerHeight)
        areaHeight -= static_cast<int>(m_headerHeight + kHeaderSpace * scale.ppmmV);
    if (m_footerHeight)
        areaHeight -= static_cast<int>(m_footerHeight + kHeaderSpace * scale.ppmmV);

    m_parser.SetDC(&m_layoutDC, scale.pixels, scale.fonts);
    const double mmWidth = scale.mmWidth - m_frame.marginLeft - m_frame.marginRight;
    const int pageWidth = std::max(100, static_cast<int>(mmWidth * kLayoutDpi / 25.4));
    bool cut = false;
    bool prepared = false;
    {
        const wxBusyCursor wait;
        prepared = Prepare(m_layoutDC, areaWidth, std::max(1, areaHeight), pageWidth, cut);
    }
    if (!prepared)
    {
        m_counted = true;
        return;
    }
    m_prepared = true;
    m_cut = cut;
    if (IsPreview())
    {
        // The first page at once; the preview counts the others.
        CountPages(std::chrono::milliseconds(0));
        return;
    }
    if (m_cut)
    {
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
        if (dialog.ShowModal() == wxID_CANCEL)
        {
            Abandon();
            return;
        }
    }
    if (!CountForPrinting())
        Abandon();
}

void CPagedPrintout::Abandon()
{
    m_abandoned = true;
    StopCounting();
    CancelPrintJob(GetDC());
}

bool CPagedPrintout::CountPages(std::chrono::milliseconds budget)
{
    if (m_counted)
        return true;
    const auto until = std::chrono::steady_clock::now() + budget;
    do
    {
        if (!NextPage())
        {
            m_counted = true;
            return true;
        }
        ++m_pages;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

/// The progress of a print's long work, shown once it has taken more than a
/// moment, with Cancel.
class CPagedPrintout::Progress
{
public:
    /// False when the user pressed Cancel. Told a few times a second at most.
    bool Update(double share, const wxString& text)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_told < std::chrono::milliseconds(m_box ? 100 : 500))
            return true;
        m_told = now;
        if (!m_box)
            m_box = std::make_unique<wxProgressDialog>(_("Printing"), text, 1000, nullptr,
                                                       wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE |
                                                           wxPD_ELAPSED_TIME);
        return m_box->Update(std::min(999, static_cast<int>(share * 1000)), text);
    }

private:
    std::chrono::steady_clock::time_point m_told = std::chrono::steady_clock::now();
    std::unique_ptr<wxProgressDialog> m_box;
};

CPagedPrintout::~CPagedPrintout() = default;

bool CPagedPrintout::CountForPrinting()
{
    wxBusyCursor wait;
    Progress progress;
    while (!CountPages(std::chrono::milliseconds(100)))
        if (!progress.Update(CountedShare(), wxString::Format(_("Laying out page %d..."), m_pages)))
            return false;
    return true;
}

void CPagedPrintout::OnBeginPrinting()
{
    m_drawing.reset();
    if (!IsPreview())
        m_drawing = std::make_unique<Progress>();
}

void CPagedPrintout::OnEndPrinting()
{
    m_drawing.reset();
}

double CPagedPrintout::CountedShare() const
{
    return m_counted ? 1.0 : std::min(1.0, std::max(0.0, Share()));
}

void CPagedPrintout::StopCounting()
{
    if (m_counted)
        return;
    m_counted = true;
    m_stopped = true;
}

bool CPagedPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !dc->IsOk())
        return false;
    if (HasPage(page))
        RenderPage(dc, page);
    // A long print says how far it has come, and stops on Cancel.
    if (m_drawing && !m_drawing->Update(static_cast<double>(page) / std::max(1, m_pages),
                                         wxString::Format(_("Printing page %d of %d..."), page, m_pages)))
        Abandon();
    return true;
}

void CPagedPrintout::RenderPage(wxDC* dc, int page)
{
    wxBusyCursor wait;
    const Scale scale = PageScale();
    int dcWidth = 0;
    int dcHeight = 0;
    dc->GetSize(&dcWidth, &dcHeight);
    dc->SetUserScale(static_cast<double>(dcWidth) / scale.pageWidth, static_cast<double>(dcHeight) / scale.pageHeight);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    RenderText(*dc, page, static_cast<int>(scale.ppmmH * m_frame.marginLeft),
               static_cast<int>(scale.ppmmV * (m_frame.marginTop + (m_headerHeight == 0 ? 0 : kHeaderSpace)) +
                                m_headerHeight));
    // The header and the footer are laid out as the text is, then drawn.
    const auto render = [&](const wxString& text, int y) {
        m_headerRenderer.SetDC(&m_layoutDC, scale.pixels, scale.fonts);
        m_headerRenderer.SetHtmlText(Translated(text, page));
        m_headerRenderer.SetDC(dc, scale.pixels, scale.fonts);
        m_headerRenderer.Render(static_cast<int>(scale.ppmmH * m_frame.marginLeft), y);
    };
    if (!m_frame.headers[page % 2].empty())
        render(m_frame.headers[page % 2], static_cast<int>(scale.ppmmV * m_frame.marginTop));
    if (!m_frame.footers[page % 2].empty())
        render(m_frame.footers[page % 2],
               static_cast<int>(scale.pageHeight - scale.ppmmV * m_frame.marginBottom - m_footerHeight));
}

wxString CPagedPrintout::Translated(const wxString& text, int page) const
{
    // Before the pages are counted, the count is as the toolkit's printout
    // has it then; a preview still counting says that it does not know it.
    wxString count = wxString::Format("%d", m_pages);
    if (!m_prepared)
        count = wxString::Format("%lu", static_cast<unsigned long>(-1));
    else if (!m_counted || m_stopped)
        count = wxString::FromUTF8("\xE2\x80\xA6");
    wxString r = text;
    r.Replace("@PAGENUM@", wxString::Format("%i", page));
    r.Replace("@PAGESCNT@", count);
    const wxDateTime now = CClock::Now();
    r.Replace("@DATE@", WallTime::Format(now, "%x"));
    r.Replace("@TIME@", WallTime::Format(now, "%X"));
    r.Replace("@TITLE@", GetTitle());
    return r;
}

// ---- CHtmlTextPrintout --------------------------------------------------------------

CHtmlTextPrintout::CHtmlTextPrintout(const wxString& title, const KvPageFrame& frame,
                                     std::shared_ptr<const wxString> html)
    : CPagedPrintout(title, frame), m_html(std::move(html))
{
}

CHtmlTextPrintout::~CHtmlTextPrintout() = default;

bool CHtmlTextPrintout::Prepare(wxDC& dc, int areaWidth, int areaHeight, int, bool& cut)
{
    m_windows.clear();
    m_breaks.clear();
    m_next = 0;
    m_areaHeight = areaHeight;
    m_layout.SetDC(&dc, PixelScale(), FontScale());
    m_layout.SetSize(areaWidth, areaHeight);
    m_cells.reset(static_cast<wxHtmlContainerCell*>(Parser().Parse(*m_html)));
    if (!m_cells)
        return false;
    m_layout.SetHtmlCell(*m_cells);
    m_windows = CPageWindow::Find(m_cells.get());
    cut = m_layout.GetTotalWidth() > areaWidth;
    m_breaks.push_back(0);
    return true;
}

bool CHtmlTextPrintout::NextPage()
{
    if (m_next == wxNOT_FOUND)
        return false;
    int next = wxNOT_FOUND;
    {
        // The break is found among the cells of the page from `m_next`.
        const CNarrowed narrowed(m_windows, m_next, m_next + m_areaHeight);
        next = m_layout.FindNextPageBreak(m_next);
    }
    if (next == wxNOT_FOUND)
    {
        m_next = wxNOT_FOUND;
        return false;
    }
    m_breaks.push_back(next);
    m_next = next;
    return true;
}

double CHtmlTextPrintout::Share() const
{
    const int total = m_layout.GetTotalHeight();
    return total > 0 && m_next != wxNOT_FOUND ? static_cast<double>(m_next) / total : 1.0;
}

void CHtmlTextPrintout::RenderText(wxDC& dc, int page, int x, int y)
{
    const int from = m_breaks[static_cast<size_t>(page) - 1];
    const int to = m_breaks[static_cast<size_t>(page)];
    const CNarrowed narrowed(m_windows, from, from + (to == INT_MAX ? m_areaHeight : to - from));
    m_layout.SetDC(&dc, PixelScale(), FontScale());
    m_layout.Render(x, y, from, to);
    m_layout.SetDC(&LayoutDC(), PixelScale(), FontScale());
}

// ---- CResultsPrintout ---------------------------------------------------------------

struct CResultsPrintout::Chunk
{
    size_t part = 0;
    int from = 0;  // the part's rows laid out: [from, to)
    int to = 0;
    std::unique_ptr<wxHtmlContainerCell> cells;
    std::vector<int> tops;     // where each row of the table starts, its header row first
    std::vector<int> bottoms;  // and ends
    int height = 0;

    /// Where the header row ends and the rows begin.
    int Header() const { return tops.size() > 1 ? tops[1] : height; }
    /// Where row `row` of the part begins.
    int Top(int row) const
    {
        const size_t at = static_cast<size_t>(row - from) + 1;
        return at < tops.size() ? tops[at] : Header();
    }
    bool Holds(size_t p, int row) const { return part == p && row >= from && (row < to || from == to); }
};

CResultsPrintout::CResultsPrintout(const wxString& title, const KvPageFrame& frame,
                                   std::shared_ptr<const CPrintedResults> results)
    : CPagedPrintout(title, frame), m_results(std::move(results))
{
}

CResultsPrintout::~CResultsPrintout() = default;

bool CResultsPrintout::Prepare(wxDC&, int areaWidth, int areaHeight, int pageWidth, bool& cut)
{
    m_pages.clear();
    m_counting.reset();
    m_drawing.reset();
    m_next = Place();
    m_rowsPerPage = 8;
    m_areaWidth = areaWidth;
    m_areaHeight = areaHeight;
    if (!m_results)
        return false;
    m_parts = std::make_unique<CPrintedParts>(m_results->Split(pageWidth, PrintedResultsMeasure()));
    cut = false;
    return m_parts->Count() > 0;
}

namespace
{
/// The container in `cell` whose children are `count` containers, the
/// cells of a table; null when there is none.
wxHtmlContainerCell* TableCells(wxHtmlCell* cell, size_t count)
{
    auto* container = dynamic_cast<wxHtmlContainerCell*>(cell);
    if (!container)
        return nullptr;
    size_t children = 0;
    bool containers = true;
    for (wxHtmlCell* child = container->GetFirstChild(); child; child = child->GetNext())
    {
        ++children;
        containers = containers && dynamic_cast<wxHtmlContainerCell*>(child);
    }
    if (containers && children == count && count > 0)
        return container;
    for (wxHtmlCell* child = container->GetFirstChild(); child; child = child->GetNext())
        if (wxHtmlContainerCell* found = TableCells(child, count))
            return found;
    return nullptr;
}
}  // namespace

std::unique_ptr<CResultsPrintout::Chunk> CResultsPrintout::LayOut(size_t part, int from, int to)
{
    auto chunk = std::make_unique<Chunk>();
    chunk->part = part;
    chunk->from = from;
    chunk->to = to;
    chunk->cells.reset(static_cast<wxHtmlContainerCell*>(Parser().Parse(m_parts->Table(part, from, to))));
    if (!chunk->cells)
        return chunk;
    chunk->cells->SetIndent(0, wxHTML_INDENT_ALL, wxHTML_UNITS_PIXELS);
    chunk->cells->Layout(m_areaWidth);
    chunk->height = chunk->cells->GetHeight();
    const size_t columns = m_parts->Columns(part);
    const size_t rows = static_cast<size_t>(to - from) + 1;
    const wxHtmlContainerCell* table = TableCells(chunk->cells.get(), rows * columns);
    if (!table)
        return chunk;
    int origin = 0;
    for (const wxHtmlCell* cell = table; cell; cell = cell->GetParent())
        origin += cell->GetPosY();
    size_t index = 0;
    for (const wxHtmlCell* cell = table->GetFirstChild(); cell; cell = cell->GetNext(), ++index)
        if (index % columns == 0)
        {
            chunk->tops.push_back(origin + cell->GetPosY());
            chunk->bottoms.push_back(origin + cell->GetPosY() + cell->GetHeight());
        }
    return chunk;
}

bool CResultsPrintout::NextPage()
{
    if (!m_parts || m_next.part >= m_parts->Count())
    {
        m_counting.reset();
        return false;
    }
    const int rows = m_parts->Rows();
    // A few pages' rows are laid out at a time, and their pages counted
    // among them.
    int count = std::max(32, m_rowsPerPage * 4);
    for (;;)
    {
        if (!m_counting || !m_counting->Holds(m_next.part, m_next.row))
            m_counting = LayOut(m_next.part, m_next.row, std::min(rows, m_next.row + count));
        const Chunk& chunk = *m_counting;
        // Every page holds the part's header row above its rows.
        const int body = std::max(m_areaHeight - chunk.Header(), m_areaHeight / 3);
        const int top = chunk.Top(m_next.row) + m_next.offset;
        if (chunk.to < rows && chunk.height < top + body)
        {
            // The page reaches past the rows laid out: more, from its first.
            if (chunk.from == m_next.row)
                count = (chunk.to - chunk.from) * 2;
            m_counting.reset();
            continue;
        }
        int end = top + body;
        if (chunk.cells)
            chunk.cells->AdjustPagebreak(&end, body);
        // A line taller than a page is cut where the page ends.
        if (end <= top)
            end = top + body;
        end = std::min(end, chunk.height);
        Page page;
        page.start = m_next;
        page.from = chunk.from;
        page.to = chunk.to;
        page.length = std::max(0, end - top);
        m_pages.push_back(page);
        // The next page starts with the first row not wholly on this one.
        const size_t laid = chunk.tops.size();  // the header row and the rows
        size_t row = static_cast<size_t>(m_next.row - chunk.from) + 1;
        while (row < laid && chunk.bottoms[row] <= end)
            ++row;
        if (row >= laid)
            m_next = chunk.to < rows ? Place{m_next.part, chunk.to, 0} : Place{m_next.part + 1, 0, 0};
        else
            m_next = Place{m_next.part, chunk.from + static_cast<int>(row) - 1, std::max(0, end - chunk.tops[row])};
        const int onPage = m_next.part == page.start.part ? m_next.row - page.start.row : rows - page.start.row;
        m_rowsPerPage = std::max(1, onPage);
        return true;
    }
}

double CResultsPrintout::Share() const
{
    if (!m_parts || m_parts->Count() == 0)
        return 1.0;
    const double parts = static_cast<double>(m_parts->Count());
    const int rows = std::max(1, m_parts->Rows());
    return (m_next.part + static_cast<double>(m_next.row) / rows) / parts;
}

void CResultsPrintout::RenderText(wxDC& dc, int page, int x, int y)
{
    const Page& p = m_pages[static_cast<size_t>(page) - 1];
    // The rows laid out as they were when the page was counted (the pages
    // of a print come one after another, from the same rows).
    if (!m_drawing || m_drawing->part != p.start.part || m_drawing->from != p.from || m_drawing->to != p.to)
        m_drawing = LayOut(p.start.part, p.from, p.to);
    const Chunk& chunk = *m_drawing;
    if (!chunk.cells)
        return;
    // The header row, and the page's rows below it.
    const auto draw = [&](int at, int from, int height) {
        if (height <= 0)
            return;
        wxHtmlRenderingInfo info;
        wxDefaultHtmlRenderingStyle style;
        info.SetStyle(&style);
        dc.SetBrush(*wxWHITE_BRUSH);
        const wxDCClipper clip(dc, x, at, m_areaWidth, height);
        chunk.cells->Draw(dc, x, at - from, at, at + height, info);
    };
    const int header = chunk.Header();
    draw(y, 0, header);
    draw(y + header, chunk.Top(p.start.row) + p.start.offset, p.length);
}

// ---- The measure of the results' columns --------------------------------------------

namespace
{
/// Lays one-column tables out as narrow as they go, on a layout device of
/// its own: the printout scales its layout from 96 pixels an inch to the
/// printer's and its fonts from the screen's to the printer's, so the
/// screen, taken as the printer, gives the same proportions. Laid out so,
/// the table is as wide as its stated width or its widest unbreakable text:
/// the printout wraps the rest (a header of two words, a name) where the
/// page has no more room, so that is the room the column needs on the page.
class CColumnMeasure
{
public:
    CColumnMeasure() : m_pixelScale(m_dc.GetPPI().y / kLayoutDpi)
    {
        m_renderer.SetDC(&m_dc, m_pixelScale, 1.0);
        m_renderer.SetSize(1, 1 << 20);
    }

    long TableWidth(const wxString& table)
    {
        m_renderer.SetHtmlText("<html><body>" + table + "</body></html>");
        // A pixel to spare for the rounding of each scale.
        return static_cast<long>(m_renderer.GetTotalWidth() / m_pixelScale) + 2;
    }

    /// A character's width in a run of it in a cell.
    double CharWidth(wxUniChar c)
    {
        constexpr int kRun = 40;
        if (m_emptyCell < 0)
            m_emptyCell = TableWidth("<table><tr><td></td></tr></table>");
        const wxString shown = c == '&' ? wxString("&amp;") : c == '<' ? wxString("&lt;") : c == '>' ? wxString("&gt;")
                                                                                                    : wxString(c);
        wxString run;
        for (int i = 0; i < kRun; ++i)
            run += shown;
        const long width = TableWidth("<table><tr><td>" + run + "</td></tr></table>");
        return std::max(0.0, static_cast<double>(width - m_emptyCell) / kRun);
    }

private:
    CLayoutDC m_dc;
    double m_pixelScale;
    wxHtmlDCRenderer m_renderer;
    long m_emptyCell = -1;
};
}  // namespace

PrintedMeasure PrintedResultsMeasure()
{
    const auto measure = std::make_shared<CColumnMeasure>();
    PrintedMeasure printed;
    printed.columnWidth = [measure](const wxString& table) { return measure->TableWidth(table); };
    printed.charWidth = [measure](wxUniChar c) { return measure->CharWidth(c); };
    return printed;
}
