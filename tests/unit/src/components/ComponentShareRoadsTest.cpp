// Every road of the components to their files on the share, with a link
// planted where a road reads, where it writes and in a folder on the way,
// and with names from stored data that step out with "\..": a folder of the
// user's own beside the share must come out as it went in, and none of its
// files may turn up on the share. An import whose source lies on the share
// (a plug-in's request, a drop) is such a road too, in any spelling of the
// source: the share's Windows path, its local path, or a path through a link
// of the user's own to the share.
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Session/ComponentFolders.h"
#include "platform/SystemPaths.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportIntake.h"
#include "tests/support/ComponentShare.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/StoredStatuses.h"
#include "tests/support/SparseFile.h"

#include <wx/log.h>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The text serves as the key for the fake service's answer: Fresh() answers it with an ordinary
// component, and the case of the stepping extension answers the same text again with another
// graphic type.
const std::string kRoadDetails = ComponentDetailsSql("12");
// A graphic type whose stored extension steps out of the component's folder.
const int32_t kSteppingType = 9;

/// Everything in a folder, by path below it, without following a link: a
/// file's bytes, a folder, or a link's target.
struct RoadEntry
{
    // One of "link", "folder" or "file". Whatever is neither a link nor a folder is listed as a
    // file.
    std::string kind;
    std::string bytes;
    /// A file's mode and inode: the same file, not one made anew.
    std::string facts;
    // Links and folders carry no facts, so they compare by kind and target alone. For a file, the
    // inode shows a delete followed by a new file with the same bytes, which a comparison of the
    // bytes would miss.
    bool operator==(const RoadEntry& other) const
    {
        return kind == other.kind && bytes == other.bytes && facts == other.facts;
    }
};

// Walks depth first and adds to `entries` with paths relative to `root`; `below` is empty for the
// root itself. The names are gathered and the folder closed before the descent, so no folder stays
// open while its subfolders are read.
void ListAll(const std::string& root, const std::string& below, std::map<std::string, RoadEntry>& entries)
{
    // A folder that cannot be opened adds no entries, and that is no failure here. For the user's
    // files the comparison with the earlier list would still show them as gone.
    DIR* dir = ::opendir((root + "/" + below).c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names)
    {
        // At the root the name stands alone, "12.tif"; further down it grows to "Comp/Ads/12". The
        // expectations print this path when they fail.
        const std::string relative = below.empty() ? name : below + "/" + name;
        const std::string local = root + "/" + relative;
        struct stat st;
        // lstat looks at the link itself. With stat, a planted link would count as the file or
        // folder it points to, the walk would run into the user's folder, and his files would seem
        // to lie on the share.
        if (::lstat(local.c_str(), &st) != 0)
            continue;
        RoadEntry& entry = entries[relative];
        if (S_ISLNK(st.st_mode))
        {
            char target[4096];
            // readlink writes no closing zero, so the string is built from the returned length. A
            // failure, -1, gives an empty target.
            const ssize_t n = ::readlink(local.c_str(), target, sizeof target);
            entry = {"link", std::string(target, n > 0 ? static_cast<size_t>(n) : 0), ""};
        }
        else if (S_ISDIR(st.st_mode))
        {
            // The folder is entered before its contents are walked, so an empty folder that a road
            // makes beside the user's files is seen too.
            entry = {"folder", "", ""};
            ListAll(root, relative, entries);
        }
        else
            entry = {"file", ReadFileBytes(wxString(local.c_str(), *wxConvFileName)),
                     std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_ino)};
    }
}

std::map<std::string, RoadEntry> ListAll(const wxString& root)
{
    std::map<std::string, RoadEntry> entries;
    ListAll(std::string(root.fn_str()), std::string(), entries);
    return entries;
}

// Holds the two sides of each case: the share, on which component 12 exists and 77 is the id given
// to a new one, and the user's folder beside it. A case calls Fresh(), plants its link or name,
// runs one road and then compares the user's folder with the list taken in Fresh().
class ComponentShareRoadsTest : public DbTestFixture
{
protected:
    // The program's temporary folder is set back here because it names m_programTemp, which is
    // removed with the fixture; a later test would otherwise be sent to a folder that no longer
    // exists.
    void TearDown() override
    {
        m_share.reset();
        CSystemPaths::ReplaceTempFolder(wxString());
        DbTestFixture::TearDown();
    }

