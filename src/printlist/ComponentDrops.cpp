#include "src/printlist/ComponentDrops.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentDrop.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/translation.h>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace
{
wxString JoinEntries(const std::vector<wxString>& entries)
{
    wxString text;
    for (const wxString& entry : entries)
        text << entry << "#";
    return text;
}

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

/// Two digit strings name the same number (leading zeros aside, however long).
bool SameNumber(const wxString& a, const wxString& b)
{
    const auto significant = [](const wxString& digits) {
        size_t first = 0;
        while (first + 1 < digits.length() && digits[first] == '0')
            ++first;
        return digits.Mid(first);
    };
    return significant(a) == significant(b);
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

    void Erase(size_t i)
    {
        const auto at = static_cast<std::ptrdiff_t>(i);
        componentIds.erase(componentIds.begin() + at);
        adIds.erase(adIds.begin() + at);
        adNumbers.erase(adNumbers.begin() + at);
        cameraReady.erase(cameraReady.begin() + at);
        preprint.erase(preprint.begin() + at);
    }
};

// The list as the ad preview's drop reaches it.
class CPreviewDropPrintList : public IPreviewDropPrintList
{
public:
    AdReference SelectedAd() const override
    {
        CPrintAdController& rows = *CPrintAdController::Instance();
        return rows.AdReferenceOf(rows.GetFirstSelected());
    }
    void AssociateAll(const wxString& remaining, const AdReference& ad, int cameraReady) override
    {
        AssociateComponentWithAd(remaining, ad, cameraReady);
    }
};
}  // namespace

std::function<int(const wxString&, const AdReference&, bool, int&)>& ComponentDropDialogRunner()
{
    static std::function<int(const wxString&, const AdReference&, bool, int&)> runner;
    return runner;
}

void DropComponentsOnRow(const wxString& text, int32_t row)
{
    // The toolkit calls a drop outside any event handler: one drop, with its
    // dialogs, is one piece of work, whose outage is told once.
    const CWebserviceErrorScope oneReport;
    const CComponentDropScope oneDrop;
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (!IsRowFlag47(rows, row) || RefuseComponentWriteWithoutStartupParts())
        return;
    const AdReference ad = rows.AdReferenceOf(row);
    const std::vector<wxString> entries = SplitComponentDragText(text);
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
            AssociateComponentWithAd(JoinEntries(rest), ad, cameraReady);
            return;
        }
    }
}

