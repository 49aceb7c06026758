#include "Common/Base/SessionState.h"
#include "src/customers/CustomerLock.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
const std::string kCount = "Select count(1) from LOCKOBJECT where objecttype =1 and objectid = 160";
const std::string kOwnCount = kCount + " and USERID = 7";
const std::string kInsert =
    "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, 160, 7, SYSDATE FROM DUAL where NOT "
    "EXISTS (select 1 from LOCKOBJECT where objecttype = 1 and objectid = 160)";
const std::string kRelease = "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = 160 AND USERID = 7";

std::string Count(const char* n)
{
    return ResultXml({{{"COUNT_1_", n}}});
}

class CustomerLockTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        LoggedInUserId = 7;
        IsOracleDialect = true;
        m_service->FailUnknown(28);
    }
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const std::string& sql : m_service->Sent())
            if (sql.rfind("Select", 0) != 0)
                writes.push_back(sql);
        return writes;
    }
};
}  // namespace

TEST_F(CustomerLockTest, TakingTheLock)
{
    struct Case
    {
        const char* what;
        const char* count;     // null: the count fails
        const char* ownCount;  // after the insert
        bool taken;
        bool lockedBox;
    };
    const Case cases[] = {
        {"free", "0", "1", true, false},
        {"a row of another client", "1", nullptr, false, true},
        {"the user's own leftover row", "1", nullptr, false, true},
        {"two rows", "2", nullptr, false, true},
        {"the count fails: no insert", nullptr, nullptr, false, false},
        {"another client inserted in between", "0", "0", false, true},
    };
    for (const Case& c : cases)
    {
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        m_service->FailUnknown(28);
        if (c.count)
            m_service->Answer(kCount, Count(c.count));
        if (c.ownCount)
            m_service->Answer(kOwnCount, Count(c.ownCount));
        m_service->AnswerWrite(kInsert, 0, true);
        m_prompt->Clear();

        EXPECT_EQ(LockCustomer("160", true), c.taken) << c.what;
        const bool inserted = !Writes().empty();
        EXPECT_EQ(inserted, c.count && std::string(c.count) == "0") << c.what;
        if (inserted)
        {
            EXPECT_EQ(Writes().front(), kInsert);
        }
        const std::vector<wxString> boxes = Boxes();
        const bool lockedBox =
            std::find(boxes.begin(), boxes.end(), "The Customer you are trying to open is Locked.") != boxes.end();
        EXPECT_EQ(lockedBox, c.lockedBox) << c.what;
    }
}

TEST_F(CustomerLockTest, ReleasingRemovesOnlyTheOwnRowWhateverTheCount)
{
    m_service->AnswerWrite(kRelease, 0, true);
    EXPECT_TRUE(LockCustomer("160", false));
    EXPECT_EQ(m_service->Sent(), std::vector<std::string>{kRelease});
}

TEST_F(CustomerLockTest, SqlServerStampsWithGetDateAndNeedsNoDual)
{
    IsOracleDialect = false;
    m_service->Answer(kCount, Count("0"));
    m_service->Answer(kOwnCount, Count("1"));
    const std::string insert =
        "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, 160, 7, GETDATE() where NOT "
        "EXISTS (select 1 from LOCKOBJECT where objecttype = 1 and objectid = 160)";
    m_service->AnswerWrite(insert, 0, true);
    EXPECT_TRUE(LockCustomer("160", true));
}

TEST_F(CustomerLockTest, AnAccountThatIsNoNumberSendsNothing)
{
    for (const char* account : {"", "160 or 1=1", "abc"})
    {
        EXPECT_FALSE(LockCustomer(account, true)) << account;
        EXPECT_FALSE(LockCustomer(account, false)) << account;
    }
    EXPECT_TRUE(m_service->Sent().empty());
}
