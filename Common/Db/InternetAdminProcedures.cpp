#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"

namespace
{
/// An answer with a value that is not "0".
bool AnsweredNotZero(const WriteResult& r)
{
    return !r.outputs.empty() && r.FirstValue() != "0";
}}

WriteCall ChangeInternetAdStatus(const wxString& campaignIds, const wxString& unitIds, int32_t newStatusId,
                                 const wxString& comment, int32_t actionId)
{
    CProcedureValues values;
    values.IdText(campaignIds)
        .IdText(unitIds)
        .FreeText(comment, DbNull::WhenEmpty)
        .Number(actionId)
        .FreeText(WorkStationName(), DbNull::WhenEmpty)
        .Number(LoggedInUserId)
        .Number(newStatusId, DbNull::WhenEmptyOrMinusOne);
    return WriteCall::Procedure("PDU_KV_CHANGEINTERNETSTATUS", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    });
}

WriteCall RestartInternetAd(wxString campaignIds, wxString unitIds)
{
    if (!campaignIds.empty())
        campaignIds.RemoveLast();
    if (!unitIds.empty())
        unitIds.RemoveLast();
    CProcedureValues values;
    values.IdText(campaignIds)
        .IdText(unitIds)
        .FreeText(WorkStationName(), DbNull::WhenEmpty)
        .Number(LoggedInUserId);
    return WriteCall::Procedure("PDU_KV_RESTARTINTAD", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    });
}

WriteResult ChangeInternetAssignedTo(const wxString& campaignIds, const wxString& unitIds, int32_t assignedUserId,
                                     const wxString& comment, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(campaignIds)
        .IdText(unitIds)
        .FreeText(comment, DbNull::WhenEmpty)
        .Number(assignedUserId, DbNull::WhenNotPositive)
        .FreeText(WorkStationName(), DbNull::WhenEmpty)
        .Number(LoggedInUserId);
    return RunWrite(WriteCall::Procedure("PDU_KV_INTERNETASSIGNTEDTO", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult UpdateInternetPriority(const wxString& campaignIds, const wxString& unitIds, const wxString& priorityText,
                                   int32_t priority, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(campaignIds, DbNull::WhenEmpty)
        .IdText(unitIds, DbNull::WhenEmpty)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .IdText(priorityText, DbNull::WhenEmpty)
        .Number(LoggedInUserId)
        .Number(priority);
    return RunWrite(WriteCall::Procedure("PDU_KV_UPDATEINTERNETPRIORITY", 1, values), settle);
}

WriteResult SaveShAppSetting(const wxString& name, const wxString& value, const wxString& programId,
                             const wxString& userId, const Settle& settle)
{
    wxString storedValue = value;
    if (!IsOracleDialect)
        storedValue.Replace("'", "''");
    wxString storedName = name;
    storedName.Replace("&", "&amp;");
    CProcedureValues values;
    if (userId == "null")
        values.Constant("DBNull");
    else
        values.IdText(userId, DbNull::WhenEmpty);
    values.IdText(programId, DbNull::WhenEmpty)
        .FreeText(storedName, DbNull::WhenEmpty)
        .FreeText(storedValue, DbNull::WhenEmpty);
    return RunWrite(WriteCall::Procedure("PI_KV_SHAPPSETTINGS", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult AllowSalesRepToApprove(int32_t customerId, int32_t approvalChoice, const Settle& settle)
{
    CProcedureValues values;
    values.Number(approvalChoice).Number(customerId);
    return RunWrite(WriteCall::Procedure("PI_KV_ALLOWSALESREPTOAPPROVE", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteCall CustomerProofEmailCall(int32_t customerId, const wxString& addresses)
{
    CProcedureValues values;
    values.Number(customerId).FreeText(addresses, DbNull::WhenEmpty);
    return WriteCall::Procedure("PI_KV_CUSTOMERPROOFEMAIL", 1, values).DoneWhen(AnsweredNotZero);
}

WriteResult SaveContactPersonRoles(int32_t contactPersonId, int32_t roleId, const Settle& settle)
{
    CProcedureValues values;
    values.Number(contactPersonId).Number(roleId);
    return RunWrite(WriteCall::Procedure("PI_KV_CONTACTPERSONIDASROLES", 1, values).DoneWhen(AnsweredNotZero), settle);
}
