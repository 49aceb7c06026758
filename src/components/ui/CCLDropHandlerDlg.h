#pragma once
/// Asks about one component dropped on an ad: its preview, name, the ad's
/// number and customer, and whether it is the ad's camera-ready artwork.
/// OK checks and writes the association; with several components dropped,
/// "Cancel All" and "Associate All" end the whole drop.
#include "src/components/ComponentDrop.h"
#include "src/lists/AdReference.h"

#include <wx/dialog.h>
#include <wx/image.h>

#include <functional>

class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxTextCtrl;

class CCLDropHandlerDlg : public wxDialog
{
public:
    /// `showAlone`: the print list shows the ad as its only selected row, so
    /// the detail pages show it afresh (when shown and after an association).
    CCLDropHandlerDlg(wxWindow* parent, std::function<void(const AdReference& ad)> showAlone);

    /// Shows the dialog for one drag entry and the print ad `ad`:
    /// -1 not shown (refused), 0 OK handled, 1 Cancel, 2 Cancel All,
    /// 4 Associate All. `cameraReady` gets the check box when shown.
    int Init(const wxString& entry, const AdReference& ad, bool severalEntries, int& cameraReady);
    /// Fills the controls for the entry and the target row.
    void ShowComponent();
    /// The component's preview, scaled to fit 200 x 150.
    void LoadPreview(wxImage& image);

    wxCheckBox* CameraReadyBox() const { return m_cameraReady; }
    wxButton* CancelAllButton() const { return m_cancelAll; }
    wxButton* AssociateAllButton() const { return m_associateAll; }
    wxTextCtrl* AdNumberField() const { return m_adNumber; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnCancelAll(wxCommandEvent& event);
    void OnAssociateAll(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxStaticBitmap* m_preview = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_customer = nullptr;
    wxTextCtrl* m_adNumber = nullptr;
    wxButton* m_cancelAll = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_associateAll = nullptr;
    wxCheckBox* m_cameraReady = nullptr;
    CDroppedComponent m_component;
    CDropTargetAd m_ad;
    AdReference m_adReference;
    std::function<void(const AdReference&)> m_showAlone;

    wxDECLARE_EVENT_TABLE();
};
