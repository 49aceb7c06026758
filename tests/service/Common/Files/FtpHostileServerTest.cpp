// The job-jacket download against a server that goes away, stalls, drips,
// never stops sending, lists names in a code page or twice: run as the import
// runs it, on the UI thread's main loop with the user's wait installed.
#include "Common/Files/CFtpDownload.h"
#include "Common/Log/CLogWriter.h"
#include "platform/PathMap.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/ShareNameCases.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <netdb.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The user's wait as the UI thread has it: asked between slices; ends the
// wait once `cancelNow` says so. Work that goes on after that (giving back
// what it took) shows a new wait, which the user lets run.
class UserWait : public IWsCallWait
{
public:
    explicit UserWait(std::function<bool()> cancelNow = [] { return false; }) : m_cancelNow(std::move(cancelNow)) {}
    bool MayCall() override { return !cancelled; }
    bool Waiting(std::chrono::milliseconds) override
    {
        ++asked;
        if (cancelled || !m_cancelNow())
            return true;
        cancelled = true;
        return false;
    }
    void WaitOver() override { ++over; }

    int asked = 0;
    int over = 0;
    bool cancelled = false;

private:
    std::function<bool()> m_cancelNow;
};

// Runs `work` from the main loop, as a handler of the import dialog runs.
void RunOnMainLoop(const std::function<void()>& work)
{
    wxTheApp->CallAfter([&] {
        work();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->MainLoop();
}

std::string Escape(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
        out += c >= 0x20 && c < 0x80 && c != '"' && c != '\\' ? std::string(1, char(c))
                                                               : wxString::Format("\\u%04x", c).ToStdString();
    return out;
}

class FtpHostileServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"C:\\logs", m_logs.Path()}});
        CLogWriter::Reset();
        CLogWriter::Instance("C:\\logs");
    }
    void TearDown() override
    {
        SetFtpTimeoutSeconds(m_timeout);
        CLogWriter::Reset();
        CPathMap::SetTable({});
    }

    // A server with `files` (name bytes to content) and the settings given
    // as JSON members ("\"close_at\": \"CWD\"").
    std::unique_ptr<HostileFtpServer> Serve(const std::map<std::string, std::string>& files,
                                            const std::string& settings = "",
                                            const std::vector<std::string>& listing = {})
    {
        std::string json = "{\"log\": \"" + Escape(std::string(m_server.File("commands.log").fn_str())) +
                           "\", \"files\": {";
        bool first = true;
        for (const auto& f : files)
        {
            json += (first ? "\"" : ", \"") + Escape(f.first) + "\": \"" + Escape(f.second) + "\"";
            first = false;
        }
        json += "}, \"listing\": [";
        for (size_t i = 0; i < listing.size(); ++i)
            json += (i ? ", \"" : "\"") + Escape(listing[i]) + "\"";
        json += "]";
        if (!settings.empty())
            json += ", " + settings;
        json += "}";
        EXPECT_TRUE(WriteFileBytes(m_server.File("config.json"), json));
        auto server = std::make_unique<HostileFtpServer>(std::string(m_server.File("config.json").fn_str()));
        EXPECT_TRUE(server->Ok());
        return server;
    }

    // The download as the import runs it; how long it took.
    std::chrono::seconds Download(const HostileFtpServer& server, bool& ok, IWsCallWait* wait = nullptr,
                                  const wxString& pattern = "SHOP_*.zip")
    {
        UserWait patient;
        ScopedCallWait installed(wait ? wait : &patient);
        const Clock::time_point began = Clock::now();
        RunOnMainLoop([&] {
            ok = DownloadZipFromFtp(m_local.Path(), pattern, "127.0.0.1", "outsourcer", "pw", server.Port(),
                                    "jackets", "", newest);
        });
        return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began);
    }

    // The command lines the server received.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> lines;
        const std::string all = ReadFileBytes(m_server.File("commands.log"));
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }
    std::vector<std::string> Renames() const
    {
        std::vector<std::string> out;
        for (const std::string& c : Commands())
            if (c.rfind("RNFR ", 0) == 0)
                out.push_back(c.substr(5));
        return out;
    }
    std::set<wxString> LocalNames() const
    {
        wxArrayString names;
        wxDir::GetAllFiles(m_local.Path(), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        std::set<wxString> out;
        for (const wxString& n : names)
            out.insert(wxFileName(n).GetFullName());
        return out;
    }

    std::string LogText() const
    {
        CLogWriter* log = CLogWriter::Get();
        return log ? ReadFileBytes(LocalPathOf(log->GetPath())) : std::string();
    }

    const int m_timeout = FtpTimeoutSeconds();
    TempDir m_server;
    TempDir m_local;
    TempDir m_logs;
    ScopedTestPrompt m_prompt;
    wxString newest;
};

