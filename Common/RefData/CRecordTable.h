#pragma once
/// A reference table whose rows are records keyed by id. Rows iterate by
/// ascending id; the first row of an id wins.
#include "Common/RefData/ACorvexTable.h"
#include <map>

template <class Row>
class CRecordTable : public ACorvexTable
{
public:
    /// Records without a name answer null; tables whose rows are named override.
    const wxString* GetName(int32_t) const override { return nullptr; }
    void Clear() override { m_rows.clear(); }

    /// Adds the row unless the id is already present.
    void Insert(int32_t id, const Row& row) { m_rows.emplace(id, row); }
    /// The row of an id, or null.
    const Row* Find(int32_t id) const
    {
        const auto it = m_rows.find(id);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    const std::map<int32_t, Row>& Rows() const { return m_rows; }

private:
    std::map<int32_t, Row> m_rows;
};
