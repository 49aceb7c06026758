#pragma once
/// The program's printouts of HTML. Each lays its text out on the layout
/// device (PrintLayoutDC.h) for the printer's page and draws it page for
/// page as the toolkit's HTML printout lays it out and draws it, under the
/// header and over the footer of every page; so the preview and the paper,
/// laid out alike, break their pages alike.
///
/// Pages are counted one after the other: a print counts them all before it
/// draws the first (its page header tells their count), showing its progress
/// with Cancel once that takes more than a moment; a preview counts its
/// first page and the rest while the user looks (CPagePreview).
#include "src/printlist/ResultsTable.h"
#include "src/shell/ui/PrintLayoutDC.h"

#include <wx/html/htmprint.h>
#include <wx/html/winpars.h>
#include <wx/print.h>

#include <chrono>
#include <memory>
#include <vector>

class CPageWindow;

/// What every page of a printout carries: the header and footer texts for
/// even and odd pages (their @PAGENUM@ the page's number, @PAGESCNT@ the
/// count of pages, @DATE@, @TIME@ and @TITLE@ as the toolkit's printing has
/// them) and the page setup's margins in millimetres.
struct KvPageFrame
{
    wxString headers[2];
    wxString footers[2];
    float marginTop = 0;
    float marginBottom = 0;
    float marginLeft = 0;
    float marginRight = 0;
};

class CPagedPrintout : public wxPrintout
{
public:
    CPagedPrintout(const wxString& title, const KvPageFrame& frame);
    ~CPagedPrintout() override;

    /// Before the pages are counted (they are counted on the printer's page,
    /// known only once the print window is answered) it asks for every page.
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool OnPrintPage(int page) override;

    /// Counts further pages until all are counted or `budget` has passed
    /// (one page at least); true when all are counted.
    bool CountPages(std::chrono::milliseconds budget);
    bool Counted() const { return m_counted; }
    int PagesCounted() const { return m_pages; }
    /// How much of the text the counted pages hold, 0 to 1.
    double CountedShare() const;
    /// Ends the count: the pages counted so far are all there are.
    void StopCounting();
    bool Stopped() const { return m_stopped; }
    /// Whether the text is wider than the page, cut at its edge.
    bool Cut() const { return m_cut; }

protected:
    /// Lays the text out on `dc` for a text area `areaWidth` x
    /// `areaHeight` pixels of the layout (`pageWidth`: its width in pixels
    /// of 1/96 inch, the widths HTML states); false when there is nothing to
    /// print. `cut` gets whether the text is wider than the area.
    virtual bool Prepare(wxDC& dc, int areaWidth, int areaHeight, int pageWidth, bool& cut) = 0;
    /// Counts the next page; false when every page was counted before.
    virtual bool NextPage() = 0;
    virtual double Share() const = 0;
    /// Draws the text of page `page` (counted) on `dc` with its top left at
    /// (x, y).
    virtual void RenderText(wxDC& dc, int page, int x, int y) = 0;

    double PixelScale() const { return m_pixelScale; }
    double FontScale() const { return m_fontScale; }
    CLayoutDC& LayoutDC() { return m_layoutDC; }
    /// The parser of the layout, set on the layout device.
    wxHtmlWinParser& Parser() { return m_parser; }

private:
    struct Scale;
    class Progress;
    Scale PageScale();
    int MeasuredHeight(const wxString (&texts)[2]);
    /// The print stops before its first page: the printer prints nothing.
    void Abandon();
    /// Counts every page for the paper, showing the progress once that takes
    /// more than a moment; false when the user stopped it.
    bool CountForPrinting();
    wxString Translated(const wxString& text, int page) const;
    void RenderPage(wxDC* dc, int page);

    KvPageFrame m_frame;
    CLayoutDC m_layoutDC;
    wxHtmlWinParser m_parser;
    wxHtmlDCRenderer m_headerRenderer;
    double m_pixelScale = 1;
    double m_fontScale = 1;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    int m_pages = 0;
    bool m_prepared = false;
    bool m_counted = false;
    bool m_stopped = false;
    bool m_abandoned = false;
    bool m_cut = false;
    std::unique_ptr<Progress> m_drawing;  // a print's pages being drawn
};

/// Any HTML text that reads no files (no pictures), laid out whole; where
/// the toolkit's printout walks the whole document for each page it counts
/// and draws, this one walks only the cells near the page.
class CHtmlTextPrintout : public CPagedPrintout
{
public:
    CHtmlTextPrintout(const wxString& title, const KvPageFrame& frame, std::shared_ptr<const wxString> html);
    ~CHtmlTextPrintout() override;

protected:
    bool Prepare(wxDC& dc, int areaWidth, int areaHeight, int pageWidth, bool& cut) override;
    bool NextPage() override;
    double Share() const override;
    void RenderText(wxDC& dc, int page, int x, int y) override;

private:
    std::shared_ptr<const wxString> m_html;
    std::unique_ptr<wxHtmlContainerCell> m_cells;
    wxHtmlDCRenderer m_layout;
    std::vector<CPageWindow> m_windows;
    std::vector<int> m_breaks;  // where each page starts, and where the last ends
    int m_areaHeight = 0;
    int m_next = 0;             // where the next page starts
};

/// The print-ad results: each part of their columns (CPrintedParts) as a
/// table on pages of its own, every page headed by the part's header row.
/// Only the rows a page needs are laid out, in turn: a page costs its rows,
/// whatever the length of the list.
class CResultsPrintout : public CPagedPrintout
{
public:
    CResultsPrintout(const wxString& title, const KvPageFrame& frame, std::shared_ptr<const CPrintedResults> results);
    ~CResultsPrintout() override;

protected:
    bool Prepare(wxDC& dc, int areaWidth, int areaHeight, int pageWidth, bool& cut) override;
    bool NextPage() override;
    double Share() const override;
    void RenderText(wxDC& dc, int page, int x, int y) override;

private:
    /// Rows of a part laid out as its table: the header row, then the rows.
    struct Chunk;
    std::unique_ptr<Chunk> LayOut(size_t part, int from, int to);

    /// Where a page starts: its part, its first row and how far into that
    /// row (a row taller than what is left of a page goes on over the next).
    struct Place
    {
        size_t part = 0;
        int row = 0;
        int offset = 0;
    };
    struct Page
    {
        Place start;
        int from = 0;    // the rows laid out when it was counted
        int to = 0;
        int length = 0;  // the height of its rows
    };

    std::shared_ptr<const CPrintedResults> m_results;
    std::unique_ptr<CPrintedParts> m_parts;
    int m_areaWidth = 0;
    int m_areaHeight = 0;
    std::vector<Page> m_pages;
    Place m_next;
    int m_rowsPerPage = 8;
    std::unique_ptr<Chunk> m_counting;  // the rows the count lays out now
    std::unique_ptr<Chunk> m_drawing;   // the rows of the page drawn last
};

/// How wide the results' columns print, for CPrintedResults::Split: each
/// column's table laid out on a layout device of its own as narrow as it
/// goes.
PrintedMeasure PrintedResultsMeasure();
