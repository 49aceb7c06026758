#include "Common/Db/CDbSelect.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Base/Prompt.h"
#include "webservice/WsOperations.h"

#include <wx/translation.h>

#include <atomic>

namespace
{
// Failure boxes open now, on any thread: a box's event loop runs idle time,
// timers and the workers' boxes, whose calls fail the same way meanwhile.
std::atomic<int> g_openErrorBoxes{0};
// The calling thread's CWebserviceErrorScope: how deep, and whether its piece
// of work (on this thread or another) showed its box.
thread_local int t_scopeDepth = 0;
thread_local std::shared_ptr<std::atomic<bool>> t_scopeReported;
}  // namespace

CWebserviceWork::CWebserviceWork() : m_reported(std::make_shared<std::atomic<bool>>(false)) {}

CWebserviceErrorScope::CWebserviceErrorScope() : CWebserviceErrorScope(CWebserviceWork()) {}

CWebserviceErrorScope::CWebserviceErrorScope(const CWebserviceWork& work)
{
    if (t_scopeDepth++ == 0)
        t_scopeReported = work.m_reported;
}

CWebserviceErrorScope::~CWebserviceErrorScope()
{
    if (--t_scopeDepth == 0)
        t_scopeReported.reset();
}

void ShowWebserviceError()
{
    // Claimed in one step: two parts of one piece of work may fail at once.
    if (g_openErrorBoxes.load() > 0 || (t_scopeReported && t_scopeReported->exchange(true)))
    {
        KVLOG("Webservice Error", "already reported");
        return;
    }
    ++g_openErrorBoxes;
    ShowMessage(wxGetTranslation("Problem with Webservice, Please contact your network administrator"),
                wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
    --g_openErrorBoxes;
}

static bool HoldsNul(const wxString& sql)
{
    if (sql.find(wxUniChar(0)) == wxString::npos)
        return false;
    KVLOG("Statement holds a NUL character and is not sent", sql.BeforeFirst(wxUniChar(0)));
    return true;
}

DbCall CallDbSelect(const wxString& sql, std::string& answer, bool preview)
{
    if (HoldsNul(sql))
        return DbCall::Refused;
    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string text = EncodeSqlText(sql);
    const int status = preview ? WsGetPreview(url.c_str(), text, answer) : WsExecuteSelect(url.c_str(), text, answer);
    return status == 0 ? DbCall::Answered : DbCall::Failed;
}

DbCall CallDbWrite(const wxString& sql, bool& updated)
{
    if (HoldsNul(sql))
        return DbCall::Refused;
    const std::string url = SevenBitText(GetDbServiceUrl());
    return WsDoDatabaseWrite(url.c_str(), EncodeSqlText(sql), updated) == 0 ? DbCall::Answered : DbCall::Failed;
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
    const DbCall call = CallDbSelect(sql, m_answer);
    if (call == DbCall::Refused)
        return false;
    if (call == DbCall::Failed)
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
    bool updated = false;
    const DbCall call = CallDbWrite(sql, updated);
    if (call == DbCall::Refused)
        return false;
    if (call == DbCall::Failed)
    {
        ShowWebserviceError();
        return false;
    }
    return updated;
}
