#pragma once
/// "Advance Associations": the ads and customers a component is associated
/// with, in one tree, edited in memory. It works on the association state
/// of its parent (an IImportAssocOwner, the import dialog): it reads it when
/// it opens and writes it back on OK; Cancel leaves it alone.
#include "src/components/AdvAssocModel.h"

#include <wx/dialog.h>
#include <wx/treebase.h>

class IImportAssocOwner;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class CAdvAssocDlg : public wxDialog
{
public:
    CAdvAssocDlg(wxWindow* parent, bool oracle);

    /// Builds the tree from the parent's state and runs the dialog: 5100 or
    /// 5101. In edit mode the ad entries show the camera-ready marks stored
    /// for the parent's component.
    int ShowAssociations(const wxString& groupName, bool editMode, bool cameraReadyAllowed,
                         const wxString& componentId, const wxString& fileStatus);

    /// Adds a typed number (validated: looked up) or a looked-up ad.
    void AddAdNumber(const wxString& text, int internet, const wxString& adId, const wxString& secondText,
                     bool silent, bool validate, int preprint);
    void AddCustomer(const wxString& accountId, bool silent);

    void OnOK(wxCommandEvent& event);
    void OnAdLookup(wxCommandEvent& event);
    void OnCustomerLookup(wxCommandEvent& event);
    void OnAddAdNumber(wxCommandEvent& event);
    void OnAddCustomer(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnCameraReady(wxCommandEvent& event);

    CAdvAssocModel& Model() { return m_model; }
    wxTreeCtrl* Tree() const { return m_tree; }
    wxTextCtrl* AdNumberField() const { return m_adNumber; }
    wxTextCtrl* CustomerField() const { return m_customer; }
    wxCheckBox* CameraReadyBox() const { return m_cameraReady; }
    wxBitmapButton* RemoveButton() const { return m_remove; }
    wxTreeItemId AdGroup() const { return m_adGroup; }
    wxTreeItemId CustomerGroup() const { return m_customerGroup; }

private:
    /// False when the entries' marks could not be read.
    bool BuildAssociationTree();
    void RefillAdNodes();
    void RefillCustomerNodes();
    /// A node per customer id, labelled with the customer's name.
    void AddCustomerEntries();
    /// Index of the selected entry under `group`, or -1.
    int SelectedIndexUnder(const wxTreeItemId& group) const;

    wxTextCtrl* m_adNumber = nullptr;
    wxTextCtrl* m_customer = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTreeItemId m_root, m_adGroup, m_customerGroup;
    wxBitmapButton* m_remove = nullptr;
    wxBitmapButton* m_adLookup = nullptr;
    wxBitmapButton* m_customerLookup = nullptr;
    wxButton* m_addAd = nullptr;
    wxButton* m_addCustomer = nullptr;
    wxCheckBox* m_cameraReady = nullptr;
    bool m_oracle = true;
    wxString m_groupName;
    wxString m_pickedCustomerId;
    IImportAssocOwner* m_owner = nullptr;
    CAdvAssocModel m_model;
};
