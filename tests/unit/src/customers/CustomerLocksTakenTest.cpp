#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/AtomicFile.h"
#include "src/customers/CustomerLocksTaken.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class CustomerLocksTakenTest : public DbTestFixture
{
};

// A process id that ran and is gone (no other process took it meanwhile).
long EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}
}  // namespace

// A record of this user's row whose program still runs on this host is
// another copy's lock, in use: only a record whose program is gone is offered
// for release.
TEST_F(CustomerLocksTakenTest, ARecordOfALiveProcessIsNotOffered)
{
    LoggedInUserId = 7;
    RecordCustomerLockTaken("160", "2026-03-01 10:00:00");
    const wxString path = wxFileName(CReadPrefs::AppPrefFilePath()).GetPath() + "/CustomerLocksTaken.txt";
    std::string bytes;
    ASSERT_TRUE(ReadLocalPlainFile(path, 4096, bytes));
    const std::string own = std::to_string(::getpid());
    const size_t at = bytes.find("\t" + own + "\t");
    ASSERT_NE(at, std::string::npos) << bytes;

    // The same record as another copy of the program would write it, once
    // for a copy that runs (the process that started this test, the same
    // user's) and once for one that ended.
    const auto recordOf = [&](long pid, const char* lockTime) {
        std::string line = bytes;
        line.replace(at + 1, own.size(), std::to_string(pid));
        line.replace(line.find("2026-03-01 10:00:00"), 19, lockTime);
        return line;
    };
    const long running = static_cast<long>(::getppid());
    ASSERT_GT(running, 1);
    ASSERT_TRUE(CAtomicFile::Write(path, recordOf(running, "2026-03-01 11:00:00") +
                                             recordOf(EndedProcessId(), "2026-03-01 12:00:00")));

    EXPECT_EQ(LeftoverCustomerLockTimes("160"), std::vector<wxString>{"2026-03-01 12:00:00"});
    EXPECT_TRUE(LeftoverCustomerLockTimes("161").empty());
}
