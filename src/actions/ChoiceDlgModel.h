#pragma once
/// The rules of the two small dialogs in which the user picks one value for
/// the selected ads and types a comment (Assign Priority, Change Production
/// Method): OK only once the choice differs from the preset, a counter of
/// the comment's bytes, and the caller's values changed only by OK.
#include "src/dialogmodels/CommentCounter.h"

#include <wx/string.h>

/// Longest comment the two dialogs take, in characters.
constexpr int kChoiceCommentLimit = 255;

/// `Choice` is the priority (the item index) or the method's name (compared
/// exactly, case included).
template <typename Choice>
class CChoiceDlgModel
{
public:
    explicit CChoiceDlgModel(const Choice& preset) : m_preset(preset) {}

    const Choice& GetPreset() const { return m_preset; }
    /// The user picked `choice`; true when OK is to be enabled.
    bool Select(const Choice& choice)
    {
        m_selected = choice;
        m_hasSelection = true;
        return IsOkEnabled();
    }
    bool IsOkEnabled() const { return m_hasSelection && !(m_selected == m_preset); }
    /// OK was pressed with this choice and comment.
    void Confirm(const Choice& choice, const wxString& comment)
    {
        m_chosen = choice;
        m_comment = comment;
    }
    /// How the dialog ended: only an end by OK hands the confirmed choice and
    /// comment to the caller; any other leaves both as they were. Returns
    /// whether it ended by OK.
    bool Finish(bool endedByOk, Choice& choice, wxString& comment) const
    {
        if (!endedByOk)
            return false;
        choice = m_chosen;
        comment = m_comment;
        return true;
    }

private:
    Choice m_preset;
    Choice m_selected{};
    bool m_hasSelection = false;
    Choice m_chosen{};
    wxString m_comment;
};
