// Two workstations on one file's component: the copy into another production
// group (camera-ready processing of a component booked for an ad of the
// other group) and a job jacket's component import, each walked through the
// orders the service may run its statements in.
//
// In an order the second workstation's whole operation (the same road, for
// another ad) runs before one statement of the first (or after its last),
// and at most one statement of the first meets a fault: it is refused, its
// answer is lost, or it is held past the client's time-out and runs at the
// end. A read that fails does nothing, so reads are only refused. When the
// first answers that its work failed, the user does it again, every
// statement answered.
//
// After every order:
//   - no failure told as success: an ad told linked is linked to a
//     component of the file in the ad's group whose original is stored;
//   - no failure without a word;
//   - the work done again succeeds, and makes no second row of the file in
//     the group nor a second link of the ad;
//   - the second workstation's link stays, to a whole component;
//   - no half-made component (a row without its original) stays.
//
// The component's own care is walked the same way: a status change with its
// attribute reset, a camera-ready drop whose size fails (the ad's and the
// component's record of it, then the link) and the file facts written back.
// Their rules: no failure told as success nor success as failure; a status
// or a size failure recorded once, not again by the retry the message
// invited; what the procedure records (the component's history) agrees with
// the component's status; the second workstation's work stays.
#include "tests/support/ComponentShare.h"
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"
#include "tests/support/WalkHarness.h"

#include "Common/Base/SessionState.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/CUtils.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/components/ComponentActions.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentDrop.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ComponentImport.h"
#include "src/importing/JobJacketImport.h"
#include "webservice/WsCallTimeout.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
enum class CompRoad
{
    CopyToGroup,
    PacketImport,
    StatusChange,
    SizeFailDrop,
    FileFacts,
    SingleLink,
    LinksWrite,
    DropOnLinked
};

const char* CompRoadName(CompRoad road)
{
    switch (road)
    {
    case CompRoad::CopyToGroup: return "copy into the ad's group";
    case CompRoad::PacketImport: return "job jacket component import";
    case CompRoad::StatusChange: return "component status change";
    case CompRoad::SizeFailDrop: return "camera-ready drop whose size fails";
    case CompRoad::FileFacts: return "file facts written back";
    case CompRoad::SingleLink: return "a known component's print link, another's links meanwhile";
    case CompRoad::LinksWrite: return "the links of an import or a save, another's print link meanwhile";
    case CompRoad::DropOnLinked: return "a drop's OK on the ad, another's camera-ready link meanwhile";
    }
    return "";
}

/// The roads of the component's own care, walked on components 7006 and 7005.
bool IsCareRoad(CompRoad road)
{
    return road == CompRoad::StatusChange || road == CompRoad::SizeFailDrop || road == CompRoad::FileFacts;
}

/// The roads that link the known component 7005 with A1002: the first
/// workstation by one of the two writers, the second by the other, so that
/// one's link meets the other's. The links' writer asks camera-ready, the
/// single link not. Or the first by the drop dialog's OK (camera-ready, its
/// size failing: linked without the mark), the second by the links' writer.
bool IsLinkRoad(CompRoad road)
{
    return road == CompRoad::SingleLink || road == CompRoad::LinksWrite || road == CompRoad::DropOnLinked;
}
const char* const kMarkKept = "the camera-ready mark of that link was left as it was";
/// A drop on an ad the component was linked with meanwhile: told, the link kept.
const char* const kAlreadyLinked = "Component is already associated with AD number";
/// A link made whose component's file could not be placed: told, the link stays.
const char* const kLinkedWithoutPath = "is linked with the ad, but where its file is stored could not be read";

const char* const kSizeFailReason = "CameraReady manual Import, Size Validation fail";


const int kFirst = 0;
const int kSecond = 1;
const int kAgain = 2;
const int kOutside = 3;

// The bakery logo 7006 (group 1) is camera-ready for A1002 and A1000, both
// booked in group 2, where no component of its file is stored yet.
const unsigned kLogoChecksum = 3735928559u;
const char* const kCompReset =
    "DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID > 7006 OR ADINFOID IN (1000, 1002, 1600) AND "
    "GRAPHICADLOGOID = 7006; DELETE FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID > 7006; DELETE FROM "
    "KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID > 7006; INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, "
    "GRAPHICADLOGOID, ISCAMERAREADY, ISUSED, ISPROCESSED) VALUES (1002, 0, 7006, 1, 0, 0), (1000, 0, 7006, 1, 0, 0); "
    // The care roads' data: 7006 Approved with attribute Logo and its
    // checksum, 7005 linked to neither ad, and no history of either.
    "UPDATE KV_GRAPHICADLOGO SET STATUSID = 2, ATTRIBUTEID = 1, CHECKSUM = 3735928559 WHERE GRAPHICADLOGOID = 7006; "
    "DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7005 AND ADINFOID IN (1000, 1002); DELETE FROM "
    "KV_HISTORY WHERE OBJECTID IN (7005, 7006, 1000, 1002); DELETE FROM AOADHISTORY WHERE REASON = 'CameraReady "
    "manual Import, Size Validation fail'";

