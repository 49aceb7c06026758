#include "Common/Db/CDbSelect.h"
#include "Common/Db/HeldWebserviceError.h"
#include "Common/Db/WebserviceHoldSetAside.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/ACorvexTable.h"
#include "Common/Text/NumberText.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"

#include <wx/translation.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Failure boxes open now, on any thread: a box's event loop runs idle time,
// timers and the workers' boxes, whose calls fail the same way meanwhile.
std::atomic<int> g_openErrorBoxes{0};
std::atomic<unsigned> g_errorBoxesShown{0};
// A piece of work's flag: whether its box was shown. A piece of this
// thread's own has none until it is claimed, so that the scope every event
// opens costs no allocation.
using PieceFlag = std::shared_ptr<std::atomic<bool>>;
// The pieces of work the calling thread is in (its open CWebserviceErrorScopes,
// outermost first); whether a box was shown since its innermost
// CWebserviceErrorBoundary began; whether it is showing the failure box.
thread_local std::vector<PieceFlag> t_pieces;
thread_local bool t_shownInBoundary = false;
thread_local bool t_showingBox = false;
// Within a CWebserviceFailuresDeferred: failures are counted, not shown.
thread_local bool t_deferring = false;
thread_local unsigned t_deferredFailures = 0;
// Open CHeldWebserviceErrors of this thread, and whether a failure came
// while the innermost one held.
thread_local int t_holding = 0;
thread_local bool t_held = false;
// Whether this thread's last select or write was refused by the service.
thread_local bool t_lastRefused = false;
// Failures told on this thread: a road's own calls run on its thread, and a
// worker's failure meanwhile is not the road's.
thread_local unsigned t_failuresTold = 0;
// What this thread's statements met (ThreadDbCallTally).
thread_local DbCallTally t_tally;
// A new session's calls go out again after a quit abandoned them.
const bool g_wsCallsResumed = (RegisterSessionReset(ResumeWsCalls), true);

// Marks a piece reported, in one step; true when it was already.
bool Claim(PieceFlag& piece)
{
    if (!piece)
    {
        piece = std::make_shared<std::atomic<bool>>(true);
        return false;
    }
    return piece->exchange(true);
}
}  // namespace

CWebserviceWork::CWebserviceWork() : m_reported(std::make_shared<std::atomic<bool>>(false)) {}

CWebserviceWork CWebserviceWork::OfThisThread()
{
    if (t_pieces.empty())
        return CWebserviceWork();
    if (!t_pieces.back())
        t_pieces.back() = std::make_shared<std::atomic<bool>>(false);
    return CWebserviceWork(t_pieces.back());
}

CWebserviceErrorScope::CWebserviceErrorScope()
{
    t_pieces.emplace_back();
}

CWebserviceErrorScope::CWebserviceErrorScope(const CWebserviceWork& work)
{
    // Within a piece that had its box, this part (and its parts on other
    // threads, which know nothing of the outer piece) has had it too.
    for (const PieceFlag& outer : t_pieces)
        if (outer && outer->load())
        {
            work.m_reported->store(true);
            break;
        }
    t_pieces.push_back(work.m_reported);
}

CWebserviceErrorScope::~CWebserviceErrorScope()
{
    t_pieces.pop_back();
}

CWebserviceErrorBoundary::CWebserviceErrorBoundary()
    : m_outer(std::move(t_pieces)), m_outerShown(t_shownInBoundary), m_failureBox(t_showingBox),
      m_outerDeferring(t_deferring)
{
    t_deferring = false;
    t_pieces.clear();
    t_shownInBoundary = false;
    t_showingBox = false;
}

CWebserviceErrorBoundary::~CWebserviceErrorBoundary()
{
    const bool shown = t_shownInBoundary;
    t_pieces = std::move(m_outer);
    t_shownInBoundary = m_outerShown || shown;
    t_showingBox = m_failureBox;
    t_deferring = m_outerDeferring;
    if (m_failureBox)
        return;
    for (PieceFlag& piece : t_pieces)
    {
        if (shown)
            Claim(piece);
        else
            piece.reset();
    }
}

CWebserviceFailuresDeferred::CWebserviceFailuresDeferred()
    : m_outerFailures(t_deferredFailures), m_outerDeferring(t_deferring)
{
    t_deferring = true;
    t_deferredFailures = 0;
    t_pieces.emplace_back();
}

CWebserviceFailuresDeferred::~CWebserviceFailuresDeferred()
{
    t_pieces.pop_back();
    t_deferring = m_outerDeferring;
    t_deferredFailures = m_outerFailures;
}

unsigned DeferredWebserviceFailures()
{
    return t_deferring ? t_deferredFailures : 0;
}

