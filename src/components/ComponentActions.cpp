#include "src/components/ComponentActions.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/NumberText.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentFiles.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/dblayer/HistoryEntries.h"

#include <wx/translation.h>

namespace
{
const int32_t kPreflightProgram = 161;
const int32_t kProcessedState = 2;

bool UserHasRight9()
{
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}

wxString GroupNameOf(const wxString& groupId)
{
    const wxString* name = NameOfAnswerId(CProductionGroupTbl::Instance(), groupId, "the production group");
    return name ? *name : wxString();
}

void ShowUnassociationRefused()
{
    ShowMessage(wxGetTranslation("Unable to update association, component might be deleted on other machine"),
                wxGetTranslation("Message"), wxOK | wxCENTRE);
}

/// The camera-ready state of the component's link with the ad as stored;
/// empty when it could not be read (the failure box told why) or there is
/// no link.
wxString StoredLinkState(const CCameraReadyAd& ad, const wxString& componentId)
{
    wxString component, adId, unit, state;
    if (!SqlCheckedInt(componentId, component) || !SqlCheckedInt(ad.adId, adId))
        return wxString();
    if (ad.internet && !SqlCheckedInt(ad.unitId, unit))
        return wxString();
    RunScalarQuery(ad.internet ? FillSqlTemplate("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASINTERNETADINFO WHERE "
                                                 "GRAPHICADLOGOID = ^1 AND CAMPAIGNID = ^2 AND CAMPAIGNUNIT = ^3",
                                                 {component, adId, unit})
                               : FillSqlTemplate("SELECT ISCAMERAREADY AS COL FROM KV_GRAPHICASADINFO WHERE "
                                                 "GRAPHICADLOGOID = ^1 AND ADINFOID = ^2 AND ISPREPRINT = ^3",
                                                 {component, adId, ad.preprint ? "1" : "0"}),
                   state);
    return state;
}

/// Sets the camera-ready mark of one component's link with the ad.
bool MarkLinkCameraReady(const CCameraReadyAd& ad, const wxString& componentId, const char* flag)
{
    wxString component, adId, unit;
    if (!SqlCheckedInt(componentId, component) || !SqlCheckedInt(ad.adId, adId))
        return false;
    if (ad.internet && !SqlCheckedInt(ad.unitId, unit))
        return false;
    // The internet link table's unit column is CAMPAIGNUNIT, as every other
    // statement on the table names it. A print ad and a preprint may share an
    // id: only the shown one's link is marked. A lost answer: the link's mark
    // tells whether it landed.
    const WriteResult marked =
        RunWrite(WriteCall::Statement(ad.internet ? FillSqlTemplate("UPDATE KV_GRAPHICASINTERNETADINFO SET "
                                                                    "ISCAMERAREADY = ^1 WHERE  GRAPHICADLOGOID = ^2 "
                                                                    "AND CAMPAIGNID = ^3 AND CAMPAIGNUNIT =^4 ",
                                                                    {flag, component, adId, unit})
                                                  : FillSqlTemplate("UPDATE KV_GRAPHICASADINFO SET ISCAMERAREADY = ^1 "
                                                                    "WHERE  GRAPHICADLOGOID = ^2 AND ADINFOID = ^3 "
                                                                    "AND ISPREPRINT = ^4",
                                                                    {flag, component, adId, ad.preprint ? "1" : "0"})),
                 Settle::ReadEndState([&] {
                     const wxString state = StoredLinkState(ad, componentId);
                     return state.empty() ? EndState::Unread : state == flag ? EndState::There : EndState::NotThere;
                 }));
    // A refusal is the step's to tell.
    if (marked.IsLanded() || marked.IsRefused())
        return marked.IsLanded();
    WriteWords words;
    words.whether = wxString::Format(wxGetTranslation("component %s was marked camera-ready"), componentId);
    words.lookIn = wxGetTranslation("the ad's components");
    TellWrite(marked, words);
    return false;
}

/// Marks the link processed, which the procedure records in the ad's
/// history. A lost answer is settled by the link's state: one that became
/// processed by it is done (done again, the history would tell it twice);
/// one processed before cannot tell, and is not known. `before` is the
/// state the step itself just gave the link; empty: it is read.
WriteResult MarkLinkProcessed(const CCameraReadyAd& ad, const wxString& componentId, int32_t state, wxString before)
{
    const wxString processed = SqlInt(state);
    // The state before the mark is read like a history mark: quietly, and
    // refused or unread it costs only the settling of a lost answer.
    return MarkCameraReadyProcessed(
        ad.adId, ad.internet ? ad.unitId : wxString(), componentId, ad.internet, ad.preprint, state,
        Settle::OwnEntryAfterMark([&] { return before.empty() ? StoredLinkState(ad, componentId) : before; },
                                  [&](const wxString& stateBefore) {
                                      const wxString after = StoredLinkState(ad, componentId);
                                      if (after.empty() || (after == processed && stateBefore == processed))
                                          return EndState::Unread;
                                      return after == processed ? EndState::There : EndState::NotThere;
                                  }));
}

bool CameraReadyStepFailed(const wxString& step)
{
    ShowMessage(wxGetTranslation(step), wxGetTranslation("CameraReady Error"), wxOK | wxICON_WARNING);
    return false;
}
} // namespace

