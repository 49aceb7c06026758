#pragma once
/// Production statuses of ads (AOADPRODSTATUS) in the database's order, with
/// their colours; a second list holds those a user may set by hand.
#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CProdStatusRow.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/RefData/CaseInsensitiveMap.h"
#include <map>
#include <vector>

class CAoAdProdStatusTbl : public ACorvexTable, public CTableSingleton<CAoAdProdStatusTbl>
{
public:
    const wxString* GetName(int32_t id) const override;
    void Clear() override;

    /// Records one loaded row; `position` is its index in the load order.
    void Insert(int32_t id, const CProdStatusRow& row, int32_t position);
    /// The id of the status with this name (any case, same length); -1 when none.
    int32_t GetIndexedId(const wxString& name) const;
    /// Replaces both vectors with all names and ids in load order.
    void GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const;
    /// Writes the status's colour; outputs untouched when absent.
    void GetColour(int32_t id, int32_t& red, int32_t& green, int32_t& blue) const;

    const std::vector<wxString>& GetAllStatusNames() const { return m_names; }
    const std::vector<int32_t>& GetAllStatusIds() const { return m_ids; }
    const std::vector<CProdStatusRow>& GetAllStatusRows() const { return m_rows; }
    const std::vector<wxString>& GetManualStatusNames() const { return m_manualNames; }
    const std::vector<int32_t>& GetManualStatusIds() const { return m_manualIds; }

private:
    std::map<int32_t, int32_t> m_idPositions;
    CaseInsensitiveMap m_namePositions;
    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_manualIds;
    std::vector<wxString> m_names;
    std::vector<wxString> m_manualNames;
    std::vector<CProdStatusRow> m_rows;
};
