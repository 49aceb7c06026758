#include "src/Dialogs/CPrevDlg.h"

#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Base/Prompt.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace
{
enum
{
    ID_NEXT = 1000,
    ID_PREVIOUS = 1001
};

/// How drawing a page through Ghostscript ended.
enum class PageDrawing
{
    Drawn,
    /// Not drawn for no reason of its own: what else the file holds may stand in.
    Failed,
    /// Too large to draw (told) or ended by the user: nothing stands in.
    Refused
};

/// Page `page` of an EPS or PDF on the share rendered through Ghostscript
/// and read back. Ghostscript reads a copy under the file's own name in a
/// private folder (it crops an EPS by its extension), never the share's path.
/// A page too large to draw is told once, naming the file; a drawing the
/// user ended is told by nothing.
PageDrawing Render(const wxString& path, int page, wxImage& picture)
{
    wxString jpeg, tooLarge;
    const CPrivateFolder taken;
    if (!RenderPageToJpeg(CopyRealFile(path, taken.Path()), jpeg, page, &tooLarge))
    {
        if (!tooLarge.empty())
        {
            ShowMessage(wxString::Format(_("%s draws larger than can be shown:"), path) + "\n" + tooLarge,
                        _("Preview"), wxOK | wxICON_INFORMATION);
            return PageDrawing::Refused;
        }
        return CWsSettlingCalls::WorkCancelled() ? PageDrawing::Refused : PageDrawing::Failed;
    }
    const bool loaded = LoadImageFromFile(jpeg, picture);
    if (wxFileExists(jpeg))
        wxRemoveFile(jpeg);
    return loaded ? PageDrawing::Drawn : PageDrawing::Failed;
}
}  // namespace

wxBEGIN_EVENT_TABLE(CPrevDlg, wxDialog)
    EVT_BUTTON(ID_NEXT, CPrevDlg::OnNext)
    EVT_BUTTON(ID_PREVIOUS, CPrevDlg::OnPrevious)
wxEND_EVENT_TABLE()

CPrevDlg::CPrevDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Preview"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // The picture lies on a panel that takes the focus, so that the keys
    // (Escape closes) reach a dialog whose buttons are hidden.
    m_canvas = new wxPanel(this);
    m_picture = new wxStaticBitmap(m_canvas, wxID_ANY, wxNullBitmap);
    m_next = new wxButton(this, ID_NEXT, _("Next >>"));
    m_previous = new wxButton(this, ID_PREVIOUS, _("<< Previous"));
    m_next->Hide();
    m_previous->Hide();
}

int CPrevDlg::ShowFile(const wxImage& firstPage, const wxString& path, int pageCount)
{
    m_path = path;
    m_pager = CPreviewPager(pageCount);
    m_firstPage = firstPage;
    SetTitle(_("Preview"));
    FitImage(m_firstPage.Copy());
    if (m_pager.HasButtons())
    {
        m_next->Show();
        m_previous->Show();
        m_previous->Disable();
    }
    return ShowModal();
}

wxSize CPrevDlg::PictureRoom() const
{
    // The screen's room less the window's frame and the page buttons' row:
    // on a small screen the whole window stays on it.
    const wxWindow* parent = GetParent();
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    return wxSize(std::min(900, screen.width - 40), std::min(680, screen.height - 80));
}

void CPrevDlg::FitImage(const wxImage& picture)
{
    const int width = picture.IsOk() ? picture.GetWidth() : 0;
    const int height = picture.IsOk() ? picture.GetHeight() : 0;
    const wxSize room = PictureRoom();
    const CPreviewLayout layout = FitPreview(width, height, m_pager.HasButtons(), room.x, room.y);
    m_canvas->SetSize(0, 0, layout.width, layout.height);
    m_picture->SetSize(0, 0, layout.width, layout.height);
    if (picture.IsOk() && layout.width > 0 && layout.height > 0)
    {
        const bool same = layout.width == width && layout.height == height;
        m_picture->SetBitmap(
            wxBitmap(same ? picture : picture.Scale(layout.width, layout.height, wxIMAGE_QUALITY_HIGH)));
    }
    else
        m_picture->SetBitmap(wxNullBitmap);
    if (m_pager.HasButtons())
    {
        m_next->SetSize(m_next->GetBestSize());
        m_previous->SetSize(m_previous->GetBestSize());
        m_next->Move(layout.nextX, layout.buttonY);
        m_previous->Move(layout.nextX - m_previous->GetSize().x, layout.buttonY);
    }
    // This toolkit's buttons may be taller than the room left for them.
    const int buttonsBottom = m_pager.HasButtons() ? layout.buttonY + m_next->GetSize().y : 0;
    SetInsideSize(this, wxSize(layout.clientWidth, std::max(layout.clientHeight, buttonsBottom)));
    CentreOnScreen();
}

void CPrevDlg::LoadPage(const wxString& path)
{
    const int page = path == m_path ? m_pager.Page() : 1;
    wxImage picture;
    bool loaded = false;
    if (ShareFileExists(path))
        switch (PreviewSourceOf(path))
        {
        case PreviewSource::RenderPdf:
            loaded = Render(path, page, picture) == PageDrawing::Drawn;
            break;
        case PreviewSource::RenderEps:
        {
            // Without Ghostscript an EPS may still show its own preview.
            const PageDrawing drawn = Render(path, 1, picture);
            loaded = drawn == PageDrawing::Drawn || (drawn == PageDrawing::Failed && LoadShareImage(path, picture));
            break;
        }
        case PreviewSource::ReadPicture:
            loaded = LoadShareImageToFit(path, PictureRoom(), picture);
            break;
        case PreviewSource::None:
            break;
        }
    if (!loaded)
        picture = LoadProgramImage("nopreview.gif");
    FitImage(picture);
}

wxString CPrevDlg::GetPageFileName() const
{
    return PreviewFileForPage(m_path, m_pager.Page(), ShareFileExists);
}

void CPrevDlg::OnNext(wxCommandEvent&)
{
    if (m_pager.Next())
        LoadPage(GetPageFileName());
    m_previous->Enable();
    if (!m_pager.CanGoNext())
        m_next->Disable();
}

void CPrevDlg::OnPrevious(wxCommandEvent&)
{
    if (m_pager.Previous())
    {
        if (m_pager.Page() == 1)
            FitImage(m_firstPage.Copy());
        else
            LoadPage(GetPageFileName());
    }
    m_next->Enable();
    if (!m_pager.CanGoBack())
        m_previous->Disable();
}
