#include "src/printlist/PickupStep.h"
#include "platform/AsciiCase.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/actions/ProdActionIds.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentStatusChange.h"
#include "src/dblayer/ExistingAdNumbers.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/AdNumberLookups.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/OpenAdPanes.h"

#include <wx/intl.h>

#include <vector>

namespace
{
const char* const kPickupComponents =
    "SELECT GAd.GRAPHICADLOGOID AS COL, MGL.FILESTATUS AS COL1, MGL.AssignedProductionGroup AS COL2, G.PCExtension "
    "as COL3 FROM KV_GRAPHICASADINFO GAd INNER JOIN KV_GRAPHICADLOGO MGL on MGL.graphicadlogoid = GAd.GRAPHICADLOGOID "
    "LEFT OUTER JOIN KV_GRAPHICTYPE G ON MGL.GraphicType = G.ID WHERE ADINFOID = (SELECT ID FROM AOADINFO WHERE "
    "ADNUMBER = '^1') AND GAd.GRAPHICADLOGOID NOT IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICASADINFO WHERE ADINFOID "
    "= ^2 AND ISPREPRINT = 0) And isused = 1 AND ISPREPRINT = 0 Order By GAd.GRAPHICADLOGOID";
const char* const kPickupPreprintComponents =
    "SELECT GAd.GRAPHICADLOGOID AS COL, MGL.FILESTATUS AS COL1, MGL.AssignedProductionGroup AS COL2, G.PCExtension "
    "as COL3 FROM KV_GRAPHICASADINFO GAd INNER JOIN KV_GRAPHICADLOGO MGL on MGL.graphicadlogoid = GAd.GRAPHICADLOGOID "
    "LEFT OUTER JOIN KV_GRAPHICTYPE G ON MGL.GraphicType = G.ID WHERE ADINFOID = (SELECT ID FROM AOPREPRINTINFO "
    "WHERE PREPRINTNUMBER = '^1') AND GAd.GRAPHICADLOGOID NOT IN (SELECT GRAPHICADLOGOID FROM KV_GRAPHICASADINFO "
    "WHERE ADINFOID = ^2 AND ISPREPRINT = 1) And isused = 1 AND ISPREPRINT = 1 Order By GAd.GRAPHICADLOGOID";
const char* const kCopyAllSetting =
    "Select VarValue as COL from ShappSettings WHERE ProgramID = 163 and VarName = '^1'";

const char* const kPickupDatabaseError = "Operation could not be completed due to database error";

/// The first of the four candidates that exists, its extension in any case
/// as the pickup check found it, is copied under the ad's number with the
/// extension as built; one that is there but cannot be taken or copied lets
/// the next try, and goes to `notCopied`.
void CopyPickupDocument(const wxString& sourceFolder, const wxString& documentFolder, const wxString& sourceNumber,
                        const wxString& ownFolder, const wxString& adNumber, const wxString& extension,
                        std::vector<ShareBlock>& notCopied)
{
    const CShareFolder target = CShareFolder::Open(ownFolder);
    for (const wxString& folder : {sourceFolder, documentFolder})
        for (const wxString& ext : {extension, wxString(".qxd")})
        {
            const wxString built = folder + sourceNumber + ext;
            const wxString path = FindShareFileAnyExtensionCase(built);
            wxString name;
            const CShareFolder source = CShareFolder::OpenParent(path.empty() ? built : path, name);
            if (path.empty() || source.Kind(name) != ShareEntry::File)
            {
                if (const ShareBlock block = path.empty() ? ShareBlockOfAnyExtensionCase(built)
                                                          : ShareBlockOf(path, ShareEntry::File);
                    block.Stops() && block.why != ShareRefusal::Missing)
                    notCopied.push_back(block);
                continue;
            }
            // A pickup of the ad's own number finds its own document: it
            // stays as it is.
            if (source.IsSameAs(target) && name.StartsWith(adNumber) &&
                AsciiSameNoCase(name.Mid(adNumber.length()), ext))
                return;
            if (source.CopyTo(name, target, adNumber + ext, false, kShareCopyBound))
                return;
            notCopied.push_back(ShareCopyBlock(path, kShareCopyBound));
            // Ended by the user: no other candidate is tried.
            if (notCopied.back().why == ShareRefusal::Cancelled)
                return;
        }
}

/// The rebill's entry in the ad's history; what became of one not written
/// is told once, and one that may still land is not sent again.
void RecordPickupRebill(const CPrintAdSearch& ad)
{
    int32_t newId = 0;
    TellHistoryWrite(InsertActionHistorySettled(newId, ad.m_bPreprint, wxString::Format("%d", ad.m_nAdId),
                                                "Order Rebilled", ProdActionIdOrNone("Order Rebilled"), wxString()),
                     _("Unable to Update Comments in Database"), _("the rebill was recorded in the ad's history"),
                     wxOK | wxCENTRE);
}
}  // namespace

