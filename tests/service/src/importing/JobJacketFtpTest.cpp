// The job-jacket import against a real FTP server on loopback: the newest
// archive is fetched and processed, the others marked "old_", the fetched
// one "processed_"; failures leave the server as it was.
#include "src/importing/JobJacketImport.h"
#include "src/importing/JobJacketPacket.h"

#include "Common/Db/OutsourcingSettings.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/LoginState.h"
#include "platform/AtomicFile.h"
#include "platform/PathMap.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/LoopbackFtpServer.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class JobJacketMailBackend : public FakeWsBackend
{
public:
    int SendMailToOutsourcer(const char*, const COutsourceMailCall& call, int& historyId) override
    {
        mails.push_back(call);
        historyId = 3;
        if (onMail)
            onMail();
        return 0;
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const int status = FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (onProcedure)
            onProcedure(call);
        return status;
    }
    std::vector<COutsourceMailCall> mails;
    std::function<void()> onMail;
    // Runs once the service did the call, before its answer is read.
    std::function<void(const CProcedureCall&)> onProcedure;
};

class JobJacketFtpTest : public DbTestFixture
{
protected:
    JobJacketFtpTest() { m_service = m_mail; }
    void SetUp() override
    {
        DbTestFixture::SetUp();
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", m_files.Path()}});
        ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ads/4711"), 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(m_server.File("in/proof"), 0777, wxPATH_MKDIR_FULL));
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\ads");
        ProdActionIds.Set("Import Job Jacket", "41");
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
        ad.groupId = "3";
        ad.adId = "901";
        ad.adNumber = "4711";
        ad.customerName = "Bakery";
        ad.adFolder = "S:\\ads\\4711";
        ad.colourText = "Black";
    }
    // Components the archives bring are new to the service and are stored
    // under the share's component folder.
    void NewComponentsGoTo(const ComponentShare& share)
    {
        CPathMap::SetTable(
            {{"C:\\dblogs", m_dir.Path()}, {"S:\\Comp", share.Local("Comp")}, {"S:", m_files.Path()}});
        m_service->FailUnknown(0);  // no stored component has the checksum
        m_service->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 0, {"1"});
    }

    void Settings(const wxString& port, const wxString& password = kFtpTestPassword)
    {
        const wxString g = ad.groupId;
        OutsourcingSettingsList = {{g, "OSConnectivityPath", "127.0.0.1"}, {g, "OSftpPort", port},
                                   {g, "OSftpUsername", kFtpTestUser},     {g, "OSftpPassword", password},
                                   {g, "OSFtpInProof", "in/proof"},        {g, "OSJJProof", "5"}};
    }
    void Serve(const wxString& name, const std::vector<std::pair<wxString, std::string>>& entries)
    {
        wxFFileOutputStream file(m_server.File("in/proof/" + name));
        wxZipOutputStream zip(file);
        for (const auto& [entry, bytes] : entries)
        {
            zip.PutNextEntry(entry);
            zip.Write(bytes.data(), bytes.size());
        }
        zip.Close();
    }
    std::set<wxString> ServerNames() const
    {
        wxArrayString names;
        wxDir::GetAllFiles(m_server.File("in/proof"), &names, wxEmptyString, wxDIR_FILES);
        std::set<wxString> out;
        for (const wxString& n : names)
            out.insert(wxFileName(n).GetFullName());
        return out;
    }
    std::vector<std::string> HistoryComments() const
    {
        std::vector<std::string> comments;
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == "PDU_KV_CHANGESTATUS")
                comments.push_back(call.values.at(2));
        return comments;
    }
    bool Import(const OutsourceProgress& progress = nullptr)
    {
        CAdRowChanges changes;
        return ImportJobJacket(ad, {"Proof", false, 0}, progress, nullptr, changes);
    }

    std::shared_ptr<JobJacketMailBackend> m_mail = std::make_shared<JobJacketMailBackend>();
    TempDir m_files;
    TempDir m_server;
    CJobJacketAd ad;
};
}  // namespace

TEST_F(JobJacketFtpTest, NewestArchiveIsProcessedAndMarked)
{
    Serve("4711_12-01-2026.zip", {{"4711.indd", "old layout"}});
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}, {"4711/logo.eps", "logo"}});
    Serve("4712_12-09-2026.zip", {{"4712.indd", "another ad"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"old_4711_12-01-2026.zip", "processed_4711_12-05-2026.zip",
                                                 "4712_12-09-2026.zip"}));
    // The component folder goes. The group has no file server to store
    // logo.eps on, so the archive, its only copy, stays.
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ads/4711/4711_12-05-2026.zip")));
    EXPECT_FALSE(wxFileName::DirExists(m_files.File("ads/4711/JobJacketCompTemp")));
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\ads\\4711\\4711.indd is copied",
                                                           "Importing JobJacket Success"}));
    ASSERT_EQ(m_mail->mails.size(), 1u);
    EXPECT_EQ(m_mail->mails[0].outsourceaction, "JJ Proof");
    EXPECT_EQ(m_mail->mails[0].adNumber, "4711");
    EXPECT_EQ(m_mail->mails[0].ToEmailId, "");
    EXPECT_EQ(LogText().find(kFtpTestPassword), std::string::npos);
}

// Two workstations import one ad's job jacket at once: the second starts
// while the first has the archive. Only the first records it (one history,
// one status, one mail) and marks it processed; the second leaves it and
// says so. A claim an import left (it was killed) is not taken either.
TEST_F(JobJacketFtpTest, TwoImportsOfOneJobJacketRecordItOnce)
{
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    bool second = true;
    std::vector<wxString> secondBoxes;
    const auto alongside = [&](int value, const wxString&) {
        if (value != 30 || !second)
            return;
        second = false;
        m_prompt->Clear();
        EXPECT_FALSE(Import());
        secondBoxes = Boxes();
    };
    EXPECT_TRUE(Import(alongside));
    EXPECT_FALSE(second);
    ASSERT_EQ(secondBoxes.size(), 1u);
    EXPECT_TRUE(secondBoxes[0].StartsWith("The job jacket 4711_12-05-2026.zip is being imported by another "
                                          "workstation"))
        << secondBoxes[0];
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\ads\\4711\\4711.indd is copied",
                                                           "Importing JobJacket Success"}));
    EXPECT_EQ(m_mail->mails.size(), 1u);
    EXPECT_EQ(ServerNames(), std::set<wxString>{"processed_4711_12-05-2026.zip"});
    for (const wxString& box : Boxes())
        EXPECT_FALSE(box.Contains("could not be renamed")) << box;

    m_prompt->Clear();
    const size_t calls = m_service->Procedures().size();
    Serve("claimed_4711_12-06-2026.zip", {{"4711/4711.indd", "newer layout"}});
    EXPECT_FALSE(Import());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].Contains("rename it back to 4711_12-06-2026.zip there")) << Boxes()[0];
    EXPECT_EQ(m_service->Procedures().size(), calls);
    EXPECT_EQ(m_mail->mails.size(), 1u);
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(ServerNames(),
              (std::set<wxString>{"processed_4711_12-05-2026.zip", "claimed_4711_12-06-2026.zip"}));
}