const std::string kArchive(4000, 'a');
const std::map<std::string, std::string> kTwoArchives = {{"SHOP_12-01-2014.zip", "old"},
                                                         {"SHOP_12-03-2014.zip", kArchive}};
}  // namespace

TEST_F(FtpHostileServerTest, AServerThatGoesAwayAtAnyStepEndsTheDownloadAtOnce)
{
    // Far longer than any case may take: a closed connection is seen, not waited out.
    SetFtpTimeoutSeconds(60);
    const struct
    {
        const char* closeAt;
        bool downloaded;
    } cases[] = {{"USER", false}, {"PASS", false},  {"TYPE", false},  {"CWD", false},
                 {"PASV", false}, {"NLST", false},  {"SIZE", false},  {"RETR", false},
                 {"RETR+", false}, {"226", false},  {"RNFR SHOP_12-03", false}, {"RNTO claimed_", false},
                 {"RNFR SHOP_12-01", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.closeAt);
        m_prompt->Clear();
        const auto server = Serve(kTwoArchives, std::string("\"close_at\": \"") + c.closeAt + "\"");
        bool ok = !c.downloaded;
        EXPECT_LT(Download(*server, ok).count(), 20);
        EXPECT_EQ(ok, c.downloaded);
        if (c.downloaded)
        {
            EXPECT_EQ(LocalNames(), (std::set<wxString>{"SHOP_12-03-2014.zip"}));
            // The older archive kept its name, and the user is told.
            ASSERT_EQ(m_prompt->Shown().size(), 2u);
            EXPECT_NE(m_prompt->Shown()[1].message.Find("SHOP_12-01-2014.zip"), wxNOT_FOUND);
        }
        else
            EXPECT_TRUE(LocalNames().empty());
        // A claim the server never answered is read back: not there, it is told.
        if (std::string(c.closeAt).rfind("RN", 0) == 0 && !c.downloaded)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_NE(m_prompt->Shown()[0].message.Find("could not be renamed to claimed_SHOP_12-03-2014.zip"),
                      wxNOT_FOUND);
        }
    }
}

// The claim's answer did not come: the folder is read again. Renamed (the
// server did it, answering late or never, or the user ended the wait of its
// answer) it is not taken, and the one box names the claimed name as the
// unconfirmed claim it most likely is, not as another workstation's; still
// there after the user's Cancel, nothing happened and nothing is told.
TEST_F(FtpHostileServerTest, AClaimWhoseAnswerDidNotComeIsReadBack)
{
    const struct
    {
        const char* setting;
        bool cancel;  // the user ends the wait of the claim's answer
    } cases[] = {{"\"lost_at\": \"RNTO claimed_\"", false},
                 {"\"held_at\": \"RNTO claimed_\"", false},
                 {"\"held_at\": \"RNTO claimed_\"", true}};
    SetFtpTimeoutSeconds(2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.setting << c.cancel);
        m_prompt->Clear();
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve(kTwoArchives, c.setting);
        UserWait user([&] {
            const std::vector<std::string> sent = Commands();
            return c.cancel && std::any_of(sent.begin(), sent.end(),
                                           [](const std::string& s) { return s.rfind("RNTO", 0) == 0; });
        });
        bool ok = true;
        EXPECT_LT(Download(*server, ok, &user).count(), 20);
        EXPECT_FALSE(ok);
        EXPECT_EQ(user.cancelled, c.cancel);
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip"}));
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        const wxString told = m_prompt->Shown()[0].message;
        EXPECT_TRUE(told.StartsWith("The FTP server did not confirm that the job jacket SHOP_12-03-2014.zip was "
                                    "renamed to claimed_SHOP_12-03-2014.zip"))
            << told;
        EXPECT_FALSE(told.Contains("is being imported by another workstation")) << told;
    }
    SetFtpTimeoutSeconds(60);
    m_prompt->Clear();
    wxRemoveFile(m_server.File("commands.log"));
    {
        const auto server = Serve(kTwoArchives, "\"stall_at\": \"RNFR SHOP_12-03\"");
        UserWait user([&] {
            for (const std::string& c : Commands())
                if (c.rfind("RNFR", 0) == 0)
                    return true;
            return false;
        });
        bool ok = true;
        EXPECT_LT(Download(*server, ok, &user).count(), 20);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(user.cancelled);
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_TRUE(m_prompt->Shown().empty());
        // Read back on a conversation of its own; nothing fetched.
        const std::vector<std::string> sent = Commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER outsourcer"), 2);
        for (const std::string& c : sent)
            EXPECT_NE(c.rfind("RETR", 0), 0u) << c;
    }
}

