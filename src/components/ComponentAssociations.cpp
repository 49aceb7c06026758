/*
 * Reads, writes and removes the links that tie a component to print ads, preprints, internet
 * campaign units and customers. Callers pass parallel lists of targets, which are split by kind,
 * compared with the links shown or stored, and sent to the stored procedures as only the
 * differences where a caller needs that. Writes that could lose their answer carry a strategy for
 * settling it, mostly by reading the links back, and end as written, refused or not written. The
 * functions returning bool show the refusal box themselves, while those returning LinkOutcome
 * leave the refusal's words to their caller. A link found already there generally keeps its
 * camera-ready mark, because sending it again would overwrite a mark set by another workstation.
 */
#include "src/components/ComponentAssociations.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"

#include "Common/Log/CLogWriter.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>

namespace
{
// Reads a parallel list that may be shorter than the one being walked: an index past the end gives
// an empty string or 0 instead of undefined behaviour. A missing flag therefore counts as not set,
// so a caller may pass an empty flag list to mean "none".
template <typename T>
T ValueAt(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T();
}

const char* const kAssociationCaption = "Asoociation Error";
const char* const kDatabaseErrorText = "Operation could not be completed due to database error";
const char* const kLinkedPathUnreadText =
    "Component %s is linked with the ad, but where its file is stored could not be read.";
const char* const kLinkedPathNoFolderText = "Component %s is linked with the ad, but its production group's name "
                                            "\"%s\" is no folder name: where its file is stored is not known.";
// Counted over the print ads and preprints of one call, internet units left out: 500 pass, 501 are
// turned away.
const size_t kMaxPrintTargets = 500;
// Counted for each component after the colour questions, so ads the user declined do not count: 41
// ads with one declined still pass.
const size_t kMaxTargetsPerComponent = 40;

bool UserSeesInternetAds()
{
    const CUser* user = CUser::Get();
    return user && user->CanAccessInternetAds();
}

/// Typed numbers as a quoted IN list: 'A1','A2'.
wxString QuotedNumberList(const std::vector<wxString>& numbers)
{
    wxString list;
    // The numbers are typed text and not checked integers, so each goes through SqlQuote before it
    // becomes part of a statement.
    for (const wxString& number : numbers)
        list << (list.empty() ? "" : ",") << SqlQuote(number);
    return list;
}

/// The component id as a checked integer for SQL; empty when it is none.
wxString CheckedId(const wxString& componentId)
{
    wxString id;
    return SqlCheckedInt(componentId, id) ? id : wxString();
}

/// The target lists split by kind: internet units and print ads or preprints.
struct CSplitTargets
{
    // The lists of each kind are parallel: the same index in campaignIds, unitIds, internetNumbers
    // and internetCameraReady is one unit link, and the same holds for the print lists below.
    // Anything added to one list of a kind must be added to all of them.
    std::vector<wxString> campaignIds, unitIds, internetNumbers;
    std::vector<int> internetCameraReady;
    std::vector<wxString> printNumbers, printIds, printColours;
    std::vector<int> printPreprint, printCameraReady;
};

// The length of targetIds decides how many targets there are; the other lists are padded through
// ValueAt. The order within each kind is kept. With ids 10, 20, 30 and internet flags 0, 1, the
// targets 10 and 30 become print links and 20 a unit link, since the missing third flag reads as
// 0.
CSplitTargets SplitTargets(const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                           const std::vector<int>& cameraReadyFlags, const std::vector<wxString>& targetIds,
                           const std::vector<wxString>& adColours, const std::vector<int>& internetFlags)
{
    CSplitTargets split;
    for (size_t i = 0; i < targetIds.size(); ++i)
    {
        if (ValueAt(internetFlags, i))
        {
            wxString campaign, unit;
            // An internet target's id is its campaign's id, and the unit is found only in the ad
            // number, after the last dash. The campaign number cut off here is not used further.
            SplitInternetAdNumber(ValueAt(adNumbers, i), campaign, unit);
            split.campaignIds.push_back(targetIds[i]);
            split.unitIds.push_back(unit);
            split.internetNumbers.push_back(ValueAt(adNumbers, i));
            split.internetCameraReady.push_back(ValueAt(cameraReadyFlags, i));
        }
        else
        {
            split.printNumbers.push_back(ValueAt(adNumbers, i));
            split.printIds.push_back(targetIds[i]);
            split.printColours.push_back(ValueAt(adColours, i));
            split.printPreprint.push_back(ValueAt(preprintFlags, i));
            split.printCameraReady.push_back(ValueAt(cameraReadyFlags, i));
        }
    }
    return split;
}

enum class LinkAnswer
{
    // Also the answer when the write's own reply was lost but the links read back as they were
    // sent.
    Written,
    // Nothing has been shown to the user yet; whoever receives this answer must tell it or pass it
    // on.
    Refused,
    NotWritten  ///< it never left, or its outcome stays not known: told
};

/// How a link write settles a lost answer: `readBack` true when the links
/// are as sent. A second send could reset a mark set meanwhile.
template <typename ReadBack>
Settle LinksAsSent(ReadBack readBack)
{
    // The callback is copied into the strategy, because the parameter is gone once this function
    // returns while the strategy is used later by the write. A false from readBack stands both for
    // links that differ and for links that could not be read.
    return Settle::ReadEndState([readBack] { return readBack() ? EndState::There : EndState::NotThere; });
}

/// What became of a link write; one that never left, or whose outcome
/// stays not known, is told here (a refusal is the caller's to tell).
LinkAnswer AnswerOf(const WriteResult& result, const wxString& componentId)
{
    // Landed and refused are sorted out first, so the words below are used only for a write that
    // never left or whose outcome is unknown. That is why callers show their own box for Refused
    // alone: NotWritten has already been told.
    if (result.IsLanded())
        return LinkAnswer::Written;
    if (result.IsRefused())
        return LinkAnswer::Refused;
    WriteWords words;
    words.whether = wxString::Format(wxGetTranslation("the links of component %s were changed"), componentId);
    words.lookIn = wxGetTranslation("the component's associations");
    TellWrite(result, words);
    return LinkAnswer::NotWritten;
}

/// Removes the listed print or preprint links of one component (mode 1).
bool RemoveAdLinks(const wxString& componentId, const std::vector<wxString>& adIds,
                   const std::vector<int32_t>& preprintFlags)
{
    // Removing named links again does no harm. One that never left or
    // stays not known is told here; a refusal is the caller's.
    return AnswerOf(ManageAssociationUsage(std::vector<wxString>(adIds.size(), componentId), adIds,
                                           std::vector<int32_t>(adIds.size(), 0), preprintFlags, 1, wxString(), 0, 0,
                                           false, false, 0, wxString(), Settle::SendAgain()),
                    componentId) == LinkAnswer::Written;
}

// What differs between the print and the preprint run of SyncAssociations. In both statements ^1
// is replaced by the condition on the wanted numbers and ^2 by the checked component id, so a new
// statement must keep that order.
struct CSyncStatements
{
    // Answers one column, the ids of linked ads that are not wanted; they go to RemoveAdLinks,
    // which works by id.
    const char* unwanted;
    // Answers two columns, the ad number and the stored camera-ready mark, for the links that are
    // wanted and exist.
    const char* linked;
    // 0 for print ads, 1 for preprints. It accompanies each link sent, since an id alone does not
    // say which of the two is meant.
    int32_t preprintFlag;
    /// The number columns the two statements list the wanted numbers in.
    const char* unwantedColumn;
    const char* linkedColumn;
};

// Works in three steps: removes links whose ad is not wanted, reads the wanted links that exist,
// then corrects the marks that differ. It returns the numbers that are linked, so the caller can
// add the remaining ones itself. The list may be partial or empty when `complete` comes back
// false, and must then not be taken as proof that a link is missing. `complete` may be null.
std::vector<wxString> SyncAssociations(const CSyncStatements& statements, const std::vector<wxString>& wantedNumbers,
                                       const wxString& componentId, const std::vector<int>& cameraReadyFlags,
                                       bool* complete)
{
    // Each read or write that failed makes the whole incomplete: the links
    // the caller would add next rest on what was read here.
    bool whole = true;
    std::vector<wxString> linked;
    const wxString id = CheckedId(componentId);
    if (id.empty())
    {
        if (complete)
            *complete = false;
        return linked;
    }
    const wxString numbers = QuotedNumberList(wantedNumbers);
    std::vector<wxString> unwanted;
    const bool oracle = IsOracleDialect;
    if (!RunListQuery(
            FillSqlTemplate(statements.unwanted, {SqlInList(statements.unwantedColumn, numbers, oracle, " in ("), id}),
            unwanted))
        whole = false;
    else if (!unwanted.empty() &&
             !RemoveAdLinks(componentId, unwanted, std::vector<int32_t>(unwanted.size(), statements.preprintFlag)))
    {
        // A failed removal does not end the run: the wanted links are still read and their marks
        // corrected, but the result is reported as incomplete.
        whole = false;
        ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption),
                            wxOK | kPromptStayOnTop);
    }
    std::vector<wxString> cameraReady;
    if (!AppendTwoColumnQuery(
            FillSqlTemplate(statements.linked, {SqlInList(statements.linkedColumn, numbers, oracle, " in ("), id}), linked,
            cameraReady))
    {
        // No links read is no ad without a link: nothing is corrected or added.
        if (complete)
            *complete = false;
        return linked;
    }

    std::vector<wxString> ids, adNumbers;
    std::vector<int32_t> flags;
    for (size_t i = 0; i < linked.size(); ++i)
    {
        const auto wanted = std::find(wantedNumbers.begin(), wantedNumbers.end(), linked[i]);
        // The position of the number in the wanted list is also the index of its flag. With wanted
        // A1, A2 and flags holding only 1, a linked A2 has position 1, which is past the flags, so
        // its wanted mark is 0.
        const size_t at = static_cast<size_t>(wanted - wantedNumbers.begin());
        const int wantedFlag = at < cameraReadyFlags.size() ? cameraReadyFlags[at] : 0;
        int32_t stored = 0;
        if (i < cameraReady.size() && !ReadAnswerIntOr(cameraReady[i], 0, stored, "ISCAMERAREADY"))
        {
            // A mark that could not be read is not corrected or added.
            if (complete)
                *complete = false;
            return linked;
        }
        // Only links whose stored mark differs are sent, which keeps an unchanged link out of the
        // write altogether.
        if (wanted == wantedNumbers.end() || stored == wantedFlag)
            continue;
        ids.push_back(componentId);
        // Mode 3, which corrects marks, is given ad numbers in this list, whereas the removal
        // above is given ids. Swapping the two would address other ads.
        adNumbers.push_back(linked[i]);
        flags.push_back(wantedFlag == 0 ? 0 : 1);
    }
    // Another workstation may set a mark meanwhile: a lost answer is not
    // known, and not sent again.
    if (!ids.empty() &&
        AnswerOf(ManageAssociationUsage(ids, adNumbers, flags,
                                        std::vector<int32_t>(ids.size(), statements.preprintFlag), 3, wxString(), 0, 0,
                                        false, false, 0, wxString(), Settle::None()),
                 componentId) != LinkAnswer::Written)
        whole = false;
    if (complete)
        *complete = whole;
    return linked;
}

