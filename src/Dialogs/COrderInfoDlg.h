#pragma once
/// Shows one long text of the selected ad's order in a larger window, and
/// lets the user change the ones this system keeps (production comments,
/// order notes, invoice and manuscript texts). Two forms: one text, or a
/// read-only text above an editable one. The order-information panel opens
/// it and takes the saved text back through IOrderInfoPanel. The rules are
/// in src/dialogmodels/NotesAndOrderTexts.
#include "src/Dialogs/MultilineLimit.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"

#include <wx/dialog.h>

#include <memory>

class wxButton;
class wxStaticBox;
class wxTextCtrl;

class COrderInfoDlg : public wxDialog
{
public:
    /// The one-text form.
    explicit COrderInfoDlg(wxWindow* parent, IOrderInfoPanel* panel = nullptr);
    /// The two-text form, for the order `orderId`.
    COrderInfoDlg(wxWindow* parent, const wxString& orderId, IOrderInfoPanel* panel = nullptr);

    /// Fills the sections and runs the dialog; an empty `secondLabel` is the
    /// one-text form. Returns the modal result.
    int SetupFields(const wxString& adNumber, const wxString& firstLabel, const wxString& firstText,
                    bool isInternet, bool isPreprint, const wxString& secondLabel, const wxString& secondText);

    /// How the texts are written (tests answer without a service).
    void SetWriters(COrderTextWriters writers) { m_writers = std::move(writers); }
    /// The order key an internet ad's texts were read with (before SetupFields).
    void SetOrderKey(int32_t orderKey) { m_orderKey = orderKey; }

    wxTextCtrl* GetFirstText() const { return m_first; }
    wxTextCtrl* GetSecondText() const { return m_second; }
    wxButton* GetSaveButton() const { return m_save; }
    int GetAdKind() const { return m_model ? m_model->AdKind() : 0; }
    bool IsSaved() const { return m_model && m_model->IsSaved(); }
    /// What the user may change (GTK cannot tell of a multi-line box).
    bool IsFirstEditable() const { return m_firstEditable; }
    bool IsSecondEditable() const { return m_secondEditable; }

    void OnInfoTextChanged(wxCommandEvent& event);
    void OnEditTextChanged(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

private:
    void Build(bool twoSections);
    void Apply(const COrderTextCheck& check, wxTextCtrl* text, CMultilineLimit& limit);
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_first = nullptr;
    wxStaticBox* m_firstBox = nullptr;
    wxButton* m_save = nullptr;
    wxString m_orderId;
    wxTextCtrl* m_second = nullptr;
    wxStaticBox* m_secondBox = nullptr;
    wxString m_openingText;
    wxString m_openingFirst;
    IOrderInfoPanel* m_panel;
    std::unique_ptr<COrderTextsModel> m_model;
    COrderTextWriters m_writers;
    CMultilineLimit m_firstLimit;
    CMultilineLimit m_secondLimit;
    bool m_firstEditable = false;
    bool m_secondEditable = false;
    int32_t m_orderKey = 0;

    wxDECLARE_EVENT_TABLE();
};