TEST_F(FtpHostileServerTest, ASilentServerOrAnEndlessReplyFailsWithinTheTimeOut)
{
    SetFtpTimeoutSeconds(2);
    // Only a rename of an older archive may fail after the archive landed
    // whole; the claim comes before the transfer.
    const struct
    {
        const char* setting;
        bool afterTransfer;
    } cases[] = {{"\"stall_at\": \"CWD\"", false},
                 {"\"stall_at\": \"SIZE\"", false},
                 {"\"stall_at\": \"RNFR SHOP_12-03\"", false},
                 {"\"stall_at\": \"RNTO claimed_\"", false},
                 {"\"stall_at\": \"RNFR SHOP_12-01\"", true},
                 {"\"endless_reply_at\": \"USER\"", false},
                 {"\"endless_reply_at\": \"SIZE\"", false},
                 {"\"endless_reply_at\": \"RNTO claimed_\"", false},
                 {"\"endless_reply_at\": \"RNTO old_\"", true}};
    for (const auto& c : cases)
    {
        const char* setting = c.setting;
        SCOPED_TRACE(setting);
        const auto server = Serve(kTwoArchives, setting);
        bool ok = true;
        EXPECT_LT(Download(*server, ok).count(), 20);
        const bool afterTransfer = c.afterTransfer;
        EXPECT_EQ(ok, afterTransfer);
        EXPECT_EQ(LocalNames(),
                  afterTransfer ? std::set<wxString>{"SHOP_12-03-2014.zip"} : std::set<wxString>{});
        if (afterTransfer)
        {
            EXPECT_TRUE(wxRemoveFile(m_local.File("SHOP_12-03-2014.zip")));
        }
    }
}

// A reply line is bounded by its length, not only by the time-out: one that
// never ends is refused as soon as it is longer than a reply line may be,
// however long the user would wait.
TEST_F(FtpHostileServerTest, AnEndlessReplyLineIsRefusedLongBeforeTheTimeOut)
{
    SetFtpTimeoutSeconds(120);
    const auto server = Serve(kTwoArchives, "\"endless_reply_at\": \"USER\"");
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    Download(*server, ok);
    // A quarter of the time-out: ample on a loaded machine, and far from it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LocalNames().empty());
}

TEST_F(FtpHostileServerTest, AServerThatSaysWaitWithoutEndFailsWithinTheTimeOut)
{
    SetFtpTimeoutSeconds(2);
    for (const char* at : {"greeting", "CWD", "RETR"})
    {
        SCOPED_TRACE(at);
        const auto server = Serve(kTwoArchives, std::string("\"waiting_at\": \"") + at + "\"");
        // The user would end it; the test ends it late, so that it ends.
        const Clock::time_point began = Clock::now();
        UserWait user([&] { return Clock::now() - began > std::chrono::seconds(20); });
        bool ok = true;
        EXPECT_LT(Download(*server, ok, &user).count(), 10);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(user.cancelled);
        EXPECT_TRUE(LocalNames().empty());
    }
}

TEST_F(FtpHostileServerTest, MoreThanTheAnnouncedSizeIsRefusedWithNothingWritten)
{
    SetFtpTimeoutSeconds(60);
    const auto server = Serve(kTwoArchives, "\"retr\": \"endless\"");
    bool ok = true;
    EXPECT_LT(Download(*server, ok).count(), 20);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LocalNames().empty());
    // Claimed, then given back its name for the next import.
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "claimed_SHOP_12-03-2014.zip"}));
    EXPECT_TRUE(m_prompt->Shown().size() == 1u && m_prompt->Shown()[0].message.Find("claimed_") == wxNOT_FOUND);
}

