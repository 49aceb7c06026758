#include "src/importing/JobJacketPacket.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Text/CodePage.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/LoginState.h"
#include "platform/MemoryRegistry.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/ShareNameCases.h"
#include "tests/unit/src/importing/FolderSnapshot.h"
#include "tests/unit/Common/Graphics/PostScriptTestFiles.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/ffile.h>

#include <fstream>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace
{
/// The service, with a step run once right after the next history row: the
/// moment someone else may change the share while an unpack goes on.
class HistoryStepBackend : public FakeWsBackend
{
public:
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const int status = FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (afterHistory)
        {
            const std::function<void()> step = std::move(afterHistory);
            afterHistory = nullptr;
            step();
        }
        return status;
    }
    std::function<void()> afterHistory;
};

/// A zip in memory: entry name to bytes, in order; `storedLast` keeps the
/// last entry's bytes as they are (an .idml, a .docx or a font zip inside a
/// job jacket).
std::string ZipBytes(const std::vector<std::pair<wxString, std::string>>& entries, bool storedLast = false)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            auto* entry = new wxZipEntry(entries[i].first);
            if (storedLast && i + 1 == entries.size())
                entry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(entry);
            zip.Write(entries[i].second.data(), entries[i].second.size());
        }
        zip.Close();
    }
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

/// The proof preview's rendering for one test: Ghostscript where it is
/// installed, temporary files in a folder of the test's own.
class PreviewRendering
{
public:
    PreviewRendering()
    {
        CSystemPaths::ReplaceTempFolder(m_temp.Path());
        IRegistry::Replace(std::make_shared<CMemoryRegistry>());
        CGhostscript::SetStandardLocations(CGhostscript::DefaultLocations());
    }
    ~PreviewRendering()
    {
        CGhostscript::SetInstallation("", "");
        IRegistry::Replace(nullptr);
        CSystemPaths::ReplaceTempFolder("");
    }
    PreviewRendering(const PreviewRendering&) = delete;
    PreviewRendering& operator=(const PreviewRendering&) = delete;

private:
    TempDir m_temp;
};

class JobJacketPacketTest : public DbTestFixture
{
protected:
    JobJacketPacketTest() { m_service = m_steps; }
    void SetUp() override
    {
        DbTestFixture::SetUp();
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", m_files.Path()}});
        CReadPrefs& prefs = *CReadPrefs::Instance();
        prefs.SetText(CReadPrefs::PrefsProofColorPath, "S:\\proof\\colour");
        prefs.SetText(CReadPrefs::PrefsProofBWPath, "S:\\proof\\bw");
        prefs.SetText(CReadPrefs::PrefsProofNamingConvn, "AdNumber");
        prefs.SetText(CReadPrefs::PrefsProofFormat, "PDF");
        prefs.SetText(CReadPrefs::PrefsProofOP2AdFolder, "0");
        prefs.SetText(CReadPrefs::PrefsEProofPath, "S:\\eproof");
        prefs.SetText(CReadPrefs::IsAutoCreateFinalOutput, "0");
        prefs.SetText(CReadPrefs::PrefsFinalColorPath, "S:\\final\\colour");
        prefs.SetText(CReadPrefs::PrefsFinalBWPath, "S:\\final\\bw");
        prefs.SetText(CReadPrefs::PrefsFinalNamingConvn, "AdNumber");
        prefs.SetText(CReadPrefs::WorkFlow, "pdf");
        prefs.SetText(CReadPrefs::IsAdFolderStruct, "0");
        prefs.SetText(CReadPrefs::Specified, "S:\\specified");
        for (const char* folder : {"ad", "proof/colour", "proof/bw", "eproof", "final/colour", "specified"})
            ASSERT_TRUE(wxFileName::Mkdir(m_files.File(folder), 0777, wxPATH_MKDIR_FULL));
        ProdActionIds.Set("Import Job Jacket", "41");
    }

    struct Targets
    {
        wxString first, second, third;
    };
    Targets Resolve(const wxString& name, const wxString& adNumber, const wxString& reason, bool preprint = false,
                    bool colour = true)
    {
        Targets t;
        ResolvePacketFileTargets(name, "S:\\ad", adNumber, "Smith Ltd", reason, t.first, t.second, t.third, preprint,
                                 colour);
        return t;
    }

    /// A zip made here: entry name to bytes, in order.
    wxString MakeZip(const std::vector<std::pair<wxString, std::string>>& entries)
    {
        const wxString path = m_files.File("ad/4711_20261213.zip");
        wxFFileOutputStream file(path);
        wxZipOutputStream zip(file);
        for (const auto& [name, bytes] : entries)
        {
            zip.PutNextEntry(name);
            zip.Write(bytes.data(), bytes.size());
        }
        zip.Close();
        file.Close();
        return "S:\\ad\\4711_20261213.zip";
    }

    /// Has the headers of MakeZip's entry `entry` claim it unpacks to 10 bytes.
    void ClaimTenBytes(const std::string& entry)
    {
        const wxString path = m_files.File("ad/4711_20261213.zip");
        std::string bytes = ReadFileBytes(path);
        const auto claim = [&](const char* signature, size_t sizeOffset, size_t nameOffset) {
            for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
                if (bytes.compare(at + nameOffset, entry.size(), entry) == 0)
                    bytes.replace(at + sizeOffset, 4, std::string("\x0a\0\0\0", 4));
        };
        claim("PK\x03\x04", 22, 30);
        claim("PK\x01\x02", 24, 46);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }
    /// An archive of one entry of `bytes` zeros, streamed into it.
    wxString MakeZerosZip(const wxString& fileName, const wxString& entry, int64_t bytes, int level = 1)
    {
        const wxString path = m_files.File("ad/" + fileName);
        wxFFileOutputStream file(path);
        wxZipOutputStream zip(file, level);
        zip.PutNextEntry(entry);
        const std::string zeros(1 << 20, '\0');
        for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(zeros.size()))
            zip.Write(zeros.data(), static_cast<size_t>(std::min<int64_t>(left, zeros.size())));
        zip.Close();
        file.Close();
        return "S:\\ad\\" + fileName;
    }

    /// Unpacks `archive` for the colour print ad 4711 (id 901) with status 5.
    bool Unpack(const wxString& archive, const char* reason)
    {
        return UnZipJobJacketPacket("S:\\ad", archive, reason, "4711", "Smith Ltd.", false, "901", 5, true, false, 0,
                                    m_statusSet, m_everyEntryCopied);
    }
    /// The files left in a folder of the share (part files included).
    std::vector<wxString> FilesIn(const char* folder) const
    {
        wxArrayString paths;
        wxDir::GetAllFiles(m_files.File(folder), &paths, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        std::vector<wxString> names;
        for (const wxString& path : paths)
            names.push_back(wxFileName(path).GetFullName());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// The comments of the status changes sent, in order.
    std::vector<std::string> HistoryComments() const
    {
        std::vector<std::string> comments;
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == "PDU_KV_CHANGESTATUS" && call.values.size() > 2)
                comments.push_back(call.values[2]);
        return comments;
    }

    /// Gives an entry of MakeZip's archive another name of the same length.
    void RenameEntry(const std::string& from, const std::string& to)
    {
        ASSERT_EQ(from.size(), to.size());
        const wxString path = m_files.File("ad/4711_20261213.zip");
        std::string bytes = ReadFileBytes(path);
        int renamed = 0;
        for (const auto& [signature, nameOffset] : {std::make_pair("PK\x03\x04", 30), std::make_pair("PK\x01\x02", 46)})
            for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
                if (bytes.compare(at + nameOffset, from.size(), from) == 0)
                {
                    bytes.replace(at + nameOffset, from.size(), to);
                    ++renamed;
                }
        ASSERT_EQ(renamed, 2) << from;
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }

    std::shared_ptr<HistoryStepBackend> m_steps = std::make_shared<HistoryStepBackend>();
    TempDir m_files;
    bool m_statusSet = false;
    bool m_everyEntryCopied = false;
};
}  // namespace