// An import done whose archive cannot be renamed on the server (here it is
// gone by then) is told: left under its name, it would be imported, and the
// outsourcer mailed, again. A failed import leaves it for another try.
TEST_F(JobJacketFtpTest, AnImportWhoseArchiveCannotBeMarkedProcessedSaysSo)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    for (const bool historyWritten : {true, false})
    {
        m_prompt->Clear();
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, historyWritten ? 0 : 1, {"77"});
        Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "layout"}});
        const auto takenAway = [&](int value, const wxString&) {
            if (value == 97)
                wxRemoveFile(m_server.File("in/proof/claimed_4711_12-05-2026.zip"));
        };
        EXPECT_EQ(Import(takenAway), historyWritten);
        const std::vector<wxString> boxes = Boxes();
        const bool told = std::any_of(boxes.begin(), boxes.end(), [](const wxString& box) {
            return box.Contains("could not be renamed to processed_4711_12-05-2026.zip on the FTP server");
        });
        EXPECT_EQ(told, historyWritten);
    }
}

TEST_F(JobJacketFtpTest, AComponentFolderThatIsALinkIsNeitherReadNorWrittenNorEmptied)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_files.File("mine"), 0777));
    ASSERT_TRUE(WriteFileBytes(m_files.File("mine/keep.txt"), "mine"));
    ASSERT_TRUE(WriteFileBytes(m_files.File("mine/4711.jpg"), "my picture"));
    const wxString components = m_files.File("ads/4711/JobJacketCompTemp");
    ASSERT_EQ(::symlink(m_files.File("mine").fn_str(), components.fn_str()), 0);
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    // No component in the archive: the link is left, and nothing behind it imported.
    Serve("4711_12-01-2026.zip", {{"4711/4711.indd", "layout"}});
    EXPECT_TRUE(Import());
    struct stat st;
    EXPECT_TRUE(::lstat(components.fn_str(), &st) == 0 && S_ISLNK(st.st_mode));

    // A component: a real folder takes the link's place and goes after the import.
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}, {"4711/logo.eps", "logo"}});
    EXPECT_TRUE(Import());
    EXPECT_NE(::lstat(components.fn_str(), &st), 0);
    wxArrayString mine;
    wxDir::GetAllFiles(m_files.File("mine"), &mine, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    mine.Sort();
    EXPECT_EQ(std::vector<wxString>(mine.begin(), mine.end()),
              (std::vector<wxString>{m_files.File("mine/4711.jpg"), m_files.File("mine/keep.txt")}));
    EXPECT_EQ(ReadFileBytes(m_files.File("mine/keep.txt")), "mine");
    EXPECT_EQ(ReadFileBytes(m_files.File("mine/4711.jpg")), "my picture");
    const std::string log = LogText();
    EXPECT_NE(log.find("JobJacketCompTemp\\logo.eps"), std::string::npos);
    EXPECT_EQ(log.find("keep.txt"), std::string::npos);
}

TEST_F(JobJacketFtpTest, OnlyRegularFilesOfTheComponentFolderBecomeComponents)
{
    // The "Ads" group (id 1), whose components are stored under S:\Comp.
    const ComponentShare share;
    NewComponentsGoTo(share);
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
    ad.groupId = "1";
    // Whoever can write the ad folder leaves, beside the files the archive
    // brings: a link to a file of the importing user, the part file of an
    // unpacking cut short, and a link where a download's part file once was.
    ASSERT_TRUE(wxFileName::Mkdir(m_files.File("mine"), 0700));
    ASSERT_TRUE(WriteFileBytes(m_files.File("mine/secret.txt"), "my secret"));
    ASSERT_TRUE(WriteFileBytes(m_files.File("mine/partial.txt"), "mine"));
    ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ads/4711/JobJacketCompTemp"), 0777));
    ASSERT_EQ(::symlink(m_files.File("mine/secret.txt").fn_str(),
                        m_files.File("ads/4711/JobJacketCompTemp/notes.txt").fn_str()),
              0);
    ASSERT_TRUE(WriteFileBytes(m_files.File("ads/4711/JobJacketCompTemp/.kvpart-Ab3dE6gH"), "half a logo"));
    ASSERT_EQ(::symlink(m_files.File("mine/partial.txt").fn_str(),
                        m_files.File("ads/4711/4711_12-05-2026.zip.part").fn_str()),
              0);
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "layout"}, {"4711/logo.txt", "the logo"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "layout");
    // One component, the archive's logo.
    std::vector<std::string> rows;
    for (const CProcedureCall& call : m_service->Procedures())
        if (call.procedureName == "PI_KV_GRAPHICADLOGO")
            rows.push_back(::testing::PrintToString(call.values));
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_NE(rows[0].find("logo.txt"), std::string::npos) << rows[0];
    EXPECT_EQ(ReadFileBytes(share.Local("Comp/Ads/77/Original/77.txt")), "the logo");
    // Nothing of the user's reached the share, and the files stay as they were.
    wxArrayString stored;
    wxDir::GetAllFiles(share.Local("Comp"), &stored, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : stored)
    {
        const std::string bytes = ReadFileBytes(path);
        EXPECT_TRUE(bytes.find("secret") == std::string::npos && bytes.find("half") == std::string::npos) << path;
    }
    EXPECT_EQ(ReadFileBytes(m_files.File("mine/secret.txt")), "my secret");
    EXPECT_EQ(ReadFileBytes(m_files.File("mine/partial.txt")), "mine");
}

