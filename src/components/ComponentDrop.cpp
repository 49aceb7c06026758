#include "src/components/ComponentDrop.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/lists/AdCommands.h"
#include "webservice/WsSettlingCalls.h"
#include "Common/Db/WriteResult.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <cstddef>
#include <optional>

std::vector<wxString> SplitComponentDragText(const wxString& text)
{
    std::vector<wxString> entries;
    wxStringTokenizer pieces(text, "#", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
        entries.push_back(pieces.GetNextToken());
    return entries;
}

CDroppedComponent ParseComponentDragEntry(const wxString& entry)
{
    const wxArrayString fields = wxSplit(entry, ',', '\0');
    auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : wxString(); };
    CDroppedComponent component;
    component.componentId = field(1);
    component.productionGroupId = field(2);
    component.name = field(3);
    component.extension = field(4);
    // Any application can put text on the drop: a code that is no whole
    // number is not known, and the colour check works it out from the file.
    int32_t code = 0;
    if (field(5).empty() || ParseDbInteger(field(5), code))
        component.colorContent = code;
    else
    {
        KVLOG("The colour-content code of a dropped component is no whole number; it is worked out from its file",
              entry);
        component.colorContent = 1; // not yet worked out
    }
    component.fileStatus = field(6);
    // Our own drag source writes whole numbers. Any other is the drag's data
    // that could not be read, never a group or a component cut down to a
    // number it only begins with, nor a fault of the service.
    // An entry naming a group, a name or a type but no component is such
    // data too (one naming nothing at all is passed over, as ever).
    int32_t id = 0;
    if (component.componentId.empty() &&
        !(component.productionGroupId.empty() && component.name.empty() && component.extension.empty()))
        component.unreadable = wxGetTranslation("no component id");
    else if (!component.componentId.empty() &&
             (component.componentId.find_first_not_of("0123456789") != wxString::npos ||
              !ParseDbInteger(component.componentId, id)))
        component.unreadable = wxString::Format(wxGetTranslation("the component id \"%s\""), component.componentId);
    else if (!component.productionGroupId.empty() && !ParseDbInteger(component.productionGroupId, component.groupId))
        component.unreadable =
            wxString::Format(wxGetTranslation("the production group \"%s\""), component.productionGroupId);
    return component;
}

namespace
{
thread_local int t_dropDepth = 0;
thread_local bool t_dropTold = false;
}  // namespace

CComponentDropScope::CComponentDropScope()
{
    if (t_dropDepth++ == 0)
        t_dropTold = false;
}

CComponentDropScope::~CComponentDropScope()
{
    if (--t_dropDepth == 0)
        t_dropTold = false;
}

bool TellUnreadableDragEntry(const CDroppedComponent& component)
{
    if (component.unreadable.empty())
        return false;
    KVLOG("A dropped component's data could not be read; it is not associated", component.unreadable);
    if (t_dropDepth > 0 && t_dropTold)
        return true;
    t_dropTold = t_dropDepth > 0;
    ShowMessage(wxString::Format(wxGetTranslation("The dragged data could not be read (%s). The component was not "
                                                  "associated."),
                                 component.unreadable),
                wxGetTranslation("Drop Error"), wxOK | wxICON_WARNING);
    return true;
}

bool RefuseComponentWriteWithoutStartupParts()
{
    return RefuseWithoutStartupParts(ComponentStartupParts());
}

void RunComponentDrop(const wxString& text, const DropDialog& dialog, const DropAssociateAll& associateAll)
{
    const std::vector<wxString> entries = SplitComponentDragText(text);
    const bool several = entries.size() > 1;
    // Entries refused, cancelled or associated by the dialog leave; any
    // other answer keeps its entry for Associate All.
    std::vector<bool> done(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        int cameraReady = 0;
        const int answer = dialog(entries[i], several, cameraReady);
        if (answer == kDropCancelAll)
            return;
        if (answer == kDropAssociateAll)
        {
            // From the entries themselves: cut from the text, a leading or
            // doubled "#" would hand on an entry the user already cancelled.
            wxString remaining;
            for (size_t k = 0; k < entries.size(); ++k)
                if (!done[k])
                    remaining << (remaining.empty() ? "" : "#") << entries[k];
            associateAll(remaining, cameraReady);
            return;
        }
        done[i] = answer == kDropNotShown || answer == kDropCancel || (answer == kDropOk && several);
    }
}