// The same file reaches the other ad's packet under another name: the
// service's procedure writes a row of its own for it.
const char* const kPacketFile = "art.txt";
const char* const kSecondPacketFile = "bakery-art.txt";
const char* const kPacketBytes = "the bakery's new artwork, from the outsourcer";

class ComponentWalk : public IWalkRouter, public InterleavingWalk
{
public:
    explicit ComponentWalk(TestServiceProcess& service) : m_service(service) {}

    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        const int who = m_who.empty() ? kOutside : m_who.back();
        WalkFate fate = WalkFate::Answered;
        if (who == kFirst)
        {
            if (!m_started[kSecond] && SecondStartsBefore(m_script, m_orders, sent))
                RunOp(kSecond);
            fate = FirstStatementFate(m_script, m_orders, sent, m_faulted);
        }
        if (m_linkMaker < 0 && fate != WalkFate::Refused && fate != WalkFate::Held &&
            Contains(sent.text, "PDU_KV_MANAGEASSOCIATIONUSAGE"))
            m_linkMaker = who == kAgain ? kFirst : who;
        Note(who, WalkFateName(fate), sent.text);
        return DeliverWalkStatement(m_service, sent, fate, m_held, reply);
    }

    bool WalkRoad(CompRoad road)
    {
        m_road = road;
        m_script = nullptr;
        return WalkEveryOrder([this] { RunOrder(); });
    }

    bool RunScript(CompRoad road, const WalkScript& script)
    {
        m_road = road;
        m_script = &script;
        ForgetWalkScriptMet(script);
        RunTraced([this] { RunOrder(); });
        m_script = nullptr;
        const std::string missed = WalkScriptMissed(script);
        if (!missed.empty())
            Breach("the case's order was not walked: " + missed);
        return m_breach.empty();
    }

    std::string Report() const { return BreachReport(std::string("The first breach, ") + CompRoadName(m_road) + ":"); }

    void SetPrompt(TestPrompt* prompt) { m_prompt = prompt; }

    /// The road's data as every order starts with it; the file's checksum.
    unsigned StartAfresh(CompRoad road)
    {
        m_road = road;
        EXPECT_TRUE(m_service.RunScript(kCompReset)) << m_service.Error();
        PlaceFiles();
        return Checksum();
    }
    void SetShare(const ComponentShare* share) { m_share = share; }

