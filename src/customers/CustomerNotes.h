#pragma once
/// The rules of a customer's five account notes: loading, the 4000-character
/// rule, saving all five, what the per-category editor hands back, and when
/// closing asks first.
#include "src/dialogmodels/NotesAndOrderTexts.h"

#include <wx/string.h>

#include <array>

constexpr int kAccountNoteCount = 5;
constexpr size_t kAccountNoteLimit = 4000;
/// The captions of the five categories, in display order (translated).
wxString AccountNoteCaption(int category);

class CCustomerNotesModel
{
public:
    using Texts = std::array<wxString, kAccountNoteCount>;

    static wxString NotesSql(const wxString& accountId);

    /// Reads the notes of the account into `texts`; true when a row came
    /// back (Save is then captioned "Update"). The loaded texts are kept
    /// for the close check. After a failed read (the box shown) ReadFailed()
    /// is true and Save writes nothing until a later Load reads them.
    bool Load(const wxString& accountId, Texts& texts);
    bool ReadFailed() const { return m_readFailed; }

    /// The length rule of one category's text; nothing while suspended.
    COrderTextCheck TextChanged(int category, const wxString& text) const;

    /// Saves the texts changed since the load, one note at a time; shows the
    /// privilege box without the edit right. True when they were written;
    /// false, with nothing sent, while the notes could not be read.
    bool Save(const wxString& accountId, const Texts& texts, bool canEditCustomer,
              const AccountNotesWriter& writer);

    /// Closing asks only with the edit right, nothing saved since the load,
    /// Save enabled and some text changed since the load.
    bool CloseNeedsQuestion(const Texts& texts, bool canEditCustomer, bool saveEnabled) const;

    /// The category an editor's handed-back caption names; -1 for none.
    static int CategoryOfCaption(const wxString& caption);

    /// What the fields hold after the load (a stored text above the limit
    /// has been cut by then): the close check compares with these.
    void SetLoadedTexts(const Texts& texts) { m_loaded = texts; }
    void SetSuspended(bool suspended) { m_suspended = suspended; }
    bool IsSuspended() const { return m_suspended; }
    bool IsSaved() const { return m_saved; }
    const Texts& LoadedTexts() const { return m_loaded; }

private:
    Texts m_loaded;
    bool m_saved = false;
    bool m_suspended = false;
    bool m_readFailed = false;
};

/// The privilege box of the customer dialogs; false (after the box)
/// without the edit-customer right.
bool CheckCanEditCustomer(bool canEditCustomer);
