#pragma once
/// Picks one of the predefined gutter sizes (the space between the two pages
/// of a double-truck ad). Writes nothing: the caller stores the choice.
#include "src/actions/GutterSizes.h"

#include <wx/dialog.h>
#include <wx/imaglist.h>

#include <cstdint>

class wxListCtrl;
class wxListEvent;

class CGutterSizeDlg : public wxDialog
{
public:
    enum
    {
        ID_LIST = 10149
    };

    /// Builds the dialog and reads, sorts and shows the table's rows.
    explicit CGutterSizeDlg(wxWindow* parent);
    ~CGutterSizeDlg() override;

    /// Runs modally and returns how it ended; after wxID_OK the chosen row's
    /// id, stored size in twips ("288.00000000") and name, otherwise the
    /// three are left as they were. When the sizes could not be read (the
    /// failure box told why) it does not open: wxID_CANCEL.
    int Run(int& id, wxString& sizeText, wxString& name);

    wxListCtrl* GetList() const { return m_list; }
    const CGutterSizeList& GetModel() const { return m_model; }

private:
    void ConvertSizes();
    void FillList();
    /// The model's header arrows onto the list's columns.
    void ShowHeaderImages();
    void OnOK(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);

    wxListCtrl* m_list = nullptr;
    wxImageList m_images{16, 16, true, 3};
    CGutterSizeList m_model;
    wxString m_sizeText;
    wxString m_name;
    int32_t m_id = 0;
    bool m_loaded = false;

    wxDECLARE_EVENT_TABLE();
};
