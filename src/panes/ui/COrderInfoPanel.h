#pragma once
/// The "Order Info" page of the detail notebook: the selected ad's order
/// data, its customer and sales people and six long texts, in three columns.
/// A thin window over COrderInfoModel. The note and customer buttons call
/// hooks that the customers area installs; until then they say the command
/// is not available.
#include "Common/DialogCommon/ScrolledControls.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"
#include "src/lists/AdReference.h"
#include "src/lists/ui/DetailPage.h"
#include "src/panes/OrderInfoModel.h"

#include <array>
#include <functional>

class COpenAdRequest;
class wxBitmapButton;
class wxStaticText;
class wxTextCtrl;

/// What the panel's buttons do; an empty slot says "not available".
struct COrderInfoButtons
{
    /// A note button (its window id, 10084 to 10093) for the shown ad.
    std::function<void(wxWindow* parent, int buttonId, const AdReference& ad, const COrderInfoModel& model)> onNote;
    /// The contacts and customer-notes buttons, for the shown customer account.
    std::function<void(wxWindow* parent, const AdReference& ad, const wxString& accountId)> onContacts;
    std::function<void(wxWindow* parent, const AdReference& ad, const wxString& accountId)> onCustomerNotes;
};

class COrderInfoPanel : public CScrolledControls, public IDetailPage, public IOrderInfoPanel
{
public:
    static COrderInfoPanel* Instance(wxWindow* parent);
    static COrderInfoPanel* Get();
    static COrderInfoButtons& Buttons();
    ~COrderInfoPanel() override;

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override;

    void ShowPrintAd(const CPrintRowFacts& facts);
    void ShowInternetAd(const CInternetRowFacts& facts);
    /// May come from the plug-ins' thread: shown on the UI thread.
    void SetStatusColour(const wxString& statusName);
    // IOrderInfoPanel: the order-text dialog writes back what it saved.
    void SetInvoiceText(const wxString& text) override;
    void SetAdManusText(const wxString& text) override;
    void SetProductionCommentsValue(const wxString& text) override { m_model.SetProductionCommentsValue(text); }
    void SetOrderNotesValue(const wxString& text) override { m_model.SetOrderNotesValue(text); }
    bool CopyTextsToRecord(COpenAdRequest* request) const { return m_model.CopyTextsToRecord(request); }

    const COrderInfoModel& Model() const { return m_model; }
    wxStaticText* ValueText(int row) const { return m_values[row]; }
    wxBitmapButton* NoteButton(int note) const { return m_noteButtons[note]; }

private:
    explicit COrderInfoPanel(wxWindow* parent);
    void BuildLayout();
    /// Copies the model into the controls.
    void ShowModel();
    /// Names the button of `note` after the note's caption.
    void NameNoteButton(int note, const wxString& caption);
    /// The scrolled area: 1000 x 1000 pixels, or the controls' least size
    /// where that is more, so that a narrow page scrolls instead of squeezing
    /// the columns.
    void FitScrollArea();
    void OnSize(wxSizeEvent& event);
    void OnNoteButton(wxCommandEvent& event);
    void OnContacts(wxCommandEvent& event);
    void OnCustomerNotes(wxCommandEvent& event);

    COrderInfoModel m_model;
    /// The ad the page shows, for the buttons.
    AdReference m_ad;
    std::array<wxStaticText*, 12> m_captions{};
    std::array<wxStaticText*, 12> m_values{};
    std::array<wxStaticText*, kPersonCount> m_people{};
    std::array<wxTextCtrl*, kNoteCount> m_notes{};
    std::array<wxBitmapButton*, kNoteCount> m_noteButtons{};
    wxStaticText* m_prodCommentsCaption = nullptr;
    wxStaticText* m_orderNotesCaption = nullptr;
    wxStaticText* m_notRead = nullptr;  ///< says that the ad's order facts could not be read
};