bool DropComponentsOnSelectedAd(const wxString& text, int catalogKind, IPreviewDropPrintList& list,
                                const AdDropDialog& dialog)
{
    if (catalogKind != 0 && catalogKind != 1)
        return false;
    // The toolkit calls a drop outside any event handler: one drop, with its
    // dialogs, is one piece of work, whose outage is told once.
    const CWebserviceErrorScope oneReport;
    const CComponentDropScope oneDrop;
    const AdReference ad = list.SelectedAd();
    if (!ad.IsAd() || ad.print.Field(PrintAdField::OutsideUserGroups) == "1")
        return true;
    if (RefuseComponentWriteWithoutStartupParts())
        return true;
    RunComponentDrop(
        text,
        [&dialog, &ad](const wxString& entry, bool several, int& cameraReady) {
            return dialog(entry, ad, several, cameraReady);
        },
        [&list, &ad](const wxString& remaining, int cameraReady) { list.AssociateAll(remaining, ad, cameraReady); });
    return true;
}

int CheckDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad)
{
    if (component.fileStatus == wxGetTranslation("Archived"))
    {
        ShowMessage(wxGetTranslation("Component is Archived.\nReactivate this component to associate it with an ad."),
                    wxGetTranslation("Component Associations") + " (ID: " + component.componentId + ") ",
                    wxOK | wxICON_WARNING);
        return kDropNotShown;
    }
    if (component.fileStatus == wxGetTranslation("Purged"))
    {
        ShowMessage(wxGetTranslation("Component is Purged.\nIt cannot be associated with an ad."),
                    wxGetTranslation("Associate To Ad") + " (ID: " + component.componentId + ") ",
                    wxOK | wxICON_WARNING);
        return kDropNotShown;
    }
    if (component.componentId.empty() && component.productionGroupId.empty() && component.name.empty() &&
        component.extension.empty())
        return kDropNotShown;
    // Any application can put text on the drop: an id that is not a number
    // the database holds is refused before the dialog, whose OK could write
    // nothing for it; one that could not be read is told as the drag's.
    wxString id;
    if (TellUnreadableDragEntry(component) || component.componentId.empty() ||
        !SqlCheckedInt(component.componentId, id))
        return kDropNotShown;
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    const wxString* group =
        groups && !component.productionGroupId.empty() ? groups->GetName(component.groupId) : nullptr;
    if (!group || group->empty())
        return kDropNotShown;
    const std::optional<bool> linked = IsAdLinkedToComponent(ad.preprint, component.componentId, ad.adNumber);
    // Links not read (the failure box told why) stop the drop: the link
    // written on a guess would reset a camera-ready mark already there.
    if (!linked)
        return kDropCancelAll;
    if (*linked)
    {
        ShowMessage(wxGetTranslation(" Component is already associated with AD number: ") + ad.adNumber,
                    wxGetTranslation("Asoociation Error"), wxOK);
        return kDropNotShown;
    }
    return kDropOk;
}

std::function<bool(CComponentFileInfo&, const wxString&, bool)>& ComponentSizeToleranceCheck()
{
    static std::function<bool(CComponentFileInfo&, const wxString&, bool)> check =
        static_cast<bool (*)(CComponentFileInfo&, const wxString&, bool)>(CheckComponentSizeTolerance);
    return check;
}

bool CameraReadySizeFits(const wxString& componentId, const wxString& adNumber, const wxString& adId, bool preprint)
{
    std::vector<wxString> widths, depths, names;
    RunThreeColumnQuery("SELECT XPixelCount as COL1,YPixelCount as COL2,ExternalName as COL3 "
                        "\t\t\t\t\t\t\t\t\t\t\tFROM KV_GraphicAdLogo where GraphicAdLogoId = " +
                            componentId,
                        widths, depths, names);
    CComponentFileInfo info;
    if (!widths.empty())
    {
        info.name = names.empty() ? wxString() : names.front();
        info.width = widths.front();
        info.depth = depths.empty() ? wxString() : depths.front();
    }
    info.adNumber = adNumber;
    // A booked size that cannot be read fails the check as a misfit does:
    // the component is still linked, only not as camera-ready. But no size
    // was compared: no size failure is recorded (the failure box told why).
    const unsigned failuresBefore = WebserviceFailuresTold();
    if (ComponentSizeToleranceCheck()(info, adId, preprint))
        return true;
    if (WebserviceFailuresTold() != failuresBefore)
        return false;
    const int32_t action = ReadCameraReadyFailAction();
    // Each record is written once whatever became of the other; a failure
    // is told once, and the link goes ahead without the camera-ready mark.
    const bool adRecorded = RecordAdSizeFailure(
        adId, wxGetTranslation("CameraReady manual Import, Size Validation fail"), action, preprint);
    const bool componentRecorded = RecordComponentSizeFailure(
        componentId, wxGetTranslation("Size Validation fail for AdNumber:") + adNumber, action, preprint);
    if (!adRecorded || !componentRecorded)
        ShowSizeFailureNotRecorded();
    return false;
}

