#include "src/components/ComponentStatusChange.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CProcedureValues.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/NumberText.h"
#include "src/actions/ProdActionIds.h"
#include "src/components/ComponentFiles.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

#include <vector>

namespace
{
/// The status change through its procedure. Nothing the database holds
/// tells this change from another workstation's identical one (the
/// components show the same status, and their history is the service's
/// own), so a lost answer is not known: asking again would record it twice.
WriteResult RecordComponentStatus(const wxString& list, const CComponentStatusChange& change, int32_t action)
{
    int32_t historyId = 0;
    return ChangeComponentStatus(historyId, list + ",", change.statusId, change.comment, WorkStationName(), action,
                                 LoggedInUserId, -1, -1, 0, Settle::None());
}

/// Whether a folder still holds anything but folders: a file, or a link the
/// move left behind. A missing folder, or a link in its place, holds none.
bool FolderHoldsFiles(const wxString& folder)
{
    const CShareFolder opened = CShareFolder::Open(folder);
    for (const wxString& name : opened.Names())
        if (opened.Kind(name) != ShareEntry::Folder)
            return true;
    return false;
}

/// What bringing several components back had to say, told in one box for
/// the lot: the files that stayed in the archive, and what rebuilding their
/// previews said (a preview made may have had a word too, and is not told as
/// one not made).
class CReactivationWords
{
public:
    /// Files a move left in the archive (a link, a file too large or whose
    /// copy was cancelled, a move the system refused).
    void Left(const std::vector<ShareBlock>& blocks)
    {
        for (const ShareBlock& block : blocks)
            KVLOG("A reactivated component's file stays in the archive", block.Text());
        m_left.insert(m_left.end(), blocks.begin(), blocks.end());
    }
    /// Rebuilds one component's preview, keeping what it says; none after
    /// the user ended the work (its files are named as left).
    void Rebuild(CComponentFileInfo& info, wxString& original, wxString& alternate, wxString& high, wxString& low)
    {
        if (ShareCancelled())
            return;
        std::vector<wxString> said;
        const bool made = RegenerateComponentPreviewTold(info, original, alternate, high, low, &said);
        for (const wxString& text : said)
            (made ? m_madeSaid : m_notMade) << "\n" << wxString::Format(wxGetTranslation("Component %s: "), info.id)
                                            << text;
    }
    void Tell() const
    {
        wxString previews;
        if (!m_left.empty())
            previews << wxGetTranslation("These files stayed in the archive:") << "\n" << ShareBlockLines(m_left);
        if (!m_notMade.empty())
            previews << (previews.empty() ? "" : "\n\n")
                     << wxGetTranslation("The previews of these components could not be made:") << m_notMade;
        if (!m_madeSaid.empty())
            previews << (previews.empty() ? "" : "\n\n")
                     << wxGetTranslation("The previews of these components were made, with a word:") << m_madeSaid;
        if (!previews.empty())
            ShowMessage(previews, wxGetTranslation(m_left.empty() ? "Regenerate Preview" : "Reactivate"),
                        wxOK | kPromptStayOnTop);
    }

private:
    std::vector<ShareBlock> m_left;
    wxString m_notMade, m_madeSaid;
};

/// The status and file status of the components as the page showed them
/// (`rows`), read again from `list` (their ids): a component without a row
/// shown is one whose state the user did not see.
CShownCopy ComponentStatusCopy(const std::vector<CComponentRow>& rows, const wxString& list)
{
    CShownCopy copy;
    copy.what = wxGetTranslation("the status of these components");
    copy.where = wxGetTranslation("the Components page");
    for (const CComponentRow& row : rows)
    {
        wxString id;
        if (SqlCheckedInt(row.id, id))
            copy.shown.push_back(ShownLine(
                {id, row.statusId >= 0 ? wxString::Format("%d", static_cast<int>(row.statusId)) : wxString(),
                 row.fileStatus}));
    }
    copy.read = StatementReader("SELECT GRAPHICADLOGOID AS COL1, STATUSID AS COL2, FILESTATUS AS COL3 FROM "
                                "KV_GRAPHICADLOGO WHERE " +
                                    SqlInList("GRAPHICADLOGOID", list, IsOracleDialect),
                                {"COL1", "COL2", "COL3"});
    return copy;
}

bool RestoreArchivedFiles(const CComponentRow& row, CReactivationWords& words)
{
    const wxString* groupName = NameOfAnswerId(CProductionGroupTbl::Instance(), row.productionGroupId, "the production group");
    wxString original, lowRes, highRes, archivedOriginal, archivedLowRes, archivedHighRes;
    BuildComponentFilePath(groupName ? *groupName : wxString(), row.id, &original, &lowRes, &highRes);
    BuildComponentFolderPath(row.productionGroupId, row.id, &archivedOriginal, &archivedLowRes, &archivedHighRes);
    const wxString pairs[3][2] = {
        {archivedOriginal, original}, {archivedLowRes, lowRes}, {archivedHighRes, highRes}};
    std::vector<ShareBlock> left;
    for (const auto& pair : pairs)
        if (ShareFolderExists(pair[0]))
            MoveFolderFiles(pair[0], pair[1], &left);
    words.Left(left);

    CComponentFileInfo info;
    info.id = row.id;
    info.extension = row.extension;
    wxString originalPath = original, alternate = archivedOriginal, high = highRes, low = lowRes;
    // A preview not made is told; the files that came back are still back.
    words.Rebuild(info, originalPath, alternate, high, low);

    return IsComponentRestored(row);
}
} // namespace

