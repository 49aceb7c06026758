#include "src/printlist/ComponentDrops.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/ComponentChecks.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/arrstr.h>

#include <vector>

namespace
{
const char* const kSizeSql = "SELECT XPixelCount as COL1,YPixelCount as COL2,ExternalName as COL3 "
                             "\t\t\t\t\t\t\t\t\t\t\tFROM KV_GraphicAdLogo where GraphicAdLogoId = ";
const char* const kActionIdSql = "SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='^1'";

std::vector<wxString> DropEntries(const wxString& text)
{
    std::vector<wxString> entries;
    for (const wxString& entry : wxSplit(text, '#', '\0'))
        if (!entry.empty())
            entries.push_back(entry);
    return entries;
}

wxString JoinEntries(const std::vector<wxString>& entries)
{
    wxString text;
    for (const wxString& entry : entries)
        text << entry << "#";
    return text;
}

/// One entry's fields, 1 to 7; missing ones are empty.
struct DropFields
{
    explicit DropFields(const wxString& entry)
    {
        const wxArrayString parts = wxSplit(entry, ',', '\0');
        for (size_t i = 0; i < parts.size() && i < 7; ++i)
            field[i + 1] = parts[i];
    }
    const wxString& ComponentId() const { return field[2]; }
    const wxString& GroupId() const { return field[3]; }
    const wxString& Extension() const { return field[5]; }
    const wxString& Status() const { return field[7]; }
    wxString field[8];
};

/// The id goes into SQL and into the procedure: digits only.
bool IsDigitsOnly(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

long ToNumber(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

/// The ad the components go to, taken once from its row.
struct DropTarget
{
    wxString adNumber;
    wxString adId;
    wxString colourName;
    bool preprint = false;
};

/// Row `row` takes dropped components: it is a row, and its field 47 (the
/// ad lies outside the user's production groups) is not "1".
bool IsRowFlag47(const CPrintAdController& rows, int32_t row)
{
    return rows.IsInside(row) && rows.GetColumnText(row, PrintAdField::OutsideUserGroups) != "1";
}

/// The identity of row `row` for an association; `row` must be inside.
DropTarget GetComponentInfo(const CPrintAdController& rows, int32_t row)
{
    DropTarget ad;
    ad.adNumber = rows.GetColumnText(row, PrintAdField::AdNumber);
    ad.adId = rows.GetColumnText(row, PrintAdField::AdId);
    ad.colourName = rows.GetColumnText(row, PrintAdField::Colour);
    ad.preprint = rows.IsPreprint(row);
    return ad;
}

/// What is written, one entry per accepted component.
struct Collected
{
    std::vector<wxString> componentIds;
    std::vector<wxString> adIds;
    std::vector<wxString> adNumbers;
    std::vector<int32_t> cameraReady;
    std::vector<int32_t> preprint;
};

/// A camera-ready component whose size does not fit the ad loses its
/// camera-ready mark; the ad and the component record why.
void CheckCameraReadySize(Collected& collected)
{
    std::vector<wxString> x, y, name;
    RunThreeColumnQuery(kSizeSql + collected.componentIds.front(), x, y, name);
    const bool preprint = collected.preprint.front() != 0;
    const auto& sizeFits = ComponentSizeToleranceCheck();
    if (!sizeFits || sizeFits(x.empty() ? 0 : ToNumber(x.front()), y.empty() ? 0 : ToNumber(y.front()),
                                    name.empty() ? wxString() : name.front(), collected.adNumbers.front(),
                                    collected.adIds.front(), preprint))
        return;
    collected.cameraReady.front() = 0;
    wxString actionText;
    RunScalarQuery(FillSqlTemplate(kActionIdSql, {"CameraReady fail"}), actionText);
    const int32_t actionId = static_cast<int32_t>(ToNumber(actionText));
    int32_t historyId = 0;
    ChangeAdStatus(historyId, collected.adIds.front() + ",", -1, _("CameraReady manual Import, Size Validation fail"),
                   actionId, preprint ? 1 : 0, 0);
    ChangeComponentStatus(historyId, collected.componentIds.front() + ",", -1,
                          _("Size Validation fail for AdNumber:") + collected.adNumbers.front(), WorkStationName(),
                          actionId, LoggedInUserId.load(), -1, -1, preprint ? 1 : 0);
}
}  // namespace

std::function<bool(long, long, const wxString&, const wxString&, const wxString&, bool)>& ComponentSizeToleranceCheck()
{
    static std::function<bool(long, long, const wxString&, const wxString&, const wxString&, bool)> check =
        static_cast<bool (*)(long, long, const wxString&, const wxString&, const wxString&, bool)>(
            CheckComponentSizeTolerance);
    return check;
}

std::function<int(const wxString&, const AdReference&, bool, int&)>& ComponentDropDialogRunner()
{
    static std::function<int(const wxString&, const AdReference&, bool, int&)> runner;
    return runner;
}

void DropComponentsOnRow(const wxString& text, int32_t row)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (!IsRowFlag47(rows, row))
        return;
    const AdReference ad = rows.AdReferenceOf(row);
    const std::vector<wxString> entries = DropEntries(text);
    const bool several = entries.size() > 1;
    // What is still to be associated: entries leave it when refused,
    // cancelled or associated by the dialog.
    std::vector<bool> remaining(entries.size(), true);
    const auto& dialog = ComponentDropDialogRunner();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        int cameraReady = 0;
        const int result = dialog ? dialog(entries[i], ad, several, cameraReady) : 1;
        if (result == -1 || result == 1 || (result == 0 && several))
            remaining[i] = false;
        else if (result == 2)
            return;
        else if (result == 4)
        {
            if (entries.size() - i > static_cast<size_t>(kMaxComponentsPerDrop))
            {
                ShowMessage(_("Max 40 components can be associated to Ad at a time."), _("Asoociation Error"),
                            wxOK | wxICON_INFORMATION);
                return;
            }
            std::vector<wxString> rest;
            for (size_t k = 0; k < entries.size(); ++k)
                if (remaining[k])
                    rest.push_back(entries[k]);
            AssociateComponent(JoinEntries(rest), row, cameraReady);
            return;
        }
    }
}

