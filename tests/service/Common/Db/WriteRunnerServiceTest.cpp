// The write runner's promises over the real transport, against the local
// test service in both dialects: a plain statement settled by its end state
// and a status change settled by its own history entry, each against every
// thing that can become of a write. Each row is checked against what the
// service received and what its database holds.
//
// The end-state read-back has a known limit, shown by the row "another
// workstation": when another workstation writes the same value between a
// lost write and the read-back, the read finds the value and the lost write
// counts as landed, though it never ran. Only a write whose end state nobody
// else sets may be settled so; a write that leaves its own entry (the
// status change) is settled by that entry, which another workstation's does
// not satisfy.
#include "Common/Db/DbSession.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/lists/AdReference.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbServiceFixture.h"
#include "webservice/CWsCallContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Fault = TestServiceProcess::FaultMode;
using namespace std::chrono_literals;

const char* const kOwnHost = "kv-desk-7.example.invalid";
const char* const kOtherHost = "kv-desk-9.example.invalid";
const char* const kGutterWrite = "UPDATE KV_ADINFOASGUTTERSIZE SET GUTTERSIZEID = 2 WHERE AOADINFOID = 1000";
const char* const kComment = "Proof out";
/// The status change sets this status on ad A1000 (seeded with 2).
const int32_t kProofOut = 3;
/// A held write (the service runs it once the runner has returned) is past
/// this answer wait, and the read-back that follows runs before it.
const std::chrono::milliseconds kShortWait = 200ms;

/// What becomes of the write.
enum class Fate
{
    Lands,
    SoapFault,
    NotDone,       ///< a statement answered "not updated", a procedure's error report
    Unreachable,   ///< no service at the address
    LostAfterRun,  ///< it ran and its answer came back cut off
    LostBeforeRun, ///< the service answered HTTP 500 without running it
    Held,          ///< held past the call's answer wait, then run
    CancelBefore,  ///< the user ended the work before the write went out
    CancelDuring,  ///< the user ended the work during the write; its answer was lost after it ran
    CancelInWait,  ///< the user's Cancel in the wait of a write the service holds
    OtherStation   ///< lost before it ran; another workstation's same write lands before the read-back
};

/// Under every call context the test's thread makes: a short answer wait
/// for its nth call from now, and something that happens just before its
/// mth (another workstation's write).
class CallSeam
{
public:
    CallSeam() : m_previous(ReplaceWsTransportHook(&Hook)) { s_seam = this; }
    ~CallSeam()
    {
        ReplaceWsTransportHook(m_previous);
        s_seam = nullptr;
    }
    CallSeam(const CallSeam&) = delete;
    CallSeam& operator=(const CallSeam&) = delete;

    void ShortWaitFor(int nth) { m_shortAt = nth; }
    void Before(int nth, std::function<void()> action)
    {
        m_beforeAt = nth;
        m_before = std::move(action);
    }

private:
    static void Hook(struct soap* soap)
    {
        CallSeam* seam = s_seam;
        if (!seam || std::this_thread::get_id() != seam->m_thread)
            return;
        ++seam->m_calls;
        if (seam->m_calls == seam->m_shortAt)
            soap->recv_timeout = -static_cast<int>(std::chrono::microseconds(kShortWait).count());
        if (seam->m_calls == seam->m_beforeAt && seam->m_before)
            seam->m_before();
    }

    static inline CallSeam* s_seam = nullptr;
    WsTransportHook m_previous;
    std::thread::id m_thread = std::this_thread::get_id();
    int m_calls = 0;
    int m_shortAt = 0;
    int m_beforeAt = 0;
    std::function<void()> m_before;
};

/// The user's Cancel once the `nth` call of the work has waited a little.
class CancelInWaitOf : public IWsCallWait
{
public:
    explicit CancelInWaitOf(int nth) : m_nth(nth) {}
    bool MayCall() override
    {
        ++m_begun;
        return !m_cancelled;
    }
    bool Waiting(std::chrono::milliseconds waited) override
    {
        if (m_cancelled || m_begun != m_nth || waited < 100ms)
            return true;
        m_cancelled = true;
        return false;
    }
    void WaitOver() override {}

private:
    int m_nth;
    int m_begun = 0;
    bool m_cancelled = false;
};

/// One of the two writes, as a road sends it.
struct Write
{
    const char* name;
    const char* operation;  ///< the SOAP operation that carries it
    const char* text;       ///< what its request holds
    int writeCall;          ///< which call of the write's work it is (the status change reads a mark first)
    std::function<WriteResult()> run;
    std::function<WriteCall()> othersWrite;  ///< the same write from another workstation
    std::function<bool(TestServiceProcess&)> ownEffect;
};

class WriteRunnerServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ReplaceWorkStationHost(kOwnHost);
    }
    void TearDown() override
    {
        ReplaceWorkStationHost(wxString());
        DbServiceFixture::TearDown();
    }

    std::vector<Write> Writes()
    {
        return {
            {"gutter statement", "WS_DoDatabaseWrite", "KV_ADINFOASGUTTERSIZE", 1,
             [] {
                 return RunWrite(WriteCall::Statement(kGutterWrite), Settle::ReadEndState([] {
                                     wxString count;
                                     if (!RunScalarQuery("SELECT COUNT(*) AS COL FROM KV_ADINFOASGUTTERSIZE WHERE "
                                                         "AOADINFOID = 1000 AND GUTTERSIZEID = 2",
                                                         count))
                                         return EndState::Unread;
                                     return count == "1" ? EndState::There : EndState::NotThere;
                                 }));
             },
             [] { return WriteCall::Statement(kGutterWrite); },
             [](TestServiceProcess& service) {
                 return service.RunSql("SELECT GUTTERSIZEID FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000") ==
                        TestServiceProcess::Rows{{"2"}};
             }},
            {"status change", "WS_ExecuteProcedureRequest", "PDU_KV_CHANGESTATUS", 2,
             [] {
                 int32_t historyId = 0;
                 const WriteResult r = ChangeAdStatusSettled(historyId, "1000,", kProofOut, kComment, 1, 0, 1);
                 if (r.IsLanded())
                 {
                     EXPECT_GT(historyId, 0);
                 }
                 return r;
             },
             [] {
                 ReplaceWorkStationHost(kOtherHost);
                 WriteCall call = ChangeAdStatusCall("1000,", kProofOut, kComment, 1, 0, 1);
                 ReplaceWorkStationHost(kOwnHost);
                 return call;
             },
             [](TestServiceProcess& service) {
                 // This workstation's entry, and the status with it.
                 return service.RunSql("SELECT COUNT(*) FROM AOADHISTORY H, AOADINFO A WHERE H.ADINFOID = 1000 AND "
                                       "A.ID = 1000 AND A.PRODSTATUSID = 3 AND H.REASON = 'Proof out' AND "
                                       "H.WORKSTATIONADDRESS = 'kv-desk-7.exampl'") == TestServiceProcess::Rows{{"1"}};
             }},
        };
    }

    /// The service's log entries of `operation`.
    int Logged(const std::string& operation)
    {
        int n = 0;
        for (const auto& request : m_service.RequestLog())
            n += request.operation == operation;
        return n;
    }
    /// A held write runs once released: waits until the service logged it.
    void AwaitHeld(const Write& write)
    {
        for (auto until = std::chrono::steady_clock::now() + 60s;
             Logged(write.operation) == 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(50ms);
    }
};

struct Row
{
    Fate fate;
    const char* name;
    Landed statement;  ///< what the gutter statement is
    Landed status;     ///< what the status change is
    NotLanded why;     ///< when not landed
    int sent;          ///< how often the service received the write (the other workstation's included)
    bool settleRead;   ///< a read-back went out after the write
    bool statementThere, statusThere;  ///< the write's own effect is in the database in the end
};

const char* Name(Landed landed, NotLanded why)
{
    if (landed == Landed::Yes)
        return "landed";
    if (landed == Landed::Unknown)
        return "not known";
    return why == NotLanded::Refused ? "refused" : why == NotLanded::NotSent ? "not sent" : "lapsed";
}
}  // namespace

