#include "Common/Session/CUtilsDb.h"

#include "Common/Text/NumberText.h"
#include "Common/Text/CUtils.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Base/ClientVersion.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WriteResult.h"
#include "Common/Base/Prompt.h"
#include "Common/Files/ShareFiles.h"
#include "Common/RefData/CProductionGroupTbl.h"

#include <wx/filefn.h>
#include <wx/translation.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool IsNonZero(const wxString& value)
{
    return !value.empty() && value != "0";
}

// The ids as checked integers; false when any of them is not one.
bool CheckedIds(const std::vector<wxString>& ids, std::vector<wxString>& checked)
{
    for (const wxString& id : ids)
    {
        wxString number;
        if (!SqlCheckedInt(id, number))
            return false;
        checked.push_back(number);
    }
    return true;
}

const char* const kCameraReadyAd =
    "select count(*) As COL from KV_GRAPHICASADINFO where ISPREPRINT = ^2 AND ISCAMERAREADY = 1 And AdinfoId = "
    "(SELECT ID  FROM AOADINFO where Adnumber = '^1')";
const char* const kCameraReadyPreprint =
    "select count(*) AS COL from KV_GRAPHICASADINFO where ISPREPRINT = ^2 AND ISCAMERAREADY = 1 And AdinfoId = "
    "(SELECT ID  FROM AOPREPRINTINFO where preprintnumber = '^1')";

wxString CameraReadyByNumberSql(const wxString& number, int preprint)
{
    return FillSqlTemplate(preprint == 0 ? kCameraReadyAd : kCameraReadyPreprint,
                           {SqlEscape(number), SqlInt(preprint)});
}

// Appends `prefix` and the id when one is given; false for an id that is
// not an integer.
bool AppendIdCondition(wxString& sql, const char* prefix, const wxString& id)
{
    if (id.empty())
        return true;
    wxString number;
    if (!SqlCheckedInt(id, number))
        return false;
    sql << prefix << number;
    return true;
}

/// A count of camera-ready components: a failed call is no count of 0.
CameraReadyLookup CameraReadyCount(const wxString& sql, DbFailure report = DbFailure::ShowBox)
{
    CDbSelect select;
    if (!select.Run(sql, report))
        return CameraReadyLookup::Failed;
    std::vector<wxString> counts;
    ReadListRows(select.Result(), counts);
    return !counts.empty() && IsNonZero(counts.front()) ? CameraReadyLookup::Attached : CameraReadyLookup::None;
}

bool FindFirstStored(const char* select, const wxString& inList, wxString& number)
{
    std::vector<wxString> found;
    if (!RunListQuery(FillSqlTemplate(select, {inList}), found) || found.empty())
        return false;
    number = found.front();
    return true;
}
}

bool CheckDatabaseVersion()
{
    wxString major, minor, subMinor;
    LongToString(major, kClientVersionMajor);
    LongToString(minor, kClientVersionMinor);
    LongToString(subMinor, kClientVersionSubMinor);
    wxString value = "0";
    const bool ok = RunScalarQuery(FillSqlTemplate("select id as COL from KV_VERSIONS where MAJORVERSION = ^1 and "
                                                   "MINORVERSION = ^2 and MINORMINORVERSION = ^3 ",
                                                   {major, minor, subMinor}),
                                   value);
    return ok && IsNonZero(value);
}

