#pragma once
/// The logged-in user's production groups in priority order, with their
/// names and the id list "(3,7,12)" that SQL builders put after IN.
#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/RefData/CaseInsensitiveMap.h"
#include <map>
#include <string>
#include <vector>

class CKvProdGroupUsersTbl : public ACorvexTable, public CTableSingleton<CKvProdGroupUsersTbl>
{
public:
    /// The name of one of the user's groups; null for any other id.
    const wxString* GetName(int32_t id) const override;
    void Clear() override;

    /// The loader appends the user's group ids in the database's order.
    void AppendGroupId(int32_t id) { m_ids.push_back(id); }
    /// Keeps the groups the production-group table knows, orders them by
    /// priority (stable) and builds names, look-ups and the id-list text.
    void BuildGroupList();

    const std::vector<int32_t>& GetGroupIds() const { return m_ids; }
    const std::vector<wxString>& GetGroupNames() const { return m_names; }
    /// "(3,7,12)"; empty while the user has no group.
    std::string GetGroupIdList() const { return m_idListText; }
    /// The id of the user's group with this name (any case, same length); -1 when none.
    int32_t GetIndexedId(const wxString& name) const;
    /// The position of a group in the list; -1 when absent.
    int32_t GetGroupIndex(int32_t id) const;

private:
    std::vector<int32_t> m_ids;
    std::vector<wxString> m_names;
    std::map<int32_t, int32_t> m_idPositions;
    CaseInsensitiveMap m_namePositions;
    std::string m_idListText;
};