/// A print link's key: a print ad and a preprint may share an id.
wxString PrintLinkKey(int preprint, const wxString& id)
{
    // Print ad 12 becomes "0:12" and preprint 12 becomes "1:12", so both can stand in one map. Any
    // kind other than 0 counts as a preprint.
    return wxString(preprint ? "1:" : "0:") + id;
}

/// The component's unit links as stored: "campaign,unit" to its camera-ready flag.
bool ReadUnitLinks(const wxString& componentId, std::map<wxString, int>& links)
{
    // An id that is no number ends in false just as a failed read does, but without a query and so
    // without a box. Callers that want to treat it as "no links" check the id first, as
    // StoredUnitMark does.
    const wxString id = CheckedId(componentId);
    std::vector<wxString> campaigns, units, flags;
    if (id.empty() ||
        !RunThreeColumnQuery("SELECT CAMPAIGNID AS COL1, CAMPAIGNUNIT AS COL2, ISCAMERAREADY AS COL3 FROM "
                             "KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = " +
                                 id,
                             campaigns, units, flags))
        return false;
    for (size_t i = 0; i < campaigns.size(); ++i)
    {
        int32_t flag = 0;
        // A mark that is no number fails the whole read. The map may already hold earlier rows
        // then, so it is to be used only after true.
        if (!ReadAnswerIntOr(ValueAt(flags, i), 0, flag, "ISCAMERAREADY"))
            return false;
        // The key is text, campaign id and unit joined by a comma: campaign 70 with unit 5 is
        // "70,5". Each lookup in this map has to build its key in the same way.
        links[campaigns[i] + "," + ValueAt(units, i)] = flag;
    }
    return true;
}

/// The unit link's camera-ready mark as stored: -1 when there is none, -2
/// when the read failed (told by its box).
int StoredUnitMark(const wxString& componentId, const wxString& campaignId, const wxString& unitId)
{
    // No number is no component: nothing stored, and the write refuses it.
    if (CheckedId(componentId).empty())
        return -1;
    std::map<wxString, int> links;
    if (!ReadUnitLinks(componentId, links))
        return -2;
    const auto link = links.find(campaignId + "," + unitId);
    // The marks share their return value with the two negative answers, so callers test for -2 and
    // -1 before using the result as a mark.
    return link == links.end() ? -1 : link->second;
}

/// The component's print and preprint links with the listed targets as
/// stored: "kind:id" (kind 1 a preprint) to the camera-ready flag. Targets
/// that are no number are never linked and are not asked for.
bool ReadPrintLinks(const wxString& componentId, const std::vector<wxString>& targetIds,
                    std::map<wxString, int>& links)
{
    const wxString id = CheckedId(componentId);
    std::vector<wxString> checked;
    for (const wxString& target : targetIds)
    {
        wxString number;
        // The checked form is collected, not the caller's text, because these values are joined
        // into the statement unquoted.
        if (SqlCheckedInt(target, number))
            checked.push_back(number);
    }
    // Nothing valid to ask for is a successful read with no links, unlike in ReadUnitLinks.
    // Without this return the statement would be built with an empty id or an empty list.
    if (id.empty() || checked.empty())
        return true;
    wxString list;
    std::vector<wxString> ads, kinds, flags;
    if (!RunThreeColumnQuery(FillSqlTemplate("SELECT ADINFOID AS COL1, ISPREPRINT AS COL2, ISCAMERAREADY AS COL3 FROM "
                                             "KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = ^1 AND ^2",
                                             {id, SqlInList("ADINFOID", JoinWithCommas(list, checked), IsOracleDialect)}),
                             ads, kinds, flags))
        return false;
    for (size_t i = 0; i < ads.size(); ++i)
    {
        int32_t kind = 0;
        int32_t flag = 0;
        if (!ReadAnswerIntOr(ValueAt(kinds, i), 0, kind, "ISPREPRINT") ||
            !ReadAnswerIntOr(ValueAt(flags, i), 0, flag, "ISCAMERAREADY"))
            return false;
        // The key holds the id as the database answered it, while callers look up their own text
        // of the id. The two must be written alike: a target given as "012" would be asked for but
        // not found under "0:12".
        links[PrintLinkKey(kind, ads[i])] = flag;
    }
    return true;
}