int AskSkipPreflight(const wxString& componentId, const wxString& groupId, int32_t programId,
                     PreflightSkipAnswer* answer)
{
    // Without a readable group id the group's setting can't be asked: the
    // component goes to preflight as when the setting is missing.
    std::vector<wxString> values;
    wxString group;
    // A setting that could not be read is no missing one: nothing is sent
    // on a guess (the runner told why).
    if (SqlCheckedInt(groupId, group) &&
        !RunListQuery(FillSqlTemplate("SELECT CAST(VARVALUE AS INT) as COL FROM SHAPPSETTINGS S       "
                                       "\t\t\t\t\t\t\t\t\t\t\tINNER JOIN KV_PRODGROUPSHAPPSETTINGS M      "
                                       "\t\t\t\t\t\t\t\t\t\t\tON S.ID = M.SHAPPSETTINGID       "
                                       "\t\t\t\t\t\t\t\t\t\t\tAND M.PRODUCTIONGROUPID = ^1       "
                                       "\t\t\t\t\t\t\t\t\t\t\tAND S.VARNAME = 'PrefsIsAutoAfterManualImport'",
                                       {group}),
                      values))
        return 0;
    if (!values.empty() && values.front() == "0")
        return 0;

    int32_t mode = 1;
    const CUser* user = CUser::Get();
    if (user && user->HasRight9())
    {
        bool skip = answer && answer->asked && answer->skip;
        if (!answer || !answer->asked)
        {
            skip = AskYesNo(wxGetTranslation("Do you want to skip component's Preflight?"),
                            wxGetTranslation("Skip Preflight"), wxYES_NO | wxICON_QUESTION | kPromptStayOnTop);
            if (answer)
                *answer = {true, skip};
        }
        if (skip)
            mode = 6;
    }
    int32_t historyId = 0;
    const WriteResult result = DoComponentPreflight(historyId, componentId, programId, mode, "Preflight on Import");
    if (!TellComponentPreflight(result, componentId,
                                wxString::Format(mode == 6 ? wxGetTranslation("component %s's preflight was skipped")
                                                           : wxGetTranslation("component %s was sent for preflight"),
                                                 componentId)))
        return PreflightErrorCode(result);
    return historyId;
}

std::optional<bool> AnyPreflightRunning(const std::vector<wxString>& componentIds)
{
    std::vector<wxString> ids;
    if (componentIds.empty() || !CheckedIds(componentIds, ids))
        return false;
    wxString count;
    if (!RunScalarQuery(FillSqlTemplate("Select Count(*) as COL from KV_COMPPREFLIGHTDETAIL where ^1 "
                                        "and PREFLIGHTSTATUS in(1,2)",
                                        {SqlInList("ComponentId", JoinForInList(ids), IsOracleDialect, " IN(")}),
                        count))
        return std::nullopt;
    return IsNonZero(count);
}

bool AllPreflightsFinished(const std::vector<wxString>& componentIds)
{
    std::vector<wxString> ids;
    if (componentIds.empty() || !CheckedIds(componentIds, ids))
        return false;
    int32_t finished = 0;
    return RunNumberQuery(FillSqlTemplate("Select Count(*) as COL from KV_COMPPREFLIGHTDETAIL where ^1 and "
                                          "PREFLIGHTSTATUS = 4",
                                          {SqlInList("ComponentId", JoinForInList(ids), IsOracleDialect, " IN(")}),
                          finished) &&
           finished == static_cast<int32_t>(ids.size());
}

bool ConfirmPreflightAgain(const wxString& componentId)
{
    wxString id;
    if (!SqlCheckedInt(componentId, id))
        return true;
    const char* const sql =
        IsOracleDialect
            ? "SELECT U.UserFName||' '|| U.UserMName||' '||U.UserLName AS COL1,TO_CHAR(C.STOPTIMESTAMP, "
              "'yyyy-mm-dd hh24:mi:ss') as COL2 from KV_COMPPREFLIGHTDETAIL C,UsrUsers U where U.UserId = C.UserId "
              "and ComponentId = ^1 and PREFLIGHTSTATUS = 3"
            : "SELECT   COALESCE(UserFName,'')  +' ' + COALESCE(UserMName, '') +' ' + COALESCE(UserLName,'')  AS "
              "COL1,Convert(varchar(20), C.STOPTIMESTAMP, 120) as COL2 from KV_COMPPREFLIGHTDETAIL C,UsrUsers U "
              "where U.UserId = C.UserId and ComponentId = ^1 and PREFLIGHTSTATUS = 3";
    wxString userName, stopTime;
    // Not read is not "never preflighted": the user is not sent past the
    // question on a guess (the runner told why).
    if (!RunTextAndDateQuery(FillSqlTemplate(sql, {id}), userName, stopTime))
        return false;
    if (userName.empty())
        return true;
    const wxString message = wxGetTranslation("This component is already preflighted successfully by : ") +
                              userName + wxGetTranslation(" on Dated : ") + stopTime + "\n" +
                              wxGetTranslation("Do you want to sent it again for preflight ?");
    const wxString caption =
        wxGetTranslation("Warning") + "(" + wxGetTranslation("Component ID") + " : " + componentId + ")";
    return AskYesNo(message, caption, wxYES_NO | wxICON_QUESTION);
}