// Names the component folder lists come from whoever can write the ad
// folder. Joined to the folder's path, a name holding "\\" or ".." names a
// file elsewhere: a file only the importing user can read would be copied
// onto the group's share and registered as a component of the ad.
TEST_F(JobJacketFtpTest, AListedNameThatNamesAFileElsewhereIsPassedOver)
{
    const ComponentShare share;
    NewComponentsGoTo(share);
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
    ad.groupId = "1";
    // The user's own folder beside the share; four levels above the
    // component folder is the folder that holds both.
    TempDir home;
    ASSERT_TRUE(wxFileName::Mkdir(home.File("mine"), 0700));
    ASSERT_TRUE(WriteFileBytes(home.File("mine/secret.txt"), "my secret"));
    ASSERT_EQ(::chmod(home.File("mine/secret.txt").fn_str(), 0600), 0);
    const wxString components = m_files.File("ads/4711/JobJacketCompTemp");
    ASSERT_TRUE(wxFileName::Mkdir(components, 0777));
    const wxString up = "..\\..\\..\\..\\" + wxFileName(home.Path()).GetFullName() + "\\mine\\secret.txt";
    ASSERT_TRUE(WriteFileBytes(components + "/" + up, "planted"));
    ASSERT_EQ(::symlink(home.Path().fn_str(), (components + "/lnk").fn_str()), 0);
    ASSERT_TRUE(WriteFileBytes(components + "/lnk\\mine\\secret.txt", "planted"));
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "layout"}, {"4711/logo.txt", "the logo"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    // One component, the archive's logo.
    std::vector<std::string> rows;
    for (const CProcedureCall& call : m_service->Procedures())
        if (call.procedureName == "PI_KV_GRAPHICADLOGO")
            rows.push_back(::testing::PrintToString(call.values));
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_NE(rows[0].find("logo.txt"), std::string::npos) << rows[0];
    wxArrayString stored;
    wxDir::GetAllFiles(share.Local("Comp"), &stored, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : stored)
        EXPECT_EQ(ReadFileBytes(path).find("secret"), std::string::npos) << path;
    // The user's folder as it was, and the passed-over names in the log.
    EXPECT_EQ(ReadFileBytes(home.File("mine/secret.txt")), "my secret");
    wxArrayString mine;
    wxDir::GetAllFiles(home.Path(), &mine, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(std::vector<wxString>(mine.begin(), mine.end()), std::vector<wxString>{home.File("mine/secret.txt")});
    const std::string log = LogText();
    EXPECT_NE(log.find(std::string(up.utf8_str())), std::string::npos);
    EXPECT_NE(log.find("lnk\\mine\\secret.txt"), std::string::npos);
}

namespace
{
std::string ZipOf(const std::vector<std::pair<wxString, std::string>>& entries, int level = -1)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream out(memory, level);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            auto* entry = new wxZipEntry(entries[i].first);
            // The last entry a zip of its own, stored as it is (an .idml, fonts).
            entry->SetMethod(i + 1 == entries.size() && entries.size() > 1 ? wxZIP_METHOD_STORE
                                                                           : wxZIP_METHOD_DEFAULT);
            out.PutNextEntry(entry);
            out.Write(entries[i].second.data(), entries[i].second.size());
        }
        out.Close();
    }
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}
}  // namespace

// An archive still being uploaded, damaged, or unpacking to far more than it
// may, is neither imported nor marked: the ad's files and status stay as
// they were, no mail goes out, the archive keeps its name on the server for
// the next import, and one box says why.
TEST_F(JobJacketFtpTest, AnArchiveNotWholeOrTooLargeIsNeitherImportedNorMarked)
{
    const std::string whole = ZipOf({{"4711/4711.indd", "new layout"},
                                     {"4711/4711.txt", std::string(7000, 't')},
                                     {"4711/logo.eps", "logo"},
                                     {"4711/fonts.zip", ZipOf({{"readme.txt", "read me first"}})}});
    const size_t first = whole.find("PK\x01\x02");
    const size_t second = whole.find("PK\x01\x02", first + 4);
    ASSERT_NE(second, std::string::npos);
    std::string brokenDirectory = whole;
    brokenDirectory[second + 1] = 'X';
    std::string larger = whole;  // the notes' directory record claims 10 bytes
    for (size_t at = larger.find("PK\x01\x02"); at != std::string::npos; at = larger.find("PK\x01\x02", at + 4))
        if (larger.compare(at + 46, 13, "4711/4711.txt") == 0)
            larger.replace(at + 24, 4, std::string("\x0a\0\0\0", 4));
    const struct
    {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"no archive at all", "PK\x03\x04 broken", "is not complete or is damaged"},
        {"cut to 28 in 100 of its bytes", whole.substr(0, whole.size() * 28 / 100), "is not complete or is damaged"},
        {"cut in its directory", whole.substr(0, second + 8), "is not complete or is damaged"},
        {"cut one byte short", whole.substr(0, whole.size() - 1), "is not complete or is damaged"},
        {"its directory breaking off after the first record", brokenDirectory, "is not complete or is damaged"},
        {"an entry larger than its directory says", larger, "is not complete or is damaged"},
        {"a zip bomb", ZipOf({{"4711/4711.indd", std::string(80 << 20, '\0')}}, 9), "unpacks to more than"},
    };
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    ASSERT_TRUE(WriteFileBytes(m_files.File("ads/4711/4711.indd"), "the ad's own layout"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/4711_12-05-2026.zip"), c.bytes));
        EXPECT_FALSE(Import());
        EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "the ad's own layout");
        wxArrayString left;
        wxDir::GetAllFiles(m_files.File("ads/4711"), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_EQ(left.size(), 1u) << ::testing::PrintToString(std::vector<wxString>(left.begin(), left.end()));
        EXPECT_TRUE(m_service->Procedures().empty());
        EXPECT_TRUE(m_mail->mails.empty());
        EXPECT_EQ(ServerNames(), std::set<wxString>{"4711_12-05-2026.zip"});
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0], "File has been downloaded!");
        EXPECT_TRUE(boxes[1].Contains("The job jacket 4711_12-05-2026.zip " + wxString(c.told))) << boxes[1];
        EXPECT_TRUE(boxes[1].Contains("nothing was imported")) << boxes[1];
    }
    // The server does not give it back its name (folders took the name
    // meanwhile, and the name an older copy is put aside as): the one box
    // says where it stands instead.
    m_prompt->Clear();
    ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/4711_12-05-2026.zip"), whole.substr(0, whole.size() - 1)));
    const auto nameTaken = [&](int value, const wxString&) {
        if (value != 30)
            return;
        wxFileName::Mkdir(m_server.File("in/proof/4711_12-05-2026.zip"));
        wxFileName::Mkdir(m_server.File("in/proof/old_4711_12-05-2026.zip"));
    };
    EXPECT_FALSE(Import(nameTaken));
    EXPECT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes[1].Contains("it may stand there as claimed_4711_12-05-2026.zip")) << boxes[1];
    EXPECT_FALSE(boxes[1].Contains("under its name")) << boxes[1];
    ASSERT_TRUE(wxFileName::Rmdir(m_server.File("in/proof/4711_12-05-2026.zip")));
    ASSERT_TRUE(wxFileName::Rmdir(m_server.File("in/proof/old_4711_12-05-2026.zip")));
    ASSERT_TRUE(wxRemoveFile(m_server.File("in/proof/claimed_4711_12-05-2026.zip")));
    // Once uploaded whole, it is imported and marked.
    ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/4711_12-05-2026.zip"), whole));
    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(ServerNames(), std::set<wxString>{"processed_4711_12-05-2026.zip"});
}