/// Runs `write` with the strategy that reads the links back.
template <typename Write, typename ReadBack>
LinkAnswer SettleLinks(Write write, ReadBack readBack, const wxString& componentId)
{
    return AnswerOf(write(LinksAsSent(readBack)), componentId);
}

/// Runs `write`, which writes (or, `removing`, removes) the listed unit
/// links of one component, a lost answer settled by reading them back.
template <typename Write>
LinkAnswer SettleUnitLinks(Write write, const std::vector<wxString>& campaignIds,
                           const std::vector<wxString>& unitIds, const std::vector<int>& cameraReadyFlags,
                           const wxString& componentId, bool removing)
{
    // The write and the proof of the write are given separately, so `removing` must agree with the
    // mode that `write` sends; otherwise a lost answer would be judged by the opposite end state.
    return SettleLinks(
        write,
        [=] {
            // The links are read afresh on each call, and the lists are captured by value so that
            // the check does not depend on the caller's variables.
            std::map<wxString, int> links;
            if (!ReadUnitLinks(componentId, links))
                return false;
            for (size_t i = 0; i < campaignIds.size(); ++i)
            {
                const auto link = links.find(campaignIds[i] + "," + ValueAt(unitIds, i));
                // One mismatch is enough for false. When removing, any listed link still found is
                // a mismatch; when writing, a missing link or another mark is. A link sent with
                // flag 1 and read back with 0 therefore does not count as written.
                if (removing ? link != links.end()
                             : link == links.end() || link->second != (ValueAt(cameraReadyFlags, i) != 0 ? 1 : 0))
                    return false;
            }
            return true;
        },
        componentId);
}

/// Writes (mode 1) or removes (mode 2) the listed unit links of one
/// component and tells a failure once.
bool WriteUnitLinksTold(const std::vector<wxString>& campaignIds, const std::vector<wxString>& unitIds,
                        const std::vector<int>& cameraReadyFlags, const wxString& componentId, int mode, int value14)
{
    // Nothing to change is a success and costs no call, which lets WriteChangedUnitLinks pass both
    // of its lists without checking them.
    if (campaignIds.empty())
        return true;
    const LinkAnswer answer = SettleUnitLinks(
        [&](const Settle& settle) {
            return WriteInternetAssociations(campaignIds, unitIds, cameraReadyFlags, componentId, mode, value14, settle);
        },
        campaignIds, unitIds, cameraReadyFlags, componentId, mode == 2);
    // Only the refusal needs a box here, since AnswerOf has told the other failures. Callers add
    // no message after false.
    if (answer == LinkAnswer::Refused)
        ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption),
                            wxOK | kPromptStayOnTop);
    return answer == LinkAnswer::Written;
}

/// The unit links the user changed against the list shown: links no longer
/// wanted go, new ones and changed camera-ready flags are written. A link
/// another workstation made or removed meanwhile is left as it is.
bool WriteChangedUnitLinks(const CSplitTargets& wanted, const std::vector<CAssociatedAdInfo>& shownAds,
                           const wxString& componentId, int value14)
{
    // Compares the wanted units with those shown and not with the database, which is what leaves
    // other workstations' links alone. Shown "70,5" with mark 1 and "70,6" with 0, wanted "70,5"
    // with 0 and "70,7" with 1: "70,6" is removed, and "70,5" and "70,7" are written with their
    // new marks.
    std::map<wxString, int> shown;
    std::vector<wxString> goneCampaigns, goneUnits;
    for (const CAssociatedAdInfo& ad : shownAds)
    {
        if (!ad.isInternet)
            continue;
        wxString campaign, unit;
        SplitInternetAdNumber(ad.adNumber, campaign, unit);
        // The list shown has the campaign id in adId and the unit only at the end of the number,
        // so adId 70 with number "1234-5" gives the key "70,5", the same form as the wanted keys
        // below.
        shown[ad.adId + "," + unit] = ad.isCameraReady ? 1 : 0;
    }
    std::map<wxString, int> kept;
    std::vector<wxString> newCampaigns, newUnits;
    std::vector<int> newFlags;
    for (size_t i = 0; i < wanted.campaignIds.size(); ++i)
    {
        const wxString key = wanted.campaignIds[i] + "," + wanted.unitIds[i];
        const int flag = ValueAt(wanted.internetCameraReady, i) != 0 ? 1 : 0;
        // Recorded before the unchanged links are skipped; otherwise an unchanged link would look
        // unwanted in the loop that collects the removals.
        kept[key] = flag;
        const auto before = shown.find(key);
        if (before != shown.end() && before->second == flag)
            continue;
        newCampaigns.push_back(wanted.campaignIds[i]);
        newUnits.push_back(wanted.unitIds[i]);
        newFlags.push_back(flag);
    }
    for (const auto& link : shown)
        if (kept.find(link.first) == kept.end())
        {
            // Campaign and unit are taken back out of the key at its first comma, which works
            // because the campaign id itself is a number without one.
            goneCampaigns.push_back(link.first.BeforeFirst(','));
            goneUnits.push_back(link.first.AfterFirst(','));
        }
    // Removals go first, and the && stops before the additions when they fail, so a single failure
    // is told and nothing new is written after it.
    return WriteUnitLinksTold(goneCampaigns, goneUnits, std::vector<int>(goneCampaigns.size(), 0), componentId, 2,
                              value14) &&
           WriteUnitLinksTold(newCampaigns, newUnits, newFlags, componentId, 1, value14);
}

