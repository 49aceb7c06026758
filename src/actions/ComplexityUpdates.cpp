#include "src/actions/ComplexityUpdates.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/CHistoryRow.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Text/CodePage.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/DbText.h"
#include "src/actions/ProdActionIds.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/lists/AdReference.h"
#include "src/lists/HistoryPage.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/datetime.h>
#include <wx/intl.h>

#include <optional>

namespace
{
/// The checked ids of the rows of one kind (with a complexity only, when
/// `onlyWithComplexity`), joined by ",".
wxString IdList(const std::vector<ComplexityRow>& rows, bool preprint, bool onlyWithComplexity)
{
    wxString list;
    for (const ComplexityRow& r : rows)
    {
        wxString id;
        if (r.preprint != preprint || (onlyWithComplexity && r.complexity.empty()) || !SqlCheckedInt(r.id, id))
            continue;
        list << (list.empty() ? "" : ",") << id;
    }
    return list;
}

/// The complexity is stored; its record in the history is not.
wxString ComplexityNotRecorded()
{
    return _("The complexity was changed, but the change could not be recorded.");
}

/// Whether the complexity's record was written; a record that was not is
/// told once. A refusal the service answered with is told here; one its
/// failure box told already stays quiet.
bool ComplexityRecordTold(const WriteResult& record, const wxString& refused)
{
    return TellHistoryWrite(record, refused, _("the complexity was recorded in the history"));
}

WriteWords ComplexityWords(const wxString& caption = _("Message"))
{
    WriteWords words;
    words.refused = _("Unable to Update Complexity in Database");
    words.whether = _("the complexity was changed");
    words.lookIn = _("the ads' complexity");
    words.caption = caption;
    words.style = wxOK;
    return words;
}

/// Setting (or clearing) the same complexity again does no harm: a lost
/// answer is sent again.
/// The same for the internet ads' record, the one result of its write.
bool ComplexityRecordTold(const WriteResult& record)
{
    WriteWords words;
    words.refused = ComplexityNotRecorded();
    words.whether = _("the complexity was recorded in the history");
    words.lookIn = _("the ad's history");
    words.style = wxOK;
    return TellWrite(record, words);
}

bool Write(const wxString& sql)
{
    return TellWrite(RunWrite(WriteCall::Statement(sql), Settle::SendAgain()), ComplexityWords());
}

/// Whether the ad `adId` has a complexity row: an insert sent twice would
/// give it two.
EndState HasComplexityRow(const wxString& adId)
{
    int32_t count = 0;
    if (!RunNumberQuery(FillSqlTemplate("SELECT COUNT(*) AS COL FROM KV_AOADPRODCOMPLEXITY WHERE AdInfoId = ^1", {adId}),
                        count))
        return EndState::Unread;
    return count > 0 ? EndState::There : EndState::NotThere;
}
}  // namespace

bool UpdatePrintComplexity(const std::vector<ComplexityRow>& rows, const wxString& idText)
{
    wxString complexityId;
    if (!SqlCheckedInt(idText, complexityId))
        return false;
    for (const ComplexityRow& r : rows)
    {
        wxString adId;
        if (r.preprint || !r.complexity.empty() || !SqlCheckedInt(r.id, adId))
            continue;
        // A row that did not go in is told under the ad's number; the
        // complexity of the others is still set below.
        TellWrite(SetAdProdComplexity(adId, complexityId, Settle::ReadEndState([adId] { return HasComplexityRow(adId); })),
                  ComplexityWords(r.number));
    }
    const wxString ads = IdList(rows, false, false);
    // Oracle takes at most 1000 ids in one IN: SqlInList.
    const bool oracle = IsOracleDialect;
    if (!ads.empty() && !Write(FillSqlTemplate("UPDATE KV_AOADPRODCOMPLEXITY Set ComplexityId = ^1 " +
                                                   wxString('\t', 10) + "WHERE ^2",
                                               {complexityId, SqlInList("AdInfoId", ads, oracle)})))
        return false;
    const wxString preprints = IdList(rows, true, false);
    if (preprints.empty())
        return true;
    return Write("UPDATE KV_PREPRINTINFO SET ComplexityId = " + complexityId + " Where " +
                 SqlInList("PREPRINTINFOID", preprints, oracle));
}

bool ClearPrintComplexity(const std::vector<ComplexityRow>& rows)
{
    const wxString ads = IdList(rows, false, true);
    const bool oracle = IsOracleDialect;
    if (!ads.empty() &&
        !Write(FillSqlTemplate("DELETE FROM KV_AOADPRODCOMPLEXITY WHERE ^1", {SqlInList("AdInfoId", ads, oracle)})))
        return false;
    const wxString preprints = IdList(rows, true, true);
    if (!preprints.empty() &&
        !Write("UPDATE KV_PREPRINTINFO SET ComplexityId = NULL Where " + SqlInList("PREPRINTINFOID", preprints, oracle)))
        return false;
    return true;
}