    /// A fresh share, service and user's folder for the next case.
    void Fresh()
    {
        m_mine.emplace();
        // Several names are those the roads look for, so a link to the whole folder leads to a
        // real file: with Arch/Ads/12 linked here, Arch/Ads/12/12.tif is the user's own 12.tif.
        // Each file's text contains its name, so a copy can be traced to its source whatever it is
        // called on the share.
        for (const char* file : {"secret.txt", "12.tif", "12.pdf", "12.jpg", ".bashrc"})
            ASSERT_TRUE(WriteFileBytes(m_mine->File(file), std::string("the user's own ") + file));
        // Taken before a link is planted or a road runs. The plants go into the share, so any
        // later difference in this folder comes from the road.
        m_mineBefore = ListAll(m_mine->Path());

        m_share.reset();
        m_share.emplace();
        // The program's own picture maker, not the test's recording one.
        IComponentPictureMaker::Replace(nullptr);
        CGraphicTypeTbl::Instance()->Insert(kSteppingType, {Stepping(6, "12.pdf"), false});
        // A new fake for each case, so that Sent() and Procedures() tell of this case alone.
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        // The id of the component that an import or a copy makes. This is why the new files are
        // looked for as 77.tif, 77.pdf and 77.jpg in folders named 77.
        m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"77"});
        m_service->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 0, {"1"});
        m_service->AnswerProcedure("PDU_KV_CLCHANGESTATUS", 0, 0, {"900"});
        AnswerStoredComponentsWithoutStatus(*m_service);
        // The file facts' write that registers a preview, done as the service does it.
        m_service->AnswerWritesStartingWith("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ");
        // The status is written in two spellings, and both need an answer. They differ in letter
        // case, and Sent() compares exactly: the second is the one expected after Reactivate().
        m_service->AnswerWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE GRAPHICADLOGOID IN (12)", 0, true);
        m_service->AnswerWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12", 0, true);
        // C9 is the graphic type. Type 1 leads to the original 12.pdf here; one case answers 9,
        // kSteppingType, in its place.
        m_service->Answer(kRoadDetails, ResultXml({{{"C1", "12"}, {"C3", "logo"}, {"C9", "1"}, {"C15", "1"}}}));

        // What the share holds before each road runs.
        for (const char* file : {"Comp/Ads/12/Original/12.pdf", "Comp/Ads/12/LowRes/12.jpg",
                                 "Comp/Ads/12/HighRes/12.jpg", "Arch/Ads/12/12.tif", "ArchLow/Ads/12/12.tif",
                                 "ArchHigh/Ads/12/12.tif", "Live/Original/12.tif", "Live/Original/12.jpg"})
            m_share->Put(file, ComponentFileBytes(file, std::string("the share's ") + file));
        // The two target folders of Regenerate() start out empty, so a picture found there
        // afterwards was made by the road.
        for (const char* folder : {"Live/HighRes", "Live/LowRes"})
            wxFileName::Mkdir(m_share->Local(folder), 0777, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteFileBytes(m_dir.File("logo.tif"), "the logo being imported"));
        // Its text differs from that of the logo in m_dir, so the bytes of 77.tif tell which of
        // the two sources was imported.
        m_share->Put("ads/4711/logo.tif", "the share's logo");
        // A link of the user's own to the share, and a temporary folder of
        // the program's elsewhere: local paths below it are walked from it.
        m_desk.emplace();
        // Gives a third spelling of a share path: share/ads/4711/logo.tif below m_desk is the same
        // file as S:\ads\4711\logo.tif, though its text names neither the share's letter nor its
        // local folder.
        ASSERT_EQ(::symlink(m_share->share.Path().fn_str(), m_desk->File("share").fn_str()), 0);
        CSystemPaths::ReplaceTempFolder(m_programTemp.Path());
    }

    /// A name that, joined below a folder `levels` deep in the share, names
    /// `file` in the user's folder.
    wxString Stepping(int levels, const wxString& file) const
    {
        wxString name = "x";
        for (int i = 0; i < levels; ++i)
            name << "\\..";
        return name << "\\" << wxFileName(m_mine->Path()).GetFullName() << "\\" << file;
    }
    /// A link at `at` in the share to `target` in the user's folder ("" = the folder itself).
    void Link(const std::string& at, const std::string& target)
    {
        // Whatever stands at `at` has to go first, since symlink fails on a name that exists.
        // unlink removes a file or an older link, Rmdir a folder with its contents; the one that
        // does not apply fails, and its message is silenced.
        const wxString local = m_share->Local(at);
        ::unlink(local.fn_str());
        {
            wxLogNull quiet;
            wxFileName::Rmdir(local, wxPATH_RMDIR_RECURSIVE);
        }
        // A link may be wanted where the road has not been yet, as at Comp/Ads/77/Original/77.tif,
        // so the folders above it are made here.
        wxFileName::Mkdir(wxFileName(local).GetPath(), 0777, wxPATH_MKDIR_FULL);
        // The target need not exist. A link to "new.tif" dangles, and a road that wrote through it
        // would make that file in the user's folder, where the comparison finds it as new.
        const wxString to = target.empty() ? m_mine->Path() : m_mine->File(target);
        ASSERT_EQ(::symlink(to.fn_str(), local.fn_str()), 0) << at;
    }
    // Also used to make the "x" or "12.x" that a stepping name passes through: the local file
    // system resolves ".." only after a folder that exists, so without it the name would fail for
    // a reason other than the road's own check.
    void Folder(const std::string& at) { wxFileName::Mkdir(m_share->Local(at), 0777, wxPATH_MKDIR_FULL); }
    /// `at` in the share made a second name of the share's file `file`,
    /// which gets the permission bits `mode`.
    void HardLink(const std::string& file, const std::string& at, mode_t mode)
    {
        // `file` must be on the share already. The bits belong to the file and not to a name, so
        // setting them here sets them for the second name too.
        ASSERT_EQ(::chmod(m_share->Local(file).fn_str(), mode), 0) << file;
        ::unlink(m_share->Local(at).fn_str());
        wxFileName::Mkdir(wxFileName(m_share->Local(at)).GetPath(), 0777, wxPATH_MKDIR_FULL);
        ASSERT_EQ(::link(m_share->Local(file).fn_str(), m_share->Local(at).fn_str()), 0) << at;
    }
    // Finds a part of a statement, with letter case counted, among those sent since the last
    // Fresh().
    bool Sent(const std::string& statement) const
    {
        for (const std::string& sent : m_service->Sent())
            if (sent.find(statement) != std::string::npos)
                return true;
        return false;
    }
    // The permission bits, or 0 when there is no such file, so a missing copy fails the comparison
    // with 0640 or 0664 as well.
    static mode_t Mode(const wxString& local)
    {
        struct stat st;
        return ::stat(local.fn_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // Looks three ways: each earlier entry is still there and equal, nothing was added beside
    // them, and no file on the share has the bytes of one of them. The last is by content, so a
    // copy under a new name is found too.
    void ExpectMineUntouchedAndNotOnTheShare() const
    {
        const std::map<std::string, RoadEntry> mine = ListAll(m_mine->Path());
        for (const auto& before : m_mineBefore)
        {
            const auto now = mine.find(before.first);
            EXPECT_TRUE(now != mine.end() && now->second == before.second) << "changed or gone: " << before.first;
        }
        // Catches what the loop above cannot see, such as the new.tif made through a dangling link
        // or a component's folders made in the user's folder.
        for (const auto& now : mine)
            EXPECT_TRUE(m_mineBefore.count(now.first)) << "new beside the user's files: " << now.first;
        // The planted link is itself in this list, as a "link" whose bytes are its target. Asking
        // for "file" keeps it from being taken for a copy.
        for (const auto& entry : ListAll(m_share->share.Path()))
            for (const auto& before : m_mineBefore)
                EXPECT_FALSE(entry.second.kind == "file" && entry.second.bytes == before.second.bytes)
                    << before.first << " is on the share as " << entry.first;
    }

    // The roads.
    void Import(const wxString& source)
    {
        CComponentFileInfo record;
        // The extension comes from this record and not from the source's name, so even an import
        // of secret.txt would be stored as 77.tif.
        record.extension = "tif";
        record.productionGroupName = "Ads";
        record.productionGroupId = "1";
        // What the road reports is not looked at here. The tests judge an import by the files it
        // leaves.
        int outcome = 0;
        const bool skip = false;
        wxString original;
        CChecksumLook look;
        ImportComponentFiles(source, record, {"A1"}, {0}, {"C9"}, {0}, outcome, {"100"}, {"Black"}, {0}, &skip,
                             original, wxString(), look);
    }
    void Import() { Import(m_dir.File("logo.tif")); }
    /// The drop's road, which takes its own copy of the source first.
    bool Drop(const wxString& source)
    {
        // Only the group is set. The result is handed back because the test of refusals expects
        // false.
        CComponentImportSettings settings;
        settings.productionGroupId = "1";
        settings.productionGroupName = "Ads";
        return ImportDroppedFile(source, true, settings, CDropTargets(), CDroppedFileOps());
    }
    void CopyToGroup()
    {
        // Copies component 12 from group "1", kept under Comp/Ads, to group "2", kept under
        // Comp/Classified. The new id and path are dropped; the tests look at the files.
        wxString newId, path;
        CAssociatedAdInfo ad;
        ad.adNumber = "A1";
        ad.adId = "100";
        CComponentMatch first;
        CopyComponentToProductionGroup("12", "1", "2", {ad}, 555, newId, path, 1, first);
    }
    static CComponentRow Row()
    {
        CComponentRow row;
        row.id = "12";
        row.productionGroupId = "1";
        row.extension = "tif";
        return row;
    }
    void Restore()
    {
        CComponentStatusChange change;
        change.reactivate = true;
        ApplyComponentStatusChange({"12"}, {Row()}, change);
        // Run for what it does on the share, so that this step too meets the planted link. Its
        // answer is dropped here; tests that need it ask again after Restore().
        IsComponentRestored(Row());
    }
    // The lists go together by position, one entry each, for component 12 with the extension
    // "tif".
    void Reactivate() { ReactivateComponents({"12"}, {"1"}, {"1"}, {"tif"}); }
    void Regenerate(const wxString& extension)
    {
        CComponentFileInfo info;
        info.id = "12";
        info.extension = extension;
        wxString original = "S:\\Live\\Original\\", alternate = "S:\\Alt\\", high = "S:\\Live\\HighRes\\",
                 low = "S:\\Live\\LowRes\\";
        RegenerateComponentPreview(info, original, alternate, high, low);
    }
    void MakeFolders()
    {
        // The three paths are dropped: what counts is what the call leaves on the share and in the
        // user's folder.
        wxString original, low, high;
        BuildComponentFilePath("Ads", "12", &original, &low, &high);
    }

    // Optional so that Fresh() can replace the share, and the two folders below, between the cases
    // of one test. They are empty until the first Fresh().
    std::optional<ComponentShare> m_share;
    std::optional<TempDir> m_mine;
    std::optional<TempDir> m_desk;
    // Stays the same for all cases of a test, unlike the folders above.
    TempDir m_programTemp;
    std::map<std::string, RoadEntry> m_mineBefore;
};
} // namespace