/// The print and preprint links the user changed against the list shown:
/// links shown and no longer wanted go, a camera-ready flag the user
/// changed is corrected on a link still there, and `added` gets the wanted
/// links that were not shown (the caller writes them after the colour
/// check). A link another workstation made or removed meanwhile is left as
/// it is. False, told once, when a write failed.
bool WriteChangedPrintLinks(const CSplitTargets& wanted, const std::vector<CAssociatedAdInfo>& shownAds,
                            const wxString& componentId, CSplitTargets& added)
{
    // The map points into shownAds instead of copying its entries, so that list must stay
    // unchanged while this function runs.
    std::map<wxString, const CAssociatedAdInfo*> shown;
    for (const CAssociatedAdInfo& ad : shownAds)
        if (!ad.isInternet)
            shown[PrintLinkKey(ad.isPreprint ? 1 : 0, ad.adId)] = &ad;
    std::map<wxString, bool> kept;
    std::vector<wxString> flagComponents, flagNumbers;
    std::vector<int32_t> flagValues, flagKinds;
    for (size_t i = 0; i < wanted.printIds.size(); ++i)
    {
        const int preprint = ValueAt(wanted.printPreprint, i) != 0 ? 1 : 0;
        const int flag = ValueAt(wanted.printCameraReady, i) != 0 ? 1 : 0;
        const wxString key = PrintLinkKey(preprint, wanted.printIds[i]);
        kept[key] = true;
        const auto before = shown.find(key);
        if (before == shown.end())
        {
            // A link not shown before is only collected here. It still has to pass the colour
            // question and the check for links made meanwhile, both of which are in
            // WriteComponentAssociations.
            added.printIds.push_back(wanted.printIds[i]);
            added.printNumbers.push_back(ValueAt(wanted.printNumbers, i));
            added.printColours.push_back(ValueAt(wanted.printColours, i));
            added.printPreprint.push_back(preprint);
            added.printCameraReady.push_back(flag);
        }
        else if ((before->second->isCameraReady ? 1 : 0) != flag)
        {
            // By number, on links that are there: one removed meanwhile stays removed.
            flagComponents.push_back(componentId);
            flagNumbers.push_back(ValueAt(wanted.printNumbers, i));
            flagValues.push_back(flag);
            flagKinds.push_back(preprint);
        }
    }
    std::vector<wxString> goneIds;
    std::vector<int32_t> goneKinds;
    for (const auto& link : shown)
        if (kept.find(link.first) == kept.end())
        {
            // The id and kind are taken from the shown entry, so only a link the user saw and took
            // off can be removed.
            goneIds.push_back(link.second->adId);
            goneKinds.push_back(link.second->isPreprint ? 1 : 0);
        }
    // Shared by the removal and the mark correction so that either failure ends with the same box.
    // The removal returns at once when it fails, and the marks are then not touched.
    const auto told = [](bool written) {
        if (!written)
            ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption),
                                wxOK | kPromptStayOnTop);
        return written;
    };
    if (!goneIds.empty() && !told(RemoveAdLinks(componentId, goneIds, goneKinds)))
        return false;
    return flagNumbers.empty() ||
           told(AnswerOf(ManageAssociationUsage(flagComponents, flagNumbers, flagValues, flagKinds, 3, wxString(), 0,
                                                0, false, false, 0, wxString(), Settle::None()),
                         componentId) == LinkAnswer::Written);
}

/// A link that was there before ours keeps its camera-ready mark; where the
/// mark is not the one the user chose, the user hears which ads kept theirs.
void TellCameraReadyMarksKept(const std::vector<wxString>& adNumbers, const wxString& componentId)
{
    if (adNumbers.empty())
        return;
    wxString list;
    for (const wxString& number : adNumbers)
        list << (list.empty() ? "" : ", ") << number;
    KVLOG("Links already there keep their camera-ready mark", componentId + ": " + list);
    ShowMessage(FillSqlTemplate(wxGetTranslation("Component ^1 was already linked with ^2: the camera-ready mark of "
                                                 "that link was left as it was."),
                                {componentId, list}),
                wxGetTranslation("Message"), wxOK | wxICON_INFORMATION | kPromptStayOnTop);
}

/// The codes the colour check counts as having no process colour.
bool IsMonochrome(int code)
{
    return code == 0 || code == 1 || code == 2 || code == 5;
}
} // namespace

// Cuts at the last dash, so a campaign number may contain dashes itself: "AB-12-7" gives "AB-12"
// and unit "7". Without a dash the whole text is the campaign number and the unit is empty; "123-"
// also gives an empty unit.
void SplitInternetAdNumber(const wxString& adNumber, wxString& campaignNumber, wxString& unitId)
{
    // The campaign number itself may hold no "-" at all, so the general
    // suffix split (which leaves a single-dash number whole) does not fit.
    const int dash = adNumber.Find('-', true);
    if (dash == wxNOT_FOUND)
    {
        campaignNumber = adNumber;
        unitId.clear();
        return;
    }
    campaignNumber = adNumber.Left(dash);
    unitId = adNumber.Mid(dash + 1);
}

// Fills `ads` with preprints first, then print ads, then internet units, and `customerAccountIds`
// with the linked customers. Both lists are cleared before the id is checked, so an id that is no
// number leaves them empty and not with the previous component's entries.
void GetAdsUsingComponent(const wxString& componentId, std::vector<CAssociatedAdInfo>& ads,
                          std::vector<wxString>& customerAccountIds)
{
    ads.clear();
    customerAccountIds.clear();
    const wxString id = CheckedId(componentId);
    if (id.empty())
        return;
    std::vector<wxString> adIds, adNumbers, colours, used;
    // The left join keeps ads whose content has no colour type. DISTINCT folds the repeated rows
    // of an ad with several contents into one, but an ad whose contents have different colours
    // still gives one row for each colour.
    RunFourColumnQuery(FillSqlTemplate("SELECT distinct A.Id AS COL1,A.ADNUMBER AS COL2,I.Name AS COL3, O.ISUSED AS COL4 "
                                       "FROM AOADINFO A JOIN AOADCONTENT H ON A.Id = H.AdInfoId INNER JOIN "
                                       "KV_GRAPHICASADINFO O ON H.AdInfoId = O.ADINFOID LEFT JOIN AOCOLORS I ON "
                                       "H.ColorTypeId = I.Id WHERE O.GRAPHICADLOGOID = ^1 AND O.ispreprint = 0",
                                       {id}),
                       adIds, adNumbers, colours, used);
    std::vector<wxString> preprintIds, preprintNumbers, preprintUsed;
    RunThreeColumnQuery(FillSqlTemplate("SELECT A.ID AS COL1,A.Preprintnumber AS COL2,O.ISUSED AS COL3 FROM "
                                        "AOPREPRINTINFO A INNER JOIN KV_GRAPHICASADINFO O ON A.ID = O.ADINFOID WHERE "
                                        "GRAPHICADLOGOID = ^1 AND ispreprint = 1",
                                        {id}),
                        preprintIds, preprintNumbers, preprintUsed);
    std::vector<wxString> campaignIds, unitNumbers;
    // A user without access to internet ads does not get these links in the list.
    // UpdateComponentAssociations tests the same right before it writes units, so links this user
    // could not see are not removed as unwanted. The two tests must stay in step.
    if (UserSeesInternetAds())
    {
        // Builds the number in the form "campaign number-unit id", which SplitInternetAdNumber
        // takes apart again on saving. Only the concatenation differs: Oracle uses ||, the other
        // dialect + with the id converted to text.
        const wxString number = IsOracleDialect ? "A.CAMPAIGNNUMBER || '-' || To_Char(AU.ID) AS COL2"
                                                : "A.CAMPAIGNNUMBER + '-' + CONVERT(VARCHAR(10),AU.ID) AS COL2";
        RunTwoColumnQuery("SELECT A.ID AS COL1, " + number +
                              " FROM AOINCAMPAIGN A INNER JOIN KV_INTERNETADINFO KVI ON KVI.CAMPAIGNID = A.ID INNER "
                              "JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID AND KVI.CAMPAIGNUNITID = AU.ID INNER "
                              "JOIN KV_GRAPHICASINTERNETADINFO KV ON KV.CAMPAIGNID = A.ID AND KVI.CAMPAIGNUNITID = "
                              "KV.CAMPAIGNUNIT AND KV.GRAPHICADLOGOID = " +
                              id,
                          campaignIds, unitNumbers);
    }
    // Goes through CUSTOMER, so a link to an account that is no longer in that table is not
    // returned.
    RunListQuery(FillSqlTemplate("SELECT ACCOUNTID as COL FROM CUSTOMER WHERE ACCOUNTID IN (SELECT CUSTOMERACCOUNTID "
                                 "FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = ^1)",
                                 {id}),
                 customerAccountIds);

    for (size_t i = 0; i < preprintIds.size(); ++i)
    {
        CAssociatedAdInfo ad;
        ad.adNumber = i < preprintNumbers.size() ? preprintNumbers[i] : wxString();
        ad.adId = preprintIds[i];
        // The preprint query reads no colour, so a fixed text is entered. It is neither empty nor
        // "0", the two values ConfirmComponentColourMatch takes as an ad without colour.
        ad.colorText = "1";
        ad.isPreprint = true;
        ad.isUsed = i < preprintUsed.size() && preprintUsed[i] == "1";
        ads.push_back(ad);
    }
    for (size_t i = 0; i < adIds.size(); ++i)
    {
        CAssociatedAdInfo ad;
        ad.adNumber = i < adNumbers.size() ? adNumbers[i] : wxString();
        ad.adId = adIds[i];
        ad.colorText = i < colours.size() ? colours[i] : wxString();
        ad.isUsed = i < used.size() && used[i] == "1";
        ads.push_back(ad);
    }
    for (size_t i = 0; i < campaignIds.size(); ++i)
    {
        CAssociatedAdInfo ad;
        ad.adNumber = i < unitNumbers.size() ? unitNumbers[i] : wxString();
        ad.adId = campaignIds[i];
        ad.isInternet = true;
        ads.push_back(ad);
    }
}