void CWebserviceFailuresDeferred::ShowBox(const wxString& detail)
{
    ++g_openErrorBoxes;
    ++g_errorBoxesShown;
    wxString message = wxGetTranslation("Problem with Webservice, Please contact your network administrator");
    if (!detail.empty())
        message << "\n\n" << detail;
    ShowMessage(message, wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
    --g_openErrorBoxes;
}

CHeldWebserviceError::CHeldWebserviceError() : m_outerHeld(t_held)
{
    ++t_holding;
    t_held = false;
}

CHeldWebserviceError::~CHeldWebserviceError()
{
    End();
    t_held = m_outerHeld;
}

bool CHeldWebserviceError::End()
{
    if (!m_ended)
    {
        m_ended = true;
        --t_holding;
        m_held = t_held;
        t_held = false;
    }
    return m_held;
}

void CHeldWebserviceError::Tell()
{
    if (End())
    {
        m_held = false;
        ShowWebserviceError();
    }
}

CQuietReads::CQuietReads() : m_outerHeld(t_held)
{
    ++t_holding;
    t_held = false;
}

CQuietReads::~CQuietReads()
{
    --t_holding;
    t_held = m_outerHeld;
}

CWebserviceHoldSetAside::CWebserviceHoldSetAside() : m_outerHolding(t_holding), m_outerHeld(t_held)
{
    t_holding = 0;
    t_held = false;
}

CWebserviceHoldSetAside::~CWebserviceHoldSetAside()
{
    t_holding = m_outerHolding;
    t_held = m_outerHeld;
}

bool CQuietReads::Failed() const
{
    return t_held;
}

unsigned WebserviceFailuresTold()
{
    return t_failuresTold;
}

void LogWebserviceFailure()
{
    const std::string cause = LastWsCallFailure();
    if (!cause.empty())
        KVLOG("Webservice call failed", wxString::FromUTF8(cause.c_str()));
}

void ShowWebserviceError()
{
    LogWebserviceFailure();
    if (t_holding > 0)
    {
        t_held = true;
        KVLOG("Webservice Error", "held: the call's outcome is settled by reading back");
        return;
    }
    ++t_failuresTold;
    if (t_deferring)
    {
        // Told once when the piece is over; what follows it stays quiet.
        ++t_deferredFailures;
        for (PieceFlag& piece : t_pieces)
            Claim(piece);
        KVLOG("Webservice Error", "told when the work is over");
        return;
    }
    // The user ended the work's wait: its calls failed by the Cancel, not
    // the service's fault, and the work ends quietly as after the box.
    if (CWsSettlingCalls::WorkCancelled())
    {
        KVLOG("Webservice Error", "not told: the user ended the wait");
        CountAsFailureBox();
        return;
    }
    // Every piece this failure belongs to is claimed, each in one step: two
    // parts of one piece of work may fail at once on two threads.
    bool reported = g_openErrorBoxes.load() > 0;
    for (PieceFlag& piece : t_pieces)
        reported = Claim(piece) || reported;
    if (reported)
    {
        KVLOG("Webservice Error", "already reported");
        return;
    }
    // The program quits and cut this thread's calls off itself: nothing to
    // tell. The quitting thread's own calls still tell of their failures.
    if (WsCallsAbandonedForThisThread())
    {
        KVLOG("Webservice Error", "call abandoned at quit");
        return;
    }
    t_shownInBoundary = true;
    t_showingBox = true;
    ++g_openErrorBoxes;
    ++g_errorBoxesShown;
    ShowMessage(wxGetTranslation("Problem with Webservice, Please contact your network administrator"),
                wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
    --g_openErrorBoxes;
    t_showingBox = false;
}

void CountAsFailureBox()
{
    // It told a failed call: the work it is in met a failure, as after the
    // failure box (a plug-in report's outage goes on with the next report).
    ++t_failuresTold;
    t_shownInBoundary = true;
    for (PieceFlag& piece : t_pieces)
        Claim(piece);
}

void ShowOutcomeNotKnown(const wxString& message)
{
    // An enclosing piece of work that had its box is an outage the user was
    // told of (plug-in reports one after another): the box stands for what
    // it left not known too, and the log keeps the words.
    bool told = false;
    for (size_t i = 0; i + 1 < t_pieces.size(); ++i)
        told = told || (t_pieces[i] && t_pieces[i]->load());
    if (told)
        KVLOG("Message", message + " (the Webservice Error box told of the outage)");
    else
        ShowMessage(message, wxGetTranslation("Message"), wxOK | wxICON_INFORMATION);
    CountAsFailureBox();
}

unsigned WebserviceErrorBoxesShown()
{
    return g_errorBoxesShown.load();
}

int ShowDatabaseFailure(const wxString& message, const wxString& caption, long style)
{
    if (!t_pieces.empty() && t_pieces.back() && t_pieces.back()->load())
    {
        KVLOG(caption, message + " (the Webservice Error box told of it)");
        return wxOK;
    }
    if (WsCallsAbandonedForThisThread())
    {
        KVLOG(caption, message + " (call abandoned at quit)");
        return wxOK;
    }
    return ShowMessage(message, caption, style);
}

bool LastDbCallRefused()
{
    return t_lastRefused;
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
    t_lastRefused = true;
    if (HoldsNul(sql))
        return DbCall::Refused;
    const std::string url = SevenBitText(GetDbServiceUrl());
    const std::string text = EncodeSqlText(sql);
    const int status = preview ? WsGetPreview(url.c_str(), text, answer) : WsExecuteSelect(url.c_str(), text, answer);
    t_lastRefused = WsServiceRefused(status);
    if (status != 0 && WsServiceAnswered(status))
        ++t_tally.refused;
    return status == 0 ? DbCall::Answered : DbCall::Failed;
}

DbCall CDbWriteOperation::CallDbWrite(const wxString& sql, bool& updated, int& status)
{
    t_lastRefused = true;
    if (HoldsNul(sql))
        return DbCall::Refused;
    const std::string url = SevenBitText(GetDbServiceUrl());
    status = WsDoDatabaseWrite(url.c_str(), EncodeSqlText(sql), updated);
    t_lastRefused = WsServiceRefused(status);
    if (status != 0 && WsServiceAnswered(status))
        ++t_tally.refused;
    return status == 0 ? DbCall::Answered : DbCall::Failed;
}

bool AcceptAnswer(const CResultXml& xml, const wxString& context, DbFailure report)
{
    if (!xml.IsMalformed())
        return true;
    KVLOG("Webservice answer is not result XML", xml.Problem() + "\n" + context);
    ++t_tally.refused;
    if (report == DbFailure::ShowBox)
        ShowWebserviceError();
    return false;
}

bool AcceptAnswerNumbers(size_t refusedBefore, const wxString& context, DbFailure report)
{
    if (DbRow::RefusedNumbers() == refusedBefore)
        return true;
    KVLOG("Webservice answer holds no number where one is read", DbRow::LastRefusedNumber() + "\n" + context);
    ++t_tally.refused;
    if (report == DbFailure::ShowBox)
        ShowWebserviceError();
    return false;
}

namespace
{
bool RefuseAnswerNumber(const wxString& text, const wxString& what, DbFailure report)
{
    KVLOG("Webservice answer holds no number where one is read", what + " = \"" + text + "\"");
    ++t_tally.refused;
    if (report == DbFailure::ShowBox)
        ShowWebserviceError();
    return false;
}
}  // namespace

bool ReadAnswerInt(const wxString& text, int32_t& value, const wxString& what, DbFailure report)
{
    return ParseDbInteger(text, value) || RefuseAnswerNumber(text, what, report);
}

bool ReadAnswerDecimal(const wxString& text, double& value, const wxString& what, DbFailure report)
{
    return ParseDbDecimal(text, value) || RefuseAnswerNumber(text, what, report);
}

bool ReadAnswerIntOr(const wxString& text, int32_t null, int32_t& value, const wxString& what, DbFailure report)
{
    if (!text.empty())
        return ReadAnswerInt(text, value, what, report);
    value = null;
    return true;
}

const wxString* NameOfAnswerId(const ACorvexTable* table, const wxString& id, const wxString& what,
                               DbFailure report)
{
    int32_t number = 0;
    if (!table || id.empty() || !ReadAnswerInt(id, number, what, report))
        return nullptr;
    return table->GetName(number);
}

bool SelectAnswerGroup(CReadPrefs* prefs, const wxString& groupId)
{
    // No group (an ad not found, a NULL column) selects none, as id 0 does.
    int32_t id = 0;
    if (!prefs || (!groupId.empty() && !ReadAnswerInt(groupId, id, "the production group")))
        return false;
    prefs->SelectProdGroup(id);
    return true;
}

int32_t OutputNumber(const std::string& value, const wxString& what)
{
    int32_t number = 0;
    if (value.empty() || !ReadAnswerInt(WidenBytes(value.c_str()), number, what))
        return 0;
    return number;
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
    t_tally.lastEmpty = m_result->FirstRow() == nullptr;
    ++(t_tally.lastEmpty ? t_tally.empty : t_tally.withRows);
    return true;
}

void CountServiceFailure(int status)
{
    t_lastRefused = WsServiceRefused(status);
    if (status != 0 && WsServiceAnswered(status))
        ++t_tally.refused;
}

DbCallTally ThreadDbCallTally()
{
    return t_tally;
}

