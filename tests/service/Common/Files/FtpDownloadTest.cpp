#include "Common/Files/CFtpDownload.h"
#include "Common/Log/CLogWriter.h"
#include "platform/PathMap.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
const char* const kUser = "outsourcer";
const char* const kPassword = "s3cret-Pa55word";

class FtpDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxFileName::Mkdir(m_root.File("jackets"), 0700);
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
    void Serve(const std::map<std::string, std::string>& files)
    {
        for (const auto& f : files)
            ASSERT_TRUE(WriteFileBytes(m_root.File("jackets/" + f.first), f.second));
    }
    static std::set<wxString> FileNames(const wxString& folder)
    {
        wxArrayString names;
        wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES);
        std::set<wxString> out;
        for (const wxString& n : names)
            out.insert(wxFileName(n).GetFullName());
        return out;
    }
    std::set<wxString> ServerNames() const { return FileNames(m_root.File("jackets")); }
    std::set<wxString> LocalNames() const { return FileNames(m_local.Path()); }
    std::string Log() const { return ReadFileBytes(LocalPathOf(CLogWriter::Get()->GetPath())); }
    bool Download(const LoopbackFtpServer& server, wxString& newest, const wxString& pattern = "SHOP_*.zip")
    {
        return DownloadZipFromFtp(m_local.Path(), pattern, "127.0.0.1", kUser, kPassword, server.Port(), "jackets",
                                  "reason", newest);
    }

    const int m_timeout = FtpTimeoutSeconds();
    TempDir m_root;
    TempDir m_local;
    TempDir m_logs;
    ScopedTestPrompt m_prompt;
};

std::string Bytes(size_t n, char seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(seed + i * 31);
    return s;
}
}

TEST_F(FtpDownloadTest, NewestArchiveArrivesWholeAndTheOthersBecomeOld)
{
    const std::string newestBytes = Bytes(300000, 7);
    Serve({{"SHOP_12-01-2014.zip", "one"},
           {"SHOP_12-03-2014.zip", newestBytes},
           {"SHOP_12-02-2014.zip", "two"},
           {"OTHER_12-09-2014.zip", "other"}});
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());

    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), newestBytes);
    // The archive fetched stays claimed for the import until it is marked.
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"old_SHOP_12-01-2014.zip", "claimed_SHOP_12-03-2014.zip",
                                                  "old_SHOP_12-02-2014.zip", "OTHER_12-09-2014.zip"}));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "File has been downloaded!");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Download File From FTP Server");

    const std::string log = Log();
    for (const char* entry : {"FTP Location for downloading file", "sub-directory on FTP Server",
                              "zip File spec on FTP Server", "total zip File on FTP Server",
                              "latest zip File on FTP Server", "SHOP_12-03-2014.zip"})
        EXPECT_NE(log.find(entry), std::string::npos) << entry;
    EXPECT_EQ(log.find(kPassword), std::string::npos);

    // After the import the processed archive is marked on the server.
    EXPECT_TRUE(RenameZipOnFtp("processed_", "127.0.0.1", kUser, kPassword, server.Port(), "jackets", newest));
    EXPECT_TRUE(ServerNames().count("processed_SHOP_12-03-2014.zip"));
    EXPECT_FALSE(RenameZipOnFtp("processed_", "127.0.0.1", kUser, kPassword, server.Port(), "jackets", newest));
    EXPECT_EQ(Log().find(kPassword), std::string::npos);
}

TEST_F(FtpDownloadTest, WorkersDownloadSideBySide)
{
    // Two workers, each with its own server and folder, as two imports would.
    Serve({{"SHOP_12-01-2014.zip", "one"}});
    TempDir secondRoot;
    TempDir secondLocal;
    ASSERT_TRUE(wxFileName::Mkdir(secondRoot.File("jackets"), 0700));
    ASSERT_TRUE(WriteFileBytes(secondRoot.File("jackets/SHOP_12-02-2014.zip"), "two"));
    LoopbackFtpServer first(m_root.Path());
    LoopbackFtpServer second(secondRoot.Path());
    ASSERT_TRUE(first.Ok() && second.Ok());

    bool ok[2] = {false, false};
    wxString newest[2];
    const auto download = [&](int i, const LoopbackFtpServer& server, const wxString& local) {
        ok[i] = DownloadZipFromFtp(local, "SHOP_*.zip", "127.0.0.1", kUser, kPassword, server.Port(), "jackets",
                                   "reason", newest[i]);
    };
    std::thread a(download, 0, std::cref(first), m_local.Path());
    std::thread b(download, 1, std::cref(second), secondLocal.Path());
    a.join();
    b.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-01-2014.zip")), "one");
    EXPECT_EQ(ReadFileBytes(secondLocal.File("SHOP_12-02-2014.zip")), "two");
}