TEST(JobJacketNames, EntryNamesLoseEveryFolder)
{
    const struct
    {
        const char* entry;
        const char* file;
    } cases[] = {
        {"4711.pdf", "4711.pdf"},
        {"jobs/4711/4711.indd", "4711.indd"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\x.txt", "x.txt"},
        {"folder/", ""},
        {"..", ""},
        {"a/..", ""},
        {"a/.", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PacketEntryFileName(c.entry), c.file) << c.entry;
    EXPECT_EQ(PacketCustomerKey("Smith Ltd. "), "Smith Ltd");
}

TEST_F(JobJacketPacketTest, TargetsFollowTheGroupsSettings)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    const wxString date = ProofDateText();

    prefs.SetText(CReadPrefs::PrefsProofOP2AdFolder, "1");
    Targets t = Resolve("4711.pdf", "4711", "Proof");
    EXPECT_EQ(t.first, "S:\\proof\\colour\\4711.pdf");
    EXPECT_EQ(t.second, "S:\\ad\\4711_PROOF_" + date + ".pdf");
    EXPECT_EQ(t.third, "");
    EXPECT_EQ(Resolve("4711.pdf", "4711", "Proof", false, false).first, "S:\\proof\\bw\\4711.pdf");

    // Another proof format: no proof copy, but the final one when asked for.
    prefs.SetText(CReadPrefs::PrefsProofFormat, "EPS");
    prefs.SetText(CReadPrefs::IsAutoCreateFinalOutput, "1");
    t = Resolve("4711.pdf", "4711", "Proof");
    EXPECT_EQ(t.first, "");
    EXPECT_EQ(t.third, "S:\\ad\\4711_Final.pdf");

    // A naming the settings don't know still names the file after the ad.
    prefs.SetText(CReadPrefs::PrefsProofFormat, "pdf");
    prefs.SetText(CReadPrefs::PrefsProofNamingConvn, "Unknown");
    EXPECT_EQ(Resolve("4711.pdf", "4711", "Proof").first, "S:\\proof\\colour\\4711.pdf");

    prefs.SetText(CReadPrefs::WorkFlow, "both");
    prefs.SetText(CReadPrefs::PrefsFinalNamingConvn, "OrderNumber");
    t = Resolve("123456-01.eps", "123456-01", "Output");
    EXPECT_EQ(t.first, "S:\\final\\colour\\123456.eps");
    EXPECT_EQ(t.third, "S:\\specified\\123456.eps");

    prefs.SetText(CReadPrefs::PrefsFinalNamingConvn, "BaseNumber");
    prefs.SetText(CReadPrefs::IsAdFolderStruct, "1");
    t = Resolve("000123.pdf", "000123", "Output");
    EXPECT_EQ(t.first, "S:\\final\\colour\\123");
    EXPECT_EQ(t.second, "S:\\ad\\000123.pdf");
    EXPECT_EQ(t.third, "S:\\specified\\123");
    t = Resolve("000123_P2.pdf", "000123", "Output", true);
    EXPECT_EQ(t.first, "S:\\final\\colour\\123_P2");
    EXPECT_EQ(t.second, "S:\\ad\\000123_P2.pdf");

    // An empty specified folder gives no copy at the top of a drive.
    prefs.SetText(CReadPrefs::Specified, "");
    EXPECT_EQ(Resolve("000123.pdf", "000123", "Output").third, "");
}

TEST_F(JobJacketPacketTest, TargetsByKindOfEntry)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsProofNamingConvn, "AdNumber_CustomerName");
    const struct
    {
        const char* entry;
        const char* reason;
        bool preprint;
        const char* first;
    } cases[] = {
        {"4711.indd", "Proof", false, "S:\\ad\\4711.indd"},
        {"4711_notes.TXT", "Output", false, "S:\\ad\\4711.txt"},
        {"logo.eps", "Proof", false, "S:\\ad\\JobJacketCompTemp\\logo.eps"},
        {"4711.tif", "Proof", false, "S:\\ad\\JobJacketCompTemp\\4711.tif"},
        {"4711.jpeg", "Proof", false, "S:\\eproof\\4711_Smith Ltd.jpg"},
        {"4711_P2.jpg", "Proof", true, "S:\\eproof\\4711_Smith Ltd_P2.jpg"},
        {"4711.jpg", "Output", false, ""},
        {"4711_P2.pdf", "Proof", true, "S:\\proof\\colour\\4711_Smith Ltd_P2.pdf"},
        {"4711.pdf", "Proof", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.entry, "4711", c.reason, c.preprint).first, c.first) << c.entry;
}

TEST_F(JobJacketPacketTest, OldPreviewsOfThisAdOnlyAreRemoved)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ad/sub")));
    for (const char* name : {"ad/4711.jpg", "ad/sub/4711_v2.JPEG", "ad/47110.jpg", "ad/4711.pdf", "ad/sub/x4711.jpg"})
        ASSERT_TRUE(WriteFileBytes(m_files.File(name), "x"));
    RemoveOldPreviews("S:\\ad", "4711");
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ad/4711.jpg")));
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ad/sub/4711_v2.JPEG")));
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ad/47110.jpg")));
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ad/4711.pdf")));
    EXPECT_TRUE(wxFileName::FileExists(m_files.File("ad/sub/x4711.jpg")));
}

