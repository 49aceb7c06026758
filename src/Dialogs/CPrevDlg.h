#pragma once
/// Shows the preview picture of an ad or a component scaled into a 900 x 680
/// area and pages through a multi-page preview. The caller hands in the
/// first page's picture; further pages come from their page files next to
/// the preview file, or are rendered from the PDF itself. The rules are in
/// src/dialogmodels/PreviewPaging.
#include "src/dialogmodels/PreviewPaging.h"

#include <wx/dialog.h>
#include <wx/image.h>

class wxButton;
class wxPanel;
class wxStaticBitmap;

class CPrevDlg : public wxDialog
{
public:
    explicit CPrevDlg(wxWindow* parent);

    /// Shows `firstPage` (page 1 of `pageCount`) of the preview file `path`
    /// modally.
    int ShowFile(const wxImage& firstPage, const wxString& path, int pageCount);

    wxStaticBitmap* GetPicture() const { return m_picture; }
    wxButton* GetNextButton() const { return m_next; }
    wxButton* GetPreviousButton() const { return m_previous; }
    int GetCurrentPage() const { return m_pager.Page(); }

    /// The room a picture is fitted into: 900 x 680, or less on a small screen.
    wxSize PictureRoom() const;
    void FitImage(const wxImage& picture);
    void LoadPage(const wxString& path);
    wxString GetPageFileName() const;
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);

private:
    wxImage m_firstPage;
    wxPanel* m_canvas = nullptr;
    wxStaticBitmap* m_picture = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_previous = nullptr;
    CPreviewPager m_pager{1};
    wxString m_path;

    wxDECLARE_EVENT_TABLE();
};
