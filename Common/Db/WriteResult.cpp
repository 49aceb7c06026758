#include "Common/Db/WriteResult.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/HeldWebserviceError.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "webservice/CProcOutputList.h"
#include "webservice/CProcedureCall.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/translation.h>

#include <utility>

WriteResult WriteResult::Done(std::vector<CProcOutputPair> outputs)
{
    WriteResult r;
    r.landed = Landed::Yes;
    r.outputs = std::move(outputs);
    return r;
}

WriteResult WriteResult::RefusedWith(std::string words)
{
    WriteResult r;
    r.landed = Landed::No;
    r.why = NotLanded::Refused;
    r.serviceWords = std::move(words);
    return r;
}

WriteResult WriteResult::NeverSent()
{
    WriteResult r;
    r.landed = Landed::No;
    r.why = NotLanded::NotSent;
    return r;
}

WriteResult WriteResult::Lost()
{
    WriteResult r;
    r.landed = Landed::Unknown;
    return r;
}

std::string WriteResult::FirstValue() const
{
    return HasValue() ? outputs.front().parameterValue : std::string();
}

int32_t WriteResult::FirstNumber() const
{
    return OutputNumber(FirstValue(), "the procedure's first output");
}

namespace
{
const char* const kNotUpdated = "not updated";
}  // namespace

bool AnsweredUnchanged(const WriteResult& r)
{
    return r.IsRefused() && r.serviceWords == kNotUpdated;
}

WriteResult WriteResultOf(int status, const CWsErrorReport* report)
{
    if (status == 0)
    {
        if (report && report->isError != 0)
            return WriteResult::RefusedWith(report->errorDescription);
        return WriteResult::Done();
    }
    // A fault is the service's answer: it did not run what was asked.
    if (WsServiceRefused(status))
        return WriteResult::RefusedWith(LastWsCallFailure());
    // An answer without its result, or one lost on its way back, may have
    // followed a write that ran; only a request that never left did not.
    if (status != kWsNoResult && !WsLastRequestLeft())
        return WriteResult::NeverSent();
    return WriteResult::Lost();
}

namespace
{
WriteResult SendProcedure(const std::string& name, int outputParameters, const std::vector<std::string>& values)
{
    CProcedureCall call;
    call.procedureName = name;
    call.noOfOutputParams = outputParameters;
    call.values = values;
    CProcOutputList outputs;
    CWsErrorReport report;
    const std::string url = SevenBitText(GetDbServiceUrl());
    const int status = WsExecuteProcedureRequest(url.c_str(), call, outputs, &report);
    CountServiceFailure(status);
    WriteResult result = WriteResultOf(status, &report);
    if (result.IsLanded())
        result.outputs = std::move(outputs.items);
    return result;
}

const char* OutcomeName(const WriteResult& r)
{
    switch (r.landed)
    {
    case Landed::Yes:
        return "landed";
    case Landed::Unknown:
        return "not known";
    case Landed::No:
        break;
    }
    switch (r.why)
    {
    case NotLanded::Refused:
        return "refused";
    case NotLanded::NotSent:
        return "not sent";
    case NotLanded::Lapsed:
        return "lost, and past its deadline";
    }
    return "";
}
}  // namespace

WriteResult WriteCall::SendStatement(const wxString& sql)
{
    bool updated = false;
    int status = 0;
    switch (CDbWriteOperation::CallDbWrite(sql, updated, status))
    {
    case DbCall::Refused:
        return WriteResult::RefusedWith("the statement holds a NUL character");
    case DbCall::Answered:
        if (updated)
            return WriteResult::Done();
        // The service ran it and says nothing changed: the write did not land.
        return WriteResult::RefusedWith(kNotUpdated);
    case DbCall::Failed:
        break;
    }
    return WriteResultOf(status);
}

WriteCall WriteCall::Statement(const wxString& sql)
{
    WriteCall call;
    call.m_name = sql;
    call.m_send = [sql] { return SendStatement(sql); };
    return call;
}