TEST_F(FtpHostileServerTest, TheUserEndsADrippingTransferWithNothingWrittenOrRenamed)
{
    SetFtpTimeoutSeconds(60);
    const auto server = Serve(kTwoArchives, "\"retr\": \"drip\"");
    // The user cancels once the transfer has begun.
    UserWait user([&] {
        for (const std::string& c : Commands())
            if (c.rfind("RETR", 0) == 0)
                return true;
        return false;
    });
    bool ok = true;
    EXPECT_LT(Download(*server, ok, &user).count(), 20);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(user.cancelled);
    EXPECT_GE(user.over, 1);
    EXPECT_TRUE(LocalNames().empty());
    // The claim is given back after the Cancel, so the next import takes it.
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "claimed_SHOP_12-03-2014.zip"}));
    EXPECT_TRUE(m_prompt->Shown().empty());

    // A later download of the same work is refused at once.
    bool again = true;
    EXPECT_LT(Download(*server, again, &user).count(), 5);
    EXPECT_FALSE(again);
    // And told as no failure ("Unable to Connect ftp.Problem with ftp name").
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_F(FtpHostileServerTest, ADrippingTransferNobodyWatchesEndsAtItsSlowestRate)
{
    SetFtpTimeoutSeconds(2);
    const auto server = Serve(kTwoArchives, "\"retr\": \"drip\"");
    bool ok = true;
    EXPECT_LT(Download(*server, ok).count(), 20);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LocalNames().empty());
}

// However long a listing may grow, or however large an archive the server
// announces, bytes dripped now and then are no progress: the listing and the
// transfer are given up after a time-out without it.
TEST_F(FtpHostileServerTest, ADrippingListingOrLargeArchiveIsGivenUpAfterATimeOutWithoutProgress)
{
    SetFtpTimeoutSeconds(2);
    const struct
    {
        const char* settings;
        std::vector<std::string> renames;  // the claim and its giving back, when the listing came
    } cases[] = {
        {"\"nlst\": \"drip\"", {}},
        {"\"retr\": \"drip\", \"size\": \"2147483648\"", {"SHOP_12-03-2014.zip", "claimed_SHOP_12-03-2014.zip"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        const auto server = Serve({{"SHOP_12-01-2014.zip", "old"}, {"SHOP_12-03-2014.zip", std::string(100, 'a')}},
                                  c.settings);
        bool ok = true;
        EXPECT_LT(Download(*server, ok).count(), 8);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_EQ(Renames(), c.renames);
    }
}

TEST_F(FtpHostileServerTest, ThousandsOfRenamesCanBeCancelledAndTheNextImportTakesTheNewestAgain)
{
    std::map<std::string, std::string> files = {{"SHOP_12-31-2014.zip", "newest"}};
    for (int i = 0; i < 3000; ++i)
        files[wxString::Format("SHOP_%04d_01-01-2014.zip", i).ToStdString()] = "x";
    const auto server = Serve(files);
    UserWait user([&] { return !m_prompt->Shown().empty() && Renames().size() >= 10; });
    bool ok = true;
    Download(*server, ok, &user);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(user.cancelled);
    const std::vector<std::string> renamed = Renames();
    EXPECT_LT(renamed.size(), 2999u);
    // Claimed first, given back its name last; no older rename touches it.
    ASSERT_GE(renamed.size(), 2u);
    EXPECT_EQ(renamed.front(), "SHOP_12-31-2014.zip");
    EXPECT_EQ(renamed.back(), "claimed_SHOP_12-31-2014.zip");
    for (size_t i = 1; i + 1 < renamed.size(); ++i)
        EXPECT_EQ(renamed[i].find("12-31-2014"), std::string::npos) << renamed[i];
    // The import ends with the Cancel: the archive fetched for it goes, and no
    // box speaks of renames a later import would need (it takes the newest,
    // still there under its name, and renames the older ones then).
    EXPECT_TRUE(LocalNames().empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "File has been downloaded!");

    bool again = false;
    Download(*server, again);
    EXPECT_TRUE(again);
    EXPECT_EQ(newest, "SHOP_12-31-2014.zip");
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-31-2014.zip")), "newest");
}

TEST_F(FtpHostileServerTest, ANameListedInTheWindowsCodePageIsFetchedAndMarkedByItsBytes)
{
    const std::string name = "SHOP_B\xe4" "ckerei_12-03-2014.zip";
    const auto server = Serve({{name, kArchive}});
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, wxString::FromUTF8("SHOP_B\xc3\xa4" "ckerei_12-03-2014.zip"));
    EXPECT_EQ(ReadFileBytes(m_local.File(newest)), kArchive);
    EXPECT_TRUE(RenameZipOnFtp("processed_", "127.0.0.1", "outsourcer", "pw", server->Port(), "jackets", newest));
    const std::vector<std::string> sent = Commands();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "RNTO processed_" + name), sent.end());
}