wxString FindPreflightResultFiles(const wxString& base)
{
    const size_t cut = base.find_last_of("\\/");
    const wxString folder = cut == wxString::npos ? wxString() : base.substr(0, cut + 1);
    const wxString name = cut == wxString::npos ? base : base.substr(cut + 1);
    const CShareFolder opened = CShareFolder::Open(folder);
    if (!opened.IsOpen())
        return wxString();
    // The folder's own files only: a link among the reports is none.
    const std::vector<wxString> files = opened.FileNames();

    wxString newest;
    time_t newestTime = 0;
    for (const char* outcome : {"_Success.*", "_Fail.*"})
    {
        for (const wxString& file : files)
        {
            if (!wxMatchWild(name + outcome, file, false))
                continue;
            const wxString path = folder + file;
            bool report = false;
            for (const char* kind : {"pdf", "xml", "html", "log", "txt", "htm"})
                report = report || path.find(kind) != wxString::npos;
            if (!report)
                continue;
            // The time of what was opened, so a file swapped meanwhile is not judged by another's.
            const int fd = opened.OpenFile(file);
            if (fd < 0)
                continue;
            struct stat st;
            const time_t modified = ::fstat(fd, &st) == 0 ? st.st_mtime : 0;
            ::close(fd);
            if (newest.empty() || modified > newestTime)
            {
                newest = path;
                newestTime = modified;
            }
        }
    }
    return newest;
}

CameraReadyLookup CountCameraReadyByNumber(const wxString& number, int preprint, const wxString& leaveOutId)
{
    wxString sql = CameraReadyByNumberSql(number, preprint);
    if (!AppendIdCondition(sql, "and GraphicAdLogoId <> ", leaveOutId))
        return CameraReadyLookup::Failed;
    return CameraReadyCount(sql);
}

namespace
{
/// The camera-ready count of the ad, preprint or internet ad; false for an
/// internet number without a numeric unit.
bool CameraReadySql(const wxString& number, int preprint, int internet, wxString& sql)
{
    if (internet)
    {
        // An internet ad's number is its campaign number and unit joined by "-".
        const size_t dash = number.rfind('-');
        const wxString campaign = dash == wxString::npos ? wxString() : number.substr(0, dash);
        wxString unit;
        if (!SqlCheckedInt(dash == wxString::npos ? number : number.substr(dash + 1), unit))
            return false;
        sql = FillSqlTemplate("SELECT COUNT(*) AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE ISCAMERAREADY = 1 AND "
                              "CAMPAIGNID = (SELECT ID  FROM AOINCAMPAIGN WHERE CAMPAIGNNUMBER = '^1') AND "
                              "CAMPAIGNUNIT = ^2 ",
                              {SqlEscape(campaign), unit});
    }
    else
    {
        sql = CameraReadyByNumberSql(number, preprint);
    }
    return true;
}
}  // namespace

CameraReadyLookup CountCameraReadyComponents(const wxString& number, int preprint, int internet,
                                             const wxString& componentId)
{
    wxString sql;
    if (!CameraReadySql(number, preprint, internet, sql) ||
        !AppendIdCondition(sql, "AND GRAPHICADLOGOID = ", componentId))
        return CameraReadyLookup::Failed;
    return CameraReadyCount(sql);
}

CameraReadyLookup LookForOtherCameraReady(const wxString& number, int preprint, int internet,
                                          const wxString& leaveOutId)
{
    wxString sql;
    if (!CameraReadySql(number, preprint, internet, sql) ||
        !AppendIdCondition(sql, "AND GRAPHICADLOGOID <> ", leaveOutId))
        return CameraReadyLookup::Failed;
    return CameraReadyCount(sql, DbFailure::Quiet);
}