bool RestoreArchivedComponent(const CComponentRow& row)
{
    CReactivationWords words;
    const bool restored = RestoreArchivedFiles(row, words);
    words.Tell();
    return restored;
}

bool IsComponentRestored(const CComponentRow& row)
{
    const wxString* groupName = NameOfAnswerId(CProductionGroupTbl::Instance(), row.productionGroupId, "the production group");
    wxString original, lowRes, highRes, archivedOriginal, archivedLowRes, archivedHighRes;
    BuildComponentFilePath(groupName ? *groupName : wxString(), row.id, &original, &lowRes, &highRes);
    BuildComponentFolderPath(row.productionGroupId, row.id, &archivedOriginal, &archivedLowRes, &archivedHighRes);
    const bool originalBack = ShareFileExists(original + ComponentStoredOriginalName(row.id, row.extension));
    return originalBack && !FolderHoldsFiles(archivedOriginal) && !FolderHoldsFiles(archivedLowRes) &&
           !FolderHoldsFiles(archivedHighRes);
}

bool ApplyComponentStatusChange(const std::vector<wxString>& ids, const std::vector<CComponentRow>& rows,
                                const CComponentStatusChange& change, WriteResult* record, ShownCheck* check)
{
    if (record)
        *record = WriteResult::RefusedWith(std::string());
    if (check)
        *check = ShownCheck::AsShown;
    wxString list;
    for (const wxString& id : ids)
    {
        wxString checked;
        if (SqlCheckedInt(id, checked))
        {
            list << (list.empty() ? "" : ",") << checked;
        }
    }
    if (list.empty())
        return false;
    // The change is made from the rows as the page shows them: one another
    // workstation changed meanwhile (a reactivation, a status) is not done
    // again over it.
    const ShownCheck checked = CheckShownCopy(ComponentStatusCopy(rows, list));
    if (check)
        *check = checked;
    if (!WriteGoesOn(checked))
        return false;
    const int32_t action = ProdActionIdOrNone(change.reactivate ? wxString("Reactivate Component") : change.actionName);
    const WriteResult recorded = RecordComponentStatus(list, change, action);
    if (record)
        *record = recorded;
    if (!recorded.IsLanded())
        return false;

    // A follow-up's lost answer is settled by the rows, and a failure is
    // told as one.
    if (!change.reactivate)
        return RunComponentSetWrite("Update KV_GraphicAdlogo   set AttributeId = (select ID from KV_ATTRIBUTE where "
                                    "Name = 'Default')                                                         WHERE " +
                                        SqlInList("GRAPHICADLOGOID", list, IsOracleDialect, " IN (  "),
                                    list, "ATTRIBUTEID = (SELECT ID FROM KV_ATTRIBUTE WHERE NAME = 'Default')");
    // A component whose files stayed (partly) in the archive is not present:
    // marking it so would send users to files that are not there.
    wxString restored;
    CReactivationWords words;
    for (const CComponentRow& row : rows)
    {
        // Ended by the user: the later components stay in the archive as
        // they are, none told as a copy that was cancelled.
        if (ShareCancelled())
            break;
        wxString checked;
        if (RestoreArchivedFiles(row, words) && SqlCheckedInt(row.id, checked))
            restored << (restored.empty() ? "" : ",") << checked;
    }
    words.Tell();
    if (restored.empty())
        return true;
    // Their files are back whether or not the user ended a preview's read:
    // the rows say so too.
    const CWsSettlingCalls settling;
    return RunComponentSetWrite("UPDATE KV_GRAPHICADLOGO SET FILESTATUS = 0 WHERE " +
                                    SqlInList("GRAPHICADLOGOID", restored, IsOracleDialect),
                                restored, "FILESTATUS = 0");
}

void TellComponentStatusFailure(const WriteResult& record)
{
    if (record.IsLanded())
    {
        ShowDatabaseFailure(wxGetTranslation("The status was recorded, but the component could not be brought up to "
                                             "date in the database."),
                            wxGetTranslation("Message"), wxOK | wxCENTRE);
        return;
    }
    WriteWords words;
    words.refused = wxGetTranslation("Unable to Update Status in Database");
    words.whether = wxGetTranslation("the status was recorded");
    words.lookIn = wxGetTranslation("the component's status");
    TellWrite(record, words);
}

