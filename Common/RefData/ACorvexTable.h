#pragma once
/// Base of the lookup-table caches: one process-wide object per reference
/// table of the advertising database, filled once after the login and only
/// read afterwards (from the UI, search and plug-in threads, without a lock).
#include "Common/Base/CSingleton.h"
#include <wx/string.h>
#include <cstdint>

class ACorvexTable : public CSingleton
{
public:
    virtual ~ACorvexTable() = default;
    /// The name of a row, pointing into the table; null when the id is absent
    /// or the table's rows carry no name.
    virtual const wxString* GetName(int32_t id) const = 0;
    /// Empties every container of the table.
    virtual void Clear() = 0;

    /// Names compare case-insensitively and only when of equal length.
    static bool SameName(const wxString& a, const wxString& b);
};