wxString UnassociateQuestion(const std::vector<CComponentRow>& rows)
{
    constexpr size_t kNamed = 10;
    wxString question = _("Are you sure you want to unassociate component ?");
    question += "\n";
    for (size_t i = 0; i < rows.size() && i < kNamed; ++i)
        question += "\n" + rows[i].name;
    if (rows.size() > kNamed)
        question += wxString::Format(_("\n... and %zu more."), rows.size() - kNamed);
    return question;
}

bool UnassociateFromPrintAd(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint)
{
    // A lost answer is read back: the failure box tells a removal not made,
    // the refusal's words only a refusal.
    const LinkOutcome removal = RemovePrintLinks(componentIds, adId, preprint);
    if (removal == LinkOutcome::Refused)
        ShowUnassociationRefused();
    return removal == LinkOutcome::Done;
}

bool UnassociateFromInternetAd(const wxString& componentId, const wxString& campaignId, const wxString& unitId)
{
    const LinkOutcome removal = RemoveUnitLink(componentId, campaignId, unitId);
    if (removal == LinkOutcome::Refused)
        ShowUnassociationRefused();
    return removal == LinkOutcome::Done;
}

void SendSelectedForPreflight(const std::vector<CComponentRow>& rows)
{
    if (!UserHasRight9())
    {
        ShowMessage(wxGetTranslation("User doesn't have sufficient privileges to send component for Preflight"),
                    wxGetTranslation("User Error"), wxOK | wxICON_WARNING);
        return;
    }
    for (const CComponentRow& row : rows)
    {
        bool asset = true;
        const int32_t type = CGraphicTypeTbl::Instance()->FindByExtension(row.extension, asset);
        if (type == 0)
            continue;
        if (asset)
        {
            ShowMessage(wxGetTranslation("Asset type component can not be send for Preflight "),
                        wxGetTranslation("Preflight Error"), wxOK | wxICON_WARNING);
            continue;
        }
        if (!ConfirmPreflightAgain(row.id))
            continue;
        int32_t historyId = 0;
        TellComponentPreflight(DoComponentPreflight(historyId, row.id, kPreflightProgram, 1, "Manual Preflight"), row.id,
                               wxString::Format(wxGetTranslation("component %s was sent for preflight"), row.id));
    }
}

void UseOriginal(const std::vector<wxString>& componentIds)
{
    if (!UserHasRight9())
    {
        ShowMessage(wxGetTranslation("User doesn't have sufficient privileges to Mark component for use original"),
                    wxGetTranslation("User Error"), wxOK | wxICON_WARNING);
        return;
    }
    for (const wxString& id : componentIds)
    {
        int32_t historyId = 0;
        TellComponentPreflight(
            DoComponentPreflight(historyId, id, kPreflightProgram, 7, "Override Preflight Result"), id,
            wxString::Format(wxGetTranslation("component %s was marked to use its original"), id));
    }
}

wxString FindComponentPreflightLog(const CComponentRow& row)
{
    wxString original;
    BuildComponentFilePath(GroupNameOf(row.productionGroupId), row.id, &original);
    if (original.length() <= 2 || !ShareFolderExists(original))
        return wxString();
    return FindPreflightResultFiles(original + row.id);
}