bool RecordComplexityAction(const std::vector<ComplexityRow>& rows, const wxString& comment)
{
    const int32_t action = ProdActionIdOrNone("Assign Complexity");
    // Preprints first, then ads: each kind's record is a write of its own in
    // its own history, so a failed one does not keep the other from going.
    // `outcome[0]` the preprints', `[1]` the ads'; none when the kind is not
    // selected.
    std::optional<WriteResult> outcome[2];
    for (const bool preprint : {true, false})
    {
        wxString ids;
        for (const ComplexityRow& r : rows)
            if (r.preprint == preprint)
                ids << r.id << ",";
        if (ids.empty())
            continue;
        int32_t historyId = -1;
        outcome[preprint ? 0 : 1] =
            ChangeAdStatusSettled(historyId, ids, -1, comment, action, preprint ? 1 : 0, 0);
    }
    const auto failed = [&](int kind) { return outcome[kind] && !outcome[kind]->IsLanded(); };
    if (!failed(0) && !failed(1))
        return true;
    // The complexity is stored: only its records are at stake, told in one
    // box that says what became of each kind.
    const bool both = outcome[0] && outcome[1];
    const wxString histories[2] = {_("the preprints' history"), _("the ads' history")};
    const wxString records[2] = {_("the preprints' record"), _("the ads' record")};
    for (int kind : {0, 1})
    {
        if (!failed(kind) || !outcome[kind]->IsUnknown())
            continue;
        const int other = 1 - kind;
        wxString what = both ? wxString::Format(_("the complexity was recorded in %s"), histories[kind])
                             : _("the complexity was recorded in the history");
        if (both && !failed(other))
            what << wxString::Format(_(" (%s has it)"), histories[other]);
        else if (both && outcome[other]->IsRefused())
            what << wxString::Format(_(" (%s was refused)"), records[other]);
        else if (both)
            what = _("the complexity was recorded in the history");
        TellNotKnown(what, InTheAdsHistory());
        return false;
    }
    // A record that never left is the outage's, told as such.
    for (int kind : {0, 1})
        if (failed(kind) && outcome[kind]->IsNotSent())
            return ComplexityRecordTold(*outcome[kind]);
    // Refused only: safe to record again.
    wxString refused = ComplexityNotRecorded();
    if (both && !(failed(0) && failed(1)))
        refused = wxString::Format(_("The complexity was changed, but the change could not be recorded in %s; %s "
                                     "has it."),
                                   histories[failed(0) ? 0 : 1], histories[failed(0) ? 1 : 0]);
    return ComplexityRecordTold(*outcome[failed(0) ? 0 : 1], refused);
}

void ShowComplexityHistoryRow(const wxString& comment)
{
    AddLocalHistoryRow(WorkStationName(), "Assign Complexity", comment);
}

bool UpdateInternetComplexity(const std::vector<InternetComplexityRow>& rows, int32_t complexityId)
{
    wxString units;
    for (const InternetComplexityRow& r : rows)
        units << (units.empty() ? "" : ",") << wxString::Format("%lu", static_cast<unsigned long>(r.unitId));
    if (units.empty())
        return true;
    wxString plain = "UPDATE KV_INTERNETADINFO set COMPLEXITYID = ^2 where ^1";
    plain.Replace("^2", wxString::Format("%ld", static_cast<long>(complexityId)));
    plain.Replace("^1", SqlInList("CAMPAIGNUnitID", units, IsOracleDialect));
    // A lost answer is settled by the complexity the units hold. Sending it
    // again could undo another workstation's complexity set meanwhile.
    const auto read = [units, complexityId, count = rows.size()] {
        wxString stored;
        if (!RunScalarQuery(FillSqlTemplate("SELECT COUNT(*) AS COL FROM KV_INTERNETADINFO WHERE ^1 "
                                            "AND COMPLEXITYID = ^2",
                                            {SqlInList("CAMPAIGNUNITID", units, IsOracleDialect), SqlInt(complexityId)}),
                            stored))
            return EndState::Unread;
        return stored == SqlInt(static_cast<int64_t>(count)) ? EndState::There : EndState::NotThere;
    };
    // An update that arrives after its call gave up would change the ad
    // behind the user's back: it runs only until then. A service that
    // refuses the deadline (or the clock it counts from) takes the update
    // without it, as other clients send it.
    wxString deadline;
    bool clockRead = false;
    bool clockRefused = false;
    {
        // An unread clock is told as the update's outcome, once.
        const CQuietReads quiet;
        clockRead = WriteDeadlineCondition(deadline);
        clockRefused = !clockRead && LastDbCallRefused();
    }
    WriteResult r = WriteResult::NeverSent();
    if (clockRead)
        r = RunWrite(WriteCall::Statement(plain + " AND " + deadline), Settle::ReadPastDeadline(read),
                     WriteCall::Statement(plain), Settle::ReadEndState(read));
    else if (clockRefused)
    {
        KVLOG("The service refused the clock read; the complexity goes without a deadline", plain);
        r = RunWrite(WriteCall::Statement(plain), Settle::ReadEndState(read));
    }
    // Past its deadline and not there, it never landed: the road's words say so.
    if (r.IsNotLanded() && r.why == NotLanded::Lapsed)
        r = WriteResult::RefusedWith(std::string());
    return TellWrite(r, ComplexityWords());
}

bool RecordInternetComplexityAction(const std::vector<InternetComplexityRow>& rows, const wxString& comment)
{
    std::vector<AdReference> ads;
    for (const InternetComplexityRow& r : rows)
    {
        long campaign = 0;
        if (!r.campaignId.ToLong(&campaign))
            continue;
        AdReference ad;
        ad.kind = kAdRefInternet;
        ad.row = r.row;
        ad.internet.campaignId = static_cast<int32_t>(campaign);
        ad.internet.campaignUnitId = static_cast<int32_t>(r.unitId);
        ads.push_back(ad);
    }
    // With no status, a lost answer is settled from the ads' history.
    int32_t historyId = -1;
    if (ads.empty())
        return false;
    return ComplexityRecordTold(
        WriteInternetStatus(ads, -1, comment, ProdActionIdOrNone("Assign Complexity"), false, historyId));
}

size_t CommentBytes(const wxString& comment)
{
    return ToSystemCodePage(comment).size();
}