WriteCall WriteCall::Procedure(const char* name, int outputParameters, const CProcedureValues& values)
{
    WriteCall call;
    call.m_name = name;
    call.m_send = [procedure = std::string(name), outputParameters, texts = values.Texts()] {
        return SendProcedure(procedure, outputParameters, texts);
    };
    return call;
}

WriteCall WriteCall::Request(const char* name, std::function<WriteResult()> send)
{
    WriteCall call;
    call.m_name = name;
    call.m_send = std::move(send);
    return call;
}

WriteCall& WriteCall::DoneWhen(std::function<bool(const WriteResult&)> done)
{
    m_done = std::move(done);
    return *this;
}

WriteCall& WriteCall::SentOnlyIf(std::function<bool()> ready)
{
    m_ready = std::move(ready);
    return *this;
}

WriteResult WriteCall::SendOnce() const
{
    if (m_ready && !m_ready())
    {
        KVLOG(m_name + ": not sent", "what it needs before it goes could not be read");
        return WriteResult::NeverSent();
    }
    WriteResult result = m_send();
    if (result.IsLanded() && m_done && !m_done(result))
    {
        // The answer came and says the work was not done.
        WriteResult refused = WriteResult::RefusedWith(std::string());
        refused.outputs = std::move(result.outputs);
        result = std::move(refused);
    }
    if (!result.IsLanded())
    {
        const std::string cause = LastWsCallFailure();
        KVLOG(m_name + ": " + OutcomeName(result),
              wxString::FromUTF8(result.serviceWords.empty() ? cause.c_str() : result.serviceWords.c_str()));
    }
    return result;
}

Settle Settle::SendAgain()
{
    return Settle(Kind::SendAgain);
}

Settle Settle::ReadEndState(std::function<EndState()> read)
{
    Settle s(Kind::ReadEndState);
    s.m_read = std::move(read);
    return s;
}

Settle Settle::ReadPastDeadline(std::function<EndState()> read)
{
    Settle s(Kind::ReadPastDeadline);
    s.m_read = std::move(read);
    return s;
}

Settle Settle::OwnEntryAfterMark(std::function<wxString()> mark, std::function<EndState(const wxString&)> find)
{
    Settle s(Kind::OwnEntryAfterMark);
    s.m_mark = std::move(mark);
    s.m_find = std::move(find);
    return s;
}

Settle Settle::None()
{
    return Settle(Kind::None);
}

namespace
{
WriteResult SettledAs(EndState state, bool pastDeadline, const wxString& name)
{
    WriteResult r;
    switch (state)
    {
    case EndState::There:
        KVLOG(name + ": the answer was lost; the database has it", wxString());
        r = WriteResult::Done();
        break;
    case EndState::NotThere:
        if (pastDeadline)
        {
            KVLOG(name + ": the answer was lost; past its deadline it is not there and cannot land", wxString());
            r.landed = Landed::No;
            r.why = NotLanded::Lapsed;
        }
        else
        {
            KVLOG(name + ": not there; whether it is still on its way is not known", wxString());
            r = WriteResult::Lost();
        }
        break;
    case EndState::Unread:
        KVLOG(name + ": whether it landed is not known", "the read-back failed");
        r = WriteResult::Lost();
        break;
    }
    r.settled = true;
    return r;
}
}  // namespace