// Saves what the user changed in the associations of one component. Units go first, then removed
// print links and changed marks, and last the added print links together with the customers. The
// steps are separate calls, so those done before a failure stay done. shownAds has to be the list
// the user started from, because the changes are measured against it.
bool UpdateComponentAssociations(const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                                 const std::vector<wxString>& customerAccountIds, const wxString& componentId,
                                 const std::vector<int>& cameraReadyFlags, const std::vector<wxString>& targetIds,
                                 const std::vector<wxString>& adColours, const std::vector<int>& internetFlags,
                                 int value14, bool keepPrintAssociations, int /*spare*/,
                                 const std::vector<CAssociatedAdInfo>& shownAds)
{
    wxString customers;
    // Each account is followed by a comma, the last one too: "A1,A2,".
    for (const wxString& account : customerAccountIds)
        customers << account << ",";
    const CSplitTargets split =
        SplitTargets(adNumbers, preprintFlags, cameraReadyFlags, targetIds, adColours, internetFlags);
    // Each failure is told where it happens; the save ends at the first, so
    // one save tells one failure.
    if (UserSeesInternetAds() && !WriteChangedUnitLinks(split, shownAds, componentId, value14))
        return false;

    // Stays empty when the print associations are to be kept. The call below is made all the same,
    // because it is also the one that carries the customers.
    CSplitTargets added;
    if (!keepPrintAssociations && !WriteChangedPrintLinks(split, shownAds, componentId, added))
        return false;
    // The internet flags are all 0 since the units were written above, so only the print part of
    // this function runs. With no added links it still sends one call with the customer list, as
    // an empty target list leaves no stored links that would let the call be skipped.
    return WriteComponentAssociations(added.printIds, added.printPreprint, added.printCameraReady, {componentId},
                                      added.printColours, std::vector<int>(added.printIds.size(), 0),
                                      added.printNumbers, true, customers, 1, false, value14);
}

