#include "src/customers/ContactNotes.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/NamedSelects.h"

#include <wx/intl.h>

COrderTextCheck CheckNoteLength(const wxString& text, size_t limit, bool emptyEnables, const wxString& message,
                                const wxString& caption)
{
    COrderTextCheck check;
    if (text.length() > limit)
    {
        check.save = 0;
        check.cut = true;
        check.text = text.Left(limit);
        check.message = message;
        check.caption = caption;
    }
    else if (!text.empty() || emptyEnables)
        check.save = 1;
    return check;
}

COrderTextCheck CheckContactNoteLength(const wxString& text)
{
    return CheckNoteLength(text, kContactNoteLimit, false,
                           _("Contact Person Notes can't have more than 2550 characters."), _("Notes"));
}

wxString CContactNotesPanel::NotesSql(const wxString& contactPersonId)
{
    return FillSqlTemplate(
        "select NoteId as COL1,NoteText as COL2 from contactPersonNotes where OwnerLinkId = ^1 order by NoteId desc",
        {contactPersonId});
}

wxString CContactNotesPanel::DeleteSql(int32_t noteId)
{
    return FillSqlTemplate("DELETE FROM contactPersonNotes WHERE NOTEID = ^1", {SqlInt(noteId)});
}

bool CContactNotesPanel::LoadNotes(const wxString& contactPersonId)
{
    std::vector<CContactNoteRow> notes;
    wxString id;
    if (SqlCheckedInt(contactPersonId, id) && !FetchContactPersonNotes(NotesSql(id), notes))
    {
        // Notes not read are no contact without notes: the panel offers none
        // to step through or delete, and a new note that went with the last
        // save is no longer the new note, so the next save does not send it
        // again.
        m_notes.clear();
        m_index = 0;
        m_currentId = 0;
        m_state = State();
        return false;
    }
    SetNotes(std::move(notes));
    return true;
}

void CContactNotesPanel::SetNotes(std::vector<CContactNoteRow> notes)
{
    m_notes = std::move(notes);
    m_state.setText = false;
    m_state.deleteEnabled = false;
    m_state.newerEnabled = false;
    m_state.olderEnabled = false;
    if (m_notes.empty())
        return;
    Show(0);
    m_state.deleteEnabled = true;
    m_state.olderEnabled = m_notes.size() >= 2;
}

void CContactNotesPanel::Show(size_t index)
{
    m_index = index;
    m_currentId = m_notes[index].noteId;
    m_state.setText = true;
    m_state.text = m_notes[index].noteText;
}

void CContactNotesPanel::Older()
{
    m_state.setText = false;
    m_state.newerEnabled = true;
    if (m_index + 1 < m_notes.size())
        Show(m_index + 1);
    if (m_index + 1 >= m_notes.size())
        m_state.olderEnabled = false;
}

void CContactNotesPanel::Newer()
{
    m_state.setText = false;
    m_state.olderEnabled = true;
    if (m_index > 0 && m_index - 1 < m_notes.size())
        Show(m_index - 1);
    if (m_index == 0)
        m_state.newerEnabled = false;
}

void CContactNotesPanel::NewNote()
{
    m_currentId = -1;
    m_state.editable = true;
    m_state.deleteEnabled = false;
    m_state.newerEnabled = false;
    m_state.olderEnabled = false;
    m_state.setText = true;
    m_state.text.clear();
}

bool CContactNotesPanel::DeleteCurrent(const wxString& contactPersonId)
{
    m_state.setText = false;
    if (m_index >= m_notes.size())
        return false;
    const wxString sql = DeleteSql(m_notes[m_index].noteId);
    if (!AskYesNo(_("Are you sure you want to Delete this Note? "), _("Confirm")))
        return false;
    // Deleting a named note twice does no harm: a lost answer is settled by a second try.
    const WriteResult deleted = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
    // Nothing to delete: the note is gone already (removed elsewhere), as
    // asked; the list is read again to show it.
    if (!deleted.IsLanded() && !AnsweredUnchanged(deleted))
    {
        WriteWords words;
        words.refused = _("The note could not be deleted.");
        words.caption = _("Notes");
        words.style = wxOK | wxCENTRE | wxICON_ERROR;
        words.whether = _("the note was deleted");
        words.lookIn = _("the contact's notes");
        TellWrite(deleted, words);
        return false;
    }
    LoadNotes(contactPersonId);
    return true;
}