TEST_F(FtpHostileServerTest, EachOlderArchiveIsRenamedOnceHoweverOftenItIsListed)
{
    const auto server = Serve(kTwoArchives, "", {"SHOP_12-01-2014.zip", "SHOP_12-03-2014.zip", "SHOP_12-01-2014.zip",
                                                  "SHOP_12-03-2014.zip", "SHOP_11-09-2014.zip"});
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
    // The listed name with no file behind it could not be renamed: the user is told.
    EXPECT_EQ(Renames(),
              (std::vector<std::string>{"SHOP_12-03-2014.zip", "SHOP_12-01-2014.zip", "SHOP_11-09-2014.zip"}));
    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    EXPECT_NE(m_prompt->Shown()[1].message.Find("SHOP_11-09-2014.zip"), wxNOT_FOUND);
    EXPECT_EQ(m_prompt->Shown()[1].message.Find("SHOP_12-01-2014.zip"), wxNOT_FOUND);
}

// A Windows server matches the pattern's extension in any case: an archive
// sent as ".ZIP" is a job jacket too, and the newest, not passed over for an
// older one taken as new.
TEST_F(FtpHostileServerTest, AnArchiveWhoseExtensionIsInCapitalsIsAJobJacketToo)
{
    const auto server = Serve({{"SHOP_12-01-2014.zip", "old"}, {"SHOP_12-03-2014.ZIP", kArchive}});
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, "SHOP_12-03-2014.ZIP");
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.ZIP")), kArchive);
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.ZIP", "SHOP_12-01-2014.zip"}));
}

// A listed name no file may have here (a control character, a turn of the
// reading order, a folder's separator) is no job jacket to take, however
// new its date; and however many the listing holds, the log names a few.
TEST_F(FtpHostileServerTest, ListedNamesNoFileMayHaveAreLeftAndLoggedAFewTimes)
{
    std::map<std::string, std::string> files = kTwoArchives;
    files["SHOP_bad\x01_12-31-2014.zip"] = "control";
    files["SHOP_\xe2\x80\xae_12-30-2014.zip"] = "turned";
    std::vector<std::string> listing;
    for (const auto& f : files)
        listing.push_back(f.first);
    for (int i = 0; i < 20000; ++i)
        listing.push_back("SHOP_" + std::to_string(i) + "\\x_12-31-2014.zip");
    const auto server = Serve(files, "", listing);
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
    EXPECT_EQ(LocalNames(), std::set<wxString>{"SHOP_12-03-2014.zip"});
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "SHOP_12-01-2014.zip"}));
    const std::string log = LogText();
    size_t lines = 0;
    for (size_t at = log.find("Refused FTP listing entr"); at != std::string::npos;
         at = log.find("Refused FTP listing entr", at + 1))
        ++lines;
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, 10u);
    EXPECT_NE(log.find("SHOP_bad\\x01_12-31-2014.zip"), std::string::npos);
}

// Archives passed over for their names are no empty folder: when they are all
// the server holds for the ad, the box names them (a few) and why.
TEST_F(FtpHostileServerTest, ArchivesAllPassedOverForTheirNamesAreNamedWithTheirReason)
{
    const struct
    {
        const char* name;
        int count;
        std::vector<wxString> told;
        std::vector<wxString> untold;
    } cases[] = {
        {"one", 1,
         {"holds a job jacket for this ad, but its name", "\nSHOP_bad\\x010_12-31-2014.zip: its name holds a line "
                                                            "break or another control character."},
         {"more, named in the log"}},
        {"eight", 8,
         {"holds 8 job jackets for this ad", "\nSHOP_bad\\x014_12-31-2014.zip: its name holds",
          "\n... and 3 more, named in the log."},
         {"SHOP_bad\\x015_12-31-2014.zip"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        wxRemoveFile(m_server.File("commands.log"));
        std::map<std::string, std::string> files;
        for (int i = 0; i < c.count; ++i)
            files["SHOP_bad\x01" + std::to_string(i) + "_12-31-2014.zip"] = "control";
        const auto server = Serve(files);
        bool ok = true;
        Download(*server, ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_TRUE(Renames().empty());
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        const wxString told = m_prompt->Shown()[0].message;
        for (const wxString& part : c.told)
            EXPECT_TRUE(told.Contains(part)) << part << " in " << told;
        for (const wxString& part : c.untold)
            EXPECT_FALSE(told.Contains(part)) << part << " in " << told;
    }
}

// The share's one rule for names holds for an FTP listing as on every other
// road: an archive named so that the share cannot hold it (a pattern of the
// settings may take in any name ending ".zip") is not fetched, and the box
// says why.
TEST_F(FtpHostileServerTest, AnArchiveTheShareCannotHoldIsNotFetched)
{
    for (const ShareNameCase& c : RefusedShareNames())
    {
        // No name that ends in ".zip" is only dots or blanks, or ends in a dot or a blank.
        if (std::string(c.why) == "only dots" || std::string(c.why) == "ends in a dot or a blank" ||
            std::string(c.why) == "leaves no name")
            continue;
        const std::string name = c.name + ".zip";
        SCOPED_TRACE(name);
        m_prompt->Clear();
        const auto server = Serve({{name, "an archive"}});
        bool ok = true;
        Download(*server, ok, nullptr, "*.zip");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(LocalNames().empty());
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_TRUE(m_prompt->Shown()[0].message.Contains(c.why)) << m_prompt->Shown()[0].message;
    }
}

TEST_F(FtpHostileServerTest, ListingLinesEndedByCarriageReturnOrLineFeedAloneAreNames)
{
    for (const char* end : {"\\r", "\\n"})
    {
        SCOPED_TRACE(end);
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve(kTwoArchives, std::string("\"listing_end\": \"") + end + "\"");
        bool ok = false;
        Download(*server, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
        EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), kArchive);
        EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "SHOP_12-01-2014.zip"}));
    }
}

