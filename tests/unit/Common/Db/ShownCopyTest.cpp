// A write from a window's copy whose answer was lost is settled by what is
// read back as stored, once, and never sent again: only a read that finds
// what the write would leave tells it landed; anything else is not known,
// never "not landed".
#include "tests/support/DbTestFixture.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"

#include <algorithm>

namespace
{
struct SettleCase
{
    const char* what;
    std::vector<wxString> wanted;
    bool clears;
    StoredRead read;
    std::vector<wxString> stored;
    Landed landed;
};

class ShownCopySettleTest : public DbTestFixture
{
};
}  // namespace

TEST_F(ShownCopySettleTest, ALostAnswerIsLandedOnlyWhenWhatIsStoredIsWhatTheWriteLeaves)
{
    const Landed Y = Landed::Yes, U = Landed::Unknown;
    const std::vector<SettleCase> cases = {
        {"stored as wanted", {"a", "b"}, false, StoredRead::Read, {"b", "a"}, Y},
        {"still the old value: it may be on its way", {"new"}, false, StoredRead::Read, {"old"}, U},
        {"another's value", {"new"}, false, StoredRead::Read, {"theirs"}, U},
        {"row gone", {"new"}, false, StoredRead::Read, {}, U},
        {"one of two rows set", {"x", "x"}, false, StoredRead::Read, {"x", "y"}, U},
        {"a trailing blank is another text", {"text"}, false, StoredRead::Read, {"text "}, U},
        {"CR LF is not LF", {"a\nb"}, false, StoredRead::Read, {"a\r\nb"}, U},
        {"cut at the column's length", {"abcdef"}, false, StoredRead::Read, {"abc"}, U},
        {"non-ASCII kept", {wxString::FromUTF8("Café Ünïcode")}, false, StoredRead::Read,
         {wxString::FromUTF8("Café Ünïcode")}, Y},
        {"an empty text read back as empty (a NULL)", {""}, false, StoredRead::Read, {""}, Y},
        {"an empty text is no row", {""}, false, StoredRead::Read, {}, U},
        {"read-back got no answer", {"new"}, false, StoredRead::Failed, {"new"}, U},
        {"read-back refused", {"new"}, false, StoredRead::Refused, {"new"}, U},
        {"nothing wanted: nothing to compare", {}, false, StoredRead::Read, {}, U},
        {"a delete that left nothing", {}, true, StoredRead::Read, {}, Y},
        {"a delete that left a row", {}, true, StoredRead::Read, {"row"}, U},
        {"a delete whose read-back failed", {}, true, StoredRead::Failed, {}, U},
    };
    for (const SettleCase& c : cases)
    {
        CShownCopy copy;
        copy.wanted = c.wanted;
        copy.clears = c.clears;
        int reads = 0;
        copy.read = [&](std::vector<wxString>& stored) {
            ++reads;
            stored = c.stored;
            return c.read;
        };
        int sends = 0;
        const WriteResult r = RunWrite(WriteCall::Request("write from a copy",
                                                          [&] {
                                                              ++sends;
                                                              return WriteResult::Lost();
                                                          }),
                                       SettleByStoredCopy(copy));
        EXPECT_EQ(static_cast<int>(r.landed), static_cast<int>(c.landed)) << c.what;
        EXPECT_EQ(sends, 1) << c.what;
        const bool compared = !c.wanted.empty() || c.clears;
        EXPECT_EQ(reads, compared ? 1 : 0) << c.what;
    }
    EXPECT_TRUE(Boxes().empty());
}

// A write from a copy sent as one statement carries its guard; what the
// answer that it changed nothing means is read back: another workstation's
// change is told once and given to the window, what the write would leave is
// landed, the copy as shown keeps the refusal. A service that refuses the
// guard gets the statement as it is.
TEST_F(ShownCopySettleTest, AGuardedWriteIsReadBackWhenItsGuardHeldItBack)
{
    const std::string plain = "UPDATE T SET V = 2 WHERE ID = 1";
    const std::string guarded = plain + " AND V = 1";
    const struct
    {
        const char* what;
        int guardedStatus;  ///< 0: answered, with `updated`
        bool updated;
        std::vector<wxString> stored;
        Landed landed;
        bool changedElsewhere;
        bool plainSent;
    } cases[] = {
        {"the guard held: another's value", 0, false, {"3"}, Landed::No, true, false},
        {"the guard held: this write's value is stored", 0, false, {"2"}, Landed::Yes, false, false},
        {"nothing changed, still as shown", 0, false, {"1"}, Landed::No, false, false},
        {"guarded, landed", 0, true, {"2"}, Landed::Yes, false, false},
        {"the service refused the guard", 12, false, {"2"}, Landed::Yes, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service->ClearSent();
        m_prompt->Clear();
        m_service->AnswerWrite(guarded, c.guardedStatus, c.updated);
        m_service->AnswerWrite(plain, 0, true);
        CShownCopy copy;
        copy.what = "the value";
        copy.where = "the page";
        copy.shown = {"1"};
        copy.wanted = {"2"};
        copy.guard = "V = 1";
        copy.read = [&](std::vector<wxString>& stored) {
            stored = c.stored;
            return StoredRead::Read;
        };
        const GuardedWrite w = RunGuardedWrite(plain, copy);
        EXPECT_EQ(static_cast<int>(w.result.landed), static_cast<int>(c.landed));
        EXPECT_EQ(w.changedElsewhere, c.changedElsewhere);
        EXPECT_EQ(w.stored, c.changedElsewhere ? c.stored : std::vector<wxString>{});
        EXPECT_EQ(Boxes().size(), c.changedElsewhere ? 1u : 0u);
        const std::vector<std::string> sent = m_service->Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), guarded);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), plain), c.plainSent ? 1 : 0);
    }
}

// A size is compared at the precision the least column of reals holds: what
// a 4-byte real makes of the size written is that size, another size is not.
TEST(StoredRealTextTest, ASizeIsComparedAtThePrecisionOfAColumnOfReals)
{
    const struct
    {
        double written;
        double readBack;
        bool same;
    } cases[] = {
        {5940.123456, static_cast<double>(static_cast<float>(5940.123456)), true},  // stored in a 4-byte real
        {5940.123456, 5940.123456, true},
        {4320, 4320.5, false},
        {4320, 4320.01, false},
        {36000.1, static_cast<double>(static_cast<float>(36000.1)), true},
        {36000.1, 36000.2, false},
        {0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        SCOPED_TRACE(c.readBack);
        EXPECT_EQ(StoredRealText(c.written) == StoredRealText(c.readBack), c.same);
    }
    EXPECT_EQ(SameStoredRealCondition("W", 4320), "ABS(COALESCE(W, 0) - 4320.00000000) <= 0.00102999");
}
