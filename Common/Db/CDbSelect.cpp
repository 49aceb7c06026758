#include "Common/Db/CDbSelect.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Base/Prompt.h"
#include "webservice/WsOperations.h"

#include <wx/translation.h>

void ShowWebserviceError()
{
    ShowMessage(wxGetTranslation("Problem with Webservice, Please contact your network administrator"),
                wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
}

// The service's wrappers carry text up to its first NUL: a statement holding
// one would run cut short, so it is not sent at all.
static bool HoldsNul(const wxString& sql)
{
    if (sql.find(wxUniChar(0)) == wxString::npos)
        return false;
    KVLOG("Statement holds a NUL character and is not sent", sql.BeforeFirst(wxUniChar(0)));
    return true;
}

bool AcceptAnswer(const CResultXml& xml, const wxString& context, DbFailure report)
{
    if (!xml.IsMalformed())
        return true;
    KVLOG("Webservice answer is not result XML", xml.Problem() + "\n" + context);
    if (report == DbFailure::ShowBox)
        ShowWebserviceError();
    return false;
}

bool CDbSelect::Run(const wxString& sql, DbFailure report)
{
    m_answer.clear();
    m_result.reset();
    m_callFailed = false;
    if (HoldsNul(sql))
        return false;

    const std::string url = SevenBitText(GetDbServiceUrl());
    const int status = WsExecuteSelect(url.c_str(), EncodeSqlText(sql), m_answer);
    if (status != 0)
    {
        m_callFailed = true;
        if (report == DbFailure::ShowBox)
            ShowWebserviceError();
        return false;
    }
    m_result = std::make_unique<CResultXml>(m_answer);
    if (!AcceptAnswer(*m_result, sql, report))
    {
        m_result.reset();
        return false;
    }
    return true;
}

bool ExecuteDbWrite(const wxString& sql)
{
    if (HoldsNul(sql))
        return false;
    const std::string url = SevenBitText(GetDbServiceUrl());
    bool updated = false;
    if (WsDoDatabaseWrite(url.c_str(), EncodeSqlText(sql), updated) != 0)
    {
        ShowWebserviceError();
        return false;
    }
    return updated;
}