TEST_F(FtpHostileServerTest, OlderArchivesAnotherWorkstationRenamedMeanwhileAreNotToldAsLeft)
{
    const auto server = Serve(kTwoArchives, "\"taken_by_other\": \"SHOP_12-01-2014.zip\"");
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "SHOP_12-01-2014.zip"}));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "File has been downloaded!");
}

// Two workstations list the same newest archive; the other one claims it
// first (or has even finished with it). This one fetches nothing, renames
// nothing older, and says who has it.
TEST_F(FtpHostileServerTest, AnArchiveAnotherWorkstationClaimedFirstIsLeftToIt)
{
    const struct
    {
        const char* takenAs;
        const char* told;
    } cases[] = {{"claimed_", "The job jacket SHOP_12-03-2014.zip is being imported by another workstation"},
                 {"processed_", "The job jacket SHOP_12-03-2014.zip was taken from the FTP server by another "
                                "workstation meanwhile"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.takenAs);
        m_prompt->Clear();
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve(kTwoArchives, std::string("\"taken_by_other\": \"SHOP_12-03-2014.zip\", ") +
                                                    "\"taken_as\": \"" + c.takenAs + "\"");
        bool ok = true;
        Download(*server, ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip"}));
        for (const std::string& cmd : Commands())
            EXPECT_NE(cmd.rfind("RETR", 0), 0u) << cmd;
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith(c.told)) << m_prompt->Shown()[0].message;
    }
}

// A pattern that takes in claimed names ("*.zip") neither takes another
// import's claimed archive nor renames it old_ from under that import.
TEST_F(FtpHostileServerTest, APatternMatchingClaimedNamesLeavesThemToTheirImport)
{
    const auto server = Serve({{"claimed_SHOP_12-01-2014.zip", "theirs"},
                               {"claimed_SHOP_12-02-2014.zip", "theirs too"},
                               {"SHOP_12-03-2014.zip", kArchive}});
    bool ok = false;
    Download(*server, ok, nullptr, "*.zip");
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
    EXPECT_EQ(Renames(), std::vector<std::string>{"SHOP_12-03-2014.zip"});
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "File has been downloaded!");
}