// The user ends the unpacking's wait: nothing is written or marked, and the
// archive is fetched again by the next import.
TEST_F(JobJacketFtpTest, AnImportEndedWhileUnpackingLeavesEverythingForTheNext)
{
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}, {"4711/logo.eps", "logo"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    ASSERT_TRUE(WriteFileBytes(m_files.File("ads/4711/4711.indd"), "the ad's own layout"));
    // Pressed once the archive landed whole, not after some time: on a loaded
    // machine that could fall in the download's waits instead.
    CancelWhen wait([&] { return wxFileName::FileExists(m_files.File("ads/4711/4711_12-05-2026.zip")); });
    {
        const ScopedCallWait installed(&wait);
        EXPECT_FALSE(Import());
    }
    EXPECT_TRUE(wait.cancelled);
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "the ad's own layout");
    wxArrayString left;
    wxDir::GetAllFiles(m_files.File("ads/4711"), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_EQ(ServerNames(), std::set<wxString>{"4711_12-05-2026.zip"});
}

// Cancel pressed in a wait of the import after its files were copied (here
// the mail's): the import is not recorded, so the archive keeps its name on
// the server for the next import, and the user hears that it was cancelled.
TEST_F(JobJacketFtpTest, AnImportCancelledBeforeItIsRecordedIsNotMarked)
{
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}, {"4711/logo.eps", "logo"}});
    CancelPressedWait wait;
    m_mail->onMail = [&] {
        wait.Press();
        // The calls after the Cancel fail.
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 1, {}, "cancelled");
    };
    {
        const ScopedCallWait installed(&wait);
        EXPECT_FALSE(Import());
    }
    EXPECT_EQ(m_mail->mails.size(), 1u);
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(ServerNames(), std::set<wxString>{"4711_12-05-2026.zip"});
    const std::vector<wxString> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().Contains("The import of 4711_12-05-2026.zip was cancelled")) << boxes.back();
}

TEST_F(JobJacketFtpTest, AnInternetImportShowsTheTenPercentStepOnlyForAJobFolderItMade)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::AdFolderStruct, "{Root path}\\{Order}");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 0, 0, {"78"});
    ad.internet = true;
    ad.adId = "4000";
    ad.campaignUnitId = 5;
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    const struct
    {
        bool folderThere;
        std::vector<int> steps;
    } cases[] = {
        {true, {5, 30, 60, 70, 90, 95, 97, 100}},
        {false, {5, 10, 30, 60, 70, 90, 95, 97, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folderThere);
        const wxString jobFolder = m_files.File("ads/4711-5");
        if (c.folderThere)
            ASSERT_TRUE(wxFileName::Mkdir(jobFolder, 0777));
        else
            ASSERT_TRUE(!wxFileName::DirExists(jobFolder) || wxFileName::Rmdir(jobFolder, wxPATH_RMDIR_RECURSIVE));
        Serve("4711-5_12-05-2026.zip", {{"4711-5.indd", "layout"}});
        std::vector<int> steps;
        wxString tenPercent;
        EXPECT_TRUE(Import([&](int value, const wxString& message) {
            steps.push_back(value);
            if (value == 10)
                tenPercent = message;
        }));
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(tenPercent, c.folderThere ? "" : " 10% Completed....");
        EXPECT_EQ(ReadFileBytes(jobFolder + "/4711-5.indd"), "layout");
    }
}

