#pragma once
/// Base of the tables that keep the database's row order: ids and names in
/// load order, found by id or by name (any case, same length). A map gives a
/// position and the position indexes the parallel lists; the first row of an
/// id or a name wins its look-up.
#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CaseInsensitiveMap.h"

#include <map>
#include <vector>

class COrderedNameTable : public ACorvexTable
{
public:
    const wxString* GetName(int32_t id) const override { return ItemAt(m_names, PositionOf(id)); }
    void Clear() override;
    /// The id of the row with this name (any case, same length); -1 when none.
    int32_t GetIndexedId(const wxString& name) const;
    /// Replaces both vectors with the names and ids in load order.
    void GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const;

protected:
    /// Records one row; `position` is its index in the load order.
    void Add(int32_t id, const wxString& name, int32_t position);
    /// The load position of an id; -1 when absent.
    int32_t PositionOf(int32_t id) const;
    /// The item at `position`, or null when there is none.
    template <class T>
    static const T* ItemAt(const std::vector<T>& list, int32_t position)
    {
        if (position < 0 || static_cast<size_t>(position) >= list.size())
            return nullptr;
        return &list[static_cast<size_t>(position)];
    }

    std::vector<int32_t> m_ids;
    std::vector<wxString> m_names;

private:
    std::map<int32_t, int32_t> m_idPositions;
    CaseInsensitiveMap m_namePositions;
};