TEST_F(FtpDownloadTest, AmongEqualDatesTheLastListedWinsAndUndatedNamesAreOld)
{
    Serve({{"SHOP_a.zip", "undated"}, {"SHOP_x_12-05-2014.zip", "x"}, {"SHOP_y_12-05-2014.zip", "y"}});
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());
    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_y_12-05-2014.zip"); // the listing is sorted by name
    EXPECT_EQ(ServerNames(),
              (std::set<wxString>{"old_SHOP_a.zip", "old_SHOP_x_12-05-2014.zip", "claimed_SHOP_y_12-05-2014.zip"}));
}

// A name whose date reads no way (day first) is older than the one taken: it
// becomes old_ with the others, and the next import finds nothing to take
// instead of taking it as new.
TEST_F(FtpDownloadTest, AnArchiveOfNoReadableDateIsNotTakenByTheNextImport)
{
    Serve({{"SHOP_30-11-2026.zip", "older"}, {"SHOP_01-12-2026.zip", "newer"}});
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());
    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_01-12-2026.zip");
    ASSERT_TRUE(RenameZipOnFtp("processed_", "127.0.0.1", kUser, kPassword, server.Port(), "jackets", newest));
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"old_SHOP_30-11-2026.zip", "processed_SHOP_01-12-2026.zip"}));

    m_prompt->Clear();
    wxString next;
    EXPECT_FALSE(Download(server, next));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "No zip file found.");
    EXPECT_FALSE(LocalNames().count("SHOP_30-11-2026.zip"));
}

TEST_F(FtpDownloadTest, ADottedDateIsADate)
{
    // Listed first, dated day first: still the newest.
    Serve({{"SHOP_06.12.2014.zip", "dotted"}, {"SHOP_12-05-2014.zip", "dashed"}});
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());
    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_06.12.2014.zip");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"claimed_SHOP_06.12.2014.zip", "old_SHOP_12-05-2014.zip"}));
}

TEST_F(FtpDownloadTest, IncompleteTransferIsNeitherConfirmedNorFollowedByRenames)
{
    Serve({{"SHOP_12-01-2014.zip", "one"}, {"SHOP_12-03-2014.zip", Bytes(200000, 3)}});
    LoopbackFtpServer server(m_root.Path(), {"--truncate", "claimed_SHOP_12-03-2014.zip"});
    ASSERT_TRUE(server.Ok());
    wxString newest;
    EXPECT_FALSE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_12-03-2014.zip");
    EXPECT_FALSE(wxFileName::FileExists(m_local.File("SHOP_12-03-2014.zip")));
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"SHOP_12-01-2014.zip", "SHOP_12-03-2014.zip"}));
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_NE(Log().find("Unable to read latest zip file"), std::string::npos);
}

TEST_F(FtpDownloadTest, NamesReachingOutOfTheFolderAreRefused)
{
    Serve({{"SHOP_12-01-2014.zip", "one"}});
    LoopbackFtpServer server(m_root.Path(), {"--extra-names", "../SHOP_12-09-2014.zip,sub/SHOP_12-08-2014.zip"});
    ASSERT_TRUE(server.Ok());
    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(newest, "SHOP_12-01-2014.zip");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"claimed_SHOP_12-01-2014.zip"}));
}