TEST_P(WriteRunnerServiceTest, EachFateOfAWriteIsSettledAsItsRoadSaysAndShowsNothing)
{
    const Landed Y = Landed::Yes, N = Landed::No, U = Landed::Unknown;
    const NotLanded R = NotLanded::Refused, S = NotLanded::NotSent;
    const Row rows[] = {
        {Fate::Lands, "landed", Y, Y, R, 1, false, true, true},
        {Fate::SoapFault, "refused by a SOAP fault", N, N, R, 1, false, false, false},
        {Fate::NotDone, "answered not done", N, N, R, 1, false, false, false},
        {Fate::Unreachable, "service unreachable", N, N, S, 0, false, false, false},
        {Fate::LostAfterRun, "answer lost after it ran", Y, Y, R, 1, true, true, true},
        {Fate::LostBeforeRun, "answer lost before it ran", U, U, R, 1, true, false, false},
        // Not there at the read-back, and it lands after: not known was right.
        {Fate::Held, "held past the answer wait", U, U, R, 1, true, true, true},
        {Fate::CancelBefore, "cancelled before it went", N, N, S, 0, false, false, false},
        {Fate::CancelDuring, "cancelled during it, answer lost", Y, Y, R, 1, true, true, true},
        {Fate::CancelInWait, "cancelled in the wait of a held write", U, U, R, 1, true, true, true},
        // The known limit of the end state (see the top of the file); the
        // status change's own entry is not another workstation's.
        {Fate::OtherStation, "another workstation's same write between", Y, U, R, 2, true, true, false},
    };
    const std::vector<Write> writes = Writes();
    for (const Row& row : rows)
        for (size_t w = 0; w < writes.size(); ++w)
        {
            const Write& write = writes[w];
            const std::string label = std::string(write.name) + " / " + row.name;
            ASSERT_TRUE(m_service.Reset()) << label;
            ASSERT_FALSE(m_service.RunSql("INSERT INTO KV_ADINFOASGUTTERSIZE (AOADINFOID, GUTTERSIZEID) VALUES (1000, 1)")
                             .empty());
            m_prompt->Clear();
            CallSeam seam;
            std::unique_ptr<IWsCallWait> wait;
            switch (row.fate)
            {
            case Fate::Lands:
                break;
            case Fate::SoapFault:
                m_service.InjectFault(write.operation, Fault::SoapFault, 1);
                break;
            case Fate::NotDone:
                m_service.InjectFault(write.operation, w == 0 ? Fault::NotUpdated : Fault::IsError, 1);
                break;
            case Fate::Unreachable:
                CReadPrefs::Instance()->SetWebserviceUrl("http://127.0.0.1:9/KVWebservice.asmx");
                break;
            case Fate::LostAfterRun:
                m_service.InjectFault(write.operation, Fault::Truncate, 1);
                break;
            case Fate::LostBeforeRun:
                m_service.InjectFault(write.operation, Fault::Http500, 1);
                break;
            case Fate::Held:
                m_service.InjectFault(write.operation, Fault::Hold, 1);
                seam.ShortWaitFor(write.writeCall);
                break;
            case Fate::CancelBefore:
                wait = std::make_unique<CancelledDuringCall>(0);
                break;
            case Fate::CancelDuring:
                m_service.InjectFault(write.operation, Fault::Truncate, 1);
                wait = std::make_unique<CancelledDuringCall>(write.writeCall);
                break;
            case Fate::CancelInWait:
                m_service.InjectFault(write.operation, Fault::Hold, 1);
                wait = std::make_unique<CancelInWaitOf>(write.writeCall);
                break;
            case Fate::OtherStation:
                m_service.InjectFault(write.operation, Fault::Http500, 1);
                seam.Before(write.writeCall + 1, [&] {
                    // Another workstation's write, on a thread of its own.
                    const WriteCall others = write.othersWrite();
                    std::thread([&] { EXPECT_TRUE(RunWrite(others, Settle::None()).IsLanded()) << label; }).join();
                });
                break;
            }
            WriteResult r;
            {
                ScopedCallWait scoped(wait.get());
                r = write.run();
            }
            CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
            // The runner itself tells nothing, whatever its reads met.
            EXPECT_TRUE(m_prompt->Shown().empty()) << label;
            const Landed expected = w == 0 ? row.statement : row.status;
            EXPECT_STREQ(Name(r.landed, r.why), Name(expected, row.why)) << label;
            if (r.IsLanded())
            {
                EXPECT_EQ(r.settled, row.settleRead) << label;
            }

            if (row.fate == Fate::Held || row.fate == Fate::CancelInWait)
            {
                EXPECT_TRUE(m_service.ReleaseHeld()) << label;
                AwaitHeld(write);
            }
            const auto log = m_service.RequestLog();
            int sent = 0, reads = 0;
            for (const auto& request : log)
            {
                sent += request.operation == write.operation && request.text.find(write.text) != std::string::npos;
                reads += request.operation == "WS_ExecuteSelect";
            }
            EXPECT_EQ(sent, row.sent) << label;
            // The status change reads its mark before it writes.
            const int markReads = w == 1 && !log.empty() ? 1 : 0;
            EXPECT_EQ(reads, markReads + (row.settleRead ? 1 : 0)) << label;
            if (row.sent == 0)
            {
                EXPECT_TRUE(log.empty()) << label;
            }
            EXPECT_EQ(write.ownEffect(m_service), w == 0 ? row.statementThere : row.statusThere) << label;
        }
}

