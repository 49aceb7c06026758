// The write runner's promises, once for every road: each way to settle a
// lost answer against each thing that can become of a write, and the one
// place that tells the user.
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "webservice/CWsCallContext.h"

#include <set>

namespace
{
const std::string kWrite = "UPDATE T SET V = 1 WHERE ID = 7";
const std::string kRead = "SELECT COUNT(*) AS COL FROM T WHERE ID = 7 AND V = 1";
const std::string kMark = "SELECT MAX(ID) AS COL FROM H";

/// What becomes of the write when it is sent.
enum class Fate
{
    Lands,
    Refused,      ///< the service answers with a fault
    NotUpdated,   ///< it runs and answers that it changed nothing
    NotSent,      ///< no byte left (the service is unreachable)
    LostRan,      ///< it ran, and its answer was lost
    LostNotRun,   ///< it left and was lost before it ran
    LostUnread,   ///< it ran, its answer was lost, and the service is gone for the read-back too
    OtherStation  ///< lost before it ran; another workstation set the same meanwhile
};

/// A table row the write's effect lands in, and another workstation's.
class RunnerBackend : public FakeWsBackend
{
public:
    std::vector<Fate> fates;  ///< one per send, in order; the last one stands
    int sends = 0;
    int reads = 0;
    bool there = false;       ///< the write's effect is in the table
    bool othersEntry = false; ///< another workstation's entry is in the history
    bool gone = false;        ///< the service stopped answering

    void Reset(std::vector<Fate> f)
    {
        fates = std::move(f);
        sends = reads = 0;
        there = othersEntry = gone = false;
    }

    int DoDatabaseWrite(const char*, const std::string& sql, bool& updated) override
    {
        if (sql != kWrite)
            return 28;
        const Fate fate = fates.at(std::min<size_t>(sends++, fates.size() - 1));
        switch (fate)
        {
        case Fate::Lands:
            there = true;
            updated = true;
            return 0;
        case Fate::Refused:
            return SOAP_FAULT;
        case Fate::NotUpdated:
            updated = false;
            return 0;
        case Fate::NotSent:
            WsNoteRequestNotSent();
            return 28;
        case Fate::LostRan:
            there = true;
            return SOAP_EOF;
        case Fate::LostNotRun:
            return SOAP_EOF;
        case Fate::LostUnread:
            there = true;
            gone = true;
            return SOAP_EOF;
        case Fate::OtherStation:
            there = true;
            othersEntry = true;
            return SOAP_EOF;
        }
        return 28;
    }
    int ExecuteSelect(const char*, const std::string& sql, std::string& xml) override
    {
        ++reads;
        if (gone)
            return 28;
        if (sql == kMark)
        {
            xml = ResultXml({{{"COL", "100"}}});
            return 0;
        }
        if (sql == kRead)
        {
            xml = ResultXml({{{"COL", there ? "1" : "0"}}});
            return 0;
        }
        return 28;
    }
};

EndState ReadBack()
{
    wxString count;
    if (!RunScalarQuery(kRead, count))
        return EndState::Unread;
    return count == "1" ? EndState::There : EndState::NotThere;
}

class WriteRunnerTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        IWsBackend::Replace(m_backend);
    }
    std::shared_ptr<RunnerBackend> m_backend = std::make_shared<RunnerBackend>();

    /// The strategies, by name; the own-entry one finds only this
    /// workstation's entry, which the landed write made.
    Settle Strategy(const std::string& name)
    {
        if (name == "again")
            return Settle::SendAgain();
        if (name == "end state")
            return Settle::ReadEndState(ReadBack);
        if (name == "deadline")
            return Settle::ReadPastDeadline(ReadBack);
        if (name == "own entry")
            return Settle::OwnEntryAfterMark(
                [] {
                    wxString mark;
                    return RunScalarQuery(kMark, mark) ? mark : wxString();
                },
                [this](const wxString& mark) {
                    EXPECT_EQ(mark, "100");
                    const EndState state = ReadBack();
                    // Another workstation's entry is not ours.
                    if (state == EndState::There && m_backend->othersEntry)
                        return EndState::NotThere;
                    return state;
                });
        return Settle::None();
    }
};

struct RunnerCase
{
    std::string strategy;
    std::vector<Fate> fates;
    Landed landed;
    NotLanded why;  // when not landed
    int sends;
};

std::string Name(Landed l, NotLanded w)
{
    if (l == Landed::Yes)
        return "landed";
    if (l == Landed::Unknown)
        return "not known";
    return w == NotLanded::Refused ? "refused" : w == NotLanded::NotSent ? "not sent" : "lapsed";
}
}  // namespace