void ShowCameraReadyTakenMeanwhile(const wxString& adNumber, const wxString& componentId)
{
    ShowMessage(FillSqlTemplate(wxGetTranslation("AdNumber ^1 has already camera ready component associated with it: "
                                                 "component ^2 was associated without the camera-ready mark."),
                                {adNumber, componentId}),
                wxGetTranslation("Message"), wxOK | wxICON_INFORMATION);
}

bool AssociateDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad, bool cameraReady)
{
    bool isAsset = true;
    const bool known = CGraphicTypeTbl::Instance()->FindByExtension(component.extension, isAsset) != -1;
    int colour = component.colorContent;
    if (TellUnreadableDragEntry(component))
        return false;
    if (known && !isAsset &&
        !CheckComponentColorSpace(ad.colour, ad.preprint, component.componentId, ad.adNumber, component.groupId,
                                  component.extension, colour))
        return false;

    wxString id, adId;
    if (!SqlCheckedInt(component.componentId, id) || !SqlCheckedInt(ad.adId, adId))
        return false;
    bool linkCameraReady = cameraReady && CameraReadySizeFits(id, ad.adNumber, adId, ad.preprint);
    // The dialog and the questions since read the links before the user
    // answered: another workstation may have linked the component, or a
    // camera-ready one, meanwhile. The link written on that old read would
    // reset the other's mark or make a second camera-ready component.
    const std::optional<bool> linkedNow = IsAdLinkedToComponent(ad.preprint, id, ad.adNumber);
    if (!linkedNow)
        return false;
    if (*linkedNow)
    {
        ShowMessage(wxGetTranslation(" Component is already associated with AD number: ") + ad.adNumber,
                    wxGetTranslation("Asoociation Error"), wxOK);
        return false;
    }
    bool cameraReadyTaken = false;
    if (linkCameraReady)
    {
        const std::optional<bool> taken = HasCameraReadyComponent(wxString(), 1, adId, ad.preprint);
        if (!taken)
            return false;
        cameraReadyTaken = *taken;
        linkCameraReady = !cameraReadyTaken;
    }
    // An answer lost on its way back is settled by the link itself: the drop
    // done again would record the size failure twice.
    const auto linkThere = [&] {
        int32_t count = 0;
        if (!RunNumberQuery(FillSqlTemplate("SELECT COUNT(*) AS COL FROM KV_GRAPHICASADINFO WHERE "
                                            "GRAPHICADLOGOID = ^1 AND ADINFOID = ^2 AND ISPREPRINT = ^3 AND "
                                            "ISCAMERAREADY = ^4",
                                            {id, adId, ad.preprint ? "1" : "0", linkCameraReady ? "1" : "0"}),
                            count))
            return EndState::Unread;
        return count > 0 ? EndState::There : EndState::NotThere;
    };
    const WriteResult linked =
        ManageAssociationUsage({id}, {adId}, {linkCameraReady ? 1 : 0}, {ad.preprint ? 1 : 0}, 0, wxString(), 0, 0,
                               false, false, 0, wxString(), Settle::ReadEndState(linkThere));
    WriteWords words;
    words.refused = wxGetTranslation("Operation could not be completed due to database error");
    words.caption = "Asoociation Error";
    words.style = wxOK;
    words.whether = wxString::Format(wxGetTranslation("component %s was associated with AD number %s"), id, ad.adNumber);
    words.lookIn = wxGetTranslation("the ad's components");
    if (!TellWrite(linked, words))
        return false;
    if (cameraReadyTaken)
        ShowCameraReadyTakenMeanwhile(ad.adNumber, id);
    return true;
}

CDropTargetAd DropTargetOf(const AdReference& ad)
{
    CDropTargetAd target;
    target.adNumber = ad.print.Field(PrintAdField::AdNumber);
    target.adId = ad.print.Field(PrintAdField::AdId);
    target.customer = ad.print.Field(PrintAdField::Customer);
    target.colour = ad.print.Field(PrintAdField::Colour);
    target.preprint = ad.print.preprint;
    return target;
}