bool AssociatePickupComponents(const wxString& sourceNumber, const wxString& adId, int pass, bool preprint)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return false;
    // Component, file status, group, extension: the last three may be NULL.
    std::vector<std::vector<wxString>> columns;
    // Components not read are no "none in use": the pickup stops (the
    // failure box told why), nothing reactivated or linked on a guess.
    if (!RunNColumnQuery(FillSqlTemplate(preprint ? kPickupPreprintComponents : kPickupComponents,
                                         {SqlEscape(sourceNumber), id}),
                         {"COL", "COL1", "COL2", "COL3"}, columns) ||
        columns.size() < 4)
        return false;
    const std::vector<wxString>& components = columns[0];
    if (components.empty())
        return true;
    // The new ad must not point at files that still lie in the archive, nor
    // at components whose coming back nobody recorded: the pickup stops.
    if (!ReactivateComponents(components, columns[1], columns[2], columns[3]))
    {
        // Not told there; after the failure box of this piece of work it stays quiet.
        ShowDatabaseFailure(_(kPickupDatabaseError), _("Application Error"), wxOK | wxCENTRE);
        return false;
    }
    // A lost answer is read back: told failed though landed, the start done
    // again would find the links there. A link another workstation made
    // meanwhile keeps its camera-ready mark.
    switch (WriteMissingPrintLinks(components, id, preprint))
    {
    case LinkOutcome::Done: return true;
    // Not known to be there: the failure box told it, and the start stops.
    case LinkOutcome::FailureTold: return false;
    case LinkOutcome::Refused: break;
    }
    const wxString text = pass == 1 ? _("Association with component of Rebill Ad failed.\nDo you want to continue ? ")
                                    : _("Association with component of PickUp Ad failed.\nDo you want to continue ? ");
    return AskYesNo(text, _("Asoociation Error"), wxYES_NO | wxICON_ERROR);
}

