#pragma once
/// The print preview of the program's printing, in the toolkit's preview
/// window. It lays its pages out as the printer will, at the resolution the
/// printer draws the page setup's paper in, so that page N of the preview is
/// page N of the paper; it shows the first page at once and counts the
/// others while the user looks, their progress under the pages with Cancel;
/// its page box is as wide as the count's digits; its Print button prints
/// as File > Print does.
#include <wx/prntbase.h>

#include <functional>
#include <memory>

class CPagedPrintout;
class wxTimer;

class CPagePreview : public wxPrintPreviewBase
{
public:
    /// `print` prints `forPrinting` (which the preview keeps) when the user
    /// presses the preview's Print.
    CPagePreview(wxPrintout* shown, wxPrintout* forPrinting, const wxPrintData& data,
                 std::function<bool(wxPrintout*)> print);
    ~CPagePreview() override;

    bool Print(bool interactive) override;
    void DetermineScaling() override;
    bool RenderPage(int pageNum) override;

    /// The resolution, in dots an inch, the toolkit's printer draws at for
    /// the print quality of `data`.
    static int PrinterResolution(const wxPrintData& data);

    /// Whether the pages are still being counted.
    bool Counting() const;
    /// Counts the pages that remain at once (tests).
    void CountAll();

    /// The preview's window over `parent`, made and initialized, not shown;
    /// it owns the preview.
    static wxPreviewFrame* NewWindow(CPagePreview* preview, wxWindow* parent, const wxString& title);

protected:
    bool RenderPageIntoDC(wxDC& dc, int pageNum) override;

private:
    CPagedPrintout* Paged() const;
    /// Counts on for a moment, and shows how far the count has come.
    void CountSome();
    /// The count is over, done or stopped: the page's count shows.
    void CountOver();
    void Stop();

    std::function<bool(wxPrintout*)> m_print;
    int m_resolution = 600;
    bool m_started = false;
    bool m_cutShown = false;
    std::unique_ptr<wxTimer> m_timer;
};