namespace
{
void AssociateWithTarget(const wxString& text, const DropTarget& ad, int cameraReady)
{
    // Its questions, the size check's records, the links read again and the
    // write: an outage among them is told once.
    const CWebserviceErrorScope oneReport;
    const CComponentDropScope oneDrop;
    Collected collected;
    for (const wxString& entry : SplitComponentDragText(text))
    {
        const CDroppedComponent component = ParseComponentDragEntry(entry);
        const wxString& id = component.componentId;
        if (component.fileStatus == _("Archived"))
        {
            ShowMessage(_("Component is Archived.\nReactivate this component to associate it with an ad."),
                        _("Component Associations") + " (ID: " + id + ") ", wxOK | wxICON_WARNING);
            continue;
        }
        if (component.fileStatus == _("Purged"))
        {
            ShowMessage(_("Component is Purged.\nIt cannot be associated with an ad."),
                        _("Associate To Ad") + " (ID: " + id + ") ", wxOK | wxICON_WARNING);
            continue;
        }
        if (id.empty() && component.productionGroupId.empty() && component.name.empty() &&
            component.extension.empty())
            break;
        // Any application can put text on the drop: an id that is not a
        // number, or past those the database holds, is refused rather than
        // written (the service would refuse the whole drop for it). An id or
        // a group that could not be read ("4294967299" is not group 3) is
        // told as the drag's before anything is asked of the service, and
        // that entry alone is left, as the dialog's road leaves it.
        wxString inRange;
        if (TellUnreadableDragEntry(component) || !IsDigitsOnly(id) || !SqlCheckedInt(id, inRange))
            continue;
        // The same component twice in one text would be sent twice: the
        // procedure's second link takes back the first's camera-ready mark.
        if (std::any_of(collected.componentIds.begin(), collected.componentIds.end(),
                        [&id](const wxString& taken) { return SameNumber(taken, id); }))
            continue;
        const std::optional<bool> linked = IsAdLinkedToComponent(ad.preprint, id, ad.adNumber);
        // Links not read (the failure box told why): nothing is written on
        // a guess, which could reset a camera-ready mark already there.
        if (!linked)
            return;
        if (*linked)
        {
            ShowMessage(_(" Component is already associated with AD number: ") + ad.adNumber, _("Asoociation Error"),
                        wxOK | wxCENTRE);
            continue;
        }
        const int32_t groupId = component.groupId;
        const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
        const wxString* groupName = groups ? groups->GetName(groupId) : nullptr;
        if (!groupName || groupName->empty())
            break;
        bool isAsset = true;
        if (const CGraphicTypeTbl* types = CGraphicTypeTbl::Instance())
            types->FindByExtension(component.extension, isAsset);
        int colourContent = component.colorContent;
        if (!isAsset && !CheckComponentColorSpace(ad.colourName, ad.preprint, id, ad.adNumber, groupId,
                                                  component.extension, colourContent))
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
    if (collected.cameraReady.front() != 0 &&
        !CameraReadySizeFits(collected.componentIds.front(), collected.adNumbers.front(), collected.adIds.front(),
                             collected.preprint.front() != 0))
        collected.cameraReady.front() = 0;
    // The links were read before the questions and the dialog's answer:
    // another workstation may have linked a component, or a camera-ready
    // one, meanwhile. Written on that old read, a link would reset the
    // other's mark or make a second camera-ready component. A read that
    // failed (its box told why) writes nothing.
    const std::optional<std::vector<wxString>> linkedNow =
        ComponentsLinkedWithAd(collected.componentIds, ad.adId, ad.preprint);
    if (!linkedNow)
        return;
    if (!linkedNow->empty())
    {
        ShowMessage(_(" Component is already associated with AD number: ") + ad.adNumber, _("Asoociation Error"),
                    wxOK | wxCENTRE);
        for (size_t i = collected.componentIds.size(); i-- > 0;)
            if (std::find(linkedNow->begin(), linkedNow->end(), collected.componentIds[i]) != linkedNow->end())
                collected.Erase(i);
        if (collected.componentIds.empty())
            return;
    }
    bool cameraReadyTaken = false;
    if (collected.cameraReady.front() != 0)
    {
        const std::optional<bool> taken = HasCameraReadyComponent(wxString(), 1, ad.adId, ad.preprint);
        if (!taken)
            return;
        cameraReadyTaken = *taken;
        if (cameraReadyTaken)
            collected.cameraReady.front() = 0;
    }
    // A lost answer is read back: the drop done again would record a size
    // failure twice. A refusal is told in the association's words.
    const LinkOutcome outcome =
        WritePrintLinks(collected.componentIds, collected.adIds, collected.cameraReady, collected.preprint);
    if (outcome == LinkOutcome::Refused)
        ShowDatabaseFailure(_("Operation could not be completed due to database error"), _("Asoociation Error"),
                            wxOK | wxCENTRE);
    else if (outcome == LinkOutcome::Done && cameraReadyTaken)
        ShowCameraReadyTakenMeanwhile(ad.adNumber, collected.componentIds.front());
}

}  // namespace

void AssociateComponent(const wxString& text, int32_t row, int cameraReady)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (rows.IsInside(row))
        AssociateWithTarget(text, GetComponentInfo(rows, row), cameraReady);
}

void AssociateComponentWithAd(const wxString& text, const AdReference& ad, int cameraReady)
{
    // The ad as it was when dropped on: a search that refilled the rows
    // while its dialog was open does not take the drop away from it.
    DropTarget target;
    target.adNumber = ad.adNumber;
    target.adId = ad.print.Field(PrintAdField::AdId);
    target.colourName = ad.print.Field(PrintAdField::Colour);
    target.preprint = ad.print.preprint;
    if (ad.IsPrint() && !target.adId.empty())
        AssociateWithTarget(text, target, cameraReady);
}

std::shared_ptr<IPreviewDropPrintList> PreviewDropPrintList()
{
    return std::make_shared<CPreviewDropPrintList>();
}
