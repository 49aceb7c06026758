#include "src/actions/AssignedTo.h"
#include "platform/AsciiCase.h"
#include "Common/Db/PrintAdFields.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "src/actions/ProdActionIds.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SearchState.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

#include <map>

namespace
{
// Print-row fields the assignment reads.

WriteWords AssignmentWords()
{
    WriteWords words;
    words.refused = _("Unable to Update Comments in Database");
    words.whether = _("the ads were assigned");
    words.lookIn = _("the ad's history");
    words.style = wxOK;
    return words;
}

/// The rows' database ids of one kind, each followed by "," as the procedure
/// takes them; rows whose id is not a number are left out of the SQL.
struct AssignKindRows
{
    /// The rows' ads, each as a change that changes nothing yet.
    std::vector<CAdRowChange> rows;
    std::vector<wxString> ids;
    wxString list;
};

AssignKindRows AssignRowsOfKind(const std::vector<AdReference>& ads, bool preprint)
{
    AssignKindRows kind;
    for (const AdReference& ad : ads)
    {
        wxString id;
        if (ad.print.preprint != preprint || !SqlCheckedInt(ad.print.Field(PrintAdField::AdId), id))
            continue;
        kind.rows.emplace_back(ad);
        kind.ids.push_back(id);
        kind.list << id << ",";
    }
    return kind;
}

/// Reads the statuses of the written rows back as changes of the rows; an
/// empty name leaves the row as it was.
void ReReadPrintStatuses(const AssignKindRows& kind, bool preprint, CAdRowChanges& changes)
{
    if (kind.rows.empty())
        return;
    // Oracle takes at most 1000 ids in one IN.
    const wxString ids = kind.list.Left(kind.list.length() - 1);
    const wxString sql =
        preprint ? "Select PreprintInfoId AS COL1,(select name from AoAdProdstatus where Id = "
                   "KV_PreprintInfo.ProdStatusId) AS COL2 from KV_PreprintInfo where " +
                       SqlInList("PreprintInfoId", ids, IsOracleDialect, " In(")
                 : "Select Id As COL1,(select name from AoAdProdstatus where Id = AoAdInfo.ProdStatusId) AS COL2 "
                   "from AoAdInfo where " +
                       SqlInList("AoAdInfo.Id", ids, IsOracleDialect, " In(");
    std::vector<wxString> keys, names;
    if (!RunTwoColumnQuery(sql, keys, names))
        return;
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    for (size_t i = 0; i < kind.rows.size(); ++i)
    {
        const wxString name = FindParallelValue(names, keys, kind.ids[i]);
        if (name.empty())
            continue;
        CAdRowChange change = kind.rows[i];
        change.statusId = statuses ? statuses->GetIndexedId(name) : -1;
        change.statusName = name;
        changes.push_back(change);
    }
}
}  // namespace

std::vector<AssignChoice> LoadAssignableUsers(const wxString& prodGroupIdText)
{
    std::vector<wxString> names, ids;
    GetAssignedToUserQuery(prodGroupIdText, names, ids);
    std::vector<AssignChoice> users;
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
    {
        // Read whole: an id past the range is no user, not another one.
        int32_t id = 0;
        if (ParseDbInteger(ids[i], id))
            users.push_back({names[i], id});
    }
    return users;
}

int AssignedToPreselection(const std::vector<AssignChoice>& choices, const wxString& cellText)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (!choices[i].IsNobody() && choices[i].userId > 0 && AssignedUserText(choices[i].userId) == cellText)
            return static_cast<int>(i);
    return -1;
}

bool IsSearchFilteredByUser(const wxString& whereText)
{
    // The search builds the assigned-user condition as "A.AssignedTo IN";
    // stored searches of older versions name the user column of the join.
    const wxString upper = AsciiUpper(whereText);
    return upper.Contains("AND C.USERID") || upper.Contains("A.ASSIGNEDTO IN");
}