TEST_F(JobJacketPacketTest, ArchiveEntriesStayInsideTheirTargets)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const wxString archive = MakeZip({{"job/4711.indd", "layout"},
                                      {"job/links/logo.eps", "logo"},
                                      {"../../escape.txt", "outside"},
                                      {"job/4711.JPG", "preview"},
                                      {"job/", ""}});
    EXPECT_TRUE(Unpack(archive, "Proof"));
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/4711.indd")), "layout");
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/logo.eps")), "logo");
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/escape.txt")), "outside");
    EXPECT_EQ(ReadFileBytes(m_files.File("eproof/4711.jpg")), "preview");
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("../escape.txt")));
    EXPECT_FALSE(wxFileName::FileExists(wxFileName(m_files.Path()).GetPath() + "/escape.txt"));
    // A history row for each copy outside the component folder.
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\ad\\4711.indd is copied",
                                                           "The file S:\\eproof\\4711.jpg is copied"}));
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().values[0], "901,");
    EXPECT_EQ(calls.front().values[1], "5");
    EXPECT_EQ(calls.front().values[4], "41");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(JobJacketPacketTest, EntriesAreStreamedAndAnOversizedOneIsRefusedWhole)
{
    // 2 GiB of zeros packs into about 2 MB: an entry over the bound of one
    // entry is refused unread. 96 MiB that pack by a quarter at most are
    // under every bound but over what the process may hold below.
    const wxString bomb = MakeZerosZip("4711_bomb.zip", "job/4711.indd", int64_t(2) << 30);
    const wxString large = m_files.File("ad/4711_large.zip");
    {
        wxFFileOutputStream file(large);
        wxZipOutputStream zip(file, 1);
        zip.PutNextEntry("job/4711.pdf");
        std::string block(1 << 20, '\0');
        uint32_t seed = 4711;
        for (int mb = 0; mb < 96; ++mb)
        {
            for (char& c : block)
            {
                seed = seed * 1103515245u + 12345u;
                c = static_cast<char>((seed >> 16) & 0x3F);
            }
            zip.Write(block.data(), block.size());
        }
        zip.Close();
    }
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const auto run = [&] {
        // The cap sits 64 MiB above what the process holds now.
        unsigned long long kb = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                kb = std::strtoull(line.c_str() + 7, nullptr, 10);
        const rlim_t bytes = static_cast<rlim_t>(kb) * 1024 + (rlim_t(64) << 20);
        const rlimit cap{bytes, bytes};
        if (kb == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0)
            std::_Exit(10);
        if (Unpack(bomb, "Proof"))
            std::_Exit(11);
        if (HistoryComments() !=
            std::vector<std::string>{"The file job/4711.indd is not copied: it is larger than 1024 MB unpacked."})
            std::_Exit(12);
        if (!Unpack("S:\\ad\\4711_large.zip", "Output"))
            std::_Exit(13);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(FilesIn("ad"), (std::vector<wxString>{"4711_bomb.zip", "4711_large.zip"}));
    EXPECT_EQ(wxFileName::GetSize(m_files.File("final/colour/4711.pdf")), wxULongLong(96 << 20));
    EXPECT_EQ(wxFileName::GetSize(m_files.File("specified/4711.pdf")), wxULongLong(96 << 20));
    wxRemoveFile(m_files.File("final/colour/4711.pdf"));
    wxRemoveFile(m_files.File("specified/4711.pdf"));
}
#endif

// An archive is read through before anything is written or removed: one
// not proven whole (still being uploaded, most often) leaves the ad's files,
// its old previews and its status as they were, and the unpacking says why.
TEST_F(JobJacketPacketTest, AnArchiveNotProvenWholeChangesNothing)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const std::string whole = ZipBytes({{"job/4711.indd", "new layout"},
                                        {"job/4711.txt", std::string(6000, 'n')},
                                        {"job/logo.eps", "logo"},
                                        {"job/4711.jpg", "new preview"}});
    const size_t directory = whole.find("PK\x01\x02");
    const size_t second = whole.find("PK\x01\x02", directory + 4);
    ASSERT_NE(second, std::string::npos);
    std::string brokenDirectory = whole;
    brokenDirectory[second + 1] = 'X';
    // A byte in the middle of the notes' packed data, found through the
    // second directory record (packed size at 20, local header at 42).
    const auto number = [&](size_t at, int bytes) {
        size_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(whole[at + static_cast<size_t>(i)]);
        return value;
    };
    const size_t local = number(second + 42, 4);
    const size_t data = local + 30 + number(local + 26, 2) + number(local + 28, 2);
    std::string damagedData = whole;
    damagedData[data + number(second + 20, 4) / 2] ^= 0x55;
    // The notes' directory record alone lies (the reader goes by the entry's
    // own header, whose size and checksum fit its data): it claims a byte
    // more, or another checksum.
    std::string directorySizeLies = whole;
    directorySizeLies[second + 24] = static_cast<char>(directorySizeLies[second + 24] + 1);
    std::string directoryChecksumLies = whole;
    directoryChecksumLies[second + 16] ^= 0x01;
    // The end record counts one entry more than the directory holds (the
    // counts of its disk and of the archive at 8 and 10).
    std::string endCountsMore = whole;
    const size_t end = endCountsMore.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    ++endCountsMore[end + 8];
    ++endCountsMore[end + 10];
    const struct
    {
        const char* what;
        std::string bytes;
        std::function<void()> craft;  // makes the archive in place when set
    } cases[] = {
        {"no archive at all", "PK this is no archive", nullptr},
        {"cut after its first bytes", whole.substr(0, 40), nullptr},
        {"cut in an entry's data", whole.substr(0, whole.size() * 28 / 100), nullptr},
        {"cut in its directory", whole.substr(0, second + 10), nullptr},
        {"cut one byte short", whole.substr(0, whole.size() - 1), nullptr},
        {"a directory that breaks off after its first record", brokenDirectory, nullptr},
        {"an entry's data damaged", damagedData, nullptr},
        {"an entry smaller than its directory says", directorySizeLies, nullptr},
        {"an entry whose checksum is not its directory's", directoryChecksumLies, nullptr},
        {"an end record counting an entry more than its directory", endCountsMore, nullptr},
        {"an entry larger than its directory says",
         "",
         [&] {
             MakeZip({{"job/4711.indd", "new layout"}, {"job/4711.pdf", std::string(3 << 20, 'x')}});
             ClaimTenBytes("job/4711.pdf");
         }},
    };
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711.indd"), "the ad's own layout"));
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711.jpg"), "the ad's preview"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.craft)
            c.craft();
        else
            ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_20261213.zip"), c.bytes));
        const auto before = FolderSnapshot(m_files);
        PacketStop stop = PacketStop::None;
        EXPECT_FALSE(UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_20261213.zip", "Proof", "4711", "Smith Ltd.", false,
                                          "901", 5, true, false, 0, m_statusSet, m_everyEntryCopied, nullptr, &stop));
        EXPECT_EQ(stop, PacketStop::NotWhole);
        EXPECT_FALSE(m_statusSet);
        EXPECT_FALSE(m_everyEntryCopied);
        EXPECT_TRUE(m_service->Procedures().empty());
        EXPECT_EQ(SnapshotChanges(before, FolderSnapshot(m_files)), std::vector<std::string>{});
    }
    // The same archive whole is unpacked.
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_20261213.zip"), whole));
    EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Proof"));
    EXPECT_TRUE(m_everyEntryCopied);
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/4711.indd")), "new layout");
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ad/4711.jpg")));
}

