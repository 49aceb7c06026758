#pragma once
/// The program's printing of HTML pages: the toolkit's easy printing, whose
/// preview window gets most of the main window, centred on it, before it is
/// first shown. Sized once shown, it could lose the inside to the window
/// manager's frame (its tool bar squeezed, GTK complaining on the terminal)
/// and its place on the screen.
///
/// Every print, from the menu or from the preview's Print button, offers the
/// toolkit's print window all its pages.
///
/// A text is printed and previewed as the toolkit's HTML printout lays it out
/// and draws it, page for page (PagedPrintouts.h), on pages the preview and
/// the paper break alike (CPagePreview.h).
#include <wx/html/htmprint.h>

#include <memory>

class CPageSetupDialog;
class CPrintedResults;
struct KvPageFrame;
class wxPageSetupDialogData;
class wxPrintDialogData;
class wxPrintout;

/// The page setup window (CPageSetupDialog.h), each field named for a screen
/// reader by the label it shows.
std::unique_ptr<CPageSetupDialog> NewPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data);

class CHtmlPrinting : public wxHtmlEasyPrinting
{
public:
    using wxHtmlEasyPrinting::wxHtmlEasyPrinting;

    /// `printout` as it is handed to the toolkit's printer: before its pages
    /// are counted (they are counted on the printer's page, known only once
    /// the print window is answered) it asks for all of them, where the HTML
    /// printout alone asks for the first page only. Deletes `printout` with
    /// itself when `owned`.
    static wxPrintout* WholePrintout(wxHtmlPrintout* printout, bool owned);

    /// Prints, or shows the preview of, the proof pages `html`: a proof page
    /// has no page header, whatever an earlier print of the results set.
    bool PrintProof(const wxString& html, const wxString& basePath, bool preview);

    /// Print and preview `html` on the pages of the page setup, under the
    /// header and over the footer set here (their @PAGENUM@ the page's
    /// number, @PAGESCNT@ the count of pages, @DATE@, @TIME@ and @TITLE@ as
    /// the toolkit's printing has them), in its default fonts. A text with a
    /// `basePath` (its pictures there) goes through the toolkit's printout,
    /// which reads them.
    bool PrintText(const wxString& html, const wxString& basePath = wxString());
    bool PreviewText(const wxString& html, const wxString& basePath = wxString());
    /// Print and preview the print-ad results the same way, their columns
    /// split for the paper the print window ends with (for the preview, the
    /// page setup's), each page headed by its columns' header row.
    bool PrintResults(const std::shared_ptr<const CPrintedResults>& results);
    bool PreviewResults(const std::shared_ptr<const CPrintedResults>& results);
    /// `pages` wxPAGE_ODD, wxPAGE_EVEN or wxPAGE_ALL.
    void SetHeader(const wxString& header, int pages = wxPAGE_ALL);
    void SetFooter(const wxString& footer, int pages = wxPAGE_ALL);

protected:
    bool DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2) override;
    bool DoPrint(wxHtmlPrintout* printout) override;
    /// Hands `printout` to the toolkit's printer with its print window over
    /// the parent; false when nothing was printed.
    virtual bool RunPrinter(wxPrintout* printout, wxPrintDialogData& data);

private:
    /// Prints `printout` (not deleted) as File > Print does.
    bool Print(wxPrintout* printout);
    /// Shows `shown` in the preview window, `forPrinting` printed from its
    /// Print button; the preview deletes both.
    bool Preview(wxPrintout* shown, wxPrintout* forPrinting);
    /// The header, the footer and the margins of the page setup.
    KvPageFrame PageFrame() const;

    wxString m_headers[2];  // even pages, odd pages
    wxString m_footers[2];
};
