#pragma once
/// The ad preview below the saved-search tree: the selected print ad's
/// picture, scaled down to fit, or the no-preview picture. The picture is
/// found and decoded by one loader thread at a time (CPreviewThread), which
/// the pane waits for when it goes; the pane only scales what the loader
/// hands over and opens the preview dialog on a double click.
#include "src/lists/AdReference.h"
#include "src/lists/ui/DetailPage.h"
#include "src/panes/PreviewLoader.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

class wxDropTarget;
class wxStaticBitmap;

/// What the preview asks of the print list when a loader ends (the picture
/// goes only to the ad still selected) and when it starts (the ad's folder).
class IPreviewSelection
{
public:
    virtual ~IPreviewSelection() = default;
    /// The print ad the list selects first; no ad when none.
    virtual AdReference SelectedPrintAd() = 0;
    /// The ad's folder (a Windows path ending in "\"); empty when unknown.
    virtual wxString OutputFolder(const AdReference& ad) = 0;
};

class CPreviewPane : public wxPanel, public IPreviewPane
{
public:
    /// Installs what the pane asks of the print list; null: no list, so no
    /// ad is selected and no folder known.
    static void SetSelection(std::shared_ptr<IPreviewSelection> selection);
    /// The pane, created on the first call as a child of `parent`.
    static CPreviewPane* Instance(wxWindow* parent);
    /// The pane; null before it is made and after it is gone.
    static CPreviewPane* Get();
    /// Makes the drop target the pane installs when it is built (component
    /// names dropped on the selected ad); none while unset.
    static void SetDropTargetFactory(std::function<wxDropTarget*(CPreviewPane*)> factory);

    ~CPreviewPane() override;

    // IPreviewPane
    wxWindow* GetWindow() override { return this; }
    void ShowNoPreview() override;
    bool OpenPreviewDialog() override;
    void ShowPreview(const AdReference& ad, const CWebserviceWork& work) override;

    /// Keeps a delivered picture; shown by the next FitPreview.
    void SetImage(const wxImage& image, const wxString& sourcePath);
    /// Says what the loader did not show and why (empty: nothing refused),
    /// in the picture's tool tip and the main window's status bar.
    void ShowRefusal(const wxString& refused);
    /// Scales the picture into the pane and shows it.
    void FitPreview();

    const wxImage& GetImage() const { return m_image; }
    const wxString& GetSourcePath() const { return m_sourcePath; }
    int GetPageCount() const { return m_pageCount; }
    int GetRequestedRow() const;
    wxStaticBitmap* GetBitmapControl() const { return m_bitmap; }

    /// A loader has finished on its thread: hands its picture over, or starts
    /// a loader for the row selected meanwhile (UI thread).
    static void OnLoaderDone(const CPreviewRequest& request, const CPreviewResult& result, const wxImage& image);

private:
    explicit CPreviewPane(wxWindow* parent);
    void LoadNoPreviewImage();
    /// Shows the no-preview picture, whatever the pane was asked for.
    void ResetPicture();

    void OnPreviewReady(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);

    /// The ad the pane was last asked to show (none after ShowNoPreview).
    struct AskedAd
    {
        bool asked = false;
        long kind = kAdRefNone;
        int32_t id = 0;
        wxString adNumber;
        int row = -1;
        bool operator==(const AskedAd& o) const
        {
            return asked == o.asked && kind == o.kind && id == o.id && adNumber == o.adNumber && row == o.row;
        }
    };
    AskedAd m_asked;
    wxStaticBitmap* m_bitmap = nullptr;
    wxImage m_image;
    int m_pageCount = 1;
    wxString m_sourcePath;
};