private:
    static bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

    TestServiceProcess::Rows Rows(const std::string& sql) { return m_service.RunSql(sql); }
    int Count(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? 0 : std::atoi(rows[0][0].c_str());
    }

    void Note(int who, const std::string& how, const std::string& text)
    {
        static const char* const names[] = {"first", "second", "again", "outside"};
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + ": " + text.substr(0, 400) + "  [" + how + "]");
    }

    // ---- the roads' data ----------------------------------------------------

    /// The file's checksum and the group the road stores it in.
    unsigned Checksum() const { return m_road == CompRoad::CopyToGroup ? kLogoChecksum : m_packetChecksum; }
    const char* Group() const { return m_road == CompRoad::CopyToGroup ? "2" : "1"; }
    const char* GroupName() const { return m_road == CompRoad::CopyToGroup ? "Classified" : "Ads"; }
    static const char* AdOf(int who) { return who == kSecond ? "1000" : "1002"; }

    /// The rows of the file in the road's group.
    std::vector<std::string> FileRows()
    {
        std::vector<std::string> ids;
        for (const auto& row : Rows("SELECT GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE CHECKSUM = " +
                                    std::to_string(Checksum()) + " AND ASSIGNEDPRODUCTIONGROUP = " + Group() +
                                    " ORDER BY GRAPHICADLOGOID"))
            ids.push_back(row.empty() ? std::string() : row[0]);
        return ids;
    }
    /// The ad's links to rows of the file in the road's group.
    std::vector<std::string> LinksOf(const char* adId)
    {
        std::vector<std::string> ids;
        for (const auto& row :
             Rows(std::string("SELECT L.GRAPHICADLOGOID FROM KV_GRAPHICASADINFO L WHERE L.ADINFOID = ") + adId +
                  " AND L.GRAPHICADLOGOID IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE CHECKSUM = " +
                  std::to_string(Checksum()) + " AND ASSIGNEDPRODUCTIONGROUP = " + Group() + ")"))
            ids.push_back(row.empty() ? std::string() : row[0]);
        return ids;
    }
    bool Whole(const std::string& id) const
    {
        return m_share->Has(wxString("Comp/") + GroupName() + "/" + id + "/Original/" + id + ".txt");
    }

    // ---- one order ----------------------------------------------------------

    void RunOrder()
    {
        if (!m_script)
            m_orders.BeginOrder();
        m_trace.clear();
        m_held.clear();
        m_faulted = false;
        m_lateRan = m_lateInsert = false;
        m_linkMaker = -1;
        for (int who : {kFirst, kSecond, kAgain})
        {
            m_started[who] = false;
            m_answer[who].clear();
        }
        m_boxes.Clear();
        if (!m_service.RunScript(kCompReset))
            return Breach("the service did not start the order afresh: " + m_service.Error());
        PlaceFiles();
        m_prompt->Clear();
        RunOp(kFirst);
        if (!m_started[kSecond])
            RunOp(kSecond);
        if (m_answer[kFirst] == "failed")
            RunOp(kAgain);
        if (!m_held.empty())
        {
            m_service.AdvanceClock(kWsCallTimeoutSeconds + 1);
            for (const WalkStatement& held : m_held)
            {
                Note(kFirst, "held, runs now", held.text);
                m_service.Exchange(held.request);
                m_lateRan = true;
                m_lateInsert = m_lateInsert || Contains(held.text, "PI_KV_GRAPHICADLOGO");
                if (m_linkMaker < 0 && Contains(held.text, "PDU_KV_MANAGEASSOCIATIONUSAGE"))
                    m_linkMaker = kFirst;
            }
        }
        if (m_breach.empty())
            CheckOrder();
    }

    /// The store holds the logo's original only; the job jacket's file waits
    /// in the ad's component folder.
    void PlaceFiles()
    {
        wxFileName::Rmdir(m_share->Local("Comp"), wxPATH_RMDIR_RECURSIVE);
        wxString original;
        BuildComponentFilePath("Ads", "7006", &original);
        original += ComponentStoredOriginalName("7006", "txt");
        original.Replace("\\", "/");
        m_share->Put(original.Mid(3), "the bakery's logo");
        wxString lowRes, highRes;
        BuildComponentFilePath("Ads", "7006", nullptr, &lowRes, &highRes);
        for (wxString preview : {lowRes, highRes})
        {
            preview += ComponentStoredPreviewName("7006", "txt");
            preview.Replace("\\", "/");
            m_share->Put(preview.Mid(3), "jpeg");
        }
        wxMkdir(m_share->Local("Comp/Classified"));
        m_share->Put(wxString("ad/JobJacketCompTemp/") + kPacketFile, kPacketBytes);
        m_share->Put(wxString("ad/JobJacketCompTemp/") + kSecondPacketFile, kPacketBytes);
        if (m_packetChecksum == 0)
            m_packetChecksum = ComputeFileCrc32(m_share->Local(wxString("ad/JobJacketCompTemp/") + kPacketFile)).value();
        if (m_factsChecksum == 0)
            m_factsChecksum = ComputeFileCrc32(m_share->Local(original.Mid(3))).value();
    }

    void RunOp(int who)
    {
        static const char* const names[] = {"first", "second", "again"};
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + " workstation: " + CompRoadName(m_road) + " starts");
        m_started[who] = true;
        m_who.push_back(who);
        const size_t boxesBefore = m_prompt->Shown().size();
        const std::string answer = Perform(who);
        m_who.pop_back();
        m_boxes.Take(who, boxesBefore, m_prompt->Shown());
        m_answer[who] = answer;
        if (m_tracing)
            m_trace.push_back(m_boxes.AnswerLine(who, answer));
        CheckAnswer(who);
    }

    std::string Perform(int who)
    {
        if (IsCareRoad(m_road))
            return PerformCare(who);
        if (m_road == CompRoad::DropOnLinked && who != kSecond)
        {
            CDroppedComponent component;
            component.componentId = "7005";
            component.productionGroupId = "1";
            component.name = "Banner";
            CDropTargetAd ad;
            ad.adId = "1002";
            ad.adNumber = "A1002";
            ad.colour = "0";
            const size_t before = m_prompt->Shown().size();
            if (AssociateDroppedComponent(component, ad, true))
                return "linked";
            const std::vector<RecordedPrompt> shown = m_prompt->Shown();
            for (size_t i = before; i < shown.size(); ++i)
                if (shown[i].message.Find(kAlreadyLinked) != wxNOT_FOUND)
                    return "kept";
            return "failed";
        }
        if (IsLinkRoad(m_road))
        {
            wxString path;
            return (UsesSingleLink(who) ? AssociateComponentWithAd("1002", "7005", "1", false, "", path, false, "")
                                        : WriteComponentAssociations({"1002"}, {0}, {1}, {"7005"}, {"0"}, {0},
                                                                     {"A1002"}, false, "", 5, false, 0))
                       ? "linked"
                       : "failed";
        }
        if (m_road == CompRoad::CopyToGroup)
        {
            CComponentRow row;
            row.id = "7006";
            row.productionGroupId = "1";
            CCameraReadyAd ad;
            ad.adId = AdOf(who);
            ad.adNumber = who == kSecond ? "A1000" : "A1002";
            ad.productionGroupId = "2";
            ad.colour = "0";
            return AutoProcessCameraReady(row, ad) ? "linked" : "failed";
        }
        return ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"),
                                     who == kSecond ? kSecondPacketFile : kPacketFile, AdOf(who),
                                     who == kSecond ? "A1000" : "A1002", "", false, "0", 0, "1", "S:\\ad", false,
                                     nullptr)
                   ? "linked"
                   : "failed";
    }

    /// The component's own care, as its dialog or drop runs it.
    std::string PerformCare(int who)
    {
        if (m_road == CompRoad::StatusChange)
        {
            CComponentStatusChange change;
            change.statusId = who == kSecond ? 2 : 1;
            change.comment = CommentOf(who);
            change.actionName = "Mark Art Usable";
            WriteResult record = WriteResult::RefusedWith(std::string());
            // Both pages showed the logo as seeded; the page of a change
            // done again shows it as stored then (it read its rows again).
            CComponentRow shown;
            shown.id = "7006";
            shown.statusId = 2;
            shown.fileStatus = "0";
            if (who == kAgain)
            {
                const TestServiceProcess::Rows now =
                    Rows("SELECT STATUSID, FILESTATUS FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7006");
                shown.statusId = std::stoi(now.at(0).at(0));
                shown.fileStatus = wxString::FromUTF8(now.at(0).at(1).c_str());
            }
            const bool done = ApplyComponentStatusChange({"7006"}, {shown}, change, &record);
            // What the status dialog tells.
            if (!done)
                TellComponentStatusFailure(record);
            return done                 ? "recorded"
                   : record.IsLanded()  ? "partly"
                   : record.IsUnknown() ? "not known"
                                        : "failed";
        }
        if (m_road == CompRoad::SizeFailDrop)
        {
            CDroppedComponent component;
            component.componentId = "7005";
            component.productionGroupId = "1";
            component.name = "Banner";
            CDropTargetAd ad;
            ad.adId = AdOf(who);
            ad.adNumber = who == kSecond ? "A1000" : "A1002";
            ad.colour = "0";
            return AssociateDroppedComponent(component, ad, true) ? "linked" : "failed";
        }
        return UpdateComponentChecksum("S:\\Comp\\Ads\\7006\\Original\\7006.txt", "7006", "txt") ? "written"
                                                                                                 : "failed";
    }
    bool UsesSingleLink(int who) const
    {
        return m_road != CompRoad::DropOnLinked && (m_road == CompRoad::SingleLink) == (who != kSecond);
    }
    /// The camera-ready mark of the link `who`'s writer makes (the drop's
    /// size never fits).
    const char* MarkOf(int who) const
    {
        return UsesSingleLink(who) || (m_road == CompRoad::DropOnLinked && who != kSecond) ? "0" : "1";
    }
    std::vector<std::string> KnownLinkMarks()
    {
        std::vector<std::string> marks;
        for (const auto& row : Rows("SELECT ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7005 AND "
                                    "ADINFOID = 1002"))
            marks.push_back(row.empty() ? std::string() : row[0]);
        return marks;
    }

    void CheckLinkAnswer(int who, const std::string& name)
    {
        const bool ok = m_answer[who] == "linked";
        if (!ok && m_boxes.Of(who).empty())
            return Breach(name + " without a word");
        if (who == kAgain && !ok)
            return Breach(name + ": done again with every statement answered, it still fails");
        for (const std::string& box : m_boxes.Of(who))
            if (ok && box.find(kMarkKept) == std::string::npos)
                return Breach(name + ", but the user was told of a failure");
        const bool linked = !KnownLinkMarks().empty();
        if ((ok || m_answer[who] == "kept") && !linked)
            return Breach(name + ", but the ad is not linked to the component");
        if (!ok && who == kFirst && m_linkMaker == kFirst && !Told(who, kLinkedWithoutPath))
            return Breach(name + ", but its link is there");
    }

    void CheckLinkOrder()
    {
        const std::vector<std::string> marks = KnownLinkMarks();
        if (marks.size() > 1)
            return Breach("the ad is linked twice to the component");
        // A write held past its client's time-out runs when nobody waits
        // for it: the procedure carries no deadline.
        if (!m_lateRan && m_linkMaker >= 0 && marks.size() == 1 && marks[0] != MarkOf(m_linkMaker))
            return Breach(std::string("the link the ") + (m_linkMaker == kSecond ? "second" : "first") +
                          " workstation made has camera-ready mark " + marks[0] + ", not its own");
        if (m_answer[kSecond] == "linked" && marks.empty())
            return Breach("the second workstation's link, told done, is gone");
    }

    static const char* CommentOf(int who) { return who == kSecond ? "second" : "first"; }
    /// The component history entries of `who`'s status change.
    int StatusEntries(int who)
    {
        return Count(std::string("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CLCHANGESTATUS' AND "
                                 "OBJECTID = 7006 AND COMMENTS = '") +
                     CommentOf(who) + "'");
    }
    /// The size failures in the ad's history.
    int SizeFailEntries(const char* adId)
    {
        return Count(std::string("SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = ") + adId + " AND REASON = '" +
                     kSizeFailReason + "'");
    }
    int DropLinks(const char* adId)
    {
        return Count(std::string("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 7005 AND "
                                 "ADINFOID = ") +
                     adId + " AND ISCAMERAREADY = 0");
    }
    bool Told(int who, const char* text)
    {
        for (const std::string& box : m_boxes.Of(who))
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }

    void CheckCareAnswer(int who, const std::string& name)
    {
        const std::string& answer = m_answer[who];
        const bool ok = answer == "recorded" || answer == "linked" || answer == "written";
        if (!ok && m_boxes.Of(who).empty())
            return Breach(name + " without a word");
        if (who == kAgain && !ok)
            return Breach(name + ": done again with every statement answered, it still fails");
        // Only the drop may have more to say when it is done: a size failure
        // it could not record.
        if (ok && m_road != CompRoad::SizeFailDrop && !m_boxes.Of(who).empty())
            return Breach(name + ", but the user was told of a failure");
        // Held statements run once the order is over: what is there now was
        // done by the answers the user heard of.
        if (m_road == CompRoad::StatusChange)
        {
            const bool entry = StatusEntries(who) > 0;
            if ((ok || answer == "partly") && !entry)
                return Breach(name + ", but the component's history has no entry of it");
            if (answer == "failed" && entry)
                return Breach(name + ", but the status is recorded: done again, it is recorded twice");
            if (ok && Count("SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7006 AND ATTRIBUTEID = "
                            "(SELECT ID FROM KV_ATTRIBUTE WHERE NAME = 'Default')") == 0)
                return Breach(name + ", but the component's attribute is not reset");
        }
        else if (m_road == CompRoad::SizeFailDrop)
        {
            const bool linked = DropLinks(AdOf(who)) > 0;
            if (ok && !linked)
                return Breach(name + ", but the ad is not linked to the component");
            if (!ok && linked && who != kSecond)
                return Breach(name + ", but the link is there: the drop done again records the size failure twice");
            if (ok && SizeFailEntries(AdOf(who)) == 0 && !Told(who, "could not be recorded"))
                return Breach(name + ", but the size failure is not in the ad's history, and nobody was told");
        }
        else
        {
            const bool written = Count("SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7006 AND "
                                       "CHECKSUM = " +
                                       std::to_string(m_factsChecksum)) != 0;
            if (ok && !written)
                return Breach(name + ", but the component's checksum is not the file's");
            if (!ok && written && who == kFirst && !m_started[kSecond])
                return Breach(name + ", but the facts are written");
        }
    }

    void CheckCareOrder()
    {
        if (m_road == CompRoad::StatusChange)
        {
            if (!m_lateRan && StatusEntries(kFirst) > 1)
                return Breach("the first's status change is recorded twice");
            // The procedure's record agrees with the component: its newest
            // entry with a status is the status it has.
            const TestServiceProcess::Rows newest =
                Rows("SELECT STATUSID FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CLCHANGESTATUS' AND OBJECTID = "
                     "7006 ORDER BY ID DESC LIMIT 1");
            if (!newest.empty() && !newest[0].empty() &&
                Count("SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7006 AND STATUSID = " +
                      newest[0][0]) == 0)
                return Breach("the component's status is not the one its history records last");
            if (m_answer[kSecond] != "failed" && StatusEntries(kSecond) == 0)
                return Breach("the second workstation's status change, told recorded, is not in the history");
        }
        else if (m_road == CompRoad::SizeFailDrop)
        {
            const int attempts = m_started[kAgain] ? 2 : 1;
            if (!m_lateRan && SizeFailEntries(AdOf(kFirst)) > attempts)
                return Breach("the first's size failure is recorded more often than the drop was made");
            if (m_answer[kSecond] == "linked" && DropLinks(AdOf(kSecond)) == 0)
                return Breach("the second workstation's link, told done, is gone");
        }
    }

    // ---- the rules --------------------------------------------------------

    void CheckAnswer(int who)
    {
        const bool ok = m_answer[who] == "linked";
        const char* const whose = who == kSecond ? "the second's " : who == kAgain ? "the retry's " : "the first's ";
        const std::string name = whose + std::string(CompRoadName(m_road)) + " answered " + m_answer[who];
        if (IsCareRoad(m_road))
            return CheckCareAnswer(who, name);
        if (IsLinkRoad(m_road))
            return CheckLinkAnswer(who, name);
        if (!ok && m_boxes.Of(who).empty())
            return Breach(name + " without a word");
        if (who == kAgain && !ok)
            return Breach(name + ": done again with every statement answered, it still fails");
        if (!ok)
            return;
        const std::vector<std::string> links = LinksOf(AdOf(who));
        if (links.empty())
            return Breach(name + ", but the ad is linked to no component of the file in its group");
        // The second may link to the first's row before the first copied
        // its files: whether they came is checked once both are over.
        for (const std::string& id : links)
            if (who != kSecond && !Whole(id))
                return Breach(name + ", but component " + id + " it is linked to has no original");
    }

    void CheckOrder()
    {
        if (IsCareRoad(m_road))
            return CheckCareOrder();
        if (IsLinkRoad(m_road))
            return CheckLinkOrder();
        const std::vector<std::string> rows = FileRows();
        bool toldRowLeft = false;
        for (const std::string& box : m_boxes.Of(kFirst))
            toldRowLeft = toldRowLeft || box.find("contact DBA") != std::string::npos;
        size_t inUse = 0;
        for (const std::string& id : rows)
        {
            const bool linked =
                Count("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = " + id) != 0;
            inUse += linked ? 1 : 0;
            if (linked && !Whole(id) && !toldRowLeft)
                return Breach("component " + id + " is linked without its original, and nobody was told");
            // A row nobody links to stays only after the first was told its
            // work failed (its removal was refused), or when its insert was
            // held past the time-out and ran after its client gave up: the
            // procedure carries no deadline, so no client can keep that out.
            if (!linked && !m_lateInsert && m_boxes.Of(kFirst).empty())
                return Breach("component " + id + ", which nobody uses, stays without a word");
        }
        // Two rows of one file in use: never by a retry; else only when the
        // first was told that a statement failed (the look after its insert
        // failed, and nothing is removed on a guess).
        if (!m_lateRan && inUse > 1 && (m_started[kAgain] || m_boxes.Of(kFirst).empty()))
            return Breach(std::to_string(inUse) + " components of one file in the group are in use");
        for (int who : {kFirst, kSecond})
            if (LinksOf(AdOf(who)).size() > 1)
                return Breach(std::string("ad ") + AdOf(who) + " is linked twice to the file's components");
        if (m_answer[kSecond] == "linked")
        {
            const std::vector<std::string> links = LinksOf(AdOf(kSecond));
            if (links.empty())
                return Breach("the second workstation's link, told done, is gone");
            if (!Whole(links.front()))
                return Breach("the second workstation's component " + links.front() + " lost its original");
        }
    }

    TestServiceProcess& m_service;
    TestPrompt* m_prompt = nullptr;
    const ComponentShare* m_share = nullptr;
    const WalkScript* m_script = nullptr;
    CompRoad m_road = CompRoad::CopyToGroup;
    unsigned m_packetChecksum = 0;
    unsigned m_factsChecksum = 0;
    std::vector<int> m_who;
    bool m_started[3] = {};
    bool m_faulted = false;
    bool m_lateRan = false;
    bool m_lateInsert = false;
    int m_linkMaker = -1;  ///< who ran the first link write that reached the service
    std::vector<WalkStatement> m_held;
    std::string m_answer[3];
    WalkBoxes m_boxes;
};

class ComponentInterleavingTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWalkSession(m_service, m_config.Path(), GetParam())) << m_service.Error();
        m_share.emplace();
        CPathMap::SetTable({{"C:\\dblogs", m_logs.Path()}, {"S:\\", m_share->share.Path()}});
        m_walk.SetPrompt(m_prompt.operator->());
        m_walk.SetShare(&*m_share);
        m_previous = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(m_walk));
        // The dropped component never fits: its size failure is recorded.
        m_sizeCheck = ComponentSizeToleranceCheck();
        ComponentSizeToleranceCheck() = [](CComponentFileInfo&, const wxString&, bool) { return false; };
    }
    void TearDown() override
    {
        ComponentSizeToleranceCheck() = m_sizeCheck;
        IWsBackend::Replace(m_previous);
        m_share.reset();
        ResetSessionState();
    }

    TestServiceProcess m_service{GetParam()};
    TempDir m_config;
    TempDir m_logs;
    std::optional<ComponentShare> m_share;
    ScopedTestPrompt m_prompt;
    ComponentWalk m_walk{m_service};
    std::shared_ptr<IWsBackend> m_previous;
    std::function<bool(CComponentFileInfo&, const wxString&, bool)> m_sizeCheck;
};

// The enumeration runs in one dialect: the orders it walks are the same in
// both, the dialects differ only in the statements' words, which the
// scripted cases take in both. The walks alternate the dialect they use.
class ComponentInterleavingEnumeration : public ComponentInterleavingTest
{
};