// What an archive may unpack to is known from its directory before anything
// is read: all its entries together within the bound and within a sane
// multiple of its own size (a few megabytes of zeros would fill the share).
TEST_F(JobJacketPacketTest, AnArchiveClaimingMoreThanItMayUnpackToChangesNothing)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    EXPECT_EQ(PacketAllowedBytes(1000), kPacketRatioFloorBytes);
    EXPECT_EQ(PacketAllowedBytes(int64_t(10) << 20), int64_t(1000) << 20);
    EXPECT_EQ(PacketAllowedBytes(int64_t(1) << 40), kMaxPacketTotalBytes);
    const struct
    {
        const char* what;
        std::function<void()> make;
        int64_t totalLimit;
    } cases[] = {
        {"more than the bound for all entries",
         [&] {
             MakeZip({{"job/4711.indd", std::string(600 << 10, 'a')}, {"job/logo.eps", std::string(600 << 10, 'b')},
                      {"job/4711.txt", "notes"}});
         },
         1 << 20},
        {"a zip bomb: 80 MiB of zeros in some 80 KB",
         [&] {
             ASSERT_EQ(MakeZerosZip("4711_20261213.zip", "job/4711.indd", int64_t(80) << 20, 9),
                       "S:\\ad\\4711_20261213.zip");
         },
         0},
    };
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711.indd"), "the ad's own layout"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.make();
        SetPacketLimits(0, c.totalLimit);
        const auto before = FolderSnapshot(m_files);
        PacketStop stop = PacketStop::None;
        EXPECT_FALSE(UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_20261213.zip", "Output", "4711", "Smith Ltd.", false,
                                          "901", 5, true, false, 0, m_statusSet, m_everyEntryCopied, nullptr, &stop));
        SetPacketLimits(0, 0);
        EXPECT_EQ(stop, PacketStop::TooLarge);
        EXPECT_FALSE(m_statusSet);
        EXPECT_TRUE(m_service->Procedures().empty());
        EXPECT_EQ(SnapshotChanges(before, FolderSnapshot(m_files)), std::vector<std::string>{});
    }
}

// The user ends a long unpacking as any other wait: ended while the archive
// is read through, nothing is written.
TEST_F(JobJacketPacketTest, TheUserCanEndTheUnpacking)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    MakeZip({{"job/4711.indd", "new layout"}, {"job/logo.eps", std::string(1 << 20, 'l')}});
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711.indd"), "the ad's own layout"));
    const auto before = FolderSnapshot(m_files);
    CancellingWait wait(std::chrono::milliseconds(0));
    PacketStop stop = PacketStop::None;
    {
        const ScopedCallWait installed(&wait);
        EXPECT_FALSE(UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_20261213.zip", "Output", "4711", "Smith Ltd.",
                                          false, "901", 5, true, false, 0, m_statusSet, m_everyEntryCopied, nullptr,
                                          &stop));
    }
    EXPECT_EQ(stop, PacketStop::Cancelled);
    EXPECT_GT(wait.asked, 0);
    EXPECT_EQ(wait.over, 1);
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_EQ(SnapshotChanges(before, FolderSnapshot(m_files)), std::vector<std::string>{});
}

// Cancel pressed while a history row of the unpacking waits on the service
// ends the unpacking with it: no file after it is written.
TEST_F(JobJacketPacketTest, ACancelDuringAHistoryRowEndsTheUnpacking)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    for (const bool last : {false, true})
    {
        SCOPED_TRACE(last ? "during the last row" : "during the first row");
        const wxString archive = last ? MakeZip({{"job/logo.eps", "logo"}, {"job/4711.indd", "new layout"}})
                                      : MakeZip({{"job/4711.indd", "new layout"},
                                                 {"job/4711.txt", "notes"},
                                                 {"job/logo.eps", "logo"}});
        CancelPressedWait wait;
        m_steps->afterHistory = [&wait] { wait.Press(); };
        const size_t calls = m_service->Procedures().size();
        PacketStop stop = PacketStop::None;
        {
            const ScopedCallWait installed(&wait);
            EXPECT_TRUE(UnZipJobJacketPacket("S:\\ad", archive, "Output", "4711", "Smith Ltd.", false, "901", 5, true,
                                             false, 0, m_statusSet, m_everyEntryCopied, nullptr, &stop));
        }
        EXPECT_EQ(stop, PacketStop::Cancelled);
        EXPECT_FALSE(m_everyEntryCopied);
        EXPECT_EQ(ReadFileBytes(m_files.File("ad/4711.indd")), "new layout");
        EXPECT_FALSE(wxFileName::Exists(m_files.File("ad/4711.txt")));
        EXPECT_EQ(m_service->Procedures().size(), calls + 1);
        wxFileName::Rmdir(m_files.File("ad"), wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ad"), 0777, wxPATH_MKDIR_FULL));
    }
}

TEST_F(JobJacketPacketTest, AnEntryRefusedForItsSizeIsSkippedAndTheRestUnpacked)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const wxString archive = MakeZip({{"job/4711.indd", "layout"},
                                      {"job/big.tif", std::string(2 << 20, 'x')},
                                      {"job/4711.txt", "notes"},
                                      {"job/logo.eps", "logo"}});
    SetPacketLimits(1 << 20, 0);
    EXPECT_TRUE(Unpack(archive, "Output"));
    SetPacketLimits(0, 0);
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/4711.txt")), "notes");
    EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"), std::vector<wxString>{"logo.eps"});
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\ad\\4711.indd is copied",
                                                           "The file S:\\ad\\4711.txt is copied",
                                                           "The file job/big.tif is not copied: it is larger than 1 "
                                                           "MB unpacked."}));
    EXPECT_FALSE(m_everyEntryCopied);

    // Whole, the archive may go.
    EXPECT_TRUE(Unpack(MakeZip({{"job/4711.indd", "layout"}}), "Output"));
    EXPECT_TRUE(m_everyEntryCopied);
}