TEST_F(JobJacketFtpTest, AnArchiveWithAFileNotCopiedStaysInTheAdFolder)
{
    Serve("4711_12-05-2026.zip", {{"4711/big.tif", std::string(2 << 20, 'x')}, {"4711/4711.indd", "layout"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    SetPacketLimits(1 << 20, 0);
    EXPECT_TRUE(Import());
    SetPacketLimits(0, 0);
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "layout");
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ads/4711/4711_12-05-2026.zip")));
    EXPECT_EQ(HistoryComments(),
              (std::vector<std::string>{"The file S:\\ads\\4711\\4711.indd is copied",
                                        "4711_12-05-2026.zip stays claimed on the FTP server: The file 4711/big.tif "
                                        "is not copied: it is larger than 1 MB unpacked.",
                                        "Importing JobJacket Success"}));
    // Not marked as done: it stays claimed for whoever deals with the file.
    EXPECT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
}

// An archive left claimed because not all of its files were taken is told
// to the next import (on any workstation) as the ad's history records it,
// with the closing box's one instruction, never as one being imported that
// should be renamed back and would be refused again; a history that cannot
// be read says so and gives both.
TEST_F(JobJacketFtpTest, AnArchiveLeftClaimedIsToldAsTheHistoryRecordsIt)
{
    Serve("4711_12-05-2026.zip", {{"4711/big.tif", std::string(2 << 20, 'x')}, {"4711/4711.indd", "layout"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    SetPacketLimits(1 << 20, 0);
    EXPECT_TRUE(Import());
    SetPacketLimits(0, 0);
    ASSERT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
    using Rows = std::vector<std::vector<std::pair<std::string, std::string>>>;
    Rows written;
    for (const std::string& comment : HistoryComments())
        written.push_back({{"REASON", comment}});
    const std::string read = "SELECT REASON FROM AOADHISTORY WHERE ADINFOID = 901";
    const std::string leftBox = "The job jacket 4711_12-05-2026.zip was imported, but not all of its files were "
                                "taken (the ad's history names them): it stands on the FTP server as "
                                "claimed_4711_12-05-2026.zip, which no import takes, and nothing was imported "
                                "here. Once those files are dealt with, rename claimed_4711_12-05-2026.zip to "
                                "processed_4711_12-05-2026.zip there.";
    const struct
    {
        const char* name;
        Rows history;
        bool readFails;
        std::vector<std::string> told;
        std::vector<std::string> untold;
    } cases[] = {
        {"the history names it", written, false, {leftBox}, {"being imported", "rename it back"}},
        {"the history cannot be read", {}, true,
         {"the ad's history could not be read to tell which",
          "rename claimed_4711_12-05-2026.zip to processed_4711_12-05-2026.zip there once they are dealt with",
          "rename it back to 4711_12-05-2026.zip there and import again"},
         {"being imported"}},
        // Nothing recorded of it: another import has it, or one ended early.
        {"the history does not name it", {{{"REASON", "Importing JobJacket Success"}}}, false,
         {"is being imported by another workstation", "rename it back to 4711_12-05-2026.zip there"},
         {"processed_"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        if (c.readFails)
            m_service->Fail(read);
        else
            m_service->Answer(read, ResultXml(c.history));
        const size_t calls = m_service->Procedures().size();
        EXPECT_FALSE(Import());
        EXPECT_EQ(m_service->Procedures().size(), calls);
        EXPECT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        for (const std::string& part : c.told)
            EXPECT_TRUE(boxes[0].Contains(part)) << part << " in " << boxes[0];
        for (const std::string& part : c.untold)
            EXPECT_FALSE(boxes[0].Contains(part)) << part << " in " << boxes[0];
    }
}

// However many entries an archive brings that are not taken, the import
// writes one row and one box, each naming a few and counting the rest, and
// the archive is not marked processed as if all were taken: it stays
// claimed, so no import takes it again and writes it all once more.
TEST_F(JobJacketFtpTest, ThousandsOfEntriesNotTakenWriteOneRowAndOneBox)
{
    std::vector<std::pair<wxString, std::string>> entries{{"4711/4711.indd", "layout"}};
    for (int i = 0; i < 2000; ++i)
        entries.emplace_back(wxString::Format("d%05d/..", i), "x");
    Serve("4711_12-05-2026.zip", entries);
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "layout");
    EXPECT_EQ(HistoryComments(),
              (std::vector<std::string>{"The file S:\\ads\\4711\\4711.indd is copied",
                                        "4711_12-05-2026.zip stays claimed on the FTP server: 2000 files of the job "
                                        "jacket are not copied: d00000/.. (its name leaves no "
                                        "name of a file of its own); d00001/.. (its name leaves no name of a file of "
                                        "its own); d00002/.. (its name leaves no name of a file of its own); and 1997 "
                                        "more.",
                                        "Importing JobJacket Success"}));
    EXPECT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ads/4711/4711_12-05-2026.zip")));
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[1].Contains("\nd00019/..: its name leaves no name of a file of its own.")) << boxes[1];
    EXPECT_FALSE(boxes[1].Contains("d00020/..")) << boxes[1];
    EXPECT_TRUE(boxes[1].Contains("... and 1980 more, named in the log.")) << boxes[1];
    EXPECT_TRUE(boxes[1].Contains("stands on the FTP server as claimed_4711_12-05-2026.zip")) << boxes[1];
    size_t logLines = 0;
    const std::string log = LogText();
    for (size_t at = log.find("is not copied"); at != std::string::npos; at = log.find("is not copied", at + 1))
        ++logLines;
    EXPECT_LE(logLines, 25u);

    // A second import finds nothing to take.
    m_prompt->Clear();
    const size_t rows = HistoryComments().size();
    EXPECT_FALSE(Import());
    EXPECT_EQ(HistoryComments().size(), rows);
}

// The unpacking and the component import take names by one rule: an entry
// named as the program's own unfinished files, or with a line break, is not
// copied as if it would become a component, and one too long for the share
// is named as the archive names it, not garbled, whatever the archive says of
// its names' encoding. Each is named in the row and the box; the archive is
// not marked processed.
TEST_F(JobJacketFtpTest, EntriesNoComponentMayBeNamedAfterAreNamedAndTheArchiveIsNotMarked)
{
    const ComponentShare share;
    NewComponentsGoTo(share);
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
    ad.groupId = "1";
    wxString cjk;
    for (int i = 0; i < 88; ++i)
        cjk += wxUniChar(0x5E97);
    const wxString cjkName = cjk + ".jpg";
    ASSERT_EQ(cjkName.utf8_str().length(), 268u);
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "layout"},
                                  {"4711/.kvpart-logo.jpg", "a logo"},
                                  {"A1000/bad\nname.jpg", "another logo"},
                                  {"4711/" + cjkName, "a third logo"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    int components = 0;
    for (const CProcedureCall& call : m_service->Procedures())
        components += call.procedureName == "PI_KV_GRAPHICADLOGO";
    EXPECT_EQ(components, 0);
    const std::vector<std::string> rows = HistoryComments();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1],
              "4711_12-05-2026.zip stays claimed on the FTP server: 3 files of the job jacket are not copied: "
              "4711/.kvpart-logo.jpg (its name is one the program gives "
              "its unfinished files); A1000/bad\\nname.jpg (its name holds a line break or another control "
              "character); 4711/" +
                  std::string(cjkName.utf8_str()) + " (its name is 268 bytes long, more than the 255 a file's name "
                  "may have).");
    EXPECT_EQ(rows[2], "Importing JobJacket Success");
    EXPECT_EQ(ServerNames(), std::set<wxString>{"claimed_4711_12-05-2026.zip"});
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const wxString& told : {wxString("\n4711/.kvpart-logo.jpg: its name is one the program gives its "
                                          "unfinished files."),
                                 wxString("\nA1000/bad\\nname.jpg: its name holds a line break"),
                                 "\n4711/" + cjkName + ": its name is 268 bytes long"})
        EXPECT_TRUE(boxes[1].Contains(told)) << told << " in " << boxes[1];
}

// The archive was the only copy of a component it brought: when that one was
// copied into the component folder but not stored, the archive stays.
TEST_F(JobJacketFtpTest, AnArchiveWhoseComponentWasNotStoredStaysInTheAdFolder)
{
    const ComponentShare share;
    NewComponentsGoTo(share);
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    const struct
    {
        const char* what;
        const char* group;
        int status;  // of the new component's row: call status, then the service's error flag
        int isError;
        const char* component;
        bool kept;
    } rows[] = {
        {"the service refuses the component", "1", 0, 1, "logo.txt", true},
        {"the service's answer is lost", "1", 28, 0, "logo.txt", true},
        {"the group has no file server", "3", 0, 0, "logo.txt", true},
        {"every component stored", "1", 0, 0, "logo.txt", false},
        {"a file the group cannot take", "1", 0, 0, "movie.mov", false},
    };
    int day = 1;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const wxString archive = wxString::Format("4711_12-%02d-2026.zip", day++);
        Serve(archive, {{"4711/4711.indd", "layout"}, {wxString("4711/") + row.component, "the logo"}});
        ad.groupId = row.group;
        Settings(server.Port());
        // A component's import makes its group's settings the current ones.
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\ads");
        m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", row.status, row.isError, {"77"}, "refused");
        Import();
        EXPECT_EQ(wxFileName::FileExists(m_files.File("ads/4711/" + archive)), row.kept);
        EXPECT_FALSE(wxFileName::DirExists(m_files.File("ads/4711/JobJacketCompTemp")));
    }
    EXPECT_EQ(ReadFileBytes(share.Local("Comp/Ads/77/Original/77.txt")), "the logo");
}

// Files the group cannot take are passed over, as before, but each is named
// with its reason in one box at the end, and nothing of them is stored; an
// empty entry writes nothing anywhere, not even over the ad's own file.
TEST_F(JobJacketFtpTest, FilesTheGroupCannotTakeAreToldOnceAtTheEnd)
{
    const ComponentShare share;
    NewComponentsGoTo(share);
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
    ad.groupId = "1";
    // An empty entry named after the ad would replace its text with nothing.
    ASSERT_TRUE(WriteFileBytes(m_files.File("ads/4711/4711.txt"), "the ad's text"));
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "layout"},
                                  {"4711/4711.txt", ""},
                                  {"4711/empty.txt", ""},
                                  {"4711/movie.mov", "frames"},
                                  {"4711/logo.txt", "the logo"},
                                  {"4711/clip.mov", "more frames"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());

    EXPECT_TRUE(Import());
    int components = 0;
    for (const CProcedureCall& call : m_service->Procedures())
        components += call.procedureName == "PI_KV_GRAPHICADLOGO";
    EXPECT_EQ(components, 1);
    EXPECT_EQ(ReadFileBytes(share.Local("Comp/Ads/77/Original/77.txt")), "the logo");
    wxArrayString stored;
    wxDir::GetAllFiles(share.Local("Comp"), &stored, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : stored)
        EXPECT_EQ(ReadFileBytes(path).find("frames"), std::string::npos) << path;
    // Dealt with: the archive goes, marked processed on the server.
    EXPECT_EQ(ServerNames(), std::set<wxString>{"processed_4711_12-05-2026.zip"});
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ads/4711/4711_12-05-2026.zip")));
    EXPECT_FALSE(wxFileName::DirExists(m_files.File("ads/4711/JobJacketCompTemp")));
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(std::vector<std::string>(boxes.begin(), boxes.end()));
    EXPECT_EQ(boxes.front(), "File has been downloaded!");
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.txt")), "the ad's text");
    for (const char* told : {"4711_12-05-2026.zip", "\n4711.txt: it is empty.", "\nempty.txt: it is empty.",
                             "movie.mov: files of the kind .mov are not imported.",
                             "clip.mov: files of the kind .mov are not imported."})
        EXPECT_TRUE(boxes.back().Contains(told)) << told << " in " << boxes.back();
    EXPECT_FALSE(boxes.back().Contains("logo.txt")) << boxes.back();
}