WriteResult RunWrite(const WriteCall& call, const Settle& settle)
{
    // Every box of the write and its settling is held back: TellWrite says
    // the one word the user hears.
    const CHeldWebserviceError quiet;
    wxString mark;
    if (settle.m_kind == Settle::Kind::OwnEntryAfterMark)
        mark = settle.m_mark();
    WriteResult result = call.SendOnce();
    if (!result.IsUnknown())
        return result;
    // What settles a lost answer goes out even after the user ended the
    // work's wait, else a write that did land would be told as not known.
    const CWsSettlingCalls settling;
    switch (settle.m_kind)
    {
    case Settle::Kind::SendAgain:
    {
        WriteResult again = call.SendOnce();
        if (AnsweredUnchanged(again))
        {
            // Nothing was left to change: the first send (or the same
            // change from elsewhere) did it, and a repeat does no harm by
            // its road's word, so the end state is the one asked for.
            KVLOG(call.Name() + ": the answer was lost; sent again, it found its change made", wxString());
            WriteResult done = WriteResult::Done();
            done.settled = true;
            return done;
        }
        if (again.IsLanded() || again.IsRefused())
        {
            again.settled = true;
            return again;
        }
        // Not sent or lost again: the first may have landed.
        return WriteResult::Lost();
    }
    case Settle::Kind::ReadEndState:
        return SettledAs(settle.m_read(), false, call.Name());
    case Settle::Kind::ReadPastDeadline:
        return SettledAs(settle.m_read(), true, call.Name());
    case Settle::Kind::OwnEntryAfterMark:
        if (mark.empty())
        {
            KVLOG(call.Name() + ": whether it landed is not known", "no mark was read before it");
            return WriteResult::Lost();
        }
        return SettledAs(settle.m_find(mark), false, call.Name());
    case Settle::Kind::None:
        break;
    }
    return result;
}

WriteResult RunWrite(const WriteCall& added, const Settle& addedSettle, const WriteCall& plain, const Settle& plainSettle)
{
    WriteResult result = RunWrite(added, addedSettle);
    // Only the service's refusal of the added form gives way: an answer that
    // it ran and changed nothing is the guard at work.
    if (!result.IsRefused() || AnsweredUnchanged(result))
        return result;
    KVLOG("The service refused a guarded form; the plain one goes instead", added.Name());
    WriteResult plainResult = RunWrite(plain, plainSettle);
    plainResult.plainForm = true;
    return plainResult;
}

namespace
{
/// Who ended the wait on the answer: the user's Cancel is his, never told
/// as the service's silence.
wxString NotKnownCause()
{
    return CWsSettlingCalls::WorkCancelled()
               ? wxGetTranslation("You ended the wait before the service answered")
               : wxGetTranslation("The service did not answer");
}
}  // namespace

wxString NotKnownText(const wxString& whether, const wxString& lookIn)
{
    // Doing it again could do it twice: the user looks first.
    return wxString::Format(wxGetTranslation("%s: whether %s is not known. Look in %s before doing it again."),
                            NotKnownCause(), whether, lookIn);
}

void TellNotKnown(const wxString& whether, const wxString& lookIn)
{
    ShowOutcomeNotKnown(NotKnownText(whether, lookIn));
}

wxString NotKnownTextCheckingFirst(const wxString& whether, const wxString& checkFirst)
{
    return wxString::Format(wxGetTranslation("%s: whether %s is not known. %s"), NotKnownCause(), whether,
                            checkFirst);
}

void TellNotKnownCheckingFirst(const wxString& whether, const wxString& checkFirst)
{
    ShowOutcomeNotKnown(NotKnownTextCheckingFirst(whether, checkFirst));
}

bool TellWrite(const WriteResult& result, const WriteWords& words)
{
    switch (result.landed)
    {
    case Landed::Yes:
        return true;
    case Landed::Unknown:
        if (words.checkFirst.empty())
            TellNotKnown(words.whether, words.lookIn);
        else
            TellNotKnownCheckingFirst(words.whether, words.checkFirst);
        return false;
    case Landed::No:
        break;
    }
    if (result.why != NotLanded::Refused)
    {
        // The service is unreachable, or failed to answer in time: the
        // outage box, once for the piece of work.
        ShowWebserviceError();
        return false;
    }
    wxString text = words.refused;
    // "Changed nothing" is no sentence for the user.
    if (text.empty() && !AnsweredUnchanged(result))
        text = wxString::FromUTF8(result.serviceWords.c_str());
    if (text.empty())
        text = wxGetTranslation("Problem with Webservice, Please contact your network administrator");
    ShowDatabaseFailure(text, wxGetTranslation(words.caption), words.style);
    return false;
}
