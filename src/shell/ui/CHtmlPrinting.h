#pragma once
/// The program's printing of HTML pages: the toolkit's easy printing, whose
/// preview window gets most of the main window, centred on it, before it is
/// first shown. Sized once shown, it could lose the inside to the window
/// manager's frame (its tool bar squeezed, GTK complaining on the terminal)
/// and its place on the screen.
#include <wx/html/htmprint.h>

class CHtmlPrinting : public wxHtmlEasyPrinting
{
public:
    using wxHtmlEasyPrinting::wxHtmlEasyPrinting;

    /// How wide `columnTable` (one column's table) prints, in the pixels of
    /// the page width the printout lays out in: measured as the printout
    /// lays it out, not guessed from its characters.
    static long ColumnWidth(const wxString& columnTable);

protected:
    bool DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2) override;
};
