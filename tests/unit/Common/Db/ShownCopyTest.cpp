// A write from a window's copy whose answer was lost is settled by what is
// read back as stored, once, and never sent again: only a read that finds
// what the write would leave tells it landed; anything else is not known,
// never "not landed".
#include "tests/support/DbTestFixture.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"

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
