#pragma once
/// Every user of the advertising database (USRUSERS), keyed by user id, and
/// the application settings that limit to whom ads may be assigned.
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/RefData/CUsrUsersRow.h"
#include <vector>

class CUsrUsersTbl : public CRecordTable<CUsrUsersRow>, public CTableSingleton<CUsrUsersTbl>
{
public:
    /// The login name.
    const wxString* GetName(int32_t id) const override;
    void Clear() override;

    /// First name, middle name when there is one, last name; empty when absent.
    wxString GetFullName(int32_t id) const;
    /// What a list's "Assigned To" cell shows for the user an ad is assigned
    /// to: the login name, " - " and the full name; one blank for nobody (0).
    /// The lists fill the cell with it, and a command that assigns writes it.
    wxString GetAssignedToText(int32_t id) const;
    /// First and last name; empty when absent.
    wxString GetFirstLastName(int32_t id) const;
    /// The id of the user with exactly this login name; else of the one user
    /// whose name differs only in letter case; -1 when none or several do.
    int32_t FindIdByLoginName(const wxString& loginName) const;
    /// The id of the first user, by ascending id, whose login name equals
    /// `loginName` in any letter case; -1 when none.
    int32_t FindIdByName(const wxString& loginName) const;

    wxString GetEmailAddress(int32_t id) const;
    wxString GetBusinessTelephone(int32_t id) const;
    wxString GetBusinessExtension(int32_t id) const;
    wxString GetHomeTelephone(int32_t id) const;
    wxString GetHomeExtension(int32_t id) const;
    wxString GetOtherTelephone(int32_t id) const;
    wxString GetOtherExtension(int32_t id) const;
    /// 0 when absent.
    int32_t GetJobFunctionId(int32_t id) const;
    int32_t GetSalesTeamId(int32_t id) const;
    /// The name of the user's sales team; empty when the user or the team is unknown.
    wxString GetSalesTeamName(int32_t id) const;
    bool IsLoginDisabled(int32_t id) const;
    bool IgnoresForcedPassword(int32_t id) const;

    /// Login names and ids, by ascending id, of the users whose login is not
    /// disabled.
    void GetActiveUsers(std::vector<wxString>& names, std::vector<int32_t>& ids) const;
    /// As GetActiveUsers; while assignment is limited by job type, only users
    /// whose job function is among m_jobFunctionIds.
    void GetAssignableUsers(std::vector<wxString>& names, std::vector<int32_t>& ids) const;

    /// "PrefsIsLimitByJobTypeCheck" is "1".
    bool m_bLimitByJobType = false;
    /// "PrefsIsLimitBySpecJobType" is "1".
    bool m_bLimitBySpecJobType = false;
    /// Job functions whose users may be assigned ads.
    std::vector<int32_t> m_jobFunctionIds;

private:
    wxString Field(int32_t id, wxString CUsrUsersRow::*field) const;
};

/// CUsrUsersTbl::GetAssignedToText of the process's table.
wxString AssignedUserText(int32_t userId);