TEST_F(JobJacketPacketTest, AnyNameTheFolderTakesIsWrittenAndOneItCannotIsReported)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    // Three bytes a character: 85 make the longest name a folder takes.
    wxString longest, tooLong;
    for (int i = 0; i < 85; ++i)
        longest += wxUniChar(0x5E7F);
    tooLong = longest + wxUniChar(0x5E7F);
    ASSERT_EQ(longest.utf8_str().length(), 255u);
    const std::string notCopied = "The file job/" + std::string(tooLong.utf8_str()) +
                                  " is not copied: its name is 258 bytes long, more than the 255 a file's name may "
                                  "have.";

    EXPECT_TRUE(Unpack(MakeZip({{"job/" + longest, "kept"}, {"job/" + tooLong, "lost"}}), "Proof"));
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/" + longest)), "kept");
    EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"), std::vector<wxString>{longest});
    EXPECT_EQ(HistoryComments(), std::vector<std::string>{notCopied});
    EXPECT_FALSE(m_everyEntryCopied);

    // An archive whose only file cannot be written has unpacked nothing.
    EXPECT_FALSE(Unpack(MakeZip({{"job/" + tooLong, "lost"}}), "Proof"));
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{notCopied, notCopied}));
    EXPECT_FALSE(m_everyEntryCopied);
}

TEST_F(JobJacketPacketTest, EachEntryIsWrittenThroughAFreshPartFile)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    // A link where a part file of photo.tif might be looked for leads out of the folder.
    ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ad/JobJacketCompTemp")));
    ASSERT_TRUE(WriteFileBytes(m_files.File("outside.txt"), "outside"));
    ASSERT_EQ(::symlink(m_files.File("outside.txt").fn_str(), m_files.File("ad/JobJacketCompTemp/photo.tif.kvpart").fn_str()),
              0);
    const wxString archive =
        MakeZip({{"job/logo.eps.kvpart", "first"}, {"job/logo.eps", "second"}, {"job/photo.tif", "photo"}});
    EXPECT_TRUE(Unpack(archive, "Proof"));
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/logo.eps.kvpart")), "first");
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/logo.eps")), "second");
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/photo.tif")), "photo");
    EXPECT_EQ(ReadFileBytes(m_files.File("outside.txt")), "outside");
    EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"),
              (std::vector<wxString>{"logo.eps", "logo.eps.kvpart", "photo.tif", "photo.tif.kvpart"}));
}

TEST_F(JobJacketPacketTest, TwoTargetsNamingOneFileGetItWhole)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    CReadPrefs::Instance()->SetText(CReadPrefs::Specified, "S:\\final\\colour");
    const wxString archive = MakeZip({{"job/4711.pdf", "final"}});
    EXPECT_TRUE(Unpack(archive, "Output"));
    EXPECT_EQ(ReadFileBytes(m_files.File("final/colour/4711.pdf")), "final");
    EXPECT_EQ(FilesIn("final/colour"), std::vector<wxString>{"4711.pdf"});
    EXPECT_EQ(HistoryComments(), (std::vector<std::string>{"The file S:\\final\\colour\\4711.pdf is copied",
                                                           "The file S:\\final\\colour\\4711.pdf is copied"}));
}

TEST_F(JobJacketPacketTest, AnArchiveBehindALinkIsNotRead)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    MakeZip({{"job/4711.indd", "layout"}});
    ASSERT_TRUE(wxRenameFile(m_files.File("ad/4711_20261213.zip"), m_files.File("theirs.zip")));
    ASSERT_EQ(::symlink(m_files.File("theirs.zip").fn_str(), m_files.File("ad/4711_2.zip").fn_str()), 0);
    PacketStop stop = PacketStop::None;
    EXPECT_FALSE(UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_2.zip", "Output", "4711", "Smith Ltd.", false, "901", 5,
                                      true, false, 0, m_statusSet, m_everyEntryCopied, nullptr, &stop));
    EXPECT_EQ(stop, PacketStop::NotWhole);
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ad/4711.indd")));
    EXPECT_TRUE(HistoryComments().empty());
}

// A whole archive without entries brings nothing: the history says so.
TEST_F(JobJacketPacketTest, AWholeArchiveWithoutEntriesIsRecordedAsCorrupt)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    EXPECT_FALSE(Unpack(MakeZip({}), "Output"));
    EXPECT_EQ(HistoryComments(), std::vector<std::string>{kZipCorrupted});
    EXPECT_TRUE(m_statusSet);
}

TEST_F(JobJacketPacketTest, HistoryNeedsAStatusAndReportsARefusal)
{
    ScopedFakeAdLists lists;
    lists->historyShown = true;
    EXPECT_FALSE(WriteJobJacketHistory("901", "0", 0, "", false, 0));
    EXPECT_TRUE(m_service->Procedures().empty());

    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"0"});
    EXPECT_FALSE(WriteJobJacketHistory("901", "1", 5, "", false, 0));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Unable to Update Comments in Database"});

    EXPECT_TRUE(lists->appendedHistory.empty());
    m_prompt->Clear();
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"78"});
    EXPECT_TRUE(WriteJobJacketHistory("901", "1", 5, "", false, 0));
    EXPECT_TRUE(Boxes().empty());
    // The page reads the entry the database holds (its action and statuses), once.
    EXPECT_EQ(lists->appendedHistory, std::vector<wxString>{"78/1/901"});
    EXPECT_TRUE(lists->insertedHistory.empty());
    const CProcedureCall last = m_service->Procedures().back();
    EXPECT_EQ(last.values[2], "Importing JobJacket Success");
    EXPECT_EQ(last.values[6], "1");
}

TEST_F(JobJacketPacketTest, AnInternetAdsStatusGoesToItsCampaignUnit)
{
    ScopedFakeAdLists lists;
    lists->historyShown = true;
    m_service->AnswerProcedure("PDU_KV_CHANGEINTERNETSTATUS", 0, 0, {"79"});
    EXPECT_TRUE(WriteJobJacketHistory("4000", "0", 5, "", true, 4100));
    EXPECT_EQ(lists->appendedHistory, std::vector<wxString>{"79/4100/4000"});
    EXPECT_TRUE(lists->insertedHistory.empty());
    const CProcedureCall last = m_service->Procedures().back();
    ASSERT_EQ(last.procedureName, "PDU_KV_CHANGEINTERNETSTATUS");
    EXPECT_EQ(last.values[0], "4000,");
    EXPECT_EQ(last.values[1], "4100,");
    EXPECT_EQ(last.values[2], "Importing JobJacket Success");
    EXPECT_EQ(last.values[6], "5");
}