ChecksumLookup FindComponentByChecksum(uint32_t checksum, bool restrict, wxString& group, wxString& componentId,
                                       wxString& graphicType)
{
    wxString checksumText;
    wxString sql = "Select G.GRAPHICADLOGOID as COL1, G.AssignedProductionGroup AS COL2, G.GraphicType AS COL3, "
                   "G.FILESTATUS AS COL4 from KV_GRAPHICADLOGO G where G.CHECKSUM = " +
                   ULongToString(checksumText, checksum);
    if (restrict && !AppendIdCondition(sql, " AND ASSIGNEDPRODUCTIONGROUP = ", group))
        return ChecksumLookup::Failed;
    std::vector<wxString> ids, groups, types, fileStatuses;
    if (!RunFourColumnQuery(sql + " ORDER BY G.GRAPHICADLOGOID", ids, groups, types, fileStatuses))
        return ChecksumLookup::Failed;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // A row whose insert ran after its import gave up has no files: an
        // ad linked to it would go without its artwork. An archived one
        // keeps its files elsewhere.
        const bool archived = !fileStatuses[i].empty() && fileStatuses[i] != "0";
        const wxString* groupName = NameOfAnswerId(CProductionGroupTbl::Instance(), groups[i], "the production group");
        if (!archived && !ComponentOriginalStored(groupName ? *groupName : wxString(), ids[i]))
            continue;
        componentId = ids[i];
        group = groups[i];
        graphicType = types[i];
        return ChecksumLookup::Found;
    }
    return ChecksumLookup::None;
}

ChecksumLookup FindFirstComponentByChecksum(uint32_t checksum, const wxString& group, CComponentMatch& first)
{
    wxString sql = FillSqlTemplate("SELECT G.GRAPHICADLOGOID AS COL1, G.ASSIGNEDPRODUCTIONGROUP AS COL2, G.GRAPHICTYPE "
                                   "AS COL3 FROM KV_GRAPHICADLOGO G WHERE G.CHECKSUM = ^1",
                                   {SqlInt(checksum)});
    if (!group.empty() && !AppendIdCondition(sql, " AND G.ASSIGNEDPRODUCTIONGROUP = ", group))
        return ChecksumLookup::Failed;
    std::vector<wxString> ids, groups, types;
    if (!RunThreeColumnQuery(sql + " ORDER BY G.GRAPHICADLOGOID", ids, groups, types))
        return ChecksumLookup::Failed;
    if (ids.empty())
        return ChecksumLookup::None;
    first.id = ids.front();
    first.group = groups.front();
    first.graphicType = types.front();
    return ChecksumLookup::Found;
}

bool FindStoredAdNumber(wxString& number, unsigned char& preprint, int kind)
{
    // Numbers are stored with a "-01" style suffix, some zero-padded to 13 characters.
    const size_t dash = number.find('-');
    const wxString after = dash == wxString::npos ? wxString() : number.substr(dash + 1);
    const wxString suffix = after.empty() || after == "0" ? wxString("-01") : "-" + after;
    const wxString candidate = (dash == wxString::npos ? number : number.substr(0, dash)) + suffix;
    wxString inList = SqlEscape(candidate);
    if (candidate.length() < 13)
        inList << "','" << SqlEscape(wxString(13 - candidate.length(), '0') + candidate);

    wxString stored;
    if ((kind == 0 || kind == 2) && FindFirstStored("SELECT ADNUMBER as COL FROM AOADINFO WHERE  ADNUMBER IN ('^1')", inList, stored))
    {
        number = stored;
        preprint = 0;
        return true;
    }
    if ((kind == 1 || kind == 2) &&
        FindFirstStored("SELECT PREPRINTNUMBER as COL FROM AOPREPRINTINFO WHERE  PREPRINTNUMBER IN ('^1')", inList,
                        stored))
    {
        number = stored;
        preprint = 1;
        return true;
    }
    return false;
}

bool AllComponentFilesPresent(std::vector<CComponentRow> selection)
{
    for (CComponentRow& row : selection)
    {
        const wxString* groupName = NameOfAnswerId(CProductionGroupTbl::Instance(), row.productionGroupId, "the production group");
        row.productionGroupName = groupName ? *groupName : wxString();
        wxString fullSize;
        CReadPrefs::Instance()->GetGroupFolderPath(row.productionGroupName, row.id, &fullSize);

        // A link (in the folder's place, or as the entry) is nothing the archive holds.
        const CShareFolder folder = CShareFolder::Open(fullSize);
        if (!folder.IsOpen())
            return false;
        bool found = false;
        for (const wxString& entry : folder.Names())
        {
            const ShareEntry kind = folder.Kind(entry);
            found = entry.BeforeFirst('.') == row.id && (kind == ShareEntry::File || kind == ShareEntry::Folder);
            if (found)
                break;
        }
        if (!found)
            return false;
    }
    return true;
}