TEST_F(ComponentShareRoadsTest, NoRoadReadsWritesOrMakesAnythingThroughALinkOrAStoredStepOut)
{
    // Both steps are functions because the tables are built before Fresh(), when there is no share
    // and no user's folder yet, and because their paths change with each case.
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        std::function<void()> road;
    };
    // The group's folder becomes S:\x\..\.. followed by the user's folder and a closing backslash.
    // From x, one step leads to the share's root and the second out of it, so a road that joined
    // its file names to this would work in the user's folder.
    const auto steppingGroupFolder = [this] {
        Folder("x");
        CompGroupPrefsList[0].m_compFileServPath = "S:\\" + Stepping(2, "");
    };
    const std::vector<Case> cases = {
        // The import: its source is the user's own file, read as it stands.
        {"import: a dangling link where the original goes", [&] { Link("Comp/Ads/77/Original/77.tif", "new.tif"); },
         [&] { Import(); }},
        {"import: a dangling link where the thumbnail goes", [&] { Link("Comp/Ads/77/LowRes/77.tif", "new.tif"); },
         [&] { Import(); }},
        {"import: the original's folder a link", [&] { Link("Comp/Ads/77/Original", ""); }, [&] { Import(); }},
        {"import: the component's folder a link", [&] { Link("Comp/Ads/77", ""); }, [&] { Import(); }},
        {"import: the group's stored folder steps out", steppingGroupFolder, [&] { Import(); }},

        // The import of a file that lies on the share.
        {"import from the share: the source a link", [&] { Link("ads/4711/logo.tif", "secret.txt"); },
         [&] { Import("S:\\ads\\4711\\logo.tif"); }},
        {"import from the share: the source's folder a link", [&] { Link("ads/4711", ""); },
         [&] { Import("S:\\ads\\4711\\secret.txt"); }},
        {"import from the share: a name that steps out", [] {},
         [&] { Import("S:\\ads\\" + Stepping(3, "secret.txt")); }},
        {"import from the share, spelt locally: the source a link", [&] { Link("ads/4711/logo.tif", "secret.txt"); },
         [&] { Import(m_share->Local("ads/4711/logo.tif")); }},
        {"import from the share, spelt locally: a name that steps out", [] {},
         [&] { Import(m_share->Local("ads/") + Stepping(3, "secret.txt")); }},
        {"import from the share through the user's link to it: the folder a link", [&] { Link("ads/4711", ""); },
         [&] { Import(m_desk->File("share/ads/4711/12.pdf")); }},
        {"drop from the share: the source a link", [&] { Link("ads/4711/logo.tif", "12.tif"); },
         [&] { Drop("S:\\ads\\4711\\logo.tif"); }},
        {"drop from the share through the user's link to it: the source a link",
         [&] { Link("ads/4711/logo.tif", "12.jpg"); }, [&] { Drop(m_desk->File("share/ads/4711/logo.tif")); }},

        {"copy to a group: the original a link", [&] { Link("Comp/Ads/12/Original/12.pdf", "12.pdf"); },
         [&] { CopyToGroup(); }},
        {"copy to a group: a source folder a link", [&] { Link("Comp/Ads/12/LowRes", ""); }, [&] { CopyToGroup(); }},
        {"copy to a group: a dangling link where the copy goes",
         [&] { Link("Comp/Classified/77/Original/77.pdf", "new.pdf"); }, [&] { CopyToGroup(); }},
        {"copy to a group: the target's folder a link", [&] { Link("Comp/Classified/77/HighRes", ""); },
         [&] { CopyToGroup(); }},
        {"copy to a group: the stored extension steps out",
         [&] {
             // Replaces the answer given in Fresh(): type 9 brings the extension that steps out,
             // both for the source's name, 12, and for the copy's, 77.
             m_service->Answer(kRoadDetails, ResultXml({{{"C1", "12"}, {"C9", "9"}, {"C15", "1"}}}));
             // With 12.x and 77.x in place, the stepping path could be resolved for reading and
             // for writing alike, so what stops it has to be the road.
             Folder("Comp/Ads/12/Original/12.x");
             Folder("Comp/Classified/77/Original/77.x");
         },
         [&] { CopyToGroup(); }},

        {"restore: the archived original a link", [&] { Link("Arch/Ads/12/12.tif", "12.tif"); }, [&] { Restore(); }},
        {"restore: the archive folder a link", [&] { Link("Arch/Ads/12", ""); }, [&] { Restore(); }},
        {"restore: a dangling link where the original goes", [&] { Link("Comp/Ads/12/Original/12.tif", "new.tif"); },
         [&] { Restore(); }},
        {"restore: the original's folder a link", [&] { Link("Comp/Ads/12/Original", ""); }, [&] { Restore(); }},
        {"restore: the component's folder a link", [&] { Link("Comp/Ads/12", ""); }, [&] { Restore(); }},
        {"restore: a listed name steps out",
         [&] { m_share->Put("Arch/Ads/12/" + Stepping(3, "secret.txt").ToStdString(), "odd"); }, [&] { Restore(); }},
        {"reactivate: the archive folder a link", [&] { Link("Arch/Ads/12", ""); }, [&] { Reactivate(); }},
        {"reactivate: the original's folder a link", [&] { Link("Comp/Ads/12/Original", ""); },
         [&] { Reactivate(); }},
        {"reactivate: the thumbnails' archive a link", [&] { Link("ArchLow/Ads/12", ""); }, [&] { Reactivate(); }},

        {"regenerate: the file a link", [&] { Link("Live/Original/12.tif", "12.tif"); }, [&] { Regenerate("tif"); }},
        {"regenerate: the file's folder a link", [&] { Link("Live/Original", ""); }, [&] { Regenerate("tif"); }},
        {"regenerate: a dangling link where the thumbnail goes", [&] { Link("Live/LowRes/12.tif", "new.tif"); },
         [&] { Regenerate("tif"); }},
        {"regenerate: a dangling link where the preview goes", [&] { Link("Live/HighRes/12.jpg", "new.jpg"); },
         [&] { Regenerate("jpg"); }},
        {"regenerate: the thumbnails' folder a link", [&] { Link("Live/LowRes", ""); }, [&] { Regenerate("tif"); }},
        {"regenerate: the stored extension steps out",
         [&] {
             // Live/Original/12.x is three deep, so the extension needs four steps back. The
             // folder is made in all three places because the original is read in one and pictures
             // are written to the other two.
             for (const char* folder : {"Live/Original/12.x", "Live/LowRes/12.x", "Live/HighRes/12.x"})
                 Folder(folder);
         },
         [&] { Regenerate(Stepping(4, "12.tif")); }},

        {"folders: the group's folder a link", [&] { Link("Comp/Ads", ""); }, [&] { MakeFolders(); }},
        {"folders: the component's folder a link", [&] { Link("Comp/Ads/12", ""); }, [&] { MakeFolders(); }},
        {"folders: the group's stored folder steps out", steppingGroupFolder, [&] { MakeFolders(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The order matters: Fresh() replaces the share, so a link planted before it would be
        // lost, and the user's files must be listed before the road runs.
        Fresh();
        c.plant();
        c.road();
        ExpectMineUntouchedAndNotOnTheShare();
    }
}

// What an import from the share did not take reaches the user as what it is:
// the file named, and why, in the road's own message.
TEST_F(ComponentShareRoadsTest, AnImportFromTheShareSaysWhatItDidNotTake)
{
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        std::function<wxString()> source;
        // The part of the message between "was not imported: " and the closing full stop.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"the source a link", [&] { Link("ads/4711/logo.tif", "secret.txt"); },
         [] { return wxString("S:\\ads\\4711\\logo.tif"); }, "it is a link, and such a link is not followed"},
        {"the source's folder a link", [&] { Link("ads/4711", ""); },
         [] { return wxString("S:\\ads\\4711\\secret.txt"); },
         "a link stands on the way to it, and such a link is not followed"},
        {"a name that steps out", [] {}, [&] { return "S:\\ads\\" + Stepping(3, "secret.txt"); },
         "its path names no file of its own (a part \"..\" is not followed)"},
        {"spelt locally, the source a link", [&] { Link("ads/4711/logo.tif", "secret.txt"); },
         [&] { return m_share->Local("ads/4711/logo.tif"); }, "it is a link, and such a link is not followed"},
        {"through the user's link to the share, the source a link", [&] { Link("ads/4711/logo.tif", "secret.txt"); },
         [&] { return m_desk->File("share/ads/4711/logo.tif"); }, "it is a link, and such a link is not followed"},
        {"the source a folder", [&] { Folder("ads/4711/folder.tif"); },
         [] { return wxString("S:\\ads\\4711\\folder.tif"); }, "it is not a file that can be read"},
        // A path that ends in a separator names no file, whatever its last folder is called.
        {"a path ending in a separator", [&] { Folder("ads/4711/art.tif"); },
         [] { return wxString("S:\\ads\\4711\\art.tif\\"); }, "its path ends in a folder's separator and names no file"},
        {"spelt locally, a path ending in a separator", [&] { Folder("ads/4711/art.tif"); },
         [&] { return m_share->Local("ads/4711/art.tif") + "/"; },
         "its path ends in a folder's separator and names no file"},
        {"a name of dots only", [&] { m_share->Put("ads/4711/...", "II*"); },
         [] { return wxString("S:\\ads\\4711\\..."); }, "its name is only dots, which a Windows file server does not hold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fresh();
        c.plant();
        // Boxes() is compared as a whole below, so messages left by the case before must be gone.
        m_prompt->Clear();
        const wxString source = c.source();
        // The source is asked on its own first and then through the drop, so a failure shows
        // whether the refusal itself or its way to the user went wrong.
        EXPECT_FALSE(CImportSource(source).Refusal().empty());
        EXPECT_FALSE(Drop(source));
        // Comparing the whole list also proves that there was one message and no second one from a
        // later step. It must name the source as the caller spelt it, not as a resolved local
        // path.
        EXPECT_EQ(Boxes(), std::vector<wxString>{source + " was not imported: " + c.why + "."});
        ExpectMineUntouchedAndNotOnTheShare();
        // Nothing was stored under the new id either: a refusal that still left a file would pass
        // the checks on the message.
        EXPECT_FALSE(m_share->Has("Comp/Ads/77/Original/77.tif"));
    }
    // A source larger than an archive's entry may be unpacked is not copied
    // at all: the copy would fail at the file-size limit, with another cause.
    {
        Fresh();
        m_prompt->Clear();
        // One byte over kShareCopyBound, which the message gives as 1024 MB. The sparse file has
        // that length without its bytes being written out.
        const SparseFile huge(std::string(m_share->Local("ads/4711/huge.tif").fn_str()), kShareCopyBound + 1, "II*");
        EXPECT_FALSE(Drop("S:\\ads\\4711\\huge.tif"));
        EXPECT_EQ(Boxes(), std::vector<wxString>{"S:\\ads\\4711\\huge.tif was not imported: it is larger than "
                                                 "1024 MB, the most a file taken in may be."});
    }
    // A source gone before its turn is named, once.
    Fresh();
    m_prompt->Clear();
    EXPECT_FALSE(Drop("S:\\ads\\4711\\missing.tif"));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"S:\\ads\\4711\\missing.tif was not imported: it is no longer there."});
    // An empty file's checksum, 0, would match unrelated components.
    Fresh();
    m_share->Put("ads/4711/empty.tif", "");
    m_prompt->Clear();
    EXPECT_FALSE(Drop("S:\\ads\\4711\\empty.tif"));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"File with 0 CRC value cant be Imported"});
    // No procedure and no statement reached the service, so the file was turned away before its
    // checksum could be used in a search.
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_TRUE(m_service->Sent().empty());
}