/// The user the ads go to: 0 for nobody, as the database then holds none.
int32_t AssigneeOf(const AssignChoice& choice)
{
    return choice.IsNobody() || choice.userId < 1 ? 0 : choice.userId;
}

wxString AssignedToCellText(const AssignChoice& choice)
{
    return AssignedUserText(AssigneeOf(choice));
}

bool WritePrintAssignment(const std::vector<AdReference>& ads, const wxString& userIdText, const wxString& comment,
                          CAdRowChanges& changes, std::vector<AdReference>* written)
{
    const wxString workStation = WorkStationName();
    const int32_t assignAction = ProdActionIdOrNone("Change Assigned To");
    const wxString actionId = wxString::Format("%d", assignAction);
    const wxString userId = SqlInt(LoggedInUserId);
    int32_t historyId = 0;
    bool any = false;
    bool failed = false;
    AssignKindRows kinds[2];
    for (const bool preprint : {false, true})
    {
        AssignKindRows& kind = kinds[preprint ? 1 : 0];
        kind = AssignRowsOfKind(ads, preprint);
        if (kind.rows.empty())
            continue;
        // Only an answer lost on its way back may have left the assignment
        // written: its own entry in the ads' history tells (the assignment
        // itself another workstation may have changed since). The
        // procedure's entry: a print ad's carries the action's name, a
        // preprint's its id; the work station went as an identifier.
        HistoryWrite entry;
        if (preprint)
            entry.actionId = assignAction;
        else
            entry.actionName = "Change Assigned To";
        entry.workStationAsId = true;
        int32_t found = 0;
        const WriteResult r =
            ChangeAssignTo(kind.list, comment, workStation, actionId, userId, userIdText, preprint ? 1 : 0,
                           Settle::OwnEntryAfterMark([preprint] { return ReadHistoryMark(preprint); },
                                                     [&](const wxString& mark) {
                                                         found = HistoryEntryAfter(preprint, kind.list, mark, entry);
                                                         return found > 0    ? EndState::There
                                                                : found == 0 ? EndState::NotThere
                                                                             : EndState::Unread;
                                                     }));
        // A write that may still land is not invited again: assigning again
        // would record it twice.
        if (!TellWrite(r, AssignmentWords()))
        {
            kind = AssignKindRows();
            failed = true;
            break;
        }
        historyId = r.settled ? found : r.FirstNumber();
        any = true;
    }
    // What went in before a failed write stays, and the list shows it.
    ReReadPrintStatuses(kinds[0], false, changes);
    ReReadPrintStatuses(kinds[1], true, changes);
    if (written)
        for (const AdReference& ad : ads)
            if (!kinds[ad.print.preprint ? 1 : 0].rows.empty())
                written->push_back(ad);
    if (ads.size() == 1 && any && ShownHistoryPage())
        HistoryPage()->AppendLatestHistory(historyId > 0 ? static_cast<unsigned long>(historyId) : 0,
                                   ads.front().print.preprint, ads.front().print.Field(PrintAdField::AdId));
    return !failed;
}

PrintAssignmentShown ShowPrintAssignment(const std::vector<AdReference>& ads, const AssignChoice& choice)
{
    PrintAssignmentShown shown;
    if (IsSearchFilteredByUser(CSearchState::Instance().GetKeptPrintWhere()))
    {
        shown.rerunSearchKeepingSelection = true;
        return shown;
    }
    for (const AdReference& ad : ads)
    {
        CAdRowChange change(ad);
        change.assignedUserId = AssigneeOf(choice);
        shown.changes.push_back(change);
    }
    return shown;
}