// Adds links for several components, one component after the other: first all unit links, then for
// each component the colour questions, the limit, the check for links already there and the write.
// It stops at the first failure, and what was written before that stays. `sent` then names the
// links that were sent, for a caller that takes them back.
bool WriteComponentAssociations(const std::vector<wxString>& targetIds, const std::vector<int>& preprintFlags,
                                const std::vector<int>& cameraReadyFlags, const std::vector<wxString>& componentIds,
                                const std::vector<wxString>& adColours, const std::vector<int>& internetFlags,
                                const std::vector<wxString>& adNumbers, bool flagA, const wxString& customerList,
                                int colourContent, bool flagB, int value14, std::vector<CAssociatedAdInfo>* sent)
{
    const CSplitTargets split =
        SplitTargets(adNumbers, preprintFlags, cameraReadyFlags, targetIds, adColours, internetFlags);
    // What is sent is named before it goes: a write whose answer is lost may
    // have landed, and a rollback takes it back.
    const auto send = [sent](const wxString& id, bool preprint, bool internet, const wxString& number) {
        // `sent` is optional: a caller that does not roll back passes null and nothing is noted.
        if (!sent)
            return;
        CAssociatedAdInfo link;
        link.adId = id;
        link.isPreprint = preprint;
        link.isInternet = internet;
        link.adNumber = number;
        sent->push_back(link);
    };
    if (!split.campaignIds.empty() && UserSeesInternetAds())
        for (const wxString& component : componentIds)
        {
            // As with the print links below: a unit link there already
            // keeps its camera-ready mark. A failed read is told by its box.
            std::map<wxString, int> stored;
            // An id that is no number skips the read and goes on with no stored links; the write
            // then ends as never sent and is told there. Without the first test the read would
            // fail silently and the user would hear nothing.
            if (!CheckedId(component).empty() && !ReadUnitLinks(component, stored))
                return false;
            std::vector<wxString> campaigns, units, keptNumbers;
            std::vector<int> flags;
            for (size_t i = 0; i < split.campaignIds.size(); ++i)
            {
                const int flag = split.internetCameraReady[i] != 0 ? 1 : 0;
                const auto there = stored.find(split.campaignIds[i] + "," + split.unitIds[i]);
                if (there != stored.end())
                {
                    // A link already there is never written again. It is reported only when its
                    // mark differs from the one asked for, because otherwise the user got what was
                    // chosen.
                    if (there->second != flag)
                        keptNumbers.push_back(split.internetNumbers[i]);
                    continue;
                }
                campaigns.push_back(split.campaignIds[i]);
                units.push_back(split.unitIds[i]);
                flags.push_back(flag);
                send(split.campaignIds[i], false, true, split.internetNumbers[i]);
            }
            if (!campaigns.empty() && !WriteUnitLinksTold(campaigns, units, flags, component, 1, value14))
                return false;
            // Comes after the write, so a failed save is not followed by a message about marks
            // that were kept.
            TellCameraReadyMarksKept(keptNumbers, component);
        }
    if (split.printIds.size() > kMaxPrintTargets)
    {
        ShowMessage(wxGetTranslation("Can not associate more than 500 Ads in one time "),
                    wxGetTranslation(kAssociationCaption), wxOK | wxICON_WARNING | kPromptStayOnTop);
        return false;
    }

    std::vector<wxString> checkedIds;
    for (const wxString& component : componentIds)
    {
        wxString id;
        if (SqlCheckedInt(component, id))
            checkedIds.push_back(id);
    }
    std::vector<wxString> extensions, extensionIds;
    if (!checkedIds.empty())
    {
        wxString joined;
        // Reads the file extensions of all components in one statement. Rows may come back in any
        // order, or be missing, so the extension is looked up by component id below and not by
        // position.
        AppendTwoColumnQuery(FillSqlTemplate("SELECT GR.PCEXTENSION AS COL1, KV.GRAPHICADLOGOID AS COL2 FROM "
                                             "KV_GRAPHICTYPE GR INNER JOIN KV_GRAPHICADLOGO KV ON GR.ID = "
                                             "KV.GRAPHICTYPE AND ^1",
                                             {SqlInList("KV.GRAPHICADLOGOID", JoinWithCommas(joined, checkedIds),
                                                        IsOracleDialect)}),
                             extensions, extensionIds);
    }

    for (const wxString& component : componentIds)
    {
        // An id that is no whole number is no component: nothing is written for it.
        int32_t number = 0;
        // Ends the whole call, not just this component; components earlier in the list have
        // already been written by then.
        if (!ReadAnswerInt(component, number, "the component's id"))
            return false;
        const wxString extension = FindParallelValue(extensions, extensionIds, component);
        bool isAsset = true;
        const bool known = CGraphicTypeTbl::Instance()->FindByExtension(extension, isAsset) != -1;
        // The colour question is asked only for a known type that is not an asset. An extension
        // the table does not know goes through without it.
        const bool checkColour = known && !isAsset;

        std::vector<wxString> ids, targets, numbers;
        std::vector<int32_t> cameraReady, preprint;
        for (size_t i = 0; i < split.printIds.size(); ++i)
        {
            // Answering no drops this one ad and goes on with the next, so the user can link some
            // of the ads and leave out others.
            if (checkColour && !ConfirmComponentColourMatch(split.printColours[i], split.printPreprint[i] != 0,
                                                            component, split.printNumbers[i], colourContent))
                continue;
            ids.push_back(component);
            targets.push_back(split.printIds[i]);
            numbers.push_back(split.printNumbers[i]);
            cameraReady.push_back(split.printCameraReady[i]);
            preprint.push_back(split.printPreprint[i]);
        }
        if (targets.size() > kMaxTargetsPerComponent)
        {
            ShowMessage(wxGetTranslation("Max 40 Ad can be associated to component at a time"),
                        wxGetTranslation(kAssociationCaption), wxOK | wxICON_WARNING | kPromptStayOnTop);
            return false;
        }
        // The procedure sets the camera-ready flag of a link that is there
        // already (another workstation's, made since the caller looked):
        // only links not there yet are written, just after the questions.
        // A failed read is told by its box; the callers add no word.
        std::map<wxString, int> stored;
        // Read after the questions and not before, because the user may take a long time to answer
        // and another workstation may link the ad meanwhile.
        if (!ReadPrintLinks(component, targets, stored))
            return false;
        std::vector<wxString> keptNumbers;
        // Runs from the end so that erasing an entry does not move those still to be visited.
        // `numbers` is not erased along with the others; it stays aligned for the indexes still to
        // come but is no longer parallel to `targets` after the loop.
        for (size_t i = targets.size(); i-- > 0;)
        {
            const auto there = stored.find(PrintLinkKey(preprint[i] != 0 ? 1 : 0, targets[i]));
            if (there == stored.end())
                continue;
            // Inserted at the front because the loop runs backwards, which gives the message the
            // ads in their original order.
            if (there->second != (cameraReady[i] != 0 ? 1 : 0))
                keptNumbers.insert(keptNumbers.begin(), numbers[i]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            cameraReady.erase(cameraReady.begin() + static_cast<std::ptrdiff_t>(i));
            preprint.erase(preprint.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Every link there already, and no customers to write: nothing to send.
        if (targets.empty() && !stored.empty() && customerList.empty())
        {
            TellCameraReadyMarksKept(keptNumbers, component);
            continue;
        }
        for (size_t i = 0; i < targets.size(); ++i)
            send(targets[i], preprint[i] != 0, false, wxString());
        // The callers roll the links back and add no word of their own: one
        // box here. A lost answer is settled by the links, as sent.
        const LinkAnswer answer = SettleLinks(
            [&](const Settle& settle) {
                // ids repeats the component once for each target, as the procedure takes parallel
                // lists. The component's number is passed separately only when flagA or flagB is
                // set, and is 0 otherwise.
                return ManageAssociationUsage(ids, targets, cameraReady, preprint, 0, customerList, 0,
                                              (flagA || flagB) ? number : 0, flagA, flagB, value14, wxString(),
                                              settle);
            },
            [=] {
                std::map<wxString, int> now;
                // With no targets only customers were sent, and the links can say nothing about
                // those. Returning false keeps a lost answer from being taken as success, which
                // the empty loop below would otherwise do.
                if (targets.empty() || !ReadPrintLinks(component, targets, now))
                    return false;
                for (size_t i = 0; i < targets.size(); ++i)
                {
                    const auto link = now.find(PrintLinkKey(preprint[i] != 0 ? 1 : 0, targets[i]));
                    if (link == now.end() || link->second != (cameraReady[i] != 0 ? 1 : 0))
                        return false;
                }
                return true;
            },
            component);
        if (answer != LinkAnswer::Written)
        {
            // A refusal has not been told yet, while any other failure has been told by AnswerOf,
            // so exactly one of them shows a box.
            if (answer == LinkAnswer::Refused)
                ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption),
                                    wxOK | kPromptStayOnTop);
            return false;
        }
        TellCameraReadyMarksKept(keptNumbers, component);
    }
    return true;
}

// Sends the units of one component with mode 1 to write or 2 to remove them. campaignIds, unitIds
// and cameraReadyFlags are parallel. It shows nothing itself: the result goes to the caller, which
// sorts it with AnswerOf.
WriteResult WriteInternetAssociations(const std::vector<wxString>& campaignIds, const std::vector<wxString>& unitIds,
                                      const std::vector<int>& cameraReadyFlags, const wxString& componentId, int mode,
                                      int value14, const Settle& settle)
{
    wxString units;
    // The procedure takes the units as one text with a comma after each, so units 5 and 6 become
    // "5,6,", while the campaigns go as a list.
    for (const wxString& unit : unitIds)
        units << unit << ",";
    const std::vector<int32_t> flags(cameraReadyFlags.begin(), cameraReadyFlags.end());
    int32_t id = 0;
    if (!ReadAnswerInt(componentId, id, "the component's id"))
        return WriteResult::NeverSent();
    // The mode is read together with the unit text: mode 1 with units writes unit links, whereas
    // RemoveAdLinks sends mode 1 with an empty unit text to remove print links. The preprint list
    // is empty because units have no kind.
    return ManageAssociationUsage({componentId}, campaignIds, flags, {}, mode, wxString(), 0, id, false, false,
                                  value14, units, settle);
}

// Writes (mode 1) or removes (mode 2) one unit link. True means the link is in an acceptable
// state, which may also be that it was there before and was left alone.
bool AssociateInternetAdUnit(const wxString& campaignId, const wxString& unitId, long cameraReady,
                             const wxString& componentId, int mode)
{
    // A link there already is not written again when that would take its
    // camera-ready mark away (another workstation's, or one processed).
    if (mode == 1)
    {
        const int mark = StoredUnitMark(componentId, campaignId, unitId);
        if (mark == -2)
            return false;
        // Of the links that exist, only an unmarked one that is to become camera-ready goes on to
        // the write. Stored 0 with 1 asked is written; stored 0 with 0 asked, or stored 1 or 2
        // with anything asked, is left as it is.
        if (mark != -1 && (mark != 0 || cameraReady == 0))
            return true;
    }
    const LinkAnswer answer = SettleUnitLinks(
        [&](const Settle& settle) {
            // This procedure takes all three values as comma-ended texts, so one link goes as
            // "70,", "5," and "1,".
            return ManageInternetAssociation(campaignId + ",", unitId + ",", wxString::Format("%ld,", cameraReady),
                                             componentId, mode, settle);
        },
        {campaignId}, {unitId}, {cameraReady != 0 ? 1 : 0}, componentId, mode == 2);
    if (answer == LinkAnswer::Refused)
        ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption), wxOK);
    return answer == LinkAnswer::Written;
}

