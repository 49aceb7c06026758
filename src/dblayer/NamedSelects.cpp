#include "src/dblayer/NamedSelects.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "src/dblayer/DbOperationFrame.h"

namespace
{
wxString Join(std::initializer_list<const char*> clauses, const wxString& separator)
{
    wxString out;
    for (const char* clause : clauses)
    {
        if (!out.empty())
            out << separator;
        out << clause;
    }
    return out;
}

// Both statements keep the layout the log has always shown: the print form
// joins its clauses with 57 blanks, the preprint form with a blank and 14 tabs.
const wxString& RebillSourceSql(bool preprint)
{
    static const wxString print = Join(
        {"select distinct AI.AssignedProductionGroup AS COL1,AI.AdNumber AS COL2,K.Name1 AS COL3 from aoadinfo AI",
         "inner join aoadrunschedule ARS on AI.Id = ARS.AdId",
         "inner join AOORDERCUSTOMERS J on ARS.AdOrderId = J.AdOrderId and J.primaryordererflag = 1",
         "inner join Customers K ON J.CUSTOMERID = K.ACCOUNTID", "and ARS.adorderid = ^1",
         "and AI.AdNumber like '%-^2' "},
        wxString(' ', 57));
    static const wxString pre = Join(
        {"select distinct kv.AssignedProductionGroup AS COL1, AI.preprintnumber AS COL2, K.Name1 AS COL3 from "
         "aopreprintinfo AI",
         "inner join kv_preprintinfo KV on kv.preprintinfoid = ai.id",
         "inner join aoprprunschedule ARS on AI.Id = ARS.preprintid",
         "inner join AOORDERCUSTOMERS J on ARS.AdOrderId = J.AdOrderId and J.primaryordererflag = 1",
         "inner join Customers K ON J.CUSTOMERID = K.ACCOUNTID", "and ARS.adorderid = ^1",
         "and AI.preprintnumber like '%-^2' "},
        " " + wxString('\t', 14));
    return preprint ? pre : print;
}
}  // namespace

bool SelectComponents(const wxString& sql, CComponentFileInfo& component)
{
    return RunNamedSelect("Select Components Query ", sql,
                          [&](const std::string& xml) { return ParseComponentRows(xml, component); });
}

bool FetchOrderInfo(const wxString& sql, CSevenColumnRow& row, bool base64Colours)
{
    return RunNamedSelect("Fetch Order Info Query ", sql,
                          [&](const std::string& xml) { return ParseOrderInfoRows(xml, row, base64Colours); });
}

bool FetchScheduleInfo(const wxString& sql, std::vector<CScheduleRow>& rows)
{
    return RunNamedSelect("Fetch Schedule Info Query ", sql,
                          [&](const std::string& xml) { return ParseScheduleRows(xml, rows); });
}

bool FetchCustomerInfo(const wxString& sql, std::vector<CCustomerInfoSearch>& rows)
{
    return RunNamedSelect("Fetch Customer Info Query ", sql,
                   [&](const std::string& xml) { return ParseCustomerInfoRows(xml, rows); });
}

bool FetchCustomerInfoRoles(const wxString& sql, std::vector<CCustomerInfoSearch>& rows)
{
    return RunNamedSelect("Fetch Customer Info Roles Query ", sql,
                   [&](const std::string& xml) { return ParseCustomerRolesRows(xml, rows); });
}

bool FetchInternetSchInfo(const wxString& sql, std::vector<CFlightRow>& rows)
{
    return RunNamedSelect("Fetch InternetSch Info  Query ", sql,
                   [&](const std::string& xml) { return ParseInternetScheduleRows(xml, rows); });
}

bool FetchEproofInfo(const wxString& sql, std::vector<CEProofRow>& rows)
{
    return RunNamedSelect("Fetch Eproof Info  Query ", sql,
                   [&](const std::string& xml) { return ParseEproofInfoRows(xml, rows); });
}

void FetchPreviousData(const wxString& sql, std::vector<unsigned char>& data, int32_t& byteCount, wxString& type)
{
    RunNamedSelect(
        "Fetch Previous Data Query ", sql,
        [&](const std::string& xml) { return ParsePreviousDataRows(xml, data, byteCount, type); },
        /*preview=*/true);
}

bool FetchComponentDetails(const wxString& sql, std::vector<CComponentRow>& rows)
{
    return RunNamedSelect("Fetch Component Details Query ", sql,
                          [&](const std::string& xml) { return ParseComponentDetailsRows(xml, rows); });
}