// A job jacket often ends with a zip of its own, stored as it is (an .idml,
// a .docx, a font archive). Cut short by as little as one byte, its end
// record is gone and the inner archive's is the last one in the file: read
// through that, the archive seems to hold the inner files alone and to end
// there. An archive is whole only when its own end record closes the file.
TEST_F(JobJacketPacketTest, AnArchiveCutShortIsNeverTakenForWhole)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const std::string inner = ZipBytes({{"readme.txt", "read me first"}});
    const std::string whole =
        ZipBytes({{"job/4711.indd", "layout"}, {"job/logo.eps", "logo"}, {"job/fonts.zip", inner}}, true);
    const wxString path = m_files.File("ad/4711_20261213.zip");
    for (size_t cut = 200 + 1; cut-- > 0;)
    {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteFileBytes(path, whole.substr(0, whole.size() - cut)));
        Unpack("S:\\ad\\4711_20261213.zip", "Output");
        EXPECT_EQ(HistoryComments().size(), cut == 0 ? 1u : 0u);
        EXPECT_EQ(m_everyEntryCopied, cut == 0);
        EXPECT_EQ(FilesIn("ad").size(), cut == 0 ? 2u : 1u);
        if (cut == 0)
        {
            EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/fonts.zip")), inner);
            EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"), (std::vector<wxString>{"fonts.zip", "logo.eps"}));
        }
    }
}

// The end of a whole archive as other writers make it: a comment after the
// end record, or the ZIP64 records in front of it.
TEST_F(JobJacketPacketTest, AWholeArchiveEndedByAnyWriterIsWhole)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const std::string plain = ZipBytes({{"job/4711.indd", "layout"}, {"job/logo.eps", "logo"}});
    const size_t endAt = plain.size() - 22;
    ASSERT_EQ(plain.compare(endAt, 4, "PK\x05\x06"), 0);
    const auto number = [](uint64_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const std::string end = plain.substr(endAt);
    std::string commented = plain;
    commented.replace(endAt + 20, 2, number(9, 2));
    commented += "made here";
    // The ZIP64 end record and its locator, and the end record pointing on to them.
    const std::string end64 = "PK\x06\x06" + number(44, 8) + number(45, 2) + number(45, 2) + number(0, 8) +
                              end.substr(8, 2) + std::string(6, '\0') + end.substr(10, 2) + std::string(6, '\0') +
                              end.substr(12, 4) + std::string(4, '\0') + end.substr(16, 4) + std::string(4, '\0');
    const std::string locator = "PK\x06\x07" + number(0, 4) + number(endAt, 8) + number(1, 4);
    const std::string zip64 = plain.substr(0, endAt) + end64 + locator + "PK\x05\x06" + std::string(4, '\0') +
                              std::string(12, '\xFF') + number(0, 2);
    for (const auto& [what, bytes] : {std::make_pair("a comment", commented), std::make_pair("ZIP64", zip64)})
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_20261213.zip"), bytes));
        const size_t before = HistoryComments().size();
        EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
        EXPECT_TRUE(m_everyEntryCopied);
        EXPECT_EQ(HistoryComments().size(), before + 1);
        EXPECT_EQ(ReadFileBytes(m_files.File("ad/JobJacketCompTemp/logo.eps")), "logo");
        ASSERT_TRUE(wxRemoveFile(m_files.File("ad/JobJacketCompTemp/logo.eps")));
    }
}

// An entry's own header may name another file than the directory does (a
// path out of the folder): the directory's name is the one written, as
// with every reader that checks an archive through its directory.
TEST_F(JobJacketPacketTest, AnEntryIsWrittenUnderItsDirectorysNameOnly)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    std::string bytes = ZipBytes({{"job/4711.indd", "new layout"}});
    ASSERT_EQ(bytes.compare(30, 13, "job/4711.indd"), 0);
    bytes.replace(30, 13, "/tmp/x/../4.i");
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_20261213.zip"), bytes));
    PacketStop stop = PacketStop::None;
    EXPECT_TRUE(UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_20261213.zip", "Output", "4711", "Smith Ltd.", false,
                                     "901", 5, true, false, 0, m_statusSet, m_everyEntryCopied, nullptr, &stop));
    EXPECT_EQ(stop, PacketStop::None);
    EXPECT_EQ(ReadFileBytes(m_files.File("ad/4711.indd")), "new layout");
    EXPECT_EQ(FilesIn("ad"), (std::vector<wxString>{"4711.indd", "4711_20261213.zip"}));
    EXPECT_FALSE(wxFileName::Exists("/tmp/4.i"));
}

// An archive that does not say how its names are written is read one way,
// whatever the locale: names whose bytes are UTF-8 as UTF-8, others in the
// zip format's own code page 437 (where 0x81 is "ü").
TEST_F(JobJacketPacketTest, EntryNamesAreReadOneWayWhateverTheLocale)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    MakeZip({{"4711/Mxller.txt", "one"}, {"4711/abc.txt", "two"}});
    RenameEntry("4711/Mxller.txt", "4711/M\x81ller.txt");
    RenameEntry("4711/abc.txt", "4711/\xE5\xBA\x97.txt");
    EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
    EXPECT_TRUE(m_everyEntryCopied);
    EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"),
              (std::vector<wxString>{wxString::FromUTF8("M\xC3\xBCller.txt"), wxString::FromUTF8("\xE5\xBA\x97.txt")}));
}

// An entry whose name can be no file's of its own is not written, and is
// named as a person reads it: with no name left, one the program gives its
// unfinished files (which the component import would pass over), a line
// break or another control character (a component named over two lines).
// However many, one row names a few and counts them.
TEST_F(JobJacketPacketTest, AFileEntryWithoutAFileNameOfItsOwnIsNotCopied)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    MakeZip({{"job/4711.indd", "layout"},
             {"4711/xx", "two dots"},
             {"4711/y", "one dot"},
             {"4711/zzz", "blanks"},
             {"4711/.kvpart-logo.jpg", "a logo"},
             {"4711/bad\nname.jpg", "a logo"},
             {"4711/tab\tand\x7f.jpg", "a logo"}});
    RenameEntry("4711/xx", "4711/..");
    RenameEntry("4711/y", "4711/.");
    RenameEntry("4711/zzz", "4711/   ");
    EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
    EXPECT_FALSE(m_everyEntryCopied);
    EXPECT_EQ(HistoryComments(),
              (std::vector<std::string>{"The file S:\\ad\\4711.indd is copied",
                                        "6 files of the job jacket are not copied: 4711/.. (its name leaves no name of "
                                        "a file of its own); 4711/. (its name leaves no name of a file of its own); "
                                        "4711/    (its name leaves no name of a file of its own); and 3 more."}));
    EXPECT_EQ(FilesIn("ad"), (std::vector<wxString>{"4711.indd", "4711_20261213.zip"}));
    const std::string log = LogText();
    for (const char* told : {"The file 4711/.kvpart-logo.jpg is not copied: its name is one the program gives its "
                             "unfinished files.",
                             "The file 4711/bad\\nname.jpg is not copied: its name holds a line break or another "
                             "control character.",
                             "The file 4711/tab\\tand\\x7F.jpg is not copied"})
        EXPECT_NE(log.find(told), std::string::npos) << told << " in " << log;
}

