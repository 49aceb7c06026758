#pragma once
/// The notes of a contact person as the contact record shows them: one note
/// at a time, newest first, stepping newer and older, deleting the one shown,
/// and one new note that travels with the record's save.
#include "Common/Db/CContactNoteRow.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"

#include <wx/string.h>

#include <vector>

/// The length rule of a note text: more than `limit` characters shows
/// `message` under `caption` and cuts the text, disabling Save; otherwise Save
/// is enabled, for an empty text only when `emptyEnables`.
COrderTextCheck CheckNoteLength(const wxString& text, size_t limit, bool emptyEnables, const wxString& message,
                                const wxString& caption);

/// The contact notes' rule: 2550 characters.
COrderTextCheck CheckContactNoteLength(const wxString& text);
constexpr size_t kContactNoteLimit = 2550;

class CContactNotesPanel
{
public:
    /// What the panel shows after an operation.
    struct State
    {
        bool setText = false;  ///< replace the notes text by `text`
        wxString text;
        bool editable = false;
        bool deleteEnabled = false;
        bool newerEnabled = false;  ///< "<-"
        bool olderEnabled = false;  ///< "->"
    };

    static wxString NotesSql(const wxString& contactPersonId);
    static wxString DeleteSql(int32_t noteId);

    /// Reads the notes of the contact (a decimal id; anything else reads
    /// none) and shows the newest. False after a failed read (the box
    /// shown): the text stays, read-only, with no note current and nothing
    /// to step to or delete.
    bool LoadNotes(const wxString& contactPersonId);
    /// Shows the newest of `notes`; with none, the text and the current id
    /// stay as they were.
    void SetNotes(std::vector<CContactNoteRow> notes);
    void Older();
    void Newer();
    void NewNote();
    /// Asks, deletes the note shown and reads the notes again; false when
    /// nothing was deleted.
    bool DeleteCurrent(const wxString& contactPersonId);

    const State& GetState() const { return m_state; }
    /// The new note is the text while in new-note mode.
    bool IsNewNote() const { return m_currentId == -1; }
    int32_t CurrentNoteId() const { return m_currentId; }
    const std::vector<CContactNoteRow>& Notes() const { return m_notes; }

private:
    void Show(size_t index);

    std::vector<CContactNoteRow> m_notes;
    size_t m_index = 0;
    int32_t m_currentId = 0;
    State m_state;
};
