#pragma once
/// A reference table of ids and names (editions, products, placements ...).
/// Rows iterate by ascending id; the first row of an id wins.
#include "Common/RefData/ACorvexTable.h"
#include <map>
#include <vector>

class CNameTable : public ACorvexTable
{
public:
    const wxString* GetName(int32_t id) const override;
    void Clear() override { m_names.clear(); }

    /// Adds the row unless the id is already present.
    void Insert(int32_t id, const wxString& name) { m_names.emplace(id, name); }
    /// The id of the first row (by id) whose name matches; -1 when none.
    int32_t FindIdByName(const wxString& name) const;
    /// Appends every row's name and id, by ascending id.
    void GetNamesAndIds(std::vector<const wxString*>& names, std::vector<int32_t>& ids) const;

    const std::map<int32_t, wxString>& Rows() const { return m_names; }

private:
    std::map<int32_t, wxString> m_names;
};