// The counterpart of the tests with links: roads that refused everything would pass those, so here
// the same calls must deliver the right bytes to the right places.
TEST_F(ComponentShareRoadsTest, WithoutLinksEveryRoadStillReachesItsFiles)
{
    Fresh();
    Import();
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/77/Original/77.tif")), "the logo being imported");
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/77/LowRes/77.tif")), "the logo being imported");
    // From the share, in each spelling.
    const std::vector<std::function<wxString()>> spellings = {
        [] { return wxString("S:\\ads\\4711\\logo.tif"); }, [&] { return m_share->Local("ads/4711/logo.tif"); },
        [&] { return m_desk->File("share/ads/4711/logo.tif"); }};
    for (const auto& spelling : spellings)
    {
        // Comes before spelling(), which reads the paths of the share and of m_desk that Fresh()
        // has just made.
        Fresh();
        const wxString source = spelling();
        SCOPED_TRACE(source);
        Import(source);
        EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/77/Original/77.tif")), "the share's logo");
    }

    Fresh();
    CopyToGroup();
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Classified/77/Original/77.pdf")),
              "the share's Comp/Ads/12/Original/12.pdf");
    // The text names HighRes/12.jpg, which shows that the preview was copied from the preview and
    // not from the thumbnail in LowRes.
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Classified/77/HighRes/77.jpg")),
              ComponentFileBytes("12.jpg", "the share's Comp/Ads/12/HighRes/12.jpg"));

    Fresh();
    Restore();
    // The text names Arch, not ArchLow. Both archives hold a 12.tif, and the original and the new
    // thumbnail are both expected with the bytes of the archived original.
    const std::string archived = ComponentFileBytes("12.tif", "the share's Arch/Ads/12/12.tif");
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/12/Original/12.tif")), archived);
    EXPECT_TRUE(IsComponentRestored(Row()));
    // The thumbnail is made anew from the original, which does not decode here: a copy.
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/12/LowRes/12.tif")), archived);

    Fresh();
    Regenerate("jpg");
    const std::string live = ComponentFileBytes("12.jpg", "the share's Live/Original/12.jpg");
    EXPECT_EQ(ReadFileBytes(m_share->Local("Live/HighRes/12.jpg")), live);
    EXPECT_EQ(ReadFileBytes(m_share->Local("Live/LowRes/12.jpg")), live);
    // The write of the file facts is the last statement of the road, and find() giving 0 means
    // that the statement begins with this text.
    const std::string update = m_service->Sent().back();
    EXPECT_EQ(0u, update.find("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ")) << update;

    Fresh();
    MakeFolders();
    for (const char* folder : {"Comp/Ads/12/Original", "Comp/Ads/12/LowRes", "Comp/Ads/12/HighRes"})
        EXPECT_TRUE(wxDirExists(m_share->Local(folder))) << folder;
}