TEST_F(JobJacketFtpTest, FailedDownloadsTouchNothing)
{
    Serve("4712_12-09-2026.zip", {{"4712.indd", "another ad"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());

    // No archive for the ad.
    Settings(server.Port());
    EXPECT_FALSE(Import());
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"No zip file found."}));

    // A wrong password: the server refuses, and the password shows nowhere.
    m_prompt->Clear();
    Serve("4711_12-05-2026.zip", {{"4711.indd", "layout"}});
    Settings(server.Port(), "wrong-Secret-77");
    EXPECT_FALSE(Import());
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"Unable to Connect ftp.Problem with ftp name"}));
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"4711_12-05-2026.zip", "4712_12-09-2026.zip"}));
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_EQ(LogText().find("wrong-Secret-77"), std::string::npos);
}

// A download the server's archive made fail is told once, by what refused
// it: no "Error while Downloading File!" after it for the same failure.
TEST_F(JobJacketFtpTest, ARefusedDownloadIsToldInOneBoxNamingWhy)
{
    const struct
    {
        const char* what;
        const char* config;
        const char* told;
    } cases[] = {
        {"a name no file may have", R"({"files": {"4711_bad\u0001_12-05-2026.zip": "zip bytes"}})",
         "its name is one no file may have here"},
        {"an archive larger than one may be", R"({"files": {"4711_12-05-2026.zip": "zip bytes"}, "size": "99999999999"})",
         "more than a job jacket may have"},
        {"a transfer cut short", R"({"files": {"4711_12-05-2026.zip": "zip bytes"}, "close_at": "RETR"})",
         "Error while Downloading File!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        const wxString config = m_dir.File("refusing.json");
        ASSERT_TRUE(WriteFileBytes(config, c.config));
        HostileFtpServer hostile(std::string(config.fn_str()));
        ASSERT_TRUE(hostile.Ok());
        Settings(hostile.Port());
        EXPECT_FALSE(Import());
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(std::vector<std::string>(boxes.begin(), boxes.end()));
        EXPECT_TRUE(boxes[0].Contains(c.told)) << boxes[0];
        EXPECT_TRUE(m_service->Procedures().empty());
    }
}

// The user who ends the download's wait, or ended the import's wait before
// the download began, is told of no failure: no "Unable to Connect", no
// "Error while Downloading File!"; nothing lands in the ad folder, nothing
// is written to the service, and a later import works.
TEST_F(JobJacketFtpTest, ACancelledDownloadIsToldAsNoFailure)
{
    // The user's Cancel comes in the wait of the command the server holds or
    // drips, once the server has it: a Cancel earlier may end the wait of the
    // claim's answer, which leaves the claim not known and is told.
    const struct
    {
        const char* setting;
        const char* cancelAt;  // null: Cancel pressed before the download began
    } cases[] = {{"\"stall_at\": \"CWD\"", "CWD"},
                 {"\"stall_at\": \"SIZE\"", "SIZE"},
                 {"\"retr\": \"drip\"", "RETR"},
                 {"", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        m_prompt->Clear();
        const wxString log = m_dir.File("commands.log");
        if (wxFileName::FileExists(log))
            wxRemoveFile(log);
        const wxString config = m_dir.File("hostile.json");
        // Dripped, the archive takes a minute: the Cancel comes well before its end.
        ASSERT_TRUE(WriteFileBytes(config, "{\"log\": \"" + std::string(log.fn_str()) +
                                               "\", \"files\": {\"4711_12-05-2026.zip\": \"" +
                                               std::string(200, 'z') + "\"}" + (*c.setting ? ", " : "") +
                                               c.setting + "}"));
        HostileFtpServer hostile(std::string(config.fn_str()));
        ASSERT_TRUE(hostile.Ok());
        Settings(hostile.Port());
        CancelWhen wait([&] {
            return !c.cancelAt ||
                   ("\n" + ReadFileBytes(log)).find("\n" + std::string(c.cancelAt) + " ") != std::string::npos;
        });
        if (!c.cancelAt)
        {
            EXPECT_FALSE(wait.Waiting(std::chrono::milliseconds(0)));
        }
        {
            const ScopedCallWait installed(&wait);
            EXPECT_FALSE(Import());
        }
        EXPECT_TRUE(wait.cancelled);
        EXPECT_EQ(Boxes(), std::vector<wxString>{});
        wxArrayString left;
        wxDir::GetAllFiles(m_files.File("ads/4711"), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_EQ(left.size(), 0u);
        EXPECT_TRUE(m_service->Procedures().empty());
    }
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
}

// The user ends the wait of the rename to processed_ once the server has the
// command: the import is done, and whether the rename was is not known, so
// the box does not say it could not be done.
TEST_F(JobJacketFtpTest, ACancelledRenameToProcessedIsToldAsCancelled)
{
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}});
    std::string zip;
    for (unsigned char c : ReadFileBytes(m_server.File("in/proof/4711_12-05-2026.zip")))
        zip += c < 0x80 && c >= 0x20 && c != '"' && c != '\\' ? std::string(1, char(c))
                                                              : wxString::Format("\\u%04x", c).ToStdString();
    const wxString log = m_dir.File("commands.log");
    const wxString config = m_dir.File("hostile.json");
    ASSERT_TRUE(WriteFileBytes(config, "{\"log\": \"" + std::string(log.fn_str()) +
                                           "\", \"stall_at\": \"RNFR claimed_\", \"files\": {\"4711_12-05-2026.zip\": \"" + zip +
                                           "\"}}"));
    HostileFtpServer hostile(std::string(config.fn_str()));
    ASSERT_TRUE(hostile.Ok());
    Settings(hostile.Port());
    struct AtTheRename : IWsCallWait
    {
        explicit AtTheRename(wxString file) : log(std::move(file)) {}
        bool MayCall() override { return !cancelled; }
        bool Waiting(std::chrono::milliseconds) override
        {
            if (ReadFileBytes(log).find("RNFR claimed_") != std::string::npos)
                cancelled = true;
            return !cancelled;
        }
        void WaitOver() override {}
        wxString log;
        bool cancelled = false;
    } user(log);
    {
        const ScopedCallWait installed(&user);
        EXPECT_TRUE(Import());
    }
    EXPECT_TRUE(user.cancelled);
    const std::vector<wxString> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().Contains("the renaming of 4711_12-05-2026.zip to processed_4711_12-05-2026.zip on the "
                                      "FTP server was cancelled"))
        << boxes.back();
    EXPECT_FALSE(boxes.back().Contains("could not be renamed")) << boxes.back();
}