bool ApplyPickup(const wxString& adNumber, int32_t row, int target, int pass)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row))
        return false;
    CStatusTextGuard status(_("Applying Pickup "), 3);
    const CPrintAdSearch ad = rows.GetRow(row);

    wxString source;
    if (pass == 0)
        source = ad.m_strPickupNumber;
    else
    {
        wxString customer;
        int32_t group = 0;
        const int dash = adNumber.Find('-', true);
        bool answered = true;
        rows.GetRebillSourceOrderInfo(source, customer, group, ad.m_nRebillSourceOrderId,
                                      dash == wxNOT_FOUND ? wxString() : adNumber.Mid(dash + 1), ad.m_bPreprint,
                                      &answered);
        // A source not read is no "no source": the start stops (the
        // failure box told why) rather than go on without its pickup.
        if (!answered)
            return false;
    }
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SelectProdGroup(ad.m_nProdGroupId);
    if (source.empty())
        return true;
    // The number becomes a folder below the ad tree: one that climbs out of
    // it or names a folder of its own is no pickup number.
    if (source.Contains("..") || source.find_first_of("/\\") != wxString::npos)
    {
        ShowMessage(_("Invalid Pickup Number"), _("Application Error"), wxOK | wxCENTRE);
        return false;
    }

    bool folderOnly = false;
    if (pass == 0)
    {
        wxString found = source;
        uint8_t isPreprint = ad.m_bPreprint ? 1 : 0;
        bool unread = false;
        if (!FetchExistingAdNumbers(found, isPreprint, ad.m_bPreprint ? kExistingPreprintsOnly : kExistingAdsOnly,
                                    &unread))
        {
            // A source not looked up is no "old material only in a folder":
            // nothing is taken over without its components (the box told why).
            if (unread)
                return false;
            // The look-up waited on the service: the ad's row is found again.
            if ((row = rows.FindRowByAdNumberAndKind(ad.m_strAdNumber, ad.m_bPreprint)) < 0)
                return false;
            if (!ShareFolderExists(GetAdFolderForNumber(source, row)))
            {
                ShowMessage(_("Invalid Pickup Number"), _("Application Error"), wxOK | wxCENTRE);
                return false;
            }
            folderOnly = true;
        }
    }

    wxString documentFolder;
    if (!folderOnly && source != adNumber)
    {
        const int32_t state = CheckPickupAd(source, target, documentFolder, ad.m_bPreprint);
        if (state < 0 || (pass == 0 && state != 0 && !ConfirmPickup(state)))
            return false;
        // Its failures are told there: the question a failed link asks
        // told it already, and a No to it is no second failure.
        if (!AssociatePickupComponents(source, wxString::Format("%d", ad.m_nAdId), pass, ad.m_bPreprint))
            return false;
        // The ad's row after the questions: a search that ended while one
        // was open has refilled the rows.
        row = rows.FindRowByAdNumberAndKind(ad.m_strAdNumber, ad.m_bPreprint);
        if (row < 0)
            return false;
        if (const std::shared_ptr<IOpenAdPanes> panes = IOpenAdPanes::Instance())
            panes->ReloadComponentsPane(rows.AdReferenceOf(row));
    }

    // Whether every file of the source goes too; a database without the
    // setting copies no further files, as "0" would. Not read, it is no "0":
    // the pickup stops before it copies anything (the box told why).
    std::vector<wxString> copyAllValues;
    if (!RunListQuery(FillSqlTemplate(kCopyAllSetting, {"PrefsIsPickupAllCheck"}), copyAllValues))
        return false;
    const wxString copyAll = copyAllValues.empty() ? wxString("0") : copyAllValues.front();
    // The files go to the folder of the ad's row as it is now: a search that
    // ended while the service was waited for has refilled the rows.
    if ((row = rows.FindRowByAdNumberAndKind(ad.m_strAdNumber, ad.m_bPreprint)) < 0)
        return false;

    const wxString ownFolder = GetAdFolder(row);
    wxString archive;
    bool sourceUnread = false;
    const wxString sourceFolder = folderOnly ? GetAdFolderForNumber(source, row)
                                             : MakeAdFolderForAdNumber(source, archive, ad.m_bPreprint, &sourceUnread);
    // Read again here: not read, it is no source without files.
    if (sourceUnread)
        return false;
    ShareMakeFolder(ownFolder);
    std::vector<ShareBlock> notCopied;
    CopyPickupDocument(sourceFolder, documentFolder, source, ownFolder, adNumber, target == 1 ? ".indd" : ".qxp",
                       notCopied);

    if (copyAll == "1" && (!sourceFolder.empty() || !ownFolder.empty()) && !ShareCancelled())
        CopyFolderFiles(sourceFolder, ownFolder, &notCopied);
    if (!notCopied.empty())
        ShowMessage(_("These files of the pickup were not copied:") + "\n" + ShareBlockLines(notCopied),
                    _("Warning"), wxOK | wxICON_WARNING);
    // A copy the user ended ends the start of the ad: the box said which.
    if (ShareCancelled())
        return false;

    if (pass == 1)
        RecordPickupRebill(ad);
    return true;
}
