#include "Common/Text/NumberText.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/RefData/CUsrUsersTbl.h"

#include <wx/tokenzr.h>

using tinyxml2::XMLElement;

namespace
{
const wxString kUsers =
    "select userid AS COL1 ,LoginName AS COL2,Userfname AS COL3,userMname AS COL4,userLname AS COL5,"
    "jobfunctionid AS COL6,SALESTEAMNAMEID AS COL7,BUSINESSEXTENSION AS COL8,BUSINESSTELEPHONE AS COL9,"
    "HOMETELEPHONE AS COL10,HOMEEXTENSION AS COL11,OTHERTELEPHONE AS COL12,OTHEREXTENSION AS COL13,"
    "EMAILADDRESS AS COL14 ,LoginDisabledFlag as COL15, IgnoreForcedPwd as COL16 from usrusers";

int32_t Flag(const XMLElement* row, const char* column)
{
    const char* text = DbRow::Raw(row, column);
    if (!text)
        return 0;
    return std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0 ? 0 : 1;
}

void ReadUserRows(const CResultXml& xml)
{
    CUsrUsersTbl* table = CUsrUsersTbl::Instance();
    for (const XMLElement* row = xml.FirstRow(); row; row = CResultXml::NextRow(row))
    {
        CUsrUsersRow user;
        DbRow::Text(row, "COL2", user.loginName);
        DbRow::Text(row, "COL3", user.firstName);
        DbRow::Text(row, "COL4", user.middleName);
        DbRow::Text(row, "COL5", user.lastName);
        DbRow::Text(row, "COL8", user.businessExtension);
        DbRow::Text(row, "COL9", user.businessTelephone);
        DbRow::Text(row, "COL10", user.homeTelephone);
        DbRow::Text(row, "COL11", user.homeExtension);
        DbRow::Text(row, "COL12", user.otherTelephone);
        DbRow::Text(row, "COL13", user.otherExtension);
        DbRow::Text(row, "COL14", user.emailAddress);
        // The statement turns a missing job function into -99; keep that
        // meaning for a row that arrives without the column.
        user.jobFunctionId = DbRow::Int(row, "COL6", -99);
        user.salesTeamId = DbRow::Int(row, "COL7", 0);
        user.loginDisabled = Flag(row, "COL15");
        user.ignoreForcedPassword = Flag(row, "COL16");
        table->Insert(DbRow::Int(row, "COL1", 0), user);
    }
}
}

bool ParseUserRows(const std::string& answer)
{
    return ReadAnswer(answer, "ParseUserRows", ReadUserRows);
}

bool LoadUsers()
{
    wxString sql = kUsers;
    sql.Replace(",jobfunctionid", IsOracleDialect ? ",NVL(jobfunctionid,-99) " : ",COALESCE(jobfunctionid,-99) ");
    CDbSelect select;
    bool answered = select.Run(sql);
    if (answered)
        ReadUserRows(select.Result());

    std::vector<wxString> names;
    std::vector<wxString> values;
    answered = AppendTwoColumnQuery("Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE ProgramID = 163 and "
                         "VarName in ('PrefsKVJobFunction','PrefsIsLimitByJobTypeCheck','PrefsIsLimitBySpecJobType')",
                         names, values) && answered;
    CUsrUsersTbl* table = CUsrUsersTbl::Instance();
    std::vector<int32_t> ids;
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
    {
        if (names[i] == "PrefsIsLimitByJobTypeCheck")
            table->m_bLimitByJobType = values[i] == "1";
        else if (names[i] == "PrefsKVJobFunction")
        {
            int32_t id = 0;
            if (!ReadAnswerInt(values[i], id, "PrefsKVJobFunction"))
                return false;
            ids.push_back(id);
        }
        else if (names[i] == "PrefsIsLimitBySpecJobType")
            table->m_bLimitBySpecJobType = values[i] == "1";
    }

    if (table->m_bLimitByJobType && table->m_bLimitBySpecJobType)
    {
        ids.clear();
        // A limit that could not be read is no "no limit": the directory is
        // not read, and Assigned To refuses rather than offer every user.
        wxString limit;
        if (!GetUserJobFunctionLimit(limit))
            return false;
        wxStringTokenizer pieces(limit, ",", wxTOKEN_RET_EMPTY);
        while (pieces.HasMoreTokens())
        {
            // An empty piece names no job function; one that is no number is no limit read.
            const wxString piece = pieces.GetNextToken();
            int32_t id = 0;
            if (piece.empty())
                continue;
            if (!ReadAnswerInt(piece, id, "the user's job function limit"))
                return false;
            ids.push_back(id);
        }
    }
    table->m_jobFunctionIds = ids;
    return answered;
}
