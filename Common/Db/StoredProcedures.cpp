#include "Common/Db/StoredProcedures.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "webservice/WsOperations.h"

#include <wx/utils.h>

#include <wx/arrstr.h>

#include <map>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_hostLock;
wxString g_hostOverride;
bool g_hostNone = false;

std::mutex g_writtenLock;
// Each status with the count of statuses written here until it, itself included.
std::map<std::pair<bool, wxString>, std::pair<int32_t, uint64_t>> g_statusWrittenHere;
uint64_t g_statusWritesHere = 0;
const bool g_writtenReset = [] {
    RegisterSessionReset([] {
        std::lock_guard<std::mutex> guard(g_writtenLock);
        g_statusWrittenHere.clear();
        g_statusWritesHere = 0;
    });
    return true;
}();
}  // namespace

int32_t StatusWrittenHere(const wxString& recordId, bool preprint, uint64_t writesBefore)
{
    std::lock_guard<std::mutex> guard(g_writtenLock);
    const auto it = g_statusWrittenHere.find({preprint, wxString(recordId.wc_str())});
    return it == g_statusWrittenHere.end() || it->second.second > writesBefore ? -1 : it->second.first;
}

uint64_t StatusWritesHereSoFar()
{
    std::lock_guard<std::mutex> guard(g_writtenLock);
    return g_statusWritesHere;
}

void RecordStatusWrittenHere(const wxString& recordId, bool preprint, int32_t statusId)
{
    std::lock_guard<std::mutex> guard(g_writtenLock);
    g_statusWrittenHere[{preprint, wxString(recordId.wc_str())}] = {statusId, ++g_statusWritesHere};
}

wxString WorkStationName()
{
    wxString host;
    bool none = false;
    {
        std::lock_guard<std::mutex> guard(g_hostLock);
        host = wxString(g_hostOverride.wc_str());
        none = g_hostNone;
    }
    if (!host.empty() || none)
        return host.Left(16);
    return WorkStationNameFrom(wxGetFullHostName(), wxGetHostName());
}

wxString WorkStationNameFrom(const wxString& fullHostName, const wxString& hostName)
{
    // A host whose name does not resolve has no full name: its own name
    // (the one the title bar shows) still tells the workstation.
    return (fullHostName.empty() ? hostName : fullHostName).Left(16);
}

void ReplaceWorkStationHost(const wxString& host)
{
    std::lock_guard<std::mutex> guard(g_hostLock);
    g_hostOverride = wxString(host.wc_str());
    g_hostNone = false;
}

void ReplaceWorkStationHostWithNone()
{
    std::lock_guard<std::mutex> guard(g_hostLock);
    g_hostOverride.clear();
    g_hostNone = true;
}

CProcedureAnswer RunProcedure(ReadingProcedure procedure, const CProcedureValues& values)
{
    const bool order = procedure == ReadingProcedure::FetchOrderInfo;
    const char* const name = order ? "PI_KV_FetchOrderInfo" : "PS_KV_ExternalCategory";
    CProcedureCall call;
    call.procedureName = name;
    call.noOfOutputParams = order ? 7 : 2;
    call.values = values.Texts();
    CProcOutputList outputs;
    CWsErrorReport errorReport;
    const std::string url = SevenBitText(GetDbServiceUrl());

    CProcedureAnswer answer;
    if (WsExecuteProcedureRequest(url.c_str(), call, outputs, &errorReport) != 0)
    {
        ShowWebserviceError();
        return answer;
    }
    answer.answered = true;
    if (errorReport.isError != 0)
    {
        // The procedure ran and said it failed: no success, whatever came back.
        KVLOG(wxString(name) + " reported an error", WidenBytes(errorReport.errorDescription.c_str()));
        answer.errorDescription = errorReport.errorDescription;
        return answer;
    }
    answer.succeeded = true;
    answer.outputs = std::move(outputs.items);
    return answer;
}

WriteCall ChangeAdStatusCall(const wxString& adIds, int32_t newStatusId, const wxString& comment, int32_t actionId,
                             int32_t adKind, int32_t historyFlag)
{
    CProcedureValues values;
    values.IdText(adIds)
        .Number(newStatusId, DbNull::WhenEmptyOrMinusOne)
        .FreeText(comment, DbNull::WhenEmpty)
        .FreeText(WorkStationName(), DbNull::WhenEmpty)
        .Number(actionId)
        .Number(LoggedInUserId)
        .Number(adKind)
        .Number(historyFlag);
    return WriteCall::Procedure("PDU_KV_CHANGESTATUS", 1, values).DoneWhen([](const WriteResult& r) {
        const int32_t id = r.FirstNumber();
        return r.HasValue() && (id > 0 || id == -2);
    });
}

WriteResult InsertAuditDetail(int32_t userId, int32_t programId, int32_t recordId, const wxString& description,
                              int32_t changeKind, const wxString& oldValue, const wxString& newValue, int32_t columnId,
                              const Settle& settle)
{
    CProcedureValues values;
    values.Number(userId)
        .Number(programId, DbNull::WhenEmptyOrMinusOne)
        .Number(recordId)
        .IdText(description, DbNull::WhenEmpty)
        .Number(changeKind, DbNull::WhenEmptyOrMinusOne)
        .IdText(oldValue, DbNull::WhenEmptyOrMinusOne)
        .IdText(newValue)
        .Number(columnId);
    return RunWrite(WriteCall::Procedure("PI_KV_AUDITDETAIL", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult UpdatePriority(const char* procedure, const wxString& ids, const wxString& parallelList,
                           const wxString& priorityText, int32_t priority, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(ids, DbNull::WhenEmpty)
        .IdText(parallelList, DbNull::WhenEmpty)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .IdText(priorityText, DbNull::WhenEmpty)
        .Number(LoggedInUserId)
        .Number(priority);
    return RunWrite(WriteCall::Procedure(procedure, 1, values), settle);
}

WriteResult UpdatePrintAdPriority(const wxString& adIds, const wxString& preprintFlags, const wxString& priorityText,
                                  int32_t priority, const Settle& settle)
{
    return UpdatePriority("PDU_KV_UPDATEPRINTADPRIORITY", adIds, preprintFlags, priorityText, priority, settle);
}

WriteResult AbortPreflight(int32_t adId, int32_t preprintFlag, const Settle& settle)
{
    const wxString comment = "Preflight Aborted by : " + CUsrUsersTbl::Instance()->GetFullName(LoggedInUserId);
    CProcedureValues values;
    values.Number(adId)
        .Number(preprintFlag)
        .Number(LoggedInUserId)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .IdText(comment, DbNull::WhenEmpty);
    return RunWrite(WriteCall::Procedure("PDU_KV_ABORTPREFLIGHT", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult UpdateSessionAndUnlock(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                                   const Settle& settle)
{
    CProcedureValues values;
    values.IdText(adNumber, DbNull::WhenEmpty)
        .Flag(preprint)
        .Constant("0")
        .Flag(forced)
        .IdText(idleTime, DbNull::WhenEmpty);
    return RunWrite(WriteCall::Procedure("PDU_KV_UPDATESESSIONANDUNLOCK", 1, values).DoneWhen([](const WriteResult& r) {
        return r.FirstNumber() > 0;
    }),
                    settle);
}