bool ReactivateComponents(const std::vector<wxString>& ids, const std::vector<wxString>& fileStatuses,
                          const std::vector<wxString>& productionGroupIds, const std::vector<wxString>& extensions)
{
    if (ids.empty() || fileStatuses.empty() || productionGroupIds.empty() || extensions.empty())
        return false;
    wxString reactivated;
    CReactivationWords words;
    bool allMarked = true;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Ended by the user: the later components are not begun, so none is
        // moved back while its status can no longer be written.
        if (ShareCancelled())
            break;
        long status = 0;
        if (i >= fileStatuses.size() || !fileStatuses[i].ToLong(&status) || status != 1)
            continue;
        wxString id;
        if (!SqlCheckedInt(ids[i], id))
            continue;
        const wxString groupId = i < productionGroupIds.size() ? productionGroupIds[i] : wxString();
        const wxString* groupName = NameOfAnswerId(CProductionGroupTbl::Instance(), groupId, "the production group");
        wxString original, lowRes, highRes;
        const wxString folder =
            BuildComponentFilePath(groupName ? *groupName : wxString(), id, &original, &lowRes, &highRes);
        if (folder.empty() || !groupName)
            continue;
        wxString archivedOriginal, archivedLowRes, archivedHighRes;
        BuildComponentFolderPath(groupId, id, &archivedOriginal, &archivedLowRes, &archivedHighRes);
        // Only a component all of whose archived originals came back is
        // present; one whose files stayed (partly) keeps its archived state.
        std::vector<ShareBlock> left;
        const bool moved = MoveFolderFiles(archivedOriginal, original, &left);
        words.Left(left);
        if (moved)
        {
            // A component still marked archived is left as it is, previews and all.
            if (!RunComponentSetWrite("Update KV_GRAPHICADLOGO set fileStatus = 0 where GRAPHICADLOGOID = " + id, id,
                                      "FILESTATUS = 0"))
            {
                allMarked = false;
                continue;
            }
            reactivated << id << ",";
        }
        std::vector<ShareBlock> previewsLeft;
        MoveFolderFiles(archivedLowRes, lowRes, &previewsLeft);
        MoveFolderFiles(archivedHighRes, highRes, &previewsLeft);
        words.Left(previewsLeft);
        CComponentFileInfo info;
        info.id = id;
        info.extension = i < extensions.size() ? extensions[i] : wxString();
        wxString originalPath = original, alternate = archivedOriginal, high = highRes, low = lowRes;
        words.Rebuild(info, originalPath, alternate, high, low);
    }
    words.Tell();
    if (reactivated.empty())
        return allMarked;
    // The record of the components' coming back. No table the program reads
    // holds it, so a lost answer is told "not known"; the components are
    // back either way and a second reactivation finds none to record again,
    // so the work goes on.
    // The record of those that came back goes even after the user ended a
    // later read: they are back.
    const CWsSettlingCalls settling;
    int32_t historyId = 0;
    const WriteResult record =
        ChangeComponentStatus(historyId, reactivated, -1, "Component Reactivated", WorkStationName(),
                              ProdActionIdOrNone("Reactivate Component"), LoggedInUserId, -1, -1, 0, Settle::None());
    if (record.IsLanded())
        return allMarked;
    if (record.IsUnknown())
    {
        TellNotKnown(_("the components' reactivation was recorded"), _("the components' history"));
        return allMarked;
    }
    KVLOG("The reactivation of components was not recorded", reactivated);
    // Never sent: the outage box; refused: the caller's failure box says it.
    if (record.IsNotSent())
        TellWrite(record, WriteWords());
    return false;
}

CStoredChoice PropertiesStatusChoices(int32_t storedId, const std::vector<wxString>& names,
                                      const std::vector<int32_t>& ids)
{
    std::vector<CStoredChoice::Entry> entries;
    for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
        entries.push_back({names[i], wxString::Format("%d", static_cast<int>(ids[i]))});
    entries.push_back({_("None"), "-1"});
    const wxString stored = storedId > 0 ? wxString::Format("%d", static_cast<int>(storedId)) : wxString("-1");
    return CStoredChoice(std::move(entries), stored, wxString::Format(_("Status %s (not in the list)"), stored));
}

CStoredChoice PropertiesGroupChoices(const wxString& storedGroup, const std::vector<wxString>& groups)
{
    std::vector<CStoredChoice::Entry> entries;
    for (const wxString& name : groups)
        entries.push_back({name, name});
    return CStoredChoice(std::move(entries), storedGroup);
}
