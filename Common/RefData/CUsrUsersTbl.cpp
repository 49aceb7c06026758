#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/RefData/CSalesTeamNameTbl.h"

#include <algorithm>

const wxString* CUsrUsersTbl::GetName(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row ? &row->loginName : nullptr;
}

void CUsrUsersTbl::Clear()
{
    CRecordTable<CUsrUsersRow>::Clear();
    m_bLimitByJobType = false;
    m_bLimitBySpecJobType = false;
    m_jobFunctionIds.clear();
}

wxString CUsrUsersTbl::GetFullName(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    if (!row)
        return wxString();
    wxString name = row->firstName + " ";
    if (!row->middleName.empty())
        name += row->middleName + " ";
    return name + row->lastName;
}

wxString CUsrUsersTbl::GetAssignedToText(int32_t id) const
{
    if (id == 0)
        return " ";
    const wxString* login = GetName(id);
    return (login ? *login : wxString()) + " - " + GetFullName(id);
}

wxString AssignedUserText(int32_t userId)
{
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    if (!users)
        return userId == 0 ? wxString(" ") : wxString(" - ");
    return users->GetAssignedToText(userId);
}

wxString CUsrUsersTbl::GetFirstLastName(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row ? row->firstName + " " + row->lastName : wxString();
}

int32_t CUsrUsersTbl::FindIdByLoginName(const wxString& loginName) const
{
    // Two users may differ only in letter case: the exact name decides, and
    // a name in other case counts only when it can mean one user alone.
    int32_t found = -1;
    int matches = 0;
    for (const auto& [id, row] : Rows())
    {
        if (row.loginName == loginName)
            return id;
        if (SameName(row.loginName, loginName) && matches++ == 0)
            found = id;
    }
    return matches == 1 ? found : -1;
}

int32_t CUsrUsersTbl::FindIdByName(const wxString& loginName) const
{
    for (const auto& [id, row] : Rows())
        if (SameName(row.loginName, loginName))
            return id;
    return -1;
}

wxString CUsrUsersTbl::Field(int32_t id, wxString CUsrUsersRow::*field) const
{
    const CUsrUsersRow* row = Find(id);
    return row ? row->*field : wxString();
}

wxString CUsrUsersTbl::GetEmailAddress(int32_t id) const { return Field(id, &CUsrUsersRow::emailAddress); }
wxString CUsrUsersTbl::GetBusinessTelephone(int32_t id) const { return Field(id, &CUsrUsersRow::businessTelephone); }
wxString CUsrUsersTbl::GetBusinessExtension(int32_t id) const { return Field(id, &CUsrUsersRow::businessExtension); }
wxString CUsrUsersTbl::GetHomeTelephone(int32_t id) const { return Field(id, &CUsrUsersRow::homeTelephone); }
wxString CUsrUsersTbl::GetHomeExtension(int32_t id) const { return Field(id, &CUsrUsersRow::homeExtension); }
wxString CUsrUsersTbl::GetOtherTelephone(int32_t id) const { return Field(id, &CUsrUsersRow::otherTelephone); }
wxString CUsrUsersTbl::GetOtherExtension(int32_t id) const { return Field(id, &CUsrUsersRow::otherExtension); }

int32_t CUsrUsersTbl::GetJobFunctionId(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row ? row->jobFunctionId : 0;
}

int32_t CUsrUsersTbl::GetSalesTeamId(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row ? row->salesTeamId : 0;
}

wxString CUsrUsersTbl::GetSalesTeamName(int32_t id) const
{
    const CSalesTeamNameTbl* teams = CSalesTeamNameTbl::Instance();
    const wxString* name = teams ? teams->GetName(GetSalesTeamId(id)) : nullptr;
    return name ? *name : wxString();
}

bool CUsrUsersTbl::IsLoginDisabled(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row && row->loginDisabled != 0;
}

bool CUsrUsersTbl::IgnoresForcedPassword(int32_t id) const
{
    const CUsrUsersRow* row = Find(id);
    return row && row->ignoreForcedPassword != 0;
}

void CUsrUsersTbl::GetActiveUsers(std::vector<wxString>& names, std::vector<int32_t>& ids) const
{
    for (const auto& [id, row] : Rows())
        if (row.loginDisabled == 0)
        {
            names.push_back(row.loginName);
            ids.push_back(id);
        }
}

void CUsrUsersTbl::GetAssignableUsers(std::vector<wxString>& names, std::vector<int32_t>& ids) const
{
    for (const auto& [id, row] : Rows())
    {
        if (row.loginDisabled != 0)
            continue;
        if (m_bLimitByJobType && std::find(m_jobFunctionIds.begin(), m_jobFunctionIds.end(), row.jobFunctionId) ==
                                     m_jobFunctionIds.end())
            continue;
        names.push_back(row.loginName);
        ids.push_back(id);
    }
}