TEST_F(FtpDownloadTest, FailuresBeforeTheTransfer)
{
    Serve({{"OTHER_12-01-2014.zip", "x"}});
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());

    wxString newest = "unchanged";
    EXPECT_FALSE(Download(server, newest));
    EXPECT_EQ(newest, "unchanged");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "No zip file found.");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Download from FTP");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"OTHER_12-01-2014.zip"}));
    m_prompt->Clear();

    EXPECT_FALSE(DownloadZipFromFtp(m_local.Path(), "SHOP_*.zip", "127.0.0.1", kUser, "wrong", server.Port(),
                                    "jackets", "", newest));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Unable to Connect ftp.Problem with ftp name");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "ftp error!");
    EXPECT_EQ(Log().find("wrong"), std::string::npos);
    m_prompt->Clear();

    EXPECT_FALSE(DownloadZipFromFtp(m_local.Path(), "SHOP_*.zip", "", kUser, kPassword, server.Port(), "jackets",
                                    "", newest));
    EXPECT_FALSE(RenameZipOnFtp("processed_", "", kUser, kPassword, server.Port(), "jackets", "x.zip"));
    EXPECT_FALSE(RenameZipOnFtp("processed_", "127.0.0.1", kUser, "wrong", server.Port(), "jackets",
                                "OTHER_12-01-2014.zip"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_F(FtpDownloadTest, TransferCutShortOrFallenSilentFailsAndKeepsTheCopyOnDisk)
{
    SetFtpTimeoutSeconds(1);
    const std::string good = Bytes(200000, 3);
    Serve({{"SHOP_12-01-2014.zip", "one"}, {"SHOP_12-03-2014.zip", good}});
    for (const char* mode : {"--truncate", "--stall"})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(WriteFileBytes(m_local.File("SHOP_12-03-2014.zip"), good));
        LoopbackFtpServer server(m_root.Path(), {mode, "claimed_SHOP_12-03-2014.zip"});
        ASSERT_TRUE(server.Ok());
        wxString newest;
        EXPECT_FALSE(Download(server, newest));
        EXPECT_EQ(LocalNames(), (std::set<wxString>{"SHOP_12-03-2014.zip"}));
        EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), good);
        EXPECT_EQ(ServerNames(), (std::set<wxString>{"SHOP_12-01-2014.zip", "SHOP_12-03-2014.zip"}));
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_F(FtpDownloadTest, MissingServerFolderIsAFailureAndTouchesNothing)
{
    // The login folder holds archives too: none of them may be taken or renamed.
    ASSERT_TRUE(WriteFileBytes(m_root.File("SHOP_12-01-2014.zip"), "one"));
    ASSERT_TRUE(WriteFileBytes(m_root.File("SHOP_12-02-2014.zip"), "two"));
    LoopbackFtpServer server(m_root.Path());
    ASSERT_TRUE(server.Ok());

    wxString newest;
    EXPECT_FALSE(DownloadZipFromFtp(m_local.Path(), "SHOP_*.zip", "127.0.0.1", kUser, kPassword, server.Port(),
                                    "missing", "", newest));
    EXPECT_TRUE(newest.empty());
    EXPECT_TRUE(LocalNames().empty());
    EXPECT_FALSE(RenameZipOnFtp("processed_", "127.0.0.1", kUser, kPassword, server.Port(), "missing",
                                "SHOP_12-01-2014.zip"));
    EXPECT_EQ(FileNames(m_root.Path()), (std::set<wxString>{"SHOP_12-01-2014.zip", "SHOP_12-02-2014.zip"}));
}

TEST_F(FtpDownloadTest, DataConnectionGoesToTheControlPeerWhateverThePassiveReplyNames)
{
    // Nothing listens on the address the server names; the transfer still
    // works because only the port of the reply is taken.
    Serve({{"SHOP_12-01-2014.zip", "one"}, {"SHOP_12-03-2014.zip", "three"}});
    LoopbackFtpServer server(m_root.Path(), {"--pasv-address", "127.0.0.2"});
    ASSERT_TRUE(server.Ok());
    wxString newest;
    ASSERT_TRUE(Download(server, newest));
    EXPECT_EQ(ReadFileBytes(m_local.File("SHOP_12-03-2014.zip")), "three");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"old_SHOP_12-01-2014.zip", "claimed_SHOP_12-03-2014.zip"}));
}
