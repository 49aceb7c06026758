#pragma once
/// A list a stored value is chosen from, each entry storing one value. A
/// stored value that no entry stores exactly (another client's or an older
/// version's spelling, a row removed since) gets an entry of its own at the
/// end, which shows it and stores it unchanged: the list shows what is
/// stored, never another entry in its place, and a save the user left at it
/// writes back what was there.
#include <wx/string.h>

#include <vector>

class CStoredChoice
{
public:
    struct Entry
    {
        wxString text;   ///< what the list shows
        wxString value;  ///< what it stores
    };

    CStoredChoice() = default;
    /// `listed`, the list's own entries, showing `stored`. When no entry
    /// stores it exactly, an entry is added showing `unlistedText`, or the
    /// stored value itself when that is empty.
    CStoredChoice(std::vector<Entry> listed, const wxString& stored, const wxString& unlistedText = wxString());

    const std::vector<Entry>& Entries() const { return m_entries; }
    /// The entry showing the stored value.
    int StoredIndex() const { return m_storedIndex; }
    /// Whether the stored value has an entry of its own.
    bool IsUnlisted() const { return m_unlisted; }
    /// What the entry at `index` stores; the stored value when no entry is
    /// chosen (an index outside the list).
    wxString ValueAt(int index) const;

private:
    std::vector<Entry> m_entries;
    wxString m_stored;
    int m_storedIndex = -1;
    bool m_unlisted = false;
};