TEST_F(WriteRunnerTest, EachStrategySettlesEachFateAsItMayAndShowsNothing)
{
    const Landed Y = Landed::Yes, N = Landed::No, U = Landed::Unknown;
    const NotLanded R = NotLanded::Refused, S = NotLanded::NotSent, L = NotLanded::Lapsed;
    std::vector<RunnerCase> cases;
    for (const std::string s : {"again", "end state", "deadline", "own entry", "none"})
    {
        // An answer, or a request that never left, is its own outcome:
        // nothing is read back and nothing sent twice.
        cases.push_back({s, {Fate::Lands}, Y, R, 1});
        cases.push_back({s, {Fate::Refused}, N, R, 1});
        cases.push_back({s, {Fate::NotUpdated}, N, R, 1});
        cases.push_back({s, {Fate::NotSent}, N, S, 1});
    }
    // Lost after it ran.
    cases.push_back({"again", {Fate::LostRan, Fate::Lands}, Y, R, 2});
    // A delete (or a value set) whose first send landed: the second finds
    // nothing left to change, which is no refusal of the first.
    cases.push_back({"again", {Fate::LostRan, Fate::NotUpdated}, Y, R, 2});
    cases.push_back({"end state", {Fate::LostRan}, Y, R, 1});
    cases.push_back({"deadline", {Fate::LostRan}, Y, R, 1});
    cases.push_back({"own entry", {Fate::LostRan}, Y, R, 1});
    cases.push_back({"none", {Fate::LostRan}, U, R, 1});
    // Lost before it ran: it may still land, unless its deadline passed.
    cases.push_back({"again", {Fate::LostNotRun, Fate::Lands}, Y, R, 2});
    cases.push_back({"again", {Fate::LostNotRun, Fate::NotSent}, U, R, 2});
    cases.push_back({"again", {Fate::LostNotRun, Fate::Refused}, N, R, 2});
    cases.push_back({"end state", {Fate::LostNotRun}, U, R, 1});
    cases.push_back({"deadline", {Fate::LostNotRun}, N, L, 1});
    cases.push_back({"own entry", {Fate::LostNotRun}, U, R, 1});
    cases.push_back({"none", {Fate::LostNotRun}, U, R, 1});
    // The service gone for the read-back too: nothing is known.
    cases.push_back({"again", {Fate::LostUnread}, U, R, 2});
    cases.push_back({"end state", {Fate::LostUnread}, U, R, 1});
    cases.push_back({"deadline", {Fate::LostUnread}, U, R, 1});
    cases.push_back({"own entry", {Fate::LostUnread}, U, R, 1});
    // Another workstation between the write and the read-back: the end
    // state is what this write would have made, but its entry is not ours.
    cases.push_back({"end state", {Fate::OtherStation}, Y, R, 1});
    cases.push_back({"own entry", {Fate::OtherStation}, U, R, 1});

    for (const RunnerCase& c : cases)
    {
        m_backend->Reset(c.fates);
        const WriteResult r = RunWrite(WriteCall::Statement(kWrite), Strategy(c.strategy));
        const std::string label = c.strategy + " / case with " + std::to_string(c.fates.size()) + " fates, first " +
                                  std::to_string(static_cast<int>(c.fates.front()));
        EXPECT_EQ(Name(r.landed, r.why), Name(c.landed, c.why)) << label;
        EXPECT_EQ(m_backend->sends, c.sends) << label;
    }
    // The runner tells nothing itself, whatever the settling reads met.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WriteRunnerTest, TheOwnEntryMarkIsABestEffort)
{
    // The mark could not be read: the write still goes; a lost answer is
    // then not known, and a landed one is landed.
    for (Fate fate : {Fate::Lands, Fate::LostRan})
    {
        m_backend->Reset({fate});
        const WriteResult r =
            RunWrite(WriteCall::Statement(kWrite),
                     Settle::OwnEntryAfterMark([] { return wxString(); }, [](const wxString&) { return EndState::There; }));
        EXPECT_EQ(r.landed, fate == Fate::Lands ? Landed::Yes : Landed::Unknown);
    }
}

TEST_F(WriteRunnerTest, AGuardedFormRefusedGivesWayToThePlainOne)
{
    const std::string guarded = kWrite + " AND NOW() < DEADLINE";
    // The fake refuses the guarded form and lands the plain one.
    struct Guarded : RunnerBackend
    {
        std::string guardedSql;
        std::vector<std::string> order;
        int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
        {
            order.push_back(sql);
            if (sql == guardedSql)
                return SOAP_FAULT;
            return RunnerBackend::DoDatabaseWrite(url, sql, updated);
        }
    };
    auto backend = std::make_shared<Guarded>();
    backend->guardedSql = guarded;
    backend->fates = {Fate::Lands};
    IWsBackend::Replace(backend);
    const WriteResult r = RunWrite(WriteCall::Statement(guarded), Settle::ReadPastDeadline(ReadBack),
                                   WriteCall::Statement(kWrite), Settle::ReadEndState(ReadBack));
    EXPECT_TRUE(r.IsLanded());
    EXPECT_EQ(backend->order, (std::vector<std::string>{guarded, kWrite}));

    // The guarded form ran and changed nothing: its guard held, and the
    // plain form does not go.
    struct GuardHeld : RunnerBackend
    {
        std::string guardedSql;
        std::vector<std::string> order;
        int DoDatabaseWrite(const char*, const std::string& sql, bool& updated) override
        {
            order.push_back(sql);
            updated = false;
            return 0;
        }
    };
    auto held = std::make_shared<GuardHeld>();
    IWsBackend::Replace(held);
    const WriteResult h = RunWrite(WriteCall::Statement(guarded), Settle::ReadPastDeadline(ReadBack),
                                   WriteCall::Statement(kWrite), Settle::ReadEndState(ReadBack));
    EXPECT_TRUE(AnsweredUnchanged(h));
    EXPECT_EQ(held->order, std::vector<std::string>{guarded});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WriteRunnerTest, AProcedureAnswerThatSaysNotDoneIsARefusal)
{
    m_service->AnswerProcedure("PI_X", 0, 0, {"-1"});
    m_service->AnswerProcedure("PI_Y", 0, 1, {}, "constraint violated");
    m_service->AnswerProcedure("PI_Z", 0, 0, {"42"});
    IWsBackend::Replace(m_service);
    const auto positive = [](const WriteResult& r) { return r.FirstNumber() > 0; };
    CProcedureValues values;
    values.Number(1);
    const WriteResult x = RunWrite(WriteCall::Procedure("PI_X", 1, values).DoneWhen(positive), Settle::None());
    const WriteResult y = RunWrite(WriteCall::Procedure("PI_Y", 1, values).DoneWhen(positive), Settle::None());
    const WriteResult z = RunWrite(WriteCall::Procedure("PI_Z", 1, values).DoneWhen(positive), Settle::None());
    EXPECT_TRUE(x.IsRefused());
    EXPECT_TRUE(y.IsRefused());
    EXPECT_EQ(y.serviceWords, "constraint violated");
    ASSERT_TRUE(z.IsLanded());
    EXPECT_EQ(z.FirstNumber(), 42);
}

TEST_F(WriteRunnerTest, TheOnePlaceTellsEachOutcomeOnce)
{
    WriteWords words;
    words.refused = "Unable to Update Status in Database";
    words.whether = "the status was changed";
    words.lookIn = "the ad's history";
    struct Told
    {
        WriteResult result;
        std::vector<wxString> boxes;
    };
    WriteResult unknown = WriteResult::Lost();
    WriteResult lapsed = WriteResult::Lost();
    lapsed.landed = Landed::No;
    lapsed.why = NotLanded::Lapsed;
    WriteResult serviceWordsOnly = WriteResult::RefusedWith("the service's own words");
    const std::vector<Told> table = {
        {WriteResult::Done(), {}},
        {WriteResult::NeverSent(), {kWebserviceProblem}},
        {lapsed, {kWebserviceProblem}},
        {WriteResult::RefusedWith("ignored when the road has words"), {"Unable to Update Status in Database"}},
        {unknown,
         {"The service did not answer: whether the status was changed is not known. Look in the ad's history before "
          "doing it again."}},
    };
    for (const Told& t : table)
    {
        m_prompt->Clear();
        const CWebserviceErrorScope piece;
        EXPECT_EQ(TellWrite(t.result, words), t.result.IsLanded());
        EXPECT_EQ(Boxes(), t.boxes) << Name(t.result.landed, t.result.why);
    }
    {
        m_prompt->Clear();
        const CWebserviceErrorScope piece;
        EXPECT_FALSE(TellWrite(serviceWordsOnly, WriteWords()));
        EXPECT_EQ(Boxes(), std::vector<wxString>{"the service's own words"});
    }
    {
        // One piece of work whose writes never left tells the outage once.
        m_prompt->Clear();
        const CWebserviceErrorScope piece;
        EXPECT_FALSE(TellWrite(WriteResult::NeverSent(), words));
        EXPECT_FALSE(TellWrite(WriteResult::NeverSent(), words));
        EXPECT_FALSE(TellWrite(WriteResult::RefusedWith(""), words));
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    }
    // Every "not known" box has one caption and one icon.
    m_prompt->Clear();
    TellNotKnown("the mail was sent", "the ad's history");
    TellNotKnown("the lock was taken", "the ad's lock");
    const auto shown = m_prompt->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, shown[1].caption);
    EXPECT_EQ(shown[0].style, shown[1].style);
}

// A write whose answer did not come because the user ended the wait is told
// as the user's doing, in every road's "not known" box: the service is not
// said to have failed to answer.
TEST_F(WriteRunnerTest, TheNotKnownBoxSaysTheUserEndedTheWait)
{
    CancelPressedWait wait;
    const ScopedCallWait installed(&wait);
    wait.Press();
    WriteWords words;
    words.whether = "the status was changed";
    words.lookIn = "the ad's history";
    EXPECT_FALSE(TellWrite(WriteResult::Lost(), words));
    TellNotKnownCheckingFirst("the password was set", "Try to log in with it first.");
    EXPECT_EQ(Boxes(), (std::vector<wxString>{
                           "You ended the wait before the service answered: whether the status was changed is not "
                           "known. Look in the ad's history before doing it again.",
                           "You ended the wait before the service answered: whether the password was set is not "
                           "known. Try to log in with it first."}));
}