// An import that ended before it finished left its claim, and the
// outsourcer has since sent the archive again under its name: renamed back
// as the box would say, the claimed copy would replace the new one.
TEST_F(FtpHostileServerTest, AClaimLeftBesideTheSameArchiveSentAgainIsNotToldToBeRenamedOverIt)
{
    const auto server = Serve({{"claimed_SHOP_12-03-2014.zip", "left"}, {"SHOP_12-03-2014.zip", "sent again"}});
    bool ok = true;
    Download(*server, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Renames().empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    const wxString told = m_prompt->Shown()[0].message;
    EXPECT_TRUE(told.StartsWith("The job jacket SHOP_12-03-2014.zip is being imported by another workstation"))
        << told;
    EXPECT_FALSE(told.Contains("rename it back to SHOP_12-03-2014.zip")) << told;
    EXPECT_TRUE(told.Contains("rename claimed_SHOP_12-03-2014.zip to old_SHOP_12-03-2014.zip")) << told;
}

TEST_F(FtpHostileServerTest, APassiveReplyNamingAnotherHostOrNoPortReachesNoOtherMachine)
{
    SetFtpTimeoutSeconds(5);
    const struct
    {
        const char* pasv;
        bool downloaded;
    } cases[] = {
        // Another machine: the data connection goes to the server all the same.
        {"227 Entering Passive Mode (192,0,2,7,{p1},{p2})", true},
        {"227 =127,0,0,1,{p1},{p2}", true},
        {"227 Entering Passive Mode (127,0,0,1,0,0)", false},
        {"227 Entering Passive Mode (127,0,0,1,256,1)", false},
        {"227 Entering Passive Mode (127,0,0,1,-1,5)", false},
        {"227 Entering Passive Mode (127,0,0,1)", false},
        {"227-Entering Passive Mode\\r\\n227 (127,0,0,1,{p1},{p2})", false},
        {"200 no passive mode here", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pasv);
        m_prompt->Clear();
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve(kTwoArchives, std::string("\"pasv\": \"") + c.pasv + "\"");
        bool ok = !c.downloaded;
        EXPECT_LT(Download(*server, ok).count(), 20);
        EXPECT_EQ(ok, c.downloaded);
        if (c.downloaded)
        {
            EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), kArchive);
            EXPECT_TRUE(wxRemoveFile(m_local.File("SHOP_12-03-2014.zip")));
            continue;
        }
        EXPECT_TRUE(LocalNames().empty());
        EXPECT_TRUE(Renames().empty());
        // No listing came: not "No zip file found.".
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_F(FtpHostileServerTest, DatesAreReadMonthFirstInEveryName)
{
    // Not month first for one name and day first for another: a date that
    // reads only day first fits no reading and is the earliest, renamed old_
    // as every archive but the newest is.
    const auto server = Serve({{"SHOP_01-12-2026.zip", "january"}, {"SHOP_30-11-2026.zip", "day first"}});
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(newest, "SHOP_01-12-2026.zip");
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_01-12-2026.zip")), "january");
    // Claimed, and the other renamed old_.
    EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_01-12-2026.zip", "SHOP_30-11-2026.zip"}));
}

TEST_F(FtpHostileServerTest, PartFilesOfATransferCutShortLongAgoAreRemoved)
{
    // One left by a program killed in a hang an hour and more ago; one a
    // transfer of another workstation is writing now.
    ASSERT_TRUE(WriteFileBytes(m_local.File(".kvpart-Stale123"), "half"));
    ASSERT_TRUE(WriteFileBytes(m_local.File(".kvpart-Fresh123"), "half"));
    const timespec old[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, m_local.File(".kvpart-Stale123").fn_str(), old, 0), 0);
    const auto server = Serve(kTwoArchives);
    bool ok = false;
    Download(*server, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(LocalNames(), (std::set<wxString>{".kvpart-Fresh123", "SHOP_12-03-2014.zip"}));
}

TEST_F(FtpHostileServerTest, ASizeThatLiesOrIsTooLargeTakesNoMoreThanTheArchive)
{
    SetFtpTimeoutSeconds(60);
    const struct
    {
        const char* size;
        const char* retr;
        bool downloaded;
        const char* told;  // the box, when the client refused something
    } cases[] = {
        {"\"10\"", "normal", false, "more of SHOP_12-03-2014.zip than the 10 bytes it gives"},
        {"\"40000\"", "normal", false, nullptr},
        {"\"-5\"", "normal", true, nullptr},
        {"\"\"", "normal", true, nullptr},
        {"\"9223372036854775807\"", "endless", false, "more than a job jacket may have (2048 MB)"},
        {"\"2147483649\"", "normal", false, "2147483649 bytes for SHOP_12-03-2014.zip"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        m_prompt->Clear();
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve(kTwoArchives, std::string("\"size\": ") + c.size + ", \"retr\": \"" + c.retr + "\"");
        bool ok = !c.downloaded;
        EXPECT_LT(Download(*server, ok).count(), 20);
        EXPECT_EQ(ok, c.downloaded);
        if (c.downloaded)
        {
            EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), kArchive);
            EXPECT_TRUE(wxRemoveFile(m_local.File("SHOP_12-03-2014.zip")));
            continue;
        }
        EXPECT_TRUE(LocalNames().empty());
        // Nothing renamed old_; the claim given back its name.
        EXPECT_EQ(Renames(), (std::vector<std::string>{"SHOP_12-03-2014.zip", "claimed_SHOP_12-03-2014.zip"}));
        if (c.told)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_NE(m_prompt->Shown()[0].message.Find(c.told), wxNOT_FOUND) << m_prompt->Shown()[0].message;
        }
        else
            EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_F(FtpHostileServerTest, AListingThatDidNotComeIsNoEmptyFolder)
{
    SetFtpTimeoutSeconds(2);
    for (const char* setting : {"\"close_at\": \"NLST\"", "\"stall_at\": \"NLST\""})
    {
        SCOPED_TRACE(setting);
        m_prompt->Clear();
        const auto server = Serve(kTwoArchives, setting);
        bool ok = true;
        EXPECT_LT(Download(*server, ok).count(), 20);
        EXPECT_FALSE(ok);
        // Not "No zip file found.": the folder may hold archives.
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

namespace
{
std::atomic<int> g_lookupsEnded{0};
std::atomic<bool> g_lookupsReleased{false};
// A name server that does not answer until it is let go (or for a minute).
int StalledLookup(const char*, const char*, const addrinfo*, addrinfo**)
{
    const auto began = std::chrono::steady_clock::now();
    while (!g_lookupsReleased && std::chrono::steady_clock::now() - began < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ++g_lookupsEnded;
    return EAI_AGAIN;
}
// A name server that answers at once: the name is the loopback address.
int LoopbackLookup(const char*, const char* service, const addrinfo* hints, addrinfo** found)
{
    return ::getaddrinfo("127.0.0.1", service, hints, found);
}
}  // namespace

TEST_F(FtpHostileServerTest, AStalledNameLookUpEndsWithTheTimeOutOrTheUsersCancel)
{
    // A run before this one (a repeat) let its look-ups go and counted them.
    g_lookupsEnded = 0;
    g_lookupsReleased = false;
    const auto server = Serve(kTwoArchives);
    const auto download = [&](IWsCallWait& wait, bool& ok) {
        ScopedCallWait installed(&wait);
        const Clock::time_point began = Clock::now();
        RunOnMainLoop([&] {
            ok = DownloadZipFromFtp(m_local.Path(), "SHOP_*.zip", "ftp.outsourcer.example", "outsourcer", "pw",
                                    server->Port(), "jackets", "", newest);
        });
        return Clock::now() - began;
    };
    // Each download ends while its look-up still stalls: neither the
    // time-out nor the user waits it out.
    const FtpNameLookup previous = ReplaceFtpNameLookup(&StalledLookup);
    SetFtpTimeoutSeconds(1);
    bool ok = true;
    UserWait patient;
    download(patient, ok);
    EXPECT_EQ(g_lookupsEnded, 0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Unable to Connect ftp.Problem with ftp name");

    m_prompt->Clear();
    SetFtpTimeoutSeconds(60);
    UserWait user([] { return true; });
    download(user, ok);
    EXPECT_EQ(g_lookupsEnded, 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(user.cancelled);
    EXPECT_TRUE(m_prompt->Shown().empty());

    // A name the name server answers is connected to.
    ReplaceFtpNameLookup(&LoopbackLookup);
    UserWait another;
    EXPECT_LT(download(another, ok), std::chrono::seconds(20));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), kArchive);
    ReplaceFtpNameLookup(previous);
    // The look-ups given up on end on their own, freeing what they found.
    g_lookupsReleased = true;
    const Clock::time_point waited = Clock::now();
    while (g_lookupsEnded < 2 && Clock::now() - waited < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_lookupsEnded, 2);
}

// The rename of a claimed archive (to processed_, or back to its name) whose
// answer did not come is read back on a conversation of its own: done by the
// server, it is told as done; not done, as not done; never sent twice.
TEST_F(FtpHostileServerTest, ARenameOfAClaimWhoseAnswerDidNotComeIsReadBack)
{
    SetFtpTimeoutSeconds(2);
    const struct
    {
        const char* prefix;
        const char* setting;
        bool renamed;
    } cases[] = {
        {"processed_", "\"lost_at\": \"RNTO processed_\"", true},
        {"", "\"lost_at\": \"RNTO SHOP_\"", true},
        {"processed_", "\"close_at\": \"RNTO processed_\"", false},
        {"processed_", "\"stall_at\": \"RNTO processed_\"", false},
        {"", "\"close_at\": \"RNTO SHOP_\"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        wxRemoveFile(m_server.File("commands.log"));
        const auto server = Serve({{"claimed_SHOP_12-03-2014.zip", kArchive}}, c.setting);
        bool renamed = !c.renamed;
        RunOnMainLoop([&] {
            UserWait patient;
            ScopedCallWait installed(&patient);
            renamed = RenameZipOnFtp(c.prefix, "127.0.0.1", "outsourcer", "pw", server->Port(), "jackets",
                                     "SHOP_12-03-2014.zip");
        });
        EXPECT_EQ(renamed, c.renamed);
        EXPECT_EQ(Renames(), std::vector<std::string>{"claimed_SHOP_12-03-2014.zip"});
        // Settled by a listing on a second conversation.
        const std::vector<std::string> sent = Commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "USER outsourcer"), 2);
    }
}
