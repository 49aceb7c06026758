/*
 * Turns the service's answers into a dialect flag, result XML, an id or an output's text;
 * RunNamedSelect logs and sends through the functions here, while the procedure helpers only read
 * an answer already received.
 */
#include "src/dblayer/DbOperationFrame.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CConfig.h"
#include "webservice/WsOperations.h"

bool IsOracleDatabase(bool& isOracle)
{
    const std::string url = SevenBitText(GetDbServiceUrl());
    bool answer = false;
    const int status = WsIsOracleDSN(url.c_str(), answer);
    if (status != 0)
    {
        // A fault is the service's answer: start-up tells it as one, not as a service out of reach.
        CountServiceFailure(status);
        ShowWebserviceError();
        return false;
    }
    isOracle = answer;
    return true;
}

void LogQueryEntry(const wxString& label, const wxString& sql)
{
    if (CConfig::Instance()->m_logQueries)
        KVLOG(label, sql);
}

bool SendNamedSelect(const wxString& sql, std::string& answer, bool preview)
{
    const DbCall call = CallDbSelect(sql, answer, preview);
    if (call == DbCall::Answered)
        return true;
    answer.clear();
    // An outcome that is neither Answered nor Failed returns false without a box, so false alone
    // does not mean the user was told.
    if (call == DbCall::Failed)
        ShowWebserviceError();
    return false;
}

bool UsualProcedureResult(const CProcedureAnswer& answer, int32_t& id)
{
    return answer.Positive(id);
}

bool HasProcedureOutput(const CProcedureAnswer& answer, size_t position)
{
    // Positions count from 0: with two outputs, 1 is the last that passes and 2 fails.
    return answer.succeeded && position < answer.outputs.size();
}

wxString ProcedureOutputText(const CProcedureAnswer& answer, size_t position)
{
    if (!HasProcedureOutput(answer, position))
        return wxString();
    return DecodeDbText(answer.outputs[position].parameterValue.c_str());
}