// Links one component without a camera-ready mark and then works out where its file is stored.
// filePath is set only when the result is true. False does not mean there is no link: when the
// file's place cannot be told, the link has been written and stays.
bool AssociateComponentWithAd(const wxString& targetId, const wxString& componentId,
                              const wxString& productionGroupId, bool isPreprint, const wxString& graphicTypeId,
                              wxString& filePath, bool isInternet, const wxString& unitId)
{
    LinkAnswer written = LinkAnswer::Refused;
    // The procedures would set the flag of a link that is there already
    // (camera-ready, or another workstation's): such a link is kept as it
    // is. A failed read is told by its box.
    const int unitMark = isInternet ? StoredUnitMark(componentId, targetId, unitId) : -1;
    // The three answers of StoredUnitMark are sorted here: a failed read writes nothing, and an
    // existing link of any mark counts as written. -1 leads to the write for a unit, and it is
    // also the value a print ad starts with.
    if (unitMark == -2)
        written = LinkAnswer::NotWritten;
    else if (unitMark != -1)
        written = LinkAnswer::Written;
    else if (isInternet)
        written = SettleUnitLinks(
            [&](const Settle& settle) {
                int32_t id = 0;
                if (!ReadAnswerInt(componentId, id, "the component's id"))
                    return WriteResult::NeverSent();
                return ManageAssociationUsage({componentId}, {targetId}, {0}, {}, 1, wxString(), 0, id, false, false,
                                              0, unitId + ",", settle);
            },
            {targetId}, {unitId}, {0}, componentId, false);
    else
    {
        const int kind = isPreprint ? 1 : 0;
        // Gives 1 when the link exists, 0 when it does not and -1 when the read failed. It serves
        // twice, before the write to find a link already there and afterwards to settle a lost
        // answer, so it reads into a new map each time.
        const auto linked = [&] {
            std::map<wxString, int> stored;
            return ReadPrintLinks(componentId, {targetId}, stored)
                       ? static_cast<int>(stored.count(PrintLinkKey(kind, targetId)))
                       : -1;
        };
        const int before = linked();
        if (before < 0)
            written = LinkAnswer::NotWritten;
        else if (before > 0)
            written = LinkAnswer::Written;
        else
            written = SettleLinks(
                [&](const Settle& settle) {
                    return ManageAssociationUsage({componentId}, {targetId}, {0}, {kind}, 0, wxString(), 0, 0, false,
                                                  false, 0, wxString(), settle);
                },
                [&] { return linked() > 0; }, componentId);
    }
    if (written != LinkAnswer::Written)
    {
        if (written == LinkAnswer::Refused)
            ShowDatabaseFailure(wxGetTranslation(kDatabaseErrorText), wxGetTranslation(kAssociationCaption), wxOK);
        return false;
    }
    // The caller's group is used only when there is no component id. Otherwise it is cleared and
    // replaced by the group stored with the component, since the file lies in that group's
    // folders.
    wxString group = productionGroupId;
    if (!componentId.empty())
    {
        const wxString id = CheckedId(componentId);
        group.clear();
        bool read = false;
        {
            // The box below tells the read's failure with what it leaves.
            const CQuietReads quiet;
            // The scope around the read ends the quiet state before the box below is shown. An id
            // that is no number counts as not read, without a query.
            read = !id.empty() && RunScalarQuery(FillSqlTemplate("select AssignedProductionGroup from "
                                                                 "KV_GraphicAdLogo where GraphicAdLogoId = ^1",
                                                                 {id}),
                                                 group);
        }
        // Without the component's group its file's path would be made up:
        // the caller gets none. The link is written and stays.
        if (!read)
        {
            ShowDatabaseFailure(wxString::Format(wxGetTranslation(kLinkedPathUnreadText), componentId),
                                wxGetTranslation(kAssociationCaption), wxOK);
            CountAsFailureBox();
            return false;
        }
    }
    // Null when the group is not found; the folder-name check is then skipped and the path is
    // built with an empty group name.
    const wxString* name = NameOfAnswerId(CKvProdGroupUsersTbl::Instance(), group, "the production group");
    // A group name that is no folder name would send the caller (a plug-in
    // among them) to a file outside the group's folders.
    if (name && !GroupNameFitsItsFolders(*name))
    {
        ShowMessage(wxString::Format(wxGetTranslation(kLinkedPathNoFolderText), componentId, *name),
                    wxGetTranslation(kAssociationCaption), wxOK);
        return false;
    }
    wxString original;
    BuildComponentFilePath(name ? *name : wxString(), componentId, &original);
    wxString extension;
    if (!graphicTypeId.empty())
    {
        const wxString* found = NameOfAnswerId(CGraphicTypeTbl::Instance(), graphicTypeId, "the graphic type");
        if (found)
            extension = *found;
    }
    // Component 123 with extension "pdf" gives the original folder followed by "123.pdf". Nothing
    // is put between folder and id, so the folder text has to bring its own separator. Without a
    // known graphic type the path ends in the dot.
    filePath = original + componentId + "." + extension;
    return true;
}

namespace
{
// Carries the file's own answer to callers outside. The difference between the last two matters to
// them: Refused still needs a message, FailureTold has already had one.
LinkOutcome OutcomeOf(LinkAnswer answer)
{
    return answer == LinkAnswer::Written    ? LinkOutcome::Done
           : answer == LinkAnswer::Refused ? LinkOutcome::Refused
                                           : LinkOutcome::FailureTold;
}
} // namespace

namespace
{
/// Which of the components are linked with the print ad (kind 1 a
/// preprint), as checked ids; false when the read failed (its box told it).
bool ReadLinkedWithAd(const std::vector<wxString>& componentIds, const wxString& adId, int kind,
                      std::set<wxString>& linked)
{
    // Only ids that are numbers are asked for. If none are left, or the ad's id is none, the
    // answer is true with nothing added to `linked`, which callers read as "not linked".
    std::vector<wxString> checked;
    for (const wxString& component : componentIds)
        if (const wxString id = CheckedId(component); !id.empty())
            checked.push_back(id);
    const wxString ad = CheckedId(adId);
    if (checked.empty() || ad.empty())
        return true;
    wxString list;
    std::vector<wxString> rows;
    if (!RunListQuery(FillSqlTemplate("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICASADINFO WHERE ADINFOID = ^1 AND "
                                      "ISPREPRINT = ^2 AND ^3",
                                      {ad, kind ? "1" : "0",
                                       SqlInList("GRAPHICADLOGOID", JoinWithCommas(list, checked), IsOracleDialect)}),
                      rows))
        return false;
    // Rows are put through the same check as the callers' ids, so both sides of the later
    // comparison have the same form.
    for (const wxString& row : rows)
        linked.insert(CheckedId(row));
    return true;
}
} // namespace

// Adds the ad to those components that lack it, all in one call and without a camera-ready mark.
// Of components 1, 2 and 3 with 2 already linked, only 1 and 3 are sent. When none is missing, the
// result is Done without a write.
LinkOutcome WriteMissingPrintLinks(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint)
{
    const int kind = preprint ? 1 : 0;
    // A link there already (another workstation's, made since the caller
    // looked) is not sent again: the procedure would reset its mark.
    std::set<wxString> there;
    if (!ReadLinkedWithAd(componentIds, adId, kind, there))
        return LinkOutcome::FailureTold;
    std::vector<wxString> missing;
    for (const wxString& component : componentIds)
        if (there.count(CheckedId(component)) == 0)
            missing.push_back(component);
    if (missing.empty())
        return LinkOutcome::Done;
    const size_t n = missing.size();
    // The joined ids serve only to name the components in the message for a failure; the write
    // itself takes the list.
    wxString components;
    JoinWithCommas(components, missing);
    return OutcomeOf(SettleLinks(
        [&](const Settle& settle) {
            return ManageAssociationUsage(missing, std::vector<wxString>(n, adId), std::vector<int32_t>(n, 0),
                                          std::vector<int32_t>(n, kind), 0, wxString(), 0, 0, false, false, 0,
                                          wxString(), settle);
        },
        [&] {
            // Whatever its mark: a link there is ours or was kept.
            std::set<wxString> linked;
            if (!ReadLinkedWithAd(missing, adId, kind, linked))
                return false;
            for (const wxString& component : missing)
                if (linked.count(CheckedId(component)) == 0)
                    return false;
            return true;
        },
        components));
}