TEST_P(WriteRunnerServiceTest, WritesThatNeverLeftTellTheOutageOnceForTheirWork)
{
    CReadPrefs::Instance()->SetWebserviceUrl("http://127.0.0.1:9/KVWebservice.asmx");
    const CWebserviceErrorScope work;
    for (const Write& write : Writes())
    {
        const WriteResult r = write.run();
        EXPECT_TRUE(r.IsNotSent()) << write.name;
        WriteWords words;
        words.refused = "Unable to Update Status in Database";
        words.whether = "the status was changed";
        words.lookIn = InTheAdsHistory();
        EXPECT_FALSE(TellWrite(r, words));
    }
    const auto shown = m_prompt->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].message.Find("Problem with Webservice"), wxNOT_FOUND) << shown[0].message;
}

// A history-settled write whose answer was lost after it ran finds its own
// entry whatever its comment holds: LIKE's own characters, a quote, letters
// beyond ASCII, a lone blank, or nothing (a restart's request carries an
// empty comment as the empty text, not as no value).
TEST_P(WriteRunnerServiceTest, TheOwnEntryIsFoundWhateverItsCommentHolds)
{
    const std::string longComment(250, 'x');
    const struct
    {
        const char* name;
        std::string comment;
    } comments[] = {
        {"empty", ""},
        {"one blank", " "},
        {"LIKE's own characters", "it's 100% a_b [x] c:\\d & <b>"},
        {"beyond ASCII", "Gr\xc3\xbc\xc3\x9f" "e"},
        {"long", longComment},
    };
    const struct
    {
        const char* name;
        const char* operation;
        std::function<WriteResult(int32_t&, const wxString&)> run;
    } writes[] = {
        {"status change", "WS_ExecuteProcedureRequest",
         [](int32_t& id, const wxString& c) { return ChangeAdStatusSettled(id, "1000,", kProofOut, c, 1, 0, 1); }},
        {"action entry", "WS_ExecuteProcedureRequest",
         [](int32_t& id, const wxString& c) {
             return InsertActionHistorySettled(id, false, "1000", "Comments", 1, c, -1, -1);
         }},
        {"restart", "WS_HandleRestartAd",
         [](int32_t& id, const wxString& c) { return HandleRestartAdSettled(id, "1000", kProofOut, c, 1, 0); }},
    };
    for (const auto& write : writes)
        for (const auto& c : comments)
        {
            const std::string label = std::string(write.name) + " / " + c.name;
            ASSERT_TRUE(m_service.Reset()) << label;
            m_service.InjectFault(write.operation, Fault::Truncate, 1);
            int32_t historyId = 0;
            const WriteResult r = write.run(historyId, wxString::FromUTF8(c.comment.c_str()));
            EXPECT_TRUE(r.IsLanded()) << label;
            EXPECT_TRUE(r.settled) << label;
            EXPECT_GT(historyId, 0) << label;
        }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, WriteRunnerServiceTest, ::testing::Values("oracle", "sqlserver"));

// A status change over several ads whose answer was lost before it ran
// lands only with an entry of each ad: this workstation's same change of
// one of them (made in another of its windows before the read-back) is not
// the change of all.
TEST_P(WriteRunnerServiceTest, ALostChangeOverSeveralAdsIsFoundOnlyByAnEntryOfEachAd)
{
    const auto internetAd = [](int32_t unit) {
        AdReference ad;
        ad.kind = kAdRefInternet;
        ad.internet.campaignId = 4001;
        ad.internet.campaignUnitId = unit;
        return ad;
    };
    const struct
    {
        const char* name;
        std::function<WriteResult()> run;  ///< the change of two ads
        std::function<WriteCall()> oneAd;  ///< the same change of the first alone
    } writes[] = {
        {"print ads",
         [] {
             int32_t historyId = 0;
             return ChangeAdStatusSettled(historyId, "1000,1001,", kProofOut, kComment, 1, 0, 1);
         },
         [] { return ChangeAdStatusCall("1000,", kProofOut, kComment, 1, 0, 1); }},
        {"internet ads",
         [&] {
             int32_t historyId = 0;
             return WriteInternetStatus({internetAd(4110), internetAd(4111)}, kProofOut, kComment, 1, false,
                                        historyId);
         },
         [] { return ChangeInternetAdStatus("4001,", "4110,", kProofOut, kComment, 1); }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.name);
        ASSERT_TRUE(m_service.Reset());
        m_prompt->Clear();
        m_service.InjectFault("WS_ExecuteProcedureRequest", Fault::Http500, 1);
        CallSeam seam;
        // The mark, the lost change, then the read-back.
        seam.Before(3, [&] {
            const WriteCall one = write.oneAd();
            std::thread([&] { EXPECT_TRUE(RunWrite(one, Settle::None()).IsLanded()); }).join();
        });
        const WriteResult r = write.run();
        EXPECT_STREQ(Name(r.landed, r.why), "not known");
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}