// Cancel pressed while a component of the job jacket is looked up: every
// later call of the import fails as the Cancel makes it, none is told as the
// service's failure, the components after it are not taken, the import is
// not recorded, and the one box says it was cancelled.
TEST_F(JobJacketFtpTest, ACancelDuringTheComponentsStopsAtTheNextOneWithOnlyItsBox)
{
    const ComponentShare share;
    NewComponentsGoTo(share);
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
    ad.groupId = "1";
    std::vector<std::pair<wxString, std::string>> entries{{"4711/4711.indd", "layout"}};
    for (const char* name : {"a", "b", "c", "d", "e"})
        entries.emplace_back(wxString("4711/") + name + ".txt", std::string("component ") + name);
    Serve("4711_12-05-2026.zip", entries);
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    CancelPressedWait wait;
    int lookups = 0;
    m_service->whileWaited = [&](const std::string& sql) {
        if (sql.find("GRAPHICADLOGOID as COL1") == std::string::npos || ++lookups > 1)
            return;
        wait.Press();
        // What the wait does to a call once Cancel was pressed: it never leaves.
        for (char c = 'A'; c <= 'Z'; ++c)
        {
            m_service->notLeaving.push_back(std::string(1, c));
            m_service->notLeaving.push_back(std::string(1, char(c - 'A' + 'a')));
        }
    };
    {
        const ScopedCallWait installed(&wait);
        EXPECT_FALSE(Import());
    }
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_EQ(ServerNames(), std::set<wxString>{"4711_12-05-2026.zip"});
    const std::vector<wxString> boxes = Boxes();
    // The download's box, then the Cancel's only.
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(std::vector<std::string>(boxes.begin(), boxes.end()));
    EXPECT_EQ(boxes.front(), "File has been downloaded!");
    EXPECT_TRUE(boxes.back().Contains("The import of 4711_12-05-2026.zip was cancelled")) << boxes.back();
}

