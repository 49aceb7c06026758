#pragma once
/// One column of a result list: its header (also the key of its stored
/// setting), whether and how wide it is shown, and where it came from.
#include <wx/string.h>
#include <cstdint>

class CListColumn
{
public:
    CListColumn() = default;
    CListColumn(const wxString& header, bool shown, int32_t width, int32_t kind)
        : m_header(header), m_shown(shown), m_width(width), m_kind(kind)
    {
    }

    wxString m_header;
    bool m_shown = false;
    /// Pixels; -1 lets the list size the column to its contents.
    int32_t m_width = 0;
    /// The position read from the user's stored setting; 0 in the defaults.
    int32_t m_position = 0;
    /// Taken from, or written back to, the user's stored settings.
    bool m_stored = false;
    /// From the header-id map; 0 until assigned.
    int32_t m_columnId = 0;
    /// 1 print-ad list, 2 internet-ad list, 0 all-ads list.
    int32_t m_kind = 0;
    /// A stored width out of range, shown at the default width (-1): while
    /// the column keeps that width its row is written with the stored one.
    bool m_keepsStoredWidth = false;
    int32_t m_storedWidth = 0;
};