void AssociateComponent(const wxString& text, int32_t row, int cameraReady)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row))
        return;
    const DropTarget ad = GetComponentInfo(rows, row);

    Collected collected;
    for (const wxString& entry : DropEntries(text))
    {
        const DropFields fields(entry);
        const wxString& id = fields.ComponentId();
        if (fields.Status() == _("Archived"))
        {
            ShowMessage(_("Component is Archived.\nReactivate this component to associate it with an ad."),
                        _("Component Associations") + " (ID: " + id + ") ", wxOK | wxICON_WARNING);
            continue;
        }
        if (fields.Status() == _("Purged"))
        {
            ShowMessage(_("Component is Purged.\nIt cannot be associated with an ad."),
                        _("Associate To Ad") + " (ID: " + id + ") ", wxOK | wxICON_WARNING);
            continue;
        }
        if (id.empty() && fields.GroupId().empty() && fields.field[4].empty() && fields.Extension().empty())
            break;
        // Any application can put text on the drop: an id that is not a
        // number is refused rather than written.
        if (!IsDigitsOnly(id))
            continue;
        if (IsAdLinkedToComponent(ad.preprint, id, ad.adNumber))
        {
            ShowMessage(_(" Component is already associated with AD number: ") + ad.adNumber, _("Asoociation Error"),
                        wxOK | wxCENTRE);
            continue;
        }
        const int32_t groupId = static_cast<int32_t>(ToNumber(fields.GroupId()));
        const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
        const wxString* groupName = groups ? groups->GetName(groupId) : nullptr;
        if (!groupName || groupName->empty())
            break;
        bool isAsset = true;
        if (const CGraphicTypeTbl* types = CGraphicTypeTbl::Instance())
            types->FindByExtension(fields.Extension(), isAsset);
        int colourContent = static_cast<int>(ToNumber(fields.field[6]));
        if (!isAsset && !CheckComponentColorSpace(ad.colourName, ad.preprint, id, ad.adNumber, groupId,
                                                  fields.Extension(), colourContent))
            continue;
        collected.componentIds.push_back(id);
        collected.adIds.push_back(ad.adId);
        collected.adNumbers.push_back(ad.adNumber);
        collected.cameraReady.push_back(collected.cameraReady.empty() ? cameraReady : 0);
        collected.preprint.push_back(ad.preprint ? 1 : 0);
    }
    // Nothing accepted: nothing is checked or written.
    if (collected.componentIds.empty())
        return;
    if (collected.cameraReady.front() != 0)
        CheckCameraReadySize(collected);
    if (!ManageAssociationUsage(collected.componentIds, collected.adIds, collected.cameraReady, collected.preprint, 0,
                                wxString(), 0, 0, false, false, 0, wxString()))
        ShowMessage(_("Operation could not be completed due to database error"), _("Asoociation Error"),
                    wxOK | wxCENTRE);
}
