#include "src/shell/ui/CPagePreview.h"

#include "Common/DialogCommon/ControlNames.h"
#include "platform/FreedMemory.h"
#include "src/shell/ui/PagedPrintouts.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/infobar.h>
#include <wx/intl.h>
#include <wx/math.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace
{
constexpr std::chrono::milliseconds kCountSlice{40};
constexpr std::chrono::milliseconds kCountPause{25};

/// The preview's bar, whose page box keeps room for every digit of the
/// count (the toolkit's is sized for four digits less its frame, and showed
/// "291" of page 2918) and keeps the page shown while the count grows.
class CPreviewBar : public wxPreviewControlBar
{
public:
    using wxPreviewControlBar::wxPreviewControlBar;

    /// The toolkit's bar names none of its controls for a screen reader.
    void CreateButtons() override
    {
        wxPreviewControlBar::CreateButtons();
        NameToolkitControls(this, {{wxID_PREVIEW_GOTO, _("Page")}, {wxID_PREVIEW_ZOOM, _("Zoom")}});
    }

    void SetPageInfo(int minPage, int maxPage) override
    {
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxID_PREVIEW_GOTO, this));
        const wxString shown = box ? box->GetValue() : wxString();
        wxPreviewControlBar::SetPageInfo(minPage, maxPage);
        if (!box)
            return;
        const size_t digits = std::max<size_t>(4, wxString::Format("%d", maxPage).length());
        const int width = box->GetSizeFromText(wxString('9', digits + 1)).x;
        if (box->GetMinSize().x < width)
        {
            box->SetMinSize(wxSize(width, box->GetMinSize().y));
            Layout();
            if (GetParent())
                GetParent()->Layout();
        }
        long page = 0;
        if (shown.ToLong(&page) && page >= minPage && page <= maxPage)
            box->ChangeValue(shown);
    }
};

/// The preview's window: the toolkit's, with the bar above and the count's
/// progress below the pages.
class CPreviewWindow : public wxPreviewFrame
{
public:
    CPreviewWindow(CPagePreview* preview, wxWindow* parent, const wxString& title)
        : wxPreviewFrame(preview, parent, title)
    {
    }

    void CreateControlBar() override
    {
        long buttons = wxPREVIEW_DEFAULT;
        if (m_printPreview->GetPrintoutForPrinting())
            buttons |= wxPREVIEW_PRINT;
        m_controlBar = new CPreviewBar(m_printPreview, buttons, this);
        m_controlBar->CreateButtons();
    }

    /// The count's progress, `share` of the text in the counted pages.
    void ShowCount(double share, int pages, const std::function<void()>& cancel)
    {
        if (!m_count)
        {
            m_count = new wxPanel(this, wxID_ANY);
            auto* sizer = new wxBoxSizer(wxHORIZONTAL);
            auto* text = new CFieldLabel(m_count, wxID_ANY, wxString());
            m_countText = text;
            m_gauge = new wxGauge(m_count, wxID_ANY, 1000);
            // A screen reader tells the bar by the count beside it.
            text->Names(m_gauge);
            auto* stop = new wxButton(m_count, wxID_CANCEL, _("Cancel"));
            stop->Bind(wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); });
            sizer->Add(m_countText, wxSizerFlags().CentreVertical().Border());
            sizer->Add(m_gauge, wxSizerFlags(1).CentreVertical().Border());
            sizer->Add(stop, wxSizerFlags().CentreVertical().Border());
            m_count->SetSizer(sizer);
            GetSizer()->Add(m_count, wxSizerFlags().Expand());
            Layout();
        }
        m_countText->SetLabel(wxString::Format(_("Laying out the pages: %d so far"), pages));
        m_gauge->SetValue(static_cast<int>(share * 1000));
        m_count->Layout();
    }
    /// (Hidden, not destroyed: its Cancel may be the button pressed.)
    void HideCount()
    {
        if (!m_count || !m_count->IsShown())
            return;
        m_count->Hide();
        Layout();
    }

    /// The text is wider than the page: it is cut at the page's edge.
    void ShowCut()
    {
        auto* const bar = new wxInfoBar(this);
        GetSizer()->Add(bar, wxSizerFlags().Expand());
        bar->ShowMessage(_("This document doesn't fit on the page horizontally and "
                           "will be truncated when it is printed."),
                         wxICON_WARNING);
    }

private:
    wxPanel* m_count = nullptr;
    wxStaticText* m_countText = nullptr;
    wxGauge* m_gauge = nullptr;
};

CPreviewWindow* WindowOf(wxFrame* frame)
{
    return dynamic_cast<CPreviewWindow*>(frame);
}
}  // namespace

CPagePreview::CPagePreview(wxPrintout* shown, wxPrintout* forPrinting, const wxPrintData& data,
                           std::function<bool(wxPrintout*)> print)
    : wxPrintPreviewBase(shown, forPrinting, const_cast<wxPrintData*>(&data)), m_print(std::move(print)),
      m_resolution(PrinterResolution(data))
{
    DetermineScaling();
}

CPagePreview::~CPagePreview()
{
    m_timer.reset();
    // The window deleted the shown printout; what both held goes back to
    // the system once the printout for printing has gone too.
    delete m_printPrintout;
    m_printPrintout = nullptr;
    delete m_previewPrintout;
    m_previewPrintout = nullptr;
    ReturnFreedMemory();
}