bool AutoProcessCameraReady(const CComponentRow& row, const CCameraReadyAd& ad)
{
    // One box per failure: a step whose read or write showed the failure
    // box, or whose writer told its refusal, ends without a second one.
    const unsigned failuresBefore = WebserviceFailuresTold();
    const auto stepFailed = [failuresBefore](const char* step, bool told = false) {
        if (told || WebserviceFailuresTold() != failuresBefore)
        {
            KVLOG("CameraReady Error", wxString(step) + " (told already)");
            return false;
        }
        return CameraReadyStepFailed(step);
    };
    wxString target = row.id;
    // The target link's state as this step set it: the copy's link is
    // written camera-ready, the group's component's marked so.
    wxString targetState;
    if (ad.productionGroupId != row.productionGroupId)
    {
        wxString id, checksumText;
        if (!SqlCheckedInt(row.id, id) ||
            !RunScalarQuery("SELECT CHECKSUM AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + id,
                            checksumText))
            return stepFailed("The checksum of the component could not be read.");
        // Read whole as the unsigned number it was written as: a minus
        // ("-18446744073709551615" wraps to 1) or one past 32 bits is none,
        // and a checksum of 0 would match unrelated components.
        uint32_t checksum = 0;
        if (!ReadWholeNumberOf(wxString(checksumText).Trim(true).Trim(false), checksum) || checksum == 0)
            return stepFailed("The checksum of the component could not be read.");
        wxString group = ad.productionGroupId, found, graphicType;
        const ChecksumLookup look = FindComponentByChecksum(checksum, true, group, found, graphicType);
        // A look that got no answer is no "not in the group": nothing is copied on a guess.
        if (look == ChecksumLookup::Failed)
            return stepFailed("The component could not be copied into the ad's production group.");
        const bool inGroup = look == ChecksumLookup::Found;
        if (!inGroup)
        {
            CAssociatedAdInfo info;
            info.adNumber = ad.internet ? ad.adNumber + "-" + ad.unitId : ad.adNumber;
            info.adId = ad.adId;
            info.colorText = ad.internet ? wxString() : ad.colour;
            info.isPreprint = ad.preprint;
            info.isInternet = ad.internet;
            info.isCameraReady = true;
            wxString created, originalPath;
            CComponentMatch first;
            const ComponentCopy copy =
                CopyComponentToProductionGroup(row.id, row.productionGroupId, ad.productionGroupId, {info},
                                               static_cast<int>(checksum), created, originalPath, 1, first);
            // Another workstation's copy came first: it is the group's, as if found there.
            found = first.id;
            graphicType = first.graphicType;
            if (found.empty() && (created.empty() || originalPath.empty()))
                return stepFailed("The component could not be copied into the ad's production group.",
                                  copy == ComponentCopy::FailureTold || copy == ComponentCopy::Cancelled);
            target = created;
            targetState = "1";
        }
        if (!found.empty())
        {
            wxString path;
            // The link tells its own failure.
            if (!AssociateComponentWithAd(ad.adId, found, ad.productionGroupId, ad.preprint, graphicType, path,
                                          ad.internet, ad.unitId))
                return stepFailed("The component of the ad's production group could not be linked.", true);
            if (!MarkLinkCameraReady(ad, found, "1"))
                return stepFailed("The component of the ad's production group could not be linked.");
            target = found;
            targetState = "1";
        }
        if (!MarkLinkCameraReady(ad, row.id, "0"))
            return stepFailed("The camera-ready mark of the component could not be changed.");
    }
    const WriteResult processed = MarkLinkProcessed(ad, target, kProcessedState, targetState);
    if (processed.IsRefused())
        return stepFailed("The processed state could not be recorded.");
    WriteWords words;
    words.whether = wxGetTranslation("the camera-ready component was recorded as processed in the ad's history");
    words.lookIn = InTheAdsHistory();
    return TellWrite(processed, words);
}

bool RegenerateRowPreview(const CComponentRow& row)
{
    wxString original, lowRes, highRes, archivedOriginal;
    BuildComponentFilePath(GroupNameOf(row.productionGroupId), row.id, &original, &lowRes, &highRes);
    BuildComponentFolderPath(row.productionGroupId, row.id, &archivedOriginal);
    CComponentFileInfo info;
    info.productionGroupId = row.productionGroupId;
    info.id = row.id;
    info.extension = row.extension;
    return RegenerateComponentPreviewTold(info, original, archivedOriginal, highRes, lowRes);
}