// An empty optional means the links could not be read, an empty list that none of the components
// is linked. The result keeps the order and the spelling of the ids as the caller passed them.
std::optional<std::vector<wxString>> ComponentsLinkedWithAd(const std::vector<wxString>& componentIds,
                                                            const wxString& adId, bool preprint)
{
    std::set<wxString> there;
    if (!ReadLinkedWithAd(componentIds, adId, preprint ? 1 : 0, there))
        return std::nullopt;
    std::vector<wxString> linked;
    for (const wxString& component : componentIds)
        if (there.count(CheckedId(component)) != 0)
            linked.push_back(component);
    return linked;
}

// Writes the links exactly as given, entry i of each list forming one link, with no look for links
// already there. Use it where the given marks are meant to be set, and WriteMissingPrintLinks
// where existing marks must survive.
LinkOutcome WritePrintLinks(const std::vector<wxString>& componentIds, const std::vector<wxString>& adIds,
                            const std::vector<int32_t>& cameraReadyFlags, const std::vector<int32_t>& preprintFlags)
{
    wxString components;
    JoinWithCommas(components, componentIds);
    return OutcomeOf(SettleLinks(
        [&](const Settle& settle) {
            return ManageAssociationUsage(componentIds, adIds, cameraReadyFlags, preprintFlags, 0, wxString(), 0, 0,
                                          false, false, 0, wxString(), settle);
        },
        [&] {
            for (size_t i = 0; i < componentIds.size(); ++i)
            {
                const wxString ad = ValueAt(adIds, i);
                std::map<wxString, int> stored;
                // Each pair is read on its own because the ads may differ from one component to
                // the next. A component without a matching ad has no link to find and makes the
                // check false.
                if (!ReadPrintLinks(componentIds[i], {ad}, stored))
                    return false;
                const auto link = stored.find(PrintLinkKey(ValueAt(preprintFlags, i) != 0 ? 1 : 0, ad));
                if (link == stored.end() || link->second != (ValueAt(cameraReadyFlags, i) != 0 ? 1 : 0))
                    return false;
            }
            return true;
        },
        components));
}

// Removes one ad from all the listed components in a single call (mode 1). After a lost answer the
// removal counts as done only if each component was read and none has the link; a component that
// never had it does not stand in the way.
LinkOutcome RemovePrintLinks(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint)
{
    const size_t n = componentIds.size();
    const int kind = preprint ? 1 : 0;
    wxString components;
    JoinWithCommas(components, componentIds);
    return OutcomeOf(SettleLinks(
        [&](const Settle& settle) {
            return ManageAssociationUsage(componentIds, std::vector<wxString>(n, adId), std::vector<int32_t>(n, 0),
                                          std::vector<int32_t>(n, kind), 1, wxString(), 0, 0, false, false, 0,
                                          wxString(), settle);
        },
        [&] {
            for (const wxString& component : componentIds)
            {
                std::map<wxString, int> stored;
                if (!ReadPrintLinks(component, {adId}, stored) || stored.count(PrintLinkKey(kind, adId)) != 0)
                    return false;
            }
            return true;
        },
        components));
}

// Mode 2 in the write and `true` for removing belong together: the first takes the link away, the
// second makes its absence the proof. The flag of 0 is only filler for the parallel list.
LinkOutcome RemoveUnitLink(const wxString& componentId, const wxString& campaignId, const wxString& unitId)
{
    return OutcomeOf(SettleUnitLinks([&](const Settle& settle) {
                                          return WriteInternetAssociations({campaignId}, {unitId}, {0}, componentId,
                                                                           2, 0, settle);
                                      },
                                     {campaignId}, {unitId}, {0}, componentId, true));
}

// Asks whether to go on when the component's colour and the ad's do not fit, and returns true
// without asking when they do. A preprint counts as a colour ad; a print ad does so when its
// colour is neither empty nor "0". Colour content 1 with an ad colour of "0" passes silently,
// content 3 with the same ad asks, and content 1 with a preprint asks.
bool ConfirmComponentColourMatch(const wxString& adColour, bool isPreprint, const wxString& componentId,
                                 const wxString& adLabel, int colourContent)
{
    bool warn;
    if (isPreprint)
        warn = IsMonochrome(colourContent);
    else if (!adColour.empty() && adColour != "0")
        warn = IsMonochrome(colourContent);
    else
        warn = !IsMonochrome(colourContent);
    if (!warn)
        return true;
    // The placeholders are numbered by argument and not by their place in the sentence: ^1 is the
    // ad and ^2 the component, although the component is named first.
    return AskYesNo(FillSqlTemplate(wxGetTranslation("Color space of component (ID : ^2) does not match with Ads "
                                                     "color (^1).\n Do you want to continue?"),
                                    {adLabel, componentId}),
                    wxGetTranslation("Warning"), wxYES_NO | wxICON_WARNING | kPromptStayOnTop);
}

std::vector<wxString> SyncPrintAdAssociations(const std::vector<wxString>& wantedNumbers,
                                              const std::vector<int>& /*preprintFlags*/, const wxString& componentId,
                                              const std::vector<int>& cameraReadyFlags, bool* complete)
{
    static const CSyncStatements statements{
        "select ADINFOID AS COL from KV_GRAPHICASADINFO where AdInfoId not in (select ID from AOADINFO where "
        "^1) and IsPrePrint = 0 and GraphicAdLogoId = ^2",
        "select I.AdNumber as COL1, G.ISCAMERAREADY as COL2 from KV_GRAPHICASADINFO G JOIN AOADINFO I on "
        "G.AdInfoId = I.ID where ^1 and G.IsPrePrint = 0 and G.GraphicAdLogoId = ^2",
        0, "AdNumber", "I.AdNumber"};
    return SyncAssociations(statements, wantedNumbers, componentId, cameraReadyFlags, complete);
}

std::vector<wxString> SyncPreprintAssociations(const std::vector<wxString>& wantedNumbers,
                                               const std::vector<int>& /*preprintFlags*/, const wxString& componentId,
                                               const std::vector<int>& cameraReadyFlags, bool* complete)
{
    // The same pair for preprints: the numbers come from AOPREPRINTINFO, and both the condition
    // and the flag are 1. All three must change together, since a print ad with the same id would
    // otherwise be removed or marked instead.
    static const CSyncStatements statements{
        "select ADINFOID AS COL from KV_GRAPHICASADINFO where AdInfoId not in (select ID from AOPREPRINTINFO where "
        "^1) and IsPrePrint = 1 and GraphicAdLogoId = ^2",
        "select I.PrePrintNumber as COL1, G.ISCAMERAREADY as COL2 from KV_GRAPHICASADINFO G JOIN AOPREPRINTINFO I on "
        "G.AdInfoId = I.ID where ^1 and G.IsPrePrint = 1 and G.GraphicAdLogoId = ^2",
        1, "PrePrintNumber", "I.PrePrintNumber"};
    return SyncAssociations(statements, wantedNumbers, componentId, cameraReadyFlags, complete);
}