// A second name of a file is no symbolic link: lstat shows an ordinary file, with a link count
// above one. A road that refused files by that count would fail here.
TEST_F(ComponentShareRoadsTest, AHardLinkedFileTakesEveryRoadWithItsPermissionBits)
{
    // A share de-duplicated with hard links: each road's source is a second
    // name of a file that lives elsewhere on the share too.
    Fresh();
    m_share->Put("Dedup/12.pdf", "one file, two names");
    // 0640 is not what a new file usually gets: with the common umask 022 that is 0644. The copy
    // can have 0640 only if the bits were carried over from the source.
    HardLink("Dedup/12.pdf", "Comp/Ads/12/Original/12.pdf", 0640);
    CopyToGroup();
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Classified/77/Original/77.pdf")), "one file, two names");
    EXPECT_EQ(Mode(m_share->Local("Comp/Classified/77/Original/77.pdf")), 0640u);

    Fresh();
    m_share->Put("Dedup/12.tif", ComponentFileBytes("12.tif", "archived"));
    HardLink("Dedup/12.tif", "Arch/Ads/12/12.tif", 0664);
    Reactivate();
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/12/Original/12.tif")), ComponentFileBytes("12.tif", "archived"));
    EXPECT_EQ(Mode(m_share->Local("Comp/Ads/12/Original/12.tif")), 0664u);
    // The status is written because the file did move. The next test has the opposite case, in
    // which a file stays behind.
    EXPECT_TRUE(Sent("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = 12"));

    Fresh();
    m_share->Put("Dedup/12.tif", ComponentFileBytes("12.tif", "archived"));
    HardLink("Dedup/12.tif", "Arch/Ads/12/12.tif", 0664);
    Restore();
    EXPECT_TRUE(IsComponentRestored(Row()));

    // An import whose source on the share is a second name of a file.
    Fresh();
    m_share->Put("Dedup/logo.tif", "one logo, two names");
    HardLink("Dedup/logo.tif", "ads/4711/logo.tif", 0640);
    Import("S:\\ads\\4711\\logo.tif");
    EXPECT_EQ(ReadFileBytes(m_share->Local("Comp/Ads/77/Original/77.tif")), "one logo, two names");

    Fresh();
    m_share->Put("Dedup/12.jpg", ComponentFileBytes("12.jpg", "picture"));
    HardLink("Dedup/12.jpg", "Live/Original/12.jpg", 0640);
    Regenerate("jpg");
    EXPECT_EQ(ReadFileBytes(m_share->Local("Live/HighRes/12.jpg")), ComponentFileBytes("12.jpg", "picture"));
    EXPECT_TRUE(Sent("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = "));
    // The prompt is not cleared anywhere in this test, so this covers the roads above as well as
    // the last one.
    EXPECT_TRUE(m_prompt->Shown().empty());
    ExpectMineUntouchedAndNotOnTheShare();
}