TEST_P(ComponentInterleavingEnumeration, EveryOrderOfTwoWorkstationsKeepsTheRules)
{
    for (CompRoad road : {CompRoad::CopyToGroup, CompRoad::PacketImport, CompRoad::StatusChange,
                          CompRoad::SizeFailDrop, CompRoad::FileFacts})
        ASSERT_TRUE(m_walk.WalkRoad(road)) << m_walk.Report();
    PrintWalkCounts(m_walk);
}

// The faults the walk was written for, each as it first showed.
TEST_P(ComponentInterleavingTest, TheFaultsOfTheseRoads)
{
    const struct
    {
        const char* what;
        CompRoad road;
        WalkScript script;
    } cases[] = {
        {"the copy's link refused, the other's link meanwhile: the row stays for it without its files",
         CompRoad::CopyToGroup,
         {"DELETE FROM KV_GRAPHICADLOGO", "PDU_KV_MANAGEASSOCIATIONUSAGE", WalkFate::Refused}},
        {"the copy's row insert answer lost: the row stays half made, the retry links the ad to it",
         CompRoad::CopyToGroup,
         {nullptr, "PI_KV_GRAPHICADLOGO", WalkFate::Lost}},
        {"the import's row insert answer lost: the row stays half made, the retry links the ad to it",
         CompRoad::PacketImport,
         {nullptr, "PI_KV_GRAPHICADLOGO", WalkFate::Lost}},
        {"the other's component found, the link to it refused: the file told dealt with", CompRoad::PacketImport,
         {"Select G.GRAPHICADLOGOID as COL1", "PDU_KV_MANAGEASSOCIATIONUSAGE", WalkFate::Refused}},
        {"the status's answer lost: told not recorded, the retry records it twice", CompRoad::StatusChange,
         {nullptr, "PDU_KV_CLCHANGESTATUS", WalkFate::Lost}},
        {"the attribute reset refused: the status recorded told as not recorded", CompRoad::StatusChange,
         {nullptr, "Update KV_GraphicAdlogo", WalkFate::Refused}},
        {"the attribute reset's answer lost: a done change told as a failure", CompRoad::StatusChange,
         {nullptr, "Update KV_GraphicAdlogo", WalkFate::Lost}},
        {"the drop's link answer lost: told failed, the drop again records the size failure twice",
         CompRoad::SizeFailDrop, {nullptr, "PDU_KV_MANAGEASSOCIATIONUSAGE", WalkFate::Lost}},
        {"the ad's size failure refused: not recorded, and nobody told", CompRoad::SizeFailDrop,
         {nullptr, "PDU_KV_CHANGESTATUS", WalkFate::Refused}},
        {"the component's size failure refused: the user hears of it", CompRoad::SizeFailDrop,
         {nullptr, "PDU_KV_CLCHANGESTATUS", WalkFate::Refused}},
        {"the file facts' answer lost: written, told failed", CompRoad::FileFacts,
         {nullptr, "UPDATE KV_GRAPHICADLOGO SET CHECKSUM", WalkFate::Lost}},
        {"the single print link's answer lost: written, told failed", CompRoad::SingleLink,
         {nullptr, "PDU_KV_MANAGEASSOCIATIONUSAGE", WalkFate::Lost}},
        {"the single print link refused, another's camera-ready link after it", CompRoad::SingleLink,
         {nullptr, "PDU_KV_MANAGEASSOCIATIONUSAGE", WalkFate::Refused}},
        {"another's link made before ours are written: its mark set to ours", CompRoad::LinksWrite,
         {"SELECT GR.PCEXTENSION", nullptr, WalkFate::Answered}},
        {"the single link written, its component's group not read: a path made up, told linked",
         CompRoad::SingleLink, {nullptr, "AssignedProductionGroup", WalkFate::Refused}},
        {"another's camera-ready link made while the drop asked: the drop's link resets its mark",
         CompRoad::DropOnLinked, {"PDU_KV_CLCHANGESTATUS", nullptr, WalkFate::Answered}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(m_walk.RunScript(c.road, c.script)) << c.what << "\n" << m_walk.Report();
}

// A component insert held past its client's time-out runs later and leaves
// a row with neither files nor links. The file's next import must not link
// its ad to that row: the ad would go without its artwork.
TEST_P(ComponentInterleavingTest, ARowThatNeverGotItsFilesIsNoComponentToLinkTo)
{
    // The ad's link to a component of the file.
    const auto linkedTo = [&](const char* adId, unsigned checksum) {
        const TestServiceProcess::Rows rows = m_service.RunSql(
            std::string("SELECT GRAPHICADLOGOID FROM KV_GRAPHICASADINFO WHERE ADINFOID = ") + adId +
            " AND GRAPHICADLOGOID IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE CHECKSUM = " +
            std::to_string(checksum) + ")");
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    };
    // Beside the bakery's whole logo 7006: the lookup takes the whole one.
    const unsigned logo = m_walk.StartAfresh(CompRoad::CopyToGroup);
    m_service.RunSql("DELETE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7005");
    m_service.RunSql("INSERT INTO KV_GRAPHICADLOGO (GRAPHICADLOGOID, EXTERNALNAME, GRAPHICTYPE, CHECKSUM, "
                     "ASSIGNEDPRODUCTIONGROUP, CREATINGUSERID) VALUES (7005, 'logo.txt', 3, " +
                     std::to_string(logo) + ", 1, 2)");
    // 7005's import was killed while it copied: its part files stand where
    // its original would. One another workstation writes now is fresh.
    const auto age = [&](const char* relative, long seconds) {
        m_share->Put(relative, "half a logo");
        const struct timespec old[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_share->Local(relative).fn_str(), old, 0), 0) << relative;
    };
    age("Comp/Ads/7005/Original/.kvpart-Dead1234", 7200);
    age("Comp/Ads/7005/LowRes/.kvpart-Dead5678", 7200);
    age("Comp/Ads/7005/Original/.kvpart-Live1234", 5);
    for (bool perGroup : {true, false})
    {
        wxString group = "1", id, type;
        EXPECT_EQ(FindComponentByChecksum(logo, perGroup, group, id, type), ChecksumLookup::Found) << perGroup;
        EXPECT_EQ(id, "7006") << perGroup;
    }
    EXPECT_FALSE(m_share->Has("Comp/Ads/7005/Original/.kvpart-Dead1234"));
    EXPECT_FALSE(m_share->Has("Comp/Ads/7005/LowRes/.kvpart-Dead5678"));
    EXPECT_TRUE(m_share->Has("Comp/Ads/7005/Original/.kvpart-Live1234"));
    // With the store out of reach nothing tells the rows apart: the oldest
    // is taken, as before any looked, rather than importing the file anew.
    ASSERT_TRUE(wxRenameFile(m_share->Local("Comp"), m_share->Local("Comp-away")));
    {
        wxString group = "1", id, type;
        EXPECT_EQ(FindComponentByChecksum(logo, true, group, id, type), ChecksumLookup::Found);
        EXPECT_EQ(id, "7005");
    }
    ASSERT_TRUE(wxRenameFile(m_share->Local("Comp-away"), m_share->Local("Comp")));
    m_service.RunSql("DELETE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7005");

    // Alone: the job jacket's import of the same file finishes that row
    // rather than linking the ad to it as it is.
    const unsigned packet = m_walk.StartAfresh(CompRoad::PacketImport);
    m_service.RunSql("INSERT INTO KV_GRAPHICADLOGO (GRAPHICADLOGOID, EXTERNALNAME, GRAPHICTYPE, CHECKSUM, "
                     "ASSIGNEDPRODUCTIONGROUP, CREATINGUSERID) VALUES (7100, 'art.txt', 3, " +
                     std::to_string(packet) + ", 1, 2)");
    EXPECT_TRUE(ImportPacketComponent(CShareFolder::Open("S:\\ad\\JobJacketCompTemp"), "art.txt", "1000", "A1000", "",
                                      false, "0", 0, "1", "S:\\ad", false, nullptr));
    const std::string component = linkedTo("1000", packet);
    ASSERT_FALSE(component.empty());
    EXPECT_TRUE(m_share->Has("Comp/Ads/" + component + "/Original/" + component + ".txt")) << component;
}

INSTANTIATE_TEST_SUITE_P(BothDialects, ComponentInterleavingTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(OneDialect, ComponentInterleavingEnumeration, ::testing::Values("oracle"));
}  // namespace