std::vector<int32_t> PairStatusesByUnit(const std::vector<uint32_t>& rowUnits, const std::vector<wxString>& units,
                                        const std::vector<wxString>& statusIds)
{
    std::map<wxString, int32_t> byUnit;
    for (size_t i = 0; i < units.size() && i < statusIds.size(); ++i)
    {
        int32_t status = 0;
        if (ParseDbInteger(statusIds[i], status))
            byUnit[units[i]] = status;
    }
    std::vector<int32_t> paired;
    for (uint32_t unit : rowUnits)
    {
        auto it = byUnit.find(wxString::Format("%u", unit));
        paired.push_back(it == byUnit.end() ? -1 : it->second);
    }
    return paired;
}

bool WriteInternetAssignment(const std::vector<AdReference>& ads, const AssignChoice& choice, const wxString& comment,
                             CAdRowChanges& changes)
{
    wxString campaigns, units;
    std::vector<const AdReference*> written;
    std::vector<uint32_t> rowUnits;
    for (const AdReference& ad : ads)
    {
        if (!ad.IsInternet())
            continue;
        const uint32_t unit = static_cast<uint32_t>(ad.internet.campaignUnitId);
        campaigns << wxString::Format("%d", ad.internet.campaignId) << ",";
        units << wxString::Format("%u", unit) << ",";
        rowUnits.push_back(unit);
        written.push_back(&ad);
    }
    if (rowUnits.empty())
        return false;
    const int32_t assignee = AssigneeOf(choice);
    // Only an answer lost on its way back may have left the assignment
    // written: its own "Change Assigned To" entry in the ads' history tells
    // (the assignee alone can't: another workstation may have set the same,
    // or the ads had it). Sending it again could record it twice.
    int32_t found = 0;
    const WriteResult r = ChangeInternetAssignedTo(
        campaigns, units, assignee, comment,
        Settle::OwnEntryAfterMark(
            [&] {
                wxString mark;
                return LastInternetHistoryEntry(campaigns, units, mark) ? mark : wxString();
            },
            [&](const wxString& mark) {
                return InternetActionRecorded(campaigns, units, rowUnits.size(), mark,
                                              ProdActionIdOrNone("Change Assigned To"), -1, found)
                           ? EndState::There
                           : EndState::NotThere;
            }));
    if (!TellWrite(r, AssignmentWords()))
        return false;
    // Read back: the entry found is this workstation's own.
    const int32_t historyId = r.settled ? found : r.FirstNumber();
    std::vector<CAdRowChange> rowChanges;
    for (size_t i = 0; i < written.size(); ++i)
    {
        rowChanges.emplace_back(*written[i]);
        rowChanges[i].assignedUserId = assignee;
    }

    // Paired by unit: the query's rows come in no particular order.
    std::vector<wxString> keys, statusIds;
    const wxString sql = FillSqlTemplate(
        "select CAMPAIGNUNITID AS COL1, STATUSID AS COL2 from KV_INTERNETADINFO where ^1 AND ^2",
        {SqlInList("CAMPAIGNID", campaigns.Left(campaigns.length() - 1), IsOracleDialect, " in ("),
         SqlInList("CAMPAIGNUNITID", units.Left(units.length() - 1), IsOracleDialect, " in (")});
    if (RunTwoColumnQuery(sql, keys, statusIds))
    {
        const std::vector<int32_t> statuses = PairStatusesByUnit(rowUnits, keys, statusIds);
        for (size_t i = 0; i < rowChanges.size() && i < statuses.size(); ++i)
            if (statuses[i] >= 0)
            {
                rowChanges[i].statusId = statuses[i];
                rowChanges[i].statusName = ProdStatusName(statuses[i]);
            }
    }
    changes.insert(changes.end(), rowChanges.begin(), rowChanges.end());
    const auto history = HistoryPage();
    // Only this workstation's own entry: the newest may be another's.
    if (ads.size() == 1 && history && historyId > 0)
        history->AppendLatestInternetHistory(static_cast<unsigned long>(historyId), rowUnits.front(),
                                             wxString::Format("%d", written.front()->internet.campaignId));
    return true;
}
