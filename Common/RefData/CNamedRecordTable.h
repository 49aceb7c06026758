#pragma once
/// A record table whose rows carry a name: looked up by id, searched by name.
#include "Common/RefData/CRecordTable.h"

#include <vector>

template <class Row>
class CNamedRecordTable : public CRecordTable<Row>
{
public:
    const wxString* GetName(int32_t id) const override
    {
        const Row* row = this->Find(id);
        return row ? &NameOf(*row) : nullptr;
    }
    /// The id of the first row (by id) whose name matches; -1 when none.
    int32_t FindIdByName(const wxString& name) const
    {
        for (const auto& [id, row] : this->Rows())
            if (ACorvexTable::SameName(NameOf(row), name))
                return id;
        return -1;
    }
    /// Appends every row's name and id, by ascending id.
    void GetNamesAndIds(std::vector<const wxString*>& names, std::vector<int32_t>& ids) const
    {
        for (const auto& [id, row] : this->Rows())
        {
            names.push_back(&NameOf(row));
            ids.push_back(id);
        }
    }

private:
    // A row is its name, or a record with a `name` field.
    static const wxString& NameOf(const wxString& row) { return row; }
    template <class Record>
    static const wxString& NameOf(const Record& row)
    {
        return row.name;
    }
};
