#pragma once
/// The rules of the two text editors the detail panes open: one category of
/// a customer's account notes, and the long texts of an ad's order
/// (production comments, order notes, invoice and manuscript texts). What
/// may be edited, how long a text may grow, what is written where, and when
/// closing asks first.
#include "Common/Db/ShownCopy.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>

// ---- Customer notes -------------------------------------------------------

/// The number the notes procedure receives for a category name (compared
/// after translation, exactly): 1 "Customer Notes" ... 5 "Image Bank"; 0
/// for any other name.
int NotesCategoryNumber(const wxString& categoryName);
/// Save is offered while the text has at most 3999 characters.
bool NotesTextSavable(const wxString& text);
/// The editor's input limit.
constexpr int kNotesInputLimit = 4000;

/// Writes `text` as the notes of `categoryName` for `accountId` (the other
/// four notes empty); true after a successful call, which also hands the
/// category and text over through LastSavedNotesCategory/Text.
/// `save` receives the seven values SaveAccountNotes takes.
using AccountNotesWriter = std::function<bool(const wxString& accountId, const wxString& customerNotes,
                                              const wxString& adMaterial, const wxString& graphicalProfiles,
                                              const wxString& proofing, const wxString& imageBank,
                                              const wxString& selector)>;
bool SaveNotesCategory(const wxString& accountId, const wxString& categoryName, const wxString& text,
                       const AccountNotesWriter& save);
/// SaveAccountNotes itself.
AccountNotesWriter DatabaseAccountNotesWriter();

/// Closing an editor asks "Local changes may be Lost.Do you want to
/// Continue?" only while nothing was saved and the text differs from what
/// it opened with.
bool CloseNeedsQuestion(bool saved, const wxString& text, const wxString& openingText);
extern const char* const kLocalChangesQuestion;

// ---- Order texts ------------------------------------------------------------

/// What the order-information panel offers the dialog: its fields take the
/// saved text. The panel implements it.
class IOrderInfoPanel
{
public:
    virtual ~IOrderInfoPanel() = default;
    virtual void SetAdManusText(const wxString& text) = 0;
    virtual void SetInvoiceText(const wxString& text) = 0;
    virtual void SetOrderNotesValue(const wxString& text) = 0;
    virtual void SetProductionCommentsValue(const wxString& text) = 0;
};

/// The writes of the order texts: the blob update (update type 1 production
/// comments, 2 invoice text, 3 manuscript) and the order notes procedure;
/// and the read of what is stored before either.
struct COrderTextWriters
{
    /// kind: 0 print ad, 1 preprint, 2 internet ad.
    /// Each writes a text whole, a lost answer settled as `settle` says.
    std::function<bool(const wxString& adNumber, int kind, int updateType, const wxString& text, const Settle& settle)>
        blob;
    std::function<bool(const wxString& orderId, const wxString& notes, const Settle& settle)> orderNotes;
    /// The ad's eight texts as stored now, in GetAdBlobData's order (the
    /// page's read: an internet ad's with its order key), quietly.
    std::function<StoredRead(const wxString& adNumber, int kind, int32_t orderKey, std::array<wxString, 8>& texts)>
        read;
};
/// GetAdBlobData (its update, and its read) and SaveOrderNotes.
COrderTextWriters DatabaseOrderTextWriters();

/// What a change of a text asks of the window.
struct COrderTextCheck
{
    /// -1 leave Save as it is, 0 disable it, 1 enable it.
    int save = -1;
    /// The text is cut to `text` and the insertion point goes to its end,
    /// after the message has been shown under `caption`.
    bool cut = false;
    wxString text;
    wxString message;
    wxString caption;
};

extern const char* const kProductionCommentsLabel;  // "KV Production Comments:"
extern const char* const kOrderNotesLabel;          // "KV Order Notes:"
extern const char* const kInvoiceTextLabel;         // "Order Inv Text:"
extern const char* const kManuscriptLabel;          // "Ad Manus Text"

class COrderTextsModel
{
public:
    /// `firstLabel`/`secondLabel` as the boxes show them (translated); an
    /// empty second label is the single-section form.
    COrderTextsModel(const wxString& adNumber, const wxString& orderId, const wxString& firstLabel,
                     const wxString& secondLabel, bool isInternet, bool isPreprint, bool canModifyAd);

    /// 0 print ad, 1 preprint, 2 internet ad.
    int AdKind() const { return m_kind; }
    bool IsTwoSection() const { return !m_secondLabel.empty(); }
    bool FirstEditable() const;
    int FirstInputLimit() const;
    bool SecondEditable() const;
    int SecondInputLimit() const;
    /// The window's title.
    wxString Title() const;

    COrderTextCheck FirstTextChanged(const wxString& text) const;
    COrderTextCheck SecondTextChanged(const wxString& text) const;

    /// The texts the page showed when the dialog opened (as the page read
    /// them, not as the boxes hold them) and the order key the page read an
    /// internet ad's texts with: what Save compares with what is stored.
    void Opened(const wxString& firstText, const wxString& secondText, int32_t orderKey);

    /// Writes what the form's box stands for and hands the text to the
    /// panel when it was written; true (Save then disabled, saved flag set)
    /// only after a successful write. An internet ad's manuscript is never
    /// written. A text another workstation saved since the page showed it
    /// is not written over: the user is told, the panel shows what is stored
    /// and a second Save writes over that, knowingly.
    bool Save(const wxString& firstText, const wxString& secondText, const COrderTextWriters& writers,
              IOrderInfoPanel* panel);
    bool IsSaved() const { return m_saved; }

private:
    wxString m_adNumber;
    wxString m_orderId;
    wxString m_firstLabel;
    wxString m_secondLabel;
    int m_kind;
    bool m_canModifyAd;
    bool m_saved = false;
    wxString m_shownFirst;
    wxString m_shownSecond;
    int32_t m_orderKey = 0;
};