// The share's one rule for names holds for a job jacket's entries as on
// every other road: an entry the share cannot hold as it stands is not
// written anywhere, and the log names it with the rule's reason.
TEST_F(JobJacketPacketTest, AnEntryTheShareCannotHoldIsNotWritten)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    std::vector<std::pair<wxString, std::string>> entries{{"job/4711.indd", "layout"}};
    for (const ShareNameCase& c : RefusedShareNames())
        entries.emplace_back("4711/" + wxString::FromUTF8(c.name), "a logo");
    for (const std::string& name : TakenShareNames())
        entries.emplace_back("4711/" + wxString::FromUTF8(name), "a logo");
    MakeZip(entries);
    EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
    EXPECT_FALSE(m_everyEntryCopied);
    std::vector<wxString> taken;
    for (const std::string& name : TakenShareNames())
        taken.push_back(wxString::FromUTF8(name));
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(FilesIn("ad/JobJacketCompTemp"), taken);
    // The log names the first 20 with their reasons, in the system's code
    // page, and counts the rest.
    const std::string log = LogText();
    const std::vector<ShareNameCase>& refused = RefusedShareNames();
    constexpr size_t kLogged = 20;
    for (size_t i = 0; i < refused.size() && i < kLogged; ++i)
    {
        const std::string told = ToSystemCodePage("The file 4711/" + ReadableName(wxString::FromUTF8(refused[i].name)) +
                                                  " is not copied: its name");
        const size_t at = log.find(told);
        ASSERT_NE(at, std::string::npos) << told << " in " << log;
        EXPECT_NE(log.substr(at, log.find('\n', at) - at).find(refused[i].why), std::string::npos) << told;
    }
    if (refused.size() > kLogged)
        EXPECT_NE(log.find(std::to_string(refused.size() - kLogged) + " more files of the job jacket are not copied."),
                  std::string::npos);
}

// An entry's name may be 65,535 bytes long: the row and the log lines that
// name it show its start and its end, not all of it.
TEST_F(JobJacketPacketTest, AnEntryOfAHugeNameIsToldInARowOfBoundedLength)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const wxString huge = "4711/start" + wxString(60000, 'n') + "end.jpg";
    MakeZip({{"job/4711.indd", "layout"}, {huge, "a logo"}, {huge + "2", "another"}});
    EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
    EXPECT_FALSE(m_everyEntryCopied);
    const std::vector<std::string> rows = HistoryComments();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[1].size(), 1000u);
    EXPECT_EQ(rows[1].rfind("2 files of the job jacket are not copied: 4711/startnnn", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find("nnnend.jpg (its name is 60012 bytes long"), std::string::npos) << rows[1];
    EXPECT_LT(LogText().size(), 4000u);
}