void FetchLockedAdRecord(const wxString& sql, wxString& userName, wxString& telephone, wxString& lockTime,
                         wxString& userId, wxString& reason, wxString* storedLockTime)
{
    RunNamedSelect("Fetch Locked Ad Record Query ", sql, [&](const std::string& xml) {
        return ParseLockedAdRows(xml, userName, telephone, lockTime, userId, reason, storedLockTime);
    });
}

bool FetchSessionHistoryInfo(const wxString& sql, std::vector<CSessionRow>& rows)
{
    rows.clear();
    return RunNamedSelect("Fetch Session History Info Query ", sql,
                   [&](const std::string& xml) { return ParseSessionHistoryRows(xml, rows); });
}

bool FetchGutterSize(const wxString& sql, std::vector<CGutterSizeRow>& rows)
{
    return RunNamedSelect("Fetch Gutter Size Query ", sql,
                          [&](const std::string& xml) { return ParseGutterSizeRows(xml, rows); });
}

bool FetchKVAccountNotes(const wxString& sql, std::vector<CAccountNotesRow>& rows)
{
    return RunNamedSelect("Fetch KVAccount Notes Query ", sql,
                          [&](const std::string& xml) { return ParseAccountNotes(xml, rows); });
}

bool FetchContactPersonNotes(const wxString& sql, std::vector<CContactNoteRow>& rows)
{
    return RunNamedSelect("Fetch Contact Person Notes Query ", sql,
                          [&](const std::string& xml) { return ParseContactPersonNotes(xml, rows); });
}

bool FetchHistoryPane(const wxString& sql, std::vector<CHistoryRow>& rows)
{
    rows.clear();
    return RunNamedSelect("Fetch History Pane Query ", sql,
                          [&](const std::string& xml) { return ParseHistoryPaneRows(xml, rows); });
}

std::optional<int32_t> GetAdPageTypeId(const wxString& adId)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return 0;
    const wxString sql = FillSqlTemplate("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = ^1 ", {id});
    LogQueryEntry("Get AdPage Type Id Query ", sql);
    std::vector<int32_t> values;
    if (!RunNumberListQuery(sql, values))
        return std::nullopt;
    return values.empty() ? 0 : values.front();
}

int32_t GetContactPersonRoles(const wxString& roleName)
{
    const wxString sql = "SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ";
    LogQueryEntry("Get Contact Person RoleID Query ", sql);
    std::vector<wxString> ids;
    std::vector<wxString> names;
    // A failed read is no answer: not "no such role", which would have the
    // pages write the contacts' roles as if it did not exist.
    if (!RunTwoColumnQuery(sql, ids, names))
        return -1;
    int32_t id = 0;
    for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        if (names[i] == roleName && !ReadAnswerInt(ids[i], id, "the role's id"))
            return -1;
    return id;
}

std::optional<std::vector<wxString>> StoredContactPersons(const std::vector<wxString>& ids)
{
    wxString list;
    for (const wxString& id : ids)
    {
        wxString checked;
        if (SqlCheckedInt(id, checked))
            list << (list.empty() ? "" : ",") << checked;
    }
    std::vector<wxString> stored;
    if (list.empty())
        return stored;
    if (!RunListQuery("SELECT CONTACTPERSONID as COL FROM CONTACTPERSON WHERE " +
                          SqlInList("CONTACTPERSONID", list, IsOracleDialect, " IN("),
                      stored))
        return std::nullopt;
    return stored;
}

bool GetRebillSourceOrderInfo(wxString& adNumber, wxString& customerName, int32_t& productionGroupId,
                              int32_t orderId, const wxString& suffix, bool preprint, bool* answered)
{
    const wxString sql = FillSqlTemplate(RebillSourceSql(preprint), {SqlInt(orderId), SqlEscape(suffix)});
    LogQueryEntry("Get Rebill Source Order Info Query ", sql);
    std::vector<wxString> groups;
    std::vector<wxString> numbers;
    std::vector<wxString> names;
    const bool read = RunThreeColumnQuery(sql, groups, numbers, names);
    if (answered)
        *answered = read;
    if (groups.empty())
    {
        adNumber.clear();
        customerName.clear();
        productionGroupId = 0;
        return false;
    }
    // A NULL group is none (0); one that is no number is no answer.
    int32_t group = 0;
    if (!groups.front().empty() && !ReadAnswerInt(groups.front(), group, "the order's production group"))
    {
        if (answered)
            *answered = false;
        return false;
    }
    adNumber = numbers.front();
    customerName = names.front();
    productionGroupId = group;
    return true;
}