// Cancel pressed while the import's last history row is written, which the
// service records: the import is done, so its claim on the FTP server is
// settled as a recorded one (renamed processed_), not left claimed_ where
// no later import takes it, nor told as a rename that may have been done.
TEST_F(JobJacketFtpTest, AnImportRecordedAsItsWaitIsCancelledIsStillMarkedProcessed)
{
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}});
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    CancelPressedWait wait;
    m_mail->onProcedure = [&](const CProcedureCall& call) {
        if (call.procedureName == "PDU_KV_CHANGESTATUS" && call.values.at(2) == "Importing JobJacket Success")
            wait.Press();
    };
    {
        const ScopedCallWait installed(&wait);
        EXPECT_TRUE(Import());
    }
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\ads\\4711\\4711.indd is copied",
                                                           "Importing JobJacket Success"}));
    EXPECT_EQ(ServerNames(), std::set<wxString>{"processed_4711_12-05-2026.zip"});
    for (const wxString& box : Boxes())
        EXPECT_FALSE(box.Contains("processed_")) << box;
}

// The outsourcer uploads the job jacket again while an import holds its
// claim (here the copy fetched was cut short): the server's rename replaces
// a name that stands, so the claim given back would overwrite the new upload
// with the old copy. The new upload keeps the name, the copy claimed is put
// aside as an older one, and the next import takes the new one.
TEST_F(JobJacketFtpTest, AJobJacketUploadedAgainWhileClaimedIsNotOverwrittenByTheGiveBack)
{
    const std::string whole = ZipOf({{"4711/4711.indd", "new layout"}});
    ASSERT_TRUE(WriteFileBytes(m_server.File("in/proof/4711_12-05-2026.zip"), whole.substr(0, whole.size() / 2)));
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    const auto uploadedAgain = [&](int value, const wxString&) {
        if (value == 30)
        {
            EXPECT_TRUE(WriteFileBytes(m_server.File("in/proof/4711_12-05-2026.zip"), whole));
        }
    };
    EXPECT_FALSE(Import(uploadedAgain));
    EXPECT_EQ(ReadFileBytes(m_server.File("in/proof/4711_12-05-2026.zip")), whole);
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"4711_12-05-2026.zip", "old_4711_12-05-2026.zip"}));

    m_prompt->Clear();
    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(ServerNames(), (std::set<wxString>{"processed_4711_12-05-2026.zip", "old_4711_12-05-2026.zip"}));
}

// The transfer fails and the server then will not give the claimed archive
// back its name: one box says both, what was refused and where it stands.
TEST_F(JobJacketFtpTest, AFailedDownloadWhoseClaimStaysIsToldInOneBox)
{
    const wxString config = m_dir.File("hostile.json");
    ASSERT_TRUE(WriteFileBytes(config, "{\"files\": {\"4711_12-05-2026.zip\": \"zip bytes\"}, \"size\": \"4\", "
                                       "\"retr\": \"endless\", \"close_at\": \"RNFR claimed_\"}"));
    HostileFtpServer hostile(std::string(config.fn_str()));
    ASSERT_TRUE(hostile.Ok());
    Settings(hostile.Port());
    EXPECT_FALSE(Import());
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(std::vector<std::string>(boxes.begin(), boxes.end()));
    EXPECT_TRUE(boxes[0].Contains("more of 4711_12-05-2026.zip than the 4 bytes")) << boxes[0];
    EXPECT_TRUE(boxes[0].Contains("it may stand there as claimed_4711_12-05-2026.zip")) << boxes[0];
    EXPECT_TRUE(m_service->Procedures().empty());
}

// The ad folder on a full disk: the import says what is full, once, naming
// the folder and the cause, not "Error while Downloading File!" nor the FTP
// server (nor does the log blame it). Nothing it could not write whole is
// recorded, mailed or marked: no history row, no status, no mail, and the
// job jacket stays on the server under its name for the next import.
TEST_F(JobJacketFtpTest, AFullDiskIsToldOnceAndNothingHalfWrittenIsRecorded)
{
    Serve("4711_12-05-2026.zip", {{"4711/4711.indd", "new layout"}, {"4711/4711.txt", "notes"}});
    const uint64_t archive = ReadFileBytes(m_server.File("in/proof/4711_12-05-2026.zip")).size();
    LoopbackFtpServer server(m_server.Path());
    ASSERT_TRUE(server.Ok());
    Settings(server.Port());
    const struct
    {
        const char* what;
        uint64_t room;
        const char* then;
    } cases[] = {
        {"no room for the job jacket", 0, "The job jacket 4711_12-05-2026.zip was not downloaded."},
        {"room for the job jacket, none for its files", archive + 4,
         "The job jacket 4711_12-05-2026.zip was not imported whole"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        {
            const CTestFolderRoom full(m_files.File("ads/4711"), c.room);
            EXPECT_FALSE(Import());
        }
        // A download that landed says so first.
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.room ? 2u : 1u)
            << ::testing::PrintToString(std::vector<std::string>(boxes.begin(), boxes.end()));
        EXPECT_TRUE(boxes.back().StartsWith("There is no room left in S:\\ads\\4711 (" +
                                            wxString::FromUTF8(std::strerror(ENOSPC)) + ").\n"))
            << boxes.back();
        EXPECT_TRUE(boxes.back().Contains(c.then)) << boxes.back();
        EXPECT_TRUE(boxes.back().Contains("left on the FTP server under its name")) << boxes.back();
        EXPECT_EQ(LogText().find("Unable to read latest zip file"), std::string::npos);
        EXPECT_TRUE(m_service->Procedures().empty());
        EXPECT_TRUE(m_mail->mails.empty());
        EXPECT_EQ(ServerNames(), std::set<wxString>{"4711_12-05-2026.zip"});
        wxArrayString left;
        wxDir::GetAllFiles(m_files.File("ads/4711"), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_EQ(left.size(), 0u) << ::testing::PrintToString(std::vector<std::string>(left.begin(), left.end()));
    }
    // With room again, the next import takes it.
    m_prompt->Clear();
    EXPECT_TRUE(Import());
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711.indd")), "new layout");
    EXPECT_EQ(m_mail->mails.size(), 1u);
}