TEST_F(JobJacketPacketTest, AnEntryAnotherEntryWouldReplaceOrANamedFolderWithDataKeepsTheArchive)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const struct
    {
        const char* what;
        std::vector<std::pair<wxString, std::string>> entries;
        std::pair<std::string, std::string> renamed;  // an entry given a name the zip writer would not write
        const char* file;                              // a file of the share and the bytes it keeps
        const char* bytes;
        std::string told;
    } cases[] = {
        {"two folders' files of one name",
         {{"4711/Links/logo.tif", "first"}, {"4711/Links/old/logo.tif", "second"}}, {},
         "ad/JobJacketCompTemp/logo.tif", "first",
         "The file 4711/Links/old/logo.tif is not copied: 4711/Links/logo.tif of the same job jacket has its name."},
        {"one name behind either separator",
         {{"4711\\a\\logo.tif", "first"}, {"4711/b/logo.tif", "second"}}, {}, "ad/JobJacketCompTemp/logo.tif",
         "first", "The file 4711/b/logo.tif is not copied: 4711\\a\\logo.tif of the same job jacket has its name."},
        // The share, a Windows file server, takes these for one file (and
        // names in two Unicode forms: ShareNameKey).
        {"one name in another case",
         {{"4711/Links/Logo.tif", "first"}, {"4711/LOGO.TIF", "second"}}, {}, "ad/JobJacketCompTemp/Logo.tif",
         "first", "The file 4711/LOGO.TIF is not copied: 4711/Links/Logo.tif of the same job jacket has its name."},
        {"two layouts named after the ad",
         {{"job/4711.indd", "current"}, {"old/4711 v1.indd", "older"}}, {}, "ad/4711.indd", "current",
         "The file old/4711 v1.indd is not copied: job/4711.indd of the same job jacket has its name."},
        {"a file named as a folder", {{"job/4711.indd", "layout"}, {"4711/notesX", "data"}},
         {"4711/notesX", "4711/notes/"}, "ad/4711.indd", "layout",
         "The file 4711/notes/ is not copied: its name is a folder's."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeZip(c.entries);
        if (!c.renamed.first.empty())
            RenameEntry(c.renamed.first, c.renamed.second);
        const size_t before = HistoryComments().size();
        EXPECT_TRUE(Unpack("S:\\ad\\4711_20261213.zip", "Output"));
        EXPECT_FALSE(m_everyEntryCopied);
        const std::vector<std::string> comments = HistoryComments();
        EXPECT_NE(std::find(comments.begin() + static_cast<long>(before), comments.end(), c.told), comments.end())
            << ::testing::PrintToString(comments);
        EXPECT_EQ(ReadFileBytes(m_files.File(c.file)), c.bytes);
        wxFileName::Rmdir(m_files.File("ad"), wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ad"), 0777, wxPATH_MKDIR_FULL));
    }
}

// Whoever can write the share may plant links and swap folders, also while
// an archive is unpacked. A folder of the user's own stays as it was: nothing
// in it is read onto the share, changed or removed, and nothing is added.
TEST_F(JobJacketPacketTest, TheUnpackGoesThroughNoLinkOnTheShare)
{
    const PreviewRendering rendering;
    wxString library;
    ASSERT_TRUE(LocateGhostscript(library)) << "scripts/install-deps.sh installs Ghostscript";
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    const std::string archive = ZipBytes({{"job/logo.eps", "logo"},
                                          {"job/4711.indd", "layout"},
                                          {"job/logo.txt", "the logo"},
                                          {"job/4711.txt", "notes"}});
    const std::string proofArchive = ZipBytes({{"job/4711.pdf", "proof"}, {"job/4711.indd", "layout"}});
    const auto link = [](const wxString& target, const wxString& at) {
        ASSERT_EQ(::symlink(target.fn_str(), at.fn_str()), 0) << at;
    };
    const auto unlinkFolder = [](const wxString& folder) { ASSERT_TRUE(wxFileName::Rmdir(folder)) << folder; };
    struct Row
    {
        const char* what;
        const char* reason;
        const std::string& archive;
        // Plants links; may change the ad folder the unpack is given.
        std::function<void(const TempDir& share, const TempDir& mine, wxString& adFolder)> plant;
        std::function<void(const TempDir& share)> expect;
    };
    const Row rows[] = {
        {"the ad folder swapped for a link to the user's folder between two entries", "Output", archive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             m_steps->afterHistory = [&share, &mine] {
                 ASSERT_TRUE(wxRenameFile(share.File("ad"), share.File("ad.old")));
                 ASSERT_EQ(::symlink(mine.Path().fn_str(), share.File("ad").fn_str()), 0);
             };
         },
         [](const TempDir& share) {
             // The component folder the unpack made stays the one it writes to.
             EXPECT_EQ(ReadFileBytes(share.File("ad.old/JobJacketCompTemp/logo.txt")), "the logo");
             EXPECT_EQ(ReadFileBytes(share.File("ad.old/4711.indd")), "layout");
         }},
        {"the archive's folder a link to the user's folder", "Output", archive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             ASSERT_TRUE(wxRenameFile(share.File("ad/4711_20261213.zip"), mine.File("4711_20261213.zip")));
             unlinkFolder(share.File("ad"));
             link(mine.Path(), share.File("ad"));
         },
         nullptr},
        {"an ad folder that steps out with \\..", "Output", archive,
         [&](const TempDir& share, const TempDir& mine, wxString& adFolder) {
             ASSERT_TRUE(wxRenameFile(share.File("ad/4711_20261213.zip"), mine.File("4711_20261213.zip")));
             adFolder = "S:\\ad\\..\\..\\" + wxFileName(mine.Path()).GetFullName();
         },
         nullptr},
        {"a target's folder a link to the user's folder", "Proof", proofArchive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             unlinkFolder(share.File("proof/colour"));
             link(mine.Path(), share.File("proof/colour"));
         },
         [](const TempDir& share) { EXPECT_EQ(ReadFileBytes(share.File("ad/4711.indd")), "layout"); }},
        {"old previews: links in the ad folder", "Output", archive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             link(mine.Path(), share.File("ad/sub"));
             link(mine.File("4711.jpg"), share.File("ad/4711_v2.jpg"));
         },
         [](const TempDir& share) {
             struct stat st;
             EXPECT_TRUE(::lstat(share.File("ad/sub").fn_str(), &st) == 0 && S_ISLNK(st.st_mode));
             EXPECT_NE(::lstat(share.File("ad/4711_v2.jpg").fn_str(), &st), 0);
         }},
        {"the final output the preview is made from, a link to the user's EPS", "Proof", proofArchive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             link(mine.File("secret.eps"), share.File("ad/4711_Final.eps"));
         },
         [](const TempDir& share) { EXPECT_FALSE(wxFileName::Exists(share.File("eproof/4711.jpg"))); }},
        {"the preview's target a link to where the user has no file yet", "Proof", proofArchive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             ASSERT_TRUE(WriteFileBytes(share.File("ad/4711_Final.eps"), BoxEps(0, 0, 100, 50)));
             link(mine.File("new.jpg"), share.File("eproof/4711.jpg"));
         },
         [](const TempDir& share) {
             struct stat st;
             EXPECT_TRUE(::lstat(share.File("eproof/4711.jpg").fn_str(), &st) == 0 && S_ISREG(st.st_mode));
             EXPECT_EQ(ReadFileBytes(share.File("eproof/4711.jpg")).substr(0, 2), "\xff\xd8");
         }},
        {"the preview's folder a link to the user's folder", "Proof", proofArchive,
         [&](const TempDir& share, const TempDir& mine, wxString&) {
             ASSERT_TRUE(WriteFileBytes(share.File("ad/4711_Final.eps"), BoxEps(0, 0, 100, 50)));
             unlinkFolder(share.File("eproof"));
             link(mine.Path(), share.File("eproof"));
         },
         nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TempDir share, mine;
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", share.Path()}});
        for (const char* folder : {"ad", "proof/colour", "proof/bw", "eproof", "final/colour", "specified"})
            ASSERT_TRUE(wxFileName::Mkdir(share.File(folder), 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFileBytes(share.File("ad/4711_20261213.zip"), row.archive));
        ASSERT_TRUE(wxFileName::Mkdir(mine.File("JobJacketCompTemp"), 0700));
        for (const char* file : {"logo.txt", "JobJacketCompTemp/logo.txt", "4711.txt", "4711.jpg", "4711_v1.jpg",
                                 "4711.pdf", "victim.jpg"})
            ASSERT_TRUE(WriteFileBytes(mine.File(file), std::string("mine: ") + file));
        ASSERT_TRUE(WriteFileBytes(mine.File("secret.eps"), BoxEps(0, 0, 60, 60, "% mine: secret\n")));
        wxString adFolder = "S:\\ad";
        row.plant(share, mine, adFolder);
        const std::map<std::string, std::string> before = FolderSnapshot(mine);

        bool statusSet = false, everyEntryCopied = false;
        UnZipJobJacketPacket(adFolder, adFolder + "\\4711_20261213.zip", row.reason, "4711", "Smith Ltd.", false,
                             "901", 5, true, false, 0, statusSet, everyEntryCopied);
        m_steps->afterHistory = nullptr;

        EXPECT_EQ(SnapshotChanges(before, FolderSnapshot(mine)), std::vector<std::string>{});
        for (const auto& [path, bytes] : FolderSnapshot(share))
            EXPECT_EQ(bytes.find("mine:"), std::string::npos) << path;
        if (row.expect)
            row.expect(share);
    }
}

TEST_F(JobJacketPacketTest, TheProofPreviewIsMadeFromAFinalOutputWhateverTheCaseOfItsExtension)
{
    const PreviewRendering rendering;
    wxString library;
    ASSERT_TRUE(LocateGhostscript(library)) << "scripts/install-deps.sh installs Ghostscript";
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"77"});
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_20261213.zip"), ZipBytes({{"job/4711.pdf", "proof"}})));
    ASSERT_TRUE(WriteFileBytes(m_files.File("ad/4711_Final.EPS"), BoxEps(0, 0, 100, 50)));
    bool statusSet = false, everyEntryCopied = false;
    UnZipJobJacketPacket("S:\\ad", "S:\\ad\\4711_20261213.zip", "Proof", "4711", "Smith Ltd.", false, "901", 5, true,
                         false, 0, statusSet, everyEntryCopied);
    EXPECT_EQ(ReadFileBytes(m_files.File("eproof/4711.jpg")).substr(0, 2), "\xff\xd8");
}