// Checks what is left behind when a road stops at a link: the user is told which file it was, in a
// message box or in the log, and nothing is stored that would mark the component as done.
TEST_F(ComponentShareRoadsTest, WhatARoadDoesNotFollowIsToldAndNeverCountedDone)
{
    /// The toolkit's error log, where the copy to another group reports.
    class RecordedLog : public wxLog
    {
    public:
        // wxLog may put a time stamp before the text, so the expectation looks for a part of the
        // log and not for the whole.
        void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { texts << text << "\n"; }
        wxString texts;
    };
    const char* const notRead = "The component's file could not be read:\n";
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        std::function<void()> road;
        // Gets the log's text as it was after the road; messages in boxes are read from m_prompt
        // instead.
        std::function<void(const wxString& log)> expect;
    };
    const std::vector<Case> cases = {
        {"reactivate: the archived original a link beside a file that moves",
         [&] {
             Link("Arch/Ads/12/12.tif", "12.tif");
             // An ordinary file beside the link, so that the road has something it can move and
             // the folder ends up moved in part.
             m_share->Put("Arch/Ads/12/Thumbs.db", "thumbs");
         },
         [&] { Reactivate(); },
         [&](const wxString&) {
             EXPECT_TRUE(m_share->Has("Comp/Ads/12/Original/Thumbs.db"));
             // One file moved and one did not, so the component must not be marked as active
             // again.
             EXPECT_FALSE(Sent("set fileStatus = 0"));
         }},
        {"regenerate: the original a link", [&] { Link("Live/Original/12.tif", "12.tif"); },
         [&] { Regenerate("tif"); },
         [&](const wxString&) {
             // ASSERT and not EXPECT, since the next line reads the first message and there may be
             // none.
             ASSERT_EQ(m_prompt->Shown().size(), 1u);
             EXPECT_EQ(m_prompt->Shown()[0].message,
                       notRead + wxString("S:\\Live\\Original\\12.tif is a link, which is not followed."));
             EXPECT_FALSE(Sent("SET CHECKSUM"));
         }},
        {"copy to a group: the original a link", [&] { Link("Comp/Ads/12/Original/12.pdf", "12.pdf"); },
         [&] { CopyToGroup(); },
         [&](const wxString& log) {
             EXPECT_TRUE(log.Contains("S:\\Comp\\Ads\\12\\Original\\12.pdf is a link, which is not followed."))
                 << log;
         }},
        {"colour check: the component's file a link", [&] { Link("Comp/Ads/12/12.tif", "12.tif"); },
         [&] {
             // The answer to the question whether to continue. With it the check returns true and
             // `code` is still 1, so an unreadable file leaves the decision to the user.
             m_prompt->Answer(wxYES);
             int code = 1;
             EXPECT_TRUE(CheckComponentColorSpace("1", false, "12", "Full Colour", 1, "tif", code));
             EXPECT_EQ(code, 1);
         },
         [&](const wxString&) {
             ASSERT_EQ(m_prompt->Shown().size(), 1u);
             EXPECT_EQ(m_prompt->Shown()[0].message,
                       "Color space of component (ID : 12) could not be checked:\nS:\\Comp\\Ads\\12\\12.tif is a "
                       "link, which is not followed.\n Do you want to continue?");
             // The colour could not be read, so no colour type may be stored for the component.
             EXPECT_FALSE(Sent("COLORCONTENTTYPE"));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fresh();
        m_prompt->Clear();
        c.plant();
        // Set after the planting, so that the log holds the road's messages and none from the
        // preparation.
        RecordedLog* log = new RecordedLog;
        wxLog* previous = wxLog::SetActiveTarget(log);
        c.road();
        // wxLog can hold messages back. They are flushed out before the text is read, or the last
        // one might be missing.
        wxLog::FlushActive();
        const wxString texts = log->texts;
        // SetActiveTarget returns the target it replaces, here the recording one, which is then
        // deleted. The text was copied before that, and the usual log is back before the
        // expectations run.
        delete wxLog::SetActiveTarget(previous);
        c.expect(texts);
        ExpectMineUntouchedAndNotOnTheShare();
    }
}