int CPagePreview::PrinterResolution(const wxPrintData& data)
{
    // As the toolkit's printer reads the quality: a dot count as it is, the
    // named qualities from 150 (draft) to 1200 (high) dots an inch.
    const int quality = data.GetQuality();
    if (quality > 0)
        return quality;
    if (quality < wxPRINT_QUALITY_DRAFT || quality > wxPRINT_QUALITY_HIGH)
        return 300;
    return (1 << (quality + 4)) * 150;
}

void CPagePreview::DetermineScaling()
{
    const wxPrintData& data = m_printDialogData.GetPrintData();
    // The paper chosen, one of the user's own size (kept in millimetres),
    // else A4.
    const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId());
    const wxSize ownSize = data.GetPaperSize();
    const bool own = !paper && data.GetPaperId() == wxPAPER_NONE && ownSize.x > 0 && ownSize.y > 0;
    if (!paper && !own)
        paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
    if (!paper && !own)
        return;
    const wxSize screen = wxGetDisplayPPI();
    m_previewPrintout->SetPPIScreen(screen.x, screen.y);
    m_previewPrintout->SetPPIPrinter(m_resolution, m_resolution);
    // The page as the printer's device measures it: from the paper's size
    // (in tenths of a millimetre), rounded.
    const wxSize tenths = own ? ownSize * 10 : paper->GetSize();
    wxSize pixels(wxRound(tenths.x * m_resolution / 254.0), wxRound(tenths.y * m_resolution / 254.0));
    wxSize millimetres(wxRound(tenths.x / 10.0), wxRound(tenths.y / 10.0));
    if (data.GetOrientation() == wxLANDSCAPE)
    {
        pixels = wxSize(pixels.y, pixels.x);
        millimetres = wxSize(millimetres.y, millimetres.x);
    }
    m_pageWidth = pixels.x;
    m_pageHeight = pixels.y;
    m_previewPrintout->SetPageSizeMM(millimetres.x, millimetres.y);
    m_previewPrintout->SetPageSizePixels(m_pageWidth, m_pageHeight);
    m_previewPrintout->SetPaperRectPixels(wxRect(0, 0, m_pageWidth, m_pageHeight));
    m_previewScaleX = static_cast<float>(screen.x) / m_resolution;
    m_previewScaleY = static_cast<float>(screen.y) / m_resolution;
}

bool CPagePreview::Print(bool)
{
    return m_printPrintout && m_print && m_print(m_printPrintout);
}

CPagedPrintout* CPagePreview::Paged() const
{
    return dynamic_cast<CPagedPrintout*>(m_previewPrintout);
}

bool CPagePreview::RenderPageIntoDC(wxDC& dc, int pageNum)
{
    const bool rendered = wxPrintPreviewBase::RenderPageIntoDC(dc, pageNum);
    CPagedPrintout* paged = Paged();
    if (m_started || !paged || !m_printingPrepared)
        return rendered;
    // The first page is laid out: the others are counted from now on, a
    // moment at a time, while the user looks.
    // (Not while the page is painted: the window changes its layout.)
    m_started = true;
    m_timer = std::make_unique<wxTimer>();
    m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (Paged() && Paged()->Cut() && !m_cutShown)
            if (CPreviewWindow* window = WindowOf(m_previewFrame))
                window->ShowCut();
        m_cutShown = true;
        if (Counting())
            CountSome();
        else
            m_timer->Stop();
    });
    // A moment's count, then a moment for the window: it answers the user
    // all the while.
    m_timer->Start(static_cast<int>(kCountPause.count()));
    return rendered;
}

bool CPagePreview::RenderPage(int pageNum)
{
    const bool rendered = wxPrintPreviewBase::RenderPage(pageNum);
    if (rendered && Counting() && m_previewFrame)
        m_previewFrame->SetStatusText(wxString::Format(_("Page %d of %d so far"), pageNum, m_maxPage));
    return rendered;
}

bool CPagePreview::Counting() const
{
    const CPagedPrintout* paged = Paged();
    return paged && !paged->Counted();
}

void CPagePreview::CountSome()
{
    CPagedPrintout* paged = Paged();
    if (!paged)
        return;
    const bool done = paged->CountPages(kCountSlice);
    m_maxPage = std::max(1, paged->PagesCounted());
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(m_previewFrame))
        if (wxPreviewControlBar* bar = frame->GetControlBar())
            bar->SetPageInfo(m_minPage, m_maxPage);
    if (done)
    {
        CountOver();
        return;
    }
    if (CPreviewWindow* window = WindowOf(m_previewFrame))
        window->ShowCount(paged->CountedShare(), paged->PagesCounted(), [this] { Stop(); });
}

void CPagePreview::CountAll()
{
    while (Counting())
        CountSome();
}

void CPagePreview::Stop()
{
    if (CPagedPrintout* paged = Paged())
        paged->StopCounting();
    CountOver();
}

void CPagePreview::CountOver()
{
    if (m_timer)
        m_timer->Stop();
    if (CPreviewWindow* window = WindowOf(m_previewFrame))
        window->HideCount();
    // The page shown says the count now (or that the count was stopped).
    InvalidatePreviewBitmap();
    if (m_previewCanvas)
        m_previewCanvas->Refresh();
}

wxPreviewFrame* CPagePreview::NewWindow(CPagePreview* preview, wxWindow* parent, const wxString& title)
{
    auto* frame = new CPreviewWindow(preview, parent, title);
    frame->Initialize();
    return frame;
}
